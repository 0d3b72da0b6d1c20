#pragma once
// The report template model: a report (TModeloDeRelatorio) has one page description
// (TPaginaDoModelo) and an ordered list of bands (TBandaDoRelatorio); each band holds
// objects (TObjetoDoRelatorio). Plain classes, no QObject: the designer edits them through
// the generic property interface of TElementoDoModelo and the add/remove/move methods
// below, and the engine (TRelatorio) reads them. Files are XML (see README.md).

#include "reports/engine/ElementoDoModelo.h"

#include <QRectF>
#include <QSizeF>

#include <memory>
#include <vector>

// A problem found while loading or running a template. Never fatal: the report goes on.
struct TProblema {
    QString modelo;   // template name (file name without folder)
    QString objeto;   // band or object name ("" for the template as a whole)
    QString mensagem; // Portuguese description
    QString Texto() const;
    bool operator==(const TProblema& o) const = default;
};

// ---------------------------------------------------------------------------------------
enum class TTipoDeObjeto { Texto, NumeroDaPagina, Linha, Retangulo, Figura };

class TObjetoDoRelatorio : public TElementoDoModelo {
public:
    explicit TObjetoDoRelatorio(TTipoDeObjeto tipo) : mTipo(tipo) {}

    TTipoDeObjeto TipoDeObjeto() const { return mTipo; }
    QString Tipo() const override { return NomeDoTipo(mTipo); }
    const QList<TPropriedade>& Propriedades() const override { return PropriedadesDoTipo(mTipo); }

    // Position and size in millimetres, relative to the band's top-left corner.
    double Esquerda() const { return Numero(QStringLiteral("Esquerda")); }
    double Topo() const { return Numero(QStringLiteral("Topo")); }
    double Largura() const { return Numero(QStringLiteral("Largura")); }
    double Altura() const { return Numero(QStringLiteral("Altura")); }
    QRectF Retangulo() const { return QRectF(Esquerda(), Topo(), Largura(), Altura()); }
    void DefineRetangulo(const QRectF& r);

    std::unique_ptr<TObjetoDoRelatorio> Clona() const { return std::make_unique<TObjetoDoRelatorio>(*this); }

    static QString NomeDoTipo(TTipoDeObjeto tipo);
    // false for an unknown name
    static bool TipoPeloNome(const QString& nome, TTipoDeObjeto* tipo);
    static QList<TTipoDeObjeto> Tipos();
    static const QList<TPropriedade>& PropriedadesDoTipo(TTipoDeObjeto tipo);

private:
    TTipoDeObjeto mTipo;
};

// ---------------------------------------------------------------------------------------
enum class TTipoDeBanda {
    TituloDoRelatorio, // once, at the start of the report
    CabecalhoDaPagina, // top of every page
    CabecalhoDeColuna, // below the page header on every page
    CabecalhoDeGrupo,  // when the value of `Condicao` changes (belongs to the next data band)
    CabecalhoDeDados,  // before the first row of a data band
    DadosMestre,       // once per row of its dataset
    DadosDetalhe,      // once per row of its dataset linked to the current master row
    RodapeDeDados,     // after the last row of a data band
    RodapeDeGrupo,     // at the end of a group
    RodapeDaPagina,    // bottom of every page
    Sumario,           // once, at the end of the report
    Filha,             // printed right after the band that names it in `Filha`
};

class TBandaDoRelatorio : public TElementoDoModelo {
public:
    explicit TBandaDoRelatorio(TTipoDeBanda tipo) : mTipo(tipo) {}
    TBandaDoRelatorio(const TBandaDoRelatorio& outra);
    TBandaDoRelatorio& operator=(const TBandaDoRelatorio& outra);

    TTipoDeBanda TipoDeBanda() const { return mTipo; }
    QString Tipo() const override { return NomeDoTipo(mTipo); }
    const QList<TPropriedade>& Propriedades() const override { return PropriedadesDoTipo(mTipo); }

    double Altura() const { return Numero(QStringLiteral("Altura")); }
    bool EhDeDados() const {
        return mTipo == TTipoDeBanda::DadosMestre || mTipo == TTipoDeBanda::DadosDetalhe;
    }

    // Objects, in drawing order.
    int QuantidadeDeObjetos() const { return int(mObjetos.size()); }
    TObjetoDoRelatorio* Objeto(int i) const { return mObjetos.at(size_t(i)).get(); }
    TObjetoDoRelatorio* ObjetoPeloNome(const QString& nome) const;
    int IndiceDoObjeto(const TObjetoDoRelatorio* objeto) const; // -1 when not here
    TObjetoDoRelatorio* AdicionaObjeto(std::unique_ptr<TObjetoDoRelatorio> objeto);
    TObjetoDoRelatorio* InsereObjeto(int posicao, std::unique_ptr<TObjetoDoRelatorio> objeto);
    std::unique_ptr<TObjetoDoRelatorio> RetiraObjeto(int posicao);
    void MoveObjeto(int de, int para);

    std::unique_ptr<TBandaDoRelatorio> Clona() const { return std::make_unique<TBandaDoRelatorio>(*this); }

    static QString NomeDoTipo(TTipoDeBanda tipo);
    static bool TipoPeloNome(const QString& nome, TTipoDeBanda* tipo);
    static QList<TTipoDeBanda> Tipos();
    static const QList<TPropriedade>& PropriedadesDoTipo(TTipoDeBanda tipo);

private:
    TTipoDeBanda mTipo;
    std::vector<std::unique_ptr<TObjetoDoRelatorio>> mObjetos;
};

// ---------------------------------------------------------------------------------------
class TPaginaDoModelo : public TElementoDoModelo {
public:
    QString Tipo() const override { return QStringLiteral("Pagina"); }
    const QList<TPropriedade>& Propriedades() const override;

    // Paper size in millimetres after orientation. A dot-matrix page measures
    // Colunas x 2.54 mm by Linhas x 25.4/6 mm unless its size is "Personalizado".
    QSizeF TamanhoEmMm(bool matricial) const;
    int PrimeiraPagina() const { return Inteiro(QStringLiteral("PrimeiraPagina")); }
    int Colunas() const { return Inteiro(QStringLiteral("Colunas")); }
    int Linhas() const { return Inteiro(QStringLiteral("Linhas")); }
};

// ---------------------------------------------------------------------------------------
class TModeloDeRelatorio : public TElementoDoModelo {
public:
    static constexpr int VersaoDoFormato = 1;

    TModeloDeRelatorio() = default;
    TModeloDeRelatorio(const TModeloDeRelatorio& outro);
    TModeloDeRelatorio& operator=(const TModeloDeRelatorio& outro);

    QString Tipo() const override { return QStringLiteral("Relatorio"); }
    const QList<TPropriedade>& Propriedades() const override;

    TPaginaDoModelo& Pagina() { return mPagina; }
    const TPaginaDoModelo& Pagina() const { return mPagina; }

    // Bands, in template order (the order decides which data band a group or data
    // header/footer belongs to when it does not name it).
    int QuantidadeDeBandas() const { return int(mBandas.size()); }
    TBandaDoRelatorio* Banda(int i) const { return mBandas.at(size_t(i)).get(); }
    TBandaDoRelatorio* BandaPeloNome(const QString& nome) const;
    int IndiceDaBanda(const TBandaDoRelatorio* banda) const;
    TBandaDoRelatorio* AdicionaBanda(std::unique_ptr<TBandaDoRelatorio> banda);
    TBandaDoRelatorio* InsereBanda(int posicao, std::unique_ptr<TBandaDoRelatorio> banda);
    std::unique_ptr<TBandaDoRelatorio> RetiraBanda(int posicao);
    void MoveBanda(int de, int para);
    // A name not used by any band or object yet ("Texto1", "Texto2", ...).
    QString NomeLivre(const QString& prefixo) const;
    void Limpa(); // no bands, every property back to its default

    // File name the template was loaded from or saved to (used in problem reports and to
    // find pictures); a file name holding "Matricial" makes a dot-matrix template.
    QString Arquivo() const { return mArquivo; }
    void DefineArquivo(const QString& arquivo) { mArquivo = arquivo; }
    QString NomeParaProblemas() const; // file name without folder, or the Nome property
    bool Matricial() const;

    // XML. Loading never throws: problems are appended to `problemas` and what could be
    // read is kept. A missing file gives an empty template and returns false.
    bool Carrega(const QString& arquivo, QList<TProblema>* problemas);
    bool CarregaDeXml(const QByteArray& xml, QList<TProblema>* problemas);
    QByteArray ParaXml() const;
    bool Salva(const QString& arquivo, QString* erro = nullptr);

private:
    TPaginaDoModelo mPagina;
    std::vector<std::unique_ptr<TBandaDoRelatorio>> mBandas;
    QString mArquivo;
};

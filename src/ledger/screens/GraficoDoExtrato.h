#pragma once
// TGraficoDoExtrato: the chart view of the account view. Reads the rows the grid shows
// (any item model whose columns are the view's columns, usually the grid's filter) and
// sums money in (VALORCREDITO, "Entradas") and money out (VALORDEBSEMSINAL, "Saidas")
// per date, month or entry type, in pages of 31 categories, drawn as horizontal bars,
// vertical bars or two concentric pie rings.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>

#include <functional>

class QAbstractItemModel;
class QChart;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QModelIndex;

// Sums of the chart, per category in the order the categories first appear in the rows.
struct TDadosDoGrafico {
    QStringList categorias;
    QList<qint64> entradas; // cents
    QList<qint64> saidas;   // cents

    int Quantidade() const { return int(categorias.size()); }
    // Pages needed for `porPagina` categories each (0 when there is none).
    int Paginas(int porPagina) const;

    // Groups the model's rows by the value in `colunaGrupo` and adds the money in and
    // money out columns, each value rounded to cents before it is added. A missing
    // group column (-1) gives no category; a missing value column sums to zero.
    static TDadosDoGrafico Agrupa(const QAbstractItemModel& modelo, int colunaGrupo, int colunaEntrada,
                                  int colunaSaida);
    // Caption of a category value: dates as dd/MM/yyyy, other values as trimmed text,
    // an empty value (null, blank, the zero date) as "(vazio)".
    static QString TextoDaCategoria(const QVariant& valor);
};

class TGraficoDoExtrato : public QWidget {
    Q_OBJECT
public:
    // Same order as the items of the combo boxes.
    enum class TGrupo { Data, AnoMes, Categoria };
    enum class TDiagrama { Barras, Colunas, Pizza };
    static constexpr int CategoriasPorPagina = 31;

    // Model column of a view column name (upper case, e.g. "DATA"); -1 when absent.
    using TLocalizaColuna = std::function<int(const QString& nome)>;

    // `modelo` must outlive the widget (or be its child); it is read, never changed.
    TGraficoDoExtrato(QAbstractItemModel* modelo, TLocalizaColuna coluna, QWidget* parent = nullptr);

    // Regroups the model's current rows and redraws; keeps the page when it still exists.
    void Atualiza();

    TGrupo Grupo() const { return mGrupo; }
    void DefineGrupo(TGrupo grupo); // back to the first page
    TDiagrama Diagrama() const { return mDiagrama; }
    void DefineDiagrama(TDiagrama diagrama);

    int Paginas() const;
    int PaginaAtual() const { return mPagina; } // 0-based; 0 when there is no page
    void MostraPagina(int pagina);              // clamped to the pages there are

    const TDadosDoGrafico& Dados() const { return mDados; }
    QStringList CategoriasDaPagina() const;
    QList<qint64> EntradasDaPagina() const; // cents
    QList<qint64> SaidasDaPagina() const;   // cents
    QChart* Grafico() const { return mGrafico; }

    // View column grouped by each TGrupo.
    static QString ColunaDoGrupo(TGrupo grupo);
    // Cents as "1.234,56".
    static QString FormataValor(qint64 centavos);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void ModeloMudou();
    void DadosMudaram(const QModelIndex& de, const QModelIndex& ate);
    void AtualizaPendente();
    void Desenha();
    void DesenhaBarras(int inicio, int fim);
    void DesenhaPizza(int inicio, int fim);
    void LimpaGrafico();

    QAbstractItemModel* mModelo;
    TLocalizaColuna mColuna;
    TDadosDoGrafico mDados;
    TGrupo mGrupo = TGrupo::Data;
    TDiagrama mDiagrama = TDiagrama::Colunas;
    int mPagina = 0;
    bool mDesatualizado = true;
    bool mPendente = false;

    QComboBox* mGrupoDoGrafico;
    QComboBox* mTipoDoGrafico;
    QPushButton* mPaginaAnterior;
    QPushButton* mProximaPagina;
    QLabel* mPaginaDoGrafico;
    QStackedWidget* mPilha;
    QLabel* mSemLancamentos;
    QChart* mGrafico;
};

#pragma once
// The reports module: the parameter record that report screens fill before a data
// builder runs, the named datasets and the text variables handed to every template,
// and the running of templates (preview, direct print, designer) through the report
// engine.
//
// The module does not know the engine: the engine side installs a TMotorDeRelatorios
// (DefineMotor) through which templates are loaded, previewed, printed and designed.
// Both report objects (graphic and dot-matrix) read the same datasets and variables.

#include "reports/engine/ConjuntoDeDados.h"

#include <QDate>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDMRelatorios;

// The shared parameter record of the report screens; LimpaParametros empties it.
struct TmDadosParaRelatorio {
    QString Titulo;                  // title of the calling screen
    QStringList ContasEscolhidas;    // account codes picked one by one (empty: the range applies)
    QString ContaInicial;            // first account code of the range
    QString ContaFinal;              // last account code of the range
    QDate DataInicial{1899, 12, 30}; // period (the zero date when empty)
    QDate DataFinal{1899, 12, 30};
    QString ColunaData;            // "DATA", "CONCILIACA", "LIBERACAO" or "DIGITACAO"
    QString TipoLancamento;        // entry-type code prefix filter (empty for all)
    QString Departamento;          // department code filter (empty for all)
    QString Historico;             // history text filter, or first history of a range
    QString HistoricoFinal;        // last history of a range
    bool ParteDoHistorico = false; // the history filter matches any part of history and payee
    bool ExtratoNormal = false;    // normal extract (not a reconciliation extract)
    bool ApenasNaoConciliados = false;
    bool ListaBloqueados = false;  // include deposits not yet released
    bool OrdemPorData = false;     // ordered by the document date
    bool EntradasPrimeiro = false; // within a day, receipts before payments
    QString TipoInicial;           // entry-type code range
    QString TipoFinal;
    bool SoReceitasDespesas = false; // only types marked revenue or expense
    QString Ordem;                   // ordering key chosen on the screen
};

// The two report objects of the module.
enum class TTipoDeRelatorio { Grafico, Matricial };

// Database a named dataset reads from.
enum class TBancoDoConjunto { Empresa, Sistema };

// Record filter of a dataset: only the rows whose field equals the value.
struct TFiltroDeRegistros {
    QString Campo;
    QVariant Valor;
};

// Master-detail hook: when the master moves to a row, the detail dataset is
// filtered to the rows whose detail field equals the master row's field.
struct TLigacaoMestreDetalhe {
    QString Detalhe;
    QString CampoDoMestre;
    QString CampoDoDetalhe;
};

// One named dataset of the module. The data builders replace its command text and
// fill its rows; the rows live in `Dados`, which the engine binds by name.
struct TConjuntoDoRelatorio {
    std::shared_ptr<TConjuntoDeDados> Dados;
    TBancoDoConjunto Banco = TBancoDoConjunto::Empresa;
    QString ComandoSQL;
    std::optional<TFiltroDeRegistros> Filtro;
    std::optional<TLigacaoMestreDetalhe> Ligacao;

    const QString& Nome() const { return Dados->Nome(); }
    // True when the row passes the record filter (always, without a filter).
    bool LinhaVisivel(int linha) const;
};

// What the report engine offers the module; installed by the engine side.
class TMotorDeRelatorios {
public:
    virtual ~TMotorDeRelatorios() = default;
    // Loads a template file into one report object. A file that does not exist
    // leaves the report object empty, without error (the designer may then save a
    // new template under that name).
    virtual void CarregaModelo(TTipoDeRelatorio relatorio, const QString& arquivo) = 0;
    // Prepares the report anew (discarding any previous run) and opens the preview.
    virtual void Visualiza(TTipoDeRelatorio relatorio, const TDMRelatorios& modulo) = 0;
    // Prepares the report and prints it with the printer dialog shown.
    virtual void Imprime(TTipoDeRelatorio relatorio, const TDMRelatorios& modulo) = 0;
    // Opens the designer on the loaded template, modal.
    virtual void Desenha(TTipoDeRelatorio relatorio, const TDMRelatorios& modulo) = 0;
};

// Identification of the open company as the templates show it.
struct TEmpresaDoRelatorio {
    QString Nome;
    QString CNPJ;
    QString InscricaoEstadual;
};

class TDMRelatorios {
public:
    // Names under which the templates bind the datasets.
    static inline const QString CDSAuxMovDiarioRelatorios = QStringLiteral("CDSAuxMovDiarioRelatorios");
    static inline const QString CDSAuxMovDiarioRelatorios2 = QStringLiteral("CDSAuxMovDiarioRelatorios2");
    static inline const QString CDSAuxMovDiarioRelatorios3 = QStringLiteral("CDSAuxMovDiarioRelatorios3");
    static inline const QString CDSAuxTabelaEmpresas = QStringLiteral("CDSAuxTabelaEmpresas");
    static inline const QString CDSAuxRelatoriosPrinc1 = QStringLiteral("CDSAuxRelatoriosPrinc1");

    TDMRelatorios();
    TDMRelatorios(const TDMRelatorios&) = delete;
    TDMRelatorios& operator=(const TDMRelatorios&) = delete;

    // The parameter record shared by all report screens.
    TmDadosParaRelatorio DadosParaRelatorio;

    // Empties every field of a parameter record and its account list.
    static void LimpaParametros(TmDadosParaRelatorio& dados);

    // Sets one text variable of both report objects. The value is plain text: it is
    // never evaluated, so quotes and brackets reach the template as they are.
    void DefineVariavel(const QString& nome, const QString& valor);
    QString Variavel(const QString& nome) const { return mVariaveis.value(nome); }
    const QMap<QString, QString>& Variaveis() const { return mVariaveis; }

    // The named datasets. Conjunto throws TErro for an unknown name.
    TConjuntoDoRelatorio& Conjunto(const QString& nome);
    const TConjuntoDoRelatorio& Conjunto(const QString& nome) const;
    QStringList NomesDosConjuntos() const;
    // The rows of every dataset, for binding by name in the engine.
    QList<const TConjuntoDeDados*> ConjuntosDeDados() const;

    // Switches off the record filters of the first two datasets and detaches the
    // master-detail hook of CDSAuxMovDiarioRelatorios2.
    void RetiraFiltros();

    // Data directory holding the folder "Relatorios"; empty: the current folder.
    QString DiretorioDeDados;
    // "Relatorios/" + arquivo inside the data directory (arquivo with its extension).
    QString CaminhoDoModelo(const QString& arquivo) const;
    // Templates whose name holds "Matricial" are dot-matrix templates.
    static bool EhMatricial(const QString& nome);

    // Loads "Relatorios/" + arquivo (name with ".REL") into a report object; answers
    // whether the file exists (a missing one leaves the report object empty).
    bool CarregaModelo(TTipoDeRelatorio relatorio, const QString& arquivo);
    // Preview of a report object; nothing when its template file was missing.
    void Visualiza(TTipoDeRelatorio relatorio);
    // File loaded into a report object ("" before any load) and whether it existed.
    QString ModeloCarregado(TTipoDeRelatorio relatorio) const;
    bool TemModelo(TTipoDeRelatorio relatorio) const;

    // Opens the designer on a template (name with ".REL"): the dot-matrix report
    // for names with "Matricial", the graphic one otherwise.
    void DesenhaModelo(const QString& arquivo);

    // Runs one document template (cheque, copy, endorsement, receipt) on the graphic
    // report: sets the company variables, mMsgCabecalho (as it stands),
    // mDataAtual and mSegundaVia (empty: an original); loads "Relatorios/" + trimmed name + ".REL"; then, with
    // `visualizar`, shows the "Prepare a impressora" message and opens the preview,
    // otherwise prints with the printer dialog. A missing template prints nothing.
    void ImprimeModelo(const QString& nome, bool visualizar);

    // The report engine (not owned); nullptr: templates are not run.
    void DefineMotor(TMotorDeRelatorios* motor) { mMotor = motor; }
    TMotorDeRelatorios* Motor() const { return mMotor; }

    // Where the company identification comes from (set where the company object lives).
    std::function<TEmpresaDoRelatorio()> EmpresaAtual;

private:
    struct TEstadoDoRelatorio {
        QString arquivo;
        bool existe = false;
    };
    TEstadoDoRelatorio& Estado(TTipoDeRelatorio relatorio);
    const TEstadoDoRelatorio& Estado(TTipoDeRelatorio relatorio) const;

    std::vector<TConjuntoDoRelatorio> mConjuntos;
    QMap<QString, QString> mVariaveis;
    TEstadoDoRelatorio mGrafico;
    TEstadoDoRelatorio mMatricial;
    TMotorDeRelatorios* mMotor = nullptr;
};

// The module of the process.
TDMRelatorios& DMRelatorios();

#pragma once
// Running a report of the report screens, with or without a screen: checks what was
// asked, fills the datasets through the builders, sets the variables and hands back a
// report ready to preview, print or render to PDF or text. The screens and
// `tesora-cli relatorio` go through these same functions, so both print the same.
//
// Every function throws TErro with a message for the user (period, accounts, page
// number, template file) before anything is printed.

#include <QDate>
#include <QString>
#include <QStringList>

#include <memory>

class TBancoDeDados;
class TDMRelatorios;
class TRelatorio;
struct TmDadosParaRelatorio;

namespace ExecucaoDoRelatorio {

inline constexpr int MaiorPaginaInicial = 99999;
// The template appended to the extract when the balance details are asked for.
inline const QString ModeloDoDetalheDosSaldos = QStringLiteral("Detalhe Dos Saldos - Resumo.REL");

// "Erro: ..." when the page number is outside 1..99999.
void ConferePaginaInicial(int pagina);

// The variables every report receives (company name, CNPJ, state registration, the
// header line, the working date) and, when `paginaInicial` > 0, mPaginaInicial.
void DefineVariaveisComuns(TDMRelatorios& modulo, const QString& cabecalho, int paginaInicial);
// mTipoIdentificacaoEmpresa, mCNPJCEIEmpresa and mImprNomEmpresa of the register listings.
void DefineVariaveisDasListagens(TDMRelatorios& modulo);

// Loads "Relatorios/" + `arquivo` (name with ".REL") of the module's data directory and
// binds the module's datasets, links and variables. Refuses a missing file (with its
// full path), a file that is not a readable template, and a template whose data bands
// read a dataset outside `conjuntos` (the company record is always there).
std::unique_ptr<TRelatorio> Monta(const TDMRelatorios& modulo, const QString& arquivo,
                                  const QStringList& conjuntos, int paginaInicial);
// Binds datasets (only the rows that pass a record filter), master-detail links and
// variables of the module to a report.
void Liga(TRelatorio& relatorio, const TDMRelatorios& modulo);

// The extract: the parameter record is filled by the caller (accounts, period, date
// column, filters). The last account becomes the first when empty or lower; the
// department is cut to 5 characters. `nomeDoDepartamento` goes to the header.
struct TPedidoDoExtrato {
    QString modelo; // template name without ".REL"
    int paginaInicial = 1;
    bool listaDetalheDosSaldos = false;
    QString nomeDoDepartamento;
};
std::unique_ptr<TRelatorio> ExecutaExtrato(TDMRelatorios& modulo, TBancoDeDados& empresa,
                                           const TPedidoDoExtrato& pedido);

// The period of the record: "Erro: ..." when a date is empty or the end precedes the start.
void ConferePeriodo(const TmDadosParaRelatorio& p);
// mMsgCabecalho of the extract and the summaries: the template name, " Depto " with the
// department's code and name when one is given, then " - De " start " A " end.
QString CabecalhoDoPeriodo(const QString& modelo, const TmDadosParaRelatorio& p, const QString& nomeDoDepartamento);

// The balance summary: the parameter record holds the account range, the period and the
// department. The last account becomes the first when empty or lower.
struct TPedidoDoResumo {
    QString modelo; // template name without ".REL"
    int paginaInicial = 1;
    bool listaDetalheDosSaldos = false;
    QString nomeDoDepartamento;
};
std::unique_ptr<TRelatorio> ExecutaResumoDosSaldos(TDMRelatorios& modulo, TBancoDeDados& empresa,
                                                   const TPedidoDoResumo& pedido);

// The month-by-month summaries: checks the record (period, accounts, type range) and
// runs the summary by type. Refuses a type range without any registered type.
void PreparaResumoMesAMes(TDMRelatorios& modulo, TBancoDeDados& empresa);
// The same, then the printed report of the chosen template.
std::unique_ptr<TRelatorio> ExecutaResumoMesAMes(TDMRelatorios& modulo, TBancoDeDados& empresa,
                                                 const TPedidoDoResumo& pedido);

// The register listings; the parameter record holds the ranges and the order.
enum class TListagem { Empresas, Contas, Historicos, Departamentos, Tipos };
std::unique_ptr<TRelatorio> ExecutaListagem(TDMRelatorios& modulo, TListagem listagem, TBancoDeDados& empresa,
                                            TBancoDeDados& sistema, const QString& modelo, int paginaInicial);

// The opening and closing terms of the books. `dataEmissao` is replaced by the date
// used: the start date for an opening term ("Termo de Abertura..."), the end date for
// any other.
struct TPedidoDoTermo {
    QString modelo;
    int paginaInicial = 1;
    int paginaFinal = 3;
    int numeroDoLivro = 1;
    QDate dataInicial, dataFinal, dataEmissao;
};
std::unique_ptr<TRelatorio> ExecutaTermo(TDMRelatorios& modulo, TBancoDeDados& empresa, TPedidoDoTermo& pedido);
bool EhTermoDeAbertura(const QString& modelo);

} // namespace ExecucaoDoRelatorio

#pragma once
// Data of the management summaries, read from the company database into the report
// module's datasets according to the parameter record (TmDadosParaRelatorio):
// - the balance summary: one row per account with the balance before the period, the
//   period's cheques, deposits and other payments and receipts, the balance at the end,
//   its blocked and available parts, the overall balance and the limit; and the balance
//   details at the end date;
// - the summary by entry type with its twelve monthly columns, the monthly rows of the
//   selected types, and the entries of one type or group (drill-down).
// Every value of the record reaches the database as a bound parameter. Throws TErro.

#include "reports/CondicaoDaConsulta.h"
#include "reports/engine/ConjuntoDeDados.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TBancoDeDados;
class TDMRelatorios;
struct TmDadosParaRelatorio;

namespace DadosDosResumos {

// The columns of the balance summary, in the order of the dataset.
inline const QStringList ColunasDoResumoDosSaldos = {
    QStringLiteral("CONTA"),          QStringLiteral("SaldoAnt"),       QStringLiteral("Cheques"),
    QStringLiteral("OutSaidas"),      QStringLiteral("Depositos"),      QStringLiteral("OutEntradas"),
    QStringLiteral("SaldoAtual"),     QStringLiteral("SaldoBloqueado"), QStringLiteral("SaldoDisponivel"),
    QStringLiteral("SaldoTotal"),     QStringLiteral("Limite")};

// The statements the builders run, with their parameters in order (the benchmark runs
// them plainly beside the builders).
TCondicao ConsultaDoResumoDosSaldos(const TmDadosParaRelatorio& p, bool usaDepartamentos);
TCondicao ConsultaDoResumoPorTipo(const TmDadosParaRelatorio& p, bool usaDepartamentos);

// CDSAuxMovDiarioRelatorios: the balance summary of the accounts ContaInicial (trimmed)
// to ContaFinal, period DataInicial..DataFinal, department when given (and used);
// CDSAuxMovDiarioRelatorios3: the balance details (DETAL) of DataFinal of those accounts.
void PreparaResumoDosSaldos(TDMRelatorios& modulo, TBancoDeDados& banco, bool usaDepartamentos);

// The month columns of the summary by type, January first.
inline const QStringList Meses = {
    QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Marco"),    QStringLiteral("Abril"),
    QStringLiteral("Maio"),    QStringLiteral("Junho"),     QStringLiteral("Julho"),    QStringLiteral("Agosto"),
    QStringLiteral("Setembro"), QStringLiteral("Outubro"),  QStringLiteral("Novembro"), QStringLiteral("Dezembro")};

// CDSAuxMovDiarioRelatorios: one row per entry type with movement in the period
// (Codigo, Descricao, DescrTipoLanc, RecDespesa, NomeGrupo, NomeCheioGrupo, Grupo, Nivel,
// SALDOAnalitico02, Despesas, Receitas, the twelve months, Saldo02). Accounts: the
// chosen ones or the range; types TipoInicial..TipoFinal when TipoInicial is given;
// SoReceitasDespesas; Ordem "VALOR" orders by value.
void PreparaResumoPorTipo(TDMRelatorios& modulo, TBancoDeDados& banco, bool usaDepartamentos);

// CDSAuxMovDiarioRelatorios2: one row per entry of the types tipoInicial..tipoFinal
// (the record's own range when both are empty): Codigo, AnoMes, MesAno, Saldo02,
// DescrTipoLanc, RecDespesa, NomeCheioGrupo, Grupo, Nivel, Despesas, Receitas.
void PreparaLinhasMensais(TDMRelatorios& modulo, TBancoDeDados& banco, bool usaDepartamentos,
                          const QString& tipoInicial = {}, const QString& tipoFinal = {});

// The entries of one type (`grupo` false: the type equals `codigo`) or of a group (the
// type starts with `codigo`), accounts of the range, period and department of the
// record: IDMOVTO, CONTA, TIPOLANC, DescricaoTipo, Grupo, RecDespesa, Historico,
// VlrEntrada, VlrSaida, DATA, LIBERACAO; ordered by type, date and account.
TConjuntoDeDados LancamentosDoTipo(const TmDadosParaRelatorio& p, TBancoDeDados& banco, bool usaDepartamentos,
                                   const QString& codigo, bool grupo);

// The summary by type of the chosen period beside the same period of the previous year:
// the rows of `atual` with two more fields, AnoAnterior (the other summary's Saldo02 of
// the same type) and Diferenca (Saldo02 - AnoAnterior); a type found only in `anterior`
// is added after them with zero months.
TConjuntoDeDados ComparaComAnoAnterior(const TConjuntoDeDados& atual, const TConjuntoDeDados& anterior);

// Sums of the monthly rows (Saldo02) per month ("AnoMes") and per series (the value of
// `campoDaSerie`, e.g. "Grupo" or "Codigo"), months and series in ascending order; and
// the absolute revenue and expense per group ("NomeCheioGrupo").
struct TSomasDoGrafico {
    QStringList meses;
    QStringList series;
    QList<QList<double>> valores; // [serie][mes], two decimals
    QStringList grupos;
    QList<double> receitas, despesas; // per group
};
TSomasDoGrafico SomasDoGrafico(const TConjuntoDeDados& mensais, const QString& campoDaSerie);

} // namespace DadosDosResumos

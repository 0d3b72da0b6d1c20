#pragma once
// Structure of a company ledger database at the current version (key 700A20220906),
// the template database KWLxxx.FDB built from it, and the byte copy that turns the
// template into a new company's database.
//
// The five text functions that older databases declared from the server's external
// library (SUBSTR, LTRIM, RTRIM, STRLEN, SUBSTRLEN) are built-in PSQL functions here,
// with the same results: the server's external function libraries are disabled.

#include "db/BancoDeDados.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace EsquemaDaEmpresa {

inline const QString VersaoAtual = QStringLiteral("700A");
inline const QDate DataDaVersaoAtual = QDate(2022, 9, 6);
// "700A20220906"
QString ChaveAtual();

struct TColuna {
    QString nome;
    QString tipo; // as written in the column definition: "VARCHAR(13)", "IDENTIFICADOR NOT NULL"
};

struct TTabela {
    QString nome;
    QList<TColuna> colunas; // in position order
    QString chave;          // primary key column
    QString nomeDaChave;    // constraint name; empty: named by the server
};

// Every table of a new company database, in creation order.
const QList<TTabela>& Tabelas();
// "CREATE TABLE X (...)" of one table, with its primary key.
QString ComandoDeCriacao(const TTabela& tabela);

// The four domains, each as its own statement.
QStringList ComandosDosDominios();

// Names of the five text functions.
const QStringList& NomesDasFuncoes();
// "CREATE OR ALTER FUNCTION ..." of one of the five (by name, upper case).
QString ComandoDaFuncao(const QString& nome);

// Makes the five text functions built-in PSQL functions: a declaration from the
// external library is dropped and replaced, a missing one is created. Runs on every
// opening; a database already converted is not touched.
void GaranteFuncoes(TBancoDeDados& banco);

// The counter table's key column names (GERAID.CAMPO) hold every key column name of
// the company tables: older files made it 10 characters wide, too narrow for
// IDDEPARTAMENTO and IDPARTICIPANTE. Widened when narrower; the version key is not
// touched.
void GaranteContadores(TBancoDeDados& banco);

// Indexes the program's queries need (entries by account and date, by date and by
// release date, type lines by entry, balance details by date). Created when missing;
// tables or columns that do not exist yet are left alone; the selectivity of an index
// never measured is measured once its table has rows. The version key is not touched.
void GaranteIndices(TBancoDeDados& banco);

// Month sums of the entries: SOMAMENSAL holds per account (CONTA) and month (ANOMES,
// year * 100 + month; 0 for entries without a date) the sum of VALOR of its entries
// as NUMERIC(18,4), so the balance before a date adds a few months instead of the
// account's whole history. The trigger MOVT1_SOMAMENSAL keeps it in the transaction
// of every insert, change and deletion of an entry, whoever writes it. A bulk writer
// may set the transaction's context variable SOMAMENSAL_EM_LOTE (any value) to skip
// the trigger; it then rewrites the months of the accounts it touched itself
// (RefazSomasMensais). Created when missing and filled from the entries; the version
// key is not touched.
void GaranteSomasMensais(TBancoDeDados& banco);
// Answers of the company-registry lookup without browser (ConsultaRapidaCNPJ), kept so
// that a second query of the same number within the configured days needs no network:
// CONSULTACNPJ holds per CNPJ (14 characters, no punctuation, capitals) the moment of
// the query and the service's JSON answer as it came. Created when missing; the version
// key is not touched.
void GaranteConsultasDeCNPJ(TBancoDeDados& banco);
// ANOMES of a date, as the trigger computes it (0 for an empty date).
int AnoMesDaData(const QDate& data);
// An SQL expression with its parameters, in the order of its "?".
struct TExpressaoSql {
    QString sql;
    QVariantList parametros;
};
// The balance of an account before `data` (a valid date) as one SQL expression: the sums
// of the whole months before, plus the entries of the date's own month before it (or,
// in the month's second half, the sums up to its month less its entries from the date
// on), exact sums of four-decimal amounts, as summing all the entries but without
// reading the account's history or more than half a month of it. `conta` is the
// account in SQL (a column of the query, or "?" with `parametrosDaConta`); the
// expression is never NULL.
TExpressaoSql SaldoAntesDaData(const QString& conta, const QVariantList& parametrosDaConta,
                               const QDate& data);
// Statements that rewrite the month sums from the entries inside `tr`: every account
// when `conta` is empty, else only that one.
void RefazSomasMensais(TTransacao& tr, const QString& conta = {});

// Dados/KWLxxx.FDB under the data directory (native separators).
QString CaminhoDoModelo(const QString& diretorioDeDados);

// Creates the template database at `caminho` (a local path; `prefixo` is the server
// part of the connection string, "HOST[/PORTA]:" or empty for the embedded engine):
// domains, tables, functions, indexes, the version row, one CADEMP row, the head
// office branch and the default participant. Refuses (TErro) when the file exists;
// a half-built file is removed.
void CriaModeloDaEmpresa(const QString& caminho, const TCredenciais& credenciais,
                         const QString& prefixo = {});

// Builds the template under a temporary name and moves it into place only when no
// file has that name yet, so that a template being built is never seen half-made.
// Returns true when it built one, false when the template was already there.
bool GaranteModelo(const QString& caminho, const TCredenciais& credenciais, const QString& prefixo = {});

// Whether the file at `caminho` is a template of the current structure: a database
// that opens, at the current version key, with every table of Tabelas() and all its
// columns, and one CADEMP row. `motivo` receives what is wrong.
bool ModeloConfere(const QString& caminho, const TCredenciais& credenciais, const QString& prefixo = {},
                   QString* motivo = nullptr);

// The template ready to be copied: built when missing (GaranteModelo); one that is
// not a database of the expected structure is moved aside under the name
// `caminho` + ".recusado" (an older one of that name is replaced) and built again,
// never copied. Returns true when it built one.
bool GaranteModeloValido(const QString& caminho, const TCredenciais& credenciais, const QString& prefixo = {},
                         const std::function<void(const QString&)>& aviso = {});

// For a new installation: Dados/KWLxxx.FDB under `diretorio` (the folder is created
// when missing). `servidor` is the server part of the connection string, as in
// TNovaInstalacao ("HOST[/PORTA]:" or empty). An existing template is kept.
void CriaModeloNaInstalacao(const QString& diretorio, const QString& servidor,
                            const TCredenciais& credenciais);

// Copies `origem` to `destino` byte for byte and never overwrites: the copy is made
// under a temporary name and linked into place only when `destino` does not exist.
// Returns false when `destino` already existed (nothing touched); throws TErro when
// the copy cannot be made.
bool CopiaSemSobrescrever(const QString& origem, const QString& destino);

} // namespace EsquemaDaEmpresa

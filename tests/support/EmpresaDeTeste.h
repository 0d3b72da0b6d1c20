#pragma once
// Company ledger databases built by test code: the structure of the earliest release
// (before the version table, with CONTA, DEPTO, TIPOS.GRUPO, the CODCONTABI columns and
// the five text functions declared from the server's external library), a data
// directory whose system database registers companies with their data, and dumps of a
// database's structure for comparisons.

#include "company/DMDaEmpresa.h"
#include "db/BancoDeDados.h"
#include "system/DMPrincipal.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace EmpresaDeTeste {

// Faults that make one upgrade statement fail half-way through its step.
struct TDefeitos {
    bool departamentoSemCodigo = false; // a DEPTO row with no CODIGO: the copy into DEPARTAMENTOS fails
    bool alteracaoInteira = false;      // MOVT1.ALTERACAO is INTEGER: its change to a timestamp fails
};

// Creates `caminho` in the earliest structure with a few rows in every table:
// accounts 1 "001" (bank name "BANCO DO BRASIL") and 2 "CX" (cash), departments 1 "ADM"
// and 2 "VEN", types "01." / "01.01" / "02." / "02.01", two entries with type lines,
// one balance detail, the company row (code "001"), counters.
void CriaEmpresaAntiga(const QString& caminho, const TDefeitos& defeitos = {});

// A data directory (Dados/ and Relatorios/ included) whose system database registers
// company 1 "001" PADARIA DO BAIRRO E CIA (documents, address, departments used) and
// company 2 "002" MERCEARIA SAO JOSE (no departments, nothing else filled). Built once
// per test program and copied (see CopiaPreparada); over an existing installation it
// fails as the installer does.
void CriaSistemaComEmpresas(const QString& diretorio);

// Fills `destino` with the files of a directory that `prepara` builds the first time
// the test program asks for `modelo`; later calls only copy those files. Building an
// installation runs every statement of its schema, each one a synchronous write, while
// copying the finished files is cheap, and every case still gets files of its own.
// `prepara` must leave nothing connected to the files it made.
void CopiaPreparada(const QString& modelo, const QString& destino,
                    const std::function<void(const QString& diretorio)>& prepara);

// A data directory from CriaSistemaComEmpresas with its system database connected and
// a company module on it.
struct TAmbiente {
    QTemporaryDir dir;
    TDMPrincipal sistema;
    std::unique_ptr<TDMDaEmpresa> dm;

    TAmbiente();
    // The same from the prepared directory `modelo`, which `prepara` builds once per
    // test program (see CopiaPreparada).
    TAmbiente(const QString& modelo, const std::function<void(const QString& diretorio)>& prepara);
    // Dados/<arquivo> under the data directory.
    QString Caminho(const QString& arquivo) const;
    // The company object as the choice leaves it: identifier, code and name of the
    // system's row with that code.
    TClssCadEmpresa Empresa(const QString& codigo);
    // Runs statements on Dados/<arquivo> through a connection of its own.
    void Executa(const QString& arquivo, const QStringList& comandos);
};

// The company object of the system's row with code `codigo`, as the choice leaves it.
TClssCadEmpresa EmpresaDoSistema(TBancoDeDados& sistema, const QString& codigo);

// Months of SOMAMENSAL that differ from the entries' own sums per account and month
// (a month missing on either side counts as zero), one text per month.
QStringList SomasMensaisErradas(TBancoDeDados& banco);

// Structure dumps, every item a line that names and describes one object.
QStringList Tabelas(TBancoDeDados& banco); // user tables, sorted
// Columns in position order: name, type, sub type, length, scale, character set,
// not null, and the domain when it is one of the database's own.
QStringList Colunas(TBancoDeDados& banco, const QString& tabela);
QString ChavePrimaria(TBancoDeDados& banco, const QString& tabela); // "COL" or "NAME:COL" when named
QStringList Dominios(TBancoDeDados& banco);                         // with type, default and not null
QStringList Funcoes(TBancoDeDados& banco);                          // "NAME:PSQL" or "NAME:EXTERNA"
// Everything above for every table of the database.
QStringList Estrutura(TBancoDeDados& banco, const QStringList& ignorarTabelas = {});

// Copies the folder `de` with everything under it into `para` (created when missing);
// a file that cannot be copied ends the test program.
void CopiaDiretorio(const QString& de, const QString& para);

} // namespace EmpresaDeTeste

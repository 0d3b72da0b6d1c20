#pragma once
// Databases built by test code: a system database in the structure of the era before
// the version table, fresh installations, and access to the private test server.

#include "db/BancoDeDados.h"

#include <QString>
#include <QTemporaryDir>

namespace BancosDeTeste {

// Creates `caminho` with the system tables as they were before the version table
// existed (no CPF_CNPJ/ALTERACAO, NOME 40 wide, HISTORICO 60 wide) and a few rows.
void CriaSistemaAntigo(const QString& caminho, const TCredenciais& credenciais = {});

// Columns of a table as "NAME:TYPE(LEN)" in position order, for structure checks.
QStringList Colunas(TBancoDeDados& banco, const QString& tabela);

// The private Firebird server started by scripts/test: "127.0.0.1/30570", or empty
// when the tests run without it.
QString Servidor();
TCredenciais CredenciaisDoServidor();
// Folder the server can write to.
QString DiretorioDoServidor();

// Writes `paginas` as the page cache in the header of the database at `conexao` (a
// file, or "host/port:path" on a server), as an earlier version of the program did.
void GravaCacheNoCabecalho(const QString& conexao, const TCredenciais& credenciais, int paginas);

} // namespace BancosDeTeste

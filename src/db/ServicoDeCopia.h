#pragma once
// Firebird's own backup and restore, through the services manager of the engine that
// reaches the database: the embedded engine in this process for a plain path, the
// server for "host[/port]:path". The files named are seen by that engine (for a server,
// paths on the server's machine). Failures are thrown as TErro with the engine's text.

#include "db/BancoDeDados.h"

#include <QString>

namespace ServicoDeCopia {

// `servidor`: empty for the embedded engine, or the "host[/port]:" prefix of the
// connection strings; `banco` and `arquivo`: paths as the engine sees them.
void Copia(const QString& servidor, const QString& banco, const QString& arquivo, const TCredenciais& credenciais);

// Restores `arquivo` into a new database `banco` (never over an existing file unless
// `substitui`).
void Restaura(const QString& servidor, const QString& arquivo, const QString& banco, const TCredenciais& credenciais,
              bool substitui = false);

// Drops the database (used for a scratch database the program itself restored).
void ApagaBanco(const QString& conexao, const TCredenciais& credenciais);

// Number of attachments to the connected database other than this connection (user
// attachments only).
int OutrasConexoes(TBancoDeDados& banco);

} // namespace ServicoDeCopia

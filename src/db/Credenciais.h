#pragma once
// Database user and password of an installation. Nothing is built in: they come from
// the installation's settings file (Diretorio/Tesora.conf, section [Firebird], keys
// Usuario and Senha; readable by its owner only) and are overridden by Firebird's
// standard variables ISC_USER and ISC_PASSWORD. Without any setting the user is SYSDBA
// with no password, which only the embedded engine accepts.

#include "db/BancoDeDados.h"

QString ArquivoDeConfiguracaoDaInstalacao(const QString& diretorio);
TCredenciais CredenciaisDaInstalacao(const QString& diretorio);
// Writes the settings file of a new installation (permissions 0600).
void GravaCredenciaisDaInstalacao(const QString& diretorio, const TCredenciais& credenciais);

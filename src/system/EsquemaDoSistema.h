#pragma once
// Structure of the system database at the current version, and the creation of a
// new installation (a data directory with KWL.FDB, Dados/, Relatorios/ and the grid
// translation file).

#include "db/BancoDeDados.h"

#include <QStringList>

namespace EsquemaDoSistema {

// CREATE statements of every system table at the current version (domains first).
QStringList ComandosDeCriacao();

struct TNovaInstalacao {
    QString diretorio;
    QString usuario;          // first user, level 0
    QString senha;            // may be empty
    QString servidor;         // empty: embedded engine
    TCredenciais credenciais; // database user and password
    QString diretorioDeDados; // where the shipped templates and translation file come from (may be empty)
};

// Creates the installation; refuses (TErro) when DIR/KWL.FDB already exists.
// `mensagem` receives each step done, for the command line.
void CriaInstalacao(const TNovaInstalacao& nova, const std::function<void(const QString&)>& mensagem = {});

} // namespace EsquemaDoSistema

#pragma once
// The demonstration company of a new installation (tesora-cli init --demo): one company
// registered in the system database with its ledger file made from the template, so a
// new user logs in, chooses it and starts working.

#include <QString>

class TClssCadEmpresa;
class TDMDaEmpresa;

namespace EmpresaDeDemonstracao {

inline const QString Codigo = QStringLiteral("001");
inline const QString Nome = QStringLiteral("PADARIA MODELO LTDA");

// On the connected system database (DMPrincipal()): registers the company through the
// company table (identifier, stamp and checks as any other), opens it as the choice
// does (its ledger file Dados/KWL001.FDB is made from the template and receives the
// company's data), runs Preenche and closes the company again. The session user is the
// one stamped on the rows. Throws TErro when a step fails.
void Cria();

// What the demonstration company holds beyond its register row, written while its
// ledger database is open in `dm` and `empresa` is the company object. Each kind of
// data (accounts, entries, ...) is added here as a step of its own.
void Preenche(TDMDaEmpresa& dm, TClssCadEmpresa& empresa);

} // namespace EmpresaDeDemonstracao

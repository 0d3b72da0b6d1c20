#pragma once
// Backup and restore of a company's databases (the ledger and, when present, its
// payables and receivables databases) with Firebird's own backup, through the engine
// that reaches them (embedded or the server of the installation).
//
// A backup file is named after the product, the company code and the moment it was
// made: "KWL001_2026-12-15_13-22-05.fbk". A restore replaces the database of the
// product and company its name gives, only after the file was restored aside and found
// to be that company's; nothing is replaced while another workstation has the database
// open, and a failure at any step leaves the database that was there.

#include "company/ClssCadEmpresa.h"
#include "db/BancoDeDados.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class TDMPrincipal;

namespace CopiaDaEmpresa {

inline const QString ExtensaoDaCopia = QStringLiteral(".fbk");

// The default destination: the folder "Copias" of the data directory.
QString DestinoPadrao(const TClssCadEmpresa& empresa);

// The company registered with `codigo` in the system database, with the paths of its
// three databases, without opening any of them (a restore may replace a file that no
// longer opens). Throws TErro for an unknown or unsafe code.
TClssCadEmpresa LocalizaEmpresa(TDMPrincipal& sistema, const QString& codigo);

QString NomeDoArquivo(const QString& produto, const QString& codigoDaEmpresa, const QDateTime& quando);

// Backs up every database of the company that exists into `destino` (created when
// missing). Returns the files written. Throws TErro with a message for the user: a
// folder that cannot be written, a backup the engine refused (a full disk among
// them); a file left half-written is removed.
QStringList Copia(const TClssCadEmpresa& empresa, const TCredenciais& credenciais, const QString& destino,
                  const QDateTime& quando = QDateTime::currentDateTime());

// The locator (ledger, payables or receivables) the backup file `arquivo` belongs to,
// judged by its name; null when the name is not one of this company's backups.
const TClssBDDaEmpresa* BancoDaCopia(const TClssCadEmpresa& empresa, const QString& arquivo);

// The confirmation asked before a restore.
QString PerguntaDaRestauracao(const TClssCadEmpresa& empresa, const QString& arquivo);

// Restores `arquivo` in place of the company's database it belongs to. The caller
// closes its own connection to that database first. Throws TErro (nothing replaced):
// a name that is not one of this company's backups, a file that is not a backup, a
// ledger backup of another company, the database open on another workstation.
void Restaura(const TClssCadEmpresa& empresa, const TCredenciais& credenciais, const QString& arquivo);

} // namespace CopiaDaEmpresa

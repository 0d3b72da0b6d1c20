#pragma once
// The period release: the entries of a period are deleted and each account gets one
// carry-forward entry holding their total, so that every balance stays as it was while
// the old detail goes.
//
// The work is done by the database, account by account: set-based statements delete
// the account's entries of the period together with their type lines, take their
// amounts off the month sums and return how many went and their total; the
// carry-forward entry is then written. Each account is one unit
// (deletions, type lines and carry-forward entry: a savepoint of the release's
// transaction), so an account is either untouched or fully released whatever stops the
// release: a stop between accounts or a refused write commits the accounts done before
// it; a process that dies half-way leaves every account as it was.
//
// Decisions the screen relies on:
// - the type lines (MOVT2) of the deleted entries go with them;
// - with a department chosen, the carry-forward entry carries that department (else the
//   department of the account's first entry in the order date, amount);
// - the total is summed as money (4 decimal places), so entries that cancel out leave
//   no carry-forward entry of a floating-point residue.

#include "common/Dinheiro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TDMMovimento;
class TTransacao;

struct TPeriodoDaLiberacao {
    QDate inicio;
    QDate fim;
    // Only the entries of this department are released; empty: every entry.
    QString departamento;
};

struct TContaLiberada {
    QString conta;
    int eliminados = 0;
    TDinheiro soma;
    qint64 idTransporte = -1; // the carry-forward entry; -1 when none was written
};

class TLiberacaoDoMovimento {
public:
    static inline const QString HistoricoDoTransporte = QStringLiteral("SALDO TRANSPORTADO POR LIBERACAO");

    explicit TLiberacaoDoMovimento(TDMMovimento& movimento);

    // The typed password checked as at login against the logged-in user's digest.
    static bool SenhaConfere(const QString& digitada);

    // Accounts that have entries in the period, in code order (none when the period
    // ends before it starts).
    QStringList Contas(const TPeriodoDaLiberacao& periodo);

    // Releases every account of Contas(). `antesDaConta(indice, total, conta)` is called
    // before each account; answering false stops the release there (the accounts done
    // stay done). Returns the accounts released; true in `*interrompida` when stopped.
    // A database error undoes the account in progress, commits the ones before it and
    // is thrown (TErro).
    QList<TContaLiberada> Libera(const TPeriodoDaLiberacao& periodo,
                                 const std::function<bool(int, int, const QString&)>& antesDaConta = {},
                                 bool* interrompida = nullptr);

private:
    // One account's work inside `tr`; `idDoTransporte` is the identifier its
    // carry-forward entry takes when it needs one.
    TContaLiberada LiberaConta(TTransacao& tr, const QString& conta, const TPeriodoDaLiberacao& periodo,
                               qint64 idDoTransporte);

    TDMMovimento& mMovimento;
};

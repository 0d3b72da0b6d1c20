#pragma once
// The entry record: carries the values of one new entry between a screen and the
// entries module. Each screen that creates entries owns one.

#include "common/Dinheiro.h"
#include "ledger/DMMovimento.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class TClssMovtoDiario {
public:
    explicit TClssMovtoDiario(TDMMovimento& modulo);
    TClssMovtoDiario(); // on DMMovimento()

    TDMMovimento& Modulo;

    qint64 IdMovto = -1; // -1: not yet stored
    QDateTime Data;
    QString Conta;
    QString CodigoHistorico;
    QString Historico;
    QString Nominal;
    TDinheiro Valor; // signed
    QString DebCred; // "E" in, "S" out, from the chosen history; empty
    QString TipoLancamento;
    QString Departamento; // department code
    bool Conciliado = false;
    QDate DataConciliacao;
    QDate Liberacao;
    QString Observacao;

    // Back to the defaults: no identifier, date and time now, everything else empty,
    // the dates the zero date.
    void Limpa();
    // Takes a new IDMOVTO for the entry about to be created.
    void Insere();
    // Stores the entry through the module (GravaLancamento), its amount added to the
    // account's balance; returns the balance after the write.
    TDinheiro Grava();

    // The row GravaLancamento writes: release date and reconciliation date default to
    // the entry date; DIGITACAO/ALTERACAO today, DIGITADOR the logged-in user.
    TLancamento ComoLancamento() const;
};

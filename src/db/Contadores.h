#pragma once
// Identifier counters (table GERAID of every database): one row per (TABELA, CAMPO)
// with the last identifier handed out, kept as text.
//
// Taking an identifier is one short transaction of its own, committed at once. The
// counter row is advanced with a compare-and-set update located by IDGERAID; when
// another workstation advanced it first (or holds it locked), the step is run again,
// so two workstations never receive the same identifier.

#include "db/BancoDeDados.h"

enum class TModoDoContador {
    // System database: a missing counter starts after the largest key of the table.
    Sistema,
    // Company database: a missing counter is created at 0; a counter at 0 or below
    // restarts after the largest key of the table.
    Empresa,
};

// Next identifier of `campo` in `tabela`. Table and column names come from the code
// only (checked to be plain identifiers).
qint64 ProximoIdentificador(TBancoDeDados& banco, const QString& tabela, const QString& campo,
                            TModoDoContador modo);

// Identifiers of several counters in one short counter transaction (one commit):
// for each request, `quantidade` consecutive identifiers, of which the first is
// returned (in the order of the requests). The counter row ends on the last one
// handed out.
struct TPedidoDeIdentificadores {
    QString tabela;
    QString campo;
    int quantidade = 1;
};
QList<qint64> ProximosIdentificadores(TBancoDeDados& banco, const QList<TPedidoDeIdentificadores>& pedidos,
                                      TModoDoContador modo);

// Reserves `quantos` consecutive identifiers in one step (for an import that writes many
// rows in one transaction) and returns the first of them.
qint64 ReservaIdentificadores(TBancoDeDados& banco, const QString& tabela, const QString& campo,
                              TModoDoContador modo, int quantos);

// Gives back the identifiers `primeiro`..`ultimo` of a reservation that were not used:
// the counter returns to `primeiro - 1` only when it still holds `ultimo` (no other
// workstation took identifiers since); otherwise they stay unused. True when given back.
bool DevolveIdentificadores(TBancoDeDados& banco, const QString& tabela, const QString& campo, qint64 primeiro,
                            qint64 ultimo);

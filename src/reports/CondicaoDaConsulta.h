#pragma once
// WHERE fragments with their bound parameters, shared by the data builders of the
// reports: conditions are joined by AND and carry their values in order, so that no
// value typed on a screen is ever written into the SQL text.

#include <QString>
#include <QStringList>
#include <QVariantList>

struct TmDadosParaRelatorio;

struct TCondicao {
    QString sql; // " AND ..." fragments, empty when there is no condition
    QVariantList parametros;

    void E(const QString& parte, const QVariantList& valores = {}) {
        sql += QStringLiteral(" AND ") + parte;
        parametros += valores;
    }
    void E(const TCondicao& outra) {
        sql += outra.sql;
        parametros += outra.parametros;
    }
};

// The chosen accounts of the record, or else its range (first code trimmed), on `coluna`.
TCondicao CondicaoDasContas(const TmDadosParaRelatorio& p, const QString& coluna);
// The range only (first code trimmed), whatever accounts were chosen.
TCondicao CondicaoDaFaixaDeContas(const TmDadosParaRelatorio& p, const QString& coluna);

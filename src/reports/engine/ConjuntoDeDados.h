#pragma once
// A named dataset handed to a report: field names and rows read into memory. Rows are
// kept as value lists aligned with the field names (compact for long listings); they
// come in and go out as QVariantMap.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

class TConjuntoDeDados {
public:
    explicit TConjuntoDeDados(const QString& nome, const QStringList& campos = {});
    // Fields are the union of the rows' keys, in order of first appearance.
    TConjuntoDeDados(const QString& nome, const QList<QVariantMap>& linhas);

    const QString& Nome() const { return mNome; }
    const QStringList& Campos() const { return mCampos; }
    int IndiceDoCampo(const QString& campo) const { return mIndices.value(campo, -1); }
    // Adds a field (no-op when it exists); returns its index.
    int AdicionaCampo(const QString& campo);

    int QuantidadeDeLinhas() const { return int(mLinhas.size()); }
    // Appends a row; keys not yet known become new fields.
    void AdicionaLinha(const QVariantMap& linha);
    // Appends a row given in field order (missing values are null).
    void AdicionaLinha(QVariantList valores);
    void Limpa() { mLinhas.clear(); }

    const QVariant& Valor(int linha, int campo) const;
    QVariant Valor(int linha, const QString& campo) const;
    QVariantMap Linha(int linha) const;

    // Datasets from JSON: an object whose keys are dataset names and values arrays of
    // row objects. Texts written as ISO dates ("2024-01-31") or date-times
    // ("2024-01-31T10:00:00") become dates. Throws TErro on malformed input.
    static QList<std::shared_ptr<TConjuntoDeDados>> DeJson(const QByteArray& json);

private:
    QString mNome;
    QStringList mCampos;
    QHash<QString, int> mIndices;
    QList<QVariantList> mLinhas;
};

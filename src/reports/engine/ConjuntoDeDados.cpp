/*
 * Holds a table in memory whose columns can grow while rows are being added, and builds such
 * tables from JSON. mCampos gives the column order and mIndices the way back from name to
 * position; the rows are plain value lists that may be shorter than the field list. Reading fills
 * the gaps with nulls, so adding a field never touches the rows already stored. DeJson() converts
 * each row to a map and passes it through the same AdicionaLinha() that other callers use.
 */
#include "reports/engine/ConjuntoDeDados.h"

#include "common/Erro.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

TConjuntoDeDados::TConjuntoDeDados(const QString& nome, const QStringList& campos) : mNome(nome) {
    // Goes through AdicionaCampo(), so a repeated name yields a single field.
    for (const QString& c : campos)
        AdicionaCampo(c);
}

TConjuntoDeDados::TConjuntoDeDados(const QString& nome, const QList<QVariantMap>& linhas) : mNome(nome) {
    for (const QVariantMap& l : linhas)
        AdicionaLinha(l);
}

int TConjuntoDeDados::AdicionaCampo(const QString& campo) {
    const auto it = mIndices.constFind(campo);
    if (it != mIndices.cend())
        return *it;
    mCampos << campo;
    // Keeps mIndices in step with mCampos: the stored number is the position just filled. Fields
    // are not removed, not even by Limpa(), so an index once returned stays valid.
    mIndices.insert(campo, int(mCampos.size()) - 1);
    return int(mCampos.size()) - 1;
}

void TConjuntoDeDados::AdicionaLinha(const QVariantMap& linha) {
    QVariantList valores(mCampos.size());
    for (auto it = linha.cbegin(); it != linha.cend(); ++it) {
        const int i = AdicionaCampo(it.key());
        // Only the current row grows. After {A: 1} and {A: 2, B: 3}, row 0 holds one value and row
        // 1 holds two; reading B in row 0 gives null.
        if (i >= valores.size())
            valores.resize(i + 1);
        valores[i] = it.value();
    }
    mLinhas.append(std::move(valores));
}

void TConjuntoDeDados::AdicionaLinha(QVariantList valores) {
    mLinhas.append(std::move(valores));
}

const QVariant& TConjuntoDeDados::Valor(int linha, int campo) const {
    // The function returns a reference, so the null result needs an object that outlives the call.
    static const QVariant nulo;
    if (linha < 0 || linha >= mLinhas.size() || campo < 0)
        return nulo;
    const QVariantList& l = mLinhas.at(linha);
    return campo < l.size() ? l.at(campo) : nulo;
}

QVariant TConjuntoDeDados::Valor(int linha, const QString& campo) const {
    // An unknown name becomes index -1, which the other overload answers with null.
    return Valor(linha, IndiceDoCampo(campo));
}

QVariantMap TConjuntoDeDados::Linha(int linha) const {
    QVariantMap m;
    // Every field gets an entry, with a null where the row has no value.
    for (int i = 0; i < mCampos.size(); ++i)
        m.insert(mCampos.at(i), Valor(linha, i));
    return m;
}

namespace {
QVariant ValorDeJson(const QJsonValue& v) {
    static const QRegularExpression data(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression dataHora(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[T ]\\d{2}:\\d{2}(:\\d{2})?$"));
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QVariant();
    case QJsonValue::Bool:
        return v.toBool();
    case QJsonValue::Double: {
        // JSON has a single number type: 3 comes out as an integer here, while 3.5 stays a double.
        const double d = v.toDouble();
        if (d == qint64(d) && qAbs(d) < 9e15)
            return qint64(d);
        return d;
    }
    case QJsonValue::String: {
        const QString s = v.toString();
        if (data.match(s).hasMatch()) {
            // The pattern checks only the shape. "2024-02-30" matches it but is no valid date, so
            // it stays text.
            const QDate d = QDate::fromString(s, Qt::ISODate);
            if (d.isValid())
                return d;
        } else if (dataHora.match(s).hasMatch()) {
            QString t = s;
            // Position 10 is the separator right after the ten characters of the date; a space
            // there is turned into the T of the ISO form.
            t[10] = QLatin1Char('T');
            const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
            if (dt.isValid())
                return dt;
        }
        return s;
    }
    default:
        return v.toVariant();
    }
}
} // namespace

QList<std::shared_ptr<TConjuntoDeDados>> TConjuntoDeDados::DeJson(const QByteArray& json) {
    QJsonParseError erro;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &erro);
    if (erro.error != QJsonParseError::NoError)
        throw TErro(
            QStringLiteral("Erro: JSON inválido na posição %1: %2").arg(erro.offset).arg(erro.errorString()));
    if (!doc.isObject())
        throw TErro(
            QStringLiteral("Erro: o JSON dos dados deve ser um objeto com um vetor de linhas por conjunto"));
    QList<std::shared_ptr<TConjuntoDeDados>> conjuntos;
    const QJsonObject raiz = doc.object();
    // QJsonObject iterates in key order, so datasets come out sorted by name and not as written in
    // the text. An exception at any point discards the datasets built so far.
    for (auto it = raiz.constBegin(); it != raiz.constEnd(); ++it) {
        if (!it.value().isArray())
            throw TErro(QStringLiteral("Erro: o conjunto \"%1\" deve ser um vetor de linhas").arg(it.key()));
        // Created before its rows are read, so an empty array still gives a dataset, with no
        // fields and no rows.
        auto c = std::make_shared<TConjuntoDeDados>(it.key());
        const QJsonArray linhas = it.value().toArray();
        for (const QJsonValue& l : linhas) {
            if (!l.isObject())
                throw TErro(
                    QStringLiteral("Erro: cada linha do conjunto \"%1\" deve ser um objeto").arg(it.key()));
            const QJsonObject o = l.toObject();
            QVariantMap m;
            for (auto c2 = o.constBegin(); c2 != o.constEnd(); ++c2)
                m.insert(c2.key(), ValorDeJson(c2.value()));
            c->AdicionaLinha(m);
        }
        conjuntos << c;
    }
    return conjuntos;
}

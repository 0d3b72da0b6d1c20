/*
 * Stores and converts the values of an element's properties, addressed by name. Writes funnel
 * through DefineValor, which looks the property up, has Converte turn the input into the declared
 * type and leaves the result in mValores unless it equals the default. Valor reads the other way,
 * preferring the stored value and falling back on the default. The text forms rest on the same two
 * paths, so a value read as text meets the same checks as a typed one.
 */
#include "reports/engine/ElementoDoModelo.h"

#include <QColor>

#include <cmath>

// Names are matched with case. The pointer leads into the list returned by Propriedades() and is
// null for an unknown name.
const TPropriedade* TElementoDoModelo::Propriedade(const QString& nome) const {
    for (const TPropriedade& p : Propriedades())
        if (p.nome == nome)
            return &p;
    return nullptr;
}

QVariant TElementoDoModelo::Valor(const QString& nome) const {
    const auto it = mValores.constFind(nome);
    if (it != mValores.cend())
        return *it;
    const TPropriedade* p = Propriedade(nome);
    return p ? p->padrao : QVariant();
}

namespace {
bool TextoParaLogico(const QString& t, bool* ok) {
    const QString s = t.trimmed().toLower();
    *ok = true;
    if (s == QLatin1String("true") || s == QLatin1String("s") || s == QLatin1String("1") ||
        s == QLatin1String("sim"))
        return true;
    if (s == QLatin1String("false") || s == QLatin1String("n") || s == QLatin1String("0") ||
        s == QLatin1String("nao") || s == QStringLiteral("não"))
        return false;
    *ok = false;
    return false;
}
} // namespace

bool TElementoDoModelo::Converte(const TPropriedade& p, const QVariant& entrada, QVariant* saida) {
    bool ok = true;
    switch (p.tipo) {
    case TTipoDePropriedade::Numero: {
        double d = 0;
        if (entrada.typeId() == QMetaType::QString)
            d = entrada.toString().trimmed().toDouble(&ok);
        else
            d = entrada.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return false;
        *saida = d;
        return true;
    }
    case TTipoDePropriedade::Inteiro: {
        int i = 0;
        if (entrada.typeId() == QMetaType::QString)
            i = entrada.toString().trimmed().toInt(&ok);
        else if (entrada.typeId() == QMetaType::Double) {
            const double d = entrada.toDouble();
            // A double must be whole and below 2e9 in size, so the cast cannot overflow: 3.0 gives
            // 3, while 3.5 is refused.
            ok = std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 2e9;
            i = ok ? int(d) : 0;
        } else
            i = entrada.toInt(&ok);
        if (!ok)
            return false;
        *saida = i;
        return true;
    }
    case TTipoDePropriedade::Logico: {
        bool b = false;
        if (entrada.typeId() == QMetaType::QString)
            b = TextoParaLogico(entrada.toString(), &ok);
        else if (entrada.canConvert<bool>())
            b = entrada.toBool();
        else
            ok = false;
        if (!ok)
            return false;
        *saida = b;
        return true;
    }
    case TTipoDePropriedade::Escolha: {
        const QString s = entrada.toString();
        // Case is ignored in the match, but the option's own spelling is stored, so stored choices
        // keep one form.
        for (const QString& o : p.opcoes)
            if (o.compare(s, Qt::CaseInsensitive) == 0) {
                *saida = o;
                return true;
            }
        return false;
    }
    case TTipoDePropriedade::Cor: {
        const QString s = entrada.toString().trimmed();
        // isValidColorName would refuse the empty text that means no colour, so emptiness is
        // tested first.
        if (!s.isEmpty() && !QColor::isValidColorName(s))
            return false;
        *saida = s;
        return true;
    }
    default:
        if (!entrada.canConvert<QString>())
            return false;
        *saida = entrada.toString();
        return true;
    }
}

bool TElementoDoModelo::DefineValor(const QString& nome, const QVariant& valor) {
    const TPropriedade* p = Propriedade(nome);
    if (!p)
        return false;
    QVariant v;
    if (!Converte(*p, valor, &v))
        return false;
    // The comparison uses the converted value: "5" given as text to an integer property whose
    // default is 5 is also forgotten.
    if (v == p->padrao)
        mValores.remove(nome);
    else
        mValores.insert(nome, v);
    return true;
}

QStringList TElementoDoModelo::PropriedadesAlteradas() const {
    QStringList nomes;
    for (const TPropriedade& p : Propriedades())
        if (mValores.contains(p.nome))
            nomes << p.nome;
    return nomes;
}

QString TElementoDoModelo::TextoDoValor(const QString& nome) const {
    const TPropriedade* p = Propriedade(nome);
    if (!p)
        return QString();
    const QVariant v = Valor(nome);
    switch (p->tipo) {
    case TTipoDePropriedade::Numero:
        // Twelve significant digits drop binary noise: 0.1 + 0.2 is written as 0.3.
        return QString::number(v.toDouble(), 'g', 12);
    case TTipoDePropriedade::Inteiro:
        return QString::number(v.toInt());
    case TTipoDePropriedade::Logico:
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return v.toString();
    }
}

bool TElementoDoModelo::DefineTextoDoValor(const QString& nome, const QString& texto) {
    return DefineValor(nome, QVariant(texto));
}

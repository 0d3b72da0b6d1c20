/*
 * Turns report values into display text with Brazilian separators and month names.
 * FormataValorDoRelatorio looks at the format: an empty one gives the default text of TextoPadrao,
 * one with a percent sign goes to FormatoPorcento, one whose first section is a number pattern
 * goes to FormatoNumerico, and the rest are date patterns. A value that does not suit its format
 * falls back to TextoPadrao. TFormatoDeExibicao makes the same choice once, in its constructor,
 * and Aplica reuses the parsed pieces for each value.
 */
#include "reports/engine/Formatacao.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {
const QLocale& Br() {
    static const QLocale l(QLocale::Portuguese, QLocale::Brazil);
    return l;
}
const QLocale& BrSemMilhar() {
    static const QLocale l = [] {
        QLocale x(QLocale::Portuguese, QLocale::Brazil);
        x.setNumberOptions(QLocale::OmitGroupSeparator);
        return x;
    }();
    return l;
}

// Bool is not counted as a number here: TextoPadrao prints it as a word, while ParaNumero turns it
// into 1 or 0 by itself.
bool EhNumero(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::Short:
        return true;
    default:
        return false;
    }
}

// Number from a value; texts accept both decimal conventions.
bool ParaNumero(const QVariant& v, double* d) {
    if (EhNumero(v)) {
        *d = v.toDouble();
        return true;
    }
    if (v.typeId() == QMetaType::Bool) {
        *d = v.toBool() ? 1 : 0;
        return true;
    }
    if (v.typeId() != QMetaType::QString)
        return false;
    // The form with a decimal point is tried first, then the Brazilian one. So "1234.56" and
    // "1.234,56" both give 1234.56, but "1.234" gives 1.234 and not 1234. Empty text fails both
    // ways.
    const QString s = v.toString().trimmed();
    bool ok = false;
    *d = s.toDouble(&ok);
    if (!ok)
        *d = Br().toDouble(s, &ok);
    return ok;
}

// Rounds half away from zero at p decimals.
double Arredonda(double x, int p) {
    // The tiny addition lifts products that binary fractions leave just under a half: 1.005 * 100
    // is 100.49999999999999, which would round to 100, but with it gives 101 and so 1.01. Working
    // on the absolute value makes -2.5 go to -3.
    const double f = std::pow(10.0, p);
    const double y = std::round(std::fabs(x) * f + 1e-9) / f;
    return x < 0 ? -y : y;
}

// The outputs hold a usable date only when this returns true; soData tells that there is no time
// of day to show.
bool EhData(const QVariant& v, QDateTime* dt, bool* soData) {
    if (v.typeId() == QMetaType::QDate) {
        *dt = QDateTime(v.toDate(), QTime(0, 0));
        *soData = true;
        return v.toDate().isValid();
    }
    if (v.typeId() == QMetaType::QDateTime) {
        *dt = v.toDateTime().toLocalTime();
        // Dates reach scripts as local midnight; on a day that had no midnight (daylight
        // saving began at 00:00) Qt moves it forward, and it is still a plain date.
        *soData = dt->time() == QTime(0, 0) || QDateTime(dt->date(), QTime(0, 0)).time() == dt->time();
        return dt->isValid();
    }
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.size() == 10) {
            const QDate d = QDate::fromString(s, Qt::ISODate);
            if (d.isValid()) {
                *dt = QDateTime(d, QTime(0, 0));
                *soData = true;
                return true;
            }
        } else if (s.size() >= 16 && s.size() <= 19 && s.at(4) == QLatin1Char('-')) {
            // Lengths 16 to 19 run from "2024-03-15T10:30" to "2024-03-15T10:30:00"; longer texts,
            // such as those with milliseconds, are not taken as dates.
            QDateTime x = QDateTime::fromString(s, Qt::ISODate);
            if (x.isValid()) {
                *dt = x;
                *soData = false;
                return true;
            }
        }
    }
    return false;
}

QString NumeroPadrao(double d) {
    if (std::isnan(d) || std::isinf(d))
        return QString();
    // Whole numbers print without a decimal part or exponent, and -0.0 prints as "0". The limit
    // also keeps the cast within the range of qint64.
    if (d == std::floor(d) && std::fabs(d) < 1e15)
        return QString::number(qint64(d));
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 prints as 0,3.
    return BrSemMilhar().toString(d, 'g', 15).replace(QLatin1Char('e'), QLatin1Char('E'));
}

QString TextoPadrao(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("Verdadeiro") : QStringLiteral("Falso");
    case QMetaType::QDate:
        return v.toDate().isValid() ? v.toDate().toString(QStringLiteral("dd/MM/yyyy")) : QString();
    case QMetaType::QDateTime: {
        QDateTime dt;
        bool soData = false;
        // EhData decides whether the time is shown, so a date-time at local midnight prints as
        // 15/03/2024 alone.
        if (!EhData(v, &dt, &soData))
            return QString();
        return soData ? dt.date().toString(QStringLiteral("dd/MM/yyyy"))
                      : dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    default:
        break;
    }
    if (EhNumero(v))
        return NumeroPadrao(v.toDouble());
    if (v.canConvert<QString>())
        return v.toString();
    return QString();
}

QString Alarga(const QString& s, int largura, bool esquerda) {
    // Text wider than the field is kept whole, never cut.
    if (largura <= s.size())
        return s;
    return esquerda ? s.leftJustified(largura) : s.rightJustified(largura);
}

// "%" format. Returns false when the value does not suit it.
bool FormatoPorcento(const QVariant& v, const QString& formato, QString* saida) {
    static const QRegularExpression re(QStringLiteral("%(-?)(\\d*)(?:\\.(\\d+))?([nfmdsNFMDS])"));
    QString f = formato;
    // "%%" becomes a private-use character before the search, otherwise "%%d" would be matched as
    // the code "%d". It turns back into a percent sign at the end.
    f.replace(QLatin1String("%%"), QString(QChar(0xE000)));
    const QRegularExpressionMatch m = re.match(f);
    if (!m.hasMatch())
        return false;
    const bool esquerda = !m.captured(1).isEmpty();
    const int largura = m.captured(2).toInt();
    // A missing precision and ".0" both convert to 0, so the presence of the digits is kept apart.
    const bool temPrecisao = !m.captured(3).isEmpty();
    const int precisao = std::min(18, m.captured(3).toInt());
    const QChar tipo = m.captured(4).at(0).toLower();
    QString corpo;
    if (tipo == QLatin1Char('s')) {
        corpo = TextoPadrao(v);
    } else {
        double d = 0;
        // Null counts as zero for the numeric codes: "%2.2n" gives 0,00.
        if (!v.isValid() || v.isNull())
            d = 0;
        else if (!ParaNumero(v, &d))
            return false;
        const int p = temPrecisao ? precisao : 2;
        if (tipo == QLatin1Char('n'))
            corpo = Br().toString(Arredonda(d, p), 'f', p);
        else if (tipo == QLatin1Char('f'))
            corpo = BrSemMilhar().toString(Arredonda(d, p), 'f', p);
        else if (tipo == QLatin1Char('m'))
            corpo = QStringLiteral("R$ ") + Br().toString(Arredonda(d, p), 'f', p);
        else {
            // The zeros are added before the sign, so the precision counts digits only: -42 with
            // "%.5d" gives -00042.
            const qint64 i = qint64(std::llround(d));
            corpo = QString::number(std::llabs(i));
            if (temPrecisao)
                corpo = corpo.rightJustified(precisao, QLatin1Char('0'));
            if (i < 0)
                corpo.prepend(QLatin1Char('-'));
        }
    }
    corpo = Alarga(corpo, largura, esquerda);
    f.replace(m.capturedStart(), m.capturedLength(), corpo);
    f.replace(QChar(0xE000), QLatin1Char('%'));
    *saida = f;
    return true;
}

bool EhPadraoNumerico(const QString& formato) {
    bool temDigito = false;
    bool aspas = false;
    for (const QChar c : formato) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            aspas = !aspas;
            continue;
        }
        if (aspas)
            continue;
        // The scan goes on after a digit is found, because a later letter still rejects the
        // pattern: "0 kg" is refused, "0 'kg'" is accepted.
        if (c == QLatin1Char('0') || c == QLatin1Char('#'))
            temDigito = true;
        else if (c.isLetter() && c != QLatin1Char('E'))
            return false;
    }
    return temDigito;
}

// One section of a number pattern applied to a non-negative value.
QString SecaoNumerica(double d, const QString& secao) {
    // Split the section into prefix, number part and suffix (quotes are literal text).
    QString prefixo, sufixo, numero;
    bool aspas = false;
    QChar delim;
    // The phase only moves forward. In "R$ "#,##0.00" un" the quoted text goes to the prefix and
    // suffix, and "#,##0.00" is the number. Anything that is not 0, #, comma or point ends the
    // number, so digits after it are plain suffix text.
    int fase = 0; // 0 prefix, 1 number, 2 suffix
    for (const QChar c : secao) {
        if (aspas) {
            if (c == delim)
                aspas = false;
            else
                (fase == 0 ? prefixo : sufixo) += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            aspas = true;
            delim = c;
            if (fase == 1)
                fase = 2;
            continue;
        }
        const bool ehDoNumero =
            c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char(',') || c == QLatin1Char('.');
        if (fase == 0 && (c == QLatin1Char('0') || c == QLatin1Char('#')))
            fase = 1;
        if (fase == 1 && !ehDoNumero)
            fase = 2;
        if (fase == 0)
            prefixo += c;
        else if (fase == 1)
            numero += c;
        else
            sufixo += c;
    }
    const int ponto = numero.indexOf(QLatin1Char('.'));
    const QString inteira = ponto < 0 ? numero : numero.left(ponto);
    const QString decimal = ponto < 0 ? QString() : numero.mid(ponto + 1);
    // A comma anywhere in the integer part turns on grouping by three, whatever its position. In
    // the pattern the comma groups and the point marks decimals; the output swaps them.
    const bool milhar = inteira.contains(QLatin1Char(','));
    const int minimoInteiro = int(inteira.count(QLatin1Char('0')));
    const int maxDecimais = int(decimal.count(QLatin1Char('0')) + decimal.count(QLatin1Char('#')));
    const int minDecimais = int(decimal.count(QLatin1Char('0')));

    QString t = QString::number(Arredonda(d, maxDecimais), 'f', maxDecimais);
    QString parteInteira = t.section(QLatin1Char('.'), 0, 0);
    QString parteDecimal = t.section(QLatin1Char('.'), 1, 1);
    // Decimals marked # are dropped when they are trailing zeros: with "0.0#", 2.50 gives 2,5 and
    // 2.00 gives 2,0.
    while (parteDecimal.size() > minDecimais && parteDecimal.endsWith(QLatin1Char('0')))
        parteDecimal.chop(1);
    // Without a 0 before the point the leading zero goes: 0.5 with "#.00" gives ,50.
    if (parteInteira == QLatin1String("0") && minimoInteiro == 0)
        parteInteira.clear();
    // Zeros are filled in before grouping, so 42 with "0,000" becomes 0042 and then 0.042.
    parteInteira = parteInteira.rightJustified(minimoInteiro, QLatin1Char('0'));
    if (milhar) {
        QString g;
        for (int i = 0; i < parteInteira.size(); ++i) {
            if (i > 0 && (parteInteira.size() - i) % 3 == 0)
                g += QLatin1Char('.');
            g += parteInteira.at(i);
        }
        parteInteira = g;
    }
    QString r = parteInteira;
    if (!parteDecimal.isEmpty())
        r += QLatin1Char(',') + parteDecimal;
    if (r.isEmpty())
        r = QStringLiteral("0");
    return prefixo + r + sufixo;
}

bool FormatoNumerico(const QVariant& v, const QString& formato, QString* saida) {
    double d = 0;
    if (v.isValid() && !v.isNull() && !ParaNumero(v, &d))
        return false;
    const QStringList secoes = formato.split(QLatin1Char(';'));
    // The zero section needs an exact zero (or null); 0.001 still uses the first section and may
    // print as 0,00. A section without digits, such as "-", is copied as text.
    if (d == 0 && secoes.size() >= 3) {
        *saida = EhPadraoNumerico(secoes.at(2)) ? SecaoNumerica(0, secoes.at(2))
                                                : QString(secoes.at(2)).remove(QLatin1Char('"'));
        return true;
    }
    // The negative section gets the absolute value and must supply its own sign: -5 with
    // "0.00;(0.00)" gives (5,00).
    if (d < 0 && secoes.size() >= 2) {
        *saida = SecaoNumerica(-d, secoes.at(1));
        return true;
    }
    QString r = SecaoNumerica(std::fabs(d), secoes.at(0));
    // A negative value rounded to zero prints without a sign.
    const bool zero = !r.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (d < 0 && !zero)
        r.prepend(QLatin1Char('-'));
    *saida = r;
    return true;
}
} // namespace

TFormatoDeExibicao::TFormatoDeExibicao(const QString& formato) : mFormato(formato) {
    if (formato.isEmpty())
        return;
    // These tests must stay in the same order as in FormataValorDoRelatorio, and the expression
    // equal to that of FormatoPorcento, or the two ways of formatting would differ.
    if (formato.contains(QLatin1Char('%'))) {
        static const QRegularExpression re(QStringLiteral("%(-?)(\\d*)(?:\\.(\\d+))?([nfmdsNFMDS])"));
        QString f = formato;
        f.replace(QLatin1String("%%"), QString(QChar(0xE000)));
        const QRegularExpressionMatch m = re.match(f);
        // A percent sign without a valid code leaves Nenhum, which prints the default text.
        if (!m.hasMatch()) {
            mTipo = Nenhum;
            return;
        }
        mTipo = Porcento;
        // The text around the code gets its percent signs back here, so Aplica only has to join
        // the pieces.
        mAntes = f.left(m.capturedStart()).replace(QChar(0xE000), QLatin1Char('%'));
        mDepois = f.mid(m.capturedEnd()).replace(QChar(0xE000), QLatin1Char('%'));
        mEsquerda = !m.captured(1).isEmpty();
        mLargura = m.captured(2).toInt();
        mTemPrecisao = !m.captured(3).isEmpty();
        mPrecisao = std::min(18, m.captured(3).toInt());
        mConversao = m.captured(4).at(0).toLower();
        return;
    }
    mTipo = EhPadraoNumerico(formato.section(QLatin1Char(';'), 0, 0)) ? Numerico : DataHora;
}

QString TFormatoDeExibicao::Aplica(const QVariant& v) const {
    switch (mTipo) {
    case Nenhum:
        return TextoPadrao(v);
    case Numerico:
    case DataHora:
        return FormataValorDoRelatorio(v, mFormato);
    case Porcento:
        break;
    }
    QString corpo;
    if (mConversao == QLatin1Char('s')) {
        corpo = TextoPadrao(v);
    } else {
        double d = 0;
        // A value that is no number prints without the text around the code: "abc" with "Total:
        // %n" gives just abc.
        if (v.isValid() && !v.isNull() && !ParaNumero(v, &d))
            return TextoPadrao(v);
        const int p = mTemPrecisao ? mPrecisao : 2;
        if (mConversao == QLatin1Char('n'))
            corpo = Br().toString(Arredonda(d, p), 'f', p);
        else if (mConversao == QLatin1Char('f'))
            corpo = BrSemMilhar().toString(Arredonda(d, p), 'f', p);
        else if (mConversao == QLatin1Char('m'))
            corpo = QStringLiteral("R$ ") + Br().toString(Arredonda(d, p), 'f', p);
        else {
            const qint64 i = qint64(std::llround(d));
            corpo = QString::number(std::llabs(i));
            if (mTemPrecisao)
                corpo = corpo.rightJustified(mPrecisao, QLatin1Char('0'));
            if (i < 0)
                corpo.prepend(QLatin1Char('-'));
        }
    }
    corpo = Alarga(corpo, mLargura, mEsquerda);
    if (mAntes.isEmpty() && mDepois.isEmpty())
        return corpo;
    return mAntes + corpo + mDepois;
}

QString FormataValorDoRelatorio(const QVariant& valor, const QString& formato) {
    if (formato.isEmpty())
        return TextoPadrao(valor);
    QString saida;
    if (formato.contains(QLatin1Char('%'))) {
        if (FormatoPorcento(valor, formato, &saida))
            return saida;
        return TextoPadrao(valor);
    }
    if (EhPadraoNumerico(formato.section(QLatin1Char(';'), 0, 0))) {
        if (FormatoNumerico(valor, formato, &saida))
            return saida;
        return TextoPadrao(valor);
    }
    QDateTime dt;
    bool soData = false;
    // Text holding an ISO date is accepted here too; Br() supplies the Portuguese month and day
    // names.
    if (EhData(valor, &dt, &soData))
        return Br().toString(dt, formato);
    return TextoPadrao(valor);
}

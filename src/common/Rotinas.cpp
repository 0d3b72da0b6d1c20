/*
 * Turns loosely typed values into text, numbers, dates and yes/no flags in Brazilian form.
 * TextoDoValor gets a value's text through ValorComoTexto, and EstaVazio decides whether it counts
 * as empty. Typed numbers then pass through NormalizaNumero and LeNumero, while the date helpers
 * use DataOuZero, so that an invalid date acts as 30/12/1899. Document numbers are cleaned, laid
 * out by a mask and checked by ConfereDigitos. Input problems are reported with MostraMensagem,
 * except that TextoParaData throws TErro for text it cannot read as a date.
 */
#include "common/Rotinas.h"

#include "common/Erro.h"
#include "common/Interacao.h"

#include <QRegularExpression>

#include <cmath>

namespace {

const QLatin1Char kEspaco(' ');

bool EhInteiro(int tipo) {
    switch (tipo) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

bool EhFracionario(int tipo) {
    return tipo == QMetaType::Double || tipo == QMetaType::Float;
}

bool EhNulo(const QVariant& valor) {
    return !valor.isValid() || valor.isNull();
}

QDate DataOuZero(const QDate& data) {
    return data.isValid() ? data : DataZero();
}

// Shortest decimal form with a point ("1234.5", "1e+20").
QString Curto(double x) {
    return QString::number(x, 'g', QLocale::FloatingPointShortest);
}

// The value's text: ValorComoTexto, with null as empty and unknown kinds as toString().
QString TextoDoValor(const QVariant& valor) {
    if (EhNulo(valor))
        return QString();
    // "zzzzzzz" is the marker ValorComoTexto returns for a type it does not handle; the two
    // literals must stay equal. A real text "zzzzzzz" also lands here and comes back unchanged.
    const QString t = ValorComoTexto(valor);
    if (t == QLatin1String("zzzzzzz"))
        return valor.toString();
    return t;
}

QString SemEspacosADireita(const QString& texto) {
    qsizetype n = texto.size();
    // Drops every trailing character up to and including the space in code order, so tabs and line
    // breaks go too. SemBrancosADireita removes spaces alone.
    while (n > 0 && texto.at(n - 1) <= kEspaco)
        --n;
    return texto.left(n);
}

// Reads "[+-]digits[.digits][(e|E)[+-]digits]". On failure `posicaoErro` is the
// 1-based position of the first character that does not fit.
bool LeNumero(const QString& s, double* valor, int* posicaoErro) {
    const qsizetype n = s.size();
    qsizetype i = 0;
    auto digito = [&](qsizetype k) {
        return k < n && s.at(k) >= QLatin1Char('0') && s.at(k) <= QLatin1Char('9');
    };
    if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
        ++i;
    int digitos = 0;
    while (digito(i)) {
        ++i;
        ++digitos;
    }
    if (i < n && s.at(i) == QLatin1Char('.')) {
        ++i;
        while (digito(i)) {
            ++i;
            ++digitos;
        }
    }
    // Digits are counted on both sides of the point, so "5." and ".5" pass, while "." fails at
    // position 2 and an empty text at position 1.
    if (digitos == 0) {
        *posicaoErro = int(i) + 1;
        return false;
    }
    if (i < n && (s.at(i) == QLatin1Char('e') || s.at(i) == QLatin1Char('E'))) {
        ++i;
        if (i < n && (s.at(i) == QLatin1Char('+') || s.at(i) == QLatin1Char('-')))
            ++i;
        if (!digito(i)) {
            *posicaoErro = int(i) + 1;
            return false;
        }
        while (digito(i))
            ++i;
    }
    // The whole text has to be used up: "12a" stops here with position 3.
    if (i < n) {
        *posicaoErro = int(i) + 1;
        return false;
    }
    bool ok = false;
    const double v = s.toLatin1().toDouble(&ok);
    // The form is right but the value does not fit a double, as with "1e999". No single character
    // is to blame, so position 1 is reported.
    if (!ok || !std::isfinite(v)) {
        *posicaoErro = 1;
        return false;
    }
    *valor = v;
    return true;
}

// Applies the decimal-convention rules and gives the text ready to read.
QString NormalizaNumero(const QVariant& valor) {
    // The separator that comes last is the decimal one. "1,234.56" loses its comma here;
    // "1.234,56" keeps both until the second test removes the point, and its comma then becomes
    // the point. A lone separator is taken as decimal, so "1.234" and "1,234" both read as a
    // little over one. "1.234.567" keeps both points and is refused by LeNumero at position 6.
    QString s = EstaVazio(valor) ? QStringLiteral("0") : TextoDoValor(valor);
    qsizetype virgula = s.indexOf(QLatin1Char(','));
    qsizetype ponto = s.indexOf(QLatin1Char('.'));
    if ((virgula >= 0 && ponto >= 0 && virgula < ponto) || (virgula < 0 && ponto >= 0))
        s.remove(QLatin1Char(','));
    virgula = s.indexOf(QLatin1Char(','));
    ponto = s.indexOf(QLatin1Char('.'));
    if ((virgula >= 0 && ponto >= 0 && ponto < virgula) || (ponto < 0 && virgula >= 0))
        s.remove(QLatin1Char('.'));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    return s.trimmed();
}

// An edit mask split into its positions.
struct TMascara {
    // formato and posicao grow together and have the same length; AplicaMascara walks both with
    // one index.
    QString formato;       // one character per position of the result
    QVector<bool> posicao; // true: a value position ("#"); false: a literal
    bool salvaLiterais = true;
    QChar branco = kEspaco;
};

TMascara LeMascara(const QString& mascara) {
    // Fields are separated by ";" that are not escaped; the mask is the first one.
    QVector<qsizetype> separadores;
    for (qsizetype i = 0; i < mascara.size(); ++i) {
        // The character after a backslash is skipped, so "\;" stays in the mask body instead of
        // ending the field.
        if (mascara.at(i) == QLatin1Char('\\'))
            ++i;
        else if (mascara.at(i) == QLatin1Char(';'))
            separadores << i;
    }
    TMascara m;
    QString corpo = mascara;
    if (!separadores.isEmpty()) {
        corpo = mascara.left(separadores.first());
        const qsizetype fimSalva = separadores.size() > 1 ? separadores.at(1) : mascara.size();
        const QString salva = mascara.mid(separadores.first() + 1, fimSalva - separadores.first() - 1);
        // Only "0" in the second field turns this off; a missing or empty field keeps literals as
        // part of the text. In "##\-##;0;_" the body is "##\-##", literals are not expected in the
        // text, and "_" fills the empty positions.
        m.salvaLiterais = salva.trimmed() != QLatin1String("0");
        if (separadores.size() > 1) {
            const QString branco = mascara.mid(separadores.at(1) + 1);
            if (!branco.isEmpty())
                m.branco = branco.at(0);
        }
    }
    for (qsizetype i = 0; i < corpo.size(); ++i) {
        QChar c = corpo.at(i);
        if (c == QLatin1Char('\\')) {
            if (i + 1 >= corpo.size())
                break;
            // An escaped character is a literal even when it is "#", which is why posicao is kept
            // apart from formato.
            c = corpo.at(++i);
            m.formato += c;
            m.posicao << false;
        } else {
            m.formato += c;
            m.posicao << (c == QLatin1Char('#'));
        }
    }
    return m;
}

QString AplicaMascara(const QString& texto, const TMascara& m) {
    QString r;
    qsizetype k = 0;
    for (qsizetype i = 0; i < m.formato.size(); ++i) {
        if (m.posicao.at(i)) {
            // A text shorter than the mask is filled with the blank character: "123" under
            // "###\.###;0;_" gives "123.___".
            r += k < texto.size() ? texto.at(k++) : m.branco;
        } else {
            r += m.formato.at(i);
            // With salvaLiterais the text may already hold the separators: "12.345" under
            // "##\.###" uses up its own point and stays "12.345". Without it the point would be
            // taken as a value and doubled, so the caller must pass the text clean.
            if (m.salvaLiterais && k < texto.size() && texto.at(k) == m.formato.at(i))
                ++k;
        }
    }
    // Characters beyond the mask are appended, so a text that is too long keeps its tail.
    return r + texto.mid(k);
}

// Check digit pair of CPF (9 digits) and CNPJ (12 characters). Each character counts
// as its code minus 48: a digit as itself and, in the alphanumeric CNPJ, a capital letter
// as 17 ("A") to 42 ("Z"). `letras` tells whether capitals may appear in the base; the
// two check characters are always digits.
bool ConfereDigitos(const QString& limpo, const int* pesos1, const int* pesos2, int quantos, bool letras) {
    if (limpo.size() < quantos + 2)
        return false;
    int s1 = 0, s2 = 0;
    for (int i = 0; i < quantos; ++i) {
        const QChar c = limpo.at(i);
        const bool aceito = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                            (letras && c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        if (!aceito)
            return false;
        const int d = c.unicode() - 48;
        // Both sums are built in one pass over the base. For the CPF base 123456789, s1 is 210 and
        // s2 is 255.
        s1 += d * pesos1[i];
        s2 += d * pesos2[i];
    }
    for (int i = quantos; i < quantos + 2; ++i)
        if (!limpo.at(i).isDigit() || limpo.at(i).unicode() > 127)
            return false;
    // A remainder of 0 or 1 gives the digit 0, since 11 minus it would need two digits. For
    // 123456789, 210 % 11 is 1, so c1 is 0.
    const int r1 = s1 % 11;
    const int c1 = r1 < 2 ? 0 : 11 - r1;
    // The first check digit enters the second sum with weight 2, which is why the pesos2 tables
    // stop one weight earlier. For 123456789, (255 + 0) % 11 is 2, so c2 is 9 and the expected
    // pair is "09".
    const int r2 = (s2 + 2 * c1) % 11;
    const int c2 = r2 < 2 ? 0 : 11 - r2;
    return 10 * c1 + c2 == limpo.mid(quantos, 2).toInt();
}

QString LimpaDocumento(const QString& texto) {
    QString s = texto;
    s.remove(QLatin1Char('/')).remove(QLatin1Char('-')).remove(QLatin1Char('.'));
    return s.trimmed();
}

QString NomeCurto(QString nome) {
    if (nome.endsWith(QLatin1Char('.')))
        nome.chop(1);
    return nome;
}

// Formats a date-time with the pattern letters of DataFormatada.
QString FormataPadrao(const QString& formato, const QDateTime& momento) {
    const QLocale& br = LocaleBR();
    const QDate d = momento.date();
    const QTime t = momento.time();
    auto dois = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString r;
    // "m" is ambiguous: it means minutes when the last date or time field was an hour, and the
    // month otherwise. Separators and quoted text leave the flag as it is, so "hh:mm" prints
    // minutes and "dd/mm" the month.
    bool ultimoFoiHora = false;
    const qsizetype n = formato.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = formato.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype fim = formato.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the pattern as literal text.
            const qsizetype ate = fim < 0 ? n : fim;
            r += formato.mid(i + 1, ate - i - 1);
            i = ate + 1;
            continue;
        }
        // A run of the same letter is one field whatever its case, and its length picks the form:
        // "d" gives 5, "dd" gives 05, "ddd" the short day name.
        const QChar l = c.toLower();
        qsizetype j = i;
        while (j < n && formato.at(j).toLower() == l)
            ++j;
        const qsizetype q = j - i;
        if (l == QLatin1Char('d')) {
            if (q == 1)
                r += QString::number(d.day());
            else if (q == 2)
                r += dois(d.day());
            else if (q == 3)
                r += NomeCurto(br.dayName(d.dayOfWeek(), QLocale::ShortFormat));
            else if (q == 4)
                r += br.dayName(d.dayOfWeek(), QLocale::LongFormat);
            else if (q == 5)
                r += d.toString(QStringLiteral("dd/MM/yyyy"));
            else
                r += br.toString(d, QLocale::LongFormat);
            ultimoFoiHora = false;
        } else if (l == QLatin1Char('m')) {
            if (ultimoFoiHora)
                r += q == 1 ? QString::number(t.minute()) : dois(t.minute());
            else if (q == 1)
                r += QString::number(d.month());
            else if (q == 2)
                r += dois(d.month());
            else if (q == 3)
                r += NomeCurto(br.monthName(d.month(), QLocale::ShortFormat));
            else
                r += br.monthName(d.month(), QLocale::LongFormat);
            ultimoFoiHora = false;
        } else if (l == QLatin1Char('y')) {
            r += q <= 2 ? dois(d.year() % 100) : QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0'));
            ultimoFoiHora = false;
        } else if (l == QLatin1Char('h')) {
            r += q == 1 ? QString::number(t.hour()) : dois(t.hour());
            ultimoFoiHora = true;
        } else if (l == QLatin1Char('n')) {
            r += q == 1 ? QString::number(t.minute()) : dois(t.minute());
            ultimoFoiHora = false;
        } else if (l == QLatin1Char('s')) {
            r += q == 1 ? QString::number(t.second()) : dois(t.second());
            ultimoFoiHora = false;
        } else {
            // Characters without a meaning are copied in their original case.
            r += formato.mid(i, q);
        }
        i = j;
    }
    return r;
}

} // namespace

const QLocale& LocaleBR() {
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return br;
}

QDate DataZero() {
    // This date stands for "no date": EstaVazio treats it as empty and DataFormatada prints it as
    // blanks.
    return QDate(1899, 12, 30);
}

bool EstaVazio(const QVariant& valor) {
    if (EhNulo(valor))
        return true;
    const int tipo = valor.typeId();
    if (EhInteiro(tipo))
        return valor.toLongLong() == 0 && valor.toULongLong() == 0;
    if (EhFracionario(tipo))
        return valor.toDouble() == 0.0;
    if (tipo == QMetaType::QDate)
        return DataOuZero(valor.toDate()) == DataZero();
    if (tipo == QMetaType::QDateTime) {
        const QDateTime dt = valor.toDateTime();
        // A time on the zero date is still a value, so only midnight on that date counts as empty.
        return !dt.isValid() || (dt.date() == DataZero() && dt.time() == QTime(0, 0));
    }
    if (tipo == QMetaType::QTime) {
        const QTime t = valor.toTime();
        return !t.isValid() || t == QTime(0, 0);
    }
    // What reaches this point is judged by its text: blanks and control characters alone are
    // empty, but the text "0" is not, nor is a false boolean, whose text is "F".
    return SemEspacosADireita(TextoDoValor(valor)).isEmpty();
}

bool NaoEstaVazio(const QString& texto) {
    return !EstaVazio(QVariant(texto));
}

// ---- Text -------------------------------------------------------------------------

QString CompletaComBrancos(const QString& texto, int n) {
    // The result is exactly n characters long: longer text is cut on the right, shorter text is
    // padded.
    if (n <= 0)
        return QString();
    return texto.left(n).leftJustified(n, kEspaco);
}

bool EhNumero(const QVariant& valor) {
    // Looks at the type alone, so a null integer is still a number. The char types are left out
    // here, although EhInteiro accepts them.
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

QString SemBrancosADireita(const QString& texto) {
    qsizetype n = texto.size();
    while (n > 0 && texto.at(n - 1) == kEspaco)
        --n;
    return texto.left(n);
}

QString AlinhaADireita(const QString& texto, int n) {
    if (n <= 0)
        return QString();
    // Trailing blanks go first so that the text itself touches the right edge: "ab  " with n = 4
    // gives "  ab". Text that is too long keeps its first n characters.
    const QString s = SemEspacosADireita(texto);
    if (s.size() >= n)
        return s.left(n);
    return s.rightJustified(n, kEspaco);
}

QString Brancos(int n) {
    return n > 0 ? QString(n, kEspaco) : QString();
}

QString Repete(const QString& texto, int n) {
    return n > 0 ? texto.repeated(n) : QString();
}

QString TrocaTodos(const QString& texto, const QString& antigo, const QString& novo) {
    // QString::replace would match an empty search text at every position and insert `novo` all
    // through the text.
    if (antigo.isEmpty())
        return texto;
    QString r = texto;
    return r.replace(antigo, novo, Qt::CaseSensitive);
}

QString RetiraCaracteres(const QString& caracteres, const QVariant& valor) {
    // A zero counts as empty, so the number 0 gives an empty text and not "0".
    if (EstaVazio(valor))
        return QString();
    QString r = TextoDoValor(valor);
    for (const QChar c : caracteres)
        r.remove(c);
    return r;
}

QString Copia(const QString& texto, int de, int quantos) {
    // Positions start at 1, and anything lower counts as 1. Copia("abcdef", 3, 2) gives "cd"; a
    // count below 1 takes everything to the end.
    const int inicio = std::max(de, 1) - 1;
    if (inicio >= texto.size())
        return QString();
    return quantos < 1 ? texto.mid(inicio) : texto.mid(inicio, quantos);
}

QString Direita(const QString& texto, int n) {
    return n > 0 ? texto.right(n) : QString();
}

QString Espacado(const QVariant& valor) {
    if (EstaVazio(valor))
        return QString();
    const QString s = TextoDoValor(valor);
    QString r;
    r.reserve(s.size() * 2);
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (i > 0)
            r += kEspaco;
        r += s.at(i);
    }
    return r;
}

QString NomeProprio(const QString& texto) {
    if (texto.isEmpty())
        return QString();
    // Everything goes to small letters first, then plain a to z are raised at the start of each
    // word. "CASA DO POVO" becomes "Casa Do Povo" here, and the particle pass below turns it into
    // "Casa do Povo".
    QString r = texto.toLower();
    static const QString inicioDePalavra = QStringLiteral(" #$&(*./|") + QChar(0xAA);
    bool inicio = true;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const QChar c = r.at(i);
        if (inicio && c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            r[i] = c.toUpper();
        inicio = inicioDePalavra.contains(c);
    }
    static const char* const particulas[] = {"E", "De", "Dos", "Das", "Da", "Do"};
    for (const char* antes : {" ", ".", ","}) {
        for (const char* p : particulas) {
            // A particle needs a separator before it and a space after it, so one at the very
            // start or end of the text keeps its capital.
            const QString de = QLatin1String(antes) + QLatin1String(p) + kEspaco;
            r.replace(de, de.toLower(), Qt::CaseSensitive);
        }
    }
    return r;
}

// ---- Numbers ----------------------------------------------------------------------

qint64 ParaInteiro(const QVariant& valor) {
    // Reading is strict: "007" gives 7, but "12,5", a text with letters or a number beyond 64 bits
    // gives 0 without a message.
    QString s = TextoDoValor(valor).trimmed();
    qsizetype zeros = 0;
    while (zeros < s.size() && s.at(zeros) == QLatin1Char('0'))
        ++zeros;
    s = s.mid(zeros);
    if (s.isEmpty())
        return 0;
    bool ok = false;
    const qint64 v = s.toLongLong(&ok, 10);
    return ok ? v : 0;
}

double ParaNumeroSemMensagem(const QVariant& valor, bool* ok) {
    double v = 0;
    int posicao = 0;
    // An empty or null value is normalized to "0", so it reads as zero with `ok` true; only text
    // that does not form a number sets it to false.
    const bool lido = LeNumero(NormalizaNumero(valor), &v, &posicao);
    if (ok)
        *ok = lido;
    return lido ? v : 0.0;
}

double ParaNumero(const QVariant& valor) {
    const QString s = NormalizaNumero(valor);
    double v = 0;
    int posicao = 0;
    if (LeNumero(s, &v, &posicao))
        return v;
    // The position refers to the normalized text shown in the message, which may have lost the
    // thousands separators that were typed.
    MostraMensagem(QStringLiteral("Erro de Posição: ") + QString::number(posicao) +
                   QStringLiteral(". Valor:") + s + QStringLiteral(":"));
    return 0.0;
}

double Arredonda(double x, int n) {
    // Rounding works on decimal digits, half away from zero, because the binary value may lie just
    // under the written one: 1.005 with n = 2 must give 1.01. A negative n rounds to tens,
    // hundreds and so on.
    if (!std::isfinite(x) || x == 0.0)
        return x;
    // Digits of |x| as written in its shortest decimal form, and where the point falls.
    QString s = QString::number(std::fabs(x), 'f', QLocale::FloatingPointShortest);
    const qsizetype ponto = s.indexOf(QLatin1Char('.'));
    int inteiros = int(ponto < 0 ? s.size() : ponto);
    if (ponto >= 0)
        s.remove(ponto, 1);
    // For 1.005 the digits are "1005" with one before the point, so three are kept and the fourth,
    // "5", rounds "100" up to "101". For 1250 with n = -2, "12" is kept and becomes "13", then
    // 1300.
    const int guarda = inteiros + n; // digits kept
    if (guarda >= s.size())
        return x;
    // The rounding place lies more than one digit above the number, as for 12 with n = -3, so the
    // result is zero.
    if (guarda < 0)
        return 0.0;
    QString mantidos = s.left(guarda);
    if (s.at(guarda) >= QLatin1Char('5')) {
        // The carry runs left through the nines. 9.995 with n = 2 keeps "999", which turns into
        // "000"; the prepended "1" adds an integer digit and gives 10.00.
        qsizetype i = mantidos.size() - 1;
        while (i >= 0 && mantidos.at(i) == QLatin1Char('9'))
            mantidos[i--] = QLatin1Char('0');
        if (i >= 0) {
            mantidos[i] = QChar(mantidos.at(i).unicode() + 1);
        } else {
            mantidos.prepend(QLatin1Char('1'));
            ++inteiros;
        }
    }
    QString numero;
    // When rounding left of the point, zeros replace the dropped integer digits so that the
    // magnitude is kept.
    if (mantidos.size() <= inteiros)
        numero = mantidos + QString(inteiros - mantidos.size(), QLatin1Char('0'));
    else
        numero = mantidos.left(inteiros) + QLatin1Char('.') + mantidos.mid(inteiros);
    if (numero.isEmpty())
        return 0.0;
    const double r = numero.toLatin1().toDouble();
    return x < 0 ? -r : r;
}

QString ZerosAEsquerda(double x, int n) {
    const QString s = QString::number(std::fabs(x), 'f', QLocale::FloatingPointShortest)
                          .replace(QLatin1Char('.'), QLatin1Char(','));
    // The sign takes one place of the width: -5 with n = 4 gives "-005". Numbers wider than n are
    // not cut.
    if (x < 0)
        return QLatin1Char('-') + s.rightJustified(n - 1, QLatin1Char('0'));
    return s.rightJustified(n, QLatin1Char('0'));
}

QString NumeroFormatado(double x, int largura, int decimais) {
    // Rounding happens before formatting, so 1.005 with two decimals prints as "1,01";
    // QString::number alone would follow the binary value and print 1.00.
    double v = Arredonda(x, decimais);
    if (v == 0.0)
        v = 0.0; // no "-0,00"
    QString s = QString::number(v, 'f', std::max(decimais, 0));
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    return s.rightJustified(largura, kEspaco);
}

QString ValorComoTexto(const QVariant& valor) {
    if (EhNulo(valor))
        return QString();
    const int tipo = valor.typeId();
    if (EhInteiro(tipo)) {
        // The widest unsigned types are read as unsigned, since values above the signed maximum
        // would come out negative.
        if (tipo == QMetaType::ULongLong || tipo == QMetaType::ULong)
            return QString::number(valor.toULongLong());
        return QString::number(valor.toLongLong());
    }
    if (EhFracionario(tipo))
        return Curto(valor.toDouble()).replace(QLatin1Char('.'), QLatin1Char(','));
    switch (tipo) {
    case QMetaType::QDate:
        return DataTexto(valor.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        // A date-time at midnight prints as a plain date, so the text does not show whether the
        // value had a time part.
        if (dt.time() == QTime(0, 0))
            return DataTexto(dt.date());
        return DataTexto(dt.date()) + kEspaco + dt.time().toString(QStringLiteral("HH:mm:ss"));
    }
    case QMetaType::QTime:
        return valor.toTime().toString(QStringLiteral("HH:mm:ss"));
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("T") : QStringLiteral("F");
    case QMetaType::QString:
        return valor.toString();
    case QMetaType::QChar:
        return QString(valor.toChar());
    default:
        return QStringLiteral("zzzzzzz");
    }
}

QString SimOuNao(bool flag) {
    return flag ? QStringLiteral("S") : QStringLiteral("N");
}

bool EhSim(const QVariant& valor) {
    // Case and surrounding blanks do not matter, so " s " is yes. A true boolean is not, because
    // its text is "T".
    const QString s = EstaVazio(valor) ? QString(kEspaco) : TextoDoValor(valor);
    return s.toUpper().trimmed() == QLatin1String("S");
}

// ---- Dates ------------------------------------------------------------------------

QString DataTexto(const QDate& data) {
    return DataOuZero(data).toString(QStringLiteral("dd/MM/yyyy"));
}

QString DataFormatada(const QString& formato, const QDate& data) {
    const QDate d = DataOuZero(data);
    QString f = formato;
    // Blanking the letter pairs keeps the layout of an empty date: "dd/mm/yyyy" becomes two
    // blanks, a slash, two blanks, a slash and four blanks. FormataPadrao then copies the blanks
    // as they are.
    if (d == DataZero()) {
        const QString dois(2, kEspaco);
        f.replace(QLatin1String("yy"), dois)
            .replace(QLatin1String("mm"), dois)
            .replace(QLatin1String("dd"), dois);
    }
    return FormataPadrao(f, QDateTime(d, QTime(0, 0)));
}

int Dia(const QDate& data) {
    return DataOuZero(data).day();
}
int Mes(const QDate& data) {
    return DataOuZero(data).month();
}
int Ano(const QDate& data) {
    return DataOuZero(data).year();
}

QString MesTexto(const QDate& data) {
    return QStringLiteral("%1").arg(Mes(data), 2, 10, QLatin1Char('0'));
}

QString AnoTexto(const QDate& data) {
    return QStringLiteral("%1").arg(Ano(data), 4, 10, QLatin1Char('0'));
}

QDate PrimeiroDiaDoMes(const QDate& data) {
    const QDate d = DataOuZero(data);
    return QDate(d.year(), d.month(), 1);
}

QDate UltimoDiaDoMes(const QDate& data) {
    // Going through the first day of the next month handles month lengths and leap years:
    // 15/02/2024 goes to 01/02, 01/03 and then 29/02/2024.
    return PrimeiroDiaDoMes(data).addMonths(1).addDays(-1);
}

QDateTime TextoParaData(const QString& texto) {
    static const QRegularExpression formato(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{4})(?:\s+(\d{1,2}):(\d{2})(?::(\d{2}))?)?\s*$)"));
    const QRegularExpressionMatch m = formato.match(texto);
    const auto invalida = [&texto]() {
        return TErro(QStringLiteral("Erro: \"") + texto + QStringLiteral("\" não é uma data válida"));
    };
    if (!m.hasMatch())
        throw invalida();
    const int dia = m.captured(1).toInt();
    const int mes = m.captured(2).toInt();
    const int ano = m.captured(3).toInt();
    // Checking the first of the month validates month and year before daysInMonth is used below.
    const QDate primeiro(ano, mes, 1);
    if (!primeiro.isValid() || dia < 1)
        throw invalida();
    // A day past the end of the month is corrected with a message instead of refused: 31/02/2024
    // becomes 29/02/2024. A time typed with it is dropped and the result is at midnight.
    if (dia > primeiro.daysInMonth()) {
        const QDate ajustada(ano, mes, primeiro.daysInMonth());
        MostraMensagem(QStringLiteral("Erro: data ajustada de ") + texto + QStringLiteral(" para ") +
                       DataTexto(ajustada));
        return QDateTime(ajustada, QTime(0, 0));
    }
    QTime hora(0, 0);
    // The time is optional and so are its seconds; an hour such as 25 passes the pattern but is
    // refused here.
    if (m.hasCaptured(4)) {
        hora =
            QTime(m.captured(4).toInt(), m.captured(5).toInt(), m.hasCaptured(6) ? m.captured(6).toInt() : 0);
        if (!hora.isValid())
            throw invalida();
    }
    return QDateTime(QDate(ano, mes, dia), hora);
}

bool SegundaAposFimDeSemana(const QDate& a, const QDate& b) {
    // Only the weekdays are tested, not how far apart the two dates are.
    const int semanaB = DataOuZero(b).dayOfWeek();
    return DataOuZero(a).dayOfWeek() == Qt::Monday && (semanaB == Qt::Saturday || semanaB == Qt::Sunday);
}

int DiasDeAtraso(const QDate& vencimento, const QDate& outra) {
    const qint64 dias = DataOuZero(vencimento).daysTo(DataOuZero(outra));
    // Counts calendar days from the due date: 10/03 to 15/03 gives 5, and the same day or an
    // earlier one gives 0.
    return dias > 0 ? int(dias) : 0;
}

// ---- Document numbers -------------------------------------------------------------

bool ValidaCNPJ(const QString& texto, bool informa) {
    const QString limpo = LimpaDocumento(texto);
    if (limpo.size() <= 13) {
        // `informa` controls only this message; wrong check digits return false silently.
        if (informa)
            MostraMensagem(QStringLiteral("CNPJ incompleto ") + limpo);
        return false;
    }
    static const int w1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
    // Capitals are needed because ConfereDigitos refuses small letters in the base.
    return ConfereDigitos(limpo.toUpper(), w1, w2, 12, true);
}

bool ValidaCPF(const QString& texto) {
    const QString limpo = LimpaDocumento(texto);
    if (limpo.size() <= 10) {
        MostraMensagem(QStringLiteral("CPF incompleto ") + limpo);
        return false;
    }
    static const int w1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int w2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3};
    return ConfereDigitos(limpo, w1, w2, 9, false);
}

QString FormataComMascara(const QVariant& valor, const QString& mascara) {
    return AplicaMascara(TextoDoValor(valor), LeMascara(mascara));
}

QString ConfereCpfCnpj(const QString& texto) {
    if (EstaVazio(QVariant(texto)))
        return texto.trimmed();
    // The kind is chosen by the number of digits, so a number typed with its dots,
    // slash and hyphen is checked as what it is.
    // Letters only ever belong to an alphanumeric CNPJ, which is kept in capitals.
    const QString limpo = LimpaDocumento(texto).toUpper();
    if (limpo.size() == 14) {
        const QString r =
            FormataComMascara(limpo, QStringLiteral("##\\.###\\.###\\/####\\-##;0;_")).trimmed();
        // The formatted text is returned even when the check fails; the caller's user learns of it
        // only through the message.
        if (!ValidaCNPJ(r, true))
            MostraMensagem(QStringLiteral("Erro: CNPJ Inválido!"));
        return r;
    }
    const QString r = FormataComMascara(limpo, QStringLiteral("###\\.###\\.###\\-##;0;_")).trimmed();
    // A short number is checked without its mask: the "_" fill would bring it to 11 characters and
    // hide the "CPF incompleto" message. The size test catches longer numbers, since
    // ConfereDigitos looks only at the first 11 characters.
    const bool valido = limpo.size() < 11 ? ValidaCPF(limpo) : (ValidaCPF(r) && limpo.size() == 11);
    if (!valido)
        MostraMensagem(QStringLiteral("Erro: CPF Inválido!"));
    return r;
}

int NivelDoTipo(const QString& codigo, const QString& mascara) {
    if (EstaVazio(QVariant(codigo)))
        return 0;
    TMascara m = LeMascara(mascara);
    // The mask's own options are overridden: codes may come with or without their separators, and
    // empty positions must be spaces for the ". " search below.
    m.salvaLiterais = true;
    m.branco = kEspaco;
    QVector<int> niveis;
    int largura = 0;
    for (const bool p : std::as_const(m.posicao)) {
        // Collects the width of each level. "#.##.##" gives 1, 2 and 2; literals in a row do not
        // create an empty level.
        if (p) {
            ++largura;
        } else if (largura > 0) {
            niveis << largura;
            largura = 0;
        }
    }
    if (largura > 0)
        niveis << largura;
    const QString formatado = CompletaComBrancos(AplicaMascara(codigo, m), int(m.formato.size()));
    // A separator followed by a blank marks where the filled levels end. Under "#.##.##", "102"
    // becomes "1.02." plus two blanks; with no such place every level is filled, so "10203" is
    // level 3.
    const qsizetype achado = formatado.indexOf(QLatin1String(". "));
    if (achado < 0)
        return int(niveis.size());
    const int p = int(achado) + 1;
    int soma = 0;
    for (int i = 0; i < niveis.size(); ++i) {
        // Each level ends at its width plus one separator. For "102" the match is at position 5,
        // and the sums 2 and 5 reach it at the second level, so the result is 2.
        soma += niveis.at(i) + 1;
        if (soma == p)
            return i + 1;
    }
    return int(niveis.size()) + 1;
}

#pragma once
// Small text, number, date and document-number routines shared by the whole program.
// Free functions without state; "valor" parameters take what a field holds (text,
// integer, floating, date, boolean or null) as a QVariant.
// Dates follow the Brazilian conventions whatever the machine's locale; the zero
// date 30/12/1899 stands for an empty date, and an invalid QDate is read as the
// zero date by every routine below.
//
// "The value's text" below is ValorComoTexto, except that a null value gives an
// empty text and kinds it does not know give QVariant::toString().

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

// The zero date (empty date).
QDate DataZero();

// Empty test: null; a number equal to 0; the zero date (also an invalid date, a
// date-time at the zero date and midnight, the time 00:00:00); any other value whose
// text is empty once the spaces on the right are removed ("0" as text is not empty).
bool EstaVazio(const QVariant& valor);
bool NaoEstaVazio(const QString& texto);

// Text
QString CompletaComBrancos(const QString& texto, int n); // cut or right-padded to n
QString SemBrancosADireita(const QString& texto);        // spaces on the right off
QString AlinhaADireita(const QString& texto, int n);     // right spaces off, left-padded to n
QString Brancos(int n);
QString Repete(const QString& texto, int n);
QString TrocaTodos(const QString& texto, const QString& antigo, const QString& novo);
QString RetiraCaracteres(const QString& caracteres, const QVariant& valor);
QString Copia(const QString& texto, int de, int quantos); // `de` 1-based; quantos < 1: to the end
QString Direita(const QString& texto, int n);
QString Espacado(const QVariant& valor); // "ABC" -> "A B C"
QString NomeProprio(const QString& texto);

// Numbers
// Whether the value holds a number type (integers of any width, floating point).
bool EhNumero(const QVariant& valor);
// The value's text trimmed, without leading zeros, as a 64-bit whole number; 0 for an
// empty text or one that is not a whole number.
qint64 ParaInteiro(const QVariant& valor);
// Reads a number written with either decimal convention: 1.234,56, 1,234.56, 1234,56
// and 1234.56 all give 1234.56. Text that is not a number shows
// "Erro de Posição: <position of the first bad character>. Valor:<normalised text>:"
// and then gives 0, so a mistyped amount never turns into some other amount (the
// report function `Valor` runs this same routine and also gets 0).
double ParaNumero(const QVariant& valor);
// Same reading without any message; `ok` (may be null) tells whether the text was a number.
double ParaNumeroSemMensagem(const QVariant& valor, bool* ok);
// Rounds at the n-th decimal, half away from zero. The decision is taken on the
// shortest decimal form of x (the digits the user sees), so 1.005 at 2 gives 1.01
// although its binary value lies a hair below 1.005.
double Arredonda(double x, int n);
// |x| in shortest decimal form (decimal comma) padded with zeros on the left to n characters;
// a negative x gets "-" and one zero less; longer texts stay as they are.
QString ZerosAEsquerda(double x, int n);
// x rounded (Arredonda) to `decimais`, decimal comma, right-aligned in `largura`.
QString NumeroFormatado(double x, int largura, int decimais);
// Integers in decimal; floating numbers in shortest form with the decimal comma;
// dates "dd/mm/yyyy" (a date-time with a time of day adds " hh:mm:ss"); times
// "hh:mm:ss"; booleans "T"/"F"; texts as they are; null gives an empty text;
// any other kind "zzzzzzz".
QString ValorComoTexto(const QVariant& valor);
QString SimOuNao(bool flag);
bool EhSim(const QVariant& valor);

// Dates
QString DataTexto(const QDate& data); // "dd/mm/yyyy"
// The date in a date/time pattern with the letters d, m, y (also h, n, s; upper or
// lower case), names in Portuguese and literals between quotes. For the zero date every
// "yy", "mm" and "dd" of the pattern first becomes two spaces ("dd/mm/yyyy" gives
// "  /  /    ").
QString DataFormatada(const QString& formato, const QDate& data);
int Dia(const QDate& data);
int Mes(const QDate& data);
int Ano(const QDate& data);
QString MesTexto(const QDate& data); // "01".."12"
QString AnoTexto(const QDate& data); // four digits
QDate PrimeiroDiaDoMes(const QDate& data);
QDate UltimoDiaDoMes(const QDate& data);
// "dd/mm/yyyy" optionally followed by a time "hh:mm" or "hh:mm:ss" (local time). A day
// past the month's end is clamped to the last day (the time dropped) with the message
// "Erro: data ajustada de <texto> para <dd/mm/yyyy>". Text that is not such a date
// throws TErro.
QDateTime TextoParaData(const QString& texto);
bool SegundaAposFimDeSemana(const QDate& a, const QDate& b); // a Monday, b Saturday/Sunday
int DiasDeAtraso(const QDate& vencimento, const QDate& outra);

// Document numbers
// Check digits of a CNPJ ("/", "-" and "." ignored). An incomplete number (13
// characters or fewer) is reported with "CNPJ incompleto ..." when `informa` is true.
bool ValidaCNPJ(const QString& texto, bool informa);
// Check digits of a CPF; an incomplete number is always reported ("CPF incompleto ...").
bool ValidaCPF(const QString& texto);
// The value's text through an edit mask: "#" is a character position, "\" makes the
// next character a literal, any other character is a literal. An optional suffix
// ";<0|1>;<blank>" tells whether the value already holds the literals (1, the default:
// a value character equal to the literal at its place is taken as that literal) or not
// (0), and which character fills positions the value does not reach (a space when the
// mask gives none). Characters beyond the mask are kept at the end.
QString FormataComMascara(const QVariant& valor, const QString& mascara);
// Normalises and checks a CPF or CNPJ: the digits are taken without ".", "/" and "-",
// 14 of them are formatted and checked as a CNPJ ("Erro: CNPJ Inválido!"), any other
// count as a CPF ("Erro: CPF Inválido!", also for more than 11 digits). Returns the
// formatted text trimmed; an empty text comes back trimmed without any check.
QString ConfereCpfCnpj(const QString& texto);
// Depth of an entry-type code in the type code mask (default "##.##"): "01" gives 1,
// "0102" and "01.02" give 2, an empty code 0.
int NivelDoTipo(const QString& codigo, const QString& mascara = QStringLiteral("##.##"));

// Brazilian Portuguese locale used for every formatting of the program.
const QLocale& LocaleBR();

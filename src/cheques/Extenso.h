#pragma once
// Amount in words (cheques, copies, receipts) and balance formatting with the
// company's sign marks. Pure text functions: no database, no screen.
//
// Money is handled in whole cents internally: a floating amount is first rounded
// to two decimals, half away from zero, from its shortest decimal form (so 1.005
// is read as 1.01, as typed, and not as the binary 1.00499...).

#include <QString>
#include <QtGlobal>

class TClssConfiguracaoDoUsuario;

// Length of every text returned by Extenso.
inline constexpr int TamanhoDoExtenso = 254;

// Whole cents of an amount, rounded half away from zero at two decimals. Amounts
// beyond the readable range (15 whole digits) and non-finite ones saturate at
// +/-999.999.999.999.999,99 (NaN gives 0).
qint64 ParaCentavos(double valor);

// The amount in Brazilian Portuguese words, upper case without accents, exactly
// TamanhoDoExtenso characters long. `mMoeda1` is the currency name for a whole part
// of one, `mMoeda2` for more than one; nothing is written for a whole part of zero.
// Unless `mSemAsteriscos` is exactly "SEM ASTERISCO" the words are followed by one
// blank and asterisks; otherwise by blanks. A negative amount reads as its absolute
// value. Cents that round up to a whole real are carried into the whole part.
QString Extenso(double mValor, const QString& mMoeda1, const QString& mMoeda2, const QString& mSemAsteriscos);
QString ExtensoDeCentavos(qint64 centavos, const QString& mMoeda1, const QString& mMoeda2,
                          const QString& mSemAsteriscos);

// A balance as text with two decimals and Brazilian separators ("1.390,00"); no
// thousands separators beyond 9.999.999.999,99 in absolute value. With `mComSinais`
// exactly "COM SINAIS" the sign marks of the user configuration surround the absolute
// value (marks cut or filled with blanks to 1 and 2 characters); a zero balance is
// then " 0,00  " whatever the marks. Otherwise a negative value has a leading minus.
QString FormataSaldo(double mValor, const QString& mComSinais);
QString FormataSaldo(double mValor, const QString& mComSinais,
                     const TClssConfiguracaoDoUsuario& configuracao);
QString FormataSaldoDeCentavos(qint64 centavos, const QString& mComSinais,
                               const TClssConfiguracaoDoUsuario& configuracao);

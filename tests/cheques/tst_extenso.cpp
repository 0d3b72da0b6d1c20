// Amount in words and balance formatting.

#include "cheques/Extenso.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"

#include <QTest>

#include <limits>

namespace {
// Values of the currency-name and option arguments used throughout. Extenso takes the singular
// name, the plural name and the option in that order. Passing SemAsterisco asks for blanks after
// the words instead of asterisks.
const QString Real = QStringLiteral("REAL");
const QString Reais = QStringLiteral("REAIS");
const QString SemAsterisco = QStringLiteral("SEM ASTERISCO");

// Builds the expected text for the asterisk form: the words, one blank, then asterisks up to
// TamanhoDoExtenso. A full width of asterisks is appended first and left() cuts the surplus, so no
// count is needed. "UM REAL" has 7 characters and so gets 1 blank and 246 asterisks out of 254.
// With empty words the blank still comes first.
QString ComAsteriscos(const QString& palavras) {
    return (palavras + QLatin1Char(' ') + QString(TamanhoDoExtenso, QLatin1Char('*'))).left(TamanhoDoExtenso);
}
// Builds the expected text for the blank form. leftJustified() pads but does not cut here, so
// words longer than TamanhoDoExtenso would come back at their own length. The words passed to it
// must therefore fit.
QString ComBrancos(const QString& palavras) {
    return palavras.leftJustified(TamanhoDoExtenso, QLatin1Char(' '));
}
} // namespace

// QtTest runs each private slot as a test and feeds it the rows of the slot with the same name
// plus "_data". Most of the tests call the routines with explicit arguments.
// formataSaldoUsaConfiguracaoDoUsuario() is the one that changes the shared user configuration,
// which is why init() exists.
class TstExtenso : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init() before every test function and again before every data row. Marks left
    // in the shared configuration by a test that stopped halfway therefore do not reach the next
    // one.
    void init() { ConfiguracaoDoUsuario().Inicializa(); }

    void extenso_data();
    void extenso();
    void centavosDeValorDigitado_data();
    void centavosDeValorDigitado();
    void opcaoDeAsteriscos_data();
    void opcaoDeAsteriscos();
    void nomesDaMoeda_data();
    void nomesDaMoeda();
    void textoLongoCortadoSemAsteriscos();
    void maiorValorLegivel();
    void formataSaldo_data();
    void formataSaldo();
    void formataSaldoUsaConfiguracaoDoUsuario();
};

// Rows for extenso(). The words are given without padding, because the test adds the asterisks or
// blanks itself. The row name is a label for the failure report, and the amount under test is the
// second argument.
void TstExtenso::extenso_data() {
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("palavras");
    // Shortens a row to one call. The words go through fromLatin1(), which suits them because they
    // carry no accents ("MILHAO", "TRES").
    auto linha = [](const char* nome, double valor, const char* palavras) {
        QTest::newRow(nome) << valor << QString::fromLatin1(palavras);
    };
    // The worked examples.
    linha("0.01", 0.01, "UM CENTAVO");
    linha("0.10", 0.10, "DEZ CENTAVOS");
    linha("0.50", 0.50, "CINQUENTA CENTAVOS");
    linha("1.00", 1.00, "UM REAL");
    linha("1.01", 1.01, "UM REAL E UM CENTAVO");
    linha("21.21", 21.21, "VINTE E UM REAIS E VINTE E UM CENTAVOS");
    linha("100.00", 100.00, "CEM REAIS");
    linha("101.00", 101.00, "CENTO E UM REAIS");
    linha("115.00", 115.00, "CENTO E QUINZE REAIS");
    linha("121.00", 121.00, "CENTO E VINTE E UM REAIS");
    linha("999.99", 999.99, "NOVECENTOS E NOVENTA E NOVE REAIS E NOVENTA E NOVE CENTAVOS");
    linha("1000.00", 1000.00, "UM MIL REAIS");
    // The connector depends on the group after the scale word. Here that group is 001, whose tens
    // and units are not zero, so a comma follows "MIL". In 1100 the group is 100 and " E " is
    // used. The currency is plural because the whole part is 1001, even though the last word is
    // "UM".
    linha("1001.00", 1001.00, "UM MIL, UM REAIS");
    linha("1100.00", 1100.00, "UM MIL E CEM REAIS");
    linha("1234.56", 1234.56, "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS");
    linha("21500.00", 21500.00, "VINTE E UM MIL E QUINHENTOS REAIS");
    linha("100100.00", 100100.00, "CEM MIL E CEM REAIS");
    linha("1000000.00", 1000000.00, "UM MILHAO REAIS");
    linha("1000001.00", 1000001.00, "UM MILHAO E UM REAIS");
    linha("1000234.00", 1000234.00, "UM MILHAO E DUZENTOS E TRINTA E QUATRO REAIS");
    linha("1001000.00", 1001000.00, "UM MILHAO, UM MIL REAIS");
    linha("1200000.00", 1200000.00, "UM MILHAO E DUZENTOS MIL REAIS");
    linha("2345678.90", 2345678.90,
          "DOIS MILHOES, TREZENTOS E QUARENTA E CINCO MIL, SEISCENTOS E SETENTA E OITO REAIS E NOVENTA "
          "CENTAVOS");
    linha("1000000500.00", 1000000500.00, "UM BILHAO E QUINHENTOS REAIS");
    // With nothing but zeros after the trillions no connector is written, and the currency name
    // follows the scale word directly.
    linha("5000000000000.00", 5000000000000.00, "CINCO TRILHOES REAIS");

    // Scale words at their limits.
    linha("2.000.000,00", 2000000.00, "DOIS MILHOES REAIS");
    linha("1.999.999,00", 1999999.00,
          "UM MILHAO, NOVECENTOS E NOVENTA E NOVE MIL, NOVECENTOS E NOVENTA E NOVE REAIS");
    linha("1.000.000.000,00", 1000000000.00, "UM BILHAO REAIS");
    linha("2.000.000.000,00", 2000000000.00, "DOIS BILHOES REAIS");
    linha("1.000.000.000.000,00", 1000000000000.00, "UM TRILHAO REAIS");
    linha("1.999.000.000.000,00", 1999000000000.00, "UM TRILHAO, NOVECENTOS E NOVENTA E NOVE BILHOES REAIS");
    linha("999.999,99", 999999.99,
          "NOVECENTOS E NOVENTA E NOVE MIL, NOVECENTOS E NOVENTA E NOVE REAIS E NOVENTA E NOVE CENTAVOS");

    // Connector after a scale word: "E " only when tens and units of the next group are zero.
    linha("1.000.010", 1000010.00, "UM MILHAO E DEZ REAIS");
    linha("1.010.000", 1010000.00, "UM MILHAO, DEZ MIL REAIS");
    linha("1.000.100", 1000100.00, "UM MILHAO E CEM REAIS");
    // Both connectors in one amount: the thousands group is 100, which gives " E CEM MIL", and the
    // units group is 001, which gives ", UM".
    linha("1.100.001", 1100001.00, "UM MILHAO E CEM MIL, UM REAIS");
    linha("2.000.000.001", 2000000001.00, "DOIS BILHOES E UM REAIS");
    // The millions group is 000, so " E " follows "BILHOES" and the silent group leaves no word of
    // its own. The final 000 adds neither a word nor a connector after "MIL".
    linha("2.000.001.000", 2000001000.00, "DOIS BILHOES E UM MIL REAIS");
    linha("1.011", 1011.00, "UM MIL, ONZE REAIS");
    linha("1.200", 1200.00, "UM MIL E DUZENTOS REAIS");
    linha("110", 110.00, "CENTO E DEZ REAIS");
    linha("119", 119.00, "CENTO E DEZENOVE REAIS");
    linha("200", 200.00, "DUZENTOS REAIS");
    linha("2", 2.00, "DOIS REAIS");

    // No whole part: no currency name and no " E ".
    linha("0,45", 0.45, "QUARENTA E CINCO CENTAVOS");
    linha("0,99", 0.99, "NOVENTA E NOVE CENTAVOS");
    linha("0,11", 0.11, "ONZE CENTAVOS");
    // One real with cents; one thousand with cents.
    linha("1,99", 1.99, "UM REAL E NOVENTA E NOVE CENTAVOS");
    linha("1.000,01", 1000.01, "UM MIL REAIS E UM CENTAVO");

    // A negative amount reads as its absolute value.
    linha("-1234,56", -1234.56, "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS");
    linha("-0,01", -0.01, "UM CENTAVO");

    // Rounded to the cent half away from zero, as typed (no binary surprises).
    linha("1,005", 1.005, "UM REAL E UM CENTAVO");
    linha("2,675", 2.675, "DOIS REAIS E SESSENTA E OITO CENTAVOS");
    linha("0,285", 0.285, "VINTE E NOVE CENTAVOS");
    linha("0,1+0,2", 0.1 + 0.2, "TRINTA CENTAVOS");
    // Less than half a cent rounds to zero, and zero has no words at all. The asterisk form is
    // then one blank followed by asterisks.
    linha("0,004", 0.004, "");
    // Cents that round to a whole real are carried into the whole part.
    linha("0,995", 0.995, "UM REAL");
    linha("1,999", 1.999, "DOIS REAIS");
}

// Checks each amount in both forms, so the words are proved independent of the padding. The size
// is compared first because a wrong length is easier to read in a report than two texts of 254
// characters.
void TstExtenso::extenso() {
    QFETCH(double, valor);
    QFETCH(QString, palavras);
    const QString comAsteriscos = Extenso(valor, Real, Reais, QString());
    QCOMPARE(comAsteriscos.size(), TamanhoDoExtenso);
    QCOMPARE(comAsteriscos, ComAsteriscos(palavras));
    const QString semAsteriscos = Extenso(valor, Real, Reais, SemAsterisco);
    QCOMPARE(semAsteriscos, ComBrancos(palavras));
}

// Rows for ParaCentavos(), which turns a typed amount into whole cents. The qint64 casts matter
// because QtTest checks the type of a streamed value against its column when the row is built, and
// a plain int would not match.
void TstExtenso::centavosDeValorDigitado_data() {
    QTest::addColumn<double>("valor");
    QTest::addColumn<qint64>("centavos");
    QTest::newRow("1,005") << 1.005 << qint64(101);
    QTest::newRow("-1,005") << -1.005 << qint64(-101);
    QTest::newRow("1234,565") << 1234.565 << qint64(123457);
    QTest::newRow("0,0049999") << 0.0049999 << qint64(0);
    QTest::newRow("-0,0049999") << -0.0049999 << qint64(0);
    QTest::newRow("1e-300") << 1e-300 << qint64(0);
    QTest::newRow("123456789012,34") << 123456789012.34 << Q_INT64_C(12345678901234);
    // The limit is 99999999999999999 cents, that is 999.999.999.999.999,99. 1e16 reais would be
    // 1e18 cents, which a qint64 can still hold, so the limit is set by the amounts that can be
    // put in words and not by the integer type. Negative amounts stop at the same distance from
    // zero.
    QTest::newRow("acima do limite") << 1e16 << Q_INT64_C(99999999999999999);
    QTest::newRow("abaixo do limite") << -1e16 << -Q_INT64_C(99999999999999999);
    QTest::newRow("infinito") << std::numeric_limits<double>::infinity() << Q_INT64_C(99999999999999999);
    // NaN compares false with every bound, so range checks alone would not catch it. It is
    // expected to give zero, while infinity stops at the limit.
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
}

void TstExtenso::centavosDeValorDigitado() {
    QFETCH(double, valor);
    QFETCH(qint64, centavos);
    QCOMPARE(ParaCentavos(valor), centavos);
}

// The option is matched exactly. A final S, small letters or a trailing blank make it a different
// text, and the asterisks are then written as if no option had been given.
void TstExtenso::opcaoDeAsteriscos_data() {
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QString>("esperado");
    const QString umReal = QStringLiteral("UM REAL");
    QTest::newRow("vazia") << 1.0 << QString() << ComAsteriscos(umReal);
    QTest::newRow("SEM ASTERISCO") << 1.0 << SemAsterisco << ComBrancos(umReal);
    QTest::newRow("com S final") << 1.0 << QStringLiteral("SEM ASTERISCOS") << ComAsteriscos(umReal);
    QTest::newRow("minusculas") << 1.0 << QStringLiteral("sem asterisco") << ComAsteriscos(umReal);
    QTest::newRow("branco final") << 1.0 << QStringLiteral("SEM ASTERISCO ") << ComAsteriscos(umReal);
    // Zero: one blank and 253 asterisks, or 254 blanks.
    QTest::newRow("zero com asteriscos")
        << 0.0 << QString() << QLatin1Char(' ') + QString(TamanhoDoExtenso - 1, QLatin1Char('*'));
    QTest::newRow("zero sem asteriscos")
        << 0.0 << SemAsterisco << QString(TamanhoDoExtenso, QLatin1Char(' '));
}

void TstExtenso::opcaoDeAsteriscos() {
    QFETCH(double, valor);
    QFETCH(QString, opcao);
    QFETCH(QString, esperado);
    QCOMPARE(Extenso(valor, Real, Reais, opcao), esperado);
}

// Rows with other currency names. The singular is expected when the whole part is exactly 1, with
// or without cents. 1001 takes the plural, and an amount below 1 uses neither name.
void TstExtenso::nomesDaMoeda_data() {
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("moeda1");
    QTest::addColumn<QString>("moeda2");
    QTest::addColumn<QString>("palavras");
    QTest::newRow("singular") << 1.50 << "DOLAR"
                              << "DOLARES"
                              << "UM DOLAR E CINQUENTA CENTAVOS";
    QTest::newRow("plural") << 2.50 << "DOLAR"
                            << "DOLARES"
                            << "DOIS DOLARES E CINQUENTA CENTAVOS";
    QTest::newRow("mil e um usa o plural") << 1001.0 << "DOLAR"
                                           << "DOLARES"
                                           << "UM MIL, UM DOLARES";
    QTest::newRow("sem parte inteira") << 0.50 << "DOLAR"
                                       << "DOLARES"
                                       << "CINQUENTA CENTAVOS";
    // Names are inserted as given, blanks included.
    QTest::newRow("nomes com brancos") << 2.50 << " REAL "
                                       << " REAIS "
                                       << "DOIS  REAIS  E CINQUENTA CENTAVOS";
    QTest::newRow("nomes vazios") << 2.50 << ""
                                  << ""
                                  << "DOIS  E CINQUENTA CENTAVOS";
    QTest::newRow("nome no fim aparado") << 3.0 << "REAL"
                                         << "REAIS   "
                                         << "TRES REAIS";
}

void TstExtenso::nomesDaMoeda() {
    QFETCH(double, valor);
    QFETCH(QString, moeda1);
    QFETCH(QString, moeda2);
    QFETCH(QString, palavras);
    QCOMPARE(Extenso(valor, moeda1, moeda2, SemAsterisco), ComBrancos(palavras));
}

void TstExtenso::textoLongoCortadoSemAsteriscos() {
    // The plural name alone exceeds the width. "DOIS " takes 5 characters, so 249 of the 300 X
    // remain in the 254. Asterisks are requested, yet there is no room for them or for the blank
    // before them.
    const QString moeda(300, QLatin1Char('X'));
    const QString resultado = Extenso(2.0, Real, moeda, QString());
    QCOMPARE(resultado.size(), TamanhoDoExtenso);
    QCOMPARE(resultado, (QStringLiteral("DOIS ") + moeda).left(TamanhoDoExtenso));
    QVERIFY(!resultado.contains(QLatin1Char('*')));
}

void TstExtenso::maiorValorLegivel() {
    const QString palavras = QStringLiteral(
        "NOVECENTOS E NOVENTA E NOVE TRILHOES, NOVECENTOS E NOVENTA E NOVE BILHOES, NOVECENTOS E NOVENTA E "
        "NOVE MILHOES, NOVECENTOS E NOVENTA E NOVE MIL, NOVECENTOS E NOVENTA E NOVE REAIS E NOVENTA E NOVE "
        "CENTAVOS");
    // The limit is given in integer cents because a double cannot hold it: near 1e15 neighbouring
    // doubles are 0.125 apart, so ,99 would be lost. The words take 204 characters, which leaves
    // 50 blanks of padding.
    QCOMPARE(ExtensoDeCentavos(Q_INT64_C(99999999999999999), Real, Reais, SemAsterisco),
             ComBrancos(palavras));
    // Out of range saturates at the largest readable amount instead of misreading it.
    QCOMPARE(Extenso(1e18, Real, Reais, SemAsterisco), ComBrancos(palavras));
}

// Rows for FormataSaldo(). With "COM SINAIS" the number stands between a mark of 1 character and a
// mark of 2, chosen by debit or credit. Without it the text is the bare number, with a minus when
// negative and no padding.
void TstExtenso::formataSaldo_data() {
    QTest::addColumn<double>("valor");
    QTest::addColumn<QString>("opcao");
    QTest::addColumn<QStringList>("sinais"); // DB1, DB2, CR1, CR2 (empty list: defaults)
    QTest::addColumn<QString>("esperado");
    const QString com = QStringLiteral("COM SINAIS");
    const QStringList padrao;
    // Examples with the default marks.
    QTest::newRow("credito") << 1390.0 << com << padrao << " 1.390,00  ";
    QTest::newRow("debito") << -1390.0 << com << padrao << "-1.390,00  ";
    QTest::newRow("zero") << 0.0 << com << padrao << " 0,00  ";
    QTest::newRow("debito sem sinais") << -1390.0 << QString() << padrao << "-1.390,00";
    QTest::newRow("credito sem sinais") << 1390.0 << QString() << padrao << "1.390,00";
    // Chosen marks, cut or filled to their widths.
    QTest::newRow("parenteses") << -1390.0 << com << QStringList{"(", ")", " ", "  "} << "(1.390,00) ";
    QTest::newRow("C depois") << 1390.0 << com << QStringList{"-", "  ", " ", "C"} << " 1.390,00C ";
    // Marks are filled with blanks to their widths: the empty first mark becomes one blank and "D"
    // becomes "D ". The row below shows the cut, with "<<" reduced to "<" and "DEB" to "DE".
    QTest::newRow("D depois, nada antes") << -5.0 << com << QStringList{"", "D", " ", "  "} << " 5,00D ";
    QTest::newRow("marcas longas cortadas")
        << -5.0 << com << QStringList{"<<", "DEB", "+", "CRE"} << "<5,00DE";
    QTest::newRow("zero ignora as marcas") << 0.0 << com << QStringList{"(", ")", "+", "C"} << " 0,00  ";
    // The sign is judged after rounding. -0.004 becomes 0,00 and is written as a zero, with blanks
    // in place of the debit marks.
    QTest::newRow("arredonda a zero ignora as marcas")
        << -0.004 << com << QStringList{"(", ")", "+", "C"} << " 0,00  ";
    // The option is compared exactly.
    QTest::newRow("opcao em minusculas") << -1390.0 << QStringLiteral("com sinais") << padrao << "-1.390,00";
    QTest::newRow("opcao com branco") << 1390.0 << QStringLiteral("COM SINAIS ") << padrao << "1.390,00";
    // Thousands separators up to 9.999.999.999,99.
    QTest::newRow("limite positivo") << 9999999999.99 << QString() << padrao << "9.999.999.999,99";
    QTest::newRow("limite negativo") << -9999999999.99 << QString() << padrao << "-9.999.999.999,99";
    // One cent above the previous limit the thousands separators disappear altogether, while the
    // decimal comma and the marks stay.
    QTest::newRow("acima do limite") << 10000000000.00 << QString() << padrao << "10000000000,00";
    QTest::newRow("abaixo do limite") << -10000000000.00 << com << padrao << "-10000000000,00  ";
    QTest::newRow("grande com centavos") << 123456789012.34 << QString() << padrao << "123456789012,34";
    // Groups and rounding half away from zero at the cent.
    QTest::newRow("centenas") << 999.5 << QString() << padrao << "999,50";
    QTest::newRow("milhar") << 1000.0 << QString() << padrao << "1.000,00";
    QTest::newRow("milhoes") << 123456789.1 << QString() << padrao << "123.456.789,10";
    QTest::newRow("meio centavo") << 0.005 << QString() << padrao << "0,01";
    QTest::newRow("menos meio centavo") << -0.005 << QString() << padrao << "-0,01";
    QTest::newRow("2,675") << 2.675 << QString() << padrao << "2,68";
    QTest::newRow("quase zero negativo") << -0.004 << QString() << padrao << "0,00";
}

// Uses the form that takes a configuration, with a fresh object for each row, so the shared one
// plays no part. A newly constructed configuration must already hold the default marks, as the
// rows with an empty list rely on that.
void TstExtenso::formataSaldo() {
    QFETCH(double, valor);
    QFETCH(QString, opcao);
    QFETCH(QStringList, sinais);
    QFETCH(QString, esperado);
    TClssConfiguracaoDoUsuario configuracao;
    // A list that is not empty must have all four marks in the order of the column comment, since
    // at() does not accept an index past the end.
    if (!sinais.isEmpty()) {
        configuracao.SinalDebito1 = sinais.at(0);
        configuracao.SinalDebito2 = sinais.at(1);
        configuracao.SinalCredito1 = sinais.at(2);
        configuracao.SinalCredito2 = sinais.at(3);
    }
    QCOMPARE(FormataSaldo(valor, opcao, configuracao), esperado);
}

// Covers the form without a configuration argument, which must read the shared one at each call.
// Keeping a copy of the marks from the first call would fail after the assignments below.
void TstExtenso::formataSaldoUsaConfiguracaoDoUsuario() {
    const QString com = QStringLiteral("COM SINAIS");
    QCOMPARE(FormataSaldo(-1390.0, com), QStringLiteral("-1.390,00  "));
    QCOMPARE(FormataSaldo(1390.0, com), QStringLiteral(" 1.390,00  "));
    ConfiguracaoDoUsuario().SinalDebito1 = QStringLiteral("(");
    ConfiguracaoDoUsuario().SinalDebito2 = QStringLiteral(")");
    ConfiguracaoDoUsuario().SinalCredito2 = QStringLiteral("C");
    // The first credit mark was not assigned and stays blank, so the credit reads " 1.390,00C "
    // while the debit gets both parentheses.
    QCOMPARE(FormataSaldo(-1390.0, com), QStringLiteral("(1.390,00) "));
    QCOMPARE(FormataSaldo(1390.0, com), QStringLiteral(" 1.390,00C "));
    // Back to the defaults of a process start.
    ConfiguracaoDoUsuario().Inicializa();
    // Shows that Inicializa() undoes the three changed marks, which is what init() depends on.
    QCOMPARE(FormataSaldo(-1390.0, com), QStringLiteral("-1.390,00  "));
}

// The tests need no window system, so the program runs on QCoreApplication. The class with
// Q_OBJECT is declared in this source file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TstExtenso)
#include "tst_extenso.moc"

// Shared text, number, date and document-number routines.

#include "InteracaoRoteirizada.h"
#include "common/Erro.h"
#include "common/Rotinas.h"

#include <QTest>

// Most tests are pairs: a "_data" slot builds the table and the slot without the suffix runs once
// per row. Tests of routines that show messages create a TInteracaoRoteirizada first. It is not
// passed to the routine, so merely existing makes it receive the messages, which the test then
// compares with the expected list.
class TstRotinas : public QObject {
    Q_OBJECT

private slots:
    // QtTest runs this once before anything else, including the "_data" slots. That matters
    // because textos_data() and numerosComoTexto_data() already call the routines while they build
    // their tables.
    void initTestCase();

    void estaVazio_data();
    void estaVazio();

    void textos_data();
    void textos();

    void nomeProprio_data();
    void nomeProprio();

    void paraInteiro_data();
    void paraInteiro();

    void paraNumero_data();
    void paraNumero();

    void arredonda_data();
    void arredonda();

    void numerosComoTexto_data();
    void numerosComoTexto();

    void valorComoTexto_data();
    void valorComoTexto();

    void ehSim_data();
    void ehSim();

    void dataFormatada_data();
    void dataFormatada();

    void partesDaData();

    void textoParaData_data();
    void textoParaData();
    void textoParaDataRecusaTextoQueNaoEData_data();
    void textoParaDataRecusaTextoQueNaoEData();

    void validaDocumentos_data();
    void validaDocumentos();

    void formataComMascara_data();
    void formataComMascara();

    void confereCpfCnpj_data();
    void confereCpfCnpj();

    void nivelDoTipo_data();
    void nivelDoTipo();
};

void TstRotinas::initTestCase() {
    // Whatever the machine's or the process's default locale, the routines write
    // the Brazilian forms; a default with the decimal point shows any slip.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

// ---- Empty test -------------------------------------------------------------------

void TstRotinas::estaVazio_data() {
    // Emptiness depends on the type held by the variant, so the column is a QVariant and each row
    // fixes the type. Numeric zero is empty, while the text "0" is not.
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<bool>("vazio");

    QTest::newRow("nulo") << QVariant() << true;
    // A variant that has the type QString but no value. It differs from the row above, which has
    // no type at all, and both must count as empty.
    QTest::newRow("texto nulo tipado") << QVariant(QMetaType::fromType<QString>()) << true;
    QTest::newRow("inteiro 0") << QVariant(0) << true;
    QTest::newRow("inteiro 5") << QVariant(5) << false;
    QTest::newRow("int64 0") << QVariant(qint64(0)) << true;
    QTest::newRow("fracionario 0") << QVariant(0.0) << true;
    QTest::newRow("fracionario 0,01") << QVariant(0.01) << false;
    QTest::newRow("texto 0") << QVariant(QStringLiteral("0")) << false;
    QTest::newRow("texto vazio") << QVariant(QString(QLatin1String(""))) << true;
    QTest::newRow("texto so brancos") << QVariant(QStringLiteral("   ")) << true;
    QTest::newRow("texto com branco a esquerda") << QVariant(QStringLiteral(" x")) << false;
    // 30/12/1899 is the zero date of these routines, the same day DataTexto() gives for an invalid
    // date. It counts as empty, just as QDate() does.
    QTest::newRow("data zero") << QVariant(QDate(1899, 12, 30)) << true;
    QTest::newRow("data invalida") << QVariant(QDate()) << true;
    QTest::newRow("data comum") << QVariant(QDate(2024, 2, 29)) << false;
    QTest::newRow("data e hora zero") << QVariant(QDateTime(QDate(1899, 12, 30), QTime(0, 0))) << true;
    // With a date and time both parts must be zero. 10:00 on the zero date is a value, whereas
    // midnight on it is empty.
    QTest::newRow("data zero com hora") << QVariant(QDateTime(QDate(1899, 12, 30), QTime(10, 0))) << false;
    QTest::newRow("hora 00:00:00") << QVariant(QTime(0, 0)) << true;
    // A false boolean is an answer and not a missing one, so it is not empty even though the
    // number 0 is.
    QTest::newRow("booleano falso") << QVariant(false) << false;
}

// Rows that hold a QString also check NaoEstaVazio(), which must give the opposite answer. The
// typed null takes this path too, because its type is QString.
void TstRotinas::estaVazio() {
    QFETCH(QVariant, valor);
    QFETCH(bool, vazio);
    QCOMPARE(EstaVazio(valor), vazio);
    if (valor.typeId() == QMetaType::QString)
        QCOMPARE(NaoEstaVazio(valor.toString()), !vazio);
}

// ---- Text -------------------------------------------------------------------------

void TstRotinas::textos_data() {
    // These rows store results, not inputs: each routine runs while the table is built and
    // textos() just compares two strings. Routines with different arguments can share one table
    // this way.
    QTest::addColumn<QString>("obtido");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("completa 8 para 10") << CompletaComBrancos("FULANO12", 10) << "FULANO12  ";
    // The width is exact, so a longer text loses its end: 12 characters cut to 10 drop "56". A
    // width of 0 gives an empty text.
    QTest::newRow("completa corta 12 para 10") << CompletaComBrancos("FULANO123456", 10) << "FULANO1234";
    QTest::newRow("completa 0") << CompletaComBrancos("ABC", 0) << "";
    // Trailing blanks are dropped before aligning. "12,50   " keeps 5 characters and gets 3 blanks
    // in front to make 8. A text that is too long keeps its beginning, not its end.
    QTest::newRow("alinha direita") << AlinhaADireita("12,50   ", 8) << "   12,50";
    QTest::newRow("alinha direita corta") << AlinhaADireita("1234567890", 4) << "1234";
    QTest::newRow("brancos") << Brancos(3) << "   ";
    QTest::newRow("brancos negativo") << Brancos(-1) << "";
    QTest::newRow("repete") << Repete("ab", 3) << "ababab";
    QTest::newRow("repete 0") << Repete("ab", 0) << "";
    QTest::newRow("troca todos") << TrocaTodos("a-b-c", "-", "/") << "a/b/c";
    QTest::newRow("troca todos sensivel a caixa") << TrocaTodos("aAa", "a", "x") << "xAx";
    // An empty search text must leave the text unchanged. QString::replace() would match it
    // between all the characters, so it needs a case of its own.
    QTest::newRow("troca todos antigo vazio") << TrocaTodos("abc", "", "x") << "abc";
    QTest::newRow("retira caracteres")
        << RetiraCaracteres("./-", QStringLiteral("12.345.678/0001-95")) << "12345678000195";
    // The value is turned into text before the characters are removed, so 12345 without "3" gives
    // "1245". An empty variant becomes an empty text.
    QTest::newRow("retira de inteiro") << RetiraCaracteres("3", 12345) << "1245";
    QTest::newRow("retira de valor vazio") << RetiraCaracteres("x", QVariant()) << "";
    // Positions count from 1: start 2 and length 3 take "BCD" out of "ABCDEF". Code that passes an
    // index counted from 0 would be off by one.
    QTest::newRow("copia") << Copia("ABCDEF", 2, 3) << "BCD";
    // Length 0 means up to the end of the text, not an empty result.
    QTest::newRow("copia ate o fim") << Copia("ABCDEF", 4, 0) << "DEF";
    QTest::newRow("copia alem do fim") << Copia("ABC", 5, 2) << "";
    // A start before the text is moved to the first character without shortening the length, so
    // start 0 and length 2 give "AB" and not "A".
    QTest::newRow("copia de antes do inicio") << Copia("ABC", 0, 2) << "AB";
    QTest::newRow("direita") << Direita("ABCDEF", 2) << "EF";
    QTest::newRow("direita maior que o texto") << Direita("AB", 5) << "AB";
    QTest::newRow("espacado") << Espacado(QStringLiteral("ABC")) << "A B C";
    QTest::newRow("espacado de vazio") << Espacado(QStringLiteral("  ")) << "";
}

void TstRotinas::textos() {
    QFETCH(QString, obtido);
    QFETCH(QString, esperado);
    QCOMPARE(obtido, esperado);
}

// Rows for NomeProprio(), which writes words with a capital and the rest small, and leaves
// particles such as "do", "das" and "e" small inside the name.
void TstRotinas::nomeProprio_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("exemplo") << "PADARIA DO BAIRRO E CIA"
                             << "Padaria do Bairro e Cia";
    QTest::newRow("vazio") << ""
                           << "";
    QTest::newRow("particulas") << "JOSE DOS SANTOS DAS NEVES DA SILVA DE SOUZA"
                                << "Jose dos Santos das Neves da Silva de Souza";
    // A particle is made small when it stands between other words. At the start or the end of the
    // text it keeps its capital, as in "De Souza" and "Maria Da".
    QTest::newRow("particula no inicio fica") << "DE SOUZA"
                                              << "De Souza";
    QTest::newRow("particula no fim fica") << "MARIA DA"
                                           << "Maria Da";
    // An accented first letter comes out small, so "ÉRICA" becomes "érica". Accented letters
    // inside a word are made small like the others.
    QTest::newRow("acentuadas nunca em capital") << "ÉRICA JOÃO ÁGUA"
                                                 << "érica João água";
    // The listed signs start a new word, so the letter after each has a capital. The letter after
    // ")" is the exception and comes out small.
    QTest::newRow("separadores") << "A/B.C(D)E#F$G&H*I|J"
                                 << "A/B.C(D)e#F$G&H*I|J";
    QTest::newRow("ordinal feminino") << QString("1ªVARA") << QString("1ªVara");
    // After a hyphen or a comma the same word goes on, hence "Jean-paul,silva" with a single
    // capital.
    QTest::newRow("hifen e virgula nao iniciam palavra") << "JEAN-PAUL,SILVA"
                                                         << "Jean-paul,silva";
    QTest::newRow("particula apos ponto") << "S.A.E CIA"
                                          << "S.A.e Cia";
    // The digit takes the place of the first letter, so the "M" that follows counts as the inside
    // of the word and becomes small.
    QTest::newRow("digito nao vira capital") << "3M DO BRASIL"
                                             << "3m do Brasil";
}

void TstRotinas::nomeProprio() {
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QCOMPARE(NomeProprio(texto), esperado);
}

// ---- Numbers ----------------------------------------------------------------------

void TstRotinas::paraInteiro_data() {
    // Rows for ParaInteiro(). The whole value must be an integer, apart from blanks around it.
    // Anything else gives 0 with no rounding or truncation: "1.5" and 7.5 give 0, not 1 and 7.
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<qint64>("esperado");

    QTest::newRow("zeros a esquerda") << QVariant(QStringLiteral("007")) << qint64(7);
    QTest::newRow("fracao") << QVariant(QStringLiteral("1.5")) << qint64(0);
    QTest::newRow("vazio") << QVariant(QString(QLatin1String(""))) << qint64(0);
    QTest::newRow("nulo") << QVariant() << qint64(0);
    QTest::newRow("brancos em volta") << QVariant(QStringLiteral("  42 ")) << qint64(42);
    QTest::newRow("negativo") << QVariant(QStringLiteral("-15")) << qint64(-15);
    QTest::newRow("so zeros") << QVariant(QStringLiteral("000")) << qint64(0);
    QTest::newRow("letras") << QVariant(QStringLiteral("12a")) << qint64(0);
    // Above 2147483647, the largest 32-bit value, so a conversion that passes through int would
    // fail here.
    QTest::newRow("64 bits") << QVariant(QStringLiteral("9000000000000")) << qint64(9000000000000LL);
    QTest::newRow("inteiro") << QVariant(123) << qint64(123);
    QTest::newRow("fracionario inteiro") << QVariant(7.0) << qint64(7);
    QTest::newRow("fracionario com fracao") << QVariant(7.5) << qint64(0);
}

void TstRotinas::paraInteiro() {
    QFETCH(QVariant, valor);
    QFETCH(qint64, esperado);
    QCOMPARE(ParaInteiro(valor), esperado);
}

void TstRotinas::paraNumero_data() {
    // Rows for ParaNumero(). When both separators occur, the last one is the decimal mark and the
    // other groups thousands, so "1.234,56" and "1,234.56" are the same number.
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<double>("esperado");
    QTest::addColumn<QString>("mensagem"); // empty: none

    QTest::newRow("milhar ponto decimal virgula") << QVariant(QStringLiteral("1.234,56")) << 1234.56 << "";
    QTest::newRow("milhar virgula decimal ponto") << QVariant(QStringLiteral("1,234.56")) << 1234.56 << "";
    QTest::newRow("so virgula") << QVariant(QStringLiteral("1234,56")) << 1234.56 << "";
    QTest::newRow("so ponto") << QVariant(QStringLiteral("1234.56")) << 1234.56 << "";
    QTest::newRow("12,5") << QVariant(QStringLiteral("12,5")) << 12.5 << "";
    // A single point is taken as the decimal mark even with three digits after it, so "1.234" is a
    // little over one and not one thousand two hundred and thirty-four.
    QTest::newRow("um ponto so e decimal") << QVariant(QStringLiteral("1.234")) << 1.234 << "";
    QTest::newRow("brancos e sinal") << QVariant(QStringLiteral("  -3,75 ")) << -3.75 << "";
    QTest::newRow("vazio vale zero") << QVariant(QStringLiteral("   ")) << 0.0 << "";
    QTest::newRow("nulo vale zero") << QVariant() << 0.0 << "";
    QTest::newRow("fracionario") << QVariant(1234.56) << 1234.56 << "";
    QTest::newRow("inteiro") << QVariant(15) << 15.0 << "";
    QTest::newRow("expoente") << QVariant(QStringLiteral("1e3")) << 1000.0 << "";
    // The message gives the position, counted from 1, of the first character that cannot belong to
    // the number. Here that is the first one, and in "12a4" it is the third.
    QTest::newRow("letras") << QVariant(QStringLiteral("abc")) << 0.0 << "Erro de Posição: 1. Valor:abc:";
    QTest::newRow("letra no meio") << QVariant(QStringLiteral("12a4")) << 0.0
                                   << "Erro de Posição: 3. Valor:12a4:";
    // Without a comma the points are not removed as separators. The first is the decimal mark and
    // the second, at position 6, is the error.
    QTest::newRow("dois pontos de milhar")
        << QVariant(QStringLiteral("1.234.567")) << 0.0 << "Erro de Posição: 6. Valor:1.234.567:";
    // The position and the text in the message refer to the normalized form. The point is dropped
    // and the commas become points, which gives "12.3.4", and the second point stands at position
    // 5.
    QTest::newRow("normalizado na mensagem")
        << QVariant(QStringLiteral("1.2,3,4")) << 0.0 << "Erro de Posição: 5. Valor:12.3.4:";
    // The text ends where a digit was expected, so the position is one past its only character.
    QTest::newRow("so sinal") << QVariant(QStringLiteral("-")) << 0.0 << "Erro de Posição: 2. Valor:-:";
    QTest::newRow("branco no meio") << QVariant(QStringLiteral("1 234")) << 0.0
                                    << "Erro de Posição: 2. Valor:1 234:";
}

// Runs the same row through both forms. They must agree on the number, and they differ in how a
// failure is reported: ParaNumero() shows a message and ParaNumeroSemMensagem() clears ok.
void TstRotinas::paraNumero() {
    QFETCH(QVariant, valor);
    QFETCH(double, esperado);
    QFETCH(QString, mensagem);

    TInteracaoRoteirizada porta;
    QCOMPARE(ParaNumero(valor), esperado);
    // Retira() hands over the messages and also empties the list. The last check of this test
    // relies on that to prove that the second form stayed silent.
    QCOMPARE(porta.Retira(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});

    bool ok = false;
    QCOMPARE(ParaNumeroSemMensagem(valor, &ok), esperado);
    QCOMPARE(ok, mensagem.isEmpty());
    QVERIFY(porta.mensagens.isEmpty());
}

void TstRotinas::arredonda_data() {
    // Rows for Arredonda(), which rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
    QTest::addColumn<double>("x");
    QTest::addColumn<int>("casas");
    QTest::addColumn<double>("esperado");

    QTest::newRow("2,5") << 2.5 << 0 << 3.0;
    QTest::newRow("-2,5") << -2.5 << 0 << -3.0;
    QTest::newRow("1,4999") << 1.4999 << 0 << 1.0;
    QTest::newRow("-1,4999") << -1.4999 << 0 << -1.0;
    // 1.005 is stored slightly below its decimal value, and rounding the stored number would give
    // 1.00. The typed digits are what count, so 1.01 is expected.
    QTest::newRow("1,005 binario abaixo da metade") << 1.005 << 2 << 1.01;
    QTest::newRow("2,675 binario abaixo da metade") << 2.675 << 2 << 2.68;
    QTest::newRow("-0,285") << -0.285 << 2 << -0.29;
    QTest::newRow("vai um em todas as casas") << 9.995 << 2 << 10.0;
    QTest::newRow("99,5") << 99.5 << 0 << 100.0;
    QTest::newRow("ja arredondado") << 12.34 << 2 << 12.34;
    // A negative number of places rounds to the left of the decimal mark: -1 means tens, and 125
    // lies halfway between 120 and 130.
    QTest::newRow("dezenas") << 125.0 << -1 << 130.0;
    QTest::newRow("menor que meia casa") << 0.004 << 2 << 0.0;
    QTest::newRow("quatro casas") << 1234.56785 << 4 << 1234.5679;
}

// QCOMPARE on doubles allows a relative difference of about one part in 10^12. That absorbs binary
// noise but not a wrong last place. Where zero is expected the result must be exactly zero.
void TstRotinas::arredonda() {
    QFETCH(double, x);
    QFETCH(int, casas);
    QFETCH(double, esperado);
    QCOMPARE(Arredonda(x, casas), esperado);
}

void TstRotinas::numerosComoTexto_data() {
    QTest::addColumn<QString>("obtido");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("zeros 42") << ZerosAEsquerda(42, 5) << "00042";
    // The sign counts towards the width and stays in front of the zeros, so -42 in 5 places has
    // two zeros and not three.
    QTest::newRow("zeros -42") << ZerosAEsquerda(-42, 5) << "-0042";
    QTest::newRow("zeros mais longo") << ZerosAEsquerda(123456, 3) << "123456";
    // The decimal comma takes one place of the width as well: "1,5" has 3 characters and gets 2
    // zeros.
    QTest::newRow("zeros com fracao") << ZerosAEsquerda(1.5, 5) << "001,5";
    QTest::newRow("formatado") << NumeroFormatado(1234.5, 10, 2) << "   1234,50";
    QTest::newRow("formatado negativo") << NumeroFormatado(-0.5, 6, 2) << " -0,50";
    // 0.125 is exact in binary, so this is a true half. Rounding halves to the even digit would
    // give 0,12, and 0,13 is expected.
    QTest::newRow("formatado arredonda meio") << NumeroFormatado(0.125, 0, 2) << "0,13";
    // The sign is dropped once the value rounds to zero, so "-0,00" is not written. The width of 0
    // adds no blanks.
    QTest::newRow("formatado sem -0") << NumeroFormatado(-0.001, 0, 2) << "0,00";
    QTest::newRow("formatado sem decimais") << NumeroFormatado(7.5, 3, 0) << "  8";
    QTest::newRow("formatado nao corta") << NumeroFormatado(123456.0, 3, 1) << "123456,0";
}

void TstRotinas::numerosComoTexto() {
    QFETCH(QString, obtido);
    QFETCH(QString, esperado);
    QCOMPARE(obtido, esperado);
}

void TstRotinas::valorComoTexto_data() {
    // Rows for ValorComoTexto(), which picks the form by the type of the variant. Numbers get a
    // decimal comma, no thousands separators and no useless decimals, so 3.0 reads "3".
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("inteiro") << QVariant(-17) << "-17";
    QTest::newRow("int64") << QVariant(qint64(9000000000000LL)) << "9000000000000";
    QTest::newRow("fracionario") << QVariant(1234.5) << "1234,5";
    QTest::newRow("fracionario inteiro") << QVariant(3.0) << "3";
    QTest::newRow("data") << QVariant(QDate(2024, 3, 5)) << "05/03/2024";
    QTest::newRow("data e hora") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(8, 9, 10)))
                                 << "05/03/2024 08:09:10";
    QTest::newRow("verdadeiro") << QVariant(true) << "T";
    QTest::newRow("falso") << QVariant(false) << "F";
    QTest::newRow("texto") << QVariant(QStringLiteral(" abc ")) << " abc ";
    QTest::newRow("nulo") << QVariant() << "";
    // A type without a form of its own, here a list of strings, gives this fixed text, which sets
    // it apart from the empty text of a null value.
    QTest::newRow("outro tipo") << QVariant(QStringList{QStringLiteral("a")}) << "zzzzzzz";
}

void TstRotinas::valorComoTexto() {
    QFETCH(QVariant, valor);
    QFETCH(QString, esperado);
    QCOMPARE(ValorComoTexto(valor), esperado);
}

void TstRotinas::ehSim_data() {
    // Rows for EhSim(). A single S counts as yes, in capitals or not and with blanks around it.
    // The whole word "SIM" does not.
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<bool>("sim");

    QTest::newRow("S") << QVariant(QStringLiteral("S")) << true;
    QTest::newRow("s com brancos") << QVariant(QStringLiteral(" s ")) << true;
    QTest::newRow("N") << QVariant(QStringLiteral("N")) << false;
    QTest::newRow("SIM") << QVariant(QStringLiteral("SIM")) << false;
    QTest::newRow("vazio") << QVariant() << false;
}

void TstRotinas::ehSim() {
    QFETCH(QVariant, valor);
    QFETCH(bool, sim);
    QCOMPARE(EhSim(valor), sim);
    // The round trip ties the two routines together: what SimOuNao() writes must be read back by
    // EhSim() as the same answer, for both values.
    QCOMPARE(EhSim(SimOuNao(sim)), sim);
}

// ---- Dates ------------------------------------------------------------------------

void TstRotinas::dataFormatada_data() {
    // Rows for DataFormatada(). Small "mm" stands for the month here, while Qt's own date formats
    // use capitals for it, so these formats cannot be handed to QDate::toString() unchanged.
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QDate>("data");
    QTest::addColumn<QString>("esperado");

    const QDate segunda(2024, 3, 4);
    QTest::newRow("dd/mm/yyyy") << "dd/mm/yyyy" << segunda << "04/03/2024";
    QTest::newRow("dd/mm/yy") << "dd/mm/yy" << segunda << "04/03/24";
    QTest::newRow("yyyymmdd") << "yyyymmdd" << segunda << "20240304";
    QTest::newRow("nomes") << "dddd, d 'de' mmmm" << segunda << "segunda-feira, 4 de março";
    // Capital "MMMM" works like "mmmm". The two blanks after "de" are intended: one stands inside
    // the quotes and the other between the quoted text and the month.
    QTest::newRow("maiusculas") << "dddd, dd 'de ' MMMM yyyy" << segunda
                                << "segunda-feira, 04 de  março 2024";
    // For the zero date each digit becomes a blank and the slashes stay, so the text keeps its
    // width: 10 characters with a year of four digits and 8 with one of two.
    QTest::newRow("zero dd/mm/yyyy") << "dd/mm/yyyy" << DataZero() << "  /  /    ";
    QTest::newRow("zero dd/mm/yy") << "dd/mm/yy" << DataZero() << "  /  /  ";
    QTest::newRow("data invalida como zero") << "dd/mm/yyyy" << QDate() << "  /  /    ";
}

void TstRotinas::dataFormatada() {
    QFETCH(QString, formato);
    QFETCH(QDate, data);
    QFETCH(QString, esperado);
    QCOMPARE(DataFormatada(formato, data), esperado);
}

void TstRotinas::partesDaData() {
    const QDate d(2024, 2, 9);
    QCOMPARE(DataTexto(d), QStringLiteral("09/02/2024"));
    QCOMPARE(Dia(d), 9);
    QCOMPARE(Mes(d), 2);
    QCOMPARE(Ano(d), 2024);
    QCOMPARE(MesTexto(d), QStringLiteral("02"));
    // The year is filled with zeros to four digits.
    QCOMPARE(AnoTexto(QDate(987, 1, 1)), QStringLiteral("0987"));
    QCOMPARE(PrimeiroDiaDoMes(d), QDate(2024, 2, 1));
    QCOMPARE(UltimoDiaDoMes(d), QDate(2024, 2, 29));
    QCOMPARE(UltimoDiaDoMes(QDate(2023, 2, 1)), QDate(2023, 2, 28));
    QCOMPARE(UltimoDiaDoMes(QDate(2023, 12, 15)), QDate(2023, 12, 31));
    // DataTexto() writes an invalid date as the zero date in digits, whereas DataFormatada()
    // leaves blanks between the slashes. The two cannot be exchanged where a date may be missing.
    QCOMPARE(DataTexto(QDate()), QStringLiteral("30/12/1899"));

    // 04/03/2024 is a Monday.
    QVERIFY(SegundaAposFimDeSemana(QDate(2024, 3, 4), QDate(2024, 3, 2)));
    QVERIFY(SegundaAposFimDeSemana(QDate(2024, 3, 4), QDate(2024, 3, 3)));
    QVERIFY(!SegundaAposFimDeSemana(QDate(2024, 3, 4), QDate(2024, 3, 1)));
    QVERIFY(!SegundaAposFimDeSemana(QDate(2024, 3, 5), QDate(2024, 3, 2)));

    // Counts from the first date to the second through 29 February: 28/02, 29/02 and 01/03 make 3
    // days. When the second date is earlier the result is 0 and not negative.
    QCOMPARE(DiasDeAtraso(QDate(2024, 2, 27), QDate(2024, 3, 1)), 3);
    QCOMPARE(DiasDeAtraso(QDate(2024, 3, 1), QDate(2024, 3, 1)), 0);
    QCOMPARE(DiasDeAtraso(QDate(2024, 3, 1), QDate(2024, 2, 1)), 0);
}

void TstRotinas::textoParaData_data() {
    // Rows for texts that TextoParaData() accepts. A missing time means midnight and missing
    // seconds mean zero.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QDateTime>("esperado");
    QTest::addColumn<QString>("mensagem");

    QTest::newRow("comum") << "15/03/2024" << QDateTime(QDate(2024, 3, 15), QTime(0, 0)) << "";
    QTest::newRow("com hora") << "15/03/2024 10:30:15" << QDateTime(QDate(2024, 3, 15), QTime(10, 30, 15))
                              << "";
    QTest::newRow("hora sem segundos")
        << "15/03/2024 10:30" << QDateTime(QDate(2024, 3, 15), QTime(10, 30)) << "";
    QTest::newRow("29/02 bissexto") << "29/02/2024" << QDateTime(QDate(2024, 2, 29), QTime(0, 0)) << "";
    // A day past the end of the month is moved back to its last day and a message reports the
    // change. The result depends on the year: 29 in 2024, 28 in 2023.
    QTest::newRow("31/02/2024") << "31/02/2024" << QDateTime(QDate(2024, 2, 29), QTime(0, 0))
                                << "Erro: data ajustada de 31/02/2024 para 29/02/2024";
    QTest::newRow("31/02/2023") << "31/02/2023" << QDateTime(QDate(2023, 2, 28), QTime(0, 0))
                                << "Erro: data ajustada de 31/02/2023 para 28/02/2023";
    // An adjusted date comes back at midnight, so the typed 10:00 is lost. The message quotes the
    // full typed text but shows the new date without a time.
    QTest::newRow("ajuste perde a hora") << "31/04/2024 10:00" << QDateTime(QDate(2024, 4, 30), QTime(0, 0))
                                         << "Erro: data ajustada de 31/04/2024 10:00 para 30/04/2024";
}

void TstRotinas::textoParaData() {
    QFETCH(QString, texto);
    QFETCH(QDateTime, esperado);
    QFETCH(QString, mensagem);

    TInteracaoRoteirizada porta;
    QCOMPARE(TextoParaData(texto), esperado);
    QCOMPARE(porta.Retira(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
}

void TstRotinas::textoParaDataRecusaTextoQueNaoEData_data() {
    // Texts that are refused rather than adjusted. The correction covers a day beyond the end of
    // the month; month 13, day 0, hour 25 and a two-digit year raise an error instead.
    QTest::addColumn<QString>("texto");
    QTest::newRow("vazio") << "";
    QTest::newRow("letras") << "abc";
    QTest::newRow("mes 13") << "10/13/2024";
    QTest::newRow("dia 0") << "00/01/2024";
    QTest::newRow("hora 25") << "10/01/2024 25:00";
    QTest::newRow("ano com dois digitos") << "10/01/24";
}

void TstRotinas::textoParaDataRecusaTextoQueNaoEData() {
    QFETCH(QString, texto);
    TInteracaoRoteirizada porta;
    try {
        TextoParaData(texto);
        // Reached when no exception was thrown. Without it the row would pass even though the text
        // had been accepted.
        QFAIL("aceitou um texto que não é data");
    } catch (const TErro& e) {
        QVERIFY(e.Mensagem().startsWith(QStringLiteral("Erro:")));
        QVERIFY(e.Mensagem().contains(texto));
    }
    // A refusal travels in the exception alone. A message shown as well would reach the user twice
    // once the caller reports the error.
    QVERIFY(porta.mensagens.isEmpty());
}

// ---- Document numbers -------------------------------------------------------------

void TstRotinas::validaDocumentos_data() {
    // Rows for both validators. Check digits come from a weighted sum modulo 11. For CPF
    // 12345678909 the first sum is 210, remainder 1, digit 0; the second is 255, remainder 2,
    // digit 11 - 2 = 9.
    QTest::addColumn<bool>("cnpj"); // false: CPF
    QTest::addColumn<QString>("texto");
    QTest::addColumn<bool>("informa");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QStringList>("mensagens");

    QTest::newRow("cnpj valido") << true << "12345678000195" << true << true << QStringList();
    QTest::newRow("cnpj ultimo digito errado") << true << "12345678000196" << true << false << QStringList();
    QTest::newRow("cnpj primeiro digito errado")
        << true << "12345678000185" << true << false << QStringList();
    QTest::newRow("cnpj pontuado") << true << "12.345.678/0001-95" << true << true << QStringList();
    QTest::newRow("cnpj outro valido") << true << "11222333000181" << true << true << QStringList();
    // Both weighted sums, 121 and 132, are multiples of 11. 11 minus the remainder would be 11,
    // which is no digit, so remainders 0 and 1 give the digit 0.
    QTest::newRow("cnpj restos menores que 2") << true << "11222333001900" << true << true << QStringList();
    // Characters after the 14th are not examined, so the letters at the end do not affect the
    // result.
    QTest::newRow("cnpj alem do 14o ignorado")
        << true << "12345678000195XYZ" << true << true << QStringList();
    // Punctuation is removed before the length is measured, so the message shows the 13 characters
    // that are left.
    QTest::newRow("cnpj incompleto informado")
        << true << "12.345.678/0001-9" << true << false << QStringList{"CNPJ incompleto 1234567800019"};
    QTest::newRow("cnpj incompleto calado") << true << "1234567800019" << false << false << QStringList();
    // Alphanumeric CNPJ: letters count as their code minus 48 ("A" 17 ... "Z" 42).
    QTest::newRow("cnpj alfanumerico") << true << "12.ABC.345/01DE-35" << true << true << QStringList();
    QTest::newRow("cnpj alfanumerico minusculas")
        << true << "12abc34501de35" << true << true << QStringList();
    QTest::newRow("cnpj so letras") << true << "ABCDEFGHIJKL80" << true << true << QStringList();
    QTest::newRow("cnpj letras e digitos alternados")
        << true << "Z1Y2X3W4V5U699" << true << true << QStringList();
    QTest::newRow("cnpj alfanumerico digito errado")
        << true << "12ABC34501DE36" << true << false << QStringList();
    // A letter read as zero would make this one valid (its digits are those of 11222333000181).
    QTest::newRow("cnpj letra no lugar de zero")
        << true << "112223330O0181" << true << false << QStringList();
    // Letters are accepted in the first 12 positions. The two check digits must be digits.
    QTest::newRow("cnpj letra nos digitos verificadores")
        << true << "12ABC34501DE3A" << true << false << QStringList();
    // A sign that is not punctuation of the number is not dropped. It stays in its position and
    // makes the number invalid.
    QTest::newRow("cnpj simbolo na base") << true << "12*BC34501DE35" << true << false << QStringList();
    QTest::newRow("cpf valido") << false << "12345678909" << true << true << QStringList();
    QTest::newRow("cpf outro valido 2") << false << "529.982.247-25" << true << true << QStringList();
    // A CPF takes digits alone, so a letter makes it invalid and is not converted as in a CNPJ.
    QTest::newRow("cpf com letra") << false << "5299822A725" << true << false << QStringList();
    QTest::newRow("cpf ultimo digito errado") << false << "12345678908" << true << false << QStringList();
    QTest::newRow("cpf pontuado") << false << "123.456.789-09" << true << true << QStringList();
    QTest::newRow("cpf outro valido") << false << "11144477735" << true << true << QStringList();
    QTest::newRow("cpf restos menores que 2") << false << "12345679700" << true << true << QStringList();
    // ValidaCPF() has no parameter to silence it, so the message is expected even though informa
    // is false in this row.
    QTest::newRow("cpf incompleto sempre informado")
        << false << "1234567890" << false << false << QStringList{"CPF incompleto 1234567890"};
}

void TstRotinas::validaDocumentos() {
    QFETCH(bool, cnpj);
    QFETCH(QString, texto);
    QFETCH(bool, informa);
    QFETCH(bool, valido);
    QFETCH(QStringList, mensagens);

    TInteracaoRoteirizada porta;
    // The flag informa reaches ValidaCNPJ() alone. It silences the message about an incomplete
    // number and does not change the result.
    QCOMPARE(cnpj ? ValidaCNPJ(texto, informa) : ValidaCPF(texto), valido);
    QCOMPARE(porta.Retira(), mensagens);
}

void TstRotinas::formataComMascara_data() {
    // Rows for FormataComMascara(). Semicolons split the mask into the pattern, a flag for whether
    // the value carries the literals (1) or not (0), and the character shown in unfilled
    // positions.
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("esperado");

    // The C++ source doubles each backslash, so the mask itself has one before each punctuation
    // mark. It makes the next character a literal.
    const QString cnpj = QStringLiteral("##\\.###\\.###\\/####\\-##;0;_");
    const QString cpf = QStringLiteral("###\\.###\\.###\\-##;0;_");
    QTest::newRow("cnpj") << QVariant(QStringLiteral("12345678000195")) << cnpj << "12.345.678/0001-95";
    QTest::newRow("cpf") << QVariant(QStringLiteral("12345678909")) << cpf << "123.456.789-09";
    QTest::newRow("posicoes vazias") << QVariant(QStringLiteral("123")) << cpf << "123.___.___-__";
    // The mask has 11 positions and the value 13 digits. The last two are appended after the mask
    // and not dropped, so a number that is too long stays visible.
    QTest::newRow("sobra fica no fim")
        << QVariant(QStringLiteral("1234567890912")) << cpf << "123.456.789-0912";
    QTest::newRow("inteiro") << QVariant(12345678909LL) << cpf << "123.456.789-09";
    QTest::newRow("literais salvos ja formatado")
        << QVariant(QStringLiteral("12.345.678/0001-95")) << "##.###.###/####-##;1;_"
        << "12.345.678/0001-95";
    // With flag 1 the value may still come without its punctuation. The literals are then
    // inserted, and the result equals that of the row above.
    QTest::newRow("literais salvos sem literais")
        << QVariant(QStringLiteral("12345678000195")) << "##.###.###/####-##;1;_"
        << "12.345.678/0001-95";
    // Without the two suffixes an unfilled position shows a blank, so the two missing digits
    // become two blanks after the point.
    QTest::newRow("sem sufixo branco e espaco") << QVariant(QStringLiteral("01")) << "##.##"
                                                << "01.  ";
    // The first "#" follows a backslash and is written as it is. The two digits fill the other two
    // positions, on either side of the hyphen.
    QTest::newRow("barra faz literal") << QVariant(QStringLiteral("12")) << "\\##-#;0; "
                                       << "#1-2";
}

void TstRotinas::formataComMascara() {
    QFETCH(QVariant, valor);
    QFETCH(QString, mascara);
    QFETCH(QString, esperado);
    QCOMPARE(FormataComMascara(valor, mascara), esperado);
}

void TstRotinas::confereCpfCnpj_data() {
    // Rows for ConfereCpfCnpj(), which validates and formats in one call. An invalid number is
    // still returned in its mask, and the message is what tells the user about it.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<QStringList>("mensagens");

    const QStringList cpfInvalido{QStringLiteral("Erro: CPF Inválido!")};
    // Blanks alone mean that nothing was typed. The result is empty and there is no message, so
    // the field can be left unfilled.
    QTest::newRow("vazio") << "   "
                           << "" << QStringList();
    QTest::newRow("cnpj digitos") << "12345678000195"
                                  << "12.345.678/0001-95" << QStringList();
    QTest::newRow("cnpj com brancos") << " 12345678000195 "
                                      << "12.345.678/0001-95" << QStringList();
    QTest::newRow("cnpj invalido") << "12345678000196"
                                   << "12.345.678/0001-96"
                                   << QStringList{QStringLiteral("Erro: CNPJ Inválido!")};
    // Typed with its punctuation a number is still checked as what it is.
    QTest::newRow("cnpj pontuado") << "12.345.678/0001-95"
                                   << "12.345.678/0001-95" << QStringList();
    // Small letters are raised to capitals before the mask is applied, so the formatted number
    // differs from the typed one in more than punctuation.
    QTest::newRow("cnpj alfanumerico em capitais") << "12abc34501de35"
                                                   << "12.ABC.345/01DE-35" << QStringList();
    QTest::newRow("cnpj alfanumerico invalido")
        << "12ABC34501DE53"
        << "12.ABC.345/01DE-53" << QStringList{QStringLiteral("Erro: CNPJ Inválido!")};
    QTest::newRow("cpf digitos") << "12345678909"
                                 << "123.456.789-09" << QStringList();
    QTest::newRow("cpf pontuado") << "123.456.789-09"
                                  << "123.456.789-09" << QStringList();
    QTest::newRow("cpf invalido") << "12345678908"
                                  << "123.456.789-08" << cpfInvalido;
    // Two messages in this order: the validator reports the incomplete number first, then the
    // general error follows. The mask shows "_" for the digits still missing.
    QTest::newRow("cpf curto") << "123"
                               << "123.___.___-__"
                               << QStringList{QStringLiteral("CPF incompleto 123"), cpfInvalido.first()};
    // 12 digits are too many for a CPF and too few for a CNPJ. The text is treated as a CPF,
    // fails, and keeps its extra digit after the mask.
    QTest::newRow("digitos demais") << "123456789091"
                                    << "123.456.789-091" << cpfInvalido;
}

void TstRotinas::confereCpfCnpj() {
    QFETCH(QString, texto);
    QFETCH(QString, esperado);
    QFETCH(QStringList, mensagens);

    TInteracaoRoteirizada porta;
    QCOMPARE(ConfereCpfCnpj(texto), esperado);
    QCOMPARE(porta.Retira(), mensagens);
}

void TstRotinas::nivelDoTipo_data() {
    // Rows for NivelDoTipo(), which tells how many groups of the mask a code reaches. The group
    // widths come from the mask, so "0102" without its point is level 2 under "##.##".
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<int>("nivel");

    QTest::newRow("vazio") << ""
                           << "##.##" << 0;
    QTest::newRow("brancos") << "  "
                             << "##.##" << 0;
    QTest::newRow("grupo") << "01"
                           << "##.##" << 1;
    // A stored code may keep the point and blanks of its unfilled part. They do not count as a
    // second level.
    QTest::newRow("grupo gravado") << "01. "
                                   << "##.##" << 1;
    QTest::newRow("tipo sem ponto") << "0102"
                                    << "##.##" << 2;
    QTest::newRow("tipo") << "01.02"
                          << "##.##" << 2;
    // A group that has been started counts, even with one digit still missing.
    QTest::newRow("tipo incompleto") << "01.0"
                                     << "##.##" << 2;
    // What follows the first semicolon of the mask is not part of the pattern and adds no level.
    QTest::newRow("sufixo da mascara ignorado") << "01"
                                                << "##.##;0;_" << 1;
    QTest::newRow("plano de contas nivel 1") << "1"
                                             << "#.#.#.##.###" << 1;
    QTest::newRow("plano de contas nivel 4") << "1.1.1.01"
                                             << "#.#.#.##.###" << 4;
    // The mask has five groups of widths 1, 1, 1, 2 and 3, and a code that fills them all is at
    // level 5.
    QTest::newRow("plano de contas completo") << "1.1.1.01.001"
                                              << "#.#.#.##.###" << 5;
    // A point standing where a digit goes ends no level.
    QTest::newRow("ponto fora de um limite de nivel") << "."
                                                      << "##.##" << 3;
}

void TstRotinas::nivelDoTipo() {
    QFETCH(QString, codigo);
    QFETCH(QString, mascara);
    QFETCH(int, nivel);
    QCOMPARE(NivelDoTipo(codigo, mascara), nivel);
}

// No window system is needed, so QCoreApplication is enough. The moc output is included after the
// class because Q_OBJECT is used in a source file and not in a header.
QTEST_GUILESS_MAIN(TstRotinas)
#include "tst_rotinas.moc"

// The template functions, called through a script engine as templates call them.

#include "cheques/Extenso.h"
#include "common/Rotinas.h"
#include "reports/FuncoesDoRelatorio.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"

#include "InteracaoRoteirizada.h"

#include <QJSEngine>
#include <QTest>

namespace {
// The appended tail is as long as the whole field, so the cut at TamanhoDoExtenso gives exactly
// that length whatever the words are. "UM REAL" takes 7 places, then one space, and asterisks fill
// the rest.
QString ComAsteriscos(const QString& palavras) {
    return (palavras + QLatin1Char(' ') + QString(TamanhoDoExtenso, QLatin1Char('*'))).left(TamanhoDoExtenso);
}
// Pads with blanks but does not cut: words longer than TamanhoDoExtenso would come back at their
// full length, unlike in ComAsteriscos.
QString ComBrancos(const QString& palavras) {
    return palavras.leftJustified(TamanhoDoExtenso, QLatin1Char(' '));
}
} // namespace

// Most checks are tables of script expressions. A _data slot stores each expression as text with
// its expected value, and the slot of the same name evaluates it through Avalia, checking the type
// before the value. Qt Test runs the _data slot before init, so a row cannot use mMotor and must
// carry plain text.
class TstFuncoes : public QObject {
    Q_OBJECT

private:
    // Owned by the fixture: created in init and deleted in cleanup around each test and each table
    // row, so globals set by one row cannot reach the next.
    QJSEngine* mMotor = nullptr;

    // A script error is logged with its expression and still returned as a value. The test then
    // fails at its own type check or comparison, and the warning tells why.
    QJSValue Avalia(const QString& expressao) {
        const QJSValue r = mMotor->evaluate(expressao);
        if (r.isError())
            qWarning("%s: %s", qPrintable(expressao), qPrintable(r.toString()));
        return r;
    }

private slots:
    void init();
    void cleanup();

    void textos_data();
    void textos();
    void logicos_data();
    void logicos();
    void numeros_data();
    void numeros();
    void datas_data();
    void datas();
    void formataSaldoSegueConfiguracao();
    void valorQueNaoEhNumeroMostraMensagem();
    void dispatcherPeloNomeEmMaiusculas();
    void listaDasFuncoes();
    void funcoesSobrevivemAColetaDeLixoEmVariosMotores();
};

void TstFuncoes::init() {
    // The configuration is shared by the whole process and formataSaldoSegueConfiguracao writes to
    // it, so it is initialised again before each test. The FormataSaldo rows in textos_data count
    // on the default marks.
    ConfiguracaoDoUsuario().Inicializa();
    mMotor = new QJSEngine;
    // Registration belongs to one engine, so each new engine needs it before any expression is
    // evaluated.
    RegistraFuncoesDoRelatorio(*mMotor);
    // Dates as they come from C++ (dataset fields): whole-day QDate values.
    mMotor->globalObject().setProperty(QStringLiteral("dataC"), mMotor->toScriptValue(QDate(2024, 2, 15)));
    // This is the zero date: Vazio must call it empty and MyFormatDateTime must print it as
    // blanks.
    mMotor->globalObject().setProperty(QStringLiteral("dataZeroC"),
                                       mMotor->toScriptValue(QDate(1899, 12, 30)));
    // December checks that finding the last day of the month copes with the change of year.
    mMotor->globalObject().setProperty(QStringLiteral("dezembroC"),
                                       mMotor->toScriptValue(QDate(2023, 12, 5)));
}

// The QJSValue objects are locals of the test slots, so they are gone before the engine they
// belong to is deleted.
void TstFuncoes::cleanup() {
    delete mMotor;
    mMotor = nullptr;
}

void TstFuncoes::textos_data() {
    QTest::addColumn<QString>("expressao");
    QTest::addColumn<QString>("esperado");
    // The expression doubles as the row name, so a failure shows the call itself, and each
    // expression should appear once per table.
    auto linha = [](const char* expressao, const QString& esperado) {
        QTest::newRow(expressao) << QString::fromUtf8(expressao) << esperado;
    };
    // RPad
    linha("RPad('ABC', 5)", "ABC  ");
    linha("RPad('ABC', 2)", "AB");
    // A width of zero or below gives an empty text, not an error.
    linha("RPad('ABC', 0)", "");
    linha("RPad('ABC', -3)", "");
    linha("RPad(42, 4)", "42  ");
    // Extenso
    linha("Extenso(1234.56, 'REAL', 'REAIS', '')",
          ComAsteriscos("UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS"));
    linha("Extenso(1, 'REAL', 'REAIS', 'SEM ASTERISCO')", ComBrancos("UM REAL"));
    // The option text must match exactly: with a final S it is not recognised and the asterisks
    // stay.
    linha("Extenso(0.5, 'REAL', 'REAIS', 'SEM ASTERISCOS')", ComAsteriscos("CINQUENTA CENTAVOS"));
    // The sign is dropped and the value rounds half up in decimal terms. The double nearest 1.005
    // lies slightly below it, so rounding the binary value directly would give 1.00 and lose the
    // cent.
    linha("Extenso(-1.005, 'REAL', 'REAIS', 'SEM ASTERISCO')", ComBrancos("UM REAL E UM CENTAVO"));
    linha("Extenso('1.234,56', 'REAL', 'REAIS', 'SEM ASTERISCO')",
          ComBrancos("UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS"));
    // Zero has no words, so only the separating space comes before the asterisks and the length is
    // still TamanhoDoExtenso.
    linha("Extenso(0, 'REAL', 'REAIS', '')",
          QLatin1Char(' ') + QString(TamanhoDoExtenso - 1, QLatin1Char('*')));
    // StrZero
    linha("StrZero(42, 5)", "00042");
    // The sign counts in the width and comes before the zeros: one sign and four digits make 5.
    linha("StrZero(-42, 5)", "-0042");
    // A width too small for the number does not cut it.
    linha("StrZero(123456, 3)", "123456");
    linha("StrZero(-42, 2)", "-42");
    linha("StrZero(0, 3)", "000");
    // The decimal comma also takes one place of the width, so "1,5" gets two zeros to reach 5.
    linha("StrZero(1.5, 5)", "001,5");
    // The double sum is 0.30000000000000004, so this row fails if the conversion prints every
    // digit of the double.
    linha("StrZero(0.1 + 0.2, 5)", "000,3");
    linha("StrZero(1e20, 3)", "1E20");
    // Espaceja
    linha("Espaceja('ABC')", "A B C");
    linha("Espaceja('A')", "A");
    linha("Espaceja('')", "");
    linha("Espaceja(null)", "");
    linha("Espaceja(123)", "1 2 3");
    // CharRem
    linha("CharRem('./-', '12.345.678/0001-95')", "12345678000195");
    linha("CharRem('a', 'banana')", "bnn");
    linha("CharRem('', 'ABC')", "ABC");
    linha("CharRem('./-', '')", "");
    linha("CharRem('./-', null)", "");
    // ReplaceStr
    linha("ReplaceStr('banana', 'an', 'AN')", "bANANa");
    linha("ReplaceStr('Banana', 'b', 'X')", "Banana");
    // An empty search text leaves the input alone, whereas a plain QString::replace would insert
    // the new text between the characters.
    linha("ReplaceStr('abc', '', 'X')", "abc");
    // The replacement contains the searched text, so what was inserted must not be searched again.
    linha("ReplaceStr(\"D'Avila\", \"'\", \"''\")", "D''Avila");
    linha("ReplaceStr(null, 'a', 'b')", "");
    // LToC
    linha("LToC(true)", "S");
    linha("LToC(false)", "N");
    linha("LToC(1 == 2)", "N");
    // FormataSaldo with the default marks
    linha("FormataSaldo(1390, 'COM SINAIS')", " 1.390,00  ");
    linha("FormataSaldo(-1390, 'COM SINAIS')", "-1.390,00  ");
    linha("FormataSaldo(0, 'COM SINAIS')", " 0,00  ");
    // Without "COM SINAIS" the minus stays but no places are reserved around the number.
    linha("FormataSaldo(-1390, '')", "-1.390,00");
    linha("FormataSaldo(10000000000, '')", "10000000000,00");
    // MyFormatDateTime
    linha("MyFormatDateTime('dd/mm/yyyy', new Date(2024, 1, 5))", "05/02/2024");
    linha("MyFormatDateTime('dd/mm/yyyy', dataC)", "15/02/2024");
    linha("MyFormatDateTime('dd/mm/yyyy', '15/02/2024')", "15/02/2024");
    linha("MyFormatDateTime('d/m/yy', new Date(2024, 1, 5))", "5/2/24");
    linha("MyFormatDateTime('dddd, d \"de\" mmmm \"de\" yyyy', new Date(2024, 1, 5))",
          "segunda-feira, 5 de fevereiro de 2024");
    linha("MyFormatDateTime('ddd dd/mmm', new Date(2024, 1, 5))", "seg 05/fev");
    linha("MyFormatDateTime('mmmm/yyyy', dezembroC)", "dezembro/2023");
    linha("MyFormatDateTime('hh:nn:ss', new Date(2024, 1, 5, 14, 7, 9))", "14:07:09");
    // The same "mm" has two meanings: after "dd/" it is the month, 02, and after "hh" it is the
    // minutes, 07.
    linha("MyFormatDateTime('dd/mm/yyyy hh:mm', new Date(2024, 1, 5, 14, 7, 9))", "05/02/2024 14:07");
    linha("MyFormatDateTime('h:nn am/pm', new Date(2024, 1, 5, 14, 7, 9))", "2:07 pm");
    linha("MyFormatDateTime('\"Dia\" dd', new Date(2024, 1, 5))", "Dia 05");
    // The zero date prints only separators; the pattern is replaced case-sensitively.
    linha("MyFormatDateTime('dd/mm/yyyy', new Date(1899, 11, 30))", "  /  /    ");
    linha("MyFormatDateTime('dd/mm/yyyy', dataZeroC)", "  /  /    ");
    linha("MyFormatDateTime('dd/mm/yyyy', null)", "  /  /    ");
    // The date part alone turns into blanks; the time is still formatted, as 00:00.
    linha("MyFormatDateTime('dd/mm/yyyy hh:nn', dataZeroC)", "  /  /     00:00");
    linha("MyFormatDateTime('DD/MM/YYYY', dataZeroC)", "30/12/1899");
    // Functions combined as templates do.
    linha("MyFormatDateTime('dd/mm/yyyy', UltimoDiaDoMes('10/02/2024'))", "29/02/2024");
    linha("MyFormatDateTime('dd/mm/yyyy', PrimeiroDiaDoMes(dataC))", "01/02/2024");
}

void TstFuncoes::textos() {
    QFETCH(QString, expressao);
    QFETCH(QString, esperado);
    const QJSValue r = Avalia(expressao);
    // The type is checked first because toString turns a number or an error into text as well,
    // which could hide a wrong return type.
    QVERIFY(r.isString());
    QCOMPARE(r.toString(), esperado);
}

void TstFuncoes::logicos_data() {
    QTest::addColumn<QString>("expressao");
    QTest::addColumn<bool>("esperado");
    auto linha = [](const char* expressao, bool esperado) {
        QTest::newRow(expressao) << QString::fromUtf8(expressao) << esperado;
    };
    // Vazio
    linha("Vazio('')", true);
    linha("Vazio('   ')", true);
    linha("Vazio(' a')", false);
    // The text "0" has content, but the number 0 in the next row counts as empty.
    linha("Vazio('0')", false);
    linha("Vazio(0)", true);
    linha("Vazio(0.01)", false);
    linha("Vazio(null)", true);
    linha("Vazio(undefined)", true);
    linha("Vazio()", true);
    // A boolean is not empty even when false, so Vazio differs from a JavaScript truth test.
    linha("Vazio(false)", false);
    linha("Vazio(true)", false);
    linha("Vazio(new Date(1899, 11, 30))", true);
    linha("Vazio(dataZeroC)", true);
    linha("Vazio(dataC)", false);
    linha("Vazio({})", true);
    // CToL
    linha("CToL('S')", true);
    linha("CToL('s')", true);
    linha("CToL(' S ')", true);
    linha("CToL('')", false);
    linha("CToL('N')", false);
    // The whole trimmed text must be the single letter; starting with S is not enough.
    linha("CToL('SIM')", false);
    linha("CToL(null)", false);
}

void TstFuncoes::logicos() {
    QFETCH(QString, expressao);
    QFETCH(bool, esperado);
    const QJSValue r = Avalia(expressao);
    // toBool would turn any non-empty text into true, so the type has to be checked first.
    QVERIFY(r.isBool());
    QCOMPARE(r.toBool(), esperado);
}

void TstFuncoes::numeros_data() {
    QTest::addColumn<QString>("expressao");
    QTest::addColumn<double>("esperado");
    auto linha = [](const char* expressao, double esperado) {
        QTest::newRow(expressao) << QString::fromUtf8(expressao) << esperado;
    };
    // When both separators occur, the last one is the decimal mark, so this row and the next give
    // the same number.
    linha("Valor('1.234,56')", 1234.56);
    linha("Valor('1,234.56')", 1234.56);
    linha("Valor('1234,56')", 1234.56);
    linha("Valor('12,5')", 12.5);
    // A lone point is read as the decimal mark, not as a thousands separator: the result is 1.234,
    // not 1234.
    linha("Valor('1.234')", 1.234);
    linha("Valor('')", 0.0);
    linha("Valor(' 10,00 ')", 10.0);
    linha("Valor('-3,5')", -3.5);
    linha("Valor(7)", 7.0);
    // The result must be a number: with a text, the plus would join the two instead of adding.
    linha("Valor('1.234,56') + 1", 1235.56);
}

void TstFuncoes::numeros() {
    QFETCH(QString, expressao);
    QFETCH(double, esperado);
    // Must exist before the expression runs, so that a message shown by Valor is recorded in it.
    TInteracaoRoteirizada interacao;
    const QJSValue r = Avalia(expressao);
    QVERIFY(r.isNumber());
    // QCOMPARE allows doubles a tiny relative difference, but an expected 0.0 matches only zero.
    QCOMPARE(r.toNumber(), esperado);
    QCOMPARE(interacao.mensagens, QStringList());
}

void TstFuncoes::datas_data() {
    QTest::addColumn<QString>("expressao");
    QTest::addColumn<QDate>("esperado");
    auto linha = [](const char* expressao, QDate esperado) {
        QTest::newRow(expressao) << QString::fromUtf8(expressao) << esperado;
    };
    linha("PrimeiroDiaDoMes(new Date(2024, 1, 15))", QDate(2024, 2, 1));
    linha("PrimeiroDiaDoMes(dataC)", QDate(2024, 2, 1));
    linha("PrimeiroDiaDoMes(new Date(2024, 0, 1))", QDate(2024, 1, 1));
    linha("UltimoDiaDoMes(new Date(2024, 1, 1))", QDate(2024, 2, 29));
    linha("UltimoDiaDoMes(new Date(2024, 1, 29))", QDate(2024, 2, 29));
    linha("UltimoDiaDoMes(dataC)", QDate(2024, 2, 29));
    linha("UltimoDiaDoMes(new Date(2023, 1, 10))", QDate(2023, 2, 28));
    linha("UltimoDiaDoMes(new Date(2024, 11, 15))", QDate(2024, 12, 31));
    linha("UltimoDiaDoMes(dezembroC)", QDate(2023, 12, 31));
    // Day first again: 5 April ends on the 30th, while 4 May would end on the 31st.
    linha("UltimoDiaDoMes('05/04/2024')", QDate(2024, 4, 30));
    linha("UltimoDiaDoMes(PrimeiroDiaDoMes(new Date(2024, 1, 15)))", QDate(2024, 2, 29));
}

void TstFuncoes::datas() {
    QFETCH(QString, expressao);
    QFETCH(QDate, esperado);
    const QJSValue r = Avalia(expressao);
    QVERIFY(r.isDate());
    QCOMPARE(DataDoScript(r), esperado);
    // The C++ side of the engine reads the same day from the returned value.
    QCOMPARE(r.toDateTime().date(), esperado);
    // And so does the script itself.
    const QJSValue getDate = r.property(QStringLiteral("getDate"));
    // getDate answers in local time. A date built at midnight UTC would show the previous day west
    // of Greenwich, which this comparison catches.
    QCOMPARE(getDate.callWithInstance(r).toInt(), esperado.day());
}

void TstFuncoes::formataSaldoSegueConfiguracao() {
    // The first mark goes before the number and the second after it, in place of the minus: -1390
    // becomes "(1.390,00) ", with a blank in the last place.
    ConfiguracaoDoUsuario().SinalDebito1 = QStringLiteral("(");
    ConfiguracaoDoUsuario().SinalDebito2 = QStringLiteral(")");
    ConfiguracaoDoUsuario().SinalCredito2 = QStringLiteral("C");
    QCOMPARE(Avalia(QStringLiteral("FormataSaldo(-1390, 'COM SINAIS')")).toString(),
             QStringLiteral("(1.390,00) "));
    QCOMPARE(Avalia(QStringLiteral("FormataSaldo(1390, 'COM SINAIS')")).toString(),
             QStringLiteral(" 1.390,00C "));
    // Zero takes neither mark. The default marks cannot show this, since there a zero and a
    // positive value look alike.
    QCOMPARE(Avalia(QStringLiteral("FormataSaldo(0, 'COM SINAIS')")).toString(), QStringLiteral(" 0,00  "));
}

void TstFuncoes::valorQueNaoEhNumeroMostraMensagem() {
    TInteracaoRoteirizada interacao;
    const QJSValue r = Avalia(QStringLiteral("Valor('12a')"));
    QVERIFY(r.isNumber());
    QCOMPARE(r.toNumber(), 0.0);
    // The position counts from 1, so the "a" of "12a" is at 3. The call still returns 0 after the
    // message, and the script goes on.
    QCOMPARE(interacao.mensagens, QStringList{QStringLiteral("Erro de Posição: 3. Valor:12a:")});
}

void TstFuncoes::dispatcherPeloNomeEmMaiusculas() {
    const QJSValue r = ChamaFuncaoDoRelatorio(*mMotor, QStringLiteral("RPAD"),
                                              {QJSValue(QStringLiteral("ABC")), QJSValue(5)});
    QCOMPARE(r.toString(), QStringLiteral("ABC  "));
    // The fourth argument is left out, which must act like an empty option and keep the asterisks.
    const QJSValue extenso = ChamaFuncaoDoRelatorio(
        *mMotor, QStringLiteral("EXTENSO"),
        {QJSValue(21.21), QJSValue(QStringLiteral("REAL")), QJSValue(QStringLiteral("REAIS"))});
    QCOMPARE(extenso.toString(), ComAsteriscos(QStringLiteral("VINTE E UM REAIS E VINTE E UM CENTAVOS")));

    // An unknown name is a script error, not a crash.
    ChamaFuncaoDoRelatorio(*mMotor, QStringLiteral("NAOEXISTE"), {});
    // The error is left pending in the engine, so it is looked for before catchError takes it out.
    QVERIFY(mMotor->hasError());
    QVERIFY(mMotor->catchError().toString().contains(QStringLiteral("NAOEXISTE")));
}

void TstFuncoes::listaDasFuncoes() {
    const QList<TDescricaoDeFuncao> lista = FuncoesDoRelatorio();
    QStringList nomes;
    for (const TDescricaoDeFuncao& f : lista) {
        nomes << f.Nome;
        QCOMPARE(f.Categoria, QStringLiteral("Calvex"));
        // Ties the declared signature to the listed name, so renaming a function in one place
        // alone fails here.
        QVERIFY2(f.Declaracao.startsWith(QStringLiteral("function ") + f.Nome + QLatin1Char('(')),
                 qPrintable(f.Declaracao));
        // Every listed function is callable from a template.
        QVERIFY2(Avalia(QStringLiteral("typeof ") + f.Nome).toString() == QLatin1String("function"),
                 qPrintable(f.Nome));
    }
    // Compares order as well as names; the fixed positions used below (0, 3 and 13) depend on it.
    QCOMPARE(nomes, (QStringList{"RPad", "Vazio", "Valor", "Extenso", "StrZero", "Espaceja", "CharRem",
                                 "ReplaceStr", "MyFormatDateTime", "PrimeiroDiaDoMes", "UltimoDiaDoMes",
                                 "FormataSaldo", "LToC", "CToL"}));
    // Texts kept character for character.
    QCOMPARE(lista.at(3).Declaracao,
             QStringLiteral("function Extenso(mValor: Currency; mMoeda1: String;  mMoeda2: String; "
                            "mSemAsteriscos: String):String"));
    QCOMPARE(lista.at(0).Descricao, QStringLiteral(" RPad function trim string to lenght"));
    QCOMPARE(lista.at(13).Descricao, QStringLiteral(" CToL function Converte Caracter para Logico"));
}

// Two engines live at once and both are made to collect garbage before any call. A function that
// nothing in its engine keeps alive, or that is tied to the other engine, would fail in the calls
// that follow.
void TstFuncoes::funcoesSobrevivemAColetaDeLixoEmVariosMotores() {
    QJSEngine outro;
    RegistraFuncoesDoRelatorio(outro);
    mMotor->collectGarbage();
    outro.collectGarbage();
    QCOMPARE(Avalia(QStringLiteral("RPad('X', 3)")).toString(), QStringLiteral("X  "));
    QCOMPARE(outro.evaluate(QStringLiteral("LToC(CToL('s'))")).toString(), QStringLiteral("S"));
}

QTEST_GUILESS_MAIN(TstFuncoes)
#include "tst_funcoes.moc"

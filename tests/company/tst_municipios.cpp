// The municipality table shipped with the program: look-ups by code and by name, and the
// table itself against the IBGE totals per state, so that a truncated or mistyped data
// file is caught before it names a participant's city wrongly.

#include "company/Municipios.h"

#include <QHash>
#include <QSet>
#include <QTest>

// Checks the municipality table through its two look-ups and then as a whole. The look-up tests
// are driven by rows in which an empty expected value means that nothing may be found. The last
// test walks the full list once, checking each record and its order while counting per state, and
// compares the counts with fixed totals at the end.
class TstMunicipios : public QObject {
    Q_OBJECT
private slots:
    void porCodigo_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("uf");
        QTest::newRow("capital paulista") << "3550308" << "São Paulo" << "SP";
        QTest::newRow("distrito federal") << "5300108" << "Brasília" << "DF";
        QTest::newRow("apostrofo") << "1100015" << "Alta Floresta D'Oeste" << "RO";
        QTest::newRow("ilha") << "2605459" << "Fernando de Noronha" << "PE";
        QTest::newRow("ultimo da tabela") << "5222302" << "Vila Propício" << "GO";
        // The usual check digit would be 6: weights 1,2,1,2,1,2 on 430587 give 4, 6, 0, 10, 8, 14,
        // whose digits add up to 24, and 30 - 24 = 6. The real code ends in 1, so a look-up that
        // rejected codes by check digit would lose this city.
        QTest::newRow("digito fora da regra") << "4305871" << "Coronel Barros" << "RS";
        // Blanks around the code are ignored in the search, and the record found carries the code
        // without them.
        QTest::newRow("brancos em volta") << " 4314902 " << "Porto Alegre" << "RS";
        QTest::newRow("desconhecido") << "9999999" << "" << "";
        // Six digits, without the check digit, must not match by prefix: 355030 does not find
        // 3550308.
        QTest::newRow("incompleto") << "355030" << "" << "";
        QTest::newRow("vazio") << "" << "" << "";
    }
    void porCodigo() {
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        QFETCH(QString, uf);
        const TMunicipio m = Municipios::PorCodigo(codigo);
        // A miss returns a record rather than an error, and its name and state must then be empty.
        QCOMPARE(m.Achado(), !nome.isEmpty());
        QCOMPARE(m.Nome, nome);
        QCOMPARE(m.UF, uf);
        if (m.Achado())
            QCOMPARE(m.Codigo, codigo.trimmed());
    }

    void porNome_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("codigo");
        QTest::newRow("exato") << "Belo Horizonte" << "MG" << "3106200";
        // Accents and case are ignored in the name, and case in the state as well.
        QTest::newRow("sem acentos, maiusculas") << "SAO JOAO DEL REI" << "mg" << "3162500";
        // The name alone is ambiguous, so the state has to decide; the code's first digits, 22,
        // are those of PI.
        QTest::newRow("mesmo nome em outro estado") << "Bom Jesus" << "PI" << "2201903";
        QTest::newRow("estado errado") << "Belo Horizonte" << "SP" << "";
        QTest::newRow("inexistente") << "Cidade Que Nao Existe" << "SP" << "";
    }
    void porNome() {
        QFETCH(QString, nome);
        QFETCH(QString, uf);
        QFETCH(QString, codigo);
        // A miss shows as an empty code, so one comparison covers found and not found.
        QCOMPARE(Municipios::PorNome(nome, uf).Codigo, codigo);
    }

    // The published IBGE count of municipalities of each state (5,570 in all), and codes
    // of seven digits whose first two are the state's.
    void tabelaConfereComOIBGE() {
        // These 27 counts add up to 5570, the figure tested separately below; a change to one
        // needs the other changed too.
        const QHash<QString, int> esperado{
            {QStringLiteral("RO"), 52},  {QStringLiteral("AC"), 22},  {QStringLiteral("AM"), 62},
            {QStringLiteral("RR"), 15},  {QStringLiteral("PA"), 144}, {QStringLiteral("AP"), 16},
            {QStringLiteral("TO"), 139}, {QStringLiteral("MA"), 217}, {QStringLiteral("PI"), 224},
            {QStringLiteral("CE"), 184}, {QStringLiteral("RN"), 167}, {QStringLiteral("PB"), 223},
            {QStringLiteral("PE"), 185}, {QStringLiteral("AL"), 102}, {QStringLiteral("SE"), 75},
            {QStringLiteral("BA"), 417}, {QStringLiteral("MG"), 853}, {QStringLiteral("ES"), 78},
            {QStringLiteral("RJ"), 92},  {QStringLiteral("SP"), 645}, {QStringLiteral("PR"), 399},
            {QStringLiteral("SC"), 295}, {QStringLiteral("RS"), 497}, {QStringLiteral("MS"), 79},
            {QStringLiteral("MT"), 141}, {QStringLiteral("GO"), 246}, {QStringLiteral("DF"), 1}};
        // Ties the first two digits of a code to its state, so a record filed under the wrong
        // state is caught even if the totals still agree.
        const QHash<QString, QString> prefixo{
            {QStringLiteral("11"), QStringLiteral("RO")}, {QStringLiteral("12"), QStringLiteral("AC")},
            {QStringLiteral("13"), QStringLiteral("AM")}, {QStringLiteral("14"), QStringLiteral("RR")},
            {QStringLiteral("15"), QStringLiteral("PA")}, {QStringLiteral("16"), QStringLiteral("AP")},
            {QStringLiteral("17"), QStringLiteral("TO")}, {QStringLiteral("21"), QStringLiteral("MA")},
            {QStringLiteral("22"), QStringLiteral("PI")}, {QStringLiteral("23"), QStringLiteral("CE")},
            {QStringLiteral("24"), QStringLiteral("RN")}, {QStringLiteral("25"), QStringLiteral("PB")},
            {QStringLiteral("26"), QStringLiteral("PE")}, {QStringLiteral("27"), QStringLiteral("AL")},
            {QStringLiteral("28"), QStringLiteral("SE")}, {QStringLiteral("29"), QStringLiteral("BA")},
            {QStringLiteral("31"), QStringLiteral("MG")}, {QStringLiteral("32"), QStringLiteral("ES")},
            {QStringLiteral("33"), QStringLiteral("RJ")}, {QStringLiteral("35"), QStringLiteral("SP")},
            {QStringLiteral("41"), QStringLiteral("PR")}, {QStringLiteral("42"), QStringLiteral("SC")},
            {QStringLiteral("43"), QStringLiteral("RS")}, {QStringLiteral("50"), QStringLiteral("MS")},
            {QStringLiteral("51"), QStringLiteral("MT")}, {QStringLiteral("52"), QStringLiteral("GO")},
            {QStringLiteral("53"), QStringLiteral("DF")}};
        QHash<QString, int> contagem;
        QSet<QString> codigos;
        QString anterior;
        for (const TMunicipio& m : Municipios::Todos()) {
            // toInt gives 0 for text that is not a number, so the second condition rejects seven
            // characters that are not a numeric code.
            QVERIFY2(m.Codigo.size() == 7 && m.Codigo.toInt() > 0, qPrintable(m.Codigo));
            QVERIFY2(!m.Nome.isEmpty() && m.Nome == m.Nome.trimmed(), qPrintable(m.Codigo));
            // An unknown prefix yields an empty string, which fails against any filled-in state. A
            // record whose state is empty too would pass here, but adds an extra key to contagem
            // and fails the last comparison.
            QCOMPARE(prefixo.value(m.Codigo.left(2)), m.UF);
            // With codes of equal length, text order is number order. The first record is compared
            // with an empty string, which any code exceeds.
            QVERIFY2(m.Codigo > anterior, qPrintable(m.Codigo)); // ordered, so no repeats
            anterior = m.Codigo;
            codigos.insert(m.Codigo);
            // The first record of a state creates its entry at 0 before it is incremented.
            ++contagem[m.UF];
        }
        QCOMPARE(codigos.size(), 5570);
        // Compares keys as well as counts. One city too many in RO and one too few in AC would
        // keep the total at 5570 but fail here, as would a missing state.
        QCOMPARE(contagem, esperado);
    }
};

QTEST_GUILESS_MAIN(TstMunicipios)
#include "tst_municipios.moc"

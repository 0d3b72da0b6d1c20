// Money in the record objects: four decimal places, rounding half away from zero,
// typed amounts in either decimal convention, Brazilian formatting.

#include "common/Dinheiro.h"

#include "common/Erro.h"

#include <QTest>

#include <limits>

// Checks TDinheiro through its count of ten-thousandths, so 1 is 10000 units and results compare
// as exact integers. Qt Test runs each slot that has a matching _data slot once per row, and the
// slots without one carry their values inline. No slot leaves state for another, so their order
// does not matter.
class TstDinheiro : public QObject {
    Q_OBJECT

private slots:
    void deDouble_data() {
        QTest::addColumn<double>("valor");
        QTest::addColumn<qint64>("unidades");
        QTest::newRow("exato") << 1234.5678 << qint64(12345678);
        QTest::newRow("meio para cima") << 1.00005 << qint64(10001);
        QTest::newRow("meio negativo para longe do zero") << -1.00005 << qint64(-10001);
        QTest::newRow("abaixo do meio") << 0.00004 << qint64(0);
        QTest::newRow("binário abaixo do decimal") << 0.1 + 0.2 << qint64(3000);
        // Still below 2^53 units, where a double can tell neighbouring units apart.
        QTest::newRow("grande") << 99999999999.99 << qint64(999999999999900);
    }
    void deDouble() {
        QFETCH(double, valor);
        QFETCH(qint64, unidades);
        QCOMPARE(TDinheiro::DeDouble(valor).Unidades(), unidades);
    }

    void foraDosLimites() {
        // 1e15 would be 1e19 units, beyond the qint64 maximum of about 9.22e18.
        QVERIFY_THROWS_EXCEPTION(TErro, TDinheiro::DeDouble(1e15));
        QVERIFY_THROWS_EXCEPTION(TErro, TDinheiro::DeDouble(std::numeric_limits<double>::quiet_NaN()));
        bool ok = true;
        QCOMPARE(TDinheiro::DeTexto("1e20", &ok), TDinheiro());
        QVERIFY(!ok);
    }

    void deTexto_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("unidades");
        // In this row and the next the rightmost separator is the decimal one and the other groups
        // thousands.
        QTest::newRow("vírgula decimal") << "1.234,56" << true << qint64(12345600);
        QTest::newRow("ponto decimal") << "1,234.56" << true << qint64(12345600);
        QTest::newRow("negativo") << "-150" << true << qint64(-1500000);
        QTest::newRow("menos zero") << "-0" << true << qint64(0);
        QTest::newRow("letras") << "abc" << false << qint64(0);
    }
    void deTexto() {
        QFETCH(QString, texto);
        QFETCH(bool, ok);
        QFETCH(qint64, unidades);
        // Starts as the opposite of the expected flag, so a call that never writes it fails the
        // row.
        bool lido = !ok;
        QCOMPARE(TDinheiro::DeTexto(texto, &lido).Unidades(), unidades);
        QCOMPARE(lido, ok);
    }

    void arredondaEFormata_data() {
        QTest::addColumn<qint64>("unidades");
        QTest::addColumn<int>("casas");
        QTest::addColumn<qint64>("arredondado");
        QTest::addColumn<QString>("texto");
        // Two places means steps of 100 units: 50 is exactly half a step and goes to 100, while
        // 12349 leaves 49 and drops to 12300.
        QTest::newRow("meio centavo") << qint64(50) << 2 << qint64(100) << "0,01";
        QTest::newRow("meio centavo negativo") << qint64(-50) << 2 << qint64(-100) << "-0,01";
        QTest::newRow("abaixo do meio") << qint64(12349) << 2 << qint64(12300) << "1,23";
        QTest::newRow("milhares") << qint64(12345678900) << 2 << qint64(12345678900) << "1.234.567,89";
        QTest::newRow("inteiro") << qint64(-25000) << 0 << qint64(-30000) << "-3";
    }
    void arredondaEFormata() {
        QFETCH(qint64, unidades);
        QFETCH(int, casas);
        QFETCH(qint64, arredondado);
        QFETCH(QString, texto);
        const TDinheiro d = TDinheiro::DeUnidades(unidades);
        QCOMPARE(d.Arredondado(casas).Unidades(), arredondado);
        // Formatado gets the unrounded amount, so it has to round by itself: 50 units must give
        // "0,01".
        QCOMPARE(d.Formatado(casas), texto);
    }

    void sinal() {
        const TDinheiro cem = TDinheiro::DeUnidades(1000000);
        QCOMPARE(cem.ComSinalDe(-cem), -cem);
        // Zero counts as positive when it lends its sign.
        QCOMPARE((-cem).ComSinalDe(TDinheiro()), cem);
        QCOMPARE((-cem).Abs(), cem);
    }
};

// Runs without a GUI; the moc include must follow because the Q_OBJECT class is defined in this
// .cpp.
QTEST_GUILESS_MAIN(TstDinheiro)
#include "tst_dinheiro.moc"

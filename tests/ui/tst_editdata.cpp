// The date field typed at the keyboard: a whole date with its slashes, or the bare
// digits, stays in the field and gives that date; only Tab and Shift+Tab leave it.

#include "ui/EditData.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

// Types each row's date key by key into a TEditData that shares a fresh window with a plain line
// edit, checks the focus and the resulting date, then steps out with Tab and back with Shift+Tab.
class TstEditData : public QObject {
    Q_OBJECT

private slots:
    void digitadaInteira_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QDate>("esperada");
        QTest::newRow("com barras") << "16/12/2026" << QDate(2026, 12, 16);
        QTest::newRow("só dígitos") << "16122026" << QDate(2026, 12, 16);
        QTest::newRow("outro mês e ano") << "05/01/2027" << QDate(2027, 1, 5);
        // With no leading zeros, only the slashes mark where day and month end: 5 January 2027.
        QTest::newRow("dia e mês de um dígito") << "5/1/2027" << QDate(2027, 1, 5);
    }
    void digitadaInteira() {
        QFETCH(QString, digitado);
        QFETCH(QDate, esperada);
        QWidget janela;
        auto* l = new QVBoxLayout(&janela);
        // The starting date differs from every expected one, so ignored typing cannot pass.
        auto* data = new TEditData(QDate(2026, 3, 3), &janela);
        auto* seguinte = new QLineEdit(&janela);
        l->addWidget(data);
        l->addWidget(seguinte);
        janela.show();
        QApplication::setActiveWindow(&janela);
        // hasFocus() is true only inside the active window.
        QVERIFY(QTest::qWaitForWindowActive(&janela));
        data->setFocus();
        data->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(data, digitado);
        QVERIFY2(data->hasFocus(), "the date field lost the focus while its date was typed");
        QCOMPARE(seguinte->text(), QString());
        QCOMPARE(data->date(), esperada);

        // Tab order follows creation order, so the line edit comes next.
        QTest::keyClick(data, Qt::Key_Tab);
        QVERIFY(seguinte->hasFocus());
        QTest::keyClick(seguinte, Qt::Key_Backtab);
        QVERIFY(data->hasFocus());
    }
};

QTEST_MAIN(TstEditData)
#include "tst_editdata.moc"

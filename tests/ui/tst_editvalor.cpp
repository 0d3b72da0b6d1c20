// The amount field among the screens of the document area: an amount that cannot be
// read is refused when the field is left inside its screen, but another screen taking
// the focus leaves it alone (refusing there would take the focus back, and the two
// screens would throw it to each other for ever).

#include "InteracaoRoteirizada.h"

#include "ui/EditValor.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>
#include <QtTest>

class TstEditValor : public QObject {
    Q_OBJECT

private slots:
    void outraTelaNaoRecusa();
};

void TstEditValor::outraTelaNaoRecusa() {
    TInteracaoRoteirizada porta;
    QMdiArea area;
    auto* telaA = new QWidget;
    auto* valor = new TEditValor(telaA);
    auto* vizinho = new QLineEdit(telaA);
    auto* la = new QVBoxLayout(telaA);
    la->addWidget(valor);
    la->addWidget(vizinho);
    auto* telaB = new QWidget;
    auto* outro = new QLineEdit(telaB);
    (new QVBoxLayout(telaB))->addWidget(outro);
    QMdiSubWindow* a = area.addSubWindow(telaA);
    QMdiSubWindow* b = area.addSubWindow(telaB);
    area.resize(800, 600);
    area.show();
    area.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&area));

    area.setActiveSubWindow(a);
    valor->setFocus();
    QTest::keyClicks(valor, QStringLiteral("12a"));
    // Another screen: nothing said, the focus stays there.
    area.setActiveSubWindow(b);
    outro->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(porta.mensagens, QStringList());
    QCOMPARE(area.activeSubWindow(), b);
    QCOMPARE(QApplication::focusWidget(), outro);

    // Back in its screen and left for the next field: refused, the focus kept.
    area.setActiveSubWindow(a);
    valor->setFocus();
    vizinho->setFocus(Qt::TabFocusReason);
    QCOMPARE(porta.mensagens.size(), 1);
    QVERIFY(porta.mensagens.first().contains(QStringLiteral("12a")));
    QCOMPARE(QApplication::focusWidget(), valor);
}

QTEST_MAIN(TstEditValor)
#include "tst_editvalor.moc"

// The lookup's list: the header shows the captions given with the columns, never the
// column names of the model, in the order asked for, and the other columns stay hidden;
// the list opens on the screen with its texts whole.

#include "ui/ComboDeBusca.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHeaderView>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

class TstComboDeBusca : public QObject {
    Q_OBJECT

private slots:
    void titulosDaLista() {
        TComboDeBusca combo;
        auto* modelo = new QStandardItemModel(&combo);
        modelo->setHorizontalHeaderLabels(
            {QStringLiteral("ID"), QStringLiteral("RAZ_SOCIAL"), QStringLiteral("NOME"), QStringLiteral("CPF_CNPJ")});
        modelo->appendRow({new QStandardItem(QStringLiteral("1")), new QStandardItem(QStringLiteral("ALFA LTDA")),
                           new QStandardItem(QStringLiteral("ALFA")), new QStandardItem(QStringLiteral("1"))});
        combo.DefineModelo(modelo, QStringLiteral("RAZ_SOCIAL"),
                           {{QStringLiteral("NOME"), QStringLiteral("Nome")},
                            {QStringLiteral("RAZ_SOCIAL"), QStringLiteral("Razao Social")}});
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        combo.showPopup();
        auto* lista = qobject_cast<QTableView*>(combo.findChild<QCompleter*>()->popup());
        QVERIFY(lista);
        QTRY_VERIFY(lista->isVisible());
        QHeaderView* cabecalho = lista->horizontalHeader();
        QStringList vistos;
        for (int v = 0; v < cabecalho->count(); ++v) {
            const int secao = cabecalho->logicalIndex(v);
            if (!lista->isColumnHidden(secao))
                vistos << lista->model()->headerData(secao, Qt::Horizontal).toString();
        }
        QCOMPARE(vistos, (QStringList{QStringLiteral("Nome"), QStringLiteral("Razao Social")}));
        // The key column is still found by its name after the captions are shown.
        QCOMPARE(combo.Valor(0, QStringLiteral("RAZ_SOCIAL")).toString(), QStringLiteral("ALFA LTDA"));
        combo.hidePopup();
    }

    // A lookup at the right edge of the screen: its list opens wholly on the screen, each
    // shown column wide enough for its longest text.
    void listaCabeNaTela() {
        TComboDeBusca combo;
        auto* modelo = new QStandardItemModel(&combo);
        modelo->setHorizontalHeaderLabels({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO")});
        const QString longa = QStringLiteral("DESPESAS ADMINISTRATIVAS E FINANCEIRAS DO MES");
        modelo->appendRow({new QStandardItem(QStringLiteral("01.01")), new QStandardItem(longa)});
        modelo->appendRow({new QStandardItem(QStringLiteral("01.02")), new QStandardItem(QStringLiteral("ALUGUEL"))});
        combo.DefineModelo(modelo, QStringLiteral("CODIGO"),
                           {{QStringLiteral("CODIGO"), QStringLiteral("Codigo")},
                            {QStringLiteral("DESCRICAO"), QStringLiteral("Descricao")}});
        const QRect area = combo.screen()->availableGeometry();
        combo.resize(120, combo.sizeHint().height());
        combo.move(area.right() - 130, area.top() + 100);
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        combo.showPopup();
        auto* lista = qobject_cast<QTableView*>(combo.findChild<QCompleter*>()->popup());
        QTRY_VERIFY(lista->isVisible());
        const QRect g = lista->geometry();
        QVERIFY2(area.contains(g), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height())));
        QVERIFY(lista->columnWidth(1) >= lista->fontMetrics().horizontalAdvance(longa));
        combo.hidePopup();
    }
};

QTEST_MAIN(TstComboDeBusca)
#include "tst_combodebusca.moc"

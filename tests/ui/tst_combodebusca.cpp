// The lookup's list: the header shows the captions given with the columns, never the
// column names of the model, in the order asked for, and the other columns stay hidden.

#include "ui/ComboDeBusca.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QHeaderView>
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
};

QTEST_MAIN(TstComboDeBusca)
#include "tst_combodebusca.moc"

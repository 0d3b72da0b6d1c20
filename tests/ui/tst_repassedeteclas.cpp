// Keys typed ahead into a window that has just closed reach the focused field of the
// window that follows, in the order typed, also when that field appears only later.

#include "ui/RepasseDeTeclas.h"

#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

namespace {

struct TJanelaComCampo {
    std::unique_ptr<QWidget> janela;
    QLineEdit* campo = nullptr;
    explicit TJanelaComCampo(QWidget* janelaNova) : janela(janelaNova) {
        auto* coluna = new QVBoxLayout(janela.get());
        campo = new QLineEdit(janela.get());
        coluna->addWidget(campo);
    }
};

} // namespace

class TstRepasseDeTeclas : public QObject {
    Q_OBJECT

private slots:
    void teclasVaoParaAJanelaSeguinte() {
        TJanelaComCampo seguinte(new QWidget);
        seguinte.janela->show();
        TJanelaComCampo fechada(new QDialog);
        fechada.janela->show();
        fechada.campo->setFocus();
        fechada.janela->hide();
        QLineEdit* antigo = fechada.campo;
        QPointer<QWidget> dialogo = fechada.janela.get();

        // The next window has no field in focus yet: the keys wait for it.
        TRepasseDeTeclas::Repassa(std::move(fechada.janela), seguinte.janela.get(), 2000);
        QTest::keyClicks(antigo, QStringLiteral("00"));
        QCOMPARE(seguinte.campo->text(), QString());
        seguinte.campo->setFocus();
        QTRY_COMPARE(seguinte.campo->text(), QStringLiteral("00"));
        QTest::keyClicks(antigo, QStringLiteral("1"));
        QTest::keyClick(antigo, Qt::Key_Backspace);
        QTest::keyClicks(antigo, QStringLiteral("2"));
        QCOMPARE(seguinte.campo->text(), QStringLiteral("002"));
        QCOMPARE(antigo->text(), QString());

        // The closed window goes once its time is over.
        QTRY_VERIFY_WITH_TIMEOUT(dialogo.isNull(), 5000);
    }
};

QTEST_MAIN(TstRepasseDeTeclas)
#include "tst_repassedeteclas.moc"

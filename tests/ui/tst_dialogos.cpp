// The message and question windows and the desktop interaction port.

#include "common/Interacao.h"
#include "ui/Dialogos.h"
#include "ui/FormErroDeGravacao.h"
#include "ui/FormMensagem.h"
#include "ui/FormPergunta.h"
#include "ui/InteracaoJanelas.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <functional>

namespace {

// The work area leaves out space the desktop reserves, such as a taskbar, so size and centre
// checks built on it use the room a window can really take up.
QRect AreaDaTela() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Centres agree to the pixel lost when an odd size is halved.
bool Perto(const QPoint& a, const QPoint& b) {
    // Each axis is judged on its own: centres (100,100) and (102,98) agree, while (103,100) does
    // not. Window and screen centres are both rounded to whole pixels, so an exact comparison
    // could fail on a correctly centred window.
    return qAbs(a.x() - b.x()) <= 2 && qAbs(a.y() - b.y()) <= 2;
}

// Runs `acao` on the modal window of type Janela once the event loop of its exec()
// runs; a window the action leaves open is closed so that a failing check never hangs.
template <typename Janela> void QuandoAbrir(std::function<void(Janela*)> acao, bool* achou) {
    *achou = false;
    // Call this before the blocking call. The zero timer only queues the lambda, which runs once
    // exec() starts handling events. `acao` is copied into the lambda, but `achou` and anything
    // `acao` captures by reference must stay alive until then, which holds because the caller's
    // frame is blocked in the modal call. The flag is cleared up front, so one variable can serve
    // several calls in the same test.
    QTimer::singleShot(0, qApp, [acao, achou] {
        auto* janela = qobject_cast<Janela*>(QApplication::activeModalWidget());
        if (!janela) {
            // Fallback for when the active modal widget is absent or of another type: visible
            // top-level windows are searched for a Janela. The loop does not stop at a match, so
            // the last one found is used.
            const QWidgetList todas = QApplication::topLevelWidgets();
            for (QWidget* w : todas)
                if (auto* j = qobject_cast<Janela*>(w); j && j->isVisible())
                    janela = j;
        }
        // With no window found, `achou` stays false, and the caller's QVERIFY(achou) reports that
        // the action never ran.
        if (!janela)
            return;
        *achou = true;
        // The action may close the window itself. The pointer is still good for the visibility
        // test below, because exec() has not yet returned to the code that owns the window.
        // Actions that only read something rely on the done() below to end the modal call.
        acao(janela);
        if (janela->isVisible())
            janela->done(QDialog::Rejected);
    });
}

// Twelve words, "palavra0" to "palavra11", joined by single spaces: 109 characters with no line
// break. A line count above one for this text can therefore come only from wrapping at the
// window's width.
QString LongaDemais() {
    QString t;
    for (int i = 0; i < 12; ++i)
        t += QStringLiteral("palavra%1 ").arg(i);
    return t.trimmed();
}

} // namespace

// Qt Test runs the private slots as tests, in declaration order. A slot ending in _data is not a
// test itself: it supplies the rows for the slot of the same name, which then runs once per row.
// init() and cleanup() run around each of those runs, so rows do not inherit settings from one
// another.
class TstDialogos : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tamanhoDaMensagem_data();
    void tamanhoDaMensagem();
    void janelaDeMensagem_data();
    void janelaDeMensagem();
    void mensagemModalMostraOTexto();
    void calculadoraDaMensagem();

    void larguraDaPergunta_data();
    void larguraDaPergunta();
    void janelaDePergunta_data();
    void janelaDePergunta();
    void perguntaCentradaNaJanelaPrincipal();
    void focoNoBotaoPadrao_data();
    void focoNoBotaoPadrao();
    void setasMovemEntreOsBotoes();
    void respostaDaPergunta_data();
    void respostaDaPergunta();

    void portaMostraAsJanelas();
    void erroDeGravacaoComSeisEscolhas_data();
    void erroDeGravacaoComSeisEscolhas();
    void cursorOcupadoContado();
};

// The font size and the calculator opener are set through free functions and outlive any one
// window, so each run starts from size 9 and no calculator.
void TstDialogos::init() {
    DefineTamanhoDaFonteDosDialogos(9);
    DefineAbreCalculadora({});
}

void TstDialogos::cleanup() {
    // Tests install ports that live on their own stack. Clearing the pointer here, even after a
    // check failed and returned early, keeps later tests from reaching a destroyed port.
    DefineInteracao(nullptr);
    // The opener may hold a lambda that refers to a local variable of the test just ended, so it
    // must be dropped before another window can call it.
    DefineAbreCalculadora({});
    DefineTamanhoDaFonteDosDialogos(9);
    // Override cursors form a stack and a restore pops one entry, so a test that stopped halfway
    // may leave several. The loop pops until none is left.
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

// ---- Message window ---------------------------------------------------------------

void TstDialogos::tamanhoDaMensagem_data() {
    QTest::addColumn<int>("linhas");
    QTest::addColumn<QSize>("tela");
    QTest::addColumn<QSize>("esperado");

    // The rows fit width = min(250, screen width - 20) and height = min(80 + 10 per line, screen
    // height - 60) + 20. One line gives 80 + 10 + 20 = 110.
    QTest::newRow("uma linha") << 1 << QSize(1024, 768) << QSize(250, 80 + 10 + 20);
    QTest::newRow("nenhuma conta como uma") << 0 << QSize(1024, 768) << QSize(250, 80 + 10 + 20);
    QTest::newRow("cinco linhas") << 5 << QSize(1024, 768) << QSize(250, 80 + 50 + 20);
    // 100 lines would need 80 + 1000 = 1080, more than 768 - 60 = 708, so the height stops at 708
    // + 20 = 728.
    QTest::newRow("limitada pela tela") << 100 << QSize(1024, 768) << QSize(250, 768 - 60 + 20);
    // Here the width is what gets limited: 200 - 20 = 180 instead of 250. Two lines need 100,
    // below the limit of 300 - 60 = 240, so the height is 120.
    QTest::newRow("tela estreita") << 2 << QSize(200, 300) << QSize(180, 80 + 20 + 20);
}

// The size is computed by a static function from a line count and a screen size, so limits can be
// checked with made-up screens and without opening a window.
void TstDialogos::tamanhoDaMensagem() {
    QFETCH(int, linhas);
    QFETCH(QSize, tela);
    QFETCH(QSize, esperado);
    QCOMPARE(TFormMensagem::TamanhoPara(linhas, tela), esperado);
}

void TstDialogos::janelaDeMensagem_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("linhas"); // 0: more than one, however the font wraps it
    QTest::addColumn<int>("fonte");

    // A message that takes one line is expected in size 12, a longer one in size 9. Empty text
    // counts as one line and so also gets 12.
    QTest::newRow("uma linha em fonte 12") << "Gravado." << 1 << 12;
    QTest::newRow("vazio conta uma linha") << "" << 1 << 12;
    QTest::newRow("tres linhas") << "Erro:\nlinha dois\nlinha tres" << 3 << 9;
    QTest::newRow("quebrada pela largura") << LongaDemais() << 0 << 9;
    // 99 repeats of "x" plus a break, then a last "x" without one, make exactly 100 lines. On a
    // work area less than 1140 high this also reaches the height limit, since 80 + 1000 exceeds
    // the height less 60.
    QTest::newRow("muitas linhas") << QStringLiteral("x\n").repeated(99) + QStringLiteral("x") << 100 << 9;
    // If the text were taken as rich text, toPlainText() would give back "negrito &" and the
    // comparison with the typed text would fail.
    QTest::newRow("marcacao mostrada como digitada") << "<b>negrito</b> &amp;" << 1 << 12;
}

void TstDialogos::janelaDeMensagem() {
    QFETCH(QString, texto);
    QFETCH(int, linhas);
    QFETCH(int, fonte);

    TFormMensagem janela(texto);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));

    // How many lines the long text wraps into depends on the font installed, so its row carries 0
    // and is asked only for more than one line.
    if (linhas > 0)
        QCOMPARE(janela.Linhas(), linhas);
    else
        QVERIFY2(janela.Linhas() > 1, qPrintable(QString::number(janela.Linhas())));
    QCOMPARE(janela.mTexto->font().pointSize(), fonte);
    // The expected size is recomputed from the window's own line count, which includes wrapped
    // lines, and the real screen. The formula itself is pinned with fixed numbers in
    // tamanhoDaMensagem().
    QCOMPARE(janela.size(), TFormMensagem::TamanhoPara(janela.Linhas(), AreaDaTela().size()));
    QVERIFY(Perto(janela.geometry().center(), AreaDaTela().center()));

    QCOMPARE(janela.windowTitle(), QStringLiteral("Aviso"));
    QVERIFY(janela.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(janela.isModal());
    QCOMPARE(janela.mTexto->toPlainText(), texto);
    QVERIFY(janela.mTexto->isReadOnly());
    QCOMPARE(janela.mTexto->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(janela.mBotaoOk->text(), QStringLiteral("&Ok"));
    // One pixel of slack covers the rounding when the window or the button has an odd width.
    QVERIFY(qAbs(janela.mBotaoOk->geometry().center().x() - janela.width() / 2) <= 1);
    QVERIFY(janela.rect().contains(janela.mBotaoOk->geometry()));
    QVERIFY(janela.rect().contains(janela.mTexto->geometry()));
    QVERIFY(!janela.mTexto->geometry().intersects(janela.mBotaoOk->geometry()));
}

void TstDialogos::mensagemModalMostraOTexto() {
    QString visto;
    bool modal = false;
    bool achou = false;
    QuandoAbrir<TFormMensagem>(
        [&](TFormMensagem* j) {
            // The values are copied out while the window exists and compared after Mostra()
            // returns. The Return key on the button then ends the modal call.
            visto = j->mTexto->toPlainText();
            modal = QApplication::activeModalWidget() == j;
            QTest::keyClick(j->mBotaoOk, Qt::Key_Return);
        },
        &achou);
    TFormMensagem::Mostra(QStringLiteral("Erro: CPF Inválido!"));
    QVERIFY(achou);
    QCOMPARE(visto, QStringLiteral("Erro: CPF Inválido!"));
    QVERIFY(modal);
}

void TstDialogos::calculadoraDaMensagem() {
    {
        // init() has cleared the opener, so this window must hide its calculator button and ignore
        // F10. The block destroys it before an opener is installed for the second half.
        TFormMensagem semCalculadora(QStringLiteral("Aviso qualquer"));
        semCalculadora.show();
        QVERIFY(QTest::qWaitForWindowExposed(&semCalculadora));
        QVERIFY(!semCalculadora.mBotaoCalculadora->isVisible());
        QTest::keyClick(semCalculadora.mBotaoOk, Qt::Key_F10); // nothing to open, nothing happens
        QVERIFY(semCalculadora.isVisible());
    }

    int aberturas = 0;
    DefineAbreCalculadora([&aberturas] { ++aberturas; });
    TFormMensagem janela(QStringLiteral("Confira o valor"));
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QVERIFY(janela.mBotaoCalculadora->isVisible());
    QCOMPARE(janela.mBotaoCalculadora->toolTip(), QStringLiteral("Calculadora CalvexCalc"));
    QVERIFY(janela.rect().contains(janela.mBotaoCalculadora->geometry()));

    // The key goes to the Ok button rather than to the window, so F10 has to work while a child
    // holds the focus. The counter shows that key and button each open the calculator exactly
    // once: 1, then 2.
    QTest::keyClick(janela.mBotaoOk, Qt::Key_F10);
    QCOMPARE(aberturas, 1);
    janela.mBotaoCalculadora->click();
    QCOMPARE(aberturas, 2);
    QVERIFY(janela.isVisible()); // the message stays open behind the calculator
}

// ---- Question window --------------------------------------------------------------

void TstDialogos::larguraDaPergunta_data() {
    QTest::addColumn<int>("larguraDoTexto");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("esperado");

    const QString curto = QStringLiteral("Confirma?");
    const QString cinquenta(50, QLatin1Char('x'));
    // The rows fit text width + 70, replaced by 350 when that sum is under 180: 100 + 70 = 170
    // gives 350, while 110 + 70 = 180 is just enough and stays 180.
    QTest::newRow("texto estreito") << 100 << curto << 350;
    QTest::newRow("no limite de 180") << 110 << curto << 180;
    QTest::newRow("texto largo") << 300 << curto << 370;
    QTest::newRow("primeira linha de 50") << 300 << cinquenta << 370;
    // A first line of more than 50 characters adds 200: 300 + 70 + 200 = 570. The row before it,
    // with exactly 50, shows that the limit itself adds nothing.
    QTest::newRow("primeira linha de 51") << 300 << cinquenta + QLatin1Char('x') << 570;
    // The second line has 100 characters, yet the width stays 300 + 70 = 370, because the extra is
    // decided by the text before the first line break.
    QTest::newRow("so a primeira linha conta")
        << 300 << curto + QLatin1Char('\n') + cinquenta + cinquenta << 370;
    // Both rules together: 50 + 70 = 120 is under 180, so the base is 350, and the 51 characters
    // add 200, giving 550.
    QTest::newRow("estreito e primeira linha longa") << 50 << cinquenta + QLatin1Char('x') << 550;
}

void TstDialogos::larguraDaPergunta() {
    QFETCH(int, larguraDoTexto);
    QFETCH(QString, texto);
    QFETCH(int, esperado);
    QCOMPARE(TFormPergunta::LarguraPara(larguraDoTexto, texto), esperado);
}

void TstDialogos::janelaDePergunta_data() {
    QTest::addColumn<QString>("texto");
    QTest::addColumn<int>("fonte");

    QTest::newRow("curta") << "Confirma?" << 9;
    QTest::newRow("media") << "Faz esse tamanho 10 permanente?" << 9;
    QTest::newRow("fonte do usuario") << "Deseja Eliminar o Registro?" << 11;
    QTest::newRow("primeira linha longa")
        << "Existem lançamentos neste período. Deseja realmente continuar?" << 9;
    QTest::newRow("duas linhas") << "Atenção: saldo negativo.\nContinua?" << 10;
}

void TstDialogos::janelaDePergunta() {
    QFETCH(QString, texto);
    QFETCH(int, fonte);
    // The font size must be set before the window is built, as the expected width below depends on
    // the label measured in that font.
    DefineTamanhoDaFonteDosDialogos(fonte);

    TFormPergunta janela(texto, QStringLiteral("S"));
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));

    QCOMPARE(janela.windowTitle(), QStringLiteral("Atencão"));
    QCOMPARE(janela.font().pointSize(), fonte);
    QCOMPARE(janela.mTexto->font().pointSize(), fonte);
    QCOMPARE(janela.mTexto->text(), texto);
    QCOMPARE(janela.mBotaoSim->text(), QStringLiteral("&Sim"));
    QCOMPARE(janela.mBotaoNao->text(), QStringLiteral("&Nao"));

    // The label's width varies with the installed fonts, so the expectation starts from its size
    // hint instead of a fixed number. The result is never below LarguraMinima.
    const int largura = std::max(TFormPergunta::LarguraPara(janela.mTexto->sizeHint().width(), texto),
                                 TFormPergunta::LarguraMinima);
    QCOMPARE(janela.width(), largura);
    // Both positions use the width of the No button, so the left edges are 125 pixels apart
    // whatever that width is. In a window 350 wide with buttons 80 wide, Sim starts at 175 - 80 -
    // 50 = 45 and Nao at 175 - 80 + 75 = 170.
    QCOMPARE(janela.mBotaoSim->x(), largura / 2 - janela.mBotaoNao->width() - 50);
    QCOMPARE(janela.mBotaoNao->x(), largura / 2 - janela.mBotaoNao->width() + 75);
    // The casts give the braced list a single element type, without which the range-for could not
    // deduce it from a label and two buttons.
    for (const QWidget* w : {static_cast<QWidget*>(janela.mTexto), static_cast<QWidget*>(janela.mBotaoSim),
                             static_cast<QWidget*>(janela.mBotaoNao)})
        QVERIFY2(janela.rect().contains(w->geometry()), qPrintable(w->objectName()));
    QVERIFY(janela.mTexto->geometry().bottom() < janela.mBotaoSim->y());
    QVERIFY(Perto(janela.geometry().center(), AreaDaTela().center()));
}

void TstDialogos::perguntaCentradaNaJanelaPrincipal() {
    QWidget principal;
    // Its centre, near (270,230), lies well away from the middle of an ordinary screen, so a
    // question centred on the screen instead of on its parent would fail the check.
    principal.setGeometry(20, 30, 500, 400);
    principal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&principal));

    TFormPergunta janela(QStringLiteral("Confirma?"), QStringLiteral("N"), &principal);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QVERIFY(Perto(janela.geometry().center(), principal.frameGeometry().center()));
}

void TstDialogos::focoNoBotaoPadrao_data() {
    QTest::addColumn<QString>("padrao");
    QTest::addColumn<bool>("sim");
    QTest::newRow("S") << "S" << true;
    QTest::newRow("N") << "N" << false;
    // Only "S" is shown to select Sim; another value, like "x" here, falls to Nao.
    QTest::newRow("outro vale N") << "x" << false;
}

void TstDialogos::focoNoBotaoPadrao() {
    QFETCH(QString, padrao);
    QFETCH(bool, sim);

    TFormPergunta janela(QStringLiteral("Confirma?"), padrao);
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QPushButton* esperado = sim ? janela.mBotaoSim : janela.mBotaoNao;
    // focusWidget() names the child that has the focus or would get it once the window is active,
    // so the check does not depend on the desktop activating the test window. Resposta() must
    // already give the default before anything is pressed.
    QCOMPARE(janela.focusWidget(), esperado);
    QVERIFY(esperado->isDefault());
    QCOMPARE(janela.Resposta(), sim ? QStringLiteral("S") : QStringLiteral("N"));
}

void TstDialogos::setasMovemEntreOsBotoes() {
    TFormPergunta janela(QStringLiteral("Confirma?"), QStringLiteral("S"));
    janela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&janela));
    QCOMPARE(janela.focusWidget(), janela.mBotaoSim);

    // The focused child is looked up at each key press, so every key goes to the button the
    // previous one left focused.
    const auto tecla = [&janela](Qt::Key k) { QTest::keyClick(janela.focusWidget(), k); };
    // Right and Left move between the buttons and stop at the ends. Up on Nao and Down on Sim
    // leave the focus where it is, unlike the usual arrow handling of Qt buttons.
    tecla(Qt::Key_Right);
    QCOMPARE(janela.focusWidget(), janela.mBotaoNao);
    tecla(Qt::Key_Right);
    QCOMPARE(janela.focusWidget(), janela.mBotaoNao);
    tecla(Qt::Key_Up);
    QCOMPARE(janela.focusWidget(), janela.mBotaoNao);
    tecla(Qt::Key_Left);
    QCOMPARE(janela.focusWidget(), janela.mBotaoSim);
    tecla(Qt::Key_Down);
    QCOMPARE(janela.focusWidget(), janela.mBotaoSim);

    // Enter answers with the focused button, not with the default.
    tecla(Qt::Key_Right);
    tecla(Qt::Key_Return);
    QVERIFY(!janela.isVisible());
    QCOMPARE(janela.Resposta(), QStringLiteral("N"));
}

void TstDialogos::respostaDaPergunta_data() {
    QTest::addColumn<QString>("padrao");
    QTest::addColumn<QString>("acao");
    QTest::addColumn<QString>("esperado");

    // Closing the window or pressing Esc gives the default answer, and an empty default counts as
    // N. In the rows that choose a button or type a letter the default is the opposite of the
    // expected answer, so a choice that was ignored would show up.
    QTest::newRow("fechada, padrao S") << "S"
                                       << "fecha"
                                       << "S";
    QTest::newRow("fechada, padrao N") << "N"
                                       << "fecha"
                                       << "N";
    QTest::newRow("fechada, padrao vazio") << ""
                                           << "fecha"
                                           << "N";
    QTest::newRow("Esc, padrao S") << "S"
                                   << "esc"
                                   << "S";
    QTest::newRow("Enter no padrao S") << "S"
                                       << "enter"
                                       << "S";
    QTest::newRow("Sim contra padrao N") << "N"
                                         << "sim"
                                         << "S";
    QTest::newRow("Nao contra padrao S") << "S"
                                         << "nao"
                                         << "N";
    QTest::newRow("tecla de atalho N") << "S"
                                       << "alt-n"
                                       << "N";
    QTest::newRow("letra s sem Alt") << "N"
                                     << "s"
                                     << "S";
    QTest::newRow("letra N sem Alt") << "S"
                                     << "N"
                                     << "N";
    QTest::newRow("Ctrl+S nao responde") << "N"
                                         << "ctrl-s"
                                         << "N";
}

void TstDialogos::respostaDaPergunta() {
    QFETCH(QString, padrao);
    QFETCH(QString, acao);
    QFETCH(QString, esperado);

    QString visto;
    bool achou = false;
    QuandoAbrir<TFormPergunta>(
        [&](TFormPergunta* j) {
            visto = j->mTexto->text();
            if (acao == QLatin1String("fecha"))
                j->close();
            else if (acao == QLatin1String("esc"))
                QTest::keyClick(j->focusWidget(), Qt::Key_Escape);
            else if (acao == QLatin1String("enter"))
                QTest::keyClick(j->focusWidget(), Qt::Key_Return);
            else if (acao == QLatin1String("sim"))
                j->mBotaoSim->click();
            else if (acao == QLatin1String("s"))
                QTest::keyClick(j->focusWidget(), Qt::Key_S);
            else if (acao == QLatin1String("N"))
                QTest::keyClick(j->focusWidget(), Qt::Key_N, Qt::ShiftModifier);
            else if (acao == QLatin1String("ctrl-s")) {
                // With N as the default, a Ctrl+S taken as the letter S would close the window
                // with S. The QVERIFY below leaves only this lambda when it fails; the helper then
                // closes the window, so Pergunta() still returns.
                QTest::keyClick(j->focusWidget(), Qt::Key_S, Qt::ControlModifier);
                QVERIFY(j->isVisible()); // still asking
                QTest::keyClick(j->focusWidget(), Qt::Key_Return);
            } else
                j->mBotaoNao->click();
        },
        &achou);
    const QString resposta = TFormPergunta::Pergunta(QStringLiteral("Deseja Eliminar o Registro?"), padrao);
    QVERIFY(achou);
    QCOMPARE(visto, QStringLiteral("Deseja Eliminar o Registro?"));
    QCOMPARE(resposta, esperado);
}

// ---- Desktop interaction port -----------------------------------------------------

void TstDialogos::portaMostraAsJanelas() {
    TInteracaoJanelas porta;
    DefineInteracao(&porta);

    QString mensagem;
    bool achou = false;
    QuandoAbrir<TFormMensagem>([&](TFormMensagem* j) { mensagem = j->mTexto->toPlainText(); }, &achou);
    // The free function has to pass through the installed port to the real window. A null variant
    // is shown as "<Null>" rather than as empty text. The action only reads, so the helper closes
    // this message.
    MostraMensagem(QVariant());
    QVERIFY(achou);
    QCOMPARE(mensagem, QStringLiteral("<Null>"));

    QString pergunta;
    QuandoAbrir<TFormPergunta>(
        [&](TFormPergunta* j) {
            pergunta = j->mTexto->text();
            j->mBotaoNao->click();
        },
        &achou);
    // The default is S and the action clicks Nao, so getting N proves that the button's answer
    // came back through the port.
    QCOMPARE(Pergunta(QStringLiteral("Continua?"), QStringLiteral("S")), QStringLiteral("N"));
    QVERIFY(achou);
    QCOMPARE(pergunta, QStringLiteral("Continua?"));
}

void TstDialogos::erroDeGravacaoComSeisEscolhas_data() {
    QTest::addColumn<QString>("botao");
    QTest::addColumn<int>("acao");
    using A = TInteracao::TAcaoDeErro;
    // The captions keep their "&" mnemonic marks because the test finds the button by comparing
    // the raw text().
    QTest::newRow("ignorar") << "&Ignorar" << int(A::Ignorar);
    QTest::newRow("abortar") << "&Abortar" << int(A::Abortar);
    QTest::newRow("mesclar") << "&Mesclar" << int(A::Mesclar);
    QTest::newRow("corrigir") << "C&orrigir" << int(A::Corrigir);
    QTest::newRow("cancelar") << "&Cancelar" << int(A::Cancelar);
    QTest::newRow("atualizar") << "A&tualizar" << int(A::Atualizar);
    // No button has an empty caption, so this row closes the window instead, and closing without a
    // choice must count as Corrigir.
    QTest::newRow("fechada sem escolher") << "" << int(A::Corrigir);
}

void TstDialogos::erroDeGravacaoComSeisEscolhas() {
    QFETCH(QString, botao);
    QFETCH(int, acao);
    TInteracaoJanelas porta;
    DefineInteracao(&porta);
    QString erro;
    QStringList linha;
    QStringList botoes;
    bool achou = false;
    QuandoAbrir<TFormErroDeGravacao>(
        [&](TFormErroDeGravacao* j) {
            erro = j->mErro->text();
            // Column 0 holds the field name and column 1 its formatted value; each row is joined
            // as "name=value" for one comparison.
            for (int r = 0; r < j->mLinha->rowCount(); ++r)
                linha << j->mLinha->item(r, 0)->text() + QLatin1Char('=') + j->mLinha->item(r, 1)->text();
            QPushButton* escolhido = nullptr;
            // Children are listed in the order they were added to their parent, so `botoes`
            // records the buttons' order as well as their captions.
            for (QPushButton* b : j->findChildren<QPushButton*>()) {
                botoes << b->text();
                if (b->text() == botao)
                    escolhido = b;
            }
            if (escolhido)
                escolhido->click();
            else
                j->close();
        },
        &achou);
    // The fields are passed as CONTA, LIMITE, ABERTURA but are expected sorted by name. Values are
    // expected in Brazilian form: 1234.5 as "1.234,50" and 6 May 2024 as "06/05/2024".
    const auto resposta = InteracaoAtual()->ErroDeGravacao(
        QStringLiteral("CONTAS"), {{"CONTA", "BB"}, {"LIMITE", 1234.5}, {"ABERTURA", QDate(2024, 5, 6)}},
        QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint"));
    QVERIFY(achou);
    QCOMPARE(int(resposta), acao);
    QCOMPARE(erro, QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint"));
    QCOMPARE(linha, (QStringList{"ABERTURA=06/05/2024", "CONTA=BB", "LIMITE=1.234,50"}));
    QCOMPARE(botoes,
             (QStringList{"&Ignorar", "&Abortar", "&Mesclar", "C&orrigir", "&Cancelar", "A&tualizar"}));
}

void TstDialogos::cursorOcupadoContado() {
    // Gives -1 when no override cursor is set, which is no valid shape and so cannot be mistaken
    // for the arrow, whose value is 0.
    const auto forma = [] {
        const QCursor* c = QApplication::overrideCursor();
        return c ? int(c->shape()) : -1;
    };
    {
        TInteracaoJanelas porta;
        DefineInteracao(&porta);
        {
            // The guards nest, so the level must reach 2. Their block ends before the checks for
            // -1 and 0, which shows that both levels were given back.
            TCursorOcupado externo;
            TCursorOcupado interno;
            QCOMPARE(forma(), int(Qt::WaitCursor));
            QCOMPARE(porta.NivelOcupado(), 2);

            // A window waiting for the user shows the normal cursor, then busy again.
            int durante = -2;
            bool achou = false;
            // `durante` starts at -2, a value forma() does not return here, so an action that
            // never ran differs from "no override cursor". The helper closes the message, and the
            // wait cursor must then be back without a new guard.
            QuandoAbrir<TFormMensagem>([&](TFormMensagem*) { durante = forma(); }, &achou);
            MostraMensagem(QStringLiteral("Aguarde"));
            QVERIFY(achou);
            QCOMPARE(durante, int(Qt::ArrowCursor));
            QCOMPARE(forma(), int(Qt::WaitCursor));
        }
        QCOMPARE(forma(), -1);
        QCOMPARE(porta.NivelOcupado(), 0);

        // An unmatched "not busy" leaves a cursor set by someone else alone.
        QApplication::setOverrideCursor(Qt::CrossCursor);
        // The level is already 0, so this call must not pop the cursor stack: the entry on top
        // belongs to other code.
        porta.CursorOcupado(false);
        QCOMPARE(forma(), int(Qt::CrossCursor));
        QApplication::restoreOverrideCursor();

        // The port is left busy on purpose, so that the check after the block sees what its
        // destruction does with the cursor.
        porta.CursorOcupado(true);
        // The global pointer is cleared while the port still exists, so nothing can reach it once
        // the block ends.
        DefineInteracao(nullptr);
    }
    // The port restores what it still showed when it goes away.
    QCOMPARE(forma(), -1);
}

// Builds the QApplication that the widgets need and runs the slots. The class is declared in a
// .cpp file, so its generated moc code has to be included after it.
QTEST_MAIN(TstDialogos)
#include "tst_dialogos.moc"

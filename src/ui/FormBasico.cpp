#include "ui/FormBasico.h"

#include "common/Erro.h"
#include "common/Interacao.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"
#include "ui/BarraVerdeSup.h"
#include "ui/BotaoFechar.h"
#include "ui/MaisNovoMeuBrowse.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
const char* const kMolduraFechando = "tesoraMolduraFechando";

QMdiSubWindow* MolduraDe(const QWidget* tela) {
    return qobject_cast<QMdiSubWindow*>(tela->parentWidget());
}

// The one button of `tela` whose mnemonic is `tecla` (Alt+that letter), shown and
// enabled; nullptr when none, or when several share the letter (Qt then moves the focus
// among them, as always).
QAbstractButton* BotaoDoMnemonico(const TFormBasico* tela, int tecla) {
    QAbstractButton* achado = nullptr;
    const QList<QAbstractButton*> botoes = tela->findChildren<QAbstractButton*>();
    for (QAbstractButton* b : botoes) {
        if (!b->isVisible() || !b->isEnabled() || b->window() != tela->window())
            continue;
        const QKeySequence mnemonico = QKeySequence::mnemonic(b->text());
        if (mnemonico.isEmpty() || mnemonico[0].key() != Qt::Key(tecla))
            continue;
        if (achado)
            return nullptr;
        achado = b;
    }
    return achado;
}

// Alt+letter typed in a screen goes to the screen's own button with that mnemonic before
// the main window's menu bar takes it: "&Cancela" of the entry screens and "&Caixa e
// Bancos" of the menu share Alt+C, and Qt gives an ambiguous letter to the menu. The key
// is claimed in its shortcut stage (so no shortcut runs) and pressed when it arrives.
class TMnemonicosDasTelas : public QObject {
public:
    static void Instala() {
        static TMnemonicosDasTelas* filtro = nullptr;
        if (!filtro && qApp) {
            filtro = new TMnemonicosDasTelas(qApp);
            qApp->installEventFilter(filtro);
        }
    }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() != QEvent::ShortcutOverride && evento->type() != QEvent::KeyPress)
            return false;
        auto* k = static_cast<QKeyEvent*>(evento);
        if ((k->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier || !objeto->isWidgetType())
            return false;
        // The screen the typing happens in: a dialog (a message over the screen, say) is a
        // window of its own, and its keys are not the screen's.
        const TFormBasico* tela = nullptr;
        for (QWidget* w = static_cast<QWidget*>(objeto); w && !tela; w = w->parentWidget()) {
            tela = qobject_cast<const TFormBasico*>(w);
            if (w->isWindow())
                break;
        }
        QAbstractButton* botao = tela ? BotaoDoMnemonico(tela, k->key()) : nullptr;
        if (!botao)
            return false;
        k->accept();
        // Pressed where the focus is, as a click of the button: the field being typed in
        // is not left (and not checked on leaving) for it.
        if (evento->type() == QEvent::KeyPress)
            botao->animateClick();
        return true;
    }

private:
    using QObject::QObject;
};
} // namespace

TFormBasico::TFormBasico(QWidget* parent) : QWidget(parent) {
    TMnemonicosDasTelas::Instala();
    setAttribute(Qt::WA_DeleteOnClose);
    QFont fonte = font();
    fonte.setFamily(FamiliaDaFonte);
    const int tamanho = ConfiguracaoDoUsuario().TamanhoDaFonte;
    if (tamanho > 0)
        fonte.setPointSize(tamanho);
    setFont(fonte);

    mColuna = new QVBoxLayout(this);
    mColuna->setContentsMargins(0, 0, 0, 0);
    mColuna->setSpacing(0);
    mCorpo = new QWidget(this);
    mCorpo->setObjectName(QStringLiteral("mCorpo"));
    mColuna->addWidget(mCorpo, 1);
}

void TFormBasico::DefineCabecalho(const QString& titulo, const QString& texto) {
    if (!mBarraVerdeSup) {
        mBarraVerdeSup = new TmBarraVerdeSup(this);
        mColuna->insertWidget(0, mBarraVerdeSup);
        mBotaoFechar = new TmBotaoFechar(mBarraVerdeSup);
        mBarraVerdeSup->AdicionaADireita(mBotaoFechar);
        connect(mBotaoFechar, &TmBotaoFechar::Clique, this, &TFormBasico::Fecha);
    }
    mBarraVerdeSup->DefineTitulo(titulo);
    mBarraVerdeSup->DefineCabecalhoTexto(texto);
    setWindowTitle(titulo);
}

void TFormBasico::Fecha() {
    if (mMostrando) {
        // Closing in the middle of the show would leave a half-shown frame behind.
        QMetaObject::invokeMethod(this, &TFormBasico::Fecha, Qt::QueuedConnection);
        return;
    }
    if (QMdiSubWindow* moldura = MolduraDe(this))
        moldura->close(); // closes this screen too, then frees both
    else
        close();
}

bool TFormBasico::event(QEvent* evento) {
    if (evento->type() == QEvent::ParentChange) {
        PreparaMoldura();
    } else if (evento->type() == QEvent::Close) {
        if (!PodeFechar()) {
            evento->ignore();
            if (QMdiSubWindow* moldura = MolduraDe(this))
                moldura->setProperty(kMolduraFechando, false);
            return true;
        }
        const bool resultado = QWidget::event(evento);
        // Closed by itself (not through its frame): the empty frame goes too.
        QMdiSubWindow* moldura = MolduraDe(this);
        if (evento->isAccepted() && moldura && !moldura->property(kMolduraFechando).toBool()) {
            moldura->setProperty(kMolduraFechando, true);
            QMetaObject::invokeMethod(moldura, &QWidget::close, Qt::QueuedConnection);
        }
        return resultado;
    }
    return QWidget::event(evento);
}

bool TFormBasico::PodeFechar() {
    const QList<TmMaisNovoMeuBrowse*> paineis = findChildren<TmMaisNovoMeuBrowse*>();
    for (TmMaisNovoMeuBrowse* painel : paineis)
        if (!painel->PodeFechar())
            return false;
    return true;
}

void TFormBasico::PreparaMoldura() {
    QMdiSubWindow* moldura = MolduraDe(this);
    if (!moldura)
        return;
    moldura->installEventFilter(this);
    if (mMaximizada)
        moldura->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    else
        moldura->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

bool TFormBasico::eventFilter(QObject* objeto, QEvent* evento) {
    auto* moldura = qobject_cast<QMdiSubWindow*>(objeto);
    if (moldura && moldura == MolduraDe(this)) {
        switch (evento->type()) {
        case QEvent::Close:
            moldura->setProperty(kMolduraFechando, true);
            break;
        case QEvent::Show:
        case QEvent::WindowActivate:
            if (mMaximizada && !(moldura->windowState() & Qt::WindowMaximized))
                QMetaObject::invokeMethod(
                    moldura,
                    [moldura] {
                        // Only the frame in front is maximized again: maximizing one
                        // behind brings it to the front, and two maximized screens (a
                        // list and the form it opened) would take the front from each
                        // other without end, the focus moving on at every turn.
                        const QMdiArea* area = moldura->mdiArea();
                        if (!(moldura->windowState() & Qt::WindowMaximized) &&
                            (!area || area->activeSubWindow() == moldura))
                            moldura->showMaximized();
                    },
                    Qt::QueuedConnection);
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void TFormBasico::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (mJaMostrada)
        return;
    mJaMostrada = true;
    mMostrando = true;
    try {
        FormShow();
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        Fecha();
    }
    mMostrando = false;
}

void TFormBasico::keyPressEvent(QKeyEvent* evento) {
    const int tecla = evento->key();
    const Qt::KeyboardModifiers mods = evento->modifiers() & ~Qt::KeypadModifier;
    if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && mods == Qt::NoModifier) {
        // Reached only when the control under the focus left Enter unused.
        QWidget* foco = QApplication::focusWidget();
        auto* botao = qobject_cast<QAbstractButton*>(foco);
        if (botao && !qobject_cast<QCheckBox*>(botao) && !qobject_cast<QRadioButton*>(botao))
            botao->click();
        else
            focusNextChild();
        evento->accept();
        return;
    }
    if (tecla == Qt::Key_Escape && mods == Qt::NoModifier && mFechaComEsc) {
        evento->accept();
        Fecha();
        return;
    }
    QWidget::keyPressEvent(evento);
}

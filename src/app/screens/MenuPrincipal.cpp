/*
 * Runs the main window from login to exit: it builds header and menus, opens screens in the
 * document area and closes them. Screens announce themselves in RegistroDeTelas, whose signal
 * enables the matching menu items, and the window lends the registry three callbacks for running
 * an item, showing a screen and refreshing the header. A chosen item goes through ExecutaItem,
 * which checks permission, and then AbreTela, which makes the screen and puts it in front. The
 * company choice takes its own path, because it closes the other screens and hides the menu while
 * it lasts. The first show triggers login, update check and company choice, in that order.
 */
#include "app/screens/MenuPrincipal.h"

#include "app/RegrasDaJanelaPrincipal.h"
#include "common/Erro.h"
#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"
#include "sessao/ClssPrograma.h"
#include "sessao/EstadoDaMaquina.h"
#include "sessao/SessaoAtual.h"
#include "ui/FormBasico.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The window in use, which the home screen reaches through Instancia; null before construction and
// after destruction.
TMenuPrincipal* gInstancia = nullptr;

// Bullet of the Windows-1252 code page (character 149).
const QChar Marcador(0x2022);

// Gives 0 when there is no screen to measure.
int AlturaDaTela(const QWidget* janela) {
    const QScreen* tela = janela->screen() ? janela->screen() : QGuiApplication::primaryScreen();
    return tela ? tela->geometry().height() : 0;
}

// Runs `f` and turns its exceptions into messages, so they do not travel through Qt's event
// handling. The caller goes on afterwards and is not told of the failure; where that matters, it
// keeps a flag or a result of its own, as FormShow and AbreTela do.
template <typename F> void MostraErros(F&& f) {
    try {
        f();
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
    } catch (const std::exception& e) {
        MostraMensagem(QString::fromUtf8(e.what()));
    }
}
} // namespace

TMenuPrincipal::TMenuPrincipal(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MenuPrincipal"));
    gInstancia = this;
    setWindowTitle(Programa().Nome);

    QWidget* centro = new QWidget(this);
    auto* coluna = new QVBoxLayout(centro);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    // Must come before CriaMenus, which attaches the quick-access menu to a button made here.
    CriaCabecalho();
    coluna->addWidget(mCabecalho);
    mAreaDeTelas = new QMdiArea(centro);
    mAreaDeTelas->setObjectName(QStringLiteral("mAreaDeTelas"));
    coluna->addWidget(mAreaDeTelas, 1);
    setCentralWidget(centro);

    CriaMenus();
    // A screen registered or removed after the menus were built changes the state of its items
    // through this signal.
    connect(&RegistroDeTelas(), &TRegistroDeTelas::Mudou, this, &TMenuPrincipal::AtualizaAcoes);
    // The three callbacks hold `this`, so they may not outlive the window; the destructor takes
    // them back.
    RegistroDeTelas().ExecutaItem = [this](const QString& id) { ExecutaItem(id); };
    RegistroDeTelas().MostraTela = [this](QWidget* tela, const TItemDoMenu& item) {
        // Wraps a screen that already exists in a factory, so it gets the same frame, ownership
        // and focus as one opened from the menu.
        AbreTela([tela](const TItemDoMenu&) { return tela; }, item);
    };
    RegistroDeTelas().AjustaCabecalho = [this] { AjustaCabecalho(); };

    // Size and place, unless the window was maximized when it last closed.
    mMaximizada = TEstadoDaMaquina().JanelaMaximizada();
    if (!mMaximizada) {
        if (const QScreen* tela = QGuiApplication::primaryScreen()) {
            const QRect geometria = GeometriaDaJanelaPrincipal(tela->geometry());
            resize(geometria.size());
            move(geometria.topLeft());
        }
    }

    AjustaCabecalho();
}

TMenuPrincipal::~TMenuPrincipal() {
    // Only the window that is still current clears the callbacks; one created later has put its
    // own in their place, and those must stay.
    if (gInstancia == this) {
        gInstancia = nullptr;
        RegistroDeTelas().ExecutaItem = nullptr;
        RegistroDeTelas().MostraTela = nullptr;
        RegistroDeTelas().AjustaCabecalho = nullptr;
    }
}

TMenuPrincipal* TMenuPrincipal::Instancia() {
    return gInstancia;
}

void TMenuPrincipal::CriaCabecalho() {
    mCabecalho = new QWidget(this);
    mCabecalho->setObjectName(QStringLiteral("mCabecalho"));
    mCabecalho->setAutoFillBackground(true);
    auto* linha = new QHBoxLayout(mCabecalho);
    linha->setContentsMargins(4, 2, 10, 2);
    linha->setSpacing(4);
    // The stretch at the start takes the free width and pushes the rest of the header to the
    // right.
    linha->addStretch(1);

    mBotaoAcessoRapido = new QToolButton(mCabecalho);
    mBotaoAcessoRapido->setObjectName(QStringLiteral("mBotaoAcessoRapido"));
    mBotaoAcessoRapido->setText(QStringLiteral("Acesso Rápido"));
    // A press anywhere on the button opens the menu at once.
    mBotaoAcessoRapido->setPopupMode(QToolButton::InstantPopup);
    mBotaoAcessoRapido->setAutoRaise(true);
    linha->addWidget(mBotaoAcessoRapido);

    mBotaoAumentaFonte = new QToolButton(mCabecalho);
    mBotaoAumentaFonte->setObjectName(QStringLiteral("mBotaoAumentaFonte"));
    mBotaoAumentaFonte->setText(QStringLiteral("A"));
    mBotaoAumentaFonte->setToolTip(QStringLiteral("Aumenta o tamanho das letras"));
    mBotaoAumentaFonte->setAutoRaise(true);
    QFont maior = mBotaoAumentaFonte->font();
    maior.setBold(true);
    // Both font buttons read "A" and only the size of the letter tells them apart: from 10 points,
    // this one gets 13 and the other 8.5.
    maior.setPointSizeF(maior.pointSizeF() * 1.3);
    mBotaoAumentaFonte->setFont(maior);
    connect(mBotaoAumentaFonte, &QToolButton::clicked, this, &TMenuPrincipal::mBotaoAumentaFonteClick);
    linha->addWidget(mBotaoAumentaFonte);

    mBotaoDiminuiFonte = new QToolButton(mCabecalho);
    mBotaoDiminuiFonte->setObjectName(QStringLiteral("mBotaoDiminuiFonte"));
    mBotaoDiminuiFonte->setText(QStringLiteral("A"));
    mBotaoDiminuiFonte->setToolTip(QStringLiteral("Diminui o tamanho das letras"));
    mBotaoDiminuiFonte->setAutoRaise(true);
    QFont menor = mBotaoDiminuiFonte->font();
    menor.setPointSizeF(menor.pointSizeF() * 0.85);
    mBotaoDiminuiFonte->setFont(menor);
    connect(mBotaoDiminuiFonte, &QToolButton::clicked, this, &TMenuPrincipal::mBotaoDiminuiFonteClick);
    linha->addWidget(mBotaoDiminuiFonte);

    linha->addSpacing(12);
    // A label, not a button: a company name may hold "&", shown as it is.
    mTelaPrincipalNomeDaEmpresa = new QLabel(RotuloSemEmpresa, mCabecalho);
    mTelaPrincipalNomeDaEmpresa->setObjectName(QStringLiteral("mTelaPrincipalNomeDaEmpresa"));
    mTelaPrincipalNomeDaEmpresa->setTextFormat(Qt::PlainText);
    mTelaPrincipalNomeDaEmpresa->setCursor(Qt::PointingHandCursor);
    QFont destaque = mTelaPrincipalNomeDaEmpresa->font();
    destaque.setBold(true);
    mTelaPrincipalNomeDaEmpresa->setFont(destaque);
    // QLabel has no click signal, so the click is caught in eventFilter.
    mTelaPrincipalNomeDaEmpresa->installEventFilter(this);
    linha->addWidget(mTelaPrincipalNomeDaEmpresa);
    linha->addSpacing(5);

    mDataAtual = new QLabel(mCabecalho);
    mDataAtual->setObjectName(QStringLiteral("mDataAtual"));
    mDataAtual->setTextFormat(Qt::PlainText);
    linha->addWidget(mDataAtual);
}

// Builds the menu bar and the quick-access menu from the entry lists. A font size that is not
// positive leaves the default font in place.
void TMenuPrincipal::CriaMenus() {
    const int fonteDoMenu = TamanhoDaFonteDoMenu(AlturaDaTela(this));
    if (fonteDoMenu > 0) {
        QFont fonte = menuBar()->font();
        fonte.setPointSize(fonteDoMenu);
        menuBar()->setFont(fonte);
    }
    for (const TEntradaDoMenu& entrada : EntradasDoMenuPrincipal()) {
        QMenu* menu = menuBar()->addMenu(entrada.rotulo);
        PreencheMenu(menu, entrada.entradas);
    }
    if (fonteDoMenu > 0) {
        // PreencheMenu has gathered the submenus in this list as well, so they get the font too.
        for (QMenu* menu : std::as_const(mMenus)) {
            QFont fonte = menu->font();
            fonte.setPointSize(fonteDoMenu);
            menu->setFont(fonte);
        }
    }

    // "&Janelas": the open screens, the one in front ticked; choosing one brings it to the
    // front. Filled each time it drops down.
    mMenuJanelas = new QMenu(QStringLiteral("&Janelas"), this);
    mMenuJanelas->setObjectName(QStringLiteral("mMenuJanelas"));
    const QList<QAction*> menus = menuBar()->actions();
    // Goes in before the last menu of the bar: A, B, C becomes A, B, "&Janelas", C. A null
    // position appends it to an empty bar.
    menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.last(), mMenuJanelas);
    connect(mMenuJanelas, &QMenu::aboutToShow, this, &TMenuPrincipal::PreencheJanelas);

    mMenuAcessoRapido = new QMenu(this);
    mMenuAcessoRapido->setObjectName(QStringLiteral("mMenuAcessoRapido"));
    PreencheMenu(mMenuAcessoRapido, EntradasDoAcessoRapido());
    mBotaoAcessoRapido->setMenu(mMenuAcessoRapido);
}

// Calls itself for submenus and records each menu in mMenus and each action with an id in mAcoes,
// from which AtualizaAcoes later finds it.
void TMenuPrincipal::PreencheMenu(QMenu* menu, const QList<TEntradaDoMenu>& entradas) {
    mMenus << menu;
    for (const TEntradaDoMenu& entrada : entradas) {
        switch (entrada.tipo) {
        case TEntradaDoMenu::Tipo::Separador:
            menu->addSeparator();
            break;
        case TEntradaDoMenu::Tipo::Submenu:
            PreencheMenu(menu->addMenu(entrada.rotulo), entrada.entradas);
            break;
        case TEntradaDoMenu::Tipo::Item: {
            QAction* acao = menu->addAction(entrada.rotulo);
            acao->setData(entrada.id);
            // An entry without an id has nothing to run: it stays as a disabled line and is not
            // connected.
            if (entrada.id.isEmpty()) {
                acao->setEnabled(false);
                break;
            }
            acao->setObjectName(entrada.id);
            mAcoes.insert(entrada.id, acao);
            // A copy, because the connection outlives the entry list this loop walks over.
            const QString id = entrada.id;
            connect(acao, &QAction::triggered, this, [this, id] { ExecutaItem(id); });
            // Sets the state for screens registered before the menu was built; later ones come
            // through the signal.
            AtualizaAcoes(id);
            break;
        }
        }
    }
}

void TMenuPrincipal::PreencheJanelas() {
    mMenuJanelas->clear();
    // Creation order keeps a screen's number from changing when another one comes to the front.
    const QList<QMdiSubWindow*> janelas = mAreaDeTelas->subWindowList(QMdiArea::CreationOrder);
    QMdiSubWindow* ativa = mAreaDeTelas->activeSubWindow();
    int numero = 0;
    for (QMdiSubWindow* janela : janelas) {
        const QWidget* tela = janela->widget();
        // Skipped before counting, so the visible screens are numbered without gaps.
        if (!tela || !janela->isVisible())
            continue;
        QString titulo = tela->windowTitle();
        ++numero;
        // "&" of a title is shown as it is; the number is the shortcut.
        titulo.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Only 1 to 9 get a shortcut, since a mnemonic is a single character. The third screen,
        // titled "A & B", becomes "&3 A && B"; the tenth starts with a plain "10".
        QAction* acao = mMenuJanelas->addAction(
            (numero < 10 ? QStringLiteral("&%1 ").arg(numero) : QStringLiteral("%1 ").arg(numero)) + titulo);
        acao->setCheckable(true);
        acao->setChecked(janela == ativa);
        // The screen may be freed between filling the menu and the choice; the QPointer then reads
        // as null and nothing happens.
        const QPointer<QMdiSubWindow> alvo(janela);
        connect(acao, &QAction::triggered, this, [this, alvo] {
            if (alvo)
                TrazParaFrente(alvo);
        });
    }
    if (numero == 0)
        mMenuJanelas->addAction(TextoSemJanelas)->setEnabled(false);
}

// Activates the frame and hands the keyboard to the control that last had the focus inside the
// screen, or to the screen itself when there is none or it is not visible.
void TMenuPrincipal::TrazParaFrente(QMdiSubWindow* janela) {
    mAreaDeTelas->setActiveSubWindow(janela);
    janela->raise();
    if (QWidget* tela = janela->widget()) {
        QWidget* foco = tela->focusWidget();
        if (foco && foco->isVisible())
            foco->setFocus(Qt::ActiveWindowFocusReason);
        else
            tela->setFocus(Qt::ActiveWindowFocusReason);
    }
}

void TMenuPrincipal::AtualizaAcoes(const QString& id) {
    // Leaving the program needs no screen, so its item does not depend on the registry.
    const bool habilitada = id == IdDoMenu::Sair || RegistroDeTelas().Registrada(id);
    // The same id can stand in the menu bar and in the quick-access menu, so all its actions are
    // updated.
    const QList<QAction*> acoes = mAcoes.values(id);
    for (QAction* acao : acoes)
        acao->setEnabled(habilitada);
}

void TMenuPrincipal::Mostra() {
    if (mMaximizada)
        showMaximized();
    else
        show();
}

void TMenuPrincipal::showEvent(QShowEvent* evento) {
    QMainWindow::showEvent(evento);
    // Show events come again whenever the window is hidden and shown; the flag keeps login and
    // company choice to the first one.
    if (mJaMostrada)
        return;
    mJaMostrada = true;
    // After the window has appeared, like the login window over it.
    QTimer::singleShot(0, this, &TMenuPrincipal::FormShow);
}

void TMenuPrincipal::FormShow() {
    bool falhou = false;
    if (GanchoDoLogin) {
        // Counts as failed until the hook returns: an exception skips the reset below and
        // MostraErros swallows it, leaving the flag set.
        falhou = true;
        MostraErros([&] {
            GanchoDoLogin();
            falhou = false;
        });
    }
    // A login that ended without a user closes the window, and with it the program. Without a
    // hook, the user's name alone decides.
    if (falhou || SessaoAtual().NomeDoUsuario == TSessaoAtual::SemUsuario) {
        close();
        return;
    }
    // Stays false if the stored state cannot be read, and the update check is then left out.
    bool verifica = false;
    MostraErros([&] {
        TEstadoDaMaquina estado;
        verifica = VerificaUltimaExecucao(estado, DataDeHoje());
    });
    if (verifica && GanchoDaVerificacaoDeAtualizacao)
        MostraErros([] { GanchoDaVerificacaoDeAtualizacao(); });
    if (!isVisible())
        return; // the check installed a new build and closed the program
    AjustaCabecalho();
    AbreEscolhaDaEmpresa();
}

// Closes the screens first, records the window state for the next start and clears the user. The
// confirmation belongs to mSairClick, so none is asked here.
void TMenuPrincipal::closeEvent(QCloseEvent* evento) {
    FechaTodosForms();
    TEstadoDaMaquina().GravaJanelaMaximizada(isMaximized());
    SessaoAtual().NomeDoUsuario = TSessaoAtual::SemUsuario;
    evento->accept();
    // Ends the event loop explicitly, without depending on this being the last window open.
    QCoreApplication::quit();
}

bool TMenuPrincipal::eventFilter(QObject* objeto, QEvent* evento) {
    // The event type is tested before the cast, which is valid only for mouse events.
    if (objeto == mTelaPrincipalNomeDaEmpresa && evento->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(evento)->button() == Qt::LeftButton) {
        mTelaPrincipalNomeDaEmpresaClick();
        return true;
    }
    return QMainWindow::eventFilter(objeto, evento);
}

// Closes the screens in the document area and then the loose windows, sparing the main window and
// the home screen. Both loops walk over a list taken beforehand, since closing changes what is
// open.
void TMenuPrincipal::FechaTodosForms() {
    const QList<QMdiSubWindow*> janelas = mAreaDeTelas->subWindowList();
    for (QMdiSubWindow* janela : janelas) {
        const QWidget* tela = janela->widget();
        if (tela && tela->objectName() == NomeDaTelaPrincipal2)
            continue;
        janela->close();
    }
    const QList<QWidget*> soltas = QApplication::topLevelWidgets();
    for (QWidget* w : soltas) {
        if (w == this || !w->isVisible() || w->objectName() == NomeDaTelaPrincipal2)
            continue;
        const Qt::WindowType tipo = w->windowType();
        // Open menus and tooltips are top-level widgets too, but they are not screens.
        if (tipo == Qt::Popup || tipo == Qt::ToolTip || tipo == Qt::Desktop)
            continue;
        w->close();
    }
}

void TMenuPrincipal::AjustaCabecalho() {
    // The working date: today until "Muda Data" changes it.
    const QDate trabalho = SessaoAtual().DataDeTrabalho;
    mDataAtual->setText(TextoDaDataDoCabecalho(trabalho.isValid() ? trabalho : DataDeHoje()));
    // Applies the current state again, so the strip's colour is taken afresh from the window's
    // palette.
    DestacaCabecalho(mDestacado);
    setWindowTitle(Programa().Nome);
}

// Remembers the state for AjustaCabecalho. Unhighlighted, the strip takes the main window's own
// background colour.
void TMenuPrincipal::DestacaCabecalho(bool destacado) {
    mDestacado = destacado;
    QPalette paleta = mCabecalho->palette();
    paleta.setColor(QPalette::Window, destacado ? CorDaEscolhaDeEmpresa : palette().color(QPalette::Window));
    mCabecalho->setPalette(paleta);
}

// Hides the menu bar and the header buttons while a company is being chosen. Each call with true
// needs a later one with false, or the user is left without a menu. Calling it with false twice
// does no harm.
void TMenuPrincipal::ModoEscolhaDeEmpresa(bool ativo) {
    menuBar()->setVisible(!ativo);
    menuBar()->setEnabled(!ativo);
    mBotaoAcessoRapido->setVisible(!ativo);
    mBotaoAumentaFonte->setVisible(!ativo);
    mBotaoDiminuiFonte->setVisible(!ativo);
    DestacaCabecalho(ativo);
}

// Shows the chosen company in the header and ends the choice mode without waiting for the choice
// screen to be destroyed.
void TMenuPrincipal::MostraEmpresa(const QString& nomeDaEmpresa) {
    mTelaPrincipalNomeDaEmpresa->setText(NomeProprio(nomeDaEmpresa) + QStringLiteral("  ") + Marcador);
    ModoEscolhaDeEmpresa(false);
    AjustaCabecalho();
}

// Returns nullptr when there is no factory, when the factory throws or when it gives no screen.
// Otherwise the screen belongs to its frame and is freed on closing, so the caller must not delete
// it.
QWidget* TMenuPrincipal::AbreTela(const TFabricaDeTela& fabrica, const TItemDoMenu& item) {
    if (!fabrica)
        return nullptr;
    QWidget* tela = nullptr;
    MostraErros([&] { tela = fabrica(item); });
    if (!tela)
        return nullptr;
    tela->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* janela = mAreaDeTelas->addSubWindow(tela);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // A screen that closes (and frees) itself takes its frame with it. Queued, so a frame
    // already being destroyed (which destroys the screen) is never called back.
    connect(tela, &QObject::destroyed, janela, &QMdiSubWindow::close, Qt::QueuedConnection);
    // Shown at its final size at once and put in front with the focus, whichever screen
    // opened it: a later resize would move the controls under the first click, and keys
    // must never reach the screen behind.
    const auto* basica = qobject_cast<const TFormBasico*>(tela);
    // A screen that is not a TFormBasico opens maximized; a TFormBasico decides for itself.
    if (!basica || basica->Maximizada())
        janela->showMaximized();
    else
        janela->show();
    // A screen may close itself while it is being shown; it must not then be given the focus.
    if (!janela->isHidden() && !tela->isHidden())
        TrazParaFrente(janela);
    return tela;
}

// An unknown id is ignored. Level 0 opens without a permission check, and an item with no
// registered factory ends in AbreTela without opening anything.
void TMenuPrincipal::ExecutaItem(const QString& id) {
    if (id == IdDoMenu::Sair) {
        mSairClick();
        return;
    }
    if (id == IdDoMenu::EmpresaEscolhe) {
        AbreEscolhaDaEmpresa();
        return;
    }
    const TItemDoMenu* item = ItemDoMenu(id);
    if (!item)
        return;
    if (item->nivel > 0 && !TemPermissao(item->nivel, QStringLiteral("SEM BIP")))
        return;
    AbreTela(RegistroDeTelas().Fabrica(id), *item);
}

void TMenuPrincipal::AbreEscolhaDaEmpresa() {
    const TFabricaDeTela fabrica = RegistroDeTelas().Fabrica(IdDoMenu::EmpresaEscolhe);
    // Tested before anything is closed, so the open screens survive when the choice is not
    // available.
    if (!fabrica)
        return;
    FechaTodosForms();
    ModoEscolhaDeEmpresa(true);
    QWidget* tela = AbreTela(fabrica, *ItemDoMenu(IdDoMenu::EmpresaEscolhe));
    if (!tela) {
        // A modal choice has ended already, or it could not open.
        ModoEscolhaDeEmpresa(false);
        return;
    }
    // Brings the menu back however the screen ends, by a choice, by cancelling or by being closed
    // from elsewhere.
    connect(tela, &QObject::destroyed, this, [this] { ModoEscolhaDeEmpresa(false); });
}

// Also called by the home screen when its company name is clicked.
void TMenuPrincipal::mTelaPrincipalNomeDaEmpresaClick() {
    AbreEscolhaDaEmpresa();
}

void TMenuPrincipal::mSairClick() {
    if (Pergunta(TextoSair, QStringLiteral("S")) == QLatin1String("S"))
        close();
}

// A positive step enlarges the letters and a negative one reduces them; a failure to change them
// becomes a message.
void TMenuPrincipal::MudaFonte(int passo) {
    MostraErros([passo] { MudaTamanhoDaFonte(passo); });
}

void TMenuPrincipal::mBotaoAumentaFonteClick() {
    MudaFonte(+1);
}
void TMenuPrincipal::mBotaoDiminuiFonteClick() {
    MudaFonte(-1);
}

/*
 * Runs a full-screen login dialog with a clock, a wallpaper and fields for name, password and
 * working date. Executa shows it modally; the first showEvent leads to FormShow, which starts the
 * timer and the login logic in mLogin, then fills the date and loads the wallpaper. Enter moves
 * through the fields and finally calls mBotaoOkClick, which lets mLogin decide whether to accept,
 * end or ask again. Both accept() and reject() pass through done(), where mLogin.Fecha() can still
 * turn the result into a rejection. Nothing is in a layout: PosicionaCampos places all the widgets
 * and runs again on each resize and clock tick.
 */
#include "system/screens/EscolhaDoUsuario.h"

#include "common/Erro.h"
#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "sessao/ClssPrograma.h"
#include "sessao/SessaoAtual.h"
#include "ui/Dialogos.h"
#include "ui/RepasseDeTeclas.h"

#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontDatabase>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

namespace {

// Top and bottom colours of the background gradient; halfway down they blend to about (65, 73,
// 131). The login title repeats the first colour in its own style sheet, so changing it here does
// not change the title.
const QColor CorDeFundo1(105, 106, 172);
const QColor CorDeFundo2(25, 40, 90);

// Plain text format keeps Qt from interpreting a label's contents as rich text.
QLabel* Rotulo(const QString& texto, QWidget* pai, const QString& nome) {
    auto* r = new QLabel(texto, pai);
    r->setObjectName(nome);
    r->setTextFormat(Qt::PlainText);
    return r;
}

// Starts from the widget's current font, so only the size and weight change and the family is
// kept.
void FonteDe(QWidget* w, int pontos, bool negrito) {
    QFont f = w->font();
    f.setPointSize(pontos);
    f.setBold(negrito);
    w->setFont(f);
}

// Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter; both must count.
bool EhEnter(const QKeyEvent* tecla) {
    return tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
}

} // namespace

// Creates all the widgets and connections but leaves the login itself to FormShow. The name,
// password and date fields are children of the dialog, not of the panel drawn behind them, so
// their positions are in dialog coordinates.
TEscolhaDoUsuario::TEscolhaDoUsuario(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EscolhaDoUsuario"));
    setWindowTitle(QStringLiteral("Login"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    setMinimumSize(LarguraMinima, AlturaMinima);
    setAcceptDrops(true);
    // Gives mLogin a way to ask whether a font family is installed, answered from Qt's font
    // database.
    mLogin.FonteInstalada = [](const QString& fonte) { return QFontDatabase::families().contains(fonte); };

    mLogo = Rotulo(QStringLiteral("Tesora"), this, QStringLiteral("mLogo"));
    mLogo->setToolTip(Programa().Nome);
    mLogo->setStyleSheet(QStringLiteral("color: white;"));
    FonteDe(mLogo, 28, true);

    mPainelIdentificacao = new QFrame(this);
    mPainelIdentificacao->setObjectName(QStringLiteral("mPainelIdentificacao"));
    mPainelIdentificacao->setStyleSheet(QStringLiteral(
        "#mPainelIdentificacao { background-color: rgba(255, 255, 255, 225); border-radius: 12px; }"));
    // Stays hidden until FormShow has started the login successfully.
    mPainelIdentificacao->hide();

    mTituloLogin = Rotulo(QStringLiteral("Login"), mPainelIdentificacao, QStringLiteral("mTituloLogin"));
    FonteDe(mTituloLogin, 20, true);
    mTituloLogin->setStyleSheet(QStringLiteral("color: rgb(105, 106, 172);"));
    mTitulo =
        Rotulo(QStringLiteral("Identificação do Usuário"), mPainelIdentificacao, QStringLiteral("mTitulo"));
    FonteDe(mTitulo, 12, true);
    mSubtitulo = Rotulo(QStringLiteral("Escolha o usuário para uso do programa."), mPainelIdentificacao,
                        QStringLiteral("mSubtitulo"));

    mNome = new QLineEdit(this);
    mNome->setObjectName(QStringLiteral("mNome"));
    mNome->setToolTip(QStringLiteral("Nome do usuário"));
    // Names are typed in capitals.
    connect(mNome, &QLineEdit::textEdited, this, [this](const QString& texto) {
        const QString maiusculas = texto.toUpper();
        if (maiusculas == texto)
            return;
        // setText() moves the cursor to the end, so its position is saved and put back to allow
        // editing in the middle of a name. It does not emit textEdited, so this handler does not
        // call itself again.
        const int cursor = mNome->cursorPosition();
        mNome->setText(maiusculas);
        mNome->setCursorPosition(cursor);
    });

    mSenha = new QLineEdit(this);
    mSenha->setObjectName(QStringLiteral("mSenha"));
    mSenha->setToolTip(QStringLiteral("Senha"));
    mSenha->setEchoMode(QLineEdit::Password);

    mDataAtual = new QDateEdit(this);
    mDataAtual->setObjectName(QStringLiteral("mDataAtual"));
    mDataAtual->setToolTip(QStringLiteral("Data do lançamento"));
    mDataAtual->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    mDataAtual->setCalendarPopup(true);
    mDataAtual->setLocale(LocaleBR());

    mRotuloNome = Rotulo(QStringLiteral("Nome"), this, QStringLiteral("mRotuloNome"));
    mRotuloSenha = Rotulo(QStringLiteral("Senha"), this, QStringLiteral("mRotuloSenha"));
    mRotuloData = Rotulo(QStringLiteral("Data Atual"), this, QStringLiteral("mRotuloData"));

    mBotaoOk = new QPushButton(QStringLiteral("Ok"), this);
    mBotaoOk->setObjectName(QStringLiteral("mBotaoOk"));
    mBotaoOk->setToolTip(QStringLiteral("Clique para confirmar"));
    connect(mBotaoOk, &QPushButton::clicked, this, &TEscolhaDoUsuario::mBotaoOkClick);

    for (QWidget* w : std::initializer_list<QWidget*>{mNome, mSenha, mDataAtual, mRotuloNome, mRotuloSenha,
                                                      mRotuloData, mBotaoOk})
        FonteDe(w, 11, false);
    // The event filter sees the keys of these three fields before they do, which is how Enter
    // moves on instead of reaching the dialog's own handling.
    for (QWidget* w : std::initializer_list<QWidget*>{mNome, mSenha, mDataAtual})
        w->installEventFilter(this);
    setTabOrder(mNome, mSenha);
    setTabOrder(mSenha, mDataAtual);
    setTabOrder(mDataAtual, mBotaoOk);

    mSair = new QToolButton(this);
    mSair->setObjectName(QStringLiteral("mSair"));
    mSair->setText(QStringLiteral("&Sair"));
    mSair->setToolTip(QStringLiteral("Fecha o programa"));
    mSair->setIcon(QIcon::fromTheme(QStringLiteral("application-exit"),
                                    style()->standardIcon(QStyle::SP_DialogCloseButton)));
    mSair->setIconSize(QSize(32, 32));
    mSair->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    mSair->setAutoRaise(true);
    // Without focus the button stays out of the tab order, and clicking it does not take the focus
    // from the field being edited.
    mSair->setFocusPolicy(Qt::NoFocus);
    mSair->setStyleSheet(QStringLiteral("QToolButton { color: white; }"));
    FonteDe(mSair, 11, true);
    connect(mSair, &QToolButton::clicked, this, &TEscolhaDoUsuario::mSairClick);

    // The calculator is offered only when the program has one.
    mCalculadora = new QToolButton(this);
    mCalculadora->setObjectName(QStringLiteral("mCalculadora"));
    mCalculadora->setText(QStringLiteral("&Calculadora"));
    mCalculadora->setToolTip(QStringLiteral("Calculadora CalvexCalc"));
    mCalculadora->setIcon(QIcon::fromTheme(QStringLiteral("accessories-calculator"),
                                           style()->standardIcon(QStyle::SP_ComputerIcon)));
    mCalculadora->setIconSize(QSize(32, 32));
    mCalculadora->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    mCalculadora->setAutoRaise(true);
    mCalculadora->setFocusPolicy(Qt::NoFocus);
    mCalculadora->setStyleSheet(QStringLiteral("QToolButton { color: white; }"));
    FonteDe(mCalculadora, 11, true);
    mCalculadora->setVisible(TemCalculadora());
    connect(mCalculadora, &QToolButton::clicked, this, &TEscolhaDoUsuario::mCalculadoraClick);
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(f10, &QShortcut::activated, this, &TEscolhaDoUsuario::mCalculadoraClick);

    // The clock: the time over its shadow, the day below.
    mHoraSombra = Rotulo(QString(), this, QStringLiteral("mHoraSombra"));
    mHoraSombra->setStyleSheet(QStringLiteral("color: rgba(0, 0, 0, 150);"));
    FonteDe(mHoraSombra, 54, false);
    mHora = Rotulo(QString(), this, QStringLiteral("mHora"));
    mHora->setStyleSheet(QStringLiteral("color: white;"));
    FonteDe(mHora, 54, false);
    mDia = Rotulo(QString(), this, QStringLiteral("mDia"));
    mDia->setStyleSheet(QStringLiteral("color: white;"));
    FonteDe(mDia, 16, false);

    mRelogio = new QTimer(this);
    // Only the interval is set here; FormShow starts the timer and done() stops it.
    mRelogio->setInterval(IntervaloDoRelogio);
    connect(mRelogio, &QTimer::timeout, this, &TEscolhaDoUsuario::AtualizaRelogio);

    mMenuDireito = new QMenu(this);
    mMenuDireito->setObjectName(QStringLiteral("mMenuDireito"));
    QMenu* papel = mMenuDireito->addMenu(QStringLiteral("Papel de Parede"));
    mPapelOriginal = papel->addAction(QStringLiteral("Original"));
    connect(mPapelOriginal, &QAction::triggered, this, &TEscolhaDoUsuario::mPapelOriginalClick);
    mMenuCalculadora = mMenuDireito->addAction(QStringLiteral("&Calculadora"));
    mMenuCalculadora->setVisible(TemCalculadora());
    connect(mMenuCalculadora, &QAction::triggered, this, &TEscolhaDoUsuario::mCalculadoraClick);

    // No wallpaper until FormShow reads the stored choice, so the first paint has only the
    // gradient.
    mNomeArquivoPapelParede = SemPapelDeParede;
    // Must come after every widget has been created, because it also runs PosicionaCampos, which
    // uses the fields, buttons, panel and labels.
    AtualizaRelogio();
}

TEscolhaDoUsuario::~TEscolhaDoUsuario() = default;

// Returns true only if the dialog was accepted and the session holds a user name. The dialog lives
// in a unique_ptr so that after a successful login with a parent it can be handed over whole to
// TRepasseDeTeclas; otherwise it is destroyed on return.
bool TEscolhaDoUsuario::Executa(QWidget* pai) {
    auto janela = std::make_unique<TEscolhaDoUsuario>(pai);
    // The whole screen also where no window manager honours the full-screen state.
    const QScreen* tela = pai && pai->screen() ? pai->screen() : QGuiApplication::primaryScreen();
    // Qt may have no primary screen to offer, in which case the geometry is left to the
    // full-screen state.
    if (tela)
        janela->setGeometry(tela->geometry());
    janela->setWindowState(janela->windowState() | Qt::WindowFullScreen);
    // Evaluated before the move below, since janela no longer holds the dialog afterwards.
    const bool entrou =
        janela->exec() == QDialog::Accepted && SessaoAtual().NomeDoUsuario != TSessaoAtual::SemUsuario;
    // Keys typed while the password was being checked belong to the window that follows.
    if (entrou && pai)
        TRepasseDeTeclas::Repassa(std::move(janela), pai->window());
    return entrou;
}

// Without an AM/PM mark in the format, Qt gives 24-hour time with leading zeros, such as "09:05"
// or "21:30".
QString TEscolhaDoUsuario::TextoDaHora(const QDateTime& momento) {
    return momento.time().toString(QStringLiteral("hh:mm"));
}

// The quotes keep the word "de" literal; unquoted, its d would be replaced by the day number.
QString TEscolhaDoUsuario::TextoDoDia(const QDateTime& momento) {
    return LocaleBR().toString(momento.date(), QStringLiteral("dddd, d 'de' MMMM"));
}

// Resizes the labels to their new texts before repositioning, because the clock is placed upwards
// from the bottom edge by label height. The shadow copies the text of mHora so both show the same
// minute.
void TEscolhaDoUsuario::AtualizaRelogio() {
    const QDateTime agora = Agora();
    mHora->setText(TextoDaHora(agora));
    mHoraSombra->setText(mHora->text());
    mDia->setText(TextoDoDia(agora));
    for (QLabel* l : {mHora, mHoraSombra, mDia})
        l->adjustSize();
    PosicionaCampos();
}

void TEscolhaDoUsuario::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // Qt can send more than one show event to the same window, and the login must start only once.
    if (mMostrada)
        return;
    mMostrada = true;
    FormShow();
}

// Starts the login and fills the screen once it has succeeded. If Inicia() fails, the panel stays
// hidden and no date or wallpaper is loaded.
void TEscolhaDoUsuario::FormShow() {
    AtualizaRelogio();
    mRelogio->start();
    // exec() enters its event loop only after the show has returned, so the queued rejection is
    // handled inside that loop and can end it.
    if (!mLogin.Inicia()) {
        // Closed once the window has finished showing.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    mDataAtual->setDate(SessaoAtual().DataDeTrabalho);
    mNomeArquivoPapelParede = PapelDeParedeDoLogin();
    CarregaPapelDeParede(TMomentoDoAjuste::AoMostrar);
    mPainelIdentificacao->show();
    PosicionaCampos();
    mNome->setFocus();
}

// Computes every position from the current window size, so it can be called at any time after
// construction and gives the same result for the same size and texts. The three fields share the
// left edge x and are spaced EntreCampos apart downwards from y.
void TEscolhaDoUsuario::PosicionaCampos() {
    const int w = width(), h = height();
    const int alturaDoCampo = std::max(mNome->sizeHint().height(), 24);
    const int x = (w - LarguraDosCampos) / 2;
    const int y = h / 2 - AcimaDoMeio;
    const QList<QPair<QWidget*, QLabel*>> campos = {
        {mNome, mRotuloNome}, {mSenha, mRotuloSenha}, {mDataAtual, mRotuloData}};
    for (int i = 0; i < campos.size(); ++i) {
        QWidget* campo = campos[i].first;
        QLabel* rotulo = campos[i].second;
        const int topo = y + i * EntreCampos;
        // The date needs only its own width, at least 130 pixels, while name and password take the
        // full field width.
        const int largura =
            campo == mDataAtual ? std::max(mDataAtual->sizeHint().width(), 130) : LarguraDosCampos;
        campo->setGeometry(x, topo, largura, alturaDoCampo);
        rotulo->adjustSize();
        rotulo->move(x - RotuloAEsquerda, topo + (alturaDoCampo - rotulo->height()) / 2);
    }
    const QSize botao = mBotaoOk->sizeHint().expandedTo(QSize(90, alturaDoCampo + 4));
    // Aligns the button's right edge with that of the name and password fields, in the fourth row
    // plus 12 pixels.
    mBotaoOk->setGeometry(x + LarguraDosCampos - botao.width(), y + 3 * EntreCampos + 12, botao.width(),
                          botao.height());

    // The identification panel, centred, holds the titles above the fields.
    const int larguraDoPainel = 460;
    // The panel starts 110 pixels above the first field to make room for the titles, and its
    // height follows the button's bottom edge. In a window 1920 wide its left edge is at (1920 -
    // 460) / 2 = 730.
    const int topoDoPainel = y - 110;
    const int alturaDoPainel = mBotaoOk->geometry().bottom() + 24 - topoDoPainel;
    mPainelIdentificacao->setGeometry((w - larguraDoPainel) / 2, topoDoPainel, larguraDoPainel,
                                      alturaDoPainel);
    for (QLabel* l : {mTituloLogin, mTitulo, mSubtitulo})
        l->adjustSize();
    // The titles are children of the panel, so these positions count from its corner, each title
    // below the previous one.
    mTituloLogin->move(24, 12);
    mTitulo->move(24, mTituloLogin->geometry().bottom() + 6);
    mSubtitulo->move(24, mTitulo->geometry().bottom() + 2);
    // The panel is a sibling of the fields and would cover those below it in the stacking order,
    // so it goes to the bottom.
    mPainelIdentificacao->lower();

    mLogo->adjustSize();
    mLogo->move(32, 24);

    // Clock at the bottom left, its shadow a little lower and to the right.
    const int margem = 32;
    mDia->move(margem, h - margem - mDia->height());
    mHora->move(margem, mDia->y() - mHora->height());
    mHoraSombra->move(mHora->x() + 3, mHora->y() + 3);
    mHoraSombra->stackUnder(mHora);

    // Exit and calculator at the bottom right.
    mSair->adjustSize();
    mCalculadora->adjustSize();
    // Works leftwards from the margin: at a width of 1920 the exit button ends at 1888, and the
    // calculator ends 16 pixels to its left. The calculator is placed even while hidden.
    int direita = w - margem;
    mSair->move(direita - mSair->width(), h - margem - mSair->height());
    direita = mSair->x() - 16;
    mCalculadora->move(direita - mCalculadora->width(), h - margem - mCalculadora->height());
}

// The wallpaper fit depends on the window size, so it is recalculated here, but only when a
// picture is loaded.
void TEscolhaDoUsuario::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    if (!mPapel.isNull())
        mAjuste = AjustaPapelDeParedeDoLogin(mPapel.size(), size(), TMomentoDoAjuste::AoRedimensionar);
    PosicionaCampos();
}

// Paints the gradient first, so it shows wherever the picture does not reach and through its
// transparent parts. mAjuste is used only with a loaded picture. A repeated picture keeps its own
// size, while any other style is scaled to the calculated area.
void TEscolhaDoUsuario::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient fundo(0, 0, 0, height());
    fundo.setColorAt(0, CorDeFundo1);
    fundo.setColorAt(1, CorDeFundo2);
    p.fillRect(rect(), fundo);
    if (mPapel.isNull())
        return;
    const QRect area(QPoint(0, 0), mAjuste.controle);
    if (mAjuste.estilo == TEstiloDoPapel::Repetir)
        p.drawTiledPixmap(area, mPapel);
    else
        p.drawPixmap(area, mPapel);
}

// Clears the old picture first, so a missing or unreadable file leaves mPapel null and paintEvent
// shows only the gradient. The moment is passed on to the fit calculation, and update() requests
// the repaint.
void TEscolhaDoUsuario::CarregaPapelDeParede(TMomentoDoAjuste momento) {
    mPapel = QPixmap();
    // A file that no longer exists is silently not loaded.
    if (mNomeArquivoPapelParede != SemPapelDeParede && QFile::exists(mNomeArquivoPapelParede))
        mPapel.load(mNomeArquivoPapelParede);
    if (!mPapel.isNull())
        mAjuste = AjustaPapelDeParedeDoLogin(mPapel.size(), size(), momento);
    update();
}

// Takes exactly one image as the new wallpaper; an empty list gets the same message as several
// files. The count must be tested first, because first() needs a non-empty list. Both refusals
// leave the current wallpaper and the stored choice untouched.
void TEscolhaDoUsuario::SoltaArquivos(const QStringList& arquivos) {
    if (arquivos.size() != 1) {
        MostraMensagem(MensagemUmaImagemPorVez);
        return;
    }
    if (!EhImagem(arquivos.first())) {
        MostraMensagem(MensagemTipoDeImagem);
        return;
    }
    mNomeArquivoPapelParede = arquivos.first();
    GravaPapelDeParedeDoLogin(mNomeArquivoPapelParede);
    CarregaPapelDeParede(TMomentoDoAjuste::AoSoltar);
}

// Accepts any drag carrying URLs; the number and type of files are judged only on the drop, where
// a message can explain a refusal.
void TEscolhaDoUsuario::dragEnterEvent(QDragEnterEvent* evento) {
    if (evento->mimeData()->hasUrls())
        evento->acceptProposedAction();
}

void TEscolhaDoUsuario::dropEvent(QDropEvent* evento) {
    QStringList arquivos;
    const QList<QUrl> urls = evento->mimeData()->urls();
    // A URL that is not a local file gives an empty path but still counts as an entry in
    // SoltaArquivos.
    for (const QUrl& url : urls)
        arquivos << url.toLocalFile();
    evento->acceptProposedAction();
    SoltaArquivos(arquivos);
}

void TEscolhaDoUsuario::contextMenuEvent(QContextMenuEvent* evento) {
    // Checked again each time the menu opens, so the entry follows the calculator's current
    // availability.
    mMenuCalculadora->setVisible(TemCalculadora());
    mMenuDireito->popup(evento->globalPos());
}

// Stores the choice of no wallpaper and clears the loaded picture. With no file to load, the
// moment passed has no effect on the result.
void TEscolhaDoUsuario::mPapelOriginalClick() {
    mNomeArquivoPapelParede = SemPapelDeParede;
    GravaPapelDeParedeDoLogin(mNomeArquivoPapelParede);
    CarregaPapelDeParede(TMomentoDoAjuste::AoMostrar);
}

// Takes Enter from name to password, from password to date, and from date to the confirmation.
// Returning true consumes the key, so the dialog does not also press its default button.
bool TEscolhaDoUsuario::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        if (EhEnter(tecla)) {
            if (objeto == mNome) {
                mSenha->setFocus(Qt::TabFocusReason);
                return true;
            }
            if (objeto == mSenha) {
                mDataAtual->setFocus(Qt::TabFocusReason);
                return true;
            }
            if (objeto == mDataAtual) {
                mBotaoOkClick();
                return true;
            }
        }
    } else if (evento->type() == QEvent::FocusOut && objeto == mDataAtual) {
        // Leaving the date field writes it to the session at once. Enter in that field confirms
        // without leaving it, but mBotaoOkClick passes the date to mLogin itself.
        SessaoAtual().DataDeTrabalho = mDataAtual->date();
    }
    return QDialog::eventFilter(objeto, evento);
}

// Passes the fields to mLogin and acts on its answer. Once done() has marked the dialog as closed,
// further confirmations are ignored. A TErro shows its message and leaves the dialog open with the
// fields as they were.
void TEscolhaDoUsuario::mBotaoOkClick() {
    if (mFechada)
        return;
    // Taken before the call so that the Continua case can tell whether this attempt raised the
    // password count.
    const int senhasAntes = mLogin.TentativasDeSenha();
    TLogin::TResposta resposta = TLogin::TResposta::Continua;
    try {
        resposta = mLogin.Ok(mNome->text(), mSenha->text(), mDataAtual->date());
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        return;
    }
    switch (resposta) {
    case TLogin::TResposta::Entrou:
        accept();
        break;
    case TLogin::TResposta::Encerra:
        reject();
        break;
    case TLogin::TResposta::Continua: {
        // A count going from 1 to 2 sends the user back to the password, and an unchanged count to
        // the name. The text is selected so that typing replaces it.
        QLineEdit* campo = mLogin.TentativasDeSenha() > senhasAntes ? mSenha : mNome;
        campo->setFocus();
        campo->selectAll();
        break;
    }
    }
}

void TEscolhaDoUsuario::mSairClick() {
    // Clears the user before reject(), because that call runs done() and with it mLogin.Fecha().
    SessaoAtual().NomeDoUsuario = TSessaoAtual::SemUsuario;
    reject();
}

void TEscolhaDoUsuario::mCalculadoraClick() {
    AbreCalculadora();
}

// The closing work runs once, and the flag is set before mLogin.Fecha() so that a nested call
// skips it. When Fecha() returns true, even an accepted dialog ends as rejected, which makes
// Executa return false.
void TEscolhaDoUsuario::done(int resultado) {
    if (!mFechada) {
        mFechada = true;
        mRelogio->stop();
        // Nobody found: the refusal is shown and the program ends.
        if (mLogin.Fecha())
            resultado = QDialog::Rejected;
    }
    QDialog::done(resultado);
}

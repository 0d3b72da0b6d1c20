/*
 * Builds the desktop and keeps the wallpaper, the company labels and the stored values in step
 * with each other. The constructor creates the controls, reads the stored values and starts the
 * clock; the destructor writes the note pad and the picture's name back. The wallpaper lives in
 * mNomeDoPapelDeParede, mFigura and mModo, and AplicaAjuste turns picture and mode into the style
 * and size of the picture control. Posiciona places the other controls and runs again when a
 * label's text or the screen's size changes. Clicks on the labels arrive through eventFilter,
 * which also makes the screen follow the document area.
 */
#include "app/screens/FormPrincipal2.h"

#include "app/RegrasDaTelaPrincipal.h"
#include "app/screens/MenuPrincipal.h"
#include "common/Erro.h"
#include "common/Interacao.h"
#include "sessao/ClssPrograma.h"
#include "sessao/SessaoAtual.h"
#include "system/DMPrincipal.h"
#include "ui/Dialogos.h"

#include <QCalendarWidget>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QImageReader>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QUrl>

// The wallpaper's control: the picture stretched over it or tiled from its corner.
class TImagemDeFundo : public QWidget {
public:
    using QWidget::QWidget;
    // A null image is the "no picture" state: nothing is painted and the home screen's own colour
    // shows.
    QImage figura;
    TEstiloDoPapel estilo = TEstiloDoPapel::Esticar;

protected:
    // The control's size decides the result: stretching fills the whole rectangle without keeping
    // the picture's proportions, while tiling repeats it at its natural size. AplicaAjuste sets
    // both fields and the geometry, then asks for the repaint.
    void paintEvent(QPaintEvent*) override {
        if (figura.isNull())
            return;
        QPainter p(this);
        if (estilo == TEstiloDoPapel::Repetir)
            p.drawTiledPixmap(rect(), QPixmap::fromImage(figura));
        else
            p.drawImage(rect(), figura);
    }
};

namespace {
// Set by the constructor and cleared by the destructor; Mostra relies on it to create the screen
// only once.
TFormPrincipal2* gInstancia = nullptr;

constexpr int kMargem = 16;
const QColor kCorDeFundo(58, 84, 130);

// Reads a picture; throws TErro with the reader's text when it cannot.
QImage LeFigura(const QString& arquivo) {
    QImageReader leitor(arquivo);
    // Applies the orientation stored in the picture, so a photo taken with the camera turned
    // appears upright.
    leitor.setAutoTransform(true);
    QImage figura = leitor.read();
    if (figura.isNull())
        throw TErro(QStringLiteral("Erro: ") + leitor.errorString());
    return figura;
}

// Plain text keeps a company name or file path that looks like markup from being rendered as rich
// text.
QLabel* NovoRotulo(QWidget* pai, const QString& nome, const QString& texto = QString()) {
    auto* rotulo = new QLabel(texto, pai);
    rotulo->setObjectName(nome);
    rotulo->setTextFormat(Qt::PlainText);
    return rotulo;
}

void Colore(QWidget* w, const QColor& cor) {
    QPalette paleta = w->palette();
    paleta.setColor(QPalette::WindowText, cor);
    w->setPalette(paleta);
}
} // namespace

// The order matters: the stored values are shown only after the controls exist, because showing
// them ends in Posiciona, which touches nearly all of them through their pointers.
TFormPrincipal2::TFormPrincipal2(const QString& diretorio, QWidget* parent) : TFormBasico(parent) {
    setObjectName(NomeDoComponente);
    gInstancia = this;
    setAcceptDrops(true);
    // A click on the desktop gives it the keyboard, so F10 there opens the calculator.
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, kCorDeFundo);
    setPalette(paleta);
    Corpo()->hide(); // the home screen places its controls itself

    mPapelDeParede = new TImagemDeFundo(this);
    mPapelDeParede->setObjectName(QStringLiteral("mPapelDeParede"));
    // Clicks over the picture pass through to the home screen, which handles the focus and the
    // quick-access menu.
    mPapelDeParede->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Clock: shadow, frame and panel; the panel is centred, the frame 3 pixels further
    // left and the shadow 12 pixels further right.
    mSombraRelogio = NovoRotulo(this, QStringLiteral("mSombraRelogio"));
    mSombraRelogio->setAutoFillBackground(true);
    QPalette sombra = mSombraRelogio->palette();
    // Black at an alpha of 70 out of 255, so the background stays visible through the shadow.
    sombra.setColor(QPalette::Window, QColor(0, 0, 0, 70));
    mSombraRelogio->setPalette(sombra);
    mMolduraRelogio = new QFrame(this);
    mMolduraRelogio->setObjectName(QStringLiteral("mMolduraRelogio"));
    mMolduraRelogio->setFrameShape(QFrame::Box);
    mMolduraRelogio->setLineWidth(2);
    mPainelRelogio = new QFrame(this);
    mPainelRelogio->setObjectName(QStringLiteral("mPainelRelogio"));
    mPainelRelogio->setFrameShape(QFrame::StyledPanel);
    mPainelRelogio->setAutoFillBackground(true);
    mRelogio = NovoRotulo(mPainelRelogio, QStringLiteral("mRelogio"));
    mRelogio->setAlignment(Qt::AlignCenter);
    QFont grande = mRelogio->font();
    grande.setPointSize(28);
    grande.setBold(true);
    mRelogio->setFont(grande);

    mCalendario = new QCalendarWidget(this);
    mCalendario->setObjectName(QStringLiteral("mCalendario"));
    mCalendario->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    mCalendario->setGridVisible(true);
    mCalendario->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);

    mLembretes01 = new QPlainTextEdit(this);
    mLembretes01->setObjectName(QStringLiteral("mLembretes01"));
    mLembretes01->setPlaceholderText(QStringLiteral("Lembretes"));

    mNomeEmpresaSombra = NovoRotulo(this, QStringLiteral("mNomeEmpresaSombra"));
    mNomeEmpresa = NovoRotulo(this, QStringLiteral("mNomeEmpresa"));
    QFont nome = mNomeEmpresa->font();
    nome.setPointSize(nome.pointSize() + 8);
    nome.setBold(true);
    mNomeEmpresa->setFont(nome);
    mNomeEmpresaSombra->setFont(nome);
    Colore(mNomeEmpresa, Qt::white);
    Colore(mNomeEmpresaSombra, QColor(20, 20, 20));
    mCpfCnpjEmpresa = NovoRotulo(this, QStringLiteral("mCpfCnpjEmpresa"));
    Colore(mCpfCnpjEmpresa, Qt::white);
    // The shadow sticks out 2 pixels beyond the name, so it takes clicks too; otherwise that edge
    // would not react.
    for (QLabel* rotulo : {mNomeEmpresa, mNomeEmpresaSombra}) {
        rotulo->setCursor(Qt::PointingHandCursor);
        rotulo->installEventFilter(this);
    }

    mNomeArquivoPapelParede = NovoRotulo(this, QStringLiteral("mNomeArquivoPapelParede"));
    Colore(mNomeArquivoPapelParede, QColor(220, 220, 220));

    mIconeAtualizacao = NovoRotulo(this, QStringLiteral("mIconeAtualizacao"));
    mIconeAtualizacao->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(64, 64));
    // The pixmap follows the label's size. Without this the resizing in eventFilter would change
    // the label's rectangle but not the drawing.
    mIconeAtualizacao->setScaledContents(true);
    mIconeAtualizacao->resize(40, 40);
    mIconeAtualizacao->setToolTip(DicaDaAtualizacao);
    mIconeAtualizacao->setCursor(Qt::PointingHandCursor);
    mIconeAtualizacao->installEventFilter(this);
    mNomeDoPrograma = NovoRotulo(this, QStringLiteral("mNomeDoPrograma"), Programa().Nome);
    Colore(mNomeDoPrograma, Qt::white);
    mNomeDoPrograma->setCursor(Qt::PointingHandCursor);
    mNomeDoPrograma->installEventFilter(this);

    // Stored values.
    TValoresDaTelaPrincipal valores(diretorio);
    valores.Le();
    // Kept so that the destructor can write to the same folder the values came from.
    mArquivoDeValores = valores.Arquivo();
    mLembretes01->setPlainText(valores.Lembretes);
    mNomeDoPapelDeParede = valores.PapelDeParede;
    MostraNomeDoPapelDeParede();
    MostraEmpresaNaTela(TextoSemEmpresa, QString());

    mTimerRelogio = new QTimer(this);
    mTimerRelogio->setInterval(1000);
    connect(mTimerRelogio, &QTimer::timeout, this, &TFormPrincipal2::AtualizaRelogio);
    mTimerRelogio->start();
    // Fills the clock at once; the first tick comes a second later.
    AtualizaRelogio();

    // Each raise puts its control on top of the others, so the order of the list gives shadow,
    // frame and then panel from back to front.
    for (QWidget* w : std::initializer_list<QWidget*>{mSombraRelogio, mMolduraRelogio, mPainelRelogio})
        w->raise();
    mPapelDeParede->lower();
}

// The child controls are still alive while this body runs, so the note pad can be read here; the
// base class frees them afterwards.
TFormPrincipal2::~TFormPrincipal2() {
    if (gInstancia == this)
        gInstancia = nullptr;
    TValoresDaTelaPrincipal valores(QFileInfo(mArquivoDeValores).absolutePath());
    valores.Lembretes = mLembretes01->toPlainText();
    valores.PapelDeParede = mNomeDoPapelDeParede;
    valores.Grava(); // at the end of the program there is nobody left to tell
}

TFormPrincipal2* TFormPrincipal2::Instancia() {
    return gInstancia;
}

// The parent is the area's viewport and not a QMdiSubWindow, so the screen does not appear in
// subWindowList and gets no frame. Once it exists, `janela` is not looked at.
TFormPrincipal2* TFormPrincipal2::Mostra(TMenuPrincipal* janela) {
    if (gInstancia)
        return gInstancia;
    QMdiArea* area = janela->AreaDeTelas();
    QWidget* fundo = area->viewport();
    auto* tela = new TFormPrincipal2(DMPrincipal().BDPrincipal.Diretorio, fundo);
    tela->setGeometry(fundo->rect());
    // No layout manages the viewport's children, so without the filter the screen would keep its
    // first size.
    fundo->installEventFilter(tela); // follows the document area's size
    tela->lower();
    tela->show();
    // The header strip takes the window's colour while no screen is active over the
    // home screen, and the highlight colour while one is.
    connect(area, &QMdiArea::subWindowActivated, tela,
            [janela](QMdiSubWindow* ativa) { janela->DestacaCabecalho(ativa != nullptr); });
    // The signal reports only later changes; this sets the colour for the state found now.
    janela->DestacaCabecalho(area->activeSubWindow() != nullptr);
    return tela;
}

// Brings the calendar to the working date and loads the stored picture. A file that no longer
// exists is passed over without a message and its name is kept; one that cannot be read is
// reported. The fit is applied in either case.
void TFormPrincipal2::FormShow() {
    const QDate data = SessaoAtual().DataDeTrabalho;
    mCalendario->setSelectedDate(data);
    mCalendario->setCurrentPage(data.year(), data.month());
    if (mNomeDoPapelDeParede != SemPapelDeParede && QFileInfo::exists(mNomeDoPapelDeParede)) {
        try {
            mFigura = LeFigura(mNomeDoPapelDeParede);
        } catch (const TErro& e) {
            MostraMensagem(e.Mensagem());
        }
    }
    AplicaAjuste();
}

// Name and shadow must hold the same text. Posiciona follows because the labels' sizes change with
// it.
void TFormPrincipal2::MostraEmpresaNaTela(const QString& nome, const QString& cpfCnpj) {
    const QString texto = NomeDaEmpresaNaTela(nome);
    mNomeEmpresa->setText(texto);
    mNomeEmpresaSombra->setText(texto);
    mCpfCnpjEmpresa->setText(cpfCnpj);
    Posiciona();
}

void TFormPrincipal2::PapelDeParedeOriginal() {
    mModo = TModoDoPapel::Nenhum;
    mNomeDoPapelDeParede = SemPapelDeParede;
    mFigura = QImage();
    MostraNomeDoPapelDeParede();
    AplicaAjuste();
}

void TFormPrincipal2::DefineModoDoPapelDeParede(TModoDoPapel modo) {
    mModo = modo;
    AplicaAjuste();
}

// Only the stored name is cleared. The picture on screen stays, since AjustaPapelDeParede does not
// reload without a name, but the destructor will record that there is none.
void TFormPrincipal2::PapelDeParedeArraste() {
    mNomeDoPapelDeParede = SemPapelDeParede;
    MostraNomeDoPapelDeParede();
}

void TFormPrincipal2::SoltaArquivos(const QStringList& arquivos) {
    const QString mensagem = ConfereArquivosSoltos(arquivos);
    if (!mensagem.isEmpty()) {
        MostraMensagem(mensagem);
        return;
    }
    // The name is kept between runs, so it must not depend on the current directory.
    const QString arquivo = QFileInfo(arquivos.first()).absoluteFilePath();
    try {
        // Loaded before the name changes: if reading fails, the former picture and name both
        // remain.
        mFigura = LeFigura(arquivo);
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        return;
    }
    mNomeDoPapelDeParede = arquivo;
    MostraNomeDoPapelDeParede();
    AplicaAjuste();
}

// Runs on each resize, so it reads the file without LeFigura, whose exception would have to be
// handled here for a file that went bad.
void TFormPrincipal2::AjustaPapelDeParede() {
    if (mNomeDoPapelDeParede != SemPapelDeParede && QFileInfo::exists(mNomeDoPapelDeParede)) {
        QImageReader leitor(mNomeDoPapelDeParede);
        leitor.setAutoTransform(true);
        const QImage figura = leitor.read();
        if (!figura.isNull()) // a file spoilt meanwhile leaves the picture on screen
            mFigura = figura;
    }
    AplicaAjuste();
}

void TFormPrincipal2::AplicaAjuste() {
    if (mFigura.isNull()) {
        // With no picture the control simply covers the screen and paints nothing.
        mAjuste = TAjusteDoPapel{TEstiloDoPapel::Esticar, size()};
    } else {
        // The "::" reaches the free function; without it the member of the same name, which takes
        // no arguments, would be found instead.
        mAjuste = ::AjustaPapelDeParede(mFigura.size(), size(), mModo);
    }
    mPapelDeParede->figura = mFigura;
    mPapelDeParede->estilo = mAjuste.estilo;
    mPapelDeParede->setGeometry(QRect(QPoint(0, 0), mAjuste.controle));
    // Setting an unchanged geometry does not repaint, so a new picture or style needs this call.
    mPapelDeParede->update();
}

void TFormPrincipal2::MostraNomeDoPapelDeParede() {
    mNomeArquivoPapelParede->setText(mNomeDoPapelDeParede);
    mNomeArquivoPapelParede->adjustSize();
    Posiciona();
}

void TFormPrincipal2::resizeEvent(QResizeEvent* evento) {
    TFormBasico::resizeEvent(evento);
    AjustaPapelDeParede();
    Posiciona();
}

void TFormPrincipal2::Posiciona() {
    const int largura = width();
    const int altura = height();

    mPainelRelogio->resize(220, 64);
    mRelogio->setGeometry(mPainelRelogio->rect());
    // With a width of 1000 the panel starts at (1000 - 220) / 2 = 390, the frame at 387 and the
    // shadow at 402.
    const int x = (largura - mPainelRelogio->width()) / 2;
    mPainelRelogio->move(x, kMargem);
    mMolduraRelogio->setGeometry(x - 3, kMargem - 3, mPainelRelogio->width() + 6,
                                 mPainelRelogio->height() + 6);
    mSombraRelogio->setGeometry(x + 12, kMargem + 8, mPainelRelogio->width(), mPainelRelogio->height());

    const QSize calendario = mCalendario->sizeHint();
    mCalendario->setGeometry(largura - calendario.width() - kMargem, kMargem, calendario.width(),
                             calendario.height());
    // A third of the height but at least 80 pixels: 200 on a screen 600 high, and 80 on any below
    // 240.
    mLembretes01->setGeometry(largura - calendario.width() - kMargem, kMargem * 2 + calendario.height(),
                              calendario.width(), std::max(80, altura / 3));

    // The labels take the size of their texts first, because the positions below are computed from
    // those sizes.
    mNomeEmpresa->adjustSize();
    mNomeEmpresaSombra->adjustSize();
    mCpfCnpjEmpresa->adjustSize();
    // Counted up from the bottom. With a height of 600 and labels 30 and 16 high, the name goes to
    // 600 - 16 - 16 - 30 = 538 and the number under it to 568, ending 16 pixels above the edge.
    const int yNome = altura - kMargem - mCpfCnpjEmpresa->height() - mNomeEmpresa->height();
    mNomeEmpresa->move(kMargem, yNome);
    mNomeEmpresaSombra->move(kMargem + 2, yNome + 2);
    mNomeEmpresaSombra->stackUnder(mNomeEmpresa);
    mCpfCnpjEmpresa->move(kMargem, yNome + mNomeEmpresa->height());
    mNomeArquivoPapelParede->move(kMargem, kMargem);

    mNomeDoPrograma->adjustSize();
    mNomeDoPrograma->move(largura - mNomeDoPrograma->width() - kMargem,
                          altura - mNomeDoPrograma->height() - kMargem);
    // Uses the program name's new position, so that label has to be moved first.
    mIconeAtualizacao->move(largura - mIconeAtualizacao->width() - kMargem,
                            mNomeDoPrograma->y() - mIconeAtualizacao->height() - 4);
}

// Reads the system time on each tick instead of counting seconds, so a late tick causes no drift.
void TFormPrincipal2::AtualizaRelogio() {
    mRelogio->setText(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")));
}

// The check is an optional hook; while none is set, a click does nothing.
void TFormPrincipal2::VerificaAtualizacao() {
    if (!TMenuPrincipal::GanchoDaVerificacaoDeAtualizacao)
        return;
    try {
        TMenuPrincipal::GanchoDaVerificacaoDeAtualizacao();
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
    }
}

void TFormPrincipal2::keyPressEvent(QKeyEvent* evento) {
    // F10 together with a modifier goes on to the base class.
    if (evento->key() == Qt::Key_F10 && evento->modifiers() == Qt::NoModifier) {
        AbreCalculadora();
        evento->accept();
        return;
    }
    TFormBasico::keyPressEvent(evento);
}

void TFormPrincipal2::contextMenuEvent(QContextMenuEvent* evento) {
    TMenuPrincipal* janela = TMenuPrincipal::Instancia();
    if (!janela || !janela->MenuAcessoRapido()) {
        TFormBasico::contextMenuEvent(evento);
        return;
    }
    janela->MenuAcessoRapido()->popup(evento->globalPos());
    evento->accept();
}

// Only the presence of URLs is tested while dragging; what they point to is checked at the drop.
void TFormPrincipal2::dragEnterEvent(QDragEnterEvent* evento) {
    if (evento->mimeData()->hasUrls())
        evento->acceptProposedAction();
}

void TFormPrincipal2::dropEvent(QDropEvent* evento) {
    QStringList arquivos;
    const QList<QUrl> urls = evento->mimeData()->urls();
    // URLs that are not local files stay in the list as text, so the check in SoltaArquivos
    // receives all that was dropped.
    for (const QUrl& url : urls)
        arquivos << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    evento->acceptProposedAction();
    SoltaArquivos(arquivos);
}

bool TFormPrincipal2::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == parentWidget() && evento->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    } else if (objeto == mIconeAtualizacao) {
        // Grows while the mouse is over it and shrinks back when it leaves.
        if (evento->type() == QEvent::Enter) {
            // 40 pixels become 48, and on leaving 48 * 0.835 = 40.08 is cut to 40. A factor of
            // 0.833 would give 39.98, cut to 39, and the icon would shrink with each visit.
            mIconeAtualizacao->resize(int(mIconeAtualizacao->width() * 1.2),
                                      int(mIconeAtualizacao->height() * 1.2));
        } else if (evento->type() == QEvent::Leave) {
            mIconeAtualizacao->resize(int(mIconeAtualizacao->width() * 0.835),
                                      int(mIconeAtualizacao->height() * 0.835));
        } else if (evento->type() == QEvent::MouseButtonRelease) {
            VerificaAtualizacao();
            return true;
        }
    } else if (objeto == mNomeDoPrograma && evento->type() == QEvent::MouseButtonRelease) {
        VerificaAtualizacao();
        return true;
    } else if ((objeto == mNomeEmpresa || objeto == mNomeEmpresaSombra) &&
               evento->type() == QEvent::MouseButtonRelease) {
        if (TMenuPrincipal* janela = TMenuPrincipal::Instancia())
            janela->mTelaPrincipalNomeDaEmpresaClick();
        return true;
    }
    return TFormBasico::eventFilter(objeto, evento);
}

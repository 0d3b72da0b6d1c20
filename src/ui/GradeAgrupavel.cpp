/*
 * Draws a table with collapsible group rows and runs its header, chip panel and row heights. A
 * title or chip dragged with the mouse becomes mime data written by DadosDoArraste; the drop
 * target decodes it with ColunaArrastada and calls AgrupaPor or Desagrupa on the grid. Those
 * forward to the grouping model, whose signals make the panel refill its chips, so the model alone
 * holds the list of grouped columns. Group rows are painted over the cells the table has already
 * drawn, and the footer works from the flat model.
 */
#include "ui/GradeAgrupavel.h"

#include "ui/AgrupamentoDaGrade.h"
#include "ui/RodapeDaGrade.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QToolButton>

namespace {

// Written by DadosDoArraste and looked up by ColunaArrastada; a drag that lacks this format yields
// column -1, and both header and panel ignore it.
const QString kTipoMime = QStringLiteral("application/x-tesora-coluna-da-grade");
const QColor kFundoDoGrupo(226, 231, 240);
const QColor kLinhaDoGrupo(176, 184, 200);
constexpr int kRecuoPorNivel = 16;
// An odd side leaves a true middle pixel: 11 gives 5 pixels on each side of the centre, so the
// strokes of the plus and minus signs are symmetrical.
constexpr int kLadoDoExpansor = 11;

// A small picture of a caption, shown under the mouse while it is dragged.
QPixmap ImagemDoTitulo(const QString& titulo, const QFont& fonte, const QPalette& paleta) {
    const QFontMetrics fm(fonte);
    // The extra 12 by 8 pixels leave 6 at each side of the centred text and 4 above and below it,
    // room enough for the frame.
    QPixmap imagem(fm.horizontalAdvance(titulo) + 12, fm.height() + 8);
    imagem.fill(paleta.color(QPalette::Button));
    QPainter p(&imagem);
    p.setFont(fonte);
    p.setPen(paleta.color(QPalette::Dark));
    p.drawRect(imagem.rect().adjusted(0, 0, -1, -1));
    p.setPen(paleta.color(QPalette::ButtonText));
    p.drawText(imagem.rect(), Qt::AlignCenter, titulo);
    return imagem;
}

// One grouped column in the group panel. Chips are kept and reused, so that the chip
// whose button or menu ungroups is never deleted under its own event.
class TFichaDeGrupo : public QFrame {
public:
    TFichaDeGrupo(TGradeAgrupavel* grade, QWidget* parent) : QFrame(parent), mGrade(grade) {
        setObjectName(QStringLiteral("FichaDeGrupo"));
        setFrameShape(QFrame::StyledPanel);
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Button);
        auto* linha = new QHBoxLayout(this);
        linha->setContentsMargins(6, 1, 1, 1);
        linha->setSpacing(2);
        mTitulo = new QLabel(this);
        linha->addWidget(mTitulo);
        mFecha = new QToolButton(this);
        mFecha->setObjectName(QStringLiteral("mDesagrupa"));
        mFecha->setText(QStringLiteral("×"));
        mFecha->setToolTip(QStringLiteral("Desagrupar"));
        mFecha->setAutoRaise(true);
        mFecha->setFocusPolicy(Qt::NoFocus);
        linha->addWidget(mFecha);
        // The slot reads mColuna at the moment of the click instead of capturing a number, because
        // Atualiza hands the same chip to different columns over time.
        QObject::connect(mFecha, &QToolButton::clicked, this, [this] { mGrade->Desagrupa(mColuna); });
        setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& ponto) {
            QMenu menu(this);
            menu.addAction(QStringLiteral("Desagrupar"), this, [this] { mGrade->Desagrupa(mColuna); });
            menu.exec(mapToGlobal(ponto));
        });
    }

    int Coluna() const { return mColuna; }
    QString Titulo() const { return mTitulo->text(); }
    // Column -1 with an empty title marks a spare chip, which Atualiza also hides.
    void Define(int coluna, const QString& titulo) {
        mColuna = coluna;
        mTitulo->setText(titulo);
    }

protected:
    void mousePressEvent(QMouseEvent* evento) override {
        if (evento->button() == Qt::LeftButton)
            mInicio = evento->position().toPoint();
        QFrame::mousePressEvent(evento);
    }
    void mouseMoveEvent(QMouseEvent* evento) override {
        // Both tests are needed: without the distance check, a slight tremble during a plain click
        // would start a drag.
        if (!(evento->buttons() & Qt::LeftButton) ||
            (evento->position().toPoint() - mInicio).manhattanLength() < QApplication::startDragDistance())
            return QFrame::mouseMoveEvent(evento);
        auto* arraste = new QDrag(this);
        arraste->setMimeData(mGrade->DadosDoArraste(mColuna, true));
        arraste->setPixmap(grab());
        // Blocks until the drop is over. The drop may already have regrouped and reassigned or
        // hidden this chip by then, which is harmless only because Atualiza keeps the chip object
        // alive.
        arraste->exec(Qt::MoveAction);
    }

private:
    TGradeAgrupavel* mGrade;
    QLabel* mTitulo;
    QToolButton* mFecha;
    int mColuna = -1;
    QPoint mInicio;
};

} // namespace

// --- header ---------------------------------------------------------------------------------

TCabecalhoAgrupavel::TCabecalhoAgrupavel(TGradeAgrupavel* grade)
    : QHeaderView(Qt::Horizontal, grade), mGrade(grade) {
    // A header built by hand starts with clicking and highlighting off, unlike the one QTableView
    // makes for itself, so both are turned on here.
    setSectionsClickable(true);
    setHighlightSections(true);
    setAcceptDrops(true);
}

// The base class goes first so that resizing and clicking work as usual. mSecao then records the
// title that may be dragged out, or stays -1 when the press was not a left click well inside a
// section.
void TCabecalhoAgrupavel::mousePressEvent(QMouseEvent* evento) {
    QHeaderView::mousePressEvent(evento);
    mSecao = -1;
    if (evento->button() != Qt::LeftButton)
        return;
    // Not on a border between two sections (that one resizes).
    const int x = evento->position().toPoint().x();
    const int margem = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, this);
    const int secao = logicalIndexAt(x);
    // The points one grip margin to either side must fall in the same section. With a margin of 4
    // and a section starting at 100, a press at 102 also probes 98, which is in the neighbour, so
    // no title drag is armed; a press at 150 arms it.
    if (secao >= 0 && logicalIndexAt(x - margem) == secao && logicalIndexAt(x + margem) == secao) {
        mSecao = secao;
        mInicio = evento->position().toPoint();
    }
}

// While the pointer stays within the header's height the base class gets the moves. The title drag
// begins only when the pointer is above or below the header, the left button is down, the column
// may be grouped and the start distance has been covered.
void TCabecalhoAgrupavel::mouseMoveEvent(QMouseEvent* evento) {
    const QPoint ponto = evento->position().toPoint();
    const bool fora = ponto.y() < 0 || ponto.y() >= height();
    if (mSecao < 0 || !(evento->buttons() & Qt::LeftButton) || !fora || !mGrade->PodeAgrupar(mSecao) ||
        (ponto - mInicio).manhattanLength() < QApplication::startDragDistance())
        return QHeaderView::mouseMoveEvent(evento);
    // The title left the header: the header's own move ends where it started, and the
    // column is dragged towards the group panel.
    const int secao = mSecao;
    // Disarmed before the drag begins, so that further moves cannot start a second one for the
    // same press.
    mSecao = -1;
    const QPointF inicio(mInicio);
    // The drag loop takes over the mouse and the header would not see the real release, staying in
    // its pressed state. It is therefore fed a move back to the press point and a release there,
    // in that order, so that it finishes without shifting the section.
    QMouseEvent volta(QEvent::MouseMove, inicio, mapToGlobal(inicio), Qt::NoButton, Qt::LeftButton,
                      Qt::NoModifier);
    QHeaderView::mouseMoveEvent(&volta);
    QMouseEvent solta(QEvent::MouseButtonRelease, inicio, mapToGlobal(inicio), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QHeaderView::mouseReleaseEvent(&solta);
    auto* arraste = new QDrag(this);
    arraste->setMimeData(mGrade->DadosDoArraste(secao, false));
    arraste->setPixmap(ImagemDoTitulo(mGrade->TituloDaColuna(secao), font(), palette()));
    arraste->exec(Qt::MoveAction);
}

void TCabecalhoAgrupavel::mouseReleaseEvent(QMouseEvent* evento) {
    mSecao = -1;
    QHeaderView::mouseReleaseEvent(evento);
}

// Only chips are welcome here; a title of this grid is refused, as dropping it back on the header
// has no meaning. daFicha must start false because ColunaArrastada writes it only when it
// succeeds.
void TCabecalhoAgrupavel::dragEnterEvent(QDragEnterEvent* evento) {
    bool daFicha = false;
    if (mGrade->ColunaArrastada(evento->mimeData(), &daFicha) >= 0 && daFicha)
        evento->acceptProposedAction();
    else
        evento->ignore();
}

// Qt asks again while the drag moves, so the test of dragEnterEvent is repeated; the inherited
// item view handler would judge by the model's own drop rules.
void TCabecalhoAgrupavel::dragMoveEvent(QDragMoveEvent* evento) {
    bool daFicha = false;
    if (mGrade->ColunaArrastada(evento->mimeData(), &daFicha) >= 0 && daFicha)
        evento->acceptProposedAction();
    else
        evento->ignore();
}

// The place of the drop does not matter: the column travels in the drag data, so a chip released
// over any title ungroups its own column.
void TCabecalhoAgrupavel::dropEvent(QDropEvent* evento) {
    bool daFicha = false;
    const int coluna = mGrade->ColunaArrastada(evento->mimeData(), &daFicha);
    if (coluna < 0 || !daFicha) {
        evento->ignore();
        return;
    }
    evento->acceptProposedAction();
    mGrade->Desagrupa(coluna);
}

// --- group panel ----------------------------------------------------------------------------

TPainelDeGrupos::TPainelDeGrupos(TGradeAgrupavel* grade, QWidget* parent)
    : QFrame(parent), mGrade(grade), mDica(new QLabel(DicaPadrao, this)) {
    setObjectName(QStringLiteral("PainelDeGrupos"));
    setFrameShape(QFrame::StyledPanel);
    setAcceptDrops(true);
    mDica->setObjectName(QStringLiteral("DicaDoAgrupamento"));
    mDica->setEnabled(false);
    auto* linha = new QHBoxLayout(this);
    linha->setContentsMargins(4, 3, 4, 3);
    linha->setSpacing(6);
    // The hint takes layout index 0 and the stretch comes last; Atualiza counts on this order when
    // it inserts chips between them.
    linha->addWidget(mDica);
    linha->addStretch(1);
    // Puts a floor under the bar's height whether it shows the hint or chips: a font 16 pixels
    // high gives 30.
    setMinimumHeight(fontMetrics().height() + 14);
}

void TPainelDeGrupos::DefineDica(const QString& dica) {
    mDica->setText(dica);
}

QString TPainelDeGrupos::Dica() const {
    return mDica->text();
}

QStringList TPainelDeGrupos::Titulos() const {
    QStringList titulos;
    // isHidden tells whether the chip itself was hidden as a spare. isVisible would also be false
    // while the panel or its window is not showing, and the list would come out empty.
    for (QWidget* w : mFichas)
        if (!w->isHidden())
            titulos << static_cast<TFichaDeGrupo*>(w)->Titulo();
    return titulos;
}

QWidget* TPainelDeGrupos::Ficha(int coluna) const {
    // Spares carry column -1, so the hidden test also keeps a search for -1 from returning one of
    // them.
    for (QWidget* w : mFichas)
        if (!w->isHidden() && static_cast<TFichaDeGrupo*>(w)->Coluna() == coluna)
            return w;
    return nullptr;
}

// Matches chips to the model's group columns by position: chip i shows group column i. The chip
// list only grows here; when columns leave, the surplus chips are blanked and hidden for later
// use.
void TPainelDeGrupos::Atualiza() {
    const QList<int>& colunas = mGrade->Agrupamento()->Colunas();
    auto* linha = static_cast<QHBoxLayout*>(layout());
    while (mFichas.size() < colunas.size()) {
        auto* ficha = new TFichaDeGrupo(mGrade, this);
        // With two chips present the new one goes to index 3, behind the hint at 0 and the chips
        // at 1 and 2, and pushes the stretch to 4.
        linha->insertWidget(int(mFichas.size()) + 1, ficha); // after the hint, before the stretch
        mFichas.append(ficha);
    }
    for (int i = 0; i < mFichas.size(); ++i) {
        auto* ficha = static_cast<TFichaDeGrupo*>(mFichas.at(i));
        if (i < colunas.size()) {
            ficha->Define(colunas.at(i), mGrade->TituloDaColuna(colunas.at(i)));
            ficha->show();
        } else {
            ficha->Define(-1, QString());
            ficha->hide();
        }
    }
    mDica->setVisible(colunas.isEmpty());
}

// Titles and chips are both accepted, unlike in the header: a title adds a group, and a chip
// dropped here asks for a new place among the groups.
void TPainelDeGrupos::dragEnterEvent(QDragEnterEvent* evento) {
    if (mGrade->ColunaArrastada(evento->mimeData()) >= 0)
        evento->acceptProposedAction();
    else
        evento->ignore();
}

void TPainelDeGrupos::dragMoveEvent(QDragMoveEvent* evento) {
    if (mGrade->ColunaArrastada(evento->mimeData()) >= 0)
        evento->acceptProposedAction();
    else
        evento->ignore();
}

void TPainelDeGrupos::dropEvent(QDropEvent* evento) {
    const int coluna = mGrade->ColunaArrastada(evento->mimeData());
    if (coluna < 0) {
        evento->ignore();
        return;
    }
    // Dropped between chips: that is its place among the group columns.
    const int x = evento->position().toPoint().x();
    // Counts the visible chips whose centre lies left of the drop. With centres at 40 and 120, a
    // drop at 90 gives position 1. A chip being moved is counted too if its own centre is left of
    // the drop.
    int posicao = 0;
    for (QWidget* w : std::as_const(mFichas))
        if (!w->isHidden() && w->geometry().center().x() < x)
            ++posicao;
    evento->acceptProposedAction();
    mGrade->AgrupaPor(coluna, posicao);
}

// --- grid -----------------------------------------------------------------------------------

TGradeAgrupavel::TGradeAgrupavel(QWidget* parent)
    : QTableView(parent), mAgrupamento(new TAgrupamentoDaGrade(this)) {
    setHorizontalHeader(new TCabecalhoAgrupavel(this));
    setModel(mAgrupamento);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Panel and footer become children of the grid's parent, not of the grid, so that the owner
    // can lay them out around it. They can thus be destroyed before the grid, which is why they
    // are held in QPointers.
    mPainel = new TPainelDeGrupos(this, parent);
    mRodape = new TRodapeDaGrade(this, parent);
    connect(mAgrupamento, &TAgrupamentoDaGrade::ColunasMudaram, mPainel.data(), &TPainelDeGrupos::Atualiza);
    // Chips copy their captions, so a change of header text must refresh them. The panel is the
    // context object of the connection, which ends when the panel is destroyed.
    connect(mAgrupamento, &QAbstractItemModel::headerDataChanged, mPainel.data(),
            [this](Qt::Orientation orientacao) {
                if (orientacao == Qt::Horizontal && mPainel)
                    mPainel->Atualiza();
            });
    connect(mAgrupamento, &QAbstractItemModel::modelReset, mPainel.data(), &TPainelDeGrupos::Atualiza);

    QHeaderView* v = verticalHeader();
    v->setSectionResizeMode(QHeaderView::Interactive);
    connect(v, &QHeaderView::sectionResized, this, &TGradeAgrupavel::AlturaMudou);
    // The row header's mouse events arrive at its viewport, and sectionResized does not tell when
    // the drag ends; eventFilter watches the button there to find out.
    v->viewport()->installEventFilter(this);
}

TGradeAgrupavel::~TGradeAgrupavel() {
    // A companion already deleted with the parent has left a null QPointer, and deleting null does
    // nothing.
    delete mPainel;
    delete mRodape;
}

void TGradeAgrupavel::DefineModeloPlano(QAbstractItemModel* modelo) {
    mAgrupamento->setSourceModel(modelo);
    // The footer receives the flat model rather than the grouping one, so group rows do not reach
    // it.
    mRodape->DefineModelo(modelo);
    mPainel->Atualiza();
}

QAbstractItemModel* TGradeAgrupavel::ModeloPlano() const {
    return mAgrupamento->sourceModel();
}

void TGradeAgrupavel::DefineColunasSomadas(const QList<int>& colunas) {
    mAgrupamento->DefineColunasSomadas(colunas);
}

void TGradeAgrupavel::DefineFormatoDaSoma(std::function<QString(TDinheiro)> formato) {
    mFormato = std::move(formato);
    // The member is passed on because formato has just been moved from. The repaint that follows
    // is needed since group sums are turned into text only while painting.
    mRodape->DefineFormato(mFormato);
    viewport()->update();
}

QString TGradeAgrupavel::TextoDaSoma(TDinheiro soma) const {
    return mFormato ? mFormato(soma) : TRodapeDaGrade::FormatoPadrao(soma);
}

void TGradeAgrupavel::DefineRegraDeAgrupamento(std::function<bool(int coluna)> regra) {
    mRegra = std::move(regra);
}

// A rule replaces the default test instead of adding to it, so it may allow a hidden column. The
// range check comes first, so the rule is not called with a column the model lacks.
bool TGradeAgrupavel::PodeAgrupar(int coluna) const {
    if (coluna < 0 || coluna >= mAgrupamento->columnCount())
        return false;
    return mRegra ? mRegra(coluna) : !isColumnHidden(coluna);
}

bool TGradeAgrupavel::AgrupaPor(int coluna, int posicao) {
    if (!PodeAgrupar(coluna))
        return false;
    mAgrupamento->AgrupaPor(coluna, posicao);
    return true;
}

void TGradeAgrupavel::Desagrupa(int coluna) {
    // PodeAgrupar is not consulted, so a column that the rule has since come to refuse can still
    // be ungrouped.
    mAgrupamento->Desagrupa(coluna);
}

void TGradeAgrupavel::DesagrupaTudo() {
    mAgrupamento->DesagrupaTudo();
}

QString TGradeAgrupavel::TituloDaColuna(int coluna) const {
    return mAgrupamento->headerData(coluna, Qt::Horizontal).toString().trimmed();
}

bool TGradeAgrupavel::EhGrupo(int linha) const {
    return mAgrupamento->EhGrupo(linha);
}

bool TGradeAgrupavel::NoGrupo() const {
    return currentIndex().isValid() && EhGrupo(currentIndex().row());
}

void TGradeAgrupavel::AlternaGrupo(int linha) {
    mAgrupamento->Alterna(linha);
}

// --- row height -----------------------------------------------------------------------------

void TGradeAgrupavel::DefineAlturaDasLinhas(int altura) {
    QHeaderView* v = verticalHeader();
    // The look's own height can be read only while no user height is in force; afterwards the
    // default size is the user's, and storing it would lose the height that 0 goes back to.
    if (mAltura <= 0)
        mAlturaDoEstilo = v->defaultSectionSize();
    const int minima = fontMetrics().height() + 2;
    // With a font 16 pixels high the minimum is 18: a request for 10 becomes 18, 30 stays 30, and
    // 0 or less clears the user's height and brings back the look's.
    mAltura = altura > 0 ? qMax(altura, minima) : 0;
    const int h = mAltura > 0 ? mAltura : mAlturaDoEstilo;
    // The setters below can emit sectionResized; the flag stops AlturaMudou from taking those
    // changes for the user's and calling back into this method.
    mAjustandoAltura = true;
    // The look's height may be below the text minimum, so the limit follows it down: with a
    // minimum of 18 and a look of 16, 16 is allowed.
    v->setMinimumSectionSize(qMin(minima, h));
    v->setSectionResizeMode(QHeaderView::Interactive);
    v->setDefaultSectionSize(h);
    mAjustandoAltura = false;
}

// Call it only after other code has set the default row height. That height is stored as the
// look's own, so calling it while the user's height is still the default would make "Padrão"
// return to the user's value.
void TGradeAgrupavel::ReaplicaAltura() {
    QHeaderView* v = verticalHeader();
    mAlturaDoEstilo = v->defaultSectionSize();
    mAjustandoAltura = true;
    v->setSectionResizeMode(QHeaderView::Interactive);
    v->setMinimumSectionSize(qMin(fontMetrics().height() + 2, v->minimumSectionSize()));
    mAjustandoAltura = false;
    if (mAltura > 0) {
        const int altura = mAltura;
        // Cleared so that DefineAlturaDasLinhas treats the present default as the look's height
        // before it applies the user's again.
        mAltura = 0;
        DefineAlturaDasLinhas(altura);
    }
}

// A row border dragged in the row header gives the height of every row, once the
// mouse button is released (until then only the dragged row follows the mouse).
void TGradeAgrupavel::AlturaMudou(int /*secao*/, int /*antiga*/, int nova) {
    // Hiding a row reports a new size of 0, which must not become the height of all rows. A size
    // equal to the default needs no work.
    if (mAjustandoAltura || nova <= 0 || nova == verticalHeader()->defaultSectionSize())
        return;
    if (mArrastandoNoCabecalho) {
        // Each step of the drag overwrites the last: passing 24 and then 31 leaves 31 to be
        // applied on release.
        mAlturaPendente = nova;
        return;
    }
    DefineAlturaDasLinhas(nova);
}

bool TGradeAgrupavel::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == verticalHeader()->viewport()) {
        if (evento->type() == QEvent::MouseButtonPress) {
            mArrastandoNoCabecalho = true;
        } else if (evento->type() == QEvent::MouseButtonRelease) {
            mArrastandoNoCabecalho = false;
            // Taken and cleared before use, so a later click without a drag finds 0 and changes
            // nothing. The event still goes on to the header, which needs it to end its own
            // resize.
            const int altura = mAlturaPendente;
            mAlturaPendente = 0;
            if (altura > 0)
                DefineAlturaDasLinhas(altura);
        }
    }
    return QTableView::eventFilter(objeto, evento);
}

// --- menus ----------------------------------------------------------------------------------

void TGradeAgrupavel::AdicionaAcoesDeAgrupamento(QMenu* menu, int coluna) {
    // Only the entry for this column depends on PodeAgrupar. The three general entries are added
    // regardless and merely disabled while nothing is grouped.
    if (PodeAgrupar(coluna)) {
        if (mAgrupamento->Colunas().contains(coluna))
            menu->addAction(QStringLiteral("Desagrupar"), this, [this, coluna] { Desagrupa(coluna); });
        else
            menu->addAction(QStringLiteral("Agrupar por esta coluna"), this,
                            [this, coluna] { AgrupaPor(coluna); });
    }
    QAction* tudo = menu->addAction(QStringLiteral("Desagrupar tudo"), this, [this] { DesagrupaTudo(); });
    tudo->setEnabled(mAgrupamento->Agrupado());
    QAction* expande = menu->addAction(QStringLiteral("Expandir os grupos"), mAgrupamento,
                                       &TAgrupamentoDaGrade::ExpandeTudo);
    expande->setEnabled(mAgrupamento->Agrupado());
    QAction* recolhe = menu->addAction(QStringLiteral("Recolher os grupos"), mAgrupamento,
                                       &TAgrupamentoDaGrade::RecolheTudo);
    recolhe->setEnabled(mAgrupamento->Agrupado());
}

void TGradeAgrupavel::AdicionaAcoesDeAltura(QMenu* menu) {
    QMenu* altura = menu->addMenu(QStringLiteral("Altura das linhas"));
    altura->addAction(QStringLiteral("Maior"), this,
                      [this] { DefineAlturaDasLinhas(verticalHeader()->defaultSectionSize() + 4); });
    // Steps from the current height, and DefineAlturaDasLinhas stops it at the text minimum: with
    // a minimum of 18, going down from 20 asks for 16 and gets 18.
    altura->addAction(QStringLiteral("Menor"), this,
                      [this] { DefineAlturaDasLinhas(verticalHeader()->defaultSectionSize() - 4); });
    altura->addAction(QStringLiteral("Padrão"), this, [this] { DefineAlturaDasLinhas(0); });
}

// --- drag data ------------------------------------------------------------------------------

QMimeData* TGradeAgrupavel::DadosDoArraste(int coluna, bool daFicha) const {
    auto* dados = new QMimeData;
    // Three fields: the grid's address, the column and the kind, so a chip of column 3 ends in
    // "|3|ficha". ColunaArrastada depends on this order and on the separator.
    const QString texto = QStringLiteral("%1|%2|%3")
                              .arg(quintptr(this))
                              .arg(coluna)
                              .arg(daFicha ? QStringLiteral("ficha") : QStringLiteral("titulo"));
    dados->setData(kTipoMime, texto.toUtf8());
    return dados;
}

int TGradeAgrupavel::ColunaArrastada(const QMimeData* dados, bool* daFicha) const {
    if (!dados || !dados->hasFormat(kTipoMime))
        return -1;
    const QStringList partes = QString::fromUtf8(dados->data(kTipoMime)).split(QLatin1Char('|'));
    // The address ties the data to this very grid; a column number from another grid would point
    // at an unrelated column here.
    if (partes.size() != 3 || partes.at(0) != QString::number(quintptr(this)))
        return -1;
    bool ok = false;
    const int coluna = partes.at(1).toInt(&ok);
    if (!ok || coluna < 0 || coluna >= mAgrupamento->columnCount())
        return -1;
    if (daFicha)
        *daFicha = partes.at(2) == QLatin1String("ficha");
    return coluna;
}

// --- painting and input ---------------------------------------------------------------------

QRect TGradeAgrupavel::AreaDaLinha(int linha) const {
    return QRect(0, rowViewportPosition(linha), viewport()->width(), rowHeight(linha));
}

QRect TGradeAgrupavel::AreaDoExpansor(int linha) const {
    const QRect r = AreaDaLinha(linha);
    // Each level shifts the box 16 pixels and a negative level counts as 0. At level 2, in a row
    // at top 40 and 20 high, the box starts at x 4 + 32 = 36 and y 40 + 9 / 2 = 44.
    const int x = 4 + qMax(0, mAgrupamento->Nivel(linha)) * kRecuoPorNivel;
    return QRect(x, r.top() + (r.height() - kLadoDoExpansor) / 2, kLadoDoExpansor, kLadoDoExpansor);
}

void TGradeAgrupavel::DesenhaGrupo(QPainter& pintor, int linha) const {
    const QRect area = AreaDaLinha(linha);
    const bool atual = currentIndex().isValid() && currentIndex().row() == linha;
    QColor fundo = kFundoDoGrupo;
    if (atual) {
        const QColor realce = palette().color(QPalette::Highlight);
        // Two parts group colour to one part highlight, so the current group row still looks like
        // a group: red 226 with a highlight red of 0 gives 452 / 3 = 150.
        fundo = QColor((fundo.red() * 2 + realce.red()) / 3, (fundo.green() * 2 + realce.green()) / 3,
                       (fundo.blue() * 2 + realce.blue()) / 3);
    }
    pintor.fillRect(area, fundo);
    pintor.setPen(kLinhaDoGrupo);
    pintor.drawLine(area.bottomLeft(), area.bottomRight());

    // The [+]/[-] box.
    const QRect caixa = AreaDoExpansor(linha);
    const QColor texto = palette().color(QPalette::Text);
    pintor.setPen(texto);
    pintor.setBrush(palette().color(QPalette::Base));
    pintor.drawRect(caixa.adjusted(0, 0, -1, -1));
    const QPoint centro = caixa.center();
    pintor.drawLine(centro.x() - 2, centro.y(), centro.x() + 2, centro.y());
    // The horizontal stroke alone reads as minus; a collapsed group gets the vertical one as well,
    // making a plus.
    if (mAgrupamento->Recolhido(linha))
        pintor.drawLine(centro.x(), centro.y() - 2, centro.x(), centro.y() + 2);
    pintor.setBrush(Qt::NoBrush);

    QFont negrito = font();
    negrito.setBold(true);
    pintor.setFont(negrito);

    // The sums under their columns; the caption runs over the other columns.
    QRegion livre(area);
    for (int coluna : mAgrupamento->ColunasSomadas()) {
        if (coluna < 0 || coluna >= mAgrupamento->columnCount() || isColumnHidden(coluna))
            continue;
        const QRect celula(columnViewportPosition(coluna), area.top(), columnWidth(coluna), area.height());
        // Every sum cell is cut out of the free region, so a long caption can cross the other
        // columns without running into the figures.
        livre -= celula;
        pintor.drawText(celula.adjusted(2, 0, -4, 0), Qt::AlignRight | Qt::AlignVCenter,
                        TextoDaSoma(mAgrupamento->Soma(linha, coluna)));
    }
    const QRect legenda(caixa.right() + 6, area.top(), area.right() - caixa.right() - 6, area.height());
    // The clip must last only for the caption; left in place, it would also cut the focus frame
    // drawn below.
    pintor.save();
    pintor.setClipRegion(livre);
    pintor.drawText(
        legenda, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetrics(negrito).elidedText(mAgrupamento->TextoDoGrupo(linha), Qt::ElideRight, legenda.width()));
    pintor.restore();

    if (atual && hasFocus()) {
        pintor.setPen(QPen(palette().color(QPalette::Highlight), 1, Qt::DotLine));
        // The frame ends one pixel above the row's bottom line, so the separator stays visible.
        pintor.drawRect(area.adjusted(0, 0, -1, -2));
    }
}

void TGradeAgrupavel::paintEvent(QPaintEvent* evento) {
    QTableView::paintEvent(evento);
    if (!mAgrupamento->Agrupado() || mAgrupamento->rowCount() == 0)
        return;
    const QRect r = evento->rect();
    // rowAt gives -1 below the last row. If even the top of the area is there, no group row needs
    // painting; if only the bottom is, the loop runs to the last row.
    int primeira = rowAt(r.top());
    int ultima = rowAt(r.bottom());
    if (primeira < 0)
        return;
    if (ultima < 0)
        ultima = mAgrupamento->rowCount() - 1;
    QPainter pintor(viewport());
    for (int linha = primeira; linha <= ultima; ++linha)
        if (EhGrupo(linha) && !isRowHidden(linha))
            DesenhaGrupo(pintor, linha);
}

void TGradeAgrupavel::keyPressEvent(QKeyEvent* evento) {
    // Only unmodified keys, or those of the numeric keypad, act on the group. Combinations with
    // Shift, Ctrl or Alt go to the table, as do all keys while the cursor is on a data row.
    if (NoGrupo() && !(evento->modifiers() & ~Qt::KeypadModifier)) {
        const int linha = currentIndex().row();
        switch (evento->key()) {
        case Qt::Key_Plus:
        case Qt::Key_Right:
            mAgrupamento->Recolhe(linha, false);
            evento->accept();
            return;
        case Qt::Key_Minus:
        case Qt::Key_Left:
            mAgrupamento->Recolhe(linha, true);
            evento->accept();
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            mAgrupamento->Alterna(linha);
            evento->accept();
            return;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(evento);
}

void TGradeAgrupavel::mousePressEvent(QMouseEvent* evento) {
    const QPoint ponto = evento->position().toPoint();
    const QModelIndex i = indexAt(ponto);
    if (evento->button() == Qt::LeftButton && i.isValid() && EhGrupo(i.row()) &&
        AreaDoExpansor(i.row()).adjusted(-2, -2, 2, 2).contains(ponto)) {
        // The cursor is set before toggling, because expanding or collapsing changes which rows
        // exist and the index may no longer fit afterwards.
        setCurrentIndex(i);
        mAgrupamento->Alterna(i.row());
        evento->accept();
        return;
    }
    QTableView::mousePressEvent(evento);
}

void TGradeAgrupavel::mouseDoubleClickEvent(QMouseEvent* evento) {
    const QPoint ponto = evento->position().toPoint();
    const QModelIndex i = indexAt(ponto);
    // Qt delivers the second press of a double click here instead of to mousePressEvent. On the
    // box the first press has already toggled the group, so toggling again would undo it;
    // elsewhere in the row this is the only toggle.
    if (i.isValid() && EhGrupo(i.row())) {
        // Not passed on: a double click on a group row is no double click on an entry.
        if (evento->button() == Qt::LeftButton &&
            !AreaDoExpansor(i.row()).adjusted(-2, -2, 2, 2).contains(ponto))
            mAgrupamento->Alterna(i.row());
        evento->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(evento);
}

// The group panel and the footer come and go with the grid.
void TGradeAgrupavel::showEvent(QShowEvent* evento) {
    QTableView::showEvent(evento);
    // The flag is set only when hideEvent itself hid a companion; if the owner had hidden both
    // beforehand, they stay hidden.
    if (mEscondeuCompanheiros) {
        mEscondeuCompanheiros = false;
        for (QWidget* w : {static_cast<QWidget*>(mPainel.data()), static_cast<QWidget*>(mRodape.data())})
            if (w && w->parentWidget())
                w->show();
    }
}

void TGradeAgrupavel::hideEvent(QHideEvent* evento) {
    QTableView::hideEvent(evento);
    if (!isHidden())
        return; // only the window went away
    // Companions without a parent are windows of their own and are left alone, and a null pointer
    // means one is already destroyed.
    for (QWidget* w : {static_cast<QWidget*>(mPainel.data()), static_cast<QWidget*>(mRodape.data())})
        if (w && w->parentWidget() && !w->isHidden()) {
            w->hide();
            mEscondeuCompanheiros = true;
        }
}

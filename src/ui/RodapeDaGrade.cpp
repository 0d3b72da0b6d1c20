/*
 * Shows column sums in labels kept aligned with the columns of a table view. Two paths run side by
 * side: model signals lead to Recalcula, which sums the rows and writes the texts, while header,
 * scroll bar and watched widget events lead to Reposiciona, which places the labels. Both walk
 * mTotais, where each entry ties a name to a column, a label and its last sum. Grid and model are
 * held by QPointer, so either may be deleted before the footer.
 */
#include "ui/RodapeDaGrade.h"

#include "common/Rotinas.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>
#include <QTableView>

TRodapeDaGrade::TRodapeDaGrade(QTableView* grade, QWidget* parent)
    : QFrame(parent), mGrade(grade), mArea(new QWidget(this)) {
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Plain);
    QFont negrito = font();
    negrito.setBold(true);
    setFont(negrito);
    // Measured after the bold font is set, so the height fits the font the labels inherit.
    setFixedHeight(fontMetrics().height() + 8);
    if (grade) {
        QHeaderView* h = grade->horizontalHeader();
        connect(h, &QHeaderView::sectionResized, this, &TRodapeDaGrade::Reposiciona);
        connect(h, &QHeaderView::sectionMoved, this, &TRodapeDaGrade::Reposiciona);
        connect(h, &QHeaderView::sectionCountChanged, this, &TRodapeDaGrade::Reposiciona);
        connect(h, &QHeaderView::geometriesChanged, this, &TRodapeDaGrade::Reposiciona);
        connect(grade->horizontalScrollBar(), &QScrollBar::valueChanged, this, &TRodapeDaGrade::Reposiciona);
        grade->installEventFilter(this);
        grade->viewport()->installEventFilter(this);
        // Hiding a column next to a stretched one resizes nothing at once; the header
        // repaints when it settles.
        h->viewport()->installEventFilter(this);
    }
}

TRodapeDaGrade::~TRodapeDaGrade() = default;

void TRodapeDaGrade::DefineModelo(QAbstractItemModel* modelo) {
    // Without this the previous model would go on triggering sums of the new one.
    for (const QMetaObject::Connection& c : std::as_const(mLigacoes))
        disconnect(c);
    mLigacoes.clear();
    mModelo = modelo;
    if (modelo) {
        const auto recalcula = [this] { Recalcula(); };
        mLigacoes << connect(modelo, &QAbstractItemModel::modelReset, this, recalcula);
        mLigacoes << connect(modelo, &QAbstractItemModel::layoutChanged, this, recalcula);
        mLigacoes << connect(modelo, &QAbstractItemModel::rowsInserted, this, recalcula);
        mLigacoes << connect(modelo, &QAbstractItemModel::rowsRemoved, this, recalcula);
        mLigacoes << connect(modelo, &QAbstractItemModel::rowsMoved, this, recalcula);
        mLigacoes << connect(modelo, &QAbstractItemModel::dataChanged, this,
                             [this](const QModelIndex& inicio, const QModelIndex& fim) {
                                 // Recalcula is run just when a changed column carries a total: a
                                 // change in columns 2 to 4 counts for a total on column 3, not
                                 // for one on 5. One run refreshes every total, hence the return.
                                 for (const TTotal& t : std::as_const(mTotais))
                                     if (t.coluna >= inicio.column() && t.coluna <= fim.column()) {
                                         Recalcula();
                                         return;
                                     }
                             });
    }
    // Also run for a null model, which resets the sums to TDinheiro().
    Recalcula();
}

void TRodapeDaGrade::DefineFormato(TFormato formato) {
    mFormato = std::move(formato);
    Recalcula();
}

QString TRodapeDaGrade::FormatoPadrao(TDinheiro soma) {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return soma.Formatado(2);
}

QLabel* TRodapeDaGrade::AdicionaTotal(const QString& nome, int coluna) {
    auto* rotulo = new QLabel(mArea);
    rotulo->setObjectName(nome);
    rotulo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rotulo->setContentsMargins(2, 0, 4, 0);
    // The label is owned by mArea through Qt parentage; the entry just points to it.
    mTotais.append({nome, coluna, rotulo, TDinheiro()});
    Recalcula();
    Reposiciona();
    return rotulo;
}

void TRodapeDaGrade::DefineColuna(const QString& nome, int coluna) {
    // A column equal to the current one is skipped, so repeated calls cost no new sum. Totals
    // sharing a name are all moved, whereas Total finds the first.
    for (TTotal& t : mTotais)
        if (t.nome == nome && t.coluna != coluna) {
            t.coluna = coluna;
            Recalcula();
            Reposiciona();
        }
}

// The pointer leads into mTotais and may dangle after another AdicionaTotal, so callers use it at
// once.
const TRodapeDaGrade::TTotal* TRodapeDaGrade::Total(const QString& nome) const {
    for (const TTotal& t : mTotais)
        if (t.nome == nome)
            return &t;
    return nullptr;
}

QLabel* TRodapeDaGrade::Rotulo(const QString& nome) const {
    const TTotal* t = Total(nome);
    return t ? t->rotulo : nullptr;
}

QString TRodapeDaGrade::Texto(const QString& nome) const {
    const TTotal* t = Total(nome);
    return t ? t->rotulo->text() : QString();
}

TDinheiro TRodapeDaGrade::Soma(const QString& nome) const {
    const TTotal* t = Total(nome);
    // An unknown name gives the same value as a column without rows, so the result can't tell them
    // apart.
    return t ? t->soma : TDinheiro();
}

void TRodapeDaGrade::Recalcula() {
    const int linhas = mModelo ? mModelo->rowCount() : 0;
    const int colunas = mModelo ? mModelo->columnCount() : 0;
    for (TTotal& t : mTotais) {
        t.soma = TDinheiro();
        // A column outside the model, such as -1, keeps the empty sum set above.
        if (t.coluna >= 0 && t.coluna < colunas)
            for (int l = 0; l < linhas; ++l)
                t.soma += TDinheiro::DeVariant(mModelo->index(l, t.coluna).data(Qt::EditRole));
        t.rotulo->setText(mFormato ? mFormato(t.soma) : FormatoPadrao(t.soma));
    }
}

void TRodapeDaGrade::Reposiciona() {
    // With no grid to follow, the area fills the footer and the labels stay where they were.
    if (!mGrade) {
        mArea->setGeometry(contentsRect());
        return;
    }
    // The stretch under the cells: the grid's viewport seen from here.
    QWidget* viewport = mGrade->viewport();
    const QRect cr = contentsRect();
    // Grid and footer need not share a parent, so the position goes through global coordinates.
    const int esquerda = mapFromGlobal(viewport->mapToGlobal(QPoint(0, 0))).x();
    QRect area(esquerda, cr.top(), viewport->width(), cr.height());
    mArea->setGeometry(area.intersected(cr));
    // If the viewport starts at -20 and the contents at 1, the area starts at 1 and the offset is
    // 21. A column at 50 in the viewport then lands at 29 in the area, which is 30 in the footer,
    // or -20 + 50.
    const int deslocamento = mArea->x() - esquerda; // part of the viewport cut on the left
    QHeaderView* h = mGrade->horizontalHeader();
    for (const TTotal& t : std::as_const(mTotais)) {
        // The range is checked first because the header is asked about hidden sections by index.
        const bool visivel = t.coluna >= 0 && t.coluna < h->count() && !h->isSectionHidden(t.coluna);
        t.rotulo->setVisible(visivel);
        if (visivel)
            t.rotulo->setGeometry(h->sectionViewportPosition(t.coluna) - deslocamento, 0,
                                  h->sectionSize(t.coluna), mArea->height());
    }
}

bool TRodapeDaGrade::eventFilter(QObject* objeto, QEvent* evento) {
    switch (evento->type()) {
    case QEvent::Resize:
    case QEvent::Move:
    case QEvent::Show:
    case QEvent::LayoutRequest:
        Reposiciona();
        break;
    case QEvent::Paint:
        // Acting on a repaint starts no loop, because Reposiciona moves the footer's own widgets
        // and not the header.
        if (mGrade && objeto == mGrade->horizontalHeader()->viewport())
            Reposiciona();
        break;
    default:
        break;
    }
    return QFrame::eventFilter(objeto, evento);
}

// The event filter watches the grid's widgets, so the footer's own size changes are handled here.
void TRodapeDaGrade::resizeEvent(QResizeEvent* evento) {
    QFrame::resizeEvent(evento);
    Reposiciona();
}

void TRodapeDaGrade::showEvent(QShowEvent* evento) {
    QFrame::showEvent(evento);
    Reposiciona();
}

/*
 * Groups a table model's rows by date, month or entry type, adds up money in and money out per
 * group in whole cents, and draws one page of the result as bars or pie rings. Atualiza reads the
 * model into mDados and then calls Desenha, which rebuilds the chart from mDados alone; changing
 * page or diagram therefore only redraws. Model signals merely set mDesatualizado, and the rebuild
 * follows from a queued call or from the next showEvent. The three lists in mDados run in
 * parallel, so an index into one is valid in the others.
 */
#include "ledger/screens/GraficoDoExtrato.h"

#include "common/Dinheiro.h"
#include "common/Rotinas.h"

#include <QAbstractItemModel>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCursor>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHash>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QToolTip>
#include <QVBoxLayout>
#include <QValueAxis>

#include <cmath>

namespace {

// Series names; the tooltip in DesenhaBarras also compares against kEntradas to choose which list
// to read, so the two texts must differ.
const QString kEntradas = QStringLiteral("Entradas");
const QString kSaidas = QStringLiteral("Saidas");
const QString kColunaEntrada = QStringLiteral("VALORCREDITO");
const QString kColunaSaida = QStringLiteral("VALORDEBSEMSINAL");

// A money value rounded to cents, half away from zero; what is not a finite amount
// within the money range counts as zero.
qint64 Centavos(const QVariant& valor) {
    if (!valor.isValid() || valor.isNull())
        return 0;
    bool ok = false;
    const double x = valor.toDouble(&ok);
    if (!ok || !std::isfinite(x) || std::fabs(x) >= TDinheiro::Limite)
        return 0;
    // Rounding to two places first leaves a multiple of Escala / 100, so the integer division
    // drops nothing: 12.34 becomes 1234. Adding integers afterwards keeps the sums free of
    // floating-point drift.
    return TDinheiro::DeDouble(x).Arredondado(2).Unidades() / (TDinheiro::Escala / 100);
}

// Used only where Qt Charts wants a double; sums and captions stay in integer cents.
double EmReais(qint64 centavos) {
    return double(centavos) / 100.0;
}

// Colour of the n-th of `total` categories, the same in both pie rings.
QColor CorDaCategoria(int n, int total) {
    // Spreads the hues evenly over the circle: with a total of 4 the hues are 0, 90, 180 and 270.
    // qMax avoids a division by zero, and the remainder keeps the hue below 360.
    return QColor::fromHsv(int(360.0 * n / qMax(1, total)) % 360, 150, 215);
}

} // namespace

// --- sums -----------------------------------------------------------------------------------

int TDadosDoGrafico::Paginas(int porPagina) const {
    if (porPagina <= 0 || categorias.isEmpty())
        return 0;
    // Division rounded up: with 31 per page, 31 categories give 61 / 31 = 1 page and 32 give 62 /
    // 31 = 2.
    return (Quantidade() + porPagina - 1) / porPagina;
}

// The caption is also the grouping key in Agrupa, so values with the same caption fall into one
// category: two times on the same day, or a null and a blank text.
QString TDadosDoGrafico::TextoDaCategoria(const QVariant& valor) {
    const QString vazio = QStringLiteral("(vazio)");
    if (!valor.isValid() || valor.isNull())
        return vazio;
    QDate data;
    if (valor.typeId() == QMetaType::QDate)
        data = valor.toDate();
    else if (valor.typeId() == QMetaType::QDateTime)
        data = valor.toDateTime().date();
    else {
        const QString texto = valor.toString().trimmed();
        return texto.isEmpty() ? vazio : texto;
    }
    // The || binds tighter than the ?:, so both an invalid date and the zero date take the empty
    // caption.
    return !data.isValid() || data == DataZero() ? vazio : DataTexto(data);
}

// One pass over the rows. posicao maps a caption to its index in the three lists, which grow
// together when a caption is first met: rows A, B, A use positions 0, 1, 0, and the third row adds
// to the first category.
TDadosDoGrafico TDadosDoGrafico::Agrupa(const QAbstractItemModel& modelo, int colunaGrupo, int colunaEntrada,
                                        int colunaSaida) {
    TDadosDoGrafico d;
    const int colunas = modelo.columnCount();
    if (colunaGrupo < 0 || colunaGrupo >= colunas)
        return d;
    // A column past the end is treated like a missing one, so its sums stay at zero while the
    // grouping still works.
    if (colunaEntrada >= colunas)
        colunaEntrada = -1;
    if (colunaSaida >= colunas)
        colunaSaida = -1;
    QHash<QString, int> posicao;
    const int linhas = modelo.rowCount();
    for (int l = 0; l < linhas; ++l) {
        // EditRole gives the typed value behind the cell; TextoDaCategoria needs the type to
        // recognise dates.
        const QString categoria = TextoDaCategoria(modelo.index(l, colunaGrupo).data(Qt::EditRole));
        auto it = posicao.constFind(categoria);
        int p;
        if (it == posicao.constEnd()) {
            p = int(d.categorias.size());
            posicao.insert(categoria, p);
            // The three lists must be extended together, or p would point at different categories
            // in each.
            d.categorias << categoria;
            d.entradas << 0;
            d.saidas << 0;
        } else {
            p = it.value();
        }
        if (colunaEntrada >= 0)
            d.entradas[p] += Centavos(modelo.index(l, colunaEntrada).data(Qt::EditRole));
        if (colunaSaida >= 0)
            d.saidas[p] += Centavos(modelo.index(l, colunaSaida).data(Qt::EditRole));
    }
    return d;
}

// --- widget ---------------------------------------------------------------------------------

TGraficoDoExtrato::TGraficoDoExtrato(QAbstractItemModel* modelo, TLocalizaColuna coluna, QWidget* parent)
    : QWidget(parent), mModelo(modelo), mColuna(std::move(coluna)) {
    setObjectName(QStringLiteral("mGraficoDoExtrato"));

    mGrupoDoGrafico = new QComboBox(this);
    mGrupoDoGrafico->setObjectName(QStringLiteral("mGrupoDoGrafico"));
    mGrupoDoGrafico->addItems(
        {QStringLiteral("Data"), QStringLiteral("Ano e Mês"), QStringLiteral("Categoria")});
    auto* rotuloGrupo = new QLabel(QStringLiteral("Agr&upar por:"), this);
    rotuloGrupo->setBuddy(mGrupoDoGrafico);

    mTipoDoGrafico = new QComboBox(this);
    mTipoDoGrafico->setObjectName(QStringLiteral("mTipoDoGrafico"));
    mTipoDoGrafico->addItems({QStringLiteral("Barras"), QStringLiteral("Colunas"), QStringLiteral("Pizza")});
    // Set before the signals are connected below, so choosing the initial item doesn't trigger a
    // redraw while mGrafico and mPilha are still unset.
    mTipoDoGrafico->setCurrentIndex(int(mDiagrama));
    auto* rotuloTipo = new QLabel(QStringLiteral("&Diagrama:"), this);
    rotuloTipo->setBuddy(mTipoDoGrafico);

    mPaginaAnterior = new QPushButton(QStringLiteral("◀ &Anterior"), this);
    mPaginaAnterior->setObjectName(QStringLiteral("mPaginaAnterior"));
    // Inside a dialog a push button is auto-default, and Enter could then press it; this turns
    // that off for the paging buttons.
    mPaginaAnterior->setAutoDefault(false);
    mProximaPagina = new QPushButton(QStringLiteral("Pró&xima ▶"), this);
    mProximaPagina->setObjectName(QStringLiteral("mProximaPagina"));
    mProximaPagina->setAutoDefault(false);
    mPaginaDoGrafico = new QLabel(this);
    mPaginaDoGrafico->setObjectName(QStringLiteral("mPaginaDoGrafico"));

    auto* barra = new QHBoxLayout;
    barra->addWidget(rotuloGrupo);
    barra->addWidget(mGrupoDoGrafico);
    barra->addSpacing(12);
    barra->addWidget(rotuloTipo);
    barra->addWidget(mTipoDoGrafico);
    barra->addStretch(1);
    barra->addWidget(mPaginaAnterior);
    barra->addWidget(mPaginaDoGrafico);
    barra->addWidget(mProximaPagina);

    mGrafico = new QChart;
    mGrafico->setLocalizeNumbers(true);
    mGrafico->setLocale(LocaleBR());
    mGrafico->legend()->setAlignment(Qt::AlignBottom);
    auto* vista = new QChartView(mGrafico, this); // owns the chart
    vista->setObjectName(QStringLiteral("mVistaDoGrafico"));
    vista->setRenderHint(QPainter::Antialiasing);

    mSemLancamentos = new QLabel(QStringLiteral("Nenhum lançamento para mostrar"), this);
    mSemLancamentos->setObjectName(QStringLiteral("mSemLancamentos"));
    mSemLancamentos->setAlignment(Qt::AlignCenter);

    mPilha = new QStackedWidget(this);
    // The order matters: the empty-state label is page 0 and the chart view page 1, which Desenha
    // selects by index.
    mPilha->addWidget(mSemLancamentos);
    mPilha->addWidget(vista);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(barra);
    layout->addWidget(mPilha, 1);

    connect(mGrupoDoGrafico, &QComboBox::currentIndexChanged, this,
            [this](int i) { DefineGrupo(TGrupo(qBound(0, i, 2))); });
    connect(mTipoDoGrafico, &QComboBox::currentIndexChanged, this,
            [this](int i) { DefineDiagrama(TDiagrama(qBound(0, i, 2))); });
    connect(mPaginaAnterior, &QPushButton::clicked, this, [this] { MostraPagina(mPagina - 1); });
    connect(mProximaPagina, &QPushButton::clicked, this, [this] { MostraPagina(mPagina + 1); });

    if (mModelo) {
        connect(mModelo, &QAbstractItemModel::modelReset, this, &TGraficoDoExtrato::ModeloMudou);
        // A new row order matters too, because categories are listed in the order they first
        // appear.
        connect(mModelo, &QAbstractItemModel::layoutChanged, this, &TGraficoDoExtrato::ModeloMudou);
        connect(mModelo, &QAbstractItemModel::rowsInserted, this, &TGraficoDoExtrato::ModeloMudou);
        connect(mModelo, &QAbstractItemModel::rowsRemoved, this, &TGraficoDoExtrato::ModeloMudou);
        connect(mModelo, &QAbstractItemModel::rowsMoved, this, &TGraficoDoExtrato::ModeloMudou);
        connect(mModelo, &QAbstractItemModel::columnsInserted, this, &TGraficoDoExtrato::ModeloMudou);
        connect(mModelo, &QAbstractItemModel::columnsRemoved, this, &TGraficoDoExtrato::ModeloMudou);
        connect(mModelo, &QAbstractItemModel::dataChanged, this, &TGraficoDoExtrato::DadosMudaram);
    }
    // mDados is still empty here, so this shows the empty-state label and "Página 0 de 0". The
    // model is first read in showEvent, since mDesatualizado starts as true, unless Atualiza is
    // called earlier.
    Desenha();
}

QString TGraficoDoExtrato::ColunaDoGrupo(TGrupo grupo) {
    switch (grupo) {
    case TGrupo::AnoMes:
        return QStringLiteral("ANOMES");
    case TGrupo::Categoria:
        return QStringLiteral("TIPOLANC");
    case TGrupo::Data:
        break;
    }
    return QStringLiteral("DATA");
}

QString TGraficoDoExtrato::FormataValor(qint64 centavos) {
    // Reverses the scaling in Centavos: cents times Escala / 100 are money units again, so 123456
    // is shown as 1.234,56.
    return TDinheiro::DeUnidades(centavos * (TDinheiro::Escala / 100)).Formatado(2);
}

void TGraficoDoExtrato::Atualiza() {
    mDesatualizado = false;
    if (mModelo && mColuna)
        mDados = TDadosDoGrafico::Agrupa(*mModelo, mColuna(ColunaDoGrupo(mGrupo)), mColuna(kColunaEntrada),
                                         mColuna(kColunaSaida));
    else
        mDados = {};
    // Must follow the regrouping, since Paginas counts the new categories. If the third page (2)
    // was open and 40 categories remain, there are 2 pages and mPagina drops to 1; with no pages
    // it becomes 0.
    mPagina = qBound(0, mPagina, qMax(0, Paginas() - 1));
    Desenha();
}

// Proxies announce one change in several signals: the rebuild runs once, after them,
// and only while the chart is on screen (showEvent catches up otherwise).
void TGraficoDoExtrato::ModeloMudou() {
    mDesatualizado = true;
    if (!isVisible() || mPendente)
        return;
    // Stays set until AtualizaPendente runs, so a burst of signals queues a single call.
    mPendente = true;
    QMetaObject::invokeMethod(this, &TGraficoDoExtrato::AtualizaPendente, Qt::QueuedConnection);
}

// Rebuilds only when the changed column range touches the group column or one of the two value
// columns; edits elsewhere cannot alter the sums. With valid indexes, a missing column (-1) lies
// outside the range.
void TGraficoDoExtrato::DadosMudaram(const QModelIndex& de, const QModelIndex& ate) {
    if (!mColuna)
        return;
    const QString nomes[] = {ColunaDoGrupo(mGrupo), kColunaEntrada, kColunaSaida};
    for (const QString& nome : nomes) {
        const int c = mColuna(nome);
        if (c >= de.column() && c <= ate.column()) {
            ModeloMudou();
            return;
        }
    }
}

void TGraficoDoExtrato::AtualizaPendente() {
    // Cleared before the rebuild so that a later change can queue a new call. The state is checked
    // again because the widget may have been hidden, or already refreshed, since the call was
    // queued; if hidden, mDesatualizado stays set for showEvent.
    mPendente = false;
    if (mDesatualizado && isVisible())
        Atualiza();
}

void TGraficoDoExtrato::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (mDesatualizado)
        Atualiza();
}

void TGraficoDoExtrato::DefineGrupo(TGrupo grupo) {
    mGrupo = grupo;
    {
        // Without the blocker, setCurrentIndex would emit currentIndexChanged and enter
        // DefineGrupo a second time when the change comes from code rather than from the combo
        // box.
        const QSignalBlocker bloqueio(mGrupoDoGrafico);
        mGrupoDoGrafico->setCurrentIndex(int(grupo));
    }
    mPagina = 0;
    Atualiza();
}

void TGraficoDoExtrato::DefineDiagrama(TDiagrama diagrama) {
    {
        const QSignalBlocker bloqueio(mTipoDoGrafico);
        mTipoDoGrafico->setCurrentIndex(int(diagrama));
    }
    // Checked after the combo box is synchronised, so the box is right even when nothing else has
    // to change. The sums don't depend on the diagram, so a redraw is enough and the page is kept.
    if (mDiagrama == diagrama)
        return;
    mDiagrama = diagrama;
    Desenha();
}

int TGraficoDoExtrato::Paginas() const {
    return mDados.Paginas(CategoriasPorPagina);
}

void TGraficoDoExtrato::MostraPagina(int pagina) {
    // The buttons pass mPagina - 1 or + 1 unchecked; the clamp keeps the page valid, and with no
    // pages it gives 0.
    pagina = qBound(0, pagina, qMax(0, Paginas() - 1));
    if (pagina == mPagina)
        return;
    mPagina = pagina;
    Desenha();
}

QStringList TGraficoDoExtrato::CategoriasDaPagina() const {
    // Page 1 starts at index 31. mid returns a shorter list on the last page, and the three page
    // getters use the same bounds, so their results line up.
    return mDados.categorias.mid(mPagina * CategoriasPorPagina, CategoriasPorPagina);
}

QList<qint64> TGraficoDoExtrato::EntradasDaPagina() const {
    return mDados.entradas.mid(mPagina * CategoriasPorPagina, CategoriasPorPagina);
}

QList<qint64> TGraficoDoExtrato::SaidasDaPagina() const {
    return mDados.saidas.mid(mPagina * CategoriasPorPagina, CategoriasPorPagina);
}

void TGraficoDoExtrato::LimpaGrafico() {
    // removeAllSeries also deletes the series, along with their bar sets and slices. Axes are
    // different: removeAxis hands ownership back to the caller, hence the explicit delete.
    mGrafico->removeAllSeries();
    const QList<QAbstractAxis*> eixos = mGrafico->axes();
    for (QAbstractAxis* eixo : eixos) {
        mGrafico->removeAxis(eixo);
        delete eixo;
    }
    mGrafico->setTitle(QString());
}

// Redraws everything from mDados and mPagina without reading the model. mPagina must already be
// within the page count, which Atualiza and MostraPagina ensure.
void TGraficoDoExtrato::Desenha() {
    const int paginas = Paginas();
    mPaginaDoGrafico->setText(
        QStringLiteral("Página %1 de %2").arg(paginas == 0 ? 0 : mPagina + 1).arg(paginas));
    mPaginaAnterior->setEnabled(mPagina > 0);
    mProximaPagina->setEnabled(mPagina + 1 < paginas);

    LimpaGrafico();
    if (paginas == 0) {
        mPilha->setCurrentWidget(mSemLancamentos);
        return;
    }
    const int inicio = mPagina * CategoriasPorPagina;
    // fim is exclusive: for page 1 of 40 categories, inicio is 31 and fim is 40.
    const int fim = qMin(inicio + CategoriasPorPagina, mDados.Quantidade());
    if (mDiagrama == TDiagrama::Pizza)
        DesenhaPizza(inicio, fim);
    else
        DesenhaBarras(inicio, fim);
    mPilha->setCurrentIndex(1);
}

void TGraficoDoExtrato::DesenhaBarras(int inicio, int fim) {
    const bool horizontal = mDiagrama == TDiagrama::Barras;
    auto* entradas = new QBarSet(kEntradas);
    auto* saidas = new QBarSet(kSaidas);
    // Both limits start at zero, so the value axis includes the zero line even when the amounts
    // all have the same sign.
    qint64 menor = 0;
    qint64 maior = 0;
    QStringList categorias;
    for (int i = inicio; i < fim; ++i) {
        categorias << mDados.categorias.at(i);
        entradas->append(EmReais(mDados.entradas.at(i)));
        saidas->append(EmReais(mDados.saidas.at(i)));
        menor = qMin(menor, qMin(mDados.entradas.at(i), mDados.saidas.at(i)));
        maior = qMax(maior, qMax(mDados.entradas.at(i), mDados.saidas.at(i)));
    }
    QAbstractBarSeries* serie = horizontal ? static_cast<QAbstractBarSeries*>(new QHorizontalBarSeries)
                                           : static_cast<QAbstractBarSeries*>(new QBarSeries);
    serie->append(entradas);
    serie->append(saidas);
    mGrafico->addSeries(serie);

    const int base = inicio;
    const auto dica = [this, base](const QString& nome, bool dentro, int indice) {
        // Qt reports the bar's index within the page; adding the page start gives the index in
        // mDados, so bar 2 on page 1 is category 33. The bound is checked at hover time because
        // mDados is read live, not copied into the lambda.
        const int i = base + indice;
        if (!dentro || i < 0 || i >= mDados.Quantidade()) {
            QToolTip::hideText();
            return;
        }
        const qint64 valor = nome == kEntradas ? mDados.entradas.at(i) : mDados.saidas.at(i);
        QToolTip::showText(
            QCursor::pos(),
            QStringLiteral("%1\n%2: %3").arg(mDados.categorias.at(i), nome, FormataValor(valor)));
    };
    connect(entradas, &QBarSet::hovered, this, [dica](bool dentro, int i) { dica(kEntradas, dentro, i); });
    connect(saidas, &QBarSet::hovered, this, [dica](bool dentro, int i) { dica(kSaidas, dentro, i); });

    auto* eixoCategorias = new QBarCategoryAxis;
    eixoCategorias->append(categorias);
    auto* eixoValores = new QValueAxis;
    eixoValores->setLabelFormat(QStringLiteral("%.2f"));
    // When all amounts are zero the two limits coincide, so the axis gets the range 0 to 1 instead
    // of an empty one.
    eixoValores->setRange(EmReais(menor), maior > menor ? EmReais(maior) : EmReais(menor) + 1.0);
    eixoValores->applyNiceNumbers();
    if (horizontal) {
        eixoCategorias->setReverse(true); // first category on top, as in the grid
        mGrafico->addAxis(eixoCategorias, Qt::AlignLeft);
        mGrafico->addAxis(eixoValores, Qt::AlignBottom);
    } else {
        // Captions turned upright take less width, with up to 31 of them side by side.
        eixoCategorias->setLabelsAngle(-90);
        mGrafico->addAxis(eixoCategorias, Qt::AlignBottom);
        mGrafico->addAxis(eixoValores, Qt::AlignLeft);
    }
    // The series and both axes must already belong to the chart before they are attached.
    serie->attachAxis(eixoCategorias);
    serie->attachAxis(eixoValores);
    // Needed because DesenhaPizza hides the legend and the same chart is reused.
    mGrafico->legend()->setVisible(true);
}

// Two rings: money in inside, money out outside, each category in the same colour in
// both. Labels of small slices show while the mouse is over them.
void TGraficoDoExtrato::DesenhaPizza(int inicio, int fim) {
    auto* entradas = new QPieSeries;
    entradas->setName(kEntradas);
    entradas->setPieSize(0.42);
    auto* saidas = new QPieSeries;
    saidas->setName(kSaidas);
    // The hole starts at 0.46 while the inner pie ends at 0.42, both relative to the plot area,
    // which leaves a narrow gap between them.
    saidas->setHoleSize(0.46);
    saidas->setPieSize(0.72);

    const int total = fim - inicio;
    const auto fatias = [&](QPieSeries* serie, const QList<qint64>& valores, bool interna) {
        for (int i = inicio; i < fim; ++i) {
            // A ring has no room for a negative share.
            const qint64 valor = qMax<qint64>(0, valores.at(i));
            auto* fatia = new QPieSlice(
                QStringLiteral("%1: %2").arg(mDados.categorias.at(i), FormataValor(valores.at(i))),
                EmReais(valor));
            // The index is relative to the page, so both pies give a category the same hue and
            // each page uses the full colour circle.
            const QColor cor = CorDaCategoria(i - inicio, total);
            fatia->setColor(interna ? cor.lighter(125) : cor);
            fatia->setLabelPosition(interna ? QPieSlice::LabelInsideNormal : QPieSlice::LabelOutside);
            serie->append(fatia);
        }
        // A second loop, because a slice's percentage is only final once the whole series is
        // filled. Labels show from 3 percent up: with 31 equal categories each has about 3.2
        // percent and keeps its label.
        const QList<QPieSlice*> lista = serie->slices();
        for (QPieSlice* fatia : lista) {
            const bool visivel = fatia->value() > 0 && fatia->percentage() >= 0.03;
            fatia->setLabelVisible(visivel);
            // The slice is also the connection's context, so the handler goes away with it on the
            // next redraw. Leaving the slice restores the visibility worked out here; a zero slice
            // shows no label even under the mouse.
            connect(fatia, &QPieSlice::hovered, fatia, [fatia, visivel](bool dentro) {
                fatia->setExploded(dentro);
                fatia->setLabelVisible(dentro ? fatia->value() > 0 : visivel);
            });
        }
    };
    fatias(entradas, mDados.entradas, true);
    fatias(saidas, mDados.saidas, false);
    mGrafico->addSeries(entradas);
    mGrafico->addSeries(saidas);
    mGrafico->setTitle(QStringLiteral("Entradas (anel interno) e Saidas (anel externo)"));
    mGrafico->legend()->setVisible(false);
}

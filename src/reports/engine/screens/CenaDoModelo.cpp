/*
 * Shows a report template as an editable drawing in millimetres: bands stacked down the page, with
 * their objects as child items. The document holds the real values; a drag changes only the items,
 * and the release sends the result to the document or, if it is refused, reads the old values
 * back. Signals from the document rebuild the scene, refresh one element or set the selection.
 * `mOrdem` keeps the selected elements in selection order and outlives the items, which a rebuild
 * destroys, while `mReconstruindo` silences the selection handler during such work.
 */
#include "reports/engine/screens/CenaDoModelo.h"

#include "reports/engine/PaginaGerada.h"
#include "reports/engine/Renderizadores.h"
#include "reports/engine/TextoDoObjeto.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPathStroker>
#include <QSet>
#include <QStyleOptionGraphicsItem>

#include <cmath>
#include <functional>

namespace {

// Device units per millimetre of a painter's device (fonts in points follow its dpi).
double UnidadesPorMm(const QPainter* pintor) {
    const QPaintDevice* d = pintor->device();
    // Falls back to 96 dpi, about 3.78 units per millimetre, when there is no device or it reports
    // no resolution; callers divide by the result, so it must not be zero.
    const int dpi = d ? d->logicalDpiY() : 96;
    return (dpi > 0 ? dpi : 96) / 25.4;
}

// Fixed to Brazilian format whatever the system locale: 12.34 is shown as "12,3".
QString Mm(double v) {
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 1);
}

QColor CorDaPropriedade(const TElementoDoModelo& e, const QString& nome) {
    const QString s = e.Texto(nome);
    return s.isEmpty() ? QColor() : QColor(s);
}

// The object as the engine will lay it out, with its text as written in the template
// (expressions are shown, not evaluated), in a page of its own at (0, 0).
TPaginaGerada DesenhoDoObjeto(TCenaDoModelo& cena, const TObjetoDoRelatorio& o, QSizeF tamanho) {
    const TDocumentoDoModelo& doc = cena.Documento();
    const bool matricial = doc.Matricial();
    TPaginaGerada pagina;
    pagina.tamanho = doc.TamanhoDaPagina();
    pagina.matricial = matricial;
    pagina.colunas = std::max(1, doc.Modelo().Pagina().Colunas());
    pagina.linhas = std::max(1, doc.Modelo().Pagina().Linhas());
    const QSizeF celula = doc.Celula();

    TItemGerado item;
    // The size keeps its sign. A line that runs to the left or upwards has a negative width or
    // height, and its direction would be lost if the rectangle were normalized here.
    item.retangulo = QRectF(QPointF(0, 0), tamanho);
    item.objeto = o.Nome();
    switch (o.TipoDeObjeto()) {
    case TTipoDeObjeto::Texto:
    case TTipoDeObjeto::NumeroDaPagina: {
        item.tipo = TTipoDeItem::Texto;
        std::shared_ptr<TEstiloDeTexto> e = EstiloDoObjeto(o, matricial);
        const TMedidor medidor(*e, celula.width());
        // The style is completed in two steps because the measurer needs the font from it, and the
        // line height outside dot-matrix mode comes from the measurer.
        e->alturaDaLinha = matricial ? celula.height() : medidor.AlturaDaLinha();
        const QString texto = o.Texto(QStringLiteral("Texto"));
        if (!texto.isEmpty()) {
            // The indent is taken off on both sides, so 50 mm with an indent of 2 leaves 46 mm for
            // the text.
            item.linhas = QuebraTexto(texto, std::fabs(tamanho.width()) - 2 * e->recuo,
                                      o.Logico(QStringLiteral("QuebraDeLinha")), medidor);
            // What does not fit the height is cut, as in the printed report.
            const int cabem = std::max(
                1, int(std::floor(std::fabs(tamanho.height()) / std::max(0.01, e->alturaDaLinha) + 1e-3)));
            // At least one line stays, however low the object is. The 1e-3 in the count saves a
            // line that fits exactly: 12 mm over 4 mm lines gives 3 even if the division comes out
            // at 2.9999, while 10 mm gives 2.
            while (item.linhas.size() > cabem)
                item.linhas.removeLast();
        }
        item.estilo = e;
        break;
    }
    case TTipoDeObjeto::Linha:
        item.tipo = TTipoDeItem::Linha;
        item.espessura = o.Numero(QStringLiteral("Espessura"));
        item.cor = CorDaPropriedade(o, QStringLiteral("Cor"));
        break;
    case TTipoDeObjeto::Retangulo:
        item.tipo = TTipoDeItem::Retangulo;
        item.espessura = o.Numero(QStringLiteral("Espessura"));
        item.cor = CorDaPropriedade(o, QStringLiteral("Cor"));
        item.fundo = CorDaPropriedade(o, QStringLiteral("CorDeFundo"));
        break;
    case TTipoDeObjeto::Figura: {
        item.tipo = TTipoDeItem::Figura;
        item.arquivo = o.Texto(QStringLiteral("Arquivo"));
        const QString a = o.Texto(QStringLiteral("Ajuste"));
        item.ajuste = a == QLatin1String("Esticar") ? 1 : (a == QLatin1String("Original") ? 2 : 0);
        // The QImage copy shares its pixels with the cached one, so it is cheap and stays valid
        // after the cache is emptied. When nothing was found, `imagem` stays null, and the item's
        // paint() draws a placeholder instead.
        if (const QImage* img = cena.Imagem(item.arquivo))
            item.imagem = std::make_shared<const QImage>(*img);
        break;
    }
    }
    pagina.itens << item;
    return pagina;
}

// A short text drawn at a size in points whatever the zoom of the painter (mm units).
void EscreveEmMm(QPainter* pintor, const QRectF& area, const QString& texto, double pontos, int alinhamento,
                 const QColor& cor, bool negrito = false) {
    // A font in points is turned into pixels by the device's dpi, so the millimetre scale is taken
    // off first and the area multiplied by the same factor. At 96 dpi a 6 mm high area becomes
    // about 22.7 units and still covers the same spot.
    const double k = UnidadesPorMm(pintor);
    pintor->save();
    pintor->scale(1.0 / k, 1.0 / k);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSizeF(pontos);
    f.setBold(negrito);
    pintor->setFont(f);
    pintor->setPen(cor);
    const QRectF r(area.x() * k, area.y() * k, area.width() * k, area.height() * k);
    pintor->drawText(r, alinhamento | Qt::TextSingleLine, texto);
    pintor->restore();
}

// A cosmetic pen has its width in pixels at any zoom; an ordinary pen of width 1 would be 1 mm
// thick in this scene.
QPen CanetaCosmetica(const QColor& cor, double largura = 1.0, Qt::PenStyle estilo = Qt::SolidLine) {
    QPen p(cor, largura, estilo);
    p.setCosmetic(true);
    return p;
}

// Bands that belong together, such as the header and footer of a group, share a colour; types not
// listed are grey.
QColor CorDaFaixa(TTipoDeBanda tipo) {
    switch (tipo) {
    case TTipoDeBanda::DadosMestre:
    case TTipoDeBanda::DadosDetalhe:
        return QColor(0xc9, 0xdc, 0xf2);
    case TTipoDeBanda::CabecalhoDeGrupo:
    case TTipoDeBanda::RodapeDeGrupo:
        return QColor(0xe6, 0xd5, 0xf0);
    case TTipoDeBanda::CabecalhoDeDados:
    case TTipoDeBanda::RodapeDeDados:
        return QColor(0xd6, 0xec, 0xe8);
    case TTipoDeBanda::TituloDoRelatorio:
    case TTipoDeBanda::Sumario:
        return QColor(0xd9, 0xef, 0xcf);
    case TTipoDeBanda::Filha:
        return QColor(0xf3, 0xe3, 0xc9);
    default:
        return QColor(0xe4, 0xe4, 0xe4);
    }
}

// The 8 handles of a rectangle: corners and middles, clockwise from the top-left.
QList<QPointF> PontosDasAlcas(const QRectF& r) {
    // The position in this list is the handle's number, which AlcaEm returns and mouseMoveEvent
    // uses to pick the side to move and the cursor. Corners are even (0 is top-left, 4
    // bottom-right) and middles are odd, so a new order here needs the same change there.
    return {r.topLeft(),     QPointF(r.center().x(), r.top()),
            r.topRight(),    QPointF(r.right(), r.center().y()),
            r.bottomRight(), QPointF(r.center().x(), r.bottom()),
            r.bottomLeft(),  QPointF(r.left(), r.center().y())};
}

} // namespace

// ---------------------------------------------------------------------------------------
TItemDeBanda::TItemDeBanda(TCenaDoModelo* cena, TBandaDoRelatorio* banda) : mCena(cena), mBanda(banda) {
    setFlag(ItemIsSelectable);
    mAltura = std::max(0.0, banda->Altura());
    mLargura = cena->Documento().LarguraUtil();
}

// Changes the drawing only, not the model, and leaves the bands below where they are: the caller
// runs Dispoe afterwards. prepareGeometryChange has to come before the new value, while
// boundingRect still gives the old area.
void TItemDeBanda::DefineAltura(double altura) {
    prepareGeometryChange();
    mAltura = std::max(0.0, altura);
    update();
}

// Needs no update() of its own, since Dispoe, which calls it, repaints the whole scene at the end.
void TItemDeBanda::DefineLargura(double largura) {
    prepareGeometryChange();
    mLargura = largura;
}

// The origin is the top-left corner of the band's printable area, and the title strip lies above
// it at negative y. This lets an object's position in the band serve directly as its item
// position. The extra half millimetre makes room for the outline.
QRectF TItemDeBanda::boundingRect() const {
    return QRectF(0, -TCenaDoModelo::AlturaDaFaixa, mLargura, TCenaDoModelo::AlturaDaFaixa + mAltura)
        .adjusted(-0.5, -0.5, 0.5, 0.5);
}

// Only the title strip reacts to the mouse, so a click on the empty area of a band does not select
// it.
QPainterPath TItemDeBanda::shape() const {
    QPainterPath p;
    p.addRect(QRectF(0, -TCenaDoModelo::AlturaDaFaixa, mLargura, TCenaDoModelo::AlturaDaFaixa));
    return p;
}

void TItemDeBanda::paint(QPainter* pintor, const QStyleOptionGraphicsItem*, QWidget*) {
    const double f = TCenaDoModelo::AlturaDaFaixa;
    const QRectF faixa(0, -f, mLargura, f);
    const QRectF area(0, 0, mLargura, mAltura);
    QColor cor = CorDaFaixa(mBanda->TipoDeBanda());
    if (isSelected())
        cor = cor.darker(125);
    pintor->fillRect(faixa, cor);

    // Grid: the character cells of a dot-matrix page, or dots every 5 mm.
    const TDocumentoDoModelo& doc = mCena->Documento();
    const double escala = mCena->Escala();
    if (doc.Matricial()) {
        const QSizeF c = doc.Celula();
        // Cells narrower than 4 pixels are not drawn, because the lines would run together into a
        // grey area.
        if (c.width() * escala >= 4) {
            pintor->setPen(CanetaCosmetica(QColor(0xe6, 0xe6, 0xe6)));
            // Starts one cell in and stops before the far edge, since the band's outline is drawn
            // there anyway.
            for (double x = c.width(); x < mLargura - 1e-6; x += c.width())
                pintor->drawLine(QPointF(x, 0), QPointF(x, mAltura));
            for (double y = c.height(); y < mAltura - 1e-6; y += c.height())
                pintor->drawLine(QPointF(0, y), QPointF(mLargura, y));
        }
    } else if (mCena->AjustaAGrade()) {
        // Widens the spacing until the dots are at least 12 pixels apart: 1 mm at 4 pixels per mm
        // is too dense, so it becomes 5 mm, or 20 pixels. The dots shown remain multiples of the
        // step, so each is still a snapping point. Step and scale must be above zero for the loop
        // to end.
        double passo = mCena->PassoDaGrade();
        while (passo * escala < 12)
            passo *= 5;
        pintor->setPen(CanetaCosmetica(QColor(0xb8, 0xb8, 0xb8), 1.5));
        QList<QPointF> pontos;
        for (double y = 0; y <= mAltura + 1e-6; y += passo)
            for (double x = 0; x <= mLargura + 1e-6; x += passo)
                pontos << QPointF(x, y);
        pintor->drawPoints(pontos.constData(), int(pontos.size()));
    }
    pintor->setPen(
        CanetaCosmetica(isSelected() ? QColor(0x1e, 0x5a, 0xb4) : QColor(0xa0, 0xa0, 0xa0), 1, Qt::DashLine));
    pintor->setBrush(Qt::NoBrush);
    pintor->drawRect(area);

    QString titulo = QStringLiteral("%1: %2").arg(mBanda->Tipo(), mBanda->Nome());
    // Data bands also show their data set, if one is given, and group headers their condition, so
    // the structure can be read without opening the properties.
    if (mBanda->EhDeDados() && !mBanda->Texto(QStringLiteral("ConjuntoDeDados")).isEmpty())
        titulo += QStringLiteral("  [%1]").arg(mBanda->Texto(QStringLiteral("ConjuntoDeDados")));
    if (mBanda->TipoDeBanda() == TTipoDeBanda::CabecalhoDeGrupo)
        titulo += QStringLiteral("  [%1]").arg(mBanda->Texto(QStringLiteral("Condicao")));
    EscreveEmMm(pintor, faixa.adjusted(1, 0, -1, 0), titulo, 7.5, Qt::AlignLeft | Qt::AlignVCenter,
                QColor(0x20, 0x20, 0x20), isSelected());
}

// ---------------------------------------------------------------------------------------
TItemDeObjeto::TItemDeObjeto(TCenaDoModelo* cena, TObjetoDoRelatorio* objeto, TItemDeBanda* banda)
    : QGraphicsItem(banda), mCena(cena), mObjeto(objeto) {
    // Only selectable, not movable: the scene does the dragging itself, as it has to snap, move
    // several objects together and pass the result to the document.
    setFlag(ItemIsSelectable);
    Sincroniza();
}

// Moves the item alone; the model keeps its value until the mouse is released. The rectangle is
// relative to the parent band, and its size may be negative for a line.
void TItemDeObjeto::DefineRetangulo(const QRectF& r) {
    prepareGeometryChange();
    setPos(r.topLeft());
    mTamanho = r.size();
    update();
}

// Takes the geometry from the model again, which is also how an unfinished or refused drag is
// undone.
void TItemDeObjeto::Sincroniza() {
    DefineRetangulo(mObjeto->Retangulo());
}

QRectF TItemDeObjeto::boundingRect() const {
    // The handles are 7 pixels wide and centred on the outline, so they stick out 3.5 pixels.
    // Eight pixels turned into millimetres cover them at any zoom: 2 mm at 4 pixels per mm. Close
    // up, the minimum of 1.5 mm applies. With a smaller margin, dragging would leave traces of
    // handles behind.
    const double folga = std::max(1.5, 8.0 / mCena->Escala());
    return QRectF(QPointF(0, 0), mTamanho).normalized().adjusted(-folga, -folga, folga, folga);
}

QPainterPath TItemDeObjeto::shape() const {
    QPainterPath p;
    const QRectF r = QRectF(QPointF(0, 0), mTamanho).normalized();
    if (mObjeto->TipoDeObjeto() == TTipoDeObjeto::Linha) {
        QPainterPath linha;
        linha.moveTo(0, 0);
        linha.lineTo(mTamanho.width(), mTamanho.height());
        QPainterPathStroker contorno;
        // A thin line would be almost impossible to hit, so the mouse finds it within a strip 8
        // pixels wide, never under 1 mm. The strip follows the line and not its rectangle, which
        // leaves objects beside a diagonal reachable.
        contorno.setWidth(std::max(1.0, 8.0 / mCena->Escala()));
        p = contorno.createStroke(linha);
    } else {
        // An object thinner than half a millimetre gets half a millimetre more on each side, so it
        // can still be clicked.
        p.addRect(r.width() < 0.5 || r.height() < 0.5 ? r.adjusted(-0.5, -0.5, 0.5, 0.5) : r);
    }
    return p;
}

void TItemDeObjeto::paint(QPainter* pintor, const QStyleOptionGraphicsItem*, QWidget*) {
    // Laid out again on each repaint, with the item's current size and not the model's, so the
    // text breaks anew while the object is being resized.
    const TPaginaGerada pagina = DesenhoDoObjeto(*mCena, *mObjeto, mTamanho);
    const double k = UnidadesPorMm(pintor);
    pintor->save();
    // DesenhaPagina multiplies millimetres by `k` itself; without this inverse scale the object
    // would be enlarged twice.
    pintor->scale(1.0 / k, 1.0 / k);
    DesenhaPagina(*pintor, pagina, k);
    pintor->restore();

    const QRectF r = QRectF(QPointF(0, 0), mTamanho).normalized();
    const TTipoDeObjeto tipo = mObjeto->TipoDeObjeto();
    if (tipo == TTipoDeObjeto::Texto || tipo == TTipoDeObjeto::NumeroDaPagina ||
        tipo == TTipoDeObjeto::Figura) {
        // The outline shows where the object is, even when it prints nothing.
        pintor->setPen(CanetaCosmetica(QColor(0xb0, 0xb0, 0xb0), 1, Qt::DotLine));
        pintor->setBrush(Qt::NoBrush);
        pintor->drawRect(r);
    }
    // first() is valid because DesenhoDoObjeto puts exactly one item on the page. A picture that
    // is not found is shown as a cross with its file name.
    if (tipo == TTipoDeObjeto::Figura && !pagina.itens.first().imagem) {
        pintor->setPen(CanetaCosmetica(QColor(0x90, 0x90, 0x90)));
        pintor->drawLine(r.topLeft(), r.bottomRight());
        pintor->drawLine(r.topRight(), r.bottomLeft());
        const QString arquivo = mObjeto->Texto(QStringLiteral("Arquivo"));
        EscreveEmMm(pintor, r, arquivo.isEmpty() ? QStringLiteral("Figura") : QFileInfo(arquivo).fileName(),
                    7, Qt::AlignCenter, QColor(0x60, 0x60, 0x60));
    }
    if (!isSelected())
        return;
    const QColor azul(0x1e, 0x5a, 0xb4);
    pintor->setPen(CanetaCosmetica(azul, 1, Qt::DashLine));
    pintor->setBrush(Qt::NoBrush);
    pintor->drawRect(r);
    // The same condition as in AlcaEm: with several objects selected there are no handles to draw
    // or to grab.
    if (mCena->ObjetosSelecionados().size() != 1)
        return;
    const double lado = 7.0 / mCena->Escala();
    pintor->setPen(CanetaCosmetica(azul));
    pintor->setBrush(Qt::white);
    const QList<QPointF> alcas = PontosDasAlcas(r);
    for (const QPointF& p : alcas)
        pintor->drawRect(QRectF(p.x() - lado / 2, p.y() - lado / 2, lado, lado));
}

// ---------------------------------------------------------------------------------------
TCenaDoModelo::TCenaDoModelo(TDocumentoDoModelo& documento, QObject* pai)
    : QGraphicsScene(pai), mDoc(documento) {
    // Without an index Qt asks the items for their current bounds at each search, which suits
    // bounds that depend on the zoom and change during a drag.
    setItemIndexMethod(QGraphicsScene::NoIndex);
    connect(this, &QGraphicsScene::selectionChanged, this, &TCenaDoModelo::AoAlterarSelecao);
    connect(&mDoc, &TDocumentoDoModelo::EstruturaAlterada, this, &TCenaDoModelo::Reconstroi);
    connect(&mDoc, &TDocumentoDoModelo::ElementoAlterado, this, &TCenaDoModelo::AoAlterarElemento);
    connect(&mDoc, &TDocumentoDoModelo::SelecaoPedida, this, &TCenaDoModelo::Seleciona);
    Reconstroi();
}

TCenaDoModelo::~TCenaDoModelo() {
    // The items go while this object is whole (removing them changes the selection).
    mReconstruindo = true;
    clear();
}

// Looks for a relative path beside the template first and then in the data folder, and returns the
// first picture that loads. The cache also keeps pictures that failed to load, so such a file is
// read once and the search moves on; a missing file is not cached and is found once it exists. The
// pointer belongs to the cache, which Reconstroi empties, so callers copy the image.
const QImage* TCenaDoModelo::Imagem(const QString& arquivo) {
    if (arquivo.isEmpty())
        return nullptr;
    QStringList lugares;
    if (QFileInfo(arquivo).isAbsolute())
        lugares << arquivo;
    else {
        if (!mDoc.Modelo().Arquivo().isEmpty())
            lugares << QFileInfo(mDoc.Modelo().Arquivo()).absoluteDir().filePath(arquivo);
        if (!mPastaDeDados.isEmpty())
            lugares << QDir(mPastaDeDados).filePath(arquivo);
    }
    for (const QString& caminho : lugares) {
        auto it = mImagens.find(caminho);
        if (it == mImagens.end()) {
            if (!QFileInfo(caminho).isFile())
                continue;
            it = mImagens.insert(caminho, QImage(caminho));
        }
        if (!it->isNull())
            return &*it;
    }
    return nullptr;
}

void TCenaDoModelo::Reconstroi() {
    mReconstruindo = true;
    const QList<TElementoDoModelo*> antes = mOrdem;
    // The drag state points to items that clear() is about to delete. It is reset first, so that a
    // mouse event after a rebuild in the middle of a drag finds nothing to move.
    mModo = TModo::Nenhum;
    mAncora = nullptr;
    mPosicoesIniciais.clear();
    mBandaArrastada = nullptr;
    clear();
    mBandas.clear();
    mObjetos.clear();
    mOrdemDasBandas.clear();
    // Pictures are read from disk again after a rebuild, so a file that has changed since then
    // shows its new content.
    mImagens.clear();
    const TModeloDeRelatorio& m = mDoc.Modelo();
    for (int i = 0; i < m.QuantidadeDeBandas(); ++i) {
        TBandaDoRelatorio* b = m.Banda(i);
        auto* ib = new TItemDeBanda(this, b);
        addItem(ib);
        mBandas.insert(b, ib);
        mOrdemDasBandas << ib;
        // The object's item enters the scene through its parent band. Items are created in model
        // order, so a later object lies above an earlier one where they overlap.
        for (int j = 0; j < b->QuantidadeDeObjetos(); ++j)
            mObjetos.insert(b->Objeto(j), new TItemDeObjeto(this, b->Objeto(j), ib));
    }
    // Only the pointer is compared, without using the band it points to. If the band is gone,
    // BandaAtual falls back to another one.
    if (mBandaDoClique && !mBandas.contains(mBandaDoClique))
        mBandaDoClique = nullptr;
    Dispoe();
    mOrdem.clear();
    // Selects again in the old order, because the order of `mOrdem` has a meaning: its first
    // element decides the current band. An element without an item in the new scene drops out, and
    // only such a difference is reported at the end.
    for (TElementoDoModelo* e : antes) {
        QGraphicsItem* item = nullptr;
        if (auto* o = dynamic_cast<TObjetoDoRelatorio*>(e))
            item = mObjetos.value(o);
        else if (auto* b = dynamic_cast<TBandaDoRelatorio*>(e))
            item = mBandas.value(b);
        if (item) {
            item->setSelected(true);
            mOrdem << e;
        }
    }
    mReconstruindo = false;
    if (mOrdem != antes)
        emit SelecaoAlterada();
}

// Stacks the bands from the top margin down, each with its title strip above it. With a margin of
// 10, a strip height of F and bands of 20 and 30 mm, the areas start at 10 + F and 30 + 2F. It
// must run after any change of a band's height, or the bands would overlap or leave gaps.
void TCenaDoModelo::Dispoe() {
    const QSizeF tamanho = mDoc.TamanhoDaPagina();
    const QMarginsF margens = mDoc.Margens();
    const double largura = mDoc.LarguraUtil();
    double y = margens.top();
    for (TItemDeBanda* ib : std::as_const(mOrdemDasBandas)) {
        y += AlturaDaFaixa;
        if (ib->Largura() != largura)
            ib->DefineLargura(largura);
        ib->setPos(margens.left(), y);
        y += ib->Altura();
    }
    // The strips take room that the printed page does not have, so the sheet grows when the bands
    // pass the paper's end. It never gets shorter than the paper.
    mPagina = QRectF(0, 0, tamanho.width(), std::max(tamanho.height(), y + margens.bottom()));
    setSceneRect(mPagina.adjusted(-12, -12, 12, 12));
    update();
}

// Does as little as the change allows. The template or its page can affect all items, so the scene
// is rebuilt; a band moves those below it; an object concerns only itself. For an object this is
// enough even when its text changed, since its paint() reads the properties from the model.
void TCenaDoModelo::AoAlterarElemento(TElementoDoModelo* elemento) {
    if (elemento == &mDoc.Modelo() || elemento == &mDoc.Modelo().Pagina()) {
        Reconstroi();
        return;
    }
    if (auto* b = dynamic_cast<TBandaDoRelatorio*>(elemento)) {
        if (TItemDeBanda* ib = mBandas.value(b)) {
            ib->DefineAltura(b->Altura());
            Dispoe();
        }
        return;
    }
    if (auto* o = dynamic_cast<TObjetoDoRelatorio*>(elemento))
        if (TItemDeObjeto* io = mObjetos.value(o))
            io->Sincroniza();
}

// Keeps the order in which the objects were selected, not their order in the model.
QList<TObjetoDoRelatorio*> TCenaDoModelo::ObjetosSelecionados() const {
    QList<TObjetoDoRelatorio*> l;
    for (TElementoDoModelo* e : mOrdem)
        if (auto* o = dynamic_cast<TObjetoDoRelatorio*>(e))
            l << o;
    return l;
}

QList<TBandaDoRelatorio*> TCenaDoModelo::BandasSelecionadas() const {
    QList<TBandaDoRelatorio*> l;
    for (TElementoDoModelo* e : mOrdem)
        if (auto* b = dynamic_cast<TBandaDoRelatorio*>(e))
            l << b;
    return l;
}

// Qt's list of selected items does not tell the order of selection, so it is worked out against
// the previous `mOrdem`. Elements that stay selected keep their places and new ones go to the end:
// with B, A before and A, B, C now, the result is B, A, C.
void TCenaDoModelo::AoAlterarSelecao() {
    if (mReconstruindo)
        return;
    QSet<TElementoDoModelo*> atuais;
    const QList<QGraphicsItem*> itens = selectedItems();
    for (QGraphicsItem* item : itens) {
        if (item->type() == TItemDeObjeto::Type)
            atuais.insert(static_cast<TItemDeObjeto*>(item)->Objeto());
        else if (item->type() == TItemDeBanda::Type)
            atuais.insert(static_cast<TItemDeBanda*>(item)->Banda());
    }
    QList<TElementoDoModelo*> nova;
    // remove() is true only for an element that is still selected, and takes it out of the set.
    // What remains after this loop is newly selected.
    for (TElementoDoModelo* e : std::as_const(mOrdem))
        if (atuais.remove(e))
            nova << e;
    // Newly selected ones in model order.
    const TModeloDeRelatorio& m = mDoc.Modelo();
    for (int i = 0; i < m.QuantidadeDeBandas() && !atuais.isEmpty(); ++i) {
        TBandaDoRelatorio* b = m.Banda(i);
        if (atuais.remove(b))
            nova << b;
        for (int j = 0; j < b->QuantidadeDeObjetos(); ++j)
            if (atuais.remove(b->Objeto(j)))
                nova << b->Objeto(j);
    }
    // Without this test listeners would be told of a change when the selection is the same as
    // before.
    if (nova == mOrdem)
        return;
    mOrdem = nova;
    // Handles appear only on a single selected object.
    for (TItemDeObjeto* io : std::as_const(mObjetos))
        if (io->isSelected())
            io->update();
    emit SelecaoAlterada();
}

// Sets the selection on request from outside, in the order given; duplicates and elements without
// an item are ignored. With the flag set, the handler does not react to each single step, and one
// signal goes out at the end, even if the selection is the same as before.
void TCenaDoModelo::Seleciona(const QList<TElementoDoModelo*>& elementos) {
    mReconstruindo = true;
    clearSelection();
    QList<TElementoDoModelo*> nova;
    for (TElementoDoModelo* e : elementos) {
        QGraphicsItem* item = nullptr;
        if (auto* o = dynamic_cast<TObjetoDoRelatorio*>(e))
            item = mObjetos.value(o);
        else if (auto* b = dynamic_cast<TBandaDoRelatorio*>(e))
            item = mBandas.value(b);
        if (item && !nova.contains(e)) {
            item->setSelected(true);
            nova << e;
        }
    }
    mReconstruindo = false;
    mOrdem = nova;
    for (TItemDeObjeto* io : std::as_const(mObjetos))
        io->update();
    emit SelecaoAlterada();
}

// The first selected element decides: a band is taken itself, an object gives its own band. With
// nothing selected, the band last clicked counts, then the first of the template; the result is
// null when there are no bands.
TBandaDoRelatorio* TCenaDoModelo::BandaAtual() const {
    for (TElementoDoModelo* e : mOrdem) {
        if (auto* b = dynamic_cast<TBandaDoRelatorio*>(e))
            return b;
        if (auto* o = dynamic_cast<TObjetoDoRelatorio*>(e))
            return mDoc.BandaDoObjeto(o);
    }
    if (mBandaDoClique)
        return mBandaDoClique;
    return mDoc.Modelo().QuantidadeDeBandas() > 0 ? mDoc.Modelo().Banda(0) : nullptr;
}

// The clicked point is relative to the clicked band, so it is used only while that band is the
// current one. Otherwise the insertion goes to the band's top-left corner.
QPointF TCenaDoModelo::PontoDeInsercao() const {
    return BandaAtual() == mBandaDoClique && mBandaDoClique ? mPontoDoClique : QPointF(0, 0);
}

// In scene coordinates and without the title strip; empty for a band that has no item.
QRectF TCenaDoModelo::AreaDaBanda(const TBandaDoRelatorio* banda) const {
    const TItemDeBanda* ib = mBandas.value(banda);
    return ib ? QRectF(ib->pos(), QSizeF(ib->Largura(), ib->Altura())) : QRectF();
}

TBandaDoRelatorio* TCenaDoModelo::BandaEm(QPointF ponto) const {
    for (const TItemDeBanda* ib : mOrdemDasBandas) {
        // A band without height counts as half a millimetre high, so that objects can still be
        // dropped on it. At the sides 20 mm beyond the band are accepted, but the title strips
        // belong to no band here.
        const QRectF a(ib->pos(), QSizeF(ib->Largura(), std::max(ib->Altura(), 0.5)));
        if (ponto.y() >= a.top() && ponto.y() < a.bottom() && ponto.x() >= a.left() - 20 &&
            ponto.x() <= a.right() + 20)
            return ib->Banda();
    }
    return nullptr;
}

void TCenaDoModelo::DefinePassoDaGrade(double mm) {
    // The step must stay above zero, because Ajusta divides by it.
    mPasso = mm > 0 ? mm : 1.0;
    update();
}

QSizeF TCenaDoModelo::Passo() const {
    return mDoc.Matricial() ? mDoc.Celula() : QSizeF(mPasso, mPasso);
}

// Rounds to the nearest grid point: with a step of 5, 12.4 becomes 10 and 12.6 becomes 15. The
// grid starts at the band's corner, so the point has to be relative to a band, not to the scene.
QPointF TCenaDoModelo::Ajusta(QPointF mm) const {
    // A dot-matrix template is always on its grid (the engine prints it there).
    if (!mAjusta && !mDoc.Matricial())
        return mm;
    const QSizeF p = Passo();
    return QPointF(std::round(mm.x() / p.width()) * p.width(), std::round(mm.y() / p.height()) * p.height());
}

// ---------------------------------------------------------------------------------------
// Mouse

int TCenaDoModelo::AlcaEm(QPointF ponto, TItemDeObjeto** item) const {
    // Gives the number of the handle under the point, or -1, and sets `item` only on a hit. The
    // area tested is 9 pixels wide, a little more than the 7 drawn, which makes the handles easier
    // to catch.
    const QList<TObjetoDoRelatorio*> selecionados = ObjetosSelecionados();
    if (selecionados.size() != 1)
        return -1;
    TItemDeObjeto* io = mObjetos.value(selecionados.first());
    if (!io)
        return -1;
    const QPointF local = io->mapFromScene(ponto);
    const double lado = 9.0 / mEscala;
    const QList<QPointF> alcas = PontosDasAlcas(QRectF(QPointF(0, 0), io->Retangulo().size()).normalized());
    // On a small object the areas overlap, and the first in the list wins, starting with the
    // top-left corner.
    for (int i = 0; i < alcas.size(); ++i)
        if (std::fabs(local.x() - alcas[i].x()) <= lado / 2 &&
            std::fabs(local.y() - alcas[i].y()) <= lado / 2) {
            *item = io;
            return i;
        }
    return -1;
}

TItemDeBanda* TCenaDoModelo::BordaDeBandaEm(QPointF ponto) const {
    // Four pixels above and below the edge at any zoom: 1 mm on each side at 4 pixels per mm.
    const double tolerancia = 4.0 / mEscala;
    for (TItemDeBanda* ib : mOrdemDasBandas) {
        const double base = ib->pos().y() + ib->Altura();
        if (std::fabs(ponto.y() - base) <= tolerancia && ponto.x() >= ib->pos().x() &&
            ponto.x() <= ib->pos().x() + ib->Largura())
            return ib;
    }
    return nullptr;
}

QString TCenaDoModelo::TextoDaPosicao(QPointF ponto) const {
    TBandaDoRelatorio* b = BandaEm(ponto);
    if (!b)
        return QString();
    const QPointF rel = ponto - AreaDaBanda(b).topLeft();
    if (mDoc.Matricial()) {
        // Columns and lines count from 1: with cells 2.5 mm wide, x = 6 gives floor(2.4) + 1,
        // which is column 3.
        const QSizeF c = mDoc.Celula();
        return QStringLiteral("%1: coluna %2, linha %3")
            .arg(b->Nome())
            .arg(int(std::floor(rel.x() / c.width())) + 1)
            .arg(int(std::floor(rel.y() / c.height())) + 1);
    }
    return QStringLiteral("%1: %2 x %3 mm").arg(b->Nome(), Mm(rel.x()), Mm(rel.y()));
}

void TCenaDoModelo::mousePressEvent(QGraphicsSceneMouseEvent* evento) {
    mModo = TModo::Nenhum;
    mMoveu = false;
    if (evento->button() != Qt::LeftButton) {
        QGraphicsScene::mousePressEvent(evento);
        return;
    }
    const QPointF ponto = evento->scenePos();
    mInicio = ponto;
    TItemDeObjeto* io = nullptr;
    // Handles are tested first. They reach outside the object, and the normal handling of a press
    // there could select something else and so remove the handle being grabbed.
    const int alca = AlcaEm(ponto, &io);
    if (alca >= 0) {
        mModo = TModo::Redimensiona;
        mAlca = alca;
        mAncora = io;
        mRetanguloInicial = io->Retangulo();
        evento->accept();
        return;
    }
    // Returns without calling the base class, so that pulling a band's edge does not change the
    // selection.
    if (TItemDeBanda* ib = BordaDeBandaEm(ponto)) {
        mModo = TModo::AlturaDaBanda;
        mBandaArrastada = ib;
        evento->accept();
        return;
    }
    if (TBandaDoRelatorio* b = BandaEm(ponto)) {
        // Stored before the base class runs, since that can send SelecaoAlterada and a listener
        // may then ask for PontoDeInsercao.
        mBandaDoClique = b;
        mPontoDoClique = Ajusta(ponto - AreaDaBanda(b).topLeft());
    }
    // The base class updates the selection first, so a press on an unselected object selects it
    // and can drag it in one go. If the object is still unselected afterwards, no move starts.
    QGraphicsScene::mousePressEvent(evento);
    QGraphicsItem* item = nullptr;
    // Topmost first, so the object taken is the one seen under the mouse; band items in the list
    // are passed over.
    const QList<QGraphicsItem*> sob = items(ponto, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem* i : sob)
        if (i->type() == TItemDeObjeto::Type) {
            item = i;
            break;
        }
    if (item && item->isSelected()) {
        mModo = TModo::Move;
        mAncora = static_cast<TItemDeObjeto*>(item);
        // Remembers where each selected object started, relative to its band. Each mouse move is
        // worked out from these positions, so rounding does not add up.
        mPosicoesIniciais.clear();
        for (TObjetoDoRelatorio* o : ObjetosSelecionados())
            if (TItemDeObjeto* s = mObjetos.value(o))
                mPosicoesIniciais.insert(s, s->pos());
    }
}

void TCenaDoModelo::mouseMoveEvent(QGraphicsSceneMouseEvent* evento) {
    const QPointF ponto = evento->scenePos();
    switch (mModo) {
    case TModo::Move: {
        if (!mAncora || !mPosicoesIniciais.contains(mAncora))
            break;
        const QPointF inicial = mPosicoesIniciais.value(mAncora);
        // Only the object under the mouse is snapped; the others move by the same distance and
        // keep their arrangement. With a step of 5, objects at x = 3 and 10 and a drag of 4, the
        // first goes from 3 to 5 and the second from 10 to 12.
        const QPointF destino = Ajusta(inicial + (ponto - mInicio));
        const QPointF delta = destino - inicial;
        // A tremble of under 3 pixels during a click is not a move. Once the drag has begun the
        // test no longer applies, so the object can be brought back to its start.
        if (!mMoveu && (ponto - mInicio).manhattanLength() * mEscala < 3)
            return;
        mMoveu = true;
        for (auto it = mPosicoesIniciais.cbegin(); it != mPosicoesIniciais.cend(); ++it)
            it.key()->setPos(it.value() + delta);
        emit PosicaoDoCursor(TextoDaPosicao(mAncora->scenePos()));
        return;
    }
    case TModo::Redimensiona: {
        // Starts from the rectangle at the press and not from the last one shown, so that pulling
        // a side past the opposite one and back gives the first shape again.
        QRectF r = mRetanguloInicial;
        const QPointF p = Ajusta(mAncora->parentItem()->mapFromScene(ponto));
        const bool linha = mAncora->Objeto()->TipoDeObjeto() == TTipoDeObjeto::Linha;
        // A line's handles move its ends; other objects keep a positive size.
        switch (mAlca) {
        case 0:
            r.setTopLeft(p);
            break;
        case 1:
            r.setTop(p.y());
            break;
        case 2:
            r.setTopRight(p);
            break;
        case 3:
            r.setRight(p.x());
            break;
        case 4:
            r.setBottomRight(p);
            break;
        case 5:
            r.setBottom(p.y());
            break;
        case 6:
            r.setBottomLeft(p);
            break;
        case 7:
            r.setLeft(p.x());
            break;
        default:
            break;
        }
        if (!linha)
            r = r.normalized();
        mMoveu = true;
        mAncora->DefineRetangulo(r);
        emit PosicaoDoCursor(QStringLiteral("%1 x %2 mm").arg(Mm(r.width()), Mm(r.height())));
        return;
    }
    case TModo::AlturaDaBanda: {
        const double topo = mBandaArrastada->pos().y();
        const double altura = std::max(0.0, Ajusta(QPointF(0, ponto.y() - topo)).y());
        mMoveu = true;
        mBandaArrastada->DefineAltura(altura);
        Dispoe();
        emit PosicaoDoCursor(QStringLiteral("Altura da banda: %1 mm").arg(Mm(altura)));
        return;
    }
    case TModo::Nenhum:
        break;
    }
    if (evento->buttons() == Qt::NoButton) {
        TItemDeObjeto* io = nullptr;
        const int alca = AlcaEm(ponto, &io);
        Qt::CursorShape cursor = Qt::ArrowCursor;
        if (alca == 0 || alca == 4)
            cursor = Qt::SizeFDiagCursor;
        else if (alca == 2 || alca == 6)
            cursor = Qt::SizeBDiagCursor;
        else if (alca == 1 || alca == 5 || BordaDeBandaEm(ponto))
            cursor = Qt::SizeVerCursor;
        else if (alca == 3 || alca == 7)
            cursor = Qt::SizeHorCursor;
        const QList<QGraphicsView*> vistas = views();
        for (QGraphicsView* v : vistas)
            v->viewport()->setCursor(cursor);
        emit PosicaoDoCursor(TextoDaPosicao(ponto));
    }
    QGraphicsScene::mouseMoveEvent(evento);
}

void TCenaDoModelo::mouseReleaseEvent(QGraphicsSceneMouseEvent* evento) {
    const TModo modo = mModo;
    mModo = TModo::Nenhum;
    if (modo == TModo::Redimensiona) {
        TMudancaDeGeometria m;
        m.objeto = mAncora->Objeto();
        m.depois = mAncora->Retangulo();
        if (!mMoveu || !mDoc.AlteraGeometria({m}, QStringLiteral("Redimensionar")))
            mAncora->Sincroniza();
        mAncora = nullptr;
        evento->accept();
        return;
    }
    if (modo == TModo::AlturaDaBanda) {
        TItemDeBanda* ib = mBandaArrastada;
        mBandaArrastada = nullptr;
        TBandaDoRelatorio* b = ib->Banda();
        if (!mMoveu || !mDoc.AlteraPropriedade({b}, QStringLiteral("Altura"),
                                               TDocumentoDoModelo::Arredonda(ib->Altura()))) {
            ib->DefineAltura(b->Altura());
            Dispoe();
        }
        evento->accept();
        return;
    }
    // The item under the mouse ends its own press (selection on a click without move).
    QGraphicsScene::mouseReleaseEvent(evento);
    if (modo != TModo::Move || !mMoveu)
        return;
    QList<TMudancaDeGeometria> mudancas;
    for (auto it = mPosicoesIniciais.cbegin(); it != mPosicoesIniciais.cend(); ++it) {
        TItemDeObjeto* io = it.key();
        auto* ib = static_cast<TItemDeBanda*>(io->parentItem());
        TMudancaDeGeometria m;
        m.objeto = io->Objeto();
        m.bandaAntes = ib->Banda();
        // An object whose corner lands in another band goes to that band.
        const QPointF canto = io->scenePos();
        TBandaDoRelatorio* alvo = BandaEm(canto);
        if (!alvo)
            alvo = ib->Banda();
        m.bandaDepois = alvo;
        QPointF rel = canto - AreaDaBanda(alvo).topLeft();
        if (alvo != ib->Banda())
            rel = Ajusta(rel);
        rel.setX(std::max(0.0, rel.x()));
        rel.setY(std::max(0.0, rel.y()));
        m.depois = QRectF(rel, io->Objeto()->Retangulo().size());
        mudancas << m;
    }
    mPosicoesIniciais.clear();
    mAncora = nullptr;
    if (!mDoc.AlteraGeometria(mudancas, QStringLiteral("Mover")))
        for (TItemDeObjeto* io : std::as_const(mObjetos))
            io->Sincroniza();
}

void TCenaDoModelo::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* evento) {
    const QList<QGraphicsItem*> sob = items(evento->scenePos(), Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem* i : sob)
        if (i->type() == TItemDeObjeto::Type) {
            TObjetoDoRelatorio* o = static_cast<TItemDeObjeto*>(i)->Objeto();
            Seleciona({o});
            emit EdicaoPedida(o);
            evento->accept();
            return;
        }
    QGraphicsScene::mouseDoubleClickEvent(evento);
}

void TCenaDoModelo::drawBackground(QPainter* pintor, const QRectF& area) {
    pintor->fillRect(area, QColor(0x8c, 0x8c, 0x8c));
    pintor->fillRect(mPagina.translated(1.2, 1.2), QColor(0x55, 0x55, 0x55));
    pintor->fillRect(mPagina, Qt::white);
    const QSizeF tamanho = mDoc.TamanhoDaPagina();
    const QMarginsF m = mDoc.Margens();
    // The real end of the paper when the bands need more room than one page.
    if (mPagina.height() > tamanho.height() + 1e-6) {
        pintor->setPen(CanetaCosmetica(QColor(0xd0, 0x40, 0x40), 1, Qt::DashDotLine));
        pintor->drawLine(QPointF(0, tamanho.height()), QPointF(tamanho.width(), tamanho.height()));
    }
    pintor->setPen(CanetaCosmetica(QColor(0x9c, 0xb8, 0xdc), 1, Qt::DashLine));
    pintor->setBrush(Qt::NoBrush);
    pintor->drawRect(QRectF(m.left(), m.top(), tamanho.width() - m.left() - m.right(),
                            tamanho.height() - m.top() - m.bottom()));
}

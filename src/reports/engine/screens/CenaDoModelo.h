#pragma once
// The drawing of a template in the designer: the page at scale (scene units are
// millimetres) with its margins, the bands one under the other, each under a strip
// with its name, and the objects drawn by the engine's renderer as they will print.
// The scene handles the mouse: selection, moving (also into another band), resizing
// by the handles of a selected object and the band height by its bottom edge. Every
// change goes to the document as an undo command; the items follow the document's
// change signals.

#include "reports/engine/DocumentoDoModelo.h"

#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QHash>
#include <QImage>
#include <QPointer>

class TCenaDoModelo;

// One band: a strip with its name above the band's area. Selected by its strip.
class TItemDeBanda : public QGraphicsItem {
public:
    TItemDeBanda(TCenaDoModelo* cena, TBandaDoRelatorio* banda);
    TBandaDoRelatorio* Banda() const { return mBanda; }
    double Altura() const { return mAltura; }
    void DefineAltura(double altura); // drawing only, while the mouse drags the edge
    double Largura() const { return mLargura; }
    void DefineLargura(double largura);

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* pintor, const QStyleOptionGraphicsItem* opcao, QWidget* widget) override;
    enum { Type = UserType + 1 };
    int type() const override { return Type; }

private:
    TCenaDoModelo* mCena;
    TBandaDoRelatorio* mBanda;
    double mAltura = 0;
    double mLargura = 0;
};

// One object, child of its band's item, placed at (Esquerda, Topo).
class TItemDeObjeto : public QGraphicsItem {
public:
    TItemDeObjeto(TCenaDoModelo* cena, TObjetoDoRelatorio* objeto, TItemDeBanda* banda);
    TObjetoDoRelatorio* Objeto() const { return mObjeto; }
    // Rectangle in the band (mm); DefineRetangulo changes the drawing only.
    QRectF Retangulo() const { return QRectF(pos(), mTamanho); }
    void DefineRetangulo(const QRectF& r);
    void Sincroniza(); // from the model

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* pintor, const QStyleOptionGraphicsItem* opcao, QWidget* widget) override;
    enum { Type = UserType + 2 };
    int type() const override { return Type; }

private:
    TCenaDoModelo* mCena;
    TObjetoDoRelatorio* mObjeto;
    QSizeF mTamanho; // may be negative for lines
};

class TCenaDoModelo : public QGraphicsScene {
    Q_OBJECT
public:
    static constexpr double AlturaDaFaixa = 5.0; // strip with the band's name (mm)

    explicit TCenaDoModelo(TDocumentoDoModelo& documento, QObject* pai = nullptr);
    ~TCenaDoModelo() override;

    TDocumentoDoModelo& Documento() const { return mDoc; }

    // Pictures are looked for beside the template, then in this folder.
    void DefinePastaDeDados(const QString& pasta) { mPastaDeDados = pasta; }
    const QImage* Imagem(const QString& arquivo);

    // Rebuilds every item from the model, keeping the selection of what still exists.
    void Reconstroi();

    // Selection, in the order the elements were selected.
    QList<TElementoDoModelo*> Selecao() const { return mOrdem; }
    QList<TObjetoDoRelatorio*> ObjetosSelecionados() const;
    QList<TBandaDoRelatorio*> BandasSelecionadas() const;
    void Seleciona(const QList<TElementoDoModelo*>& elementos);
    // Band that receives new objects: the selected band, the band of the first selected
    // object, the band last clicked, or the first band. Null when there is none.
    TBandaDoRelatorio* BandaAtual() const;
    // Where a new object goes in BandaAtual (the last click inside it, else its corner).
    QPointF PontoDeInsercao() const;

    // Geometry in the scene.
    TItemDeBanda* ItemDaBanda(const TBandaDoRelatorio* banda) const { return mBandas.value(banda); }
    TItemDeObjeto* ItemDoObjeto(const TObjetoDoRelatorio* objeto) const { return mObjetos.value(objeto); }
    QRectF AreaDaBanda(const TBandaDoRelatorio* banda) const; // the band's own area, without its strip
    TBandaDoRelatorio* BandaEm(QPointF ponto) const;          // whose area holds the point
    QRectF AreaDaPagina() const { return mPagina; }

    // Grid: millimetres (PassoDaGrade) or the character cell of a dot-matrix template.
    bool AjustaAGrade() const { return mAjusta; }
    void DefineAjustaAGrade(bool ajusta) { mAjusta = ajusta; }
    double PassoDaGrade() const { return mPasso; }
    void DefinePassoDaGrade(double mm);
    QSizeF Passo() const;             // horizontal and vertical step of the grid
    QPointF Ajusta(QPointF mm) const; // to the grid when snapping is on

    // Device pixels per millimetre of the view (handles keep their size on screen).
    void DefineEscalaDaVista(double pixelsPorMm) { mEscala = pixelsPorMm > 0 ? pixelsPorMm : 1; }
    double Escala() const { return mEscala; }

signals:
    void SelecaoAlterada();
    // Mouse position in the band under it (mm), for the status bar.
    void PosicaoDoCursor(const QString& texto);
    // Double-click on an object: the screen opens the editing of its text.
    void EdicaoPedida(TObjetoDoRelatorio* objeto);

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* evento) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* evento) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* evento) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* evento) override;
    void drawBackground(QPainter* pintor, const QRectF& area) override;

private:
    void Dispoe(); // places the bands one under the other and sizes the page
    void AoAlterarElemento(TElementoDoModelo* elemento);
    void AoAlterarSelecao();
    int AlcaEm(QPointF ponto, TItemDeObjeto** item) const; // handle of the single selected object
    TItemDeBanda* BordaDeBandaEm(QPointF ponto) const;
    QString TextoDaPosicao(QPointF ponto) const;

    TDocumentoDoModelo& mDoc;
    QHash<const TBandaDoRelatorio*, TItemDeBanda*> mBandas;
    QHash<const TObjetoDoRelatorio*, TItemDeObjeto*> mObjetos;
    QList<TItemDeBanda*> mOrdemDasBandas;
    QList<TElementoDoModelo*> mOrdem;
    QGraphicsRectItem* mItemDaPagina = nullptr;
    QRectF mPagina;
    bool mReconstruindo = false;
    bool mAjusta = true;
    double mPasso = 1.0;
    double mEscala = 4.0;
    QString mPastaDeDados;
    QHash<QString, QImage> mImagens;
    TBandaDoRelatorio* mBandaDoClique = nullptr;
    QPointF mPontoDoClique;

    // Mouse drag in progress.
    enum class TModo { Nenhum, Move, Redimensiona, AlturaDaBanda };
    TModo mModo = TModo::Nenhum;
    QPointF mInicio;
    TItemDeObjeto* mAncora = nullptr;
    QHash<TItemDeObjeto*, QPointF> mPosicoesIniciais;
    int mAlca = -1;
    QRectF mRetanguloInicial;
    TItemDeBanda* mBandaArrastada = nullptr;
    bool mMoveu = false;
};

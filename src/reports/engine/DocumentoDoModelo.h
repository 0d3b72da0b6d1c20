#pragma once
// The template being designed: the report's own template model, the undo stack of the
// designer and the change signals that keep the drawing and the property panel in step.
//
// Every change goes through an undo command (ComandosDoDesenhista.h); the operations
// below build the command, push it (which applies it) and answer what they did. The
// commands call AvisaAlteracao / AvisaEstrutura after touching the model, so undo and
// redo refresh the screen the same way as the first run.

#include "reports/engine/ModeloDeRelatorio.h"

#include <QList>
#include <QMarginsF>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUndoStack>

// Horizontal and vertical alignment of several objects.
enum class TAlinhamentoDeObjetos { Esquerda, Direita, Topo, Base, CentroHorizontal, CentroVertical };

// One object's place before and after a move, resize or alignment. When the band
// changes, the object leaves `bandaAntes` and goes to the end of `bandaDepois`.
struct TMudancaDeGeometria {
    TObjetoDoRelatorio* objeto = nullptr;
    TBandaDoRelatorio* bandaAntes = nullptr;
    TBandaDoRelatorio* bandaDepois = nullptr;
    QRectF antes;
    QRectF depois;
};

class TDocumentoDoModelo : public QObject {
    Q_OBJECT
public:
    // MIME types of the clipboard; both carry a template file (XML) whose bands hold
    // the copied objects, or the copied bands themselves.
    static inline const QString TipoObjetos = QStringLiteral("application/x-tesora-modelo-objetos");
    static inline const QString TipoBandas = QStringLiteral("application/x-tesora-modelo-bandas");

    explicit TDocumentoDoModelo(TModeloDeRelatorio& modelo, QObject* pai = nullptr);

    TModeloDeRelatorio& Modelo() const { return mModelo; }
    QUndoStack* Pilha() { return &mPilha; }

    // Page geometry (mm). A dot-matrix template is laid out on its character grid.
    bool Matricial() const { return mModelo.Matricial(); }
    QSizeF TamanhoDaPagina() const { return mModelo.Pagina().TamanhoEmMm(Matricial()); }
    QMarginsF Margens() const;
    double LarguraUtil() const;
    QSizeF Celula() const; // one character of a dot-matrix page (mm)

    TBandaDoRelatorio* BandaDoObjeto(const TObjetoDoRelatorio* objeto) const;
    // True while the element belongs to the template (bands, objects, page, report).
    bool Contem(const TElementoDoModelo* elemento) const;
    // The element's name, or its kind when it has none.
    static QString Descricao(const TElementoDoModelo* elemento);

    // ---- Changes (each one undo command). They answer false when there is nothing
    // to change or the change is refused; `erro` then gets the reason when there is one.
    bool AlteraGeometria(const QList<TMudancaDeGeometria>& mudancas, const QString& texto);
    // Arrow-key steps: consecutive steps of one kind on the same objects are one undo step.
    bool MoveObjetos(const QList<TObjetoDoRelatorio*>& objetos, QPointF deslocamento);
    bool RedimensionaObjetos(const QList<TObjetoDoRelatorio*>& objetos, QSizeF aumento);
    bool Alinha(const QList<TObjetoDoRelatorio*>& objetos, TAlinhamentoDeObjetos alinhamento);
    bool AlteraPropriedade(const QList<TElementoDoModelo*>& elementos, const QString& nome,
                           const QVariant& valor, QString* erro = nullptr);
    TObjetoDoRelatorio* AdicionaObjeto(TBandaDoRelatorio* banda, TTipoDeObjeto tipo, QPointF posicao);
    TBandaDoRelatorio* AdicionaBanda(TTipoDeBanda tipo, int posicao);
    bool Exclui(const QList<TElementoDoModelo*>& elementos);
    bool MoveBanda(TBandaDoRelatorio* banda, int para);
    // Pastes a clipboard fragment: its objects into `destino` (the objects keep their
    // places, moved by a few millimetres when they would cover an equal object), or,
    // with `comoBandas` or no destination, its bands after `destino` (at the end when
    // none). Names already used get new ones. Answers the new elements.
    QList<TElementoDoModelo*> Cola(const QByteArray& xml, TBandaDoRelatorio* destino, bool comoBandas,
                                   QString* erro = nullptr);

    // The clipboard fragment of some objects (grouped in bands of their own kind) or
    // of some bands with their objects.
    QByteArray FragmentoDeObjetos(const QList<TObjetoDoRelatorio*>& objetos) const;
    QByteArray FragmentoDeBandas(const QList<TBandaDoRelatorio*>& bandas) const;

    // Rounds a position or size to the hundredth of a millimetre kept in the files.
    static double Arredonda(double mm);

    // ---- Called by the commands after they change the model.
    void AvisaAlteracao(TElementoDoModelo* elemento);
    void AvisaEstrutura();
    void PedeSelecao(const QList<TElementoDoModelo*>& elementos);

signals:
    // Properties (geometry included) of one element changed.
    void ElementoAlterado(TElementoDoModelo* elemento);
    // Bands or objects were added, removed or moved between bands or in their order.
    void EstruturaAlterada();
    // A command asks the screen to select what it has just added or restored.
    void SelecaoPedida(const QList<TElementoDoModelo*>& elementos);

private:
    // `passo`: the kind of arrow-key step (TComandoMoveObjetos::TPasso), 0 for none.
    bool AlteraGeometria(const QList<TMudancaDeGeometria>& mudancas, const QString& texto, int passo);
    // The changes that really move something, with their current places filled in.
    QList<TMudancaDeGeometria> MudancasReais(const QList<TMudancaDeGeometria>& mudancas) const;

    TModeloDeRelatorio& mModelo;
    QUndoStack mPilha;
};

#pragma once
// Undo commands of the template designer, one class per kind of change. Each command
// keeps what it needs to put the template back exactly as it was (values that were at
// their default go back to the default, removed elements go back to their places) and
// owns the elements it has taken out of the template.

#include "reports/engine/DocumentoDoModelo.h"

#include <QUndoCommand>
#include <QVariant>

#include <memory>
#include <vector>

class TComandoDoDesenhista : public QUndoCommand {
public:
    TComandoDoDesenhista(TDocumentoDoModelo& documento, const QString& texto) : mDoc(documento) {
        setText(texto);
    }

protected:
    TDocumentoDoModelo& mDoc;
};

// ---------------------------------------------------------------------------------------
// Position and size of objects, and the band they belong to. Base of moves, resizes
// and alignments.
class TComandoDeGeometria : public TComandoDoDesenhista {
public:
    TComandoDeGeometria(TDocumentoDoModelo& documento, const QString& texto,
                        const QList<TMudancaDeGeometria>& mudancas);
    void redo() override;
    void undo() override;

protected:
    // Takes over the end positions of `outro` when it changes the same objects within
    // their bands (a later step of the same nudge).
    bool JuntaCom(const TComandoDeGeometria& outro);

private:
    struct TItem {
        TMudancaDeGeometria m;
        int indiceAntes = -1; // place in bandaAntes, to put a moved object back
    };
    std::vector<TItem> mItens;
};

// Moving or resizing with the mouse, or by the arrow keys (`passo`: Mover or
// Redimensionar). Arrow-key steps of one kind on the same selection follow one another
// as a single undo step.
class TComandoMoveObjetos : public TComandoDeGeometria {
public:
    enum class TPasso { Nenhum, Mover, Redimensionar };
    TComandoMoveObjetos(TDocumentoDoModelo& documento, const QString& texto,
                        const QList<TMudancaDeGeometria>& mudancas, TPasso passo = TPasso::Nenhum)
        : TComandoDeGeometria(documento, texto, mudancas), mPasso(passo) {}
    int id() const override;
    bool mergeWith(const QUndoCommand* outro) override;

private:
    TPasso mPasso;
};

// Aligning several objects by one of their edges or centres.
class TComandoAlinhaObjetos : public TComandoDeGeometria {
public:
    using TComandoDeGeometria::TComandoDeGeometria;
};

// ---------------------------------------------------------------------------------------
// One property of one or more elements (property panel, band height by the mouse).
class TComandoAlteraPropriedade : public TComandoDoDesenhista {
public:
    // `valor` must already convert for every element (TElementoDoModelo::Converte).
    TComandoAlteraPropriedade(TDocumentoDoModelo& documento, const QList<TElementoDoModelo*>& elementos,
                              const QString& nome, const QVariant& valor);
    void redo() override;
    void undo() override;

private:
    struct TItem {
        TElementoDoModelo* elemento;
        bool eraPadrao;
        QVariant antes;
    };
    QList<TItem> mItens;
    QString mNome;
    QVariant mValor;
};

// ---------------------------------------------------------------------------------------
// Bands and objects taken out of the template and put back: the common part of adding,
// pasting and deleting. Objects go back to their band at their index; bands go back to
// their index with their objects.
class TInsercoesNoModelo {
public:
    void AcrescentaObjeto(TBandaDoRelatorio* banda, int indice, std::unique_ptr<TObjetoDoRelatorio> objeto);
    void AcrescentaBanda(int indice, std::unique_ptr<TBandaDoRelatorio> banda);
    // Records an element that is in the template now (for a deletion).
    void AnotaObjeto(TBandaDoRelatorio* banda, TObjetoDoRelatorio* objeto, int indice);
    void AnotaBanda(TBandaDoRelatorio* banda, int indice);

    void Insere(TModeloDeRelatorio& modelo); // puts every element in, by increasing index
    void Retira(TModeloDeRelatorio& modelo); // takes every element out, by decreasing index
    QList<TElementoDoModelo*> Elementos() const;
    bool Vazio() const { return mObjetos.empty() && mBandas.empty(); }

private:
    struct TObjeto {
        TBandaDoRelatorio* banda;
        int indice;
        TObjetoDoRelatorio* ponteiro;
        std::unique_ptr<TObjetoDoRelatorio> guardado;
    };
    struct TBanda {
        int indice;
        TBandaDoRelatorio* ponteiro;
        std::unique_ptr<TBandaDoRelatorio> guardado;
    };
    void Ordena();
    std::vector<TObjeto> mObjetos;
    std::vector<TBanda> mBandas;
};

// A new object from the toolbar.
class TComandoAdicionaObjeto : public TComandoDoDesenhista {
public:
    TComandoAdicionaObjeto(TDocumentoDoModelo& documento, TBandaDoRelatorio* banda,
                           std::unique_ptr<TObjetoDoRelatorio> objeto);
    void redo() override;
    void undo() override;
    TObjetoDoRelatorio* Objeto() const { return mObjeto; }

private:
    TInsercoesNoModelo mInsercoes;
    TObjetoDoRelatorio* mObjeto;
};

// A new band from the toolbar.
class TComandoAdicionaBanda : public TComandoDoDesenhista {
public:
    TComandoAdicionaBanda(TDocumentoDoModelo& documento, int posicao,
                          std::unique_ptr<TBandaDoRelatorio> banda);
    void redo() override;
    void undo() override;
    TBandaDoRelatorio* Banda() const { return mBanda; }

private:
    TInsercoesNoModelo mInsercoes;
    TBandaDoRelatorio* mBanda;
};

// Objects or bands from the clipboard.
class TComandoColaElementos : public TComandoDoDesenhista {
public:
    TComandoColaElementos(TDocumentoDoModelo& documento, TInsercoesNoModelo&& insercoes);
    void redo() override;
    void undo() override;
    QList<TElementoDoModelo*> Elementos() const { return mInsercoes.Elementos(); }

private:
    TInsercoesNoModelo mInsercoes;
};

// Deleting objects and bands (a band goes with its objects).
class TComandoExcluiElementos : public TComandoDoDesenhista {
public:
    TComandoExcluiElementos(TDocumentoDoModelo& documento, TInsercoesNoModelo&& anotados);
    void redo() override;
    void undo() override;

private:
    TInsercoesNoModelo mInsercoes;
};

// ---------------------------------------------------------------------------------------
// A band moved up or down in the template's order.
class TComandoMoveBanda : public TComandoDoDesenhista {
public:
    TComandoMoveBanda(TDocumentoDoModelo& documento, TBandaDoRelatorio* banda, int para);
    void redo() override;
    void undo() override;

private:
    void Move(int de, int para);
    TBandaDoRelatorio* mBanda;
    int mDe;
    int mPara;
};

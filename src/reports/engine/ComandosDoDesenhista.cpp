/*
 * Carries out each edit of the template as a QUndoCommand: redo() applies it, also the first time
 * when the command is pushed on the stack, and undo() reverses it. Geometry commands work on raw
 * object pointers and keep the old place and band of each object. Adding, pasting and deleting
 * share TInsercoesNoModelo, which passes ownership of elements back and forth between the template
 * and the command; deleting runs the same two operations the other way round. The commands change
 * the template first and send their notices through the document afterwards, so listeners see the
 * finished state.
 */
#include "reports/engine/ComandosDoDesenhista.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------
TComandoDeGeometria::TComandoDeGeometria(TDocumentoDoModelo& documento, const QString& texto,
                                         const QList<TMudancaDeGeometria>& mudancas)
    : TComandoDoDesenhista(documento, texto) {
    for (const TMudancaDeGeometria& m : mudancas) {
        // Each change must name its object and its present band, since both are dereferenced
        // below. The -1 only holds the place until the index is looked up.
        TItem item{m, -1};
        // A change with no destination band means the object stays where it is, so later code can
        // just compare the two bands.
        if (!item.m.bandaDepois)
            item.m.bandaDepois = item.m.bandaAntes;
        // The index has to be read now, while the object is still in its old band; after redo() it
        // can no longer be found there.
        item.indiceAntes = item.m.bandaAntes->IndiceDoObjeto(item.m.objeto);
        mItens.push_back(item);
    }
    // Objects that change band go back in order of their old places.
    std::stable_sort(mItens.begin(), mItens.end(),
                     [](const TItem& a, const TItem& b) { return a.indiceAntes < b.indiceAntes; });
}

// An object that changes band goes to the end of the new one. Because mItens is sorted by old
// index, objects leaving the same band keep their order among themselves.
void TComandoDeGeometria::redo() {
    bool estrutura = false;
    for (const TItem& item : mItens) {
        const TMudancaDeGeometria& m = item.m;
        if (m.bandaDepois != m.bandaAntes) {
            // Only ownership changes hands here. The object itself stays at the same address, so
            // m.objeto remains valid for this command and for others on the stack.
            auto objeto = m.bandaAntes->RetiraObjeto(m.bandaAntes->IndiceDoObjeto(m.objeto));
            m.bandaDepois->AdicionaObjeto(std::move(objeto));
            estrutura = true;
        }
        m.objeto->DefineRetangulo(m.depois);
    }
    // One structure notice covers all the band changes, and it goes out before the notices for
    // single objects.
    if (estrutura)
        mDoc.AvisaEstrutura();
    for (const TItem& item : mItens)
        mDoc.AvisaAlteracao(item.m.objeto);
}

void TComandoDeGeometria::undo() {
    // Objects that changed band leave the new bands first, then go back to the old
    // ones by increasing index, so each lands at its old place.
    std::vector<std::unique_ptr<TObjetoDoRelatorio>> retirados(mItens.size());
    // retirados runs parallel to mItens: slot i holds the object of item i, or null when that
    // object never left its band.
    for (size_t i = mItens.size(); i-- > 0;) {
        const TMudancaDeGeometria& m = mItens[i].m;
        if (m.bandaDepois != m.bandaAntes)
            retirados[i] = m.bandaDepois->RetiraObjeto(m.bandaDepois->IndiceDoObjeto(m.objeto));
    }
    bool estrutura = false;
    for (size_t i = 0; i < mItens.size(); ++i) {
        const TItem& item = mItens[i];
        if (retirados[i]) {
            // With A, B, C, D in the old band and B (1) and D (3) moved away, A and C remain. B
            // goes in at 1, giving A, B, C, and then D at 3. Starting with D would ask for place 3
            // in a list of two.
            item.m.bandaAntes->InsereObjeto(item.indiceAntes, std::move(retirados[i]));
            estrutura = true;
        }
        item.m.objeto->DefineRetangulo(item.m.antes);
    }
    if (estrutura)
        mDoc.AvisaEstrutura();
    for (const TItem& item : mItens)
        mDoc.AvisaAlteracao(item.m.objeto);
}

bool TComandoDeGeometria::JuntaCom(const TComandoDeGeometria& outro) {
    if (outro.mItens.size() != mItens.size())
        return false;
    // The items are compared pair by pair, so both commands must list the same objects in the same
    // order. Any change of band on either side rules the merge out, because one stored index could
    // not describe both steps.
    for (size_t i = 0; i < mItens.size(); ++i) {
        const TMudancaDeGeometria& a = mItens[i].m;
        const TMudancaDeGeometria& b = outro.mItens[i].m;
        if (a.objeto != b.objeto || a.bandaAntes != a.bandaDepois || b.bandaAntes != b.bandaDepois ||
            a.bandaDepois != b.bandaAntes)
            return false;
    }
    // Only the end rectangles are taken over. A step from x = 10 to 11 followed by one from 11 to
    // 12 becomes 10 to 12, and undo still returns to 10.
    for (size_t i = 0; i < mItens.size(); ++i)
        mItens[i].m.depois = outro.mItens[i].m.depois;
    return true;
}

// QUndoStack offers a new command to the previous one through mergeWith() only when both have the
// same id and it is not -1.
int TComandoMoveObjetos::id() const {
    // One id per kind of arrow-key step; mouse changes never merge.
    switch (mPasso) {
    case TPasso::Mover:
        return 1001;
    case TPasso::Redimensionar:
        return 1002;
    case TPasso::Nenhum:
        break;
    }
    return -1;
}

bool TComandoMoveObjetos::mergeWith(const QUndoCommand* outro) {
    const auto* o = dynamic_cast<const TComandoMoveObjetos*>(outro);
    // The other command has already been executed when Qt asks this, so taking over its end
    // positions is enough. Returning true makes the stack discard it.
    return o && o->mPasso == mPasso && mPasso != TPasso::Nenhum && JuntaCom(*o);
}

// ---------------------------------------------------------------------------------------
TComandoAlteraPropriedade::TComandoAlteraPropriedade(TDocumentoDoModelo& documento,
                                                     const QList<TElementoDoModelo*>& elementos,
                                                     const QString& nome, const QVariant& valor)
    : TComandoDoDesenhista(documento, QStringLiteral("Alterar %1").arg(nome)), mNome(nome), mValor(valor) {
    // The old state is read per element, as the elements may have had different values before
    // receiving the common one.
    for (TElementoDoModelo* e : elementos)
        mItens.append(TItem{e, e->EhPadrao(nome), e->Valor(nome)});
}

void TComandoAlteraPropriedade::redo() {
    for (const TItem& item : mItens)
        item.elemento->DefineValor(mNome, mValor);
    // A second loop, so that all elements have the new value before the first listener is told.
    for (const TItem& item : mItens)
        mDoc.AvisaAlteracao(item.elemento);
}

void TComandoAlteraPropriedade::undo() {
    for (const TItem& item : mItens) {
        // Writing the old value back would turn a default into an explicitly set value, hence the
        // separate path.
        if (item.eraPadrao)
            item.elemento->RestauraPadrao(mNome);
        else
            item.elemento->DefineValor(mNome, item.antes);
    }
    for (const TItem& item : mItens)
        mDoc.AvisaAlteracao(item.elemento);
}

// ---------------------------------------------------------------------------------------
void TInsercoesNoModelo::AcrescentaObjeto(TBandaDoRelatorio* banda, int indice,
                                          std::unique_ptr<TObjetoDoRelatorio> objeto) {
    TObjetoDoRelatorio* p = objeto.get();
    // guardado tells where the element is: filled while this list owns it outside the template,
    // null while the template has it. The raw pointer is taken before the move and identifies the
    // element in both states.
    mObjetos.push_back(TObjeto{banda, indice, p, std::move(objeto)});
    Ordena();
}

void TInsercoesNoModelo::AcrescentaBanda(int indice, std::unique_ptr<TBandaDoRelatorio> banda) {
    TBandaDoRelatorio* p = banda.get();
    mBandas.push_back(TBanda{indice, p, std::move(banda)});
    Ordena();
}

void TInsercoesNoModelo::AnotaObjeto(TBandaDoRelatorio* banda, TObjetoDoRelatorio* objeto, int indice) {
    // The null guardado marks the element as being in the template, so Retira() will take it and
    // Insere() would skip it.
    mObjetos.push_back(TObjeto{banda, indice, objeto, nullptr});
    Ordena();
}

void TInsercoesNoModelo::AnotaBanda(TBandaDoRelatorio* banda, int indice) {
    mBandas.push_back(TBanda{indice, banda, nullptr});
    Ordena();
}

// Objects are grouped by band and ordered by index within each. The order of the bands among
// themselves has no meaning, since indexes count only inside one band. Equal indexes keep the
// order in which they were added.
void TInsercoesNoModelo::Ordena() {
    std::stable_sort(mObjetos.begin(), mObjetos.end(), [](const TObjeto& a, const TObjeto& b) {
        return a.banda != b.banda ? a.banda < b.banda : a.indice < b.indice;
    });
    std::stable_sort(mBandas.begin(), mBandas.end(),
                     [](const TBanda& a, const TBanda& b) { return a.indice < b.indice; });
}

void TInsercoesNoModelo::Insere(TModeloDeRelatorio& modelo) {
    // Increasing order makes each index right at the moment it is used: bands taken from places 1
    // and 3 go back as 1 first, then 3, when three bands are already there. Elements with nothing
    // in guardado are already in and are skipped.
    for (TBanda& b : mBandas)
        if (b.guardado)
            modelo.InsereBanda(b.indice, std::move(b.guardado));
    for (TObjeto& o : mObjetos)
        if (o.guardado)
            o.banda->InsereObjeto(o.indice, std::move(o.guardado));
}

void TInsercoesNoModelo::Retira(TModeloDeRelatorio& modelo) {
    // The reverse of Insere(): objects leave before bands, last ones first. Each position is
    // looked up again through the pointer instead of using the stored index.
    for (auto it = mObjetos.rbegin(); it != mObjetos.rend(); ++it)
        if (!it->guardado)
            it->guardado = it->banda->RetiraObjeto(it->banda->IndiceDoObjeto(it->ponteiro));
    for (auto it = mBandas.rbegin(); it != mBandas.rend(); ++it)
        if (!it->guardado)
            it->guardado = modelo.RetiraBanda(modelo.IndiceDaBanda(it->ponteiro));
}

// Lists bands first and then objects, in sorted order and not in the order they were added. The
// pointers are the same whether the elements are in or out of the template.
QList<TElementoDoModelo*> TInsercoesNoModelo::Elementos() const {
    QList<TElementoDoModelo*> l;
    for (const TBanda& b : mBandas)
        l << b.ponteiro;
    for (const TObjeto& o : mObjetos)
        l << o.ponteiro;
    return l;
}

// ---------------------------------------------------------------------------------------
TComandoAdicionaObjeto::TComandoAdicionaObjeto(TDocumentoDoModelo& documento, TBandaDoRelatorio* banda,
                                               std::unique_ptr<TObjetoDoRelatorio> objeto)
    : TComandoDoDesenhista(documento, QStringLiteral("Incluir %1").arg(objeto->Tipo())),
      mObjeto(objeto.get()) {
    // The move must wait until here, because the initialisers above still read the type and the
    // pointer from objeto. The current object count as index places it last in the band.
    mInsercoes.AcrescentaObjeto(banda, banda->QuantidadeDeObjetos(), std::move(objeto));
}

void TComandoAdicionaObjeto::redo() {
    mInsercoes.Insere(mDoc.Modelo());
    mDoc.AvisaEstrutura();
    // The selection is requested after the structure notice, so listeners can learn of the new
    // object before being asked to select it.
    mDoc.PedeSelecao({mObjeto});
}

void TComandoAdicionaObjeto::undo() {
    mInsercoes.Retira(mDoc.Modelo());
    mDoc.AvisaEstrutura();
}

TComandoAdicionaBanda::TComandoAdicionaBanda(TDocumentoDoModelo& documento, int posicao,
                                             std::unique_ptr<TBandaDoRelatorio> banda)
    : TComandoDoDesenhista(documento, QStringLiteral("Incluir banda %1").arg(banda->Tipo())),
      mBanda(banda.get()) {
    // Ownership passes on only after the text and mBanda have been read from banda.
    mInsercoes.AcrescentaBanda(posicao, std::move(banda));
}

void TComandoAdicionaBanda::redo() {
    mInsercoes.Insere(mDoc.Modelo());
    mDoc.AvisaEstrutura();
    mDoc.PedeSelecao({mBanda});
}

void TComandoAdicionaBanda::undo() {
    mInsercoes.Retira(mDoc.Modelo());
    mDoc.AvisaEstrutura();
}

TComandoColaElementos::TComandoColaElementos(TDocumentoDoModelo& documento, TInsercoesNoModelo&& insercoes)
    : TComandoDoDesenhista(documento, QStringLiteral("Colar")), mInsercoes(std::move(insercoes)) {}

void TComandoColaElementos::redo() {
    mInsercoes.Insere(mDoc.Modelo());
    mDoc.AvisaEstrutura();
    mDoc.PedeSelecao(mInsercoes.Elementos());
}

void TComandoColaElementos::undo() {
    mInsercoes.Retira(mDoc.Modelo());
    mDoc.AvisaEstrutura();
}

// Here the list describes elements still in the template, recorded with AnotaObjeto() and
// AnotaBanda(). The first redo() fills it with the elements themselves, and from then until an
// undo they live and die with this command.
TComandoExcluiElementos::TComandoExcluiElementos(TDocumentoDoModelo& documento, TInsercoesNoModelo&& anotados)
    : TComandoDoDesenhista(documento, QStringLiteral("Excluir")), mInsercoes(std::move(anotados)) {}

void TComandoExcluiElementos::redo() {
    mInsercoes.Retira(mDoc.Modelo());
    mDoc.AvisaEstrutura();
}

void TComandoExcluiElementos::undo() {
    mInsercoes.Insere(mDoc.Modelo());
    mDoc.AvisaEstrutura();
    mDoc.PedeSelecao(mInsercoes.Elementos());
}

// ---------------------------------------------------------------------------------------
TComandoMoveBanda::TComandoMoveBanda(TDocumentoDoModelo& documento, TBandaDoRelatorio* banda, int para)
    : TComandoDoDesenhista(documento, QStringLiteral("Mover banda")), mBanda(banda),
      mDe(documento.Modelo().IndiceDaBanda(banda)), mPara(para) {}

// Shared by both directions: a move from 0 to 2 is undone as a move from 2 to 0. mDe was read when
// the command was created, before the band moved.
void TComandoMoveBanda::Move(int de, int para) {
    mDoc.Modelo().MoveBanda(de, para);
    mDoc.AvisaEstrutura();
    mDoc.PedeSelecao({mBanda});
}

void TComandoMoveBanda::redo() {
    Move(mDe, mPara);
}

void TComandoMoveBanda::undo() {
    Move(mPara, mDe);
}

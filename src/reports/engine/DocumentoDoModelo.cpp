/*
 * Turns the designer's editing requests into undo commands on one template. Each request is first
 * checked and reduced to what would really change; when nothing is left it returns without
 * touching the stack, otherwise it pushes a command, and that push makes the change. Copying
 * builds a temporary template and writes it as XML, and pasting reads such XML back, gives the
 * parts free names and inserts them with a single command. The commands report back through the
 * notice methods at the end, which emit the signals for listeners.
 */
#include "reports/engine/DocumentoDoModelo.h"

#include "reports/engine/ComandosDoDesenhista.h"

#include <QSet>

#include <algorithm>
#include <cmath>

TDocumentoDoModelo::TDocumentoDoModelo(TModeloDeRelatorio& modelo, QObject* pai)
    : QObject(pai), mModelo(modelo) {}

QMarginsF TDocumentoDoModelo::Margens() const {
    const TPaginaDoModelo& p = mModelo.Pagina();
    QMarginsF m(p.Numero(QStringLiteral("MargemEsquerda")), p.Numero(QStringLiteral("MargemSuperior")),
                p.Numero(QStringLiteral("MargemDireita")), p.Numero(QStringLiteral("MargemInferior")));
    if (Matricial()) {
        // On the character grid, as the engine prints them.
        const QSizeF c = Celula();
        // Each margin is rounded to whole cells: with cells 2.54 wide, a margin of 10 is 3.94
        // cells, becomes 4 and measures 10.16.
        m = QMarginsF(
            std::round(m.left() / c.width()) * c.width(), std::round(m.top() / c.height()) * c.height(),
            std::round(m.right() / c.width()) * c.width(), std::round(m.bottom() / c.height()) * c.height());
    }
    return m;
}

double TDocumentoDoModelo::LarguraUtil() const {
    const QMarginsF m = Margens();
    // The floor of 10 keeps the width positive even when the margins take up the whole page.
    return std::max(10.0, TamanhoDaPagina().width() - m.left() - m.right());
}

QSizeF TDocumentoDoModelo::Celula() const {
    const TPaginaDoModelo& p = mModelo.Pagina();
    const QSizeF t = TamanhoDaPagina();
    // The page size is divided evenly among columns and lines; a count of zero is treated as one
    // to avoid dividing by zero. A page 203.2 wide with 80 columns gives cells 2.54 wide.
    return QSizeF(t.width() / std::max(1, p.Colunas()), t.height() / std::max(1, p.Linhas()));
}

TBandaDoRelatorio* TDocumentoDoModelo::BandaDoObjeto(const TObjetoDoRelatorio* objeto) const {
    // Searches band by band, so the cost grows with the template. The result is null for an object
    // in no band, such as one held by an undo command.
    for (int i = 0; i < mModelo.QuantidadeDeBandas(); ++i)
        if (mModelo.Banda(i)->IndiceDoObjeto(objeto) >= 0)
            return mModelo.Banda(i);
    return nullptr;
}

// Compares addresses only and reads nothing through elemento. An element that a command has taken
// out of the template gives false.
bool TDocumentoDoModelo::Contem(const TElementoDoModelo* elemento) const {
    if (!elemento)
        return false;
    if (elemento == &mModelo || elemento == &mModelo.Pagina())
        return true;
    for (int i = 0; i < mModelo.QuantidadeDeBandas(); ++i) {
        const TBandaDoRelatorio* b = mModelo.Banda(i);
        if (b == elemento)
            return true;
        for (int j = 0; j < b->QuantidadeDeObjetos(); ++j)
            if (b->Objeto(j) == elemento)
                return true;
    }
    return false;
}

QString TDocumentoDoModelo::Descricao(const TElementoDoModelo* elemento) {
    if (!elemento)
        return QString();
    const QString nome = elemento->Nome();
    return nome.isEmpty() ? elemento->Tipo() : QStringLiteral("%1 (%2)").arg(nome, elemento->Tipo());
}

double TDocumentoDoModelo::Arredonda(double mm) {
    // Two decimals are kept: 10.126 becomes 10.13. A value such as -0.004 rounds to negative zero,
    // which compares equal to 0.0 and is replaced by it.
    const double r = std::round(mm * 100.0) / 100.0;
    return r == 0.0 ? 0.0 : r; // no "-0" in the files
}

namespace {
QRectF Arredondado(const QRectF& r) {
    return QRectF(TDocumentoDoModelo::Arredonda(r.x()), TDocumentoDoModelo::Arredonda(r.y()),
                  TDocumentoDoModelo::Arredonda(r.width()), TDocumentoDoModelo::Arredonda(r.height()));
}
} // namespace

// ---------------------------------------------------------------------------------------
QList<TMudancaDeGeometria>
TDocumentoDoModelo::MudancasReais(const QList<TMudancaDeGeometria>& mudancas) const {
    // Prepares changes for the geometry commands, which rely on the object and both bands being
    // set. Each change is copied, so the caller's list stays as it was.
    QList<TMudancaDeGeometria> reais;
    for (TMudancaDeGeometria m : mudancas) {
        if (!m.objeto)
            continue;
        // The present band must be settled first, because a missing destination takes its value
        // from it. An object found in no band is dropped afterwards.
        if (!m.bandaAntes)
            m.bandaAntes = BandaDoObjeto(m.objeto);
        if (!m.bandaDepois)
            m.bandaDepois = m.bandaAntes;
        if (!m.bandaAntes)
            continue;
        // The starting rectangle is always read from the object, whatever the caller filled in, so
        // undo returns to the real state.
        m.antes = m.objeto->Retangulo();
        m.depois = Arredondado(m.depois);
        // Compared after rounding: an object at 10.00 dragged by 0.003 ends at 10.00 again and
        // leaves no undo step.
        if (m.depois != m.antes || m.bandaDepois != m.bandaAntes)
            reais << m;
    }
    return reais;
}

bool TDocumentoDoModelo::AlteraGeometria(const QList<TMudancaDeGeometria>& mudancas, const QString& texto) {
    // With Nenhum the command has id -1, so it never merges with its neighbours on the stack.
    return AlteraGeometria(mudancas, texto, int(TComandoMoveObjetos::TPasso::Nenhum));
}

bool TDocumentoDoModelo::AlteraGeometria(const QList<TMudancaDeGeometria>& mudancas, const QString& texto,
                                         int passo) {
    const QList<TMudancaDeGeometria> reais = MudancasReais(mudancas);
    if (reais.isEmpty())
        return false;
    // The stack takes ownership and runs redo() inside push(), so the objects have already moved
    // when this returns.
    mPilha.push(new TComandoMoveObjetos(*this, texto, reais, TComandoMoveObjetos::TPasso(passo)));
    return true;
}

bool TDocumentoDoModelo::MoveObjetos(const QList<TObjetoDoRelatorio*>& objetos, QPointF deslocamento) {
    QList<TMudancaDeGeometria> l;
    for (TObjetoDoRelatorio* o : objetos) {
        TMudancaDeGeometria m;
        m.objeto = o;
        // Not above or left of the band: the engine measures from its top-left corner.
        QRectF r = o->Retangulo().translated(deslocamento);
        // An object at 1 moved by -3 stops at 0. One already at -2 keeps its -2 instead of jumping
        // to 0, because the limit is the smaller of 0 and its present place. Each object is
        // limited on its own, so a group pushed against the edge can close up.
        if (r.left() < 0 && deslocamento.x() < 0)
            r.moveLeft(std::min(0.0, o->Esquerda()));
        if (r.top() < 0 && deslocamento.y() < 0)
            r.moveTop(std::min(0.0, o->Topo()));
        m.depois = r;
        l << m;
    }
    return AlteraGeometria(l, QStringLiteral("Mover"), int(TComandoMoveObjetos::TPasso::Mover));
}

bool TDocumentoDoModelo::RedimensionaObjetos(const QList<TObjetoDoRelatorio*>& objetos, QSizeF aumento) {
    QList<TMudancaDeGeometria> l;
    for (TObjetoDoRelatorio* o : objetos) {
        TMudancaDeGeometria m;
        m.objeto = o;
        QRectF r = o->Retangulo();
        // A line keeps a zero extent (horizontal or vertical); other objects keep some size.
        const double minimo = o->TipoDeObjeto() == TTipoDeObjeto::Linha ? 0.0 : 0.5;
        // The lower limit is the minimum or the present size, whichever is smaller. A width of 3
        // reduced by 5 stops at 0.5, while an object only 0.3 wide is not enlarged by an attempt
        // to shrink it. A line drawn with a negative width keeps that width as its limit.
        r.setWidth(std::max(std::min(minimo, r.width()), r.width() + aumento.width()));
        r.setHeight(std::max(std::min(minimo, r.height()), r.height() + aumento.height()));
        m.depois = r;
        l << m;
    }
    return AlteraGeometria(l, QStringLiteral("Redimensionar"), int(TComandoMoveObjetos::TPasso::Redimensionar));
}

bool TDocumentoDoModelo::Alinha(const QList<TObjetoDoRelatorio*>& objetos,
                                TAlinhamentoDeObjetos alinhamento) {
    if (objetos.size() < 2)
        return false;
    // A line may have negative width or height, so its left and top are known only after
    // normalizing. The frame around all the objects is the reference for every alignment.
    QRectF envolvente = objetos.first()->Retangulo().normalized();
    for (const TObjetoDoRelatorio* o : objetos)
        envolvente = envolvente.united(o->Retangulo().normalized());
    QList<TMudancaDeGeometria> l;
    for (TObjetoDoRelatorio* o : objetos) {
        TMudancaDeGeometria m;
        m.objeto = o;
        QRectF r = o->Retangulo();
        // The distance is measured on the normalized copy but applied to the original rectangle,
        // which keeps a line's direction. With the frame's left at 10, a line at x = 30 with width
        // -10 starts at 20 on its left; it moves by -10 to x = 20, still with width -10.
        const QRectF n = r.normalized();
        switch (alinhamento) {
        case TAlinhamentoDeObjetos::Esquerda:
            r.translate(envolvente.left() - n.left(), 0);
            break;
        case TAlinhamentoDeObjetos::Direita:
            r.translate(envolvente.right() - n.right(), 0);
            break;
        case TAlinhamentoDeObjetos::Topo:
            r.translate(0, envolvente.top() - n.top());
            break;
        case TAlinhamentoDeObjetos::Base:
            r.translate(0, envolvente.bottom() - n.bottom());
            break;
        case TAlinhamentoDeObjetos::CentroHorizontal:
            r.translate(envolvente.center().x() - n.center().x(), 0);
            break;
        case TAlinhamentoDeObjetos::CentroVertical:
            r.translate(0, envolvente.center().y() - n.center().y());
            break;
        }
        m.depois = r;
        l << m;
    }
    // Objects already in line drop out here, and if all of them are, no command is created.
    const QList<TMudancaDeGeometria> reais = MudancasReais(l);
    if (reais.isEmpty())
        return false;
    mPilha.push(new TComandoAlinhaObjetos(*this, QStringLiteral("Alinhar"), reais));
    return true;
}

bool TDocumentoDoModelo::AlteraPropriedade(const QList<TElementoDoModelo*>& elementos, const QString& nome,
                                           const QVariant& valor, QString* erro) {
    QList<TElementoDoModelo*> alterados;
    QVariant convertido;
    for (TElementoDoModelo* e : elementos) {
        const TPropriedade* p = e->Propriedade(nome);
        // Elements without this property are passed over, so a mixed selection can be changed in
        // one go.
        if (!p)
            continue;
        QVariant v;
        // A failed conversion ends the whole request. Nothing has been pushed yet, so no element
        // is left changed.
        if (!TElementoDoModelo::Converte(*p, valor, &v)) {
            if (erro)
                *erro = QStringLiteral("Valor inválido para %1: %2").arg(nome, valor.toString());
            return false;
        }
        // An empty name is exempt from this check, so several elements may go unnamed.
        if (nome == QLatin1String("Nome") && !v.toString().isEmpty()) {
            // Bands and objects are found by name (child bands, group footers, problems).
            const QString novo = v.toString();
            bool usado = false;
            for (int i = 0; i < mModelo.QuantidadeDeBandas() && !usado; ++i) {
                const TBandaDoRelatorio* b = mModelo.Banda(i);
                // The element being renamed does not count as a clash with itself, whether it is a
                // band or an object inside one.
                usado = (b != e && b->Nome() == novo) ||
                        (b->ObjetoPeloNome(novo) && b->ObjetoPeloNome(novo) != e);
            }
            // One name cannot serve several elements, so a request with more than one is refused
            // even if the name is free.
            if (usado || elementos.size() > 1) {
                if (erro)
                    *erro = QStringLiteral("O nome %1 já está em uso").arg(novo);
                return false;
            }
        }
        convertido = v;
        // Elements that already have the value are left out of the command, so one that has it by
        // default stays at its default.
        if (e->Valor(nome) != v)
            alterados << e;
    }
    if (alterados.isEmpty())
        return false;
    mPilha.push(new TComandoAlteraPropriedade(*this, alterados, nome, convertido));
    return true;
}

TObjetoDoRelatorio* TDocumentoDoModelo::AdicionaObjeto(TBandaDoRelatorio* banda, TTipoDeObjeto tipo,
                                                       QPointF posicao) {
    if (!banda)
        return nullptr;
    auto objeto = std::make_unique<TObjetoDoRelatorio>(tipo);
    objeto->DefineNome(mModelo.NomeLivre(objeto->Tipo()));
    // Negative positions are pulled back to the band's top-left corner. The size comes from the
    // newly created object.
    QRectF r(Arredonda(std::max(0.0, posicao.x())), Arredonda(std::max(0.0, posicao.y())), objeto->Largura(),
             objeto->Altura());
    if (Matricial()) {
        // One line of text, ten characters wide.
        const QSizeF c = Celula();
        if (tipo == TTipoDeObjeto::Texto || tipo == TTipoDeObjeto::NumeroDaPagina)
            r.setSize(QSizeF(Arredonda(c.width() * 10), Arredonda(c.height())));
    }
    // Keep the new object inside the printable width.
    if (r.right() > LarguraUtil())
        r.moveLeft(std::max(0.0, Arredonda(LarguraUtil() - r.width())));
    // The rectangle is final before the command takes the object over, so redo() only has to
    // insert it. With a usable width of 190, an object 50 wide dropped at 170 has been moved to
    // 140 by now.
    objeto->DefineRetangulo(r);
    auto* comando = new TComandoAdicionaObjeto(*this, banda, std::move(objeto));
    // The pointer is fetched before the push hands the command to the stack; it then refers to the
    // object inside the template.
    TObjetoDoRelatorio* p = comando->Objeto();
    mPilha.push(comando);
    return p;
}

TBandaDoRelatorio* TDocumentoDoModelo::AdicionaBanda(TTipoDeBanda tipo, int posicao) {
    auto banda = std::make_unique<TBandaDoRelatorio>(tipo);
    banda->DefineNome(mModelo.NomeLivre(banda->Tipo()));
    // On the character grid a new band starts one text line high.
    if (Matricial())
        banda->DefineValor(QStringLiteral("Altura"), Arredonda(Celula().height()));
    // The number of bands is itself a valid position here and means after the last one.
    posicao = std::clamp(posicao, 0, mModelo.QuantidadeDeBandas());
    auto* comando = new TComandoAdicionaBanda(*this, posicao, std::move(banda));
    TBandaDoRelatorio* p = comando->Banda();
    mPilha.push(comando);
    return p;
}

bool TDocumentoDoModelo::Exclui(const QList<TElementoDoModelo*>& elementos) {
    QSet<const TElementoDoModelo*> bandas;
    TInsercoesNoModelo anotados;
    // Bands are collected in a first pass, so that the second one knows which objects leave with
    // their band, whatever the order of the selection. All indexes are read while the template is
    // still whole, which is what putting the elements back by increasing index needs.
    for (TElementoDoModelo* e : elementos) {
        for (int i = 0; i < mModelo.QuantidadeDeBandas(); ++i)
            if (mModelo.Banda(i) == e && !bandas.contains(e)) {
                bandas.insert(e);
                anotados.AnotaBanda(mModelo.Banda(i), i);
            }
    }
    QSet<const TElementoDoModelo*> objetos;
    for (TElementoDoModelo* e : elementos) {
        auto* o = dynamic_cast<TObjetoDoRelatorio*>(e);
        TBandaDoRelatorio* b = o ? BandaDoObjeto(o) : nullptr;
        // Leaves out elements that are no objects of the template, repeated ones, and objects
        // whose band is being deleted. Those last ones stay inside their band and return with it
        // on undo.
        if (!b || bandas.contains(b) || objetos.contains(o))
            continue;
        objetos.insert(o);
        anotados.AnotaObjeto(b, o, b->IndiceDoObjeto(o));
    }
    if (anotados.Vazio())
        return false;
    mPilha.push(new TComandoExcluiElementos(*this, std::move(anotados)));
    return true;
}

bool TDocumentoDoModelo::MoveBanda(TBandaDoRelatorio* banda, int para) {
    const int de = mModelo.IndiceDaBanda(banda);
    // Unlike in AdicionaBanda(), para is the place of an existing band, so the number of bands is
    // out of range. An unknown band has a negative index and is refused too.
    if (de < 0 || para < 0 || para >= mModelo.QuantidadeDeBandas() || para == de)
        return false;
    mPilha.push(new TComandoMoveBanda(*this, banda, para));
    return true;
}

// ---------------------------------------------------------------------------------------
// Clipboard

QByteArray TDocumentoDoModelo::FragmentoDeObjetos(const QList<TObjetoDoRelatorio*>& objetos) const {
    TModeloDeRelatorio fragmento;
    QHash<int, TBandaDoRelatorio*> porTipo;
    for (const TObjetoDoRelatorio* o : objetos) {
        const TBandaDoRelatorio* origem = BandaDoObjeto(o);
        // An object that is in no band is filed under a master data band, since a fragment can
        // hold objects only inside bands.
        const TTipoDeBanda tipo = origem ? origem->TipoDeBanda() : TTipoDeBanda::DadosMestre;
        // The reference points into the hash, so the band assigned below is remembered for the
        // next object of the same type. Objects from two bands of one type therefore end up
        // together in one fragment band.
        TBandaDoRelatorio*& b = porTipo[int(tipo)];
        if (!b)
            b = fragmento.AdicionaBanda(std::make_unique<TBandaDoRelatorio>(tipo));
        b->AdicionaObjeto(o->Clona());
    }
    return fragmento.ParaXml();
}

QByteArray TDocumentoDoModelo::FragmentoDeBandas(const QList<TBandaDoRelatorio*>& bandas) const {
    QList<TBandaDoRelatorio*> ordem = bandas;
    // Sorted by place in the template, so the copy keeps the order of the bands and not the order
    // in which they were selected.
    std::sort(ordem.begin(), ordem.end(), [this](const TBandaDoRelatorio* a, const TBandaDoRelatorio* b) {
        return mModelo.IndiceDaBanda(a) < mModelo.IndiceDaBanda(b);
    });
    TModeloDeRelatorio fragmento;
    for (const TBandaDoRelatorio* b : ordem)
        fragmento.AdicionaBanda(b->Clona());
    return fragmento.ParaXml();
}

QList<TElementoDoModelo*> TDocumentoDoModelo::Cola(const QByteArray& xml, TBandaDoRelatorio* destino,
                                                   bool comoBandas, QString* erro) {
    TModeloDeRelatorio fragmento;
    QList<TProblema> problemas;
    fragmento.CarregaDeXml(xml, &problemas);
    if (fragmento.QuantidadeDeBandas() == 0) {
        if (erro)
            *erro = QStringLiteral("A área de transferência não contém partes de um modelo de relatório");
        return {};
    }
    // Names in use, including the ones given to what is being pasted.
    QSet<QString> usados;
    for (int i = 0; i < mModelo.QuantidadeDeBandas(); ++i) {
        const TBandaDoRelatorio* b = mModelo.Banda(i);
        usados.insert(b->Nome());
        for (int j = 0; j < b->QuantidadeDeObjetos(); ++j)
            usados.insert(b->Objeto(j)->Nome());
    }
    // A name is kept if it is still free; otherwise, or if it is empty, the element gets its type
    // plus the lowest free number, so with 1 and 2 taken it gets 3. Each name given is recorded at
    // once, so two pasted elements cannot receive the same one.
    const auto renomeia = [&usados](TElementoDoModelo& e) {
        if (!e.Nome().isEmpty() && !usados.contains(e.Nome())) {
            usados.insert(e.Nome());
            return;
        }
        for (int n = 1;; ++n) {
            const QString nome = e.Tipo() + QString::number(n);
            if (!usados.contains(nome)) {
                e.DefineNome(nome);
                usados.insert(nome);
                return;
            }
        }
    };

    TInsercoesNoModelo insercoes;
    // Without a destination band there is nowhere to put loose objects, so the fragment's bands
    // are pasted whole.
    if (comoBandas || !destino) {
        // New bands go right below the destination, or at the end when there is none.
        int posicao = destino ? mModelo.IndiceDaBanda(destino) + 1 : mModelo.QuantidadeDeBandas();
        while (fragmento.QuantidadeDeBandas() > 0) {
            // Taking out the first band moves the next one up, so index 0 is right each time.
            auto banda = fragmento.RetiraBanda(0);
            renomeia(*banda);
            for (int j = 0; j < banda->QuantidadeDeObjetos(); ++j)
                renomeia(*banda->Objeto(j));
            insercoes.AcrescentaBanda(posicao++, std::move(banda));
        }
    } else {
        // Nothing enters the destination until the push, so its count does not grow during the
        // loop and the index is advanced by hand: with 4 objects there, the pasted ones get 4, 5,
        // 6.
        int indice = destino->QuantidadeDeObjetos();
        for (int i = 0; i < fragmento.QuantidadeDeBandas(); ++i) {
            TBandaDoRelatorio* b = fragmento.Banda(i);
            while (b->QuantidadeDeObjetos() > 0) {
                auto objeto = b->RetiraObjeto(0);
                renomeia(*objeto);
                // A copy pasted over its original is moved a little, to be seen.
                bool cobre = false;
                // Only a rectangle identical to that of an object already in the destination
                // counts as covering; the other pasted objects are not compared.
                for (int j = 0; j < destino->QuantidadeDeObjetos() && !cobre; ++j)
                    cobre = destino->Objeto(j)->Retangulo() == objeto->Retangulo();
                if (cobre) {
                    // One full cell on the character grid, so a copy of an aligned object stays
                    // aligned; 2 mm each way otherwise.
                    const QSizeF passo = Matricial() ? Celula() : QSizeF(2.0, 2.0);
                    QRectF r = objeto->Retangulo().translated(passo.width(), passo.height());
                    objeto->DefineRetangulo(
                        QRectF(Arredonda(r.x()), Arredonda(r.y()), r.width(), r.height()));
                }
                insercoes.AcrescentaObjeto(destino, indice++, std::move(objeto));
            }
        }
    }
    // Reached when the fragment has bands but no objects in them and objects were to be pasted.
    if (insercoes.Vazio()) {
        if (erro)
            *erro = QStringLiteral("A área de transferência não contém objetos");
        return {};
    }
    auto* comando = new TComandoColaElementos(*this, std::move(insercoes));
    // Read before the push gives the command away. The pointers stay the same once the elements
    // are in the template.
    const QList<TElementoDoModelo*> novos = comando->Elementos();
    mPilha.push(comando);
    return novos;
}

// ---------------------------------------------------------------------------------------
void TDocumentoDoModelo::AvisaAlteracao(TElementoDoModelo* elemento) {
    // Called by the commands on redo and undo alike, so listeners need no separate handling for
    // the two directions.
    emit ElementoAlterado(elemento);
}

void TDocumentoDoModelo::AvisaEstrutura() {
    emit EstruturaAlterada();
}

void TDocumentoDoModelo::PedeSelecao(const QList<TElementoDoModelo*>& elementos) {
    // Only asks for a selection; none is stored here, and acting on the request is up to the
    // listener.
    emit SelecaoPedida(elementos);
}

#include "moc_DocumentoDoModelo.cpp"

/*
 * Holds a report model in memory and moves it to and from XML. A model owns one page and an
 * ordered list of bands, and each band owns an ordered list of objects; their values are kept by
 * property name, and the tables built here give each property its type, default and description.
 * Carrega reads the file and CarregaDeXml clears the model and lets TLeitor walk the XML,
 * collecting problems instead of stopping at the first one. ParaXml writes the tree back in the
 * same order, and Salva puts it on disk.
 */
#include "reports/engine/ModeloDeRelatorio.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>

using P = TTipoDePropriedade;

// Problems of the model as a whole have no object name, so that part is left out instead of
// printing empty quotes.
QString TProblema::Texto() const {
    if (objeto.isEmpty())
        return QStringLiteral("Modelo \"%1\": %2").arg(modelo, mensagem);
    return QStringLiteral("Modelo \"%1\", objeto \"%2\": %3").arg(modelo, objeto, mensagem);
}

namespace {
// The strings are decoded as UTF-8, which the accented descriptions depend on.
TPropriedade Prop(const char* nome, P tipo, const QVariant& padrao, const char* descricao,
                  const QStringList& opcoes = {}) {
    return TPropriedade{QString::fromUtf8(nome), tipo, padrao, opcoes, QString::fromUtf8(descricao)};
}

// The property names double as XML attribute names, so renaming one makes existing files report an
// unknown attribute and lose its value. Only the default size differs between the object types
// that use this list.
QList<TPropriedade> PropsGeometria(double largura, double altura) {
    return {
        Prop("Nome", P::Texto, QString(), "Nome do objeto"),
        Prop("Esquerda", P::Numero, 0.0, "Distância da borda esquerda da banda (mm)"),
        Prop("Topo", P::Numero, 0.0, "Distância do topo da banda (mm)"),
        Prop("Largura", P::Numero, largura, "Largura (mm)"),
        Prop("Altura", P::Numero, altura, "Altura (mm)"),
        Prop("Visivel", P::Expressao, QString(), "Expressão: o objeto só aparece quando verdadeira"),
    };
}

// Text and page number objects share this list and differ only in the default text, so a property
// added here reaches both.
QList<TPropriedade> PropsTexto(const QString& textoPadrao) {
    QList<TPropriedade> l = PropsGeometria(50.0, 5.0);
    l << Prop("Texto", P::TextoLongo, textoPadrao, "Texto; expressões entre colchetes: [Expressao]")
      << Prop("Formato", P::Texto, QString(), "Formato de exibição dos valores: %2.2n, #,##0.00, dd/MM/yyyy")
      << Prop("ExpressoesAtivas", P::Logico, true, "Avalia as expressões entre colchetes")
      << Prop("Fonte", P::Fonte, QStringLiteral("DejaVu Sans"), "Nome da fonte")
      << Prop("TamanhoDaFonte", P::Numero, 10.0, "Tamanho da fonte (pontos)")
      << Prop("Negrito", P::Logico, false, "Negrito") << Prop("Italico", P::Logico, false, "Itálico")
      << Prop("Sublinhado", P::Logico, false, "Sublinhado")
      << Prop("CorDoTexto", P::Cor, QStringLiteral("#000000"), "Cor do texto")
      << Prop("CorDeFundo", P::Cor, QString(), "Cor de fundo (vazio: transparente)")
      << Prop("Alinhamento", P::Escolha, QStringLiteral("Esquerda"), "Alinhamento horizontal",
              {QStringLiteral("Esquerda"), QStringLiteral("Centro"), QStringLiteral("Direita")})
      << Prop("AlinhamentoVertical", P::Escolha, QStringLiteral("Topo"), "Alinhamento vertical",
              {QStringLiteral("Topo"), QStringLiteral("Meio"), QStringLiteral("Base")})
      << Prop("QuebraDeLinha", P::Logico, true, "Quebra o texto em linhas na largura do objeto")
      << Prop("Estica", P::Logico, false, "Aumenta a altura para caber todo o texto")
      << Prop("Recuo", P::Numero, 0.5, "Espaço entre a borda e o texto, à esquerda e à direita (mm)")
      << Prop("BordaEsquerda", P::Logico, false, "Borda à esquerda")
      << Prop("BordaDireita", P::Logico, false, "Borda à direita")
      << Prop("BordaSuperior", P::Logico, false, "Borda superior")
      << Prop("BordaInferior", P::Logico, false, "Borda inferior")
      << Prop("EspessuraDaBorda", P::Numero, 0.2, "Espessura da borda (mm)")
      << Prop("CorDaBorda", P::Cor, QStringLiteral("#000000"), "Cor da borda");
    return l;
}
} // namespace

// ---------------------------------------------------------------------------------------
void TObjetoDoRelatorio::DefineRetangulo(const QRectF& r) {
    // The rectangle is in millimetres, measured from the left edge and top of the band. It is
    // stored as four separate properties, so a rectangle at (10, 2) of 50 by 5 sets Esquerda 10,
    // Topo 2, Largura 50 and Altura 5.
    DefineValor(QStringLiteral("Esquerda"), r.left());
    DefineValor(QStringLiteral("Topo"), r.top());
    DefineValor(QStringLiteral("Largura"), r.width());
    DefineValor(QStringLiteral("Altura"), r.height());
}

// These names are also the XML element names of the objects, so changing one makes saved files
// unreadable for that type. A value outside the cases gives an empty name.
QString TObjetoDoRelatorio::NomeDoTipo(TTipoDeObjeto tipo) {
    switch (tipo) {
    case TTipoDeObjeto::Texto:
        return QStringLiteral("Texto");
    case TTipoDeObjeto::NumeroDaPagina:
        return QStringLiteral("NumeroDaPagina");
    case TTipoDeObjeto::Linha:
        return QStringLiteral("Linha");
    case TTipoDeObjeto::Retangulo:
        return QStringLiteral("Retangulo");
    case TTipoDeObjeto::Figura:
        return QStringLiteral("Figura");
    }
    return QString();
}

// TipoPeloNome searches only this list. A new type needs an entry here as well as a case in
// NomeDoTipo, or it can be written to a file but not read back.
QList<TTipoDeObjeto> TObjetoDoRelatorio::Tipos() {
    return {TTipoDeObjeto::Texto, TTipoDeObjeto::NumeroDaPagina, TTipoDeObjeto::Linha,
            TTipoDeObjeto::Retangulo, TTipoDeObjeto::Figura};
}

// The comparison is exact, including case. When nothing matches, *tipo is left untouched, so
// callers must test the result before using it.
bool TObjetoDoRelatorio::TipoPeloNome(const QString& nome, TTipoDeObjeto* tipo) {
    for (TTipoDeObjeto t : Tipos())
        if (NomeDoTipo(t) == nome) {
            *tipo = t;
            return true;
        }
    return false;
}

// The lists are built on the first call and live until the program ends, so the returned reference
// can be kept.
const QList<TPropriedade>& TObjetoDoRelatorio::PropriedadesDoTipo(TTipoDeObjeto tipo) {
    static const QList<TPropriedade> texto = PropsTexto(QString());
    static const QList<TPropriedade> numero = [] {
        QList<TPropriedade> l = PropsTexto(QStringLiteral("Página [Pagina] de [TotalDePaginas]"));
        return l;
    }();
    static const QList<TPropriedade> linha = [] {
        // A line starts with height 0, so its rectangle is flat: 50 mm wide and nothing high.
        QList<TPropriedade> l = PropsGeometria(50.0, 0.0);
        l << Prop("Espessura", P::Numero, 0.2, "Espessura da linha (mm)")
          << Prop("Cor", P::Cor, QStringLiteral("#000000"), "Cor da linha");
        return l;
    }();
    static const QList<TPropriedade> retangulo = [] {
        QList<TPropriedade> l = PropsGeometria(50.0, 10.0);
        l << Prop("Espessura", P::Numero, 0.2, "Espessura do contorno (mm)")
          << Prop("Cor", P::Cor, QStringLiteral("#000000"), "Cor do contorno (vazio: sem contorno)")
          << Prop("CorDeFundo", P::Cor, QString(), "Cor de preenchimento (vazio: transparente)");
        return l;
    }();
    static const QList<TPropriedade> figura = [] {
        QList<TPropriedade> l = PropsGeometria(30.0, 20.0);
        l << Prop("Arquivo", P::Arquivo, QString(),
                  "Arquivo da figura, relativo à pasta do modelo ou à pasta de dados")
          << Prop("Ajuste", P::Escolha, QStringLiteral("Proporcional"), "Como a figura ocupa o retângulo",
                  {QStringLiteral("Proporcional"), QStringLiteral("Esticar"), QStringLiteral("Original")});
        return l;
    }();
    switch (tipo) {
    case TTipoDeObjeto::Texto:
        return texto;
    case TTipoDeObjeto::NumeroDaPagina:
        return numero;
    case TTipoDeObjeto::Linha:
        return linha;
    case TTipoDeObjeto::Retangulo:
        return retangulo;
    case TTipoDeObjeto::Figura:
        // Figura leaves the switch and shares the final return, which also covers a value outside
        // the enumeration.
        break;
    }
    return figura;
}

// ---------------------------------------------------------------------------------------
TBandaDoRelatorio::TBandaDoRelatorio(const TBandaDoRelatorio& outra)
    : TElementoDoModelo(outra), mTipo(outra.mTipo) {
    // The band is the sole owner of its objects through unique_ptr, so a copy needs its own
    // clones. Object pointers taken from the source band do not belong to the copy.
    for (const auto& o : outra.mObjetos)
        mObjetos.push_back(o->Clona());
}

TBandaDoRelatorio& TBandaDoRelatorio::operator=(const TBandaDoRelatorio& outra) {
    // Without this test, assigning a band to itself would clear the objects before they could be
    // cloned. For other bands, pointers to the objects held before the assignment become invalid.
    if (this != &outra) {
        TElementoDoModelo::operator=(outra);
        mTipo = outra.mTipo;
        mObjetos.clear();
        for (const auto& o : outra.mObjetos)
            mObjetos.push_back(o->Clona());
    }
    return *this;
}

// Returns the first match in list order when names repeat. The band keeps ownership, so the
// pointer lasts only while the object stays in it.
TObjetoDoRelatorio* TBandaDoRelatorio::ObjetoPeloNome(const QString& nome) const {
    for (const auto& o : mObjetos)
        if (o->Nome() == nome)
            return o.get();
    return nullptr;
}

// Compares addresses, not names, so two objects with equal names are told apart; -1 means the
// object is not in this band.
int TBandaDoRelatorio::IndiceDoObjeto(const TObjetoDoRelatorio* objeto) const {
    for (size_t i = 0; i < mObjetos.size(); ++i)
        if (mObjetos[i].get() == objeto)
            return int(i);
    return -1;
}

TObjetoDoRelatorio* TBandaDoRelatorio::AdicionaObjeto(std::unique_ptr<TObjetoDoRelatorio> objeto) {
    return InsereObjeto(QuantidadeDeObjetos(), std::move(objeto));
}

TObjetoDoRelatorio* TBandaDoRelatorio::InsereObjeto(int posicao, std::unique_ptr<TObjetoDoRelatorio> objeto) {
    // Out of range positions are pulled to the nearest end: 9 in a band of three objects becomes
    // 3, which appends, and -1 becomes 0.
    posicao = std::clamp(posicao, 0, QuantidadeDeObjetos());
    // The address is taken before the move, since the unique_ptr is null afterwards.
    TObjetoDoRelatorio* p = objeto.get();
    mObjetos.insert(mObjetos.begin() + posicao, std::move(objeto));
    return p;
}

// Ownership passes to the caller: dropping the result destroys the object. A position out of range
// returns null and changes nothing.
std::unique_ptr<TObjetoDoRelatorio> TBandaDoRelatorio::RetiraObjeto(int posicao) {
    if (posicao < 0 || posicao >= QuantidadeDeObjetos())
        return nullptr;
    // The pointer is moved out first, so the erase removes only an emptied slot and not the
    // object.
    auto o = std::move(mObjetos[size_t(posicao)]);
    mObjetos.erase(mObjetos.begin() + posicao);
    return o;
}

// The target counts in the list after the removal: with A, B, C, moving 0 to 2 gives B, C, A, and
// moving 0 to 1 gives B, A, C. A bad source does nothing, while a bad target is clamped by
// InsereObjeto.
void TBandaDoRelatorio::MoveObjeto(int de, int para) {
    auto o = RetiraObjeto(de);
    if (o)
        InsereObjeto(para, std::move(o));
}

// As with the objects, these are the XML element names of the bands, which ParaXml writes and
// TLeitor looks up.
QString TBandaDoRelatorio::NomeDoTipo(TTipoDeBanda tipo) {
    switch (tipo) {
    case TTipoDeBanda::TituloDoRelatorio:
        return QStringLiteral("TituloDoRelatorio");
    case TTipoDeBanda::CabecalhoDaPagina:
        return QStringLiteral("CabecalhoDaPagina");
    case TTipoDeBanda::CabecalhoDeColuna:
        return QStringLiteral("CabecalhoDeColuna");
    case TTipoDeBanda::CabecalhoDeGrupo:
        return QStringLiteral("CabecalhoDeGrupo");
    case TTipoDeBanda::CabecalhoDeDados:
        return QStringLiteral("CabecalhoDeDados");
    case TTipoDeBanda::DadosMestre:
        return QStringLiteral("DadosMestre");
    case TTipoDeBanda::DadosDetalhe:
        return QStringLiteral("DadosDetalhe");
    case TTipoDeBanda::RodapeDeDados:
        return QStringLiteral("RodapeDeDados");
    case TTipoDeBanda::RodapeDeGrupo:
        return QStringLiteral("RodapeDeGrupo");
    case TTipoDeBanda::RodapeDaPagina:
        return QStringLiteral("RodapeDaPagina");
    case TTipoDeBanda::Sumario:
        return QStringLiteral("Sumario");
    case TTipoDeBanda::Filha:
        return QStringLiteral("Filha");
    }
    return QString();
}

// This list feeds both TipoPeloNome and the table in PropriedadesDoTipo. A type left out of it
// could not be read from a file and would have no properties.
QList<TTipoDeBanda> TBandaDoRelatorio::Tipos() {
    return {TTipoDeBanda::TituloDoRelatorio, TTipoDeBanda::CabecalhoDaPagina, TTipoDeBanda::CabecalhoDeColuna,
            TTipoDeBanda::CabecalhoDeGrupo,  TTipoDeBanda::CabecalhoDeDados,  TTipoDeBanda::DadosMestre,
            TTipoDeBanda::DadosDetalhe,      TTipoDeBanda::RodapeDeDados,     TTipoDeBanda::RodapeDeGrupo,
            TTipoDeBanda::RodapeDaPagina,    TTipoDeBanda::Sumario,           TTipoDeBanda::Filha};
}

bool TBandaDoRelatorio::TipoPeloNome(const QString& nome, TTipoDeBanda* tipo) {
    for (TTipoDeBanda t : Tipos())
        if (NomeDoTipo(t) == nome) {
            *tipo = t;
            return true;
        }
    return false;
}

const QList<TPropriedade>& TBandaDoRelatorio::PropriedadesDoTipo(TTipoDeBanda tipo) {
    // The table for the listed types is filled once, on the first call. Later calls only look
    // entries up, so the references handed out stay valid as long as Tipos covers the type asked
    // for.
    static QHash<int, QList<TPropriedade>> cache = [] {
        QHash<int, QList<TPropriedade>> h;
        for (TTipoDeBanda t : Tipos()) {
            QList<TPropriedade> l{
                Prop("Nome", P::Texto, QString(), "Nome da banda"),
                Prop("Altura", P::Numero, 10.0, "Altura (mm)"),
                Prop("Visivel", P::Expressao, QString(),
                     "Expressão: a banda só é impressa quando verdadeira"),
                Prop("AntesDeImprimir", P::Script, QString(),
                     "Script executado antes de cada impressão da banda"),
                Prop("Filha", P::NomeDeBanda, QString(), "Banda filha impressa logo depois desta"),
            };
            // Page headers, page footers and column headers get neither NovaPagina nor
            // MantemJunto; the other bands get both.
            const bool ehPagina = t == TTipoDeBanda::CabecalhoDaPagina || t == TTipoDeBanda::RodapeDaPagina ||
                                  t == TTipoDeBanda::CabecalhoDeColuna;
            if (!ehPagina) {
                l << Prop("NovaPagina", P::Logico, false, "Começa uma nova página antes da banda")
                  << Prop("MantemJunto", P::Logico, false,
                          "Mantém a banda e o que depende dela (detalhes, grupo) na mesma página");
            }
            switch (t) {
            case TTipoDeBanda::DadosMestre:
            case TTipoDeBanda::DadosDetalhe:
                l << Prop("ConjuntoDeDados", P::NomeDeConjunto, QString(), "Conjunto de dados percorrido")
                  << Prop("Linhas", P::Inteiro, 1,
                          "Vezes que a banda é impressa quando não há conjunto de dados");
                // The two linking expressions exist only on detail bands: one is evaluated for the
                // master and the other for the detail, and the two are compared.
                if (t == TTipoDeBanda::DadosDetalhe)
                    l << Prop("CampoMestre", P::Expressao, QString(),
                              "Campo ou expressão do mestre que liga os detalhes")
                      << Prop("CampoDetalhe", P::Expressao, QString(),
                              "Campo ou expressão do detalhe comparado com o do mestre");
                break;
            case TTipoDeBanda::CabecalhoDeGrupo:
                l << Prop("Condicao", P::Expressao, QString(), "Expressão cujo valor define o grupo")
                  << Prop("ReimprimeEmNovaPagina", P::Logico, false,
                          "Repete o cabeçalho no alto de cada página");
                break;
            // The Grupo and Dados properties refer to other bands by name and not by pointer, so
            // renaming a band does not update them here.
            case TTipoDeBanda::RodapeDeGrupo:
                l << Prop("Grupo", P::NomeDeBanda, QString(),
                          "Cabeçalho de grupo a que o rodapé pertence (vazio: o grupo aberto mais interno)");
                break;
            case TTipoDeBanda::CabecalhoDeDados:
            case TTipoDeBanda::RodapeDeDados:
                l << Prop("Dados", P::NomeDeBanda, QString(),
                          "Banda de dados a que pertence (vazio: a seguinte, ou a anterior para o rodapé)");
                break;
            case TTipoDeBanda::CabecalhoDaPagina:
                l << Prop("ImprimeNaPrimeiraPagina", P::Logico, true, "Imprime também na primeira página");
                break;
            case TTipoDeBanda::RodapeDaPagina:
                l << Prop("ImprimeNaPrimeiraPagina", P::Logico, true, "Imprime também na primeira página")
                  << Prop("ImprimeNaUltimaPagina", P::Logico, true, "Imprime também na última página");
                break;
            default:
                break;
            }
            h.insert(int(t), l);
        }
        return h;
    }();
    return cache[int(tipo)];
}

// ---------------------------------------------------------------------------------------
const QList<TPropriedade>& TPaginaDoModelo::Propriedades() const {
    // Largura and Altura count only when Tamanho is "Personalizado", and Colunas and Linhas only
    // for a matrix model with another Tamanho; TamanhoEmMm makes that choice.
    static const QList<TPropriedade> l{
        Prop("Tamanho", P::Escolha, QStringLiteral("A4"), "Tamanho do papel",
             {QStringLiteral("A4"), QStringLiteral("A3"), QStringLiteral("A5"), QStringLiteral("Carta"),
              QStringLiteral("Oficio"), QStringLiteral("Personalizado")}),
        Prop("Largura", P::Numero, 210.0, "Largura do papel personalizado (mm)"),
        Prop("Altura", P::Numero, 297.0, "Altura do papel personalizado (mm)"),
        Prop("Orientacao", P::Escolha, QStringLiteral("Retrato"), "Orientação",
             {QStringLiteral("Retrato"), QStringLiteral("Paisagem")}),
        Prop("MargemEsquerda", P::Numero, 10.0, "Margem esquerda (mm)"),
        Prop("MargemDireita", P::Numero, 10.0, "Margem direita (mm)"),
        Prop("MargemSuperior", P::Numero, 10.0, "Margem superior (mm)"),
        Prop("MargemInferior", P::Numero, 10.0, "Margem inferior (mm)"),
        Prop("PrimeiraPagina", P::Inteiro, 1, "Número da primeira página"),
        Prop("Colunas", P::Inteiro, 80, "Colunas de caracteres por página (modelo matricial)"),
        Prop("Linhas", P::Inteiro, 66, "Linhas de caracteres por página (modelo matricial)"),
    };
    return l;
}

// A custom size wins even for a matrix model. Otherwise a matrix model takes its size from the
// character grid and ignores the paper name: 80 columns and 66 lines give 203.2 by 279.4 mm. "A4"
// and names not listed both end in 210 by 297.
QSizeF TPaginaDoModelo::TamanhoEmMm(bool matricial) const {
    const QString t = Texto(QStringLiteral("Tamanho"));
    QSizeF s;
    if (t == QLatin1String("Personalizado"))
        s = QSizeF(Numero(QStringLiteral("Largura")), Numero(QStringLiteral("Altura")));
    else if (matricial)
        s = QSizeF(std::max(1, Colunas()) * 2.54, std::max(1, Linhas()) * 25.4 / 6.0);
    else if (t == QLatin1String("A3"))
        s = QSizeF(297, 420);
    else if (t == QLatin1String("A5"))
        s = QSizeF(148, 210);
    else if (t == QLatin1String("Carta"))
        s = QSizeF(215.9, 279.4);
    else if (t == QLatin1String("Oficio"))
        s = QSizeF(215.9, 355.6);
    else
        s = QSizeF(210, 297);
    // Each side is at least 10 mm, so a zero or negative custom size still gives a usable page.
    s = QSizeF(std::max(10.0, s.width()), std::max(10.0, s.height()));
    // The sizes above are for portrait, and landscape swaps the sides last: A4 becomes 297 by 210.
    // A custom 300 by 200 is swapped as well, giving 200 by 300.
    if (Texto(QStringLiteral("Orientacao")) == QLatin1String("Paisagem"))
        s.transpose();
    return s;
}

// ---------------------------------------------------------------------------------------
TModeloDeRelatorio::TModeloDeRelatorio(const TModeloDeRelatorio& outro)
    : TElementoDoModelo(outro), mPagina(outro.mPagina), mArquivo(outro.mArquivo) {
    // Bands are cloned together with their objects. The file name is copied too, so the copy gives
    // the same answer from Matricial and the same name in problems.
    for (const auto& b : outro.mBandas)
        mBandas.push_back(b->Clona());
}

TModeloDeRelatorio& TModeloDeRelatorio::operator=(const TModeloDeRelatorio& outro) {
    if (this != &outro) {
        TElementoDoModelo::operator=(outro);
        mPagina = outro.mPagina;
        mArquivo = outro.mArquivo;
        // Pointers to the former bands and their objects become invalid here; the self-assignment
        // test above keeps the source from being emptied.
        mBandas.clear();
        for (const auto& b : outro.mBandas)
            mBandas.push_back(b->Clona());
    }
    return *this;
}

const QList<TPropriedade>& TModeloDeRelatorio::Propriedades() const {
    // Script has the type P::Script, so it is stored as a child element of the root, while Nome
    // and Descricao become attributes.
    static const QList<TPropriedade> l{
        Prop("Nome", P::Texto, QString(), "Nome do relatório"),
        Prop("Descricao", P::TextoLongo, QString(), "Descrição do modelo"),
        Prop("Script", P::Script, QString(),
             "Script executado uma vez antes da geração (variáveis e funções do modelo)"),
    };
    return l;
}

// An empty name never matches. Properties such as Filha and Grupo are empty when they refer to no
// band, and without this test they would find the first unnamed band.
TBandaDoRelatorio* TModeloDeRelatorio::BandaPeloNome(const QString& nome) const {
    if (nome.isEmpty())
        return nullptr;
    for (const auto& b : mBandas)
        if (b->Nome() == nome)
            return b.get();
    return nullptr;
}

// Compares addresses, like IndiceDoObjeto, and gives -1 for a band that is not in this model.
int TModeloDeRelatorio::IndiceDaBanda(const TBandaDoRelatorio* banda) const {
    for (size_t i = 0; i < mBandas.size(); ++i)
        if (mBandas[i].get() == banda)
            return int(i);
    return -1;
}

TBandaDoRelatorio* TModeloDeRelatorio::AdicionaBanda(std::unique_ptr<TBandaDoRelatorio> banda) {
    return InsereBanda(QuantidadeDeBandas(), std::move(banda));
}

// Takes ownership of the band and returns a pointer that stays valid when other bands are added or
// moved, because only the unique_ptr changes place in the vector.
TBandaDoRelatorio* TModeloDeRelatorio::InsereBanda(int posicao, std::unique_ptr<TBandaDoRelatorio> banda) {
    posicao = std::clamp(posicao, 0, QuantidadeDeBandas());
    TBandaDoRelatorio* p = banda.get();
    mBandas.insert(mBandas.begin() + posicao, std::move(banda));
    return p;
}

std::unique_ptr<TBandaDoRelatorio> TModeloDeRelatorio::RetiraBanda(int posicao) {
    if (posicao < 0 || posicao >= QuantidadeDeBandas())
        return nullptr;
    auto b = std::move(mBandas[size_t(posicao)]);
    mBandas.erase(mBandas.begin() + posicao);
    return b;
}

// The target is the position after the removal, as in MoveObjeto. The band itself is not copied,
// so pointers to it and its objects survive the move.
void TModeloDeRelatorio::MoveBanda(int de, int para) {
    auto b = RetiraBanda(de);
    if (b)
        InsereBanda(para, std::move(b));
}

// Bands and objects share one set of names, so the result is unique in the whole model. The lowest
// free number is used: with Texto1 and Texto3 taken, the prefix Texto gives Texto2. The loop ends
// because the set of used names is finite.
QString TModeloDeRelatorio::NomeLivre(const QString& prefixo) const {
    QSet<QString> usados;
    for (const auto& b : mBandas) {
        usados.insert(b->Nome());
        for (int i = 0; i < b->QuantidadeDeObjetos(); ++i)
            usados.insert(b->Objeto(i)->Nome());
    }
    for (int n = 1;; ++n) {
        const QString nome = prefixo + QString::number(n);
        if (!usados.contains(nome))
            return nome;
    }
}

// Destroys the bands, the model's own values and the page settings, but leaves mArquivo as it is.
void TModeloDeRelatorio::Limpa() {
    mBandas.clear();
    mValores.clear();
    mPagina = TPaginaDoModelo();
}

// The file name comes without its folder; a model that has no file is identified by its own Nome.
QString TModeloDeRelatorio::NomeParaProblemas() const {
    if (!mArquivo.isEmpty())
        return QFileInfo(mArquivo).fileName();
    return Nome();
}

// The file name alone decides this, not the content: "NotaMatricial.xml" and "notamatricial.xml"
// both count, while a folder of that name does not. Saving under another name can therefore change
// the answer, and with it any page size computed from it.
bool TModeloDeRelatorio::Matricial() const {
    return QFileInfo(mArquivo).fileName().contains(QLatin1String("Matricial"), Qt::CaseInsensitive);
}

// ---------------------------------------------------------------------------------------
// File format
namespace {
// The reader and the writer share the root and version names, so they cannot drift apart.
const QString kRaiz = QStringLiteral("Relatorio");
const QString kVersao = QStringLiteral("versao");

// Two passes are needed because QXmlStreamWriter accepts attributes only right after the start of
// an element. Once a script has been written as a child element, further attributes would be lost.
// Call this before writing any other child. Only the names given by PropriedadesAlteradas reach
// the file.
void EscrevePropriedades(QXmlStreamWriter& w, const TElementoDoModelo& e) {
    const QStringList alteradas = e.PropriedadesAlteradas();
    for (const QString& nome : alteradas)
        if (e.Propriedade(nome)->tipo != P::Script)
            w.writeAttribute(nome, e.TextoDoValor(nome));
    for (const QString& nome : alteradas)
        if (e.Propriedade(nome)->tipo == P::Script)
            w.writeTextElement(nome, e.TextoDoValor(nome));
}

// Walks the XML with one shared reader whose position is the state of the whole process.
// LeAtributos expects the reader on a start element and does not move it; LeBanda and Ignora start
// there too and leave it on the matching end element, which lets the readNextStartElement loops
// nest.
class TLeitor {
public:
    TLeitor(QXmlStreamReader& r, const QString& modelo, QList<TProblema>* problemas)
        : r(r), modelo(modelo), problemas(problemas) {}

    // Without a list the problems are dropped, and reading goes on in just the same way.
    void Problema(const QString& objeto, const QString& mensagem) {
        if (problemas)
            problemas->append(TProblema{modelo, objeto, mensagem});
    }

    // Reads the attributes of the current element into `e`.
    void LeAtributos(TElementoDoModelo& e, const QString& descricao) {
        const QXmlStreamAttributes atributos = r.attributes();
        // The name first, so that later problems name the object.
        for (const QXmlStreamAttribute& a : atributos)
            if (a.name() == QLatin1String("Nome"))
                e.DefineNome(a.value().toString());
        for (const QXmlStreamAttribute& a : atributos) {
            // Nome was set in the first pass, and the version belongs to the file rather than to a
            // property, so neither may be reported as unknown.
            const QString nome = a.name().toString();
            if (nome == QLatin1String("Nome") || nome == kVersao)
                continue;
            // An element without a name is reported by its description, such as its type. For the
            // model itself that is empty, and the message then names only the model.
            const QString objeto = e.Nome().isEmpty() ? descricao : e.Nome();
            // Neither problem ends the loop, so one bad attribute does not cost the others.
            if (!e.Propriedade(nome))
                Problema(objeto, QStringLiteral("atributo desconhecido \"%1\"").arg(nome));
            else if (!e.DefineTextoDoValor(nome, a.value().toString()))
                Problema(objeto,
                         QStringLiteral("valor inválido \"%1\" para \"%2\"").arg(a.value().toString(), nome));
        }
    }

    // A child element of `e` that holds a Script property; false when it is not one.
    bool LePropriedadeEmElemento(TElementoDoModelo& e) {
        // When this returns false the reader has not moved, so the caller can still look at the
        // name and attributes of the same element or skip it.
        const TPropriedade* p = e.Propriedade(r.name().toString());
        if (!p || p->tipo != P::Script)
            return false;
        // Including child elements keeps their text in the script; by default readElementText
        // raises an error when it meets a nested element.
        e.DefineValor(p->nome, r.readElementText(QXmlStreamReader::IncludeChildElements));
        return true;
    }

    // The problem is recorded before skipping, because skipCurrentElement moves the reader and the
    // element's name would be gone.
    void Ignora(const QString& objeto, const QString& oque) {
        Problema(objeto, QStringLiteral("%1 desconhecido \"%2\" ignorado").arg(oque, r.name().toString()));
        r.skipCurrentElement();
    }

    void LeBanda(TBandaDoRelatorio& b) {
        // The attributes have to be taken first: readNextStartElement moves on and they are no
        // longer available.
        LeAtributos(b, b.Tipo());
        while (r.readNextStartElement()) {
            if (LePropriedadeEmElemento(b))
                continue;
            TTipoDeObjeto tipo;
            if (!TObjetoDoRelatorio::TipoPeloNome(r.name().toString(), &tipo)) {
                // No object exists for an unknown type, so its name is read straight from the
                // attributes; without one, the problem is placed on the band.
                const QString nome = r.attributes().value(QLatin1String("Nome")).toString();
                Problema(
                    nome.isEmpty() ? b.Nome() : nome,
                    QStringLiteral("tipo de objeto desconhecido \"%1\" ignorado").arg(r.name().toString()));
                r.skipCurrentElement();
                continue;
            }
            // The object joins the band after its children are read. If the XML breaks off inside
            // it, the inner loop simply ends and the object is still added with what was read so
            // far.
            auto o = std::make_unique<TObjetoDoRelatorio>(tipo);
            LeAtributos(*o, o->Tipo());
            while (r.readNextStartElement())
                if (!LePropriedadeEmElemento(*o))
                    Ignora(o->Nome(), QStringLiteral("elemento"));
            b.AdicionaObjeto(std::move(o));
        }
    }

    void LeRelatorio(TModeloDeRelatorio& m) {
        // Nothing to read, as with empty input, returns at once; the reader's error is then
        // reported by CarregaDeXml.
        if (!r.readNextStartElement())
            return;
        // Another root leaves the model empty, with one problem recorded.
        if (r.name() != kRaiz) {
            Problema(QString(), QStringLiteral("o arquivo não é um modelo de relatório (raiz \"%1\")")
                                    .arg(r.name().toString()));
            return;
        }
        // A newer format only causes a warning, and reading continues with whatever is known. A
        // missing version, or one that is not a number, passes without comment.
        const QString versao = r.attributes().value(kVersao).toString();
        if (!versao.isEmpty() && versao.toInt() > TModeloDeRelatorio::VersaoDoFormato)
            Problema(QString(), QStringLiteral("versão %1 do formato é mais nova que a deste programa (%2)")
                                    .arg(versao)
                                    .arg(TModeloDeRelatorio::VersaoDoFormato));
        // Must run before the loop below, while the reader is still on the root element.
        LeAtributos(m, QString());
        while (r.readNextStartElement()) {
            if (LePropriedadeEmElemento(m))
                continue;
            // Fills the page the model already has, so a file without this element keeps the
            // defaults set by Limpa. The page takes no child elements; each one found is reported
            // and skipped.
            if (r.name() == QLatin1String("Pagina")) {
                LeAtributos(m.Pagina(), QStringLiteral("Pagina"));
                while (r.readNextStartElement())
                    Ignora(QStringLiteral("Pagina"), QStringLiteral("elemento"));
                continue;
            }
            TTipoDeBanda tipo;
            // An unknown band is skipped with everything inside it, so its objects bring no
            // problems of their own.
            if (!TBandaDoRelatorio::TipoPeloNome(r.name().toString(), &tipo)) {
                const QString nome = r.attributes().value(QLatin1String("Nome")).toString();
                Problema(
                    nome,
                    QStringLiteral("tipo de banda desconhecido \"%1\" ignorado").arg(r.name().toString()));
                r.skipCurrentElement();
                continue;
            }
            // The band is kept even when its content breaks off half-way.
            TBandaDoRelatorio* b = m.AdicionaBanda(std::make_unique<TBandaDoRelatorio>(tipo));
            // Objects are appended in file order, which keeps their order the same after saving
            // and loading.
            LeBanda(*b);
        }
    }

    // Held by reference, so the reader must outlive this object; the problem list is not owned
    // either, and it may be null.
    QXmlStreamReader& r;
    QString modelo;
    QList<TProblema>* problemas;
};
} // namespace

// Replaces the whole content of the model. False means the XML itself was malformed, and whatever
// was read up to that point stays in the model. An unknown element, a bad value or a wrong root
// still returns true, so a caller that cares about those must look at the list.
bool TModeloDeRelatorio::CarregaDeXml(const QByteArray& xml, QList<TProblema>* problemas) {
    // The path is carried across the clearing because NomeParaProblemas needs it just below.
    const QString arquivo = mArquivo;
    Limpa();
    mArquivo = arquivo;
    QXmlStreamReader r(xml);
    // The name used in problems is fixed here, before the Nome attribute is read from the XML.
    TLeitor leitor(r, NomeParaProblemas(), problemas);
    leitor.LeRelatorio(*this);
    // The reader only stops giving elements after an error, so the loops end quietly and the error
    // has to be checked here. Line and column are still those of the place where it stopped.
    if (r.hasError()) {
        leitor.Problema(QString(), QStringLiteral("XML inválido na linha %1, coluna %2: %3")
                                       .arg(r.lineNumber())
                                       .arg(r.columnNumber())
                                       .arg(r.errorString()));
        return false;
    }
    return true;
}

bool TModeloDeRelatorio::Carrega(const QString& arquivo, QList<TProblema>* problemas) {
    // Set before reading, since the names in problems come from this path.
    mArquivo = arquivo;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened still empties the model, so no content of an earlier one
        // remains under the new path.
        Limpa();
        mArquivo = arquivo;
        if (problemas)
            problemas->append(TProblema{NomeParaProblemas(), QString(),
                                        QStringLiteral("arquivo do modelo não encontrado: %1").arg(arquivo)});
        return false;
    }
    return CarregaDeXml(f.readAll(), problemas);
}

QByteArray TModeloDeRelatorio::ParaXml() const {
    QByteArray saida;
    QXmlStreamWriter w(&saida);
    // The indentation adds white space between elements, which does no harm on loading because
    // readNextStartElement passes over it.
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument();
    w.writeStartElement(kRaiz);
    // The version goes first, while the root element can still take attributes;
    // EscrevePropriedades may follow with a script element.
    w.writeAttribute(kVersao, QString::number(VersaoDoFormato));
    EscrevePropriedades(w, *this);
    // A page with nothing changed is not written at all, and loading then gives the default page.
    if (!mPagina.PropriedadesAlteradas().isEmpty()) {
        w.writeStartElement(QStringLiteral("Pagina"));
        EscrevePropriedades(w, mPagina);
        w.writeEndElement();
    }
    // Bands are written in list order, each with its own scripts ahead of its objects. LeBanda
    // tells the two apart by name: a Script property is tried first, then an object type.
    for (const auto& b : mBandas) {
        w.writeStartElement(b->Tipo());
        EscrevePropriedades(w, *b);
        for (int i = 0; i < b->QuantidadeDeObjetos(); ++i) {
            const TObjetoDoRelatorio* o = b->Objeto(i);
            w.writeStartElement(o->Tipo());
            EscrevePropriedades(w, *o);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return saida;
}

bool TModeloDeRelatorio::Salva(const QString& arquivo, QString* erro) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the previous file intact.
    QSaveFile f(arquivo);
    // Each step runs only if the one before it worked, so an incomplete write is never committed.
    if (!f.open(QIODevice::WriteOnly) || f.write(ParaXml()) < 0 || !f.commit()) {
        if (erro)
            *erro =
                QStringLiteral("Erro: não foi possível gravar o modelo %1: %2").arg(arquivo, f.errorString());
        return false;
    }
    // The path changes only after a successful save; on failure the model keeps the name it had. A
    // new name also counts for Matricial from here on.
    mArquivo = arquivo;
    return true;
}

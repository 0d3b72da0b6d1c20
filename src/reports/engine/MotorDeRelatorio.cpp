/*
 * Turns a report template and its datasets into finished pages. GeraPaginas builds a TMotor, whose
 * Executa first compiles the template into linked band records with indexes of compiled
 * expressions, then opens a page, walks the rows of the master bands, prints the summaries and
 * closes the last page. Bands reach the page through ImprimeBanda, which refreshes aggregates,
 * tests visibility, finds room, runs the band's script and places the items. These steps share the
 * evaluator's current row of each dataset, the vertical cursor and the open page, so code that
 * moves a row must put it back. Finished pages go to the destination one by one.
 */
#include "reports/engine/MotorDeRelatorio.h"

#include "common/Dinheiro.h"
#include "reports/engine/Avaliador.h"
#include "reports/engine/Formatacao.h"
#include "reports/engine/TextoDoObjeto.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Absorbs rounding residue when a height is compared with the page limit or divided into character
// rows; without it a band ending exactly at the limit could be sent to the next page.
constexpr double kEps = 1e-6;

// Key that compares values of groups and master/detail links.
QString Chave(const QVariant& v) {
    // Null and invalid values share a key of their own, so they form one group and do not mix with
    // the empty string.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("\x01");
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Whole numbers are written without decimals, so an integer 5 and a double 5.0 both give
        // "5" and a link works across numeric types. The bound lies just below 2^53, up to which a
        // double holds whole numbers exactly.
        if (d == std::floor(d) && std::fabs(d) < 9e15)
            return QString::number(qint64(d));
        // Seventeen significant digits identify a double exactly, so two different fractions do
        // not fall into the same group.
        return QString::number(d, 'g', 17);
    }
    case QMetaType::QDate:
        // A date gives no time part, so it does not match a date with time, not even one at
        // midnight.
        return v.toDate().toString(Qt::ISODate);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate);
    default:
        return v.toString();
    }
}

// Three-way comparison behind MIN and MAX: two numbers compare as doubles, two dates in time with
// a plain date taken as midnight, and other pairs as text. A number against a text is therefore
// textual: 10 against "9" gives a negative result, because "1" sorts before "9".
int Compara(const QVariant& a, const QVariant& b) {
    const auto ehNumero = [](const QVariant& v) {
        const int t = v.typeId();
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double ||
               t == QMetaType::UInt || t == QMetaType::ULongLong || t == QMetaType::Float;
    };
    if (ehNumero(a) && ehNumero(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const auto ehData = [](const QVariant& v) {
        return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
    };
    if (ehData(a) && ehData(b)) {
        const QDateTime x =
            a.typeId() == QMetaType::QDate ? QDateTime(a.toDate(), QTime(0, 0)) : a.toDateTime();
        const QDateTime y =
            b.typeId() == QMetaType::QDate ? QDateTime(b.toDate(), QTime(0, 0)) : b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::compare(a.toString(), b.toString());
}

struct TBandaC;

// One aggregate call found in a template text. Its position in mAgregados is the n of the __ag[n]
// written into the expression, so entries may be appended but not removed or reordered.
struct TAgregado {
    enum Funcao { Soma, Contagem, Media, Minimo, Maximo } funcao = Soma;
    // Faixa is recounted from the data whenever its band prints; Corrente grows row by row during
    // a run of its data band; DaPagina collects the rows printed on the open page and restarts
    // with the next one.
    enum Modo { Faixa, Corrente, DaPagina } modo = Faixa;
    // Below zero when the call has no expression, in which case COUNT counts rows instead of
    // values.
    int expr = -1;
    QString nomeDaFonte;      // band named in the call ("" for the default)
    TBandaC* fonte = nullptr; // data band whose rows feed it
    TBandaC* dona = nullptr;  // band where it appears
    QString objeto;

    // Amounts with at most four decimals (money) are added exactly in fixed point, so
    // 0,10 added ten thousand times is 1.000,00. The first value with more decimals, or
    // a total beyond the money range, turns the sum into a floating one.
    TDinheiro soma;
    // Fed along with the exact sum from the first value on, so switching to floating midway loses
    // nothing already added.
    double somaFlutuante = 0;
    // Goes one way: once set, it holds until Zera.
    bool flutuante = false;
    qint64 quantos = 0;   // rows (COUNT)
    qint64 numericos = 0; // values summed (AVG)
    QVariant minimo, maximo;
    // Last computed result. CalculaAgregados refreshes it just before the band that shows it
    // prints; ValorDe and the __ag array hand it out.
    QVariant valor;

    void Zera() {
        soma = TDinheiro();
        somaFlutuante = 0;
        flutuante = false;
        quantos = 0;
        numericos = 0;
        minimo = maximo = QVariant();
    }
    void Acumula(const QVariant& v, bool contaLinha) {
        if (funcao == Contagem) {
            // COUNT with an expression skips nulls: the values 7, null, 3 count 2, while without
            // an expression the same rows count 3.
            if (contaLinha || (v.isValid() && !v.isNull()))
                ++quantos;
            return;
        }
        if (!v.isValid() || v.isNull())
            return;
        if (funcao == Minimo || funcao == Maximo) {
            // The first value seeds both ends, and both are kept up to date whichever of the two
            // functions was asked for.
            if (!minimo.isValid() || Compara(v, minimo) < 0)
                minimo = v;
            if (!maximo.isValid() || Compara(v, maximo) > 0)
                maximo = v;
            return;
        }
        bool ok = false;
        double d = v.toDouble(&ok);
        // Text is tried again with a decimal comma, so "12,50" adds 12.5. Text that is still no
        // number enters neither the sum nor the count used by the average.
        if (!ok && v.typeId() == QMetaType::QString)
            d = v.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok) {
            somaFlutuante += d;
            ++numericos;
            if (!flutuante) {
                // Checks that the value is a whole number of the smallest money unit. With four
                // decimals 0.10 is 1000 units and is added exactly; 0.00005 is half a unit, so it
                // turns the sum into a floating one.
                const double unidades = d * double(TDinheiro::Escala);
                if (std::isfinite(d) && std::fabs(unidades - std::round(unidades)) < 1e-6 &&
                    std::fabs(soma.ParaDouble() + d) < TDinheiro::Limite)
                    soma += TDinheiro::DeUnidades(qint64(std::round(unidades)));
                else
                    flutuante = true;
            }
        }
    }
    double Total() const { return flutuante ? somaFlutuante : soma.ParaDouble(); }
    QVariant Resultado() const {
        switch (funcao) {
        case Soma:
            return Total();
        case Contagem:
            return quantos;
        case Media:
            // Divides by the values summed, not by the rows: 10, null and 20 average 15. With no
            // values it gives zero instead of dividing by zero, while MIN and MAX give an invalid
            // value.
            return numericos ? QVariant(Total() / double(numericos)) : QVariant(0.0);
        case Minimo:
            return minimo;
        case Maximo:
            return maximo;
        }
        return QVariant();
    }
};

// One piece of an object's text. With both indexes below zero it is a literal; otherwise one of
// them tells where the value comes from.
struct TSegmento {
    QString literal;
    int expr = -1;
    int agregado = -1;
};

// An object with its properties read once and its expressions reduced to indexes, so that printing
// it for thousands of rows does not go back to the template.
struct TObjetoC {
    QString nome;
    TTipoDeItem tipo = TTipoDeItem::Texto;
    // In millimetres from the band's corner, already aligned to character cells in a dot-matrix
    // template.
    QRectF ret;
    int visivel = -1;
    // Used in place of `visivel` when the whole condition is one aggregate call; at most one of
    // the two is set.
    int visivelAgregado = -1;
    std::vector<TSegmento> segmentos;
    TFormatoDeExibicao formato;
    bool quebra = true;
    bool estica = false;
    bool temMoldura = false; // border or background: kept even when the text is empty
    // Shared by the items printed from this object, so it must not change once layout has begun.
    std::shared_ptr<TEstiloDeTexto> estilo;
    std::shared_ptr<TMedidor> medidor;
    double espessura = 0.2;
    QColor cor, fundo;
    std::shared_ptr<const QImage> imagem;
    QString arquivo;
    int ajuste = 0;
};

// Run-time record for a band of any type; the later groups of fields matter just to the types
// named above them. The pointers between bands do not own: mBandas holds each record through a
// unique_ptr, so addresses stay valid while that vector grows.
struct TBandaC {
    const TBandaDoRelatorio* m = nullptr;
    TTipoDeBanda tipo = TTipoDeBanda::DadosMestre;
    QString nome;
    double altura = 0;
    int visivel = -1;
    int antes = -1;
    bool novaPagina = false, mantemJunto = false, reimprime = false;
    bool imprimeNaPrimeira = true, imprimeNaUltima = true;
    std::vector<TObjetoC> objetos;
    TBandaC* filha = nullptr;
    TBandaC* pai = nullptr;
    std::vector<int> agregados;
    // Set when a text of the band stretches, which means its height must be measured before
    // deciding whether it fits.
    bool temEstica = false;

    // data bands
    const TConjuntoDeDados* conjunto = nullptr;
    bool semConjunto = true; // prints `linhasSemConjunto` times
    int linhasSemConjunto = 1;
    // Outermost group first, in template order; ProcessaDados opens them in this order and closes
    // them in reverse.
    std::vector<TBandaC*> grupos;
    std::vector<TBandaC*> detalhes;
    TBandaC* cabecalho = nullptr;
    TBandaC* rodape = nullptr;
    TBandaC* mestre = nullptr;
    int campoMestre = -1, campoDetalhe = -1;
    // The row index by link value is built once, on first use, and then serves every master row.
    bool indiceFeito = false;
    QHash<QString, QList<int>> indice;
    QList<int> linhas; // rows of the current run
    std::vector<int> agregadosCorrentes;
    std::vector<int> agregadosDePagina;

    // group headers
    int condicao = -1;
    TBandaC* rodapeDoGrupo = nullptr;
    TBandaC* dados = nullptr;
    // Half-open range of positions in `linhas` of the data band, not dataset row numbers: 3 and 7
    // cover positions 3 to 6.
    int inicio = 0, fim = 0;
    // Page index and first item of the header as last placed, so that a page break can tell
    // whether it travels with a moved block. The page is -1 when the header was not printed.
    int paginaDoCabecalho = -1, itemDoCabecalho = -1;

    // data header/footer; group footer
    TBandaC* dadosDono = nullptr;
    TBandaC* grupoDono = nullptr;
};

// Start of a stretch that must stay together: where its first item will go in the page's item list
// and the cursor at that moment. Everything placed afterwards on that page belongs to it.
struct TBloco {
    int pagina;
    int item;
    double y;
    // True when the block began on a page still empty, or was already moved to one. Moving it
    // again would gain no room.
    bool noTopo;
};

// Serves a single run: Compila appends to its lists and Executa leaves the page state behind. It
// keeps references to the input, the template and the destination, which must outlive it.
class TMotor {
public:
    TMotor(const TEntradaDoMotor& e, TDestinoDePaginas& destino, int total, bool contagem,
           QList<TProblema>* problemas)
        : mEntrada(e), mModelo(*e.modelo), mDestino(destino), mTotal(total), mContagem(contagem),
          mNomeDoModelo(e.modelo->NomeParaProblemas()),
          mAvaliador(mNomeDoModelo, problemas, e.opcoes.limiteDoScriptEmMs) {
        // Without a time limit the deadline is passed as zero. Megabytes are widened to 64 bits
        // before multiplying, since 2048 MB in bytes no longer fits an int; a negative limit
        // becomes zero.
        mAvaliador.DefineOrcamento(e.opcoes.limiteDoRelatorioEmS > 0 ? e.opcoes.prazoFinalMs : 0,
                                   qint64(std::max(0, e.opcoes.limiteDeMemoriaEmMb)) * 1024 * 1024);
    }

    int Executa();
    bool Interrompido() const { return mInterrompido; }

private:
    void Problema(const QString& objeto, const QString& msg) { mAvaliador.Problema(objeto, msg); }
    // Stops the run (TParada) once its budget of time or memory is spent.
    void ConfereOrcamento(const TBandaC* b);
    // Thrown by ConfereOrcamento from any depth of band printing and caught in Executa. It carries
    // the band's name for the message.
    struct TParada {
        QString banda;
    };

    // compilation
    void Compila();
    void CompilaBanda(TBandaC& b);
    void CompilaObjeto(TBandaC& b, const TObjetoDoRelatorio& o, TObjetoC& c);
    void ResolveEstrutura();
    void CompilaExpressao(const QString& texto, TBandaC* dona, const QString& objeto, int* expr,
                          int* agregado);
    QString ExtraiAgregados(const QString& texto, TBandaC* dona, const QString& objeto, int* unico);
    std::vector<TSegmento> Segmentos(const QString& texto, TBandaC* dona, const QString& objeto);
    void ResolveAgregados();
    QString ResolveArquivo(const QString& arquivo) const;
    // Rounds to the nearest character column: with 2.54 mm cells, 10 mm is 3.94 columns, becomes 4
    // and returns 10.16 mm. Other templates keep the exact position.
    double SnapX(double v) const { return mMatricial ? std::round(v / mCelulaX) * mCelulaX : v; }
    double SnapY(double v) const { return mMatricial ? std::round(v / mCelulaY) * mCelulaY : v; }

    // data
    void DefineLinha(TBandaC* b, int linha) {
        // A band printed a fixed number of times has no dataset to move.
        if (b->conjunto)
            mAvaliador.DefineLinha(b->conjunto, linha);
    }
    QList<int> LinhasDaBanda(TBandaC* b);
    QVariant ValorDe(int expr, int agregado) {
        // Reads an aggregate straight from its record, keeping its type, instead of passing
        // through the script engine.
        return agregado >= 0 ? mAgregados[size_t(agregado)].valor : mAvaliador.Avalia(expr);
    }
    void CalculaAgregados(TBandaC* b);
    void CalculaFaixa(TAgregado& a);
    template <typename F> void IteraTudo(TBandaC* fonte, F&& f);
    template <typename F> void IteraSob(TBandaC* pai, TBandaC* fonte, F&& f);
    static bool EhAncestral(const TBandaC* a, const TBandaC* b);
    static TBandaC* Raiz(TBandaC* b);

    // layout
    void ProcessaDados(TBandaC* d);
    bool ImprimeBanda(TBandaC* b, bool fixa = false);
    void ConstroiItens(TBandaC* b, QList<TItemGerado>* itens, double* altura);
    QString TextoDoObjeto(TObjetoC& o);
    void Coloca(const QList<TItemGerado>& itens, double altura);
    void AbrePagina();
    void FechaPagina(bool ultima);
    void QuebraPagina(int itemDoBlocoMovido = -1);
    bool MoveBloco();
    void DefinePagina();

    const TEntradaDoMotor& mEntrada;
    const TModeloDeRelatorio& mModelo;
    TDestinoDePaginas& mDestino;
    int mTotal;
    bool mContagem;
    // Must stay declared before mAvaliador, whose constructor receives it: members are initialised
    // in declaration order.
    QString mNomeDoModelo;
    TAvaliador mAvaliador;

    bool mMatricial = false;
    double mCelulaX = 2.54, mCelulaY = 25.4 / 6.0;
    QSizeF mTamanho;
    double mMargemE = 0, mMargemD = 0, mMargemS = 0, mMargemI = 0;
    int mPrimeira = 1;

    std::vector<std::unique_ptr<TBandaC>> mBandas;
    std::vector<TAgregado> mAgregados;
    // Script-side copy of the aggregate values, visible to expressions as the global __ag.
    QJSValue mVetorDeAgregados;
    std::vector<TBandaC*> mTitulos, mCabecalhosDePagina, mCabecalhosDeColuna, mRodapesDePagina, mSumarios,
        mMestres;
    // Keyed by resolved path, so a logo used by several objects is read once. An unreadable file
    // is kept as a null pointer and not opened again.
    QHash<QString, std::shared_ptr<QImage>> mImagens;

    // page state
    TPaginaGerada mPagina;
    bool mPaginaAberta = false;
    // Counts from zero whatever number is printed on the first page.
    int mIndiceDaPagina = -1;
    // mY is where the next band goes; mLimite is where the space reserved for page footers begins.
    double mY = 0, mLimite = 0;
    // True while the page holds nothing but headers and repeated group headers. No page break is
    // made in that state, since it would only produce another page just as full.
    bool mPaginaVazia = true;
    // Works as a stack of open blocks, outermost first; ProcessaDados pushes and pops them in
    // pairs.
    std::vector<TBloco> mBlocos;
    // Groups whose header is out and whose footer is not yet finished; these are the candidates
    // for repetition on a new page.
    std::vector<TBandaC*> mGruposAtivos;
    int mPaginasEmitidas = 0;
    bool mInterrompido = false;
};

// ---------------------------------------------------------------------------------------
// Compilation

QString TMotor::ResolveArquivo(const QString& arquivo) const {
    if (arquivo.isEmpty())
        return QString();
    QFileInfo f(arquivo);
    if (f.isAbsolute())
        return f.exists() ? f.absoluteFilePath() : QString();
    // A relative path is looked for beside the template first and then in the data folder, so a
    // picture shipped with the template wins over one of the same name in the data. An empty
    // result means it was not found.
    if (!mModelo.Arquivo().isEmpty()) {
        const QFileInfo aoLado(QFileInfo(mModelo.Arquivo()).absoluteDir(), arquivo);
        if (aoLado.exists())
            return aoLado.absoluteFilePath();
    }
    if (!mEntrada.opcoes.pastaDeDados.isEmpty()) {
        const QFileInfo naPasta(QDir(mEntrada.opcoes.pastaDeDados), arquivo);
        if (naPasta.exists())
            return naPasta.absoluteFilePath();
    }
    return QString();
}

// Replaces SUM(...), COUNT(...), AVG(...), MIN(...), MAX(...) by __ag[n]. `unico` gets the
// aggregate when the whole text is one call.
QString TMotor::ExtraiAgregados(const QString& texto, TBandaC* dona, const QString& objeto, int* unico) {
    static const QRegularExpression nome(QStringLiteral("(SUM|COUNT|AVG|MIN|MAX)\\s*\\("));
    *unico = -1;
    QString saida;
    int chamadas = 0;
    bool soUmaChamada = true;
    QChar aspas;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        // Quoted text is copied as it is, so "SUM(" inside a string is not replaced. A backslash
        // takes the next character along, which keeps an escaped quote from ending the string.
        if (!aspas.isNull()) {
            saida += c;
            if (c == QLatin1Char('\\') && i + 1 < texto.size())
                saida += texto.at(++i);
            else if (c == aspas)
                aspas = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            aspas = c;
            saida += c;
            soUmaChamada = false;
            continue;
        }
        // The function name must begin a word: MYSUM(x) and obj.SUM(x) are left alone.
        const bool inicioDePalavra =
            i == 0 || !(texto.at(i - 1).isLetterOrNumber() || texto.at(i - 1) == QLatin1Char('_') ||
                        texto.at(i - 1) == QLatin1Char('.'));
        const QRegularExpressionMatch m = inicioDePalavra
                                              ? nome.match(texto, i, QRegularExpression::NormalMatch,
                                                           QRegularExpression::AnchorAtOffsetMatchOption)
                                              : QRegularExpressionMatch();
        if (!m.hasMatch()) {
            if (!c.isSpace())
                soUmaChamada = false;
            saida += c;
            continue;
        }
        // Arguments up to the matching parenthesis.
        int j = m.capturedEnd();
        // Parentheses and square brackets share one depth counter, and a comma separates arguments
        // only at depth 1. SUM(f(a, b), Itens) thus gives "f(a, b)" and "Itens".
        int nivel = 1;
        QChar a2;
        QStringList args;
        QString atual;
        for (; j < texto.size() && nivel > 0; ++j) {
            const QChar d = texto.at(j);
            if (!a2.isNull()) {
                atual += d;
                if (d == a2)
                    a2 = QChar();
                continue;
            }
            if (d == QLatin1Char('"') || d == QLatin1Char('\'')) {
                a2 = d;
                atual += d;
            } else if (d == QLatin1Char('(') || d == QLatin1Char('[')) {
                ++nivel;
                atual += d;
            } else if (d == QLatin1Char(')') || d == QLatin1Char(']')) {
                if (--nivel > 0)
                    atual += d;
            } else if (d == QLatin1Char(',') && nivel == 1) {
                args << atual.trimmed();
                atual.clear();
            } else {
                atual += d;
            }
        }
        // The rest of the text is kept unreplaced and the scan ends, because there is no telling
        // where the call stops.
        if (nivel != 0) {
            Problema(objeto, QStringLiteral("parêntese não fechado em \"%1\"").arg(texto));
            saida += texto.mid(i);
            break;
        }
        args << atual.trimmed();
        TAgregado a;
        const QString f = m.captured(1);
        a.funcao = f == QLatin1String("SUM")     ? TAgregado::Soma
                   : f == QLatin1String("COUNT") ? TAgregado::Contagem
                   : f == QLatin1String("AVG")   ? TAgregado::Media
                   : f == QLatin1String("MIN")   ? TAgregado::Minimo
                                                 : TAgregado::Maximo;
        a.dona = dona;
        a.objeto = objeto;
        // Accepts a band name with or without quotes and returns it only when the template has
        // that band, so an empty result also means "not a band".
        const auto nomeDeBanda = [&](const QString& s) -> QString {
            QString t = s;
            if (t.size() >= 2 && (t.startsWith(QLatin1Char('\'')) || t.startsWith(QLatin1Char('"'))))
                t = t.mid(1, t.size() - 2);
            return mModelo.BandaPeloNome(t) ? t : QString();
        };
        QString expr = args.value(0);
        if (args.size() >= 2)
            a.nomeDaFonte = nomeDeBanda(args.at(1));
        if (args.size() >= 2 && a.nomeDaFonte.isEmpty())
            Problema(objeto, QStringLiteral("banda \"%1\" de %2 não existe").arg(args.at(1), f));
        // COUNT(Itens) names a band, not a value: it becomes the source and the expression is
        // emptied, leaving rows to be counted.
        if (a.funcao == TAgregado::Contagem && !nomeDeBanda(expr).isEmpty()) {
            a.nomeDaFonte = nomeDeBanda(expr);
            expr.clear();
        }
        if (a.funcao != TAgregado::Contagem && expr.isEmpty())
            Problema(objeto, QStringLiteral("%1 sem expressão").arg(f));
        a.expr = mAvaliador.Compila(expr, objeto);
        mAgregados.push_back(a);
        const int n = int(mAgregados.size()) - 1;
        // Recorded with the band that shows it, so that CalculaAgregados brings it up to date
        // before that band prints.
        dona->agregados.push_back(n);
        ++chamadas;
        *unico = n;
        // For example, "SUM(a) / COUNT(b)" as the first text compiled becomes "__ag[0] / __ag[1]".
        saida += QStringLiteral("__ag[%1]").arg(n);
        // j is already past the closing parenthesis; the loop's own increment lands on it.
        i = j - 1;
    }
    // A text such as "SUM(a)", spaces aside, is reported as a single call; "SUM(a) * 2" is not and
    // has to be evaluated as a script.
    if (chamadas != 1 || !soUmaChamada)
        *unico = -1;
    return saida;
}

// Leaves at most one of the two indexes set. Blank text leaves both at -1, which callers take as
// no condition or nothing to show; a lone aggregate skips the script engine altogether.
void TMotor::CompilaExpressao(const QString& texto, TBandaC* dona, const QString& objeto, int* expr,
                              int* agregado) {
    *expr = -1;
    *agregado = -1;
    if (texto.trimmed().isEmpty())
        return;
    int unico = -1;
    const QString reescrito = ExtraiAgregados(texto, dona, objeto, &unico);
    if (unico >= 0) {
        *agregado = unico;
        return;
    }
    *expr = mAvaliador.Compila(reescrito, objeto);
}

// Splits a text into literals and bracketed expressions: "Total: [SUM(Valor)] un" gives the
// literal "Total: ", an aggregate and the literal " un". Empty brackets produce a segment that
// prints nothing.
std::vector<TSegmento> TMotor::Segmentos(const QString& texto, TBandaC* dona, const QString& objeto) {
    std::vector<TSegmento> segs;
    QString literal;
    int i = 0;
    while (i < texto.size()) {
        const QChar c = texto.at(i);
        if (c != QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        // Finds the closing bracket, skipping nested brackets and quoted texts.
        int j = i + 1;
        // Counting depth lets an expression hold brackets of its own: [Clientes["Nome"]] ends at
        // the last bracket, not at the first.
        int nivel = 1;
        QChar aspas;
        for (; j < texto.size(); ++j) {
            const QChar d = texto.at(j);
            if (!aspas.isNull()) {
                if (d == aspas)
                    aspas = QChar();
                continue;
            }
            if (d == QLatin1Char('"') || d == QLatin1Char('\''))
                aspas = d;
            else if (d == QLatin1Char('['))
                ++nivel;
            else if (d == QLatin1Char(']') && --nivel == 0)
                break;
        }
        // An unclosed bracket is reported and the remaining text is printed literally, bracket
        // included.
        if (j >= texto.size()) {
            Problema(objeto, QStringLiteral("colchete não fechado no texto"));
            literal += texto.mid(i);
            break;
        }
        if (!literal.isEmpty()) {
            segs.push_back(TSegmento{literal, -1, -1});
            literal.clear();
        }
        TSegmento s;
        CompilaExpressao(texto.mid(i + 1, j - i - 1), dona, objeto, &s.expr, &s.agregado);
        segs.push_back(s);
        i = j + 1;
    }
    if (!literal.isEmpty())
        segs.push_back(TSegmento{literal, -1, -1});
    return segs;
}

void TMotor::CompilaObjeto(TBandaC& b, const TObjetoDoRelatorio& o, TObjetoC& c) {
    c.nome = o.Nome().isEmpty() ? o.Tipo() : o.Nome();
    const double x = SnapX(o.Esquerda()), y = SnapY(o.Topo());
    // The edges are snapped, not the size, so objects that touch in the template still touch on
    // the character grid. With 2.54 mm cells, left 4 and width 4 give edges 5.08 and 7.62;
    // snapping the width on its own would end at 10.16.
    c.ret = QRectF(x, y, SnapX(o.Esquerda() + o.Largura()) - x, SnapY(o.Topo() + o.Altura()) - y);
    CompilaExpressao(o.Texto(QStringLiteral("Visivel")), &b, c.nome, &c.visivel, &c.visivelAgregado);
    const auto cor = [&](const char* p) {
        const QString s = o.Texto(QString::fromLatin1(p));
        // An empty property gives an invalid colour, kept distinct from black.
        return s.isEmpty() ? QColor() : QColor(s);
    };
    switch (o.TipoDeObjeto()) {
    case TTipoDeObjeto::Texto:
    case TTipoDeObjeto::NumeroDaPagina: {
        c.tipo = TTipoDeItem::Texto;
        std::shared_ptr<TEstiloDeTexto> e = EstiloDoObjeto(o, mMatricial);
        c.medidor = std::make_shared<TMedidor>(*e, mCelulaX);
        // The line height is filled in after the measurer is made from the style, and before the
        // style is shared with printed items. In dot matrix it is one character row, whatever the
        // font.
        e->alturaDaLinha = mMatricial ? mCelulaY : c.medidor->AlturaDaLinha();
        c.estilo = e;
        c.temMoldura = e->fundo.isValid() || e->bordas[0] || e->bordas[1] || e->bordas[2] || e->bordas[3];
        c.formato = TFormatoDeExibicao(o.Texto(QStringLiteral("Formato")));
        c.quebra = o.Logico(QStringLiteral("QuebraDeLinha"));
        c.estica = o.Logico(QStringLiteral("Estica"));
        const QString texto = o.Texto(QStringLiteral("Texto"));
        // With expressions turned off the text stays one literal and its brackets are printed.
        if (o.Logico(QStringLiteral("ExpressoesAtivas")))
            c.segmentos = Segmentos(texto, &b, c.nome);
        else if (!texto.isEmpty())
            c.segmentos.push_back(TSegmento{texto, -1, -1});
        if (c.estica)
            b.temEstica = true;
        break;
    }
    case TTipoDeObjeto::Linha:
        c.tipo = TTipoDeItem::Linha;
        c.espessura = o.Numero(QStringLiteral("Espessura"));
        c.cor = cor("Cor");
        break;
    case TTipoDeObjeto::Retangulo:
        c.tipo = TTipoDeItem::Retangulo;
        c.espessura = o.Numero(QStringLiteral("Espessura"));
        c.cor = cor("Cor");
        c.fundo = cor("CorDeFundo");
        break;
    case TTipoDeObjeto::Figura: {
        c.tipo = TTipoDeItem::Figura;
        c.arquivo = o.Texto(QStringLiteral("Arquivo"));
        const QString a = o.Texto(QStringLiteral("Ajuste"));
        // 1 stretches, 2 keeps the original size and 0 stands for any other setting.
        c.ajuste = a == QLatin1String("Esticar") ? 1 : (a == QLatin1String("Original") ? 2 : 0);
        const QString caminho = ResolveArquivo(c.arquivo);
        // A missing picture is reported once, here at compilation; its image stays null and
        // ConstroiItens leaves the object out of each print.
        if (caminho.isEmpty()) {
            Problema(c.nome, c.arquivo.isEmpty()
                                 ? QStringLiteral("figura sem arquivo")
                                 : QStringLiteral("figura não encontrada: %1").arg(c.arquivo));
            break;
        }
        auto it = mImagens.find(caminho);
        if (it == mImagens.end()) {
            auto img = std::make_shared<QImage>(caminho);
            if (img->isNull()) {
                Problema(c.nome, QStringLiteral("figura ilegível: %1").arg(c.arquivo));
                img.reset();
            }
            it = mImagens.insert(caminho, img);
        }
        c.imagem = *it;
        break;
    }
    }
}

void TMotor::CompilaBanda(TBandaC& b) {
    const TBandaDoRelatorio& m = *b.m;
    b.tipo = m.TipoDeBanda();
    b.nome = m.Nome().isEmpty() ? m.Tipo() : m.Nome();
    b.altura = std::max(0.0, SnapY(m.Altura()));
    int agregado = -1;
    CompilaExpressao(m.Texto(QStringLiteral("Visivel")), &b, b.nome, &b.visivel, &agregado);
    // A band keeps a single index for visibility, unlike an object, so a lone aggregate is wrapped
    // in a small expression of its own.
    if (agregado >= 0)
        b.visivel = mAvaliador.Compila(QStringLiteral("__ag[%1]").arg(agregado), b.nome);
    {
        int unico = -1;
        // Aggregates work inside the script too. Whether the text is a single call does not matter
        // here, because it is compiled as a script either way.
        const QString s = ExtraiAgregados(m.Texto(QStringLiteral("AntesDeImprimir")), &b, b.nome, &unico);
        b.antes = mAvaliador.CompilaScript(s, b.nome);
    }
    b.novaPagina = m.Logico(QStringLiteral("NovaPagina"));
    b.mantemJunto = m.Logico(QStringLiteral("MantemJunto"));
    b.reimprime = m.Logico(QStringLiteral("ReimprimeEmNovaPagina"));
    // These two properties do not exist in every band type; where they are absent the default of
    // printing remains.
    if (m.Propriedade(QStringLiteral("ImprimeNaPrimeiraPagina")))
        b.imprimeNaPrimeira = m.Logico(QStringLiteral("ImprimeNaPrimeiraPagina"));
    if (m.Propriedade(QStringLiteral("ImprimeNaUltimaPagina")))
        b.imprimeNaUltima = m.Logico(QStringLiteral("ImprimeNaUltimaPagina"));
    if (b.tipo == TTipoDeBanda::CabecalhoDeGrupo) {
        if (m.Texto(QStringLiteral("Condicao")).trimmed().isEmpty())
            Problema(b.nome, QStringLiteral("cabeçalho de grupo sem condição"));
        b.condicao = mAvaliador.Compila(m.Texto(QStringLiteral("Condicao")), b.nome);
    }
    if (m.EhDeDados()) {
        const QString conj = m.Texto(QStringLiteral("ConjuntoDeDados"));
        b.linhasSemConjunto = std::max(0, m.Inteiro(QStringLiteral("Linhas")));
        if (!conj.isEmpty()) {
            // Cleared even when the dataset was not supplied: such a band prints no rows, instead
            // of falling back to the fixed number of lines.
            b.semConjunto = false;
            b.conjunto = mAvaliador.Conjunto(conj);
            if (!b.conjunto)
                Problema(b.nome, QStringLiteral("conjunto de dados \"%1\" não foi fornecido").arg(conj));
        }
        if (b.tipo == TTipoDeBanda::DadosDetalhe) {
            QString campoMestre = m.Texto(QStringLiteral("CampoMestre"));
            QString campoDetalhe = m.Texto(QStringLiteral("CampoDetalhe"));
            // The link that came with the data is used only when the band defines neither side. It
            // needs `mestre`, which is why ResolveEstrutura runs before this method.
            if (campoMestre.trimmed().isEmpty() && campoDetalhe.trimmed().isEmpty() && b.mestre) {
                // Without a link of its own, the one the data came with.
                const QString mestre = b.mestre->m->Texto(QStringLiteral("ConjuntoDeDados"));
                for (const TLigacaoDeConjuntos& l : mEntrada.ligacoes)
                    if (l.detalhe == conj && l.mestre == mestre) {
                        // Builds ordinary field expressions, such as Pedidos["Codigo"] for the
                        // master side, so both kinds of link are compiled and evaluated alike.
                        campoMestre = QStringLiteral("%1[\"%2\"]").arg(mestre, l.campoMestre);
                        campoDetalhe = QStringLiteral("%1[\"%2\"]").arg(conj, l.campoDetalhe);
                        break;
                    }
            }
            b.campoMestre = mAvaliador.Compila(campoMestre, b.nome);
            b.campoDetalhe = mAvaliador.Compila(campoDetalhe, b.nome);
            if ((b.campoMestre < 0) != (b.campoDetalhe < 0))
                Problema(b.nome,
                         QStringLiteral("a ligação com o mestre precisa de CampoMestre e CampoDetalhe; "
                                        "sem um deles todas as linhas são impressas"));
        }
    }
    b.objetos.resize(size_t(m.QuantidadeDeObjetos()));
    for (int i = 0; i < m.QuantidadeDeObjetos(); ++i)
        CompilaObjeto(b, *m.Objeto(i), b.objetos[size_t(i)]);
}

// Links the bands in one pass over the template order: group and data headers wait for the next
// data band, while footers look back at those already seen. A second pass attaches the child
// bands, which may be named before or after their parents.
void TMotor::ResolveEstrutura() {
    QHash<QString, TBandaC*> porNome;
    for (auto& b : mBandas)
        if (!b->m->Nome().isEmpty())
            porNome.insert(b->m->Nome(), b.get());
    std::vector<TBandaC*> gruposPendentes, cabecalhosPendentes, dadosVistos;
    TBandaC* ultimoMestre = nullptr;
    for (auto& up : mBandas) {
        TBandaC* b = up.get();
        switch (b->tipo) {
        case TTipoDeBanda::TituloDoRelatorio:
            mTitulos.push_back(b);
            break;
        case TTipoDeBanda::CabecalhoDaPagina:
            mCabecalhosDePagina.push_back(b);
            break;
        case TTipoDeBanda::CabecalhoDeColuna:
            mCabecalhosDeColuna.push_back(b);
            break;
        case TTipoDeBanda::RodapeDaPagina:
            mRodapesDePagina.push_back(b);
            break;
        case TTipoDeBanda::Sumario:
            mSumarios.push_back(b);
            break;
        case TTipoDeBanda::CabecalhoDeGrupo:
            gruposPendentes.push_back(b);
            break;
        case TTipoDeBanda::CabecalhoDeDados: {
            const QString alvo = b->m->Texto(QStringLiteral("Dados"));
            if (alvo.isEmpty())
                cabecalhosPendentes.push_back(b);
            else if (TBandaC* d = porNome.value(alvo); d && d->m->EhDeDados()) {
                b->dadosDono = d;
                d->cabecalho = b;
            } else
                Problema(b->nome, QStringLiteral("banda de dados \"%1\" não existe").arg(alvo));
            break;
        }
        case TTipoDeBanda::DadosMestre:
        case TTipoDeBanda::DadosDetalhe: {
            // The group headers gathered since the previous data band belong to this one, the
            // first of them being the outermost.
            b->grupos = gruposPendentes;
            for (TBandaC* g : gruposPendentes)
                g->dados = b;
            gruposPendentes.clear();
            for (TBandaC* c : cabecalhosPendentes) {
                c->dadosDono = b;
                b->cabecalho = c;
            }
            cabecalhosPendentes.clear();
            if (b->tipo == TTipoDeBanda::DadosDetalhe && !ultimoMestre)
                Problema(b->nome, QStringLiteral(
                                      "banda de detalhe sem banda mestre antes dela; impressa como mestre"));
            // Details attach to the last master and not to each other: a master followed by
            // details A and B gets both as siblings. A detail with no master before it takes the
            // other branch and becomes a master itself.
            if (b->tipo == TTipoDeBanda::DadosDetalhe && ultimoMestre) {
                b->mestre = ultimoMestre;
                ultimoMestre->detalhes.push_back(b);
            } else {
                ultimoMestre = b;
                mMestres.push_back(b);
            }
            dadosVistos.push_back(b);
            break;
        }
        case TTipoDeBanda::RodapeDeDados: {
            const QString alvo = b->m->Texto(QStringLiteral("Dados"));
            // Without a name, the footer belongs to the nearest data band above it.
            TBandaC* d =
                alvo.isEmpty() ? (dadosVistos.empty() ? nullptr : dadosVistos.back()) : porNome.value(alvo);
            if (d && d->m->EhDeDados()) {
                b->dadosDono = d;
                d->rodape = b;
            } else
                Problema(b->nome, QStringLiteral("rodapé de dados sem banda de dados"));
            break;
        }
        case TTipoDeBanda::RodapeDeGrupo: {
            const QString alvo = b->m->Texto(QStringLiteral("Grupo"));
            TBandaC* g = nullptr;
            if (!alvo.isEmpty()) {
                g = porNome.value(alvo);
                // A named target is refused when it is not a group header or already has a footer,
                // so a group ends with one footer at most.
                if (g && (g->tipo != TTipoDeBanda::CabecalhoDeGrupo || g->rodapeDoGrupo))
                    g = nullptr;
            } else {
                // Searches from the nearest data band backwards, innermost group first, and takes
                // the first without a footer. With headers G1 and G2, the first unnamed footer
                // after the data closes G2 and the second closes G1.
                for (auto d = dadosVistos.rbegin(); d != dadosVistos.rend() && !g; ++d)
                    for (auto it = (*d)->grupos.rbegin(); it != (*d)->grupos.rend(); ++it)
                        if (!(*it)->rodapeDoGrupo) {
                            g = *it;
                            break;
                        }
            }
            if (g) {
                g->rodapeDoGrupo = b;
                b->grupoDono = g;
            } else
                Problema(b->nome, QStringLiteral("rodapé de grupo sem cabeçalho de grupo"));
            break;
        }
        case TTipoDeBanda::Filha:
            break;
        }
    }
    for (TBandaC* g : gruposPendentes)
        Problema(g->nome, QStringLiteral("cabeçalho de grupo sem banda de dados depois dele"));
    for (TBandaC* c : cabecalhosPendentes)
        Problema(c->nome, QStringLiteral("cabeçalho de dados sem banda de dados depois dele"));
    // Child bands.
    for (auto& up : mBandas) {
        const QString nome = up->m->Texto(QStringLiteral("Filha"));
        if (nome.isEmpty())
            continue;
        TBandaC* f = porNome.value(nome);
        // A child accepts one parent only, so it has a single place to be printed and Raiz has a
        // single way up.
        if (!f || f->tipo != TTipoDeBanda::Filha || f->pai || f == up.get()) {
            Problema(up->nome,
                     QStringLiteral("banda filha \"%1\" não existe ou não é do tipo Filha").arg(nome));
            continue;
        }
        // No cycles: the chain of parents must not reach the child.
        bool ciclo = false;
        // If A names B and B names A, the first link is made; at the second, going up from B
        // reaches A and the link is refused. Otherwise ImprimeBanda would call itself without end.
        for (TBandaC* p = up.get(); p; p = p->pai)
            if (p == f)
                ciclo = true;
        if (ciclo) {
            Problema(up->nome, QStringLiteral("banda filha \"%1\" forma um ciclo").arg(nome));
            continue;
        }
        up->filha = f;
        f->pai = up.get();
    }
}

// Climbs from a child band to the band it hangs from, so that an aggregate in a child counts the
// same rows as one in the parent.
TBandaC* TMotor::Raiz(TBandaC* b) {
    while (b->tipo == TTipoDeBanda::Filha && b->pai)
        b = b->pai;
    return b;
}

bool TMotor::EhAncestral(const TBandaC* a, const TBandaC* b) {
    for (const TBandaC* p = b->mestre; p; p = p->mestre)
        if (p == a)
            return true;
    return false;
}

// Decides for each aggregate which data band feeds it and how it accumulates. The mode follows the
// band where it appears; naming a source band in the call changes the rows but not the mode.
void TMotor::ResolveAgregados() {
    for (size_t i = 0; i < mAgregados.size(); ++i) {
        TAgregado& a = mAgregados[i];
        TBandaC* dona = Raiz(a.dona);
        TBandaC* padrao = nullptr;
        switch (dona->tipo) {
        case TTipoDeBanda::CabecalhoDeGrupo:
            padrao = dona->dados;
            break;
        case TTipoDeBanda::RodapeDeGrupo:
            padrao = dona->grupoDono ? dona->grupoDono->dados : nullptr;
            break;
        case TTipoDeBanda::CabecalhoDeDados:
        case TTipoDeBanda::RodapeDeDados:
            padrao = dona->dadosDono;
            break;
        case TTipoDeBanda::DadosMestre:
        case TTipoDeBanda::DadosDetalhe:
            padrao = dona;
            a.modo = TAgregado::Corrente;
            break;
        case TTipoDeBanda::CabecalhoDaPagina:
        case TTipoDeBanda::RodapeDaPagina:
        case TTipoDeBanda::CabecalhoDeColuna:
            a.modo = TAgregado::DaPagina;
            [[fallthrough]];
        // Also reached by titles, summaries and child bands without a parent; these count over the
        // first master band.
        default:
            padrao = mMestres.empty() ? nullptr : mMestres.front();
            break;
        }
        a.fonte = padrao;
        if (!a.nomeDaFonte.isEmpty()) {
            a.fonte = nullptr;
            for (auto& b : mBandas)
                if (b->m->Nome() == a.nomeDaFonte && b->m->EhDeDados())
                    a.fonte = b.get();
            if (!a.fonte)
                Problema(a.objeto, QStringLiteral("\"%1\" não é uma banda de dados").arg(a.nomeDaFonte));
        }
        // Without a source it is registered nowhere and its value stays invalid; CalculaAgregados
        // passes over it.
        if (!a.fonte) {
            Problema(a.objeto, QStringLiteral("agregado sem banda de dados de onde tirar as linhas"));
            continue;
        }
        // Registered with the source, not with the owner, because it is the source's rows that
        // feed it: running totals in ProcessaDados, page totals in ImprimeBanda.
        if (a.modo == TAgregado::Corrente)
            a.fonte->agregadosCorrentes.push_back(int(i));
        else if (a.modo == TAgregado::DaPagina)
            a.fonte->agregadosDePagina.push_back(int(i));
    }
}

void TMotor::Compila() {
    const TPaginaDoModelo& p = mModelo.Pagina();
    mMatricial = mModelo.Matricial();
    mTamanho = p.TamanhoEmMm(mMatricial);
    if (mMatricial) {
        // The cell comes from the real page, so the grid fills it exactly: 203.2 mm with 80
        // columns gives 2.54 mm. It must be known before the first SnapX or SnapY. The minimum of
        // 1 prevents a division by zero.
        mCelulaX = mTamanho.width() / std::max(1, p.Colunas());
        mCelulaY = mTamanho.height() / std::max(1, p.Linhas());
    }
    mMargemE = SnapX(p.Numero(QStringLiteral("MargemEsquerda")));
    mMargemD = SnapX(p.Numero(QStringLiteral("MargemDireita")));
    mMargemS = SnapY(p.Numero(QStringLiteral("MargemSuperior")));
    mMargemI = SnapY(p.Numero(QStringLiteral("MargemInferior")));
    mPrimeira = mEntrada.opcoes.primeiraPagina > 0 ? mEntrada.opcoes.primeiraPagina : p.PrimeiraPagina();

    for (auto it = mEntrada.conjuntos.cbegin(); it != mEntrada.conjuntos.cend(); ++it)
        if (it.value())
            mAvaliador.AdicionaConjunto(it.value().get());
    for (auto it = mEntrada.variaveis.cbegin(); it != mEntrada.variaveis.cend(); ++it)
        mAvaliador.DefineVariavelDeTexto(it.key(), it.value());
    const QDate data = mEntrada.opcoes.data.isValid() ? mEntrada.opcoes.data : QDate::currentDate();
    const QTime hora = mEntrada.opcoes.hora.isValid() ? mEntrada.opcoes.hora : QTime::currentTime();
    mAvaliador.DefineValorDoSistema(QStringLiteral("Pagina"), mPrimeira);
    mAvaliador.DefineValorDoSistema(QStringLiteral("TotalDePaginas"), mTotal);
    mAvaliador.DefineValorDoSistema(QStringLiteral("Linha"), 0);
    mAvaliador.DefineValorDoSistema(QStringLiteral("Reimpressao"), false);
    mAvaliador.DefineValorDoSistema(QStringLiteral("Data"), data);
    mAvaliador.DefineValorDoSistema(QStringLiteral("Hora"), hora.toString(QStringLiteral("hh:mm")));
    // The array has to exist under its global name before expressions that mention __ag[n] are
    // evaluated.
    mVetorDeAgregados = mAvaliador.Motor().newArray();
    mAvaliador.Motor().globalObject().setProperty(QStringLiteral("__ag"), mVetorDeAgregados);

    // The template's script first: its functions and variables serve every expression.
    mAvaliador.ExecutaGlobal(mModelo.Texto(QStringLiteral("Script")), QString());

    for (int i = 0; i < mModelo.QuantidadeDeBandas(); ++i) {
        auto b = std::make_unique<TBandaC>();
        b->m = mModelo.Banda(i);
        mBandas.push_back(std::move(b));
    }
    // Structure first, then the bands: aggregates need to know which band feeds them.
    for (auto& b : mBandas) {
        // ResolveEstrutura already needs type and name, ahead of the full compilation in
        // CompilaBanda.
        b->tipo = b->m->TipoDeBanda();
        b->nome = b->m->Nome().isEmpty() ? b->m->Tipo() : b->m->Nome();
    }
    ResolveEstrutura();
    for (auto& b : mBandas)
        CompilaBanda(*b);
    ResolveAgregados();
}

// ---------------------------------------------------------------------------------------
// Data and aggregates

QList<int> TMotor::LinhasDaBanda(TBandaC* b) {
    QList<int> linhas;
    // With no dataset the row numbers serve only to repeat the band.
    if (b->semConjunto) {
        for (int i = 0; i < b->linhasSemConjunto; ++i)
            linhas << i;
        return linhas;
    }
    if (!b->conjunto)
        return linhas;
    const int n = b->conjunto->QuantidadeDeLinhas();
    // Without a complete link, a detail returns all its rows for each master row.
    if (!b->mestre || b->campoMestre < 0 || b->campoDetalhe < 0) {
        linhas.reserve(n);
        for (int i = 0; i < n; ++i)
            linhas << i;
        return linhas;
    }
    // Evaluates the detail field once per row and groups the rows by key. With 500 master rows and
    // 10,000 detail rows that is 10,000 evaluations instead of 5 million. Filling the index moves
    // the dataset, so its row is put back afterwards.
    if (!b->indiceFeito) {
        b->indiceFeito = true;
        const int atual = mAvaliador.Linha(b->conjunto);
        for (int i = 0; i < n; ++i) {
            mAvaliador.DefineLinha(b->conjunto, i);
            b->indice[Chave(mAvaliador.Avalia(b->campoDetalhe))].append(i);
        }
        mAvaliador.DefineLinha(b->conjunto, atual);
    }
    // Depends on the master standing on the right row at the time of the call. A key without
    // details gives an empty list, and a null master key finds the details whose key is null.
    return b->indice.value(Chave(mAvaliador.Avalia(b->campoMestre)));
}

// Calls f with the datasets placed on each `fonte` row below the current row of `pai`, entering
// only the branches that lead there. It leaves the datasets on the last row visited; CalculaFaixa
// restores them.
template <typename F> void TMotor::IteraSob(TBandaC* pai, TBandaC* fonte, F&& f) {
    for (TBandaC* d : pai->detalhes) {
        if (d != fonte && !EhAncestral(d, fonte))
            continue;
        const QList<int> linhas = LinhasDaBanda(d);
        for (int l : linhas) {
            DefineLinha(d, l);
            if (d == fonte)
                f();
            else
                IteraSob(d, fonte, f);
        }
    }
}

// The same walk over the whole report: it climbs to the master of `fonte` and goes down from
// there, so a detail is counted through its links.
template <typename F> void TMotor::IteraTudo(TBandaC* fonte, F&& f) {
    TBandaC* raiz = fonte;
    while (raiz->mestre)
        raiz = raiz->mestre;
    const QList<int> linhas = LinhasDaBanda(raiz);
    for (int l : linhas) {
        DefineLinha(raiz, l);
        if (raiz == fonte)
            f();
        else
            IteraSob(raiz, fonte, f);
    }
}

// Counts an aggregate afresh from the data, without depending on what was printed. This is how a
// group header or the report title can show a total of rows that come later.
void TMotor::CalculaFaixa(TAgregado& a) {
    // Scope: the band the aggregate belongs to decides which rows count.
    TBandaC* dona = Raiz(a.dona);
    TBandaC* escopo = nullptr;
    int ini = 0, fim = 0;
    if (dona->tipo == TTipoDeBanda::CabecalhoDeGrupo || dona->tipo == TTipoDeBanda::RodapeDeGrupo) {
        TBandaC* g = dona->tipo == TTipoDeBanda::CabecalhoDeGrupo ? dona : dona->grupoDono;
        if (g && g->dados) {
            escopo = g->dados;
            ini = g->inicio;
            fim = g->fim;
        }
    } else if (dona->tipo == TTipoDeBanda::CabecalhoDeDados || dona->tipo == TTipoDeBanda::RodapeDeDados) {
        // Data headers and footers cover the current run of their band, which for a detail means
        // the rows of one master row.
        escopo = dona->dadosDono;
        ini = 0;
        fim = escopo ? int(escopo->linhas.size()) : 0;
    }
    // Rows are moved while counting; remember where each dataset was.
    std::vector<std::pair<const TConjuntoDeDados*, int>> posicoes;
    for (auto it = mEntrada.conjuntos.cbegin(); it != mEntrada.conjuntos.cend(); ++it)
        if (it.value())
            posicoes.emplace_back(it.value().get(), mAvaliador.Linha(it.value().get()));
    a.Zera();
    const auto soma = [&] { a.Acumula(mAvaliador.Avalia(a.expr), a.expr < 0); };
    // When the scope is the source or stands above it, only rows inside the range count: a group
    // of masters at positions 3 to 6 sums the details of those four. Otherwise the source is
    // counted in full.
    if (escopo && (escopo == a.fonte || EhAncestral(escopo, a.fonte))) {
        for (int i = ini; i < fim && i < escopo->linhas.size(); ++i) {
            DefineLinha(escopo, escopo->linhas.at(i));
            if (escopo == a.fonte)
                soma();
            else
                IteraSob(escopo, a.fonte, soma);
        }
    } else {
        IteraTudo(a.fonte, soma);
    }
    // The band about to print reads its fields from the current rows; without this it would show
    // the last row visited by the count.
    for (const auto& [c, l] : posicoes)
        mAvaliador.DefineLinha(c, l);
    a.valor = a.Resultado();
}

void TMotor::CalculaAgregados(TBandaC* b) {
    for (int i : b->agregados) {
        TAgregado& a = mAgregados[size_t(i)];
        if (!a.fonte)
            continue;
        // Range aggregates are recomputed at each print, while the other two modes already hold
        // what was accumulated so far.
        if (a.modo == TAgregado::Faixa)
            CalculaFaixa(a);
        else
            a.valor = a.Resultado();
        mVetorDeAgregados.setProperty(quint32(i), TAvaliador::ParaScript(mAvaliador.Motor(), a.valor));
    }
}

// ---------------------------------------------------------------------------------------
// Layout

QString TMotor::TextoDoObjeto(TObjetoC& o) {
    // A purely literal text is returned without evaluation or formatting.
    if (o.segmentos.size() == 1 && o.segmentos.front().expr < 0 && o.segmentos.front().agregado < 0)
        return o.segmentos.front().literal;
    QString t;
    for (const TSegmento& s : o.segmentos) {
        if (s.expr < 0 && s.agregado < 0)
            t += s.literal;
        else
            t += o.formato.Aplica(ValorDe(s.expr, s.agregado));
    }
    return t;
}

// Builds the band's items relative to its own corner and reports the height they need. It does not
// touch the page, so ImprimeBanda can call it once to measure and again to print.
void TMotor::ConstroiItens(TBandaC* b, QList<TItemGerado>* itens, double* altura) {
    *altura = b->altura;
    for (TObjetoC& o : b->objetos) {
        // A counting run needs only heights, and just stretching texts can change those.
        if (mContagem && !o.estica)
            continue;
        if (o.visivel >= 0 || o.visivelAgregado >= 0) {
            const bool v = o.visivelAgregado >= 0 ? mAgregados[size_t(o.visivelAgregado)].valor.toBool()
                                                  : mAvaliador.AvaliaLogico(o.visivel, true);
            if (!v)
                continue;
        }
        TItemGerado item;
        item.tipo = o.tipo;
        item.retangulo = o.ret;
        item.objeto = o.nome;
        switch (o.tipo) {
        case TTipoDeItem::Texto: {
            const QString texto = TextoDoObjeto(o);
            // Nothing visible would come of it. A stretching text goes on, so that its own
            // rectangle still counts towards the band's height.
            if (texto.isEmpty() && !o.temMoldura && !o.estica)
                continue;
            const double largura = o.ret.width() - 2 * o.estilo->recuo;
            item.linhas = texto.isEmpty() ? QStringList() : QuebraTexto(texto, largura, o.quebra, *o.medidor);
            const double lh = o.estilo->alturaDaLinha;
            if (o.estica) {
                const double necessaria = item.linhas.size() * lh;
                // Grows but never shrinks the object. In dot matrix the height is rounded up to
                // whole rows; the tolerance keeps three exact lines, which may divide to slightly
                // over 3, from taking a fourth row.
                if (necessaria > item.retangulo.height())
                    item.retangulo.setHeight(mMatricial ? std::ceil(necessaria / mCelulaY - kEps) * mCelulaY
                                                        : necessaria);
                *altura = std::max(*altura, item.retangulo.bottom());
            } else if (lh > 0) {
                // A fixed-height text loses the lines that do not fit but keeps at least one. The
                // small addition stops a quotient of 1.9999999 from counting as one line.
                const int cabem = std::max(1, int(std::floor(item.retangulo.height() / lh + 1e-3)));
                while (item.linhas.size() > cabem)
                    item.linhas.removeLast();
            }
            // The height has been taken into account above, and a counting run delivers no items.
            if (mContagem)
                continue;
            item.estilo = o.estilo;
            break;
        }
        case TTipoDeItem::Linha:
        case TTipoDeItem::Retangulo:
            item.espessura = o.espessura;
            item.cor = o.cor;
            item.fundo = o.fundo;
            break;
        case TTipoDeItem::Figura:
            if (!o.imagem)
                continue;
            item.imagem = o.imagem;
            item.arquivo = o.arquivo;
            item.ajuste = o.ajuste;
            break;
        }
        itens->append(item);
    }
}

void TMotor::Coloca(const QList<TItemGerado>& itens, double altura) {
    for (TItemGerado item : itens) {
        // Works on a copy: band coordinates become page coordinates here. The cursor advances even
        // when the list is empty, which is what makes a counting run break pages.
        item.retangulo.translate(mMargemE, mY);
        mPagina.itens.append(item);
    }
    mY += altura;
}

void TMotor::ConfereOrcamento(const TBandaC* b) {
    // A deadline passed outside any script call is seen here too.
    if (mEntrada.opcoes.limiteDoRelatorioEmS > 0 && mEntrada.opcoes.prazoFinalMs > 0 &&
        TAvaliador::AgoraMs() > mEntrada.opcoes.prazoFinalMs)
        throw TParada{b && b->m ? b->m->Nome() : QString()};
    // The evaluator keeps its own record of time or memory spent inside expressions; this turns it
    // into the end of the run.
    if (mAvaliador.OrcamentoEsgotado() != TAvaliador::TOrcamento::Livre)
        throw TParada{b && b->m ? b->m->Nome() : QString()};
}

// Prints one band and its child. `fixa` is for titles, page headers and footers and repeated group
// headers: they are placed at the cursor without looking for room, since a page break from within
// AbrePagina or FechaPagina would re-enter them. It returns false when the band is invisible, and
// then its child, its script and its page totals are skipped too.
bool TMotor::ImprimeBanda(TBandaC* b, bool fixa) {
    ConfereOrcamento(b);
    // Aggregates first: visibility and scripts may use them.
    CalculaAgregados(b);
    if (b->visivel >= 0 && !mAvaliador.AvaliaLogico(b->visivel, true))
        return false;
    QList<TItemGerado> itens;
    double altura = 0;
    const auto abreEspaco = [&] {
        // Prefers to take an open keep-together block along and otherwise just breaks the page.
        // The loop ends because a moved block cannot move again and a plain break leaves the page
        // empty; a band taller than the page is then printed as it is.
        while (mY + altura > mLimite + kEps && !mPaginaVazia)
            if (!MoveBloco())
                QuebraPagina();
    };
    if (!fixa) {
        // Whether the band fits is decided before its script runs: a running total kept
        // by the script must not count, in the footer of this page, a row that goes to
        // the next one. A band that stretches is measured with the values it has now.
        if (b->novaPagina && !mPaginaVazia)
            QuebraPagina();
        altura = b->altura;
        if (b->temEstica)
            ConstroiItens(b, &itens, &altura);
        abreEspaco();
    }
    mAvaliador.Executa(b->antes);
    // The measured items are thrown away: the script may have changed values, and keeping them
    // would print the objects twice.
    itens.clear();
    ConstroiItens(b, &itens, &altura);
    // Catches a budget spent by this band's own script or expressions before its items reach the
    // page.
    ConfereOrcamento(b);
    if (!fixa) {
        // Only when the script made a stretching text taller than measured.
        abreEspaco();
        mPaginaVazia = false;
    }
    if (b->tipo == TTipoDeBanda::CabecalhoDeGrupo && !fixa) {
        // Noted after room was found and before the items go in, so it holds the final page and
        // the index of the header's first item.
        b->paginaDoCabecalho = mIndiceDaPagina;
        b->itemDoCabecalho = int(mPagina.itens.size());
    }
    Coloca(itens, altura);
    // Page totals take the row only now, when it is known on which page it landed; a page break on
    // the way has already cleared them.
    for (int i : b->agregadosDePagina) {
        TAgregado& a = mAgregados[size_t(i)];
        a.Acumula(mAvaliador.Avalia(a.expr), a.expr < 0);
    }
    // The child goes through the same checks on its own, so it may end up on the next page, apart
    // from its parent.
    if (b->filha)
        ImprimeBanda(b->filha, fixa);
    return true;
}

void TMotor::DefinePagina() {
    // With a first number of 5, the third page has index 2 and shows 7.
    mAvaliador.DefineValorDoSistema(QStringLiteral("Pagina"), mPrimeira + mIndiceDaPagina);
}

void TMotor::AbrePagina() {
    ++mIndiceDaPagina;
    mPagina = TPaginaGerada();
    mPagina.numero = mPrimeira + mIndiceDaPagina;
    mPagina.tamanho = mTamanho;
    mPagina.matricial = mMatricial;
    mPagina.colunas = mModelo.Pagina().Colunas();
    mPagina.linhas = mModelo.Pagina().Linhas();
    mPaginaAberta = true;
    DefinePagina();
    mY = mMargemS;
    double rodape = 0;
    // The nominal height of all footers is reserved, even of one that will not print on this page.
    // A page of 297 mm with a 10 mm margin and 15 mm of footers has its limit at 272.
    for (TBandaC* r : mRodapesDePagina)
        rodape += r->altura;
    mLimite = mTamanho.height() - mMargemI - rodape;
    // Cleared before any band of the new page is printed, so that a page total in its headers does
    // not show the previous page.
    for (TAgregado& a : mAgregados)
        if (a.modo == TAgregado::DaPagina)
            a.Zera();
    // On the first page the report titles come above the page headers.
    if (mIndiceDaPagina == 0)
        for (TBandaC* t : mTitulos)
            ImprimeBanda(t, true);
    for (TBandaC* c : mCabecalhosDePagina)
        if (mIndiceDaPagina > 0 || c->imprimeNaPrimeira)
            ImprimeBanda(c, true);
    for (TBandaC* c : mCabecalhosDeColuna)
        ImprimeBanda(c, true);
    mPaginaVazia = true;
}

void TMotor::FechaPagina(bool ultima) {
    if (!mPaginaAberta)
        return;
    // Footers are stacked so that the last ends at the bottom margin: with the margin at 287 and
    // heights of 5 and 10, they start at 272 and 277.
    double y = mTamanho.height() - mMargemI;
    for (TBandaC* r : mRodapesDePagina)
        y -= r->altura;
    for (TBandaC* r : mRodapesDePagina) {
        const bool imprime = (mIndiceDaPagina > 0 || r->imprimeNaPrimeira) && (!ultima || r->imprimeNaUltima);
        const double inicio = y;
        if (imprime) {
            mY = y;
            ImprimeBanda(r, true);
        }
        // Moves on by the nominal height whether or not the footer was printed, so hiding one does
        // not shift the next.
        y = inicio + r->altura;
    }
    mPaginaAberta = false;
    // Handed over after the footers, when page totals are complete. The page is not changed
    // afterwards.
    mDestino.Pagina(mPagina);
    ++mPaginasEmitidas;
    mPagina.itens.clear();
}

// Closes the page and opens the next, repeating the active group headers that ask for it. The
// argument is the first item of a block being moved, or -1 for a plain break.
void TMotor::QuebraPagina(int itemDoBlocoMovido) {
    const int paginaAnterior = mIndiceDaPagina;
    FechaPagina(false);
    AbrePagina();
    // Group headers that asked for it are repeated, unless they travel with a moved block.
    for (TBandaC* g : mGruposAtivos) {
        if (!g->reimprime)
            continue;
        // With a block starting at item 12, a header at item 12 or later moves with it and would
        // appear twice if repeated; one at item 4 stays behind and is repeated.
        if (itemDoBlocoMovido >= 0 && g->paginaDoCabecalho == paginaAnterior &&
            g->itemDoCabecalho >= itemDoBlocoMovido)
            continue;
        // Raised only around the repetition, so that expressions can tell it from the first print.
        mAvaliador.DefineValorDoSistema(QStringLiteral("Reimpressao"), true);
        ImprimeBanda(g, true);
        mAvaliador.DefineValorDoSistema(QStringLiteral("Reimpressao"), false);
    }
    // Repeated headers do not count as content; otherwise a band too tall for the remaining space
    // would break pages forever.
    mPaginaVazia = true;
}

// Carries an open block over to a new page. It returns false when no block can usefully move,
// which tells the caller to make a plain break.
bool TMotor::MoveBloco() {
    size_t k = 0;
    // Picks the outermost block that began on this page below its top, so the inner ones go along
    // with it.
    for (; k < mBlocos.size(); ++k)
        if (mBlocos[k].pagina == mIndiceDaPagina && !mBlocos[k].noTopo)
            break;
    if (k == mBlocos.size())
        return false;
    const TBloco bloco = mBlocos[k];
    const int paginaAnterior = mIndiceDaPagina;
    // The items must leave the page before QuebraPagina, which adds the footers and delivers it.
    QList<TItemGerado> movidos = mPagina.itens.mid(bloco.item);
    mPagina.itens.resize(bloco.item);
    const double alturaDoBloco = mY - bloco.y;
    QuebraPagina(bloco.item);
    // The cursor is now below the new headers. A block that began at 200 with height 60 and lands
    // at 40 shifts by -160, and the cursor ends at 100.
    const double deslocamento = mY - bloco.y;
    const int base = int(mPagina.itens.size());
    for (TItemGerado& item : movidos) {
        item.retangulo.translate(0, deslocamento);
        mPagina.itens.append(item);
    }
    // Headers inside the block now live on the new page; their recorded positions must follow, or
    // the next break would judge them wrongly.
    for (TBandaC* g : mGruposAtivos)
        if (g->paginaDoCabecalho == paginaAnterior && g->itemDoCabecalho >= bloco.item) {
            g->paginaDoCabecalho = mIndiceDaPagina;
            g->itemDoCabecalho = base + g->itemDoCabecalho - bloco.item;
        }
    // Blocks opened inside the moved one shift with it. Only the outer one is marked as being at
    // the top, so an inner one can still move by itself later.
    for (size_t j = k; j < mBlocos.size(); ++j) {
        mBlocos[j].pagina = mIndiceDaPagina;
        mBlocos[j].item = base + mBlocos[j].item - bloco.item;
        mBlocos[j].y += deslocamento;
        if (j == k)
            mBlocos[j].noTopo = true;
    }
    mY += alturaDoBloco;
    mPaginaVazia = false;
    return true;
}

// Prints one run of a data band: its header, then per row the group headers that open, the row,
// its details and the group footers that close, and at last its footer. It calls itself for each
// detail, with the master on its current row. A run without rows prints nothing, not even header
// or footer.
void TMotor::ProcessaDados(TBandaC* d) {
    const QList<int> linhas = LinhasDaBanda(d);
    if (linhas.isEmpty())
        return;
    // Kept in the band because CalculaFaixa resolves the ranges of groups and data footers against
    // it.
    d->linhas = linhas;
    const int n = int(linhas.size());
    // Group values of every row, to know where each group ends.
    const size_t ng = d->grupos.size();
    std::vector<std::vector<QString>> chaves(ng);
    if (ng) {
        for (size_t g = 0; g < ng; ++g)
            chaves[g].resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            DefineLinha(d, linhas.at(i));
            for (size_t g = 0; g < ng; ++g)
                chaves[g][size_t(i)] = Chave(mAvaliador.Avalia(d->grupos[g]->condicao));
        }
    }
    // A change in an outer group also ends the inner ones: from keys (A, 1) to (B, 1) the second
    // level counts as changed although its own value is the same.
    const auto muda = [&](size_t nivel, int i) {
        // True when any group up to `nivel` changes between rows i-1 and i.
        for (size_t g = 0; g <= nivel; ++g)
            if (chaves[g][size_t(i)] != chaves[g][size_t(i - 1)])
                return true;
        return false;
    };
    // Running totals restart with each run, so those of a detail begin again at every master row.
    for (int i : d->agregadosCorrentes)
        mAgregados[size_t(i)].Zera();

    // The data header is printed with the first row current, so it can show fields of it.
    DefineLinha(d, linhas.at(0));
    if (d->cabecalho)
        ImprimeBanda(d->cabecalho);
    for (int i = 0; i < n; ++i) {
        DefineLinha(d, linhas.at(i));
        mAvaliador.DefineValorDoSistema(QStringLiteral("Linha"), i + 1);
        for (size_t g = 0; g < ng; ++g) {
            if (i > 0 && !muda(g, i))
                continue;
            TBandaC* grupo = d->grupos[g];
            int fim = i + 1;
            // Looks ahead for the end of the group before its header prints, because the header
            // may already show the group's total. For the keys A, A, B the first group gets rows 0
            // and 1.
            while (fim < n && !muda(g, fim))
                ++fim;
            grupo->inicio = i;
            grupo->fim = fim;
            // Opened before the header, so that a move takes the header along with its rows.
            if (grupo->mantemJunto)
                mBlocos.push_back(TBloco{mIndiceDaPagina, int(mPagina.itens.size()), mY, mPaginaVazia});
            // Active only after its header is out: a page break caused by the header
            // itself must not repeat it.
            if (!ImprimeBanda(grupo))
                grupo->paginaDoCabecalho = -1;
            mGruposAtivos.push_back(grupo);
        }
        // Added before the row prints, so a running total includes the row itself: values 10 and
        // 20 show 10 and 30.
        for (int a : d->agregadosCorrentes) {
            TAgregado& ag = mAgregados[size_t(a)];
            ag.Acumula(mAvaliador.Avalia(ag.expr), ag.expr < 0);
        }
        if (d->mantemJunto)
            mBlocos.push_back(TBloco{mIndiceDaPagina, int(mPagina.itens.size()), mY, mPaginaVazia});
        ImprimeBanda(d);
        for (TBandaC* det : d->detalhes) {
            ProcessaDados(det);
            // A detail run overwrites the line number and may share the master's dataset; both are
            // put back before the next detail or the group footers.
            DefineLinha(d, linhas.at(i));
            mAvaliador.DefineValorDoSistema(QStringLiteral("Linha"), i + 1);
        }
        if (d->mantemJunto)
            mBlocos.pop_back();
        // Closes from the innermost group outwards. The test decrements afterwards because the
        // counter is unsigned and cannot go below zero.
        for (size_t g = ng; g-- > 0;) {
            TBandaC* grupo = d->grupos[g];
            if (grupo->fim != i + 1)
                continue;
            if (grupo->rodapeDoGrupo)
                ImprimeBanda(grupo->rodapeDoGrupo);
            // Removed only after its footer, so that a page break caused by the footer still
            // repeats the group header.
            mGruposAtivos.erase(std::remove(mGruposAtivos.begin(), mGruposAtivos.end(), grupo),
                                mGruposAtivos.end());
            // Blocks are popped in the reverse order of opening, after the footer, which therefore
            // stays with its group.
            if (grupo->mantemJunto && !mBlocos.empty())
                mBlocos.pop_back();
        }
    }
    if (d->rodape)
        ImprimeBanda(d->rodape);
}

// Runs the whole layout and returns the number of pages delivered, also when the run was cut
// short.
int TMotor::Executa() {
    Compila();
    if (mBandas.empty())
        return 0;
    try {
        // The page is opened before any data is read, so a template with bands but no rows still
        // yields one page.
        AbrePagina();
        for (TBandaC* m : mMestres)
            ProcessaDados(m);
        for (TBandaC* s : mSumarios)
            ImprimeBanda(s);
        FechaPagina(true);
    } catch (const TParada& p) {
        // The pages already handed on stay; the one being laid out is dropped.
        mInterrompido = true;
        // Any cause other than memory is reported as the time limit, including a deadline noticed
        // outside the scripts.
        const auto orcamento = mAvaliador.OrcamentoEsgotado();
        const QString limite =
            orcamento == TAvaliador::TOrcamento::Memoria
                ? QStringLiteral("memória de %1 MB").arg(mEntrada.opcoes.limiteDeMemoriaEmMb)
                : QStringLiteral("tempo de %1 s").arg(mEntrada.opcoes.limiteDoRelatorioEmS);
        const TAvaliador::TInterrompida& i = mAvaliador.Interrompida();
        QString onde =
            QStringLiteral("na banda %1").arg(p.banda.isEmpty() ? QStringLiteral("(sem nome)") : p.banda);
        // Names the object and expression when the evaluator was stopped in the middle of one;
        // otherwise the band is all that is known.
        if (!i.fonte.isEmpty())
            onde += QStringLiteral(", objeto %1, expressão \"%2\"").arg(i.objeto, i.fonte);
        Problema(i.objeto.isEmpty() ? p.banda : i.objeto,
                 QStringLiteral("relatório interrompido: passou do limite de %1 %2").arg(limite, onde));
    }
    return mPaginasEmitidas;
}

} // namespace

// Runs the layout once. With `soContagem` the pages reach the destination without items and the
// result serves as the page count; `totalDePaginas` is simply the value shown to expressions.
// `interrompido` may be null, and it is left untouched when there is no template.
int GeraPaginas(const TEntradaDoMotor& entrada, TDestinoDePaginas& destino, int totalDePaginas,
                bool soContagem, QList<TProblema>* problemas, bool* interrompido) {
    if (!entrada.modelo)
        return 0;
    TMotor motor(entrada, destino, totalDePaginas, soContagem, problemas);
    const int paginas = motor.Executa();
    if (interrompido)
        *interrompido = motor.Interrompido();
    return paginas;
}

// Tells whether the template mentions the page total anywhere, in its own properties, its bands or
// their objects. It looks at the stored text without evaluating it, so a mention in a plain
// literal also gives true.
bool UsaTotalDePaginas(const TModeloDeRelatorio& modelo) {
    // Matches the whole word only: MeuTotalDePaginas does not count.
    static const QRegularExpression re(QStringLiteral("\\bTotalDePaginas\\b"));
    const auto usa = [](const TElementoDoModelo& e) {
        for (const TPropriedade& p : e.Propriedades())
            if ((p.tipo == TTipoDePropriedade::TextoLongo || p.tipo == TTipoDePropriedade::Expressao ||
                 p.tipo == TTipoDePropriedade::Script || p.tipo == TTipoDePropriedade::Texto) &&
                re.match(e.Texto(p.nome)).hasMatch())
                return true;
        return false;
    };
    if (usa(modelo))
        return true;
    for (int i = 0; i < modelo.QuantidadeDeBandas(); ++i) {
        const TBandaDoRelatorio* b = modelo.Banda(i);
        if (usa(*b))
            return true;
        for (int j = 0; j < b->QuantidadeDeObjetos(); ++j)
            if (usa(*b->Objeto(j)))
                return true;
    }
    return false;
}

/*
 * Turns the properties of a text object into a drawing style and breaks its text into lines. The
 * two parts meet in TMedidor: a caller takes the style, builds a measurer from it, and passes
 * text, width and measurer to the line breaking. Widths are in millimetres on a fixed reference
 * image, so the breaks do not change with screen or zoom.
 */
#include "reports/engine/TextoDoObjeto.h"

#include <QColor>
#include <QImage>

#include <algorithm>
#include <cmath>

namespace {
// Slack for the width tests, so that a text of exactly the line's width is not broken by rounding
// in the summed advances.
constexpr double kEps = 1e-6;

// An empty property gives an invalid colour, which means "none" and is not the same as black.
QColor CorDaPropriedade(const TObjetoDoRelatorio& o, const QString& nome) {
    const QString s = o.Texto(nome);
    return s.isEmpty() ? QColor() : QColor(s);
}
} // namespace

// Built on the first call and kept until the program ends. Only its resolution matters: 720 /
// 0.0254 rounds to 28346 dots per metre.
const QImage& DispositivoDeMedida() {
    static const QImage img = [] {
        QImage i(1, 1, QImage::Format_RGB32);
        i.setDotsPerMeterX(int(std::lround(kDpiDeMedida / 0.0254)));
        i.setDotsPerMeterY(int(std::lround(kDpiDeMedida / 0.0254)));
        return i;
    }();
    return img;
}

std::shared_ptr<TEstiloDeTexto> EstiloDoObjeto(const TObjetoDoRelatorio& o, bool matricial) {
    auto e = std::make_shared<TEstiloDeTexto>();
    e->fonte = o.Texto(QStringLiteral("Fonte"));
    e->tamanho = std::max(1.0, o.Numero(QStringLiteral("TamanhoDaFonte")));
    e->negrito = o.Logico(QStringLiteral("Negrito"));
    e->italico = o.Logico(QStringLiteral("Italico"));
    e->sublinhado = o.Logico(QStringLiteral("Sublinhado"));
    e->cor = CorDaPropriedade(o, QStringLiteral("CorDoTexto"));
    if (!e->cor.isValid())
        e->cor = Qt::black;
    e->fundo = CorDaPropriedade(o, QStringLiteral("CorDeFundo"));
    const QString al = o.Texto(QStringLiteral("Alinhamento"));
    // Any value other than the two tested, an empty one included, falls back to 0; the vertical
    // alignment works the same way.
    e->alinhamento = al == QLatin1String("Centro") ? 1 : (al == QLatin1String("Direita") ? 2 : 0);
    const QString av = o.Texto(QStringLiteral("AlinhamentoVertical"));
    e->alinhamentoVertical = av == QLatin1String("Meio") ? 1 : (av == QLatin1String("Base") ? 2 : 0);
    e->bordas[0] = o.Logico(QStringLiteral("BordaEsquerda"));
    e->bordas[1] = o.Logico(QStringLiteral("BordaSuperior"));
    e->bordas[2] = o.Logico(QStringLiteral("BordaDireita"));
    e->bordas[3] = o.Logico(QStringLiteral("BordaInferior"));
    e->espessuraDaBorda = o.Numero(QStringLiteral("EspessuraDaBorda"));
    e->corDaBorda = CorDaPropriedade(o, QStringLiteral("CorDaBorda"));
    e->matricial = matricial;
    // Dot-matrix text sits on character cells, so it takes no indent.
    e->recuo = matricial ? 0.0 : std::max(0.0, o.Numero(QStringLiteral("Recuo")));
    return e;
}

// Fills each line greedily. With 2 mm characters and a width of 10, "ab cdefgh" gives "ab",
// "cdefg" and "h".
QStringList QuebraTexto(const QString& texto, double largura, bool quebra, const TMedidor& m) {
    QString t = texto;
    t.remove(QLatin1Char('\r'));
    const QStringList paragrafos = t.split(QLatin1Char('\n'));
    if (!quebra)
        return paragrafos;
    const double limite = largura + kEps;
    const double espaco = m.Avanco(QLatin1Char(' '));
    QStringList linhas;
    for (const QString& p : paragrafos) {
        if (m.Largura(p) <= limite) {
            linhas << p;
            continue;
        }
        QString linha;
        double larguraDaLinha = 0;
        qsizetype inicio = 0;
        // The "<=" allows a last, empty word after a trailing space; setting `inicio` past the end
        // then stops the loop.
        while (inicio <= p.size()) {
            qsizetype fim = p.indexOf(QLatin1Char(' '), inicio);
            if (fim < 0)
                fim = p.size();
            const QStringView palavra = QStringView(p).mid(inicio, fim - inicio);
            inicio = fim + 1;
            const double larguraDaPalavra = m.Largura(palavra);
            if (linha.isEmpty() && larguraDaPalavra <= limite) {
                linha = palavra.toString();
                larguraDaLinha = larguraDaPalavra;
                continue;
            }
            if (!linha.isEmpty() && larguraDaLinha + espaco + larguraDaPalavra <= limite) {
                linha += QLatin1Char(' ');
                linha += palavra;
                larguraDaLinha += espaco + larguraDaPalavra;
                continue;
            }
            if (!linha.isEmpty())
                linhas << linha;
            // A word longer than the line is broken by characters.
            qsizetype de = 0;
            double acumulada = 0;
            if (larguraDaPalavra > limite) {
                for (qsizetype k = 0; k < palavra.size(); ++k) {
                    const double a = m.Avanco(palavra.at(k));
                    // `k > de` leaves at least one character in each piece, even when the width is
                    // smaller than a character.
                    if (k > de && acumulada + a > limite) {
                        linhas << palavra.mid(de, k - de).toString();
                        de = k;
                        acumulada = 0;
                    }
                    acumulada += a;
                }
            } else {
                acumulada = larguraDaPalavra;
            }
            // The rest of a broken word stays open, so the next word can still join it.
            linha = palavra.mid(de).toString();
            larguraDaLinha = acumulada;
        }
        linhas << linha;
    }
    return linhas;
}


#pragma once
// Laid-out pages: what the layout engine produces and the renderers draw. Positions and
// sizes in millimetres from the paper's top-left corner.

#include <QColor>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

// Look of a text item, shared by every item of one template object.
struct TEstiloDeTexto {
    QString fonte = QStringLiteral("DejaVu Sans");
    double tamanho = 10; // points
    bool negrito = false;
    bool italico = false;
    bool sublinhado = false;
    QColor cor = Qt::black;
    QColor fundo;                                  // invalid: transparent
    int alinhamento = 0;                           // 0 left, 1 centre, 2 right
    int alinhamentoVertical = 0;                   // 0 top, 1 middle, 2 bottom
    double recuo = 0.5;                            // mm left and right
    double alturaDaLinha = 4.5;                    // mm between text lines
    bool bordas[4] = {false, false, false, false}; // left, top, right, bottom
    double espessuraDaBorda = 0.2;
    QColor corDaBorda = Qt::black;
    bool matricial = false; // drawn on the character grid with a fixed-pitch font
};

enum class TTipoDeItem { Texto, Linha, Retangulo, Figura };

struct TItemGerado {
    TTipoDeItem tipo = TTipoDeItem::Texto;
    QRectF retangulo;                             // mm
    QString objeto;                               // name of the template object
    QStringList linhas;                           // text items: the text already broken into lines
    std::shared_ptr<const TEstiloDeTexto> estilo; // text items
    // lines, rectangles and pictures
    double espessura = 0.2;
    QColor cor = Qt::black; // invalid: no outline
    QColor fundo;           // invalid: transparent
    std::shared_ptr<const QImage> imagem;
    QString arquivo; // picture file as named in the template
    int ajuste = 0;  // picture: 0 proportional, 1 stretch, 2 original size
};

struct TPaginaGerada {
    int numero = 1; // printed page number
    QSizeF tamanho; // mm
    bool matricial = false;
    int colunas = 80; // character grid of a dot-matrix page
    int linhas = 66;
    QList<TItemGerado> itens;
};

// Receives the pages one at a time, in order, as they are finished.
class TDestinoDePaginas {
public:
    virtual ~TDestinoDePaginas() = default;
    virtual void Pagina(const TPaginaGerada& pagina) = 0;
};

class QFont;
// The font of a text style (size in points, no hinting so that measures scale linearly).
QFont FonteDoEstilo(const TEstiloDeTexto& estilo);

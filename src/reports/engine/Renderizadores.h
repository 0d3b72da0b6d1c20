#pragma once
// Drawing and writing laid-out pages: on any QPainter (PDF, images, printers, preview),
// as a character grid (dot-matrix and plain text) and as a text dump for tests.

#include "reports/engine/PaginaGerada.h"

#include <QPainter>
#include <QPdfWriter>

#include <QPageLayout>

#include <memory>
#include <vector>

class QPagedPaintDevice;
class QIODevice;

// Draws one page; `pontosPorMm` converts millimetres to the painter's device units.
void DesenhaPagina(QPainter& pintor, const TPaginaGerada& pagina, double pontosPorMm);

// The font a text item is drawn with, and in `origens` the left end of each line's
// baseline (mm): every device places text through here, so the painter and the PDF
// writer put each line at the same point.
const QFont& PosicionaTexto(const TItemGerado& item, const TPaginaGerada& pagina,
                            std::vector<QPointF>& origens);

// Paper of a page of `mm` millimetres, full page, landscape when wider than tall.
QPageLayout LayoutDaPagina(const QSizeF& mm);

// One line per item: kind, object, position and size in mm, text.
QString DespejoDaPagina(const TPaginaGerada& pagina);

// The page as text. A dot-matrix page is its own character grid (horizontal lines as
// "-", vertical ones as "|"). Any other page gets columns of 2 mm and one row per
// distinct line position, a blank row where the page leaves a gap, horizontal lines as
// "-". Frames, rectangles and pictures are left out; trailing blanks are cut.
QString PaginaComoTexto(const TPaginaGerada& pagina);

// Counts pages and keeps nothing.
class TContadorDePaginas : public TDestinoDePaginas {
public:
    void Pagina(const TPaginaGerada&) override { ++paginas; }
    int paginas = 0;
};

// Collects the text dump of every page.
class TDestinoDespejo : public TDestinoDePaginas {
public:
    void Pagina(const TPaginaGerada& pagina) override { texto += DespejoDaPagina(pagina); }
    QString texto;
};

// Writes the pages as text, separated by form feeds, to a device (file, printer pipe).
class TDestinoTexto : public TDestinoDePaginas {
public:
    explicit TDestinoTexto(QIODevice* saida, bool latin1 = false) : mSaida(saida), mLatin1(latin1) {}
    void Pagina(const TPaginaGerada& pagina) override;
    bool Ok() const { return mOk; }

private:
    QIODevice* mSaida;
    bool mLatin1;
    bool mPrimeira = true;
    bool mOk = true;
};

// Paints the pages one by one on a paged device: QPdfWriter, QPrinter (also the one of
// the print preview). The device's page size follows the template's.
class TDestinoDispositivo : public TDestinoDePaginas {
public:
    explicit TDestinoDispositivo(QPagedPaintDevice* dispositivo) : mDispositivo(dispositivo) {}
    ~TDestinoDispositivo() override { Termina(); }
    void Pagina(const TPaginaGerada& pagina) override;
    // Ends the painting (an empty run still gives one blank page). False when the device failed.
    bool Termina();

private:
    QPagedPaintDevice* mDispositivo;
    QPainter mPintor;
    bool mComecou = false;
    bool mTerminou = false;
    bool mOk = true;
};

// Writes each page as an image file "pagina-001.png" (or .jpg) in a folder.
class TDestinoImagens : public TDestinoDePaginas {
public:
    TDestinoImagens(const QString& pasta, const QString& formato, int dpi)
        : mPasta(pasta), mFormato(formato), mDpi(dpi) {}
    void Pagina(const TPaginaGerada& pagina) override;
    bool Ok() const { return mOk; }
    const QStringList& Arquivos() const { return mArquivos; }

private:
    QString mPasta, mFormato;
    int mDpi;
    int mSequencia = 0;
    bool mOk = true;
    QStringList mArquivos;
};

#pragma once
// PDF written straight from the laid-out pages, one page at a time.
//
// QPdfWriter positions every glyph on its own (an operator and a pair of coordinates per
// character) and compresses that: a statement of 100,000 rows became 260 MB of page
// content and most of the run went into building and deflating it. Here each text line
// is one operator with its glyph codes, and the glyphs' advances come from the widths
// stored with the font, which are the ones the painter uses; the fonts are embedded
// once, at the end, holding only the glyphs used (TrueType outlines).
//
// It draws texts, backgrounds, borders, lines and rectangles exactly where the painter
// would. A page holding anything else (a picture, a character the font lacks or that
// needs shaping, a style the font engine would synthesise, a translucent colour) makes
// it stop: Recusou() is then true and the caller paints the report with QPdfWriter.

#include "reports/engine/PaginaGerada.h"

#include <memory>

class TEscritorPdf : public TDestinoDePaginas {
public:
    TEscritorPdf(const QString& arquivo, const QString& titulo);
    ~TEscritorPdf() override;
    void Pagina(const TPaginaGerada& pagina) override;
    // Writes the fonts, the page tree and the cross-reference table and closes the file
    // (an empty run gives one blank page). False when the file failed or was refused.
    bool Termina();
    bool Recusou() const;

private:
    struct TDados;
    std::unique_ptr<TDados> d;
};

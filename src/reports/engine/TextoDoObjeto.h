#pragma once
// How a text object of a template looks and where its lines break: one style and one
// line-breaking rule shared by the engine and the designer, so that the designer draws
// what the printout shows.

#include "reports/engine/ModeloDeRelatorio.h"
#include "reports/engine/PaginaGerada.h"

#include <QFontMetricsF>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

// Resolution of the reference device that text is measured on (whatever the screen).
inline constexpr double kDpiDeMedida = 720.0;
const QImage& DispositivoDeMedida();

// The style of a text or page-number object from its properties (font, colours,
// alignment, borders, indent). The line height is left to the caller: the cell height
// in dot-matrix mode, the font's line spacing otherwise.
std::shared_ptr<TEstiloDeTexto> EstiloDoObjeto(const TObjetoDoRelatorio& o, bool matricial);

// Measures text of one style in millimetres.
class TMedidor {
public:
    TMedidor(const TEstiloDeTexto& e, double larguraDaCelula) : mCelula(larguraDaCelula) {
        if (!e.matricial)
            mMetricas = std::make_unique<QFontMetricsF>(FonteDoEstilo(e), &DispositivoDeMedida());
    }
    // Sum of the characters' advances (kerning is off in reports): fast, and each
    // character is measured once.
    double Largura(QStringView s) const {
        double total = 0;
        for (const QChar c : s)
            total += Avanco(c);
        return total;
    }
    double Avanco(QChar c) const {
        if (!mMetricas)
            return mCelula;
        const ushort u = c.unicode();
        if (u < mAvancos.size()) {
            double& a = mAvancos[u];
            if (a < 0)
                a = mMetricas->horizontalAdvance(c) * 25.4 / kDpiDeMedida;
            return a;
        }
        return mMetricas->horizontalAdvance(c) * 25.4 / kDpiDeMedida;
    }
    double AlturaDaLinha() const { return mMetricas ? mMetricas->lineSpacing() * 25.4 / kDpiDeMedida : 0; }

private:
    std::unique_ptr<QFontMetricsF> mMetricas;
    double mCelula;
    mutable std::vector<double> mAvancos = std::vector<double>(0x800, -1.0);
};

// Breaks a text into lines that fit `largura` (mm): "\r" is dropped, "\n" starts a
// paragraph; words are kept whole where they fit and a word longer than the line is
// broken by characters. With `quebra` false only the paragraphs are split.
QStringList QuebraTexto(const QString& texto, double largura, bool quebra, const TMedidor& m);

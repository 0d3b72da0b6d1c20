/*
 * Writes generated pages straight into a PDF file, and gives up on the whole document when a page
 * needs something it cannot draw as the painter would. Pagina has Desenha build the page's content
 * in memory, and reserves and writes objects after that has succeeded. TFontePdf supplies glyph
 * numbers and predicts where the text shaper might change them; such lines go through Qt's shaper.
 * Fonts gather used glyphs across the pages, so their subsets, the page tree and the
 * cross-reference table come last, in Termina. Callers add pages in order, then call Termina and
 * check its answer.
 */
#include "reports/engine/EscritorPdf.h"

#include "reports/engine/Renderizadores.h"

#include <QDateTime>
#include <QFile>
#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <vector>

namespace {
// Millimetres to PDF points: pages are drawn in millimetres from the top-left corner.
constexpr double kPontosPorMm = 72.0 / 25.4;

// Font tables are big-endian. A read past the end gives 0, so the table readers below see a
// truncated table as zero counts and offsets instead of running outside the buffer.
quint16 U16(const QByteArray& b, qsizetype o) {
    return o + 2 <= b.size() ? quint16((uchar(b[o]) << 8) | uchar(b[o + 1])) : 0;
}
qint16 S16(const QByteArray& b, qsizetype o) {
    return qint16(U16(b, o));
}
quint32 U32(const QByteArray& b, qsizetype o) {
    return (quint32(U16(b, o)) << 16) | U16(b, o + 2);
}
void Poe16(QByteArray& b, quint16 v) {
    b.append(char(v >> 8)).append(char(v & 0xff));
}
void Poe32(QByteArray& b, quint32 v) {
    Poe16(b, quint16(v >> 16));
    Poe16(b, quint16(v & 0xffff));
}

// A number as PDF writes it: up to three decimals, no trailing zeros.
void Numero(QByteArray& b, double v, int casas = 3) {
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, casas);
    char* fim = r.ptr;
    // Zeros are trimmed only behind a decimal point: 12.500 becomes 12.5 and 3.000 becomes 3, but
    // a 100 written without decimals must keep its zeros. The space added at the end separates
    // operands.
    if (std::find(buf, fim, '.') != fim) {
        while (fim[-1] == '0')
            --fim;
        if (fim[-1] == '.')
            --fim;
    }
    b.append(buf, fim - buf).append(' ');
}

// Fixed width matters because text strings and character maps here use two-byte codes: 0x2AF must
// come out as 02AF.
void Hex4(QByteArray& b, quint16 v) {
    static const char digitos[] = "0123456789ABCDEF";
    const char s[4] = {digitos[v >> 12], digitos[(v >> 8) & 15], digitos[(v >> 4) & 15], digitos[v & 15]};
    b.append(s, 4);
}

// Characters drawn one glyph each, left to right, exactly as the text shaper would:
// scripts that need shaping, combining marks, controls and invisible format characters
// are left to the painter.
bool CaractereSimples(char16_t c) {
    // The soft hyphen (0xad) is refused with the controls, since whether it shows depends on line
    // breaking.
    if (c < 0x20 || (c >= 0x7f && c < 0xa0) || c == 0xad)
        return false;
    const bool faixa =
        c < 0x0590                      // Latin, Greek, Cyrillic, Armenian
        || (c >= 0x1e00 && c < 0x2000)  // Latin and Greek extended
        || (c >= 0x2000 && c < 0x2c00); // punctuation, currency, arrows, mathematical, box drawing
    if (!faixa)
        return false;
    const QChar::Category categoria = QChar(c).category();
    return categoria != QChar::Mark_NonSpacing && categoria != QChar::Mark_SpacingCombining &&
           categoria != QChar::Mark_Enclosing && categoria != QChar::Other_Format &&
           categoria != QChar::Separator_Line && categoria != QChar::Separator_Paragraph;
}

// A font embedded in the PDF: its TrueType tables, the glyph of each character, and
// the glyphs used (with a character each, for text extraction).
struct TFontePdf {
    QRawFont bruta;
    QByteArray head, hhea, hmtx, maxp, loca, glyf;
    // PDF object number, reserved when the first page using the font is accepted; 0 until then.
    int objeto = 0;
    int numero = 0; // resource name /F<numero>
    int unidadesPorEm = 1000;
    int glifos = 0;
    // Lookup cache: -1 is not looked up yet, -2 is left to the painter, other values are glyph
    // numbers. It has an entry for each UTF-16 unit, so Glifo can index it without a check.
    std::vector<qint32> glifoDoCaractere = std::vector<qint32>(0x10000, -1);
    // Kept in glyph order, which Termina needs to group consecutive widths.
    std::map<quint16, char16_t> usados;
    std::map<quint16, QString> ligaduras; // glyphs standing for several characters
    // Glyphs the shaper's default features may replace (ligatures, alternates); a
    // contextual lookup in those features puts every line in this case.
    std::vector<bool> substituiveis;
    std::vector<bool> alcancaveis; // glyphs of the characters drawn without shaping
    std::map<quint16, std::vector<std::vector<quint16>>> formasDeLigadura; // the glyphs after the first
    bool todasSubstituiveis = false;

    // The glyph of a character, or -1 when the painter must draw it.
    int Glifo(char16_t c) {
        qint32& g = glifoDoCaractere[c];
        if (g == -1) {
            g = -2;
            if (CaractereSimples(c)) {
                const QChar ch(c);
                quint32 indice = 0;
                int n = 1;
                // Glyph 0 is the font's missing-glyph box; the painter may take the character from
                // another font instead, so it counts as not drawable here.
                if (bruta.glyphIndexesForChars(&ch, 1, &indice, &n) && n == 1 && indice > 0 &&
                    indice < quint32(glifos))
                    g = qint32(indice);
            }
        }
        if (g < 0)
            return -1;
        // emplace keeps the first character seen for a glyph. When two characters share one, such
        // as a space and a no-break space, extracted text shows whichever was drawn first.
        usados.emplace(quint16(g), c);
        return g;
    }

    double Largura(quint16 g) const {
        // hmtx may hold fewer metrics than there are glyphs; those beyond the last share its
        // advance. The result is in thousandths of the font size: an advance of 1229 in a
        // 2048-unit font gives about 600.1.
        const int metricas = std::max(1, int(U16(hhea, 34)));
        return U16(hmtx, 4 * std::min<int>(g, metricas - 1)) * 1000.0 / unidadesPorEm;
    }

    bool Carrega(const QRawFont& f) {
        bruta = f;
        head = f.fontTable("head");
        hhea = f.fontTable("hhea");
        hmtx = f.fontTable("hmtx");
        maxp = f.fontTable("maxp");
        loca = f.fontTable("loca");
        glyf = f.fontTable("glyf");
        // Fonts with other outlines, such as CFF, have no glyf table and end here. The minimum
        // sizes cover the fixed fields read from these tables later.
        if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || glyf.isEmpty())
            return false;
        unidadesPorEm = U16(head, 18);
        glifos = U16(maxp, 4);
        // loca has one offset more than there are glyphs, to mark the end of the last one; each
        // takes 4 bytes in the long form and 2 in the short one.
        const bool longa = S16(head, 50) == 1;
        // Has to come after glifos is set, since its glyph sets are sized by it.
        LeSubstituicoes();
        return unidadesPorEm > 0 && glifos > 0 &&
               hmtx.size() >= 4 * qsizetype(std::max(1, int(U16(hhea, 34)))) &&
               loca.size() >= (glifos + 1) * (longa ? 4 : 2);
    }

    // Glyphs of a coverage table (or of one class of a class definition, `classe` >= 0).
    std::vector<bool> Conjunto(const QByteArray& t, qsizetype o, int classe = -1) const {
        // Element g of the result tells whether glyph g belongs. Class 0 also takes in glyphs a
        // class definition does not list, which this result would lack, so the callers treat class
        // 0 themselves.
        std::vector<bool> c(size_t(glifos), false);
        const int formato = U16(t, o);
        const auto marca = [&c](int g) {
            if (g >= 0 && g < int(c.size()))
                c[size_t(g)] = true;
        };
        // Coverage format 1 is a plain list of glyph numbers.
        if (classe < 0 && formato == 1) {
            for (int i = 0, n = U16(t, o + 2); i < n; ++i)
                marca(U16(t, o + 4 + 2 * i));
        } else if (formato == 2) {
            // Coverage and class definitions share this range layout of first glyph, last glyph
            // and a third field; that field is a class only in the latter, so it is compared only
            // when a class was asked for.
            for (int i = 0, n = U16(t, o + 2); i < n; ++i) {
                const qsizetype r = o + 4 + 6 * i;
                if (classe < 0 || U16(t, r + 4) == classe)
                    for (int g = U16(t, r), fim = std::min<int>(U16(t, r + 2), glifos - 1); g <= fim; ++g)
                        marca(g);
            }
        } else if (classe >= 0 && formato == 1) {
            // Class format 1 lists the classes of consecutive glyphs: starting at 40 with classes
            // 1, 2, 1, class 1 yields glyphs 40 and 42.
            for (int i = 0, inicio = U16(t, o + 2), n = U16(t, o + 4); i < n; ++i)
                if (U16(t, o + 6 + 2 * i) == classe)
                    marca(inicio + i);
        }
        return c;
    }

    // Whether a set of glyphs holds one the writer draws from a character of its own.
    bool TemAlcancavel(const std::vector<bool>& c) const {
        // alcancaveis must already have one entry per glyph; LeSubstituicoes sizes it before
        // reading any lookup.
        for (size_t g = 0; g < c.size(); ++g)
            if (c[g] && alcancaveis[g])
                return true;
        return false;
    }

    void Marca(const std::vector<bool>& c) {
        for (size_t g = 0; g < c.size(); ++g)
            if (c[g])
                substituiveis[g] = true;
    }

    // A chaining context subtable: its first glyphs are marked unless every rule needs,
    // before or after them, a glyph no accepted character gives (a combining mark).
    void LeContextoEncadeado(const QByteArray& t, qsizetype sub) {
        const int formato = U16(t, sub);
        if (formato == 3) {
            // Format 3 is a single rule made of three lists of coverage offsets: glyphs before,
            // input glyphs and glyphs after. Each list follows the previous one, so its position
            // depends on the counts read so far.
            const int atras = U16(t, sub + 2);
            const qsizetype entrada = sub + 4 + 2 * atras;
            const int nEntrada = U16(t, entrada);
            const qsizetype adiante = entrada + 2 + 2 * nEntrada;
            const int nAdiante = U16(t, adiante);
            std::vector<qsizetype> exigidos;
            for (int i = 0; i < atras; ++i)
                exigidos.push_back(sub + U16(t, sub + 4 + 2 * i));
            // Starts at 1 because the first input glyph is the one to be marked, not a condition
            // for marking it.
            for (int i = 1; i < nEntrada; ++i)
                exigidos.push_back(sub + U16(t, entrada + 2 + 2 * i));
            for (int i = 0; i < nAdiante; ++i)
                exigidos.push_back(sub + U16(t, adiante + 2 + 2 * i));
            // One position that no directly drawn glyph can fill makes the whole rule impossible,
            // and nothing is marked.
            for (const qsizetype o : exigidos)
                if (!TemAlcancavel(Conjunto(t, o)))
                    return;
            if (nEntrada > 0)
                Marca(Conjunto(t, sub + U16(t, entrada + 2)));
            return;
        }
        const std::vector<bool> primeiros = Conjunto(t, sub + U16(t, sub + 2));
        // Format 1 is marked without studying its rules. Marking too much merely sends a line
        // through the shaper; marking too little could draw the wrong glyph.
        if (formato != 2) {
            Marca(primeiros);
            return;
        }
        // Class definitions for the glyphs before, the input and the glyphs after, in the order
        // that viva's first argument selects them.
        const qsizetype classes[3] = {sub + U16(t, sub + 4), sub + U16(t, sub + 6), sub + U16(t, sub + 8)};
        std::map<std::pair<int, int>, bool> vivas; // (class definition, class) -> holds a drawn glyph
        const auto viva = [&](int qual, int classe) {
            // Class 0 holds the glyphs not listed elsewhere, so it is taken as reachable without
            // being computed.
            if (classe == 0)
                return true;
            const auto [it, nova] = vivas.try_emplace({qual, classe}, false);
            if (nova)
                it->second = TemAlcancavel(Conjunto(t, classes[qual], classe));
            return it->second;
        };
        // Rule sets are numbered by the class of the first input glyph; a zero offset means that
        // class starts no rule.
        for (int k = 0, conjuntos = U16(t, sub + 10); k < conjuntos; ++k) {
            if (!U16(t, sub + 12 + 2 * k))
                continue;
            const qsizetype conjunto = sub + U16(t, sub + 12 + 2 * k);
            for (int r = 0, regras = U16(t, conjunto); r < regras; ++r) {
                qsizetype o = conjunto + U16(t, conjunto + 2 + 2 * r);
                bool possivel = true;
                const int atras = U16(t, o);
                for (int i = 0; i < atras; ++i)
                    possivel = possivel && viva(0, U16(t, o + 2 + 2 * i));
                o += 2 + 2 * atras;
                const int entrada = U16(t, o);
                // The input count includes the first glyph, which the rule does not store, so
                // entry i sits 2 * i bytes after the count.
                for (int i = 1; i < entrada; ++i)
                    possivel = possivel && viva(1, U16(t, o + 2 * i));
                // Steps over the count and the stored glyphs: an input of 3 takes 2 + 2 * 2 = 6
                // bytes. A count of 0 still takes the 2 bytes of the count itself.
                o += 2 * std::max(1, entrada);
                const int adiante = U16(t, o);
                for (int i = 0; i < adiante; ++i)
                    possivel = possivel && viva(2, U16(t, o + 2 + 2 * i));
                if (possivel) {
                    // The rules of set k start at the first glyphs of input class k.
                    std::vector<bool> inicio = primeiros;
                    if (k > 0) {
                        const std::vector<bool> daClasse = Conjunto(t, classes[1], k);
                        for (size_t g = 0; g < inicio.size(); ++g)
                            inicio[g] = inicio[g] && daClasse[g];
                    }
                    Marca(inicio);
                    // The other rules of this set could mark only the same first glyphs, so one
                    // possible rule settles it.
                    break;
                }
            }
        }
    }

    // Ligatures made only of glyphs that accepted characters give, by first glyph.
    void LeLigaduras(const QByteArray& t, qsizetype sub) {
        // The order of the coverage table matters here, since its k-th glyph owns the k-th
        // ligature set. Conjunto loses that order, so the table is read again as a list.
        const qsizetype cobertura = sub + U16(t, sub + 2);
        std::vector<quint16> primeiros;
        const int formato = U16(t, cobertura);
        for (int i = 0, n = U16(t, cobertura + 2); i < n; ++i) {
            if (formato == 1) {
                primeiros.push_back(U16(t, cobertura + 4 + 2 * i));
            } else {
                const qsizetype r = cobertura + 4 + 6 * i;
                for (int g = U16(t, r); g <= U16(t, r + 2) && g < glifos; ++g)
                    primeiros.push_back(quint16(g));
            }
        }
        for (int k = 0, n = std::min<int>(U16(t, sub + 4), int(primeiros.size())); k < n; ++k) {
            const qsizetype conjunto = sub + U16(t, sub + 6 + 2 * k);
            for (int l = 0, m = U16(t, conjunto); l < m; ++l) {
                const qsizetype ligadura = conjunto + U16(t, conjunto + 2 + 2 * l);
                bool possivel = true;
                // The component count includes the first glyph, which the coverage gives; the
                // stored components begin at offset 4, reached with c = 1.
                for (int c = 1, partes = U16(t, ligadura + 2); c < partes && possivel; ++c) {
                    const quint16 g = U16(t, ligadura + 2 + 2 * c);
                    possivel = g < alcancaveis.size() && alcancaveis[g];
                }
                // The first glyph comes from the font's table and may be out of range; one that is
                // not below the glyph count is dropped.
                if (possivel && primeiros[size_t(k)] < substituiveis.size()) {
                    std::vector<quint16> partes;
                    for (int c = 1, q = U16(t, ligadura + 2); c < q; ++c)
                        partes.push_back(U16(t, ligadura + 2 + 2 * c));
                    formasDeLigadura[primeiros[size_t(k)]].push_back(std::move(partes));
                }
            }
        }
    }

    // Reads which glyphs the substitution features applied by default may change.
    void LeSubstituicoes() {
        // Sized before the early return, so a font without substitutions leaves a valid set with
        // nothing marked.
        substituiveis.assign(size_t(glifos), false);
        const QByteArray t = bruta.fontTable("GSUB");
        if (t.size() < 10)
            return;
        alcancaveis.assign(size_t(glifos), false);
        QString aceitos;
        // The upper limit follows the last range CaractereSimples accepts; widening that range
        // without this loop would leave new characters out of alcancaveis and make possible
        // substitutions look impossible.
        for (char32_t c = 0x20; c < 0x2c00; ++c)
            if (CaractereSimples(char16_t(c)))
                aceitos.append(QChar(char16_t(c)));
        QList<quint32> indices(aceitos.size());
        int n = int(indices.size());
        if (bruta.glyphIndexesForChars(aceitos.constData(), int(aceitos.size()), indices.data(), &n))
            for (int i = 0; i < n; ++i)
                if (indices[i] < quint32(glifos))
                    alcancaveis[indices[i]] = true;
        static const QByteArrayList padrao{"ccmp", "locl", "rlig", "liga", "clig",
                                           "calt", "rclt", "rvrn", "ltra", "ltrm"};
        // Offsets of the feature list and the lookup list. Features are taken whatever script or
        // language they serve, so more glyphs may be marked than a given line needs, at the cost
        // of extra shaping.
        const qsizetype recursos = U16(t, 6), consultas = U16(t, 8);
        // A set, because several features may name the same lookup.
        std::set<int> usadas;
        for (int i = 0, m = U16(t, recursos); i < m; ++i) {
            const qsizetype r = recursos + 2 + 6 * i;
            if (!padrao.contains(t.mid(r, 4)))
                continue;
            const qsizetype recurso = recursos + U16(t, r + 4);
            for (int k = 0, q = U16(t, recurso + 2); k < q; ++k)
                usadas.insert(U16(t, recurso + 4 + 2 * k));
        }
        for (const int i : usadas) {
            if (i >= U16(t, consultas))
                continue;
            const qsizetype consulta = consultas + U16(t, consultas + 2 + 2 * i);
            for (int k = 0, m = U16(t, consulta + 4); k < m; ++k) {
                int tipo = U16(t, consulta);
                qsizetype sub = consulta + U16(t, consulta + 6 + 2 * k);
                if (tipo == 7) { // extension: the real lookup type and table further on
                    // The offset found here is 32 bits wide and counts from the extension
                    // subtable, not from the lookup.
                    tipo = U16(t, sub + 2);
                    sub += U32(t, sub + 4);
                }
                // Chaining contexts and ligatures are examined closely, so that common text is not
                // sent to the shaper without cause. The other known types mark their whole first
                // coverage, whose offset is at byte 2, or at byte 6 in format 3 of type 5. An
                // unknown type marks the entire font.
                if (tipo == 6)
                    LeContextoEncadeado(t, sub);
                else if (tipo == 4)
                    LeLigaduras(t, sub);
                else if (tipo == 5)
                    Marca(Conjunto(t, sub + U16(t, sub + (U16(t, sub) == 3 ? 6 : 2))));
                else if (tipo >= 1 && tipo <= 8)
                    Marca(Conjunto(t, sub + U16(t, sub + 2)));
                else
                    todasSubstituiveis = true;
            }
        }
    }

    // Whether the shaper may change some glyph of a line.
    bool Substituivel(const std::vector<quint16>& linha) const {
        if (todasSubstituiveis)
            return true;
        for (size_t i = 0; i < linha.size(); ++i) {
            const quint16 g = linha[i];
            if (g < substituiveis.size() && substituiveis[g])
                return true;
            if (formasDeLigadura.empty())
                continue;
            const auto formas = formasDeLigadura.find(g);
            if (formas == formasDeLigadura.end())
                continue;
            // Compares the glyphs that follow position i with the rest of a ligature. In "office"
            // the entry {f, i} of glyph f matches at the first f, and not at the second, which is
            // followed by i and c.
            for (const std::vector<quint16>& partes : formas->second)
                if (i + partes.size() < linha.size() &&
                    std::equal(partes.begin(), partes.end(), linha.begin() + qsizetype(i) + 1))
                    return true;
        }
        return false;
    }

    quint32 InicioDoGlifo(int g) const {
        // The short form stores half the offset, hence the doubling. g may equal glifos, as loca
        // has that extra entry, which lets callers use g + 1 as the end of a glyph.
        return S16(head, 50) == 1 ? U32(loca, 4 * g) : 2u * U16(loca, 2 * g);
    }

    // The font file with only the glyphs used (and the parts of composite glyphs): the
    // other glyphs are left empty, so the glyph numbers stay those of the font.
    QByteArray Reduzida() const {
        // Glyph 0 is kept because a TrueType font needs its missing-glyph shape. The set also
        // serves as the visited list, so composites that refer to each other cannot loop forever.
        std::set<quint16> mantidos{0};
        std::vector<quint16> pendentes;
        for (const auto& [g, c] : usados)
            if (mantidos.insert(g).second)
                pendentes.push_back(g);
        while (!pendentes.empty()) {
            const quint16 g = pendentes.back();
            pendentes.pop_back();
            const quint32 a = InicioDoGlifo(g),
                          b = std::min<quint32>(InicioDoGlifo(g + 1), quint32(glyf.size()));
            // After the 10-byte header, a negative contour count marks a composite; simple and
            // empty glyphs bring in no others.
            if (b < a + 10 || S16(glyf, a) >= 0)
                continue;
            for (quint32 o = a + 10; o + 4 <= b;) {
                const quint16 bandeiras = U16(glyf, o);
                const quint16 parte = U16(glyf, o + 2);
                if (parte < glifos && mantidos.insert(parte).second)
                    pendentes.push_back(parte);
                // A component takes 4 bytes for flags and glyph, then 4 or 2 for its arguments,
                // then 2, 4 or 8 for a scale. With word arguments (1) and a single scale (8) the
                // next one starts 4 + 4 + 2 = 10 bytes on.
                o += 4 + ((bandeiras & 1) ? 4 : 2);
                if (bandeiras & 8)
                    o += 2;
                else if (bandeiras & 0x40)
                    o += 4;
                else if (bandeiras & 0x80)
                    o += 8;
                // Bit 0x20 announces another component; without it, what follows is instructions.
                if (!(bandeiras & 0x20))
                    break;
            }
        }
        QByteArray novoGlyf, novaLoca;
        // A dropped glyph gets the same offset as its successor, which means length zero. If glyph
        // 0 takes 40 bytes and glyph 1 is dropped, the table begins 0, 40, 40.
        for (int g = 0; g < glifos; ++g) {
            Poe32(novaLoca, quint32(novoGlyf.size()));
            if (!mantidos.count(quint16(g)))
                continue;
            const quint32 a = InicioDoGlifo(g),
                          b = std::min<quint32>(InicioDoGlifo(g + 1), quint32(glyf.size()));
            if (b > a)
                novoGlyf.append(glyf.constData() + a, b - a);
            while (novoGlyf.size() % 4)
                novoGlyf.append('\0');
        }
        Poe32(novaLoca, quint32(novoGlyf.size()));
        QByteArray novoHead = head;
        novoHead[50] = 0;
        novoHead[51] = 1; // long offsets
        // The checksum of head is defined with this adjustment field at zero, and the value copied
        // from the source font belongs to other contents.
        std::fill(novoHead.begin() + 8, novoHead.begin() + 12, '\0');

        // The map keeps the tags in ascending byte order, as the table directory requires.
        std::map<QByteArray, QByteArray> tabelas{{"head", novoHead}, {"hhea", hhea},     {"hmtx", hmtx},
                                                 {"maxp", maxp},     {"loca", novaLoca}, {"glyf", novoGlyf}};
        // Hinting programs, character map and system metrics are copied when the font has them and
        // left out otherwise.
        for (const char* opcional : {"cvt ", "fpgm", "prep", "cmap", "OS/2"}) {
            const QByteArray t = bruta.fontTable(opcional);
            if (!t.isEmpty())
                tabelas.emplace(QByteArray(opcional), t);
        }
        const int n = int(tabelas.size());
        int potencia = 1, expoente = 0;
        // Largest power of two not above the table count, for the directory's search fields: 9
        // tables give 8 and exponent 3, so the three fields become 128, 3 and 16.
        while (potencia * 2 <= n) {
            potencia *= 2;
            ++expoente;
        }
        QByteArray arquivo;
        Poe32(arquivo, 0x00010000);
        Poe16(arquivo, quint16(n));
        Poe16(arquivo, quint16(potencia * 16));
        Poe16(arquivo, quint16(expoente));
        Poe16(arquivo, quint16(n * 16 - potencia * 16));
        quint32 deslocamento = quint32(12 + 16 * n);
        QByteArray dados;
        for (const auto& [etiqueta, tabela] : tabelas) {
            QByteArray t = tabela;
            // Checksum and next offset use the padded table, while the directory records the
            // length without padding.
            while (t.size() % 4)
                t.append('\0');
            quint32 soma = 0;
            for (qsizetype i = 0; i < t.size(); i += 4)
                soma += U32(t, i);
            arquivo.append(etiqueta.left(4));
            Poe32(arquivo, soma);
            Poe32(arquivo, deslocamento);
            Poe32(arquivo, quint32(tabela.size()));
            deslocamento += quint32(t.size());
            dados += t;
        }
        return arquivo + dados;
    }

    // The PostScript name from the font's naming table; the family name otherwise.
    QByteArray NomePostScript() const {
        // Scans the records until one gives a usable name; the string offsets count from the
        // storage area at inicio, not from the start of the table.
        const QByteArray nomes = bruta.fontTable("name");
        const int registros = U16(nomes, 2), inicio = U16(nomes, 4);
        QByteArray nome;
        for (int i = 0; i < registros && nome.isEmpty(); ++i) {
            const qsizetype r = 6 + 12 * i;
            if (U16(nomes, r + 6) != 6)
                continue;
            const int plataforma = U16(nomes, r), tamanho = U16(nomes, r + 8);
            const qsizetype o = inicio + U16(nomes, r + 10);
            if (o + tamanho > nomes.size())
                continue;
            // Platform 1 stores one byte per character. Platforms 0 and 3 store UTF-16, from which
            // the ASCII characters are kept.
            if (plataforma == 1)
                nome = nomes.mid(o, tamanho);
            else if (plataforma == 3 || plataforma == 0)
                for (int k = 0; k + 1 < tamanho; k += 2)
                    if (const quint16 c = U16(nomes, o + k); c < 0x80)
                        nome.append(char(c));
        }
        if (nome.isEmpty())
            nome = (bruta.familyName() + QLatin1Char('-') + bruta.styleName()).toLatin1();
        // Spaces, slashes and brackets would end or break a PDF name, so the name is cut down to
        // characters that need no escape.
        QByteArray limpo;
        for (const char c : nome)
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                c == '_')
                limpo.append(c);
        return limpo.isEmpty() ? QByteArray("Fonte") : limpo;
    }
};

// An unset colour passes as opaque, because callers check separately whether there is something to
// draw. Translucent colours are refused: the writer emits no transparency state.
bool Opaca(const QColor& c) {
    return !c.isValid() || c.alpha() == 255;
}
} // namespace

// State of one output file: the object offsets, the fonts shared by the pages, and buffers reused
// from page to page and line to line.
struct TEscritorPdf::TDados {
    QFile arquivo;
    QString titulo;
    // Cleared by the first failed open or write and not set again, so later writes are skipped and
    // Termina reports the failure.
    bool ok = true;
    bool recusou = false;
    bool terminou = false;
    // Indexed by object number. Entry 0 is the head of the free list, and -1 marks a number
    // reserved but not written yet.
    std::vector<qint64> deslocamentos{0};
    std::vector<int> paginas;
    std::vector<std::unique_ptr<TFontePdf>> fontes;
    QHash<QString, int> fonteDaFace; // family, style, weight and slant -> index in fontes
    // The last font asked for, since neighbouring texts often share one; it saves building a
    // QRawFont for each item.
    QFont ultimaFonte;
    int ultimaFontePdf = -1;
    std::vector<QPointF> origens;
    QByteArray conteudo;

    // These numbers are also written literally as 1 0 R, 2 0 R and 3 0 R in the page, catalogue
    // and trailer texts, so both places must agree.
    static constexpr int kCatalogo = 1, kPaginas = 2, kInformacoes = 3;

    // Gives out a number before the object exists, so objects can refer to others that are written
    // later.
    int Reserva() {
        deslocamentos.push_back(-1);
        return int(deslocamentos.size()) - 1;
    }
    void Escreve(const QByteArray& b) {
        if (ok && arquivo.write(b) != b.size())
            ok = false;
    }
    void Objeto(int n, const QByteArray& corpo) {
        // Taken just before writing, because the cross-reference table needs the exact byte where
        // the object starts.
        deslocamentos[size_t(n)] = arquivo.pos();
        Escreve(QByteArray::number(n) + " 0 obj\n" + corpo + "\nendobj\n");
    }
    void Fluxo(int n, const QByteArray& dados, const QByteArray& extra = {}) {
        const QByteArray z = qCompress(dados);
        const QByteArrayView comprimido(z.constData() + 4, z.size() - 4); // without qCompress's length
        deslocamentos[size_t(n)] = arquivo.pos();
        Escreve(QByteArray::number(n) + " 0 obj\n<< /Length " + QByteArray::number(comprimido.size()) +
                " /Filter /FlateDecode" + extra + " >>\nstream\n");
        Escreve(comprimido.toByteArray());
        Escreve("\nendstream\nendobj\n");
    }

    // The embedded font of a painter font; -1 when the font engine would draw it
    // differently (a synthesised style, outlines other than TrueType).
    int FontePdf(const QFont& fonte) {
        if (ultimaFontePdf >= 0 && fonte == ultimaFonte)
            return ultimaFontePdf;
        // fromFont gives the face really found. Asking for bold and getting a lighter weight, or
        // for italic and getting an upright face, means the style would be synthesised, which the
        // embedded outlines cannot show.
        const QRawFont bruta = QRawFont::fromFont(fonte);
        int indice = -1;
        if (bruta.isValid() && !fonte.underline() && !fonte.strikeOut() && !fonte.overline() &&
            !(fonte.bold() && bruta.weight() < QFont::DemiBold) &&
            !(fonte.italic() && bruta.style() == QFont::StyleNormal)) {
            // The size is left out of the key, so one embedded font serves all sizes of a face.
            const QString face = bruta.familyName() + QLatin1Char('|') + bruta.styleName() +
                                 QLatin1Char('|') + QString::number(bruta.weight()) + QLatin1Char('|') +
                                 QString::number(int(bruta.style()));
            indice = fonteDaFace.value(face, -1);
            if (indice < 0) {
                auto f = std::make_unique<TFontePdf>();
                if (f->Carrega(bruta)) {
                    f->numero = int(fontes.size()) + 1;
                    fontes.push_back(std::move(f));
                    indice = int(fontes.size()) - 1;
                    fonteDaFace.insert(face, indice);
                }
            }
        }
        ultimaFonte = fonte;
        ultimaFontePdf = indice;
        return indice;
    }

    // Glyphs of the line being written: filled by Desenha, and replaced by LinhaModelada when the
    // shaper changes them.
    std::vector<quint16> glifos;

    bool LinhaModelada(TFontePdf& f, const QFont& fonte, const QString& linha);
    void Termina();
    bool Desenha(const TPaginaGerada& pagina, std::set<int>& usadas);
};

namespace {
// Graphics state already set in a page's content, so that only changes are written.
struct TEstadoPdf {
    // Black is the initial colour of a PDF page for fills and strokes, so black needs no operator
    // at first. The -1 values match no real width, font or size and force the first write.
    QColor preenchimento = Qt::black, traco = Qt::black;
    double espessura = -1;
    int fonte = -1;
    double tamanho = -1;

    static void Cor(QByteArray& b, const QColor& c, const char* operador) {
        Numero(b, c.redF(), 4);
        Numero(b, c.greenF(), 4);
        Numero(b, c.blueF(), 4);
        b.append(operador).append('\n');
    }
    void Preenchimento(QByteArray& b, const QColor& c) {
        // rgb() ignores alpha, which is enough here because Desenha refuses translucent colours
        // before calling.
        if (c.rgb() != preenchimento.rgb()) {
            preenchimento = c;
            Cor(b, c, "rg");
        }
    }
    void Traco(QByteArray& b, const QColor& c, double mm) {
        if (c.rgb() != traco.rgb()) {
            traco = c;
            Cor(b, c, "RG");
        }
        if (mm != espessura) {
            espessura = mm;
            Numero(b, mm, 4);
            b.append("w\n");
        }
    }
};

// Leaves the path unpainted; the caller adds the operator that fills or strokes it.
void Retangulo(QByteArray& b, const QRectF& r) {
    Numero(b, r.x());
    Numero(b, r.y());
    Numero(b, r.width());
    Numero(b, r.height());
    b.append("re ");
}

void Segmento(QByteArray& b, QPointF a, QPointF c) {
    Numero(b, a.x());
    Numero(b, a.y());
    b.append("m ");
    Numero(b, c.x());
    Numero(b, c.y());
    b.append("l S\n");
}
} // namespace

// The page's content, as the painter draws it (DesenhaPagina); false, with nothing
// written, when the page holds something drawn only by the painter.
bool TEscritorPdf::TDados::Desenha(const TPaginaGerada& pagina, std::set<int>& usadas) {
    QByteArray& b = conteudo;
    b.clear();
    const QRectF pontos = LayoutDaPagina(pagina.tamanho).fullRectPoints();
    // The matrix turns millimetres counted down from the top into points counted up from the
    // bottom. On a page 842 points high, y = 10 mm lands at 842 - 28.35 = 813.65.
    Numero(b, kPontosPorMm, 9);
    b.append("0 0 ");
    Numero(b, -kPontosPorMm, 9);
    b.append("0 ");
    Numero(b, pontos.height());
    // Projecting square caps and bevel joins, the defaults of a QPen.
    b.append("cm\n2 J 2 j\n");
    // Starts afresh for each page, as each PDF page begins with the default graphics state.
    TEstadoPdf estado;
    for (const TItemGerado& item : pagina.itens) {
        const QRectF& r = item.retangulo;
        switch (item.tipo) {
        case TTipoDeItem::Texto: {
            if (!item.estilo)
                break;
            const TEstiloDeTexto& e = *item.estilo;
            // Background, borders and text go out in this order, since later marks cover earlier
            // ones.
            if (e.fundo.isValid()) {
                if (!Opaca(e.fundo))
                    return false;
                estado.Preenchimento(b, e.fundo);
                Retangulo(b, r);
                b.append("f\n");
            }
            // The indexes run left, top, right, bottom. Dot-matrix styles get no border lines.
            if (!e.matricial && (e.bordas[0] || e.bordas[1] || e.bordas[2] || e.bordas[3])) {
                const QColor cor = e.corDaBorda.isValid() ? e.corDaBorda : QColor(Qt::black);
                // A width of 0 would mean the thinnest line the output device can draw, so zero
                // and negative widths go to the painter.
                if (!Opaca(cor) || e.espessuraDaBorda <= 0)
                    return false;
                estado.Traco(b, cor, e.espessuraDaBorda);
                if (e.bordas[0])
                    Segmento(b, r.topLeft(), r.bottomLeft());
                if (e.bordas[1])
                    Segmento(b, r.topLeft(), r.topRight());
                if (e.bordas[2])
                    Segmento(b, r.topRight(), r.bottomRight());
                if (e.bordas[3])
                    Segmento(b, r.bottomLeft(), r.bottomRight());
            }
            if (item.linhas.isEmpty())
                break;
            if (!Opaca(e.cor))
                return false;
            // Also fills origens with the starting point of each line, so it has to run before the
            // loop that reads them.
            const QFont& fonte = PosicionaTexto(item, pagina, origens);
            const int indice = FontePdf(fonte);
            if (indice < 0)
                return false;
            TFontePdf& f = *fontes[size_t(indice)];
            // The PDF engine at 600 dpi draws glyphs at a whole number of device pixels.
            const double tamanho = std::round(fonte.pointSizeF() * 600 / 72) * 25.4 / 600;
            estado.Preenchimento(b, e.cor);
            b.append("BT\n");
            // Font and size outlive a text block, so Tf is repeated only on a change. The size is
            // in millimetres because the page matrix scales it: 10 pt is 83.33 device pixels,
            // rounded to 83, or 3.51367 mm.
            if (estado.fonte != f.numero || estado.tamanho != tamanho) {
                estado.fonte = f.numero;
                estado.tamanho = tamanho;
                b.append("/F").append(QByteArray::number(f.numero)).append(' ');
                Numero(b, tamanho, 5);
                b.append("Tf\n");
            }
            for (int i = 0; i < item.linhas.size(); ++i) {
                const QString& linha = item.linhas.at(i);
                if (linha.isEmpty())
                    continue;
                glifos.clear();
                for (const QChar c : linha) {
                    const int g = f.Glifo(c.unicode());
                    // One character the writer cannot draw refuses the page; skipping it would
                    // leave text silently missing.
                    if (g < 0)
                        return false;
                    glifos.push_back(quint16(g));
                }
                // The shaper is slow next to a table lookup, so it runs only for lines whose
                // glyphs a substitution might touch.
                if (f.Substituivel(glifos) && !LinhaModelada(f, fonte, linha))
                    return false;
                // The page matrix points y downwards, which would turn the letters upside down;
                // the -1 flips them back. Each Tm is absolute, so lines do not depend on the one
                // before.
                b.append("1 0 0 -1 ");
                Numero(b, origens[size_t(i)].x());
                Numero(b, origens[size_t(i)].y());
                b.append("Tm <");
                for (const quint16 g : glifos)
                    Hex4(b, g);
                b.append("> Tj\n");
            }
            b.append("ET\n");
            // Remembered so that Pagina can list the font among the page's resources.
            usadas.insert(indice);
            break;
        }
        case TTipoDeItem::Linha:
            if (!item.cor.isValid())
                break;
            if (!Opaca(item.cor) || item.espessura <= 0)
                return false;
            estado.Traco(b, item.cor, item.espessura);
            Segmento(b, r.topLeft(), r.bottomRight());
            break;
        case TTipoDeItem::Retangulo: {
            const bool contorno = item.cor.isValid(), fundo = item.fundo.isValid();
            // An outline needs a positive width; the width is ignored when there is only a fill.
            if (!Opaca(item.cor) || !Opaca(item.fundo) || (contorno && item.espessura <= 0))
                return false;
            if (!contorno && !fundo)
                break;
            if (contorno)
                estado.Traco(b, item.cor, item.espessura);
            if (fundo)
                estado.Preenchimento(b, item.fundo);
            Retangulo(b, r);
            // B fills and strokes, S strokes and f fills the rectangle left open by Retangulo.
            b.append(contorno && fundo ? "B\n" : contorno ? "S\n" : "f\n");
            break;
        }
        case TTipoDeItem::Figura:
            // A real picture hands the page to the painter, while an absent or null one draws
            // nothing in either case.
            if (item.imagem && !item.imagem->isNull())
                return false;
            break;
        }
    }
    return true;
}

// A line whose glyphs the font's substitutions may change goes through Qt's shaper, as
// the painter's would, for its glyphs (a ligature, an alternate form); their advances
// are the font's own widths, as for any other line.
bool TEscritorPdf::TDados::LinhaModelada(TFontePdf& f, const QFont& fonte, const QString& linha) {
    QTextLayout layout(linha, fonte);
    layout.beginLayout();
    const QTextLine l = layout.createLine();
    layout.endLayout();
    if (!l.isValid())
        return false;
    std::vector<quint16> moldados;
    for (const QGlyphRun& corrida : layout.glyphRuns()) {
        const QRawFont bruta = corrida.rawFont();
        // The shaper may borrow glyphs from another font, and their numbers would select unrelated
        // shapes in this one.
        if (bruta.familyName() != f.bruta.familyName() || bruta.styleName() != f.bruta.styleName())
            return false;
        for (const quint32 g : corrida.glyphIndexes()) {
            if (g == 0 || g >= quint32(f.glifos))
                return false;
            moldados.push_back(quint16(g));
        }
    }
    // The characters behind each shaped glyph, for text extraction: the shaped glyphs
    // follow the characters' own glyphs, one replacing one (an alternate) or a run of
    // them (a ligature).
    for (size_t j = 0, i = 0; j < moldados.size() && i < glifos.size(); ++j) {
        size_t fim = i + 1;
        // When glyphs differ, the run extends to the character glyph that matches the next shaped
        // one. For "office" shaped as o, ffi, c, e, the run starts at index 1 and stops at c,
        // index 4, so ffi stands for three characters.
        if (moldados[j] != glifos[i]) {
            while (fim < glifos.size() && !(j + 1 < moldados.size() && glifos[fim] == moldados[j + 1]))
                ++fim;
            // The last shaped glyph takes whatever characters remain.
            if (j + 1 == moldados.size())
                fim = glifos.size();
        }
        // Adds the shaped glyph to the subset; without this it would be missing from the embedded
        // font.
        f.usados.emplace(moldados[j], linha.at(qsizetype(i)).unicode());
        if (fim > i + 1)
            f.ligaduras.emplace(moldados[j], linha.mid(qsizetype(i), qsizetype(fim - i)));
        i = fim;
    }
    glifos = std::move(moldados);
    return true;
}

// Writes what had to wait for the last page: the fonts, whose glyph lists grow until then, then
// page tree, catalogue, information and cross-reference table. The table comes last because it
// needs the offsets of the others.
void TEscritorPdf::TDados::Termina() {
    for (const auto& fonte : fontes) {
        if (!fonte->objeto)
            continue;
        const TFontePdf& f = *fonte;
        const int cid = Reserva(), descritor = Reserva(), arquivoDaFonte = Reserva(), unicode = Reserva();
        // Six letters that mark a subset, different for each font of the file.
        QByteArray prefixo = "TSAAAA";
        // Writes the font number in base 26 into the last four letters, lowest digit last: font 1
        // gives TSAAAB and font 27 gives TSAABB.
        for (int n = f.numero, i = 5; n > 0 && i >= 2; n /= 26, --i)
            prefixo[i] = char('A' + n % 26);
        const QByteArray nome = prefixo + '+' + f.NomePostScript();
        const double k = 1000.0 / f.unidadesPorEm;
        Objeto(f.objeto, "<< /Type /Font /Subtype /Type0 /BaseFont /" + nome +
                             " /Encoding /Identity-H /DescendantFonts [" + QByteArray::number(cid) +
                             " 0 R] /ToUnicode " + QByteArray::number(unicode) + " 0 R >>");
        QByteArray larguras;
        // Not -1, because glyph 0 would then seem to continue a run that was never opened.
        int anterior = -2;
        for (const auto& [g, c] : f.usados) {
            // Consecutive glyphs share one list: widths 500 and 600 for glyphs 3 and 4 and 250 for
            // glyph 7 give 3 [500 600 ] 7 [250 ].
            if (g != anterior + 1) {
                if (anterior >= 0)
                    larguras.append("] ");
                larguras.append(QByteArray::number(g)).append(" [");
            }
            Numero(larguras, f.Largura(g));
            anterior = g;
        }
        if (anterior >= 0)
            larguras.append(']');
        // The identity mapping works because Reduzida keeps the font's glyph numbers, so the codes
        // in the page text select glyphs directly.
        Objeto(cid, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + nome +
                        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
                        " /FontDescriptor " +
                        QByteArray::number(descritor) + " 0 R /CIDToGIDMap /Identity /W [" + larguras +
                        "] >>");
        QByteArray caixa;
        // The bounding box fields of head: left, bottom, right and top, scaled to thousandths like
        // the widths.
        for (const int o : {36, 38, 40, 42})
            Numero(caixa, S16(f.head, o) * k);
        // Flag 32 marks a font with ordinary Latin characters; 96 adds the italic bit, 64.
        QByteArray descricao = "<< /Type /FontDescriptor /FontName /" + nome + " /Flags " +
                               QByteArray(f.bruta.style() == QFont::StyleNormal ? "32" : "96") +
                               " /FontBBox [" + caixa + "] /ItalicAngle 0 /Ascent ";
        Numero(descricao, S16(f.hhea, 4) * k);
        descricao.append("/Descent ");
        Numero(descricao, S16(f.hhea, 6) * k);
        descricao.append("/CapHeight ");
        Numero(descricao, S16(f.hhea, 4) * k);
        descricao.append("/StemV 80 /FontFile2 " + QByteArray::number(arquivoDaFonte) + " 0 R >>");
        Objeto(descritor, descricao);
        const QByteArray reduzida = f.Reduzida();
        // Length1 is the size of the font before compression, unlike the Length that Fluxo writes.
        Fluxo(arquivoDaFonte, reduzida, " /Length1 " + QByteArray::number(reduzida.size()));
        QByteArray mapa = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                          "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                          "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                          "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        std::vector<std::pair<quint16, char16_t>> pares(f.usados.begin(), f.usados.end());
        // A bfchar block may hold at most 100 entries, so 250 glyphs are written as 100, 100 and
        // 50.
        for (size_t i = 0; i < pares.size(); i += 100) {
            const size_t fim = std::min(pares.size(), i + 100);
            mapa.append(QByteArray::number(qulonglong(fim - i))).append(" beginbfchar\n");
            for (size_t j = i; j < fim; ++j) {
                mapa.append('<');
                Hex4(mapa, pares[j].first);
                mapa.append("> <");
                // A ligature maps to all its characters, so fi becomes 00660069 and searches for
                // the separate letters find it.
                if (const auto l = f.ligaduras.find(pares[j].first); l != f.ligaduras.end())
                    for (const QChar c : l->second)
                        Hex4(mapa, c.unicode());
                else
                    Hex4(mapa, pares[j].second);
                mapa.append(">\n");
            }
            mapa.append("endbfchar\n");
        }
        mapa.append("endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n");
        Fluxo(unicode, mapa);
    }
    QByteArray filhos;
    for (const int p : paginas)
        filhos.append(QByteArray::number(p)).append(" 0 R ");
    Objeto(kPaginas, "<< /Type /Pages /Kids [" + filhos + "] /Count " +
                         QByteArray::number(qulonglong(paginas.size())) + " >>");
    Objeto(kCatalogo, "<< /Type /Catalog /Pages 2 0 R >>");
    // Text in UTF-16 with its byte order mark, written in hex, so accents survive and brackets in
    // the title need no escape.
    QByteArray titulo = "<FEFF";
    for (const QChar c : this->titulo)
        Hex4(titulo, c.unicode());
    titulo.append('>');
    Objeto(kInformacoes,
           "<< /Title " + titulo + " /Creator (Tesora) /Producer (Tesora) /CreationDate (D:" +
               QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMddhhmmss")).toLatin1() +
               "Z) >>");
    // Read before the table is written, because startxref must point at its first byte.
    const qint64 tabela = arquivo.pos();
    QByteArray xref =
        "xref\n0 " + QByteArray::number(qulonglong(deslocamentos.size())) + "\n0000000000 65535 f \n";
    // Each entry must be exactly 20 bytes: ten digits plus the ten characters that follow.
    for (size_t i = 1; i < deslocamentos.size(); ++i)
        xref.append(QByteArray::number(std::max<qint64>(0, deslocamentos[i])).rightJustified(10, '0') +
                    " 00000 n \n");
    xref.append("trailer\n<< /Size " + QByteArray::number(qulonglong(deslocamentos.size())) +
                " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" + QByteArray::number(tabela) + "\n%%EOF\n");
    Escreve(xref);
}

// Reserves three numbers before any other, so that they match kCatalogo, kPaginas and
// kInformacoes. If the file does not open, ok stays false and the later calls write nothing.
TEscritorPdf::TEscritorPdf(const QString& arquivo, const QString& titulo) : d(std::make_unique<TDados>()) {
    d->titulo = titulo;
    d->arquivo.setFileName(arquivo);
    d->ok = d->arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate);
    for (int i = 0; i < 3; ++i)
        d->Reserva();
    // The four bytes above 127 in the comment tell transfer programs to treat the file as binary.
    d->Escreve("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

// Finishes a file the caller left open; after an explicit Termina the call only returns the
// earlier result.
TEscritorPdf::~TEscritorPdf() {
    Termina();
}

// Adds one page. After a refusal, a failed write or the end of the document the call is ignored.
void TEscritorPdf::Pagina(const TPaginaGerada& pagina) {
    if (d->recusou || d->terminou || !d->ok)
        return;
    std::set<int> usadas;
    // Nothing has been reserved or written for this page yet, so a refusal leaves no half-made
    // objects behind.
    if (!d->Desenha(pagina, usadas)) {
        d->recusou = true;
        return;
    }
    const int conteudo = d->Reserva(), objeto = d->Reserva();
    d->Fluxo(conteudo, d->conteudo);
    QByteArray fontes;
    for (const int i : usadas) {
        TFontePdf& f = *d->fontes[size_t(i)];
        // Only the number is needed now; the font object itself is written by TDados::Termina,
        // once its glyphs are known.
        if (!f.objeto)
            f.objeto = d->Reserva();
        fontes.append("/F" + QByteArray::number(f.numero) + ' ' + QByteArray::number(f.objeto) + " 0 R ");
    }
    const QRectF pontos = LayoutDaPagina(pagina.tamanho).fullRectPoints();
    QByteArray corpo = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    Numero(corpo, pontos.width());
    Numero(corpo, pontos.height());
    corpo.append("] /Resources << /ProcSet [/PDF /Text] /Font << " + fontes + ">> >> /Contents " +
                 QByteArray::number(conteudo) + " 0 R >>");
    d->Objeto(objeto, corpo);
    d->paginas.push_back(objeto);
}

// Completes and closes the file. True means that no page was refused and no write failed; on false
// the file on disk is not a usable document.
bool TEscritorPdf::Termina() {
    if (d->terminou)
        return d->ok && !d->recusou;
    d->terminou = true;
    if (!d->recusou && d->ok) {
        if (d->paginas.empty()) {
            // As a painter that ends without a page: one blank A4 page.
            TPaginaGerada branca;
            branca.tamanho = QSizeF(210, 297);
            // Pagina ignores calls once terminou is set, so the flag is lifted while the blank
            // page is added.
            d->terminou = false;
            Pagina(branca);
            d->terminou = true;
        }
        d->Termina();
    }
    d->arquivo.close();
    return d->ok && !d->recusou;
}

// Tells a refused page from a failed write, since Termina answers false for both.
bool TEscritorPdf::Recusou() const {
    return d->recusou;
}

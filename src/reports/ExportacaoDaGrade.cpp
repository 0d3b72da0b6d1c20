/*
 * Writes a grid of titles, rows and totals as HTML, spreadsheet XML, CSV or an Excel workbook. The
 * first three build the whole content in memory, take the totals row from LinhasComTotal and save
 * through GravaInteiro; the workbook goes through libxlsxwriter into a temporary file beside the
 * target and writes its totals itself. Amounts pass through TDinheiro and are rounded to two
 * decimals in all formats. Failures to write are thrown as TErro with the text made by
 * ErroDeGravacao, while PastaTemporaria answers with an empty text instead.
 */
#include "reports/ExportacaoDaGrade.h"

#include "common/Dinheiro.h"
#include "common/Erro.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QXmlStreamWriter>

#include <functional>

#include <xlsxwriter.h>

// Rows too short to have the column are skipped. Only the finished sum is rounded, so differences
// from rounding each row do not add up.
double TGradeExportada::Total(int coluna) const {
    TDinheiro soma;
    for (const QVariantList& l : linhas)
        if (coluna < l.size())
            soma += TDinheiro::DeVariant(l.at(coluna));
    return soma.Arredondado(2).ParaDouble();
}

namespace ExportacaoDaGrade {

namespace {

// Only builds the text; the caller throws it. Control characters are shown as "?" so that a name
// refused for having them can still be displayed. Both values go into one arg() call, so a "%1" or
// "%2" inside a file name is not taken for a placeholder.
QString ErroDeGravacao(const QString& arquivo, const QString& motivo) {
    QString visivel = QDir::toNativeSeparators(arquivo);
    for (QChar& c : visivel)
        if (c.unicode() < 0x20)
            c = QLatin1Char('?');
    return QStringLiteral("Erro: não foi possível gravar o arquivo %1 (%2). Nada foi gravado.").arg(visivel, motivo);
}

// A name with control characters would reach the system cut at the first of them and
// write another file than the one asked for.
void ConfereNome(const QString& arquivo) {
    // A path that ends in a separator has no file name and is refused too. The loop covers the
    // whole path, folders included.
    const QString nome = QFileInfo(arquivo).fileName();
    bool recusado = nome.isEmpty();
    for (const QChar c : arquivo)
        recusado = recusado || c.unicode() < 0x20;
    if (recusado)
        throw TErro(ErroDeGravacao(arquivo, QStringLiteral("o nome tem caracteres que o sistema de arquivos recusa")));
}

// Writes `conteudo` through a temporary file that replaces the target only when complete.
void GravaInteiro(const QString& arquivo, const QByteArray& conteudo) {
    ConfereNome(arquivo);
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        throw TErro(ErroDeGravacao(arquivo, f.errorString()));
    // A short write skips commit(), and QSaveFile then discards its temporary file and leaves an
    // existing target as it was.
    if (f.write(conteudo) != conteudo.size() || !f.commit())
        throw TErro(ErroDeGravacao(arquivo, f.errorString()));
}

bool EhData(const QVariant& v) {
    return v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime;
}

// The time of a QDateTime is dropped; the exports deal in whole days.
QDate DataDe(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

// Cell value with its totals row appended: the rows, then the caption and the totals.
QList<QVariantList> LinhasComTotal(const TGradeExportada& g) {
    // Works on a copy, so the grid of the caller gets no extra row. The result has at least one
    // row, and the totals are the last one, which GravaHtml counts on.
    QList<QVariantList> linhas = g.linhas;
    QVariantList total;
    // The first column holds the caption even if it is marked numeric. A column beyond the end of
    // `numericas` counts as text and stays empty in this row.
    for (int c = 0; c < g.colunas.size(); ++c)
        total << (c == 0 ? QVariant(g.rotuloDoTotal) : g.numericas.value(c) ? QVariant(g.Total(c)) : QVariant());
    linhas << total;
    return linhas;
}

} // namespace

QString TextoDaCelula(const QVariant& valor, bool numerica) {
    if (numerica) {
        // A missing amount gives an empty cell and not a formatted zero.
        if (!valor.isValid() || valor.isNull())
            return QString();
        return TDinheiro::DeVariant(valor).Formatado(2);
    }
    if (EhData(valor)) {
        const QDate d = DataDe(valor);
        // An invalid date also gives an empty text.
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    }
    return valor.toString();
}

// Titles, headings and cell texts are escaped before they enter the page, since a "<" or "&" in
// the data would otherwise be read as markup.
void GravaHtml(const TGradeExportada& g, const QString& arquivo) {
    QString h;
    h += QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"UTF-8\">\n<title>") +
         g.titulo.toHtmlEscaped() +
         QStringLiteral("</title>\n<style>table{border-collapse:collapse;font-family:sans-serif;font-size:10pt}"
                        "th,td{border:1px solid #999;padding:2px 6px}th{background:#dfe8df}"
                        "td.n{text-align:right}tr.total td{font-weight:bold}.neg{color:#c00000}</style>\n"
                        "</head>\n<body>\n<h3>") +
         g.titulo.toHtmlEscaped() + QStringLiteral("</h3>\n<table>\n<tr>");
    for (const QString& c : g.colunas)
        h += QStringLiteral("<th>") + c.toHtmlEscaped() + QStringLiteral("</th>");
    h += QStringLiteral("</tr>\n");
    const QList<QVariantList> linhas = LinhasComTotal(g);
    for (int l = 0; l < linhas.size(); ++l) {
        h += l == linhas.size() - 1 ? QStringLiteral("<tr class=\"total\">") : QStringLiteral("<tr>");
        for (int c = 0; c < g.colunas.size(); ++c) {
            const bool n = g.numericas.value(c);
            // value() yields an empty cell when a row is shorter than the list of columns, so each
            // line of the table keeps the same number of cells.
            const QVariant v = linhas.at(l).value(c);
            // The sign is tested after rounding to two decimals, so the colour follows the cents
            // and not a smaller remainder.
            const bool negativo = n && TDinheiro::DeVariant(v).Arredondado(2).Negativo();
            h += n ? (negativo ? QStringLiteral("<td class=\"n neg\">") : QStringLiteral("<td class=\"n\">"))
                   : QStringLiteral("<td>");
            h += TextoDaCelula(v, n).toHtmlEscaped() + QStringLiteral("</td>");
        }
        h += QStringLiteral("</tr>\n");
    }
    h += QStringLiteral("</table>\n</body>\n</html>\n");
    GravaInteiro(arquivo, h.toUtf8());
}

void GravaXmlPlanilha(const TGradeExportada& g, const QString& arquivo) {
    QByteArray dados;
    QXmlStreamWriter x(&dados);
    x.setAutoFormatting(true);
    x.writeStartDocument();
    x.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    const QString ns = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    x.writeDefaultNamespace(ns);
    // The same namespace is declared twice on purpose: elements use the default form, but in XML
    // an attribute without a prefix belongs to no namespace, so attributes such as ss:Type need
    // the prefix.
    x.writeNamespace(ns, QStringLiteral("ss"));
    x.writeStartElement(ns, QStringLiteral("Workbook"));
    x.writeStartElement(ns, QStringLiteral("Styles"));
    // Wraps one Style element around what `corpo` writes. The identifiers given here are the ones
    // the cells refer to through StyleID, so a renamed style has to be renamed in both places.
    const auto estilo = [&](const QString& id, const std::function<void()>& corpo) {
        x.writeStartElement(ns, QStringLiteral("Style"));
        x.writeAttribute(ns, QStringLiteral("ID"), id);
        corpo();
        x.writeEndElement();
    };
    estilo(QStringLiteral("cabecalho"), [&] {
        // Attributes written right after writeEmptyElement still belong to that element, so no
        // closing call follows.
        x.writeEmptyElement(ns, QStringLiteral("Font"));
        x.writeAttribute(ns, QStringLiteral("Bold"), QStringLiteral("1"));
    });
    estilo(QStringLiteral("dinheiro"), [&] {
        x.writeEmptyElement(ns, QStringLiteral("NumberFormat"));
        x.writeAttribute(ns, QStringLiteral("Format"), QStringLiteral("#,##0.00;[Red]\\-#,##0.00"));
    });
    estilo(QStringLiteral("data"), [&] {
        x.writeEmptyElement(ns, QStringLiteral("NumberFormat"));
        x.writeAttribute(ns, QStringLiteral("Format"), QStringLiteral("dd/mm/yyyy"));
    });
    x.writeEndElement(); // Styles
    x.writeStartElement(ns, QStringLiteral("Worksheet"));
    x.writeAttribute(ns, QStringLiteral("Name"), g.titulo.left(31));
    x.writeStartElement(ns, QStringLiteral("Table"));
    // An empty style leaves the StyleID attribute out. The attributes must be written before the
    // content of their element, which fixes the order of these calls.
    const auto celula = [&](const QString& tipo, const QString& texto, const QString& estiloDaCelula) {
        x.writeStartElement(ns, QStringLiteral("Cell"));
        if (!estiloDaCelula.isEmpty())
            x.writeAttribute(ns, QStringLiteral("StyleID"), estiloDaCelula);
        x.writeStartElement(ns, QStringLiteral("Data"));
        x.writeAttribute(ns, QStringLiteral("Type"), tipo);
        x.writeCharacters(texto);
        x.writeEndElement();
        x.writeEndElement();
    };
    x.writeStartElement(ns, QStringLiteral("Row"));
    for (const QString& c : g.colunas)
        celula(QStringLiteral("String"), c, QStringLiteral("cabecalho"));
    x.writeEndElement();
    for (const QVariantList& l : LinhasComTotal(g)) {
        x.writeStartElement(ns, QStringLiteral("Row"));
        for (int c = 0; c < g.colunas.size(); ++c) {
            const QVariant v = l.value(c);
            // The number is written with a decimal point and no thousands mark, as "1234.50",
            // whatever the locale; the "dinheiro" style decides how it is displayed. An empty
            // amount falls to the last branch and becomes an empty text cell.
            if (g.numericas.value(c) && v.isValid() && !v.isNull())
                celula(QStringLiteral("Number"), QString::number(TDinheiro::DeVariant(v).Arredondado(2).ParaDouble(), 'f', 2),
                       QStringLiteral("dinheiro"));
            else if (EhData(v) && DataDe(v).isValid())
                celula(QStringLiteral("DateTime"), DataDe(v).toString(Qt::ISODate) + QStringLiteral("T00:00:00.000"),
                       QStringLiteral("data"));
            else
                celula(QStringLiteral("String"), TextoDaCelula(v, false), QString());
        }
        x.writeEndElement();
    }
    x.writeEndElement(); // Table
    x.writeEndElement(); // Worksheet
    x.writeEndElement(); // Workbook
    x.writeEndDocument();
    GravaInteiro(arquivo, dados);
}

void GravaCsv(const TGradeExportada& g, const QString& arquivo) {
    // Quotes a field only when it holds the separator, a quote or a line break, and doubles the
    // quotes inside: a;b"c becomes "a;b""c". The parameter is a copy, so the replacement does not
    // touch the grid.
    const auto campo = [](QString t) {
        if (t.contains(QLatin1Char(';')) || t.contains(QLatin1Char('"')) || t.contains(QLatin1Char('\n')))
            t = QLatin1Char('"') + t.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        return t;
    };
    QString s;
    QStringList cabecalho;
    for (const QString& c : g.colunas)
        cabecalho << campo(c);
    s += cabecalho.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    for (const QVariantList& l : LinhasComTotal(g)) {
        QStringList campos;
        for (int c = 0; c < g.colunas.size(); ++c) {
            const QVariant v = l.value(c);
            // Amounts skip `campo`: they hold digits, a comma and perhaps a minus sign, and the
            // comma is no separator in this file.
            if (g.numericas.value(c) && v.isValid() && !v.isNull())
                // No thousands mark: spreadsheets read "1234,56" as a number.
                campos << QString::number(TDinheiro::DeVariant(v).Arredondado(2).ParaDouble(), 'f', 2)
                              .replace(QLatin1Char('.'), QLatin1Char(','));
            else
                campos << campo(TextoDaCelula(v, false));
        }
        s += campos.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    }
    // The byte-order mark makes spreadsheet programs read the file as UTF-8.
    GravaInteiro(arquivo, QByteArray("\xEF\xBB\xBF") + s.toUtf8());
}

namespace {

// Sheet names: at most 31 characters, none of []:*?/\ , unique within the workbook.
QString NomeDaPlanilha(const QString& titulo, QStringList& usados) {
    QString nome = titulo;
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        nome.replace(c, QLatin1Char(' '));
    nome = nome.trimmed().left(31);
    if (nome.isEmpty())
        nome = QStringLiteral("Planilha");
    QString unico = nome;
    // The check ignores letter case because Excel treats "Contas" and "CONTAS" as the same sheet
    // name. A second "Contas" becomes "Contas 2"; a name of 31 characters is first cut to 29, so
    // that the blank and the digit fit the limit.
    for (int i = 2; usados.contains(unico, Qt::CaseInsensitive); ++i)
        unico = nome.left(31 - 1 - QString::number(i).size()) + QLatin1Char(' ') + QString::number(i);
    usados << unico;
    return unico;
}

// Turns a column index counted from zero into spreadsheet letters: 0 is A, 25 is Z, 26 is AA.
// There is no digit for zero in this numbering, hence the "- 1" in each step. For 27 the loop
// starts at 28, puts B in front, goes on with 1, puts A in front and ends with "AB".
QString LetraDaColuna(int coluna) {
    QString s;
    for (++coluna; coluna > 0; coluna = (coluna - 1) / 26)
        s.prepend(QChar(u'A' + (coluna - 1) % 26));
    return s;
}

} // namespace

void GravaXlsx(const TPastaDeTrabalho& pasta, const QString& arquivo) {
    ConfereNome(arquivo);
    const QFileInfo destino(arquivo);
    if (!destino.dir().exists())
        throw TErro(ErroDeGravacao(arquivo, QStringLiteral("a pasta não existe")));
    // A temporary file beside the target, renamed over it once the workbook is complete.
    QTemporaryFile temporario(destino.dir().filePath(QStringLiteral("XXXXXX.parcial")));
    if (!temporario.open())
        throw TErro(ErroDeGravacao(arquivo, temporario.errorString()));
    // libxlsxwriter takes the path as a char string, so it is converted to the encoding the system
    // uses for file names.
    const QByteArray caminho = QFile::encodeName(temporario.fileName());
    // Closing keeps the file and its reserved name on disk, where the library opens it again by
    // path. QTemporaryFile still removes it by that name when the function is left.
    temporario.close();

    lxw_workbook* livro = workbook_new(caminho.constData());
    if (!livro)
        throw TErro(ErroDeGravacao(arquivo, QStringLiteral("não foi possível criar a planilha")));
    lxw_format* negrito = workbook_add_format(livro);
    format_set_bold(negrito);
    // The same shade as the headings of GravaHtml. This format is also used for the caption of the
    // totals row.
    format_set_bg_color(negrito, 0xDFE8DF);
    lxw_format* dinheiro = workbook_add_format(livro);
    format_set_num_format(dinheiro, "[$R$-416] #,##0.00;[Red]-[$R$-416] #,##0.00");
    lxw_format* dinheiroTotal = workbook_add_format(livro);
    format_set_num_format(dinheiroTotal, "[$R$-416] #,##0.00;[Red]-[$R$-416] #,##0.00");
    format_set_bold(dinheiroTotal);
    lxw_format* data = workbook_add_format(livro);
    format_set_num_format(data, "dd/mm/yyyy");
    QStringList usados;
    for (const TGradeExportada& g : pasta) {
        const QByteArray nome = NomeDaPlanilha(g.titulo, usados).toUtf8();
        lxw_worksheet* folha = workbook_add_worksheet(livro, nome.constData());
        for (int c = 0; c < g.colunas.size(); ++c) {
            worksheet_write_string(folha, 0, lxw_col_t(c), g.colunas.at(c).toUtf8().constData(), negrito);
            // The first column is wider, and a null format leaves the cells of the column with
            // their default look.
            worksheet_set_column(folha, lxw_col_t(c), lxw_col_t(c), c == 0 ? 40 : 16, nullptr);
        }
        // Keeps the heading row in view while the data scrolls.
        worksheet_freeze_panes(folha, 1, 0);
        // Rows are counted from zero in libxlsxwriter and row 0 holds the headings.
        int linha = 1;
        for (const QVariantList& l : g.linhas) {
            for (int c = 0; c < g.colunas.size(); ++c) {
                const QVariant v = l.value(c);
                // An empty value leaves the cell blank, so a missing amount is not shown as zero.
                if (!v.isValid() || v.isNull())
                    continue;
                if (g.numericas.value(c)) {
                    worksheet_write_number(folha, lxw_row_t(linha), lxw_col_t(c),
                                           TDinheiro::DeVariant(v).Arredondado(2).ParaDouble(), dinheiro);
                } else if (EhData(v) && DataDe(v).isValid()) {
                    const QDate d = DataDe(v);
                    // The time fields are zero, so the cell holds the day alone.
                    lxw_datetime dt{d.year(), d.month(), d.day(), 0, 0, 0};
                    worksheet_write_datetime(folha, lxw_row_t(linha), lxw_col_t(c), &dt, data);
                } else {
                    worksheet_write_string(folha, lxw_row_t(linha), lxw_col_t(c), v.toString().toUtf8().constData(),
                                           nullptr);
                }
            }
            ++linha;
        }
        // After the loop `linha` is the row just below the data: three rows take 1 to 3 and the
        // totals go to 4.
        worksheet_write_string(folha, lxw_row_t(linha), 0, g.rotuloDoTotal.toUtf8().constData(), negrito);
        // Starts at 1 because the caption occupies the first column.
        for (int c = 1; c < g.colunas.size(); ++c) {
            if (!g.numericas.value(c))
                continue;
            const QString letra = LetraDaColuna(c);
            const QByteArray formula = g.linhas.isEmpty()
                                           ? QByteArray("=0")
                                           : QStringLiteral("=SUM(%12:%1%2)").arg(letra).arg(linha).toUtf8();
            // The total is stored beside the formula as its result, so programs that do not
            // recalculate still have a figure to show.
            worksheet_write_formula_num(folha, lxw_row_t(linha), lxw_col_t(c), formula.constData(), dinheiroTotal,
                                        g.Total(c));
        }
    }
    // The library writes the file at this point, so a full disk or a similar failure shows up
    // here. The call also frees the workbook with its sheets and formats; none of those pointers
    // may be used afterwards.
    const lxw_error erro = workbook_close(livro);
    if (erro != LXW_NO_ERROR) {
        QFile::remove(temporario.fileName());
        throw TErro(ErroDeGravacao(arquivo, QString::fromUtf8(lxw_strerror(erro))));
    }
    // QFile::rename does not overwrite an existing file, so the old target has to be removed
    // first. This waits until the new workbook is complete on disk.
    if (QFile::exists(arquivo) && !QFile::remove(arquivo)) {
        QFile::remove(temporario.fileName());
        throw TErro(ErroDeGravacao(arquivo, QStringLiteral("o arquivo existente não pôde ser substituído")));
    }
    if (!QFile::rename(temporario.fileName(), arquivo)) {
        QFile::remove(temporario.fileName());
        throw TErro(ErroDeGravacao(arquivo, QStringLiteral("o nome do arquivo foi recusado")));
    }
}

// Creates the folder when needed, with its parents, and returns its path. An empty data directory
// means the current one. The result is empty when the folder cannot be created or written to, so
// callers must test it before use.
QString PastaTemporaria(const QString& diretorioDeDados) {
    const QDir dados(diretorioDeDados.isEmpty() ? QDir::currentPath() : diretorioDeDados);
    const QString pasta = dados.filePath(QStringLiteral("Temp/KWL"));
    if (!QDir().mkpath(pasta))
        return QString();
    const QFileInfo info(pasta);
    return info.isDir() && info.isWritable() ? pasta : QString();
}

} // namespace ExportacaoDaGrade

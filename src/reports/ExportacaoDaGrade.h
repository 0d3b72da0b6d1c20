#pragma once
// Writing the rows of a summary grid to files an accountant opens elsewhere: HTML,
// spreadsheet XML (the XML format of spreadsheet programs), CSV with ";" between fields
// and "," as the decimal mark, and a real .xlsx workbook. Numbers stay numbers (two
// decimals), the header row is the grid's captions, the last row the column totals.
//
// Every writer goes through a temporary file that replaces the target only when the
// whole file was written: a refused folder or file name leaves nothing half-written and
// throws TErro with a message for the user.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct TGradeExportada {
    QString titulo;           // title line of the HTML page and name of the sheet
    QStringList colunas;      // captions
    QList<bool> numericas;    // per column: money (summed in the totals row)
    QList<QVariantList> linhas;
    QString rotuloDoTotal = QStringLiteral("Total Geral:"); // first cell of the totals row

    // Sum of a numeric column over the rows, to two decimals.
    double Total(int coluna) const;
};

// One sheet of a workbook.
using TPastaDeTrabalho = QList<TGradeExportada>;

namespace ExportacaoDaGrade {

void GravaHtml(const TGradeExportada& grade, const QString& arquivo);
void GravaXmlPlanilha(const TGradeExportada& grade, const QString& arquivo);
void GravaCsv(const TGradeExportada& grade, const QString& arquivo);
// One sheet per grid, frozen header row, money in the Brazilian currency format and the
// totals row as SUM formulas.
void GravaXlsx(const TPastaDeTrabalho& pasta, const QString& arquivo);

// "Temp/KWL" inside the data directory, created when missing; empty when it cannot be
// created or written.
QString PastaTemporaria(const QString& diretorioDeDados);

// A value as the grid shows it: money "1.234,56", dates dd/mm/yyyy, text as it is.
QString TextoDaCelula(const QVariant& valor, bool numerica);

} // namespace ExportacaoDaGrade

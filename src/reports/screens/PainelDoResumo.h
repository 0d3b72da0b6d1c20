#pragma once
// The page "Dados" of the month-by-month summaries: the summary grid (grouping by a
// dragged column header, footer totals painted red below zero except the "Total Geral:"
// caption), the list of the entries of the row clicked below it, and the buttons that
// write the grids to files ("Gravar &HTML", "Gravar &XML", "Gravar &Planilha", "Gravar
// &CSV"), each followed by the question "Abre o arquivo <nome> ?".

#include "reports/ExportacaoDaGrade.h"
#include "reports/screens/ModeloDoConjunto.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;
class QTableView;
class TGradeAgrupavel;

class TPainelDoResumo : public QWidget {
    Q_OBJECT
public:
    explicit TPainelDoResumo(QWidget* parent = nullptr);

    // "Resumo Receitas e Despesas": the revenue and expense view; otherwise the months.
    // `extras` are shown after the others (the previous year's comparison).
    void DefineVisao(bool receitasEDespesas, const QList<TColunaDoModelo>& extras = {});
    void DefineResumo(const TConjuntoDeDados& resumo);
    void DefineLancamentos(const TConjuntoDeDados& lancamentos, const QString& titulo);
    // Paints the footer totals (red below zero) after the rows changed.
    void PintaTotais();

    TGradeAgrupavel* mGrade = nullptr;
    TModeloDoConjunto* mModelo = nullptr;
    QLabel* mRotuloTotalGeral = nullptr;
    QLabel* mTituloDosLancamentos = nullptr;
    QTableView* mLancamentos = nullptr;
    TModeloDoConjunto* mModeloDosLancamentos = nullptr;
    QPushButton* mBotaoGravaHtml = nullptr;
    QPushButton* mBotaoGravaXml = nullptr;
    QPushButton* mBotaoGravaXlsx = nullptr;
    QPushButton* mBotaoGravaCsv = nullptr;

    // The save dialog: proposed file name and the filter ("HTML (*.HTML)|*.HTML"); answers
    // the chosen name or "" when cancelled. Tests replace it.
    std::function<QString(const QString& proposto, const QString& filtro)> EscolheArquivo;
    // Opens a written file with the system's program. Tests replace it.
    std::function<void(const QString& arquivo)> AbreArquivo;
    // Company code in the proposed file name.
    QString CodigoDaEmpresa;
    // Title of the exported grids.
    QString Titulo;
    // Extra grids written as further sheets of the workbook (the interactive screen's
    // monthly rows).
    std::function<TPastaDeTrabalho()> OutrasGrades;

signals:
    // A summary row was clicked or double-clicked (row of the flat model).
    void LinhaEscolhida(int linha);

private:
    void Grava(const QString& tipo);

    QStringList mTotais; // footer totals created so far
};

#pragma once
// The interactive month-by-month summaries ("Resumo Mes a Mes", "Resumo Receitas e
// Despesas" from the menu "Resumos Gerenciais Interativos"): the summary grid with
// grouping and footers, the charts of the monthly rows (columns by month per group, or
// per type after a row is clicked; revenue and expense by group in two pies), the
// entries of the row clicked, the change of their type ("Troca o Tipo dos
// Lançamentos"), the file exports, and the same period of the previous year side by
// side ("Compara com o Ano Anterior").

#include "reports/DadosDosResumos.h"
#include "ui/FormBasico.h"

#include "ui/ItensDoMenu.h"

class QChartView;
class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TCamposDoResumoMesAMes;
class TPainelDoResumo;

class TResumoMesAMesInterativo : public TFormBasico {
    Q_OBJECT

public:
    explicit TResumoMesAMesInterativo(const TItemDoMenu& item, QWidget* parent = nullptr);

    QTabWidget* mPaginas = nullptr;
    TCamposDoResumoMesAMes* mCampos = nullptr;
    QCheckBox* mComparaAnoAnterior = nullptr;
    QPushButton* mBotaoOk = nullptr;
    TPainelDoResumo* mDados = nullptr;
    QChartView* mGraficoMensal = nullptr;
    QChartView* mGraficoReceitas = nullptr;
    QChartView* mGraficoDespesas = nullptr;
    QPushButton* mBotaoTrocaTipo = nullptr;
    QFrame* mPainelTrocaTipo = nullptr;
    QLineEdit* mNovoTipo = nullptr;
    QPushButton* mBotaoOkTroca = nullptr;
    QPushButton* mBotaoCancelaTroca = nullptr;

    // The code whose entries are listed below the grid ("" before a click).
    QString CodigoDoFiltro() const { return mFiltro; }
    // Sums the charts show.
    const DadosDosResumos::TSomasDoGrafico& SomasDosGraficos() const { return mSomas; }

protected:
    void FormShow() override;

private:
    void Executa();
    void Atualiza();
    void EscolheLinha(int linha);
    void MontaGraficos(const QString& tipoInicial, const QString& tipoFinal, const QString& serie);
    void TrocaTipo();

    const TItemDoMenu mItem;
    const bool mReceitasEDespesas;
    QString mFiltro;
    DadosDosResumos::TSomasDoGrafico mSomas;
};

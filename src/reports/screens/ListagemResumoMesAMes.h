#pragma once
// The printed month-by-month summaries, in two forms chosen by the menu: "Resumo Mes a
// Mes" (the twelve months side by side) and "Resumo Receitas e Despesas" (revenue and
// expense per type). With "&Interativo" the summary fills the page "Dados" instead of
// the preview: the grid with its footer totals, the entries of the row clicked, and the
// file exports.

#include "reports/screens/FormRelatorio.h"

class QCheckBox;
class QTabWidget;
class TCamposDoResumoMesAMes;
class TPainelDoResumo;

class TListagemResumoMesAMes : public TFormRelatorio {
    Q_OBJECT

public:
    explicit TListagemResumoMesAMes(const TItemDoMenu& item, QWidget* parent = nullptr);

    bool ReceitasEDespesas() const { return mReceitasEDespesas; }

    QTabWidget* mPaginas = nullptr;
    TCamposDoResumoMesAMes* mCampos = nullptr;
    QCheckBox* mInterativo = nullptr;
    TPainelDoResumo* mDados = nullptr;

protected:
    void FormShow() override;
    std::unique_ptr<TRelatorio> Prepara() override;

private:
    void ListaLancamentos(int linha);

    const bool mReceitasEDespesas;
};

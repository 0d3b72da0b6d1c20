#pragma once
// The balance summary screen ("Resumo dos Saldos"): for a range of accounts and a
// period, one line per account with the balance before, the period's cheques,
// deposits, other payments and receipts, the balance at the end with its blocked and
// available parts, the overall balance and the limit; optionally followed by the
// balance details at the end date. The kind, order and listing options of the extract
// are kept hidden: the summary does not depend on them.

#include "reports/screens/FormRelatorio.h"

#include <QStringList>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

class TListagemDoResumoDosSaldos : public TFormRelatorio {
    Q_OBJECT

public:
    explicit TListagemDoResumoDosSaldos(const TItemDoMenu& item, QWidget* parent = nullptr);

    QLineEdit* mContaInicial = nullptr;
    QLineEdit* mContaFinal = nullptr;
    QDateEdit* mDataInicial = nullptr;
    QDateEdit* mDataFinal = nullptr;
    QLabel* mRotuloDepartamento = nullptr;
    QLineEdit* mDepartamento = nullptr;
    QCheckBox* mListaDetalheDosSaldos = nullptr;
    // Present but hidden.
    QRadioButton* mExtratoNormal = nullptr;
    QRadioButton* mExtratoConciliado = nullptr;
    QCheckBox* mApenasNaoConciliados = nullptr;
    QCheckBox* mListaDepositosBloqueados = nullptr;

protected:
    void FormShow() override;
    std::unique_ptr<TRelatorio> Prepara() override;

private:
    QStringList mContas; // every account code, in code order
};

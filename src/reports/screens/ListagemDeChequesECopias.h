#pragma once
// "Impressão de Cheques e Cópias pelo Histórico": reprints cheques, receipts and cheque
// copies of entries already in the cash book, chosen by account range, period, history
// range and department, in the order of the document date, the release date or the
// keying date. The documents come out marked as a second copy (mSegundaVia).

#include "reports/screens/FormRelatorio.h"

#include <QStringList>

class QDateEdit;
class QLabel;
class QLineEdit;
class QRadioButton;

class TListagemDeChequesECopias : public TFormRelatorio {
    Q_OBJECT

public:
    explicit TListagemDeChequesECopias(const TItemDoMenu& item, QWidget* parent = nullptr);

    QLineEdit* mContaInicial = nullptr;
    QLineEdit* mContaFinal = nullptr;
    QDateEdit* mDataInicial = nullptr;
    QDateEdit* mDataFinal = nullptr;
    QLineEdit* mHistoricoInicial = nullptr;
    QLineEdit* mHistoricoFinal = nullptr;
    QLabel* mRotuloDepartamento = nullptr;
    QLineEdit* mDepartamento = nullptr;
    QRadioButton* mOrdemData = nullptr;
    QRadioButton* mOrdemLiberacao = nullptr;
    QRadioButton* mOrdemDigitacao = nullptr;

    // Field exits (the controls call them; public for the tests).
    void SaiDaDataInicial();
    void SaiDoHistoricoInicial();
    void SaiDaContaInicial();
    void SaiDaContaFinal();

protected:
    void FormShow() override;
    std::unique_ptr<TRelatorio> Prepara() override;

private:
    QString ContaCadastrada(const QString& digitada) const;

    QStringList mContas; // every account code, in code order
};

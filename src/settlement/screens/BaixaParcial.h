#pragma once
// TBaixaParcial: the partial settlement dialog ("Baixa Parcial de Titulo"). It shows
// the remainder that a payment below the total due leaves (new due date, amount to
// post, new late interest per day, the remark of the settled part and the remark of
// the remainder) and hands it back on "&Ok". The payables and receivables dialogs
// (TBaixaPagarParcial, TBaixaReceberParcial) differ only in the interest label.

#include "settlement/BaixaDeTitulo.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TEditData;
class TEditValor;

class TBaixaParcial : public QDialog {
    Q_OBJECT
public:
    TBaixaParcial(TLado lado, const TRestanteDaBaixa& inicial, QWidget* parent = nullptr);

    // The remainder as typed.
    TRestanteDaBaixa Restante() const;

    TEditData* mNovoVencimento = nullptr;
    TEditValor* mValorALancar = nullptr;
    QLabel* mLabelMora = nullptr;
    TEditValor* mNovaMoraDiaria = nullptr;
    QLineEdit* mObservAnt = nullptr;
    QLineEdit* mNovaObservacao = nullptr;
    QPushButton* mBotaoOk = nullptr;
    QPushButton* mBotaoCancela = nullptr;

protected:
    // Enter goes from field to field as in the forms; on a button it presses it.
    void keyPressEvent(QKeyEvent* evento) override;
};

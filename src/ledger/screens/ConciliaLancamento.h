#pragma once
// TConciliaLancamento: marks the entry loaded in the entries module reconciled (or
// unmarks it) and sets its release and reconciliation dates. The balance never moves.

#include <QDialog>

class QDateEdit;
class QPushButton;
class TDMMovimento;

class TConciliaLancamento : public QDialog {
    Q_OBJECT
public:
    explicit TConciliaLancamento(TDMMovimento& movimento, QWidget* parent = nullptr);

    QDateEdit* mLiberacao = nullptr;
    QDateEdit* mConciliacao = nullptr;
    QPushButton* mBotaoOk = nullptr;
    QPushButton* mBotaoCancela = nullptr;

    void mBotaoOkClick();

private:
    TDMMovimento& mMovimento;
};

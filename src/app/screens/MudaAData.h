#pragma once
// Change of the working date ("Muda Data..." and the quick-access "Altera Data Atual"):
// shows DataDeTrabalho in a date field; "&Ok" makes the field's date the session's
// working date and closes, "&Cancela" and the close button close without change. The
// dialog is modal and frees itself when closed.

#include <QDialog>

class QDateEdit;
class QLabel;
class QPushButton;
class TmBotaoFechar;

class TMudaAData : public QDialog {
    Q_OBJECT

public:
    static inline const QString Titulo = QStringLiteral("Muda a Data Atual");
    // Pattern of the "Data Atual" label (day and month names in Portuguese).
    static inline const QString FormatoDaDataAtual = QStringLiteral("dddd, d mmmm, yyyy");

    explicit TMudaAData(QWidget* parent = nullptr);

    // Creates the dialog and shows it (modal, not waiting).
    static TMudaAData* Abre(QWidget* parent = nullptr);

    QDateEdit* mNovaData = nullptr;
    QLabel* mDataAtual = nullptr;
    QPushButton* mBotaoOk = nullptr;
    QPushButton* mBotaoCancela = nullptr;
    TmBotaoFechar* mBotaoFechar = nullptr;

public slots:
    void mBotaoOkClick();
    void mBotaoCancelaClick();
};

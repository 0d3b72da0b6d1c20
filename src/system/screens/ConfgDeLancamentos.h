#pragma once
// Entry settings ("Configura Lancamentos"): whether the entry screen keeps the account
// and the history code for the next entry, the four balance sign marks, and the screen
// to go to at start. "&Ok" copies them into the user configuration object and stores
// them (section "CONFIGURACAO"); the marks are stored as typed and cut to their widths
// when the configuration is read again.

#include "ui/FormBasico.h"

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TConfgDeLancamentos : public TFormBasico {
    Q_OBJECT

public:
    static inline const QString Titulo = QStringLiteral("Configurações de Lançamentos");
    static inline const QString Texto = QStringLiteral("Configurações dos lançamentos.");
    static inline const QString Explicacao = QStringLiteral(
        "Esta rotina permite alterar o formato de impressao dos saldos das\r\ncontas de DB e CR, "
        "para adaptar-se ao metodo de cada empresa.\r\n\r\nEx.  1,390.00 C         (1,390.00)     "
        "     -1,390.00");
    static inline const QString ChaveAoIniciar = QStringLiteral("AO INICIAR VA PARA");

    explicit TConfgDeLancamentos(QWidget* parent = nullptr);

    QCheckBox* mPermaneceConta = nullptr;
    QCheckBox* mPermaneceHistorico = nullptr;
    QLineEdit* mSinalCredito1 = nullptr;
    QLineEdit* mSinalCredito2 = nullptr;
    QLineEdit* mSinalDebito1 = nullptr;
    QLineEdit* mSinalDebito2 = nullptr;
    QRadioButton* mTelaPrincipal = nullptr;
    QRadioButton* mLancamentos = nullptr;
    QRadioButton* mRazaoAnalitico = nullptr;
    QPushButton* mBotaoOk = nullptr;
    QPushButton* mBotaoCancela = nullptr;

public slots:
    void mBotaoOkClick();

protected:
    void FormShow() override;

private:
    QButtonGroup* mAoIniciar = nullptr;
};

#pragma once
// General settings ("Configuracoes Gerais"): the font size of screens, dialogs and grids.
// "&Ok" stores it in the user's configuration (key "TAMANHO DA FONTE PADRAO"; an empty
// field or a size below 6 stores 10) together with the three menu look keys, reads the
// configuration again and closes; the new size applies to screens opened afterwards.

#include "ui/FormBasico.h"

class QCheckBox;
class QPushButton;
class QSpinBox;

class TConfgDoPrograma : public TFormBasico {
    Q_OBJECT

public:
    static inline const QString Titulo = QStringLiteral("Configurações Gerais");
    static inline const QString Texto =
        QStringLiteral("Configurações gerais do programa. Escolha o modelo de apresentacao e clique em Ok.");

    explicit TConfgDoPrograma(QWidget* parent = nullptr);

    // The text stored for the size field: "10" when empty or below 6, else the text.
    static QString TamanhoParaGravar(const QString& texto);

    QSpinBox* mTamanhoDaFonte = nullptr;
    // Menu look, kept as hidden ticked boxes: written, read by nobody.
    QCheckBox* mMenuFlat = nullptr;
    QCheckBox* mMenuGradienteAtivo = nullptr;
    QCheckBox* mMenuUsaCoresSistema = nullptr;
    QPushButton* mBotaoOk = nullptr;
    QPushButton* mBotaoCancela = nullptr;

public slots:
    void mBotaoOkClick();

protected:
    void FormShow() override;
};

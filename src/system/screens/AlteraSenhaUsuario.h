#pragma once
// Password change of the logged-in user: the old password, the new one and its
// confirmation. The rules are TAlteracaoDeSenha's; the window reads its fields, calls
// them and closes or stays as they answer.

#include "system/Usuarios.h"
#include "ui/FormBasico.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TAlteraSenhaUsuario : public TFormBasico {
    Q_OBJECT

public:
    explicit TAlteraSenhaUsuario(QWidget* parent = nullptr);

    QLineEdit* mUsuario = nullptr;
    QLineEdit* mSenhaAnterior = nullptr;
    QLineEdit* mNovaSenha = nullptr;
    QLineEdit* mConfirmacao = nullptr;
    QPushButton* mBotaoOk = nullptr;
    QPushButton* mBotaoCancela = nullptr;

public slots:
    void mBotaoOkClick();
    void mBotaoCancelaClick();

protected:
    void FormShow() override;

private:
    TAlteracaoDeSenha mAlteracao;
};

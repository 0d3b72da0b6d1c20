/*
 * Builds the password change window and passes what is typed to TAlteracaoDeSenha, which holds the
 * checks and shows their messages. Showing the window locates the session user and fills the name
 * field; the Ok button then hands over the three passwords as typed, and the answer decides
 * between closing and another try. Cancel closes without calling the rules.
 */
#include "system/screens/AlteraSenhaUsuario.h"

#include "common/Erro.h"
#include "common/Interacao.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLineEdit* CampoDeSenha(QWidget* pai, const QString& nome) {
    auto* campo = new QLineEdit(pai);
    campo->setObjectName(nome);
    campo->setEchoMode(QLineEdit::Password);
    return campo;
}
} // namespace

TAlteraSenhaUsuario::TAlteraSenhaUsuario(QWidget* parent) : TFormBasico(parent) {
    setObjectName(QStringLiteral("AlteraSenhaUsuario"));
    DefineCabecalho(QStringLiteral("Altera Senha"),
                    QStringLiteral("Digite o nome e a senha de trabalho para o usuário atual."));
    DefineMaximizada(false);
    DefineFechaComEsc(true);

    mUsuario = new QLineEdit(Corpo());
    mUsuario->setObjectName(QStringLiteral("mUsuario"));
    mUsuario->setReadOnly(true);
    // The name is only for display: without focus, neither a click nor the Tab key stops on it.
    mUsuario->setFocusPolicy(Qt::NoFocus);
    mSenhaAnterior = CampoDeSenha(Corpo(), QStringLiteral("mSenhaAnterior"));
    mNovaSenha = CampoDeSenha(Corpo(), QStringLiteral("mNovaSenha"));
    mConfirmacao = CampoDeSenha(Corpo(), QStringLiteral("mConfirmacao"));

    auto* campos = new QFormLayout;
    campos->addRow(QStringLiteral("Usuário:"), mUsuario);
    campos->addRow(QStringLiteral("Senha Anterior:"), mSenhaAnterior);
    campos->addRow(QStringLiteral("Nova Senha:"), mNovaSenha);
    campos->addRow(QStringLiteral("Confirmação da Senha:"), mConfirmacao);

    mBotaoOk = new QPushButton(QStringLiteral("&Ok"), Corpo());
    mBotaoOk->setObjectName(QStringLiteral("mBotaoOk"));
    connect(mBotaoOk, &QPushButton::clicked, this, &TAlteraSenhaUsuario::mBotaoOkClick);
    mBotaoCancela = new QPushButton(QStringLiteral("&Cancela"), Corpo());
    mBotaoCancela->setObjectName(QStringLiteral("mBotaoCancela"));
    connect(mBotaoCancela, &QPushButton::clicked, this, &TAlteraSenhaUsuario::mBotaoCancelaClick);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(mBotaoOk);
    botoes->addWidget(mBotaoCancela);

    // Created on the body, this layout becomes the owner of the two nested ones, which have no
    // parent until they are added.
    auto* coluna = new QVBoxLayout(Corpo());
    coluna->setContentsMargins(24, 16, 24, 16);
    coluna->addLayout(campos);
    coluna->addStretch(1);
    coluna->addLayout(botoes);

    setTabOrder(mSenhaAnterior, mNovaSenha);
    setTabOrder(mNovaSenha, mConfirmacao);
    setTabOrder(mConfirmacao, mBotaoOk);
    setTabOrder(mBotaoOk, mBotaoCancela);
    resize(520, 300);
}

void TAlteraSenhaUsuario::FormShow() {
    // Inicia has already shown its message when it fails, so the window just closes. Without this
    // test it would stay open with no user located.
    if (!mAlteracao.Inicia()) {
        Fecha();
        return;
    }
    mUsuario->setText(mAlteracao.Usuario());
    mSenhaAnterior->setFocus();
}

void TAlteraSenhaUsuario::mBotaoOkClick() {
    TAlteracaoDeSenha::TResposta resposta = TAlteracaoDeSenha::TResposta::Continua;
    try {
        resposta = mAlteracao.Ok(mSenhaAnterior->text(), mNovaSenha->text(), mConfirmacao->text());
    } catch (const TErro& e) {
        // The new password could not be stored: the window stays for another try.
        MostraMensagem(e.Mensagem());
        return;
    }
    // Fecha is the answer both for a stored password and for a wrong old one, so closing does not
    // mean the password was changed.
    if (resposta == TAlteracaoDeSenha::TResposta::Fecha) {
        Fecha();
        return;
    }
    // The answer Continua means the confirmation differs from the new password. Its text is
    // selected so that typing replaces it; the other fields keep theirs.
    mConfirmacao->setFocus();
    mConfirmacao->selectAll();
}

void TAlteraSenhaUsuario::mBotaoCancelaClick() {
    Fecha();
}

#pragma once
// The period release screen: password, period and (when the company uses them) the
// department; "&Ok" asks, checks the password, offers a backup of the company first,
// then releases account by account (TLiberacaoDoMovimento) with a progress bar and a
// "Cancelar" button that stops between accounts.

#include "ui/FormBasico.h"

#include <QStringList>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TCadastrosDaEmpresa;
class TClssCadEmpresa;
class TComboDeBusca;
class TDMMovimento;
class TEditData;

class TLiberacaoMovto : public TFormBasico {
    Q_OBJECT

public:
    static inline const QString MensagemNaoAbriu = QStringLiteral("Nao Consegui Abrir os Arquivos");
    static inline const QString PerguntaConfirma =
        QStringLiteral("A Liberação Apaga Lançamentos. Confirma a Operação ?");
    static inline const QString MensagemSenha = QStringLiteral("Erro: A Senha Não Confere !");
    static inline const QString MensagemConcluida = QStringLiteral("Operacao Concluída!");
    static inline const QString PerguntaCopia =
        QStringLiteral("Deseja fazer uma cópia de segurança da empresa antes da liberação ?");

    explicit TLiberacaoMovto(QWidget* parent = nullptr);
    TLiberacaoMovto(TDMMovimento& movimento, TCadastrosDaEmpresa& cadastros, const TClssCadEmpresa& empresa,
                    QWidget* parent = nullptr);

    TDMMovimento& Movimento;
    TCadastrosDaEmpresa& Cadastros;
    const TClssCadEmpresa& Empresa;

    QLineEdit* mSenha = nullptr;
    TEditData* mDataInicial = nullptr;
    TEditData* mDataFinal = nullptr;
    QLabel* mLabelDepartamento = nullptr;
    TComboDeBusca* mDepartamento = nullptr;
    QProgressBar* mProgresso = nullptr;
    QLabel* mContaAtual = nullptr;
    QPushButton* mBotaoOk = nullptr;
    QPushButton* mBotaoCancela = nullptr;
    QPushButton* mBotaoCancelar = nullptr; // stops the release between accounts

    // Folder where the backup offered before the release is written.
    QString DestinoDaCopia;

public slots:
    void mBotaoOkClick();
    void mBotaoCancelaClick();
    void mBotaoCancelarClick();

protected:
    void FormShow() override;
    bool PodeFechar() override;

private:
    bool AbreATabela();
    // The backup offered before the release; false when it was asked for and failed.
    bool OfereceCopia();
    void Libera();

    bool mLiberando = false;
    bool mCancelar = false;
};

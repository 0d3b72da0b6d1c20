#pragma once
// TBaixaDeContasLcto: the settlement form of one bill payable (TBaixaContasPagarLcto,
// "Baixa no Contas a Pagar") or receivable (TBaixaContasReceberLcto, "Edicao de
// Lançamento"). It shows the bill, takes the payment (date, account, cheque, history,
// nominal, amount, interest, discount, type or split, department, remarks), and on OK
// settles the bill and records the cash-book entry in one transaction over both
// databases (BaixaDeTitulo::Baixa), asking first whether a smaller payment is a partial
// settlement; then prints the cheque, its copy and endorsement (payables) or the
// receipt (receivables) from the templates, shows "Titulo Baixado!" and closes.
//
// The two sides share every rule; what differs (fields shown, the amount that the
// entry takes, the history composition, the remembered values) comes from the side.

#include "cheques/screens/CamposDoLancamento.h"
#include "settlement/BaixaDeTitulo.h"
#include "settlement/ClssTitulo.h"
#include "ui/FormBasico.h"

#include <QDate>
#include <QString>

#include <functional>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class TCadastrosDaEmpresa;
class TComboDeBusca;
class TDMMovimento;
class TDMMovimentoContas;
class TEditData;
class TEditValor;

// What the list screen carries from one settlement form to the next.
struct TValoresLembrados {
    QString Conta;
    QString CodigoHistorico;
    QDate Liberacao;
    QDate Data;
    bool CobrancaBancaria = false;
};

class TBaixaDeContasLcto : public TFormBasico {
    Q_OBJECT
public:
    TBaixaDeContasLcto(TDMMovimentoContas& contas, TDMMovimento& movimento, TCadastrosDaEmpresa& cadastros,
                       QWidget* parent = nullptr);
    ~TBaixaDeContasLcto() override;

    TDMMovimentoContas& Contas;
    TDMMovimento& Movimento;
    TCadastrosDaEmpresa& Cadastros;
    const TLado Lado;

    // Runs the split and partial settlement dialogs; by default QDialog::exec. Tests
    // drive the dialogs instead.
    std::function<int(QDialog&)> ExecutaDialogo;

    // Reads the bill the module is positioned on and fills every field.
    void Prepara();
    // The values remembered by the list screen (receivables).
    void AplicaLembrados(const TValoresLembrados& valores);
    TValoresLembrados Lembrados() const;
    const TClssTitulo& Titulo() const { return mTitulo; }
    // The answer to "Continua no titulo?" ("S"/"N"; empty when not asked).
    QString Continua() const { return mContinua; }
    // Whether the bill was settled (or, with "Não Baixar Título", the entry recorded).
    bool Gravou() const { return mGravou; }

    // --- actions (the controls call them; public for the tests) ----------------------
    void mBotaoOkClick();
    void SaiDaData();
    void MudaCobrancaBancaria();
    void SaiDoValorABaixar();
    void SaiDoValorPago();
    bool SaiDaConta();
    void SaiDoCheque();
    void SaiDoHistorico();
    // The history text composed from the code, the bill and the cheque; `avisa`: say
    // when the code is not registered.
    void CompoeHistorico(bool avisa);
    void SaiDoTipo();
    void mDivideClick();

    QLineEdit* mParte = nullptr; // "Fornecedor" / "Cliente"
    QLineEdit* mTipoDoc = nullptr;
    QLineEdit* mNumeroDoc = nullptr;
    QLineEdit* mVencimento = nullptr;
    QLineEdit* mAtraso = nullptr;
    QLineEdit* mValorAPagar = nullptr;
    TEditData* mData = nullptr;
    TEditValor* mValor = nullptr; // receivables: "Valor a Baixar"
    QCheckBox* mCobrancaBancaria = nullptr;
    TEditData* mLiberacao = nullptr;
    TComboDeBusca* mCodConta = nullptr;
    QLabel* mDescricaoConta = nullptr;
    QLineEdit* mNumeroDoCheque = nullptr;
    TComboDeBusca* mCodHistorico = nullptr;
    QLineEdit* mTextHistorico = nullptr;
    QComboBox* mDebCred = nullptr;
    QLineEdit* mNominal = nullptr;
    TEditValor* mValorPago = nullptr;
    TEditValor* mJuros = nullptr;
    TEditValor* mDescontoRecebido = nullptr;
    TComboDeBusca* mTipoLancamento = nullptr;
    QLabel* mLabelTipo = nullptr;
    QCheckBox* mDivide = nullptr;
    QLabel* mLabelDepartamento = nullptr;
    TComboDeBusca* mDepartamento = nullptr;
    QLineEdit* mObservacao = nullptr;
    QCheckBox* mNaoBaixaTitulo = nullptr;
    QLineEdit* mOberservacaoDoTitulo = nullptr;
    QCheckBox* mImprimeCheque = nullptr; // receivables: "Imprime Recibo"
    QComboBox* mModeloDoCheque = nullptr;
    QCheckBox* mImprimeCopia = nullptr;
    QComboBox* mModeloDaCopia = nullptr;
    QCheckBox* mImprimeEndosso = nullptr;
    QComboBox* mModeloDoEndosso = nullptr;
    QCheckBox* mVisualiza = nullptr;
    QPushButton* mBotaoOk = nullptr;
    QPushButton* mBotaoCancela = nullptr;

signals:
    // The form is closing, with the values the list remembers.
    void Terminou(const TValoresLembrados& valores);

protected:
    void FormShow() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void MontaTela();
    void Liga();
    void LigaCadastros();
    void PreparaModelos();
    // The form-to-record copy; returns the settlement as the fields hold it.
    TBaixa Copia();
    void MostraValores();
    void Foca(TErroDaBaixa::TCampo campo);

    TClssTitulo mTitulo;
    TCamposDoLancamento mCampos;
    QString mContinua;
    bool mAbriu = false;
    bool mProcessandoOk = false;
    bool mGravou = false;
    bool mAvisou = false;
    bool mNaConta = false; // a key was pressed in the account field
};

class TBaixaContasPagarLcto : public TBaixaDeContasLcto {
    Q_OBJECT
public:
    using TBaixaDeContasLcto::TBaixaDeContasLcto;
};

class TBaixaContasReceberLcto : public TBaixaDeContasLcto {
    Q_OBJECT
public:
    using TBaixaDeContasLcto::TBaixaDeContasLcto;
};

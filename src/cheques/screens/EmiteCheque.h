#pragma once
// TEmiteCheque: records a payment or a receipt in the cash book and prints its
// documents from templates. Two forms: cheques ("Lançamento e Impressão de Cheques":
// the cheque, its copy and the endorsement for the back) and receipts ("Lançamento e
// Impressão de Recibos": the receipt alone).
//
// "&Ok" checks the form, stores the entry with its type lines and its balance change
// in one transaction (the entries module), fills the single-entry data of the reports
// module and prints every ticked document in the order cheque or receipt, copy,
// endorsement; the number then advances. "&Desenha" records the same way and opens the
// designer on the cheque or receipt template. A refusal shows its message, records
// nothing and leaves the form as typed.

#include "cheques/screens/CamposDoLancamento.h"
#include "ledger/ClssMovtoDiario.h"
#include "ui/FormBasico.h"
#include "ui/ItensDoMenu.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class TCadastrosDaEmpresa;
class TComboDeBusca;
class TDMMovimento;
class TEditValor;

class TEmiteCheque : public TFormBasico {
    Q_OBJECT
public:
    enum class TForma { Cheques, Recibos };

    static inline const QString MensagemNaoAbriu = QStringLiteral("Nao Consegui Abrir os Arquivos");
    static inline const QString MensagemContaVazia = TCamposDoLancamento::MensagemContaVazia;
    static inline const QString MensagemHistoricoNaoCadastrado = QStringLiteral("Histórico Não Cadastrado!");
    static inline const QString MensagemSemImpressora =
        QStringLiteral("Erro: nenhuma impressora disponível. Marque \"Visualizar antes de imprimir\" ou instale "
                       "uma impressora. Nada foi lançado.");
    static QString MensagemModeloInexistente(const QString& caminho);

    TEmiteCheque(const TItemDoMenu& item, TForma forma, QWidget* parent = nullptr); // process-wide modules
    TEmiteCheque(const TItemDoMenu& item, TForma forma, TDMMovimento& movimento, TCadastrosDaEmpresa& cadastros,
                 QWidget* parent = nullptr);
    ~TEmiteCheque() override;

    TDMMovimento& Movimento;
    TCadastrosDaEmpresa& Cadastros;

    // Runs the split dialog; by default QDialog::exec. Tests drive the dialog instead.
    std::function<int(QDialog&)> ExecutaDialogo;
    // Whether a printer can take the documents when they are not previewed; by default
    // whether the system has one.
    std::function<bool()> ImpressoraDisponivel;

    TForma Forma() const { return mForma; }
    // The city of the chosen account (the documents take it from their data).
    QString Cidade() const { return mCidade; }
    // Identifier of the last entry recorded here (-1 before the first).
    qint64 UltimoLancamento() const { return mUltimoLancamento; }

    // --- actions (the controls call them; public for the tests) ---------------------
    void mBotaoOkClick();
    void mBotaoDesenhaClick();
    bool SaiDaConta();
    void SaiDoCodigoDoHistorico();
    void SaiDoNumero();
    void SaiDoTipo();
    void mDivideClick();

    QDateEdit* mData = nullptr;
    QDateEdit* mLiberacao = nullptr; // hidden: the document date
    TComboDeBusca* mCodConta = nullptr;
    QLabel* mDescricaoConta = nullptr;
    QLabel* mLabelNumero = nullptr;
    QLineEdit* mNumeroDoCheque = nullptr;
    QLabel* mUltimoNumero = nullptr;
    TComboDeBusca* CodigoHistoricoDBCombo = nullptr;
    QLineEdit* mTextHistorico = nullptr;
    TComboDeBusca* mNominal = nullptr;
    QComboBox* mEntradaSaida = nullptr;
    TComboDeBusca* mTipoLancamento = nullptr;
    QLabel* mLabelTipo = nullptr;
    QCheckBox* mDivide = nullptr;
    QLabel* mLabelDepartamento = nullptr;
    TComboDeBusca* mDepartamento = nullptr;
    QLineEdit* mObservacao = nullptr;
    TEditValor* mValor = nullptr;
    QCheckBox* mImprimeCheque = nullptr;
    QCheckBox* mImprimeCopiaDeCheque = nullptr;
    QCheckBox* mImprimeEndossoDoCheque = nullptr;
    QComboBox* mModeloDoCheque = nullptr;
    QComboBox* mModeloDaCopiaDeCheque = nullptr;
    QComboBox* mModeloEndossoDoCheque = nullptr;
    QCheckBox* mVisualizaCheque = nullptr;
    QPushButton* mBotaoOk = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* mBotaoDesenha = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void MontaTela();
    void Liga();
    void PreparaModelos();
    // Ok (documents) or Desenha (designer): records, prints, advances the number.
    void Executa(bool desenha);
    // Checks, records and fills the document data; false on a refusal.
    bool Lanca();
    bool Valida();
    void MostraUltimoNumero();
    QString HistoricoPadrao() const;
    QString DebCredPadrao() const;
    int LinhaDoHistorico() const;

    const TItemDoMenu mItem;
    const TForma mForma;
    std::unique_ptr<TClssMovtoDiario> mRegistro;
    TCamposDoLancamento mCampos;
    QString mCidade;
    qint64 mUltimoLancamento = -1;
    bool mAbriu = false;
    bool mProcessandoOk = false;
};

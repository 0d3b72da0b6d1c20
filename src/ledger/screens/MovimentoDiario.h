#pragma once
// TMovimentoDiario: the daily entry screen ("&Lançamentos"). The account bar on top,
// the entry form (entry mode) or the consultation panel (consultation mode), and the
// account view grid below with its running balance, footer sums and actions (Enter or
// double click edits, Space reconciles, F3 deletes, F5 searches).
//
// Every field exit copies the form into the entry record; "&Ok" checks the form in
// the order of RegrasDoLancamento::ValidaLancamento and stores the entry with its
// balance change in one step through the entries module.

#include "ledger/ClssMovtoDiario.h"
#include "ledger/RegrasDoLancamento.h"
#include "ui/FormBasico.h"

#include <QDate>
#include <QPointer>

#include <functional>
#include <memory>

class QCheckBox;
class QDateEdit;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStackedWidget;
class QTableView;
class TGraficoDoExtrato;
class TCadastrosDaEmpresa;
class TComboDeBusca;
class TEditValor;
class TDMMovimento;

class TMovimentoDiario : public TFormBasico {
    Q_OBJECT
public:
    static inline const QString ChaveAPartirDe = QStringLiteral("Tesora/mBrowseAPartirDe.Date");
    static inline const QString MensagemNaoAbriu = QStringLiteral("Nao Consegui Abrir os Arquivos");
    static inline const QString MensagemContaVazia =
        QStringLiteral("Erro: Campo Conta Nao Pode Estar Vazio!");
    static inline const QString MensagemContaNaoEncontrada = QStringLiteral("Conta não encontrada!");
    static inline const QString MensagemHistoricoNaoCadastrado = QStringLiteral("Histórico Não Cadastrado!");
    static inline const QString MensagemHistoricoVazio = QStringLiteral("Campo não pode ficar vazio!");
    static inline const QString PerguntaElimina = QStringLiteral("Elimina o Lançamento ?");
    static inline const QString PerguntaAbandona = QStringLiteral("Abandona o lançamento digitado ?");
    static inline const QString MensagemEliminado =
        QStringLiteral("Erro: registro foi eliminado por outro usuário!");
    static inline const QString MensagemSemLancamentos = QStringLiteral("Erro: Nao Achei Lançamentos!");
    static inline const QString MensagemNaoAchei = QStringLiteral("Nao achei lancamentos com estes dados");
    static inline const QString MensagemSemPermissao =
        QStringLiteral("Atencao: USUARIO NAO TEM PERMISSAO PARA ALTERAR INFORMACOES!");

    explicit TMovimentoDiario(QWidget* parent = nullptr); // on the process-wide modules
    TMovimentoDiario(TDMMovimento& movimento, TCadastrosDaEmpresa& cadastros, QWidget* parent = nullptr);
    ~TMovimentoDiario() override;

    TDMMovimento& Movimento;
    TCadastrosDaEmpresa& Cadastros;

    // Runs a modal dialog of the screen (split, editing, reconciliation); by default
    // QDialog::exec. Tests drive the dialog instead.
    std::function<int(QDialog&)> ExecutaDialogo;
    // Opens a register from its ".." button (accounts, histories, types), as the menu
    // does; empty: the buttons only focus their fields.
    std::function<void(const QString& idDoMenu)> AbreCadastro;
    // Whether the menu item `idDoMenu` has its screen; the "Opções" items whose screen is
    // missing stay disabled. Empty: none is available.
    std::function<bool(const QString& idDoMenu)> CadastroDisponivel;

    const TClssMovtoDiario& Registro() const { return *mRegistro; }
    bool ModoConsulta() const { return mModoConsulta; }
    QString Complemento() const { return mComplemento; }
    QString Natureza() const { return mNatureza; }

    // --- actions (the controls call them; public for the tests) ------------------
    void mBotaoOkClick();
    void SaiDaConta();
    void SaiDoCodigoDoHistorico();
    // After the history: to its text (cursor after the standard text) when it takes a
    // complement, else to the nominal.
    void AvancaDoHistorico();
    void SaiDoTipo();
    void SaiDaData();
    void SaiDoValor();
    bool SaiDoDepartamento();
    void mDivideClick();
    void RecarregaExtrato(); // reload with running balances, cursor on the last row
    void MostraSaldo();
    void Edita();
    void Concilia();
    void Elimina();
    bool Procura();
    void Filtra();
    void EntraEmConsulta();
    void VoltaALancar();
    void CopiaFormulario();
    // Escape in the entry form: a half-typed entry (amount, history text or split typed)
    // is cleared after "Abandona o lançamento digitado ?" is answered "S".
    void AbandonaLancamento();
    bool LancamentoIniciado() const;

    // Account bar
    TComboDeBusca* mCodConta = nullptr;
    TComboDeBusca* mDescricaoDB = nullptr;
    QPushButton* mBotaoCadastraConta = nullptr;
    // Entry form
    QWidget* mPainelLancamento = nullptr;
    QDateEdit* mData = nullptr;
    TComboDeBusca* CodigoHistoricoDBCombo = nullptr;
    QPushButton* mBotaoDBCadastraHistorico = nullptr;
    TComboDeBusca* mTextHistorico = nullptr;
    TComboDeBusca* mNominal = nullptr;
    TComboDeBusca* mTipoLancamento = nullptr;
    QLabel* mLabelTipo = nullptr;
    QCheckBox* mDivide = nullptr;
    QPushButton* mBotaoCadastraTipoLancamento = nullptr;
    TEditValor* mValor = nullptr;
    QDateEdit* mLiberacao = nullptr;
    QLineEdit* mObservacao = nullptr;
    QLabel* mLabelDepartamento = nullptr;
    TComboDeBusca* mDepartamento = nullptr;
    QPushButton* mBotaoOk = nullptr;
    QPushButton* mBotaoCancela = nullptr;
    QLabel* mLabelData = nullptr;
    // Consultation panel
    QWidget* mPainelConsulta = nullptr;
    QLineEdit* mConsultaData = nullptr;
    QLineEdit* mConsultaTipo = nullptr;
    QLineEdit* mConsultaHistorico = nullptr;
    TEditValor* mConsultaValor = nullptr;
    QPushButton* mBotaoProcura = nullptr;
    QCheckBox* mFiltra = nullptr;
    // Grid and its furniture
    QLabel* mLabelAPartirDe = nullptr;
    QDateEdit* mBrowseAPartirDe = nullptr;
    QTableView* mGrade = nullptr;
    // The check box above the grid switches between the grid and the chart of its rows.
    QCheckBox* mMostraGrafico = nullptr;
    QStackedWidget* mVisoes = nullptr;
    TGraficoDoExtrato* mGrafico = nullptr;
    QLabel* mTotalEntradas = nullptr;
    QLabel* mTotalSaidas = nullptr;
    QLabel* mLabelSaldo = nullptr;
    QPushButton* mBotaoNovo = nullptr;
    QPushButton* mBotaoVoltaALancar = nullptr;
    QPushButton* mBotaoEliminar = nullptr;

    // Grid column of an account view column name (-1 when absent).
    int ColunaDaGrade(const QString& nome) const;
    // The view row under the grid's cursor (-1 when none).
    int LinhaAtual() const;

protected:
    void FormShow() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    void MontaTela();
    void MontaGrade(QWidget* area);
    void Liga();
    void Limpa();
    void ColocaFalha(RegrasDoLancamento::TCampo campo);
    void AtualizaTotais();
    void SincronizaCursor();
    void VaiParaLinha(int linhaDoExtrato);
    bool Permitido();
    void DefineModo(bool consulta);
    // Clears the form for the next entry: the history code (with the payee and the
    // remark) unless "PERMANECE CODIGO HISTORIC", the account unless "PERMANECE CODIGO
    // CONTA", always the history text, the amount and the split; a divided type goes
    // back to the empty type.
    void LimpaParaOProximo();
    void LocalizaContaPelaDescricao();
    int Executa(QDialog& dialogo);
    void SalvaAPartirDe();

    std::unique_ptr<TClssMovtoDiario> mRegistro;
    QString mComplemento = QStringLiteral("S");
    QString mNatureza = QStringLiteral("E");
    QString mTipoAtual;
    bool mModoConsulta = false;
    bool mProcessandoOk = false;
    bool mAbriu = false;
    bool mEntrando = false; // the screen is being put in front
    bool mSaindoDoHistorico = false;
};

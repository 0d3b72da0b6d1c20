#pragma once
// "Consulta a CNPJ": an embedded browser on the tax authority's public company-number
// query page (site from the setting "ConsultaCNPJ/Site"). The query form is filled with
// the company number and submitted; whatever human check the page asks is answered by
// the user in the browser; the result page is read by the labels it prints
// (LeituraDoComprovante) and handed to the carrier, and the window closes itself. It
// stores nothing.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QWebEngineView;
class TClssAux;

class TConsultaCNPJ : public QWidget {
    Q_OBJECT
public:
    static inline const QString Titulo = QStringLiteral("Consulta a CNPJ");
    static inline const QString MensagemSemResposta = QStringLiteral(
        "Erro: a página da consulta do CNPJ não respondeu. Verifique a conexão e tente de novo.");
    static inline const QString MensagemNaoCarregou =
        QStringLiteral("Erro: não foi possível carregar a página da consulta do CNPJ: ");
    static inline const QString MensagemSemDados = QStringLiteral(
        "Atenção: esta página não traz os dados do comprovante (NÚMERO DE INSCRIÇÃO); nada foi lido.");

    // `site`: the authority's site (empty: the setting).
    explicit TConsultaCNPJ(TClssAux& aux, const QString& site = {}, QWidget* parent = nullptr);
    ~TConsultaCNPJ() override;

    // Seconds a page may take before the window says it did not answer.
    int TempoLimite = 40;
    // Set by the caller, cleared when the window closes.
    bool Ocupado = false;

    QComboBox* mTipoDeConsulta = nullptr; // "00 Fornecedor" ... (hidden)
    QLineEdit* mCNPJ = nullptr;
    QLineEdit* mEndereco = nullptr; // address of the page shown (read-only)
    QPushButton* mBotaoConsultar = nullptr;
    QPushButton* mBotaoDados = nullptr;
    QPushButton* mBotaoPreencher = nullptr;
    QPushButton* mBotaoCodigoFonte = nullptr;
    QPushButton* mBotaoFechar = nullptr;
    QTabWidget* mAbas = nullptr;
    QWebEngineView* mNavegador = nullptr;
    QLabel* mCarregando = nullptr;
    QPlainTextEdit* mCodigoFonte = nullptr;
    QPlainTextEdit* mDados = nullptr;

    void Consultar();
    void Preencher();
    // Reads the page shown; `avisa`: a page without the certificate is said so.
    void Dados(bool avisa = true);
    void CodigoFonte();

    // Shows the window for `cnpj` (digits only) and returns once it has closed, keeping
    // the interface responsive meanwhile.
    static void Consulta(TClssAux& aux, const QString& cnpj, QWidget* pai, const QString& site = {});

signals:
    void Fechada();

protected:
    void closeEvent(QCloseEvent* evento) override;

private:
    void AoComecar();
    void AoTerminar(bool ok);
    TClssAux& mAux;
    QString mSite;
    QTimer* mRelogio = nullptr;
};

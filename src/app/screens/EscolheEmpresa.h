#pragma once
// Company choice: the code and name lookups over the company list, "&Ok" opens the
// company chosen and "&Cancela" leaves without choosing. The main window keeps its menu
// detached while the screen is open (TMenuPrincipal::AbreEscolhaDaEmpresa). After a
// choice the home screen (created the first time) and the main window's header show
// the company.

#include "app/EscolhaDeEmpresa.h"
#include "ui/FormBasico.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSortFilterProxyModel;

class TEscolheEmpresa : public TFormBasico {
    Q_OBJECT

public:
    static inline const QString Titulo = QStringLiteral("Seleção da Empresa de Trabalho");
    static inline const QString Texto = QStringLiteral(
        "O programa trabalha atraves de um cadastro das empresas ou nome dos titulares das contas. Eles "
        "serao tratados internamente apenas como \"EMPRESA\".\r\nSelecione a empresa para fazer os "
        "lançamentos, pelo seu código ou por seu nome.");

    explicit TEscolheEmpresa(QWidget* parent = nullptr);
    ~TEscolheEmpresa() override;

    const TEscolhaDeEmpresa& Escolha() const { return mEscolha; }

    QLabel* mTexto = nullptr;
    QComboBox* mCodigoDaEmpresa = nullptr;
    QComboBox* mNomeDaEmpresa = nullptr;
    QPushButton* mBotaoOk = nullptr;
    QPushButton* mBotaoCancela = nullptr;

public slots:
    void mBotaoOkClick();
    void mBotaoCancelaClick();

protected:
    void FormShow() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void mCodigoDaEmpresaChange(const QString& texto);
    void mNomeDaEmpresaChange(const QString& texto);
    void mNomeDaEmpresaEscolhido(int indice);
    void MostraLinha(bool codigo, bool nome);
    // Enter in a field: a known company is confirmed as by "&Ok"; otherwise the focus
    // moves to the other field.
    void EnterNoCampo(bool noCodigo);
    // The home screen and the main window's header after a choice.
    static void MostraEmpresaNasTelas();
    static bool SemUsuario();
    static void EncerraPrograma();

    TEscolhaDeEmpresa mEscolha;
    QSortFilterProxyModel* mOrdem = nullptr; // the list in code or name order
    bool mPreenchendo = false;
};

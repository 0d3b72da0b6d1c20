#pragma once
// TCamposDoLancamento: the fields of one cash-book entry that the cheque and receipt
// screen and the settlement forms share. Each form builds and places its own controls
// and hands them here; what the fields do is written once: the lookups of accounts,
// histories, types and departments, leaving the account and the type, the split among
// types, Enter and Tab in the lookups and the template choosers, and the choice of the
// cheque, copy, endorsement or receipt templates the entry is printed through.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QDialog;
class QGridLayout;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QObject;
class QWidget;
class TCadastrosDaEmpresa;
class TComboDeBusca;
class TDMMovimento;

class TCamposDoLancamento {
public:
    using TColunas = QList<QPair<QString, QString>>;

    static inline const QString MensagemContaVazia = QStringLiteral("Erro: Campo conta não pode estar vazio");
    static inline const QString ContaNaoCadastrada = QStringLiteral("(conta não cadastrada)");
    static inline const QString TipoDividido = QStringLiteral("Dividido entre vários tipos");

    TCamposDoLancamento(QWidget& form, TDMMovimento& movimento, TCadastrosDaEmpresa& cadastros);

    // The form's controls, set by the form once it built them.
    TComboDeBusca* Conta = nullptr;
    QLabel* DescricaoConta = nullptr;
    TComboDeBusca* Historico = nullptr;
    TComboDeBusca* Tipo = nullptr;
    QLabel* LabelTipo = nullptr;
    QCheckBox* Divide = nullptr;
    QLabel* LabelDepartamento = nullptr;
    TComboDeBusca* Departamento = nullptr;
    QCheckBox* ImprimeCheque = nullptr; // the cheque, or the receipt
    QComboBox* ModeloDoCheque = nullptr;
    QCheckBox* ImprimeCopia = nullptr;
    QComboBox* ModeloDaCopia = nullptr;
    QCheckBox* ImprimeEndosso = nullptr;
    QComboBox* ModeloDoEndosso = nullptr;

    // Builders of the shared controls, made children of `pai`; the form places them.
    // The account with its description beside it.
    TComboDeBusca* CriaConta(QWidget* pai);
    TComboDeBusca* CriaHistorico(QWidget* pai, const QString& nome);
    // The history text (the form's own field).
    static QLineEdit* CriaTextoDoHistorico(QWidget* pai);
    // The type, its description (`semTipo` while none) and "Divide", placed on the
    // row `linha` of `grade` from its second column.
    TComboDeBusca* CriaTipo(QWidget* pai, QGridLayout* grade, int linha, const QString& semTipo);
    // The department in the second column of the row `linha`, beside the form's label
    // `rotulo`.
    TComboDeBusca* CriaDepartamento(QWidget* pai, QGridLayout* grade, int linha, QLabel* rotulo);
    // The document tick boxes with their template choosers; the copy and the
    // endorsement only with `comCopiaEEndosso`.
    void CriaDocumentos(QWidget* pai, const QString& textoDoCheque, const QString& textoDoEndosso,
                        bool comCopiaEEndosso);

    // The type label while no type is given ("(Tipo)", "(Categoria)").
    QString SemTipo;
    // Cheques print the copy and the endorsement too; receipts print alone.
    bool ComCopiaEEndosso = true;

    // Wires the shared fields to the form: the lookups advance with Enter, the form
    // filters their keys and focus, `avanca` moves to the form's next field, a chosen
    // account runs `saiDaConta`, a chosen type is checked, "Divide" opens the split
    // dialog through the form's `executaDialogo`, F10 opens the calculator.
    void Liga(std::function<void()> avanca, std::function<void()> saiDaConta,
              const std::function<int(QDialog&)>* executaDialogo);
    // The lookups over the company's registers; the accounts and the histories show
    // the columns the form lists, the types and the departments their code and name.
    void LigaPesquisas(const TColunas& colunasDaConta, const TColunas& colunasDoHistorico);
    // The department is shown only to a company that uses departments.
    void MostraDepartamento();

    // Leaving the account: empty, its message and false; otherwise the code as stored
    // and its description (or "(conta não cadastrada)"), and its city in `cidade`.
    bool SaiDaConta(QString* cidade = nullptr);
    // Leaving the type: once per change, its description beside it and the warnings of
    // a group or an unregistered type; the split type is taken as it is.
    void SaiDoTipo();
    // A type put in by the program, already checked.
    void DefineTipo(const QString& codigo, const QString& descricao);
    // The split dialog: the parts typed for this entry stay, a new split starts empty;
    // the type becomes the split type.
    void AbreDivisao(const std::function<int(QDialog&)>& executaDialogo);

    // The templates of the ticked documents, in printing order: cheque or receipt,
    // copy, endorsement.
    QStringList ModelosEscolhidos() const;
    // The cheque, copy and endorsement choosers from the templates matching `mascara`,
    // each preset from the user's configuration; a configured template that is not
    // offered gives way to `padrao`.
    void PreparaModelosDeCheque(const QString& mascara, const QString& padrao);
    static void PreencheModelo(QComboBox* caixa, const QString& mascara, const QString& configurado,
                               const QString& padrao);

    // Enter or Tab with no modifier but the keypad's.
    static bool EhEnterOuTab(const QKeyEvent* tecla);
    // A key in one of the form's fields: true when it is taken here. While `ocupado`
    // (OK running or disabled) Enter and Tab do nothing; Enter in a template chooser
    // moves to the next field; Enter or Tab in a lookup takes its best row first.
    bool FiltraTecla(QObject* objeto, const QKeyEvent* tecla, bool ocupado);

private:
    QWidget& mForm;
    TDMMovimento& mMovimento;
    TCadastrosDaEmpresa& mCadastros;
    QString mTipoConferido; // the type last checked on leaving the field
    std::function<void()> mAvanca;
};

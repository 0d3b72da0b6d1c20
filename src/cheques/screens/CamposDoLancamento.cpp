/*
 * Holds the behaviour that entry forms share for account, history, type, department and template
 * fields. A form first creates the controls through the Cria methods, then calls Liga for the
 * signals and the key filter, and LigaPesquisas to attach the lookups to the company registers.
 * From then on the form's event filter passes keys to FiltraTecla and focus exits to SaiDaConta
 * and SaiDoTipo. mTipoConferido links SaiDoTipo, DefineTipo and AbreDivisao, so that a type set by
 * the program is not checked again. The split's parts live in the movement module, not here.
 */
#include "cheques/screens/CamposDoLancamento.h"

#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "company/CadastrosDaEmpresa.h"
#include "company/ClssCadEmpresa.h"
#include "ledger/DMMovimento.h"
#include "ledger/RegrasDoLancamento.h"
#include "ledger/screens/DivideTipos.h"
#include "reports/ListaModelos.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"
#include "sessao/SessaoAtual.h"
#include "ui/ComboDeBusca.h"
#include "ui/Dialogos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

namespace {

// The search copies take their columns from the edited table they follow.
std::function<int(const QString&)> ColunasDe(TTabelaDePesquisa* copia) {
    // The source is asked at each call, not when the lambda is made, so a copy that gets its
    // source later still resolves its columns; without a source the answer is -1.
    return [copia](const QString& nome) { return copia->Origem() ? copia->Origem()->Coluna(nome) : -1; };
}

} // namespace

TCamposDoLancamento::TCamposDoLancamento(QWidget& form, TDMMovimento& movimento, TCadastrosDaEmpresa& cadastros)
    : mForm(form), mMovimento(movimento), mCadastros(cadastros) {}

// --- controls -----------------------------------------------------------------------------------

TComboDeBusca* TCamposDoLancamento::CriaConta(QWidget* pai) {
    Conta = new TComboDeBusca(pai);
    Conta->setObjectName(QStringLiteral("mCodConta"));
    Conta->DefineMaiusculas(true);
    Conta->lineEdit()->setMaxLength(13);
    DescricaoConta = new QLabel(pai);
    DescricaoConta->setObjectName(QStringLiteral("mDescricaoConta"));
    return Conta;
}

TComboDeBusca* TCamposDoLancamento::CriaHistorico(QWidget* pai, const QString& nome) {
    Historico = new TComboDeBusca(pai);
    Historico->setObjectName(nome);
    Historico->setToolTip(QStringLiteral("Codigo do histórico"));
    return Historico;
}

QLineEdit* TCamposDoLancamento::CriaTextoDoHistorico(QWidget* pai) {
    auto* texto = new QLineEdit(pai);
    texto->setObjectName(QStringLiteral("mTextHistorico"));
    texto->setToolTip(QStringLiteral("Descrição do histórico"));
    texto->setMaxLength(250);
    return texto;
}

TComboDeBusca* TCamposDoLancamento::CriaTipo(QWidget* pai, QGridLayout* grade, int linha, const QString& semTipo) {
    // Kept because SaiDoTipo and DefineTipo put this text back when the type is emptied.
    SemTipo = semTipo;
    Tipo = new TComboDeBusca(pai);
    Tipo->setObjectName(QStringLiteral("mTipoLancamento"));
    Tipo->setToolTip(QStringLiteral("Tipo de Lançamento"));
    Tipo->DefineMascaraDeTipo();
    LabelTipo = new QLabel(semTipo, pai);
    LabelTipo->setObjectName(QStringLiteral("mLabelTipo"));
    Divide = new QCheckBox(QStringLiteral("Divide"), pai);
    Divide->setObjectName(QStringLiteral("mDivide"));
    grade->addWidget(Tipo, linha, 1);
    grade->addWidget(LabelTipo, linha, 2, 1, 2);
    grade->addWidget(Divide, linha, 4);
    return Tipo;
}

TComboDeBusca* TCamposDoLancamento::CriaDepartamento(QWidget* pai, QGridLayout* grade, int linha, QLabel* rotulo) {
    LabelDepartamento = rotulo;
    Departamento = new TComboDeBusca(pai);
    Departamento->setObjectName(QStringLiteral("mDepartamento"));
    Departamento->setToolTip(QStringLiteral("Informe o departamento"));
    Departamento->DefineMaiusculas(true);
    Departamento->lineEdit()->setMaxLength(5);
    grade->addWidget(Departamento, linha, 1);
    return Departamento;
}

void TCamposDoLancamento::CriaDocumentos(QWidget* pai, const QString& textoDoCheque, const QString& textoDoEndosso,
                                         bool comCopiaEEndosso) {
    ComCopiaEEndosso = comCopiaEEndosso;
    const auto modelo = [pai](const QString& nome) {
        auto* c = new QComboBox(pai);
        c->setObjectName(nome);
        c->setMinimumWidth(300);
        return c;
    };
    const auto marca = [pai](const QString& texto, const QString& nome) {
        auto* c = new QCheckBox(texto, pai);
        c->setObjectName(nome);
        return c;
    };
    ImprimeCheque = marca(textoDoCheque, QStringLiteral("mImprimeCheque"));
    ModeloDoCheque = modelo(QStringLiteral("mModeloDoCheque"));
    ImprimeCopia = marca(QStringLiteral("Cópia de Cheque"), QStringLiteral("mImprimeCopiaDeCheque"));
    ModeloDaCopia = modelo(QStringLiteral("mModeloDaCopiaDeCheque"));
    ImprimeEndosso = marca(textoDoEndosso, QStringLiteral("mImprimeEndossoDoCheque"));
    ImprimeEndosso->setToolTip(QStringLiteral("Imprime endosso no verso do cheque"));
    ModeloDoEndosso = modelo(QStringLiteral("mModeloEndossoDoCheque"));
    // The copy and endorsement controls are hidden, not left out: Liga and PreparaModelosDeCheque
    // use their pointers without a null test.
    if (!comCopiaEEndosso)
        for (QWidget* w : std::initializer_list<QWidget*>{ImprimeCopia, ModeloDaCopia, ImprimeEndosso, ModeloDoEndosso})
            w->setVisible(false);
}

// --- wiring ---------------------------------------------------------------------------------------

void TCamposDoLancamento::Liga(std::function<void()> avanca, std::function<void()> saiDaConta,
                               const std::function<int(QDialog&)>* executaDialogo) {
    mAvanca = std::move(avanca);
    // The filter is the form, not this class, so the form's eventFilter has to call FiltraTecla.
    // The pointers are used untested: the controls must exist before Liga runs.
    for (QWidget* w : std::initializer_list<QWidget*>{Conta, Historico, Tipo, Departamento, ModeloDoCheque,
                                                      ModeloDaCopia, ModeloDoEndosso})
        w->installEventFilter(&mForm);
    for (TComboDeBusca* c : {Conta, Historico, Tipo, Departamento})
        c->DefineEnterAvanca(true);
    // clicked is emitted by a click and not by setChecked, so AbreDivisao can untick the box
    // without coming back here. executaDialogo is a pointer read at click time: the form may
    // replace the function after Liga, and the pointed object must live as long as the connection.
    QObject::connect(Divide, &QCheckBox::clicked, &mForm, [this, executaDialogo](bool marcado) {
        if (marcado)
            AbreDivisao(*executaDialogo);
    });
    QObject::connect(Conta, &TComboDeBusca::Escolhido, &mForm, [saiDaConta](int) { saiDaConta(); });
    QObject::connect(Tipo, &TComboDeBusca::Escolhido, &mForm, [this](int) { SaiDoTipo(); });
    auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &mForm);
    f10->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(f10, &QShortcut::activated, &mForm, [] { AbreCalculadora(); });
}

void TCamposDoLancamento::LigaPesquisas(const TColunas& colunasDaConta, const TColunas& colunasDoHistorico) {
    // The lookups receive raw pointers while mCadastros keeps ownership, so the registers must
    // outlive the form's use of them.
    TTabelaDePesquisa* contas = mCadastros.TabelaPesquisaCadContas.get();
    Conta->DefineResolucaoDeColunas(ColunasDe(contas));
    Conta->DefineModelo(contas, QStringLiteral("CONTA"), colunasDaConta);
    TTabelaDePesquisa* historicos = mCadastros.TabelaPesquisaCadHistoricos.get();
    Historico->DefineResolucaoDeColunas(ColunasDe(historicos));
    Historico->DefineModelo(historicos, QStringLiteral("CODIGO"), colunasDoHistorico);
    TTabelaDePesquisa* tipos = mCadastros.TabelaPesquisaCadTipos.get();
    Tipo->DefineResolucaoDeColunas(ColunasDe(tipos));
    Tipo->DefineModelo(tipos, QStringLiteral("CODIGO"),
                       {{QStringLiteral("CODIGO"), QStringLiteral("Codigo")},
                        {QStringLiteral("DESCRICAO"), QStringLiteral("Descricao")}});
    TTabelaDePesquisa* departamentos = mCadastros.TabelaPesquisaCadDepartamentos.get();
    Departamento->DefineResolucaoDeColunas(ColunasDe(departamentos));
    Departamento->DefineModelo(departamentos, QStringLiteral("CODIGO"),
                               {{QStringLiteral("CODIGO"), QStringLiteral("Codigo")},
                                {QStringLiteral("NOME"), QStringLiteral("Departamento")}});
}

void TCamposDoLancamento::MostraDepartamento() {
    const bool usaDepartamentos = EmpresaAtual().UsaDepartamentos;
    LabelDepartamento->setVisible(usaDepartamentos);
    Departamento->setVisible(usaDepartamentos);
    Departamento->setEnabled(usaDepartamentos);
}

// --- field exits --------------------------------------------------------------------------------

bool TCamposDoLancamento::SaiDaConta(QString* cidade) {
    // Only an empty account is refused. An unknown code also returns true, with the notice in the
    // label, `cidade` untouched and the text as typed, so a caller that needs a registered account
    // has to test that itself, as the issuing screen does in its validation.
    const QString codigo = SemBrancosADireita(Conta->Texto());
    if (codigo.trimmed().isEmpty()) {
        DescricaoConta->clear();
        MostraMensagem(MensagemContaVazia);
        return false;
    }
    TTabelaDePesquisa& contas = *mCadastros.TabelaPesquisaCadContas;
    if (contas.Localiza(QStringLiteral("CONTA"), codigo)) {
        Conta->DefineTexto(SemBrancosADireita(contas.Valor(QStringLiteral("CONTA")).toString()));
        DescricaoConta->setText(contas.Valor(QStringLiteral("DESCRICAO")).toString().trimmed());
        if (cidade)
            *cidade = contas.Valor(QStringLiteral("CIDADE")).toString().trimmed();
    } else {
        DescricaoConta->setText(ContaNaoCadastrada);
    }
    return true;
}

void TCamposDoLancamento::SaiDoTipo() {
    const QString tipo = RegrasDoLancamento::TipoDigitado(Tipo->Texto());
    // A type chosen from the list is left right after: it is checked once.
    if (tipo == mTipoConferido)
        return;
    // Stored before ConfereTipo can show a warning: if that takes the focus away and the exit runs
    // again, the comparison above ends it.
    mTipoConferido = tipo;
    if (tipo.isEmpty()) {
        LabelTipo->setText(SemTipo);
        return;
    }
    Tipo->DefineTexto(tipo);
    // The split code has no single description, so the label is left as it stands and the register
    // is not consulted.
    if (tipo == TDMMovimento::TipoDividido)
        return;
    TTabelaDePesquisa& tipos = *mCadastros.TabelaPesquisaCadTipos;
    LabelTipo->setText(tipos.Localiza(QStringLiteral("CODIGO"), tipo)
                           ? tipos.Valor(QStringLiteral("DESCRICAO")).toString().trimmed()
                           : SemTipo);
    TDivideTipos::ConfereTipo(mCadastros, tipo);
}

void TCamposDoLancamento::DefineTipo(const QString& codigo, const QString& descricao) {
    Tipo->DefineTexto(codigo);
    // Normalised as SaiDoTipo does it, otherwise the comparison there would fail and the type
    // would be looked up and warned about again when the field is left.
    mTipoConferido = RegrasDoLancamento::TipoDigitado(codigo);
    LabelTipo->setText(descricao.isEmpty() ? SemTipo : descricao);
}

void TCamposDoLancamento::AbreDivisao(const std::function<int(QDialog&)>& executaDialogo) {
    // The type field tells whether a split is under way: with the split code in it the parts are
    // kept for editing; with another code, or none, they are cleared before the dialog is built.
    if (RegrasDoLancamento::TipoDigitado(Tipo->Texto()) != TDMMovimento::TipoDividido)
        mMovimento.LimpaDivisao();
    TDivideTipos dialogo(mMovimento, mCadastros, &mForm);
    if (executaDialogo)
        executaDialogo(dialogo);
    else
        dialogo.exec();
    DefineTipo(TDMMovimento::TipoDividido, TipoDividido);
    // The box serves as a button: the split is remembered by the type code, and an unticked box
    // makes the next click arrive as a tick, which is what the handler in Liga acts on.
    Divide->setChecked(false);
}

// --- templates ------------------------------------------------------------------------------------

QStringList TCamposDoLancamento::ModelosEscolhidos() const {
    QStringList modelos;
    if (ImprimeCheque->isChecked())
        modelos << ModeloDoCheque->currentText();
    // Tested apart from the ticks, so a receipt yields one template at most, whatever the state of
    // the hidden boxes.
    if (ComCopiaEEndosso) {
        if (ImprimeCopia->isChecked())
            modelos << ModeloDaCopia->currentText();
        if (ImprimeEndosso->isChecked())
            modelos << ModeloDoEndosso->currentText();
    }
    return modelos;
}

void TCamposDoLancamento::PreencheModelo(QComboBox* caixa, const QString& mascara, const QString& configurado,
                                         const QString& padrao) {
    // The names and the preset index come from the same call and have to be used together. When
    // the configured template is not among the names the list is asked for again with the default,
    // so the index then belongs to that second list.
    TListaDeModelos lista = ListaModelos(mascara, configurado);
    if (!lista.modelos.contains(NomeDoModelo(configurado), Qt::CaseInsensitive))
        lista = ListaModelos(mascara, padrao);
    caixa->clear();
    caixa->addItems(lista.modelos);
    caixa->setCurrentIndex(lista.indicePadrao);
}

void TCamposDoLancamento::PreparaModelosDeCheque(const QString& mascara, const QString& padrao) {
    const TClssConfiguracaoDoUsuario& cfg = ConfiguracaoDoUsuario();
    PreencheModelo(ModeloDoCheque, mascara, cfg.ModeloCheque, padrao);
    PreencheModelo(ModeloDaCopia, mascara, cfg.ModeloCopiaCheque, padrao);
    PreencheModelo(ModeloDoEndosso, mascara, cfg.ModeloEndosso, padrao);
}

// --- keys -----------------------------------------------------------------------------------------

bool TCamposDoLancamento::EhEnterOuTab(const QKeyEvent* tecla) {
    // The numeric keypad's Enter carries KeypadModifier, so that bit is masked out. Ctrl+Enter or
    // Shift+Enter leaves another bit set and gives false.
    return (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter || tecla->key() == Qt::Key_Tab) &&
           !(tecla->modifiers() & ~Qt::KeypadModifier);
}

bool TCamposDoLancamento::FiltraTecla(QObject* objeto, const QKeyEvent* tecla, bool ocupado) {
    const bool enterOuTab = EhEnterOuTab(tecla);
    // Tested first: a busy form must swallow the key before a chooser advances or a lookup takes a
    // row.
    if (enterOuTab && ocupado)
        return true;
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (enter && (objeto == ModeloDoCheque || objeto == ModeloDaCopia || objeto == ModeloDoEndosso)) {
        mAvanca();
        return true;
    }
    // The key is not consumed: the lookup takes its row, then false lets the same key reach it and
    // move the focus on.
    if (enterOuTab)
        if (auto* combo = qobject_cast<TComboDeBusca*>(objeto))
            combo->TomaMelhorLinha();
    return false;
}

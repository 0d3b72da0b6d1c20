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
#include <QKeyEvent>
#include <QLabel>
#include <QShortcut>

namespace {

// The search copies take their columns from the edited table they follow.
std::function<int(const QString&)> ColunasDe(TTabelaDePesquisa* copia) {
    return [copia](const QString& nome) { return copia->Origem() ? copia->Origem()->Coluna(nome) : -1; };
}

} // namespace

TCamposDoLancamento::TCamposDoLancamento(QWidget& form, TDMMovimento& movimento, TCadastrosDaEmpresa& cadastros)
    : mForm(form), mMovimento(movimento), mCadastros(cadastros) {}

void TCamposDoLancamento::Liga(std::function<void()> avanca, std::function<void()> saiDaConta,
                               const std::function<int(QDialog&)>* executaDialogo) {
    mAvanca = std::move(avanca);
    for (QWidget* w : std::initializer_list<QWidget*>{Conta, Historico, Tipo, Departamento, ModeloDoCheque,
                                                      ModeloDaCopia, ModeloDoEndosso})
        w->installEventFilter(&mForm);
    for (TComboDeBusca* c : {Conta, Historico, Tipo, Departamento})
        c->DefineEnterAvanca(true);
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
    mTipoConferido = tipo;
    if (tipo.isEmpty()) {
        LabelTipo->setText(SemTipo);
        return;
    }
    Tipo->DefineTexto(tipo);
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
    mTipoConferido = RegrasDoLancamento::TipoDigitado(codigo);
    LabelTipo->setText(descricao.isEmpty() ? SemTipo : descricao);
}

void TCamposDoLancamento::AbreDivisao(const std::function<int(QDialog&)>& executaDialogo) {
    if (RegrasDoLancamento::TipoDigitado(Tipo->Texto()) != TDMMovimento::TipoDividido)
        mMovimento.LimpaDivisao();
    TDivideTipos dialogo(mMovimento, mCadastros, &mForm);
    if (executaDialogo)
        executaDialogo(dialogo);
    else
        dialogo.exec();
    DefineTipo(TDMMovimento::TipoDividido, TipoDividido);
    Divide->setChecked(false);
}

// --- templates ------------------------------------------------------------------------------------

QStringList TCamposDoLancamento::ModelosEscolhidos() const {
    QStringList modelos;
    if (ImprimeCheque->isChecked())
        modelos << ModeloDoCheque->currentText();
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
    return (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter || tecla->key() == Qt::Key_Tab) &&
           !(tecla->modifiers() & ~Qt::KeypadModifier);
}

bool TCamposDoLancamento::FiltraTecla(QObject* objeto, const QKeyEvent* tecla, bool ocupado) {
    const bool enterOuTab = EhEnterOuTab(tecla);
    if (enterOuTab && ocupado)
        return true;
    const bool enter = tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter;
    if (enter && (objeto == ModeloDoCheque || objeto == ModeloDaCopia || objeto == ModeloDoEndosso)) {
        mAvanca();
        return true;
    }
    if (enterOuTab)
        if (auto* combo = qobject_cast<TComboDeBusca*>(objeto))
            combo->TomaMelhorLinha();
    return false;
}

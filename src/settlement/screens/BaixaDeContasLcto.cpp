/*
 * Settles one bill and writes its cash or bank entry, for both sides. Prepara loads the bill into
 * mTitulo and fills the fields; from then on Copia carries the fields into mTitulo and
 * MostraValores carries the computed amounts back, so the exits of the date and the main amounts
 * copy, recalculate and show, in that order. eventFilter decides which focus changes count as a
 * field exit. mBotaoOkClick validates, offers to keep the remainder of a smaller payment, records
 * the settlement, prints the chosen documents and closes; closeEvent reports the values to carry
 * over to the next bill.
 */
#include "settlement/screens/BaixaDeContasLcto.h"

#include "reports/ListaModelos.h"
#include "sessao/SessaoAtual.h"
#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "company/CadastrosDaEmpresa.h"
#include "company/ClssCadEmpresa.h"
#include "company/DMDaEmpresa.h"
#include "ledger/DMMovimento.h"
#include "ledger/RegrasDoLancamento.h"
#include "reports/DMRelatorios.h"
#include "reports/DadosDosCheques.h"
#include "settlement/DMMovimentoContas.h"
#include "settlement/screens/BaixaParcial.h"
#include "system/DMPrincipal.h"
#include "common/ValorDigitado.h"
#include "ui/BotaoFechar.h"
#include "ui/ComboDeBusca.h"
#include "ui/Dialogos.h"
#include "ui/EditData.h"
#include "ui/EditValor.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Boxes that only show data of the bill; without a focus policy, Tab and the mouse pass them by.
QLineEdit* SoLeitura(QWidget* pai, const QString& nome) {
    auto* e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

// The minus sign goes before the currency symbol, so the number itself is formatted from the
// absolute value.
QString Moeda(const TDinheiro& v) {
    return (v.Negativo() ? QStringLiteral("-R$  ") : QStringLiteral("R$  ")) + v.Abs().Formatado(2);
}

} // namespace

// The side comes from the Contas object, so a form cannot be opened for one side with the bills of
// the other. Liga connects widgets and therefore runs after MontaTela has made them.
TBaixaDeContasLcto::TBaixaDeContasLcto(TDMMovimentoContas& contas, TDMMovimento& movimento,
                                       TCadastrosDaEmpresa& cadastros, QWidget* parent)
    : TFormBasico(parent), Contas(contas), Movimento(movimento), Cadastros(cadastros), Lado(contas.Lado),
      mTitulo(contas.Lado), mCampos(*this, movimento, cadastros) {
    const bool pagar = Lado == TLado::Pagar;
    setObjectName(pagar ? QStringLiteral("TBaixaContasPagarLcto") : QStringLiteral("TBaixaContasReceberLcto"));
    DefineCabecalho(pagar ? QStringLiteral("Baixa de Contas a Pagar") : QStringLiteral("Baixa de Contas a Receber"),
                    pagar ? QStringLiteral("Baixa o título no contas a pagar e lança o pagamento no caixa ou banco.")
                          : QStringLiteral("Baixa o título no contas a receber e lança o recebimento no caixa ou "
                                           "banco."));
    setWindowTitle(pagar ? QStringLiteral("Baixa no Contas a Pagar") : QStringLiteral("Edicao de Lançamento"));
    MontaTela();
    Liga();
}

TBaixaDeContasLcto::~TBaixaDeContasLcto() {
    // Fields can lose the focus during destruction; with mAbriu off eventFilter runs no field exit
    // on them.
    mAbriu = false;
}

void TBaixaDeContasLcto::MontaTela() {
    const bool pagar = Lado == TLado::Pagar;
    auto* coluna = new QVBoxLayout(Corpo());
    coluna->setContentsMargins(12, 6, 12, 6);

    // The bill.
    auto* titulo = new QGroupBox(pagar ? QStringLiteral("Baixa no Contas a Pagar")
                                       : QStringLiteral("Baixa no Contas a Receber"),
                                 Corpo());
    auto* gt = new QGridLayout(titulo);
    mParte = SoLeitura(titulo, pagar ? QStringLiteral("mFornecedor") : QStringLiteral("mCliente"));
    mTipoDoc = SoLeitura(titulo, QStringLiteral("mTipoDoc"));
    mNumeroDoc = SoLeitura(titulo, QStringLiteral("mNumeroDoc"));
    mVencimento = SoLeitura(titulo, QStringLiteral("mVencimento"));
    mAtraso = SoLeitura(titulo, QStringLiteral("mAtraso"));
    mAtraso->setToolTip(QStringLiteral("Dias de atraso"));
    mValorAPagar = SoLeitura(titulo, QStringLiteral("mValorAPagar"));
    mValorAPagar->setAlignment(Qt::AlignRight);
    gt->addWidget(new QLabel(pagar ? QStringLiteral("Fornecedor") : QStringLiteral("Cliente"), titulo), 0, 0);
    gt->addWidget(mParte, 0, 1, 1, 5);
    gt->addWidget(new QLabel(QStringLiteral("Documento"), titulo), 1, 0);
    gt->addWidget(mTipoDoc, 1, 1);
    gt->addWidget(new QLabel(pagar ? QStringLiteral("Nº do Documento") : QStringLiteral("Nº"), titulo), 1, 2);
    gt->addWidget(mNumeroDoc, 1, 3);
    gt->addWidget(new QLabel(QStringLiteral("Vencimento"), titulo), 2, 0);
    gt->addWidget(mVencimento, 2, 1);
    gt->addWidget(new QLabel(QStringLiteral("Atraso"), titulo), 2, 2);
    gt->addWidget(mAtraso, 2, 3);
    gt->addWidget(new QLabel(pagar ? QStringLiteral("Valor a Pagar") : QStringLiteral("Total Devido"), titulo), 2, 4);
    gt->addWidget(mValorAPagar, 2, 5);
    coluna->addWidget(titulo);

    // The entry.
    auto* lanc = new QGroupBox(QStringLiteral("Lançamento no Caixa/Banco"), Corpo());
    auto* g = new QGridLayout(lanc);
    // Row being filled. The rotulo helper below reads it by reference, so it must step after the
    // last widget of a row is placed and not earlier.
    int linha = 0;
    const auto rotulo = [&](const QString& texto, int col = 0) {
        auto* l = new QLabel(texto, lanc);
        g->addWidget(l, linha, col);
        return l;
    };
    const auto valor = [&](const QString& nome, const QString& dica) {
        auto* v = new TEditValor(lanc);
        v->setObjectName(nome);
        v->setToolTip(dica);
        v->DefineVazioEhZero(true);
        return v;
    };
    rotulo(QStringLiteral("Data do Pagamento"));
    mData = new TEditData(lanc);
    mData->setObjectName(QStringLiteral("mData"));
    g->addWidget(mData, linha, 1);
    mLiberacao = new TEditData(lanc);
    mLiberacao->setObjectName(QStringLiteral("mLiberacao"));
    mCobrancaBancaria = new QCheckBox(QStringLiteral("Cobrança Bancária"), lanc);
    mCobrancaBancaria->setObjectName(QStringLiteral("mCobrancaBancaria"));
    mValor = valor(QStringLiteral("mValor"), QStringLiteral("Valor a Baixar"));
    // Payables still create these three fields and only hide them, since Prepara, Copia and
    // Lembrados read or set them without asking whether they exist.
    if (pagar) {
        mLiberacao->setVisible(false);
        mCobrancaBancaria->setVisible(false);
        mValor->setVisible(false);
    } else {
        rotulo(QStringLiteral("Valor a Baixar"), 2);
        g->addWidget(mValor, linha, 3);
        g->addWidget(mCobrancaBancaria, linha, 4);
        ++linha;
        rotulo(QStringLiteral("Liberação"));
        g->addWidget(mLiberacao, linha, 1);
    }
    ++linha;

    rotulo(QStringLiteral("Conta"));
    // mCampos makes the account, history, type, department and document widgets. The members of
    // this form point to the same objects, so the rest of the code can reach them directly.
    mCodConta = mCampos.CriaConta(lanc);
    mDescricaoConta = mCampos.DescricaoConta;
    g->addWidget(mCodConta, linha, 1);
    g->addWidget(mDescricaoConta, linha, 2, 1, 2);
    rotulo(QStringLiteral("Cheque Nº"), 4);
    mNumeroDoCheque = new QLineEdit(lanc);
    mNumeroDoCheque->setObjectName(QStringLiteral("mNumeroDoCheque"));
    mNumeroDoCheque->setToolTip(QStringLiteral("Numero do cheque"));
    mNumeroDoCheque->setMaxLength(6);
    g->addWidget(mNumeroDoCheque, linha, 5);
    ++linha;

    rotulo(QStringLiteral("Histórico"));
    mCodHistorico = mCampos.CriaHistorico(lanc, QStringLiteral("mCodHistorico"));
    g->addWidget(mCodHistorico, linha, 1);
    mTextHistorico = TCamposDoLancamento::CriaTextoDoHistorico(lanc);
    g->addWidget(mTextHistorico, linha, 2, 1, 3);
    mDebCred = new QComboBox(lanc);
    mDebCred->setObjectName(QStringLiteral("mDebCred"));
    mDebCred->addItems({QStringLiteral("Entrada"), QStringLiteral("Saida")});
    // Index 0 is Entrada and 1 is Saida, in the order added above: a payable takes money out and a
    // receivable brings it in.
    mDebCred->setCurrentIndex(pagar ? 1 : 0);
    mDebCred->setFocusPolicy(Qt::ClickFocus);
    g->addWidget(mDebCred, linha, 5);
    ++linha;

    rotulo(pagar ? QStringLiteral("Nominal a") : QStringLiteral("Recebido de"));
    mNominal = new QLineEdit(lanc);
    mNominal->setObjectName(QStringLiteral("mNominal"));
    mNominal->setToolTip(QStringLiteral("Nome favorecido/pagador"));
    mNominal->setMaxLength(80);
    g->addWidget(mNominal, linha, 1, 1, 5);
    ++linha;

    mValorPago = valor(QStringLiteral("mValorPago"), pagar ? QStringLiteral("Valor Pago") : QStringLiteral("Valor Recebido"));
    mJuros = valor(pagar ? QStringLiteral("mJurosPagos") : QStringLiteral("mJuros"),
                   pagar ? QStringLiteral("Valor dos juros pagos") : QStringLiteral("Valor dos Juros"));
    mDescontoRecebido = valor(QStringLiteral("mDescontoRecebido"), QStringLiteral("Valor dos descontos recebidos"));
    // Copia works out the interest of a payable from the amount paid, so a value typed here would
    // be overwritten.
    if (pagar) {
        mJuros->setReadOnly(true);
        mJuros->setFocusPolicy(Qt::NoFocus);
    }
    rotulo(pagar ? QStringLiteral("Valor Pago") : QStringLiteral("Valor Recebido"));
    g->addWidget(mValorPago, linha, 1);
    rotulo(pagar ? QStringLiteral("Juros") : QStringLiteral("Valor dos Juros"), 2);
    g->addWidget(mJuros, linha, 3);
    rotulo(QStringLiteral("Desconto"), 4);
    g->addWidget(mDescontoRecebido, linha, 5);
    ++linha;

    rotulo(pagar ? QStringLiteral("Tipo") : QStringLiteral("Tipo de Lançamento"));
    mTipoLancamento = mCampos.CriaTipo(lanc, g, linha, QStringLiteral("(Categoria)"));
    mLabelTipo = mCampos.LabelTipo;
    mDivide = mCampos.Divide;
    ++linha;

    mLabelDepartamento = rotulo(QStringLiteral("Departamento"));
    mDepartamento = mCampos.CriaDepartamento(lanc, g, linha, mLabelDepartamento);
    ++linha;

    rotulo(QStringLiteral("Observação para o Caixa"));
    mObservacao = new QLineEdit(lanc);
    mObservacao->setObjectName(QStringLiteral("mObservacao"));
    mObservacao->setToolTip(QStringLiteral("Observação do Cheque"));
    g->addWidget(mObservacao, linha, 1, 1, 5);
    ++linha;
    mNaoBaixaTitulo = new QCheckBox(QStringLiteral("Não Baixar Título"), lanc);
    mNaoBaixaTitulo->setObjectName(QStringLiteral("mNaoBaixaTitulo"));
    // Copia looks at this box for receivables only; on payables it is hidden and gets no place in
    // the layout.
    mNaoBaixaTitulo->setVisible(!pagar);
    if (!pagar) {
        g->addWidget(mNaoBaixaTitulo, linha, 1);
        ++linha;
    }
    rotulo(pagar ? QStringLiteral("Observação para o Contas a Pagar") : QStringLiteral("Observação do Título"));
    mOberservacaoDoTitulo = new QLineEdit(lanc);
    mOberservacaoDoTitulo->setObjectName(QStringLiteral("mOberservacaoDoTitulo"));
    mOberservacaoDoTitulo->setMaxLength(255);
    g->addWidget(mOberservacaoDoTitulo, linha, 1, 1, 5);
    ++linha;
    coluna->addWidget(lanc);

    // Documents.
    auto* docs = new QGridLayout;
    // For receivables the cheque check box and its template list serve the receipt, and the copy
    // and endorsement widgets are not placed on the form.
    mCampos.CriaDocumentos(Corpo(), pagar ? QStringLiteral("Imprime Cheque") : QStringLiteral("Imprime Recibo"),
                           QStringLiteral("Imprime Endosso"), pagar);
    mImprimeCheque = mCampos.ImprimeCheque;
    mModeloDoCheque = mCampos.ModeloDoCheque;
    mImprimeCopia = mCampos.ImprimeCopia;
    mModeloDaCopia = mCampos.ModeloDaCopia;
    mImprimeEndosso = mCampos.ImprimeEndosso;
    mModeloDoEndosso = mCampos.ModeloDoEndosso;
    mVisualiza = new QCheckBox(pagar ? QStringLiteral("Visualiza Cheque") : QStringLiteral("Visualizar antes de imprimir"),
                               Corpo());
    mVisualiza->setObjectName(QStringLiteral("mVisualiza"));
    mVisualiza->setChecked(true);
    docs->addWidget(mImprimeCheque, 0, 0);
    docs->addWidget(mModeloDoCheque, 0, 1);
    if (pagar) {
        docs->addWidget(mImprimeCopia, 1, 0);
        docs->addWidget(mModeloDaCopia, 1, 1);
        docs->addWidget(mImprimeEndosso, 2, 0);
        docs->addWidget(mModeloDoEndosso, 2, 1);
    }
    docs->addWidget(mVisualiza, 3, 1);
    docs->setColumnStretch(2, 1);
    coluna->addLayout(docs);

    auto* botoes = new QHBoxLayout;
    mBotaoOk = new QPushButton(pagar ? QStringLiteral("&Ok") : QStringLiteral("Ok"), Corpo());
    mBotaoOk->setObjectName(QStringLiteral("mBotaoOk"));
    mBotaoCancela = new QPushButton(QStringLiteral("&Cancela"), Corpo());
    mBotaoCancela->setObjectName(QStringLiteral("mBotaoCancela"));
    botoes->addStretch();
    botoes->addWidget(mBotaoOk);
    botoes->addWidget(mBotaoCancela);
    coluna->addLayout(botoes);
    coluna->addStretch();

    QList<QWidget*> ordem;
    // Payables leave out the hidden fields and the read-only interest, receivables the copy and
    // the endorsement. The amounts come before the type on payables, and after the department and
    // the note on receivables. mDebCred is in neither list, as it takes the focus by click only.
    if (pagar)
        ordem = {mData,          mCodConta,     mNumeroDoCheque, mCodHistorico, mTextHistorico,
                 mNominal,       mValorPago,    mDescontoRecebido, mTipoLancamento, mDivide,
                 mDepartamento,  mObservacao,   mOberservacaoDoTitulo, mImprimeCheque, mModeloDoCheque,
                 mImprimeCopia,  mModeloDaCopia, mImprimeEndosso, mModeloDoEndosso, mVisualiza,
                 mBotaoOk,       mBotaoCancela};
    else
        ordem = {mData,         mValor,         mCobrancaBancaria, mLiberacao,     mCodConta,
                 mNumeroDoCheque, mCodHistorico, mTextHistorico,   mNominal,       mTipoLancamento,
                 mDivide,       mDepartamento,  mObservacao,       mValorPago,     mJuros,
                 mDescontoRecebido, mNaoBaixaTitulo, mOberservacaoDoTitulo, mImprimeCheque, mModeloDoCheque,
                 mVisualiza,    mBotaoOk,       mBotaoCancela};
    // Links neighbours: for a, b and c it sets a to b and b to c. The bound stops one short
    // because the last widget has no successor.
    for (int i = 0; i + 1 < ordem.size(); ++i)
        setTabOrder(ordem.at(i), ordem.at(i + 1));

}

void TBaixaDeContasLcto::Liga() {
    // Cancel and the close button are given to each amount field as free exits, in line with
    // eventFilter, which runs no field exit when the focus goes to them.
    for (TEditValor* v : {mValor, mValorPago, mJuros, mDescontoRecebido}) {
        v->AdicionaSaidaLivre(mBotaoCancela);
        if (mBotaoFechar)
            v->AdicionaSaidaLivre(mBotaoFechar);
    }
    // eventFilter recognises each field by its pointer, so a new field with exit handling needs
    // the filter installed on it as well.
    for (QWidget* w : std::initializer_list<QWidget*>{mData, mValor, mLiberacao, mNumeroDoCheque, mValorPago, mJuros,
                                                      mDescontoRecebido})
        w->installEventFilter(this);
    // ExecutaDialogo goes by address because the list assigns it after this constructor has run; a
    // copy taken here would miss that.
    mCampos.Liga([this] { focusNextChild(); }, [this] { SaiDaConta(); }, &ExecutaDialogo);
    connect(mBotaoOk, &QPushButton::clicked, this, &TBaixaDeContasLcto::mBotaoOkClick);
    connect(mBotaoCancela, &QPushButton::clicked, this, &TFormBasico::Fecha);
    // A history chosen from the list: its text with the bill's kind and number.
    connect(mCodHistorico, &TComboDeBusca::Escolhido, this, [this](int) { SaiDoHistorico(); });
    // Only a change made on the open form recalculates; AplicaLembrados sets the box with mAbriu
    // off.
    connect(mCobrancaBancaria, &QCheckBox::toggled, this, [this](bool) {
        if (mAbriu)
            MudaCobrancaBancaria();
    });
}

void TBaixaDeContasLcto::LigaCadastros() {
    mCampos.LigaPesquisas({{QStringLiteral("CONTA"), QStringLiteral("Conta")},
                           {QStringLiteral("DESCRICAO"), QStringLiteral("Descricao")},
                           {QStringLiteral("CODREDUZIDO"), QStringLiteral("Codigo")}},
                          {{QStringLiteral("CODIGO"), QStringLiteral("Codigo")},
                           {QStringLiteral("HISTORICO"), QStringLiteral("Historico")},
                           {QStringLiteral("DEB_CRED"), QStringLiteral("Deb/Cred")}});
}

// Receivables put their receipt templates in mModeloDoCheque, the list payables use for cheques.
// When no file matches Recibo*.REL the mask widens to *Recibo*.REL, which also matches names with
// the word in the middle.
void TBaixaDeContasLcto::PreparaModelos() {
    if (Lado == TLado::Pagar) {
        mCampos.PreparaModelosDeCheque(QStringLiteral("Cheques*.REL"), QString());
        return;
    }
    // The receipt templates; an installation that ships its receipt among the cheque
    // templates ("Cheques e Recibos - ...") offers those.
    const bool recibos = !ListaModelos(QStringLiteral("Recibo*.REL"), {}).modelos.isEmpty();
    const QString mascara = recibos ? QStringLiteral("Recibo*.REL") : QStringLiteral("*Recibo*.REL");
    const QString padrao =
        recibos ? QStringLiteral("Recibo - Normal") : QStringLiteral("Cheques e Recibos - Recibo Normal");
    TCamposDoLancamento::PreencheModelo(mModeloDoCheque, mascara, padrao, padrao);
}

// --- preparing ----------------------------------------------------------------------------------

void TBaixaDeContasLcto::Prepara() {
    // Runs before the form is shown, so filling the fields sets off none of the exit handling. It
    // needs Contas positioned on the bill and can throw, in which case the list discards the form.
    const bool pagar = Lado == TLado::Pagar;
    DMRelatorios().DiretorioDeDados = Movimento.Empresa.Sistema.BDPrincipal.Diretorio;
    LigaCadastros();
    PreparaModelos();
    Contas.CarregaTitulo(mTitulo, Movimento.Banco());
    // Movimento is shared by the forms of a run; a split left from the bill before could otherwise
    // enter this one through CDSetDivideTipos.
    Movimento.LimpaDivisao();
    mParte->setText(pagar ? mTitulo.Parte.Nome : mTitulo.Parte.RazaoSocial);
    mTipoDoc->setText(mTitulo.TipoDoc);
    mNumeroDoc->setText(mTitulo.NumeroDoc);
    mVencimento->setText(mTitulo.Vencimento.toString(QStringLiteral("dd/MM/yyyy")));
    mData->setDate(SessaoAtual().DataDeTrabalho);
    mLiberacao->setDate(SessaoAtual().DataDeTrabalho);
    mCodConta->DefineTexto(QString());
    mCodHistorico->DefineTexto(mTitulo.Descricao().historicoPadrao);
    mTextHistorico->clear();
    mNominal->setText(mTitulo.NominalPadrao());
    mCampos.DefineTipo(mTitulo.CodigoTipo, mTitulo.DescricaoTipo);
    // A bill stored without a department starts in department 1.
    mDepartamento->DefineTexto(mTitulo.CodigoDepartamento.isEmpty() ? QStringLiteral("1") : mTitulo.CodigoDepartamento);
    mCampos.MostraDepartamento();
    mOberservacaoDoTitulo->setText(mTitulo.Observacao);
    mObservacao->clear();
    // Payables start with the amount stored in the bill (0 while open) until the date
    // is left; receivables with the total due.
    mValor->DefineUnidades(mTitulo.TotalDevido.Unidades());
    mValorPago->DefineUnidades(mTitulo.ValorPago.Unidades());
    mJuros->DefineUnidades(mTitulo.JurosPagos.Unidades());
    mDescontoRecebido->DefineUnidades(mTitulo.Desconto.Unidades());
    // Copia reads back what was just filled in and works out the derived values, such as the
    // interest of a payable, and MostraValores puts them on the form. With 0,00 paid that interest
    // is 0,00.
    Copia();
    MostraValores();
}

// The account and the history code are replaced even by empty values, while a date that is not
// valid leaves the one Prepara set.
void TBaixaDeContasLcto::AplicaLembrados(const TValoresLembrados& valores) {
    mCodConta->DefineTexto(valores.Conta);
    if (valores.Data.isValid())
        mData->setDate(valores.Data);
    mCodHistorico->DefineTexto(valores.CodigoHistorico);
    if (valores.Liberacao.isValid())
        mLiberacao->setDate(valores.Liberacao);
    // The box must change without running MudaCobrancaBancaria, which would redo the date and the
    // amounts. The former value of mAbriu is put back instead of true, because the list calls this
    // before the form is shown.
    const bool anterior = mAbriu;
    mAbriu = false;
    mCobrancaBancaria->setChecked(valores.CobrancaBancaria);
    mAbriu = anterior;
    // The muted handler would have passed the flag on to mTitulo, so it is set here.
    mTitulo.CobraJuros = valores.CobrancaBancaria;
    // An account that is not found keeps its code in the field and leaves the description as it
    // was.
    if (!valores.Conta.isEmpty()) {
        TTabelaDePesquisa& contas = *Cadastros.TabelaPesquisaCadContas;
        if (contas.Localiza(QStringLiteral("CONTA"), valores.Conta))
            mDescricaoConta->setText(contas.Valor(QStringLiteral("DESCRICAO")).toString().trimmed());
    }
}

// Filled by position: Conta, CodigoHistorico, Liberacao, Data, CobrancaBancaria. The first two are
// both text and the next two both dates, so a change of order in TValoresLembrados would still
// compile and swap them.
TValoresLembrados TBaixaDeContasLcto::Lembrados() const {
    return {SemBrancosADireita(mCodConta->Texto()), mCodHistorico->Texto().trimmed(), mLiberacao->date(),
            mData->date(), mCobrancaBancaria->isChecked()};
}

void TBaixaDeContasLcto::FormShow() {
    // The focus is set before mAbriu goes on, so the move it causes does not count as a field
    // exit.
    mData->setFocus();
    mAbriu = true;
}

// --- form and record ----------------------------------------------------------------------------

TBaixa TBaixaDeContasLcto::Copia() {
    // Rebuilds both mTitulo and the returned TBaixa from the fields. An amount computed in mTitulo
    // but not yet shown is therefore lost at the next Copia, which is why the exits call Copia
    // first and MostraValores last. The exits drop the result; mBotaoOkClick passes it on to the
    // settlement.
    const bool pagar = Lado == TLado::Pagar;
    const QDate data = mData->date();
    // The hidden release date may not fall before the payment: paying on 10/05 moves a release of
    // 08/05 to 10/05, while a later one stays.
    if (pagar)
        mLiberacao->setDate(mLiberacao->date() < data ? data : mLiberacao->date());
    mTitulo.CobraJuros = !pagar && mCobrancaBancaria->isChecked();
    mTitulo.Liquidacao = data;
    mTitulo.ValorPago = TDinheiro::DeUnidades(mValorPago->Unidades());
    // Whatever is paid above the amount of the bill is interest: 103,50 for a bill of 100,00 gives
    // 3,50, and 95,00 gives zero instead of a negative amount.
    if (pagar)
        mTitulo.JurosPagos = mTitulo.ValorPago > mTitulo.Valor ? mTitulo.ValorPago - mTitulo.Valor : TDinheiro();
    else
        mTitulo.JurosPagos = TDinheiro::DeUnidades(mJuros->Unidades());
    mTitulo.Desconto = TDinheiro::DeUnidades(mDescontoRecebido->Unidades());
    mTitulo.Cheque = mNumeroDoCheque->text().trimmed();
    mTitulo.Observacao = mOberservacaoDoTitulo->text();

    TBaixa b;
    b.Conta = SemBrancosADireita(mCodConta->Texto());
    b.DataPagamento = data;
    b.Liberacao = pagar ? data : mLiberacao->date();
    b.CodigoHistorico = mCodHistorico->Texto().trimmed();
    b.Historico = mTextHistorico->text().trimmed();
    b.Nominal = mNominal->text().trimmed();
    b.ValorPago = mTitulo.ValorPago;
    // mValor is hidden on payables, so their entry takes the amount paid. On receivables the entry
    // may differ from the amount received.
    b.ValorDoLancamento = pagar ? mTitulo.ValorPago : TDinheiro::DeUnidades(mValor->Unidades());
    b.Juros = mTitulo.JurosPagos;
    b.Desconto = mTitulo.Desconto;
    b.Cheque = mTitulo.Cheque;
    b.TipoLancamento = RegrasDoLancamento::TipoDigitado(mTipoLancamento->Texto());
    // Parts are taken only for the split type, so a split that was opened and then given up for a
    // single type stays out of the settlement.
    if (b.TipoLancamento == TDMMovimento::TipoDividido)
        b.Partes = Movimento.CDSetDivideTipos.Partes();
    b.UsaDepartamentos = EmpresaAtual().UsaDepartamentos;
    b.Departamento = mDepartamento->Texto().trimmed();
    b.Observacao = mObservacao->text();
    b.ObservacaoDoTitulo = mTitulo.Observacao;
    b.CobrancaBancaria = mTitulo.CobraJuros;
    b.NaoBaixaTitulo = !pagar && mNaoBaixaTitulo->isChecked();
    return b;
}

// mValor is left out because it is an input of its own on receivables; Prepara and SaiDaData set
// it where it has to follow the total.
void TBaixaDeContasLcto::MostraValores() {
    mAtraso->setText(QString::number(mTitulo.DiasAtraso));
    mValorAPagar->setText(Moeda(mTitulo.TotalDevido));
    mValorPago->DefineUnidades(mTitulo.ValorPago.Unidades());
    mJuros->DefineUnidades(mTitulo.JurosPagos.Unidades());
    mDescontoRecebido->DefineUnidades(mTitulo.Desconto.Unidades());
}

// --- field exits --------------------------------------------------------------------------------

void TBaixaDeContasLcto::SaiDaData() {
    // Saves what is typed first, since the steps below work on mTitulo. Leaving the date then puts
    // the amount paid back to the total due, even over one the user typed.
    Copia();
    const QDate data = mData->date();
    if (Lado == TLado::Pagar) {
        mLiberacao->setDate(data);
        mTitulo.ValorPago = mTitulo.TotalDevido;
    } else {
        if (mLiberacao->date() < data)
            mLiberacao->setDate(data);
        // The order matters: first the total for the new date, then the two amounts that copy it,
        // and the interest and discount last.
        mTitulo.RecalculaTotal(data);
        mValor->DefineUnidades(mTitulo.TotalDevido.Unidades());
        mTitulo.ValorPago = mTitulo.TotalDevido;
    }
    mTitulo.RecalculaJurosEDesconto();
    MostraValores();
}

void TBaixaDeContasLcto::MudaCobrancaBancaria() {
    // The total due follows the flag (late interest or not); "Valor a Baixar" follows
    // the total only while the user has not typed an amount of his own.
    const TDinheiro digitado = TDinheiro::DeUnidades(mValor->Unidades());
    // Has to be compared before SaiDaData, which can change both the total and mValor.
    const bool seguiaOTotal = digitado == mTitulo.TotalDevido;
    SaiDaData();
    // Suppose the flag takes the total from 110,00 to 100,00. An untouched 110,00 becomes 100,00;
    // a typed 50,00 has just been overwritten by SaiDaData, so it is put back and carried to the
    // amount paid again.
    if (!seguiaOTotal) {
        mValor->DefineUnidades(digitado.Unidades());
        SaiDoValorABaixar();
    }
}

// The amount to settle also becomes the amount received, over the value Copia has just read from
// mValorPago.
void TBaixaDeContasLcto::SaiDoValorABaixar() {
    Copia();
    mTitulo.ValorPago = TDinheiro::DeUnidades(mValor->Unidades());
    mTitulo.RecalculaJurosEDesconto();
    MostraValores();
}

// Copia has already moved the typed amount into mTitulo, so only the interest and discount remain
// to be worked out. mValor does not follow this field.
void TBaixaDeContasLcto::SaiDoValorPago() {
    Copia();
    mTitulo.RecalculaJurosEDesconto();
    MostraValores();
}

bool TBaixaDeContasLcto::SaiDaConta() {
    // An empty account is said once per visit; the focus is not pulled back (a focus
    // change inside another one, with a message window in between, never ends), and
    // OK refuses the empty account again with the focus on it.
    return mCampos.SaiDaConta();
}

void TBaixaDeContasLcto::SaiDoCheque() {
    // Trimmed in the field itself because CompoeHistorico takes the number from there as it
    // stands.
    mNumeroDoCheque->setText(mNumeroDoCheque->text().trimmed());
    Copia();
}

// When the code is found, leaving this field replaces a history text typed by hand.
void TBaixaDeContasLcto::SaiDoHistorico() {
    Copia();
    CompoeHistorico(true);
}

// An empty or unknown code leaves the text as it is. avisa is off when OK calls this for an empty
// text, so an unknown code goes by without a message at that point.
void TBaixaDeContasLcto::CompoeHistorico(bool avisa) {
    const QString codigo = mCodHistorico->Texto().trimmed();
    if (codigo.isEmpty())
        return;
    bool achou = false;
    const QString texto = BaixaDeTitulo::TextoDoHistorico(Movimento.Empresa.Sistema.Banco, codigo, &achou);
    if (!achou) {
        if (avisa)
            MostraMensagem(BaixaDeTitulo::MensagemHistoricoNaoCadastrado);
        return;
    }
    // The document kind and number come from the bill, while the cheque number, the flag and the
    // date come straight from the fields, so the text follows the screen even when Copia has not
    // run. A code that is not a number goes in as 0.
    mTextHistorico->setText(BaixaDeTitulo::ComposicaoDoHistorico(Lado, codigo.toInt(), texto, mTitulo.TipoDoc,
                                                                 mTitulo.NumeroDoc, mNumeroDoCheque->text(),
                                                                 mCobrancaBancaria->isChecked(), mData->date()));
    mTextHistorico->setCursorPosition(int(mTextHistorico->text().size()));
}

void TBaixaDeContasLcto::SaiDoTipo() {
    mCampos.SaiDoTipo();
}

void TBaixaDeContasLcto::mDivideClick() {
    mCampos.AbreDivisao(ExecutaDialogo);
}

// --- OK -------------------------------------------------------------------------------------------

void TBaixaDeContasLcto::Foca(TErroDaBaixa::TCampo campo) {
    // An error whose field has no case below falls to the OK button.
    QWidget* w = mBotaoOk;
    switch (campo) {
    case TErroDaBaixa::Valor:
        // The amount at fault is typed in a different field on each side, as mValor is hidden on
        // payables.
        w = Lado == TLado::Pagar ? static_cast<QWidget*>(mValorPago) : mValor;
        break;
    case TErroDaBaixa::Departamento:
        w = mDepartamento;
        break;
    case TErroDaBaixa::Tipo:
        w = mTipoLancamento;
        break;
    case TErroDaBaixa::Conta:
        w = mCodConta;
        break;
    case TErroDaBaixa::Historico:
        w = mCodHistorico;
        break;
    case TErroDaBaixa::Data:
        w = mData;
        break;
    case TErroDaBaixa::Cheque:
        w = mNumeroDoCheque;
        break;
    default:
        break;
    }
    // A focus set by the program has none of the reasons eventFilter accepts, so jumping to the
    // field at fault does not run the exit of the one being left.
    if (w->isVisible() && w->isEnabled())
        w->setFocus();
}

void TBaixaDeContasLcto::mBotaoOkClick() {
    // Events can still arrive while the messages and dialogs below wait for the user, so a second
    // call has to find the flag up and leave.
    if (mProcessandoOk)
        return;
    mProcessandoOk = true;
    mBotaoOk->setEnabled(false);
    // Each path that returns to the open form has to call this, or OK stays disabled and
    // eventFilter goes on treating the form as busy.
    const auto reabre = [this] {
        mBotaoOk->setEnabled(true);
        mProcessandoOk = false;
    };
    // Hidden fields are passed over, since the user could not correct an error there; on payables
    // that is mValor.
    for (TEditValor* v : {mValor, mValorPago, mJuros, mDescontoRecebido})
        if (v->isVisible() && !v->Valido()) {
            MostraMensagem(v->Leitura().mensagem);
            v->setFocus();
            reabre();
            return;
        }
    // A form confirmed without passing through the history (Enter after the account,
    // then Ok) gets the history the field's exit composes, never an entry without one.
    if (mTextHistorico->text().trimmed().isEmpty())
        CompoeHistorico(false);
    // Taken after the history is composed, or b would carry an empty text.
    TBaixa b = Copia();
    try {
        // Validation comes before the question about the remainder, so the user is not asked about
        // a settlement that is going to be refused. TErroDaBaixa also tells which field to
        // correct; for a plain TErro there is only the message.
        BaixaDeTitulo::Valida(Movimento, mTitulo, b);
    } catch (const TErroDaBaixa& e) {
        MostraMensagem(e.Mensagem());
        Foca(e.Campo);
        reabre();
        return;
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        reabre();
        return;
    }
    // Not asked with Não Baixar Título, where the bill is not settled and so leaves no remainder
    // to create.
    if (!b.NaoBaixaTitulo && BaixaDeTitulo::PagamentoMenor(mTitulo, b.ValorPago) &&
        Pergunta(BaixaDeTitulo::MensagemPerguntaParcial, QStringLiteral("N")) == QLatin1String("S")) {
        TBaixaParcial dialogo(Lado, BaixaDeTitulo::RestantePadrao(mTitulo), this);
        // The caller's function stands in for exec when it is set, and has to return the same
        // QDialog codes.
        const int r = ExecutaDialogo ? ExecutaDialogo(dialogo) : dialogo.exec();
        // Cancelled: the bill is settled for what was paid, without a remainder.
        if (r == QDialog::Accepted)
            b.Restante = dialogo.Restante();
    }
    TResultadoDaBaixa resultado;
    try {
        resultado = BaixaDeTitulo::Baixa(Contas, Movimento, mTitulo, b);
    } catch (const TErroDaBaixa& e) {
        MostraMensagem(e.Mensagem());
        // OK is not enabled again on this path, because the form closes.
        if (e.Mensagem() == BaixaDeTitulo::MensagemTituloAlterado) {
            // Settled or changed elsewhere: this form has nothing left to do.
            mProcessandoOk = false;
            Fecha();
            return;
        }
        Foca(e.Campo);
        reabre();
        return;
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        reabre();
        return;
    }
    // The settlement is recorded from here on, so a later failure must not enable OK again:
    // another click would try to record it a second time.
    mGravou = true;
    try {
        // The documents are printed from the entry just written, found by the id the settlement
        // returned. A printing error is only shown, and the form closes as it does after a
        // success.
        DadosDosCheques::PreparaLancamento(DMRelatorios(), Movimento.Banco(), resultado.IdMovto);
        for (const QString& modelo : mCampos.ModelosEscolhidos())
            DMRelatorios().ImprimeModelo(modelo, mVisualiza->isChecked());
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
    }
    MostraMensagem(b.NaoBaixaTitulo ? BaixaDeTitulo::MensagemTituloNaoBaixado : BaixaDeTitulo::MensagemTituloBaixado);
    // Asked only when the bill was left unsettled; the answer is kept in mContinua.
    if (b.NaoBaixaTitulo)
        mContinua = Pergunta(QStringLiteral("Continua no titulo?"), QStringLiteral("S"));
    mProcessandoOk = false;
    Fecha();
}

// --- keys and field exits -----------------------------------------------------------------------

void TBaixaDeContasLcto::keyPressEvent(QKeyEvent* evento) {
    // Enter or Tab pressed while OK is at work is swallowed here, so it cannot move the focus or
    // press a button.
    if (mProcessandoOk && TCamposDoLancamento::EhEnterOuTab(evento)) {
        evento->accept();
        return;
    }
    TFormBasico::keyPressEvent(evento);
}

void TBaixaDeContasLcto::closeEvent(QCloseEvent* evento) {
    // Terminou goes out when the form closes by Cancel too, so cancelling one bill takes the list
    // to the next instead of ending the run. mAvisou keeps it to one signal: a window can receive
    // several close events, and a second signal would take another bill from the queue.
    if (!mAvisou) {
        mAvisou = true;
        emit Terminou(Lembrados());
    }
    TFormBasico::closeEvent(evento);
}

bool TBaixaDeContasLcto::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        const bool ocupado = mProcessandoOk || !mBotaoOk->isEnabled();
        // The account is checked when left only after the user worked in it: the
        // focus the window system moves around while the form opens checks nothing.
        if (objeto == mCodConta && !ocupado)
            mNaConta = true;
        // True means mCampos has dealt with the key, and Qt then does not deliver it to the field.
        if (mCampos.FiltraTecla(objeto, static_cast<QKeyEvent*>(evento), ocupado))
            return true;
    } else if (evento->type() == QEvent::FocusOut && mAbriu) {
        const auto razao = static_cast<QFocusEvent*>(evento)->reason();
        // Only the user leaves a field (Tab, Enter, the mouse): the focus set by the
        // program, as when the form opens, checks nothing.
        if (razao != Qt::TabFocusReason && razao != Qt::BacktabFocusReason && razao != Qt::MouseFocusReason &&
            razao != Qt::ShortcutFocusReason)
            return TFormBasico::eventFilter(objeto, evento);
        // By the time FocusOut arrives this is already the widget receiving the focus, or null
        // when the focus leaves the program.
        QWidget* destino = QApplication::focusWidget();
        // Only a move to another field of this form leaves the field: the focus going
        // to another window (the list, a message) or to Cancel checks nothing.
        const bool saindo = !destino || !isAncestorOf(destino) || destino == mBotaoCancela ||
                            (mBotaoFechar && mBotaoFechar->isAncestorOf(destino));
        if (saindo)
            return TFormBasico::eventFilter(objeto, evento);
        // An amount that is not valid sets off no recalculation, so a half-typed number does not
        // spread to the others; OK refuses it later. Interest and discount are inputs here, so
        // leaving them only copies, as a recalculation could replace what was typed.
        if (objeto == mData)
            SaiDaData();
        else if (objeto == mValor && mValor->Valido())
            SaiDoValorABaixar();
        else if (objeto == mValorPago && mValorPago->Valido())
            SaiDoValorPago();
        else if ((objeto == mJuros || objeto == mDescontoRecebido) && static_cast<TEditValor*>(objeto)->Valido())
            Copia();
        else if (objeto == mLiberacao)
            Copia();
        else if (objeto == mCodConta && mNaConta) {
            // Lowered before the check, since a message shown there moves the focus and can bring
            // another FocusOut here. The next key typed in the account raises it again.
            mNaConta = false;
            SaiDaConta();
        }
        else if (objeto == mNumeroDoCheque)
            SaiDoCheque();
        else if (objeto == mCodHistorico)
            SaiDoHistorico();
        else if (objeto == mTipoLancamento)
            SaiDoTipo();
    }
    // The field exits only watch: the event still goes on, as the widget itself has to learn that
    // it lost the focus.
    return TFormBasico::eventFilter(objeto, evento);
}

/*
 * Records one cash-book entry from the typed fields and then prints or designs its cheque or
 * receipt. Construction builds the controls, then wires them; FormShow opens the data, fills the
 * defaults and sets mAbriu, after which eventFilter runs a field's rule when it loses the focus.
 * Ok and Desenha both enter Executa, which calls Lanca, and Lanca validates, records and prepares
 * the print data. Printing and the move to the next number follow only when Lanca returns true.
 * mProcessandoOk keeps a second run, and Enter or Tab, out while one is under way.
 */
#include "cheques/screens/EmiteCheque.h"

#include "cheques/NumeroDoDocumento.h"
#include "common/Erro.h"
#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "common/ValorDigitado.h"
#include "company/CadastrosDaEmpresa.h"
#include "company/ClssCadEmpresa.h"
#include "ledger/DMMovimento.h"
#include "ledger/RegrasDoLancamento.h"
#include "ledger/screens/ListaDeParticipantes.h"
#include "reports/DMRelatorios.h"
#include "reports/DadosDosCheques.h"
#include "reports/screens/FormRelatorio.h"
#include "sessao/SessaoAtual.h"
#include "system/DMPrincipal.h"
#include "ui/BotaoFechar.h"
#include "ui/ComboDeBusca.h"
#include "ui/Dialogos.h"
#include "ui/EditData.h"
#include "ui/EditValor.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

using namespace RegrasDoLancamento;

namespace {

// The combo shows these texts, but the code works by position: 0 is Entrada and is recorded as
// "E", 1 is Saida and "S". Their order in addItems must not change.
const QString Entrada = QStringLiteral("Entrada");
const QString Saida = QStringLiteral("Saida");

} // namespace

QString TEmiteCheque::MensagemModeloInexistente(const QString& caminho) {
    return QStringLiteral("Erro: modelo de documento não encontrado: ") + caminho +
           QStringLiteral(". Nada foi lançado.");
}

TEmiteCheque::TEmiteCheque(const TItemDoMenu& item, TForma forma, QWidget* parent)
    : TEmiteCheque(item, forma, DMMovimento(), CadastrosDaEmpresa(), parent) {}

TEmiteCheque::TEmiteCheque(const TItemDoMenu& item, TForma forma, TDMMovimento& movimento,
                           TCadastrosDaEmpresa& cadastros, QWidget* parent)
    : TFormBasico(parent), Movimento(movimento), Cadastros(cadastros), mItem(item), mForma(forma),
      mRegistro(std::make_unique<TClssMovtoDiario>(movimento)), mCampos(*this, movimento, cadastros) {
    setObjectName(QStringLiteral("TEmiteCheque"));
    const bool recibos = forma == TForma::Recibos;
    DefineCabecalho(!item.titulo.isEmpty() ? item.titulo
                    : recibos              ? QStringLiteral("Lançamento e Impressão de Recibos")
                                           : QStringLiteral("Lançamento e Impressão de Cheques"),
                    recibos ? QStringLiteral("Lança o recebimento na conta e imprime o recibo.")
                            : QStringLiteral("Lança o pagamento na conta e imprime o cheque, a cópia e o verso."));
    ImpressoraDisponivel = [] { return !QPrinterInfo::availablePrinters().isEmpty(); };
    MontaTela();
    Liga();
}

TEmiteCheque::~TEmiteCheque() {
    mAbriu = false; // no field exit runs while the controls go away
}

void TEmiteCheque::MontaTela() {
    const bool recibos = mForma == TForma::Recibos;
    auto* coluna = new QVBoxLayout(Corpo());
    coluna->setContentsMargins(12, 10, 12, 10);
    auto* g = new QGridLayout;
    coluna->addLayout(g);
    int linha = 0;
    const auto rotulo = [&](const QString& texto) {
        auto* l = new QLabel(texto, Corpo());
        g->addWidget(l, linha, 0);
        return l;
    };

    rotulo(QStringLiteral("Data"));
    mData = new TEditData(Corpo());
    mData->setObjectName(QStringLiteral("mData"));
    mData->setToolTip(QStringLiteral("Data do lançamento"));
    mData->setCalendarPopup(true);
    g->addWidget(mData, linha, 1);
    // This date has no place in the grid and stays hidden: it follows mData and supplies the
    // Liberacao that Lanca records.
    mLiberacao = new TEditData(Corpo());
    mLiberacao->setObjectName(QStringLiteral("mLiberacao"));
    mLiberacao->setVisible(false);
    ++linha;

    rotulo(QStringLiteral("Conta"));
    // mCampos creates the shared controls and the form keeps a second pointer to those it uses, so
    // both names must go on meaning the same widget: mCampos compares and reads its own pointers,
    // the form its own.
    mCodConta = mCampos.CriaConta(Corpo());
    mCodConta->setToolTip(QStringLiteral("Codigo extendido da conta"));
    mDescricaoConta = mCampos.DescricaoConta;
    g->addWidget(mCodConta, linha, 1);
    g->addWidget(mDescricaoConta, linha, 2, 1, 3);
    ++linha;

    mLabelNumero = rotulo(recibos ? QStringLiteral("Nº do Recibo") : QStringLiteral("Cheque/Recibo Nº"));
    mNumeroDoCheque = new QLineEdit(Corpo());
    mNumeroDoCheque->setObjectName(QStringLiteral("mNumeroDoCheque"));
    mNumeroDoCheque->setToolTip(QStringLiteral("Numero do cheque"));
    mNumeroDoCheque->setMaxLength(12);
    g->addWidget(mNumeroDoCheque, linha, 1);
    mUltimoNumero = new QLabel(Corpo());
    mUltimoNumero->setObjectName(QStringLiteral("mUltimoNumero"));
    g->addWidget(mUltimoNumero, linha, 2, 1, 3);
    ++linha;

    rotulo(QStringLiteral("Histórico"));
    CodigoHistoricoDBCombo = mCampos.CriaHistorico(Corpo(), QStringLiteral("CodigoHistoricoDBCombo"));
    CodigoHistoricoDBCombo->DefineLinhasVisiveis(20);
    g->addWidget(CodigoHistoricoDBCombo, linha, 1);
    mTextHistorico = TCamposDoLancamento::CriaTextoDoHistorico(Corpo());
    g->addWidget(mTextHistorico, linha, 2, 1, 3);
    ++linha;

    rotulo(QStringLiteral("Nominal a"));
    mNominal = new TComboDeBusca(Corpo());
    mNominal->setObjectName(QStringLiteral("mNominal"));
    mNominal->setToolTip(QStringLiteral("Nome do favorecido/pagador"));
    mNominal->lineEdit()->setMaxLength(80);
    g->addWidget(mNominal, linha, 1, 1, 3);
    mEntradaSaida = new QComboBox(Corpo());
    mEntradaSaida->setObjectName(QStringLiteral("mEntradaSaida"));
    mEntradaSaida->addItems({Entrada, Saida});
    mEntradaSaida->setCurrentIndex(1);
    g->addWidget(mEntradaSaida, linha, 4);
    ++linha;

    rotulo(QStringLiteral("Categoria"));
    mTipoLancamento = mCampos.CriaTipo(Corpo(), g, linha, QStringLiteral("(Tipo)"));
    mLabelTipo = mCampos.LabelTipo;
    mDivide = mCampos.Divide;
    ++linha;

    mLabelDepartamento = rotulo(QStringLiteral("Departamento"));
    mDepartamento = mCampos.CriaDepartamento(Corpo(), g, linha, mLabelDepartamento);
    ++linha;

    rotulo(QStringLiteral("Observacao"));
    mObservacao = new QLineEdit(Corpo());
    mObservacao->setObjectName(QStringLiteral("mObservacao"));
    mObservacao->setToolTip(QStringLiteral("Observação do Cheque"));
    g->addWidget(mObservacao, linha, 1, 1, 4);
    ++linha;

    rotulo(QStringLiteral("Valor"));
    mValor = new TEditValor(Corpo());
    mValor->setObjectName(QStringLiteral("mValor"));
    mValor->setToolTip(QStringLiteral("Valor do Documento"));
    g->addWidget(mValor, linha, 1);
    ++linha;

    mCampos.CriaDocumentos(Corpo(),
                           recibos ? QStringLiteral("Imprime Recibo") : QStringLiteral("Imprime Ch./Recibo"),
                           QStringLiteral("Imprime Verso"), !recibos);
    mImprimeCheque = mCampos.ImprimeCheque;
    mImprimeCheque->setChecked(true);
    mModeloDoCheque = mCampos.ModeloDoCheque;
    g->addWidget(mImprimeCheque, linha, 0, 1, 1);
    g->addWidget(mModeloDoCheque, linha, 1, 1, 3);
    ++linha;
    // For receipts these four exist but are hidden and get no grid cell; the tab chain below still
    // names them, and Qt passes over hidden widgets.
    mImprimeCopiaDeCheque = mCampos.ImprimeCopia;
    mModeloDaCopiaDeCheque = mCampos.ModeloDaCopia;
    mImprimeEndossoDoCheque = mCampos.ImprimeEndosso;
    mModeloEndossoDoCheque = mCampos.ModeloDoEndosso;
    mVisualizaCheque = new QCheckBox(QStringLiteral("Visualizar antes de imprimir"), Corpo());
    mVisualizaCheque->setObjectName(QStringLiteral("mVisualizaCheque"));
    mVisualizaCheque->setChecked(true);
    if (recibos) {
        // Receipts: no copy and no endorsement; the preview box goes under the model.
        g->addWidget(mVisualizaCheque, linha, 1, 1, 3);
        ++linha;
    } else {
        g->addWidget(mImprimeCopiaDeCheque, linha, 0);
        g->addWidget(mModeloDaCopiaDeCheque, linha, 1, 1, 3);
        ++linha;
        g->addWidget(mImprimeEndossoDoCheque, linha, 0);
        g->addWidget(mModeloEndossoDoCheque, linha, 1, 1, 3);
        ++linha;
        g->addWidget(mVisualizaCheque, linha, 1, 1, 3);
        ++linha;
    }
    g->setColumnStretch(3, 1);

    auto* botoes = new QHBoxLayout;
    mBotaoOk = new QPushButton(QStringLiteral("&Ok"), Corpo());
    mBotaoOk->setObjectName(QStringLiteral("mBotaoOk"));
    mBotaoOk->setToolTip(QStringLiteral("Lança e imprime os documentos marcados"));
    Button2 = new QPushButton(QStringLiteral("&Cancela"), Corpo());
    Button2->setObjectName(QStringLiteral("Button2"));
    mBotaoDesenha = new QPushButton(QStringLiteral("&Desenha"), Corpo());
    mBotaoDesenha->setObjectName(QStringLiteral("mBotaoDesenha"));
    mBotaoDesenha->setToolTip(QStringLiteral("Lança e desenha o modelo do cheque ou recibo"));
    botoes->addStretch();
    botoes->addWidget(mBotaoOk);
    botoes->addWidget(Button2);
    botoes->addWidget(mBotaoDesenha);
    coluna->addLayout(botoes);
    coluna->addStretch();

    // This order is also the path of Enter: mCampos gets focusNextChild as its step to the next
    // field. The exception is mNominal, where eventFilter jumps to the category.
    const QList<QWidget*> ordem{mData,           mCodConta,      mNumeroDoCheque,        CodigoHistoricoDBCombo,
                                mTextHistorico,  mNominal,       mEntradaSaida,          mTipoLancamento,
                                mDivide,         mDepartamento,  mObservacao,            mValor,
                                mImprimeCheque,  mModeloDoCheque, mImprimeCopiaDeCheque, mModeloDaCopiaDeCheque,
                                mImprimeEndossoDoCheque, mModeloEndossoDoCheque, mVisualizaCheque, mBotaoOk,
                                Button2,         mBotaoDesenha};
    for (int i = 0; i + 1 < ordem.size(); ++i)
        setTabOrder(ordem.at(i), ordem.at(i + 1));

}

void TEmiteCheque::Liga() {
    mValor->AdicionaSaidaLivre(Button2);
    if (mBotaoFechar)
        mValor->AdicionaSaidaLivre(mBotaoFechar);
    // mCampos.Liga installs the filter on the shared lookups and choosers; this list covers the
    // form's own fields that eventFilter handles. A new field with an exit rule must be in one of
    // the two.
    for (QWidget* w : std::initializer_list<QWidget*>{mData, mNumeroDoCheque, mTextHistorico, mNominal, mValor})
        w->installEventFilter(this);
    mNominal->DefineEnterAvanca(true);
    // The address of ExecutaDialogo is handed over, not a copy, so a function assigned later is
    // the one the split dialog goes through.
    mCampos.Liga([this] { focusNextChild(); }, [this] { SaiDaConta(); }, &ExecutaDialogo);
    connect(mBotaoOk, &QPushButton::clicked, this, &TEmiteCheque::mBotaoOkClick);
    connect(mBotaoDesenha, &QPushButton::clicked, this, &TEmiteCheque::mBotaoDesenhaClick);
    connect(Button2, &QPushButton::clicked, this, &TFormBasico::Fecha);
}

// --- opening ----------------------------------------------------------------------------------

void TEmiteCheque::FormShow() {
    mBotaoDesenha->setVisible(TFormRelatorio::UsuarioDesenhista());
    // When either the registers or the movement fail to open, the form leaves before mAbriu is
    // set, so the exit rules do not run on data that is not there.
    if (!Cadastros.AbreCadastros() || !Movimento.AbreMovimento()) {
        MostraMensagem(MensagemNaoAbriu);
        Fecha();
        return;
    }
    // A search copy without rows while its source has some is out of step, and refreshing the
    // source is meant to fill it. A source with pending changes is left as it is.
    for (TTabelaDePesquisa* copia :
         {Cadastros.TabelaPesquisaCadContas.get(), Cadastros.TabelaPesquisaCadTipos.get(),
          Cadastros.TabelaPesquisaCadDepartamentos.get(), Cadastros.TabelaPesquisaCadHistoricos.get()})
        if (copia->Linhas() == 0 && copia->Origem() && copia->Origem()->Linhas() > 0 &&
            !copia->Origem()->HaPendencias())
            copia->Origem()->Atualiza();
    Cadastros.OrdenaPesquisaDeTipos(QStringLiteral("CODIGO"));
    mCampos.LigaPesquisas({{QStringLiteral("CONTA"), QStringLiteral("Conta")},
                           {QStringLiteral("BANCO"), QStringLiteral("Banco")},
                           {QStringLiteral("AGENCIA"), QStringLiteral("Agencia")},
                           {QStringLiteral("DESCRICAO"), QStringLiteral("Descricao")}},
                          {{QStringLiteral("CODIGO"), QStringLiteral("Codigo")},
                           {QStringLiteral("DEB_CRED"), QStringLiteral("Entrada/Saida")},
                           {QStringLiteral("HISTORICO"), QStringLiteral("Descricao")}});
    LigaParticipantes(*mNominal, Movimento.Banco());
    mCampos.MostraDepartamento();

    mData->setDate(SessaoAtual().DataDeTrabalho);
    mLiberacao->setDate(mData->date());
    const bool recibos = mForma == TForma::Recibos;
    // The code is what counts: HistoricoPadrao takes the standard text from the register row of
    // this code, while the text set here is just the first content of the field.
    CodigoHistoricoDBCombo->DefineTexto(recibos ? QStringLiteral("60") : QStringLiteral("50"));
    mTextHistorico->setText(recibos ? QStringLiteral("Receb.") : QStringLiteral("Ch."));

    // Starting account: the first one whose code begins with "C", else the first.
    QString inicial;
    // With codes "100", "C01" and "C02" the first pass stores "100", the second replaces it with
    // "C01" and stops. With no code starting with C the first one that is not empty stays; with no
    // accounts the text remains empty.
    TTabelaDePesquisa* contas = Cadastros.TabelaPesquisaCadContas.get();
    for (int l = 0; l < contas->Linhas(); ++l) {
        const QString conta = SemBrancosADireita(contas->Valor(l, QStringLiteral("CONTA")).toString());
        if (inicial.isEmpty())
            inicial = conta;
        if (conta.startsWith(QLatin1Char('C'), Qt::CaseInsensitive)) {
            inicial = conta;
            break;
        }
    }
    mCodConta->DefineTexto(inicial);
    PreparaModelos();
    // Set after the fields are filled, so a focus move before this point triggers no exit rule.
    // The account's rule is then run by hand to show its description and last number, but not for
    // an empty account, which would raise its error message on opening.
    mAbriu = true;
    if (!inicial.isEmpty())
        SaiDaConta();
    mData->setFocus();
}

void TEmiteCheque::PreparaModelos() {
    mCampos.PreparaModelosDeCheque(mItem.mascara, mItem.modeloPadrao);
}

// --- field rules ------------------------------------------------------------------------------

int TEmiteCheque::LinhaDoHistorico() const {
    const QString codigo = CodigoHistoricoDBCombo->Texto().trimmed();
    if (codigo.isEmpty())
        return -1;
    // The code is first looked up as typed and then in the form CodigoDoHistorico gives it. -1
    // stands both for an empty code and for an unknown one; Valida and SaiDoCodigoDoHistorico tell
    // them apart by looking at the text.
    int linha = CodigoHistoricoDBCombo->Localiza(codigo);
    if (linha < 0)
        linha = CodigoHistoricoDBCombo->Localiza(CodigoDoHistorico(codigo));
    return linha;
}

QString TEmiteCheque::HistoricoPadrao() const {
    const int linha = LinhaDoHistorico();
    return linha < 0 ? QString()
                     : CodigoHistoricoDBCombo->Valor(linha, QStringLiteral("HISTORICO")).toString().trimmed();
}

QString TEmiteCheque::DebCredPadrao() const {
    const int linha = LinhaDoHistorico();
    return linha < 0 ? QString()
                     : CodigoHistoricoDBCombo->Valor(linha, QStringLiteral("DEB_CRED")).toString().trimmed().toUpper();
}

bool TEmiteCheque::SaiDaConta() {
    QString cidade;
    // An empty account gets the focus back after its message. When the account is unknown or has
    // no city, mCidade keeps its earlier value.
    if (!mCampos.SaiDaConta(&cidade)) {
        mUltimoNumero->clear();
        mCodConta->setFocus();
        return false;
    }
    if (!cidade.isEmpty())
        mCidade = cidade;
    MostraUltimoNumero();
    return true;
}

void TEmiteCheque::MostraUltimoNumero() {
    const QString conta = SemBrancosADireita(mCodConta->Texto());
    const QString padrao = HistoricoPadrao();
    qint64 ultimo = -1;
    if (!conta.trimmed().isEmpty() && !padrao.isEmpty()) {
        // The last number is information beside the field, so a database error is not reported: it
        // gives the same -1 as an account without numbers, and the field exit goes on.
        try {
            ultimo = NumeroDoDocumento::UltimoNumero(Movimento.Banco(), conta, padrao);
        } catch (const TErro&) {
            ultimo = -1;
        }
    }
    mUltimoNumero->setText(ultimo < 0 ? QStringLiteral("Último nº usado nesta conta: nenhum")
                                      : QStringLiteral("Último nº usado nesta conta: ") +
                                            NumeroDoDocumento::Formata(ultimo));
}

void TEmiteCheque::SaiDoCodigoDoHistorico() {
    const QString codigo = CodigoHistoricoDBCombo->Texto().trimmed();
    if (!codigo.isEmpty()) {
        // A known code is handled by SaiDoNumero, which rewrites the history text and the
        // direction. An unknown one gets its message and leaves both as they were. The last number
        // is refreshed either way, because it is searched by the standard text of the history.
        if (LinhaDoHistorico() < 0)
            MostraMensagem(MensagemHistoricoNaoCadastrado);
        else
            SaiDoNumero();
    }
    MostraUltimoNumero();
    mTextHistorico->setCursorPosition(int(mTextHistorico->text().size()));
}

void TEmiteCheque::SaiDoNumero() {
    const int linha = LinhaDoHistorico();
    if (linha >= 0) {
        // Replaces whatever text was in the field: standard text "Ch." and number "000123" give
        // "Ch. Conf.Recibo 000123", and an empty number gives "Ch." alone. This exact form is what
        // NumeroNoHistorico later reads. A direction other than E or S in the register leaves the
        // combo as it is.
        mTextHistorico->setText(NumeroDoDocumento::HistoricoComNumero(HistoricoPadrao(), mNumeroDoCheque->text()));
        const QString dc = DebCredPadrao();
        if (dc == QLatin1String("E"))
            mEntradaSaida->setCurrentIndex(0);
        else if (dc == QLatin1String("S"))
            mEntradaSaida->setCurrentIndex(1);
    }
}

void TEmiteCheque::SaiDoTipo() {
    mCampos.SaiDoTipo();
}

void TEmiteCheque::mDivideClick() {
    mCampos.AbreDivisao(ExecutaDialogo);
}

// --- Ok and Desenha -----------------------------------------------------------------------------

bool TEmiteCheque::Valida() {
    const auto falha = [](const QString& mensagem, QWidget* campo) {
        MostraMensagem(mensagem);
        campo->setFocus();
        if (auto* e = qobject_cast<QLineEdit*>(campo))
            e->selectAll();
        return false;
    };
    const TValorDigitado lido = mValor->Leitura();
    if (lido.estado == TValorDigitado::Invalido)
        return falha(lido.mensagem, mValor);
    // The amount is rounded to two decimals before the test, so 0,004 counts as zero and is
    // refused.
    if (TDinheiro::DeUnidades(lido.unidades).Arredondado(2).Zero())
        return falha(MensagemValorZero, mValor);
    if (EmpresaAtual().UsaDepartamentos) {
        const QString departamento = mDepartamento->Texto().trimmed();
        if (departamento.isEmpty())
            return falha(MensagemDepartamentoVazio, mDepartamento);
        if (!Cadastros.TabelaPesquisaCadDepartamentos->Localiza(QStringLiteral("CODIGO"), departamento))
            return falha(MensagemDepartamentoNaoCadastrado, mDepartamento);
    }
    TDadosDoLancamento dados;
    dados.valor = mValor->text().trimmed().isEmpty() ? QStringLiteral("0") : mValor->text();
    dados.conta = SemBrancosADireita(mCodConta->Texto());
    dados.tipo = TipoDigitado(mTipoLancamento->Texto());
    dados.historico = mTextHistorico->text();
    dados.totalDaDivisao = Movimento.TotalDaDivisao();
    dados.ContaExiste = [this](const QString& conta) {
        return !conta.trimmed().isEmpty() &&
               Cadastros.TabelaPesquisaCadContas->Localiza(QStringLiteral("CONTA"), conta);
    };
    dados.TipoExiste = [this](const QString& tipo) {
        return !tipo.trimmed().isEmpty() && Cadastros.TabelaPesquisaCadTipos->Localiza(QStringLiteral("CODIGO"), tipo);
    };
    QString historico;
    const TFalha f = ValidaLancamento(dados, &historico);
    if (!f.Ok()) {
        switch (f.campo) {
        case TCampo::Conta:
            return falha(f.mensagem, mCodConta);
        case TCampo::Tipo:
            return falha(f.mensagem, mTipoLancamento);
        case TCampo::Data:
            return falha(f.mensagem, mTextHistorico);
        default:
            return falha(f.mensagem, mValor);
        }
    }
    if (!CodigoHistoricoDBCombo->Texto().trimmed().isEmpty() && LinhaDoHistorico() < 0)
        return falha(MensagemHistoricoNaoCadastrado, CodigoHistoricoDBCombo);
    // Every document asked for must have its template, and a printer must be there when
    // they are not previewed: otherwise nothing is recorded.
    const QStringList modelos = mCampos.ModelosEscolhidos();
    for (const QString& m : modelos) {
        // A ticked document with nothing in its chooser would ask for the path of ".REL", so an
        // empty name is refused by its own test. isFile also turns down a directory of that name.
        const QString caminho = DMRelatorios().CaminhoDoModelo(m.trimmed() + QStringLiteral(".REL"));
        if (m.trimmed().isEmpty() || !QFileInfo(caminho).isFile())
            return falha(MensagemModeloInexistente(QFileInfo(caminho).absoluteFilePath()), mModeloDoCheque);
    }
    // An unset ImpressoraDisponivel counts as no printer. With the preview ticked, or no document
    // ticked, the printer is not asked about.
    if (!modelos.isEmpty() && !mVisualizaCheque->isChecked() && !(ImpressoraDisponivel && ImpressoraDisponivel()))
        return falha(MensagemSemImpressora, mVisualizaCheque);
    return true;
}

bool TEmiteCheque::Lanca() {
    // Copied here too, so the recorded date does not depend on mData having lost the focus first.
    mLiberacao->setDate(mData->date());
    DMRelatorios().DiretorioDeDados = DMPrincipal().BDPrincipal.Diretorio;
    if (!Valida())
        return false;

    TClssMovtoDiario& r = *mRegistro;
    r.Limpa();
    r.Conta = SemBrancosADireita(mCodConta->Texto());
    r.Data = QDateTime(mData->date(), QTime(0, 0));
    r.DataConciliacao = mData->date();
    r.Conciliado = false;
    r.Departamento = EmpresaAtual().UsaDepartamentos ? mDepartamento->Texto().trimmed() : QString();
    r.CodigoHistorico = CodigoHistoricoDBCombo->Texto().trimmed();
    r.Historico = mTextHistorico->text().trimmed();
    r.Nominal = mNominal->Texto().trimmed();
    // DebCred has to be set before Valor, because ValorDoFormulario receives it with the typed
    // text.
    r.DebCred = mEntradaSaida->currentIndex() == 1 ? QStringLiteral("S") : QStringLiteral("E");
    r.Valor = ValorDoFormulario(mValor->text(), r.DebCred);
    r.TipoLancamento = TipoDigitado(mTipoLancamento->Texto());
    r.Liberacao = mLiberacao->date();
    r.Observacao = mObservacao->text();
    try {
        // Text the database cannot hold is refused before an identifier is taken.
        Movimento.ConfereTextos(r.ComoLancamento());
        r.Insere();
        r.Grava();
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        // Insere may already have given an identifier; -1 keeps one from standing for an entry
        // that was not recorded.
        r.IdMovto = -1;
        return false;
    }
    mUltimoLancamento = r.IdMovto;
    // The entry is recorded by now, so this failure is shown but does not make Lanca fail: Executa
    // must still go on to the next number, otherwise another Ok would record the same entry again.
    try {
        DadosDosCheques::PreparaLancamento(DMRelatorios(), Movimento.Banco(), r.IdMovto);
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
    }
    return true;
}

void TEmiteCheque::mBotaoOkClick() {
    Executa(false);
}

void TEmiteCheque::mBotaoDesenhaClick() {
    Executa(true);
}

void TEmiteCheque::Executa(bool desenha) {
    // A message, preview or designer window can run its own event loop, in which Ok or Desenha
    // could be pressed again; this test stops a second entry. mBotaoOk is disabled as well, which
    // eventFilter also reads as busy.
    if (mProcessandoOk)
        return;
    mProcessandoOk = true;
    mBotaoOk->setEnabled(false);
    const bool lancou = Lanca();
    if (lancou) {
        const bool visualizar = mVisualizaCheque->isChecked();
        if (desenha) {
            DMRelatorios().DesenhaModelo(mModeloDoCheque->currentText().trimmed() + QStringLiteral(".REL"));
        } else {
            for (const QString& modelo : mCampos.ModelosEscolhidos())
                DMRelatorios().ImprimeModelo(modelo, visualizar);
        }
        // The next number; the history written for this number follows it.
        const QString anterior = mNumeroDoCheque->text();
        const QString proximo = NumeroDoDocumento::Proximo(anterior);
        const QString padrao = HistoricoPadrao();
        // Tells whether the history is still the text made for the old number, so it is worked out
        // from `anterior`. "Ch. Conf.Recibo 000123" becomes "Ch. Conf.Recibo 000124"; a text
        // edited by hand stays. With no number and the bare standard text, the next entry gets
        // "000001" in both fields.
        const bool seguia = !padrao.isEmpty() &&
                            mTextHistorico->text().trimmed() == NumeroDoDocumento::HistoricoComNumero(padrao, anterior);
        mNumeroDoCheque->setText(proximo);
        if (seguia)
            mTextHistorico->setText(NumeroDoDocumento::HistoricoComNumero(padrao, proximo));
        // The parts belonged to the entry just recorded and must not be carried into the next. A
        // split type is cleared with them, since its parts are gone; an ordinary type stays for
        // the next entry.
        Movimento.LimpaDivisao();
        if (TipoDigitado(mTipoLancamento->Texto()) == TDMMovimento::TipoDividido)
            mCampos.DefineTipo(QString(), QString());
        MostraUltimoNumero();
    }
    mBotaoOk->setEnabled(true);
    mProcessandoOk = false;
}

// --- keys and field exits -------------------------------------------------------------------

void TEmiteCheque::keyPressEvent(QKeyEvent* evento) {
    // eventFilter stops these keys in the filtered fields; this catches those that reach the form
    // itself during a run.
    if (mProcessandoOk && TCamposDoLancamento::EhEnterOuTab(evento)) {
        evento->accept();
        return;
    }
    TFormBasico::keyPressEvent(evento);
}

bool TEmiteCheque::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (mCampos.FiltraTecla(objeto, k, mProcessandoOk || !mBotaoOk->isEnabled()))
            return true;
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter after the payee goes on to the category: the direction comes from the
        // history and is changed with Tab or the mouse, so what is typed next is never
        // lost in its box.
        if (enter && objeto == mNominal) {
            mTipoLancamento->setFocus(Qt::TabFocusReason);
            return true;
        }
    } else if (evento->type() == QEvent::FocusOut && mAbriu) {
        const auto razao = static_cast<QFocusEvent*>(evento)->reason();
        // Switching windows or opening a popup list does not count as leaving the field. Without
        // this test a message box raised by a rule would, by taking the focus, run the rule again.
        if (razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason)
            return TFormBasico::eventFilter(objeto, evento);
        // At this moment focusWidget already gives the control that receives the focus. Going to
        // Cancel or the close button skips the rules, so an empty account neither shows its
        // message nor pulls the focus back while the user is closing the form.
        QWidget* destino = QApplication::focusWidget();
        const bool saindo = destino == Button2 || (mBotaoFechar && destino && mBotaoFechar->isAncestorOf(destino));
        if (saindo)
            return TFormBasico::eventFilter(objeto, evento);
        // mNominal and mTextHistorico are filtered but have no exit rule. The value is reformatted
        // when it is valid, and read as "E" whatever the direction chosen, because Lanca passes
        // the real direction when it records.
        if (objeto == mCodConta)
            SaiDaConta();
        else if (objeto == CodigoHistoricoDBCombo)
            SaiDoCodigoDoHistorico();
        else if (objeto == mNumeroDoCheque)
            SaiDoNumero();
        else if (objeto == mTipoLancamento)
            SaiDoTipo();
        else if (objeto == mData)
            mLiberacao->setDate(mData->date());
        else if (objeto == mValor && mValor->Valido())
            mValor->setText(ValorParaExibir(ValorDoFormulario(mValor->text(), QStringLiteral("E"))));
    }
    return TFormBasico::eventFilter(objeto, evento);
}

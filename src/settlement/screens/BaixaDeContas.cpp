/*
 * Lists the open bills of one side, payable or receivable, for a document kind and a range of due
 * dates, and settles the ticked ones one at a time. CarregaLista turns each bill from Contas into
 * a row whose hidden roles hold the id, the sort values and the amount; ticks are read back from
 * those rows. mBotaoOkClick copies the ticked ids to mFila, then ProximoFormulario takes an id,
 * positions Contas on it and opens a settlement form, whose Terminou signal brings the next.
 * FormShow has to open the tables before a query can run, and mAbriu keeps the focus filter quiet
 * until then.
 */
#include "settlement/screens/BaixaDeContas.h"

#include "sessao/SessaoAtual.h"
#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "company/CadastrosDaEmpresa.h"
#include "company/ClssCadEmpresa.h"
#include "company/DMDaEmpresa.h"
#include "ledger/DMMovimento.h"
#include "settlement/DMMovimentoContas.h"
#include "system/DMPrincipal.h"
#include "ui/EditData.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// The id sits on column 0 and a sort value on each column. kPapelOrdem + 1 is taken as well, by
// the bill's amount on column 0, so a new role has to start at Qt::UserRole + 3.
constexpr int kPapelId = Qt::UserRole;
constexpr int kPapelOrdem = Qt::UserRole + 1;

// Rows sort by the value behind each cell (amounts, dates and days as numbers).
class TLinhaDoTitulo : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Sorted as text, 10 days late would come before 9, and 05/01/25 before 10/12/24. Equal values
    // fall back to the id, which gives rows with the same name or date a fixed order.
    bool operator<(const QTreeWidgetItem& outra) const override {
        const int coluna = treeWidget() ? treeWidget()->sortColumn() : 0;
        const QVariant a = data(coluna, kPapelOrdem), b = outra.data(coluna, kPapelOrdem);
        if (a.isValid() && b.isValid()) {
            const QPartialOrdering o = QVariant::compare(a, b);
            if (o != QPartialOrdering::Equivalent)
                return o == QPartialOrdering::Less;
            return data(0, kPapelId).toLongLong() < outra.data(0, kPapelId).toLongLong();
        }
        // Reached when one of the cells has no sort value; the rows filled by CarregaLista have
        // one in every column.
        return text(coluna) < outra.text(coluna);
    }
};

QString Numero(const TDinheiro& v) {
    return v.Formatado(2);
}

} // namespace

TBaixaDeContas::TBaixaDeContas(TLado lado, QWidget* parent)
    : TBaixaDeContas(lado, DMMovimento(), CadastrosDaEmpresa(), parent) {}

// The first branch names the base pointer type because unique_ptrs to two different derived
// classes have no common type for the conditional. Movimento and Cadastros are held by reference
// and must outlive the screen, while Contas belongs to it.
TBaixaDeContas::TBaixaDeContas(TLado lado, TDMMovimento& movimento, TCadastrosDaEmpresa& cadastros, QWidget* parent)
    : TFormBasico(parent), Lado(lado), Movimento(movimento), Cadastros(cadastros),
      Contas(lado == TLado::Pagar ? std::unique_ptr<TDMMovimentoContas>(std::make_unique<TDMMovimentoContasPagar>())
                                  : std::make_unique<TDMMovimentoContasReceber>()) {
    const bool pagar = lado == TLado::Pagar;
    setObjectName(pagar ? QStringLiteral("TBaixaContasPagar") : QStringLiteral("TBaixaContasReceber"));
    DefineCabecalho(pagar ? QStringLiteral("Baixa de Contas a Pagar") : QStringLiteral("Baixa de Contas a Receber"),
                    QStringLiteral("Baixa as contas a %1 e já faz o lançamento no caixo ou no banco "
                                   "automaticamente. Preencha os campos para listar as contas em aberto e poder "
                                   "escolher quais baixar.")
                        .arg(pagar ? QStringLiteral("pagar") : QStringLiteral("receber")));
    DefineFechaComEsc(true);
    mLembrados = Iniciais();
    MontaTela();
}

TBaixaDeContas::~TBaixaDeContas() {
    // Fields can still lose the focus while the screen is torn down; with mAbriu off the filter
    // starts no query on a connection that is going away.
    mAbriu = false;
    if (Contas)
        Contas->Desconecta();
}

// Starting values for the first form of a run. The account is not set here.
TValoresLembrados TBaixaDeContas::Iniciais() const {
    TValoresLembrados v;
    v.CodigoHistorico = DescricaoDoLado(Lado).historicoPadrao;
    v.Liberacao = SessaoAtual().DataDeTrabalho;
    v.Data = SessaoAtual().DataDeTrabalho;
    return v;
}

void TBaixaDeContas::MontaTela() {
    const bool pagar = Lado == TLado::Pagar;
    auto* coluna = new QVBoxLayout(Corpo());
    coluna->setContentsMargins(12, 6, 12, 6);
    auto* titulo = new QLabel(pagar ? QStringLiteral("Contas a Pagar") : QStringLiteral("Contas a Receber"), Corpo());
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    coluna->addWidget(titulo);

    auto* g = new QHBoxLayout;
    g->addWidget(new QLabel(QStringLiteral("Documento"), Corpo()));
    mTipoDoc = new QLineEdit(Corpo());
    mTipoDoc->setObjectName(QStringLiteral("mTipoDoc"));
    mTipoDoc->setToolTip(QStringLiteral("Tipo de Documento a Listar"));
    mTipoDoc->setMaxLength(6);
    mTipoDoc->setMaximumWidth(90);
    g->addWidget(mTipoDoc);
    g->addWidget(new QLabel(QStringLiteral("Periodo De"), Corpo()));
    mDataInicial = new TEditData(Corpo());
    mDataInicial->setObjectName(QStringLiteral("mDataInicial"));
    mDataInicial->setToolTip(QStringLiteral("Data Inicial"));
    g->addWidget(mDataInicial);
    g->addWidget(new QLabel(QStringLiteral("a"), Corpo()));
    mDataFinal = new TEditData(Corpo());
    mDataFinal->setObjectName(QStringLiteral("mDataFinal"));
    mDataFinal->setToolTip(QStringLiteral("Data Final"));
    g->addWidget(mDataFinal);
    g->addStretch();
    coluna->addLayout(g);

    coluna->addWidget(new QLabel(QStringLiteral("Títulos em aberto"), Corpo()));
    ListView1 = new QTreeWidget(Corpo());
    ListView1->setObjectName(QStringLiteral("ListView1"));
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setAllColumnsShowFocus(true);
    // Payables have 7 columns and receivables 9. CarregaLista fills the cells by counting from 0
    // in this same order, so a heading added or moved here needs the same change there.
    QStringList cabecalhos;
    if (pagar)
        cabecalhos << QStringLiteral("Fornecedor");
    else
        cabecalhos << QStringLiteral("Cliente") << QStringLiteral("Nome");
    cabecalhos << QStringLiteral("Valor Doc.") << QStringLiteral("Tipo Doc.") << QStringLiteral("Numero")
               << QStringLiteral("Vencimento") << QStringLiteral("Atraso") << QStringLiteral("Total Devido");
    if (!pagar)
        cabecalhos << QStringLiteral("Observacao");
    ListView1->setHeaderLabels(cabecalhos);
    ListView1->setSortingEnabled(true);
    ListView1->header()->setSortIndicatorShown(true);
    ListView1->header()->setStretchLastSection(false);
    ListView1->sortByColumn(-1, Qt::AscendingOrder); // the view's own order until a header is clicked
    coluna->addWidget(ListView1, 1);

    mMarcados = new QLabel(Corpo());
    mMarcados->setObjectName(QStringLiteral("mMarcados"));
    coluna->addWidget(mMarcados);

    auto* botoes = new QHBoxLayout;
    mBotaoOk = new QPushButton(QStringLiteral("&Baixar os Marcados"), Corpo());
    mBotaoOk->setObjectName(QStringLiteral("mBotaoOk"));
    mBotaoCancela = new QPushButton(QStringLiteral("&Cancela"), Corpo());
    mBotaoCancela->setObjectName(QStringLiteral("mBotaoCancela"));
    botoes->addStretch();
    botoes->addWidget(mBotaoOk);
    botoes->addWidget(mBotaoCancela);
    coluna->addLayout(botoes);

    setTabOrder(mTipoDoc, mDataInicial);
    setTabOrder(mDataInicial, mDataFinal);
    setTabOrder(mDataFinal, ListView1);
    setTabOrder(ListView1, mBotaoOk);
    setTabOrder(mBotaoOk, mBotaoCancela);
    // There is no search button: the list is read again when one of these three fields loses the
    // focus.
    for (QWidget* w : std::initializer_list<QWidget*>{mTipoDoc, mDataInicial, mDataFinal})
        w->installEventFilter(this);
    // itemChanged comes for any data of any cell, and only column 0 carries the check box.
    // PintaLinha changes fonts and colours itself, so it blocks the list's signals to keep from
    // coming back here without end.
    connect(ListView1, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int coluna) {
        if (coluna == 0) {
            PintaLinha(item);
            AtualizaMarcados();
        }
    });
    connect(mBotaoOk, &QPushButton::clicked, this, &TBaixaDeContas::mBotaoOkClick);
    connect(mBotaoCancela, &QPushButton::clicked, this, &TFormBasico::Fecha);
    AtualizaMarcados();
}

void TBaixaDeContas::FormShow() {
    TClssCadEmpresa& empresa = EmpresaAtual();
    TClssBDDaEmpresa& bd = Lado == TLado::Pagar ? empresa.BDPagar : empresa.BDReceber;
    // The tests stop at the first one that fails, so the bills database is tried last. On failure
    // mAbriu is not turned on and the screen closes without a query.
    if (!Cadastros.AbreCadastros() || !Movimento.AbreMovimento() ||
        !Contas->AbreBanco(bd, Movimento.Empresa.Sistema.Credenciais)) {
        MostraMensagem(TDMMovimentoContas::MensagemNaoAbriu);
        Fecha();
        return;
    }
    mDataInicial->setDate(SessaoAtual().DataDeTrabalho);
    mDataFinal->setDate(SessaoAtual().DataDeTrabalho);
    // Turned on once both dates are set. The first load is asked for directly, as no filter field
    // has been left yet.
    mAbriu = true;
    CarregaLista();
    mTipoDoc->setFocus();
}

// Key of the current filter, such as DUP|2024-01-01|2024-01-31. Trimming and upper case make "dup
// " and "DUP" the same key, so retyping the same kind does not reload the list and drop the ticks.
QString TBaixaDeContas::Filtro() const {
    return mTipoDoc->text().trimmed().toUpper() + QLatin1Char('|') + mDataInicial->date().toString(Qt::ISODate) +
           QLatin1Char('|') + mDataFinal->date().toString(Qt::ISODate);
}

void TBaixaDeContas::CarregaLista() {
    // Stored before the query, so a filter that fails gives its message once and is not run again
    // at each field exit until it changes. In that case the rows already shown stay.
    mFiltroCarregado = Filtro();
    QList<TTituloEmAberto> titulos;
    try {
        titulos = Contas->ListaTitulosEmAberto(mTipoDoc->text().trimmed(), mDataInicial->date(), mDataFinal->date());
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        return;
    }
    const bool pagar = Lado == TLado::Pagar;
    // Filling a row changes many cells, and a change in column 0 would run the itemChanged
    // handler, which walks the whole list. The block lasts to the end of the method, hence the
    // direct call to AtualizaMarcados there.
    const QSignalBlocker bloqueio(ListView1);
    // With sorting on, a row could move as soon as its sorted cell is set. Turning it on again
    // below sorts once, by the column the user last chose.
    ListView1->setSortingEnabled(false);
    ListView1->clear();
    for (const TTituloEmAberto& t : titulos) {
        auto* item = new TLinhaDoTitulo(ListView1);
        int c = 0;
        // Fills the next column and steps c, so both layouts share the calls below although
        // receivables have one more column at the start. A cell without a sort value of its own
        // sorts by its text in upper case, which puts "ana" before "Bruno".
        const auto celula = [&](const QString& texto, const QVariant& ordem = {}, bool direita = false) {
            item->setText(c, texto);
            item->setData(c, kPapelOrdem, ordem.isValid() ? ordem : QVariant(texto.toUpper()));
            if (direita)
                item->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
            ++c;
        };
        if (pagar) {
            celula(t.NomeDaParte);
        } else {
            celula(t.CodigoDaParte);
            celula(t.NomeDaParte);
        }
        celula(Numero(t.Valor), t.Valor.Unidades(), true);
        celula(t.TipoDoc);
        celula(t.NumeroDoc);
        celula(t.Vencimento.toString(QStringLiteral("dd/MM/yy")), t.Vencimento);
        celula(QString::number(t.DiasAtraso), t.DiasAtraso, true);
        celula(Numero(t.TotalDevido), t.TotalDevido.Unidades(), true);
        if (!pagar)
            celula(QString::number(t.Id), t.Id, true);
        item->setData(0, kPapelId, t.Id);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setData(0, kPapelOrdem + 1, t.Valor.Unidades()); // amount for the counter
    }
    for (int i = 0; i < ListView1->columnCount(); ++i)
        ListView1->resizeColumnToContents(i);
    ListView1->setSortingEnabled(true);
    if (ListView1->topLevelItemCount() > 0)
        ListView1->setCurrentItem(ListView1->topLevelItem(0));
    AtualizaMarcados();
}

// Unticking has to undo the marking, so both states are written: an empty QBrush gives the cell
// back its default background.
void TBaixaDeContas::PintaLinha(QTreeWidgetItem* item) {
    const bool marcado = item->checkState(0) == Qt::Checked;
    const QSignalBlocker bloqueio(ListView1);
    for (int c = 0; c < ListView1->columnCount(); ++c) {
        QFont f = ListView1->font();
        f.setBold(marcado);
        item->setFont(c, f);
        item->setBackground(c, marcado ? QBrush(CorMarcada) : QBrush());
    }
}

// topLevelItem follows the order on the screen, so after a click on a header the forms open in the
// sorted order.
QList<qint64> TBaixaDeContas::Marcados() const {
    QList<qint64> ids;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked)
            ids << item->data(0, kPapelId).toLongLong();
    }
    return ids;
}

void TBaixaDeContas::AtualizaMarcados() {
    int n = 0;
    TDinheiro total;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListView1->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) {
            ++n;
            // Adds the bill's own amount and not the total due: a bill of 100,00 with 105,00 due
            // counts as 100,00. Using the stored units avoids reading formatted text back.
            total += TDinheiro::DeUnidades(item->data(0, kPapelOrdem + 1).toLongLong());
        }
    }
    mMarcados->setText(QStringLiteral("Marcados - ") + QString::number(n) + QStringLiteral("   Valor - ") +
                       total.Formatado(2));
}

void TBaixaDeContas::mBotaoOkClick() {
    // mBaixando stays on until the queue is empty, also while a form is open, so a second click
    // cannot replace mFila halfway.
    if (mBaixando)
        return;
    mFila = Marcados();
    if (mFila.isEmpty())
        return;
    // A new run starts from the defaults and not from what the last form of an earlier run left.
    mLembrados = Iniciais();
    mBaixando = true;
    mBotaoOk->setEnabled(false);
    ProximoFormulario();
}

void TBaixaDeContas::ProximoFormulario() {
    // The loop goes on only past bills that open no form; the first form shown ends the call. With
    // ids 5, 9 and 12 ticked and 9 not found, the form for 5 opens, then the one for 12, and then
    // the list closes.
    while (!mFila.isEmpty()) {
        const qint64 id = mFila.takeFirst();
        bool achou = false;
        try {
            // The form receives no id: Prepara loads the bill Contas is positioned on, so this has
            // to come before it, with no other positioning in between.
            achou = Contas->PosicionaTitulo(id);
        } catch (const TErro& e) {
            MostraMensagem(e.Mensagem());
        }
        if (!achou)
            continue;
        TBaixaDeContasLcto* form = Lado == TLado::Pagar
                                       ? static_cast<TBaixaDeContasLcto*>(
                                             new TBaixaContasPagarLcto(*Contas, Movimento, Cadastros))
                                       : new TBaixaContasReceberLcto(*Contas, Movimento, Cadastros);
        form->ExecutaDialogo = ExecutaDialogo;
        try {
            form->Prepara();
        } catch (const TErro& e) {
            MostraMensagem(e.Mensagem());
            // Terminou is not connected yet, so the loop itself has to move on to the next bill.
            delete form;
            continue;
        }
        // Comes after Prepara, which fills the same fields with its own defaults. Payables start
        // each form from those defaults.
        if (Lado == TLado::Receber)
            form->AplicaLembrados(mLembrados);
        connect(form, &TBaixaDeContasLcto::Terminou, this, [this](const TValoresLembrados& valores) {
            mLembrados = valores;
            // The next form opens once this one has gone.
            QMetaObject::invokeMethod(this, &TBaixaDeContas::ProximoFormulario, Qt::QueuedConnection);
        });
        if (MostraFormulario)
            MostraFormulario(form);
        else
            form->show();
        return;
    }
    mBaixando = false;
    Fecha();
}

bool TBaixaDeContas::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusOut && mAbriu) {
        const auto razao = static_cast<QFocusEvent*>(evento)->reason();
        // Qt sets the new focus widget before it sends FocusOut, so this is already the
        // destination; it is null when no widget of the program gets the focus.
        QWidget* destino = QApplication::focusWidget();
        // The list is read again when a filter changed and the focus stays on this
        // screen: ticks are not lost to a message or another window.
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason && destino &&
            isAncestorOf(destino) && Filtro() != mFiltroCarregado)
            CarregaLista();
    }
    return TFormBasico::eventFilter(objeto, evento);
}

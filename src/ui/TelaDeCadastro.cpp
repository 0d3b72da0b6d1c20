/*
 * Forms the base of a table-editing screen: a header bar with buttons above a browse area holding
 * a grid. FormShow drives the opening: AbreCadastros must succeed before Monta builds the
 * contents, and the focus then goes to the grid if there is one. CriaGrade and the button
 * functions are the building blocks, sharing mGrade so that a button can hand the focus back.
 */
#include "ui/TelaDeCadastro.h"

#include "common/Interacao.h"
#include "ui/BarraVerdeSup.h"
#include "ui/BotaoFechar.h"
#include "ui/MaisNovoMeuBrowse.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

TTelaDeCadastro::TTelaDeCadastro(const QString& titulo, QWidget* parent) : TFormBasico(parent) {
    DefineCabecalho(titulo);
    mBrowse = new TmMaisNovoMeuBrowse(Corpo());
    mBrowse->setObjectName(QStringLiteral("mBrowse"));
}

TTelaDeCadastro::~TTelaDeCadastro() {
    // The grids go before the models they show.
    delete mBrowse;
    mBrowse = nullptr;
}

void TTelaDeCadastro::FormShow() {
    if (!AbreCadastros()) {
        // On failure the screen closes before Monta, so Monta can count on AbreCadastros having
        // succeeded.
        MostraMensagem(MensagemSemTabela);
        Fecha();
        return;
    }
    Monta();
    if (mGrade)
        mGrade->setFocus();
}

QPushButton* TTelaDeCadastro::CriaBotaoMaiusculas(std::function<void()> acao) {
    mBotaoMaiusculas =
        CriaBotaoDoCabecalho(TextoMaiusculas, QStringLiteral("mBotaoMaiusculas"), std::move(acao));
    return mBotaoMaiusculas;
}

QPushButton* TTelaDeCadastro::CriaBotaoDoCabecalho(const QString& texto, const QString& nome,
                                                   std::function<void()> acao, const QString& dica) {
    auto* botao = new QPushButton(texto, mBarraVerdeSup);
    botao->setObjectName(nome);
    botao->setFocusPolicy(Qt::TabFocus);
    if (!dica.isEmpty())
        botao->setToolTip(dica);
    // The action is copied into the connection and called unchecked, so it must not be an empty
    // function.
    connect(botao, &QPushButton::clicked, this, [this, acao] {
        acao();
        if (mGrade)
            mGrade->setFocus();
    });
    auto* linha = qobject_cast<QBoxLayout*>(mBarraVerdeSup->layout());
    const int fechar = linha ? linha->indexOf(mBotaoFechar) : -1;
    // Inserting at the close button's index puts each new button just before it, so buttons appear
    // in the order they were created.
    if (fechar >= 0)
        linha->insertWidget(fechar, botao, 0, Qt::AlignRight | Qt::AlignVCenter);
    else
        mBarraVerdeSup->AdicionaADireita(botao);
    return botao;
}

QTableView* TTelaDeCadastro::CriaGrade(TTabelaEditada& tabela, const QStringList& visiveis,
                                       QAbstractItemModel* modelo) {
    mGrade = new QTableView(mBrowse);
    mGrade->setObjectName(QStringLiteral("mGrade"));
    // Column numbers below come from `tabela`, so a separate `modelo` must keep the same column
    // order.
    mGrade->setModel(modelo ? modelo : &tabela);
    for (int c = 0; c < tabela.columnCount(); ++c)
        mGrade->setColumnHidden(c, !visiveis.contains(tabela.Colunas().at(c)));
    QHeaderView* cabecalho = mGrade->horizontalHeader();
    // Filling positions from left to right leaves those already placed untouched. With columns A,
    // B, C and the list C, A, moving C to 0 gives C, A, B, and A is then already at 1. Names that
    // yield a negative column are skipped.
    for (int i = 0; i < visiveis.size(); ++i) {
        const int c = tabela.Coluna(visiveis.at(i));
        if (c >= 0)
            cabecalho->moveSection(cabecalho->visualIndex(c), i);
    }
    return mGrade;
}

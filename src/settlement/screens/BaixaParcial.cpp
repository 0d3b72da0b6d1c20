/*
 * Builds the dialog in which the user adjusts the remainder of a partly paid bill. The constructor
 * fills the fields from the TRestanteDaBaixa it receives, and Restante() reads them back into a
 * new one, so the caller's value is left unchanged. Ok closes the dialog only once the amounts
 * pass their check. Cancel leaves the fields as typed, so the caller must look at the dialog's
 * result before using Restante().
 */
#include "settlement/screens/BaixaParcial.h"

#include "ui/BarraVerdeSup.h"
#include "ui/EditData.h"
#include "ui/EditValor.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TBaixaParcial::TBaixaParcial(TLado lado, const TRestanteDaBaixa& inicial, QWidget* parent) : QDialog(parent) {
    setObjectName(lado == TLado::Pagar ? QStringLiteral("TBaixaPagarParcial") : QStringLiteral("TBaixaReceberParcial"));
    setWindowTitle(QStringLiteral("Baixa Parcial de Titulo"));
    auto* coluna = new QVBoxLayout(this);
    auto* barra = new TmBarraVerdeSup(this);
    barra->DefineTitulo(QStringLiteral("Baixa Parcial"));
    barra->DefineCabecalhoTexto(QStringLiteral("Uma baixa parcial irá efetuar a liquidação da parte do título o que valor "
                                       "permitir e irá gerar automaticamente uma outra parcela com o valor restante "
                                       "com mesmo vencimento anterior."));
    coluna->addWidget(barra);
    auto* grupo = new QGroupBox(QStringLiteral("Valor Restante"), this);
    auto* g = new QGridLayout(grupo);
    int linha = 0;
    // Puts a label in the current row without moving on; the linha++ on the field that follows
    // ends the row, so each label must come before its field.
    const auto rotulo = [&](const QString& texto) {
        auto* l = new QLabel(texto, grupo);
        g->addWidget(l, linha, 0);
        return l;
    };
    rotulo(QStringLiteral("Novo Vencimento"));
    mNovoVencimento = new TEditData(inicial.NovoVencimento, grupo);
    mNovoVencimento->setObjectName(QStringLiteral("mNovoVencimento"));
    g->addWidget(mNovoVencimento, linha++, 1);
    rotulo(QStringLiteral("Valor a Lançar"));
    mValorALancar = new TEditValor(grupo);
    mValorALancar->setObjectName(QStringLiteral("mValorALancar"));
    mValorALancar->DefineUnidades(inicial.ValorALancar.Unidades());
    g->addWidget(mValorALancar, linha++, 1);
    mLabelMora = rotulo(QStringLiteral("Mora Diaria"));
    // Only the label depends on the side: for payables it is hidden, while the field beside it
    // stays and Restante() still reads it.
    mLabelMora->setVisible(lado == TLado::Receber);
    mNovaMoraDiaria = new TEditValor(grupo);
    mNovaMoraDiaria->setObjectName(QStringLiteral("mNovaMoraDiaria"));
    mNovaMoraDiaria->DefineVazioEhZero(true);
    mNovaMoraDiaria->DefineUnidades(inicial.NovaMoraDiaria.Unidades());
    g->addWidget(mNovaMoraDiaria, linha++, 1);
    rotulo(QStringLiteral("Observacao Anterior"));
    mObservAnt = new QLineEdit(inicial.ObservacaoAnterior, grupo);
    mObservAnt->setObjectName(QStringLiteral("mObservAnt"));
    // A longer remark is cut to 255 characters here, because setMaxLength also truncates text
    // already in the field.
    mObservAnt->setMaxLength(255);
    mObservAnt->setCursorPosition(0); // the remark is padded: its start is what shows
    g->addWidget(mObservAnt, linha++, 1);
    rotulo(QStringLiteral("Nova Observacao"));
    mNovaObservacao = new QLineEdit(inicial.NovaObservacao, grupo);
    mNovaObservacao->setObjectName(QStringLiteral("mNovaObservacao"));
    mNovaObservacao->setMaxLength(255);
    mNovaObservacao->setCursorPosition(0);
    g->addWidget(mNovaObservacao, linha++, 1);
    coluna->addWidget(grupo);

    auto* botoes = new QHBoxLayout;
    mBotaoOk = new QPushButton(QStringLiteral("&Ok"), this);
    mBotaoOk->setObjectName(QStringLiteral("mBotaoOk"));
    mBotaoOk->setToolTip(QStringLiteral("Confirma fatura e lança parcelas"));
    mBotaoCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    mBotaoCancela->setObjectName(QStringLiteral("mBotaoCancela"));
    botoes->addStretch();
    botoes->addWidget(mBotaoOk);
    botoes->addWidget(mBotaoCancela);
    coluna->addLayout(botoes);
    // When the first amount fails Confere(), the second is not checked and the dialog stays open.
    connect(mBotaoOk, &QPushButton::clicked, this, [this] {
        if (mValorALancar->Confere() && mNovaMoraDiaria->Confere())
            accept();
    });
    connect(mBotaoCancela, &QPushButton::clicked, this, &QDialog::reject);
    // Room for the header's text and the remarks (60 characters).
    setMinimumWidth(560);
    mNovoVencimento->setFocus();
}

void TBaixaParcial::keyPressEvent(QKeyEvent* evento) {
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    // The keypad's Enter arrives with KeypadModifier set, so that bit is masked out and both Enter
    // keys count as plain; Shift+Enter goes on to QDialog. Handling the plain key here keeps it
    // from QDialog, which would press the default button while the user is still filling in
    // fields.
    if (enter && !(evento->modifiers() & ~Qt::KeypadModifier) &&
        !qobject_cast<QPushButton*>(QApplication::focusWidget())) {
        focusNextChild();
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

// Reads the widgets at the moment of the call, so it also works after the dialog has closed, as
// long as the object exists.
TRestanteDaBaixa TBaixaParcial::Restante() const {
    TRestanteDaBaixa r;
    r.NovoVencimento = mNovoVencimento->date();
    r.ValorALancar = TDinheiro::DeUnidades(mValorALancar->Unidades());
    r.NovaMoraDiaria = TDinheiro::DeUnidades(mNovaMoraDiaria->Unidades());
    r.ObservacaoAnterior = mObservAnt->text();
    r.NovaObservacao = mNovaObservacao->text();
    return r;
}

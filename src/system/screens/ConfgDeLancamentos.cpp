/*
 * Builds an entry settings form in code and moves its values between the widgets and the shared
 * object returned by ConfiguracaoDoUsuario(). The constructor creates the check boxes, sign
 * fields, start options and buttons, and FormShow loads the stored configuration and fills the
 * boxes and sign fields from the object. Ok works in the other direction, from the widgets to the
 * object and then key by key through GravaConfiguracao, and closes the form only when no TErro was
 * thrown. Cancel goes straight to Fecha, so nothing typed reaches the object.
 */
#include "system/screens/ConfgDeLancamentos.h"

#include "common/Erro.h"
#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"
#include "system/Configuracao.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Builds one sign field owned by pai. The 60 pixels limit only how wide the field is drawn, not
// how many characters can be typed, so a longer mark reaches mBotaoOkClick whole.
QLineEdit* CampoDeSinal(QWidget* pai, const QString& nome, const QString& dica) {
    auto* campo = new QLineEdit(pai);
    campo->setObjectName(nome);
    campo->setToolTip(dica);
    campo->setMaximumWidth(60);
    return campo;
}
} // namespace

// Creates every widget that FormShow and mBotaoOkClick use, without reading the configuration.
// Visible widgets are children of Corpo() or of the group box, so Qt deletes them with the form.
TConfgDeLancamentos::TConfgDeLancamentos(QWidget* parent) : TFormBasico(parent) {
    setObjectName(QStringLiteral("ConfgDeLancamentos"));
    DefineCabecalho(Titulo, Texto);

    auto* coluna = new QVBoxLayout(Corpo());
    coluna->setContentsMargins(20, 20, 20, 20);

    mPermaneceConta = new QCheckBox(QStringLiteral("Mantem Codigo da Conta Para Lancamentos"), Corpo());
    mPermaneceConta->setObjectName(QStringLiteral("mPermaneceConta"));
    mPermaneceHistorico =
        new QCheckBox(QStringLiteral("Mantem Codigo do Historico Para Lancamentos"), Corpo());
    mPermaneceHistorico->setObjectName(QStringLiteral("mPermaneceHistorico"));
    coluna->addWidget(mPermaneceConta);
    coluna->addWidget(mPermaneceHistorico);

    // Row 0 holds the column headings, row 1 the credit marks and row 2 the debit marks. Column 1
    // is the mark before the balance and column 2 the mark after it, matching the suffixes 1 and 2
    // of the fields.
    auto* grade = new QGridLayout;
    grade->addWidget(new QLabel(QStringLiteral("Sinal Antes do Saldo"), Corpo()), 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Sinal Depois do Saldo"), Corpo()), 0, 2);
    grade->addWidget(new QLabel(QStringLiteral("Formato para Créditos:"), Corpo()), 1, 0);
    mSinalCredito1 = CampoDeSinal(Corpo(), QStringLiteral("mSinalCredito1"),
                                  QStringLiteral("Sinal antes de saldo credor"));
    mSinalCredito2 = CampoDeSinal(Corpo(), QStringLiteral("mSinalCredito2"),
                                  QStringLiteral("Sinal depois de saldo credor"));
    grade->addWidget(mSinalCredito1, 1, 1);
    grade->addWidget(mSinalCredito2, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Formato para Débitos:"), Corpo()), 2, 0);
    mSinalDebito1 = CampoDeSinal(Corpo(), QStringLiteral("mSinalDebito1"),
                                 QStringLiteral("Sinal antes de saldo devedor"));
    mSinalDebito2 = CampoDeSinal(Corpo(), QStringLiteral("mSinalDebito2"),
                                 QStringLiteral("Sinal depois de saldo devedor"));
    grade->addWidget(mSinalDebito1, 2, 1);
    grade->addWidget(mSinalDebito2, 2, 2);
    // The empty column 3 takes the spare width, so the narrow fields stay beside their labels when
    // the form is widened.
    grade->setColumnStretch(3, 1);
    coluna->addLayout(grade);

    // replace() changes the string in place, so it works on a copy of the constant. Plain text
    // format keeps the line breaks and the runs of spaces that separate the examples.
    auto* explicacao =
        new QLabel(QString(Explicacao).replace(QStringLiteral("\r\n"), QStringLiteral("\n")), Corpo());
    explicacao->setTextFormat(Qt::PlainText);
    coluna->addWidget(explicacao);

    auto* grupo = new QGroupBox(QStringLiteral("Ao iniciar vá para..."), Corpo());
    auto* opcoes = new QVBoxLayout(grupo);
    mTelaPrincipal = new QRadioButton(QStringLiteral("Tela Principal"), grupo);
    mTelaPrincipal->setObjectName(QStringLiteral("mTelaPrincipal"));
    mLancamentos = new QRadioButton(QStringLiteral("Lançamentos"), grupo);
    mLancamentos->setObjectName(QStringLiteral("mLancamentos"));
    mRazaoAnalitico = new QRadioButton(QStringLiteral("Razão Analítico"), grupo);
    mRazaoAnalitico->setObjectName(QStringLiteral("mRazaoAnalitico"));
    // The group is exclusive by default, so checking one option clears the others, and
    // checkedButton() gives mBotaoOkClick the choice without testing each button.
    mAoIniciar = new QButtonGroup(this);
    for (QRadioButton* opcao : {mTelaPrincipal, mLancamentos, mRazaoAnalitico}) {
        mAoIniciar->addButton(opcao);
        opcoes->addWidget(opcao);
    }
    // Starts with one option checked, so Ok has a caption to store even if the user never touches
    // the group.
    mTelaPrincipal->setChecked(true);
    coluna->addWidget(grupo);

    coluna->addStretch(1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    mBotaoOk = new QPushButton(QStringLiteral("&Ok"), Corpo());
    mBotaoOk->setObjectName(QStringLiteral("mBotaoOk"));
    mBotaoCancela = new QPushButton(QStringLiteral("&Cancela"), Corpo());
    mBotaoCancela->setObjectName(QStringLiteral("mBotaoCancela"));
    botoes->addWidget(mBotaoOk);
    botoes->addWidget(mBotaoCancela);
    coluna->addLayout(botoes);

    connect(mBotaoOk, &QPushButton::clicked, this, &TConfgDeLancamentos::mBotaoOkClick);
    connect(mBotaoCancela, &QPushButton::clicked, this, &TFormBasico::Fecha);
}

// Fills the form from the stored configuration. When loading fails, the message is shown and the
// form closes before any field is filled, so the return must stay ahead of the code that reads the
// object.
void TConfgDeLancamentos::FormShow() {
    // The companies and the current company's records are opened and positioned here
    // once the company module exists; until then only the configuration is read.
    if (!CarregaConfiguracao()) {
        MostraMensagem(QStringLiteral("Nao Consegui Abrir os Arquivos"));
        Fecha();
        return;
    }
    const TClssConfiguracaoDoUsuario& cfg = ConfiguracaoDoUsuario();
    mPermaneceConta->setChecked(cfg.PermaneceConta);
    mPermaneceHistorico->setChecked(cfg.PermaneceHistorico);
    mSinalCredito1->setText(cfg.SinalCredito1);
    mSinalCredito2->setText(cfg.SinalCredito2);
    mSinalDebito1->setText(cfg.SinalDebito1);
    mSinalDebito2->setText(cfg.SinalDebito2);
    mPermaneceConta->setFocus();
}

// Copies the widgets into the shared object first, since the calls below take their values from
// it. A TErro from any of them skips the remaining keys and the closing.
void TConfgDeLancamentos::mBotaoOkClick() {
    TClssConfiguracaoDoUsuario& cfg = ConfiguracaoDoUsuario();
    cfg.PermaneceConta = mPermaneceConta->isChecked();
    cfg.PermaneceHistorico = mPermaneceHistorico->isChecked();
    cfg.SinalCredito1 = mSinalCredito1->text();
    cfg.SinalCredito2 = mSinalCredito2->text();
    cfg.SinalDebito1 = mSinalDebito1->text();
    cfg.SinalDebito2 = mSinalDebito2->text();
    try {
        const QString& secao = TClssConfiguracaoDoUsuario::Secao;
        GravaConfiguracao(secao, TClssConfiguracaoDoUsuario::ChavePermaneceConta,
                          SimOuNao(cfg.PermaneceConta));
        GravaConfiguracao(secao, TClssConfiguracaoDoUsuario::ChavePermaneceHistorico,
                          SimOuNao(cfg.PermaneceHistorico));
        GravaConfiguracao(secao, TClssConfiguracaoDoUsuario::ChaveSinalCredito1, cfg.SinalCredito1);
        GravaConfiguracao(secao, TClssConfiguracaoDoUsuario::ChaveSinalCredito2, cfg.SinalCredito2);
        GravaConfiguracao(secao, TClssConfiguracaoDoUsuario::ChaveSinalDebito1, cfg.SinalDebito1);
        GravaConfiguracao(secao, TClssConfiguracaoDoUsuario::ChaveSinalDebito2, cfg.SinalDebito2);
        // The option's caption itself is the stored value, for example "Tela Principal", so
        // rewording a radio button also changes what is written. With no button checked, an empty
        // text is written.
        const QAbstractButton* escolhida = mAoIniciar->checkedButton();
        GravaConfiguracao(secao, ChaveAoIniciar, escolhida ? escolhida->text() : QString());
    } catch (const TErro& e) {
        // The form stays open with its contents, so the user can press Ok again or cancel.
        MostraMensagem(e.Mensagem());
        return;
    }
    Fecha();
}

/*
 * Lets the user choose the font size and stores it together with three hidden menu options.
 * FormShow loads the configuration and puts the size in the spin field. Ok passes the typed text
 * through TamanhoParaGravar, writes all the keys, loads the configuration again and calls the
 * header hook if one is registered. A TErro on the way keeps the form open and skips the hook.
 */
#include "system/screens/ConfgDoPrograma.h"

#include "common/Erro.h"
#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"
#include "system/Configuracao.h"
#include "ui/RegistroDeTelas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// These bound the arrows; only the upper one also limits typing, because the field's range starts
// at 0.
constexpr int kMenorDoCampo = 8;
constexpr int kMaiorDoCampo = 16;

// Spin field whose arrows move between 8 and 16 while any smaller size may still be
// typed, so that the saving rule (below 6 stores 10) sees what the user typed.
class TCampoDoTamanho : public QSpinBox {
public:
    explicit TCampoDoTamanho(QWidget* pai) : QSpinBox(pai) { setRange(0, kMaiorDoCampo); }
    // The result is bounded after the step, so a small typed size jumps into the arrow range: from
    // 3, one step up gives 4, which becomes 8. From 16 a step up stays at 16.
    void stepBy(int passos) override { setValue(qBound(kMenorDoCampo, value() + passos, kMaiorDoCampo)); }

protected:
    // Enables each arrow by the arrow limits instead of the wider typing range. At 3 only the up
    // arrow works, at 12 both do, and at 16 only the down arrow.
    StepEnabled stepEnabled() const override {
        StepEnabled r = StepNone;
        if (value() < kMaiorDoCampo)
            r |= StepUpEnabled;
        if (value() > kMenorDoCampo)
            r |= StepDownEnabled;
        return r;
    }
};

// Builds a ticked box that is never laid out and is explicitly hidden, so showing the form does
// not reveal it. The name serves as both object name and caption.
QCheckBox* CaixaOculta(QWidget* pai, const QString& nome) {
    auto* caixa = new QCheckBox(nome, pai);
    caixa->setObjectName(nome);
    caixa->setChecked(true);
    caixa->hide();
    return caixa;
}
} // namespace

TConfgDoPrograma::TConfgDoPrograma(QWidget* parent) : TFormBasico(parent) {
    setObjectName(QStringLiteral("ConfgDoPrograma"));
    DefineCabecalho(Titulo, Texto);

    auto* coluna = new QVBoxLayout(Corpo());
    coluna->setContentsMargins(20, 20, 20, 20);
    auto* linha = new QHBoxLayout;
    mTamanhoDaFonte = new TCampoDoTamanho(Corpo());
    mTamanhoDaFonte->setObjectName(QStringLiteral("mTamanhoDaFonte"));
    auto* rotulo =
        new QLabel(QStringLiteral("Tamanho das letras na tela de lançamentos e cadastros"), Corpo());
    rotulo->setBuddy(mTamanhoDaFonte);
    linha->addWidget(rotulo);
    linha->addWidget(mTamanhoDaFonte);
    linha->addStretch(1);
    coluna->addLayout(linha);

    mMenuFlat = CaixaOculta(Corpo(), QStringLiteral("mMenuFlat"));
    mMenuGradienteAtivo = CaixaOculta(Corpo(), QStringLiteral("mMenuGradienteAtivo"));
    mMenuUsaCoresSistema = CaixaOculta(Corpo(), QStringLiteral("mMenuUsaCoresSistema"));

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

    connect(mBotaoOk, &QPushButton::clicked, this, &TConfgDoPrograma::mBotaoOkClick);
    connect(mBotaoCancela, &QPushButton::clicked, this, &TFormBasico::Fecha);
}

// Works on the trimmed text and returns it unconverted when it is accepted. "5" and an empty text
// give "10", while "6" and "7" are kept although the arrows stop at 8.
QString TConfgDoPrograma::TamanhoParaGravar(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty() || ParaInteiro(t) < 6)
        return QStringLiteral("10");
    return t;
}

void TConfgDoPrograma::FormShow() {
    // The companies are positioned on the current company when the company register
    // exists; until then only the configuration is read here.
    if (!CarregaConfiguracao()) {
        MostraMensagem(QStringLiteral("Nao Consegui Abrir os Arquivos"));
        Fecha();
        return;
    }
    // The spin field clamps to its range, so a stored size of 20 would appear as 16, and Ok would
    // then store 16.
    mTamanhoDaFonte->setValue(ConfiguracaoDoUsuario().TamanhoDaFonte);
    mTamanhoDaFonte->setFocus();
}

void TConfgDoPrograma::mBotaoOkClick() {
    try {
        const QString& secao = TClssConfiguracaoDoUsuario::Secao;
        GravaConfiguracao(secao, QStringLiteral("MENU FLAT"), SimOuNao(mMenuFlat->isChecked()));
        GravaConfiguracao(secao, QStringLiteral("MENU GRADIENTE ATIVO"),
                          SimOuNao(mMenuGradienteAtivo->isChecked()));
        GravaConfiguracao(secao, QStringLiteral("MENU USA CORES SISTEMA"),
                          SimOuNao(mMenuUsaCoresSistema->isChecked()));
        // When the rule replaced the size, the field is updated to match what is stored: a typed 4
        // becomes "10", the texts differ and the field shows 10. An accepted size leaves the field
        // alone.
        const QString tamanho = TamanhoParaGravar(mTamanhoDaFonte->cleanText());
        if (tamanho != mTamanhoDaFonte->cleanText().trimmed())
            mTamanhoDaFonte->setValue(tamanho.toInt());
        GravaConfiguracao(secao, TClssConfiguracaoDoUsuario::ChaveTamanhoDaFonte, tamanho);
        // Refreshes the shared configuration object after the last key is written, so the header
        // hook below runs with the new values loaded.
        CarregaConfiguracao();
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        return;
    }
    // The hook may be unset, and calling it is only valid after this test.
    if (RegistroDeTelas().AjustaCabecalho)
        RegistroDeTelas().AjustaCabecalho();
    Fecha();
}

/*
 * Looks up a company number in a browser window while the caller waits in a nested event loop.
 * Consulta shows the window and starts the load; AoComecar and AoTerminar follow each page, the
 * latter choosing by its address whether to fill the form or expect the certificate. Dados hands
 * what it reads to the carrier and closes the window, and the Fechada signal then ends the
 * caller's wait. Page text, source and script results arrive in later callbacks, so these hold a
 * QPointer to the window.
 */
#include "company/web/ConsultaCNPJ.h"

#include "common/Interacao.h"
#include "company/ClssAux.h"
#include "company/LeituraDoComprovante.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace LeituraDoComprovante;

// The carrier is kept by reference and must outlive the window. A site of blanks alone counts as
// empty. Nothing is loaded until Consultar is called.
TConsultaCNPJ::TConsultaCNPJ(TClssAux& aux, const QString& site, QWidget* parent)
    : QWidget(parent, Qt::Window), mAux(aux), mSite(site.trimmed().isEmpty() ? SiteConfigurado() : site) {
    setObjectName(QStringLiteral("ConsultaCNPJ"));
    setWindowTitle(Titulo);
    // Closing the window also deletes it, so it has to be created with new and not used after it
    // closes.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(1000, 700);
    auto* coluna = new QVBoxLayout(this);

    auto* cabecalho = new QHBoxLayout;
    auto* titulo = new QLabel(QStringLiteral("Consulta CNPJ"), this);
    titulo->setObjectName(QStringLiteral("mTitulo"));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 3);
    titulo->setFont(negrito);
    cabecalho->addWidget(titulo);
    cabecalho->addStretch();
    mBotaoFechar = new QPushButton(QStringLiteral("| &Fechar"), this);
    mBotaoFechar->setObjectName(QStringLiteral("mBotaoFechar"));
    cabecalho->addWidget(mBotaoFechar);
    coluna->addLayout(cabecalho);

    auto* barra = new QHBoxLayout;
    mTipoDeConsulta = new QComboBox(this);
    mTipoDeConsulta->setObjectName(QStringLiteral("mTipoDeConsulta"));
    mTipoDeConsulta->addItems({QStringLiteral("00 Fornecedor"), QStringLiteral("01 Cliente"),
                               QStringLiteral("02 Empresa"), QStringLiteral("03 Filial")});
    mTipoDeConsulta->hide();
    barra->addWidget(mTipoDeConsulta);
    barra->addWidget(new QLabel(QStringLiteral("CNPJ:"), this));
    mCNPJ = new QLineEdit(this);
    mCNPJ->setObjectName(QStringLiteral("mCNPJ"));
    // The limit holds for setText too: a longer number given to Consulta is cut to 18 characters.
    mCNPJ->setMaxLength(18);
    barra->addWidget(mCNPJ);
    mBotaoConsultar = new QPushButton(QStringLiteral("Consultar"), this);
    mBotaoConsultar->setObjectName(QStringLiteral("mBotaoConsultar"));
    barra->addWidget(mBotaoConsultar);
    mBotaoDados = new QPushButton(QStringLiteral("Dados"), this);
    mBotaoDados->setObjectName(QStringLiteral("mBotaoDados"));
    mBotaoDados->hide();
    barra->addWidget(mBotaoDados);
    mBotaoPreencher = new QPushButton(QStringLiteral("Preencher"), this);
    mBotaoPreencher->setObjectName(QStringLiteral("mBotaoPreencher"));
    mBotaoPreencher->hide();
    barra->addWidget(mBotaoPreencher);
    mBotaoCodigoFonte = new QPushButton(QStringLiteral("Codigo Fonte"), this);
    mBotaoCodigoFonte->setObjectName(QStringLiteral("mBotaoCodigoFonte"));
    mBotaoCodigoFonte->hide();
    barra->addWidget(mBotaoCodigoFonte);
    mEndereco = new QLineEdit(this);
    mEndereco->setObjectName(QStringLiteral("mEndereco"));
    mEndereco->setReadOnly(true);
    barra->addWidget(mEndereco, 1);
    coluna->addLayout(barra);

    mAbas = new QTabWidget(this);
    mAbas->setObjectName(QStringLiteral("mAbas"));
    auto* paginaDoNavegador = new QWidget(mAbas);
    auto* pilha = new QVBoxLayout(paginaDoNavegador);
    pilha->setContentsMargins(0, 0, 0, 0);
    mCarregando = new QLabel(QStringLiteral("Carregando ..."), paginaDoNavegador);
    mCarregando->setObjectName(QStringLiteral("mCarregando"));
    mCarregando->setAlignment(Qt::AlignCenter);
    mCarregando->hide();
    pilha->addWidget(mCarregando);
    mNavegador = new QWebEngineView(paginaDoNavegador);
    mNavegador->setObjectName(QStringLiteral("mNavegador"));
    pilha->addWidget(mNavegador, 1);
    mAbas->addTab(paginaDoNavegador, QStringLiteral("Receita Federal"));
    mCodigoFonte = new QPlainTextEdit(mAbas);
    mCodigoFonte->setObjectName(QStringLiteral("mCodigoFonte"));
    mCodigoFonte->setReadOnly(true);
    mAbas->addTab(mCodigoFonte, QStringLiteral("Código Fonte"));
    mDados = new QPlainTextEdit(mAbas);
    mDados->setObjectName(QStringLiteral("mDados"));
    mDados->setReadOnly(true);
    mAbas->addTab(mDados, QStringLiteral("Dados"));
    coluna->addWidget(mAbas, 1);

    mRelogio = new QTimer(this);
    // Single shot: one load gives at most one timeout, and the next loadStarted arms the timer
    // again.
    mRelogio->setSingleShot(true);
    connect(mRelogio, &QTimer::timeout, this, [this] {
        mNavegador->stop();
        mCarregando->hide();
        MostraMensagem(MensagemSemResposta);
    });
    connect(mBotaoFechar, &QPushButton::clicked, this, &QWidget::close);
    connect(mBotaoConsultar, &QPushButton::clicked, this, &TConsultaCNPJ::Consultar);
    // The lambda is needed because clicked carries a bool: connected directly, its false would
    // arrive as `avisa` and silence the warning.
    connect(mBotaoDados, &QPushButton::clicked, this, [this] { Dados(true); });
    connect(mBotaoPreencher, &QPushButton::clicked, this, &TConsultaCNPJ::Preencher);
    connect(mBotaoCodigoFonte, &QPushButton::clicked, this, &TConsultaCNPJ::CodigoFonte);
    connect(mNavegador, &QWebEngineView::loadStarted, this, &TConsultaCNPJ::AoComecar);
    connect(mNavegador, &QWebEngineView::loadFinished, this, &TConsultaCNPJ::AoTerminar);
}

TConsultaCNPJ::~TConsultaCNPJ() {
    // The browser goes first, while the widgets it is connected to still exist.
    delete mNavegador;
    mNavegador = nullptr;
}

// Only starts the load and returns; the outcome comes through AoTerminar. The number typed plays
// no part until the query page has loaded and Preencher runs.
void TConsultaCNPJ::Consultar() {
    mNavegador->load(QUrl(EnderecoDaConsulta(mSite)));
}

// Runs for each page, so the one reached by submitting the form gets a full time limit of its own:
// 40 seconds become 40000 ms.
void TConsultaCNPJ::AoComecar() {
    mCarregando->show();
    mRelogio->start(TempoLimite * 1000);
}

// A failed load stops here, leaving the text and source of the previous page in their tabs.
void TConsultaCNPJ::AoTerminar(bool ok) {
    mRelogio->stop();
    mCarregando->hide();
    const QString endereco = mNavegador->url().toString();
    mEndereco->setText(endereco);
    if (!ok) {
        MostraMensagem(MensagemNaoCarregou + endereco);
        return;
    }
    // The address decides the step: the query page is filled and submitted without a click from
    // the user.
    if (endereco.contains(PaginaDaConsulta, Qt::CaseInsensitive))
        Preencher();
    const bool comprovante = endereco.contains(PaginaDoComprovante, Qt::CaseInsensitive);
    if (comprovante)
        mBotaoDados->show();
    mBotaoDados->setEnabled(true);
    // The text is read on every loaded page, but only the certificate page warns when it yields
    // nothing; on the others that is expected.
    Dados(comprovante);
    CodigoFonte();
}

void TConsultaCNPJ::Preencher() {
    // The number goes into the script as a JSON string, whatever was typed.
    const QString numero =
        QString::fromUtf8(QJsonDocument(QJsonArray{mCNPJ->text()}).toJson(QJsonDocument::Compact));
    // The number arrives as a one-element array: typing 123 makes the call end in (["123"]), and
    // valores[0] is "123". The loop lists every form element as "name >> value" and remembers the
    // first whose value is submit1. The click waits until the loop is over, so the number is in
    // place even when the button comes before the field.
    const QString script =
        QStringLiteral("(function(valores){var cnpj=valores[0];var linhas=[];var clicar=null;"
                       "for(var f=0;f<document.forms.length;f++){var form=document.forms[f];"
                       "for(var i=0;i<form.elements.length;i++){var e=form.elements[i];"
                       "linhas.push(e.name+' >> '+e.value);"
                       "if(e.name=='cnpj'){e.value=cnpj;}"
                       "if(e.value=='submit1'&&clicar===null){clicar=e;}}}"
                       "if(clicar!==null){clicar.click();}"
                       "return linhas.join('\\n');})(%1)")
            .arg(numero);
    // The result comes after this method returns, when the window may be gone; the pointer is then
    // null and the result is dropped.
    QPointer<TConsultaCNPJ> eu(this);
    mNavegador->page()->runJavaScript(script, [eu](const QVariant& resultado) {
        if (eu && !resultado.toString().isEmpty())
            eu->mDados->appendPlainText(resultado.toString());
    });
}

// With no number typed it returns silently, even when `avisa` is true.
void TConsultaCNPJ::Dados(bool avisa) {
    if (mCNPJ->text().trimmed().isEmpty())
        return;
    QPointer<TConsultaCNPJ> eu(this);
    mNavegador->page()->toPlainText([eu, avisa](const QString& texto) {
        if (!eu)
            return;
        const QStringList linhas = texto.split(QLatin1Char('\n'));
        // Replaces the whole tab, including any form listing Preencher added.
        eu->mDados->setPlainText(texto);
        // Once the carrier has accepted the data the window closes, which releases the caller
        // waiting in Consulta.
        if (PassaAoPortador(Le(linhas), eu->mAux)) {
            eu->close();
            return;
        }
        if (avisa)
            MostraMensagem(MensagemSemDados);
    });
}

void TConsultaCNPJ::CodigoFonte() {
    QPointer<TConsultaCNPJ> eu(this);
    mNavegador->page()->toHtml([eu](const QString& html) {
        if (eu)
            eu->mCodigoFonte->setPlainText(html);
    });
}

// Ocupado is cleared before the signal, so a slot connected to Fechada already sees the window as
// free.
void TConsultaCNPJ::closeEvent(QCloseEvent* evento) {
    Ocupado = false;
    emit Fechada();
    evento->accept();
}

void TConsultaCNPJ::Consulta(TClssAux& aux, const QString& cnpj, QWidget* pai, const QString& site) {
    auto* janela = new TConsultaCNPJ(aux, site, pai);
    janela->mTipoDeConsulta->setCurrentIndex(0);
    janela->mCNPJ->setText(cnpj);
    janela->Ocupado = true;
    QEventLoop espera;
    // Connected before the window is shown, so that no closing can be missed and leave the loop
    // waiting.
    connect(janela, &TConsultaCNPJ::Fechada, &espera, &QEventLoop::quit);
    janela->show();
    janela->Consultar();
    // The window deletes itself on closing, so `janela` must not be used after this line.
    espera.exec();
}

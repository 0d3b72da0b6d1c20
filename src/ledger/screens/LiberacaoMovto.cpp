/*
 * Form that collects a password, a period and, where the company uses them, a department, and then
 * runs TLiberacaoDoMovimento over the accounts. FormShow opens the tables first and closes the
 * form if that fails. The Ok button leads through a confirmation, the password check and an
 * optional backup before Libera starts, and each step can end the sequence. The run happens on the
 * interface thread: its progress callback processes events between accounts, so clicks arrive
 * while Libera is still on the stack. mLiberando marks that state and mCancelar carries the
 * request to stop.
 */
#include "ledger/screens/LiberacaoMovto.h"

#include "common/Erro.h"
#include "common/Interacao.h"
#include "company/CadastrosDaEmpresa.h"
#include "company/ClssCadEmpresa.h"
#include "company/CopiaDaEmpresa.h"
#include "company/DMDaEmpresa.h"
#include "company/TabelaDePesquisa.h"
#include "db/Notificador.h"
#include "ledger/DMMovimento.h"
#include "ledger/LiberacaoDoMovimento.h"
#include "system/DMPrincipal.h"
#include "ui/ComboDeBusca.h"
#include "ui/EditData.h"

#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* Rotulo(const QString& texto, QWidget* pai, const QString& nome = QString()) {
    auto* l = new QLabel(texto, pai);
    // The object name is set only for labels that are given one; purely decorative labels stay
    // unnamed.
    if (!nome.isEmpty())
        l->setObjectName(nome);
    return l;
}

QPushButton* Botao(const QString& texto, const QString& nome, QWidget* pai) {
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

} // namespace

// Delegates to the constructor below with the application's shared data modules and current
// company.
TLiberacaoMovto::TLiberacaoMovto(QWidget* parent)
    : TLiberacaoMovto(DMMovimento(), CadastrosDaEmpresa(), EmpresaAtual(), parent) {}

// Only builds and connects the widgets; no table is opened until FormShow, so constructing the
// form needs no working database access here.
TLiberacaoMovto::TLiberacaoMovto(TDMMovimento& movimento, TCadastrosDaEmpresa& cadastros,
                                 const TClssCadEmpresa& empresa, QWidget* parent)
    : TFormBasico(parent), Movimento(movimento), Cadastros(cadastros), Empresa(empresa) {
    setObjectName(QStringLiteral("LiberacaoMovto"));
    DefineCabecalho(QStringLiteral("Liberação"),
                    QStringLiteral("| Elimina lançamentos e deixa apenas os saldos das contas."));
    // Chosen once from the company; OfereceCopia passes it on as the place to write the backup.
    DestinoDaCopia = CopiaDaEmpresa::DestinoPadrao(empresa);

    // Side panel.
    auto* lateral = new QFrame(Corpo());
    lateral->setObjectName(QStringLiteral("mPainelLateral"));
    lateral->setFrameShape(QFrame::StyledPanel);
    auto* colunaLateral = new QVBoxLayout(lateral);
    auto* utilitarios = Rotulo(QStringLiteral("Utilitarios"), lateral);
    QFont negrito = utilitarios->font();
    negrito.setBold(true);
    utilitarios->setFont(negrito);
    colunaLateral->addWidget(utilitarios);
    colunaLateral->addWidget(Rotulo(QStringLiteral("Opção"), lateral));
    auto* opcao = Rotulo(QStringLiteral("Liberação"), lateral);
    opcao->setFont(negrito);
    colunaLateral->addWidget(opcao);
    auto* explica = Rotulo(QStringLiteral("Libera o movimento já processado."), lateral);
    explica->setWordWrap(true);
    colunaLateral->addWidget(explica);
    colunaLateral->addStretch(1);
    lateral->setFixedWidth(190);

    // Heading and warning.
    auto* titulo = Rotulo(QStringLiteral("Liberação de Movimento"), Corpo());
    QFont grande = titulo->font();
    grande.setBold(true);
    grande.setPointSize(grande.pointSize() + 4);
    titulo->setFont(grande);
    auto* aviso = Rotulo(QStringList{QStringLiteral("Isto  irá eliminar do arquivo o movimento de um determinado período"),
                                     QStringLiteral("deixando apenas o saldo transportado."),
                                     QStringLiteral("Por isso voce deverá fazer uma cópia de BACKP-UP do arquivo para sua"),
                                     QStringLiteral("segurança,  pois após esta operacção não será mais possível recuperar"),
                                     QStringLiteral("as informações canceladas.")}
                             .join(QLatin1Char('\n')),
                         Corpo(), QStringLiteral("mAviso"));
    aviso->setStyleSheet(QStringLiteral("color: #a00000;"));

    // Inputs, in the order Enter moves through them.
    mSenha = new QLineEdit(Corpo());
    mSenha->setObjectName(QStringLiteral("mSenha"));
    mSenha->setEchoMode(QLineEdit::Password);
    mSenha->setMaxLength(10);
    // Typed in capitals, as at login.
    connect(mSenha, &QLineEdit::textEdited, mSenha, [this](const QString& texto) {
        // setText puts the cursor at the end, so the position is saved and restored to allow
        // typing in the middle. textEdited is emitted only for user edits, so this setText doesn't
        // call the handler again.
        const int cursor = mSenha->cursorPosition();
        mSenha->setText(texto.toUpper());
        mSenha->setCursorPosition(cursor);
    });
    mDataInicial = new TEditData(QDate(2001, 1, 1), Corpo());
    mDataInicial->setObjectName(QStringLiteral("mDataInicial"));
    mDataFinal = new TEditData(QDate(2019, 12, 31), Corpo());
    mDataFinal->setObjectName(QStringLiteral("mDataFinal"));
    mLabelDepartamento = Rotulo(QStringLiteral("Departamento:"), Corpo(), QStringLiteral("mLabelDepartamento"));
    mDepartamento = new TComboDeBusca(Corpo());
    mDepartamento->setObjectName(QStringLiteral("mDepartamento"));
    mDepartamento->DefineMaiusculas(true);
    mDepartamento->DefineEnterAvanca(true);

    auto* periodo = new QGroupBox(QStringLiteral("Período a Liberar"), Corpo());
    auto* linhaPeriodo = new QHBoxLayout(periodo);
    linhaPeriodo->addWidget(Rotulo(QStringLiteral("De:"), periodo));
    linhaPeriodo->addWidget(mDataInicial);
    linhaPeriodo->addWidget(Rotulo(QStringLiteral("a"), periodo));
    linhaPeriodo->addWidget(mDataFinal);
    linhaPeriodo->addStretch(1);

    auto* campos = new QGridLayout;
    campos->addWidget(Rotulo(QStringLiteral("Senha de Acesso ao Programa:"), Corpo()), 0, 0);
    campos->addWidget(mSenha, 0, 1);
    campos->addWidget(periodo, 1, 0, 1, 2);
    campos->addWidget(mLabelDepartamento, 2, 0);
    campos->addWidget(mDepartamento, 2, 1);
    // The empty third column takes the spare width, which keeps the fields next to their labels.
    campos->setColumnStretch(2, 1);

    mProgresso = new QProgressBar(Corpo());
    mProgresso->setObjectName(QStringLiteral("mProgresso"));
    mProgresso->setVisible(false);
    mContaAtual = Rotulo(QString(), Corpo(), QStringLiteral("mContaAtual"));

    mBotaoOk = Botao(QStringLiteral("&Ok"), QStringLiteral("mBotaoOk"), Corpo());
    // Two similar buttons with different jobs: mBotaoCancela closes the form, while mBotaoCancelar
    // stops a running release and is visible only while Libera runs.
    mBotaoCancela = Botao(QStringLiteral("&Cancela"), QStringLiteral("mBotaoCancela"), Corpo());
    mBotaoCancelar = Botao(QStringLiteral("Cancelar"), QStringLiteral("mBotaoCancelar"), Corpo());
    mBotaoCancelar->setVisible(false);
    connect(mBotaoOk, &QPushButton::clicked, this, &TLiberacaoMovto::mBotaoOkClick);
    connect(mBotaoCancela, &QPushButton::clicked, this, &TLiberacaoMovto::mBotaoCancelaClick);
    connect(mBotaoCancelar, &QPushButton::clicked, this, &TLiberacaoMovto::mBotaoCancelarClick);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(mBotaoOk);
    botoes->addWidget(mBotaoCancela);
    botoes->addWidget(mBotaoCancelar);

    auto* principal = new QVBoxLayout;
    principal->addWidget(titulo);
    principal->addWidget(aviso);
    principal->addSpacing(12);
    principal->addLayout(campos);
    principal->addSpacing(12);
    principal->addWidget(mProgresso);
    principal->addWidget(mContaAtual);
    principal->addStretch(1);
    principal->addLayout(botoes);

    auto* linha = new QHBoxLayout(Corpo());
    linha->setContentsMargins(8, 8, 16, 12);
    linha->addWidget(lateral);
    linha->addSpacing(16);
    linha->addLayout(principal, 1);

    // Each call places the second widget right after the first, so the pairs must be set from
    // start to end. mBotaoCancelar is left out of the chain.
    setTabOrder(mSenha, mDataInicial);
    setTabOrder(mDataInicial, mDataFinal);
    setTabOrder(mDataFinal, mDepartamento);
    setTabOrder(mDepartamento, mBotaoOk);
    setTabOrder(mBotaoOk, mBotaoCancela);
}

bool TLiberacaoMovto::AbreATabela() {
    TCursorOcupado ocupado;
    // The movement tables are opened only if the registers opened; ocupado lives until the return
    // and so spans both steps.
    return Cadastros.AbreCadastros() && Movimento.AbreMovimento();
}

void TLiberacaoMovto::FormShow() {
    if (!AbreATabela()) {
        MostraMensagem(MensagemNaoAbriu);
        Fecha();
        return;
    }
    const bool usaDepartamentos = Empresa.UsaDepartamentos;
    mLabelDepartamento->setVisible(usaDepartamentos);
    mDepartamento->setVisible(usaDepartamentos);
    // Disabled as well as hidden when the company has no departments; Libera then leaves the
    // department of the period empty.
    mDepartamento->setEnabled(usaDepartamentos);
    if (usaDepartamentos) {
        // The combo box and the lambda keep this raw pointer while Cadastros holds the owner, so
        // the lookup table must not be replaced while the form is in use.
        TTabelaDePesquisa* departamentos = Cadastros.TabelaPesquisaCadDepartamentos.get();
        mDepartamento->DefineResolucaoDeColunas([departamentos](const QString& nome) {
            // The source is asked for on each lookup instead of being captured, and without one a
            // column counts as absent (-1).
            return departamentos->Origem() ? departamentos->Origem()->Coluna(nome) : -1;
        });
        mDepartamento->DefineModelo(departamentos, QStringLiteral("CODIGO"),
                                    {{QStringLiteral("CODIGO"), QStringLiteral("Codigo")},
                                     {QStringLiteral("NOME"), QStringLiteral("Departamento")}});
        mDepartamento->DefineTexto(QString());
    }
    mSenha->setFocus();
}

bool TLiberacaoMovto::PodeFechar() {
    // Closing in the middle of a release stops it after the account in progress.
    if (mLiberando) {
        // Only a request: the callback in Libera sees it once event processing returns. The close
        // itself is refused and not remembered, so after an interrupted release the form stays
        // open and must be closed again.
        mCancelar = true;
        return false;
    }
    return TFormBasico::PodeFechar();
}

void TLiberacaoMovto::mBotaoOkClick() {
    // Events are processed during a release, so this guards against starting a second one inside
    // the first, in addition to the disabled button.
    if (mLiberando)
        return;
    // Any answer other than S closes the form, with N as the proposed answer. A wrong password, by
    // contrast, keeps the form open with the text selected for another try.
    if (Pergunta(PerguntaConfirma, QStringLiteral("N")) != QLatin1String("S")) {
        Fecha();
        return;
    }
    if (!TLiberacaoDoMovimento::SenhaConfere(mSenha->text())) {
        MostraMensagem(MensagemSenha);
        mSenha->setFocus();
        mSenha->selectAll();
        return;
    }
    // The last step before data is changed: false means the requested backup failed, and then
    // nothing is released.
    if (!OfereceCopia())
        return;
    Libera();
}

// Returns true when the release may go on, which covers both a declined backup and a finished one.
// Only a backup that was requested and failed with TErro gives false.
bool TLiberacaoMovto::OfereceCopia() {
    if (Pergunta(PerguntaCopia, QStringLiteral("S")) != QLatin1String("S"))
        return true;
    try {
        QStringList feitos;
        {
            TCursorOcupado ocupado;
            feitos = CopiaDaEmpresa::Copia(Empresa, Movimento.Empresa.Sistema.Credenciais, DestinoDaCopia);
        }
        for (QString& f : feitos)
            f = QDir::toNativeSeparators(f);
        MostraMensagem(QStringLiteral("Cópia de segurança gravada em:\n") + feitos.join(QLatin1Char('\n')));
        return true;
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem() + QStringLiteral("\nA liberação não foi feita."));
        return false;
    }
}

void TLiberacaoMovto::Libera() {
    // The department starts empty and is filled only for a company that uses departments.
    TPeriodoDaLiberacao periodo{mDataInicial->date(), mDataFinal->date(), QString()};
    if (Empresa.UsaDepartamentos)
        periodo.departamento = mDepartamento->Texto().trimmed();

    // Set before any event can be processed, since PodeFechar and mBotaoOkClick rely on it.
    // mCancelar is reset so that a stop requested in an earlier run doesn't end this one at its
    // first account.
    mLiberando = true;
    mCancelar = false;
    mBotaoOk->setEnabled(false);
    mBotaoCancela->setEnabled(false);
    mBotaoCancelar->setVisible(true);
    mProgresso->setVisible(true);
    mProgresso->setValue(0);
    // Shared by the error path and the normal one, and called before any message or Fecha, because
    // PodeFechar answers false while mLiberando is set. The MOVT1 notice also goes out after an
    // interruption or a TErro, when some accounts may already have been released.
    const auto termina = [this]() {
        mLiberando = false;
        mBotaoOk->setEnabled(true);
        mBotaoCancela->setEnabled(true);
        mBotaoCancelar->setVisible(false);
        mProgresso->setVisible(false);
        mContaAtual->clear();
        Notificador().Avisa(QStringLiteral("MOVT1"));
    };

    TLiberacaoDoMovimento liberacao(Movimento);
    bool interrompida = false;
    int feitas = 0;
    int total = 0;
    try {
        TCursorOcupado ocupado;
        liberacao.Libera(
            periodo,
            [&](int indice, int contas, const QString& conta) {
                // indice counts from zero and is taken as the number of accounts already done. At
                // 3 of 10 the bar stands at 3 and the label reads "4 de 10"; stopping there
                // reports 3 of 10 released.
                feitas = indice;
                total = contas;
                // The number of accounts is known only from the callback, so the range is set here
                // and not before the run.
                mProgresso->setRange(0, contas);
                mProgresso->setValue(indice);
                mContaAtual->setText(QStringLiteral("Conta %1 (%2 de %3)").arg(conta).arg(indice + 1).arg(contas));
                // The "Cancelar" click is read here, between two accounts.
                QCoreApplication::processEvents();
                // Must be evaluated after processEvents, so that a click just handled stops the
                // run before the next account. False asks the release to stop.
                return !mCancelar;
            },
            &interrompida);
    } catch (const TErro& e) {
        termina();
        // The form stays open after an error, with the period and department as entered.
        MostraMensagem(e.Mensagem());
        return;
    }
    termina();
    // An interrupted run reports its counts and leaves the form open, while a completed one closes
    // it.
    if (interrompida) {
        MostraMensagem(QStringLiteral("Atenção: Liberação interrompida. %1 de %2 contas liberadas; as outras "
                                      "ficaram como estavam.")
                           .arg(feitas)
                           .arg(total));
        return;
    }
    MostraMensagem(MensagemConcluida);
    Fecha();
}

void TLiberacaoMovto::mBotaoCancelaClick() {
    Fecha();
}

void TLiberacaoMovto::mBotaoCancelarClick() {
    // Sets the flag and nothing else. The click is delivered by processEvents inside the callback,
    // which returns the flag's opposite right afterwards.
    mCancelar = true;
}

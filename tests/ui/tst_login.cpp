// The login window, the users register and the password change, driven as a user
// would against a real installation.

#include "InteracaoRoteirizada.h"

#include "app/screens/MenuPrincipal.h"
#include "common/Rotinas.h"
#include "sessao/SessaoAtual.h"
#include "system/CalculaSenha.h"
#include "system/DMPrincipal.h"
#include "system/EsquemaDoSistema.h"
#include "system/screens/AlteraSenhaUsuario.h"
#include "system/screens/CadastroUsuarios.h"
#include "system/screens/EscolhaDoUsuario.h"
#include "app/screens/RegistraTelasBasicas.h"
#include "system/screens/RegistraTelasDeUsuarios.h"
#include "ui/MaisNovoMeuBrowse.h"
#include "ui/PapelDeParede.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

// Compared as exact text by the refusal and exit tests, so its punctuation and missing accent
// count.
const QString kSemAcesso = QStringLiteral("Usuario sem acesso a este programa!");

// A login window shown and ready to be typed into; the report font counts as installed.
std::unique_ptr<TEscolhaDoUsuario> NovaJanela() {
    auto janela = std::make_unique<TEscolhaDoUsuario>();
    // Set before show(), so the font question is already answered when the window appears,
    // whatever fonts the machine running the test has.
    janela->Login().FonteInstalada = [](const QString&) { return true; };
    janela->resize(1280, 800);
    janela->show();
    QApplication::setActiveWindow(janela.get());
    // Callers check hasFocus(), which Qt reports only for widgets in the active window. When the
    // wait times out there is only a warning, and the caller's own checks then decide the result.
    if (!QTest::qWaitForWindowActive(janela.get()))
        qWarning("a janela de login não ficou ativa");
    return janela;
}

// Runs `acao` on the modal login window as soon as it is shown; a window the action
// leaves open is closed so that a failing check never hangs.
void QuandoOLoginAbrir(std::function<void(TEscolhaDoUsuario*)> acao) {
    // The timer belongs to the application and outlives this call, so the helper returns at once.
    // Polling works with a modal login because the nested event loop of a modal dialog still
    // delivers timeouts.
    auto* espera = new QTimer(qApp);
    espera->setInterval(10);
    QObject::connect(espera, &QTimer::timeout, qApp, [espera, acao] {
        TEscolhaDoUsuario* janela = nullptr;
        const QWidgetList todas = QApplication::topLevelWidgets();
        for (QWidget* w : todas)
            if (auto* j = qobject_cast<TEscolhaDoUsuario*>(w); j && j->isVisible())
                janela = j;
        // The window is not there yet: the timer stays running and looks again 10 ms later.
        if (!janela)
            return;
        // Stopped before the action runs, because an action that processes events would otherwise
        // let the timer fire again and start it a second time. The timer is removed with
        // deleteLater() since its own signal is still being delivered.
        espera->stop();
        espera->deleteLater();
        acao(janela);
        // A QVERIFY that fails inside the action returns only from the action, so control still
        // reaches this check and the dialog is ended.
        if (janela->isVisible())
            janela->reject();
    });
    espera->start();
}

// Reads the stored password digest straight from the users table instead of the session, so a test
// can tell what was really written from what is only held in memory.
QString Digest(const QString& nome) {
    return DMPrincipal()
        .Banco.Consulta("SELECT NHAUSR FROM CADUSUARIO WHERE NMEUSR = ?", {nome})
        .Escalar()
        .toString();
}

// Types `texto` into the cell (linha, coluna) of the grid through its editor and
// confirms it with Enter.
void EditaCelula(QTableView* grade, int linha, int coluna, const std::function<void(QWidget*)>& digita) {
    const QModelIndex indice = grade->model()->index(linha, coluna);
    // The cell is made current before its editor is opened, as it would be for a user. The open
    // editor is then fetched through indexWidget(), which returns null when no editor opened.
    grade->setCurrentIndex(indice);
    grade->edit(indice);
    QWidget* editor = grade->indexWidget(indice);
    // Leaves the helper before a null editor reaches the typing function. QVERIFY2 returns from
    // this helper only; the calling test goes on with its next line, already marked as failed.
    QVERIFY2(editor, "o editor não abriu");
    digita(editor);
    QTest::keyClick(editor, Qt::Key_Return);
    // The view lets go of the editor through the event loop, so the end of the edit is waited for.
    // Without the wait the next cell could be opened while this one is still being confirmed.
    QTRY_VERIFY(!grade->indexWidget(indice));
}

} // namespace

// The slots run in the order they are declared and share one installation, one database connection
// and the global session. A test that changes the database puts it back: the users register
// deletes CARLA and the password change restores ANA's digest, because other tests log in as ANA
// with "segredo".
class TstLogin : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

private slots:
    void initTestCase() {
        // Comes first, so that paths asked of QStandardPaths from here on are test locations and
        // not those of the person running the tests.
        QStandardPaths::setTestModeEnabled(true);
        // Freezes the clock of the login window at 6 May 2024, 09:05. The clock test and the
        // initial date in entraPeloTeclado depend on these exact values.
        TEscolhaDoUsuario::Agora = [] { return QDateTime(QDate(2024, 5, 6), QTime(9, 5)); };
        EsquemaDoSistema::TNovaInstalacao nova;
        nova.diretorio = mDir.path();
        nova.usuario = "ANA";
        // Stored in mixed case on purpose: the tests type "segredo" and compare with the digest of
        // "SEGREDO", which shows that case does not count in a password.
        nova.senha = "Segredo";
        EsquemaDoSistema::CriaInstalacao(nova);
        // The order matters: the installation must exist, then its directory is handed over as a
        // command line argument, and only then is the system database connected.
        DMPrincipal().LeLinhaDeComando({mDir.path()}, QDir::currentPath());
        DMPrincipal().ConectaSistema();
        // Starts without a stored wallpaper, since papelDeParede expects a null picture at its
        // first login.
        GravaPapelDeParedeDoLogin(SemPapelDeParede);
    }

    void init() {
        // Runs before every test and every data row, because a login leaves its user in the global
        // session. The date is set after the reset so that the reset cannot replace it.
        SessaoAtual().Inicializa();
        SessaoAtual().DataDeTrabalho = QDate(2024, 5, 6);
    }

    void entraPeloTeclado() {
        TInteracaoRoteirizada porta;
        auto janela = NovaJanela();
        // Nobody is in the session while the window is merely open; the user appears there only
        // after "Ok" is accepted.
        QCOMPARE(SessaoAtual().NomeDoUsuario, TSessaoAtual::SemUsuario);
        QCOMPARE(janela->mDataAtual->date(), QDate(2024, 5, 6));
        QVERIFY(janela->mNome->hasFocus());
        // The name is turned into capitals as it is typed; Enter moves to the next field.
        QTest::keyClicks(janela->mNome, "ana");
        QCOMPARE(janela->mNome->text(), QStringLiteral("ANA"));
        QTest::keyClick(janela->mNome, Qt::Key_Return);
        QVERIFY(janela->mSenha->hasFocus());
        QTest::keyClicks(janela->mSenha, "segredo");
        QTest::keyClick(janela->mSenha, Qt::Key_Return);
        QVERIFY(janela->mDataAtual->hasFocus());
        janela->mDataAtual->setDate(QDate(2024, 7, 1));
        // Enter in the date presses "Ok".
        QTest::keyClick(janela->mDataAtual, Qt::Key_Return);
        QVERIFY(!janela->isVisible());
        QCOMPARE(janela->result(), int(QDialog::Accepted));
        // The session keeps the name padded with blanks to ten characters: "ANA" plus seven
        // blanks.
        QCOMPARE(SessaoAtual().NomeDoUsuario, QStringLiteral("ANA       "));
        QCOMPARE(SessaoAtual().NivelDoUsuario, 0);
        // The session holds the digest, not the password. It is computed from the name and the
        // password in capitals, so the typed "segredo" matches "SEGREDO".
        QCOMPARE(SessaoAtual().SenhaDoUsuario, CalculaSenha("ANA", "SEGREDO"));
        QCOMPARE(SessaoAtual().DataDeTrabalho, QDate(2024, 7, 1));
        QCOMPARE(porta.mensagens, QStringList{});
    }

    void saindoDaDataMudaADataDeTrabalho() {
        TInteracaoRoteirizada porta;
        auto janela = NovaJanela();
        janela->mDataAtual->setFocus();
        janela->mDataAtual->setDate(QDate(2023, 12, 31));
        // Changing the date in the field is not enough: the session keeps 6 May until the focus
        // leaves the field, which the next line causes without closing the window.
        QCOMPARE(SessaoAtual().DataDeTrabalho, QDate(2024, 5, 6));
        janela->mNome->setFocus();
        QCOMPARE(SessaoAtual().DataDeTrabalho, QDate(2023, 12, 31));
        QVERIFY(janela->isVisible());
    }

    // The expected message also tells recusas which case it is in: it sets the number of tries and
    // the field that must get the focus back.
    void recusas_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("tres senhas erradas") << "ANA"
                                             << "errada"
                                             << "Senha Incorreta";
        QTest::newRow("nomes desconhecidos") << "ZE"
                                             << "" << kSemAcesso;
    }
    void recusas() {
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        QFETCH(QString, mensagem);
        TInteracaoRoteirizada porta;
        auto janela = NovaJanela();
        const bool senhaErrada = mensagem == QLatin1String("Senha Incorreta");
        // Tries while the window stays open: three passwords, two names.
        const int tentativas = senhaErrada ? 3 : 2;
        for (int i = 0; i < tentativas; ++i) {
            janela->mNome->setText(nome);
            janela->mSenha->setText(senha);
            QTest::mouseClick(janela->mBotaoOk, Qt::LeftButton);
            QVERIFY(janela->isVisible());
            // Focus back on the field to correct.
            QVERIFY((senhaErrada ? janela->mSenha : janela->mNome)->hasFocus());
        }
        // QStringList(n, text) is a list of n equal entries, so this expects exactly one message
        // for each try. Retira() also empties the list, and the last check of the test counts only
        // what comes afterwards.
        QCOMPARE(porta.Retira(), QStringList(tentativas, mensagem));
        // The next "Ok" ends it even with the right password: the window closes
        // refused, nobody is logged in and the program would end.
        janela->mNome->setText("ANA");
        janela->mSenha->setText("segredo");
        QTest::mouseClick(janela->mBotaoOk, Qt::LeftButton);
        QVERIFY(!janela->isVisible());
        QCOMPARE(janela->result(), int(QDialog::Rejected));
        QCOMPARE(SessaoAtual().NomeDoUsuario, TSessaoAtual::SemUsuario);
        // The final "Ok" gives one message after three wrong passwords but two after two unknown
        // names.
        QCOMPARE(porta.Retira(), QStringList(senhaErrada ? 1 : 2, kSemAcesso));
    }

    void saiSemNinguem_data() {
        QTest::addColumn<int>("como");
        QTest::newRow("Esc") << 0;
        QTest::newRow("Sair") << 1;
    }
    void saiSemNinguem() {
        QFETCH(int, como);
        TInteracaoRoteirizada porta;
        auto janela = NovaJanela();
        // A name is typed first, to show that leaving the window with a name filled in still logs
        // nobody in.
        QTest::keyClicks(janela->mNome, "ANA");
        if (como == 0)
            QTest::keyClick(janela->mNome, Qt::Key_Escape);
        else
            QTest::mouseClick(janela->mSair, Qt::LeftButton);
        QVERIFY(!janela->isVisible());
        QCOMPARE(janela->result(), int(QDialog::Rejected));
        QCOMPARE(SessaoAtual().NomeDoUsuario, TSessaoAtual::SemUsuario);
        QCOMPARE(porta.mensagens, QStringList{kSemAcesso});
    }

    // The refused login closes the main window before any company is chosen.
    void loginRecusadoFechaAJanelaPrincipal() {
        TInteracaoRoteirizada porta;
        LigaOLogin();
        TMenuPrincipal principal;
        bool abriu = false;
        // Armed before the main window is shown, because the login opens by itself as a
        // consequence of show() and the test has no other moment to act on it.
        QuandoOLoginAbrir([&abriu](TEscolhaDoUsuario* janela) {
            abriu = true;
            QVERIFY(janela->isFullScreen());
            QTest::mouseClick(janela->mSair, Qt::LeftButton);
        });
        principal.show();
        // Waiting with QTRY keeps the event loop turning, which both the polling timer and the
        // opening of the login need.
        QTRY_VERIFY(abriu);
        QTRY_VERIFY(!principal.isVisible());
        QCOMPARE(SessaoAtual().NomeDoUsuario, TSessaoAtual::SemUsuario);
        // The hook is static, so it is cleared for the main windows created by later tests.
        TMenuPrincipal::GanchoDoLogin = nullptr;
    }

    void camposNoLugar() {
        TInteracaoRoteirizada porta;
        auto janela = NovaJanela();
        QVERIFY(janela->minimumSize() == QSize(1024, 600));
        // Larger than the minimum of 1024 by 600, so the size is taken as asked. With a height of
        // 700 the name is expected at 280, the password at 310 and the date at 340.
        janela->resize(1100, 700);
        const QRect nome = janela->mNome->geometry();
        QCOMPARE(nome.top(), 700 / 2 - 70);
        // One pixel of difference is accepted, since halving an odd width rounds.
        QVERIFY(qAbs(nome.center().x() - 1100 / 2) <= 1);
        QCOMPARE(janela->mSenha->geometry().top(), nome.top() + 30);
        QCOMPARE(janela->mDataAtual->geometry().top(), nome.top() + 60);
        QCOMPARE(janela->mRotuloNome->x(), nome.left() - 87);
        QCOMPARE(janela->mRotuloData->x(), nome.left() - 87);
    }

    void relogioEmPortugues() {
        TInteracaoRoteirizada porta;
        auto janela = NovaJanela();
        QCOMPARE(janela->mHora->text(), QStringLiteral("09:05"));
        QCOMPARE(janela->mHoraSombra->text(), QStringLiteral("09:05"));
        QCOMPARE(janela->mDia->text(), QStringLiteral("segunda-feira, 6 de maio"));
        // Called directly with another date to cover what the frozen clock cannot: accented names
        // and a day of one digit written without a zero.
        QCOMPARE(TEscolhaDoUsuario::TextoDoDia(QDateTime(QDate(2025, 3, 1), QTime(23, 59))),
                 QStringLiteral("sábado, 1 de março"));
        // One minute in milliseconds, enough for a text that shows only hours and minutes.
        QCOMPARE(janela->mRelogio->interval(), 60000);
        QVERIFY(janela->mRelogio->isActive());
    }

    void papelDeParede() {
        TInteracaoRoteirizada porta;
        QTemporaryDir pasta;
        const QString figura = pasta.filePath("fundo.png");
        // Twice the window in both directions: 2560 by 1600 against 1280 by 800. The same
        // proportion lets the fitted picture be checked as exactly the window's size.
        QImage(2560, 1600, QImage::Format_RGB32).save(figura);
        const QString texto = pasta.filePath("nota.txt");
        QFile f(texto);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("não é imagem");
        f.close();
        {
            auto janela = NovaJanela();
            QVERIFY(janela->PapelDeParede().isNull());
            // Two files are refused for their number, even though both are the same valid picture,
            // and the text file is refused for its type. Neither drop may touch the picture on
            // screen or the stored setting.
            janela->SoltaArquivos({figura, figura});
            janela->SoltaArquivos({texto});
            QCOMPARE(porta.Retira(), (QStringList{MensagemUmaImagemPorVez, MensagemTipoDeImagem}));
            QVERIFY(janela->PapelDeParede().isNull());
            QCOMPARE(PapelDeParedeDoLogin(), SemPapelDeParede);
            janela->SoltaArquivos({figura});
            QCOMPARE(janela->PapelDeParede().size(), QSize(2560, 1600));
            QCOMPARE(janela->AjusteDoPapel().controle, QSize(1280, 800));
            QCOMPARE(PapelDeParedeDoLogin(), figura);
            // The window is closed and destroyed before the next one is created, so the second can
            // know the picture only from the stored setting.
            janela->reject();
        }
        {
            // The next login shows it; "Original" takes it away for good.
            auto janela = NovaJanela();
            QCOMPARE(janela->PapelDeParede().size(), QSize(2560, 1600));
            janela->mPapelOriginal->trigger();
            QVERIFY(janela->PapelDeParede().isNull());
            QCOMPARE(PapelDeParedeDoLogin(), SemPapelDeParede);
            janela->reject();
        }
        // Discards the messages of the two logins left without a user, which are not the subject
        // of this test.
        porta.Retira();
    }

    void cadastroIncluiPelaGrade() {
        TInteracaoRoteirizada porta;
        // The session is filled by hand instead of through a login, with the name padded as a
        // login leaves it. The new record is later expected to carry this name in DIGITADOR.
        SessaoAtual().NomeDoUsuario = QStringLiteral("ANA       ");
        SessaoAtual().NivelDoUsuario = 1; // levels 0 and 1 may write users
        // The screen deletes itself when closed; the QPointer becomes null then, and the test
        // waits for that further down.
        QPointer<TCadastroUsuarios> tela = new TCadastroUsuarios;
        tela->resize(900, 500);
        tela->show();
        QApplication::setActiveWindow(tela);
        QCOMPARE(tela->windowTitle(), QStringLiteral("Cadastro de Usuários"));
        TTabelaEditada* t = tela->Tabela();
        QVERIFY(t);
        QTableView* grade = tela->mBrowse->Grade();
        QCOMPARE(grade, tela->mGrade);
        // Only the three columns, in this order.
        QStringList titulos;
        QHeaderView* cabecalho = grade->horizontalHeader();
        for (int v = 0; v < cabecalho->count(); ++v) {
            // Goes from the position on screen to the model's column, so that the titles are
            // collected in the order the user sees them, with the hidden columns left out.
            const int c = cabecalho->logicalIndex(v);
            if (!grade->isColumnHidden(c))
                titulos << t->headerData(c, Qt::Horizontal).toString();
        }
        QCOMPARE(titulos, (QStringList{"Usuário", "Nível", "Arquivo Configuracao"}));

        QTest::mouseClick(tela->mBrowse->BotaoNovo(), Qt::LeftButton);
        const int n = tela->mBrowse->LinhaAtual();
        QCOMPARE(t->Estado(n), TEstadoDaLinha::Inserida);
        EditaCelula(grade, n, t->Coluna("NMEUSR"),
                    [](QWidget* editor) { QTest::keyClicks(editor, "carla"); });
        EditaCelula(grade, n, t->Coluna("NVLUSR"), [](QWidget* editor) {
            auto* combo = qobject_cast<QComboBox*>(editor);
            QVERIFY(combo);
            // The level is chosen from five descriptions, but the table stores a number:
            // "Digitador" is read back below as 3.
            QCOMPARE(combo->count(), 5);
            QCOMPARE(combo->itemText(0), QStringLiteral("Proprietario"));
            combo->setCurrentIndex(combo->findText("Digitador"));
        });
        EditaCelula(grade, n, t->Coluna("ARQVCONFIG"),
                    [](QWidget* editor) { QTest::keyClicks(editor, "kwlini"); });
        QTest::mouseClick(tela->mBrowse->BotaoGravar(), Qt::LeftButton);
        QCOMPARE(porta.mensagens, QStringList{});

        const TResultado r = DMPrincipal().Banco.Consulta(
            "SELECT NVLUSR, ARQVCONFIG, NHAUSR, DIGITADOR FROM CADUSUARIO WHERE NMEUSR = 'CARLA'");
        QCOMPARE(r.linhas.size(), 1);
        QCOMPARE(r.linhas[0][0].toInt(), 3);
        // Name and configuration were typed in small letters and are stored in capitals. The text
        // is trimmed because the column may come back padded with blanks.
        QCOMPARE(r.linhas[0][1].toString().trimmed(), QStringLiteral("KWLINI"));
        // No password was typed for the new user, so the digest must be that of an empty password
        // combined with the name.
        QCOMPARE(r.linhas[0][2].toString(), CalculaSenha("CARLA", ""));
        QCOMPARE(r.linhas[0][3].toString().trimmed(), QStringLiteral("ANA"));
        // The level is shown by its description.
        const int linha = t->Localiza("NMEUSR", "CARLA");
        const QModelIndex nivel = t->index(linha, t->Coluna("NVLUSR"));
        // The cell's value goes through the column's delegate, which gives the description in
        // place of the level.
        auto* delegado = qobject_cast<QStyledItemDelegate*>(grade->itemDelegateForColumn(nivel.column()));
        QCOMPARE(delegado->displayText(nivel.data(), QLocale()), QStringLiteral("Digitador"));
        tela->close();
        QTRY_VERIFY(!tela);

        // The new user logs in with an empty password.
        auto janela = NovaJanela();
        QTest::keyClicks(janela->mNome, "carla");
        QTest::mouseClick(janela->mBotaoOk, Qt::LeftButton);
        QCOMPARE(janela->result(), int(QDialog::Accepted));
        QCOMPARE(SessaoAtual().NivelDoUsuario, 3);
        QCOMPARE(SessaoAtual().NomeDaConfiguracao, QStringLiteral("KWLINI"));
        // Removes the new user so that the shared database is left as the test found it.
        DMPrincipal().Banco.ExecutaComAutoCommit("DELETE FROM CADUSUARIO WHERE NMEUSR = 'CARLA'");
    }

    void alteraSenhaPeloMenu() {
        TInteracaoRoteirizada porta;
        // Kept for the end of the test, which writes it back directly.
        const QString original = Digest("ANA");
        RegistraTelasDeUsuarios();
        // Logs in through TLogin without any window, so that the test is about the menu and the
        // password screen only.
        TMenuPrincipal::GanchoDoLogin = [] {
            TLogin login;
            login.FonteInstalada = [](const QString&) { return true; };
            login.Inicia();
            login.Ok("ANA", "segredo", QDate(2024, 5, 6));
        };
        TMenuPrincipal principal;
        principal.show();
        QTRY_COMPARE(SessaoAtual().NomeDoUsuario, QStringLiteral("ANA       "));
        // Opens the screen through its menu item and returns the newest subwindow's widget. The
        // result is null when the item is missing or disabled, or when the newest window is of
        // another type, so each caller checks it.
        const auto abre = [&principal]() -> TAlteraSenhaUsuario* {
            const QList<QAction*> acoes = principal.Acoes(IdDoMenu::SenhasAltera);
            if (acoes.isEmpty() || !acoes.first()->isEnabled())
                return nullptr;
            acoes.first()->trigger();
            const QList<QMdiSubWindow*> janelas = principal.AreaDeTelas()->subWindowList();
            return janelas.isEmpty() ? nullptr : qobject_cast<TAlteraSenhaUsuario*>(janelas.last()->widget());
        };

        // A wrong confirmation keeps the window open and stores nothing.
        QPointer<TAlteraSenhaUsuario> tela = abre();
        QVERIFY(tela);
        QCOMPARE(tela->windowTitle(), QStringLiteral("Altera Senha"));
        QCOMPARE(tela->mUsuario->text(), QStringLiteral("ANA"));
        QVERIFY(tela->mUsuario->isReadOnly());
        QCOMPARE(tela->mNovaSenha->echoMode(), QLineEdit::Password);
        QTest::keyClicks(tela->mSenhaAnterior, "segredo");
        QTest::keyClicks(tela->mNovaSenha, "nova1");
        QTest::keyClicks(tela->mConfirmacao, "nova2");
        QTest::mouseClick(tela->mBotaoOk, Qt::LeftButton);
        QCOMPARE(porta.Retira(), QStringList{"Erro: Senha de Confirmação Incorreta!"});
        QVERIFY(tela && tela->isVisible());
        QVERIFY(tela->mConfirmacao->hasFocus());
        QCOMPARE(Digest("ANA"), original);
        // Corrected (case does not count): stored, and the window closes.
        tela->mConfirmacao->setText("NOVA1");
        // Only the confirmation was corrected: the old and the new password are still in their
        // fields from the refused try.
        QTest::mouseClick(tela->mBotaoOk, Qt::LeftButton);
        QCOMPARE(porta.Retira(), QStringList{});
        QTRY_VERIFY(!tela);
        QCOMPARE(Digest("ANA"), CalculaSenha("ANA", "NOVA1"));
        // The session must follow the stored digest, or it would still hold the former one.
        QCOMPARE(SessaoAtual().SenhaDoUsuario, CalculaSenha("ANA", "NOVA1"));

        // A wrong old password closes the window without change.
        tela = abre();
        QVERIFY(tela);
        // "segredo" was right a moment ago but is now the wrong old password. New password and
        // confirmation agree here, so the old one is the only reason for the refusal.
        tela->mSenhaAnterior->setText("segredo");
        tela->mNovaSenha->setText("outra");
        tela->mConfirmacao->setText("outra");
        QTest::mouseClick(tela->mBotaoOk, Qt::LeftButton);
        QCOMPARE(porta.Retira(), QStringList{"Erro: Senha Anterior Incorreta!"});
        QTRY_VERIFY(!tela);
        QCOMPARE(Digest("ANA"), CalculaSenha("ANA", "NOVA1"));

        principal.close();
        TMenuPrincipal::GanchoDoLogin = nullptr;
        // Puts the first digest back without going through the screen, so ANA's password is
        // "segredo" again.
        DMPrincipal().Banco.ExecutaComAutoCommit("UPDATE CADUSUARIO SET NHAUSR = ? WHERE NMEUSR = 'ANA'", {original});
    }
};

QTEST_MAIN(TstLogin)
#include "tst_login.moc"

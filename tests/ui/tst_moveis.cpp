// The base screen with its header bar and close button, the home screen (wallpaper
// fit, dropped files, note pad, company labels), the change of the working date, the
// about box and the two settings screens, these last against a real installation.

#include "InteracaoRoteirizada.h"

#include "app/RegrasDaTelaPrincipal.h"
#include "app/screens/AboutBox.h"
#include "app/screens/FormPrincipal2.h"
#include "app/screens/MenuPrincipal.h"
#include "app/screens/MudaAData.h"
#include "app/screens/RegistraTelasBasicas.h"
#include "common/Erro.h"
#include "common/Rotinas.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"
#include "sessao/ClssPrograma.h"
#include "sessao/SessaoAtual.h"
#include "system/Configuracao.h"
#include "system/DMPrincipal.h"
#include "system/EsquemaDoSistema.h"
#include "system/screens/ConfgDeLancamentos.h"
#include "system/screens/ConfgDoPrograma.h"
#include "ui/BarraVerdeSup.h"
#include "ui/BotaoFechar.h"
#include "ui/Dialogos.h"
#include "ui/FormBasico.h"
#include "ui/PapelDeParede.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A screen with two fields, a multi-line box and a button, that counts its shows.
class TTelaDeTeste : public TFormBasico {
public:
    // With falhaAoMostrar the screen throws while being shown, standing for one that cannot open
    // its files. The order in which the fields are created here is also their tab order, on which
    // the Enter test relies.
    explicit TTelaDeTeste(bool falhaAoMostrar = false) : mFalha(falhaAoMostrar) {
        DefineCabecalho(QStringLiteral("Tela de Teste"), QStringLiteral("Texto da tela."));
        auto* coluna = new QVBoxLayout(Corpo());
        mCampo1 = new QLineEdit(Corpo());
        mCampo2 = new QLineEdit(Corpo());
        mNotas = new QPlainTextEdit(Corpo());
        mBotao = new QPushButton(QStringLiteral("&Ok"), Corpo());
        coluna->addWidget(mCampo1);
        coluna->addWidget(mCampo2);
        coluna->addWidget(mNotas);
        coluna->addWidget(mBotao);
        QObject::connect(mBotao, &QPushButton::clicked, [this] { ++mCliques; });
    }
    QLineEdit* mCampo1;
    QLineEdit* mCampo2;
    QPlainTextEdit* mNotas;
    QPushButton* mBotao;
    int mCliques = 0;
    int mMostras = 0;

protected:
    void FormShow() override {
        // Counted before the throw, so a show that fails is counted too.
        ++mMostras;
        if (mFalha)
            throw TErro(QStringLiteral("Nao Consegui Abrir os Arquivos"));
    }

private:
    bool mFalha;
};

// Drops `arquivos` on `alvo` as a file manager would.
void Solta(QWidget* alvo, const QStringList& arquivos) {
    // Lives on the stack, which is enough because sendEvent() delivers both events before
    // returning.
    QMimeData dados;
    QList<QUrl> urls;
    for (const QString& a : arquivos)
        urls << QUrl::fromLocalFile(a);
    dados.setUrls(urls);
    // The middle of the widget, for example (640, 500) on a screen of 1280 by 1000.
    const QPointF ponto(alvo->width() / 2.0, alvo->height() / 2.0);
    QDragEnterEvent entra(ponto.toPoint(), Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(alvo, &entra);
    // A widget gets a drop only after accepting the drag. When it is not accepted the helper ends
    // here and nothing is dropped.
    QVERIFY(entra.isAccepted());
    QDropEvent solta(ponto, Qt::CopyAction, &dados, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(alvo, &solta);
}

// The stored value of a configuration key of the session's configuration (every row, in order).
QStringList Valores(const QString& chave) {
    // Returns all matching rows instead of the first one, so a comparison with a list of one value
    // also proves that the key was not stored twice.
    const TResultado r = DMPrincipal().Banco.Consulta(
        QStringLiteral("SELECT CONTEUDO FROM ARQCONFIG WHERE NOMECONFIG = ? AND SECCAO = ? AND ATRIBUTO = ? "
                       "ORDER BY IDCONFIG"),
        {SessaoAtual().NomeDaConfiguracao, TClssConfiguracaoDoUsuario::Secao, chave});
    QStringList valores;
    for (const QVariantList& l : r.linhas)
        valores << l.at(0).toString();
    return valores;
}

// Counts the rows of all configurations and sections, so a write under any name would be noticed.
int LinhasDeConfiguracao() {
    return DMPrincipal().Banco.Consulta(QStringLiteral("SELECT COUNT(*) FROM ARQCONFIG")).Escalar().toInt();
}

// processEvents() alone may leave objects waiting in deleteLater(), so their deletion is asked for
// explicitly. It is repeated because closing a screen can post new events, such as those that
// remove its frame, and these need a further round.
void Processa() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

// The slots run in declaration order and share the session, the user's configuration and one
// connected database. Values left in the configuration by one test are visible to the next, so
// tests that depend on them set or reset them first.
class TstMoveis : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;       // the installation
    QTemporaryDir mDiretorio; // pictures and KWL.INI of the home screen tests

    // Writes a picture of a single colour and returns its full path. Using a name again replaces
    // the file. A picture that cannot be saved ends the whole run, since the callers use the path
    // without checking it.
    QString Figura(const QString& nome, const QSize& tamanho) {
        QImage imagem(tamanho, QImage::Format_RGB32);
        imagem.fill(Qt::darkCyan);
        const QString arquivo = QDir(mDiretorio.path()).filePath(nome);
        if (!imagem.save(arquivo, "PNG"))
            qFatal("nao gravou a figura");
        return arquivo;
    }

private slots:
    void initTestCase() {
        // Set before any screen is created; the date screen is later expected to write its day and
        // month names in Portuguese.
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        QStandardPaths::setTestModeEnabled(true);
        EsquemaDoSistema::TNovaInstalacao nova;
        nova.diretorio = mDir.path();
        nova.usuario = QStringLiteral("ANA");
        nova.senha = QStringLiteral("Segredo");
        EsquemaDoSistema::CriaInstalacao(nova);
        // The directory of the new installation is given as a command line argument before the
        // connection is opened, because the connection needs to know which installation to use.
        DMPrincipal().LeLinhaDeComando({mDir.path()}, QDir::currentPath());
        DMPrincipal().ConectaSistema();
        // Done once, before any main window is created; itensDoMenuHabilitados expects the items
        // of these screens to be enabled.
        RegistraTelasBasicas();
    }

    // ---- Base screen ---------------------------------------------------------

    void telaBasicaAbreMaximizadaSemBordaEFechaComAMoldura() {
        // Must be set before the screen is created: the size is checked right after construction,
        // before the screen is ever shown.
        ConfiguracaoDoUsuario().TamanhoDaFonte = 13;
        QMdiArea area;
        area.resize(800, 600);
        area.show();
        auto* tela = new TTelaDeTeste;
        QCOMPARE(tela->TamanhoDaFonte(), 13);
        QCOMPARE(tela->font().family(), TFormBasico::FamiliaDaFonte);
        QCOMPARE(tela->windowTitle(), QStringLiteral("Tela de Teste"));
        QCOMPARE(tela->mBarraVerdeSup->height(), TmBarraVerdeSup::Altura);
        QCOMPARE(tela->mBarraVerdeSup->Cor(), QColor(105, 106, 172));
        QPointer<QMdiSubWindow> moldura = area.addSubWindow(tela);
        // The frame is deleted when it closes, which is what turns the QPointer to it null in the
        // checks below.
        moldura->setAttribute(Qt::WA_DeleteOnClose);
        moldura->show();
        Processa();
        // The test only called show(), so the maximized state and the missing border come from the
        // screen itself.
        QVERIFY(moldura->windowState() & Qt::WindowMaximized);
        QVERIFY(moldura->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(tela->mMostras, 1);

        QPointer<TTelaDeTeste> vigia = tela;
        // Clicks the inner button of the close bar. One click must take away the screen and its
        // frame and leave the area empty.
        tela->mBotaoFechar->mBotao->click();
        Processa();
        QVERIFY(vigia.isNull());
        QVERIFY(moldura.isNull());
        QVERIFY(area.subWindowList().isEmpty());
        // Gives up the font size of 13, which would otherwise reach the screens of later tests.
        ConfiguracaoDoUsuario().Inicializa();
    }

    void telaFechadaPorSiLevaAMoldura() {
        QMdiArea area;
        area.show();
        auto* tela = new TTelaDeTeste;
        QPointer<QMdiSubWindow> moldura = area.addSubWindow(tela);
        moldura->setAttribute(Qt::WA_DeleteOnClose);
        moldura->show();
        Processa();
        // Closes the screen itself and not its frame, as code inside a screen would. The frame
        // must not be left behind empty.
        tela->close();
        Processa();
        QVERIFY(moldura.isNull());
    }

    void falhaAoMostrarMostraAMensagemEFecha() {
        TInteracaoRoteirizada porta;
        QMdiArea area;
        area.show();
        // The true makes FormShow throw. The error must come out as a message with its own text,
        // and the screen must close instead of staying half open.
        auto* tela = new TTelaDeTeste(true);
        QPointer<QMdiSubWindow> moldura = area.addSubWindow(tela);
        moldura->setAttribute(Qt::WA_DeleteOnClose);
        moldura->show();
        Processa();
        QCOMPARE(porta.mensagens, QStringList{QStringLiteral("Nao Consegui Abrir os Arquivos")});
        QVERIFY(moldura.isNull());
    }

    void enterPassaAoProximoCampo() {
        // Shown as a window of its own, without an MDI frame. It is deleted when it closes, so the
        // QPointer tells at the end whether Esc closed it.
        auto* tela = new TTelaDeTeste;
        QPointer<TTelaDeTeste> vigia = tela;
        tela->show();
        // focusWidget() follows the active window, so the screen has to be activated before the
        // focus is checked.
        QApplication::setActiveWindow(tela);
        tela->mCampo1->setFocus();
        QTest::keyClick(tela->mCampo1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), tela->mCampo2);
        // The Enter of the numeric keypad is a different key from Return and must move the focus
        // as well.
        QTest::keyClick(tela->mCampo2, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), tela->mNotas);
        // The note box keeps its Enter.
        QTest::keyClick(tela->mNotas, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), tela->mNotas);
        // The single line break proves that the key went into the text and was not merely ignored.
        QCOMPARE(tela->mNotas->toPlainText(), QStringLiteral("\n"));
        tela->mBotao->setFocus();
        // On a button Enter presses it instead of moving on.
        QTest::keyClick(tela->mBotao, Qt::Key_Return);
        QCOMPARE(tela->mCliques, 1);
        // Esc closes only where the screen says so.
        QTest::keyClick(tela->mCampo1, Qt::Key_Escape);
        QVERIFY(tela->isVisible());
        tela->DefineFechaComEsc(true);
        QTest::keyClick(tela->mCampo1, Qt::Key_Escape);
        Processa();
        QVERIFY(vigia.isNull());
    }

    // A screen's Alt+letter belongs to its own buttons before the main menu: in the main
    // window, Alt+C is "&Caixa e Bancos" in the menu and "&Cancela" on the entry screens;
    // with the focus in a screen it presses "Cancela". A letter no button of the screen
    // can take still opens its menu.
    void altDaTelaAntesDoMenu() {
        QMainWindow principal;
        // The menu and the screen's "&Cancela" button want the same letter, which creates the
        // conflict under test.
        QMenu* caixa = principal.menuBar()->addMenu(QStringLiteral("&Caixa e Bancos"));
        caixa->addAction(QStringLiteral("&Movimento"));
        auto* area = new QMdiArea;
        principal.setCentralWidget(area);
        principal.resize(800, 600);
        principal.show();
        QApplication::setActiveWindow(&principal);
        QVERIFY(QTest::qWaitForWindowActive(&principal));
        auto* tela = new TTelaDeTeste;
        auto* cancela = new QPushButton(QStringLiteral("&Cancela"), tela->Corpo());
        tela->Corpo()->layout()->addWidget(cancela);
        int cancelados = 0;
        connect(cancela, &QPushButton::clicked, [&] { ++cancelados; });
        QMdiSubWindow* moldura = area->addSubWindow(tela);
        moldura->show();
        Processa();
        // The rule depends on where the focus is, so it is placed inside the screen before the
        // keys are sent.
        tela->mCampo1->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), tela->mCampo1);

        QTest::keyClick(tela->mCampo1, Qt::Key_C, Qt::AltModifier);
        // Waited for, since the press may reach the button some time after the key.
        QTRY_COMPARE(cancelados, 1);
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(!caixa->isVisible());
        QTest::keyClick(tela->mCampo1, Qt::Key_O, Qt::AltModifier);
        QTRY_COMPARE(tela->mCliques, 1);
        // Two buttons of the screen with one letter: neither is pressed by it.
        auto* ordem = new QCheckBox(QStringLiteral("&Ordem de Valor"), tela->Corpo());
        tela->Corpo()->layout()->addWidget(ordem);
        // A widget added to a parent that is already visible stays hidden until shown, and a
        // hidden button would not compete for the letter.
        ordem->show();
        tela->mCampo1->setFocus();
        QTest::keyClick(tela->mCampo1, Qt::Key_O, Qt::AltModifier);
        Processa();
        // That nothing happens cannot be waited for with QTRY, so a delayed press gets 300 ms to
        // arrive before the count is checked.
        QTest::qWait(300);
        QCOMPARE(tela->mCliques, 1);
        QVERIFY(!ordem->isChecked());
        // Leaves the letter O to "&Ok" alone again and the screen as it was.
        delete ordem;
        // In a dialog over the screen (a message, say) the screen's letters are not in use.
        {
            // The dialog is a child of the screen, so this also shows that being related to the
            // screen is not enough: the focus must be in the screen's own window.
            QDialog dialogo(tela);
            auto* campo = new QLineEdit(&dialogo);
            dialogo.show();
            QApplication::setActiveWindow(&dialogo);
            campo->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), campo);
            QTest::keyClick(campo, Qt::Key_C, Qt::AltModifier);
            Processa();
            QTest::qWait(300);
            QCOMPARE(cancelados, 1);
        }
        // Closing the dialog does not surely make the main window active again in time, and the
        // menu's letters need it active.
        QApplication::setActiveWindow(&principal);
        // A hidden or disabled button gives its letter back to the menu.
        cancela->setEnabled(false);
        tela->mCampo1->setFocus();
        QTest::keyClick(tela->mCampo1, Qt::Key_C, Qt::AltModifier);
        QTRY_VERIFY(caixa->isVisible());
        QCOMPARE(cancelados, 1);
        // An open popup takes keyboard and mouse input, so it is closed before the windows are
        // destroyed.
        caixa->hide();
        Processa();
    }

    // The icon follows the header text: hidden while there is none, visible once there is. The
    // colour follows the type of option, and a default colour given afterwards wins over it.
    void barraSemTextoEscondeOIcone() {
        TmBarraVerdeSup barra;
        barra.show();
        QVERIFY(!barra.mIcone->isVisible());
        barra.DefineCabecalhoTexto(QStringLiteral("Algo"));
        QVERIFY(barra.mIcone->isVisible());
        barra.DefineTipoOpcao(QStringLiteral("01"));
        QCOMPARE(barra.Cor(), QColor(25, 121, 202));
        barra.DefineCorPadrao(Qt::red);
        QCOMPARE(barra.Cor(), QColor(Qt::red));
    }

    void botaoFecharPainelEBotaoDaoOMesmoClique() {
        TmBotaoFechar botao;
        // Given a fixed size so that the point (1, 1) lies on the panel's edge, outside the inner
        // button.
        botao.resize(100, 30);
        botao.show();
        int cliques = 0;
        connect(&botao, &TmBotaoFechar::Clique, this, [&] { ++cliques; });
        botao.mBotao->click();
        QTest::mouseClick(&botao, Qt::LeftButton, {}, QPoint(1, 1));
        // One click on the button and one on the panel give two signals; a click reported twice
        // would give more.
        QCOMPARE(cliques, 2);
        QCOMPARE(botao.mBotao->text(), QStringLiteral("&Fechar"));
        QCOMPARE(botao.mBotao->toolTip(), QStringLiteral("Fecha a tela atual"));
    }

    // ---- Home screen ---------------------------------------------------------

    void nomeDaEmpresaNaTela_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("mostrado");
        // "COMERCIO " has 9 characters and 38 letters follow, 47 in all, the longest name shown
        // whole. With one more letter the name is cut back to these 47 and "..." is added.
        const QString de47 = QStringLiteral("COMERCIO ") + QString(38, QLatin1Char('X'));
        QTest::newRow("47 inteiro") << de47 << NomeProprio(de47);
        QTest::newRow("48 cortado") << de47 + QStringLiteral("Y")
                                    << NomeProprio(de47 + QStringLiteral("..."));
        QTest::newRow("sem empresa") << TextoSemEmpresa << QStringLiteral("(Empresa não selecionada ainda)");
        QTest::newRow("nome curto") << QStringLiteral("PADARIA DO ZE") << QStringLiteral("Padaria do Ze");
    }
    void nomeDaEmpresaNaTela() {
        QFETCH(QString, nome);
        QFETCH(QString, mostrado);
        TFormPrincipal2 tela(mDiretorio.path());
        // Before any company is chosen the label holds the plain text; it gets its brackets and
        // small letters only through MostraEmpresaNaTela.
        QCOMPARE(tela.mNomeEmpresa->text(), TextoSemEmpresa);
        tela.MostraEmpresaNaTela(nome, QStringLiteral("12.345.678/0001-95"));
        QCOMPARE(tela.mNomeEmpresa->text(), mostrado);
        // The shadow is a label of its own behind the name and must get the same text, or the two
        // would show different names.
        QCOMPARE(tela.mNomeEmpresaSombra->text(), mostrado);
        QCOMPARE(tela.mCpfCnpjEmpresa->text(), QStringLiteral("12.345.678/0001-95"));
    }

    void lembretesEPapelDeParedeVoltamDoKwlIni() {
        // A folder of its own means a KWL.INI of its own, so the first screen surely starts
        // without notes or picture.
        QTemporaryDir pasta;
        const QString figura = Figura(QStringLiteral("fundo.png"), QSize(300, 200));
        {
            TFormPrincipal2 tela(pasta.path());
            QCOMPARE(tela.NomeDoPapelDeParede(), QStringLiteral("(Nenhuma Imagem)"));
            QVERIFY(tela.mLembretes01->toPlainText().isEmpty());
            // The line break, the equals sign, the semicolon and the accents all mean something to
            // an INI file or depend on its encoding, so the text must survive being written and
            // read back.
            tela.mLembretes01->setPlainText(QStringLiteral("Pagar o aluguel\nLigar = contador; ação"));
            tela.SoltaArquivos({figura});
        }
        // Looked for only after the block above has destroyed the first screen, so the notes must
        // have been saved by then without any explicit command.
        const QString ini = QDir(pasta.path()).filePath(QStringLiteral("KWL.INI"));
        QVERIFY(QFile::exists(ini));
        const QSettings arquivo(ini, QSettings::IniFormat);
        QCOMPARE(arquivo.value(QStringLiteral("KWL/mNomeArquivoPapelParede.Caption")).toString(), figura);
        QCOMPARE(arquivo.value(QStringLiteral("KWL/mLembretes01.Lines")).toString(),
                 QStringLiteral("Pagar o aluguel\nLigar = contador; ação"));

        TFormPrincipal2 outra(pasta.path());
        QCOMPARE(outra.mLembretes01->toPlainText(),
                 QStringLiteral("Pagar o aluguel\nLigar = contador; ação"));
        QCOMPARE(outra.NomeDoPapelDeParede(), figura);
        // A picture of 300 by 200 is small for this window, so with no mode chosen it is repeated;
        // menuDoPapelDeParede shows 600 by 500 being stretched at the same size.
        outra.resize(1280, 1000);
        outra.show();
        Processa();
        QVERIFY(outra.TemPapelDeParede());
        QCOMPARE(outra.AjusteDoPapelDeParede().estilo, TEstiloDoPapel::Repetir);
    }

    void papelDeParedeSumidoNaoECarregado() {
        QTemporaryDir pasta;
        const QString sumida = QDir(pasta.path()).filePath(QStringLiteral("sumiu.png"));
        {
            // The block makes the settings object write its file when destroyed, before the screen
            // reads it.
            QSettings arquivo(QDir(pasta.path()).filePath(QStringLiteral("KWL.INI")), QSettings::IniFormat);
            arquivo.setValue(QStringLiteral("KWL/mNomeArquivoPapelParede.Caption"), sumida);
        }
        TInteracaoRoteirizada porta;
        // A leap day, set before the screen is created because the calendar takes its month from
        // the session.
        SessaoAtual().DataDeTrabalho = QDate(2024, 2, 29);
        TFormPrincipal2 tela(pasta.path());
        tela.resize(800, 600);
        tela.show();
        Processa();
        QVERIFY(!tela.TemPapelDeParede());
        // The name is kept although the picture is gone, and no message disturbs the user at the
        // start.
        QCOMPARE(tela.NomeDoPapelDeParede(), sumida);
        QCOMPARE(porta.mensagens, QStringList{});
        // The calendar opens on the working date's month.
        QCOMPARE(tela.mCalendario->yearShown(), 2024);
        QCOMPARE(tela.mCalendario->monthShown(), 2);
    }

    void soltarArquivos_data() {
        QTest::addColumn<QStringList>("arquivos");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("duas imagens") << QStringList{QStringLiteral("a.png"), QStringLiteral("b.png")}
                                      << QStringLiteral("Voce so pode arrastar uma imagem por vez!");
        QTest::newRow("texto") << QStringList{QStringLiteral("notas.txt")}
                               << QStringLiteral("Tipo de arquivo imagem nao aceito!");
        // This file has the extension of a picture but holds text, so the refusal must come from
        // its content and not from its name.
        QTest::newRow("texto com nome de imagem") << QStringList{QStringLiteral("falsa.png")}
                                                  << QStringLiteral("Tipo de arquivo imagem nao aceito!");
        QTest::newRow("inexistente") << QStringList{QStringLiteral("nao-existe.png")}
                                     << QStringLiteral("Tipo de arquivo imagem nao aceito!");
    }
    void soltarArquivos() {
        QFETCH(QStringList, arquivos);
        QFETCH(QString, mensagem);
        Figura(QStringLiteral("a.png"), QSize(20, 20));
        Figura(QStringLiteral("b.png"), QSize(20, 20));
        // Each file is closed at the end of its turn, which writes its content before the drop.
        for (const QString& nome : {QStringLiteral("notas.txt"), QStringLiteral("falsa.png")}) {
            QFile texto(QDir(mDiretorio.path()).filePath(nome));
            QVERIFY(texto.open(QIODevice::WriteOnly));
            texto.write("isto nao e uma figura\n");
        }
        // A valid picture put in place first, so that the test can show a refused drop leaves the
        // former wallpaper untouched.
        const QString antiga = Figura(QStringLiteral("antiga.png"), QSize(2000, 1500));
        QStringList caminhos;
        for (const QString& a : std::as_const(arquivos))
            caminhos << QDir(mDiretorio.path()).filePath(a);

        QTemporaryDir pasta;
        TInteracaoRoteirizada porta;
        TFormPrincipal2 tela(pasta.path());
        tela.resize(1280, 1000);
        tela.show();
        Solta(&tela, {antiga});
        // Retira() empties the list, so the check after the second drop sees only the messages of
        // that drop.
        QCOMPARE(porta.Retira(), QStringList{});
        QCOMPARE(tela.NomeDoPapelDeParede(), antiga);
        QCOMPARE(tela.AjusteDoPapelDeParede().estilo, TEstiloDoPapel::Esticar);
        // The fitted control is as wide as the screen and 60 pixels taller: 1000 + 60 = 1060.
        QCOMPARE(tela.AjusteDoPapelDeParede().controle, QSize(1280, 1060));

        Solta(&tela, caminhos);
        QCOMPARE(porta.Retira(), QStringList{mensagem});
        QCOMPARE(tela.NomeDoPapelDeParede(), antiga);
        QVERIFY(tela.TemPapelDeParede());
        QCOMPARE(tela.AjusteDoPapelDeParede().controle, QSize(1280, 1060));
    }

    void menuDoPapelDeParede() {
        QTemporaryDir pasta;
        const QString figura = Figura(QStringLiteral("media.png"), QSize(600, 500));
        TFormPrincipal2 tela(pasta.path());
        tela.resize(1280, 1000);
        tela.show();
        tela.SoltaArquivos({figura});
        QCOMPARE(tela.AjusteDoPapelDeParede().estilo, TEstiloDoPapel::Esticar);
        // Without a mode this picture was stretched; the chosen mode overrules the choice made
        // from its size.
        tela.DefineModoDoPapelDeParede(TModoDoPapel::Repetir);
        QCOMPARE(tela.AjusteDoPapelDeParede().estilo, TEstiloDoPapel::Repetir);
        // "Arraste..." forgets the file but keeps the mode.
        tela.PapelDeParedeArraste();
        QCOMPARE(tela.NomeDoPapelDeParede(), QStringLiteral("(Nenhuma Imagem)"));
        QCOMPARE(tela.ModoDoPapelDeParede(), TModoDoPapel::Repetir);
        tela.SoltaArquivos({figura});
        // Tiled at once, where the same file was stretched when first dropped: the mode outlived
        // the forgotten picture.
        QCOMPARE(tela.AjusteDoPapelDeParede().estilo, TEstiloDoPapel::Repetir);
        // "Original": no mode, no picture.
        tela.PapelDeParedeOriginal();
        QCOMPARE(tela.NomeDoPapelDeParede(), QStringLiteral("(Nenhuma Imagem)"));
        QCOMPARE(tela.ModoDoPapelDeParede(), TModoDoPapel::Nenhum);
        QVERIFY(!tela.TemPapelDeParede());
    }

    void tecladoEIconesDaTelaPrincipal() {
        QTemporaryDir pasta;
        int calculadoras = 0;
        int verificacoes = 0;
        // The calculator and the update check are replaced by counters, so that nothing real is
        // opened. Both replacements are global and are taken away at the end.
        DefineAbreCalculadora([&] { ++calculadoras; });
        TMenuPrincipal::GanchoDaVerificacaoDeAtualizacao = [&] { ++verificacoes; };
        {
            TFormPrincipal2 tela(pasta.path());
            tela.resize(1000, 700);
            tela.show();
            QTest::keyClick(&tela, Qt::Key_F10);
            // The note pad has its own key handling, so F10 is tried there as well: it must open
            // the calculator and leave no character in the text.
            QTest::keyClick(tela.mLembretes01, Qt::Key_F10);
            QCOMPARE(calculadoras, 2);
            QVERIFY(tela.mLembretes01->toPlainText().isEmpty());

            // The update icon grows by 1.2 under the mouse and shrinks by 0.835 after.
            const QSize inicial = tela.mIconeAtualizacao->size();
            QCOMPARE(tela.mIconeAtualizacao->toolTip(), QStringLiteral("Verifica se há novas Atualizações"));
            QEnterEvent entra(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
            QCoreApplication::sendEvent(tela.mIconeAtualizacao, &entra);
            QCOMPARE(tela.mIconeAtualizacao->size(),
                     QSize(int(inicial.width() * 1.2), int(inicial.height() * 1.2)));
            QEvent sai(QEvent::Leave);
            QCoreApplication::sendEvent(tela.mIconeAtualizacao, &sai);
            // Each step cuts to whole pixels, so the icon does not return exactly to its first
            // size: a width of 32 would grow to 38 (38.4) and shrink to 31 (31.73).
            QCOMPARE(tela.mIconeAtualizacao->size(), QSize(int(int(inicial.width() * 1.2) * 0.835),
                                                           int(int(inicial.height() * 1.2) * 0.835)));
            QTest::mouseClick(tela.mIconeAtualizacao, Qt::LeftButton);
            QTest::mouseClick(tela.mNomeDoPrograma, Qt::LeftButton);
            // The icon and the program's name lead to the same check, one click each.
            QCOMPARE(verificacoes, 2);
        }
        DefineAbreCalculadora({});
        TMenuPrincipal::GanchoDaVerificacaoDeAtualizacao = {};
    }

    void telaPrincipalFicaAtrasEResisteAoFechaTodos() {
        QTemporaryDir pasta;
        // Held by a pointer so that the test can destroy the window before its end and see the
        // home screen go with it.
        auto janela = std::make_unique<TMenuPrincipal>();
        janela->resize(1000, 700);
        QMdiArea* area = janela->AreaDeTelas();
        area->show();
        TFormPrincipal2* casa = TFormPrincipal2::Mostra(janela.get());
        // Asking for the home screen again must return the existing one and not create a second.
        QCOMPARE(TFormPrincipal2::Mostra(janela.get()), casa);
        QCOMPARE(TFormPrincipal2::Instancia(), casa);
        QCOMPARE(casa->objectName(), TMenuPrincipal::NomeDaTelaPrincipal2);
        QCOMPARE(casa->size(), area->viewport()->size());

        QWidget* tela = janela->AbreTela([](const TItemDoMenu&) { return new TTelaDeTeste; },
                                         *ItemDoMenu(IdDoMenu::MudaData));
        QVERIFY(tela);
        Processa();
        // Screens stand in front of the home screen.
        const QObjectList filhos = area->viewport()->children();
        // Qt keeps sibling widgets in stacking order, the last one in front, so a smaller index
        // means further back.
        QVERIFY(filhos.indexOf(casa) < filhos.indexOf(tela->parentWidget()));

        // The header strip is highlighted while a screen is active over the home screen.
        area->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(tela->parentWidget()));
        QCOMPARE(janela->mCabecalho->palette().color(QPalette::Window), QColor(105, 106, 172));

        // A right click on the home screen opens the quick-access menu.
        QContextMenuEvent clique(QContextMenuEvent::Mouse, QPoint(5, 5), casa->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(casa, &clique);
        QVERIFY(janela->MenuAcessoRapido()->isVisible());
        janela->MenuAcessoRapido()->hide();

        QPointer<QWidget> vigia = tela;
        // Closes the screens but spares the home screen, and with no screen left the header strip
        // must lose its highlight.
        janela->FechaTodosForms();
        Processa();
        QVERIFY(vigia.isNull());
        QCOMPARE(TFormPrincipal2::Instancia(), casa);
        // isHidden() is asked instead of !isVisible() because the main window was never shown: a
        // widget inside it counts as not visible even when nobody has hidden it.
        QVERIFY(!casa->isHidden());
        QVERIFY(janela->mCabecalho->palette().color(QPalette::Window) != QColor(105, 106, 172));
        janela.reset();
        // The home screen belongs to the main window, and the global reference to it must be
        // cleared with it instead of pointing to a deleted object.
        QCOMPARE(TFormPrincipal2::Instancia(), nullptr);
    }

    void itensDoMenuHabilitados() {
        TMenuPrincipal janela;
        for (const QString& id :
             {IdDoMenu::MudaData, IdDoMenu::Sobre, IdDoMenu::ConfiguracoesGerais,
              IdDoMenu::ConfiguraLancamentos, IdDoMenu::PapelDeParedeOriginal, IdDoMenu::PapelDeParedeRepetir,
              IdDoMenu::PapelDeParedeEsticar, IdDoMenu::PapelDeParedeArraste}) {
            // One identifier can have several actions, in the main menu and in the quick-access
            // menu, and all of them must be enabled.
            const QList<QAction*> acoes = janela.Acoes(id);
            QVERIFY2(!acoes.isEmpty(), qPrintable(id));
            for (QAction* acao : acoes)
                QVERIFY2(acao->isEnabled(), qPrintable(id));
        }
        // "&Muda Data..." and the quick-access "Altera Data Atual".
        QCOMPARE(janela.Acoes(IdDoMenu::MudaData).size(), 2);
    }

    // ---- Change of working date and about box ------------------------------------

    void mudaAData_data() {
        QTest::addColumn<QString>("botao");
        QTest::addColumn<QDate>("esperada");
        // Only "ok" may change the date; "cancela" and "fechar" expect the 6 May the session
        // started with.
        QTest::newRow("ok") << "ok" << QDate(2024, 7, 1);
        QTest::newRow("cancela") << "cancela" << QDate(2024, 5, 6);
        QTest::newRow("fechar") << "fechar" << QDate(2024, 5, 6);
    }
    void mudaAData() {
        QFETCH(QString, botao);
        QFETCH(QDate, esperada);
        SessaoAtual().DataDeTrabalho = QDate(2024, 5, 6);
        // Abre() returns with the dialog still open, so the test can go on working with it. The
        // dialog deletes itself on closing and the pointer becomes null.
        QPointer<TMudaAData> dialogo = TMudaAData::Abre();
        QCOMPARE(dialogo->windowTitle(), QStringLiteral("Muda a Data Atual"));
        QCOMPARE(dialogo->mNovaData->date(), QDate(2024, 5, 6));
        QCOMPARE(dialogo->mDataAtual->text(), QStringLiteral("segunda-feira, 6 maio, 2024"));
        dialogo->mNovaData->setDate(QDate(2024, 7, 1));
        if (botao == QLatin1String("ok"))
            dialogo->mBotaoOk->click();
        else if (botao == QLatin1String("cancela"))
            dialogo->mBotaoCancela->click();
        else
            dialogo->mBotaoFechar->mBotao->click();
        Processa();
        QVERIFY(dialogo.isNull());
        // Checked after the dialog is gone, so a date written while closing would be caught too.
        QCOMPARE(SessaoAtual().DataDeTrabalho, esperada);
    }

    void sobreOPrograma() {
        const QDate compilacao = Programa().DataDaCompilacao;
        // The real date changes with each build, so a known one is used while the box is opened.
        // It is restored at once, since the box has taken its text by then.
        Programa().DataDaCompilacao = QDate(2022, 8, 17);
        QPointer<TAboutBox> caixa = TAboutBox::Abre();
        Programa().DataDaCompilacao = compilacao;
        QCOMPARE(caixa->windowTitle(), QStringLiteral("Sobre o Programa"));
        QCOMPARE(caixa->mNomeDoPrograma->text(), Programa().Nome);
        QCOMPARE(caixa->mVersao->text(), QStringLiteral("Versao:700A Executável de 17/08/2022"));
        QCOMPARE(caixa->mRelease->text(), QStringLiteral("Release:0000"));
        caixa->mBotaoOk->click();
        Processa();
        QVERIFY(caixa.isNull());
    }

    // ---- Settings screens --------------------------------------------------------

    void configuracoesGeraisGravamOTamanho_data() {
        QTest::addColumn<QString>("digitado");
        QTest::addColumn<QString>("gravado");
        // Sizes of 5 or less, and a field left blank, are stored as 10. From 6 on the typed value
        // is kept.
        QTest::newRow("4 vira 10") << "4"
                                   << "10";
        QTest::newRow("vazio vira 10") << ""
                                       << "10";
        QTest::newRow("5 vira 10") << "5"
                                   << "10";
        QTest::newRow("6 fica") << "6"
                                << "6";
        QTest::newRow("12 fica") << "12"
                                 << "12";
    }
    void configuracoesGeraisGravamOTamanho() {
        QFETCH(QString, digitado);
        QFETCH(QString, gravado);
        TInteracaoRoteirizada porta;
        // Differs from the sizes expected in the data rows, so the check further down proves that
        // the screen changed it.
        DefineTamanhoDaFonteDosDialogos(9);
        QPointer<TConfgDoPrograma> tela = new TConfgDoPrograma;
        tela->show();
        Processa();
        QCOMPARE(tela->mBarraVerdeSup->Titulo(), QStringLiteral("Configurações Gerais"));
        tela->mTamanhoDaFonte->setFocus();
        // Selecting all and erasing leaves the field really blank. In the "vazio" row nothing is
        // typed afterwards, so blank is what "Ok" receives.
        tela->mTamanhoDaFonte->selectAll();
        QTest::keyClick(tela->mTamanhoDaFonte, Qt::Key_Backspace);
        QTest::keyClicks(tela->mTamanhoDaFonte, digitado);
        // The field must accept low values and blank while typing; they are corrected only on
        // storing.
        QCOMPARE(tela->mTamanhoDaFonte->cleanText(), digitado);
        // Ok with the focus still in the field, as typed.
        tela->mBotaoOk->click();
        Processa();
        QVERIFY(tela.isNull());
        QCOMPARE(porta.mensagens, QStringList{});
        // The data rows store this key one after another, and a list of one value shows that the
        // row is replaced and not added again.
        QCOMPARE(Valores(QStringLiteral("TAMANHO DA FONTE PADRAO")), QStringList{gravado});
        // The menu options were not touched in the screen, yet they are stored along with the
        // size.
        for (const QString& chave : {QStringLiteral("MENU FLAT"), QStringLiteral("MENU GRADIENTE ATIVO"),
                                     QStringLiteral("MENU USA CORES SISTEMA")})
            QCOMPARE(Valores(chave), QStringList{QStringLiteral("S")});
        // Read back at once: the dialogs and the screens opened from now on use it.
        QCOMPARE(ConfiguracaoDoUsuario().TamanhoDaFonte, gravado.toInt());
        QCOMPARE(TamanhoDaFonteDosDialogos(), gravado.toInt());
        TTelaDeTeste nova;
        QCOMPARE(nova.TamanhoDaFonte(), gravado.toInt());
    }

    void cancelaNaoGravaNada() {
        TInteracaoRoteirizada porta;
        const int antes = LinhasDeConfiguracao();
        // Both screens follow the same rule, so they go through the same steps. Each one deletes
        // itself when cancelled.
        for (TFormBasico* tela :
             std::initializer_list<TFormBasico*>{new TConfgDoPrograma, new TConfgDeLancamentos}) {
            QPointer<TFormBasico> vigia = tela;
            tela->show();
            Processa();
            // Found by object name, because the base type through which the loop sees the screens
            // does not have this button.
            tela->findChild<QPushButton*>(QStringLiteral("mBotaoCancela"))->click();
            Processa();
            QVERIFY(vigia.isNull());
        }
        QCOMPARE(LinhasDeConfiguracao(), antes);
        QCOMPARE(porta.mensagens, QStringList{});
    }

    void configuracaoDosLancamentos() {
        TInteracaoRoteirizada porta;
        // Both values differ from what the object holds by default, so the screen can show them
        // only by reading the store.
        GravaConfiguracao(TClssConfiguracaoDoUsuario::Secao, QStringLiteral("SINALDB1"), QStringLiteral("D"));
        GravaConfiguracao(TClssConfiguracaoDoUsuario::Secao, QStringLiteral("PERMANECE CODIGO HISTORIC"),
                          QStringLiteral("N"));
        // Puts the object in memory back to its defaults, so that values left by earlier tests
        // cannot pass for values read from the store.
        ConfiguracaoDoUsuario().Inicializa();
        QPointer<TConfgDeLancamentos> tela = new TConfgDeLancamentos;
        tela->show();
        Processa();
        // The stored configuration is shown.
        QCOMPARE(tela->mSinalDebito1->text(), QStringLiteral("D"));
        // Nothing was stored for this mark, so its default of one blank is shown.
        QCOMPARE(tela->mSinalCredito1->text(), QStringLiteral(" "));
        QVERIFY(tela->mPermaneceConta->isChecked());
        QVERIFY(!tela->mPermaneceHistorico->isChecked());
        QVERIFY(tela->mTelaPrincipal->isChecked());

        tela->mPermaneceConta->setChecked(false);
        tela->mPermaneceHistorico->setChecked(true);
        tela->mSinalCredito1->setText(QStringLiteral("C"));
        // Three characters with a blank in front: it is stored whole and shows later both that the
        // blank is kept and that reading cuts the text.
        tela->mSinalCredito2->setText(QStringLiteral(" CR"));
        tela->mSinalDebito1->setText(QStringLiteral("("));
        tela->mSinalDebito2->setText(QStringLiteral(")"));
        tela->mRazaoAnalitico->setChecked(true);
        tela->mBotaoOk->click();
        Processa();
        QVERIFY(tela.isNull());
        QCOMPARE(porta.mensagens, QStringList{});

        QCOMPARE(Valores(QStringLiteral("PERMANECE CODIGO CONTA")), QStringList{QStringLiteral("N")});
        QCOMPARE(Valores(QStringLiteral("PERMANECE CODIGO HISTORIC")), QStringList{QStringLiteral("S")});
        QCOMPARE(Valores(QStringLiteral("SINALCR1")), QStringList{QStringLiteral("C")});
        QCOMPARE(Valores(QStringLiteral("SINALCR2")), QStringList{QStringLiteral(" CR")});
        QCOMPARE(Valores(QStringLiteral("SINALDB1")), QStringList{QStringLiteral("(")});
        QCOMPARE(Valores(QStringLiteral("SINALDB2")), QStringList{QStringLiteral(")")});
        QCOMPARE(Valores(QStringLiteral("AO INICIAR VA PARA")),
                 QStringList{QStringLiteral("Razão Analítico")});
        // The object takes the marks as typed; reading the store cuts them to their widths.
        QCOMPARE(ConfiguracaoDoUsuario().SinalCredito2, QStringLiteral(" CR"));
        QVERIFY(!ConfiguracaoDoUsuario().PermaneceConta);
        QVERIFY(CarregaConfiguracao());
        // This mark is two characters wide when read: " CR" is cut to " C", and ")" is filled up
        // with a blank to ") ".
        QCOMPARE(ConfiguracaoDoUsuario().SinalCredito2, QStringLiteral(" C"));
        QCOMPARE(ConfiguracaoDoUsuario().SinalDebito2, QStringLiteral(") "));
    }

    // Last: disconnects the system database and connects it again.
    void semArquivoDeConfiguracaoATelaFecha() {
        // Takes away the database both screens need, so that opening them fails the way a missing
        // file would.
        DMPrincipal().Banco.Desconecta();
        for (TFormBasico* tela :
             std::initializer_list<TFormBasico*>{new TConfgDoPrograma, new TConfgDeLancamentos}) {
            // A new one for each screen, so that the message of the first cannot satisfy the check
            // of the second.
            TInteracaoRoteirizada porta;
            QPointer<TFormBasico> vigia = tela;
            tela->show();
            Processa();
            QVERIFY(vigia.isNull());
            QVERIFY(!porta.mensagens.isEmpty());
            // Only the last message is compared, since others about the failed access may come
            // before it.
            QCOMPARE(porta.mensagens.last(), QStringLiteral("Nao Consegui Abrir os Arquivos"));
        }
        // Connects again so that the shared database is left as it was found.
        DMPrincipal().ConectaSistema();
    }
};

QTEST_MAIN(TstMoveis)
#include "tst_moveis.moc"

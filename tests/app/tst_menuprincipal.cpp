// The main window: menus and their items, opening screens by item id, level bounds,
// closing, first show, header, font buttons; the size rule and the daily update trigger.

#include "InteracaoRoteirizada.h"
#include "app/RegrasDaJanelaPrincipal.h"
#include "app/TraducaoDasGrades.h"
#include "app/screens/MenuPrincipal.h"
#include "app/screens/MudaAData.h"
#include "app/screens/RegistraTelasBasicas.h"
#include "common/Erro.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"
#include "sessao/EstadoDaMaquina.h"
#include "sessao/SessaoAtual.h"
#include "ui/FormBasico.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Also records the default answer of every question.
class TInteracaoComPadroes : public TInteracaoRoteirizada {
public:
    // Stores the suggested answer before the base class supplies the scripted one, so padroes
    // grows in the order the questions are asked and can be compared beside perguntas.
    QString Pergunta(const QString& texto, const QString& padrao) override {
        padroes << padrao;
        return TInteracaoRoteirizada::Pergunta(texto, padrao);
    }
    QStringList padroes;
};

// The menu as indented lines: two spaces per level, "---" for a separator.
void Descreve(const QList<QAction*>& acoes, int nivel, QStringList& linhas) {
    // Depth first: an entry's own line is written before those of its submenu, so the resulting
    // list reads from top to bottom like the opened menu.
    for (const QAction* acao : acoes) {
        // Level 2 gives four blanks, as in "    &Escolhe...". The text itself keeps its "&" and
        // its trailing blanks, so these take part in the comparison too.
        const QString recuo(2 * nivel, QLatin1Char(' '));
        linhas << recuo + (acao->isSeparator() ? QStringLiteral("---") : acao->text());
        if (acao->menu())
            Descreve(acao->menu()->actions(), nivel + 1, linhas);
    }
}

// Every action that runs something (no submenus, no separators).
QList<QAction*> Folhas(const QList<QAction*>& acoes) {
    // A submenu's title is replaced by the leaves below it, found by recursion; a submenu without
    // entries adds nothing. The results keep menu order.
    QList<QAction*> folhas;
    for (QAction* acao : acoes) {
        if (acao->menu())
            folhas << Folhas(acao->menu()->actions());
        else if (!acao->isSeparator())
            folhas << acao;
    }
    return folhas;
}

// Follows one text per menu level and returns null when a step is not found. The path must hold at
// least one text, because first() is called on it. Texts have to match exactly, with "&" and
// trailing blanks.
QAction* AcaoNoMenu(const QList<QAction*>& acoes, const QStringList& caminho) {
    for (QAction* acao : acoes) {
        if (acao->text() != caminho.first())
            continue;
        if (caminho.size() == 1)
            return acao;
        // The first entry with the right text decides: a later one with the same text is not
        // tried. mid(1) drops the step just matched, so {"O&utros", "&Muda Data..."} goes on as
        // {"&Muda Data..."}.
        return acao->menu() ? AcaoNoMenu(acao->menu()->actions(), caminho.mid(1)) : nullptr;
    }
    return nullptr;
}

// Fixed days of one week in March 2024. The update rule depends on the weekday, so these must stay
// a real Wednesday, Thursday and Monday.
const QDate Quarta(2024, 3, 6);
const QDate Quinta(2024, 3, 7);
const QDate Segunda(2024, 3, 4);

// The registry is shared by the whole process, so a factory registered by one test would still be
// there in the next. Going through the menu table reaches the ids used by the tests without
// keeping a list of them.
void LimpaRegistro() {
    for (const TItemDoMenu& item : ItensDoMenu())
        RegistroDeTelas().Remove(item.id);
}

// A maximized screen with one text box, titled after the item's id.
TFabricaDeTela FabricaComCaixa() {
    // Each call makes a new screen without a parent. The item's id serves as object name and as
    // header text; the "&Janelas" test later reads that text back from the menu entries.
    return [](const TItemDoMenu& item) -> QWidget* {
        auto* tela = new TFormBasico;
        tela->setObjectName(item.id);
        tela->DefineCabecalho(item.id);
        auto* coluna = new QVBoxLayout(tela->Corpo());
        auto* caixa = new QLineEdit(tela->Corpo());
        caixa->setObjectName(QStringLiteral("mCaixa"));
        coluna->addWidget(caixa);
        return tela;
    };
}

// A plain screen that tells which item opened it.
TFabricaDeTela Fabrica(QStringList* abertas, const QString& nome = QString()) {
    // Keeps the address of the caller's list, not a copy, so the list must outlive the calls to
    // this factory. An entry has the form id|title|mask|default template, which shows that the
    // item's data reached the screen.
    return [abertas, nome](const TItemDoMenu& item) -> QWidget* {
        *abertas << item.id + QLatin1Char('|') + item.titulo + QLatin1Char('|') + item.mascara +
                        QLatin1Char('|') + item.modeloPadrao;
        auto* tela = new QWidget;
        // Without a given name the screen is named after its item. The explicit name is for
        // FechaTodosForms, whose test needs a screen called NomeDaTelaPrincipal2.
        tela->setObjectName(nome.isEmpty() ? item.id : nome);
        return tela;
    };
}

} // namespace

// Drives the real main window through its menus, buttons and public methods and looks at the
// screens, messages and session that result. The session, user settings, screen registry and
// window hooks are global, so init puts them in a known state before a test and cleanup drops what
// the test registered. A typical test registers factories that note their calls, builds a window,
// triggers an action and compares the notes. Closing and first-show work finishes in the event
// loop, which is why many checks wait with QTRY macros. The last tests call the size, font, date
// and translation rules directly, mostly without a window.
class TstMenuPrincipal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void menuPrincipal();
    void menuAcessoRapido();
    void itensSemTelaDesabilitados();
    void abreTelaPeloItem();
    void telaFechadaSeLibera();
    void erroAoAbrirTela();
    void nivelDoUsuario_data();
    void nivelDoUsuario();
    void fechaTodosFormsPoupaATelaPrincipal();
    void sair_data();
    void sair();
    void fecharMarcaSemUsuario();

    void primeiraExibicao();
    void loginRecusadoEncerra();
    void escolhaDeEmpresaDesanexaOMenu();
    void cabecalho();
    void cabecalhoMostraADataDeTrabalho();
    void telaNovaNaFrenteComOsTeclados();

    void geometria_data();
    void geometria();
    void fonteDoMenu();
    void tamanhoDaFonte_data();
    void tamanhoDaFonte();
    void botoesDeFonte();
    void decisaoDeAtualizacao_data();
    void decisaoDeAtualizacao();
    void ultimaExecucaoGravada();
    void traducaoDasGrades();

private:
    std::unique_ptr<TMenuPrincipal> NovaJanela();
};

void TstMenuPrincipal::initTestCase() {
    // Makes QStandardPaths answer with test locations instead of the user's own, set before the
    // first test runs.
    QStandardPaths::setTestModeEnabled(true);
    // The header date must be Portuguese whatever the machine's language.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TstMenuPrincipal::init() {
    // Saved state outlasts a test, and ultimaExecucaoGravada expects to start without a recorded
    // date.
    TEstadoDaMaquina::Configuracoes()->clear();
    SessaoAtual().Inicializa();
    // Set after Inicializa so that the reset cannot replace it. The header test expects this date
    // as "quinta-feira, 07 de  março 2024".
    SessaoAtual().DataDeTrabalho = Quinta;
    ConfiguracaoDoUsuario().Inicializa();
    // The hooks are static members. A lambda left by an earlier test would refer to local
    // variables that no longer exist.
    TMenuPrincipal::GanchoDoLogin = nullptr;
    TMenuPrincipal::GanchoDaVerificacaoDeAtualizacao = nullptr;
    // A fixed today makes the daily check in the first show give the same result whatever day the
    // tests run.
    TMenuPrincipal::DataDeHoje = [] { return Quinta; };
    LimpaRegistro();
}

// Qt Test runs this after a failed test as well, so factories and hooks that hold references to
// the test's locals are dropped even when the test returned early.
void TstMenuPrincipal::cleanup() {
    LimpaRegistro();
    TMenuPrincipal::GanchoDoLogin = nullptr;
    TMenuPrincipal::GanchoDaVerificacaoDeAtualizacao = nullptr;
}

// The caller owns the window, which is destroyed at the end of the test function, also when a
// failed check returns early. Locals declared before it, such as the list of opened screens,
// outlive it.
std::unique_ptr<TMenuPrincipal> TstMenuPrincipal::NovaJanela() {
    return std::make_unique<TMenuPrincipal>();
}

void TstMenuPrincipal::menuPrincipal() {
    auto janela = NovaJanela();
    QStringList linhas;
    // Level 0 leaves the menu bar titles without indent. The whole tree is compared as text, so a
    // changed wording, order, level or number of trailing blanks fails the test. "&Janelas" has no
    // lines below it because no screen is open yet.
    Descreve(janela->menuBar()->actions(), 0, linhas);
    const QStringList esperado = {
        "&Arquivo",
        "  &Empresas",
        "    &Escolhe...",
        "    &Cadastra...",
        "    Empresa Dados Complementares",
        "    &Listagem das Empresas",
        "  &Liberacao...",
        "  Cópia de &Segurança",
        "  Restaura Cópia",
        "  &Sair..",
        "&Caixa e Bancos",
        "  &Cadastros",
        "    &Contas e Caixa            ",
        "      &Inclusao e Alteracao de Contas",
        "      &Listagem das Contas",
        "    &Historicos",
        "      &Inclusao de Novos Historicos",
        "      &Listagem dos Historicos",
        "    &Departamentos",
        "      &Inclusao de Novos Departamentos",
        "      &Listagem dos Departamentos",
        "    &Tipos de Lancamentos",
        "      &Inclusao de Novos Tipos",
        "      Listagem dos Tipos de Lancamentos",
        "    Participantes (Nominal)",
        "      Cadastro de Participantes",
        "      Listagem de Participantes",
        "  &Movimento",
        "    &Lançamentos",
        "    Impressao de Cheques, Cópias e Recibos",
        "      Emite Cheques e Cópias de Cheques",
        "      Emissão de Recibos",
        "      Impressao de Recibos e Cópias de Cheques já Lançados",
        "    &Utilitarios                  ",
        "      &Lancamento dos Detalhes dos Saldos",
        "      &Atualiza Saldo",
        "    Baixa de Contas a &Pagar",
        "    Baixa de Contas a &Receber",
        "  &Relatorios",
        "    &Extratos e Livro Caixa",
        "      &Extrato e Livro Caixa",
        "      &Termos Abertura/Encerramento",
        "    &Resumos de Receitas e Despesas Impressos               ",
        "      Resumo dos Saldos das Contas",
        "      Resumo &Analitico das Receitas e Despesas",
        "      Resumo de Receitas e Despesas &Mes a Mes",
        "    Resumos Gerenciais Interativos",
        "      Resumo &Analitico das Receitas e Despesas",
        "      Resumo de Receitas e Despesas &Mes a Mes",
        "O&utros",
        "  &Muda Data...",
        "  Muda &Senha",
        "    &Cadastra Novos Usuarios",
        "    Cadastra/Altera &Senhas",
        "  &Configurações",
        "    Configuracoes Gerais",
        "    Configura &Lancamentos",
        "&Janelas",
        "A&juda",
        "  &Sobre o Tesora",
        "  &Outros Produtos da Calvex",
        "    Contas a Pagar",
        "    Contas a Receber",
    };
    QCOMPARE(linhas, esperado);
}

void TstMenuPrincipal::menuAcessoRapido() {
    auto janela = NovaJanela();
    QCOMPARE(janela->mBotaoAcessoRapido->text(), QStringLiteral("Acesso Rápido"));
    // The button must show the very menu object that MenuAcessoRapido() returns; otherwise the
    // checks below would look at a menu the user does not get.
    QCOMPARE(janela->mBotaoAcessoRapido->menu(), janela->MenuAcessoRapido());
    QStringList linhas;
    Descreve(janela->MenuAcessoRapido()->actions(), 0, linhas);
    const QStringList esperado = {
        "&Lancamentos",
        "&Extrato e Livro Caixa",
        "Emite Cheques, Cópias e Recibos",
        "Detal&hes dos Saldos",
        "Altera Data Atual",
        "---",
        "Ca&dastro de Contas",
        "Cadastro de &Historicos",
        "Cadastro de Tipos de Lancamentos",
        "---",
        "Resumos Impressos",
        "  Re&sumo dos Saldos",
        "  Resumo de Receitas e Despesas",
        "  Resumo Mês a Mês",
        "Baixa Contas a &Pagar",
        "Baixa Contas a &Receber",
        "---",
        "Papel de Parede",
        "  Original",
        "  Repetir Desenho",
        "  Esticar Desenho",
        "  ---",
        "  Arraste uma imgem para o programa",
        "&Calculadora",
    };
    QCOMPARE(linhas, esperado);

    // Each quick-access item runs the main-menu item of the same name.
    const QList<QPair<QStringList, QStringList>> pares = {
        {{"&Lancamentos"}, {"&Caixa e Bancos", "&Movimento", "&Lançamentos"}},
        {{"&Extrato e Livro Caixa"},
         {"&Caixa e Bancos", "&Relatorios", "&Extratos e Livro Caixa", "&Extrato e Livro Caixa"}},
        {{"Emite Cheques, Cópias e Recibos"},
         {"&Caixa e Bancos", "&Movimento", "Impressao de Cheques, Cópias e Recibos",
          "Emite Cheques e Cópias de Cheques"}},
        {{"Detal&hes dos Saldos"},
         {"&Caixa e Bancos", "&Movimento", "&Utilitarios                  ",
          "&Lancamento dos Detalhes dos Saldos"}},
        {{"Altera Data Atual"}, {"O&utros", "&Muda Data..."}},
        {{"Ca&dastro de Contas"},
         {"&Caixa e Bancos", "&Cadastros", "&Contas e Caixa            ", "&Inclusao e Alteracao de Contas"}},
        {{"Cadastro de &Historicos"},
         {"&Caixa e Bancos", "&Cadastros", "&Historicos", "&Inclusao de Novos Historicos"}},
        {{"Cadastro de Tipos de Lancamentos"},
         {"&Caixa e Bancos", "&Cadastros", "&Tipos de Lancamentos", "&Inclusao de Novos Tipos"}},
        {{"Resumos Impressos", "Re&sumo dos Saldos"},
         {"&Caixa e Bancos", "&Relatorios", "&Resumos de Receitas e Despesas Impressos               ",
          "Resumo dos Saldos das Contas"}},
        {{"Resumos Impressos", "Resumo de Receitas e Despesas"},
         {"&Caixa e Bancos", "&Relatorios", "&Resumos de Receitas e Despesas Impressos               ",
          "Resumo &Analitico das Receitas e Despesas"}},
        {{"Resumos Impressos", "Resumo Mês a Mês"},
         {"&Caixa e Bancos", "&Relatorios", "&Resumos de Receitas e Despesas Impressos               ",
          "Resumo de Receitas e Despesas &Mes a Mes"}},
        {{"Baixa Contas a &Pagar"}, {"&Caixa e Bancos", "&Movimento", "Baixa de Contas a &Pagar"}},
        {{"Baixa Contas a &Receber"}, {"&Caixa e Bancos", "&Movimento", "Baixa de Contas a &Receber"}},
    };
    // The pairs are matched by the actions' data, not by their texts: "Altera Data Atual" and
    // "&Muda Data..." read differently but must carry the same value.
    for (const auto& [rapido, principal] : pares) {
        const QAction* a = AcaoNoMenu(janela->MenuAcessoRapido()->actions(), rapido);
        const QAction* b = AcaoNoMenu(janela->menuBar()->actions(), principal);
        // Both lookups must succeed before data() is called through the pointers; the message
        // names the quick-access entry that failed.
        QVERIFY2(a && b, qPrintable(rapido.last()));
        // Two actions without data would compare equal, so an empty value has to be ruled out
        // before the comparison.
        QVERIFY2(!a->data().toString().isEmpty(), qPrintable(rapido.last()));
        QCOMPARE(a->data(), b->data());
    }
}

void TstMenuPrincipal::itensSemTelaDesabilitados() {
    auto janela = NovaJanela();
    QList<QAction*> folhas = Folhas(janela->menuBar()->actions());
    folhas << Folhas(janela->MenuAcessoRapido()->actions());
    // init emptied the registry, so no item has a screen here. as_const keeps the loop from
    // detaching the shared list.
    for (const QAction* acao : std::as_const(folhas)) {
        const bool sair = acao->text() == QLatin1String("&Sair..");
        // Comparing the two flags checks both directions: "&Sair..", which needs no screen, must
        // be enabled, and the remaining entries must be disabled.
        QVERIFY2(acao->isEnabled() == sair, qPrintable(acao->text()));
    }

    // Registering a screen enables every item that runs it, also after the window exists.
    RegistroDeTelas().Registra(IdDoMenu::Lancamentos, [](const TItemDoMenu&) { return new QWidget; });
    // Looked up once and kept, so the checks after Remove prove that the existing actions change
    // state, without the menu being built again.
    const QAction* principal =
        AcaoNoMenu(janela->menuBar()->actions(), {"&Caixa e Bancos", "&Movimento", "&Lançamentos"});
    const QAction* rapido = AcaoNoMenu(janela->MenuAcessoRapido()->actions(), {"&Lancamentos"});
    QVERIFY(principal->isEnabled());
    QVERIFY(rapido->isEnabled());
    RegistroDeTelas().Remove(IdDoMenu::Lancamentos);
    QVERIFY(!principal->isEnabled());
    QVERIFY(!rapido->isEnabled());

    // A registration that cannot be accepted ends in an exception instead of being dropped
    // silently.
    QVERIFY_THROWS_EXCEPTION(TErro, RegistroDeTelas().Registra(QStringLiteral("NaoExiste"), {}));
}

void TstMenuPrincipal::abreTelaPeloItem() {
    TInteracaoRoteirizada interacao;
    QStringList abertas;
    RegistroDeTelas().Registra(IdDoMenu::ContasListagem, Fabrica(&abertas));
    RegistroDeTelas().Registra(IdDoMenu::EmiteRecibos, Fabrica(&abertas));
    auto janela = NovaJanela();

    // Follows the path of a click: the action runs its item, the item's factory makes the widget,
    // and the widget lands in a subwindow of the MDI area.
    QAction* listagem =
        AcaoNoMenu(janela->menuBar()->actions(),
                   {"&Caixa e Bancos", "&Cadastros", "&Contas e Caixa            ", "&Listagem das Contas"});
    // trigger() does nothing on a disabled action, so without this check a disabled item would
    // show up later as a puzzling empty list.
    QVERIFY(listagem && listagem->isEnabled());
    listagem->trigger();
    listagem->trigger(); // each call opens a new instance
    AcaoNoMenu(janela->menuBar()->actions(), {"&Caixa e Bancos", "&Movimento",
                                              "Impressao de Cheques, Cópias e Recibos", "Emissão de Recibos"})
        ->trigger();

    const QString contas =
        QStringLiteral("ContasListagem|Listagem das Contas|Contas - Normal*.REL|Contas - Normal.REL");
    // The title given to the screen is separate from the menu text: the entry "Emissão de Recibos"
    // opens a screen titled "Lançamento e Impressão de Recibos".
    QCOMPARE(abertas, (QStringList{contas, contas,
                                   QStringLiteral("EmiteRecibos|Lançamento e Impressão de Recibos|Cheques e "
                                                  "Recibos*.REL|Cheques e Recibos - Recibo Normal.REL")}));
    // subWindowList gives creation order by default, so index 2 is the receipts screen, opened
    // after the two listings.
    const QList<QMdiSubWindow*> janelas = janela->AreaDeTelas()->subWindowList();
    QCOMPARE(janelas.size(), 3);
    QCOMPARE(janelas.at(2)->widget()->objectName(), IdDoMenu::EmiteRecibos);
    QVERIFY(interacao.mensagens.isEmpty());
}

void TstMenuPrincipal::telaFechadaSeLibera() {
    QStringList abertas;
    RegistroDeTelas().Registra(IdDoMenu::Lancamentos, Fabrica(&abertas));
    auto janela = NovaJanela();
    // QPointer turns null when the widget is destroyed, which is how the test sees that a closed
    // screen is freed and not just hidden.
    QPointer<QWidget> tela = janela->AbreTela(RegistroDeTelas().Fabrica(IdDoMenu::Lancamentos),
                                              *ItemDoMenu(IdDoMenu::Lancamentos));
    QVERIFY(tela);
    QCOMPARE(janela->AreaDeTelas()->subWindowList().size(), 1);
    tela->close();
    // Destruction may wait for the event loop, so both conditions are polled. The subwindow has to
    // go as well, or an empty frame would stay in the area.
    QTRY_VERIFY(tela.isNull());
    QTRY_COMPARE(janela->AreaDeTelas()->subWindowList().size(), 0);
}

void TstMenuPrincipal::erroAoAbrirTela() {
    TInteracaoRoteirizada interacao;
    // The return type must be written out: a body that just throws would be deduced as void, which
    // does not convert to the factory type.
    RegistroDeTelas().Registra(IdDoMenu::Extrato, [](const TItemDoMenu&) -> QWidget* {
        throw TErro(QStringLiteral("Nao Consegui Abrir os Arquivos"));
    });
    auto janela = NovaJanela();
    // ExecutaItem must catch the TErro, show its text as a message and leave no subwindow behind.
    // An exception that got through would end the test here.
    janela->ExecutaItem(IdDoMenu::Extrato);
    QCOMPARE(interacao.mensagens, QStringList{QStringLiteral("Nao Consegui Abrir os Arquivos")});
    QVERIFY(janela->AreaDeTelas()->subWindowList().isEmpty());
}

void TstMenuPrincipal::nivelDoUsuario_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("nivel");
    QTest::addColumn<bool>("abre");
    // Lower numbers have more rights. Liberacao and RestauraCopia open for levels 0 and 1, the
    // other two for 0 to 3. Five levels times four items give 20 rows, and the limits are crossed
    // at 1/2 and 3/4.
    for (int nivel = 0; nivel <= 4; ++nivel) {
        QTest::addRow("liberacao nivel %d", nivel) << IdDoMenu::Liberacao << nivel << (nivel < 2);
        QTest::addRow("restaura copia nivel %d", nivel) << IdDoMenu::RestauraCopia << nivel << (nivel < 2);
        QTest::addRow("copia de seguranca nivel %d", nivel) << IdDoMenu::CopiaDeSeguranca << nivel << (nivel < 4);
        QTest::addRow("configura lancamentos nivel %d", nivel)
            << IdDoMenu::ConfiguraLancamentos << nivel << (nivel < 4);
    }
    // The same level 4 that is refused above opens this item, so the limit belongs to the item and
    // not to the level as such.
    QTest::newRow("item sem limite nivel 4") << IdDoMenu::Lancamentos << 4 << true;
}

void TstMenuPrincipal::nivelDoUsuario() {
    QFETCH(QString, id);
    QFETCH(int, nivel);
    QFETCH(bool, abre);
    TInteracaoRoteirizada interacao;
    QStringList abertas;
    RegistroDeTelas().Registra(id, Fabrica(&abertas));
    auto janela = NovaJanela();
    // Set after the window was built, so the limit has to be checked when the item runs and not
    // when the menu is made.
    SessaoAtual().NivelDoUsuario = nivel;
    const QList<QAction*> acoes = janela->Acoes(id);
    QVERIFY(!acoes.isEmpty());
    acoes.first()->trigger();
    // abertas stays empty on a refusal, which shows that the factory is not even called, rather
    // than a screen being made and then thrown away.
    QCOMPARE(abertas.size(), abre ? 1 : 0);
    QCOMPARE(janela->AreaDeTelas()->subWindowList().size(), abre ? 1 : 0);
    QVERIFY(interacao.mensagens.isEmpty()); // a refusal is silent
}

void TstMenuPrincipal::fechaTodosFormsPoupaATelaPrincipal() {
    QStringList abertas;
    RegistroDeTelas().Registra(IdDoMenu::Lancamentos, Fabrica(&abertas));
    auto janela = NovaJanela();
    const TFabricaDeTela fabrica = RegistroDeTelas().Fabrica(IdDoMenu::Lancamentos);
    const TItemDoMenu& item = *ItemDoMenu(IdDoMenu::Lancamentos);
    // Passes a factory straight to AbreTela, without the registry, to get a screen with the object
    // name that FechaTodosForms must spare. Its item is the same as that of the two ordinary
    // screens, so the name alone makes the difference.
    QPointer<QWidget> principal2 =
        janela->AbreTela(Fabrica(&abertas, TMenuPrincipal::NomeDaTelaPrincipal2), item);
    QPointer<QWidget> a = janela->AbreTela(fabrica, item);
    QPointer<QWidget> b = janela->AbreTela(fabrica, item);
    // A top-level window outside the MDI area, which must be closed too. WA_DeleteOnClose makes
    // the closing visible through the QPointer; by default a closed widget is merely hidden.
    auto solta = new QWidget;
    solta->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<QWidget> janelaSolta = solta;
    solta->show();

    janela->FechaTodosForms();
    // Polled in one condition because the three widgets may be destroyed in different turns of the
    // event loop.
    QTRY_VERIFY(a.isNull() && b.isNull() && janelaSolta.isNull());
    QVERIFY(principal2);
    // isHidden and not isVisible: the main window was not shown in this test, so isVisible would
    // be false for a child even if nothing had closed it.
    QVERIFY(!principal2->isHidden());
    const QList<QMdiSubWindow*> restantes = janela->AreaDeTelas()->subWindowList();
    QCOMPARE(restantes.size(), 1);
    QCOMPARE(restantes.first()->widget(), principal2.data());
}

void TstMenuPrincipal::sair_data() {
    QTest::addColumn<QString>("resposta");
    QTest::newRow("nao fica") << "N";
    QTest::newRow("sim encerra") << "S";
}

void TstMenuPrincipal::sair() {
    QFETCH(QString, resposta);
    TInteracaoComPadroes interacao;
    // The answer must be queued before the action is triggered, since the question is asked while
    // the trigger runs.
    interacao.respostas << resposta;
    auto janela = NovaJanela();
    janela->show();
    QVERIFY(QTest::qWaitForWindowExposed(janela.get()));
    QTest::qWait(0); // first show done
    // The name is padded to ten characters, and the final comparison expects the same blanks when
    // the user stays.
    SessaoAtual().NomeDoUsuario = QStringLiteral("MARIA     ");

    QAction* sair = AcaoNoMenu(janela->menuBar()->actions(), {"&Arquivo", "&Sair.."});
    QVERIFY(sair);
    sair->trigger();
    QCOMPARE(interacao.perguntas, QStringList{TMenuPrincipal::TextoSair});
    // Checks the wording itself. The line before compares against the constant and would still
    // pass if the constant changed.
    QCOMPARE(interacao.perguntas.first(), QStringLiteral("Tem certeza que deseja encerrar o programa ?"));
    QCOMPARE(interacao.padroes, QStringList{QStringLiteral("S")});
    const bool encerrou = resposta == QLatin1String("S");
    // With "N" the window stays visible and the user stays logged on; with "S" the window closes
    // and the session name becomes SemUsuario.
    QCOMPARE(janela->isVisible(), !encerrou);
    QCOMPARE(SessaoAtual().NomeDoUsuario, encerrou ? TSessaoAtual::SemUsuario : QStringLiteral("MARIA     "));
}

void TstMenuPrincipal::fecharMarcaSemUsuario() {
    QStringList abertas;
    RegistroDeTelas().Registra(IdDoMenu::Lancamentos, Fabrica(&abertas));
    auto janela = NovaJanela();
    janela->show();
    QTest::qWait(0);
    SessaoAtual().NomeDoUsuario = QStringLiteral("MARIA     ");
    QPointer<QWidget> tela = janela->AbreTela(RegistroDeTelas().Fabrica(IdDoMenu::Lancamentos),
                                              *ItemDoMenu(IdDoMenu::Lancamentos));
    // The window's close box: no question, screens closed, nobody logged any more.
    QVERIFY(janela->close());
    // close() has already returned true, but the screen may be destroyed a little later, in the
    // event loop.
    QTRY_VERIFY(tela.isNull());
    QCOMPARE(SessaoAtual().NomeDoUsuario, TSessaoAtual::SemUsuario);
}

void TstMenuPrincipal::primeiraExibicao() {
    TInteracaoRoteirizada interacao;
    QStringList ordem;
    // The first show has to run login, update check and company choice in this order. Setting a
    // user name is what marks the login as successful and lets the sequence go on.
    TMenuPrincipal::GanchoDoLogin = [&] {
        ordem << QStringLiteral("login");
        SessaoAtual().NomeDoUsuario = QStringLiteral("MARIA     ");
    };
    TMenuPrincipal::GanchoDaVerificacaoDeAtualizacao = [&] { ordem << QStringLiteral("atualizacao"); };
    // The choice opens through the registry like another screen. A factory may return null:
    // nothing is opened, no message appears and the window stays.
    RegistroDeTelas().Registra(IdDoMenu::EmpresaEscolhe, [&](const TItemDoMenu&) -> QWidget* {
        ordem << QStringLiteral("empresa");
        return nullptr;
    });
    // Recorded Wednesday while today is Thursday, so it is a new day with a check due. Afterwards
    // the record must read 07/03/2024.
    TEstadoDaMaquina().GravaUltimaExecucao(Quarta);

    auto janela = NovaJanela();
    janela->show();
    QTRY_COMPARE(ordem, (QStringList{"login", "atualizacao", "empresa"}));
    QCOMPARE(TEstadoDaMaquina().UltimaExecucao(), QStringLiteral("07/03/2024"));
    QVERIFY(janela->isVisible());
    QVERIFY(interacao.mensagens.isEmpty());

    // Shown again later: nothing runs again.
    janela->hide();
    janela->show();
    QTest::qWait(0);
    // Showing the window a second time must add nothing: the count stays at three.
    QCOMPARE(ordem.size(), 3);
}

void TstMenuPrincipal::loginRecusadoEncerra() {
    QStringList ordem;
    TMenuPrincipal::GanchoDoLogin = [&] {
        ordem << QStringLiteral("login");
        // A login that ends with SemUsuario counts as refused. The window then closes by itself,
        // before the update check and the company choice.
        SessaoAtual().NomeDoUsuario = TSessaoAtual::SemUsuario;
    };
    TMenuPrincipal::GanchoDaVerificacaoDeAtualizacao = [&] { ordem << QStringLiteral("atualizacao"); };
    RegistroDeTelas().Registra(IdDoMenu::EmpresaEscolhe, [&](const TItemDoMenu&) -> QWidget* {
        ordem << QStringLiteral("empresa");
        return nullptr;
    });
    TEstadoDaMaquina().GravaUltimaExecucao(Quarta);

    auto janela = NovaJanela();
    janela->show();
    QTRY_VERIFY(!janela->isVisible());
    QCOMPARE(ordem, QStringList{"login"});
    // The record still says Wednesday, so a refused login does not use up the check of the day:
    // the next start still finds an older date.
    QCOMPARE(TEstadoDaMaquina().UltimaExecucao(), QStringLiteral("06/03/2024"));
}

void TstMenuPrincipal::escolhaDeEmpresaDesanexaOMenu() {
    QPointer<QWidget> escolha;
    // Captures the pointer by reference, so each opening of the choice replaces it with the new
    // widget. The test can then tell the first choice from the second.
    RegistroDeTelas().Registra(IdDoMenu::EmpresaEscolhe, [&](const TItemDoMenu&) -> QWidget* {
        escolha = new QWidget;
        return escolha;
    });
    QStringList abertas;
    RegistroDeTelas().Registra(IdDoMenu::Lancamentos, Fabrica(&abertas));
    auto janela = NovaJanela();
    janela->show();
    QTRY_VERIFY(escolha);
    // While the choice is open the menu bar and the header buttons are out of reach, and the
    // header has its own colour. This keeps the user from opening screens before a company is set.
    QVERIFY(!janela->menuBar()->isVisible());
    QVERIFY(!janela->mBotaoAcessoRapido->isVisible());
    QVERIFY(!janela->mBotaoAumentaFonte->isVisible());
    QVERIFY(!janela->mBotaoDiminuiFonte->isVisible());
    QCOMPARE(janela->mCabecalho->palette().color(QPalette::Window), QColor(105, 106, 172));

    // The choice confirms a company.
    janela->MostraEmpresa(QStringLiteral("PADARIA CENTRAL"));
    escolha->close();
    QTRY_VERIFY(escolha.isNull());
    // The name in capitals is shown with capital initials, followed by two blanks and a bullet:
    // "PADARIA CENTRAL" becomes "Padaria Central  •".
    QCOMPARE(janela->mTelaPrincipalNomeDaEmpresa->text(), QStringLiteral("Padaria Central  \u2022"));
    QVERIFY(janela->menuBar()->isVisible());
    QVERIFY(janela->mBotaoAcessoRapido->isVisible());
    QVERIFY(janela->mBotaoAumentaFonte->isVisible());
    QCOMPARE(janela->mCabecalho->palette().color(QPalette::Window),
             janela->palette().color(QPalette::Window));

    // Clicking the company label closes the open screens and opens the choice again.
    QPointer<QWidget> tela = janela->AbreTela(RegistroDeTelas().Fabrica(IdDoMenu::Lancamentos),
                                              *ItemDoMenu(IdDoMenu::Lancamentos));
    QTest::mouseClick(janela->mTelaPrincipalNomeDaEmpresa, Qt::LeftButton);
    QTRY_VERIFY(tela.isNull());
    // The pointer was null after the first choice closed, so a value here proves that the click
    // ran the factory again.
    QVERIFY(escolha);
    QVERIFY(!janela->menuBar()->isVisible());
    // A choice that ends without a company gives the menu back as well.
    escolha->close();
    // MostraEmpresa is not called this time. The menu must come back anyway, or cancelling the
    // choice would leave the window without one.
    QTRY_VERIFY(janela->menuBar()->isVisible());
}

void TstMenuPrincipal::cabecalhoMostraADataDeTrabalho() {
    // init emptied the registry, so the real date dialog has to be registered before ExecutaItem
    // can open it.
    RegistraTelasBasicas();
    auto janela = NovaJanela();
    janela->ExecutaItem(IdDoMenu::MudaData);
    // The dialog is already there when ExecutaItem returns, so it does not block the caller, and
    // the test can work its controls directly.
    QPointer<TMudaAData> dialogo = janela->findChild<TMudaAData*>();
    QVERIFY(dialogo);
    dialogo->mNovaData->setDate(QDate(2024, 12, 2));
    dialogo->mBotaoOk->click();
    // Confirming must change both the session's working date and the header text, with no wait in
    // between.
    QCOMPARE(SessaoAtual().DataDeTrabalho, QDate(2024, 12, 2));
    QCOMPARE(janela->mDataAtual->text(), QStringLiteral("segunda-feira, 02 de  dezembro 2024"));
    // Cancelled: nothing changes.
    janela->ExecutaItem(IdDoMenu::MudaData);
    // The first dialog must be gone before the next lookup, because findChild could otherwise
    // return it instead of the new one.
    QTRY_VERIFY(dialogo.isNull());
    dialogo = janela->findChild<TMudaAData*>();
    QVERIFY(dialogo);
    // Also a Monday, so a wrongly accepted date would show in the day, month and year of the
    // header and not in the weekday.
    dialogo->mNovaData->setDate(QDate(2025, 1, 6));
    dialogo->mBotaoCancela->click();
    QCOMPARE(janela->mDataAtual->text(), QStringLiteral("segunda-feira, 02 de  dezembro 2024"));
}

void TstMenuPrincipal::telaNovaNaFrenteComOsTeclados() {
    TInteracaoRoteirizada interacao;
    RegistroDeTelas().Registra(IdDoMenu::Lancamentos, FabricaComCaixa());
    RegistroDeTelas().Registra(IdDoMenu::ContasCadastro, FabricaComCaixa());
    auto janela = NovaJanela();
    janela->resize(1000, 700);
    janela->show();
    QApplication::setActiveWindow(janela.get());
    // Keyboard focus needs an active window; without one, focusWidget() returns null and the
    // typing below has no target.
    QVERIFY(QTest::qWaitForWindowActive(janela.get()));

    // Types into whatever widget has the focus instead of a given box, so keys that go to the
    // wrong screen show up in the text comparisons.
    auto digita = [](const QString& texto) {
        QWidget* foco = QApplication::focusWidget();
        QVERIFY(foco);
        QTest::keyClicks(foco, texto);
    };
    auto caixa = [](QWidget* tela) { return tela->findChild<QLineEdit*>(QStringLiteral("mCaixa")); };

    QPointer<QWidget> lancamentos = janela->AbreTela(RegistroDeTelas().Fabrica(IdDoMenu::Lancamentos),
                                                     *ItemDoMenu(IdDoMenu::Lancamentos));
    QVERIFY(lancamentos);
    caixa(lancamentos)->setFocus();
    digita(QStringLiteral("abc"));
    QCOMPARE(caixa(lancamentos)->text(), QStringLiteral("abc"));
    // Another screen opened from the first comes in front, maximized, and takes the keys.
    QPointer<QWidget> contas = janela->AbreTela(RegistroDeTelas().Fabrica(IdDoMenu::ContasCadastro),
                                                *ItemDoMenu(IdDoMenu::ContasCadastro));
    QVERIFY(contas);
    QCOMPARE(janela->AreaDeTelas()->activeSubWindow()->widget(), contas.data());
    // The new screen must be in front and maximized even though another one was in use when it
    // opened.
    QVERIFY(janela->AreaDeTelas()->activeSubWindow()->isMaximized());
    caixa(contas)->setFocus();
    digita(QStringLiteral("xyz"));
    QCOMPARE(caixa(contas)->text(), QStringLiteral("xyz"));
    // The first box keeps "abc": the keys typed after the second screen opened did not reach it.
    QCOMPARE(caixa(lancamentos)->text(), QStringLiteral("abc"));

    // "&Janelas" lists both, the front one ticked; choosing the other brings it in front
    // with its focus back where it was.
    janela->PreencheJanelas();
    const QList<QAction*> itens = janela->MenuJanelas()->actions();
    QCOMPARE(itens.size(), 2);
    // Entries are numbered from 1 in opening order, with the number as shortcut, followed by the
    // screen's header text, which FabricaComCaixa set to the item's id.
    QCOMPARE(itens.at(0)->text(), QStringLiteral("&1 ") + IdDoMenu::Lancamentos);
    QCOMPARE(itens.at(1)->text(), QStringLiteral("&2 ") + IdDoMenu::ContasCadastro);
    QVERIFY(!itens.at(0)->isChecked());
    QVERIFY(itens.at(1)->isChecked());
    itens.at(0)->trigger();
    QCOMPARE(janela->AreaDeTelas()->activeSubWindow()->widget(), lancamentos.data());
    // Choosing the entry must bring back the focus inside the screen as well. The single "d" then
    // continues the old text and gives "abcd".
    QCOMPARE(QApplication::focusWidget(), caixa(lancamentos));
    digita(QStringLiteral("d"));
    QCOMPARE(caixa(lancamentos)->text(), QStringLiteral("abcd"));
    QCOMPARE(caixa(contas)->text(), QStringLiteral("xyz"));
    QVERIFY(interacao.mensagens.isEmpty());
}

void TstMenuPrincipal::cabecalho() {
    auto janela = NovaJanela();
    // The placeholder stands here until MostraEmpresa supplies a name.
    QCOMPARE(janela->mTelaPrincipalNomeDaEmpresa->text(), QStringLiteral("  (Empresa)  "));
    // Day and month names are Portuguese although initTestCase set an English default locale. The
    // two blanks before the month belong to the format.
    QCOMPARE(janela->mDataAtual->text(), QStringLiteral("quinta-feira, 07 de  março 2024"));
    QCOMPARE(janela->mBotaoAumentaFonte->text(), QStringLiteral("A"));
    QCOMPARE(janela->mBotaoAumentaFonte->toolTip(), QStringLiteral("Aumenta o tamanho das letras"));
    QCOMPARE(janela->mBotaoDiminuiFonte->text(), QStringLiteral("A"));
    QCOMPARE(janela->mBotaoDiminuiFonte->toolTip(), QStringLiteral("Diminui o tamanho das letras"));
    QCOMPARE(janela->windowTitle(), QStringLiteral("Tesora - Livro Caixa e Bancos 7.0 - Calvex\u00B0"));
    // A one-digit day in another month shows that the day is padded to two digits.
    QCOMPARE(TextoDaDataDoCabecalho(QDate(2025, 12, 1)),
             QStringLiteral("segunda-feira, 01 de  dezembro 2025"));

    // A company name with "&" is shown as it is.
    janela->MostraEmpresa(QStringLiteral("SILVA & FILHOS"));
    QCOMPARE(janela->mTelaPrincipalNomeDaEmpresa->text(), QStringLiteral("Silva & Filhos  \u2022"));
}

void TstMenuPrincipal::geometria_data() {
    QTest::addColumn<QRect>("tela");
    QTest::addColumn<QRect>("janela");
    // Small screens leave 10 pixels on both sides and 37 in height: 1024 - 20 = 1004 and 768 - 37
    // = 731. The 800x600 row follows the same sums.
    QTest::newRow("1024x768") << QRect(0, 0, 1024, 768) << QRect(10, 0, 1004, 731);
    // Larger screens get a fixed 1298x730, centred across: (1280 - 1298) / 2 = -9. The negative
    // left edge is expected and must not be cut to 0.
    QTest::newRow("1280x1024 borda negativa") << QRect(0, 0, 1280, 1024) << QRect(-9, 0, 1298, 730);
    QTest::newRow("800x600") << QRect(0, 0, 800, 600) << QRect(10, 0, 780, 563);
    // One pixel more each way than 1024x768 already selects the fixed size. The left edge is (1025
    // - 1298) / 2 = -136.5, cut towards zero to -136.
    QTest::newRow("1025x769") << QRect(0, 0, 1025, 769) << QRect(-136, 0, 1298, 730);
    QTest::newRow("1920x1080") << QRect(0, 0, 1920, 1080) << QRect(311, 0, 1298, 730);
    // The screen's own left edge is added, 1920 + 10 = 1930, so the window opens on that screen
    // and not on the first.
    QTest::newRow("segunda tela") << QRect(1920, 0, 1024, 768) << QRect(1930, 0, 1004, 731);
}

void TstMenuPrincipal::geometria() {
    QFETCH(QRect, tela);
    QFETCH(QRect, janela);
    QCOMPARE(GeometriaDaJanelaPrincipal(tela), janela);
}

void TstMenuPrincipal::fonteDoMenu() {
    // The menu font changes exactly between heights 768 and 769. For the default font the lines
    // below fix the values at 768 and 1024, not the point where it changes.
    QCOMPARE(TamanhoDaFonteDoMenu(768), 0);
    QCOMPARE(TamanhoDaFonteDoMenu(769), 11);
    QCOMPARE(TClssConfiguracaoDoUsuario::TamanhoDaFontePadrao(768), 9);
    QCOMPARE(TClssConfiguracaoDoUsuario::TamanhoDaFontePadrao(1024), 10);
}

void TstMenuPrincipal::tamanhoDaFonte_data() {
    QTest::addColumn<int>("inicial");
    QTest::addColumn<int>("passo");
    QTest::addColumn<QString>("resposta");
    QTest::addColumn<int>("esperado");
    // The size moves by one step and stays within 8 to 12: a step up from 12 gives 12, a step down
    // from 8 gives 8.
    QTest::newRow("aumenta") << 9 << +1 << "N" << 10;
    QTest::newRow("aumenta no limite") << 12 << +1 << "N" << 12;
    QTest::newRow("diminui") << 10 << -1 << "N" << 9;
    QTest::newRow("diminui no limite") << 8 << -1 << "N" << 8;
    QTest::newRow("permanente") << 11 << +1 << "S" << 12;
}

void TstMenuPrincipal::tamanhoDaFonte() {
    QFETCH(int, inicial);
    QFETCH(int, passo);
    QFETCH(QString, resposta);
    QFETCH(int, esperado);
    TInteracaoComPadroes interacao;
    interacao.respostas << resposta;
    QStringList gravados;
    ConfiguracaoDoUsuario().TamanhoDaFonte = inicial;

    // The callback stands in for the real storage and notes its three arguments, so the test sees
    // both whether something is written and under which names.
    const int tamanho = MudaTamanhoDaFonte(passo, [&](const QString& s, const QString& a, const QString& c) {
        gravados << s + QLatin1Char('|') + a + QLatin1Char('|') + c;
    });

    const QString n = QString::number(esperado);
    QCOMPARE(tamanho, esperado);
    // The new size holds for the session whatever the answer; "S" just adds the permanent write.
    QCOMPARE(ConfiguracaoDoUsuario().TamanhoDaFonte, esperado);
    // Message and question come even at a limit, where the size named in them is the unchanged
    // one.
    QCOMPARE(interacao.mensagens, QStringList{"Tamanho da fonte agora é " + n +
                                              ". A alteração será visualizada ao abrir novas telas."});
    QCOMPARE(interacao.perguntas, QStringList{"Faz esse tamanho " + n + " permanente?"});
    QCOMPARE(interacao.padroes, QStringList{"N"});
    // With "N" the callback must not be called at all, hence the empty list.
    QCOMPARE(gravados, resposta == QLatin1String("S")
                           ? QStringList{"CONFIGURACAO|TAMANHO DA FONTE PADRAO|" + n}
                           : QStringList());
}

void TstMenuPrincipal::botoesDeFonte() {
    TInteracaoRoteirizada interacao;
    // One answer for each click below. "N" keeps the new size out of the permanent settings.
    interacao.respostas << QStringLiteral("N") << QStringLiteral("N");
    auto janela = NovaJanela();
    // Starts at the upper limit: the first click leaves 12 and still asks, the second goes down to
    // 11.
    ConfiguracaoDoUsuario().TamanhoDaFonte = 12;
    QTest::mouseClick(janela->mBotaoAumentaFonte, Qt::LeftButton);
    QCOMPARE(ConfiguracaoDoUsuario().TamanhoDaFonte, 12);
    QTest::mouseClick(janela->mBotaoDiminuiFonte, Qt::LeftButton);
    QCOMPARE(ConfiguracaoDoUsuario().TamanhoDaFonte, 11);
    QCOMPARE(interacao.perguntas,
             (QStringList{"Faz esse tamanho 12 permanente?", "Faz esse tamanho 11 permanente?"}));
}

void TstMenuPrincipal::decisaoDeAtualizacao_data() {
    QTest::addColumn<QString>("ultima");
    QTest::addColumn<QDate>("hoje");
    QTest::addColumn<bool>("grava");
    QTest::addColumn<bool>("verifica");
    // The same day again: nothing is written and nothing is checked, even though Monday is a day
    // with a check.
    QTest::newRow("segunda depois da mesma segunda") << "04/03/2024" << Segunda << false << false;
    QTest::newRow("quinta depois de quarta") << "06/03/2024" << Quinta << true << true;
    // A new day is recorded even when no check is due: Wednesday gives a write without a check,
    // while Monday and Thursday give both.
    QTest::newRow("quarta depois de terca") << "05/03/2024" << Quarta << true << false;
    // Both dates are Mondays, so this row fails if just the weekday is compared instead of the
    // full date.
    QTest::newRow("segunda depois de uma semana") << "04/03/2024" << QDate(2024, 3, 11) << true << true;
    QTest::newRow("primeira execucao numa quinta") << "" << Quinta << true << true;
    QTest::newRow("primeira execucao numa quarta") << "" << Quarta << true << false;
}

void TstMenuPrincipal::decisaoDeAtualizacao() {
    QFETCH(QString, ultima);
    QFETCH(QDate, hoje);
    QFETCH(bool, grava);
    QFETCH(bool, verifica);
    const TDecisaoDeAtualizacao decisao = DecideVerificacaoDeAtualizacao(ultima, hoje);
    QCOMPARE(decisao.gravaHoje, grava);
    QCOMPARE(decisao.verifica, verifica);
}

void TstMenuPrincipal::ultimaExecucaoGravada() {
    TEstadoDaMaquina estado;
    QCOMPARE(estado.UltimaExecucao(), QString());
    estado.GravaUltimaExecucao(Quarta);
    // Decides and records in one call: it returns whether a check is due and leaves today's date
    // in the store, so a second call on the same day answers false.
    QVERIFY(VerificaUltimaExecucao(estado, Quinta));
    QCOMPARE(estado.UltimaExecucao(), QStringLiteral("07/03/2024"));
    // Second start the same Thursday: no check.
    TEstadoDaMaquina outraVez;
    QVERIFY(!VerificaUltimaExecucao(outraVez, Quinta));

    // Kept in section "Contabilidade" of the user's settings, with the window state.
    estado.GravaJanelaMaximizada(true);
    const auto configuracoes = TEstadoDaMaquina::Configuracoes();
    // Reads the raw keys, not the class's own getters. Installed machines hold values under these
    // names, and a renamed key would lose them.
    QCOMPARE(configuracoes->value(QStringLiteral("Contabilidade/DataUltimaExecucaoMaquina")).toString(),
             QStringLiteral("07/03/2024"));
    QVERIFY(configuracoes->value(QStringLiteral("Contabilidade/JanelaMaximizada")).toBool());
    // A fresh object reads the flag back, so the value comes from the settings and not from a
    // member of the first object.
    QVERIFY(TEstadoDaMaquina().JanelaMaximizada());
}

void TstMenuPrincipal::traducaoDasGrades() {
    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(TTraducaoDasGrades::NomeDoArquivo);
    QFile f(arquivo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Windows-1252 text, as the installation's file usually is.
    f.write("[1033]\r\n&Copy=Errado\r\n[1046]\r\n&Copy=&Copiar\r\nSelect All=Selecionar tudo\r\n"
            "Close=Fechar\xe1\r\n");
    // Closing writes out the buffered text; Carrega opens the file by its path and could otherwise
    // find it empty.
    f.close();

    TTraducaoDasGrades traducao;
    // A missing file is reported by the return value, without an exception.
    QVERIFY(!traducao.Carrega(pasta.filePath(QStringLiteral("nao existe.ini"))));
    QVERIFY(traducao.Carrega(arquivo));
    QVERIFY(QCoreApplication::installTranslator(&traducao));
    // The file translates "&Copy" in two sections, and the one under 1046 must win over "Errado"
    // under 1033.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Copy"), QStringLiteral("&Copiar"));
    // The file holds no Qt contexts, so the lookup goes by source text: the checks use three
    // different contexts with the same translator.
    QCOMPARE(QCoreApplication::translate("QWidgetTextControl", "Select All"),
             QStringLiteral("Selecionar tudo"));
    // The byte E1 is "á" in Windows-1252 but not valid by itself in UTF-8, so this fails if the
    // file is read with the wrong encoding.
    QCOMPARE(QCoreApplication::translate("QDialog", "Close"), QStringLiteral("Fechará"));
    // A text that is not in the file comes back unchanged.
    QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QStringLiteral("&Paste"));
    // An installed translator serves the whole application, so it is taken out before the local
    // object goes away.
    QCoreApplication::removeTranslator(&traducao);
}

// Starts a full QApplication, which the widgets, mouse clicks and focus checks above need.
QTEST_MAIN(TstMenuPrincipal)
#include "tst_menuprincipal.moc"

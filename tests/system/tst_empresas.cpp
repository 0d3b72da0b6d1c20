// Companies: the code rules, the company table's checks and level, the deletion that
// takes only the ledger file, the last company remembered, and the choice's "Ok" and
// "Cancela", against a real installation with two companies (001 and 002).

#include "EmpresaDeTeste.h"
#include "InteracaoRoteirizada.h"

#include "company/ClssCadEmpresa.h"
#include "company/DMDaEmpresa.h"
#include "reports/DMRelatorios.h"
#include "sessao/EstadoDaMaquina.h"
#include "sessao/SessaoAtual.h"
#include "system/DMPrincipal.h"
#include "system/EmpresaDeDemonstracao.h"
#include "app/EscolhaDeEmpresa.h"
#include "system/Empresas.h"
#include "system/EsquemaDoSistema.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The cases share one installation in mDir and the process-wide modules, company and session.
// init() resets settings, session and open company before each case and each data row, but rows
// written to CADEMP and files under Dados/ stay. A new case therefore needs codes that no other
// case uses, unless it means to build on them.
class TstEmpresas : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    // Choosing a company makes the installation directory the current one, so the starting
    // directory is kept for cleanupTestCase.
    QString mDiretorioInicial;

    QString Arquivo(const QString& nome) const {
        return QDir(mDir.path()).filePath(QStringLiteral("Dados/") + nome);
    }
    static void CriaArquivo(const QString& caminho) {
        QFile f(caminho);
        // QVERIFY leaves only this helper; the calling test goes on with the failure recorded.
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Inserts and posts a company through the table; answers the row's key (or -1).
    static qint64 Cadastra(TTabelaEditada& t, const QString& codigo, const QString& nome) {
        const int linha = t.Insere();
        t.DefineValor(linha, QStringLiteral("CODIGO"), codigo);
        t.DefineValor(linha, QStringLiteral("NOME"), nome);
        // A refused row stays pending in the table until it is cancelled; without that the row
        // count would not return to what it was.
        if (!t.Grava(linha)) {
            t.Cancela(linha);
            return -1;
        }
        // The posted row is found again by its code, in capitals because posting turns "a01" into
        // "A01".
        return t.Valor(t.Localiza(QStringLiteral("CODIGO"), codigo.toUpper()), QStringLiteral("IDEMPRESA"))
            .toLongLong();
    }
    static void FechaEmpresa() {
        // This port takes whatever closing the company may show, and its destructor then restores
        // the default. A test that calls this function loses its own port from there on, so the
        // call belongs after its last check of messages.
        TInteracaoRoteirizada porta;
        DMDaEmpresa().DesconectaBD();
        EmpresaAtual().LimpaEmpresa();
    }

private slots:
    void initTestCase() {
        // Switches QStandardPaths to its test locations before the modules are used, because
        // init() wipes the stored settings before every case.
        QStandardPaths::setTestModeEnabled(true);
        mDiretorioInicial = QDir::currentPath();
        EmpresaDeTeste::CriaSistemaComEmpresas(mDir.path());
        TInteracaoRoteirizada porta;
        DMPrincipal().LeLinhaDeComando({mDir.path()}, QDir::currentPath());
        DMPrincipal().ConectaSistema();
    }
    void init() {
        // With nothing stored, the last company falls back to "001", which ultimaEmpresa and
        // empresaDeDemonstracao count on.
        TEstadoDaMaquina::Configuracoes()->clear();
        SessaoAtual().Inicializa();
        // Padded with blanks to ten characters on purpose: gravacao expects the name to be stored
        // as plain "ANA".
        SessaoAtual().NomeDoUsuario = QStringLiteral("ANA       ");
        FechaEmpresa();
    }
    void cleanupTestCase() {
        FechaEmpresa();
        // Leaves the installation before mDir is destroyed, since some systems cannot remove a
        // directory that is in use as the current one.
        QDir::setCurrent(mDiretorioInicial);
    }

    void regrasDoCodigo_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("erro");
        // There are two kinds of refusal. A wrong length, all zeros or all blanks gives "Inválido"
        // with the code between colons; a blank or symbol within an otherwise valid length gives
        // this text. So "   " gets the first message and "A B" the second.
        const QString simbolos = Empresas::MensagemCodigoComSimbolos;
        QTest::newRow("curto") << "AB" << QStringLiteral("Código da Empresa Inválido :AB:");
        QTest::newRow("zeros") << "000" << QStringLiteral("Código da Empresa Inválido :000:");
        QTest::newRow("vazio") << "" << QStringLiteral("Código da Empresa Inválido ::");
        QTest::newRow("brancos") << "   " << QStringLiteral("Código da Empresa Inválido :   :");
        QTest::newRow("espaco") << "A B" << simbolos;
        QTest::newRow("ponto") << "A.1" << simbolos;
        QTest::newRow("barra") << "0/1" << simbolos;
        QTest::newRow("contrabarra") << "0\\1" << simbolos;
        // An empty error text means the code is accepted.
        QTest::newRow("bom") << "A01" << QString();
        QTest::newRow("so zeros nao, mas 001 sim") << "001" << QString();
    }
    void regrasDoCodigo() {
        QFETCH(QString, codigo);
        QFETCH(QString, erro);
        QCOMPARE(Empresas::ErroNoCodigo(codigo), erro);
    }

    // What the company table refuses when a row is posted, and what it writes.
    void gravacao_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QStringList>("mensagens");
        // Typed in small letters, to show that the code is stored in capitals.
        QTest::newRow("nova") << "a01"
                              << "EMPRESA A" << 3 << QStringList{};
        // Builds on the row before it: "a01" was stored as "A01" and is still in the table, so the
        // same code now collides.
        QTest::newRow("repetida") << "A01"
                                  << "OUTRA" << 0
                                  << QStringList{QStringLiteral("Já Existe Uma Empresa Com Esse Código !")};
        QTest::newRow("codigo curto")
            << "AB"
            << "OUTRA" << 0 << QStringList{QStringLiteral("Código da Empresa Inválido :AB:")};
        QTest::newRow("com ponto") << "A.1"
                                   << "OUTRA" << 0 << QStringList{Empresas::MensagemCodigoComSimbolos};
        QTest::newRow("sem nome") << "A02"
                                  << "" << 0
                                  << QStringList{
                                         QStringLiteral("Erro: o campo Razão Social não pode estar vazio!")};
        // Code and name are both valid here, so the refusal comes from the level alone. It shows
        // two messages, the missing permission first and the general validation error after it.
        QTest::newRow("nivel 4") << "A03"
                                 << "EMPRESA C" << 4
                                 << QStringList{TTabelaEditada::MensagemSemPermissao,
                                                TTabelaEditada::MensagemErroDeValidacao};
    }
    void gravacao() {
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        QFETCH(int, nivel);
        QFETCH(QStringList, mensagens);
        TInteracaoRoteirizada porta;
        auto t = Empresas::AbreEmpresas();
        QVERIFY(t);
        const int antes = t->Linhas();
        // Set once the table is open, so that the level is tested on inserting and posting and not
        // on opening.
        SessaoAtual().NivelDoUsuario = nivel;
        const qint64 id = Cadastra(*t, codigo, nome);
        QCOMPARE(porta.mensagens, mensagens);
        // After a refusal Cadastra has cancelled its pending row, so the table must be back at its
        // earlier size.
        if (!mensagens.isEmpty()) {
            QCOMPARE(id, qint64(-1));
            QCOMPARE(t->Linhas(), antes);
            return;
        }
        // Written in capitals, numbered by the system counters after the existing rows,
        // stamped with the session user.
        const TResultado r = DMPrincipal().Banco.Consulta(
            QStringLiteral(
                "SELECT IDEMPRESA, CODIGO, NOME, DIGITADOR, DIGITACAO FROM CADEMP WHERE CODIGO = ?"),
            {codigo.toUpper()});
        // Read from the database and not from the table object, which proves that the row was
        // really written.
        QCOMPARE(r.linhas.size(), 1);
        QCOMPARE(r.Valor(0, QStringLiteral("IDEMPRESA")).toLongLong(), id);
        // Identifiers 1 and 2 belong to the companies the installation started with.
        QVERIFY(id > 2);
        QCOMPARE(r.Valor(0, QStringLiteral("NOME")).toString(), nome);
        // The session name has trailing blanks; the stored one must not.
        QCOMPARE(r.Valor(0, QStringLiteral("DIGITADOR")).toString(), QStringLiteral("ANA"));
        QVERIFY(!r.Valor(0, QStringLiteral("DIGITACAO")).isNull());
    }

    // Deleting a company asks its own question and removes only its ledger file; a user
    // who may not write loses neither the row nor the file.
    void eliminacao_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("eliminada");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("sim") << "E01"
                             << "S" << 3 << true << QStringList{};
        QTest::newRow("nao") << "E02"
                             << "N" << 0 << false << QStringList{Empresas::MensagemNaoEliminado};
        // The question is still asked and answered "S" before the level stops the deletion, so
        // both the row and the file must survive.
        QTest::newRow("nivel 4") << "E03"
                                 << "S" << 4 << false
                                 << QStringList{TTabelaEditada::MensagemSemPermissao,
                                                TTabelaEditada::MensagemErroDeValidacao};
    }
    void eliminacao() {
        QFETCH(QString, codigo);
        QFETCH(QString, resposta);
        QFETCH(int, nivel);
        QFETCH(bool, eliminada);
        QFETCH(QStringList, mensagens);
        TInteracaoRoteirizada porta;
        auto t = Empresas::AbreEmpresas();
        QVERIFY(t);
        QVERIFY(Cadastra(*t, codigo, QStringLiteral("A ELIMINAR")) > 0);
        // The same code under three prefixes: only the KWL file may go, and the other two must
        // remain in every row of data.
        for (const QString& produto : {QStringLiteral("KWL"), QStringLiteral("JQX"), QStringLiteral("JWX")})
            CriaArquivo(Arquivo(produto + codigo + QStringLiteral(".FDB")));
        // Lowered to the tested level only now, because a level 4 user could not have registered
        // the company above.
        SessaoAtual().NivelDoUsuario = nivel;
        porta.respostas.enqueue(resposta);
        QCOMPARE(t->Elimina(t->Localiza(QStringLiteral("CODIGO"), codigo)), eliminada);
        QCOMPARE(porta.perguntas, QStringList{Empresas::PerguntaEliminar});
        QCOMPARE(porta.mensagens, mensagens);
        // The outcome is checked in the table object, in the database and on disk, so a deletion
        // that reached only some of them fails.
        QCOMPARE(t->Localiza(QStringLiteral("CODIGO"), codigo) < 0, eliminada);
        const TResultado r =
            DMPrincipal().Banco.Consulta(QStringLiteral("SELECT 1 FROM CADEMP WHERE CODIGO = ?"), {codigo});
        QCOMPARE(r.Vazio(), eliminada);
        QCOMPARE(QFile::exists(Arquivo(QStringLiteral("KWL") + codigo + QStringLiteral(".FDB"))), !eliminada);
        QVERIFY(QFile::exists(Arquivo(QStringLiteral("JQX") + codigo + QStringLiteral(".FDB"))));
        QVERIFY(QFile::exists(Arquivo(QStringLiteral("JWX") + codigo + QStringLiteral(".FDB"))));
    }

    void eliminaNovaNaoGravada() {
        TInteracaoRoteirizada porta;
        auto t = Empresas::AbreEmpresas();
        QVERIFY(t);
        const int linha = t->Insere();
        // A row that was never posted is refused before any question. No answer is queued, so a
        // question would fail the test by itself.
        QVERIFY(!t->Elimina(linha));
        QCOMPARE(porta.mensagens, QStringList{Empresas::MensagemNaoEliminado});
        QCOMPARE(porta.perguntas, QStringList{});
    }

    // The ledger file of the company open in this program is in use: its row goes, the
    // file stays.
    void eliminaEmpresaAberta() {
        TInteracaoRoteirizada porta;
        auto t = Empresas::AbreEmpresas();
        QVERIFY(t);
        QVERIFY(Cadastra(*t, QStringLiteral("E04"), QStringLiteral("ABERTA")) > 0);
        TEscolhaDeEmpresa escolha;
        QVERIFY(escolha.Inicia());
        QVERIFY(escolha.LocalizaCodigo(QStringLiteral("E04")) >= 0);
        // Creates KWLE04.FDB and leaves it connected, which is the state the deletion has to
        // respect.
        QVERIFY(escolha.Ok(QStringLiteral("E04")));
        // Queued only after the choice is made: a question asked during the choice would find no
        // answer and fail, so this one can only serve the deletion.
        porta.respostas.enqueue(QStringLiteral("S"));
        t->Atualiza();
        QVERIFY(t->Elimina(t->Localiza(QStringLiteral("CODIGO"), QStringLiteral("E04"))));
        QVERIFY(QFile::exists(Arquivo(QStringLiteral("KWLE04.FDB"))));
        QVERIFY(DMDaEmpresa().Banco.Conectado());
        QCOMPARE(porta.mensagens, QStringList{});
    }

    void ultimaEmpresa() {
        // Nothing is stored yet, since init() cleared the settings, so this is the default.
        QCOMPARE(Empresas::UltimaEmpresa(), QStringLiteral("001"));
        Empresas::GravaUltimaEmpresa(QStringLiteral("002"));
        QCOMPARE(Empresas::UltimaEmpresa(), QStringLiteral("002"));
        QCOMPARE(TEstadoDaMaquina::Configuracoes()->value(QStringLiteral("JWX/Edit1.Text")).toString(),
                 QStringLiteral("002"));

        // With no company chosen the fields start on the stored code; with one chosen,
        // on it, and its code becomes the stored one.
        TInteracaoRoteirizada porta;
        TEscolhaDeEmpresa escolha;
        QVERIFY(escolha.Inicia());
        QVERIFY(escolha.PosicaoInicial() >= 0);
        QCOMPARE(escolha.CodigoDaLinha(), QStringLiteral("002"));
        QCOMPARE(escolha.NomeDaLinha(), QStringLiteral("MERCEARIA SAO JOSE"));
        // The code is set directly, without "Ok", because PosicaoInicial needs nothing more than
        // the current company's code. It then moves from row 002 to 001 and stores "001" over
        // "002".
        EmpresaAtual().Codigo = QStringLiteral("001");
        QVERIFY(escolha.PosicaoInicial() >= 0);
        QCOMPARE(escolha.CodigoDaLinha(), QStringLiteral("001"));
        QCOMPARE(Empresas::UltimaEmpresa(), QStringLiteral("001"));
        EmpresaAtual().LimpaEmpresa();
    }

    // "Ok" on a company without its ledger file: the file is made from the template and
    // opened, the company object and the report module show the company, and the code
    // typed is remembered.
    void okCriaEAbreOArquivo() {
        TInteracaoRoteirizada porta;
        // Makes sure "Ok" has to create the file; init() has already closed any company that held
        // it open.
        QFile::remove(Arquivo(QStringLiteral("KWL002.FDB")));
        TEscolhaDeEmpresa escolha;
        int mostrado = 0;
        escolha.AoMostrarResultado = [&] { ++mostrado; };
        QVERIFY(escolha.Inicia());
        QVERIFY(escolha.LocalizaCodigo(QStringLiteral("002")) >= 0);
        QVERIFY(escolha.Ok(QStringLiteral("002")));
        QCOMPARE(porta.mensagens, QStringList{});
        QCOMPARE(mostrado, 1);
        QVERIFY(QFile::exists(Arquivo(QStringLiteral("KWL002.FDB"))));
        QVERIFY(DMDaEmpresa().Banco.Conectado());
        const TClssCadEmpresa& e = EmpresaAtual();
        QCOMPARE(e.Codigo, QStringLiteral("002"));
        QCOMPARE(e.IdEmpresa, 2);
        QCOMPARE(e.Nome, QStringLiteral("MERCEARIA SAO JOSE"));
        // Company 002 uses no departments, so its default department is five blanks and not an
        // empty text.
        QCOMPARE(e.DepartamentoPadrao, QString(5, QLatin1Char(' ')));
        // The ledger file has a CADEMP table of its own, and a file made from the template must
        // receive this company's code and name from the system database.
        const TResultado r = DMDaEmpresa().Banco.Consulta(QStringLiteral("SELECT CODIGO, NOME FROM CADEMP"));
        QCOMPARE(r.Valor(0, QStringLiteral("CODIGO")).toString(), QStringLiteral("002"));
        QCOMPARE(r.Valor(0, QStringLiteral("NOME")).toString(), QStringLiteral("MERCEARIA SAO JOSE"));
        // EmpresaAtual is a callable here; the test checks that it is set before calling it.
        QVERIFY(DMRelatorios().EmpresaAtual);
        QCOMPARE(DMRelatorios().EmpresaAtual().Nome, QStringLiteral("MERCEARIA SAO JOSE"));
        QCOMPARE(Empresas::UltimaEmpresa(), QStringLiteral("002"));
        // Opening a company also moves the process to the installation directory.
        QCOMPARE(QDir::current().absolutePath(), QDir(mDir.path()).absolutePath());
    }

    void okComCodigoDesconhecido() {
        TInteracaoRoteirizada porta;
        TEscolhaDeEmpresa escolha;
        int mostrado = 0;
        escolha.AoMostrarResultado = [&] { ++mostrado; };
        QVERIFY(escolha.Inicia());
        QCOMPARE(escolha.LocalizaCodigo(QStringLiteral("Z99")), -1);
        // The code typed decides, whatever row the failed search left selected: nothing is
        // connected and no file is created for "Z99".
        QVERIFY(!escolha.Ok(QStringLiteral("Z99")));
        QCOMPARE(mostrado, 2); // the choice, then its cancellation
        QCOMPARE(EmpresaAtual().Codigo, TClssCadEmpresa::CodigoSemEmpresa);
        QVERIFY(!DMDaEmpresa().Banco.Conectado());
        QVERIFY(!QFile::exists(Arquivo(QStringLiteral("KWLZ99.FDB"))));
    }

    // "Cancela" with a code typed keeps the company chosen before; with the code field
    // empty no company stays chosen.
    void cancela_data() {
        QTest::addColumn<QString>("codigoDigitado");
        QTest::addColumn<QString>("codigoDepois");
        QTest::newRow("com codigo") << "002"
                                    << "001";
        QTest::newRow("vazio") << "" << TClssCadEmpresa::CodigoSemEmpresa;
    }
    void cancela() {
        QFETCH(QString, codigoDigitado);
        QFETCH(QString, codigoDepois);
        TInteracaoRoteirizada porta;
        TEscolhaDeEmpresa escolha;
        QVERIFY(escolha.Inicia());
        QVERIFY(escolha.LocalizaCodigo(QStringLiteral("001")) >= 0);
        // Opens 001 first, so that there is a chosen company for "Cancela" to keep or drop.
        QVERIFY(escolha.Ok(QStringLiteral("001")));
        escolha.LocalizaCodigo(codigoDigitado);
        // The result tells whether a company is still chosen: true with "002" typed, where 001
        // stays open, and false with the field empty.
        QCOMPARE(escolha.Cancela(codigoDigitado), codigoDepois == QLatin1String("001"));
        QCOMPARE(EmpresaAtual().Codigo, codigoDepois);
        QCOMPARE(DMDaEmpresa().Banco.Conectado(), codigoDepois == QLatin1String("001"));
        // The typed code is remembered even on cancelling, so "002" is stored while 001 stays
        // open. An empty code is stored too and read back as empty: the "001" default applies only
        // when nothing was ever stored.
        QCOMPARE(Empresas::UltimaEmpresa(), codigoDigitado);
        QCOMPARE(porta.mensagens, QStringList{});
    }

    void localizaNome() {
        TInteracaoRoteirizada porta;
        TEscolhaDeEmpresa escolha;
        QVERIFY(escolha.Inicia());
        // The search matches the start of the name and ignores case, so "merc" finds "MERCEARIA
        // SAO JOSE".
        QVERIFY(escolha.LocalizaNome(QStringLiteral("merc")) >= 0);
        QCOMPARE(escolha.CodigoDaLinha(), QStringLiteral("002"));
        // A name no company starts with leaves the row where it was.
        escolha.LocalizaNome(QStringLiteral("XYZ"));
        QCOMPARE(escolha.CodigoDaLinha(), QStringLiteral("002"));
    }

    // The demonstration company of a new installation: registered, its ledger file made
    // and filled with its data, and chosen like any other.
    void empresaDeDemonstracao() {
        QTemporaryDir dir;
        EsquemaDoSistema::TNovaInstalacao nova;
        nova.diretorio = dir.path();
        nova.usuario = QStringLiteral("ADMIN");
        EsquemaDoSistema::CriaInstalacao(nova);
        TInteracaoRoteirizada porta;
        // The process-wide modules work on the new installation for this test.
        DMPrincipal().LeLinhaDeComando({dir.path()}, QDir::currentPath());
        DMPrincipal().ConectaSistema();
        EmpresaDeDemonstracao::Cria();
        QCOMPARE(porta.mensagens, QStringList{});
        // Creating the demonstration company leaves it neither connected nor chosen; that is left
        // to the choice below.
        QVERIFY(!DMDaEmpresa().Banco.Conectado());
        QCOMPARE(EmpresaAtual().Codigo, TClssCadEmpresa::CodigoSemEmpresa);
        const TResultado r = DMPrincipal().Banco.Consulta(QStringLiteral("SELECT CODIGO, NOME FROM CADEMP"));
        QCOMPARE(r.linhas.size(), 1);
        QCOMPARE(r.Valor(0, QStringLiteral("CODIGO")).toString(), EmpresaDeDemonstracao::Codigo);
        QCOMPARE(r.Valor(0, QStringLiteral("NOME")).toString(), EmpresaDeDemonstracao::Nome);
        QVERIFY(QFile::exists(QDir(dir.path()).filePath(QStringLiteral("Dados/KWL001.FDB"))));

        TEscolhaDeEmpresa escolha;
        QVERIFY(escolha.Inicia());
        // The settings are empty, so the starting position comes from the default "001", which is
        // also the demonstration company's code.
        QVERIFY(escolha.PosicaoInicial() >= 0);
        QVERIFY(escolha.Ok(escolha.CodigoDaLinha()));
        QCOMPARE(EmpresaAtual().Nome, EmpresaDeDemonstracao::Nome);
        QCOMPARE(EmpresaAtual().CpfCnpj, QStringLiteral("11.222.333/0001-81"));
        QCOMPARE(EmpresaAtual().Endereco.Cidade.Nome, QStringLiteral("SAO PAULO"));
        QCOMPARE(porta.mensagens, QStringList{});
        // Closes the ledger file inside dir before dir is removed at the end of this test. It
        // comes after the last check of porta, which it uninstalls.
        FechaEmpresa();
        // Back to the installation of the other tests.
        DMPrincipal().LeLinhaDeComando({mDir.path()}, QDir::currentPath());
        // Reconnects the shared system module, which would otherwise keep pointing into the
        // directory about to be removed.
        DMPrincipal().ConectaSistema();
    }
};

QTEST_GUILESS_MAIN(TstEmpresas)
#include "tst_empresas.moc"

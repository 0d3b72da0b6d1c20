// A new installation made by `tesora-cli init`, and `tesora-cli atualiza` on an old
// system database: what a user of the command line sees and what lands in the files.

#include "BancosDeTeste.h"

#include "db/BancoDeDados.h"
#include "db/TravaDaVersao.h"

#include "system/CalculaSenha.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <optional>

// Runs the built command-line program as a child process and checks its exit code, its output and
// the database files it leaves, which the tests open directly through TBancoDeDados. Runs that may
// simply go to their end pass through Cli, which blocks; the tests that kill, overlap or watch a
// running program drive QProcess themselves. Each test that needs files works in a temporary
// directory of its own or, for the server, in a folder emptied first, so none depends on what
// another left. CalculaSenha is pinned to fixed digests here and then serves to compute the digest
// expected in a new database.
class TstInstalacao : public QObject {
    Q_OBJECT

    struct TSaida {
        // Holds -1 when the program did not start or did not end in time, so a test expecting 0
        // and a test expecting 1 both fail then.
        int codigo;
        QString saida;
        QString erro;
    };
    // Without senha the variable is absent from the child's environment, which is not the same as
    // passing an empty string, where it would be set to nothing.
    static TSaida Cli(const QStringList& args, const std::optional<QString>& senha = std::nullopt) {
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // A TESORA_SENHA set in the shell that runs the tests would otherwise answer for runs
        // meant to have no password, such as the last one in initSenha.
        ambiente.remove("TESORA_SENHA");
        if (senha)
            ambiente.insert("TESORA_SENHA", *senha);
        p.setProcessEnvironment(ambiente);
        p.start(QStringLiteral(TESORA_BINARY_DIR "/src/tesora-cli"), args);
        // Gives the program end of input at once, so a question for the password ends instead of
        // blocking until the time limit.
        p.closeWriteChannel();
        // On a timeout the QProcess destructor kills the child, so no stray process outlives the
        // call.
        if (!p.waitForFinished(120000))
            return {-1, {}, {}};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
                QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    void calculaSenha_data() {
        // Digests computed independently (Python hashlib over the 20 Windows-1252 bytes).
        QTest::addColumn<QString>("usuario");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<QString>("digest");
        QTest::newRow("simples") << "ADMIN"
                                 << "abc"
                                 << "B74AF55E514587F1E61BBEA18A75A159";
        QTest::newRow("sem senha") << "ADMIN"
                                   << ""
                                   << "18C6B39CB74381F88100979B13EAA4B7";
        // The letters É, ç and ã take one byte each in Windows-1252 but two in UTF-8, so hashing
        // the UTF-8 bytes would give another digest.
        QTest::newRow("acentos em Windows-1252") << "JOSÉ"
                                                 << "ação"
                                                 << "8FBA667F36A9E01E3B929054D94CD6C8";
        // This password and the name in the next row have 13 characters each, three more than the
        // ten that the row names say are counted.
        QTest::newRow("senha longa conta 10") << "ANA"
                                              << "abcdefghijXYZ"
                                              << "AC473CB12A1011806E88FF8F54CEF485";
        QTest::newRow("nome longo corta em 10") << "MARIAJOSEFINA"
                                                << "x"
                                                << "3C48F182CDB6F3F20C5AB13955B17E96";
    }
    void calculaSenha() {
        QFETCH(QString, usuario);
        QFETCH(QString, senha);
        QFETCH(QString, digest);
        QCOMPARE(CalculaSenha(usuario, senha), digest);
    }

    void initCriaInstalacao() {
        QTemporaryDir tmp;
        // The folder does not exist yet, so init has to create it along with its contents.
        const QString dir = tmp.filePath("inst");
        // Name and password are typed in small or mixed case on purpose: the checks below expect
        // MARIA and the digest of SEGREDO1.
        const TSaida s = Cli({"init", dir, "--usuario", "maria", "--senha", "Segredo1"});
        QCOMPARE(s.codigo, 0);
        QVERIFY(QFile::exists(dir + "/KWL.FDB"));
        QVERIFY(QDir(dir + "/Dados").exists());
        QVERIFY(QDir(dir + "/Relatorios").exists());
        QVERIFY(QFile::exists(dir + "/Portugues-BR.ini"));
        QVERIFY(!s.saida.contains("Segredo1"));

        TBancoDeDados banco;
        banco.Conecta(dir + "/KWL.FDB", TCredenciais{});
        const TResultado u =
            banco.Consulta("SELECT IDUSR, NMEUSR, NHAUSR, NVLUSR, ARQVCONFIG FROM CADUSUARIO");
        // A failed QCOMPARE leaves the test function, so this also guards the indexing of row 0
        // below.
        QCOMPARE(u.linhas.size(), 1);
        QCOMPARE(u.linhas[0][0].toInt(), 1);
        QCOMPARE(u.linhas[0][1].toString(), QStringLiteral("MARIA"));
        QCOMPARE(u.linhas[0][2].toString(), CalculaSenha("MARIA", "SEGREDO1"));
        // Level 0 is the low end of the range 0 to 4 that the users table accepts.
        QCOMPARE(u.linhas[0][3].toInt(), 0);
        QCOMPARE(u.linhas[0][4].toString(), QStringLiteral("KWLINI"));
        const TResultado v = banco.Consulta("SELECT VERSAOBD, DATA FROM VERSAODOBANCODADOS");
        QCOMPARE(v.linhas.size(), 1);
        // Version and date are the same ones the upgrade of an old database ends with, so a new
        // installation starts where an upgraded one stops.
        QCOMPARE(v.linhas[0][0].toString(), QStringLiteral("700A"));
        QCOMPARE(v.linhas[0][1].toDateTime(), QDateTime(QDate(2022, 8, 17), QTime(1, 1, 1)));
        // The counter has to agree with the id 1 that the first user received above; it is
        // compared as text.
        QCOMPARE(banco.Consulta("SELECT ID FROM GERAID WHERE TABELA = 'CADUSUARIO' AND CAMPO = 'IDUSR'")
                     .Escalar()
                     .toString(),
                 QStringLiteral("1"));
        const QStringList tabelas = banco.Tabelas();
        for (const char* t :
             {"CADUSUARIO", "CADEMP", "HISTORICOS", "ARQCONFIG", "GERAID", "VERSAODOBANCODADOS"})
            QVERIFY2(tabelas.contains(QString::fromLatin1(t)), t);
        // Each entry joins the column's name, a type number and its length, as in NOME:37(120), so
        // a changed length fails the check as surely as a missing column.
        const QStringList cademp = BancosDeTeste::Colunas(banco, "CADEMP");
        QCOMPARE(cademp.size(), 32);
        QVERIFY(cademp.contains("NOME:37(120)"));
        QVERIFY(BancosDeTeste::Colunas(banco, "HISTORICOS").contains("HISTORICO:37(250)"));
        // Closed before the file is hashed, so this connection cannot alter the bytes between the
        // two hashes.
        banco.Desconecta();

        // A second init never overwrites.
        const QByteArray antes = [&] {
            QFile f(dir + "/KWL.FDB");
            // QVERIFY cannot be used here, because it expands to a bare return and this lambda
            // gives back a QByteArray.
            f.open(QIODevice::ReadOnly);
            return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
        }();
        // Another user and password, so an installation written again could not come out with the
        // same contents.
        const TSaida de_novo = Cli({"init", dir, "--usuario", "outro", "--senha", "x"});
        QCOMPARE(de_novo.codigo, 1);
        QVERIFY(de_novo.erro.contains("já existe uma instalação"));
        QFile f(dir + "/KWL.FDB");
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5), antes);
    }

    void initRecusaDadosRuins_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mensagem");
        // Eleven characters, the first length past the limit of ten.
        QTest::newRow("senha longa") << QStringList{"--usuario", "ANA", "--senha", "12345678901"}
                                     << "a senha tem no máximo 10 caracteres";
        // A single blank, not an empty string: a name made only of blanks has to count as empty.
        QTest::newRow("usuario vazio")
            << QStringList{"--usuario", " ", "--senha", "x"} << "O Codigo do Usuário Nao Pode Estar Vazio";
        QTest::newRow("usuario longo")
            << QStringList{"--usuario", "ABCDEFGHIJK", "--senha", "x"} << "no máximo 10 caracteres";
    }
    void initRecusaDadosRuins() {
        QFETCH(QStringList, args);
        QFETCH(QString, mensagem);
        QTemporaryDir tmp;
        // The target folder exists already but is empty, so the refusal must come from the
        // arguments and not from an earlier installation.
        const TSaida s = Cli(QStringList{"init", tmp.path()} + args);
        QCOMPARE(s.codigo, 1);
        // Looks for the message inside the stream instead of comparing the whole of it, since a
        // password given in --senha also brings a warning there.
        QVERIFY2(s.erro.contains(mensagem), qPrintable(s.erro));
        QVERIFY(!QFile::exists(tmp.filePath("KWL.FDB")));
    }

    // The password never has to be an argument: TESORA_SENHA, or a line of input; end
    // of input is no password. --senha still works for init, with a warning.
    void initSenha() {
        QTemporaryDir tmp;
        const TSaida ambiente =
            Cli({"init", tmp.filePath("a"), "--usuario", "ana"}, QStringLiteral("Segredo2"));
        QCOMPARE(ambiente.codigo, 0);
        QVERIFY2(!ambiente.erro.contains("Atenção"), qPrintable(ambiente.erro));
        {
            TBancoDeDados banco;
            banco.Conecta(tmp.filePath("a/KWL.FDB"), TCredenciais{});
            // The digest of SEGREDO2 proves that the value of the variable was the one used, and
            // that it was put in capitals like one given as an argument.
            QCOMPARE(banco.Consulta("SELECT NHAUSR FROM CADUSUARIO").Escalar().toString(),
                     CalculaSenha("ANA", "SEGREDO2"));
        }

        const TSaida argumento = Cli({"init", tmp.filePath("b"), "--usuario", "ana", "--senha", "x"});
        QCOMPARE(argumento.codigo, 0);
        QVERIFY2(
            argumento.erro.contains("Atenção: a senha dada em --senha aparece na lista de processos da "
                                    "máquina; prefira a variável TESORA_SENHA ou a pergunta no terminal."),
            qPrintable(argumento.erro));

        // Cli removes the variable and closes the input, so neither source of a password is left.
        const TSaida fim = Cli({"init", tmp.filePath("c"), "--usuario", "ana"});
        QCOMPARE(fim.codigo, 1);
        QVERIFY2(fim.erro.contains("Erro: a senha não foi informada (fim da entrada)"), qPrintable(fim.erro));
        QVERIFY(!QFileInfo::exists(tmp.filePath("c")));
        // Hidden entries are listed too, so a work folder left beside the target would show up as
        // a third name. QDir sorts by name, which makes the order a, b dependable.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"a", "b"}));
    }

    // init killed at several moments of its work leaves nothing a second init refuses:
    // the second one makes the whole installation.
    void initInterrompido() {
        QTemporaryDir tmp;
        const QString programa = QStringLiteral(TESORA_BINARY_DIR "/src/tesora-cli");
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("TESORA_SENHA", "x");
        // How long a whole init with the demonstration data takes here.
        QElapsedTimer relogio;
        // The measured time covers starting the process as well, as the waits below do.
        relogio.start();
        QCOMPARE(
            Cli({"init", tmp.filePath("medida"), "--usuario", "ana", "--demo"}, QStringLiteral("x")).codigo,
            0);
        const qint64 total = relogio.elapsed();

        // The delays scale with the measured run: if it took 2000 ms, 0.4 kills the program after
        // 800 ms. Each fraction has its own target, such as inst40.
        for (const double fracao : {0.1, 0.4, 0.7, 0.95}) {
            const QString alvo = tmp.filePath(QStringLiteral("inst%1").arg(int(fracao * 100)));
            QProcess p;
            p.setProcessEnvironment(ambiente);
            // Started without Cli, which would return only after the end. The password comes from
            // the environment, so the run never stops to ask for it.
            p.start(programa, {"init", alvo, "--usuario", "ana", "--demo"});
            QVERIFY(p.waitForStarted());
            QThread::msleep(quint64(double(total) * fracao));
            // Ends the process outright, so the program gets no chance to tidy up; if it has
            // already ended, this does nothing.
            p.kill();
            p.waitForFinished();
            // At 0.95 above all, init may finish before the kill. That is a valid outcome, but the
            // second init must then refuse instead of succeeding.
            const bool terminou = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;

            // Either the whole installation is there, or no system database at all.
            const TSaida denovo = Cli({"init", alvo, "--usuario", "ana", "--demo"}, QStringLiteral("x"));
            if (terminou) {
                QCOMPARE(denovo.codigo, 1);
                QVERIFY(denovo.erro.contains("já existe uma instalação"));
            } else {
                QVERIFY2(denovo.codigo == 0,
                         qPrintable(QStringLiteral("%1: %2").arg(fracao).arg(denovo.erro)));
            }
            QVERIFY(QFile::exists(alvo + "/KWL.FDB"));
            TBancoDeDados empresa;
            empresa.Conecta(alvo + "/Dados/KWL001.FDB", TCredenciais{});
            // Rows in the company's database show that the demonstration data got in too,
            // whichever of the two runs made the installation.
            QVERIFY(empresa.Consulta("SELECT COUNT(*) FROM MOVT1").Escalar().toInt() > 0);
            empresa.Desconecta();
        }
        // Nothing of the interrupted runs is left beside the installations.
        const QStringList restos =
            QDir(tmp.path()).entryList({"*.init-*"}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        // Checked after every second init has run, so whatever a killed run left behind must have
        // been cleared by then.
        QVERIFY2(restos.isEmpty(), qPrintable(restos.join(' ')));
    }

    // Two upgrades started together: both end well, the second waiting for the first.
    void atualizacoesSimultaneas() {
        QTemporaryDir tmp;
        BancosDeTeste::CriaSistemaAntigo(tmp.filePath("KWL.FDB"));
        const QString programa = QStringLiteral(TESORA_BINARY_DIR "/src/tesora-cli");
        // Two processes of their own, because Cli waits for the end of one run and the two would
        // never overlap.
        QProcess a, b;
        a.start(programa, {"atualiza", tmp.path()});
        b.start(programa, {"atualiza", tmp.path()});
        QVERIFY(a.waitForFinished(120000));
        QVERIFY(b.waitForFinished(120000));
        // Only failures count: Qt's own notices about the environment are no error.
        const QStringList erros = QString::fromUtf8(a.readAllStandardError() + b.readAllStandardError())
                                      .split('\n', Qt::SkipEmptyParts)
                                      .filter(QRegularExpression("^(?!QStandardPaths)"));
        QCOMPARE(a.exitCode(), 0);
        QCOMPARE(b.exitCode(), 0);
        QVERIFY2(erros.isEmpty(), qPrintable(erros.join('\n')));
        const QString saidas = QString::fromUtf8(a.readAllStandardOutput() + b.readAllStandardOutput());
        // The ladder ran once.
        QCOMPARE(saidas.count("Atualização 17/08/2022!"), 1);
        TBancoDeDados banco;
        banco.Conecta(tmp.filePath("KWL.FDB"), TCredenciais{});
        QCOMPARE(banco.Consulta("SELECT VERSAOBD FROM VERSAODOBANCODADOS").Escalar().toString(),
                 QStringLiteral("700A"));
    }

    // Two workstations upgrading through a server: the lock file of a machine does not
    // reach the other one; the second waits on the version row and then finds the work
    // done. The test holds the row as the other workstation.
    void atualizacaoEmOutraEstacao() {
        const QString servidor = BancosDeTeste::Servidor();
        if (servidor.isEmpty())
            QSKIP("servidor Firebird de teste não iniciado (scripts/test o inicia)");
        const QString pasta = BancosDeTeste::DiretorioDoServidor() + "/atualizacao-estacoes";
        // The folder has a fixed name on the server's side, so a database from an earlier run has
        // to go before a new one is created.
        QDir(pasta).removeRecursively();
        QVERIFY(QDir().mkpath(pasta));
        const QString conexao = servidor + ":" + pasta + "/KWL.FDB";
        BancosDeTeste::CriaSistemaAntigo(conexao, BancosDeTeste::CredenciaisDoServidor());
        TBancoDeDados outra;
        outra.Conecta(conexao, BancosDeTeste::CredenciaisDoServidor());
        // The other workstation has brought the version table in and is upgrading.
        outra.ExecutaComAutoCommit("CREATE TABLE VERSAODOBANCODADOS (VERSAOBD VARCHAR(10), DATA TIMESTAMP)");
        // An earlier version than 700A, so the program has a reason to upgrade when it starts.
        outra.ExecutaComAutoCommit("INSERT INTO VERSAODOBANCODADOS VALUES ('650A', '2012-01-01 01:01:01')");
        // Held by pointer so that the row can be released at a chosen moment while the connection
        // stays open. It is taken before the program starts, which is then sure to find the row
        // held.
        auto trava = std::make_unique<TTravaDaVersao>(outra);

        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // The Firebird client library reads user and password from these two variables, so they
        // need not appear among the arguments.
        ambiente.insert("ISC_USER", BancosDeTeste::CredenciaisDoServidor().usuario);
        ambiente.insert("ISC_PASSWORD", BancosDeTeste::CredenciaisDoServidor().senha);
        p.setProcessEnvironment(ambiente);
        p.start(QStringLiteral(TESORA_BINARY_DIR "/src/tesora-cli"), {"atualiza", pasta, "--servidor", servidor});
        // peek leaves the text in the buffer, so the full output can still be read at the end. The
        // macro runs the event loop while it retries, which lets the output arrive.
        QTRY_VERIFY_WITH_TIMEOUT(QString::fromUtf8(p.peek(4096)).contains("aguardando"), 60000);
        QCOMPARE(p.state(), QProcess::Running);

        // Its ladder, done while this one waits.
        outra.ExecutaComAutoCommit("ALTER TABLE CADEMP ADD CPF_CNPJ VARCHAR(18)");
        outra.ExecutaComAutoCommit("ALTER TABLE CADEMP ADD ALTERACAO TIMESTAMP");
        outra.ExecutaComAutoCommit("ALTER TABLE CADUSUARIO ADD ALTERACAO TIMESTAMP");
        outra.ExecutaComAutoCommit("ALTER TABLE HISTORICOS ADD ALTERACAO TIMESTAMP");
        // Written through the object that holds the row and before its release, so the waiting
        // program meets 700A as soon as it gets its turn.
        QVERIFY(trava->GravaVersao("700A", QDateTime(QDate(2022, 8, 17), QTime(1, 1, 1))));
        trava.reset();

        QVERIFY(p.waitForFinished(60000));
        const QString saida = QString::fromUtf8(p.readAllStandardOutput());
        const QString erro = QString::fromUtf8(p.readAllStandardError());
        QVERIFY2(p.exitCode() == 0, qPrintable(saida + erro));
        // The message of the last step would mean that the waiting program ran the ladder again
        // over columns that already exist.
        QVERIFY2(!saida.contains("Atualização 17/08/2022!"), qPrintable(saida));
        // Version and date run together: 700A followed by 2022, 08 and 17.
        QVERIFY2(saida.contains("700A20220817"), qPrintable(saida));
        outra.Desconecta();
    }

    void atualizaImprimeAsMensagens() {
        QTemporaryDir tmp;
        BancosDeTeste::CriaSistemaAntigo(tmp.filePath("KWL.FDB"));
        const TSaida s = Cli({"atualiza", tmp.path()});
        QCOMPARE(s.codigo, 0);
        const QStringList linhas = s.saida.split('\n', Qt::SkipEmptyParts);
        // Four steps with two lines each, in order of date. The closing line with the version is
        // checked apart.
        QCOMPARE(linhas.mid(0, 8),
                 (QStringList{"Atualização 01/01/2012!", "Arquivo Atualizado!", "Atualização 02/01/2012!",
                              "Arquivo Atualizado!", "Atualização 26/11/2012!", "Arquivo Atualizado!",
                              "Atualização 17/08/2022!", "Arquivo Atualizado!"}));
        QVERIFY(linhas.last().contains("700A20220817"));

        // A missing installation: the database's message and a failure code.
        QTemporaryDir vazio;
        // The folder is empty: atualiza must fail and name the file it did not find, not create
        // one.
        const TSaida falha = Cli({"atualiza", vazio.path()});
        QCOMPARE(falha.codigo, 1);
        QVERIFY(falha.erro.contains("KWL.FDB"));
    }
};

// The tests only start processes and open databases, so an application object without a display is
// enough.
QTEST_GUILESS_MAIN(TstInstalacao)
#include "tst_instalacao.moc"

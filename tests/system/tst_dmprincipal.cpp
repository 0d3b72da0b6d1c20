// System database: command line, connection, version table, upgrade ladder,
// version recording and removal of a company's ledger file.

#include "BancosDeTeste.h"
#include "InteracaoRoteirizada.h"

#include "db/TravaDaVersao.h"
#include "sessao/SessaoAtual.h"
#include "system/DMPrincipal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Cases that need a database file create it in a temporary directory of their own, so none depends
// on what another left behind. The session from SessaoAtual() is the state they share.
class TstDMPrincipal : public QObject {
    Q_OBJECT

private:
    QString NovoSistemaAntigo(QTemporaryDir& dir) {
        BancosDeTeste::CriaSistemaAntigo(dir.filePath(QStringLiteral("KWL.FDB")));
        return dir.path();
    }
    // The command line has to be read first: it fills BDPrincipal, which holds the path to connect
    // to. ConectaSistema then also runs the pending upgrade steps, so a test that wants the old
    // structure untouched must connect through Banco instead.
    void Conecta(TDMPrincipal& dm, const QString& diretorio) {
        dm.LeLinhaDeComando({diretorio}, QDir::currentPath());
        dm.ConectaSistema();
    }

private slots:
    // The expected connection text is server, drive, directory and file name joined in that order:
    // "SRV:" + "/mnt/d" + "/atual/" + "KWL.FDB" gives "SRV:/mnt/d/atual/KWL.FDB". The server is
    // put in capitals and gets a colon; paths keep their case.
    void linhaDeComando_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("diretorio");
        QTest::addColumn<QString>("servidor");
        QTest::addColumn<QString>("drive");
        QTest::addColumn<QString>("conexao");
        QTest::addColumn<bool>("usoMostrado");

        QTest::newRow("sem argumentos") << QStringList{} << "/atual/"
                                        << ""
                                        << ""
                                        << "/atual/KWL.FDB" << false;
        QTest::newRow("diretorio") << QStringList{"/dados/livro"} << "/dados/livro/"
                                   << ""
                                   << ""
                                   << "/dados/livro/KWL.FDB" << false;
        QTest::newRow("so servidor") << QStringList{"/servidor=srv"} << "/atual/"
                                     << "SRV:"
                                     << ""
                                     << "SRV:/atual/KWL.FDB" << false;
        QTest::newRow("servidor com porta, chave em minusculas")
            << QStringList{"/Servidor=localhost/3057"} << "/atual/"
            << "LOCALHOST/3057:"
            << ""
            << "LOCALHOST/3057:/atual/KWL.FDB" << false;
        // An empty server name adds no colon either, so the connection text stays a plain local
        // path.
        QTest::newRow("servidor vazio fica local") << QStringList{"/servidor="} << "/atual/"
                                                   << ""
                                                   << ""
                                                   << "/atual/KWL.FDB" << false;
        QTest::newRow("servidor e drive")
            << QStringList{"/SERVIDOR=srv", "/DRIVESERVIDOR=/mnt/d"} << "/atual/"
            << "SRV:"
            << "/mnt/d"
            << "SRV:/mnt/d/atual/KWL.FDB" << false;
        QTest::newRow("diretorio e servidor") << QStringList{"/dados", "/servidor=host/3050"} << "/dados/"
                                              << "HOST/3050:"
                                              << ""
                                              << "HOST/3050:/dados/KWL.FDB" << false;
        QTest::newRow("tres argumentos")
            << QStringList{"/dados", "/servidor=h", "/driveservidor=/srv"} << "/dados/"
            << "H:"
            << "/srv"
            << "H:/srv/dados/KWL.FDB" << false;
        // Asking for help shows the usage text as a message and returns normally, while an unknown
        // switch raises an error. The directory ends as "/" here, not as the current one.
        QTest::newRow("ajuda") << QStringList{"/?"} << "/"
                               << ""
                               << ""
                               << "/KWL.FDB" << true;
    }
    void linhaDeComando() {
        QFETCH(QStringList, args);
        QFETCH(QString, diretorio);
        QFETCH(QString, servidor);
        QFETCH(QString, drive);
        QFETCH(QString, conexao);
        QFETCH(bool, usoMostrado);
        TInteracaoRoteirizada porta;
        TDMPrincipal dm;
        // Emptied so that the last check proves this call set the name, not an earlier data row.
        SessaoAtual().NomeDaConfiguracao.clear();
        dm.LeLinhaDeComando(args, QStringLiteral("/atual"));
        QCOMPARE(dm.BDPrincipal.Diretorio, diretorio);
        QCOMPARE(dm.BDPrincipal.Servidor, servidor);
        QCOMPARE(dm.BDPrincipal.Drive, drive);
        // The local path leaves out server and drive even when both are given: with "/mnt/d" it is
        // still "/atual/KWL.FDB".
        QCOMPARE(dm.BDPrincipal.CaminhoLocal, diretorio + "KWL.FDB");
        QCOMPARE(dm.BDPrincipal.StringDeConexao(), conexao);
        QCOMPARE(porta.mensagens, usoMostrado ? QStringList{TDMPrincipal::TextoDeUso} : QStringList{});
        QCOMPARE(SessaoAtual().NomeDaConfiguracao, QStringLiteral("KWLINI"));
    }

    void chaveDesconhecidaMostraUso_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("traco") << QStringList{"--ajuda"};
        // A valid directory in front does not excuse the unknown switch after it.
        QTest::newRow("chave barra") << QStringList{"/dados", "/porta=3050"};
    }
    void chaveDesconhecidaMostraUso() {
        QFETCH(QStringList, args);
        TDMPrincipal dm;
        try {
            dm.LeLinhaDeComando(args, QStringLiteral("/atual"));
            QFAIL("chave desconhecida aceita");
        } catch (const TErro& e) {
            // The usage text travels inside the exception here, so no scripted port is needed to
            // see it.
            QVERIFY(e.Mensagem().contains(TDMPrincipal::TextoDeUso));
        }
    }

    void passosEmOrdemDeChave() {
        // The ladder applies steps in table order, comparing keys as text.
        const auto& passos = TDMPrincipal::Passos();
        // Strict comparison also rules out two steps with the same key. Text order matches age
        // because a key is the version name followed by year, month and day, as in "650A20121126"
        // before "700A20220817".
        for (int i = 1; i < passos.size(); ++i)
            QVERIFY(passos.at(i - 1).chave < passos.at(i).chave);
    }

    void sistemaAntigoRecebeTudo() {
        QTemporaryDir dir;
        NovoSistemaAntigo(dir);
        TInteracaoRoteirizada porta;
        TDMPrincipal dm;
        Conecta(dm, dir.path());
        // Each step shows its title before it runs and "Arquivo Atualizado!" once it is done, so
        // four steps give eight messages. The failing ladder below relies on this pairing.
        QCOMPARE(porta.mensagens,
                 (QStringList{"Atualização 01/01/2012!", "Arquivo Atualizado!", "Atualização 02/01/2012!",
                              "Arquivo Atualizado!", "Atualização 26/11/2012!", "Arquivo Atualizado!",
                              "Atualização 17/08/2022!", "Arquivo Atualizado!"}));
        QCOMPARE(dm.ChaveDaVersao(), QStringLiteral("700A20220817"));
        const QStringList cademp = BancosDeTeste::Colunas(dm.Banco, "CADEMP");
        // A column is dumped as name, type number and length, so CPF_CNPJ as VARCHAR(18) reads
        // "CPF_CNPJ:37(18)".
        QVERIFY(cademp.contains("CPF_CNPJ:37(18)"));
        QVERIFY(cademp.contains("NOME:37(120)"));
        QVERIFY(cademp.contains("ALTERACAO:35"));
        QVERIFY(BancosDeTeste::Colunas(dm.Banco, "CADUSUARIO").contains("ALTERACAO:35"));
        QVERIFY(BancosDeTeste::Colunas(dm.Banco, "HISTORICOS").contains("HISTORICO:37(250)"));
        QVERIFY(BancosDeTeste::Colunas(dm.Banco, "HISTORICOS").contains("ALTERACAO:35"));
        // The rows survive.
        QCOMPARE(dm.Banco.Consulta("SELECT NOME FROM CADEMP").Escalar().toString(),
                 QStringLiteral("PADARIA DO BAIRRO E CIA"));
        // Four steps ran and one row remains: recording a version replaces the previous one
        // instead of adding to a history.
        QCOMPARE(dm.Banco.Consulta("SELECT VERSAOBD, DATA FROM VERSAODOBANCODADOS").linhas.size(), 1);

        // A second start finds it current: nothing to do, nothing shown.
        porta.mensagens.clear();
        TDMPrincipal dm2;
        // The first module lets go of the file before the second connects, as when the program is
        // restarted.
        dm.Banco.Desconecta();
        Conecta(dm2, dir.path());
        QCOMPARE(porta.mensagens, QStringList{});
    }

    void versaoSemNomeNaoAtualiza() {
        QTemporaryDir dir;
        NovoSistemaAntigo(dir);
        {
            // The block ends before the next port is created; this port's destructor restores the
            // default and would otherwise uninstall the newer one.
            TInteracaoRoteirizada porta;
            TDMPrincipal dm;
            dm.LeLinhaDeComando({dir.path()}, QDir::currentPath());
            // Connects through Banco directly, because ConectaSistema would run the upgrades
            // before the version name can be blanked.
            dm.Banco.Conecta(dm.BDPrincipal.StringDeConexao(), TCredenciais{});
            dm.CriaTabelaDeVersao();
            dm.Banco.ExecutaComAutoCommit("UPDATE VERSAODOBANCODADOS SET VERSAOBD = NULL");
        }
        TInteracaoRoteirizada porta;
        TDMPrincipal dm;
        Conecta(dm, dir.path());
        // The unreadable version is reported as a message and the connection goes through without
        // an exception.
        QCOMPARE(porta.mensagens, QStringList{"Erro: Versão do banco de dados não pode ser identificada!"});
        // The upgrade gives ALTERACAO this type, so its absence shows that no step ran.
        QVERIFY(!BancosDeTeste::Colunas(dm.Banco, "CADEMP").contains("ALTERACAO:35"));
        // Writing a version refuses too.
        QVERIFY(!TTravaDaVersao(dm.Banco).GravaVersao("700A", QDateTime(QDate(2022, 8, 17), QTime(1, 1, 1))));
        QVERIFY(dm.Banco.Consulta("SELECT VERSAOBD FROM VERSAODOBANCODADOS").Escalar().isNull());
    }

    void ladderFalhaNaoGravaVersaoERetoma() {
        QTemporaryDir dir;
        NovoSistemaAntigo(dir);
        {
            // A bare connection changes the file without starting the upgrade.
            TBancoDeDados b;
            b.Conecta(dir.filePath("KWL.FDB"), TCredenciais{});
            // As if the first step stopped after its first statement.
            b.ExecutaComAutoCommit("ALTER TABLE CADEMP ADD CPF_CNPJ VARCHAR(18) CHARACTER SET WIN1252");
            // The last step cannot run while HISTORICOS is missing.
            b.ExecutaComAutoCommit("CREATE TABLE HIST_GUARDA (IDHISTORIC INTEGER, HISTORICO VARCHAR(60))");
            b.ExecutaComAutoCommit("DROP TABLE HISTORICOS");
        }
        // Declared outside the blocks so that the failed run and the resumed one report to the
        // same port.
        TInteracaoRoteirizada porta;
        {
            TDMPrincipal dm;
            QVERIFY_THROWS_EXCEPTION(TErro, Conecta(dm, dir.path()));
            // Each finished step records its own version, so the failure in the fourth leaves the
            // key of the third. Getting that far also shows that the first step copes with the
            // CPF_CNPJ column already being there.
            QCOMPARE(dm.ChaveDaVersao(), QStringLiteral("650A20121126"));
            // The title is the last message: the failed step never reached "Arquivo Atualizado!".
            QCOMPARE(porta.mensagens.last(), QStringLiteral("Atualização 17/08/2022!"));
        }
        {
            TBancoDeDados b;
            b.Conecta(dir.filePath("KWL.FDB"), TCredenciais{});
            b.ExecutaComAutoCommit(
                "CREATE TABLE HISTORICOS (IDHISTORIC INTEGER NOT NULL, CODIGO INTEGER, HISTORICO "
                "VARCHAR(60), COMPLEMENT VARCHAR(1), DEB_CRED VARCHAR(1), SALDO DOUBLE PRECISION, DIGITADOR "
                "VARCHAR(10), DIGITACAO DATE)");
            b.ExecutaComAutoCommit("ALTER TABLE HISTORICOS ADD ALTERACAO DATAEHORA"); // half of the last step
        }
        porta.mensagens.clear();
        TDMPrincipal dm;
        Conecta(dm, dir.path());
        // The retry starts after the recorded version, so only the last step is announced, and it
        // must cope with the ALTERACAO column that already exists.
        QCOMPARE(porta.mensagens, (QStringList{"Atualização 17/08/2022!", "Arquivo Atualizado!"}));
        QCOMPARE(dm.ChaveDaVersao(), QStringLiteral("700A20220817"));
    }

    void gravaVersaoSoAvanca() {
        QTemporaryDir dir;
        NovoSistemaAntigo(dir);
        TInteracaoRoteirizada porta;
        TDMPrincipal dm;
        Conecta(dm, dir.path());
        // This makes the key "650A20120102", which sorts before "700A20220817", so the write is
        // refused with false and the stored key stays. "700B20230101" sorts after it and is
        // accepted. The time of day does not show in the key.
        QVERIFY(!TTravaDaVersao(dm.Banco).GravaVersao("650A", QDateTime(QDate(2012, 1, 2), QTime(1, 1, 1))));
        QCOMPARE(dm.ChaveDaVersao(), QStringLiteral("700A20220817"));
        QVERIFY(TTravaDaVersao(dm.Banco).GravaVersao("700B", QDateTime(QDate(2023, 1, 1), QTime(1, 1, 1))));
        QCOMPARE(dm.ChaveDaVersao(), QStringLiteral("700B20230101"));
    }

    void sistemaInexistente() {
        QTemporaryDir dir;
        TInteracaoRoteirizada porta;
        TDMPrincipal dm;
        dm.LeLinhaDeComando({dir.path()}, QDir::currentPath());
        try {
            dm.ConectaSistema();
            QFAIL("conectou a um banco inexistente");
        } catch (const TErro& e) {
            // Reading the command line accepts a directory with no database in it; the error comes
            // from connecting and must name the file that could not be opened.
            QVERIFY(e.Mensagem().contains("KWL.FDB"));
        }
        QVERIFY(!dm.Banco.Conectado());
    }

    void apagaSoOLivroDaEmpresa() {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath("Dados");
        // Three files share code 001 under different prefixes and one belongs to another code, so
        // a deletion that matched too broadly would show. Empty files are enough, since they are
        // found by name.
        for (const char* nome : {"KWL001.FDB", "JQX001.FDB", "JWX001.FDB", "KWL002.FDB"}) {
            QFile f(dir.filePath(QStringLiteral("Dados/") + nome));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        TInteracaoRoteirizada porta;
        TDMPrincipal dm;
        // No connection is made: the directory from the command line is all the removal needs.
        dm.LeLinhaDeComando({dir.path()}, QDir::currentPath());
        dm.ApagaArquivoDaEmpresa("001");
        QVERIFY(!QFile::exists(dir.filePath("Dados/KWL001.FDB")));
        QVERIFY(QFile::exists(dir.filePath("Dados/JQX001.FDB")));
        QVERIFY(QFile::exists(dir.filePath("Dados/JWX001.FDB")));
        QVERIFY(QFile::exists(dir.filePath("Dados/KWL002.FDB")));
        dm.ApagaArquivoDaEmpresa("003"); // absent: nothing happens
        // Three characters long like a real code, but made of path symbols: it raises an error,
        // where an absent file is passed over quietly.
        QVERIFY_THROWS_EXCEPTION(TErro, dm.ApagaArquivoDaEmpresa("../"));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstDMPrincipal)
#include "tst_dmprincipal.moc"

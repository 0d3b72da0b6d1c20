// `tesora-cli atualiza DIR --empresa COD`: upgrades one company's ledger file from the
// command line, printing every message; never creates a missing file.

#include "EmpresaDeTeste.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Runs the real command-line program as a child process against a system built in a temporary
// directory. Both tests go through Cli, which gathers the exit code, the output lines and the
// error text into one TSaida for the checks. One test upgrades an old ledger file, looks inside it
// and runs the command again; the other expects refusals that leave the data folder empty.
class TstLinhaDeComandoDaEmpresa : public QObject {
    Q_OBJECT

    struct TSaida {
        // Holds -1 when the process could not be waited for. That also passes the nonzero check in
        // recusas, but the empty erro then fails the text check there.
        int codigo;
        QStringList linhas;
        QString erro;
    };
    TSaida Cli(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(TESORA_BINARY_DIR "/src/tesora-cli"), args);
        // Ends the child's standard input, so that a read from it gets end of file instead of
        // waiting for the timeout.
        p.closeWriteChannel();
        // The limit is in milliseconds: 300000 is five minutes for the whole upgrade.
        if (!p.waitForFinished(300000))
            return {-1, {}, {}};
        // Skipping empty parts drops the piece after the final newline, so last() and the
        // positions counted from the end meet real messages.
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
                QString::fromUtf8(p.readAllStandardError())};
    }

private slots:
    void atualizaUmaEmpresa() {
        QTemporaryDir dir;
        EmpresaDeTeste::CriaSistemaComEmpresas(dir.path());
        const QString arquivo = QDir(dir.path()).filePath("Dados/KWL001.FDB");
        EmpresaDeTeste::CriaEmpresaAntiga(arquivo);

        const TSaida s = Cli({"atualiza", dir.path(), "--empresa", "001"});
        QCOMPARE(s.codigo, 0);
        QCOMPARE(s.linhas.first(), QStringLiteral("Versão do banco de dados do sistema: 700A20220817"));
        QCOMPARE(s.linhas.at(1), QStringLiteral("Atualização 08/06/2011!"));
        QCOMPARE(s.linhas.at(2), QStringLiteral("Arquivo Atualizado!"));
        QCOMPARE(s.linhas.at(s.linhas.size() - 3), QStringLiteral("Atualização 06/09/2022!"));
        QCOMPARE(s.linhas.at(s.linhas.size() - 2), QStringLiteral("Arquivo Atualizado!"));
        QCOMPARE(s.linhas.last(), QStringLiteral("Versão do banco de dados da empresa 001: 700A20220906"));
        // The capital letter and the trailing blank matter: "Arquivo Atualizado!" does not match,
        // so this counts announced steps and not their results.
        QCOMPARE(s.linhas.filter("Atualização ").size(), 19);
        {
            // The block ends this connection's life before the second run opens the same file.
            TBancoDeDados b;
            b.Conecta(arquivo, TCredenciais{});
            QCOMPARE(b.Consulta("SELECT VERSAOBD FROM VERSAODOBANCODADOS").Escalar().toString(),
                     QStringLiteral("700A"));
            QCOMPARE(b.Consulta("SELECT COUNT(*) FROM CONTAS").Escalar().toInt(), 2);
        }

        // Nothing left to do the second time.
        const TSaida denovo = Cli({"atualiza", dir.path(), "--empresa", "001"});
        QCOMPARE(denovo.codigo, 0);
        // Comparing the whole list, not single lines, is what proves that no step was announced
        // again.
        QCOMPARE(denovo.linhas, (QStringList{"Versão do banco de dados do sistema: 700A20220817",
                                             "Versão do banco de dados da empresa 001: 700A20220906"}));
    }

    void recusas_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("erro");
        // 002 gets a different message from 777: it passes as a registered company and is refused
        // only because its file is missing.
        QTest::newRow("arquivo ausente não é criado") << "002"
                                                      << "não encontrado";
        QTest::newRow("empresa não cadastrada") << "777"
                                                << "não cadastrada";
        QTest::newRow("código que sai da pasta") << "../"
                                                 << "não cadastrada";
    }
    void recusas() {
        QFETCH(QString, codigo);
        QFETCH(QString, erro);
        QTemporaryDir dir;
        EmpresaDeTeste::CriaSistemaComEmpresas(dir.path());
        const TSaida s = Cli({"atualiza", dir.path(), "--empresa", codigo});
        QVERIFY(s.codigo != 0);
        QVERIFY2(s.erro.contains(erro), qPrintable(s.erro));
        // A refused run must not leave even an empty or half-made database behind.
        QCOMPARE(QDir(QDir(dir.path()).filePath("Dados")).entryList(QDir::Files), QStringList{});
    }
};

QTEST_GUILESS_MAIN(TstLinhaDeComandoDaEmpresa)
#include "tst_linhadecomandodaempresa.moc"

// `tesora-cli copia` and `tesora-cli restaura`: a backup written where asked, the
// login and level of each command, the confirmation of a restore, and a restore that
// brings the company back to the rows of its backup.

#include "EmpresaDeTeste.h"

#include "company/DMDaEmpresa.h"
#include "system/CalculaSenha.h"
#include "system/DMPrincipal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Drives the built tesora-cli as a child process and reads the company database afterwards to see
// what each command left. initTestCase prepares two users and company 001 with the single account
// CX. copiaERestaura takes a backup, adds account BB and restores, so the account list tells the
// state: "BB,CX" while nothing was restored, "CX" after. The recusas rows then run on the same
// directory and compare the accounts before and after each command.
class TstComandoCopia : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

    struct TSaida {
        int codigo;
        QString saida;
        QString erro;
    };
    // The input is written and its channel closed at once, so a command that asks a question meets
    // the end of input instead of hanging. A program that does not start, or runs past five
    // minutes, gives -1, a code no test expects.
    static TSaida Cli(const QStringList& args, const QByteArray& entrada = {}) {
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("TESORA_SENHA", "segredo");
        p.setProcessEnvironment(ambiente);
        p.start(QStringLiteral(TESORA_BINARY_DIR "/src/tesora-cli"), args);
        p.write(entrada);
        p.closeWriteChannel();
        if (!p.waitForFinished(300000))
            return {-1, {}, {}};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                QString::fromUtf8(p.readAllStandardError()).trimmed()};
    }
    void Executa(const QString& sql) {
        TBancoDeDados b;
        b.Conecta(QDir(mDir.path()).filePath("Dados/KWL001.FDB"), TCredenciais{});
        b.ExecutaComAutoCommit(sql);
    }
    // The subquery sorts before LIST joins, so CX, inserted first, still comes out after BB and
    // the string can be compared whole.
    QString Contas() {
        TBancoDeDados b;
        b.Conecta(QDir(mDir.path()).filePath("Dados/KWL001.FDB"), TCredenciais{});
        return b.Consulta("SELECT LIST(CONTA, ',') FROM (SELECT CONTA FROM CONTAS ORDER BY CONTA)")
            .Escalar()
            .toString();
    }

private slots:
    void initTestCase() {
        EmpresaDeTeste::CriaSistemaComEmpresas(mDir.path());
        TDMPrincipal sistema;
        sistema.LeLinhaDeComando({mDir.path()}, QDir::currentPath());
        sistema.ConectaSistema();
        // CAIO may release and restore (level 1); BETO types entries (level 3).
        int idUsuario = 1;
        // The counter starts at 1 and is raised before use: CAIO gets 2 and BETO 3. The hash is
        // made from SEGREDO while Cli sends segredo, and the copy logs in as beto, so these logins
        // also need letter case not to matter.
        for (const auto& [nome, nivel] : {std::pair{"CAIO", 1}, std::pair{"BETO", 3}})
            sistema.Banco.ExecutaComAutoCommit("INSERT INTO CADUSUARIO (IDUSR, NMEUSR, NHAUSR, NVLUSR, ARQVCONFIG) "
                                  "VALUES (?, ?, ?, ?, 'KWLINI')",
                                  {++idUsuario, QString::fromLatin1(nome),
                                   CalculaSenha(QString::fromLatin1(nome), QStringLiteral("SEGREDO")), nivel});
        TDMDaEmpresa dm(sistema);
        const TResultado r =
            sistema.Banco.Consulta("SELECT IDEMPRESA, CODIGO, NOME FROM CADEMP WHERE CODIGO = '001'");
        TClssCadEmpresa empresa;
        empresa.LeEmpresa({{"IDEMPRESA", r.Valor(0, "IDEMPRESA")},
                           {"CODIGO", r.Valor(0, "CODIGO")},
                           {"NOME", r.Valor(0, "NOME")}});
        QVERIFY(dm.EscolheEmpresa(empresa));
        dm.Banco.ExecutaComAutoCommit("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO) VALUES (1, 'CX', 'Caixa')");
        // Disconnects so that this process no longer holds the company database when the child
        // processes open or replace it.
        QVERIFY(dm.DesconectaBD());
    }

    void copiaERestaura() {
        const QString destino = QDir(mDir.path()).filePath("fora");
        const TSaida copia = Cli({"copia", mDir.path(), "--usuario", "beto", "--empresa", "001", "--destino", destino});
        QCOMPARE(copia.codigo, 0);
        // The name ends in the moment of the copy, so the file is found by pattern, and there must
        // be exactly one.
        const QStringList arquivos = QDir(destino).entryList({"KWL001_*.fbk"}, QDir::Files);
        QCOMPARE(arquivos.size(), 1);
        const QString arquivo = QDir(destino).filePath(arquivos.first());
        QCOMPARE(copia.saida, "Cópia de segurança gravada: " + QDir::toNativeSeparators(arquivo));
        // The mask keeps the two read bits alone; an empty result means neither the group nor
        // others can read the backup.
        QCOMPARE(QFile::permissions(arquivo) & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());

        // This row is newer than the backup, so its disappearance is the proof of a restore.
        Executa("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO) VALUES (2, 'BB', 'Banco')");
        QCOMPARE(Contas(), QStringLiteral("BB,CX"));
        const QStringList restaura{"restaura", mDir.path(), "--usuario", "CAIO", "--empresa", "001", "--arquivo", arquivo};

        // BETO's level does not replace a company's database.
        TSaida s = Cli(QStringList(restaura).replaceInStrings("CAIO", "BETO"), "S\n");
        // The "S" was already on the input, so it is the level that stops the command here, not a
        // missing confirmation.
        QCOMPARE(s.codigo, 3);
        QCOMPARE(Contas(), QStringLiteral("BB,CX"));
        // Anything but "S" to the question leaves everything.
        s = Cli(restaura, "n\n");
        QCOMPARE(s.codigo, 1);
        QVERIFY2(s.saida.endsWith("Confirma a Operação ? (S/N)"), qPrintable(s.saida));
        QVERIFY2(s.erro.endsWith(QStringLiteral("Restauração cancelada: nada foi alterado.")), qPrintable(s.erro));
        QCOMPARE(Contas(), QStringLiteral("BB,CX"));
        // No input at all counts as a refusal, the same as "n".
        s = Cli(restaura, {});
        QCOMPARE(s.codigo, 1);
        QCOMPARE(Contas(), QStringLiteral("BB,CX"));

        // The answer is accepted in lower case too.
        s = Cli(restaura, "s\n");
        QCOMPARE(s.codigo, 0);
        QVERIFY2(s.saida.endsWith(QStringLiteral("Cópia %1 restaurada na empresa 001.")
                                      .arg(QDir::toNativeSeparators(arquivo))),
                 qPrintable(s.saida + s.erro));
        QCOMPARE(Contas(), QStringLiteral("CX"));
    }

    void recusas_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        // A fragment, searched anywhere in standard error.
        QTest::addColumn<QString>("erro");
        const QString dir = mDir.path();
        QTest::newRow("copia sem empresa") << QStringList{"copia", dir, "--usuario", "BETO"} << 2
                                           << "Uso: tesora-cli copia";
        QTest::newRow("restaura sem arquivo")
            << QStringList{"restaura", dir, "--usuario", "CAIO", "--empresa", "001"} << 2 << "Uso: tesora-cli restaura";
        QTest::newRow("copia de empresa desconhecida")
            << QStringList{"copia", dir, "--usuario", "BETO", "--empresa", "999"} << 1 << "empresa 999 não cadastrada";
        // The row relies on KWL.FDB being a file in the system directory: no folder can be made
        // beneath it.
        QTest::newRow("destino que nao pode ser criado")
            << QStringList{"copia", dir, "--usuario", "BETO", "--empresa", "001", "--destino", dir + "/KWL.FDB/x"}
            << 1 << "não pode ser criada para a cópia de segurança";
        // The tests never create this file, so the refusal is expected without a real backup to
        // read.
        QTest::newRow("arquivo de outra empresa")
            << QStringList{"restaura", dir, "--usuario", "CAIO", "--empresa", "001", "--arquivo",
                           dir + "/KWL002_2026-01-01_00-00-00.fbk", "--sim"}
            << 1 << "não é uma cópia de segurança da empresa 001";
    }
    void recusas() {
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, erro);
        // Compared with itself afterwards rather than with a fixed list, so the rows do not depend
        // on what copiaERestaura left.
        const QString antes = Contas();
        const TSaida s = Cli(args);
        QCOMPARE(s.codigo, codigo);
        QVERIFY2(s.erro.contains(erro), qPrintable(s.erro));
        QCOMPARE(Contas(), antes);
    }
};

QTEST_GUILESS_MAIN(TstComandoCopia)
#include "tst_comandocopia.moc"

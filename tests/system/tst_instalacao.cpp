// A new installation made by `tesora-cli init`, and `tesora-cli atualiza` on an old
// system database: what a user of the command line sees and what lands in the files.

#include "BancosDeTeste.h"

#include "system/CalculaSenha.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TstInstalacao : public QObject {
    Q_OBJECT

    struct TSaida {
        int codigo;
        QString saida;
        QString erro;
    };
    TSaida Cli(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(TESORA_BINARY_DIR "/src/tesora-cli"), args);
        p.closeWriteChannel();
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
        QTest::newRow("acentos em Windows-1252") << "JOSÉ"
                                                 << "ação"
                                                 << "8FBA667F36A9E01E3B929054D94CD6C8";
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
        const QString dir = tmp.filePath("inst");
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
        QCOMPARE(u.linhas.size(), 1);
        QCOMPARE(u.linhas[0][0].toInt(), 1);
        QCOMPARE(u.linhas[0][1].toString(), QStringLiteral("MARIA"));
        QCOMPARE(u.linhas[0][2].toString(), CalculaSenha("MARIA", "SEGREDO1"));
        QCOMPARE(u.linhas[0][3].toInt(), 0);
        QCOMPARE(u.linhas[0][4].toString(), QStringLiteral("KWLINI"));
        const TResultado v = banco.Consulta("SELECT VERSAOBD, DATA FROM VERSAODOBANCODADOS");
        QCOMPARE(v.linhas.size(), 1);
        QCOMPARE(v.linhas[0][0].toString(), QStringLiteral("700A"));
        QCOMPARE(v.linhas[0][1].toDateTime(), QDateTime(QDate(2022, 8, 17), QTime(1, 1, 1)));
        QCOMPARE(banco.Consulta("SELECT ID FROM GERAID WHERE TABELA = 'CADUSUARIO' AND CAMPO = 'IDUSR'")
                     .Escalar()
                     .toString(),
                 QStringLiteral("1"));
        const QStringList tabelas = banco.Tabelas();
        for (const char* t :
             {"CADUSUARIO", "CADEMP", "HISTORICOS", "ARQCONFIG", "GERAID", "VERSAODOBANCODADOS"})
            QVERIFY2(tabelas.contains(QString::fromLatin1(t)), t);
        const QStringList cademp = BancosDeTeste::Colunas(banco, "CADEMP");
        QCOMPARE(cademp.size(), 32);
        QVERIFY(cademp.contains("NOME:37(120)"));
        QVERIFY(BancosDeTeste::Colunas(banco, "HISTORICOS").contains("HISTORICO:37(250)"));
        banco.Desconecta();

        // A second init never overwrites.
        const QByteArray antes = [&] {
            QFile f(dir + "/KWL.FDB");
            f.open(QIODevice::ReadOnly);
            return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
        }();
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
        QTest::newRow("senha longa") << QStringList{"--usuario", "ANA", "--senha", "12345678901"}
                                     << "a senha tem no máximo 10 caracteres";
        QTest::newRow("usuario vazio")
            << QStringList{"--usuario", " ", "--senha", "x"} << "O Codigo do Usuário Nao Pode Estar Vazio";
        QTest::newRow("usuario longo")
            << QStringList{"--usuario", "ABCDEFGHIJK", "--senha", "x"} << "no máximo 10 caracteres";
    }
    void initRecusaDadosRuins() {
        QFETCH(QStringList, args);
        QFETCH(QString, mensagem);
        QTemporaryDir tmp;
        const TSaida s = Cli(QStringList{"init", tmp.path()} + args);
        QCOMPARE(s.codigo, 1);
        QVERIFY2(s.erro.contains(mensagem), qPrintable(s.erro));
        QVERIFY(!QFile::exists(tmp.filePath("KWL.FDB")));
    }

    void atualizaImprimeAsMensagens() {
        QTemporaryDir tmp;
        BancosDeTeste::CriaSistemaAntigo(tmp.filePath("KWL.FDB"));
        const TSaida s = Cli({"atualiza", tmp.path()});
        QCOMPARE(s.codigo, 0);
        const QStringList linhas = s.saida.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(linhas.mid(0, 8),
                 (QStringList{"Atualização 01/01/2012!", "Arquivo Atualizado!", "Atualização 02/01/2012!",
                              "Arquivo Atualizado!", "Atualização 26/11/2012!", "Arquivo Atualizado!",
                              "Atualização 17/08/2022!", "Arquivo Atualizado!"}));
        QVERIFY(linhas.last().contains("700A20220817"));

        // A missing installation: the database's message and a failure code.
        QTemporaryDir vazio;
        const TSaida falha = Cli({"atualiza", vazio.path()});
        QCOMPARE(falha.codigo, 1);
        QVERIFY(falha.erro.contains("KWL.FDB"));
    }
};

QTEST_GUILESS_MAIN(TstInstalacao)
#include "tst_instalacao.moc"

// `tesora-cli participantes ... --consulta-cnpj`: the "Consulta Rápida" from the command
// line against a local server (never the real service): the fields found printed one per
// line, a refusal on standard error with its exit code, the answer kept in the company
// database as the screen keeps it, and no participant stored.

#include "EmpresaDeTeste.h"
#include "ServidorHttpDeTeste.h"

#include "company/DMDaEmpresa.h"
#include "system/CalculaSenha.h"
#include "system/DMPrincipal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TstComandoConsultaCNPJ : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

    struct TSaida {
        int codigo = -1;
        QString saida;
        QString erro;
    };
    // Runs tesora-cli while this process's event loop keeps the local server answering.
    TSaida Cli(const QStringList& args) {
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("TESORA_SENHA", "segredo");
        p.setProcessEnvironment(ambiente);
        p.start(QStringLiteral(TESORA_BINARY_DIR "/src/tesora-cli"), args);
        p.closeWriteChannel();
        TSaida s;
        if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 300000))
            return s;
        s.codigo = p.exitCode();
        s.saida = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        s.erro = QString::fromUtf8(p.readAllStandardError()).trimmed();
        return s;
    }
    QStringList Consulta(const QString& sql) {
        TBancoDeDados b;
        b.Conecta(QDir(mDir.path()).filePath("Dados/KWL001.FDB"), TCredenciais{});
        QStringList l;
        for (const QVariantList& linha : b.Consulta(sql).linhas)
            l << linha.at(0).toString();
        return l;
    }

private slots:
    void initTestCase() {
        EmpresaDeTeste::CriaSistemaComEmpresas(mDir.path());
        TDMPrincipal sistema;
        sistema.LeLinhaDeComando({mDir.path()}, QDir::currentPath());
        sistema.ConectaSistema();
        // DORA only reads (level 4): a lookup stores no participant, so she may run it.
        sistema.Banco.ExecutaComAutoCommit("INSERT INTO CADUSUARIO (IDUSR, NMEUSR, NHAUSR, NVLUSR, ARQVCONFIG) "
                              "VALUES (2, 'DORA', ?, 4, 'KWLINI')",
                              {CalculaSenha(QStringLiteral("DORA"), QStringLiteral("segredo"))});
        TDMDaEmpresa dm(sistema);
        TClssCadEmpresa empresa = EmpresaDeTeste::EmpresaDoSistema(sistema.Banco, QStringLiteral("001"));
        QVERIFY(dm.EscolheEmpresa(empresa));
        QVERIFY(dm.DesconectaBD());
    }

    void consultaPelaLinhaDeComando() {
        TServidorHttpDeTeste servidor;
        QFile resposta(QStringLiteral(TESORA_SOURCE_DIR "/tests/fixtures/consultarapida/44111222000157.json"));
        QVERIFY(resposta.open(QIODevice::ReadOnly));
        servidor.rotas.insert("/v1/44111222000157", {200, resposta.readAll(), false});
        const QStringList base{"participantes", mDir.path(), "--usuario", "DORA", "--empresa", "001"};
        const QString endereco = servidor.Endereco() + QStringLiteral("/v1/{cnpj}");

        TSaida s = Cli(base + QStringList{"--consulta-cnpj", "44.111.222/0001-57", "--endereco-consulta", endereco});
        QCOMPARE(s.erro, QString());
        QCOMPARE(s.codigo, 0);
        const QStringList linhas = s.saida.split(QLatin1Char('\n'));
        QCOMPARE(linhas.mid(0, 7),
                 (QStringList{"CNPJ: 44.111.222/0001-57", "Razão social: ATACADO PAULISTANO LTDA",
                              "Nome fantasia: ATACADO PAULISTANO", "Endereço: AVENIDA PAULISTA CONJ 51, 1000",
                              "Bairro: BELA VISTA", "Município: São Paulo - SP (IBGE 3550308)",
                              "CEP: 01310100"}));
        QCOMPARE(linhas.last(), QStringLiteral("(consultado agora no serviço)"));
        QCOMPARE(servidor.pedidos, QStringList{"/v1/44111222000157"});
        QCOMPARE(Consulta("SELECT CNPJ FROM CONSULTACNPJ"), QStringList{"44111222000157"});
        QCOMPARE(Consulta("SELECT COUNT(*) FROM PARTICIPANTES"), QStringList{"1"});

        // A number the service does not know: its message, exit code 1.
        s = Cli(base + QStringList{"--consulta-cnpj", "55111222000173", "--endereco-consulta", endereco});
        QCOMPARE(s.codigo, 1);
        QVERIFY2(s.erro.contains("Erro: o CNPJ 55111222000173 não foi encontrado no serviço da Consulta Rápida."),
                 qPrintable(s.erro));
        QCOMPARE(s.saida, QString());

        // The address option belongs to the lookup only.
        s = Cli(base + QStringList{"--exporta-xml", "--endereco-consulta", endereco});
        QCOMPARE(s.codigo, 2);
        QVERIFY2(s.erro.startsWith("Uso: tesora-cli participantes"), qPrintable(s.erro));
    }
};

QTEST_GUILESS_MAIN(TstComandoConsultaCNPJ)
#include "tst_comandoconsultacnpj.moc"

// `tesora-cli lanca`: one entry stored through the entries module with the checks of
// the entry screen, the account balance moved in the same transaction; every refusal
// leaves the company untouched.

#include "EmpresaDeTeste.h"

#include "company/DMDaEmpresa.h"
#include "system/DMPrincipal.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TstComandoLanca : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

    struct TSaida {
        int codigo;
        QString saida;
        QString erro;
    };
    TSaida Cli(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(TESORA_BINARY_DIR "/src/tesora-cli"), args);
        p.closeWriteChannel();
        if (!p.waitForFinished(300000))
            return {-1, {}, {}};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                QString::fromUtf8(p.readAllStandardError()).trimmed()};
    }
    QStringList Opcoes(const QHash<QString, QString>& trocas = {}, const QString& sem = {}) {
        QList<std::pair<QString, QString>> opcoes{{"--empresa", "001"},      {"--conta", "cx"},
                                                  {"--data", "15/03/2026"},  {"--historico", "  PAGO A  "},
                                                  {"--valor", "-1.234,56"},  {"--tipo", "02.01"},
                                                  {"--nominal", "LUZ S.A."}, {"--departamento", "2"}};
        QStringList args{"lanca", mDir.path()};
        for (const auto& [nome, valor] : opcoes) {
            if (nome == sem)
                continue;
            args << nome << trocas.value(nome, valor);
        }
        return args;
    }
    TResultado Le(const QString& sql) {
        TBancoDeDados b;
        b.Conecta(QDir(mDir.path()).filePath("Dados/KWL001.FDB"), TCredenciais{});
        return b.Consulta(sql);
    }

private slots:
    void initTestCase() {
        EmpresaDeTeste::CriaSistemaComEmpresas(mDir.path());
        // Company 001 (which uses departments) with its accounts, types and departments;
        // closed again, since the embedded engine lets one process at a time open it.
        TDMPrincipal sistema;
        sistema.LeLinhaDeComando({mDir.path()}, QDir::currentPath());
        sistema.ConectaSistema();
        TDMDaEmpresa dm(sistema);
        const TResultado r =
            sistema.Banco.Consulta("SELECT IDEMPRESA, CODIGO, NOME FROM CADEMP WHERE CODIGO = '001'");
        TClssCadEmpresa empresa;
        empresa.LeEmpresa({{"IDEMPRESA", r.Valor(0, "IDEMPRESA")},
                           {"CODIGO", r.Valor(0, "CODIGO")},
                           {"NOME", r.Valor(0, "NOME")}});
        QVERIFY(dm.EscolheEmpresa(empresa));
        dm.Banco.Executa("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO) VALUES (1, 'CX', 'Caixa')");
        int id = 0;
        for (const QString tipo : {"01.", "01.01", "02.", "02.01"})
            dm.Banco.Executa("INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO) VALUES (?, ?, 'T')",
                             {++id, tipo});
        for (const QString depto : {"1", "2"})
            dm.Banco.Executa("INSERT INTO DEPARTAMENTOS (IDDEPARTAMENTO, CODIGO, NOME) VALUES (?, ?, 'D')",
                             {++id, depto});
        QVERIFY(dm.DesconectaBD());
    }

    void lancaESomaAoSaldo() {
        const TSaida s = Cli(Opcoes());
        QCOMPARE(s.codigo, 0);
        QVERIFY2(s.saida.endsWith("gravado na conta CX. Saldo: -1.234,56"), qPrintable(s.saida + s.erro));
        const TSaida entrada = Cli(Opcoes({{"--valor", "100.5"}, {"--tipo", "01.01"}}));
        QCOMPARE(entrada.codigo, 0);
        QVERIFY2(entrada.saida.endsWith("Saldo: -1.134,06"), qPrintable(entrada.saida));
        // As the entry screen shows and stores it: to the cent.
        const TSaida centavos = Cli(Opcoes({{"--valor", "10,005"}, {"--tipo", "01.01"}}));
        QCOMPARE(centavos.codigo, 0);
        QVERIFY2(centavos.saida.endsWith("Saldo: -1.124,05"), qPrintable(centavos.saida));

        const TResultado r = Le("SELECT M.CONTA, M.DATA, M.HISTORICO, M.NOMINAL, M.VALOR, M.TIPOLANC, "
                                "M.DEPARTAMEN, S.VALOR AS LINHA, S.TIPOLANC AS TIPODALINHA FROM MOVT1 M "
                                "JOIN MOVT2 S ON S.IDMOVTO = M.IDMOVTO ORDER BY M.IDMOVTO");
        QCOMPARE(r.linhas.size(), 3);
        QCOMPARE(r.Valor(0, "CONTA").toString(), QStringLiteral("CX"));
        QCOMPARE(r.Valor(0, "DATA").toDate(), QDate(2026, 3, 15));
        QCOMPARE(r.Valor(0, "HISTORICO").toString(), QStringLiteral("PAGO A"));
        QCOMPARE(r.Valor(0, "NOMINAL").toString(), QStringLiteral("LUZ S.A."));
        QCOMPARE(r.Valor(0, "VALOR").toDouble(), -1234.56);
        QCOMPARE(r.Valor(0, "LINHA").toDouble(), -1234.56);
        QCOMPARE(r.Valor(0, "TIPODALINHA").toString(), QStringLiteral("02.01"));
        QCOMPARE(r.Valor(0, "DEPARTAMEN").toString(), QStringLiteral("2"));
        QCOMPARE(r.Valor(1, "VALOR").toDouble(), 100.5);
        QCOMPARE(r.Valor(2, "VALOR").toDouble(), 10.01);
        QCOMPARE(r.Valor(2, "LINHA").toDouble(), 10.01);
        QCOMPARE(Le("SELECT SALDO FROM CONTAS WHERE CONTA = 'CX'").Escalar().toDouble(), -1124.05);
    }

    void recusas_data() {
        QTest::addColumn<QString>("opcao");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("erro");
        QTest::newRow("valor com letras") << "--valor"
                                          << "abc"
                                          << "Erro: valor inválido: abc";
        QTest::newRow("valor zero") << "--valor"
                                    << "-0"
                                    << "Erro: valor do lançamento não pode ser zero!";
        QTest::newRow("valor abaixo de um centavo") << "--valor"
                                                    << "0,004"
                                                    << "Erro: valor do lançamento não pode ser zero!";
        QTest::newRow("valor enorme") << "--valor"
                                      << "1e30"
                                      << "Erro: valor inválido: 1e30";
        QTest::newRow("dia inexistente") << "--data"
                                         << "31/02/2024"
                                         << "Erro: data inválida: 31/02/2024";
        QTest::newRow("data zerada") << "--data"
                                     << "00/00/0000"
                                     << "Erro: data inválida: 00/00/0000";
        QTest::newRow("histórico longo") << "--historico" << QString(251, 'H')
                                         << "Atencao: O historico só pode conter até 250 caracteres!";
        QTest::newRow("conta inexistente") << "--conta"
                                           << "ZZ"
                                           << "Erro: conta ZZ não encontrada e não lançada!";
        QTest::newRow("tipo inexistente") << "--tipo"
                                          << "09.09"
                                          << "Erro: tipo não encontrado!";
        QTest::newRow("grupo")
            << "--tipo"
            << "02."
            << "Erro: Tipo inválido. Lançamentos não podem ser efetuados nos grupos de tipos!";
        QTest::newRow("departamento inexistente") << "--departamento"
                                                  << "77"
                                                  << "Departamento Não Cadastrado!";
        QTest::newRow("departamento vazio") << "--departamento"
                                            << " "
                                            << "Departamento Não Pode Ficar Vazio!";
        QTest::newRow("texto fora do WIN1252")
            << "--nominal"
            << "LUZ ✓"
            << "Erro: o campo Nominal tem o caractere \"✓\", que não pode ser gravado.";
    }
    void recusas() {
        QFETCH(QString, opcao);
        QFETCH(QString, valor);
        QFETCH(QString, erro);
        const int antes = Le("SELECT COUNT(*) FROM MOVT1").Escalar().toInt();
        const QVariant saldo = Le("SELECT SALDO FROM CONTAS WHERE CONTA = 'CX'").Escalar();
        const TSaida s = Cli(Opcoes({{opcao, valor}}));
        QCOMPARE(s.codigo, 1);
        QVERIFY2(s.erro.endsWith(erro), qPrintable(s.erro));
        QCOMPARE(Le("SELECT COUNT(*) FROM MOVT1").Escalar().toInt(), antes);
        QCOMPARE(Le("SELECT SALDO FROM CONTAS WHERE CONTA = 'CX'").Escalar(), saldo);
    }

    void opcaoFaltando() {
        const TSaida s = Cli(Opcoes({}, "--tipo"));
        QCOMPARE(s.codigo, 2);
        QVERIFY2(s.erro.contains("Uso: tesora-cli lanca"), qPrintable(s.erro));
    }
};

QTEST_GUILESS_MAIN(TstComandoLanca)
#include "tst_comandolanca.moc"

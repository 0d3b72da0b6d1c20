// `tesora-cli relatorio` on the demonstration installation: the shipped templates are
// installed by init without overwriting a file already there; the extract, the legal
// book, the listings and the terms print without a display; every refusal says why
// in Portuguese and leaves no output behind.

#include "db/BancoDeDados.h"
#include "common/Dinheiro.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// Runs the real command-line program as a child process against one temporary installation and
// judges it by exit code, error text and the files it writes. The installation is made once in
// initTestCase, with a user's template planted before init runs, and the later tests read from
// that same folder, so none of them can work if that step fails. The extract is compared with sums
// taken straight from the company database, while the other reports and the refusals are
// table-driven, one child process per row.
class TstComandoRelatorio : public QObject {
    Q_OBJECT

    QTemporaryDir mTmp;
    // Root of the installation, set in initTestCase and used by the tests after it. It lies inside
    // mTmp, which deletes it when the test object is destroyed.
    QString mDir;

    struct TSaida {
        int codigo;
        QString saida;
        QString erro;
    };
    // Closing the write channel gives the child an end of input, so a prompt cannot wait for an
    // answer. A child that does not start, or runs past five minutes, yields code -1, which
    // matches neither the 0 nor the 1 that the tests expect.
    TSaida Cli(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(TESORA_BINARY_DIR "/src/tesora-cli"), args);
        p.closeWriteChannel();
        if (!p.waitForFinished(300000))
            return {-1, {}, {}};
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                QString::fromUtf8(p.readAllStandardError()).trimmed()};
    }
    // Builds a March 2026 extract for company 001 written as text to saida. The options in mais go
    // at the end of the argument list.
    QStringList Extrato(const QString& modelo, const QString& saida, const QStringList& mais = {}) {
        return QStringList{"relatorio", mDir,        "--empresa",    "001",        "--modelo", modelo,
                           "--de",      "01/03/2026", "--ate",       "31/03/2026", "--texto",  saida} +
               mais;
    }
    // A file that cannot be opened gives an empty string, so a later search for expected text
    // fails instead of passing unnoticed.
    QString Le(const QString& arquivo) {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void initTestCase() {
        mDir = mTmp.filePath(QStringLiteral("inst"));
        // A template of the user's own, already in place, is kept.
        QDir().mkpath(mDir + QStringLiteral("/Relatorios"));
        // The planted file shares its name with a shipped template, which is what puts init to the
        // test. Its literal text MINHA is the marker that modelosInstalados and the account
        // listing look for.
        QFile proprio(mDir + QStringLiteral("/Relatorios/Contas - Normal.REL"));
        QVERIFY(proprio.open(QIODevice::WriteOnly));
        proprio.write("<Relatorio versao=\"1\" Nome=\"meu\"><DadosMestre Nome=\"L\" Altura=\"5\" "
                      "ConjuntoDeDados=\"CDSAuxMovDiarioRelatorios\"><Texto Nome=\"C\" Largura=\"50\" "
                      "Texto=\"MINHA [CDSAuxMovDiarioRelatorios.CONTA]\"/></DadosMestre></Relatorio>");
        // Closing flushes the bytes to disk before the child process looks at the folder.
        proprio.close();
        const TSaida s = Cli({"init", mDir, "--usuario", "ana", "--senha", "x", "--demo"});
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));
    }

    void modelosInstalados() {
        // The expected set is read from the source folder, so a newly shipped template is covered
        // without editing this test.
        const QStringList enviados =
            QDir(QStringLiteral(TESORA_SOURCE_DIR "/data/Relatorios")).entryList({"*.REL"}, QDir::Files);
        // These names must be among the shipped ones. Without this check an empty or wrong source
        // folder would make the next loop pass with nothing to compare.
        for (const char* m : {"Extratos - Normal.REL", "Extratos - Livro Caixa.REL", "Extratos - Matricial.REL",
                              "Detalhe Dos Saldos - Resumo.REL", "Termo de Abertura - Livro Caixa.REL",
                              "Termo de Encerramento - Livro Caixa.REL", "Empresas - Normal.REL",
                              "Contas - Normal.REL", "Historicos - Normal.REL", "Departamentos - Normal.REL",
                              "Tipos de Lancamentos - Normal.REL"})
            QVERIFY2(enviados.contains(QString::fromLatin1(m)), m);
        for (const QString& m : enviados)
            QVERIFY2(QFile::exists(mDir + QStringLiteral("/Relatorios/") + m), qPrintable(m));
        QVERIFY(Le(mDir + QStringLiteral("/Relatorios/Contas - Normal.REL")).contains(QLatin1String("MINHA")));
    }

    void extratoConfereComMovt1() {
        const QString saida = mTmp.filePath(QStringLiteral("extrato.txt"));
        // First and last account are both CAIXA, so the extract holds a single account and its
        // totals can be matched with queries on that account.
        const TSaida s = Cli(Extrato(QStringLiteral("Extratos - Normal"), saida,
                                     {"--conta-inicial", "CAIXA", "--conta-final", "CAIXA", "--pagina-inicial", "3"}));
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));
        QVERIFY2(!s.erro.contains(QLatin1String("Modelo \"")), qPrintable(s.erro)); // no template problem
        const QString texto = Le(saida);
        QVERIFY(texto.contains(QLatin1String("PADARIA MODELO LTDA")));
        QVERIFY(texto.contains(QLatin1String("Extratos - Normal - De 01/03/2026 A 31/03/2026")));
        QVERIFY(texto.contains(QStringLiteral("Página 3 de ")));

        TBancoDeDados banco;
        banco.Conecta(mDir + QStringLiteral("/Dados/KWL001.FDB"), TCredenciais{});
        // Runs a query that returns one value and rounds it to two decimals, the precision with
        // which the totals are searched in the report.
        const auto soma = [&](const QString& sql) {
            return TDinheiro::DeVariant(banco.Consulta(sql).Escalar()).Arredondado(2);
        };
        const TDinheiro anterior =
            soma(QStringLiteral("SELECT SUM(VALOR) FROM MOVT1 WHERE CONTA = 'CAIXA' AND DATA < '2026-03-01'"));
        const TDinheiro entradas = soma(QStringLiteral(
            "SELECT SUM(VALOR) FROM MOVT1 WHERE CONTA = 'CAIXA' AND DATA BETWEEN '2026-03-01' AND '2026-03-31' "
            "AND VALOR >= 0"));
        // The sign is turned, so outflows come out positive. Postings of zero fall under the
        // inflows, which keeps the two groups from overlapping.
        const TDinheiro saidas = soma(QStringLiteral(
            "SELECT -SUM(VALOR) FROM MOVT1 WHERE CONTA = 'CAIXA' AND DATA BETWEEN '2026-03-01' AND '2026-03-31' "
            "AND VALOR < 0"));
        const int quantos = banco
                                .Consulta(QStringLiteral("SELECT COUNT(*) FROM MOVT1 WHERE CONTA = 'CAIXA' AND "
                                                         "DATA BETWEEN '2026-03-01' AND '2026-03-31'"))
                                .Escalar()
                                .toInt();
        // Disconnects before the checks, because a failing check returns from the function at once
        // and would skip a later call.
        banco.Desconecta();
        // With no postings in March the line count below would be 0 against 0 and prove nothing.
        QVERIFY(quantos > 0);
        // Counts lines that begin, after optional spaces, with a March date and a space. A date
        // further along a line, such as the period in the heading, is not counted.
        QCOMPARE(texto.count(QRegularExpression(QStringLiteral("(?m)^ *\\d\\d/03/2026 "))), quantos);
        // Takes what follows the first totals label and cuts it at the end of that line. If the
        // label is absent the result is empty and the three checks below fail.
        const QString totais = texto.section(QStringLiteral("Totais da conta CAIXA"), 1).section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(totais.contains(entradas.Formatado(2)), qPrintable(totais));
        QVERIFY2(totais.contains(saidas.Formatado(2)), qPrintable(totais));
        // Closing balance: with 100 before the month, 50 in and 30 out, the line must show 120.
        QVERIFY2(totais.contains((anterior + entradas - saidas).Formatado(2)), qPrintable(totais));
    }

    void outrosRelatorios_data() {
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("livro caixa com detalhe")
            << QStringList{"--modelo", "Extratos - Livro Caixa", "--de", "01/01/2026", "--ate", "31/03/2026",
                           "--detalhe-dos-saldos", "--pagina-inicial", "12"}
            << "Folha 12 de";
        QTest::newRow("matricial") << QStringList{"--modelo", "Extratos - Matricial", "--de", "01/03/2026", "--ate",
                                                  "31/03/2026", "--conciliacao"}
                                   << "EXTRATO - Extratos - Matricial - De 01/03/2026 A 31/03/2026";
        // The expected word comes from the user's own template, so this row also shows that the
        // kept file is the one used for printing.
        QTest::newRow("contas em ordem alfabética")
            << QStringList{"--modelo", "Contas - Normal", "--alfabetica"} << "MINHA";
        QTest::newRow("tipos") << QStringList{"--modelo", "Tipos de Lancamentos - Normal", "--tipo-inicial", "01",
                                              "--tipo-final", "02"}
                               << "Tipos de Lancamentos - De 01 A 02";
        QTest::newRow("empresas") << QStringList{"--modelo", "Empresas - Normal"} << "PADARIA MODELO LTDA";
        QTest::newRow("históricos") << QStringList{"--modelo", "Historicos - Normal"} << "Cadastro de Historicos Normal";
        QTest::newRow("departamentos") << QStringList{"--modelo", "Departamentos - Normal"}
                                       << "Cadastro de Departamentos Normal";
        // The closing date given as 31/12/2026 must appear written out in words.
        QTest::newRow("termo de encerramento")
            << QStringList{"--modelo", "Termo de Encerramento - Livro Caixa", "--de", "01/01/2026", "--ate",
                           "31/12/2026", "--pagina-final", "250", "--livro", "4"}
            << "31 de dezembro de 2026";
    }
    void outrosRelatorios() {
        QFETCH(QStringList, opcoes);
        QFETCH(QString, esperado);
        const QString saida = mTmp.filePath(QStringLiteral("outro.txt"));
        // The rows share one output name. Removing the old file keeps a run that writes nothing
        // from passing on the text of the row before.
        QFile::remove(saida);
        const TSaida s = Cli(QStringList{"relatorio", mDir, "--empresa", "001", "--texto", saida} + opcoes);
        QVERIFY2(s.codigo == 0, qPrintable(s.erro));
        const QString texto = Le(saida);
        // simplified() turns each run of spaces and line breaks into one space, so column padding
        // does not affect the match. The failure message is limited to 3000 characters.
        QVERIFY2(texto.simplified().contains(esperado), qPrintable(texto.left(3000)));
    }

    void recusas_data() {
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("fim antes do início")
            << QStringList{"--modelo", "Extratos - Normal", "--de", "31/03/2026", "--ate", "01/03/2026"}
            << "Erro: a data final do período não pode ser anterior à data inicial!";
        QTest::newRow("faixa sem conta") << QStringList{"--modelo", "Extratos - Normal", "--de", "01/03/2026",
                                                        "--ate", "31/03/2026", "--conta-inicial", "X1",
                                                        "--conta-final", "X9"}
                                         << "Erro: nenhuma conta cadastrada entre X1 e X9!";
        // %1 stands for the installation folder, which is known only at run time and is filled in
        // by recusas().
        QTest::newRow("modelo ausente")
            << QStringList{"--modelo", "Extratos - Nenhum", "--de", "01/03/2026", "--ate", "31/03/2026"}
            << "Erro: modelo de relatório não encontrado: %1/Relatorios/Extratos - Nenhum.REL";
        // 100000 is the first value above the accepted range of 1 to 99999.
        QTest::newRow("página fora da faixa")
            << QStringList{"--modelo", "Extratos - Normal", "--de", "01/03/2026", "--ate", "31/03/2026",
                           "--pagina-inicial", "100000"}
            << "Erro: o Nº da Página Inicial deve estar entre 1 e 99999!";
        QTest::newRow("data ilegível") << QStringList{"--modelo", "Extratos - Normal", "--de", "32/03/2026",
                                                      "--ate", "31/03/2026"}
                                       << "Erro: data inválida em --de: 32/03/2026";
    }
    void recusas() {
        QFETCH(QStringList, opcoes);
        QFETCH(QString, mensagem);
        const QString saida = mTmp.filePath(QStringLiteral("recusado.txt"));
        QFile::remove(saida);
        const TSaida s = Cli(QStringList{"relatorio", mDir, "--empresa", "001", "--texto", saida} + opcoes);
        // Exactly 1 is required, so a crash code or the -1 of Cli does not count as a refusal.
        QCOMPARE(s.codigo, 1);
        // arg() is applied only to messages that hold %1, since Qt prints a warning when there is
        // no place marker to replace.
        QVERIFY2(s.erro.contains(mensagem.contains(QLatin1String("%1")) ? mensagem.arg(mDir) : mensagem),
                 qPrintable(s.erro));
        QVERIFY(!QFile::exists(saida));
        // A refusal must not leave the partial file behind either, besides the final one checked
        // above.
        QVERIFY(!QFile::exists(saida + QStringLiteral(".parcial")));
    }
};

QTEST_MAIN(TstComandoRelatorio)
#include "tst_comandorelatorio.moc"

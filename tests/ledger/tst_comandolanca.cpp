// `tesora-cli lanca`: one entry stored through the entries module with the checks of
// the entry screen, by a user logged in as on the login window, the account balance
// moved in the same transaction; every refusal leaves the company untouched, counters
// included, and ends with its own exit code.

#include "EmpresaDeTeste.h"

#include "company/DMDaEmpresa.h"
#include "system/CalculaSenha.h"
#include "system/DMPrincipal.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

// Runs the real command as a child process on one data directory that the tests share, and reads
// the databases between runs. The order of the tests matters: lancaESomaAoSaldo expects account CX
// to have no entries yet, and the later ones start from the state it leaves. The test process must
// let go of the company database before each run, except where a busy file is the point.
class TstComandoLanca : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

    // What one run left behind. A codigo of -1 means the process did not start or finish in time;
    // the tests expect codes from 0 to 3, so it cannot pass for an answer.
    struct TSaida {
        int codigo;
        QString saida;
        QString erro;
    };
    // `senha`: the value of TESORA_SENHA (none: not set); `entrada`: standard input.
    static TSaida Cli(const QStringList& args,
                      const std::optional<QString>& senha = QStringLiteral("segredo"),
                      const QByteArray& entrada = {}) {
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // Removed first, so that a password set in the environment of whoever runs the tests does
        // not reach the command when a case wants none.
        ambiente.remove("TESORA_SENHA");
        if (senha)
            ambiente.insert("TESORA_SENHA", *senha);
        p.setProcessEnvironment(ambiente);
        p.start(QStringLiteral(TESORA_BINARY_DIR "/src/tesora-cli"), args);
        if (!entrada.isEmpty())
            p.write(entrada);
        // Closing the channel gives the command an end of input. Without it, a run that asks for a
        // password and gets none would wait until the time limit.
        p.closeWriteChannel();
        if (!p.waitForFinished(300000))
            return {-1, {}, {}};
        // The line break at the end is trimmed, which lets the tests use endsWith on the last
        // sentence printed.
        return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()).trimmed(),
                QString::fromUtf8(p.readAllStandardError()).trimmed()};
    }
    // Builds a valid command line and bends it: trocas lists option and value in turn, sem names
    // an option to leave out and dir replaces the shared directory. For instance {"--valor",
    // "100.5"} changes the amount and keeps the other defaults.
    QStringList Opcoes(const QStringList& trocas = {}, const QString& sem = {}, const QString& dir = {}) {
        // The defaults already test the tidying of input: cx must be stored as CX, and the history
        // must lose the blanks around it.
        QList<std::pair<QString, QString>> opcoes{
            {"--usuario", "BETO"},    {"--empresa", "001"},          {"--conta", "cx"},
            {"--data", "15/03/2026"}, {"--historico", "  PAGO A  "}, {"--valor", "-1.234,56"},
            {"--tipo", "02.01"},      {"--nominal", "LUZ S.A."},     {"--departamento", "2"}};
        QStringList resto = trocas;
        QStringList args{"lanca", dir.isEmpty() ? mDir.path() : dir};
        for (const auto& [nome, valor] : opcoes) {
            if (nome == sem)
                continue;
            const qsizetype i = resto.indexOf(nome);
            // Names sit at even positions, so a value that happens to read like an option is not
            // taken for one. Removing the pair keeps the rest aligned and leaves in resto what has
            // no default to replace.
            if (i >= 0 && i % 2 == 0 && i + 1 < resto.size()) {
                args << nome << resto.at(i + 1);
                resto.remove(i, 2);
            } else {
                args << nome << valor;
            }
        }
        // Options the command does not take by default (--observacao, --senha).
        args << resto;
        return args;
    }
    // Opens the company database for one query and lets the connection end with the function, so
    // the file is free again for the next run of the command.
    TResultado Le(const QString& sql) {
        TBancoDeDados b;
        b.Conecta(QDir(mDir.path()).filePath("Dados/KWL001.FDB"), TCredenciais{});
        return b.Consulta(sql);
    }
    // What a refused command must leave as it was: entries, type lines, balances and
    // the identifier counters.
    QString Estado() {
        // Joins the four results into one text, so that a single comparison before and after a
        // refused run covers them all. COALESCE matters for the balances: joining a null to the
        // account name would give null, and LIST would drop that account from the text.
        QStringList partes;
        for (const char* sql :
             {"SELECT COUNT(*) FROM MOVT1", "SELECT COUNT(*) FROM MOVT2",
              "SELECT LIST(CONTA || '=' || COALESCE(SALDO, 0), ';') FROM CONTAS",
              "SELECT LIST(TRIM(TABELA) || '.' || TRIM(CAMPO) || '=' || ID, ';') FROM GERAID"})
            partes << Le(QString::fromLatin1(sql)).Escalar().toString();
        return partes.join('|');
    }

private slots:
    void initTestCase() {
        EmpresaDeTeste::CriaSistemaComEmpresas(mDir.path());
        // Company 001 (which uses departments) with its accounts, types and departments;
        // closed again, since the embedded engine lets one process at a time open it.
        TDMPrincipal sistema;
        // The system database must be connected before users are added and before the company is
        // looked up in CADEMP.
        sistema.LeLinhaDeComando({mDir.path()}, QDir::currentPath());
        sistema.ConectaSistema();
        // BETO types entries, CIDA only reads (level 4); passwords in any case.
        int idUsuario = 1;
        // The stored value is worked out from name and password together. BETO is stored with
        // SEGREDO while the tests type segredo and Segredo, and CIDA with cida while CIDA is
        // typed, so both directions of upper and lower case are covered.
        for (const auto& [nome, senha, nivel] :
             {std::tuple{"BETO", "SEGREDO", 3}, std::tuple{"CIDA", "cida", 4}})
            sistema.Banco.ExecutaComAutoCommit("INSERT INTO CADUSUARIO (IDUSR, NMEUSR, NHAUSR, NVLUSR, ARQVCONFIG) "
                                  "VALUES (?, ?, ?, ?, 'KWLINI')",
                                  {++idUsuario, QString::fromLatin1(nome),
                                   CalculaSenha(QString::fromLatin1(nome), QString::fromLatin1(senha)),
                                   nivel});
        TDMDaEmpresa dm(sistema);
        const TResultado r =
            sistema.Banco.Consulta("SELECT IDEMPRESA, CODIGO, NOME FROM CADEMP WHERE CODIGO = '001'");
        TClssCadEmpresa empresa;
        empresa.LeEmpresa({{"IDEMPRESA", r.Valor(0, "IDEMPRESA")},
                           {"CODIGO", r.Valor(0, "CODIGO")},
                           {"NOME", r.Valor(0, "NOME")}});
        QVERIFY(dm.EscolheEmpresa(empresa));
        // CX is created without a balance; the first entry must cope with that and leave its own
        // amount as the balance.
        dm.Banco.ExecutaComAutoCommit("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO) VALUES (1, 'CX', 'Caixa')");
        dm.Banco.ExecutaComAutoCommit("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, CONTAATIVA) VALUES (2, 'INATIVA', "
                         "'Antiga', 'N')");
        // A balance near what an amount can hold.
        dm.Banco.ExecutaComAutoCommit("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, SALDO) VALUES (3, 'LIM', 'Grande', "
                         "90000000000000)");
        // The counter carries on from types to departments: the types get 1 to 4 and the
        // departments 5 and 6.
        int id = 0;
        for (const QString tipo : {"01.", "01.01", "02.", "02.01"})
            dm.Banco.ExecutaComAutoCommit("INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO) VALUES (?, ?, 'T')",
                             {++id, tipo});
        for (const QString depto : {"1", "2"})
            dm.Banco.ExecutaComAutoCommit("INSERT INTO DEPARTAMENTOS (IDDEPARTAMENTO, CODIGO, NOME) VALUES (?, ?, 'D')",
                             {++id, depto});
        // Checked because a connection left open here would make each later run of the command
        // fail with a busy database.
        QVERIFY(dm.DesconectaBD());
    }

    void lancaESomaAoSaldo() {
        // The three runs add up on the same account: -1234.56, then +100.50 gives -1134.06, then
        // +2500 gives 1365.94. Each expected sentence depends on the runs before it.
        const TSaida s = Cli(Opcoes());
        QCOMPARE(s.codigo, 0);
        QVERIFY2(s.saida.endsWith("gravado na conta CX por BETO. Saldo: -1.234,56"),
                 qPrintable(s.saida + s.erro));
        // The password typed on standard input when TESORA_SENHA is not set; the user
        // name in any case.
        const TSaida entrada = Cli(Opcoes({"--valor", "100.5", "--tipo", "01.01", "--usuario", "beto"}),
                                   std::nullopt, "Segredo\n");
        QCOMPARE(entrada.codigo, 0);
        QVERIFY2(entrada.saida.endsWith("Saldo: -1.134,06"), qPrintable(entrada.saida + entrada.erro));
        // Read as the entry screen reads it: "2.500" is two thousand five hundred, never 2,50.
        // A remark keeps its lines.
        const TSaida milhar =
            Cli(Opcoes({"--valor", "2.500", "--tipo", "01.01", "--observacao", "linha 1\r\nlinha 2\tfim"}));
        QCOMPARE(milhar.codigo, 0);
        QVERIFY2(milhar.saida.endsWith("Saldo: 1.365,94"), qPrintable(milhar.saida));

        // The join gives one row per type line, so three rows for three entries show that each got
        // exactly one line. The order by identifier puts them in the order they were stored, which
        // the row numbers below rely on.
        const TResultado r = Le("SELECT M.CONTA, M.DATA, M.HISTORICO, M.NOMINAL, M.VALOR, M.TIPOLANC, "
                                "M.DEPARTAMEN, M.DIGITADOR, M.OBSERVACAO, S.VALOR AS LINHA, "
                                "S.TIPOLANC AS TIPODALINHA, S.DIGITADOR AS DIGITADORDALINHA FROM MOVT1 M "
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
        QCOMPARE(r.Valor(2, "VALOR").toDouble(), 2500.0);
        QCOMPARE(r.Valor(2, "LINHA").toDouble(), 2500.0);
        QCOMPARE(r.Valor(2, "OBSERVACAO").toString(), QStringLiteral("linha 1\r\nlinha 2\tfim"));
        // The second run logged in as beto, so finding BETO in all three rows shows that the name
        // is stored in one form, on the entry and on its line alike.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(r.Valor(i, "DIGITADOR").toString(), QStringLiteral("BETO"));
            QCOMPARE(r.Valor(i, "DIGITADORDALINHA").toString(), QStringLiteral("BETO"));
        }
        QCOMPARE(Le("SELECT SALDO FROM CONTAS WHERE CONTA = 'CX'").Escalar().toDouble(), 1365.94);
    }

    // Each row bends one thing in a valid command. The exit codes fall into three groups: 1 for
    // data that is refused, 2 for a wrong use of the options and 3 for login and permission.
    void recusas_data() {
        QTest::addColumn<QStringList>("trocas"); // option, value, option, value...
        QTest::addColumn<QString>("sem");        // option left out
        QTest::addColumn<QString>("senha");      // TESORA_SENHA; "<nenhuma>": not set
        QTest::addColumn<QByteArray>("entrada"); // standard input
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("erro");
        const QString padrao = QStringLiteral("segredo");
        // Short form for rows that use the right password and no standard input. Rows that change
        // the password, leave out an option or need an unset variable fill in the columns
        // themselves.
        const auto linha = [&](const char* nome, const QStringList& trocas, const QString& erro,
                               int codigo = 1) {
            QTest::newRow(nome) << trocas << QString() << padrao << QByteArray() << codigo << erro;
        };
        // The entry screen's checks.
        linha("valor com letras", {"--valor", "abc"}, "Erro: valor inválido: abc");
        // A zero with a sign is still read as a number, so the message is the one about zero and
        // not the one about an invalid amount.
        linha("valor zero", {"--valor", "-0"}, "Erro: valor do lançamento não pode ser zero!");
        // Refused as it was typed; rounding it to 0,00 first would have led to the message about
        // zero.
        linha("valor com mais de dois decimais", {"--valor", "0,004"}, "Erro: valor inválido: 0,004");
        // Dots must separate groups of three digits: 2.500 is accepted in the test above, while 23
        // between two dots is not a group.
        linha("ponto fora do milhar", {"--valor", "1.23.4"}, "Erro: valor inválido: 1.23.4");
        linha("valor enorme", {"--valor", "99999999999999999"},
              "Erro: valor fora dos limites: 99999999999999999");
        // The amount itself is within bounds. Added to the 90000000000000 already on LIM it would
        // make 110000000000000, and that balance is what gets refused.
        linha("saldo além do limite", {"--conta", "LIM", "--valor", "20000000000000"},
              "Erro: valor fora dos limites: 20000000000000 (o saldo da conta LIM passaria do limite)");
        // The form of the date is right, but February 2024 ends on day 29; the date is refused and
        // not moved on into March.
        linha("dia inexistente", {"--data", "31/02/2024"}, "Erro: data inválida: 31/02/2024");
        linha("data zerada", {"--data", "00/00/0000"}, "Erro: data inválida: 00/00/0000");
        // With the next row, one day outside each end of the accepted interval.
        linha("data antes de 1900", {"--data", "31/12/1899"},
              "Erro: data fora do intervalo aceito (01/01/1900 a 31/12/2099): 31/12/1899");
        linha("data depois de 2099", {"--data", "01/01/2100"},
              "Erro: data fora do intervalo aceito (01/01/1900 a 31/12/2099): 01/01/2100");
        // One character above the limit of 250.
        linha("histórico longo", {"--historico", QString(251, 'H')},
              "Atencao: O historico só pode conter até 250 caracteres!");
        linha("conta inexistente", {"--conta", "ZZ"}, "Erro: conta ZZ não encontrada e não lançada!");
        // An inactive account gets the same answer as one that does not exist, with the name as it
        // was typed.
        linha("conta inativa", {"--conta", "inativa"}, "Erro: conta inativa não encontrada e não lançada!");
        linha("tipo inexistente", {"--tipo", "09.09"}, "Erro: tipo não encontrado!");
        linha("grupo", {"--tipo", "02."},
              "Erro: Tipo inválido. Lançamentos não podem ser efetuados nos grupos de tipos!");
        linha("departamento inexistente", {"--departamento", "77"}, "Departamento Não Cadastrado!");
        // A lone blank counts as empty, so the message differs from the one for a code that is not
        // registered.
        linha("departamento vazio", {"--departamento", " "}, "Departamento Não Pode Ficar Vazio!");
        // The check mark has no code in Windows-1252, so it is refused by name and not replaced by
        // another character.
        linha("texto fora do WIN1252", {"--nominal", "LUZ ✓"},
              "Erro: o campo Nominal tem o caractere \"✓\", que não pode ser gravado.");
        // Codes longer than their columns, named before any statement.
        linha("empresa longa", {"--empresa", "0011"}, "Erro: o campo Empresa aceita no máximo 3 caracteres.");
        // Fourteen letters for a column of thirteen. The message is about the length and not about
        // an unknown account, so the length is checked first.
        linha("conta longa", {"--conta", "ABCDEFGHIJKLMN"},
              "Erro: o campo Conta aceita no máximo 13 caracteres.");
        linha("tipo longo", {"--tipo", "02.01.1"}, "Erro: o campo Tipo aceita no máximo 5 caracteres.");
        linha("departamento longo", {"--departamento", "123456"},
              "Erro: o campo Departamento aceita no máximo 5 caracteres.");
        linha("nominal longo", {"--nominal", QString(81, 'N')},
              "Erro: o campo Nominal aceita no máximo 80 caracteres.");
        // Control characters in one-line fields; a remark keeps only line breaks.
        linha("quebra de linha no histórico", {"--historico", "PAGO\nA"},
              "Erro: o campo Histórico tem um caractere de controle (código 10), que não pode ser gravado.");
        linha("escape no nominal", {"--nominal", "LUZ\x1b[2J"},
              "Erro: o campo Nominal tem um caractere de controle (código 27), que não pode ser gravado.");
        // The hexadecimal escape ends at X because X is not a hexadecimal digit; a letter from A
        // to F in its place would be read as part of the code.
        linha("DEL na conta", {"--conta", "C\x7fX"},
              "Erro: o campo Conta tem um caractere de controle (código 127), que não pode ser gravado.");
        linha("campainha na observação", {"--observacao", "ok\x07"},
              "Erro: o campo Observação tem um caractere de controle (código 7), que não pode ser gravado.");
        // Login and level.
        QTest::newRow("senha errada")
            << QStringList() << QString() << "errada" << QByteArray() << 3 << "Senha Incorreta";
        linha("usuário desconhecido", {"--usuario", "ZECA"}, "Usuario sem acesso a este programa!", 3);
        // The password is right here, so the login succeeds and the refusal comes from the user's
        // level. The code is the same 3 as for a failed login.
        QTest::newRow("usuário que só lê")
            << QStringList{"--usuario", "CIDA"} << QString() << "CIDA" << QByteArray() << 3
            << "Atencao: USUARIO NAO TEM PERMISSAO PARA ALTERAR INFORMACOES!";
        // Opcoes has no default for this option and adds it at the end. The command refuses it
        // even though the value is the right password and TESORA_SENHA is set as well.
        linha("senha como argumento", {"--senha", "segredo"},
              "Erro: a senha não é aceita como argumento (ela apareceria na lista de processos da máquina); "
              "use "
              "a variável TESORA_SENHA ou digite-a quando for pedida.",
              2);
        QTest::newRow("sem usuário") << QStringList() << "--usuario" << padrao << QByteArray() << 2
                                     << "Erro: informe o usuário com --usuario NOME";
        // The marker leaves the variable unset and the input is empty, so the command meets the
        // end of input when it asks for the password.
        QTest::newRow("fim da entrada sem senha")
            << QStringList() << QString() << "<nenhuma>" << QByteArray() << 3
            << "Erro: a senha não foi informada (fim da entrada); use a variável TESORA_SENHA ou digite-a no "
               "terminal.";
        QTest::newRow("opção faltando")
            << QStringList() << "--tipo" << padrao << QByteArray() << 2 << "Uso: tesora-cli lanca";
    }
    // A file of entries: every good line stored as its own entry, every bad one
    // reported with its line number and reason while the others go on.
    void lancaArquivo() {
        const QString arquivo = QDir(mDir.path()).filePath("lancamentos.csv");
        // Replaces the whole file, so the test can use the same path for each of its three
        // contents.
        auto escreve = [&](const QByteArray& conteudo) {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(conteudo);
        };
        auto comArquivo = [&](const QStringList& mais = {}) {
            return Cli(QStringList{"lanca", mDir.path(), "--usuario", "BETO", "--empresa", "001", "--arquivo",
                                   arquivo} +
                       mais);
        };
        // Count and balance are taken first, because entries of the earlier test are already in
        // the company; the checks below are relative to them.
        const int antes = Le("SELECT COUNT(*) FROM MOVT1").Escalar().toInt();
        const double saldoAntes = Le("SELECT COALESCE(SALDO, 0) FROM CONTAS WHERE CONTA = 'CX'").Escalar().toDouble();

        escreve("Conta;Data;Hist\xc3\xb3rico;Valor;Tipo;Nominal;Departamento\r\n"
                "CX;01/04/2026;VENDA BALCAO;1.500,00;01.01;;1\r\n"
                "NAOEXISTE;01/04/2026;X;10;01.01;;\r\n"
                "CX;31/02/2026;X;10;01.01;;\r\n"
                "CX;02/04/2026;\"PAGO; ALUGUEL\";-700,5;02.01;\"IMOB \"\"CENTRAL\"\"\";2\r\n"
                "CX;02/04/2026;X;0;01.01;;\r\n"
                "CX;03/04/2026;X;10;01.;;\r\n"
                "CX;03/04/2026;\"aberto;10;01.01;;\r\n"
                "\r\n"
                "cx;05/05/2026;RECEBIDO;20;01.01;CLIENTE;2;demais\r\n"
                "cx;05/05/2026;RECEBIDO;20;01.01;CLIENTE;2\r\n");
        const TSaida s = comArquivo();
        // One refused line is enough for code 1, even though three entries were stored.
        QCOMPARE(s.codigo, 1);
        QCOMPARE(s.saida, QStringLiteral("3 lançamentos gravados, 6 linhas recusadas."));
        for (const char* recusa :
             {"Linha 3: Erro: conta NAOEXISTE não encontrada e não lançada!",
              "Linha 4: Erro: data inválida: 31/02/2026",
              "Linha 6: Erro: valor do lançamento não pode ser zero!",
              "Linha 7: Erro: Tipo inválido. Lançamentos não podem ser efetuados nos grupos de tipos!",
              "Linha 8: Erro: aspas sem fechamento",
              "Linha 10: Erro: a linha tem 8 campos e o cabeçalho 7"})
            QVERIFY2(s.erro.contains(QString::fromUtf8(recusa)), qPrintable(s.erro));
        // The blank line counts among the ten lines read but is neither stored nor refused, which
        // is why 3 and 6 add up to 9.
        QVERIFY2(s.erro.contains("10 de 10 linhas: 3 gravados, 6 recusados"), qPrintable(s.erro));
        QVERIFY2(!s.erro.contains("Linha 2:") && !s.erro.contains("Linha 5:") && !s.erro.contains("Linha 11:"),
                 qPrintable(s.erro));

        // ROWS counts from 1 and includes both ends, so this skips the entries that were there
        // before. It asks for up to ten rows where three are expected, so that an entry stored by
        // mistake would show in the size.
        const TResultado r = Le(QStringLiteral("SELECT CONTA, DATA, HISTORICO, NOMINAL, VALOR, DEPARTAMEN FROM MOVT1 "
                                               "ORDER BY IDMOVTO ROWS %1 TO %2")
                                    .arg(antes + 1)
                                    .arg(antes + 10));
        QCOMPARE(r.linhas.size(), 3);
        QCOMPARE(r.Valor(0, "VALOR").toDouble(), 1500.0);
        QCOMPARE(r.Valor(0, "DEPARTAMEN").toString(), QStringLiteral("1"));
        // Inside quotes a semicolon belongs to the text, and a doubled quote stands for a single
        // one, as the next check shows.
        QCOMPARE(r.Valor(1, "HISTORICO").toString(), QStringLiteral("PAGO; ALUGUEL"));
        QCOMPARE(r.Valor(1, "NOMINAL").toString(), QStringLiteral("IMOB \"CENTRAL\""));
        QCOMPARE(r.Valor(1, "VALOR").toDouble(), -700.5);
        QCOMPARE(r.Valor(2, "CONTA").toString(), QStringLiteral("CX"));
        QCOMPARE(r.Valor(2, "DATA").toDate(), QDate(2026, 5, 5));
        // The three stored lines add 1500 - 700.5 + 20 = 819.5.
        QCOMPARE(Le("SELECT SALDO FROM CONTAS WHERE CONTA = 'CX'").Escalar().toDouble(), saldoAntes + 819.5);
        // The same figure must come from adding up the entries: CX began without a balance and
        // moved only through them, so balance and sum have to agree.
        QCOMPARE(Le("SELECT SUM(VALOR) FROM MOVT1 WHERE CONTA = 'CX'").Escalar().toDouble(), saldoAntes + 819.5);
        // The monthly total for April must match the entries of that month. This file adds 1500 -
        // 700.5 = 799.5 to it; the 20 of May stays out.
        QCOMPARE(Le("SELECT SUM(VALOR) FROM SOMAMENSAL WHERE CONTA = 'CX' AND ANOMES = 202604").Escalar().toDouble(),
                 Le("SELECT SUM(VALOR) FROM MOVT1 WHERE CONTA = 'CX' AND DATA BETWEEN '2026-04-01' AND '2026-04-30'")
                     .Escalar()
                     .toDouble());

        // A file whose columns are not known, or options of a single entry beside the
        // file: nothing is stored.
        const QString estado = Estado();
        // The entry itself would be accepted; the unknown column in the header is what refuses the
        // whole file.
        escreve("conta;data;historico;valor;tipo;cor\nCX;01/04/2026;X;10;01.01;azul\n");
        const TSaida coluna = comArquivo();
        QCOMPARE(coluna.codigo, 1);
        QVERIFY2(coluna.erro.contains("Erro: coluna desconhecida na linha 1: cor"), qPrintable(coluna.erro));
        escreve("conta;data;historico;tipo\nCX;01/04/2026;X;01.01\n");
        const TSaida falta = comArquivo();
        QCOMPARE(falta.codigo, 1);
        QVERIFY2(falta.erro.contains("Erro: falta a coluna valor na linha 1 do arquivo"), qPrintable(falta.erro));
        // The file on disk still lacks the valor column, which ended with code 1 just above. Code
        // 2 shows that the clash between --conta and --arquivo is noticed before that.
        QCOMPARE(comArquivo({"--conta", "CX"}).codigo, 2);
        QCOMPARE(Estado(), estado);
    }

    void recusas() {
        QFETCH(QStringList, trocas);
        QFETCH(QString, sem);
        QFETCH(QString, senha);
        QFETCH(QByteArray, entrada);
        QFETCH(int, codigo);
        QFETCH(QString, erro);
        const QString antes = Estado();
        // An empty text would mean a variable that is set but empty, so a marker in the data row
        // stands for one that is not set at all.
        const TSaida s =
            Cli(Opcoes(trocas, sem),
                senha == QLatin1String("<nenhuma>") ? std::nullopt : std::optional<QString>(senha), entrada);
        QCOMPARE(s.codigo, codigo);
        // Looks for the message inside the error output, so a row may give just the start of a
        // longer text, as the one for the usage does.
        QVERIFY2(s.erro.contains(erro), qPrintable(s.erro));
        QCOMPARE(Estado(), antes);
    }

    // The engine's own words never reach the user: a database held open by another
    // program (the embedded engine opens a file for one process) and a damaged file.
    void errosDoMotorEmPortugues() {
        {
            // Stays connected while the command runs, which is what makes the file busy. The block
            // ends the connection before the files are copied below.
            TBancoDeDados outroPrograma;
            outroPrograma.Conecta(QDir(mDir.path()).filePath("Dados/KWL001.FDB"), TCredenciais{});
            const TSaida s = Cli(Opcoes());
            QCOMPARE(s.codigo, 1);
            QVERIFY2(
                s.erro.contains("Ao abrir o banco de dados da empresa 001, o banco de dados está aberto em "
                                "outro programa. Feche o outro programa e tente de novo; para usar o mesmo "
                                "banco em várias estações ao mesmo tempo, use um servidor Firebird (opção "
                                "--servidor HOST[/PORTA] do tesora-cli, /servidor=HOST do tesora)."),
                qPrintable(s.erro));
            // Words from the engine's own message; finding them would mean that it was passed on
            // beside the translated one.
            QVERIFY2(!s.erro.contains("engine instance"), qPrintable(s.erro));
        }

        // The damage is done to a copy, so the shared directory stays whole.
        QTemporaryDir copia;
        for (const QString& arquivo : {QStringLiteral("KWL.FDB"), QStringLiteral("Dados/KWL001.FDB")}) {
            // QFile::copy does not create directories, so Dados has to exist in the copy first.
            QDir().mkpath(QFileInfo(copia.filePath(arquivo)).absolutePath());
            QVERIFY(QFile::copy(QDir(mDir.path()).filePath(arquivo), copia.filePath(arquivo)));
        }
        QFile danificado(copia.filePath("Dados/KWL001.FDB"));
        // Cuts the company file to its first third. The system database is copied whole, so the
        // login still works and the failure comes when the company is opened.
        QVERIFY(danificado.resize(danificado.size() / 3));
        const TSaida s = Cli(Opcoes({}, {}, copia.path()));
        QCOMPARE(s.codigo, 1);
        QVERIFY2(
            s.erro.contains("o arquivo do banco de dados está danificado, incompleto ou não é um banco de "
                            "dados do programa. Restaure a última cópia de segurança desse arquivo."),
            qPrintable(s.erro));
    }
};

QTEST_GUILESS_MAIN(TstComandoLanca)
#include "tst_comandolanca.moc"

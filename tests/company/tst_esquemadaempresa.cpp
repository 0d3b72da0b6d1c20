// Structure of a new company database (the template): tables, keys, domains, column
// types, first rows; the five text functions with the results of the external
// library's functions, on a new file, on an upgraded one and on a current file that
// still declared them from the library; the template made for a new installation.

#include "EmpresaDeTeste.h"
#include "InteracaoRoteirizada.h"

#include "company/EsquemaDaEmpresa.h"

#include <sys/stat.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <thread>

namespace {

// Each line from Colunas begins with the column name, followed by its description; the name is
// matched whole and the rest returned. For FILIAIS and IDFILIAL that is "tipo=8/0 tam=- esc=0 cs=-
// nn=1 dom=IDENTIFICADOR". An unknown column gives an empty text, which then fails the comparison.
QString Coluna(TBancoDeDados& banco, const QString& tabela, const QString& coluna) {
    for (const QString& c : EmpresaDeTeste::Colunas(banco, tabela))
        if (c.section(QLatin1Char(' '), 0, 0) == coluna)
            return c.section(QLatin1Char(' '), 1);
    return {};
}

} // namespace

// The databases opened in initTestCase stay open and are shared by all the tests, which Qt Test
// runs in the order of declaration. A test that writes to them must remove its rows again:
// primeirasLinhas, for one, expects MOVT1 to be empty.
class TstEsquemaDaEmpresa : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    // Starts as null so that cleanupTestCase can delete it even if initTestCase stopped before
    // creating it.
    EmpresaDeTeste::TAmbiente* mAmbiente = nullptr;
    // Company files for the function checks: 0 new, 1 upgraded from the earliest
    // structure, 2 current version that declared the functions from the library.
    QList<TBancoDeDados*> mBancos;

private slots:
    // Fills mBancos in a fixed order, since the tests pick a database by its position. Each file
    // is prepared through the module or directly, released, and then opened again on a connection
    // that lasts until cleanupTestCase.
    void initTestCase() {
        QVERIFY(mDir.isValid());
        EsquemaDaEmpresa::CriaModeloDaEmpresa(mDir.filePath("KWLxxx.FDB"), TCredenciais{});

        mAmbiente = new EmpresaDeTeste::TAmbiente;
        // Collects the messages of the upgrade below. It lasts until the end of this method, so
        // the check on the third file can look at the same list.
        TInteracaoRoteirizada calada;
        auto* novo = new TBancoDeDados;
        novo->Conecta(mDir.filePath("KWLxxx.FDB"), TCredenciais{});
        mBancos << novo;

        // The old file is put in place before the company is chosen, so EscolheEmpresa finds it
        // and upgrades it instead of copying the template.
        EmpresaDeTeste::CriaEmpresaAntiga(mAmbiente->Caminho("KWL001.FDB"));
        TClssCadEmpresa e1 = mAmbiente->Empresa("001");
        QVERIFY(mAmbiente->dm->EscolheEmpresa(e1));
        // The module holds one company at a time and is needed again for company 002, so the
        // upgraded file gets a separate connection that stays open.
        mAmbiente->dm->DesconectaBD();
        auto* antigo = new TBancoDeDados;
        antigo->Conecta(mAmbiente->Caminho("KWL001.FDB"), TCredenciais{});
        mBancos << antigo;

        // A current file whose functions still come from the library.
        TClssCadEmpresa e2 = mAmbiente->Empresa("002");
        // This first choice only creates a current file from the template. It is then closed, its
        // functions are swapped, and it is chosen again below.
        QVERIFY(mAmbiente->dm->EscolheEmpresa(e2));
        mAmbiente->dm->DesconectaBD();
        QStringList troca;
        // The internal functions have to go first, because the library declarations that follow
        // use the same names.
        for (const QString& f : EsquemaDaEmpresa::NomesDasFuncoes())
            troca << "DROP FUNCTION " + f;
        // The parameters marked NULL receive a null as it is, so those functions can answer null.
        // STRLEN is declared without the mark, and Firebird then passes an empty string instead,
        // which is why the length of a null is expected to be 0 and not null.
        troca
            << "DECLARE EXTERNAL FUNCTION substr CSTRING(255) NULL, SMALLINT, SMALLINT RETURNS CSTRING(255) "
               "FREE_IT ENTRY_POINT 'IB_UDF_substr' MODULE_NAME 'ib_udf'"
            << "DECLARE EXTERNAL FUNCTION LTRIM CSTRING(255) NULL RETURNS CSTRING(255) FREE_IT "
               "ENTRY_POINT 'IB_UDF_ltrim' MODULE_NAME 'ib_udf'"
            << "DECLARE EXTERNAL FUNCTION RTRIM CSTRING(255) NULL RETURNS CSTRING(255) FREE_IT "
               "ENTRY_POINT 'IB_UDF_rtrim' MODULE_NAME 'ib_udf'"
            << "DECLARE EXTERNAL FUNCTION STRLEN CSTRING(32767) CHARACTER SET NONE RETURNS INTEGER BY VALUE "
               "ENTRY_POINT 'IB_UDF_strlen' MODULE_NAME 'ib_udf'"
            << "DECLARE EXTERNAL FUNCTION SUBSTRLEN CSTRING(255) NULL, SMALLINT, SMALLINT RETURNS "
               "CSTRING(255) "
               "FREE_IT ENTRY_POINT 'IB_UDF_substrlen' MODULE_NAME 'ib_udf'";
        mAmbiente->Executa("KWL002.FDB", troca);
        {
            TBancoDeDados b;
            b.Conecta(mAmbiente->Caminho("KWL002.FDB"), TCredenciais{});
            // Proves that the swap took effect; without it, the later checks could pass on a file
            // that never had library functions. The block ends the life of b before the module
            // opens the same file.
            QCOMPARE(EmpresaDeTeste::Funcoes(b).first(), QStringLiteral("LTRIM:EXTERNA"));
        }
        // The upgrade of company 001 already left messages in the list, so only those from this
        // position on belong to the second opening of company 002.
        const int antes = int(calada.mensagens.size());
        QVERIFY(mAmbiente->dm->EscolheEmpresa(e2));
        QCOMPARE(calada.mensagens.mid(antes), QStringList{}); // converted without an upgrade step
        mAmbiente->dm->DesconectaBD();
        auto* convertido = new TBancoDeDados;
        convertido->Conecta(mAmbiente->Caminho("KWL002.FDB"), TCredenciais{});
        mBancos << convertido;
    }

    void cleanupTestCase() {
        // The connections go before the environment, since two of them are open on files in its
        // folder.
        qDeleteAll(mBancos);
        delete mAmbiente;
    }

    // Two workstations storing the first entry of an account's month at the same moment:
    // the second waits for the first one's month sum and, once it is committed, adds to
    // it instead of failing on the repeated key. A file whose trigger came from an earlier
    // version gets this one when it is opened.
    void somaDoMesComDuasEstacoesAoMesmoTempo() {
        // The same file that mBancos.at(0) has open, so what is stored here is visible to the
        // later tests until it is deleted.
        const QString arquivo = mDir.filePath("KWLxxx.FDB");
        TBancoDeDados a, b;
        a.Conecta(arquivo, TCredenciais{});
        b.Conecta(arquivo, TCredenciais{});
        // This trigger updates the month's row and inserts one when nothing was updated. With two
        // open transactions neither sees the other's new row, so both find a count of 0 and both
        // try to insert the same account and month.
        a.ExecutaComAutoCommit(
            "CREATE OR ALTER TRIGGER MOVT1_SOMAMENSAL FOR MOVT1 ACTIVE AFTER INSERT OR UPDATE OR DELETE "
            "POSITION 10 AS\n"
            "BEGIN\n"
            "  IF (NOT DELETING AND NEW.CONTA IS NOT NULL AND NEW.VALOR IS NOT NULL) THEN\n"
            "  BEGIN\n"
            "    UPDATE SOMAMENSAL SET VALOR = VALOR + NEW.VALOR WHERE CONTA = NEW.CONTA AND ANOMES = "
            "EXTRACT(YEAR FROM NEW.DATA) * 100 + EXTRACT(MONTH FROM NEW.DATA);\n"
            "    IF (ROW_COUNT = 0) THEN\n"
            "      INSERT INTO SOMAMENSAL (CONTA, ANOMES, VALOR) VALUES (NEW.CONTA, "
            "EXTRACT(YEAR FROM NEW.DATA) * 100 + EXTRACT(MONTH FROM NEW.DATA), NEW.VALOR);\n"
            "  END\n"
            "END");
        EsquemaDaEmpresa::GaranteSomasMensais(a);
        // GaranteSomasMensais has just replaced the trigger; a starts again on a new connection,
        // so that its insert runs with the definition now stored.
        a.Desconecta();
        a.Conecta(arquivo, TCredenciais{});

        // Both entries fall in the same month of the same account: 2031-05-10 gives 2031 * 100 + 5
        // = 203105. The account is not in CONTAS, which is accepted because the database has no
        // foreign keys.
        const QString insere =
            "INSERT INTO MOVT1 (IDMOVTO, CONTA, DATA, VALOR) VALUES (?, 'CORRIDA', '2031-05-10', ?)";
        // This transaction stays open on purpose: its month sum is written but not committed while
        // the other connection tries to add to it.
        TTransacao primeira(a);
        primeira.Executa(insere, {90001, 10.25});
        // Starts with a text so that only a completed operation, which clears it, counts as
        // success. The thread writes it and the test reads it after the join, so no lock is
        // needed.
        QString erroDaSegunda = "não terminou";
        std::thread segunda([&] {
            // A failure has to be caught inside the thread, because an exception that leaves a
            // std::thread function ends the whole process. It is kept as text and compared after
            // the join.
            try {
                b.ExecutaOperacao([&](TTransacao& tr) { tr.Executa(insere, {90002, 2.5}); }, 1);
                erroDaSegunda.clear();
            } catch (const TErro& e) {
                erroDaSegunda = e.Mensagem();
            }
        });
        // The second one is waiting for the month sum the first one inserted.
        QThread::msleep(700);
        // The commit must come before the join: the second thread waits for this transaction, so
        // joining first would never return. If the thread is slower than the pause, it simply runs
        // after the commit and the sum is the same.
        primeira.Commit();
        segunda.join();
        QCOMPARE(erroDaSegunda, QString());
        // 10.25 + 2.5 = 12.75, and both entries must be in a single row. The cast to text compares
        // the exact decimal digits, with the four decimals of the stored sum, instead of a
        // floating-point value.
        QCOMPARE(a.Consulta("SELECT CAST(VALOR AS VARCHAR(20)) FROM SOMAMENSAL WHERE CONTA = 'CORRIDA' "
                            "AND ANOMES = 203105")
                     .Escalar()
                     .toString(),
                 QStringLiteral("12.7500"));
        QCOMPARE(EmpresaDeTeste::SomasMensaisErradas(a), QStringList());
        // Leaves MOVT1 empty for the tests that follow, and the check after it shows that the sums
        // also follow a deletion.
        a.ExecutaComAutoCommit("DELETE FROM MOVT1 WHERE CONTA = 'CORRIDA'");
        QCOMPARE(EmpresaDeTeste::SomasMensaisErradas(a), QStringList());
    }

    void tabelasChavesEDominios() {
        TBancoDeDados& b = *mBancos.at(0);
        QCOMPARE(
            EmpresaDeTeste::Tabelas(b),
            (QStringList{"CADEMP", "CONSULTACNPJ", "CONTAS", "DEPARTAMENTOS", "DETAL", "FILIAIS", "GERAID",
                         "MOVT1", "MOVT2", "PARTICIPANTES", "SOMAMENSAL", "TIPOS", "VERSAODOBANCODADOS"}));
        // For this table and the next two, a constraint name comes before the key column; for the
        // other tables checked here the column stands alone. A change in how a key is declared
        // therefore shows up as well as a change of column.
        QCOMPARE(EmpresaDeTeste::ChavePrimaria(b, "FILIAIS"), QStringLiteral("PK_FILIAIS:IDFILIAL"));
        QCOMPARE(EmpresaDeTeste::ChavePrimaria(b, "DEPARTAMENTOS"),
                 QStringLiteral("PK_DEPARTAMENTOS:IDDEPARTAMENTO"));
        QCOMPARE(EmpresaDeTeste::ChavePrimaria(b, "PARTICIPANTES"),
                 QStringLiteral("PK_PARTICIPANTES:IDPARTICIPANTE"));
        QCOMPARE(EmpresaDeTeste::ChavePrimaria(b, "CONTAS"), QStringLiteral("IDCONTA"));
        QCOMPARE(EmpresaDeTeste::ChavePrimaria(b, "MOVT1"), QStringLiteral("IDMOVTO"));
        QCOMPARE(EmpresaDeTeste::ChavePrimaria(b, "MOVT2"), QStringLiteral("IDSUBMOVTO"));
        QCOMPARE(EmpresaDeTeste::ChavePrimaria(b, "DETAL"), QStringLiteral("IDDETALHE"));
        QCOMPARE(EmpresaDeTeste::ChavePrimaria(b, "TIPOS"), QStringLiteral("IDTIPO"));
        QCOMPARE(EmpresaDeTeste::ChavePrimaria(b, "CADEMP"), QStringLiteral("IDEMPRESA"));
        QCOMPARE(EmpresaDeTeste::ChavePrimaria(b, "GERAID"), QStringLiteral("IDGERAID"));
        // FIELD_TYPE 35 timestamp, 8 integer, 16 int64 (NUMERIC(18,2)).
        QCOMPARE(EmpresaDeTeste::Dominios(b), (QStringList{"DATAEHORA tipo=35 esc=0 prec=- nn=0 ",
                                                           "FKIDENTIFICADOR tipo=8 esc=0 prec=0 nn=0 ",
                                                           "IDENTIFICADOR tipo=8 esc=0 prec=0 nn=1 DEFAULT 1",
                                                           "VALOR tipo=16 esc=-2 prec=18 nn=0 DEFAULT 0"}));
        // No referential constraints, procedures or generators of its own; one trigger,
        // which keeps the month sums of the entries.
        QCOMPARE(
            b.Consulta(
                 "SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS WHERE RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'")
                .Escalar()
                .toInt(),
            0);
        // The system flag can be null for user objects, hence the COALESCE, and names in the
        // system tables are padded with blanks, hence the TRIM. A second trigger would appear
        // after a comma and fail the comparison.
        QCOMPARE(b.Consulta("SELECT LIST(TRIM(RDB$TRIGGER_NAME)) FROM RDB$TRIGGERS WHERE "
                            "COALESCE(RDB$SYSTEM_FLAG, 0) = 0")
                     .Escalar()
                     .toString(),
                 QStringLiteral("MOVT1_SOMAMENSAL"));
        QCOMPARE(b.Consulta("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")
                     .Escalar()
                     .toInt(),
                 0);
        QCOMPARE(b.Consulta("SELECT COUNT(*) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0")
                     .Escalar()
                     .toInt(),
                 0);
    }

    void colunas_data() {
        // Type codes: 7 smallint, 8 integer, 12 date, 14 char, 27 double, 35 timestamp,
        // 37 varchar, 261 blob (sub type 1: text); cs 53 is WIN1252.
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");
        // The text has to match letter by letter: type/subtype, length, scale, character set and
        // not-null mark, with a dash where a property does not apply. "tipo=37/0 tam=10 esc=0
        // cs=53 nn=0" is a nullable VARCHAR(10) in WIN1252. Columns based on a named domain end
        // with "dom=" and its name.
        QTest::addColumn<QString>("descricao");
        QTest::newRow("versão") << "VERSAODOBANCODADOS"
                                << "VERSAOBD"
                                << "tipo=37/0 tam=10 esc=0 cs=53 nn=0";
        QTest::newRow("data da versão") << "VERSAODOBANCODADOS"
                                        << "DATA"
                                        << "tipo=35/0 tam=- esc=0 cs=- nn=0 dom=DATAEHORA";
        QTest::newRow("contador") << "GERAID"
                                  << "ID"
                                  << "tipo=37/0 tam=14 esc=0 cs=53 nn=0";
        QTest::newRow("coluna do contador") << "GERAID"
                                            << "CAMPO"
                                            << "tipo=37/0 tam=31 esc=0 cs=53 nn=0";
        QTest::newRow("código da empresa") << "CADEMP"
                                           << "CODIGO"
                                           << "tipo=37/0 tam=3 esc=0 cs=53 nn=1";
        QTest::newRow("nome da empresa") << "CADEMP"
                                         << "NOME"
                                         << "tipo=37/0 tam=120 esc=0 cs=53 nn=0";
        QTest::newRow("estado") << "CADEMP"
                                << "ESTADO"
                                << "tipo=14/0 tam=2 esc=0 cs=53 nn=0";
        // Despite its name, this column is a date and not a yes/no mark.
        QTest::newRow("bloqueio") << "CADEMP"
                                  << "BLOQUEIAALTERACOES"
                                  << "tipo=12/0 tam=- esc=0 cs=- nn=0";
        // The not-null mark agrees with the domain, which is itself declared not null.
        QTest::newRow("chave da filial") << "FILIAIS"
                                         << "IDFILIAL"
                                         << "tipo=8/0 tam=- esc=0 cs=- nn=1 dom=IDENTIFICADOR";
        QTest::newRow("código da cidade da filial") << "FILIAIS"
                                                    << "CODCIDADE"
                                                    << "tipo=37/0 tam=5 esc=0 cs=53 nn=0";
        QTest::newRow("conta") << "CONTAS"
                               << "CONTA"
                               << "tipo=37/0 tam=13 esc=0 cs=53 nn=0";
        QTest::newRow("saldo") << "CONTAS"
                               << "SALDO"
                               << "tipo=27/0 tam=- esc=0 cs=- nn=0";
        QTest::newRow("uso nos gerenciais") << "CONTAS"
                                            << "USACONTANOSRELSGERENCIAIS"
                                            << "tipo=14/0 tam=1 esc=0 cs=53 nn=0";
        QTest::newRow("descrição do tipo") << "TIPOS"
                                           << "DESCRICAO"
                                           << "tipo=37/0 tam=65 esc=0 cs=53 nn=0";
        // Fifteen characters here, but the column of the same name in MOVT2 holds seven, so a
        // longer code from TIPOS does not fit in an entry line.
        QTest::newRow("código contábil do tipo") << "TIPOS"
                                                 << "CODCONTABIL"
                                                 << "tipo=37/0 tam=15 esc=0 cs=53 nn=0";
        QTest::newRow("código do departamento") << "DEPARTAMENTOS"
                                                << "CODIGO"
                                                << "tipo=37/0 tam=5 esc=0 cs=53 nn=1";
        QTest::newRow("nome do participante") << "PARTICIPANTES"
                                              << "NOME"
                                              << "tipo=37/0 tam=20 esc=0 cs=53 nn=0";
        // An integer column, so leading zeros and punctuation of a registration number cannot be
        // kept in it.
        QTest::newRow("inscrição municipal") << "PARTICIPANTES"
                                             << "INSC_MUNICIPAL"
                                             << "tipo=8/0 tam=- esc=0 cs=- nn=0";
        QTest::newRow("histórico") << "MOVT1"
                                   << "HISTORICO"
                                   << "tipo=37/0 tam=250 esc=0 cs=53 nn=0";
        QTest::newRow("nominal") << "MOVT1"
                                 << "NOMINAL"
                                 << "tipo=37/0 tam=80 esc=0 cs=53 nn=0";
        QTest::newRow("observação") << "MOVT1"
                                    << "OBSERVACAO"
                                    << "tipo=261/1 tam=- esc=0 cs=53 nn=0";
        // A double, although a domain called VALOR exists with two exact decimals; the column does
        // not use it. Entries can therefore carry more than two decimals, and sums of them are
        // subject to binary rounding.
        QTest::newRow("valor do lançamento") << "MOVT1"
                                             << "VALOR"
                                             << "tipo=27/0 tam=- esc=0 cs=- nn=0";
        QTest::newRow("código contábil da linha") << "MOVT2"
                                                  << "CODCONTABIL"
                                                  << "tipo=37/0 tam=7 esc=0 cs=53 nn=0";
        QTest::newRow("descrição do detalhe") << "DETAL"
                                              << "DESCRICAO"
                                              << "tipo=37/0 tam=30 esc=0 cs=53 nn=0";
        QTest::newRow("alteração do detalhe") << "DETAL"
                                              << "ALTERACAO"
                                              << "tipo=35/0 tam=- esc=0 cs=- nn=0 dom=DATAEHORA";
    }
    void colunas() {
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QFETCH(QString, descricao);
        QCOMPARE(Coluna(*mBancos.at(0), tabela, coluna), descricao);
    }

    void primeirasLinhas() {
        TBancoDeDados& b = *mBancos.at(0);
        const TResultado v = b.Consulta("SELECT VERSAOBD, DATA FROM VERSAODOBANCODADOS");
        QCOMPARE(v.linhas.size(), 1);
        QCOMPARE(v.Valor(0, "VERSAOBD").toString(), QStringLiteral("700A"));
        // The column is a timestamp, so the date of the version comes back with the time at
        // midnight.
        QCOMPARE(v.Valor(0, "DATA").toDateTime(), QDateTime(QDate(2022, 9, 6), QTime(0, 0)));
        QCOMPARE(b.Consulta("SELECT COUNT(*) FROM CADEMP").Escalar().toInt(), 1);
        const TResultado f = b.Consulta("SELECT IDFILIAL, CODIGO, NOME FROM FILIAIS");
        QCOMPARE(f.linhas, (QList<QVariantList>{{1, "1", "Matriz"}}));
        const TResultado p = b.Consulta(
            "SELECT IDPARTICIPANTE, COD_PART, NOME, RAZ_SOCIAL, CPF_CNPJ, IDENT_INSC FROM PARTICIPANTES");
        // NOME holds 20 characters, and "(Participante Padrao" is exactly 20: the closing
        // parenthesis would be the 21st. RAZ_SOCIAL has room for the whole text, so only there
        // does it appear complete.
        QCOMPARE(p.linhas,
                 (QList<QVariantList>{{1, "00000000000000", "(Participante Padrao", "(Participante Padrao)",
                                       "00.000.000/0000-00", "20.355.001"}}));
        // GERAID is empty too, so a counter has no row until it is first used; its start then
        // depends on the keys already in the table.
        for (const char* t : {"CONTAS", "TIPOS", "DEPARTAMENTOS", "MOVT1", "MOVT2", "DETAL", "GERAID"})
            QCOMPARE(
                b.Consulta(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t))).Escalar().toInt(),
                0);
    }

    // Checked on the upgraded file, so the width has to hold there and not just in a new template.
    // Twenty characters are stored whole, and the 21st makes the insert fail instead of being cut
    // off.
    void nomeDoParticipanteTemVinteCaracteres() {
        TBancoDeDados& b = *mBancos.at(1);
        const QString vinte(20, QLatin1Char('N'));
        b.ExecutaComAutoCommit(
            "INSERT INTO PARTICIPANTES (IDPARTICIPANTE, COD_PART, NOME) VALUES (50, 'X', ?)", {vinte});
        QCOMPARE(b.Consulta("SELECT NOME FROM PARTICIPANTES WHERE IDPARTICIPANTE = 50").Escalar().toString(),
                 vinte);
        QVERIFY_THROWS_EXCEPTION(
            TErro, b.ExecutaComAutoCommit(
                       "INSERT INTO PARTICIPANTES (IDPARTICIPANTE, COD_PART, NOME) VALUES (51, 'Y', ?)",
                       {vinte + "N"}));
        // Only row 50 needs removing, as the insert of 51 was refused.
        b.ExecutaComAutoCommit("DELETE FROM PARTICIPANTES WHERE IDPARTICIPANTE = 50");
    }

    void funcoes_data() {
        QTest::addColumn<int>("banco");
        QTest::addColumn<QString>("expressao");
        QTest::addColumn<QVariant>("esperado"); // invalid: null
        // In esperado, an invalid QVariant means that the result must be null, while one holding
        // QString() means a text that is present but empty. The two are told apart in funcoes.
        struct TCaso {
            const char* nome;
            const char* expressao;
            QVariant esperado;
        };
        // SUBSTR takes first and last positions, counted from 1 and both included, while SUBSTRLEN
        // takes a start and a length: SUBSTR('abc', 2, 99) gives "bc" and SUBSTRLEN('abcdef', 2,
        // 3) gives "bcd". Impossible ranges give an empty text. In the level cases, positions 4 to
        // 6 of "01." plus blanks are three blanks, which equal the two in the literal because SQL
        // ignores trailing blanks in comparisons, so the level is 1; for "01.01" they are "01" and
        // a blank, so it is 2.
        const QList<TCaso> casos = {
            {"grupo do código", "SUBSTR('01.02', 1, 2)", QStringLiteral("01")},
            {"tipo em branco", "SUBSTR(CAST('01.     ' AS VARCHAR(8)), 4, 6)", QStringLiteral("   ")},
            {"CHAR completa com brancos", "SUBSTR(CAST('01.' AS CHAR(8)), 4, 6)", QStringLiteral("   ")},
            {"nível de um grupo", "CASE WHEN SUBSTR('01.' || '     ', 4, 6) = '  ' THEN '1' ELSE '2' END",
             QStringLiteral("1")},
            {"nível de um tipo", "CASE WHEN SUBSTR('01.01' || '     ', 4, 6) = '  ' THEN '1' ELSE '2' END",
             QStringLiteral("2")},
            {"fim além do texto", "SUBSTR('abc', 2, 99)", QStringLiteral("bc")},
            {"início zero", "SUBSTR('abc', 0, 2)", QString()},
            {"início depois do fim", "SUBSTR('abc', 3, 2)", QString()},
            {"início além do texto", "SUBSTR('abc', 4, 5)", QString()},
            {"texto vazio", "SUBSTR('', 1, 1)", QString()},
            {"texto nulo", "SUBSTR(CAST(NULL AS VARCHAR(5)), 1, 2)", QVariant()},
            {"acentos", "SUBSTR('São Paulo', 1, 3)", QStringLiteral("São")},
            {"por tamanho", "SUBSTRLEN('abcdef', 2, 3)", QStringLiteral("bcd")},
            {"tamanho além do texto", "SUBSTRLEN('abc', 2, 10)", QStringLiteral("bc")},
            {"tamanho zero", "SUBSTRLEN('abc', 1, 0)", QString()},
            {"por tamanho nulo", "SUBSTRLEN(CAST(NULL AS VARCHAR(5)), 1, 1)", QVariant()},
            {"brancos à esquerda", "LTRIM('  ab  ')", QStringLiteral("ab  ")},
            {"brancos à direita", "RTRIM('  ab  ')", QStringLiteral("  ab")},
            {"só brancos", "RTRIM('   ')", QString()},
            {"ltrim nulo", "LTRIM(CAST(NULL AS VARCHAR(5)))", QVariant()},
            {"comprimento", "STRLEN('abc')", 3},
            {"comprimento vazio", "STRLEN('')", 0},
            {"comprimento nulo", "STRLEN(CAST(NULL AS VARCHAR(5)))", 0},
            {"comprimento de CHAR", "STRLEN(CAST('ab' AS CHAR(5)))", 5},
        };
        // The order must be that of mBancos, because the index is stored in the row and used to
        // pick the connection. With 24 cases and three databases this makes 72 rows.
        const QStringList bancos = {"novo", "atualizado", "convertido na abertura"};
        for (int b = 0; b < bancos.size(); ++b)
            for (const TCaso& c : casos)
                QTest::addRow("%s, %s", qPrintable(bancos.at(b)), c.nome)
                    << b << QString::fromUtf8(c.expressao) << c.esperado;
    }
    void funcoes() {
        QFETCH(int, banco);
        QFETCH(QString, expressao);
        QFETCH(QVariant, esperado);
        // RDB$DATABASE has exactly one row, so selecting from it evaluates the expression once.
        const QVariant v =
            mBancos.at(banco)->Consulta("SELECT " + expressao + " FROM RDB$DATABASE").Escalar();
        if (!esperado.isValid()) {
            QVERIFY2(v.isNull(), qPrintable(v.toString()));
        } else {
            // Needed before the comparison, because a null also converts to an empty string and
            // would pass for an expected empty text.
            QVERIFY(!v.isNull());
            // Compared as text, so a length returned as an integer matches the 3 in the case
            // whatever its exact numeric type.
            QCOMPARE(v.toString(), esperado.toString());
        }
    }

    void funcoesSaoInternas() {
        const QStringList internas{"LTRIM:PSQL", "RTRIM:PSQL", "STRLEN:PSQL", "SUBSTR:PSQL",
                                   "SUBSTRLEN:PSQL"};
        // All three files must end up alike, including the one that initTestCase had shown with
        // external functions before it was opened.
        for (TBancoDeDados* b : mBancos)
            QCOMPARE(EmpresaDeTeste::Funcoes(*b), internas);
    }

    void modeloNaInstalacao() {
        QTemporaryDir dir;
        EsquemaDaEmpresa::CriaModeloNaInstalacao(dir.path(), {}, TCredenciais{});
        const QString modelo = QDir(dir.path()).filePath("Dados/KWLxxx.FDB");
        QVERIFY(QFile::exists(modelo));
        // An existing template is kept as it is: checked, not rebuilt nor replaced (the
        // check attaches to it, which rewrites its header page, so the file itself is
        // compared, not its bytes).
        struct stat antes {};
        // The inode identifies the file itself: a new file moved over the old name would have a
        // different one even if its contents were the same.
        QCOMPARE(::stat(QFile::encodeName(modelo).constData(), &antes), 0);
        EsquemaDaEmpresa::CriaModeloNaInstalacao(dir.path(), {}, TCredenciais{});
        struct stat depois {};
        QCOMPARE(::stat(QFile::encodeName(modelo).constData(), &depois), 0);
        QCOMPARE(depois.st_ino, antes.st_ino);
        QCOMPARE(QDir(QDir(dir.path()).filePath("Dados")).entryList(QDir::Files), QStringList{"KWLxxx.FDB"});
        // Called directly, the creation refuses an existing file with an exception, whereas the
        // installation step above accepts it and returns normally.
        QVERIFY_THROWS_EXCEPTION(TErro, EsquemaDaEmpresa::CriaModeloDaEmpresa(modelo, TCredenciais{}));
        TBancoDeDados b;
        b.Conecta(modelo, TCredenciais{});
        // The template made by the installation step must have the same structure as the one
        // created directly in initTestCase.
        QCOMPARE(EmpresaDeTeste::Estrutura(b), EmpresaDeTeste::Estrutura(*mBancos.at(0)));
    }
};

QTEST_GUILESS_MAIN(TstEsquemaDaEmpresa)
#include "tst_esquemadaempresa.moc"

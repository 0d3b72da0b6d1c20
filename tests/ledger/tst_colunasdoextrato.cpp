// The computed columns of the account view are worked out from the rows read; each one
// must equal what the database gives for the view's own expression, nulls, blanks and
// one-digit days included.

#include "EmpresaDoMovimento.h"
#include "InteracaoRoteirizada.h"

#include "sessao/SessaoAtual.h"

#include <QTest>

namespace {

// The view's expressions, evaluated by the database for one entry.
const char* const kExpressoes =
    "SELECT (CASE WHEN CONCILIADO = 'S' THEN 'ü' ELSE ' ' END) AS MCONCILIADO, "
    "(CASE WHEN LIBERACAO IS NULL OR DATA = LIBERACAO THEN "
    "TRIM(TRAILING FROM COALESCE(HISTORICO, '')) || ' ' || COALESCE(NOMINAL, '') "
    "ELSE "
    "TRIM(TRAILING FROM COALESCE(HISTORICO, '')) || ' ' || COALESCE(NOMINAL, '') || ' - ' || "
    "CAST(EXTRACT(DAY FROM LIBERACAO) AS CHAR(2)) || '/' || CAST(EXTRACT(MONTH FROM LIBERACAO) AS CHAR(2)) "
    "END) AS HISTCOMNOME, "
    "CAST(EXTRACT(YEAR FROM DATA) || '.' || SUBSTRING(100 + EXTRACT(MONTH FROM DATA) FROM 2 FOR 2) "
    "AS CHAR(7)) AS ANOMES, "
    "CASE WHEN VALOR < 0 THEN 0 ELSE VALOR END AS VALORCREDITO, "
    "CASE WHEN VALOR < 0 THEN VALOR ELSE 0 END AS VALORDEBITO, "
    "CASE WHEN VALOR < 0 THEN 0 - VALOR ELSE 0 END AS VALORDEBSEMSINAL, "
    "(CASE WHEN MOVT1.VALOR < 0 THEN 'D' ELSE 'C' END) AS DEBCRED "
    "FROM MOVT1 WHERE IDMOVTO = ?";

} // namespace

// Each data row becomes one stored entry, which is then read twice: through the account view, and
// by kExpressoes run in the database. The database's answer is the expected value, so the rows
// hold inputs and no results.
class TstColunasDoExtrato : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // The session is shared by the whole program, so user and level are set again before each
        // test, ahead of the fixture that opens the company.
        SessaoAtual().NivelDoUsuario = 0;
        SessaoAtual().NomeDoUsuario = QStringLiteral("MARIA     ");
    }

    void igualAsExpressoesDoBanco_data() {
        QTest::addColumn<QVariant>("historico");
        QTest::addColumn<QVariant>("nominal");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QDate>("data");
        QTest::addColumn<QVariant>("liberacao");
        QTest::addColumn<QVariant>("conciliado");

        // A QVariant without a value is bound as null. This is why the nullable columns are
        // QVariant while the date, present in each row, is a plain QDate.
        const QVariant nulo;
        const QVariant mesmoDia = QDate(2026, 3, 1);
        // Release and entry date are equal, so the text gets no date at its end: VENDA JOSÉ. The
        // amount 25 goes to the credit column and the debit columns are 0.
        QTest::newRow("entrada conciliada") << QVariant("VENDA") << QVariant("JOSÉ") << QVariant(25.0)
                                            << QDate(2026, 3, 1) << mesmoDia << QVariant("S");
        // The blanks after PAGO are trimmed but the separator stays, giving PAGO and one blank.
        // For -40 the credit is 0, the debit -40, the unsigned debit 40 and the letter D.
        QTest::newRow("saída, brancos no fim do histórico, sem nominal nem liberação")
            << QVariant("PAGO   ") << nulo << QVariant(-40.0) << QDate(2026, 3, 1) << nulo << QVariant("N");
        // CHAR(2) pads a single digit on the right, so 5 April ends the text as "5 /4 " and not as
        // 5/4 or 05/04. The conciliation mark is compared with a capital S, which the small s here
        // puts to the test.
        QTest::newRow("liberação em dia e mês de um dígito")
            << QVariant("PAGO") << QVariant("LUZ S.A.") << QVariant(-40.0) << QDate(2026, 3, 1)
            << QVariant(QDate(2026, 4, 5)) << QVariant("s");
        // The trimming is at the end only, so the blank before CHEQUE stays. For the month, 100 +
        // 11 = 111 and the two characters from the second on give 2026.11; March would give 103
        // and then 03.
        QTest::newRow("liberação em dia e mês de dois dígitos")
            << QVariant(" CHEQUE 12 ") << QVariant("ANA  ") << QVariant(1234.5678) << QDate(2026, 11, 30)
            << QVariant(QDate(2026, 12, 15)) << nulo;
        // The smallest step below zero is already a debit. The year and month come from the entry
        // date, 2026.01, even though the release falls in 2025, and the text shows 31/12 without a
        // year.
        QTest::newRow("liberação antes da data, virada do ano")
            << QVariant("ESTORNO") << QVariant("") << QVariant(-0.0001) << QDate(2026, 1, 2)
            << QVariant(QDate(2025, 12, 31)) << QVariant("");
        // mesmoDia is 1 March while this entry is of 9 September, so the release does appear: a
        // blank, ANA and then "1 /3 ". Zero is not below zero and counts as a credit, with the
        // letter C.
        QTest::newRow("histórico nulo, valor zero")
            << nulo << QVariant("ANA") << QVariant(0.0) << QDate(2026, 9, 9) << mesmoDia << QVariant("S");
        // A null amount makes each VALOR < 0 test unknown and takes the ELSE branch: the credit is
        // null, both debits are 0 and the letter is C.
        QTest::newRow("histórico só de brancos, valor nulo")
            << QVariant("   ") << nulo << nulo << QDate(2026, 10, 1) << nulo << nulo;
    }

    void igualAsExpressoesDoBanco() {
        QFETCH(QVariant, historico);
        QFETCH(QVariant, nominal);
        QFETCH(QVariant, valor);
        QFETCH(QDate, data);
        QFETCH(QVariant, liberacao);
        QFETCH(QVariant, conciliado);
        // Declared before the fixture, so it is in place while the company opens and is still
        // there when the fixture is destroyed.
        TInteracaoRoteirizada porta;
        TEmpresaDoMovimento f;
        // Written straight into the table, not through the record, so that the nulls and blanks of
        // the data row arrive as given. Identifier 7 is the one the expressions are queried with
        // below.
        f.Banco().ExecutaComAutoCommit(
            QStringLiteral("INSERT INTO MOVT1 (IDMOVTO, CONTA, DATA, HISTORICO, NOMINAL, VALOR, "
                           "LIBERACAO, CONCILIADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {7, QStringLiteral("CX"), data, historico, nominal, valor, liberacao, conciliado});

        // The start date lies before the dates of all the data rows, so the one entry has to
        // appear.
        QVERIFY(f.mov->AbreExtratoDaConta(QStringLiteral("CX"), QDate(2020, 1, 1)));
        const TExtratoDaConta& v = f.mov->TabelaMovDiarioBrowse;
        QCOMPARE(v.Linhas(), 1);
        // The SQL text holds a character outside ASCII, the ü of the conciliation mark, so it is
        // converted as UTF-8.
        const TResultado esperado = f.Banco().Consulta(QString::fromUtf8(kExpressoes), {7});
        QVERIFY(!esperado.colunas.isEmpty());
        // The loop follows the columns the database returned, so an expression added to
        // kExpressoes is checked with no change here. The check above keeps an empty result from
        // passing without one comparison.
        for (const QString& coluna : esperado.colunas) {
            QVERIFY2(v.Coluna(coluna) >= 0, qPrintable(coluna));
            const QVariant obtido = v.Valor(0, coluna);
            const QVariant doBanco = esperado.Valor(0, coluna);
            // Nulls are compared first, because a null and an empty text both turn into an empty
            // string and would look equal below.
            QVERIFY2(obtido.isNull() == doBanco.isNull(), qPrintable(coluna));
            if (!doBanco.isNull())
                QCOMPARE(obtido.typeId(), doBanco.typeId());
            QCOMPARE(obtido.toString(), doBanco.toString());
        }
    }
};

QTEST_GUILESS_MAIN(TstColunasDoExtrato)
#include "tst_colunasdoextrato.moc"

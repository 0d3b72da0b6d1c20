// Demonstration data: a year of entries stored through the entries module, so every
// balance equals the sum of its entries and every entry has its type lines; the same
// entries every time; never added twice.

#include "EmpresaDeTeste.h"
#include "InteracaoRoteirizada.h"

#include "company/DMDaEmpresa.h"
#include "ledger/DMMovimento.h"
#include "ledger/DadosDeDemonstracao.h"

#include <QTest>

namespace {

// Builds a company with its entries module, has the generator fill it with a demonstration year,
// then checks the stored tables by SQL. The struct joins the environment, the opened company and
// the module, so a second instance is a separate installation to compare with. Lancamentos turns
// the entries into plain text, and one list comparison then shows whether anything changed. The
// generator has to run before the checks, and the snapshot is taken before the second run that
// must be refused.
struct TEmpresa {
    EmpresaDeTeste::TAmbiente ambiente;
    TClssCadEmpresa empresa;
    std::unique_ptr<TDMMovimento> mov;
    TEmpresa() {
        empresa = ambiente.Empresa("001");
        if (!ambiente.dm->EscolheEmpresa(empresa))
            throw TErro("empresa 001 não abriu");
        // Built from the opened data module, so it comes after EscolheEmpresa; being declared
        // after ambiente, mov is also destroyed before it.
        mov = std::make_unique<TDMMovimento>(*ambiente.dm);
    }
    TBancoDeDados& Banco() { return ambiente.dm->Banco; }
    // One text per entry, in key order. The key itself is left out, so two installations are
    // compared by content and order, not by key values.
    QStringList Lancamentos() {
        QStringList l;
        for (const QVariantList& r :
             Banco()
                 .Consulta(
                     "SELECT M.CONTA, M.DATA, M.VALOR, M.TIPOLANC, M.HISTORICO, "
                     "(SELECT LIST(S.TIPOLANC || '=' || S.VALOR) FROM MOVT2 S WHERE S.IDMOVTO = M.IDMOVTO) "
                     "FROM MOVT1 M ORDER BY M.IDMOVTO")
                 .linhas) {
            QStringList campos;
            for (const QVariant& v : r)
                campos << v.toString();
            l << campos.join('|');
        }
        return l;
    }
};

} // namespace

class TstDadosDeDemonstracao : public QObject {
    Q_OBJECT

private slots:
    void umAnoDeLancamentos() {
        TInteracaoRoteirizada porta;
        TEmpresa a;
        const TResumoDaDemonstracao r = CriaDadosDeDemonstracao(*a.mov, 2026, "demo");
        QCOMPARE(r.contas, 3);
        QVERIFY(r.tipos > 10);
        QVERIFY(r.historicos > 10);
        QCOMPARE(r.departamentos, 3);
        QVERIFY2(r.lancamentos >= 300 && r.lancamentos <= 800, qPrintable(QString::number(r.lancamentos)));
        TBancoDeDados& b = a.Banco();
        QCOMPARE(b.Consulta("SELECT COUNT(*) FROM MOVT1").Escalar().toInt(), r.lancamentos);
        QCOMPARE(
            b.Consulta("SELECT COUNT(*) FROM MOVT1 WHERE EXTRACT(YEAR FROM DATA) <> 2026").Escalar().toInt(),
            0);
        // Histories are counted in the system database, while entries and accounts are in the
        // company's own.
        QCOMPARE(a.ambiente.sistema.Banco.Consulta("SELECT COUNT(*) FROM HISTORICOS").Escalar().toInt(),
                 r.historicos);
        // The name was passed as "demo" and is expected in upper case.
        QCOMPARE(b.Consulta("SELECT FIRST 1 DIGITADOR FROM MOVT1").Escalar().toString(),
                 QStringLiteral("DEMO"));

        // Balances agree with the entries; every entry has its type lines.
        const TResultado contas =
            b.Consulta("SELECT CONTA, SALDO, (SELECT SUM(VALOR) FROM MOVT1 M WHERE M.CONTA = "
                       "C.CONTA) FROM CONTAS C ORDER BY CONTA");
        QCOMPARE(contas.linhas.size(), 3);
        for (const QVariantList& c : contas.linhas) {
            QCOMPARE(TDinheiro::DeVariant(c.at(1)), TDinheiro::DeVariant(c.at(2)));
            // As the balance equals the sum of the entries, a positive one also proves that the
            // account received some.
            QVERIFY2(c.at(1).toDouble() > 0, qPrintable(c.at(0).toString()));
        }
        // COALESCE turns a missing set of type lines into 0: an entry of 100 without lines gives a
        // difference of 100 and is counted. With a null sum the comparison would be unknown and
        // the entry would be skipped.
        QCOMPARE(
            b.Consulta("SELECT COUNT(*) FROM MOVT1 M WHERE ABS(M.VALOR - (SELECT COALESCE(SUM(S.VALOR), 0) "
                       "FROM MOVT2 S WHERE S.IDMOVTO = M.IDMOVTO)) > 0.00005")
                .Escalar()
                .toInt(),
            0);
        QVERIFY(b.Consulta("SELECT COUNT(*) FROM MOVT1 WHERE TIPOLANC = '--.--'").Escalar().toInt() >= 12);
        // The cash box never runs below zero along the year.
        QVERIFY(a.mov->AbreExtratoComSaldos("CAIXA", {2026, 1, 1}));
        // Read row by row, since a dip in the middle would not show in the final balance.
        for (int i = 0; i < a.mov->TabelaMovDiarioBrowse.Linhas(); ++i)
            QVERIFY2(!a.mov->TabelaMovDiarioBrowse.Saldo(i).Negativo(), qPrintable(QString::number(i)));

        // Never twice on the same company.
        const QStringList antes = a.Lancamentos();
        QVERIFY_THROWS_EXCEPTION(TErro, CriaDadosDeDemonstracao(*a.mov, 2026));
        // The refused call must leave nothing half done, in MOVT1 or in MOVT2.
        QCOMPARE(a.Lancamentos(), antes);

        // The same year gives the same entries on another installation.
        TEmpresa outra;
        CriaDadosDeDemonstracao(*outra.mov, 2026, "demo");
        QCOMPARE(outra.Lancamentos(), antes);
        // The port was created before both companies, so this covers messages from the whole test.
        QCOMPARE(porta.mensagens, QStringList{});
    }
};

// No window is opened here, so an application without a GUI is enough.
QTEST_GUILESS_MAIN(TstDadosDeDemonstracao)
#include "tst_dadosdedemonstracao.moc"

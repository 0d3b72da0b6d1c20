// The cash book extract: the builder's accounts, balances brought forward and entries
// compared with sums read straight from MOVT1 on a small company; the brought-forward
// edge cases; the refusals (period, accounts, page, template files) before anything is
// printed; the legal book's carried totals read back from its PDF.

#include "EmpresaDeTeste.h"

#include "common/Dinheiro.h"
#include "common/Erro.h"
#include "company/ClssCadEmpresa.h"
#include "reports/DMRelatorios.h"
#include "reports/DadosDoExtrato.h"
#include "reports/ExecucaoDoRelatorio.h"
#include "reports/FuncoesDoRelatorio.h"
#include "reports/engine/Relatorio.h"
#include "sessao/SessaoAtual.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Day and month need two digits. Text in another form gives an invalid QDate without an error.
QDate D(const char* texto) {
    return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy"));
}

// One entry of the fixture.
struct TLanc {
    const char* conta;
    const char* data;
    // Positive amounts are receipts and negative ones payments; the report splits them into
    // VlrEntrada and VlrSaida.
    double valor;
    const char* historico;
    const char* tipo;
    const char* depto;
    const char* conciliado; // "S" with the reconciliation date = data + 1
    const char* liberacao;  // empty: same as data
    // The report prints this after the history text, separated by a space.
    const char* nominal;
};

// Accounts play different parts for March 2026. BB carries 1000.00 - 300.00 = 700.00 forward and
// has an April entry outside the period. CX has entries but no earlier balance. PP has only an
// earlier balance of 75.00. ZZ nets to zero before March and so is not listed. The order matters
// too, since it becomes IDMOVTO and decides the sequence within a day. Changing a row means
// reworking the expected lists and balances below.
const TLanc kLancamentos[] = {
    {"BB", "15/02/2026", 1000.00, "VENDA A VISTA", "01.01", "1", "S", "", ""},
    {"BB", "20/02/2026", -300.00, "ALUGUEL FEVEREIRO", "02.01", "2", "", "", "IMOBILIARIA SOL"},
    {"BB", "02/03/2026", -80.25, "ENERGIA ELETRICA", "02.02", "1", "", "", "COPEL"},
    {"BB", "02/03/2026", 250.50, "VENDA BALCAO", "01.01", "1", "S", "", ""},
    {"BB", "02/03/2026", 19.75, "VENDA PIX", "01.01", "2", "S", "", "JOAO DA SILVA"},
    {"BB", "10/03/2026", 500.00, "DEPOSITO EM CHEQUE", "01.01", "1", "", "05/04/2026", ""},
    {"BB", "31/03/2026", -120.00, "PAGAMENTO DE LUZ", "02.02", "2", "S", "", "COPEL"},
    {"BB", "05/04/2026", 999.00, "VENDA ABRIL", "01.01", "1", "", "", ""},
    {"CX", "05/03/2026", 40.00, "VENDA DE SUCATA", "01.01", "1", "", "", ""},
    {"CX", "06/03/2026", -15.30, "CAFE E ACUCAR", "02.01", "2", "", "", "MERCADO"},
    {"PP", "10/01/2026", 75.00, "SALDO INICIAL", "01.01", "1", "S", "", ""},
    {"ZZ", "10/01/2026", 50.00, "ENTRADA", "01.01", "1", "", "", ""},
    {"ZZ", "11/01/2026", -50.00, "SAIDA", "02.01", "1", "", "", ""},
};

// Extract options of one case.
struct TCaso {
    // The defaults describe the plain extract for March over a range that takes in the fixture's
    // accounts. Test rows copy a case and change just the options under test.
    QString contaInicial = QStringLiteral("A");
    QString contaFinal = QStringLiteral("ZZZ");
    // Left empty, the account range alone decides. When filled, it narrows the extract to the
    // named accounts.
    QStringList escolhidas;
    QDate de = D("01/03/2026"), ate = D("31/03/2026");
    // The MOVT1 column that places an entry in the period: DATA, LIBERACAO or CONCILIACA. The test
    // also pastes it into its own SQL, so it must be a real column name.
    QString coluna = QStringLiteral("DATA");
    QString historico, tipo, departamento;
    // "parte" searches inside the history and the payee, "normal" set to false asks for the
    // reconciliation extract, and "bloqueados" keeps deposits not yet released at the final date.
    bool parte = false, normal = true, naoConciliados = false, bloqueados = true, entradasPrimeiro = false;
};

} // namespace

// Lets TCaso travel through QVariant as a test data column. The macro has to stand at global
// scope, after the type and outside the unnamed namespace.
Q_DECLARE_METATYPE(TCaso)

class TstExtrato : public QObject {
    Q_OBJECT

    std::unique_ptr<EmpresaDeTeste::TAmbiente> mAmbiente;
    // One module serves the whole test object, so its parameters, data sets and data directory
    // persist from test to test. Preenche resets the parameters, and a test that changes the
    // directory must put it back.
    TDMRelatorios mModulo;

    // Valid between initTestCase, which creates the environment, and cleanupTestCase, which
    // releases it.
    TBancoDeDados& Banco() { return mAmbiente->dm->Banco; }

    // Carries a case over to the module's parameters. Clearing them first keeps a filter of the
    // preceding row from leaking into this one.
    void Preenche(const TCaso& c) {
        TmDadosParaRelatorio& p = mModulo.DadosParaRelatorio;
        TDMRelatorios::LimpaParametros(p);
        p.ContaInicial = c.contaInicial;
        p.ContaFinal = c.contaFinal;
        p.ContasEscolhidas = c.escolhidas;
        p.DataInicial = c.de;
        p.DataFinal = c.ate;
        p.ColunaData = c.coluna;
        p.Historico = c.historico;
        p.TipoLancamento = c.tipo;
        p.Departamento = c.departamento;
        p.ParteDoHistorico = c.parte;
        p.ExtratoNormal = c.normal;
        p.ApenasNaoConciliados = c.naoConciliados;
        p.ListaBloqueados = c.bloqueados;
        // Ordering by date is tied to the DATA column, which is why "entradas primeiro" has no
        // effect when the extract goes by LIBERACAO.
        p.OrdemPorData = c.coluna == QLatin1String("DATA");
        p.EntradasPrimeiro = c.entradasPrimeiro;
    }
    const TConjuntoDeDados& Cds(const QString& nome) { return *mModulo.Conjunto(nome).Dados; }
    // Sums straight from the database as the yardstick for the report's own figures, rounded to
    // cents because the fixture's amounts are bound as doubles. In SQL a sum over no rows is NULL,
    // not 0, as for CX before March.
    TDinheiro Soma(const QString& sql, const QVariantList& parametros) {
        return TDinheiro::DeVariant(Banco().Consulta(sql, parametros).Escalar()).Arredondado(2);
    }
    // Collects one column of a data set in row order, so comparing the list checks contents, count
    // and order at once.
    QStringList Coluna(const QString& conjunto, const QString& campo) {
        QStringList l;
        const TConjuntoDeDados& c = Cds(conjunto);
        for (int i = 0; i < c.QuantidadeDeLinhas(); ++i)
            l << c.Valor(i, campo).toString();
        return l;
    }

private slots:
    void initTestCase();
    void cleanupTestCase() { mAmbiente.reset(); }
    void contasESaldosConferemComMovt1_data();
    void contasESaldosConferemComMovt1();
    void lancamentosDoPeriodo_data();
    void lancamentosDoPeriodo();
    void colunasDoLancamento();
    void detalhesDosSaldosNaDataFinal();
    void recusasAntesDeImprimir_data();
    void recusasAntesDeImprimir();
    void livroCaixaLevaOsTotaisDeFolhaEmFolha();
};

// Builds the small company the tests share: session and company first, then emptied tables, then
// accounts, types, entries and details. The tests only read these rows; the cash book test adds an
// account of its own and removes it.
void TstExtrato::initTestCase() {
    // The report functions are registered before a template that calls them can be run.
    RegistraFuncoesExternas(RegistraFuncoesDoRelatorio);
    // A fixed working date keeps the results independent of the day the test runs.
    SessaoAtual().DataDeTrabalho = D("31/03/2026");
    mAmbiente = std::make_unique<EmpresaDeTeste::TAmbiente>();
    TClssCadEmpresa empresa = mAmbiente->Empresa(QStringLiteral("001"));
    QVERIFY(mAmbiente->dm->EscolheEmpresa(empresa));
    EmpresaAtual() = empresa;
    // The cases that filter by department depend on this company setting, so a changed fixture
    // company is noticed here rather than there.
    QVERIFY(EmpresaAtual().UsaDepartamentos);
    mModulo.DiretorioDeDados = QStringLiteral(TESORA_SOURCE_DIR "/data");
    TBancoDeDados& b = Banco();
    // Entries and details are deleted before the accounts and types they refer to. Afterwards the
    // tables hold nothing but this fixture, which the expected sums rely on.
    b.ExecutaComAutoCommit(QStringLiteral("DELETE FROM MOVT2"));
    b.ExecutaComAutoCommit(QStringLiteral("DELETE FROM MOVT1"));
    b.ExecutaComAutoCommit(QStringLiteral("DELETE FROM DETAL"));
    b.ExecutaComAutoCommit(QStringLiteral("DELETE FROM CONTAS"));
    b.ExecutaComAutoCommit(QStringLiteral("DELETE FROM TIPOS"));
    // The counter runs on from the accounts into the types, so the accounts get 1 to 4 and the
    // types 5 to 9.
    int id = 0;
    // AGENCIA runs against the account names: BB gets "04", CX "03", PP "02" and ZZ "01". Order by
    // agency is therefore visibly different from order by name. A braced list is evaluated from
    // left to right, so 5 - id already sees the incremented id.
    for (const char* conta : {"BB", "CX", "PP", "ZZ"})
        b.ExecutaComAutoCommit(
            QStringLiteral(
                "INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, AGENCIA, BANCO) VALUES (?, ?, ?, ?, ?)"),
            {++id, QString::fromLatin1(conta), QStringLiteral("Conta ") + QString::fromLatin1(conta),
             QStringLiteral("0%1").arg(5 - id), QStringLiteral("001")});
    // Codes ending in a dot are the group headings; entries use the detailed codes below them.
    for (const auto& [codigo, descricao] :
         {std::pair{"01.", "RECEITAS"}, std::pair{"01.01", "Vendas"}, std::pair{"02.", "DESPESAS"},
          std::pair{"02.01", "Aluguel"}, std::pair{"02.02", "Energia"}})
        b.ExecutaComAutoCommit(
            QStringLiteral("INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO) VALUES (?, ?, ?)"),
            {++id, QString::fromLatin1(codigo), QString::fromLatin1(descricao)});
    int movto = 0;
    for (const TLanc& l : kLancamentos) {
        const QDate data = D(l.data);
        const bool conciliado = QLatin1String(l.conciliado) == QLatin1String("S");
        // An empty release date falls back to the entry's date. CONCILIACA stays NULL for
        // unreconciled entries and is otherwise one day later, so the payment of 31/03 is
        // reconciled on 01/04, outside March.
        b.ExecutaComAutoCommit(
            QStringLiteral("INSERT INTO MOVT1 (IDMOVTO, CONTA, DATA, HISTORICO, NOMINAL, VALOR, TIPOLANC, "
                           "DEPARTAMEN, LIBERACAO, CONCILIADO, CONCILIACA, DIGITACAO) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {++movto, QString::fromLatin1(l.conta), data, QString::fromLatin1(l.historico),
             QString::fromLatin1(l.nominal), l.valor, QString::fromLatin1(l.tipo),
             QString::fromLatin1(l.depto), *l.liberacao ? D(l.liberacao) : data,
             conciliado ? QStringLiteral("S") : QStringLiteral("N"),
             conciliado ? QVariant(data.addDays(1)) : QVariant(), QDateTime(data, QTime(9, 0))});
    }
    // The three details differ from one another in date or account, so that
    // detalhesDosSaldosNaDataFinal can tell whether both conditions are applied.
    b.ExecutaComAutoCommit(
        QStringLiteral("INSERT INTO DETAL (IDDETALHE, CONTA, DATA, DESCRICAO, VALOR) VALUES "
                       "(1, 'BB', '2026-03-31', 'CHEQUES A COMPENSAR', 500)"));
    b.ExecutaComAutoCommit(
        QStringLiteral("INSERT INTO DETAL (IDDETALHE, CONTA, DATA, DESCRICAO, VALOR) VALUES "
                       "(2, 'BB', '2026-03-30', 'DIA ANTERIOR', 1)"));
    b.ExecutaComAutoCommit(
        QStringLiteral("INSERT INTO DETAL (IDDETALHE, CONTA, DATA, DESCRICAO, VALOR) VALUES "
                       "(3, 'CX', '2026-03-31', 'DINHEIRO', 24.70)"));
}

void TstExtrato::contasESaldosConferemComMovt1_data() {
    QTest::addColumn<TCaso>("caso");
    QTest::addColumn<QStringList>("contas");
    TCaso mes;
    QTest::newRow("mês") << mes << QStringList{"PP", "CX", "BB"}; // ordered by agency
    // Starting on 01/01 brings ZZ's two January entries into the period, so the account is listed
    // although its balance is zero.
    TCaso ano = mes;
    ano.de = D("01/01/2026");
    ano.ate = D("31/12/2026");
    QTest::newRow("ano") << ano << QStringList{"ZZ", "PP", "CX", "BB"};
    // From the middle of a month: the balance takes that month's earlier entries too.
    TCaso meio = mes;
    // Before 06/03 BB stands at 700.00 - 80.25 + 250.50 + 19.75 = 890.00 and CX at 40.00.
    meio.de = D("06/03/2026");
    QTest::newRow("do meio do mês") << meio << QStringList{"PP", "CX", "BB"};
    // By reconciliation date BB brings 1000.00 forward and PP 75.00. CX and ZZ have no reconciled
    // entry and drop out.
    TCaso conciliacao = mes;
    conciliacao.normal = false;
    conciliacao.coluna = QStringLiteral("CONCILIACA");
    QTest::newRow("conciliação") << conciliacao << QStringList{"PP", "BB"};
    // Unreconciled entries have a NULL CONCILIACA, which no date comparison accepts. The balances
    // expected by the test's query thus stay at 1000.00 and 75.00 even without its condition on
    // CONCILIADO.
    TCaso naoConciliados = conciliacao;
    naoConciliados.naoConciliados = true;
    QTest::newRow("conciliação, só não conciliados") << naoConciliados << QStringList{"PP", "BB"};
    // The trailing space checks that the department is trimmed. Department 2 occurs in BB and CX,
    // so PP disappears.
    TCaso departamento = mes;
    departamento.departamento = QStringLiteral("2 ");
    QTest::newRow("departamento") << departamento << QStringList{"CX", "BB"};
    // Leading spaces must not shift the start of the range; CX to PP leaves out BB and ZZ.
    TCaso faixa = mes;
    faixa.contaInicial = QStringLiteral("  CX");
    faixa.contaFinal = QStringLiteral("PP");
    QTest::newRow("faixa") << faixa << QStringList{"PP", "CX"};
    // ZZ is chosen but has neither a balance nor entries in March, so being chosen does not by
    // itself list an account.
    TCaso escolhidas = mes;
    escolhidas.escolhidas = QStringList{"BB", "ZZ"};
    QTest::newRow("contas escolhidas") << escolhidas << QStringList{"BB"};
}

// Checks which accounts are listed and in what order, then recomputes each listed account's
// balance brought forward with a direct query on MOVT1.
void TstExtrato::contasESaldosConferemComMovt1() {
    QFETCH(TCaso, caso);
    QFETCH(QStringList, contas);
    Preenche(caso);
    DadosDoExtrato::PreparaExtrato(mModulo, Banco(), true);
    QCOMPARE(Coluna(TDMRelatorios::CDSAuxMovDiarioRelatorios2, QStringLiteral("CONTA")), contas);
    // The balance counts reconciled entries alone in the reconciliation extract, unless
    // unreconciled ones were asked for.
    const bool soConciliados = !caso.normal && !caso.naoConciliados;
    const QString depto = caso.departamento.trimmed();
    const TConjuntoDeDados& c = Cds(TDMRelatorios::CDSAuxMovDiarioRelatorios2);
    for (int i = 0; i < c.QuantidadeDeLinhas(); ++i) {
        const QString conta = c.Valor(i, QStringLiteral("CONTA")).toString();
        // One query covers the variants: a flag of 0 switches the CONCILIADO condition off, and an
        // empty department switches the other one off. The CAST gives the parameter a type, which
        // comparing a bare placeholder with '' would not. The column name is concatenated because
        // identifiers cannot be bound.
        const TDinheiro esperado =
            Soma(QStringLiteral("SELECT SUM(VALOR) FROM MOVT1 WHERE CONTA = ? AND ") + caso.coluna +
                     QStringLiteral(" < ? AND (? = 0 OR CONCILIADO = 'S') AND (CAST(? AS VARCHAR(5)) = '' OR "
                                    "DEPARTAMEN = ?)"),
                 {conta, caso.de, soConciliados ? 1 : 0, depto, depto});
        QCOMPARE(TDinheiro::DeVariant(c.Valor(i, QStringLiteral("SaldoAnt"))), esperado);
    }
}

void TstExtrato::lancamentosDoPeriodo_data() {
    QTest::addColumn<TCaso>("caso");
    QTest::addColumn<QStringList>("historicos"); // entries in order, account by account
    QTest::addColumn<QString>("saldoAntBB");     // "" when BB is not listed
    TCaso mes;
    // Entries go by date and then by IDMOVTO. The three of 02/03 therefore keep their fixture
    // order, with the payment first.
    QTest::newRow("mês, na ordem da data e do lançamento")
        << mes << QStringList{"ENERGIA ELETRICA", "VENDA BALCAO",    "VENDA PIX",    "DEPOSITO EM CHEQUE",
                              "PAGAMENTO DE LUZ", "VENDA DE SUCATA", "CAFE E ACUCAR"}
        << QStringLiteral("700,00");
    // Receipts move ahead of payments only within the same day: the two sales of 02/03 pass the
    // energy bill, while the deposit of 10/03 stays where it was.
    TCaso entradas = mes;
    entradas.entradasPrimeiro = true;
    QTest::newRow("entradas primeiro")
        << entradas
        << QStringList{"VENDA BALCAO",     "VENDA PIX",       "ENERGIA ELETRICA", "DEPOSITO EM CHEQUE",
                       "PAGAMENTO DE LUZ", "VENDA DE SUCATA", "CAFE E ACUCAR"}
        << QStringLiteral("700,00");
    // The deposit is released on 05/04 and so leaves March. The energy bill is back in first place
    // because receipts first does not apply here.
    TCaso liberacao = entradas;
    liberacao.coluna = QStringLiteral("LIBERACAO");
    QTest::newRow("entradas primeiro só vale na ordem da data")
        << liberacao << QStringList{"ENERGIA ELETRICA", "VENDA BALCAO",    "VENDA PIX",
                                    "PAGAMENTO DE LUZ", "VENDA DE SUCATA", "CAFE E ACUCAR"}
        << QStringLiteral("700,00");
    // The same deposit is dated in March but still blocked on 31/03, so this option removes it
    // although the extract goes by DATA.
    TCaso bloqueados = mes;
    bloqueados.bloqueados = false;
    QTest::newRow("sem depósitos bloqueados")
        << bloqueados << QStringList{"ENERGIA ELETRICA", "VENDA BALCAO",    "VENDA PIX",
                                     "PAGAMENTO DE LUZ", "VENDA DE SUCATA", "CAFE E ACUCAR"}
        << QStringLiteral("700,00");
    // The search text is trimmed and matched without regard to case. With such a filter the
    // balance brought forward would not belong to the entries shown, so it is zero.
    TCaso historico = mes;
    historico.historico = QStringLiteral(" venda ");
    QTest::newRow("histórico: saldo anterior zero")
        << historico << QStringList{"VENDA BALCAO", "VENDA PIX", "VENDA DE SUCATA"} << QStringLiteral("0,00");
    // "copel" occurs in NOMINAL and in no history text, so this row fails if the payee is not
    // searched.
    TCaso parte = mes;
    parte.historico = QStringLiteral("copel");
    parte.parte = true;
    QTest::newRow("parte do histórico e nominal")
        << parte << QStringList{"ENERGIA ELETRICA", "PAGAMENTO DE LUZ"} << QStringLiteral("0,00");
    // The group code "02" takes in the types 02.01 and 02.02.
    TCaso tipo = mes;
    tipo.tipo = QStringLiteral("02");
    QTest::newRow("tipo: saldo anterior zero")
        << tipo << QStringList{"ENERGIA ELETRICA", "PAGAMENTO DE LUZ", "CAFE E ACUCAR"}
        << QStringLiteral("0,00");
    // The sales of 02/03 were reconciled on 03/03, inside March. The payment of 31/03 was
    // reconciled on 01/04 and is left out.
    TCaso conciliacao = mes;
    conciliacao.normal = false;
    conciliacao.coluna = QStringLiteral("CONCILIACA");
    QTest::newRow("conciliação: só conciliados, saldo dos conciliados")
        << conciliacao << QStringList{"VENDA BALCAO", "VENDA PIX"} << QStringLiteral("1.000,00");
    // Here the extract goes by DATA, so the balance is that of reconciled and unreconciled entries
    // together: 1000.00 - 300.00.
    TCaso naoConciliados = mes;
    naoConciliados.normal = false;
    naoConciliados.naoConciliados = true;
    QTest::newRow("não conciliados: saldo de todos")
        << naoConciliados
        << QStringList{"ENERGIA ELETRICA", "DEPOSITO EM CHEQUE", "VENDA DE SUCATA", "CAFE E ACUCAR"}
        << QStringLiteral("700,00");
    // BB's one earlier entry in department 2 is the rent, hence a negative balance of 300.00.
    TCaso departamento = mes;
    departamento.departamento = QStringLiteral("2");
    QTest::newRow("departamento") << departamento
                                  << QStringList{"VENDA PIX", "PAGAMENTO DE LUZ", "CAFE E ACUCAR"}
                                  << QStringLiteral("-300,00");
}

// Compares the listed entries in order and BB's balance brought forward with the row's
// expectations, then checks the receipt and payment columns against MOVT1.
void TstExtrato::lancamentosDoPeriodo() {
    QFETCH(TCaso, caso);
    QFETCH(QStringList, historicos);
    QFETCH(QString, saldoAntBB);
    Preenche(caso);
    DadosDoExtrato::PreparaExtrato(mModulo, Banco(), true);
    QStringList semNominal;
    const TConjuntoDeDados& l = Cds(TDMRelatorios::CDSAuxMovDiarioRelatorios);
    for (int i = 0; i < l.QuantidadeDeLinhas(); ++i) {
        const QString h = l.Valor(i, QStringLiteral("Historico")).toString();
        const QString nominal = l.Valor(i, QStringLiteral("NOMINAL")).toString();
        // The Historico column is the entry's text, a space and the payee. Without a payee the
        // space remains, so "VENDA BALCAO " is cut back to "VENDA BALCAO" by removing one
        // character.
        QVERIFY2(h.endsWith(QLatin1Char(' ') + nominal), qPrintable(h));
        semNominal << h.left(h.size() - nominal.size() - 1);
    }
    QCOMPARE(semNominal, historicos);

    const TConjuntoDeDados& c = Cds(TDMRelatorios::CDSAuxMovDiarioRelatorios2);
    // Stays empty when BB is not among the accounts, which is what an empty saldoAntBB expects.
    QString saldo;
    for (int i = 0; i < c.QuantidadeDeLinhas(); ++i)
        if (c.Valor(i, QStringLiteral("CONTA")).toString() == QLatin1String("BB"))
            saldo = TDinheiro::DeVariant(c.Valor(i, QStringLiteral("SaldoAnt"))).Formatado(2);
    QCOMPARE(saldo, saldoAntBB);

    // Receipts and payments of each account add up to MOVT1's own sums of the entries listed.
    const QStringList ids = Coluna(TDMRelatorios::CDSAuxMovDiarioRelatorios, QStringLiteral("IDMOVTO"));
    // An empty list would build "IN ()", which is not valid SQL.
    if (ids.isEmpty())
        return;
    TDinheiro entradas, saidas;
    for (int i = 0; i < l.QuantidadeDeLinhas(); ++i) {
        entradas += TDinheiro::DeVariant(l.Valor(i, QStringLiteral("VlrEntrada")));
        saidas += TDinheiro::DeVariant(l.Valor(i, QStringLiteral("VlrSaida")));
        // VlrEntrada and VlrSaida are both unsigned sides of VALOR: the energy bill has 0 and
        // 80.25, and 0 - 80.25 gives back -80.25.
        QCOMPARE(TDinheiro::DeVariant(l.Valor(i, QStringLiteral("VlrEntrada"))) -
                     TDinheiro::DeVariant(l.Valor(i, QStringLiteral("VlrSaida"))),
                 TDinheiro::DeVariant(l.Valor(i, QStringLiteral("VALOR"))));
    }
    const QString lista = ids.join(QLatin1Char(','));
    QCOMPARE(entradas, Soma(QStringLiteral("SELECT SUM(VALOR) FROM MOVT1 WHERE VALOR >= 0 AND IDMOVTO IN (") +
                                lista + QLatin1Char(')'),
                            {}));
    // Payments are stored as negative amounts, so the sum is negated to match the positive
    // VlrSaida.
    QCOMPARE(saidas, Soma(QStringLiteral("SELECT -SUM(VALOR) FROM MOVT1 WHERE VALOR < 0 AND IDMOVTO IN (") +
                              lista + QLatin1Char(')'),
                          {}));
}

// Examines the first row, BB's energy bill of 02/03/2026, column by column, since templates group
// and print by these names.
void TstExtrato::colunasDoLancamento() {
    TCaso mes;
    Preenche(mes);
    DadosDoExtrato::PreparaExtrato(mModulo, Banco(), true);
    const QVariantMap l = Cds(TDMRelatorios::CDSAuxMovDiarioRelatorios).Linha(0);
    QCOMPARE(l.value(QStringLiteral("MVCONTA")).toString(), QStringLiteral("BB"));
    QCOMPARE(l.value(QStringLiteral("Conta")).toString(), QStringLiteral("BB"));
    // The month is not zero-padded but filled to two characters with a space: account BB, year
    // 2026, month "3 ".
    QCOMPARE(l.value(QStringLiteral("ContaeMes")).toString(), QStringLiteral("BB20263 "));
    QCOMPARE(l.value(QStringLiteral("ContaeDia")).toString(), QStringLiteral("BB02/03/2026"));
    QCOMPARE(l.value(QStringLiteral("Historico")).toString(), QStringLiteral("ENERGIA ELETRICA COPEL"));
    QCOMPARE(l.value(QStringLiteral("DescricaoTipo")).toString(), QStringLiteral("Energia"));
    // The payment's key is a 2 followed by its type code 02.02.
    QCOMPARE(l.value(QStringLiteral("DebCred")).toString(), QStringLiteral("202.02"));
    QCOMPARE(l.value(QStringLiteral("VlrEntrada")).toDouble(), 0.0);
    QCOMPARE(l.value(QStringLiteral("VlrSaida")).toDouble(), 80.25);
    // The running balance starts from zero, without the 700.00 brought forward; adding that is
    // left to whoever uses the column.
    QCOMPARE(l.value(QStringLiteral("mSaldo")).toDouble(), -80.25);
    // The entries follow the account the template is on.
    const TConjuntoDoRelatorio& contas = mModulo.Conjunto(TDMRelatorios::CDSAuxMovDiarioRelatorios2);
    QVERIFY(contas.Ligacao);
    QCOMPARE(contas.Ligacao->Detalhe, TDMRelatorios::CDSAuxMovDiarioRelatorios);
    // RetiraFiltros must undo the link between accounts and entries that PreparaExtrato set up, so
    // the data sets can be read independently again.
    mModulo.RetiraFiltros();
    QVERIFY(!mModulo.Conjunto(TDMRelatorios::CDSAuxMovDiarioRelatorios2).Ligacao);
}

// Of the three details, only the one that is both BB's and dated 31/03 may appear: one other is a
// day early and the other belongs to CX.
void TstExtrato::detalhesDosSaldosNaDataFinal() {
    TCaso c;
    c.contaInicial = QStringLiteral("BB");
    c.contaFinal = QStringLiteral("BB");
    Preenche(c);
    DadosDoExtrato::PreparaExtrato(mModulo, Banco(), true);
    QCOMPARE(Coluna(TDMRelatorios::CDSAuxMovDiarioRelatorios3, QStringLiteral("DESCRICAO")),
             QStringList{QStringLiteral("CHEQUES A COMPENSAR")});
}

// Each row changes one thing that must be refused, with the message expected. Where the message
// holds %1, the test puts in the path of its temporary folder, which is not known yet here.
void TstExtrato::recusasAntesDeImprimir_data() {
    QTest::addColumn<TCaso>("caso");
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<int>("pagina");
    QTest::addColumn<QString>("mensagem");
    TCaso invertido;
    invertido.de = D("31/03/2026");
    invertido.ate = D("01/03/2026");
    QTest::newRow("fim antes do início")
        << invertido << QStringLiteral("Extratos - Normal") << 1
        << QStringLiteral("Erro: a data final do período não pode ser anterior à data inicial!");
    TCaso vazio;
    vazio.contaInicial = QStringLiteral("QQ");
    vazio.contaFinal = QStringLiteral("QZ");
    QTest::newRow("faixa sem conta") << vazio << QStringLiteral("Extratos - Normal") << 1
                                     << QStringLiteral("Erro: nenhuma conta cadastrada entre QQ e QZ!");
    TCaso normal;
    // 0 and 100000 lie just outside the accepted range of 1 to 99999 on either side.
    QTest::newRow("página zero") << normal << QStringLiteral("Extratos - Normal") << 0
                                 << QStringLiteral(
                                        "Erro: o Nº da Página Inicial deve estar entre 1 e 99999!");
    QTest::newRow("página demais") << normal << QStringLiteral("Extratos - Normal") << 100000
                                   << QStringLiteral(
                                          "Erro: o Nº da Página Inicial deve estar entre 1 e 99999!");
    QTest::newRow("modelo ausente") << normal << QStringLiteral("Extratos - Inexistente") << 1
                                    << QStringLiteral(
                                           "Erro: modelo de relatório não encontrado: %1/Relatorios/"
                                           "Extratos - Inexistente.REL");
    QTest::newRow("modelo quebrado") << normal << QStringLiteral("Extratos - Quebrado") << 1
                                     << QStringLiteral("Erro: o arquivo não é um modelo de relatório válido: "
                                                       "%1/Relatorios/Extratos - Quebrado.REL");
    // This template is well formed and loads, so the refusal comes from comparing the data set it
    // names with those the extract fills.
    QTest::newRow("conjunto que o extrato não preenche")
        << normal << QStringLiteral("Extratos - Alheio") << 1
        << QStringLiteral("Erro: o modelo %1/Relatorios/Extratos - Alheio.REL usa o conjunto de dados "
                          "\"CDSAuxRelatoriosPrinc1\", que este relatório não preenche.");
}

// Runs the extract in a temporary data directory holding a good, a truncated and an unsuitable
// template, and expects a TErro before the module's data is touched.
void TstExtrato::recusasAntesDeImprimir() {
    QFETCH(TCaso, caso);
    QFETCH(QString, modelo);
    QFETCH(int, pagina);
    QFETCH(QString, mensagem);
    QTemporaryDir pasta;
    QDir(pasta.path()).mkpath(QStringLiteral("Relatorios"));
    // The trailing slash is kept because the file names are appended directly to this string.
    const QString relatorios = QDir(pasta.path()).filePath(QStringLiteral("Relatorios/"));
    // With the real template in place, the rows on period, accounts and page number cannot be
    // refused merely for a missing file.
    QFile::copy(QStringLiteral(TESORA_SOURCE_DIR "/data/Relatorios/Extratos - Normal.REL"),
                relatorios + QStringLiteral("Extratos - Normal.REL"));
    QFile quebrado(relatorios + QStringLiteral("Extratos - Quebrado.REL"));
    QVERIFY(quebrado.open(QIODevice::WriteOnly));
    // The XML breaks off inside a tag, so it cannot be parsed.
    quebrado.write("<Relatorio versao=\"1\"><DadosMestre Nome=\"A\" Altura=\"5\"><Texto");
    quebrado.close();
    QFile alheio(relatorios + QStringLiteral("Extratos - Alheio.REL"));
    QVERIFY(alheio.open(QIODevice::WriteOnly));
    alheio.write("<Relatorio versao=\"1\"><DadosMestre Nome=\"A\" Altura=\"5\" "
                 "ConjuntoDeDados=\"CDSAuxRelatoriosPrinc1\"/></Relatorio>");
    alheio.close();

    // A previous run's data stays as it was: nothing is rebuilt on a refusal.
    TCaso anterior;
    Preenche(anterior);
    DadosDoExtrato::PreparaExtrato(mModulo, Banco(), true);
    const QStringList antes = Coluna(TDMRelatorios::CDSAuxMovDiarioRelatorios, QStringLiteral("IDMOVTO"));

    // The module looks for templates below this directory. It is pointed back at the real data
    // before the first comparison, because a failing QCOMPARE returns at once and later tests
    // share the module.
    mModulo.DiretorioDeDados = pasta.path();
    Preenche(caso);
    ExecucaoDoRelatorio::TPedidoDoExtrato pedido;
    pedido.modelo = modelo;
    pedido.paginaInicial = pagina;
    QString erro;
    // If nothing is thrown, the message stays empty and the comparison below fails, so an accepted
    // request is caught as well.
    try {
        ExecucaoDoRelatorio::ExecutaExtrato(mModulo, Banco(), pedido);
    } catch (const TErro& e) {
        erro = e.Mensagem();
    }
    mModulo.DiretorioDeDados = QStringLiteral(TESORA_SOURCE_DIR "/data");
    // Only the first line is compared, as details may follow it. arg() is called just for messages
    // with a placeholder, since Qt warns when there is none to replace.
    QCOMPARE(erro.section(QLatin1Char('\n'), 0, 0),
             mensagem.contains(QLatin1String("%1")) ? mensagem.arg(pasta.path()) : mensagem);
    QCOMPARE(Coluna(TDMRelatorios::CDSAuxMovDiarioRelatorios, QStringLiteral("IDMOVTO")), antes);
}

// Follows the printed cash book folio by folio. The total carried out at the foot must equal the
// running balance and return at the head of the next folio, and the final balance must equal a sum
// kept apart from the report.
void TstExtrato::livroCaixaLevaOsTotaisDeFolhaEmFolha() {
    // Enough entries for several folios: 160 entries during April 2026.
    TBancoDeDados& b = Banco();
    b.ExecutaComAutoCommit(
        QStringLiteral("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, AGENCIA, BANCO) VALUES "
                       "(90, 'LV', 'Livro', '9999', '237')"));
    // The opening entry is dated 31/03, the day before the period, so it reaches the book as
    // balance brought forward and not as a line.
    TDinheiro saldo = TDinheiro::DeDouble(123.45); // brought forward
    b.ExecutaComAutoCommit(
        QStringLiteral("INSERT INTO MOVT1 (IDMOVTO, CONTA, DATA, HISTORICO, VALOR, TIPOLANC, DEPARTAMEN, "
                       "LIBERACAO, CONCILIADO) VALUES (900, 'LV', '2026-03-31', 'ABERTURA', 123.45, '01.01', "
                       "'1', '2026-03-31', 'N')"));
    // Every third amount is a payment: entry 1 is 7.31, entry 3 is -21.93. The day offset i % 30
    // runs from 0 to 29 and stays within April. Entry 30 falls back on 01/04, so the printed order
    // differs from the order of insertion.
    for (int i = 1; i <= 160; ++i) {
        const double valor = (i % 3 == 0 ? -1 : 1) * (i * 7.31);
        saldo += TDinheiro::DeDouble(valor);
        const QDate dia = D("01/04/2026").addDays(i % 30);
        b.ExecutaComAutoCommit(
            QStringLiteral("INSERT INTO MOVT1 (IDMOVTO, CONTA, DATA, HISTORICO, VALOR, TIPOLANC, DEPARTAMEN, "
                           "LIBERACAO, CONCILIADO) VALUES (?, 'LV', ?, ?, ?, '01.01', '1', ?, 'N')"),
            {900 + i, dia, QStringLiteral("LANCAMENTO %1").arg(i), valor, dia});
    }
    TCaso c;
    c.contaInicial = QStringLiteral("LV");
    c.contaFinal = QStringLiteral("LV");
    c.de = D("01/04/2026");
    c.ate = D("30/04/2026");
    Preenche(c);
    ExecucaoDoRelatorio::TPedidoDoExtrato pedido;
    pedido.modelo = QStringLiteral("Extratos - Livro Caixa");
    // Starting at 7 shows that the folio number comes from the request and not from the page's
    // position in the PDF.
    pedido.paginaInicial = 7;
    auto relatorio = ExecucaoDoRelatorio::ExecutaExtrato(mModulo, b, pedido);
    QVERIFY2(relatorio->Problemas().isEmpty(), qPrintable(relatorio->TextosDosProblemas().join('\n')));
    QTemporaryDir pasta;
    const QString pdf = QDir(pasta.path()).filePath(QStringLiteral("livro.pdf"));
    QVERIFY(relatorio->GeraPdf(pdf));

    QProcess pdftotext;
    // -layout keeps a printed row on one text line, so the balance can be read at the line's end.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(60000));
    // pdftotext closes each page with a form feed; skipping empty parts drops the piece after the
    // last one.
    const QStringList paginas =
        QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // Three pages give at least one folio in the middle, which has both a total brought in and a
    // total carried out.
    QVERIFY(paginas.size() >= 3);
    static const QRegularExpression folha(QStringLiteral("Folha (\\d+) de (\\d+)"));
    // Takes the last amount on a line in Brazilian notation, such as -1.234,56.
    static const QRegularExpression valorNoFim(QStringLiteral("(-?[\\d.]+,\\d\\d)\\s*$"));
    static const QRegularExpression lancamento(QStringLiteral("LANCAMENTO \\d+"));
    // Text that is not an amount becomes -999999, a value none of the totals here reaches, so the
    // comparison fails instead of passing on a zero.
    const auto numero = [](const QString& t) {
        bool ok = false;
        const TDinheiro d = TDinheiro::DeTexto(QString(t).remove(QLatin1Char(' ')), &ok);
        return ok ? d : TDinheiro::DeDouble(-999999);
    };
    TDinheiro corrido = TDinheiro::DeDouble(123.45);
    TDinheiro transportado;
    int totalDeFolhas = 0;
    int linhas = 0;
    for (int p = 0; p < paginas.size(); ++p) {
        const QStringList texto = paginas.at(p).split(QLatin1Char('\n'));
        const QRegularExpressionMatch f = folha.match(paginas.at(p));
        QVERIFY(f.hasMatch());
        QCOMPARE(f.captured(1).toInt(), 7 + p);
        totalDeFolhas = f.captured(2).toInt();
        bool temTransporte = false, temATransportar = false;
        for (const QString& linha : texto) {
            const QRegularExpressionMatch v = valorNoFim.match(linha);
            // The match is case-sensitive, so "A transportar" does not fall into this branch.
            if (linha.contains(QLatin1String("Transporte"))) {
                QVERIFY(v.hasMatch());
                QCOMPARE(numero(v.captured(1)), transportado);
                temTransporte = true;
            } else if (linha.contains(QLatin1String("A transportar"))) {
                QVERIFY(v.hasMatch());
                QCOMPARE(numero(v.captured(1)), corrido);
                // Kept until the next page, whose "Transporte" line must repeat it.
                transportado = corrido;
                temATransportar = true;
            } else if (lancamento.match(linha).hasMatch()) {
                QVERIFY2(v.hasMatch(), qPrintable(linha));
                ++linhas;
                // The running balance printed is the sum of what was printed so far.
                const QString saldoImpresso = v.captured(1);
                TDinheiro valor;
                const TConjuntoDeDados& l = Cds(TDMRelatorios::CDSAuxMovDiarioRelatorios);
                // The amount comes from the data set at the position of the printed line, so a
                // line missing, repeated or out of order makes the balances diverge.
                valor = TDinheiro::DeVariant(l.Valor(linhas - 1, QStringLiteral("VALOR")));
                corrido += valor;
                QCOMPARE(numero(saldoImpresso), corrido);
            }
        }
        // The first folio has nothing to bring in and the last has nothing to carry out.
        QCOMPARE(temTransporte, p > 0);
        QCOMPARE(temATransportar, p + 1 < paginas.size());
    }
    QCOMPARE(linhas, 160);
    // The "de" number is the last folio, not the count of pages: four pages starting at 7 end at
    // 10.
    QCOMPARE(totalDeFolhas, 7 + int(paginas.size()) - 1);
    QCOMPARE(corrido, saldo);
    // Removes this test's account and entries so that the company holds the shared fixture alone
    // again.
    b.ExecutaComAutoCommit(QStringLiteral("DELETE FROM MOVT1 WHERE CONTA = 'LV'"));
    b.ExecutaComAutoCommit(QStringLiteral("DELETE FROM CONTAS WHERE CONTA = 'LV'"));
}

QTEST_MAIN(TstExtrato)
#include "tst_extrato.moc"

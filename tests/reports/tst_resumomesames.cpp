// The month-by-month summaries: the summary by type compared, month by month, with
// sums written independently over the type lines (periods longer than a year, type
// ranges, revenue and expense only, departments, chosen accounts); the rules pinned by
// hand (types neither revenue nor expense, movement that cancels out, inactive
// accounts, split entries, group headings, orders); the monthly rows and the entries of
// a type or group; and the printed screen driven as a user does: preview, the
// "Interativo" grid with red negative footers, the entries of a clicked row, and the
// HTML, spreadsheet XML, CSV and .xlsx files reopened and compared with the grid.

#include "EmpresaDeTeste.h"
#include "InteracaoRoteirizada.h"

#include "common/Dinheiro.h"
#include "company/ClssCadEmpresa.h"
#include "company/DMDaEmpresa.h"
#include "reports/DMRelatorios.h"
#include "reports/DadosDosResumos.h"
#include "reports/ExecucaoDoRelatorio.h"
#include "reports/FuncoesDoRelatorio.h"
#include "reports/engine/Relatorio.h"
#include "reports/screens/CamposDoResumoMesAMes.h"
#include "reports/screens/ListagemResumoMesAMes.h"
#include "reports/screens/PainelDoResumo.h"
#include "reports/screens/ResumoMesAMesInterativo.h"
#include "sessao/SessaoAtual.h"
#include "system/DMPrincipal.h"
#include "ui/GradeAgrupavel.h"
#include "ui/ItensDoMenu.h"
#include "ui/RodapeDaGrade.h"

#include <QBarSeries>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QXmlStreamReader>
#include <QtTest>

namespace {

// Parses a day/month/year text. A text that doesn't match gives a null QDate rather than an error,
// so a mistyped date in the fixture would reach the database or the parameters unnoticed.
QDate D(const char* texto) {
    return QDate::fromString(QString::fromLatin1(texto), QStringLiteral("dd/MM/yyyy"));
}

// One entry: its type lines are "tipo:valor" pairs (one line unless split).
struct TLanc {
    // Code of an account inserted by initTestCase: BB and CX count in the summaries, IN is the
    // inactive one.
    const char* conta;
    const char* data;
    // Written both to the entry in MOVT1 and to its lines in MOVT2, so a department condition
    // gives the same answer on either table.
    const char* depto;
    // The entry lists show this text followed by the NOMINAL column, which initTestCase fills with
    // FULANO; hence "ALUGUEL JANEIRO FULANO" in the expectations.
    const char* historico;
    // Must hold at least one pair. With one, its type also goes to the MOVT1 row; with more, MOVT1
    // gets "--.--" and the real types exist just in MOVT2. The MOVT1 value is the sum of the
    // pairs: 60 + 40 = 100 for VENDA DIVIDIDA.
    QList<QPair<const char*, double>> linhas;
};

// The position gives the IDMOVTO, counted from 1. trocaDoTipoPeloInterativo reads entries 2 and 13
// (the rents of January and December) by number, so add new entries at the end. Nearly every
// expected total below is a sum over this table, so a new line inside the first quarter of 2026
// changes many of them.
const TLanc kLancamentos[] = {
    {"BB", "15/01/2026", "1", "VENDA JANEIRO", {{"01.01", 1000.00}}},
    {"BB", "20/01/2026", "2", "ALUGUEL JANEIRO", {{"02.01", -800.00}}},
    {"CX", "10/02/2026", "1", "VENDA FEVEREIRO", {{"01.01", 250.50}}},
    {"CX", "11/02/2026", "1", "SERVICO", {{"01.02", 99.90}}},
    {"BB", "05/03/2026", "2", "TRANSFERENCIA SAIDA", {{"03.01", -300.00}}},
    {"BB", "06/03/2026", "1", "TRANSFERENCIA ENTRADA", {{"03.01", 120.00}}},
    {"BB", "07/03/2026", "1", "ESTORNO A", {{"04.01", 100.00}}},
    {"BB", "08/03/2026", "1", "ESTORNO B", {{"04.01", -100.00}}},
    {"BB", "09/03/2026", "1", "VENDA DIVIDIDA", {{"01.01", 60.00}, {"01.02", 40.00}}},
    {"BB", "10/03/2026", "1", "RECEITA NO GRUPO", {{"01.", 5.00}}},
    {"IN", "12/03/2026", "1", "CONTA INATIVA", {{"01.01", 7777.00}}},
    {"BB", "20/03/2025", "1", "VENDA ANO ANTERIOR", {{"01.01", 10.00}}},
    {"CX", "25/12/2025", "2", "ALUGUEL DEZEMBRO", {{"02.01", -700.00}}},
    {"BB", "01/04/2026", "1", "VENDA DEPOIS", {{"01.01", 1.00}}},
};

// One set of report parameters. The defaults select the first quarter of 2026 with no type range,
// department or chosen accounts, so a test states only what differs. Preenche copies it into the
// module's parameters.
struct TCaso {
    QString inicio = QStringLiteral("01/01/2026"), fim = QStringLiteral("31/03/2026");
    // Left empty, the three mean no restriction, as the default case and its full list of types
    // show.
    QString tipoInicial, tipoFinal, depto;
    QStringList escolhidas;
    bool soReceitasDespesas = false;
};

} // namespace

// Needed for addColumn and QFETCH to carry a TCaso. It specialises a Qt template, so it has to
// stand at global scope, outside the unnamed namespace, and before the first use.
Q_DECLARE_METATYPE(TCaso)

class TstResumoMesAMes : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    // Shared by the tests that prepare the data without a screen. Its parameters and datasets keep
    // the values of the previous test, which is why these tests call Preenche first and read the
    // datasets only after preparing them.
    TDMRelatorios mModulo;
    // Text dumps of the previewed reports, oldest first. The viewer installed by initTestCase
    // appends to it and init empties it, so its size tells how many previews the current test
    // caused.
    QStringList mVistos;

    // The chosen company's database; it is used only after initTestCase has called EscolheEmpresa.
    TBancoDeDados& Banco() { return DMDaEmpresa().Banco; }
    void Preenche(const TCaso& c) {
        TmDadosParaRelatorio& p = mModulo.DadosParaRelatorio;
        // Clears first, so that a type range or department left by an earlier case can't narrow
        // this one.
        TDMRelatorios::LimpaParametros(p);
        // A to ZZ encloses the three account codes BB, CX and IN, so the inactive account is left
        // out by its flag and not by the range.
        p.ContaInicial = QStringLiteral("A");
        p.ContaFinal = QStringLiteral("ZZ");
        p.ContasEscolhidas = c.escolhidas;
        p.DataInicial = D(qPrintable(c.inicio));
        p.DataFinal = D(qPrintable(c.fim));
        p.TipoInicial = c.tipoInicial;
        p.TipoFinal = c.tipoFinal;
        p.Departamento = c.depto;
        p.SoReceitasDespesas = c.soReceitasDespesas;
        // Order by type code, on which the expected lists rely. A test that wants another order
        // must set it after this call, as ordemDeValor does.
        p.Ordem = QStringLiteral("TIPOLANCAME");
    }
    // Returns a reference into the module, not a copy: preparing the same dataset again changes
    // what the caller sees. The name must be one the module knows, since the pointer is
    // dereferenced unchecked.
    const TConjuntoDeDados& Cds(const QString& nome) { return *mModulo.Conjunto(nome).Dados; }
    // Keeps the row order and repeated values, so comparing the list checks which rows came, how
    // many and in what order.
    QStringList Coluna(const TConjuntoDeDados& c, const QString& campo) {
        QStringList l;
        for (int i = 0; i < c.QuantidadeDeLinhas(); ++i)
            l << c.Valor(i, campo).toString();
        return l;
    }
    // Text with two decimals, a comma and thousands dots, such as "1.320,50". Comparing texts
    // avoids comparing floating-point numbers.
    static QString Dinheiro(const QVariant& v) { return TDinheiro::DeVariant(v).Formatado(2); }
    static void Digita(QWidget* campo, const QString& texto) {
        // Selecting first makes the new text replace the old one. In a date field the typing
        // starts at the day and Qt moves on to month and year as each section fills, so "31032026"
        // goes in without separators. In other fields Ctrl+A selects the whole content.
        campo->setFocus();
        if (auto* data = qobject_cast<QDateEdit*>(campo))
            data->setSelectedSection(QDateTimeEdit::DaySection);
        else
            QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(campo, texto);
        // Return ends the edit, so that what the screen does with a finished value runs before the
        // next step. In trocaDoTipoPeloInterativo it is also what submits the new type.
        QTest::keyClick(campo, Qt::Key_Return);
    }
    // The printed screen with the "Interativo" grid filled for the first quarter.
    std::unique_ptr<TListagemResumoMesAMes> TelaInterativa(const QString& id) {
        auto tela = std::make_unique<TListagemResumoMesAMes>(*ItemDoMenu(id));
        tela->show();
        // The result is only stored because QVERIFY expands to a plain return, which doesn't
        // compile in a function that returns a value.
        [[maybe_unused]] const bool ok = QTest::qWaitForWindowExposed(tela.get());
        Digita(tela->mCampos->mDataFinal, QStringLiteral("31032026"));
        tela->mInterativo->setFocus();
        // Space toggles the box, so this relies on it being unchecked when the screen opens. It
        // has to happen before OK, which then fills the grid instead of previewing.
        QTest::keyClick(tela->mInterativo, Qt::Key_Space);
        QTest::mouseClick(tela->mBotaoOk, Qt::LeftButton);
        return tela;
    }
    // Texts of the grid as shown, header first, then the footer totals.
    static QList<QStringList> TextosDaGrade(TPainelDoResumo* dados) {
        // The result has rowCount() + 2 rows of columnCount() texts each: header, data, totals.
        // The exported files are expected to have this same shape.
        QList<QStringList> linhas;
        const TModeloDoConjunto* m = dados->mModelo;
        QStringList cabecalho;
        for (int c = 0; c < m->columnCount(); ++c)
            cabecalho << m->headerData(c, Qt::Horizontal).toString();
        linhas << cabecalho;
        for (int l = 0; l < m->rowCount(); ++l) {
            QStringList linha;
            for (int c = 0; c < m->columnCount(); ++c)
                linha << m->index(l, c).data().toString();
            linhas << linha;
        }
        // The first column holds the caption, so the loop starts at 1. A money column takes its
        // footer, found under "Total" plus the field name (Janeiro gives TotalJaneiro); other
        // columns get an empty text to keep the positions aligned.
        QStringList totais{QStringLiteral("Total Geral:")};
        for (int c = 1; c < m->columnCount(); ++c)
            totais << (m->Colunas().at(c).dinheiro
                           ? dados->mGrade->Rodape()->Texto(QStringLiteral("Total") + m->Colunas().at(c).campo)
                           : QString());
        linhas << totais;
        return linhas;
    }

private slots:
    // Builds the system, the company and the entries once for the whole run. The tests share that
    // data and Qt Test runs them in the order declared here, so one that writes to the tables
    // affects those after it.
    void initTestCase();
    // Runs before each test function and before each of its data rows, not just once per function.
    void init() { mVistos.clear(); }
    void mesesConferemComSomasDiretas_data();
    void mesesConferemComSomasDiretas();
    void regrasDasLinhas();
    void ordemDeValor();
    void linhasMensaisELancamentosDoTipo();
    void recusas_data();
    void recusas();
    void telaImprimeAsDuasFormas_data();
    void telaImprimeAsDuasFormas();
    void interativoTotaisVermelhosELancamentos();
    void arquivosGravadosConferemComAGrade_data();
    void arquivosGravadosConferemComAGrade();
    void gravacaoRecusada();
    void comparacaoComAnoAnterior();
    void interativoGraficosELancamentosDoGrupo();
    // Changes the stored types: keep it last.
    void trocaDoTipoPeloInterativo();
};

void TstResumoMesAMes::initTestCase() {
    RegistraFuncoesExternas(RegistraFuncoesDoRelatorio);
    // A fixed work date keeps the session independent of the day the tests run;
    // telaImprimeAsDuasFormas expects the period 01/01/2026 to 31/03/2026 in a newly opened
    // screen.
    SessaoAtual().DataDeTrabalho = D("31/03/2026");
    EmpresaDeTeste::CriaSistemaComEmpresas(mDir.path());
    const QDir origem(QStringLiteral(TESORA_SOURCE_DIR "/data/Relatorios"));
    // QFile::copy creates no folders and doesn't overwrite, so Relatorios must already exist under
    // the temporary directory, which is why the system is created first.
    for (const QString& m : origem.entryList({QStringLiteral("*.REL")}, QDir::Files))
        QVERIFY(QFile::copy(origem.filePath(m), QDir(mDir.path()).filePath(QStringLiteral("Relatorios/") + m)));
    DMPrincipal().LeLinhaDeComando({mDir.path()}, QDir::currentPath());
    DMPrincipal().ConectaSistema();
    // The company is looked up by code because its id is assigned when the system is created. Row
    // 0 is read without a test, so company 001 must exist.
    const TResultado r = DMPrincipal().Banco.Consulta(
        QStringLiteral("SELECT IDEMPRESA, CODIGO, NOME FROM CADEMP WHERE CODIGO = '001'"));
    TClssCadEmpresa empresa;
    empresa.LeEmpresa({{QStringLiteral("IDEMPRESA"), r.Valor(0, QStringLiteral("IDEMPRESA"))},
                       {QStringLiteral("CODIGO"), r.Valor(0, QStringLiteral("CODIGO"))},
                       {QStringLiteral("NOME"), r.Valor(0, QStringLiteral("NOME"))}});
    // Has to succeed before Banco() is used below, since the tables filled next are those of the
    // chosen company.
    QVERIFY(DMDaEmpresa().EscolheEmpresa(empresa));
    EmpresaAtual() = empresa;
    mModulo.DiretorioDeDados = mDir.path();
    TBancoDeDados& b = Banco();
    // Starts from empty tables so the totals depend on kLancamentos alone. Dependent rows go
    // first: MOVT2 refers to MOVT1, and the entries refer to accounts and types.
    for (const char* t : {"MOVT2", "MOVT1", "DETAL", "CONTAS", "TIPOS"})
        b.ExecutaComAutoCommit(QStringLiteral("DELETE FROM ") + QString::fromLatin1(t));
    // The three accounts cover the three states of CONTAATIVA: 'S', NULL (the CX insert omits the
    // column) and 'N'. NULL counts as active, so CX must appear in the summaries and IN must not.
    b.ExecutaComAutoCommit(QStringLiteral("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, CONTAATIVA) VALUES (1, 'BB', 'Banco', 'S')"));
    b.ExecutaComAutoCommit(QStringLiteral("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO) VALUES (2, 'CX', 'Caixa')"));
    b.ExecutaComAutoCommit(QStringLiteral("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, CONTAATIVA) VALUES (3, 'IN', 'Inativa', 'N')"));
    int id = 0;
    // A code ending in a dot is a group heading. The third text is R for revenue, D for expense
    // and empty for neither, as in group 03. Type 05.01 has no entries at first and no heading
    // "05."; it is also the target of the type change in the last test.
    for (const auto& [codigo, descricao, rec] :
         {std::tuple{"01.", "RECEITAS", "R"}, std::tuple{"01.01", "Vendas", "R"}, std::tuple{"01.02", "Servicos", "R"},
          std::tuple{"02.", "DESPESAS", "D"}, std::tuple{"02.01", "Aluguel", "D"}, std::tuple{"03.", "OUTROS", ""},
          std::tuple{"03.01", "Transferencias", ""}, std::tuple{"04.", "AJUSTES", "R"},
          std::tuple{"04.01", "Estornos", "R"}, std::tuple{"05.01", "Sem movimento", "D"}})
        b.ExecutaComAutoCommit(QStringLiteral("INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO, RECDESPESA) VALUES (?, ?, ?, ?)"),
                  {++id, QString::fromLatin1(codigo), QString::fromLatin1(descricao), QString::fromLatin1(rec)});
    // Separate counters: movto numbers the entries and linha numbers the type lines, which run
    // ahead of it after the split entry.
    int movto = 0, linha = 0;
    for (const TLanc& l : kLancamentos) {
        double total = 0;
        for (const auto& t : l.linhas)
            total += t.second;
        ++movto;
        // The entry carries the sum of its lines. TIPOLANC repeats the type for a single line and
        // is "--.--" for a split entry, so code that reads the type from MOVT1 alone would miss
        // the 60 and the 40 of VENDA DIVIDIDA.
        b.ExecutaComAutoCommit(QStringLiteral("INSERT INTO MOVT1 (IDMOVTO, CONTA, DATA, HISTORICO, NOMINAL, VALOR, TIPOLANC, "
                                 "DEPARTAMEN, LIBERACAO) VALUES (?, ?, ?, ?, 'FULANO', ?, ?, ?, ?)"),
                  {movto, QString::fromLatin1(l.conta), D(l.data), QString::fromLatin1(l.historico), total,
                   l.linhas.size() > 1 ? QStringLiteral("--.--") : QString::fromLatin1(l.linhas.first().first),
                   QString::fromLatin1(l.depto), D(l.data)});
        // Unsplit entries get a MOVT2 row too. That is why the independent sums in
        // mesesConferemComSomasDiretas can read MOVT2 for all values.
        for (const auto& t : l.linhas)
            b.ExecutaComAutoCommit(QStringLiteral("INSERT INTO MOVT2 (IDSUBMOVTO, IDMOVTO, VALOR, TIPOLANC, DEPARTAMEN) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {++linha, movto, t.second, QString::fromLatin1(t.first), QString::fromLatin1(l.depto)});
    }
    // Replaces the report viewer for the rest of the run, so no preview window opens. The dump is
    // stored before the check, and QVERIFY2 inside the lambda leaves only the lambda: the failure
    // is recorded but the calling test goes on.
    TFormRelatorio::Visualizador() = [this](TRelatorio& r, QWidget*) {
        mVistos << r.Despejo();
        QVERIFY2(r.TextosDosProblemas().isEmpty(), qPrintable(r.TextosDosProblemas().join('\n')));
    };
}

void TstResumoMesAMes::mesesConferemComSomasDiretas_data() {
    QTest::addColumn<TCaso>("caso");
    QTest::addColumn<QStringList>("tipos");
    TCaso trimestre;
    // 04.01 cancels out, 05.01 has no movement, the inactive account's 7777 never counts.
    QTest::newRow("trimestre") << trimestre << QStringList{"01.", "01.01", "01.02", "02.01", "03.01"};
    TCaso longo;
    // Thirteen months, so March 2025 and March 2026 fall in the same column. The types are those
    // of the quarter because the added entries, a sale and a rent, use types already present.
    longo.inicio = QStringLiteral("01/03/2025");
    longo.fim = QStringLiteral("31/03/2026");
    QTest::newRow("mais de doze meses") << longo << QStringList{"01.", "01.01", "01.02", "02.01", "03.01"};
    TCaso faixa;
    // The heading "01." sorts before "01.01" and so falls outside the range, while 02.01 lies
    // below 02.99 and stays in.
    faixa.tipoInicial = QStringLiteral("01.01");
    faixa.tipoFinal = QStringLiteral("02.99");
    QTest::newRow("faixa de tipos") << faixa << QStringList{"01.01", "01.02", "02.01"};
    TCaso receitas;
    // Type 03.01 disappears because its RECDESPESA is empty. The heading "01." stays: it is marked
    // as revenue and has an entry of its own.
    receitas.soReceitasDespesas = true;
    QTest::newRow("apenas receitas e despesas") << receitas << QStringList{"01.", "01.01", "01.02", "02.01"};
    TCaso depto;
    // Department 2 has the January rent and the outgoing transfer in the quarter; its December
    // rent lies outside the period.
    depto.depto = QStringLiteral("2");
    QTest::newRow("departamento") << depto << QStringList{"02.01", "03.01"};
    TCaso contas;
    // In the quarter CX has the February sale (01.01) and SERVICO (01.02). Choosing IN by name
    // must still not bring in its 7777.
    contas.escolhidas = QStringList{"CX", "IN"};
    QTest::newRow("contas escolhidas, a inativa nunca") << contas << QStringList{"01.01", "01.02"};
}

void TstResumoMesAMes::mesesConferemComSomasDiretas() {
    QFETCH(TCaso, caso);
    QFETCH(QStringList, tipos);
    Preenche(caso);
    DadosDosResumos::PreparaResumoPorTipo(mModulo, Banco(), true);
    const TConjuntoDeDados& c = Cds(TDMRelatorios::CDSAuxMovDiarioRelatorios);
    // Checked before the amounts, because the loop below goes over the rows that came and wouldn't
    // notice a missing type.
    QCOMPARE(Coluna(c, QStringLiteral("Codigo")), tipos);
    QString extra;
    QVariantList extras;
    // The same restrictions as the case, as extra SQL for the independent sum. Type ranges and the
    // revenue-and-expense option need none: they decide which types appear, already checked above,
    // not the amounts of a type.
    if (!caso.depto.isEmpty()) {
        extra += QStringLiteral(" AND M.DEPARTAMEN = ?");
        extras << caso.depto;
    }
    if (!caso.escolhidas.isEmpty()) {
        // The literal codes match the one data row that chooses accounts; a row with other
        // accounts needs them changed here too.
        extra += QStringLiteral(" AND M.CONTA IN ('CX', 'IN')");
    }
    for (int i = 0; i < c.QuantidadeDeLinhas(); ++i) {
        const QString tipo = c.Valor(i, QStringLiteral("Codigo")).toString();
        TDinheiro total;
        // All twelve months are checked, including those outside the period. There SUM finds no
        // lines and gives NULL, which has to compare equal to the zero in the summary's column.
        for (int mes = 1; mes <= 12; ++mes) {
            // The values follow the order of the question marks: type, month, first day, last day.
            // The department comes last because its condition is appended to the end of the SQL.
            QVariantList par{tipo, mes, D(qPrintable(caso.inicio)), D(qPrintable(caso.fim))};
            par += extras;
            // Sums MOVT2 by month number without the year. For 01.01 in the thirteen-month case,
            // March gives 10 (2025) + 60 (2026) = 70. The join with CONTAS leaves out the inactive
            // account and accepts a NULL flag.
            const TDinheiro esperado =
                TDinheiro::DeVariant(
                    Banco()
                        .Consulta(QStringLiteral("SELECT SUM(L.VALOR) FROM MOVT2 L, MOVT1 M, CONTAS C "
                                                 "WHERE L.IDMOVTO = M.IDMOVTO AND C.CONTA = M.CONTA AND "
                                                 "(C.CONTAATIVA IS NULL OR C.CONTAATIVA <> 'N') AND L.TIPOLANC = ? "
                                                 "AND EXTRACT(MONTH FROM M.DATA) = ? AND M.DATA >= ? AND M.DATA <= ?") +
                                      extra,
                                  par)
                        .Escalar())
                    .Arredondado(2);
            // Meses holds the month field names counted from 0, hence mes - 1.
            QCOMPARE(TDinheiro::DeVariant(c.Valor(i, DadosDosResumos::Meses.at(mes - 1))), esperado);
            total += esperado;
        }
        // The row's balance must equal its twelve months added up, so it can't include an amount
        // that is missing from the columns.
        QCOMPARE(TDinheiro::DeVariant(c.Valor(i, QStringLiteral("Saldo02"))), total);
    }
}

void TstResumoMesAMes::regrasDasLinhas() {
    TCaso longo;
    longo.inicio = QStringLiteral("01/03/2025");
    longo.fim = QStringLiteral("31/03/2026");
    Preenche(longo);
    DadosDosResumos::PreparaResumoPorTipo(mModulo, Banco(), true);
    const TConjuntoDeDados& c = Cds(TDMRelatorios::CDSAuxMovDiarioRelatorios);
    // Rows by type code, so the checks don't depend on the order. A code that came twice would
    // keep only its last row here; the test above compares the full list.
    QMap<QString, QVariantMap> linhas;
    for (int i = 0; i < c.QuantidadeDeLinhas(); ++i)
        linhas.insert(c.Valor(i, QStringLiteral("Codigo")).toString(), c.Linha(i));
    // March of both years in one column; the split entry's line counted under its type.
    QCOMPARE(Dinheiro(linhas["01.01"]["Marco"]), QStringLiteral("70,00"));
    // 1000 + 250,50 + 60 + 10. The inactive account's 7777 and the sale of 01/04/2026 are left
    // out.
    QCOMPARE(Dinheiro(linhas["01.01"]["Saldo02"]), QStringLiteral("1.320,50"));
    // The 40 of the split entry, whose MOVT1 row has no usable type.
    QCOMPARE(Dinheiro(linhas["01.02"]["Marco"]), QStringLiteral("40,00"));
    // December 2025: the column tells the month but not the year.
    QCOMPARE(Dinheiro(linhas["02.01"]["Dezembro"]), QStringLiteral("-700,00"));
    const QVariantMap vendas = linhas["01.01"];
    QCOMPARE(vendas["DescrTipoLanc"].toString(), QStringLiteral("01.01  -  Vendas"));
    QCOMPARE(vendas["RecDespesa"].toString(), QStringLiteral("Receitas"));
    // NomeGrupo drops the dot of the code "01.", while NomeCheioGrupo keeps it and puts the R of
    // the revenue mark in front. The charts use this second form, so it also decides the order of
    // their groups.
    QCOMPARE(vendas["NomeGrupo"].toString(), QStringLiteral("01  -  RECEITAS"));
    QCOMPARE(vendas["NomeCheioGrupo"].toString(), QStringLiteral("R01. RECEITAS"));
    QCOMPARE(vendas["Grupo"].toString(), QStringLiteral("01"));
    QCOMPARE(vendas["Nivel"].toString(), QStringLiteral("2"));
    // A revenue type fills Receitas and leaves Despesas at zero, so the two columns can be added
    // up separately.
    QCOMPARE(Dinheiro(vendas["Receitas"]), QStringLiteral("1.320,50"));
    QCOMPARE(Dinheiro(vendas["Despesas"]), QStringLiteral("0,00"));
    QCOMPARE(Dinheiro(vendas["SALDOAnalitico02"]), QStringLiteral("1.320,50"));
    // Expense type: absolute values under Despesas only.
    QCOMPARE(Dinheiro(linhas["02.01"]["Despesas"]), QStringLiteral("1.500,00"));
    // The rents -800 and -700 appear as 1.500,00 under Despesas and leave nothing here.
    QCOMPARE(Dinheiro(linhas["02.01"]["Receitas"]), QStringLiteral("0,00"));
    // Neither revenue nor expense: in both columns, absolute values.
    const QVariantMap outros = linhas["03.01"];
    QCOMPARE(outros["RecDespesa"].toString(), QStringLiteral("*      "));
    // The absolute values are added line by line: 300 + 120 = 420. Taking the absolute value of
    // the balance would give 180, so the order of the two steps matters.
    QCOMPARE(Dinheiro(outros["Receitas"]), QStringLiteral("420,00"));
    QCOMPARE(Dinheiro(outros["Despesas"]), QStringLiteral("420,00"));
    // The balance keeps the signs: -300 + 120.
    QCOMPARE(Dinheiro(outros["Saldo02"]), QStringLiteral("-180,00"));
    // A group heading with movement: level 1, no analytic balance.
    QCOMPARE(linhas["01."]["Nivel"].toString(), QStringLiteral("1"));
    // The heading's 5,00 is in Saldo02 only, so a sum over SALDOAnalitico02 covers the level 2
    // types without it.
    QCOMPARE(Dinheiro(linhas["01."]["SALDOAnalitico02"]), QStringLiteral("0,00"));
    QCOMPARE(Dinheiro(linhas["01."]["Saldo02"]), QStringLiteral("5,00"));
    // Two ways to be absent: 04.01 has entries of 100 and -100 whose balance is zero, and 05.01
    // has no entries at all.
    QVERIFY(!linhas.contains(QStringLiteral("04.01")));
    QVERIFY(!linhas.contains(QStringLiteral("05.01")));
}

void TstResumoMesAMes::ordemDeValor() {
    TCaso trimestre;
    Preenche(trimestre);
    // Set after Preenche, which would put the type order back.
    mModulo.DadosParaRelatorio.Ordem = QStringLiteral("VALOR");
    // The totals are 5,00 for "01.", 139,90 for 01.02 and 1.310,50 for 01.01. Ordering by value
    // alone would put 02.01 (-800) and 03.01 (-180) ahead of them, so the expected list proves
    // that the group comes first.
    DadosDosResumos::PreparaResumoPorTipo(mModulo, Banco(), true);
    // Groups kept together, within a group the smaller total first.
    QCOMPARE(Coluna(Cds(TDMRelatorios::CDSAuxMovDiarioRelatorios), QStringLiteral("Codigo")),
             (QStringList{"01.", "01.02", "01.01", "02.01", "03.01"}));
}

void TstResumoMesAMes::linhasMensaisELancamentosDoTipo() {
    TCaso trimestre;
    Preenche(trimestre);
    // The bounds enclose all of group 01: "01." sorts after "01", and 01.01 and 01.02 sort before
    // "01.zzz". The rows go to a second dataset, apart from the summary's.
    DadosDosResumos::PreparaLinhasMensais(mModulo, Banco(), true, QStringLiteral("01"), QStringLiteral("01.zzz"));
    const TConjuntoDeDados& m = Cds(TDMRelatorios::CDSAuxMovDiarioRelatorios2);
    // Each row becomes one text: sort key, month as displayed, type and balance. AnoMes begins
    // with the year, so ordering it as text is ordering by date, which MesAno wouldn't give across
    // two years.
    QStringList linhas;
    for (int i = 0; i < m.QuantidadeDeLinhas(); ++i)
        linhas << m.Valor(i, QStringLiteral("AnoMes")).toString() + QLatin1Char(' ') +
                      m.Valor(i, QStringLiteral("MesAno")).toString() + QLatin1Char(' ') +
                      m.Valor(i, QStringLiteral("Codigo")).toString() + QLatin1Char(' ') +
                      Dinheiro(m.Valor(i, QStringLiteral("Saldo02")));
    // One row per month and type with entries, by month and then by code; a type without entries
    // in a month has no row. March adds up to 5 + 60 + 40 = 105, the value the monthly chart shows
    // for this group.
    QCOMPARE(linhas, (QStringList{"2026-01 01/2026 01.01 1.000,00", "2026-02 02/2026 01.01 250,50",
                                  "2026-02 02/2026 01.02 99,90", "2026-03 03/2026 01. 5,00",
                                  "2026-03 03/2026 01.01 60,00", "2026-03 03/2026 01.02 40,00"}));

    // The entries of one type, and of a group.
    const TConjuntoDeDados tipo =
        DadosDosResumos::LancamentosDoTipo(mModulo.DadosParaRelatorio, Banco(), true, QStringLiteral("02.01"), false);
    // One entry: the December rent has the same type but lies outside the quarter.
    QCOMPARE(Coluna(tipo, QStringLiteral("Historico")), QStringList{"ALUGUEL JANEIRO FULANO"});
    // The stored -800 is shown without its sign in the outgoing column, and the incoming one stays
    // at zero.
    QCOMPARE(Dinheiro(tipo.Valor(0, QStringLiteral("VlrSaida"))), QStringLiteral("800,00"));
    QCOMPARE(Dinheiro(tipo.Valor(0, QStringLiteral("VlrEntrada"))), QStringLiteral("0,00"));
    // With the last argument true, the code is taken as a group and its heading and types are
    // listed together; with false, as above, it stands for one type.
    const TConjuntoDeDados grupo =
        DadosDosResumos::LancamentosDoTipo(mModulo.DadosParaRelatorio, Banco(), true, QStringLiteral("01"), true);
    // The four lines of 01.01 are January, February, the split entry and the one on the inactive
    // account. So this list keeps an entry that the summary leaves out, and adding up its lines
    // doesn't have to give the summary's total.
    QCOMPARE(Coluna(grupo, QStringLiteral("TIPOLANC")),
             (QStringList{"01.", "01.01", "01.01", "01.01", "01.01", "01.02", "01.02"}));
}

void TstResumoMesAMes::recusas_data() {
    QTest::addColumn<TCaso>("caso");
    QTest::addColumn<QString>("mensagem");
    TCaso invertido;
    // Only the start moves: 01/04/2026 is one day after the default end.
    invertido.inicio = QStringLiteral("01/04/2026");
    QTest::newRow("fim antes do início") << invertido
                                         << "Erro: a data final do período não pode ser anterior à data inicial!";
    TCaso tipos;
    // No registered type begins with 07 or 08. The message must repeat both bounds as given.
    tipos.tipoInicial = QStringLiteral("07");
    tipos.tipoFinal = QStringLiteral("08");
    QTest::newRow("faixa de tipos vazia") << tipos << "Erro: nenhum tipo de lançamento cadastrado entre 07 e 08!";
}

void TstResumoMesAMes::recusas() {
    QFETCH(TCaso, caso);
    QFETCH(QString, mensagem);
    Preenche(caso);
    try {
        // Called through ExecucaoDoRelatorio, unlike the tests above, which use DadosDosResumos
        // directly. QFAIL records the failure and returns, it doesn't throw, so the catch below
        // can't hide it. An exception of another type isn't caught here.
        ExecucaoDoRelatorio::PreparaResumoMesAMes(mModulo, Banco());
        QFAIL("aceitou");
    } catch (const TErro& e) {
        QCOMPARE(e.Mensagem(), mensagem);
    }
}

void TstResumoMesAMes::telaImprimeAsDuasFormas_data() {
    // The menu id decides which form of the same screen opens; modelo is the layout it must
    // propose, and textos are pieces the preview must contain.
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("modelo");
    QTest::addColumn<QStringList>("textos");
    QTest::newRow("mês a mês") << IdDoMenu::ResumoMesAMes << "Resumo Mes a Mes - Normal"
                               << QStringList{"RESUMO MÊS A MÊS DAS RECEITAS E DESPESAS", "01.01  -  Vendas",
                                              "1.000,00", "-800,00", "-180,00", "Total Geral:"};
    // Receitas adds up to 5 + 1.310,50 + 139,90 + 420 = 1.875,40, and Despesas to 800 + 420 =
    // 1.220,00. The transfers count in both.
    QTest::newRow("receitas e despesas")
        << IdDoMenu::ResumoReceitasDespesas << "Resumo Receitas e Despesas - Normal"
        << QStringList{"RESUMO DAS RECEITAS E DESPESAS", "03.01  -  Transferencias", "420,00", "1.875,40", "1.220,00"};
}

void TstResumoMesAMes::telaImprimeAsDuasFormas() {
    QFETCH(QString, id);
    QFETCH(QString, modelo);
    QFETCH(QStringList, textos);
    // Created before the screen so that it can receive messages from the start. Retira hands over
    // the messages shown so far, so an empty list means none appeared.
    TInteracaoRoteirizada interacao;
    TListagemResumoMesAMes tela(*ItemDoMenu(id));
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    QCOMPARE(tela.TipoRelatorio->currentText(), modelo);
    // The screen proposes the lowest and highest account codes. IN is inactive and still serves as
    // the upper bound; its 7777 is kept out of the report, as checked below.
    QCOMPARE(tela.mCampos->mContaInicial->text(), QStringLiteral("BB"));
    QCOMPARE(tela.mCampos->mContaFinal->text(), QStringLiteral("IN"));
    QCOMPARE(tela.mCampos->mDataInicial->date(), D("01/01/2026"));
    QCOMPARE(tela.mCampos->mDataFinal->date(), D("31/03/2026"));
    QTest::mouseClick(tela.mBotaoOk, Qt::LeftButton);
    QCOMPARE(interacao.Retira(), QStringList());
    // Exactly one preview. This also makes the calls to first() below valid.
    QCOMPARE(mVistos.size(), 1);
    for (const QString& t : textos)
        QVERIFY2(mVistos.first().contains(t), qPrintable(t));
    QVERIFY(!mVistos.first().contains(QLatin1String("7.777,00")));
    QVERIFY(mVistos.first().contains(modelo + QStringLiteral(" - De 01/01/2026 A 31/03/2026")));

    // A type range without types: the message, and the screen still prints afterwards.
    Digita(tela.mCampos->mTipoInicial, QStringLiteral("07"));
    // With the final type still empty, finishing the initial one copies it there, so the message
    // below names 07 twice.
    QCOMPARE(tela.mCampos->mTipoFinal->text(), QStringLiteral("07"));
    QTest::mouseClick(tela.mBotaoOk, Qt::LeftButton);
    QCOMPARE(interacao.Retira(), QStringList{"Erro: nenhum tipo de lançamento cadastrado entre 07 e 07!"});
    // The refused print never reached the viewer, so the count hasn't moved.
    QCOMPARE(mVistos.size(), 1);
    // The initial type goes first, because finishing it can change the final one, which is then
    // typed over.
    Digita(tela.mCampos->mTipoInicial, QStringLiteral("02"));
    Digita(tela.mCampos->mTipoFinal, QStringLiteral("02.99"));
    QTest::mouseClick(tela.mBotaoOk, Qt::LeftButton);
    QCOMPARE(mVistos.size(), 2);
    QVERIFY(mVistos.at(1).contains(QLatin1String("02.01  -  Aluguel")));
    // The second preview uses the new range: sales, present in the first one, are gone.
    QVERIFY(!mVistos.at(1).contains(QLatin1String("01.01  -  Vendas")));
}

void TstResumoMesAMes::interativoTotaisVermelhosELancamentos() {
    TInteracaoRoteirizada interacao;
    auto tela = TelaInterativa(IdDoMenu::ResumoMesAMes);
    QCOMPARE(interacao.Retira(), QStringList());
    // With the interactive option on, OK fills the grid and brings its page to the front; nothing
    // is previewed.
    QVERIFY(mVistos.isEmpty());
    QCOMPARE(tela->mPaginas->currentWidget(), tela->mDados);
    TPainelDoResumo* dados = tela->mDados;
    // The five types of the plain quarter: 01., 01.01, 01.02, 02.01 and 03.01.
    QCOMPARE(dados->mModelo->rowCount(), 5);
    TRodapeDaGrade* rodape = dados->mGrade->Rodape();
    // January: 1000 - 800; March: 5 + 100 - 180; total of everything.
    QCOMPARE(rodape->Texto(QStringLiteral("TotalJaneiro")), QStringLiteral("200,00"));
    QCOMPARE(rodape->Texto(QStringLiteral("TotalMarco")), QStringLiteral("-75,00"));
    // The colour is set in the label's style sheet and depends on the sign: March is negative and
    // red, January positive and not.
    QVERIFY(rodape->Rotulo(QStringLiteral("TotalMarco"))->styleSheet().contains(QLatin1String("red")));
    QVERIFY(!rodape->Rotulo(QStringLiteral("TotalJaneiro"))->styleSheet().contains(QLatin1String("red")));
    // The grand total is positive: 1.455,40 - 800 - 180 = 475,40.
    QVERIFY(!dados->mRotuloTotalGeral->styleSheet().contains(QLatin1String("red")));
    QCOMPARE(dados->mRotuloTotalGeral->text(), QStringLiteral("Total Geral:"));

    // A click on the rent row lists its entries below.
    int aluguel = -1;
    // The row is found by its code, so the test doesn't depend on the order or on hidden columns.
    for (int l = 0; l < dados->mModelo->rowCount(); ++l)
        if (dados->mModelo->Valor(l, QStringLiteral("Codigo")).toString() == QLatin1String("02.01"))
            aluguel = l;
    QVERIFY(aluguel >= 0);
    // visualRect gives coordinates of the viewport, so the click has to go to the viewport; sent
    // to the grid itself it would be off by the headers.
    const QRect celula = dados->mGrade->visualRect(dados->mGrade->model()->index(aluguel, 0));
    QTest::mouseClick(dados->mGrade->viewport(), Qt::LeftButton, {}, celula.center());
    QCOMPARE(dados->mModeloDosLancamentos->rowCount(), 1);
    // Columns 5 and 7 of the entry list are the description and the outgoing value; the positions
    // change if a column is inserted before them.
    QCOMPARE(dados->mModeloDosLancamentos->index(0, 5).data().toString(), QStringLiteral("ALUGUEL JANEIRO FULANO"));
    QCOMPARE(dados->mModeloDosLancamentos->index(0, 7).data().toString(), QStringLiteral("800,00"));

    // The revenue and expense form shows its own view.
    auto outra = TelaInterativa(IdDoMenu::ResumoReceitasDespesas);
    // This form has revenue and expense columns in place of the months. Coluna gives a negative
    // number for a field that isn't there.
    QVERIFY(outra->mDados->mModelo->Coluna(QStringLiteral("Receitas")) >= 0);
    QVERIFY(outra->mDados->mModelo->Coluna(QStringLiteral("Janeiro")) < 0);
    QCOMPARE(outra->mDados->mGrade->Rodape()->Texto(QStringLiteral("TotalReceitas")), QStringLiteral("1.875,40"));
}

void TstResumoMesAMes::arquivosGravadosConferemComAGrade_data() {
    // The object name by which findChild locates the button. The extension, in upper case, is also
    // expected in the proposed name and in the filter.
    QTest::addColumn<QString>("botao");
    QTest::addColumn<QString>("extensao");
    QTest::newRow("HTML") << "mBotaoGravaHtml" << "HTML";
    QTest::newRow("XML") << "mBotaoGravaXml" << "XML";
    QTest::newRow("CSV") << "mBotaoGravaCsv" << "CSV";
    QTest::newRow("XLSX") << "mBotaoGravaXlsx" << "XLSX";
}

void TstResumoMesAMes::arquivosGravadosConferemComAGrade() {
    QFETCH(QString, botao);
    QFETCH(QString, extensao);
    TInteracaoRoteirizada interacao;
    auto tela = TelaInterativa(IdDoMenu::ResumoMesAMes);
    TPainelDoResumo* dados = tela->mDados;
    QString proposto, filtro, aberto;
    const QString arquivo = QDir(mDir.path()).filePath(QStringLiteral("saida/resumo.") + extensao.toLower());
    // The folder is created beforehand, because exporting to a missing folder is refused, as
    // gravacaoRecusada shows.
    QDir(mDir.path()).mkpath(QStringLiteral("saida"));
    // Stands in for the file dialog: it records what the screen proposes and returns the test's
    // own path. The captures are references, so the locals must outlive the click.
    dados->EscolheArquivo = [&](const QString& p, const QString& f) {
        proposto = p;
        filtro = f;
        return arquivo;
    };
    // Records the path instead of starting a program to open the file.
    dados->AbreArquivo = [&](const QString& a) { aberto = a; };
    // The question comes up while the click is being handled, so the answer has to be waiting
    // before it.
    interacao.respostas.enqueue(QStringLiteral("S"));
    QTest::mouseClick(dados->findChild<QPushButton*>(botao), Qt::LeftButton);
    QCOMPARE(interacao.Retira(), QStringList());
    QCOMPARE(interacao.perguntas, QStringList{QStringLiteral("Abre o arquivo ") + arquivo + QStringLiteral(" ?")});
    QCOMPARE(aberto, arquivo);
    // The proposal is only a suggestion: the file is written to the path returned by
    // EscolheArquivo, which differs from this one.
    QCOMPARE(proposto, QDir(mDir.path()).filePath(QStringLiteral("Temp/KWL/KWLResumo001.") + extensao));
    QCOMPARE(filtro, extensao + QStringLiteral(" (*.") + extensao + QStringLiteral(")|*.") + extensao);

    // Read back as rows of texts, formatted as the grid shows them.
    QList<QStringList> lidas;
    // Turns a plain number with a decimal point into the grid's text, so "1310.5" becomes
    // "1.310,50". The files store unformatted numbers while the grid shows formatted ones.
    const auto dinheiro = [](const QString& numero) {
        return TDinheiro::DeDouble(numero.toDouble()).Formatado(2);
    };
    // One flag per column, true for numbers. The CSV branch uses it to know what to convert, and
    // the XLSX branch to know the row width and the number of formulas.
    const QList<bool> numericas = dados->mModelo->ParaExportar(QString()).numericas;
    if (extensao == QLatin1String("HTML")) {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        // The lazy match stops at the first closing tag, so rows don't run together. The dot
        // doesn't match a line break here, so a row has to be on one line of the file.
        static const QRegularExpression linhaRe(QStringLiteral("<tr[^>]*>(.*?)</tr>"));
        static const QRegularExpression celulaRe(QStringLiteral("<t[hd][^>]*>(.*?)</t[hd]>"));
        for (auto l = linhaRe.globalMatch(html); l.hasNext();) {
            QStringList linha;
            const QString conteudo = l.next().captured(1);
            // &amp; is the one entity turned back; a fixture text with < or > would need its own
            // replacement.
            for (auto c = celulaRe.globalMatch(conteudo); c.hasNext();)
                linha << c.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            lidas << linha;
        }
    } else if (extensao == QLatin1String("XML")) {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QXmlStreamReader x(&f);
        QStringList linha;
        QString tipo;
        while (!x.atEnd()) {
            x.readNext();
            // A row is collected between its start and end tags; Data elements in between add the
            // cells.
            if (x.isStartElement() && x.name() == QLatin1String("Row"))
                linha.clear();
            else if (x.isStartElement() && x.name() == QLatin1String("Data")) {
                // The attribute is read before readElementText, which moves the reader on to the
                // closing tag. It belongs to the spreadsheet namespace, so it must be asked for
                // with that namespace and not by name alone.
                tipo = x.attributes().value(QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet"),
                                            QStringLiteral("Type")).toString();
                const QString texto = x.readElementText();
                linha << (tipo == QLatin1String("Number") ? dinheiro(texto) : texto);
            } else if (x.isEndElement() && x.name() == QLatin1String("Row"))
                lidas << linha;
        }
        // The loop also ends on malformed XML, since atEnd is true after an error; without this
        // check a cut file would look like a short one.
        QVERIFY2(!x.hasError(), qPrintable(x.errorString()));
    } else if (extensao == QLatin1String("CSV")) {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray bruto = f.readAll();
        // The three bytes are the UTF-8 byte order mark. mid(3) then drops them, or they would
        // stick to the first header text.
        QVERIFY(bruto.startsWith("\xEF\xBB\xBF"));
        const QStringList registros = QString::fromUtf8(bruto.mid(3)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        for (int r = 0; r < registros.size(); ++r) {
            // A plain split with no handling of quotes, which is enough because no fixture text
            // contains a semicolon.
            QStringList campos = registros.at(r).split(QLatin1Char(';'));
            for (int c = 0; c < campos.size(); ++c)
                if (r > 0 && numericas.value(c) && !campos.at(c).isEmpty()) {
                    // Numbers must come without thousands dots and with a decimal comma: "1310,50"
                    // becomes "1310.50" and then "1.310,50". The header (row 0), text columns and
                    // empty cells are left as read.
                    QVERIFY2(!campos.at(c).contains(QLatin1Char('.')), qPrintable(campos.at(c)));
                    campos[c] = dinheiro(QString(campos.at(c)).replace(QLatin1Char(','), QLatin1Char('.')));
                }
            lidas << campos;
        }
    } else {
        // The sheet XML of the workbook, with its shared strings.
        const auto membro = [&arquivo](const QString& nome) {
            // Needs the unzip command on the machine; -p writes the member to standard output. If
            // it can't start, the result is empty and the checks on the sheet below fail.
            QProcess unzip;
            unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), arquivo, nome});
            unzip.waitForFinished();
            return unzip.readAllStandardOutput();
        };
        QStringList compartilhadas;
        // Cells refer to these texts by position, so the list must keep the order of the file,
        // with one t element per shared string.
        QXmlStreamReader s(membro(QStringLiteral("xl/sharedStrings.xml")));
        while (!s.atEnd())
            if (s.readNext() == QXmlStreamReader::StartElement && s.name() == QLatin1String("t"))
                compartilhadas << s.readElementText();
        const QByteArray folha = membro(QStringLiteral("xl/worksheets/sheet1.xml"));
        // The header row is frozen: one row above the split.
        QVERIFY(folha.contains("<pane ySplit=\"1\""));
        QXmlStreamReader x(folha);
        QStringList linha;
        int formulas = 0;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isStartElement() && x.name() == QLatin1String("row"))
                linha.clear();
            else if (x.isStartElement() && x.name() == QLatin1String("c")) {
                const QString ref = x.attributes().value(QStringLiteral("r")).toString();
                // Takes the column from the first letter of the reference: "C5" gives 2. This
                // holds for columns A to Z.
                const int coluna = ref.at(0).unicode() - 'A';
                // A sheet may leave out empty cells, so the gap before this column is filled;
                // otherwise later values would move to the left.
                while (linha.size() < coluna)
                    linha << QString();
                // With t="s" the value is an index into the shared strings; without it, it's read
                // as a number.
                const bool compartilhada = x.attributes().value(QStringLiteral("t")) == QLatin1String("s");
                QString valor;
                // Reads on to the end of the cell, because a formula cell has both f and v: the
                // formula is counted and the stored result in v is compared with the grid.
                while (!(x.isEndElement() && x.name() == QLatin1String("c"))) {
                    x.readNext();
                    if (x.isStartElement() && x.name() == QLatin1String("f"))
                        ++formulas;
                    if (x.isStartElement() && x.name() == QLatin1String("v"))
                        valor = x.readElementText();
                }
                linha << (compartilhada ? compartilhadas.value(valor.toInt()) : dinheiro(valor));
            } else if (x.isEndElement() && x.name() == QLatin1String("row")) {
                // Cells left out at the end of the row are filled here, as the gaps between cells
                // were above.
                while (linha.size() < numericas.size())
                    linha << QString();
                lidas << linha;
            }
        }
        // As many formulas as numeric columns: one total for each, and the data rows stay plain
        // values.
        QCOMPARE(formulas, int(std::count(numericas.cbegin(), numericas.cend(), true)));
    }
    // Taken from the screen that wrote the file, so file and grid show the same data.
    QList<QStringList> esperadas = TextosDaGrade(dados);
    // The hidden group column and the empty cells are compared as they were written.
    for (QStringList& l : lidas)
        while (l.size() < esperadas.first().size())
            l << QString();
    // Compares the header, the data rows, the totals and their order in one go.
    QCOMPARE(lidas, esperadas);
}

void TstResumoMesAMes::gravacaoRecusada() {
    TInteracaoRoteirizada interacao;
    auto tela = TelaInterativa(IdDoMenu::ResumoMesAMes);
    TPainelDoResumo* dados = tela->mDados;
    const QString pasta = QDir(mDir.path()).filePath(QStringLiteral("naoexiste"));
    // Two paths that can't be written: one in a folder that doesn't exist, and one with a null
    // character in the name, which file systems don't accept.
    for (const QString& arquivo : {pasta + QStringLiteral("/resumo.html"), QDir(mDir.path()).filePath(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b.html"))}) {
        // The capture refers to the loop variable, so it's valid for this turn only; the next
        // turn, or the assignment after the loop, replaces it before another click.
        dados->EscolheArquivo = [&arquivo](const QString&, const QString&) { return arquivo; };
        QTest::mouseClick(dados->mBotaoGravaHtml, Qt::LeftButton);
        const QStringList mensagens = interacao.Retira();
        QCOMPARE(mensagens.size(), 1);
        // Just the beginning is compared.
        QVERIFY2(mensagens.first().startsWith(QStringLiteral("Erro: não foi possível gravar o arquivo ")),
                 qPrintable(mensagens.first()));
        // After a failed write there must be no offer to open the file.
        QVERIFY(interacao.perguntas.isEmpty());
        QVERIFY(!QFile::exists(arquivo));
    }
    // The export must not create the missing folder on its own.
    QVERIFY(!QDir(pasta).exists());
    // The screen stays usable: the next export is written.
    const QString bom = QDir(mDir.path()).filePath(QStringLiteral("resumo-bom.xml"));
    dados->EscolheArquivo = [&bom](const QString&, const QString&) { return bom; };
    // Answered N because this test, unlike the previous one, doesn't replace AbreArquivo.
    interacao.respostas.enqueue(QStringLiteral("N"));
    QTest::mouseClick(dados->mBotaoGravaXml, Qt::LeftButton);
    QCOMPARE(interacao.Retira(), QStringList());
    QVERIFY(QFile::exists(bom));
}

void TstResumoMesAMes::comparacaoComAnoAnterior() {
    // The two datasets are built by hand with just the code, the balance and the twelve months, so
    // this test needs no database.
    QStringList campos{QStringLiteral("Codigo"), QStringLiteral("Saldo02")};
    campos += DadosDosResumos::Meses;
    TConjuntoDeDados atual(QStringLiteral("a"), campos), anterior(QStringLiteral("b"), campos);
    // Puts the whole balance in one month, counted from 0 (2 is March, 7 is August). The other
    // months stay unset and must read as zero.
    const auto linha = [&campos](const char* codigo, double total, int mes) {
        QVariantMap l{{QStringLiteral("Codigo"), QString::fromLatin1(codigo)}, {QStringLiteral("Saldo02"), total}};
        l.insert(DadosDosResumos::Meses.at(mes), total);
        return l;
    };
    // The rows cover three cases: 01.01 in both years, 02.01 only in the current one, and 09.01
    // only in the previous one.
    atual.AdicionaLinha(linha("01.01", 100.0, 2));
    atual.AdicionaLinha(linha("02.01", -30.0, 1));
    anterior.AdicionaLinha(linha("01.01", 40.25, 2));
    anterior.AdicionaLinha(linha("09.01", 5.0, 7));
    const TConjuntoDeDados r = DadosDosResumos::ComparaComAnoAnterior(atual, anterior);
    QStringList linhas;
    for (int i = 0; i < r.QuantidadeDeLinhas(); ++i)
        linhas << r.Valor(i, QStringLiteral("Codigo")).toString() + QLatin1Char(' ') +
                      Dinheiro(r.Valor(i, QStringLiteral("Saldo02"))) + QLatin1Char(' ') +
                      Dinheiro(r.Valor(i, QStringLiteral("AnoAnterior"))) + QLatin1Char(' ') +
                      Dinheiro(r.Valor(i, QStringLiteral("Diferenca"))) + QLatin1Char(' ') +
                      Dinheiro(r.Valor(i, QStringLiteral("Agosto")));
    // The difference is current minus previous: 100 - 40,25 = 59,75, and 0 - 5 = -5 for 09.01,
    // which gets a row although the current year has none. Its Agosto stays at 0,00: the month
    // columns belong to the current year, and last year's 5 shows only in AnoAnterior.
    QCOMPARE(linhas, (QStringList{"01.01 100,00 40,25 59,75 0,00", "02.01 -30,00 0,00 -30,00 0,00",
                                  "09.01 0,00 5,00 -5,00 0,00"}));
}

void TstResumoMesAMes::interativoGraficosELancamentosDoGrupo() {
    TInteracaoRoteirizada interacao;
    TResumoMesAMesInterativo tela(*ItemDoMenu(IdDoMenu::InterativoMesAMes));
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    QCOMPARE(tela.windowTitle(), QStringLiteral("Resumo Mes a Mes"));
    Digita(tela.mCampos->mDataFinal, QStringLiteral("31032026"));
    tela.mComparaAnoAnterior->setFocus();
    // Toggles the comparison on before OK, which then also loads the same period of the year
    // before.
    QTest::keyClick(tela.mComparaAnoAnterior, Qt::Key_Space);
    QTest::mouseClick(tela.mBotaoOk, Qt::LeftButton);
    QCOMPARE(interacao.Retira(), QStringList());
    QCOMPARE(tela.mPaginas->currentIndex(), 1);
    TPainelDoResumo* dados = tela.mDados;
    TModeloDoConjunto* m = dados->mModelo;
    // The first quarter of 2025 beside that of 2026.
    int vendas = -1;
    for (int l = 0; l < m->rowCount(); ++l)
        if (m->Valor(l, QStringLiteral("Codigo")).toString() == QLatin1String("01.01"))
            vendas = l;
    QVERIFY(vendas >= 0);
    // From the sale of 20/03/2025. The difference is 1.310,50 - 10 = 1.300,50.
    QCOMPARE(m->index(vendas, m->Coluna(QStringLiteral("AnoAnterior"))).data().toString(), QStringLiteral("10,00"));
    QCOMPARE(m->index(vendas, m->Coluna(QStringLiteral("Diferenca"))).data().toString(), QStringLiteral("1.300,50"));
    // The December 2025 rent isn't in the first quarter of 2025, so the sale is the whole total.
    QCOMPARE(dados->mGrade->Rodape()->Texto(QStringLiteral("TotalAnoAnterior")), QStringLiteral("10,00"));

    // The charts: months by group, revenue and expense by group.
    const DadosDosResumos::TSomasDoGrafico& g = tela.SomasDosGraficos();
    QCOMPARE(g.meses, (QStringList{"2026-01", "2026-02", "2026-03"}));
    // The monthly rows are entries: the type whose movement cancels out is there.
    QCOMPARE(g.series, (QStringList{"01", "02", "03", "04"}));
    // January 1000; February 250,50 + 99,90; March 5 + 60 + 40. The positions follow g.meses.
    QCOMPARE(g.valores.at(0), (QList<double>{1000.0, 350.40, 105.0}));
    QCOMPARE(g.valores.at(2), (QList<double>{0.0, 0.0, -180.0}));
    // 100 and -100 in the same month: the series exists with zeros, while the grid has no row for
    // it.
    QCOMPARE(g.valores.at(3), (QList<double>{0.0, 0.0, 0.0}));
    // Ordered as text by the full group name. Group 03 has no letter in front and a digit sorts
    // before D and R, so it comes first. The two lists below follow this order.
    QCOMPARE(g.grupos, (QStringList{"03. OUTROS", "D02. DESPESAS", "R01. RECEITAS", "R04. AJUSTES"}));
    // Absolute values again: AJUSTES gives 100 + 100 = 200 although its balance is zero, and
    // OUTROS has its 420 in both lists.
    QCOMPARE(g.receitas, (QList<double>{420.0, 0.0, 1455.40, 200.0}));
    QCOMPARE(g.despesas, (QList<double>{420.0, 800.0, 0.0, 0.0}));
    // value(0) gives null for a chart without series, and the cast passes it on, so the check
    // below fails instead of crashing. There is one bar set for each of the four series.
    auto* barras = qobject_cast<QBarSeries*>(tela.mGraficoMensal->chart()->series().value(0));
    QVERIFY(barras);
    QCOMPARE(barras->count(), 4);

    // A click on the sales row: the entries of its types, the charts of its group by type.
    const QRect celula = dados->mGrade->visualRect(dados->mGrade->model()->index(vendas, 0));
    QTest::mouseClick(dados->mGrade->viewport(), Qt::LeftButton, {}, celula.center());
    QCOMPARE(tela.CodigoDoFiltro(), QStringLiteral("01.01"));
    // Four lines, as many as linhasMensaisELancamentosDoTipo finds for this type in the same
    // quarter.
    QCOMPARE(Coluna(dados->mModeloDosLancamentos->Dados(), QStringLiteral("TIPOLANC")),
             (QStringList{"01.01", "01.01", "01.01", "01.01"}));
    // The grid's filter is the single type, but the charts widen to its whole group and now have
    // one series per type. The sums are asked for again because the click recalculated them.
    QCOMPARE(tela.SomasDosGraficos().series, (QStringList{"01.", "01.01", "01.02"}));
    QVERIFY(tela.mBotaoTrocaTipo->isEnabled());
}

void TstResumoMesAMes::trocaDoTipoPeloInterativo() {
    TInteracaoRoteirizada interacao;
    TResumoMesAMesInterativo tela(*ItemDoMenu(IdDoMenu::InterativoReceitasDespesas));
    tela.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tela));
    Digita(tela.mCampos->mDataFinal, QStringLiteral("31032026"));
    QTest::mouseClick(tela.mBotaoOk, Qt::LeftButton);
    TPainelDoResumo* dados = tela.mDados;
    int aluguel = -1;
    for (int l = 0; l < dados->mModelo->rowCount(); ++l)
        if (dados->mModelo->Valor(l, QStringLiteral("Codigo")).toString() == QLatin1String("02.01"))
            aluguel = l;
    QVERIFY(aluguel >= 0);
    QTest::mouseClick(dados->mGrade->viewport(), Qt::LeftButton, {},
                      dados->mGrade->visualRect(dados->mGrade->model()->index(aluguel, 0)).center());
    QTest::mouseClick(tela.mBotaoTrocaTipo, Qt::LeftButton);
    QVERIFY(tela.mPainelTrocaTipo->isVisible());
    // Reads the stored types of entries 2 (January rent) and 13 (December rent), in that order,
    // straight from the table. Trimmed, so padding in a fixed-width column doesn't matter.
    const auto tipos = [this](const char* tabela) {
        QStringList l;
        const TResultado r = Banco().Consulta(QStringLiteral("SELECT TIPOLANC FROM ") + QString::fromLatin1(tabela) +
                                              QStringLiteral(" WHERE IDMOVTO IN (2, 13) ORDER BY IDMOVTO"));
        for (const QVariantList& linha : r.linhas)
            l << linha.at(0).toString().trimmed();
        return l;
    };
    // A group heading, an unknown code and a refused confirmation write nothing.
    const struct {
        const char* codigo;
        // Empty when the code must be refused before the question is asked.
        const char* resposta;
        QStringList mensagens;
    } recusas[] = {
        {"02.", "", {"Erro: Tipo inválido. Lançamentos não podem ser efetuados nos grupos de tipos!"}},
        {"07.07", "", {"Erro: tipo não encontrado!"}},
        {"05.01", "N", {}},
    };
    for (const auto& r : recusas) {
        // An answer is queued only if a question is expected; one left over would be used up by
        // the next question and confirm or refuse the wrong change.
        if (*r.resposta)
            interacao.respostas.enqueue(QString::fromLatin1(r.resposta));
        Digita(tela.mNovoTipo, QString::fromLatin1(r.codigo));
        QCOMPARE(interacao.Retira(), r.mensagens);
        // Both tables are checked, since the type of an unsplit entry is stored twice and the
        // copies must stay equal.
        QCOMPARE(tipos("MOVT1"), (QStringList{"02.01", "02.01"}));
        QCOMPARE(tipos("MOVT2"), (QStringList{"02.01", "02.01"}));
    }
    // One question for three attempts: the heading and the unknown code were refused before it.
    QCOMPARE(interacao.perguntas, QStringList{"Confirma a alteração do código 02.01 para 05.01?"});
    // Confirmed: the entry listed (January's rent) changes in MOVT1 and MOVT2, last
    // December's (outside the period) keeps its type.
    interacao.respostas.enqueue(QStringLiteral("S"));
    // The same code that was refused with N: a refusal leaves the panel ready for another try.
    Digita(tela.mNovoTipo, QStringLiteral("05.01"));
    QCOMPARE(interacao.Retira(), (QStringList{"Aguarde a atualizção dos movimentos já realizados...",
                                               "Fim da Atualização..."}));
    QCOMPARE(tipos("MOVT1"), (QStringList{"05.01", "02.01"}));
    QCOMPARE(tipos("MOVT2"), (QStringList{"05.01", "02.01"}));
    // The grid is refreshed with the new type.
    QStringList codigos = Coluna(dados->mModelo->Dados(), QStringLiteral("Codigo"));
    // The January rent now makes the row 05.01. Type 02.01 keeps just the December entry, outside
    // the period, so it has no movement left to show and drops out of the grid.
    QVERIFY(codigos.contains(QStringLiteral("05.01")));
    QVERIFY(!codigos.contains(QStringLiteral("02.01")));
    QVERIFY(!tela.mPainelTrocaTipo->isVisible());
}

// Creates the QApplication that the screens need and runs the test slots. The moc file is included
// below because the Q_OBJECT class is declared in this source and not in a header.
QTEST_MAIN(TstResumoMesAMes)
#include "tst_resumomesames.moc"

// The chart view of the account view over an account view filled by code (no database):
// sums per date, month and entry type in exact cents, pages of 31 categories, the three
// diagram kinds, the empty view, and the rows followed through the grid's filter.

#include "db/BancoDeDados.h"
#include "ledger/ExtratoDaConta.h"
#include "ledger/screens/GradeDoExtrato.h"
#include "ledger/screens/GraficoDoExtrato.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QCoreApplication>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

using TGrupo = TGraficoDoExtrato::TGrupo;
using TDiagrama = TGraficoDoExtrato::TDiagrama;

namespace {

// One account entry as the tests write it. The sign of the amount alone decides the side: a
// negative one is money out, and zero or more counts as money in.
struct TLancamento {
    QDate data;
    QString tipo;
    double valor;
};

// Rows shaped as the account view reads them: money in and money out apart, the month
// as "yyyy.MM".
TResultado Linhas(const QList<TLancamento>& lancamentos) {
    TResultado r;
    // The order of these names must match the order of the values appended for each row below,
    // since a column is found by its position in this list.
    r.colunas = {QStringLiteral("IDMOVTO"),     QStringLiteral("DATA"),
                 QStringLiteral("TIPOLANC"),    QStringLiteral("ANOMES"),
                 QStringLiteral("VALOR"),       QStringLiteral("VALORCREDITO"),
                 QStringLiteral("VALORDEBITO"), QStringLiteral("VALORDEBSEMSINAL")};
    qint64 id = 0;
    for (const TLancamento& l : lancamentos) {
        const double v = l.valor;
        // For -250.00 the row holds VALOR -250, VALORCREDITO 0, VALORDEBITO -250 and
        // VALORDEBSEMSINAL 250, so the outgoing amount is there both signed and unsigned. The ids
        // run from 1 because the counter is raised before it is used.
        r.linhas << QVariantList{
            ++id, l.data,          l.tipo,          l.data.toString(QStringLiteral("yyyy.MM")),
            v,    v < 0 ? 0.0 : v, v < 0 ? v : 0.0, v < 0 ? -v : 0.0};
    }
    return r;
}

// Six entries over three dates, two months and three types. The expected sums in agrupa_data and
// the slice and bar positions in diagramas are worked out from these rows, so a change here has to
// be carried over to both.
const QList<TLancamento> kMovimento = {
    {QDate(2024, 3, 1), QStringLiteral("01.01"), 0.10},
    {QDate(2024, 3, 1), QStringLiteral("01.01"), 0.70}, // 0.1 + 0.7 is 0.7999... in double
    {QDate(2024, 3, 1), QStringLiteral("02.01 "), -250.00},
    {QDate(2024, 3, 15), QString(), 1000.00},
    {QDate(2024, 4, 2), QStringLiteral("02.01"), -0.20},
    {QDate(2024, 4, 2), QStringLiteral("01.01"), 0.20},
};

// Holds the view and the chart that reads it. The view is declared first so that it is built
// before the chart and destroyed after it, as the chart keeps a pointer to it. The column lookup
// captures this, so the fixture must stay where it was built.
struct TFixture {
    TExtratoDaConta extrato;
    TGraficoDoExtrato grafico;

    explicit TFixture(const QList<TLancamento>& lancamentos)
        : grafico(&extrato, [this](const QString& nome) { return extrato.Coluna(nome); }) {
        extrato.Carrega(QStringLiteral("001"), QDate(2024, 1, 1), Linhas(lancamentos));
        // Most tests never show the widget, and a hidden chart does not follow its rows by itself,
        // so the first drawing is asked for here.
        grafico.Atualiza();
    }
};

// Finds the label by its object name, which is therefore part of what the tests depend on: after a
// rename findChild returns null and this line crashes instead of failing a comparison.
QString TextoDaPagina(const TGraficoDoExtrato& g) {
    return g.findChild<QLabel*>(QStringLiteral("mPaginaDoGrafico"))->text();
}

} // namespace

class TstGraficoDoExtrato : public QObject {
    Q_OBJECT
private slots:
    void agrupa_data() {
        QTest::addColumn<TGrupo>("grupo");
        QTest::addColumn<QStringList>("categorias");
        QTest::addColumn<QList<qint64>>("entradas");
        QTest::addColumn<QList<qint64>>("saidas");
        // On 01/03 the entries 0.10 and 0.70 give 80 cents in and -250.00 gives 25000 cents out.
        // On 02/04 both sides show 20, because money in and money out are never netted against
        // each other.
        QTest::newRow("data") << TGrupo::Data
                              << QStringList{QStringLiteral("01/03/2024"), QStringLiteral("15/03/2024"),
                                             QStringLiteral("02/04/2024")}
                              << QList<qint64>{80, 100000, 20} << QList<qint64>{25000, 0, 20};
        // March adds the 80 cents of day 1 to the 100000 of day 15, hence 100080.
        QTest::newRow("ano e mes") << TGrupo::AnoMes
                                   << QStringList{QStringLiteral("2024.03"), QStringLiteral("2024.04")}
                                   << QList<qint64>{100080, 20} << QList<qint64>{25000, 20};
        // Blank-padded and trimmed types are one category; an empty type has its caption.
        QTest::newRow("categoria") << TGrupo::Categoria
                                   << QStringList{QStringLiteral("01.01"), QStringLiteral("02.01"),
                                                  QStringLiteral("(vazio)")}
                                   << QList<qint64>{100, 0, 100000} << QList<qint64>{0, 25020, 0};
    }
    void agrupa() {
        QFETCH(TGrupo, grupo);
        QFETCH(QStringList, categorias);
        QFETCH(QList<qint64>, entradas);
        QFETCH(QList<qint64>, saidas);
        TFixture f(kMovimento);
        f.grafico.DefineGrupo(grupo);
        // The combo box index is compared with the number of the enum value, so its items must
        // stay in the order of TGrupo, also when the grouping is set from code.
        QCOMPARE(f.grafico.findChild<QComboBox*>(QStringLiteral("mGrupoDoGrafico"))->currentIndex(),
                 int(grupo));
        QCOMPARE(f.grafico.Paginas(), 1);
        QCOMPARE(f.grafico.CategoriasDaPagina(), categorias);
        QCOMPARE(f.grafico.EntradasDaPagina(), entradas);
        QCOMPARE(f.grafico.SaidasDaPagina(), saidas);
        QCOMPARE(TextoDaPagina(f.grafico), QStringLiteral("Página 1 de 1"));
    }

    // Each value is rounded to cents (half away from zero) before it is added.
    void somaEmCentavos_data() {
        QTest::addColumn<QVariantList>("valores");
        QTest::addColumn<qint64>("centavos");
        QTest::newRow("0,1 + 0,2") << QVariantList{0.1, 0.2} << qint64(30);
        QTest::newRow("0,1 + 0,7") << QVariantList{0.1, 0.7} << qint64(80);
        // Adding 0.1 ten times in double ends just below 1.0, while ten times 10 cents is exactly
        // 100.
        QTest::newRow("dez vezes 0,1") << QVariantList(10, 0.1) << qint64(100);
        // 1.005 is stored slightly below its written value, so a plain multiplication by 100 and
        // rounding would give 100. The expected 101 demands rounding by the decimal value.
        QTest::newRow("meio centavo sobe") << QVariantList{1.005} << qint64(101);
        QTest::newRow("meio centavo negativo") << QVariantList{-0.005} << qint64(-1);
        // Each 0.005 becomes 1 cent before the addition, so the sum is 2. Adding first would give
        // 0.01, which is 1 cent.
        QTest::newRow("meios centavos um a um") << QVariantList{0.005, 0.005} << qint64(2);
        // A null and a text that is no number count as zero and do not spoil the sum: only 2.5
        // remains, as 250 cents.
        QTest::newRow("nulo e texto") << QVariantList{QVariant(), QStringLiteral("x"), 2.5} << qint64(250);
    }
    void somaEmCentavos() {
        QFETCH(QVariantList, valores);
        QFETCH(qint64, centavos);
        // The columns are category, money in and money out, the positions 0, 1 and 2 given to
        // Agrupa below. All rows share the category X, so they must end in a single sum.
        QStandardItemModel m(0, 3);
        for (const QVariant& v : valores) {
            QList<QStandardItem*> linha{new QStandardItem(QStringLiteral("X")), new QStandardItem,
                                        new QStandardItem};
            // The variant is set as it is, not as text, so that doubles and the null reach Agrupa
            // with their own type. The same value goes to both sides, which shows that they are
            // summed alike and keep the sign.
            linha[1]->setData(v, Qt::EditRole);
            linha[2]->setData(v, Qt::EditRole);
            m.appendRow(linha);
        }
        const TDadosDoGrafico d = TDadosDoGrafico::Agrupa(m, 0, 1, 2);
        QCOMPARE(d.categorias, QStringList{QStringLiteral("X")});
        QCOMPARE(d.entradas, QList<qint64>{centavos});
        QCOMPARE(d.saidas, QList<qint64>{centavos});
    }

    void paginasDe31() {
        QList<TLancamento> lancamentos;
        for (int i = 0; i < 40; ++i)
            lancamentos << TLancamento{QDate(2024, 1, 1).addDays(i), QStringLiteral("01.01"), 1.0 + i};
        // Forty consecutive days from 1 January give 31 categories on the first page and 9 on the
        // second, up to 9 February. Day i holds 1 + i, so 1 February (i = 31) has 32.00.
        TFixture f(lancamentos);
        TGraficoDoExtrato& g = f.grafico;
        auto* anterior = g.findChild<QPushButton*>(QStringLiteral("mPaginaAnterior"));
        auto* proxima = g.findChild<QPushButton*>(QStringLiteral("mProximaPagina"));

        QCOMPARE(g.Paginas(), 2);
        QCOMPARE(g.PaginaAtual(), 0);
        QCOMPARE(g.CategoriasDaPagina().size(), 31);
        QCOMPARE(g.CategoriasDaPagina().first(), QStringLiteral("01/01/2024"));
        QCOMPARE(g.CategoriasDaPagina().last(), QStringLiteral("31/01/2024"));
        QCOMPARE(TextoDaPagina(g), QStringLiteral("Página 1 de 2"));
        QVERIFY(!anterior->isEnabled());
        QVERIFY(proxima->isEnabled());
        // No kind was chosen, so this also checks that upright columns are the default: horizontal
        // bars are not a QBarSeries and the cast would give null. With no series at all, value(0)
        // is null too and the check below fails without a crash.
        auto* colunas = qobject_cast<QBarSeries*>(g.Grafico()->series().value(0));
        QVERIFY(colunas);
        QCOMPARE(colunas->barSets().at(0)->count(), 31);

        proxima->click();
        QCOMPARE(g.PaginaAtual(), 1);
        QCOMPARE(g.CategoriasDaPagina().size(), 9);
        QCOMPARE(g.CategoriasDaPagina().first(), QStringLiteral("01/02/2024"));
        QCOMPARE(g.CategoriasDaPagina().last(), QStringLiteral("09/02/2024"));
        QCOMPARE(g.EntradasDaPagina().first(), qint64(3200));
        QCOMPARE(TextoDaPagina(g), QStringLiteral("Página 2 de 2"));
        QVERIFY(anterior->isEnabled());
        QVERIFY(!proxima->isEnabled());
        // The series is fetched again because the pointer taken for the first page need not
        // survive the change of page.
        colunas = qobject_cast<QBarSeries*>(g.Grafico()->series().value(0));
        QVERIFY(colunas);
        QCOMPARE(colunas->barSets().at(0)->count(), 9);
        // The bars are drawn in whole currency units, while EntradasDaPagina gives cents: 3200
        // there is 32.0 here.
        QCOMPARE(colunas->barSets().at(0)->at(0), 32.0);

        g.MostraPagina(7); // beyond the end: the last page
        QCOMPARE(g.PaginaAtual(), 1);
        anterior->click();
        QCOMPARE(g.PaginaAtual(), 0);

        // Fewer rows after a reload keep the page only while it exists.
        g.MostraPagina(1);
        // Five days fill one page only, so the second page, shown until now, no longer exists and
        // the chart has to fall back to index 0.
        f.extrato.Carrega(QStringLiteral("001"), QDate(2024, 1, 1), Linhas(lancamentos.mid(0, 5)));
        g.Atualiza();
        QCOMPARE(g.Paginas(), 1);
        QCOMPARE(g.PaginaAtual(), 0);
        QCOMPARE(TextoDaPagina(g), QStringLiteral("Página 1 de 1"));

        // Regrouping starts on the first page.
        f.extrato.Carrega(QStringLiteral("001"), QDate(2024, 1, 1), Linhas(lancamentos));
        g.Atualiza();
        g.MostraPagina(1);
        g.DefineGrupo(TGrupo::AnoMes);
        QCOMPARE(g.PaginaAtual(), 0);
        QCOMPARE(g.CategoriasDaPagina(), (QStringList{QStringLiteral("2024.01"), QStringLiteral("2024.02")}));
    }

    void diagramas_data() {
        QTest::addColumn<TDiagrama>("diagrama");
        QTest::newRow("barras") << TDiagrama::Barras;
        QTest::newRow("colunas") << TDiagrama::Colunas;
        QTest::newRow("pizza") << TDiagrama::Pizza;
    }
    void diagramas() {
        QFETCH(TDiagrama, diagrama);
        TFixture f(kMovimento);
        TGraficoDoExtrato& g = f.grafico;
        // From the combo box, as the user picks it; start from another kind so it changes.
        auto* tipo = g.findChild<QComboBox*>(QStringLiteral("mTipoDoGrafico"));
        // A combo box signals only a real change of index, so picking the kind already shown would
        // test nothing.
        g.DefineDiagrama(diagrama == TDiagrama::Pizza ? TDiagrama::Barras : TDiagrama::Pizza);
        tipo->setCurrentIndex(int(diagrama));
        QCOMPARE(g.Diagrama(), diagrama);

        const QList<QAbstractSeries*> series = g.Grafico()->series();
        if (diagrama == TDiagrama::Pizza) {
            // The pie kind draws two series in one chart, money in as the inner ring and money out
            // as the outer one.
            QCOMPARE(series.size(), 2);
            auto* entradas = qobject_cast<QPieSeries*>(series.at(0));
            auto* saidas = qobject_cast<QPieSeries*>(series.at(1));
            QVERIFY(entradas && saidas);
            QCOMPARE(entradas->name(), QStringLiteral("Entradas"));
            QCOMPARE(saidas->name(), QStringLiteral("Saidas"));
            QVERIFY(entradas->pieSize() <= saidas->holeSize()); // one ring inside the other
            QCOMPARE(entradas->count(), 3);
            // 15/03 has no money out, yet it keeps a slice of value zero, so slice positions match
            // the categories in both rings.
            QCOMPARE(saidas->count(), 3);
            // The 100000 cents are written with a point for thousands and a comma for decimals.
            QCOMPARE(entradas->slices().at(1)->label(), QStringLiteral("15/03/2024: 1.000,00"));
            QCOMPARE(entradas->slices().at(0)->label(), QStringLiteral("01/03/2024: 0,80"));
            QCOMPARE(saidas->slices().at(0)->label(), QStringLiteral("01/03/2024: 250,00"));
            QCOMPARE(saidas->slices().at(0)->value(), 250.0);
            QVERIFY(!g.Grafico()->legend()->isVisible());
        } else {
            QCOMPARE(series.size(), 1);
            const auto tipoEsperado = diagrama == TDiagrama::Barras ? QAbstractSeries::SeriesTypeHorizontalBar
                                                                    : QAbstractSeries::SeriesTypeBar;
            QCOMPARE(series.at(0)->type(), tipoEsperado);
            auto* barras = qobject_cast<QAbstractBarSeries*>(series.at(0));
            QVERIFY(barras);
            QCOMPARE(barras->count(), 2);
            QCOMPARE(barras->barSets().at(0)->label(), QStringLiteral("Entradas"));
            QCOMPARE(barras->barSets().at(1)->label(), QStringLiteral("Saidas"));
            // Index 2 is the third date, 02/04, with 20 cents in. The next line reads the first
            // date, where the outgoing 250.00 is drawn as a positive bar.
            QCOMPARE(barras->barSets().at(0)->at(2), 0.2);
            QCOMPARE(barras->barSets().at(1)->at(0), 250.0);
            const QList<QAbstractAxis*> eixos = barras->attachedAxes();
            QCOMPARE(eixos.size(), 2);
            // The order of the attached axes is not relied on: whichever of the two holds
            // categories is taken.
            auto* categorias = qobject_cast<QBarCategoryAxis*>(
                eixos.at(0)->type() == QAbstractAxis::AxisTypeBarCategory ? eixos.at(0) : eixos.at(1));
            QVERIFY(categorias);
            QCOMPARE(categorias->categories(), g.CategoriasDaPagina());
            // With horizontal bars the categories run up the side, so their axis is the vertical
            // one.
            QCOMPARE(categorias->orientation(),
                     diagrama == TDiagrama::Barras ? Qt::Vertical : Qt::Horizontal);
        }
    }

    void vazio() {
        // The columns exist here but there are no rows, unlike after Fecha at the end of this
        // test, where the columns are gone as well. Both must end in the same empty chart.
        TFixture f({});
        TGraficoDoExtrato& g = f.grafico;
        g.resize(500, 300);
        // The notice counts as visible only inside a shown window, and the chart follows later
        // changes by itself only while it is shown.
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCOMPARE(g.Paginas(), 0);
        QCOMPARE(g.PaginaAtual(), 0);
        QVERIFY(g.CategoriasDaPagina().isEmpty());
        QCOMPARE(TextoDaPagina(g), QStringLiteral("Página 0 de 0"));
        auto* aviso = g.findChild<QLabel*>(QStringLiteral("mSemLancamentos"));
        QVERIFY(aviso->isVisible());
        QCOMPARE(aviso->text(), QStringLiteral("Nenhum lançamento para mostrar"));
        QVERIFY(g.Grafico()->series().isEmpty());
        QVERIFY(!g.findChild<QPushButton*>(QStringLiteral("mProximaPagina"))->isEnabled());
        QVERIFY(!g.findChild<QPushButton*>(QStringLiteral("mPaginaAnterior"))->isEnabled());
        g.DefineDiagrama(TDiagrama::Pizza);
        QVERIFY(g.Grafico()->series().isEmpty());

        // Rows arrive, then the view is closed (no columns at all).
        f.extrato.Carrega(QStringLiteral("001"), QDate(2024, 1, 1), Linhas(kMovimento));
        // Atualiza is not called here: the visible chart has to notice the new rows and redraw
        // once the pending events have run.
        QCoreApplication::processEvents();
        QCOMPARE(g.Paginas(), 1);
        QVERIFY(!aviso->isVisible());
        f.extrato.Fecha();
        QCoreApplication::processEvents();
        QCOMPARE(g.Paginas(), 0);
        QVERIFY(aviso->isVisible());
        QVERIFY(g.Grafico()->series().isEmpty());
    }

    // The chart reads the grid's filtered rows; while hidden it waits for its next show.
    void segueAsLinhasDaGrade() {
        TExtratoDaConta extrato;
        extrato.Carrega(QStringLiteral("001"), QDate(2024, 1, 1), Linhas(kMovimento));
        TFiltroDoExtrato filtro(extrato);
        // The rows come from the filter but the column positions from the unfiltered view, so the
        // filter must leave the columns in place. The chart is declared last and is thus destroyed
        // before the two objects it reads.
        TGraficoDoExtrato g(&filtro, [&extrato](const QString& nome) { return extrato.Coluna(nome); });
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCOMPARE(g.CategoriasDaPagina().size(), 3);

        // Starting at 2 March drops the three entries of 1 March, which leaves two dates.
        filtro.Define(true, QDate(2024, 3, 2), QString());
        QCoreApplication::processEvents();
        QCOMPARE(g.CategoriasDaPagina(),
                 (QStringList{QStringLiteral("15/03/2024"), QStringLiteral("02/04/2024")}));
        QCOMPARE(g.EntradasDaPagina(), (QList<qint64>{100000, 20}));

        g.hide();
        filtro.Define(false, QDate(), QString());
        QCoreApplication::processEvents();
        QCOMPARE(g.CategoriasDaPagina().size(), 2); // not redrawn while hidden
        g.show();
        // No events are processed between show and this check, so the waiting refresh must be done
        // within the show itself.
        QCOMPARE(g.CategoriasDaPagina().size(), 3);
        QCOMPARE(g.EntradasDaPagina(), (QList<qint64>{80, 100000, 20}));
    }
};

// Creates the full application object that widgets need, then runs the slots. The moc file is
// included below because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TstGraficoDoExtrato)
#include "tst_graficodoextrato.moc"

// Grouping of a flat table by columns: the group rows with their keys, order and sums,
// one and two levels, collapsing and expanding (model, keys and mouse), the row
// mapping, ungrouping from the header menu, the chips and drops, the rebuild after the
// source changes, and the footer's totals over the filtered rows, under their columns.

#include "ui/AgrupamentoDaGrade.h"
#include "ui/GradeAgrupavel.h"
#include "ui/RodapeDaGrade.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDate>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

enum { Data, Conta, Entrada, Saida };

struct TLinhaDeTeste {
    QDate data;
    QString conta;
    double entrada;
    double saida;
};

QList<QStandardItem*> Itens(const TLinhaDeTeste& l) {
    QList<QStandardItem*> itens;
    for (const QVariant& v : {QVariant(l.data), QVariant(l.conta), QVariant(l.entrada), QVariant(l.saida)}) {
        auto* item = new QStandardItem;
        item->setData(v, Qt::EditRole);
        itens << item;
    }
    return itens;
}

// Six rows on three days and two accounts, one without account.
void Preenche(QStandardItemModel& m) {
    m.clear();
    m.setHorizontalHeaderLabels({QStringLiteral("Data"), QStringLiteral("Conta"), QStringLiteral("Entrada"),
                                 QStringLiteral("Saída")});
    const TLinhaDeTeste linhas[] = {
        {QDate(2026, 1, 5), QStringLiteral("B"), 10, 0}, {QDate(2026, 1, 3), QStringLiteral("A"), 0, -5},
        {QDate(2026, 1, 5), QStringLiteral("A"), 20, 0}, {QDate(2026, 1, 3), QStringLiteral("B"), 0, -7.5},
        {QDate(2026, 1, 4), QStringLiteral("A"), 5, 0},  {QDate(2026, 1, 4), QString(), 0, -1},
    };
    for (const TLinhaDeTeste& l : linhas)
        m.appendRow(Itens(l));
}

QString Dinheiro(double x) {
    return TRodapeDaGrade::FormatoPadrao(TDinheiro::DeDouble(x));
}

// The proxy as text: group rows with their level, caption and sums read through data(),
// data rows as "#<source row>" indented below their group.
QStringList Desenho(const TAgrupamentoDaGrade& p) {
    QStringList linhas;
    const int niveis = int(p.Colunas().size());
    for (int r = 0; r < p.rowCount(); ++r) {
        const QModelIndex i = p.index(r, 0);
        if (i.data(TAgrupamentoDaGrade::PapelGrupo).toBool()) {
            const int nivel = i.data(TAgrupamentoDaGrade::PapelNivel).toInt();
            linhas << QString(nivel * 2, QLatin1Char(' ')) +
                          i.data(TAgrupamentoDaGrade::PapelTextoDoGrupo).toString() + QStringLiteral(" | ") +
                          Dinheiro(p.index(r, Entrada).data().toDouble()) + QStringLiteral(" | ") +
                          Dinheiro(p.index(r, Saida).data().toDouble()) +
                          (p.Recolhido(r) ? QStringLiteral(" [+]") : QString());
        } else {
            linhas << QString(niveis * 2, QLatin1Char(' ')) + QLatin1Char('#') +
                          QString::number(p.mapToSource(i).row());
        }
    }
    return linhas;
}

// Group rows map to nothing; data rows map both ways to the same source row.
void ConfereMapeamento(const TAgrupamentoDaGrade& p) {
    QSet<int> vistas;
    for (int r = 0; r < p.rowCount(); ++r) {
        const QModelIndex fonte = p.mapToSource(p.index(r, Conta));
        QCOMPARE(p.EhGrupo(r), !fonte.isValid());
        QCOMPARE(p.LinhaDaFonte(r), fonte.isValid() ? fonte.row() : -1);
        if (fonte.isValid()) {
            QCOMPARE(fonte.column(), int(Conta));
            QCOMPARE(p.mapFromSource(fonte), p.index(r, Conta));
            QCOMPARE(p.LinhaDoProxy(fonte.row()), r);
            QCOMPARE(p.index(r, Conta).data(), fonte.data());
            vistas.insert(fonte.row());
        }
    }
    for (int s = 0; s < p.sourceModel()->rowCount(); ++s)
        if (!vistas.contains(s))
            QCOMPARE(p.LinhaDoProxy(s), -1);
}

int LinhaDoTexto(const TAgrupamentoDaGrade& p, const QString& inicio) {
    for (int r = 0; r < p.rowCount(); ++r)
        if (p.EhGrupo(r) && p.TextoDoGrupo(r).startsWith(inicio))
            return r;
    return -1;
}

// A drop as the window system delivers it: enter, then drop when the enter was taken.
bool Solta(QWidget* alvo, const QMimeData* dados, const QPoint& ponto) {
    QDragEnterEvent entra(ponto, Qt::MoveAction, dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &entra);
    if (!entra.isAccepted())
        return false;
    QDropEvent solta(QPointF(ponto), Qt::MoveAction, dados, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &solta);
    return solta.isAccepted();
}

// A grid with its group panel above and footer below, over a filter of the fixture.
struct TTela {
    QWidget janela;
    QStandardItemModel modelo;
    QSortFilterProxyModel filtro;
    TGradeAgrupavel* grade;

    TTela() {
        Preenche(modelo);
        filtro.setSourceModel(&modelo);
        filtro.setFilterKeyColumn(Conta);
        auto* coluna = new QVBoxLayout(&janela);
        grade = new TGradeAgrupavel(&janela);
        coluna->addWidget(grade->PainelDeGrupos());
        coluna->addWidget(grade);
        coluna->addWidget(grade->Rodape());
        grade->DefineModeloPlano(&filtro);
        grade->DefineColunasSomadas({Entrada, Saida});
        grade->Rodape()->AdicionaTotal(QStringLiteral("entradas"), Entrada);
        grade->Rodape()->AdicionaTotal(QStringLiteral("saidas"), Saida);
        janela.resize(700, 400);
        janela.show();
        QVERIFY(QTest::qWaitForWindowExposed(&janela));
    }
    TAgrupamentoDaGrade& Proxy() { return *grade->Agrupamento(); }
    QString Total(const QString& nome) { return grade->Rodape()->Rotulo(nome)->text(); }
    // Left edge of a widget as seen from the window.
    int X(QWidget* w) { return w->mapTo(&janela, QPoint(0, 0)).x(); }
};

} // namespace

class TstAgrupamentoDaGrade : public QObject {
    Q_OBJECT

private slots:
    void agrupa_data() {
        QTest::addColumn<QList<int>>("colunas");
        QTest::addColumn<QStringList>("esperado");
        QTest::newRow("sem grupos") << QList<int>{} << QStringList{"#0", "#1", "#2", "#3", "#4", "#5"};
        QTest::newRow("data") << QList<int>{Data}
                              << QStringList{"Data: 03/01/2026 (2 linhas) | 0,00 | -12,50", "  #1", "  #3",
                                             "Data: 04/01/2026 (2 linhas) | 5,00 | -1,00",  "  #4", "  #5",
                                             "Data: 05/01/2026 (2 linhas) | 30,00 | 0,00",  "  #0", "  #2"};
        // Rows keep the source order inside a group; the empty key comes first.
        QTest::newRow("conta") << QList<int>{Conta}
                               << QStringList{"Conta: (vazio) (1 linha) | 0,00 | -1,00",
                                              "  #5",
                                              "Conta: A (3 linhas) | 25,00 | -5,00",
                                              "  #1",
                                              "  #2",
                                              "  #4",
                                              "Conta: B (2 linhas) | 10,00 | -7,50",
                                              "  #0",
                                              "  #3"};
        // Numbers in numeric order (as texts 10 and 20 would come before 5).
        QTest::newRow("entrada") << QList<int>{Entrada}
                                 << QStringList{"Entrada: 0,00 (3 linhas) | 0,00 | -13,50",
                                                "  #1",
                                                "  #3",
                                                "  #5",
                                                "Entrada: 5,00 (1 linha) | 5,00 | 0,00",
                                                "  #4",
                                                "Entrada: 10,00 (1 linha) | 10,00 | 0,00",
                                                "  #0",
                                                "Entrada: 20,00 (1 linha) | 20,00 | 0,00",
                                                "  #2"};
        QTest::newRow("data e conta") << QList<int>{Data, Conta}
                                      << QStringList{"Data: 03/01/2026 (2 linhas) | 0,00 | -12,50",
                                                     "  Conta: A (1 linha) | 0,00 | -5,00",
                                                     "    #1",
                                                     "  Conta: B (1 linha) | 0,00 | -7,50",
                                                     "    #3",
                                                     "Data: 04/01/2026 (2 linhas) | 5,00 | -1,00",
                                                     "  Conta: (vazio) (1 linha) | 0,00 | -1,00",
                                                     "    #5",
                                                     "  Conta: A (1 linha) | 5,00 | 0,00",
                                                     "    #4",
                                                     "Data: 05/01/2026 (2 linhas) | 30,00 | 0,00",
                                                     "  Conta: A (1 linha) | 20,00 | 0,00",
                                                     "    #2",
                                                     "  Conta: B (1 linha) | 10,00 | 0,00",
                                                     "    #0"};
        QTest::newRow("conta e data") << QList<int>{Conta, Data}
                                      << QStringList{"Conta: (vazio) (1 linha) | 0,00 | -1,00",
                                                     "  Data: 04/01/2026 (1 linha) | 0,00 | -1,00",
                                                     "    #5",
                                                     "Conta: A (3 linhas) | 25,00 | -5,00",
                                                     "  Data: 03/01/2026 (1 linha) | 0,00 | -5,00",
                                                     "    #1",
                                                     "  Data: 04/01/2026 (1 linha) | 5,00 | 0,00",
                                                     "    #4",
                                                     "  Data: 05/01/2026 (1 linha) | 20,00 | 0,00",
                                                     "    #2",
                                                     "Conta: B (2 linhas) | 10,00 | -7,50",
                                                     "  Data: 03/01/2026 (1 linha) | 0,00 | -7,50",
                                                     "    #3",
                                                     "  Data: 05/01/2026 (1 linha) | 10,00 | 0,00",
                                                     "    #0"};
    }
    void agrupa() {
        QFETCH(QList<int>, colunas);
        QFETCH(QStringList, esperado);
        QStandardItemModel modelo;
        Preenche(modelo);
        TAgrupamentoDaGrade p;
        QAbstractItemModelTester testador(&p, QAbstractItemModelTester::FailureReportingMode::QtTest);
        p.setSourceModel(&modelo);
        p.DefineColunasSomadas({Entrada, Saida});
        p.DefineColunas(colunas);
        QCOMPARE(Desenho(p), esperado);
        ConfereMapeamento(p);
        // The group text sits in the group's own column; group rows are never editable.
        for (int r = 0; r < p.rowCount(); ++r)
            if (p.EhGrupo(r)) {
                // (a summed column keeps its sum, even when grouped by)
                const int coluna = colunas.at(p.Nivel(r));
                if (!p.ColunasSomadas().contains(coluna))
                    QCOMPARE(p.index(r, coluna).data().toString(), p.TextoDoGrupo(r));
                QVERIFY(!(p.flags(p.index(r, coluna)) & Qt::ItemIsEditable));
                QVERIFY(!p.setData(p.index(r, Conta), QStringLiteral("X")));
            }
        // Ungrouping gives the flat list back.
        p.DesagrupaTudo();
        QCOMPARE(Desenho(p), (QStringList{"#0", "#1", "#2", "#3", "#4", "#5"}));
        ConfereMapeamento(p);
    }

    void recolheEExpande() {
        QStandardItemModel modelo;
        Preenche(modelo);
        TAgrupamentoDaGrade p;
        QAbstractItemModelTester testador(&p, QAbstractItemModelTester::FailureReportingMode::QtTest);
        p.setSourceModel(&modelo);
        p.DefineColunasSomadas({Entrada, Saida});
        p.DefineColunas({Data, Conta});

        const int dia4 = LinhaDoTexto(p, QStringLiteral("Data: 04/01"));
        p.Recolhe(dia4, true);
        QVERIFY(p.Recolhido(dia4));
        QCOMPARE(p.rowCount(), 11);
        QCOMPARE(p.LinhaDoProxy(5), -1);
        QCOMPARE(p.LinhaVisivel(5), dia4); // shown by its collapsed group
        ConfereMapeamento(p);

        // An inner group stays collapsed while its outer group closes and opens again.
        const int dia5 = LinhaDoTexto(p, QStringLiteral("Data: 05/01"));
        p.Recolhe(dia5 + 1, true); // "Conta: A" of the 5th
        p.Recolhe(dia5, true);
        QCOMPARE(p.LinhaVisivel(2), dia5); // the outermost collapsed group
        p.Recolhe(dia5, false);
        QCOMPARE(Desenho(p).mid(dia5), (QStringList{"Data: 05/01/2026 (2 linhas) | 30,00 | 0,00",
                                                    "  Conta: A (1 linha) | 20,00 | 0,00 [+]",
                                                    "  Conta: B (1 linha) | 10,00 | 0,00", "    #0"}));
        QCOMPARE(p.LinhaVisivel(2), dia5 + 1);

        // Revealing a row opens every group around it.
        p.Revela(2);
        p.Revela(5);
        QVERIFY(p.LinhaDoProxy(2) > 0);
        QVERIFY(p.LinhaDoProxy(5) > 0);
        QCOMPARE(p.rowCount(), 15);

        p.RecolheTudo();
        QCOMPARE(Desenho(p), (QStringList{"Data: 03/01/2026 (2 linhas) | 0,00 | -12,50 [+]",
                                          "Data: 04/01/2026 (2 linhas) | 5,00 | -1,00 [+]",
                                          "Data: 05/01/2026 (2 linhas) | 30,00 | 0,00 [+]"}));
        p.ExpandeTudo();
        QCOMPARE(p.rowCount(), 15);
        ConfereMapeamento(p);
    }

    // Keys on a group row open and close it; on a data row they do what they always do.
    void teclasEMouse() {
        TTela t;
        t.grade->AgrupaPor(Data);
        QSignalSpy duplos(t.grade, &QAbstractItemView::doubleClicked);
        const int dia3 = 0;
        t.grade->setCurrentIndex(t.Proxy().index(dia3, Conta));
        QVERIFY(t.grade->NoGrupo());
        QTest::keyClick(t.grade, Qt::Key_Minus);
        QVERIFY(t.Proxy().Recolhido(dia3));
        QTest::keyClick(t.grade, Qt::Key_Plus);
        QVERIFY(!t.Proxy().Recolhido(dia3));
        QTest::keyClick(t.grade, Qt::Key_Left);
        QVERIFY(t.Proxy().Recolhido(dia3));
        QTest::keyClick(t.grade, Qt::Key_Right);
        QVERIFY(!t.Proxy().Recolhido(dia3));
        QTest::keyClick(t.grade, Qt::Key_Return);
        QVERIFY(t.Proxy().Recolhido(dia3));
        QTest::keyClick(t.grade, Qt::Key_Enter, Qt::KeypadModifier);
        QVERIFY(!t.Proxy().Recolhido(dia3));
        QCOMPARE(t.grade->currentIndex().row(), dia3); // the cursor stays on the group

        // A double click on a group row toggles it and is no double click on a row.
        const QRect celula = t.grade->visualRect(t.Proxy().index(dia3, Conta));
        QTest::mouseDClick(t.grade->viewport(), Qt::LeftButton, {}, celula.center());
        QVERIFY(t.Proxy().Recolhido(dia3));
        QCOMPARE(duplos.count(), 0);
        QTest::mouseDClick(t.grade->viewport(), Qt::LeftButton, {}, celula.center());
        QVERIFY(!t.Proxy().Recolhido(dia3));
        const QRect dado = t.grade->visualRect(t.Proxy().index(dia3 + 1, Conta));
        QTest::mouseClick(t.grade->viewport(), Qt::LeftButton, {}, dado.center());
        QTest::mouseDClick(t.grade->viewport(), Qt::LeftButton, {}, dado.center());
        QCOMPARE(duplos.count(), 1);
        QVERIFY(!t.grade->NoGrupo());
        // Left on a data row does not touch the groups.
        QTest::keyClick(t.grade, Qt::Key_Left);
        QVERIFY(!t.Proxy().Recolhido(dia3));
    }

    // The header menu, the chips and drops on the panel and on the header.
    void menuFichasEArraste() {
        TTela t;
        t.grade->setColumnHidden(Saida, true);
        QVERIFY(!t.grade->PodeAgrupar(Saida)); // hidden columns are not grouped
        QVERIFY(!t.grade->AgrupaPor(Saida));
        QCOMPARE(t.grade->PainelDeGrupos()->Titulos(), QStringList{});
        QCOMPARE(t.grade->PainelDeGrupos()->findChild<QLabel*>(QStringLiteral("DicaDoAgrupamento"))->text(),
                 TPainelDeGrupos::DicaPadrao);

        const auto acao = [&t](int coluna, const QString& texto) -> QAction* {
            auto* menu = new QMenu(t.grade);
            t.grade->AdicionaAcoesDeAgrupamento(menu, coluna);
            const QList<QAction*> acoes = menu->actions();
            for (QAction* a : acoes)
                if (a->text() == texto)
                    return a;
            return nullptr;
        };
        QVERIFY(!acao(Saida, QStringLiteral("Agrupar por esta coluna")));
        QVERIFY(!acao(Data, QStringLiteral("Desagrupar tudo"))->isEnabled());
        acao(Data, QStringLiteral("Agrupar por esta coluna"))->trigger();
        acao(Conta, QStringLiteral("Agrupar por esta coluna"))->trigger();
        QCOMPARE(t.Proxy().Colunas(), (QList<int>{Data, Conta}));
        QCOMPARE(t.grade->PainelDeGrupos()->Titulos(), (QStringList{"Data", "Conta"}));

        // A column title dropped at the left of the panel becomes the outermost group.
        std::unique_ptr<QMimeData> titulo(t.grade->DadosDoArraste(Entrada, false));
        QVERIFY(Solta(t.grade->PainelDeGrupos(), titulo.get(), QPoint(1, 5)));
        QCOMPARE(t.Proxy().Colunas(), (QList<int>{Entrada, Data, Conta}));
        // A chip dropped on the header ungroups; a column title is not taken there.
        std::unique_ptr<QMimeData> ficha(t.grade->DadosDoArraste(Data, true));
        QWidget* cabecalho = t.grade->horizontalHeader()->viewport();
        QVERIFY(Solta(cabecalho, ficha.get(), QPoint(5, 5)));
        QCOMPARE(t.Proxy().Colunas(), (QList<int>{Entrada, Conta}));
        QVERIFY(!Solta(cabecalho, titulo.get(), QPoint(5, 5)));
        QCOMPARE(t.Proxy().Colunas(), (QList<int>{Entrada, Conta}));
        // Drag data of another grid is refused.
        TGradeAgrupavel outra;
        QCOMPARE(
            t.grade->ColunaArrastada(std::unique_ptr<QMimeData>(outra.DadosDoArraste(Data, false)).get()),
            -1);

        // The chip's "×" ungroups its column.
        QWidget* fichaDaConta = t.grade->PainelDeGrupos()->Ficha(Conta);
        QVERIFY(fichaDaConta);
        fichaDaConta->findChild<QToolButton*>(QStringLiteral("mDesagrupa"))->click();
        QCOMPARE(t.Proxy().Colunas(), QList<int>{Entrada});
        QCOMPARE(t.grade->PainelDeGrupos()->Titulos(), QStringList{"Entrada"});
        acao(Data, QStringLiteral("Desagrupar tudo"))->trigger();
        QVERIFY(!t.Proxy().Agrupado());
        QVERIFY(
            !t.grade->PainelDeGrupos()->findChild<QLabel*>(QStringLiteral("DicaDoAgrupamento"))->isHidden());
        QCOMPARE(t.Proxy().rowCount(), 6);
    }

    // Changes of the source rebuild the groups; the collapsed groups stay collapsed and
    // the cursor stays on its row.
    void fonteMuda() {
        QStandardItemModel modelo;
        Preenche(modelo);
        QSortFilterProxyModel intermediario;
        intermediario.setSourceModel(&modelo);
        TAgrupamentoDaGrade p;
        QAbstractItemModelTester testador(&p, QAbstractItemModelTester::FailureReportingMode::QtTest);
        p.setSourceModel(&intermediario);
        p.DefineColunasSomadas({Entrada, Saida});
        p.DefineColunas({Data});
        p.Recolhe(LinhaDoTexto(p, QStringLiteral("Data: 05/01")), true);
        QPersistentModelIndex linha4(p.index(p.LinhaDoProxy(4), Conta));
        QPersistentModelIndex grupo3(p.index(LinhaDoTexto(p, QStringLiteral("Data: 03/01")), Data));

        // Rows inserted: one into a collapsed group, one opening a new day before the others.
        modelo.insertRow(0, Itens({QDate(2026, 1, 5), QStringLiteral("C"), 1, 0}));
        modelo.appendRow(Itens({QDate(2026, 1, 2), QStringLiteral("A"), 0, -2}));
        QCOMPARE(Desenho(p), (QStringList{"Data: 02/01/2026 (1 linha) | 0,00 | -2,00", "  #7",
                                          "Data: 03/01/2026 (2 linhas) | 0,00 | -12,50", "  #2", "  #4",
                                          "Data: 04/01/2026 (2 linhas) | 5,00 | -1,00", "  #5", "  #6",
                                          "Data: 05/01/2026 (3 linhas) | 31,00 | 0,00 [+]"}));
        QCOMPARE(p.mapToSource(linha4).row(), 5); // the same row, moved down by the insert
        QCOMPARE(grupo3.row(), LinhaDoTexto(p, QStringLiteral("Data: 03/01")));
        ConfereMapeamento(p);

        // A key changed moves the row to its new group; a value changed moves the sums.
        modelo.setData(modelo.index(5, Data), QDate(2026, 1, 3));
        modelo.setData(modelo.index(2, Saida), -6.0);
        QCOMPARE(Desenho(p).mid(2, 4),
                 (QStringList{"Data: 03/01/2026 (3 linhas) | 5,00 | -13,50", "  #2", "  #4", "  #5"}));
        QCOMPARE(p.mapToSource(linha4).row(), 5);

        modelo.removeRows(0, 3);
        QCOMPARE(Desenho(p), (QStringList{"Data: 02/01/2026 (1 linha) | 0,00 | -2,00", "  #4",
                                          "Data: 03/01/2026 (2 linhas) | 5,00 | -7,50", "  #1", "  #2",
                                          "Data: 04/01/2026 (1 linha) | 0,00 | -1,00", "  #3",
                                          "Data: 05/01/2026 (1 linha) | 20,00 | 0,00 [+]"}));
        QVERIFY(!p.Recolhido(0));
        ConfereMapeamento(p);

        // A reset of the source with the same columns keeps the grouping and the
        // collapsed groups.
        QStandardItemModel outro;
        Preenche(outro);
        intermediario.setSourceModel(&outro);
        QCOMPARE(p.Colunas(), QList<int>{Data});
        QCOMPARE(p.rowCount(), 7);
        QVERIFY(p.Recolhido(6));
        QCOMPARE(Desenho(p).first(), QStringLiteral("Data: 03/01/2026 (2 linhas) | 0,00 | -12,50"));
        ConfereMapeamento(p);
    }

    // Footer and group sums add money exactly: ten thousand cells of 0,10 are 1.000,00
    // to the cent (floating point would drift), in the footer and in the group row.
    void somasExatas() {
        QStandardItemModel modelo(0, 2);
        for (int i = 0; i < 10000; ++i)
            modelo.appendRow({new QStandardItem(QStringLiteral("A")), new QStandardItem()});
        for (int i = 0; i < 10000; ++i)
            modelo.setData(modelo.index(i, 1), 0.1, Qt::EditRole);
        TGradeAgrupavel grade;
        grade.DefineModeloPlano(&modelo);
        grade.DefineColunasSomadas({1});
        grade.Rodape()->AdicionaTotal(QStringLiteral("valor"), 1);
        grade.Rodape()->Recalcula();
        const TDinheiro mil = TDinheiro::DeUnidades(1000 * TDinheiro::Escala);
        QCOMPARE(grade.Rodape()->Soma(QStringLiteral("valor")), mil);
        QCOMPARE(grade.Rodape()->Texto(QStringLiteral("valor")), QStringLiteral("1.000,00"));
        QVERIFY(grade.AgrupaPor(0));
        QCOMPARE(grade.Agrupamento()->Soma(0, 1), mil);
    }

    // The footer sums the rows shown (the filter's), never the group rows, and keeps
    // each total under its column.
    void rodape() {
        TTela t;
        QCOMPARE(t.Total(QStringLiteral("entradas")), QStringLiteral("35,00"));
        QCOMPARE(t.Total(QStringLiteral("saidas")), QStringLiteral("-13,50"));
        t.filtro.setFilterFixedString(QStringLiteral("A"));
        QCOMPARE(t.Total(QStringLiteral("entradas")), QStringLiteral("25,00"));
        QCOMPARE(t.Total(QStringLiteral("saidas")), QStringLiteral("-5,00"));
        t.grade->AgrupaPor(Data);
        QCOMPARE(t.Proxy().rowCount(), 6); // three days of account A, one row each
        QCOMPARE(t.Total(QStringLiteral("entradas")), QStringLiteral("25,00"));
        t.filtro.setFilterFixedString(QString());
        t.modelo.setData(t.modelo.index(0, Entrada), 1234.5);
        QCOMPARE(t.Total(QStringLiteral("entradas")), QStringLiteral("1.259,50"));
        QCOMPARE(t.grade->Rodape()->Soma(QStringLiteral("entradas")), TDinheiro::DeDouble(1259.5));

        // Under its column, through resizing, moving, scrolling and hiding.
        QLabel* entradas = t.grade->Rodape()->Rotulo(QStringLiteral("entradas"));
        const auto confere = [&] {
            QApplication::processEvents();
            QVERIFY(entradas->isVisible());
            QCOMPARE(t.X(entradas), t.X(t.grade->viewport()) + t.grade->columnViewportPosition(Entrada));
            QCOMPARE(entradas->width(), t.grade->columnWidth(Entrada));
        };
        confere();
        t.grade->setColumnWidth(Conta, 260);
        confere();
        t.grade->horizontalHeader()->moveSection(t.grade->horizontalHeader()->visualIndex(Entrada), 0);
        confere();
        t.grade->setColumnWidth(Data, 500);
        t.grade->horizontalScrollBar()->setValue(t.grade->horizontalScrollBar()->maximum());
        confere();
        t.grade->setColumnHidden(Entrada, true);
        QApplication::processEvents();
        QVERIFY(!entradas->isVisible());
        // The footer and the group panel go away with the grid.
        t.grade->hide();
        QVERIFY(!t.grade->Rodape()->isVisible());
        QVERIFY(!t.grade->PainelDeGrupos()->isVisible());
        t.grade->show();
        QVERIFY(t.grade->Rodape()->isVisible());
        QVERIFY(t.grade->PainelDeGrupos()->isVisible());
    }

    // One height for every data row: set from the menu or by resizing one row.
    void alturaDasLinhas() {
        TTela t;
        const int padrao = t.grade->rowHeight(0);
        t.grade->DefineAlturaDasLinhas(40);
        QCOMPARE(t.grade->rowHeight(0), 40);
        QCOMPARE(t.grade->rowHeight(5), 40);
        t.grade->verticalHeader()->resizeSection(2, 33);
        QCOMPARE(t.grade->AlturaDasLinhas(), 33);
        QCOMPARE(t.grade->rowHeight(0), 33);
        QCOMPARE(t.grade->rowHeight(5), 33);
        t.grade->AgrupaPor(Data); // new rows take the same height
        QCOMPARE(t.grade->rowHeight(t.Proxy().rowCount() - 1), 33);
        QMenu menu;
        t.grade->AdicionaAcoesDeAltura(&menu);
        QMenu* altura = menu.findChild<QMenu*>();
        QVERIFY(altura);
        QCOMPARE(altura->title(), QStringLiteral("Altura das linhas"));
        altura->actions().at(0)->trigger(); // "Maior"
        QCOMPARE(t.grade->rowHeight(1), 37);
        altura->actions().at(2)->trigger(); // "Padrão"
        QCOMPARE(t.grade->AlturaDasLinhas(), 0);
        QCOMPARE(t.grade->rowHeight(1), padrao);
    }
};

QTEST_MAIN(TstAgrupamentoDaGrade)
#include "tst_agrupamentodagrade.moc"

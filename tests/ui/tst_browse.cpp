// The register browse panel over a real edited table (histories of an embedded system
// database), and the grid delegates it offers to the registers.

#include "InteracaoRoteirizada.h"

#include "db/TabelaEditada.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"
#include "sessao/SessaoAtual.h"
#include "system/EsquemaDoSistema.h"
#include "ui/DelegadosDaGrade.h"
#include "ui/IndicadorDeLinha.h"
#include "ui/MaisNovoMeuBrowse.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The ORDER BY is what fixes the positions the tests rely on: the fixture's codes 10 to 50 come
// out as rows 0 to 4, and a record whose code changes belongs at another row. A column that a test
// looks up by name has to be in this SELECT.
TDefinicaoDaTabela Historicos() {
    return {QStringLiteral("HISTORICOS"),
            QStringLiteral("IDHISTORIC"),
            QStringLiteral("SELECT IDHISTORIC, CODIGO, HISTORICO, DEB_CRED, DIGITADOR, DIGITACAO, ALTERACAO "
                           "FROM HISTORICOS ORDER BY CODIGO"),
            4,
            TModoDoContador::Sistema,
            true};
}

// A register screen reduced to its table and its panel (the panel goes first).
struct TTela {
    // The table is declared before the panel because members are destroyed in reverse order: the
    // panel was handed a pointer to this table, so the table has to outlive it.
    TTabelaEditada tabela;
    TmMaisNovoMeuBrowse painel;

    explicit TTela(TBancoDeDados& banco) : tabela(banco, Historicos()) {
        // The display names are set before the table is opened and the panel attached; the HTML
        // export test expects "Histórico", not the field name, as a column heading.
        tabela.NomesExibidos.insert(QStringLiteral("HISTORICO"), QStringLiteral("Histórico"));
        tabela.NomesExibidos.insert(QStringLiteral("CODIGO"), QStringLiteral("Código"));
        tabela.Abre();
        painel.SetFonte(&tabela);
        painel.resize(900, 400);
        painel.show();
        // Keyboard focus belongs to the active window, so the window is activated before the grid
        // asks for focus. Without it the hasFocus() checks could fail.
        QApplication::setActiveWindow(&painel);
        painel.Grade()->setFocus();
    }
    QTableView* Grade() { return painel.Grade(); }
    int Coluna(const char* nome) { return tabela.Coluna(QLatin1String(nome)); }
    // Gives the table row where a code is now. Posting can reorder the rows, so look a row up
    // again after a save instead of keeping the number.
    int Linha(int codigo) { return tabela.Localiza(QStringLiteral("CODIGO"), codigo); }
    // Reads the code through the panel's current row, so a test can follow the record itself even
    // when its position has changed.
    int CodigoAtual() { return tabela.Valor(painel.LinhaAtual(), QStringLiteral("CODIGO")).toInt(); }
    // Puts the cursor on a record and a column. The column matters as much as the row: it is the
    // one searched by the panel and the one that Digita types into. The helper returns void
    // because QVERIFY leaves a function with a bare return.
    void VaiPara(int codigo, const char* coluna) {
        QVERIFY(painel.VaiParaLinha(Linha(codigo), Coluna(coluna)));
    }
    // Asks the vertical header which mark it shows, so the argument is a row of the grid. The
    // callers pass table rows, which holds while the panel's own grid shows the table in its own
    // order; the proxy test passes the grid's row instead.
    TIndicadorDeLinha::TGlifo Glifo(int linha) {
        return qobject_cast<TIndicadorDeLinha*>(Grade()->verticalHeader())->Glifo(linha);
    }
    // Types into the current cell as a user does: the first key opens the editor.
    void Digita(const QString& texto) {
        // The text must not be empty and must begin with a Latin-1 character. For "Cadastro novo"
        // the grid gets "C", which opens the editor, and the editor gets "adastro novo". The
        // editor stays open afterwards, so the caller decides how the text is handed over.
        QTest::keyClick(Grade(), texto.at(0).toLatin1());
        QWidget* editor = Grade()->indexWidget(Grade()->currentIndex());
        QVERIFY2(editor, "o editor não abriu");
        // An editor made of several widgets names the one that takes the keys as its focus proxy.
        // Simulated keys go exactly to the widget given, so the proxy has to be followed by hand.
        QWidget* alvo = editor->focusProxy() ? editor->focusProxy() : editor;
        QTest::keyClicks(alvo, texto.mid(1));
    }
    // Null when no editor is open on the current cell, which is how Tecla and the Esc test tell
    // editing from moving about the grid.
    QWidget* Editor() { return Grade()->indexWidget(Grade()->currentIndex()); }
    // A key sent where the user's keyboard is: the open editor, else the grid.
    void Tecla(Qt::Key tecla) {
        // The target is chosen before the key is sent, since the key itself may close the editor
        // or move the current cell.
        QWidget* editor = Editor();
        QWidget* alvo = editor ? (editor->focusProxy() ? editor->focusProxy() : editor) : Grade();
        QTest::keyClick(alvo, tecla);
        // Enter in an editor moves on once the editor's value has been handed over, which
        // happens after the key.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::sendPostedEvents();
    }
};

} // namespace

// Every test works on one embedded database that is created once and refilled before each run, so
// tests may change or delete records freely. Most build a TTela over it, act through keys, clicks
// or the panel's methods, and then compare three things: the table in memory, the database read by
// separate queries, and the messages and questions collected by TInteracaoRoteirizada.
class TstBrowse : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    // Declared after the temporary directory, so it is destroyed first and the database object is
    // gone before its folder is removed.
    TBancoDeDados mBanco;

    // Reads the description straight from the database and not from the edited table, so a match
    // proves that the change was posted and is not just pending in memory.
    QString Texto(int codigo) {
        return mBanco.Consulta("SELECT HISTORICO FROM HISTORICOS WHERE CODIGO = ?", {codigo})
            .Escalar()
            .toString();
    }
    // Counts the stored records. It can differ from the table's Linhas(), which also counts a new
    // row that has not been posted.
    int Quantos() { return mBanco.Consulta("SELECT COUNT(*) FROM HISTORICOS").Escalar().toInt(); }

private slots:
    // Qt Test runs this once, before the first test; the schema is then kept for the whole run,
    // and init() only replaces the data.
    void initTestCase() {
        QVERIFY(mDir.isValid());
        mBanco.CriaBanco(mDir.filePath("SIS.FDB"), TCredenciais{});
        for (const QString& c : EsquemaDoSistema::ComandosDeCriacao())
            mBanco.ExecutaComAutoCommit(c);
    }

    // Qt Test calls this before each test function and again before each of its data rows, so no
    // case sees what an earlier one left behind.
    void init() {
        mBanco.ExecutaComAutoCommit("DELETE FROM HISTORICOS");
        mBanco.ExecutaComAutoCommit("DELETE FROM GERAID");
        // The texts are chosen for the search cases: "CAPITAL", "caixa" and "Casa" all begin with
        // "ca" when case is ignored, and only "Cheque" begins with "ch". The steps of ten leave
        // room for the codes 35 and 45 that later tests type in.
        const QList<std::pair<int, QString>> linhas{{10, "Pagamento de fornecedores"},
                                                    {20, "Cheque compensado"},
                                                    {30, "CAPITAL social"},
                                                    {40, "caixa pequeno"},
                                                    {50, "Casa e aluguel"}};
        int id = 0;
        for (const auto& [codigo, texto] : linhas)
            mBanco.ExecutaComAutoCommit("INSERT INTO HISTORICOS (IDHISTORIC, CODIGO, HISTORICO) VALUES (?, ?, ?)",
                           {++id, codigo, texto});
        // The trailing blanks are deliberate: novoDigitaGrava expects plain "MARIA" in the record,
        // so the padding must not reach the database.
        SessaoAtual().NomeDoUsuario = QStringLiteral("MARIA     ");
        SessaoAtual().NivelDoUsuario = 0;
        // The configuration is shared by the whole process and alturaDaLinha changes it, so the
        // size is put back for the tests that follow.
        ConfiguracaoDoUsuario().TamanhoDaFonte = 9;
    }

    // The heights are 2.4 times the font size rounded to the nearest integer: 9 gives 21.6 and so
    // 22, while 11 gives 26.4 and so 26. The sizes cover rounding up, rounding down and an exact
    // result.
    void alturaDaLinha_data() {
        QTest::addColumn<int>("fonte");
        QTest::addColumn<int>("altura");
        QTest::newRow("9") << 9 << 22;   // 21.6
        QTest::newRow("10") << 10 << 24; // 24.0
        QTest::newRow("11") << 11 << 26; // 26.4
        QTest::newRow("12") << 12 << 29; // 28.8
    }
    void alturaDaLinha() {
        QFETCH(int, fonte);
        QFETCH(int, altura);
        // Must come before the screen is built, because nothing later in the test hands the new
        // size to the panel.
        ConfiguracaoDoUsuario().TamanhoDaFonte = fonte;
        TTela tela(mBanco);
        QCOMPARE(AlturaDaLinha(fonte), altura);
        QCOMPARE(tela.Grade()->rowHeight(0), altura);
        QCOMPARE(tela.Grade()->font().pointSize(), fonte);
        // A look change keeps the rule.
        tela.painel.AplicaEstilo(TEstiloDaGrade::Plano2);
        QCOMPARE(tela.Grade()->rowHeight(3), altura);
    }

    // The search runs from the top of the table and ignores case. From code 50, "ca" finds 30, the
    // first of three matches, although the cursor already stands on one. "4" finds code 40 because
    // a number is compared by the beginning of its text. When nothing matches, the cursor stays
    // where it was.
    void localiza_data() {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("codigoInicial");
        QTest::addColumn<int>("como"); // 0 Enter, 1 left image, 2 right image
        QTest::addColumn<int>("codigoEsperado");
        QTest::newRow("ca, do inicio da tabela") << "HISTORICO"
                                                 << "ca" << 50 << 0 << 30;
        QTest::newRow("CH em maiusculas") << "HISTORICO"
                                          << "CH" << 10 << 1 << 20;
        QTest::newRow("prefixo no codigo") << "CODIGO"
                                           << "4" << 10 << 2 << 40;
        QTest::newRow("nao encontrado") << "HISTORICO"
                                        << "xyz" << 40 << 0 << 40;
    }
    void localiza() {
        QFETCH(QString, coluna);
        QFETCH(QString, texto);
        QFETCH(int, codigoInicial);
        QFETCH(int, como);
        QFETCH(int, codigoEsperado);
        TInteracaoRoteirizada porta;
        TTela tela(mBanco);
        // The current column decides which field is searched, so the cursor is placed before the
        // focus goes to the search box.
        tela.VaiPara(codigoInicial, qPrintable(coluna));
        tela.painel.CaixaDeBusca()->setFocus();
        tela.painel.CaixaDeBusca()->setText(texto);
        if (como == 0)
            QTest::keyClick(tela.painel.CaixaDeBusca(), Qt::Key_Return);
        else if (como == 1)
            tela.painel.ImagemDeBuscaEsquerda()->click();
        else
            tela.painel.ImagemDeBuscaDireita()->click();
        QCOMPARE(tela.CodigoAtual(), codigoEsperado);
        QCOMPARE(tela.Grade()->currentIndex().column(), tela.Coluna(qPrintable(coluna)));
        // Comparing with an empty list also proves that a successful search shows no message at
        // all.
        const QStringList esperadas = texto == "xyz" ? QStringList{"Nao Encontrado!"} : QStringList{};
        QCOMPARE(porta.mensagens, esperadas);
        QVERIFY(tela.Grade()->hasFocus());
    }

    // An empty answer means that no question is expected. The cases with a hidden button show that
    // the key does nothing when its button is not there.
    void teclasDosBotoes_data() {
        QTest::addColumn<int>("tecla");
        QTest::addColumn<bool>("botaoVisivel");
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<int>("diferenca");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("F3 sem Eliminar") << int(Qt::Key_F3) << false << "" << 0 << QStringList{};
        QTest::newRow("F3 confirmado") << int(Qt::Key_F3) << true << "S" << -1 << QStringList{};
        QTest::newRow("F3 recusado") << int(Qt::Key_F3) << true << "N" << 0
                                     << QStringList{"Registro Não Eliminado"};
        QTest::newRow("Insert sem Novo") << int(Qt::Key_Insert) << false << "" << 0 << QStringList{};
        QTest::newRow("Insert") << int(Qt::Key_Insert) << true << "" << 1 << QStringList{};
    }
    void teclasDosBotoes() {
        QFETCH(int, tecla);
        QFETCH(bool, botaoVisivel);
        QFETCH(QString, resposta);
        QFETCH(int, diferenca);
        QFETCH(QStringList, mensagens);
        TInteracaoRoteirizada porta;
        // The answer has to be queued before the key is pressed, because the question is asked and
        // answered while the key is being handled.
        if (!resposta.isEmpty())
            porta.respostas.enqueue(resposta);
        TTela tela(mBanco);
        QPushButton* botao = tecla == Qt::Key_F3 ? tela.painel.BotaoEliminar() : tela.painel.BotaoNovo();
        botao->setVisible(botaoVisivel);
        tela.VaiPara(30, "HISTORICO");
        QTest::keyClick(tela.Grade(), Qt::Key(tecla));
        // Five fixture records plus the difference: 4 after a confirmed deletion, 6 after Insert.
        // For Insert this counts a row that exists only in the table so far.
        QCOMPARE(tela.tabela.Linhas(), 5 + diferenca);
        QCOMPARE(porta.mensagens, mensagens);
        QCOMPARE(porta.perguntas,
                 resposta.isEmpty() ? QStringList{} : QStringList{"Deseja eliminar o registro ?"});
        if (tecla == Qt::Key_F3) {
            // The database is checked only for F3: a deletion takes effect there at once, while an
            // inserted row is still in the Inserida state and waits to be posted.
            QCOMPARE(Quantos(), 5 + diferenca);
            // After a deletion the cursor stays at the same place: now the next record.
            QCOMPARE(tela.CodigoAtual(), diferenca ? 40 : 30);
        } else if (diferenca) {
            QCOMPARE(tela.painel.LinhaAtual(), 2); // inserted at the cursor
            QCOMPARE(tela.tabela.Estado(2), TEstadoDaLinha::Inserida);
        }
    }

    void estilos() {
        TTela tela(mBanco);
        // Created before the first choice so that it records every signal; the exact count at the
        // end also shows which looks send none.
        QSignalSpy agrupamento(&tela.painel, &TmMaisNovoMeuBrowse::MostraAgrupamento);
        QMenu* menu = tela.painel.MenuEstilos();
        QCOMPARE(menu->title(), QStringLiteral("&Estilos"));
        QStringList nomes;
        const QList<QAction*> acoes = menu->actions();
        for (QAction* a : acoes)
            nomes << a->text();
        QCOMPARE(nomes, (QStringList{"Padrão", "Zebrado 1", "Zebrado 2", "Plano 1", "Plano 2"}));
        // Triggers the action as a click on the menu would. A name that is not in the menu would
        // silently do nothing, which is why the full list of names is compared first.
        auto escolhe = [&](const QString& nome) {
            for (QAction* a : acoes)
                if (a->text() == nome)
                    a->trigger();
        };

        QCOMPARE(tela.painel.LinhasDaGrade(), TLinhasDaGrade::Nenhuma);
        escolhe("Zebrado 1"); // no look of its own: nothing changes
        QCOMPARE(tela.painel.LinhasDaGrade(), TLinhasDaGrade::Nenhuma);
        // Kept as the reference for the return to "Padrão": after the other looks have been
        // applied and left, the sheet must be the same text, with nothing added by them.
        const QString semLinhas = tela.Grade()->styleSheet();

        escolhe("Zebrado 2");
        QCOMPARE(tela.painel.LinhasDaGrade(), TLinhasDaGrade::Horizontais);
        QVERIFY(tela.Grade()->alternatingRowColors());
        escolhe("Plano 1");
        QCOMPARE(tela.painel.LinhasDaGrade(), TLinhasDaGrade::Verticais);
        QVERIFY(!tela.Grade()->alternatingRowColors());
        escolhe("Plano 2");
        QCOMPARE(tela.painel.LinhasDaGrade(), TLinhasDaGrade::Ambas);
        escolhe("Padrão");
        QCOMPARE(tela.painel.LinhasDaGrade(), TLinhasDaGrade::Nenhuma);
        QCOMPARE(tela.painel.Estilo(), TEstiloDaGrade::Padrao);
        QCOMPARE(tela.Grade()->styleSheet(), semLinhas); // same look, same lines: same sheet

        // Five looks are chosen but only two signals arrive: "Plano 1" and "Plano 2" send one
        // each, and the other three leave the grouping box alone.
        QCOMPARE(agrupamento.count(), 2);
        QCOMPARE(agrupamento.at(0).at(0).toBool(), false); // Plano 1 hides the grouping box
        QCOMPARE(agrupamento.at(1).at(0).toBool(), true);  // Plano 2 shows it
    }

    void novoDigitaGrava_data() {
        QTest::addColumn<bool>("pelaTecla");
        QTest::newRow("botao Novo") << false;
        QTest::newRow("tecla Insert") << true;
    }
    // Follows a new record from the insertion to the database, with the row's state and its mark
    // in the header checked along the way. The button and the Insert key must lead to the same
    // result.
    void novoDigitaGrava() {
        QFETCH(bool, pelaTecla);
        TInteracaoRoteirizada porta;
        TTela tela(mBanco);
        QSignalSpy inserido(&tela.painel, &TmMaisNovoMeuBrowse::Inserido);
        // Code 30 is at row 2, and the new row takes the place of the cursor, hence the 2 expected
        // below.
        tela.VaiPara(30, "HISTORICO");
        if (pelaTecla)
            QTest::keyClick(tela.Grade(), Qt::Key_Insert);
        else
            tela.painel.BotaoNovo()->click();
        QCOMPARE(inserido.count(), 1);
        const int nova = tela.painel.LinhaAtual();
        QCOMPARE(nova, 2);
        QCOMPARE(tela.tabela.Estado(nova), TEstadoDaLinha::Inserida);
        QCOMPARE(tela.Glifo(nova), TIndicadorDeLinha::TGlifo::Inserindo);
        // The key column is read-only: the first editable cell is the code.
        QCOMPARE(tela.Grade()->currentIndex().column(), tela.Coluna("CODIGO"));
        QVERIFY(tela.Grade()->hasFocus());

        tela.Digita("35");
        tela.Tecla(Qt::Key_Return); // to the next cell
        QCOMPARE(tela.Grade()->currentIndex().column(), tela.Coluna("HISTORICO"));
        QCOMPARE(tela.painel.LinhaAtual(), nova);
        // No Enter follows, so the text is still in the open editor when the button is clicked.
        // Saving has to take it from there first, or the description would be lost.
        tela.Digita("Cadastro novo");
        tela.painel.BotaoGravar()->click();

        QCOMPARE(porta.mensagens, QStringList{});
        QCOMPARE(Texto(35), QStringLiteral("Cadastro novo"));
        // Nobody typed this field: it comes from the session's user, without the padding blanks.
        QCOMPARE(mBanco.Consulta("SELECT DIGITADOR FROM HISTORICOS WHERE CODIGO = 35").Escalar().toString(),
                 QStringLiteral("MARIA"));
        // The current row is asked for again instead of reusing the earlier number: by code, 35
        // belongs after 30 at row 3, while the row was inserted at row 2.
        QCOMPARE(tela.CodigoAtual(), 35);
        QCOMPARE(tela.tabela.Estado(tela.painel.LinhaAtual()), TEstadoDaLinha::Normal);
        QCOMPARE(tela.Glifo(tela.painel.LinhaAtual()), TIndicadorDeLinha::TGlifo::Atual);
    }

    void sairDaLinhaGrava_data() {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<int>("codigoInicial");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("clique"); // code of the row clicked; 0: the Down arrow while editing
        QTest::addColumn<bool>("aceita");
        QTest::addColumn<int>("codigoFinal");
        QTest::newRow("seta, gravado") << "HISTORICO" << 30 << "Alterado" << 0 << true << 40;
        QTest::newRow("clique, gravado") << "HISTORICO" << 30 << "Alterado" << 50 << true << 50;
        QTest::newRow("seta, recusado") << "HISTORICO" << 30 << "Ruim" << 0 << false << 30;
        QTest::newRow("clique, recusado") << "HISTORICO" << 30 << "Ruim" << 50 << false << 30;
        // The changed code moves the row (20, 30, 40, 45, 50): the cursor goes to the record
        // clicked, now one position up, not to the position clicked.
        QTest::newRow("codigo que reordena") << "CODIGO" << 10 << "45" << 40 << true << 40;
    }
    // Leaving a changed row posts it. If the post succeeds the cursor goes where the user was
    // heading; if it is refused the cursor stays, and the row keeps its change so that it can be
    // corrected.
    void sairDaLinhaGrava() {
        QFETCH(QString, coluna);
        QFETCH(int, codigoInicial);
        QFETCH(QString, texto);
        QFETCH(int, clique);
        QFETCH(bool, aceita);
        QFETCH(int, codigoFinal);
        TInteracaoRoteirizada porta;
        TTela tela(mBanco);
        // A validation refuses a row by throwing, and the text of the error is what the user must
        // see. Only the description "Ruim" is refused, so the other cases pass through the same
        // check.
        tela.tabela.Validacao = [](const TLinhaParaGravar& l) {
            if (l.ValorNovoOuAntigo("HISTORICO").toString() == QLatin1String("Ruim"))
                throw TErro(QStringLiteral("Erro: histórico ruim"));
        };
        QSignalSpy gravado(&tela.painel, &TmMaisNovoMeuBrowse::Gravado);
        tela.VaiPara(codigoInicial, qPrintable(coluna));
        // Read before the edit, because it is needed afterwards both to show that a refused change
        // left the record alone and to recognise a record whose code has changed.
        const QString original = Texto(codigoInicial);
        tela.Digita(texto);
        if (clique) {
            // The click position is worked out while the editor is still open and the old order
            // holds. When 10 becomes 45, code 40 is at row 3 when clicked and at row 2 once the
            // change is posted.
            const QRect r = tela.Grade()->visualRect(
                tela.Grade()->model()->index(tela.Linha(clique), tela.Coluna(qPrintable(coluna))));
            QTest::mouseClick(tela.Grade()->viewport(), Qt::LeftButton, {}, r.center());
        } else {
            tela.Tecla(Qt::Key_Down);
        }
        QCOMPARE(tela.CodigoAtual(), codigoFinal);
        QCOMPARE(gravado.count(), aceita ? 1 : 0);
        if (aceita) {
            QCOMPARE(porta.mensagens, QStringList{});
            // When the description was edited, the record is found under its old code. When the
            // code was edited, the record must be found under the new one, 45, still carrying the
            // original description.
            if (coluna == "HISTORICO")
                QCOMPARE(Texto(codigoInicial), texto);
            else
                QCOMPARE(Texto(texto.toInt()), original);
            QVERIFY(!tela.tabela.HaPendencias());
        } else {
            // The whole list is compared, so the error has to be shown exactly once, however many
            // events the key or click sets off.
            QCOMPARE(porta.mensagens, QStringList{"Erro: histórico ruim"});
            QCOMPARE(Texto(codigoInicial), original);
            QCOMPARE(tela.tabela.Estado(tela.painel.LinhaAtual()), TEstadoDaLinha::Editada);
            QCOMPARE(tela.Glifo(tela.painel.LinhaAtual()), TIndicadorDeLinha::TGlifo::Editando);
            // The row is still the only one selected.
            const QModelIndexList selecionadas = tela.Grade()->selectionModel()->selectedRows();
            QCOMPARE(selecionadas.size(), 1);
            QCOMPARE(selecionadas.at(0).row(), tela.painel.LinhaAtual());
        }
    }

    void escCancela_data() {
        QTest::addColumn<bool>("novaLinha");
        QTest::newRow("linha alterada") << false;
        QTest::newRow("linha nova") << true;
    }
    // Esc works in two steps: in an open editor it drops only the text being typed, and on the
    // grid it drops the whole pending change of the row. For a new row the second step removes the
    // row itself.
    void escCancela() {
        QFETCH(bool, novaLinha);
        TInteracaoRoteirizada porta;
        TTela tela(mBanco);
        tela.VaiPara(30, "HISTORICO");
        if (novaLinha) {
            tela.painel.BotaoNovo()->click();
            tela.Tecla(Qt::Key_Return); // to the description
        }
        tela.Digita("Mudou");
        tela.Tecla(Qt::Key_Escape); // the first Esc drops what the editor holds...
        QVERIFY(!tela.Editor());
        tela.Digita("Mudou");
        tela.Tecla(Qt::Key_Return); // ...so the change is made through the next cell
        // Enter has handed the text to the table, so the change is now pending there, though
        // nothing has been written to the database.
        QVERIFY(tela.tabela.HaPendencias());
        tela.Tecla(Qt::Key_Escape); // and Esc on the grid drops the row's change
        QVERIFY(!tela.tabela.HaPendencias());
        // In the new row case the table had six rows before the last Esc, so five shows that the
        // row was removed and not merely emptied.
        QCOMPARE(tela.tabela.Linhas(), 5);
        // The table in memory and the database are checked separately: the first shows that the
        // change was undone, the second that it was never posted on the way.
        QCOMPARE(tela.tabela.Valor(tela.Linha(30), "HISTORICO").toString(), QStringLiteral("CAPITAL social"));
        QCOMPARE(Quantos(), 5);
        QCOMPARE(Texto(30), QStringLiteral("CAPITAL social"));
        QCOMPARE(porta.mensagens, QStringList{});
    }

    void gradeDoDonoComProxy() {
        // The owner's column view over a sorting proxy: the cursor, the search and the
        // posting follow the records, not the positions of the table.
        TInteracaoRoteirizada porta;
        TTabelaEditada tabela(mBanco, Historicos());
        tabela.Abre();
        TmMaisNovoMeuBrowse painel;
        // The grid has no parent here; SetGrade places it inside the panel, as the parent check
        // below shows, so it is deleted with the panel. The proxy is a child of the grid and goes
        // with it.
        auto* grade = new QTableView;
        auto* proxy = new QSortFilterProxyModel(grade);
        proxy->setSourceModel(&tabela);
        // Descending order turns the positions around: code 50 is row 0 of the grid but row 4 of
        // the table. Code that mixed up the two kinds of row would land on the wrong record.
        proxy->sort(tabela.Coluna("CODIGO"), Qt::DescendingOrder);
        grade->setModel(proxy);
        grade->hideColumn(tabela.Coluna("IDHISTORIC"));
        painel.SetFonte(&tabela);
        painel.SetGrade(grade);
        painel.resize(900, 400);
        painel.show();
        QCOMPARE(painel.Grade(), grade);
        QVERIFY(!painel.GradePropria()->isVisible());
        QCOMPARE(grade->parentWidget()->parentWidget(), &painel);
        // The first record shown is the current one (code 50 on top).
        QCOMPARE(tabela.Valor(painel.LinhaAtual(), "CODIGO").toInt(), 50);
        QCOMPARE(grade->currentIndex().row(), 0);

        grade->setCurrentIndex(proxy->index(0, tabela.Coluna("HISTORICO")));
        painel.CaixaDeBusca()->setText("c");
        // Four descriptions begin with "c". The first in the table's order is code 20, which the
        // grid shows at row 3; a search in the grid's order would have met code 50 at the top.
        QVERIFY(painel.Localiza()); // the first in the table's order: "Cheque compensado"
        QCOMPARE(tabela.Valor(painel.LinhaAtual(), "CODIGO").toInt(), 20);
        QCOMPARE(grade->currentIndex().row(), 3);

        // Changed directly in the table, without an editor, so that the row is pending when the Up
        // key leaves it.
        tabela.DefineValor(painel.LinhaAtual(), "HISTORICO", QStringLiteral("Cheque devolvido"));
        QTest::keyClick(grade, Qt::Key_Up); // to code 30 on the grid
        QCOMPARE(Texto(20), QStringLiteral("Cheque devolvido"));
        QCOMPARE(tabela.Valor(painel.LinhaAtual(), "CODIGO").toInt(), 30);
        // The header belongs to the grid, so it is asked by the grid's row. Here that is row 2,
        // which happens to be code 30's row in the table too.
        QCOMPARE(
            qobject_cast<TIndicadorDeLinha*>(grade->verticalHeader())->Glifo(grade->currentIndex().row()),
            TIndicadorDeLinha::TGlifo::Atual);
        QCOMPARE(porta.mensagens, QStringList{});
    }

    void exportaHtml_data() {
        QTest::addColumn<bool>("pastaValida");
        QTest::addColumn<bool>("escolheNome");
        QTest::addColumn<QString>("resposta");
        QTest::newRow("nome proposto, abre") << true << false << "S";
        QTest::newRow("nome escolhido, nao abre") << true << true << "N";
        // This case also chooses a name, because the proposed one lies in the root folder, where a
        // test should not write.
        QTest::newRow("sem pasta temporaria") << false << true << "N";
    }
    void exportaHtml() {
        QFETCH(bool, pastaValida);
        QFETCH(bool, escolheNome);
        QFETCH(QString, resposta);
        // Written before the screen opens the table, so that the loaded data already holds the
        // markup characters and the date.
        mBanco.ExecutaComAutoCommit("UPDATE HISTORICOS SET HISTORICO = ?, DIGITACAO = ? WHERE CODIGO = 20",
                       {QStringLiteral("<b>Tom & Jerry</b> \"aspas\""), QDate(2024, 3, 5)});
        TInteracaoRoteirizada porta;
        porta.respostas.enqueue(resposta);
        TTela tela(mBanco);
        tela.Grade()->hideColumn(tela.Coluna("DIGITADOR"));

        QTemporaryDir dir;
        QFile arquivoComum(dir.filePath("arquivo"));
        QVERIFY(arquivoComum.open(QIODevice::WriteOnly));
        arquivoComum.close();
        // A folder cannot be made under a plain file.
        tela.painel.DiretorioTemporario = pastaValida ? dir.filePath("tmp") : arquivoComum.fileName();
        // The two functions below replace the file dialog and the opening of the file, and record
        // what they were given. An empty result from the first means that the proposed name is
        // accepted.
        QString proposto, filtro, aberto;
        const QString escolhido = dir.filePath("escolhido.HTML");
        tela.painel.EscolheArquivoHtml = [&](const QString& p, const QString& f) {
            proposto = p;
            filtro = f;
            return escolheNome ? escolhido : QString();
        };
        tela.painel.AbreArquivo = [&](const QString& a) { aberto = a; };
        tela.painel.BotaoSalvarHtml()->click();

        // The proposal normally goes to a KWL folder under the temporary one. When that folder
        // cannot be made, the user gets a message and the proposal falls back to the root, but the
        // export still goes on.
        const QString esperadoProposto =
            pastaValida ? dir.filePath("tmp/KWL/Cadastro.HTML") : QDir::rootPath() + "Cadastro.HTML";
        QCOMPARE(proposto, esperadoProposto);
        QCOMPARE(filtro, QStringLiteral("HTML (*.HTML)"));
        QCOMPARE(porta.mensagens,
                 pastaValida ? QStringList{} : QStringList{"Erro: não achei o diretorio temporário"});
        const QString arquivo = escolheNome ? escolhido : esperadoProposto;
        QCOMPARE(porta.perguntas, QStringList{"Abre o arquivo " + arquivo + " ?"});
        // With the answer "N" the opening function must not be called, so the name stays empty.
        QCOMPARE(aberto, resposta == "S" ? arquivo : QString());

        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QString html = QString::fromUtf8(f.readAll());
        QVERIFY(html.contains("<th>Histórico</th>"));
        QVERIFY(!html.contains("DIGITADOR")); // hidden column
        // The text has to be escaped: written as it is, "<b>" would become formatting in the page
        // instead of the characters stored in the record.
        QVERIFY(html.contains("&lt;b&gt;Tom &amp; Jerry&lt;/b&gt; &quot;aspas&quot;"));
        QVERIFY(!html.contains("<b>Tom"));
        QVERIFY(html.contains("<td>05/03/2024</td>"));
        for (const char* texto :
             {"Pagamento de fornecedores", "CAPITAL social", "caixa pequeno", "Casa e aluguel"})
            QVERIFY2(html.contains(QLatin1String(texto)), texto);
        // Counts the row tags as a check that no record is missing or repeated.
        QCOMPARE(html.count("<tr>"), 6); // header and five rows
    }

    // Visible buttons are packed from x = 4 in steps of 94, which is 90 of button and 4 of gap: 4,
    // 98, 192. A hidden button leaves no hole, so without "Novo" the next ones move to 4 and 98. A
    // position of -1 means hidden and is not checked.
    void arrumaBotoes_data() {
        QTest::addColumn<QStringList>("escondidos");
        QTest::addColumn<int>("xNovo");
        QTest::addColumn<int>("xEliminar");
        QTest::addColumn<int>("xGravar");
        QTest::newRow("todos") << QStringList{} << 4 << 98 << 192;
        QTest::newRow("sem Novo") << QStringList{"Novo"} << -1 << 4 << 98;
        QTest::newRow("sem Eliminar") << QStringList{"Eliminar"} << 4 << -1 << 98;
        QTest::newRow("so Gravar") << QStringList{"Novo", "Eliminar"} << -1 << -1 << 4;
    }
    void arrumaBotoes() {
        QFETCH(QStringList, escondidos);
        QFETCH(int, xNovo);
        QFETCH(int, xEliminar);
        QFETCH(int, xGravar);
        TTela tela(mBanco);
        TmMaisNovoMeuBrowse& p = tela.painel;
        p.BotaoNovo()->setHidden(escondidos.contains("Novo"));
        p.BotaoEliminar()->setHidden(escondidos.contains("Eliminar"));
        p.ArrumaBotoes();
        const std::pair<QPushButton*, int> esperados[] = {
            {p.BotaoNovo(), xNovo}, {p.BotaoEliminar(), xEliminar}, {p.BotaoGravar(), xGravar}};
        for (const auto& [botao, x] : esperados)
            if (x >= 0)
                QCOMPARE(botao->x(), x);
        // F3 keeps following the button after the rearrangement.
        TInteracaoRoteirizada porta;
        // An answer is queued only when the question is expected, and "N" keeps the record. With
        // the button hidden, F3 must ask nothing.
        if (!escondidos.contains("Eliminar"))
            porta.respostas.enqueue("N");
        QTest::keyClick(tela.Grade(), Qt::Key_F3);
        QCOMPARE(porta.perguntas.size(), escondidos.contains("Eliminar") ? 0 : 1);
    }

    // From 1024 pixels on, the box is centred: (1200 - 408) / 2 = 396 and (1024 - 408) / 2 = 308.
    // Below that it follows the last visible button, and it is 408 wide unless there is less room:
    // at 800 it runs from 297 to 681. With only "Gravar" it starts at 4 + 90 + 15 = 109 and has
    // its full width again.
    void caixaDeBusca_data() {
        QTest::addColumn<int>("largura");
        QTest::addColumn<bool>("soGravar");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("larguraDaCaixa");
        QTest::newRow("larga: centrada") << 1200 << false << 396 << 408;
        QTest::newRow("1024: centrada") << 1024 << false << 308 << 408;
        // 15 pixels after "Gravar" (192 + 90), up to 15 pixels before "Salvar &Html".
        QTest::newRow("1023: ao lado dos botoes") << 1023 << false << 297 << 408;
        QTest::newRow("800: ao lado, mais estreita") << 800 << false << 297 << 384;
        QTest::newRow("800, so Gravar") << 800 << true << 109 << 408;
    }
    void caixaDeBusca() {
        QFETCH(int, largura);
        QFETCH(bool, soGravar);
        QFETCH(int, x);
        QFETCH(int, larguraDaCaixa);
        TTela tela(mBanco);
        TmMaisNovoMeuBrowse& p = tela.painel;
        // The buttons are rearranged before the resize, since the place of the box in a narrow
        // panel depends on where the last button ends.
        if (soGravar) {
            p.BotaoNovo()->hide();
            p.BotaoEliminar()->hide();
            p.ArrumaBotoes();
        }
        p.resize(largura, 400);
        QCOMPARE(p.BarraInferior()->width(), largura);
        QCOMPARE(p.GrupoDeBusca()->x(), x);
        QCOMPARE(p.GrupoDeBusca()->width(), larguraDaCaixa);
        // QRect::right() is the last pixel inside the rectangle, one less than left plus width,
        // hence the extra 1.
        QCOMPARE(p.BotaoSalvarHtml()->geometry().right(), largura - 1 - TmMaisNovoMeuBrowse::MargemDaBarra);
        QCOMPARE(p.BotaoNovo()->toolTip(), QStringLiteral("Novo registro"));
        QCOMPARE(p.BotaoEliminar()->toolTip(), QStringLiteral("Elimina o registro atual"));
        QCOMPARE(p.BotaoGravar()->toolTip(), QStringLiteral("Grava o registro atual"));
    }

    // --- delegates -------------------------------------------------------------------

    void delegadoDestaque() {
        QStandardItemModel modelo(3, 1);
        modelo.setItem(0, 0, new QStandardItem("1.1.01 inativa"));
        modelo.setItem(1, 0, new QStandardItem("01. grupo"));
        modelo.setItem(2, 0, new QStandardItem("01.02 tipo"));
        // The delegate knows nothing about accounts or groups: this function looks at the cell and
        // returns how to show it, and the checks below cover the colour, the weight and the indent
        // one by one.
        TDelegadoDestaque delegado([](const QModelIndex& i) {
            const QString t = i.data().toString();
            TDestaque d;
            d.vermelho = t.endsWith("inativa");
            d.negrito = t.contains("grupo");
            d.recuo = t.contains("tipo") ? 4 : 0;
            return d;
        });
        QTableView grade;
        grade.setModel(&modelo);
        QStyleOptionViewItem opcao;
        // Takes the palette and font of a real view, so that "normal" text has a definite colour
        // and weight to compare with.
        opcao.initFrom(&grade);
        const QColor textoNormal = opcao.palette.color(QPalette::Text);
        struct Caso {
            int linha;
            bool vermelho, negrito;
            QString texto;
        };
        // An indent of 4 becomes four blanks in front of the displayed text; the text in the model
        // is not touched.
        const Caso casos[] = {{0, true, false, "1.1.01 inativa"},
                              {1, false, true, "01. grupo"},
                              {2, false, false, "    01.02 tipo"}};
        for (const Caso& c : casos) {
            // Each case starts from a fresh copy, because initStyleOption writes into the option.
            // Otherwise the red of the first row would still be there for the second.
            QStyleOptionViewItem o = opcao;
            delegado.initStyleOption(&o, modelo.index(c.linha, 0));
            QCOMPARE(o.text, c.texto);
            QCOMPARE(o.font.bold(), c.negrito);
            QCOMPARE(o.palette.color(QPalette::Text),
                     c.vermelho ? TDelegadoDestaque::Vermelho() : textoNormal);
            if (c.vermelho) // red in the focused row too
                QCOMPARE(o.palette.color(QPalette::HighlightedText), TDelegadoDestaque::Vermelho());
        }
    }

    void delegadoMaiusculas() {
        QStandardItemModel modelo(1, 1);
        modelo.setItem(0, 0, new QStandardItem("abc"));
        TDelegadoMaiusculas delegado(5);
        QWidget pai;
        // The editor has a parent as well as this pointer. That works because the pointer is
        // declared after the parent and so deletes the editor first, which takes it off the
        // parent's list.
        std::unique_ptr<QWidget> editor(
            delegado.createEditor(&pai, QStyleOptionViewItem(), modelo.index(0, 0)));
        auto* linha = qobject_cast<QLineEdit*>(editor.get());
        QVERIFY(linha);
        // Existing text in small letters is already shown in capitals when the editor opens,
        // before anything is typed.
        delegado.setEditorData(linha, modelo.index(0, 0));
        QCOMPARE(linha->text(), QStringLiteral("ABC"));
        linha->clear();
        // Seven characters are typed and five are kept. Point and hyphen pass unchanged and count
        // towards the limit, so "ab.c-" fills it and "de" is dropped.
        QTest::keyClicks(linha, "ab.c-de");
        QCOMPARE(linha->text(), QStringLiteral("AB.C-")); // capitals, at most 5 characters
        delegado.setModelData(linha, &modelo, modelo.index(0, 0));
        QCOMPARE(modelo.index(0, 0).data().toString(), QStringLiteral("AB.C-"));
    }

    // The field holds "S" or "N", and an empty value counts as "N", so the first toggle makes it
    // "S". A click counts only on the box itself, and a read-only cell keeps its value.
    void delegadoSimNao_data() {
        QTest::addColumn<QVariant>("inicial");
        QTest::addColumn<QString>("acao");
        QTest::addColumn<bool>("editavel");
        QTest::addColumn<QVariant>("final");
        QTest::newRow("clique marca") << QVariant("N") << "clique" << true << QVariant("S");
        QTest::newRow("clique desmarca") << QVariant("S") << "clique" << true << QVariant("N");
        QTest::newRow("vazio vale N") << QVariant() << "espaco" << true << QVariant("S");
        QTest::newRow("espaco desmarca") << QVariant("S") << "espaco" << true << QVariant("N");
        QTest::newRow("clique fora da caixa") << QVariant("N") << "fora" << true << QVariant("N");
        QTest::newRow("somente leitura") << QVariant("N") << "clique" << false << QVariant("N");
    }
    void delegadoSimNao() {
        QFETCH(QVariant, inicial);
        QFETCH(QString, acao);
        QFETCH(bool, editavel);
        QFETCH(QVariant, final);
        QStandardItemModel modelo(1, 1);
        auto* item = new QStandardItem;
        item->setData(inicial, Qt::EditRole);
        item->setEditable(editavel);
        modelo.setItem(0, 0, item);
        QTableView grade;
        // The view does not take ownership of a delegate, so it can live on the stack next to the
        // view.
        TDelegadoSimNao delegado;
        grade.setItemDelegateForColumn(0, &delegado);
        grade.setModel(&modelo);
        // The column is wide enough for the cell's corner, used by the "fora" case, to lie clearly
        // away from the box that is clicked at the centre.
        grade.setColumnWidth(0, 120);
        grade.show();
        QApplication::setActiveWindow(&grade);
        // The space key acts on the current cell, so one has to be set; the mouse cases find the
        // cell by position.
        grade.setCurrentIndex(modelo.index(0, 0));
        const QRect celula = grade.visualRect(modelo.index(0, 0));
        if (acao == "espaco")
            QTest::keyClick(&grade, Qt::Key_Space);
        else
            QTest::mouseClick(grade.viewport(), Qt::LeftButton, {},
                              acao == "fora" ? celula.topLeft() + QPoint(3, 3) : celula.center());
        QCOMPARE(modelo.index(0, 0).data(Qt::EditRole), final);
        QVERIFY(!grade.indexWidget(modelo.index(0, 0))); // never an editor
        QCOMPARE(TDelegadoSimNao::Marcado(final), final.toString() == "S");
    }
};

// The macro supplies a main with the QApplication that widgets need. The moc file is included
// below it because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TstBrowse)
#include "tst_browse.moc"

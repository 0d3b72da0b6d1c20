// The company register screens offscreen over a real company database: the types screen
// (group list, the split pseudo-type kept out, bold groups and indented types, renaming a
// code through the grid with its question), the accounts screen (red inactive codes, the
// empty code refused at once, the four tabs following the grid), the histories' red bold
// direction cell, and the closing message when the registers cannot be opened.

#include "EmpresaDeTeste.h"
#include "InteracaoRoteirizada.h"

#include "company/CadastrosDaEmpresa.h"
#include "company/DMDaEmpresa.h"
#include "company/screens/CadastroDeContas.h"
#include "company/screens/CadastroDeDepartamentos.h"
#include "company/screens/CadastroDeHistoricos.h"
#include "company/screens/CadastroDeTipos.h"
#include "company/screens/DelegadosDosCadastros.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"
#include "sessao/SessaoAtual.h"
#include "system/DMPrincipal.h"
#include "ui/DelegadosDaGrade.h"
#include "ui/MaisNovoMeuBrowse.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A data directory with company "001" and its ledger file, built once and copied per test.
QTemporaryDir& Modelo() {
    // Both statics last until the program ends, so each TEmpresa can still copy from this path;
    // pronto turns true only after the last insert and both disconnects.
    static QTemporaryDir dir;
    static bool pronto = false;
    if (!pronto) {
        EmpresaDeTeste::CriaSistemaComEmpresas(dir.path());
        TDMPrincipal sistema;
        sistema.LeLinhaDeComando({dir.path()}, QDir::currentPath());
        sistema.ConectaSistema();
        TDMDaEmpresa dm(sistema);
        TClssCadEmpresa empresa;
        empresa.LeEmpresa({{"IDEMPRESA", 1}, {"CODIGO", "001"}, {"NOME", "PADARIA DO BAIRRO E CIA"}});
        if (!dm.EscolheEmpresa(empresa))
            qFatal("a empresa 001 não abriu");
        // Codes ending in the dot, 01. and 02., are groups. 01.05 goes in ahead of 01.01, so a
        // grid that shows 01.01 first has really sorted them. 07.01 has no 07. row and serves as
        // the orphan. The ids are fixed because tests look rows up by IDTIPO.
        dm.Banco.ExecutaComAutoCommit(
            "INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO, RECDESPESA) VALUES (1, '01.', 'RECEITAS', 'R')");
        dm.Banco.ExecutaComAutoCommit(
            "INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO, RECDESPESA) VALUES (2, '01.05', 'Vendas', 'R')");
        dm.Banco.ExecutaComAutoCommit("INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO) VALUES (3, '01.01', 'Aluguel')");
        dm.Banco.ExecutaComAutoCommit("INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO) VALUES (4, '02.', 'DESPESAS')");
        dm.Banco.ExecutaComAutoCommit("INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO) VALUES (5, '02.01', 'Agua')");
        dm.Banco.ExecutaComAutoCommit("INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO) VALUES (6, '07.01', 'Sem grupo')");
        // The three accounts cover the states S, N and NULL of CONTAATIVA. Only BB is given an
        // agency, so 1234 in the agency field later proves that the tabs show its row.
        dm.Banco.ExecutaComAutoCommit("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, CONTAATIVA, AGENCIA) "
                         "VALUES (1, 'BB', 'Banco do Brasil', 'S', '1234')");
        dm.Banco.ExecutaComAutoCommit(
            "INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, CONTAATIVA) VALUES (2, 'VELHA', 'Fechada', 'N')");
        dm.Banco.ExecutaComAutoCommit(
            "INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, CONTAATIVA) VALUES (3, 'CX', 'Caixa', NULL)");
        // An entry and its sub-entry, both of type 01.05: renaming that type has to reach both
        // tables, and the entry on BB is what makes that account refuse deletion.
        dm.Banco.ExecutaComAutoCommit("INSERT INTO MOVT1 (IDMOVTO, CONTA, VALOR, TIPOLANC) VALUES (1, 'BB', 10, '01.05')");
        dm.Banco.ExecutaComAutoCommit(
            "INSERT INTO MOVT2 (IDSUBMOVTO, IDMOVTO, VALOR, TIPOLANC) VALUES (1, 1, 10, '01.05')");
        // Both connections are closed before the path is handed out, so the copies are not taken
        // from files still in use here.
        dm.DesconectaBD();
        sistema.Banco.Desconecta();
        pronto = true;
    }
    return dir;
}

// Member order matters: cad is built from *dm, dm from sistema, and the data lies in dir.
// Destruction runs the other way, so the registers go first and the directory last.
struct TEmpresa {
    QTemporaryDir dir;
    TDMPrincipal sistema;
    std::unique_ptr<TDMDaEmpresa> dm;
    std::unique_ptr<TCadastrosDaEmpresa> cad;

    TEmpresa() {
        SessaoAtual().NivelDoUsuario = 0;
        ConfiguracaoDoUsuario().TamanhoDaFonte = 10;
        // Each test works on its own copy, so a renamed type or an emptied register does not show
        // in the next test.
        EmpresaDeTeste::CopiaDiretorio(Modelo().path(), dir.path());
        sistema.LeLinhaDeComando({dir.path()}, QDir::currentPath());
        sistema.ConectaSistema();
        dm = std::make_unique<TDMDaEmpresa>(sistema);
        TClssCadEmpresa empresa;
        empresa.LeEmpresa({{"IDEMPRESA", 1}, {"CODIGO", "001"}, {"NOME", "PADARIA DO BAIRRO E CIA"}});
        if (!dm->EscolheEmpresa(empresa))
            qFatal("a empresa 001 não abriu");
        cad = std::make_unique<TCadastrosDaEmpresa>(*dm);
    }
    // Reads the database and not the edited table, so a row still pending in the grid does not
    // count.
    QString Escalar(const QString& sql) { return dm->Banco.Consulta(sql).Escalar().toString().trimmed(); }
};

// Shows a screen as the main window would and waits for its first show.
template <typename T> QPointer<T> Abre(TEmpresa& e) {
    // The QPointer does not own the screen; it turns null when the screen is destroyed, which lets
    // a test notice one that closed itself.
    QPointer<T> tela = new T(TItemDoMenu{}, e.cad.get());
    tela->resize(1200, 700);
    tela->show();
    // Keyboard focus needs an active window, and the tests that type into the grid call setFocus
    // on it.
    QApplication::setActiveWindow(tela);
    QCoreApplication::processEvents();
    return tela;
}

// Builds the style option a cell would be painted with, so font, colour and text can be compared
// without reading pixels. Under a delegate other than TDelegadoDestaque the text stays empty.
QStyleOptionViewItem Opcao(QTableView* grade, const QModelIndex& i) {
    QStyleOptionViewItem o;
    o.initFrom(grade);
    o.font = grade->font();
    auto* d = qobject_cast<TDelegadoDestaque*>(grade->itemDelegateForIndex(i));
    if (d)
        d->initStyleOption(&o, i);
    return o;
}

// Rows of a view as the texts of one column of the table behind it.
QStringList Textos(QTableView* grade, const QString& coluna, const TTabelaEditada& t) {
    // Rows come in the order the view shows them, after sorting and filtering. The column number
    // is taken from the table and used on the view's model, so the two must number their columns
    // alike.
    QStringList l;
    for (int r = 0; r < grade->model()->rowCount(); ++r)
        l << grade->model()->index(r, t.Coluna(coluna)).data().toString().trimmed();
    return l;
}

} // namespace

// Each test makes its own TEmpresa and then porta, which records messages and questions and
// supplies the answers queued in respostas.
class TstCadastrosDaEmpresaTelas : public QObject {
    Q_OBJECT

private slots:
    void tiposComGruposEDestaques() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        QPointer<TCadastroDeTipos> tela = Abre<TCadastroDeTipos>(e);
        QVERIFY(tela);
        const TTabelaEditada& t = *e.cad->TabelaCadTipos;
        QAbstractItemModel* grupos = tela->ListaDeGrupos();
        // The testers stay attached until the test ends, so the group choices and the insertion
        // below also run under their consistency checks.
        QAbstractItemModelTester testaGrupos(grupos, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester testaFiltro(tela->FiltroDosTipos(),
                                             QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Two groups, 01. and 02., plus the entry for all types, which comes last. The orphan
        // 07.01 makes no group of its own.
        QCOMPARE(grupos->rowCount(), 3);
        QCOMPARE(tela->mGrupos->itemDelegate()->metaObject()->className(), "TDelegadoDosGrupos");
        // The capitals are softened by the delegate; the model's own text keeps them, as 05.
        // INVESTIMENTOS shows further down.
        QCOMPARE(qobject_cast<QStyledItemDelegate*>(tela->mGrupos->itemDelegate())
                     ->displayText(grupos->index(0, 0).data(), QLocale()),
                 QStringLiteral("01. Receitas"));
        QCOMPARE(grupos->index(2, 0).data().toString(), TCadastroDeTipos::TextoTodos);
        QCOMPARE(tela->mGrupos->verticalHeader()->defaultSectionSize(), 32);
        QCOMPARE(tela->mGrade->verticalHeader()->defaultSectionSize(), 24);
        // Opened on the first group.
        QCOMPARE(Textos(tela->mGrade, "CODIGO", t), (QStringList{"01.", "01.01", "01.05"}));
        QVERIFY(tela->EscolheGrupo(1));
        QCOMPARE(Textos(tela->mGrade, "CODIGO", t), (QStringList{"02.", "02.01"}));
        // Every type, the orphan included, never the split pseudo-type.
        tela->mGrupos->setCurrentIndex(grupos->index(2, 0));
        QCOMPARE(Textos(tela->mGrade, "CODIGO", t),
                 (QStringList{"07.01", "01.", "01.01", "01.05", "02.", "02.01"}));
        // Confirms that the pseudo-type exists in the lookup table; otherwise its absence from the
        // grid above would prove nothing.
        QVERIFY(e.cad->TabelaPesquisaCadTipos->Localiza("CODIGO", "--.--"));
        // A new group shows up in the list once written; the chosen entry stays chosen.
        QVERIFY(tela->mBrowse->VaiParaLinha(t.Localiza("IDTIPO", 1), t.Coluna("DESCRICAO")));
        tela->mBrowse->Novo();
        e.cad->TabelaCadTipos->DefineValor(tela->mBrowse->LinhaAtual(), "DESCRICAO", "INVESTIMENTOS");
        QVERIFY(e.cad->AlteraCodigoDoTipo(tela->mBrowse->LinhaAtual(), "05."));
        // A new row is written when the user leaves it, not with its code alone.
        QCOMPARE(e.Escalar("SELECT COUNT(*) FROM TIPOS WHERE CODIGO = '05.'"), QStringLiteral("0"));
        QVERIFY(tela->mBrowse->Grava());
        // 05. takes position 2, after 02., and pushes the entry for all types from 2 to 3. The
        // choice follows the entry and not its position, so GrupoEscolhido gives 3.
        QCOMPARE(grupos->rowCount(), 4);
        QCOMPARE(grupos->index(2, 0).data().toString(), QStringLiteral("05. INVESTIMENTOS"));
        QCOMPARE(tela->GrupoEscolhido(), 3);
        QCOMPARE(Textos(tela->mGrade, "CODIGO", t),
                 (QStringList{"07.01", "01.", "01.01", "01.05", "02.", "02.01", "05."}));

        // Groups bold with their description in capitals; types indented by six blanks.
        QTableView* g = tela->mGrade;
        // Row numbers follow the list just checked: 0 is 07.01, 1 is the group 01. and 2 is the
        // type 01.01.
        const int descricao = t.Coluna("DESCRICAO");
        const QModelIndex grupo = g->model()->index(1, descricao);
        const QModelIndex tipo = g->model()->index(2, descricao);
        QVERIFY(Opcao(g, grupo).font.bold());
        QCOMPARE(Opcao(g, grupo).text, QStringLiteral("RECEITAS"));
        QVERIFY(!Opcao(g, tipo).font.bold());
        QCOMPARE(Opcao(g, tipo).text, QStringLiteral("      Aluguel"));
        QVERIFY(Opcao(g, g->model()->index(1, t.Coluna("CODIGO"))).font.bold());
        QCOMPARE(porta.mensagens, QStringList{});
        tela->close();
    }

    void renomeiaTipoPelaGrade_data() {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QString>("codigoFinal");
        QTest::newRow("sim") << "S"
                             << "01.07";
        QTest::newRow("nao") << "N"
                             << "01.05";
    }
    void renomeiaTipoPelaGrade() {
        QFETCH(QString, resposta);
        QFETCH(QString, codigoFinal);
        TEmpresa e;
        TInteracaoRoteirizada porta;
        QPointer<TCadastroDeTipos> tela = Abre<TCadastroDeTipos>(e);
        TTabelaEditada& t = *e.cad->TabelaCadTipos;
        QVERIFY(tela->mBrowse->VaiParaLinha(t.Localiza("IDTIPO", 2), t.Coluna("CODIGO")));
        QTableView* g = tela->mGrade;
        g->setFocus();
        QTest::keyClick(g, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
        QVERIFY(editor);
        editor->selectAll();
        // The digits are typed without the dot, yet the question below names 01.07: the dot is put
        // in on the way from the editor to the register.
        QTest::keyClicks(editor, "0107");
        // The answer has to be queued before Return, since that key sets off the question.
        porta.respostas << resposta;
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(porta.perguntas, QStringList{"Confirma a alteração do código 01.05 para 01.07?"});
        // With S the new code reaches the type and the entries in both tables; with N all three
        // still hold 01.05.
        QCOMPARE(e.Escalar("SELECT CODIGO FROM TIPOS WHERE IDTIPO = 2"), codigoFinal);
        QCOMPARE(e.Escalar("SELECT TIPOLANC FROM MOVT1 WHERE IDMOVTO = 1"), codigoFinal);
        QCOMPARE(e.Escalar("SELECT TIPOLANC FROM MOVT2 WHERE IDSUBMOVTO = 1"), codigoFinal);
        // After either answer nothing stays pending and the current row is still type 2, so a
        // refusal also drops the typed code.
        QVERIFY(!t.HaPendencias());
        QCOMPARE(t.Valor(tela->mBrowse->LinhaAtual(), "IDTIPO").toInt(), 2);
        tela->close();
    }

    void contasVermelhasECodigoVazio() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        QPointer<TCadastroDeContas> tela = Abre<TCadastroDeContas>(e);
        const TTabelaEditada& t = *e.cad->TabelaCadContas;
        QTableView* g = tela->mGrade;
        // Ordered by state: empty, "N", "S".
        QCOMPARE(Textos(g, "CONTA", t), (QStringList{"CX", "VELHA", "BB"}));
        const int conta = t.Coluna("CONTA");
        // An empty state is coloured like N: CX and VELHA are both red, while BB, with S, is not.
        QCOMPARE(Opcao(g, g->model()->index(0, conta)).palette.color(QPalette::Text),
                 TDelegadoDestaque::Vermelho());
        QCOMPARE(Opcao(g, g->model()->index(1, conta)).palette.color(QPalette::Text),
                 TDelegadoDestaque::Vermelho());
        QVERIFY(Opcao(g, g->model()->index(2, conta)).palette.color(QPalette::Text) !=
                TDelegadoDestaque::Vermelho());
        // The model keeps the stored letter; Inativa and (vazio) are display text from the
        // delegate.
        QCOMPARE(g->model()->index(1, t.Coluna("CONTAATIVA")).data().toString(), QStringLiteral("N"));
        QCOMPARE(Opcao(g, g->model()->index(0, t.Coluna("CONTAATIVA"))).text, QStringLiteral("(vazio)"));
        QCOMPARE(qobject_cast<QStyledItemDelegate*>(g->itemDelegateForColumn(t.Coluna("CONTAATIVA")))
                     ->displayText("N", QLocale()),
                 QStringLiteral("Inativa"));

        // The four tabs follow the grid.
        QCOMPARE(tela->mAbas->count(), 4);
        QCOMPARE(tela->mAbas->tabText(3), QStringLiteral("Cobrança"));
        QVERIFY(tela->mBrowse->VaiParaLinha(t.Localiza("CONTA", "BB"), conta));
        QCOMPARE(qobject_cast<QLineEdit*>(tela->Campo("AGENCIA"))->text(), QStringLiteral("1234"));
        // isHidden tells that the field itself was hidden, while isVisible would also be false for
        // a field that merely sits on a tab not in front.
        QVERIFY(tela->Campo("IDENT_INSC")->isHidden());

        // An empty code is refused at once; the code stays.
        g->setFocus();
        QTest::keyClick(g, Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
        QVERIFY(editor);
        editor->clear();
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(porta.mensagens, QStringList{"Erro: Conta  Inválida!"});
        // Retira returns the recorded messages and empties the list, so the deletion check below
        // sees its own message alone.
        porta.Retira();
        QCOMPARE(t.Valor(t.Localiza("IDCONTA", 1), "CONTA").toString(), QStringLiteral("BB"));
        QVERIFY(!t.HaPendencias());

        // An account with entries is not deleted from the screen either.
        QVERIFY(!tela->mBrowse->Elimina());
        QCOMPARE(porta.Retira(), QStringList{TCadastrosDaEmpresa::MensagemContaComLancamentos});
        QCOMPARE(e.Escalar("SELECT COUNT(*) FROM CONTAS"), QStringLiteral("3"));
        tela->close();
    }

    void historicosDirecaoEmVermelho() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        // These rows go into the system database through e.sistema, not into the company's, and
        // are written before the screen opens.
        e.sistema.Banco.ExecutaComAutoCommit("INSERT INTO HISTORICOS (IDHISTORIC, CODIGO, HISTORICO, DEB_CRED) "
                                "VALUES (901, 901, 'SEM DIRECAO', ' ')");
        e.sistema.Banco.ExecutaComAutoCommit("INSERT INTO HISTORICOS (IDHISTORIC, CODIGO, HISTORICO, DEB_CRED) "
                                "VALUES (902, 902, 'ENTRADA', 'E')");
        QPointer<TCadastroDeHistoricos> tela = Abre<TCadastroDeHistoricos>(e);
        const TTabelaEditada& t = *e.cad->TabelaCadHistoricos;
        QTableView* g = tela->mGrade;
        const int direcao = t.Coluna("DEB_CRED");
        // Localiza gives a row of the table, used here as a row of the view; this holds while the
        // grid shows the table in its own order.
        const QStyleOptionViewItem sem = Opcao(g, g->model()->index(t.Localiza("IDHISTORIC", 901), direcao));
        QVERIFY(sem.font.bold());
        QCOMPARE(sem.palette.color(QPalette::Text), TDelegadoDestaque::Vermelho());
        QCOMPARE(sem.text, QStringLiteral("(vazio)"));
        const QStyleOptionViewItem entrada =
            Opcao(g, g->model()->index(t.Localiza("IDHISTORIC", 902), direcao));
        QVERIFY(!entrada.font.bold());
        QCOMPARE(entrada.text, QStringLiteral("Entrada"));
        QVERIFY(tela->mBotaoMaiusculas);
        QCOMPARE(tela->mBotaoMaiusculas->text(), QStringLiteral("Maiúsculas/Minúsculas"));
        QCOMPARE(porta.mensagens, QStringList{});
        tela->close();
    }

    // An empty register still shows room for what its short text columns hold, so the
    // first CNPJ or CEP typed is read whole; long texts get room for a name's first words.
    void colunasDeTextoCabemOQueGuardam() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        // Emptied before the screen opens, so the column widths cannot come from the contents of
        // rows.
        e.dm->Banco.ExecutaComAutoCommit("DELETE FROM DEPARTAMENTOS");
        QPointer<TCadastroDeDepartamentos> tela = Abre<TCadastroDeDepartamentos>(e);
        const TTabelaEditada& t = *e.cad->TabelaCadDepartamentos;
        QCOMPARE(t.Linhas(), 0);
        QTableView* g = tela->mGrade;
        const QFontMetrics medida = g->fontMetrics();
        const auto cabe = [&](const char* coluna, const QString& texto) {
            return g->columnWidth(t.Coluna(coluna)) > medida.horizontalAdvance(texto);
        };
        QVERIFY(cabe("CEI_CNPJ", QStringLiteral("11.222.333/0001-81")));
        QVERIFY(cabe("CEP", QStringLiteral("01310-100")));
        QVERIFY(cabe("EMAIL", QStringLiteral("compras@padaria")));
        QVERIFY(g->columnWidth(t.Coluna("ESTADO")) <= TmMaisNovoMeuBrowse::LarguraMaximaDaColuna);
        tela->close();
    }

    void semEmpresaFechaATela() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        // The registers were built with the company open; closing it now leaves the screen without
        // a company when it opens.
        e.dm->DesconectaBD();
        QPointer<TCadastroDeContas> tela = Abre<TCadastroDeContas>(e);
        // Nothing in the test closes the screen: it goes by itself, and the null pointer shows
        // that it was destroyed and not just hidden.
        QTRY_VERIFY(!tela);
        QCOMPARE(porta.mensagens,
                 (QStringList{TDMDaEmpresa::MensagemNenhumaEmpresa, TTelaDeCadastro::MensagemSemTabela}));
    }
};

QTEST_MAIN(TstCadastrosDaEmpresaTelas)
#include "tst_telasdecadastro.moc"

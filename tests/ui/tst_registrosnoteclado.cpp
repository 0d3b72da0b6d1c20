// The register screens typed at as a bookkeeper types: the real grids driven by keys, the
// stored rows as the expected result. Every message goes through a port that opens a
// real modal window, as the program's message window does, so that a message shown from
// inside a cell editor's commit (which lets the view free the editor under it) shows up
// here as the crash it is.

#include "EmpresaDeTeste.h"
#include "InteracaoRoteirizada.h"

#include "company/CadastrosDaEmpresa.h"
#include "company/DMDaEmpresa.h"
#include "company/screens/CadastroDeContas.h"
#include "company/screens/CadastroDeTipos.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"
#include "sessao/SessaoAtual.h"
#include "system/DMPrincipal.h"
#include "system/Empresas.h"
#include "system/screens/CadastroEmpresas.h"
#include "ui/BotaoFechar.h"
#include "ui/MaisNovoMeuBrowse.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Messages and questions recorded in order; each message also opens a modal window with
// its own event loop, which takes the focus away from any open cell editor.
class TInteracaoModal : public TInteracaoRoteirizada {
public:
    void MostraMensagem(const QString& texto) override {
        TInteracaoRoteirizada::MostraMensagem(texto);
        QDialog janela(QApplication::activeWindow());
        QTimer::singleShot(30, &janela, &QDialog::accept);
        janela.exec();
    }
};

QTemporaryDir& Modelo() {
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
        dm.Banco.ExecutaComAutoCommit("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, CONTAATIVA) "
                         "VALUES (1, 'BB', 'Banco do Brasil', 'S')");
        dm.Banco.ExecutaComAutoCommit(
            "INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO, RECDESPESA) VALUES (1, '01.', 'RECEITAS', 'R')");
        dm.DesconectaBD();
        sistema.Banco.Desconecta();
        pronto = true;
    }
    return dir;
}

// A copy of the data directory with the process's system module on it and company 001 open.
struct TInstalacao {
    QTemporaryDir dir;
    std::unique_ptr<TDMDaEmpresa> dm;
    std::unique_ptr<TCadastrosDaEmpresa> cad;

    TInstalacao() {
        SessaoAtual().NivelDoUsuario = 0;
        SessaoAtual().NomeDoUsuario = QStringLiteral("ANA       ");
        ConfiguracaoDoUsuario().TamanhoDaFonte = 10;
        EmpresaDeTeste::CopiaDiretorio(Modelo().path(), dir.path());
        DMPrincipal().Banco.Desconecta();
        DMPrincipal().LeLinhaDeComando({dir.path()}, QDir::currentPath());
        DMPrincipal().ConectaSistema();
        dm = std::make_unique<TDMDaEmpresa>(DMPrincipal());
        TClssCadEmpresa empresa;
        empresa.LeEmpresa({{"IDEMPRESA", 1}, {"CODIGO", "001"}, {"NOME", "PADARIA DO BAIRRO E CIA"}});
        if (!dm->EscolheEmpresa(empresa))
            qFatal("a empresa 001 não abriu");
        cad = std::make_unique<TCadastrosDaEmpresa>(*dm);
    }
    ~TInstalacao() {
        cad.reset();
        dm.reset();
        DMPrincipal().Banco.Desconecta();
    }
    QString Empresa(const QString& sql) {
        return DMPrincipal().Banco.Consulta(sql).Escalar().toString().trimmed();
    }
    QString Livro(const QString& sql) { return dm->Banco.Consulta(sql).Escalar().toString().trimmed(); }
};

template <typename T> void Mostra(T* tela) {
    tela->resize(1200, 700);
    tela->show();
    QApplication::setActiveWindow(tela);
    QCoreApplication::processEvents();
}

// The editor open on the grid's current cell.
QLineEdit* Editor(QTableView* g) {
    return qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
}

void Tecla(QWidget* alvo, const QString& tecla) {
    if (tecla == QLatin1String("Enter"))
        QTest::keyClick(alvo, Qt::Key_Return);
    else if (tecla == QLatin1String("Tab"))
        QTest::keyClick(alvo, Qt::Key_Tab);
    else
        QTest::keyClick(alvo, Qt::Key_Escape);
}

// Opens the cell editor with F2, types `texto` over the cell and leaves with `tecla`.
void DigitaNaCelula(QTableView* g, const QString& texto, const QString& tecla) {
    g->setFocus();
    QTest::keyClick(g, Qt::Key_F2);
    QLineEdit* editor = Editor(g);
    QVERIFY(editor);
    editor->selectAll();
    if (texto.isEmpty())
        QTest::keyClick(editor, Qt::Key_Delete);
    else
        QTest::keyClicks(editor, texto);
    Tecla(editor, tecla);
}

} // namespace

class TstRegistrosNoTeclado : public QObject {
    Q_OBJECT

private slots:
    void init() {
        // A commit handed an editor the view has already freed is the crash of old.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("editor that does not belong to this view")));
    }

    // A refused cell value: one message, after the editor has closed; the cursor stays on
    // the cell; nothing is stored; Enter afterwards moves on as usual.
    void recusaNaCelula_data() {
        QTest::addColumn<QString>("tela");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("tecla");
        QTest::addColumn<QString>("mensagem");
        const QString simbolos = Empresas::MensagemCodigoComSimbolos;
        const QString contaVazia = QStringLiteral("Erro: Conta  Inválida!");
        QTest::newRow("empresa a.1 Enter") << "empresas"
                                           << "a.1"
                                           << "Enter" << simbolos;
        QTest::newRow("empresa a.1 Tab") << "empresas"
                                         << "a.1"
                                         << "Tab" << simbolos;
        QTest::newRow("empresa curta Enter") << "empresas"
                                             << "AB"
                                             << "Enter" << QStringLiteral("Código da Empresa Inválido :AB:");
        QTest::newRow("conta vazia Enter") << "contas"
                                           << ""
                                           << "Enter" << contaVazia;
        QTest::newRow("conta vazia Tab") << "contas"
                                         << ""
                                         << "Tab" << contaVazia;
    }
    void recusaNaCelula() {
        QFETCH(QString, tela);
        QFETCH(QString, valor);
        QFETCH(QString, tecla);
        QFETCH(QString, mensagem);
        TInstalacao inst;
        TInteracaoModal porta;
        QPointer<QWidget> janela;
        QTableView* g = nullptr;
        TmMaisNovoMeuBrowse* browse = nullptr;
        QString consulta;
        QString original;
        int colunaDoCodigo = -1;
        if (tela == QLatin1String("empresas")) {
            auto* t = new TCadastroEmpresas;
            janela = t;
            Mostra(t);
            g = t->mGrade;
            browse = t->mBrowse;
            TTabelaEditada& tab = *t->Tabela();
            colunaDoCodigo = tab.Coluna("CODIGO");
            QVERIFY(browse->VaiParaLinha(tab.Localiza("IDEMPRESA", 2), colunaDoCodigo));
            consulta = QStringLiteral("SELECT CODIGO FROM CADEMP WHERE IDEMPRESA = 2");
            original = QStringLiteral("002");
        } else {
            auto* t = new TCadastroDeContas(TItemDoMenu{}, inst.cad.get());
            janela = t;
            Mostra(t);
            g = t->mGrade;
            browse = t->mBrowse;
            TTabelaEditada& tab = *inst.cad->TabelaCadContas;
            colunaDoCodigo = tab.Coluna("CONTA");
            QVERIFY(browse->VaiParaLinha(tab.Localiza("IDCONTA", 1), colunaDoCodigo));
            consulta = QStringLiteral("SELECT CONTA FROM CONTAS WHERE IDCONTA = 1");
            original = QStringLiteral("BB");
        }
        const QModelIndex celula = g->currentIndex();
        DigitaNaCelula(g, valor, tecla);
        QTRY_COMPARE(porta.mensagens, QStringList{mensagem});
        QTRY_VERIFY(!Editor(g));
        QCOMPARE(g->currentIndex(), celula);
        // The grid holds the focus of its window (the window itself becomes active again
        // only under a window manager).
        QTRY_COMPARE(g->window()->focusWidget(), static_cast<QWidget*>(g));
        QVERIFY(!browse->Fonte()->HaPendencias());
        QCOMPARE(tela == QLatin1String("empresas") ? inst.Empresa(consulta) : inst.Livro(consulta), original);

        // Enter after the refusal moves to the next cell of the row, and nothing else.
        QTest::keyClick(g, Qt::Key_Return);
        QCOMPARE(g->currentIndex().row(), celula.row());
        QVERIFY(g->currentIndex().column() != colunaDoCodigo);
        QTest::qWait(50);
        QCOMPARE(porta.Retira(), QStringList{mensagem});
        janela->close();
        QTRY_VERIFY(janela.isNull());
        QCOMPARE(porta.perguntas, QStringList{});
    }

    // A good value typed with Enter is stored when the row is left and the cursor moves on;
    // typed with Tab, the next cell's editor opens; Tab never leaves the grid.
    void enterETabNaMesmaLinha_data() {
        QTest::addColumn<QString>("tecla");
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("Tab") << "Tab";
    }
    void enterETabNaMesmaLinha() {
        QFETCH(QString, tecla);
        TInstalacao inst;
        TInteracaoModal porta;
        QPointer<TCadastroEmpresas> tela = new TCadastroEmpresas;
        Mostra(tela.data());
        QTableView* g = tela->mGrade;
        TTabelaEditada& t = *tela->Tabela();
        QVERIFY(tela->mBrowse->VaiParaLinha(t.Localiza("IDEMPRESA", 2), t.Coluna("CODIGO")));
        DigitaNaCelula(g, QStringLiteral("m02"), tecla);
        QTRY_COMPARE(g->currentIndex().column(), t.Coluna("NOME"));
        if (tecla == QLatin1String("Tab")) {
            QVERIFY(Editor(g));
            QTest::keyClick(Editor(g), Qt::Key_Escape);
        }
        QCOMPARE(t.Valor(t.Localiza("IDEMPRESA", 2), "CODIGO").toString(), QStringLiteral("M02"));
        QCOMPARE(inst.Empresa("SELECT CODIGO FROM CADEMP WHERE IDEMPRESA = 2"), QStringLiteral("002"));
        // Leaving the edited row stores it.
        QVERIFY(tela->mBrowse->VaiParaLinha(t.Localiza("IDEMPRESA", 1), t.Coluna("NOME")));
        QCOMPARE(inst.Empresa("SELECT CODIGO FROM CADEMP WHERE IDEMPRESA = 2"), QStringLiteral("M02"));
        // The last cell of the last row: Tab stays there, in the grid.
        QVERIFY(tela->mBrowse->VaiParaLinha(t.Linhas() - 1, t.Coluna("NOME")));
        g->setFocus();
        const QModelIndex ultima = g->currentIndex();
        QTest::keyClick(g, Qt::Key_Tab);
        // The grid holds the focus of its window (the window itself becomes active again
        // only under a window manager).
        QTRY_COMPARE(g->window()->focusWidget(), static_cast<QWidget*>(g));
        QCOMPARE(g->currentIndex(), ultima);
        QTest::keyClick(g, Qt::Key_Backtab);
        QCOMPARE(g->currentIndex().column(), t.Coluna("CODIGO"));
        // The grid holds the focus of its window (the window itself becomes active again
        // only under a window manager).
        QTRY_COMPARE(g->window()->focusWidget(), static_cast<QWidget*>(g));
        QCOMPARE(porta.mensagens, QStringList{});
        tela->close();
        QTRY_VERIFY(tela.isNull());
    }

    // "Novo" shows no message; Tab and Escape on the empty new row: quiet, nothing stored.
    void novoVazioSemMensagem() {
        TInstalacao inst;
        TInteracaoModal porta;
        QPointer<TCadastroDeContas> tela = new TCadastroDeContas(TItemDoMenu{}, inst.cad.get());
        Mostra(tela.data());
        QTableView* g = tela->mGrade;
        TTabelaEditada& t = *inst.cad->TabelaCadContas;
        tela->mBrowse->BotaoNovo()->click();
        QCOMPARE(t.Linhas(), 2);
        // The grid holds the focus of its window (the window itself becomes active again
        // only under a window manager).
        QTRY_COMPARE(g->window()->focusWidget(), static_cast<QWidget*>(g));
        QTest::keyClick(g, Qt::Key_Tab);
        QTest::keyClick(g, Qt::Key_Tab);
        // The grid holds the focus of its window (the window itself becomes active again
        // only under a window manager).
        QTRY_COMPARE(g->window()->focusWidget(), static_cast<QWidget*>(g));
        QTest::keyClick(g, Qt::Key_Escape);
        QCOMPARE(t.Linhas(), 1);
        QVERIFY(!t.HaPendencias());
        QTest::qWait(50);
        QCOMPARE(porta.mensagens, QStringList{});
        QCOMPARE(inst.Livro("SELECT COUNT(*) FROM CONTAS"), QStringLiteral("1"));
        tela->close();
        QTRY_VERIFY(tela.isNull());
        QCOMPARE(porta.perguntas, QStringList{});
    }

    // Leaving a screen with an edited row asks; "S" stores it, "N" drops it.
    void sairComLinhaEditada_data() {
        QTest::addColumn<QString>("resposta");
        QTest::addColumn<QString>("gravado");
        QTest::newRow("grava") << "S"
                               << "Banco Novo";
        QTest::newRow("descarta") << "N"
                                  << "Banco do Brasil";
    }
    void sairComLinhaEditada() {
        QFETCH(QString, resposta);
        QFETCH(QString, gravado);
        TInstalacao inst;
        TInteracaoModal porta;
        QPointer<TCadastroDeContas> tela = new TCadastroDeContas(TItemDoMenu{}, inst.cad.get());
        Mostra(tela.data());
        QTableView* g = tela->mGrade;
        TTabelaEditada& t = *inst.cad->TabelaCadContas;
        QVERIFY(tela->mBrowse->VaiParaLinha(t.Localiza("IDCONTA", 1), t.Coluna("DESCRICAO")));
        g->setFocus();
        QTest::keyClick(g, Qt::Key_F2);
        QVERIFY(Editor(g));
        Editor(g)->selectAll();
        QTest::keyClicks(Editor(g), "Banco Novo");
        porta.respostas << resposta;
        tela->mBotaoFechar->mBotao->click();
        QTRY_VERIFY(tela.isNull());
        QCOMPARE(porta.perguntas, QStringList{TmMaisNovoMeuBrowse::PerguntaGravarAoSair});
        QCOMPARE(inst.Livro("SELECT DESCRICAO FROM CONTAS WHERE IDCONTA = 1"), gravado);
        QVERIFY(!t.HaPendencias());
        QCOMPARE(porta.mensagens, QStringList{});
    }

    // A refused write keeps the screen open on the row.
    void sairComLinhaRecusadaFica() {
        TInstalacao inst;
        TInteracaoModal porta;
        QPointer<TCadastroEmpresas> tela = new TCadastroEmpresas;
        Mostra(tela.data());
        TTabelaEditada& t = *tela->Tabela();
        tela->mBrowse->Novo();
        t.DefineValor(tela->mBrowse->LinhaAtual(), "CODIGO", "X09");
        porta.respostas << "S";
        tela->close();
        QVERIFY(!tela.isNull());
        QCOMPARE(porta.Retira(),
                 QStringList{QStringLiteral("Erro: o campo Razão Social não pode estar vazio!")});
        QVERIFY(t.HaPendencias());
        porta.respostas << "N";
        tela->close();
        QTRY_VERIFY(tela.isNull());
        QCOMPARE(inst.Empresa("SELECT COUNT(*) FROM CADEMP WHERE CODIGO = 'X09'"), QStringLiteral("0"));
    }

    // A new type is written once the row is left, with the cells typed after its code.
    void tipoNovoGravadoInteiro() {
        TInstalacao inst;
        TInteracaoModal porta;
        QPointer<TCadastroDeTipos> tela = new TCadastroDeTipos(TItemDoMenu{}, inst.cad.get());
        Mostra(tela.data());
        QTableView* g = tela->mGrade;
        TTabelaEditada& t = *inst.cad->TabelaCadTipos;
        tela->mBrowse->Novo();
        const int nova = tela->mBrowse->LinhaAtual();
        const QVariant id = t.Valor(nova, "IDTIPO");
        QCOMPARE(g->currentIndex().column(), t.Coluna("CODIGO"));
        DigitaNaCelula(g, QStringLiteral("0105"), QStringLiteral("Enter"));
        QTRY_COMPARE(g->currentIndex().column(), t.Coluna("DESCRICAO"));
        QCOMPARE(inst.Livro(QStringLiteral("SELECT COUNT(*) FROM TIPOS WHERE IDTIPO = %1").arg(id.toInt())),
                 QStringLiteral("0"));
        DigitaNaCelula(g, QStringLiteral("Vendas"), QStringLiteral("Enter"));
        QTRY_VERIFY(!Editor(g));
        QVERIFY(tela->mBrowse->Grava());
        QCOMPARE(inst.Livro(QStringLiteral("SELECT CODIGO || '|' || DESCRICAO FROM TIPOS WHERE IDTIPO = %1")
                                .arg(id.toInt())),
                 QStringLiteral("01.05|Vendas"));
        // Stamped with date and time.
        const QDateTime digitacao =
            inst.dm->Banco.Consulta(QStringLiteral("SELECT DIGITACAO FROM TIPOS WHERE IDTIPO = ?"), {id})
                .Escalar()
                .toDateTime();
        QVERIFY(qAbs(digitacao.secsTo(QDateTime::currentDateTime())) < 120);
        QCOMPARE(porta.mensagens, QStringList{});
        tela->close();
        QTRY_VERIFY(tela.isNull());
    }

    // The split type "--.--" is added only for a user who may write, stamped.
    void tipoDeDivisaoSoPorQuemGrava_data() {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<bool>("criado");
        QTest::newRow("nivel 3") << 3 << true;
        QTest::newRow("nivel 4") << 4 << false;
    }
    void tipoDeDivisaoSoPorQuemGrava() {
        QFETCH(int, nivel);
        QFETCH(bool, criado);
        TInstalacao inst;
        TInteracaoRoteirizada porta;
        inst.dm->Banco.ExecutaComAutoCommit("DELETE FROM TIPOS WHERE CODIGO = '--.--'");
        SessaoAtual().NivelDoUsuario = nivel;
        QVERIFY(inst.cad->AbreCadastros());
        SessaoAtual().NivelDoUsuario = 0;
        const TResultado r = inst.dm->Banco.Consulta(
            QStringLiteral("SELECT DIGITADOR, DIGITACAO FROM TIPOS WHERE CODIGO = '--.--'"));
        QCOMPARE(!r.Vazio(), criado);
        if (criado) {
            QCOMPARE(r.linhas.at(0).at(0).toString().trimmed(), QStringLiteral("ANA"));
            QVERIFY(qAbs(r.linhas.at(0).at(1).toDateTime().secsTo(QDateTime::currentDateTime())) < 120);
        }
        QCOMPARE(porta.mensagens, QStringList{});
    }

    // A company whose ledger file exists keeps its code.
    void codigoDeEmpresaComArquivo() {
        TInstalacao inst;
        TInteracaoModal porta;
        QVERIFY(QFileInfo::exists(Empresas::ArquivoDaEmpresa(QStringLiteral("001"))));
        QPointer<TCadastroEmpresas> tela = new TCadastroEmpresas;
        Mostra(tela.data());
        TTabelaEditada& t = *tela->Tabela();
        QVERIFY(tela->mBrowse->VaiParaLinha(t.Localiza("IDEMPRESA", 1), t.Coluna("CODIGO")));
        DigitaNaCelula(tela->mGrade, QStringLiteral("009"), QStringLiteral("Enter"));
        QTRY_COMPARE(porta.mensagens, QStringList{Empresas::MensagemArquivoDoCodigoAntigo("001")});
        QVERIFY(!t.HaPendencias());
        // The table refuses it too, whoever changes the value.
        t.DefineValor(t.Localiza("IDEMPRESA", 1), "CODIGO", "009");
        porta.mensagens.clear();
        QVERIFY(!t.Grava(t.Localiza("IDEMPRESA", 1)));
        QCOMPARE(porta.mensagens, QStringList{Empresas::MensagemArquivoDoCodigoAntigo("001")});
        t.Cancela(t.Localiza("IDEMPRESA", 1));
        QCOMPARE(inst.Empresa("SELECT CODIGO FROM CADEMP WHERE IDEMPRESA = 1"), QStringLiteral("001"));
        // Without a file the code may change.
        QVERIFY(tela->mBrowse->VaiParaLinha(t.Localiza("IDEMPRESA", 2), t.Coluna("CODIGO")));
        porta.mensagens.clear();
        DigitaNaCelula(tela->mGrade, QStringLiteral("003"), QStringLiteral("Enter"));
        QTRY_COMPARE(tela->mGrade->currentIndex().column(), t.Coluna("NOME"));
        QVERIFY(tela->mBrowse->Grava());
        QCOMPARE(inst.Empresa("SELECT CODIGO FROM CADEMP WHERE IDEMPRESA = 2"), QStringLiteral("003"));
        QCOMPARE(porta.mensagens, QStringList{});
        tela->close();
        QTRY_VERIFY(tela.isNull());
    }
};

QTEST_MAIN(TstRegistrosNoTeclado)
#include "tst_registrosnoteclado.moc"

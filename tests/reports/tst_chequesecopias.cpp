// Reprinting cheques, receipts and copies of entries already in the cash book: the
// by-period builder (history range, accounts, department, period, the amount kept to
// the cent), the single-entry builder, and the screen "Impressão de Cheques e Cópias
// pelo Histórico" driven through its fields, whose documents come out as "2ª via".

#include "EmpresaDeTeste.h"
#include "InteracaoRoteirizada.h"

#include "company/ClssCadEmpresa.h"
#include "company/DMDaEmpresa.h"
#include "app/screens/MenuPrincipal.h"
#include "reports/DMRelatorios.h"
#include "reports/DadosDosCheques.h"
#include "reports/FuncoesDoRelatorio.h"
#include "reports/engine/Relatorio.h"
#include "reports/screens/ListagemDeChequesECopias.h"
#include "sessao/SessaoAtual.h"
#include "system/DMPrincipal.h"
#include "ui/ItensDoMenu.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One row for MOVT1. The text fields go through QString::fromLatin1 on insertion, so they have to
// stay plain ASCII. An accented letter in this UTF-8 source would reach the database as two wrong
// characters.
struct TLancamentoDeTeste {
    int id;
    const char* conta;
    QDate data;
    const char* historico;
    // Negative for money paid out. The cheques print the amount without its sign, so -100.0 is
    // looked for as "#100,00#" in the screen test.
    double valor;
    const char* departamento;
};

// The rows are chosen so that each filter has something to leave out: 3 by its history, 6 by its
// April date, 5 and 7 by their accounts, and 2 alone belongs to VEN. The ids are the expected
// results below, so a new row can change several lists and the count of cheques printed.
const TLancamentoDeTeste kLancamentos[] = {
    {1, "BB", QDate(2026, 3, 2), "Ch. Conf.Recibo 000010", -100.0, "ADM"},
    {2, "BB", QDate(2026, 3, 5), "CH.AVULSO", -50.0, "VEN"},
    {3, "BB", QDate(2026, 3, 7), "CHEQUE DEVOLVIDO", -30.0, "ADM"},
    {4, "BB", QDate(2026, 3, 9), "Receb. Conf.Recibo 000003", 80.0, "ADM"},
    {5, "CX", QDate(2026, 3, 3), "Ch. Conf.Recibo 000011", -1234567.89, "ADM"},
    {6, "BB", QDate(2026, 4, 1), "Ch. Conf.Recibo 000012", -10.0, "ADM"},
    {7, "DD", QDate(2026, 3, 4), "Ch. Conf.Recibo 000013", -20.0, "ADM"},
};

// Keeps the dataset's row order, so comparing the result with a list checks the sorting of the
// builder as well as its selection.
QList<int> Identificadores(const TDMRelatorios& modulo) {
    const TConjuntoDeDados& cds = *modulo.Conjunto(TDMRelatorios::CDSAuxMovDiarioRelatorios).Dados;
    QList<int> ids;
    for (int i = 0; i < cds.QuantidadeDeLinhas(); ++i)
        ids << cds.Valor(i, QStringLiteral("IdMovto")).toInt();
    return ids;
}

} // namespace

// The company and its entries are built once in initTestCase and shared by the tests. The builder
// tests use a TDMRelatorios of their own, while the screen tests work on the session's state and
// leave their documents in mVistos.
class TstChequesECopias : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    // Text dump of each report that reached the viewer, in order. The viewer set in initTestCase
    // appends to it, and init empties it so that a test counts only its own documents.
    QStringList mVistos;

    // Fills a field through the keyboard, so the screen's own handling of typing and Return takes
    // part. In a date field the typing starts at the day and runs on through the sections, so
    // "05042026" gives 5 April 2026. In a text field Ctrl+A selects the old text and the first key
    // typed replaces it.
    static void Digita(QWidget* campo, const QString& texto) {
        campo->setFocus();
        if (auto* data = qobject_cast<QDateEdit*>(campo))
            data->setSelectedSection(QDateTimeEdit::DaySection);
        else
            QTest::keyClick(campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Return);
    }

private slots:
    void initTestCase();
    // QtTest calls this before each test function and each data row. The screen tests switch
    // departments off in the shared session, so the setting is put back here.
    void init() {
        mVistos.clear();
        EmpresaAtual().UsaDepartamentos = true;
    }
    // QtTest pairs this with chequesDoPeriodo by the _data suffix; the two names must change
    // together.
    void chequesDoPeriodo_data();
    void chequesDoPeriodo();
    void lancamentoUnico();
    void reimprimePelaTela();
    void teclasVaoParaATelaDaFrente();
};

void TstChequesECopias::initTestCase() {
    RegistraFuncoesExternas(RegistraFuncoesDoRelatorio);
    // The screen test expects its start date field to open with this working date.
    SessaoAtual().DataDeTrabalho = QDate(2026, 3, 31);
    EmpresaDeTeste::CriaSistemaComEmpresas(mDir.path());
    // The report models are copied from the source tree into the temporary data folder, under
    // Relatorios, where the screen looks for them.
    const QDir origem(QStringLiteral(TESORA_SOURCE_DIR "/data/Relatorios"));
    const QDir relatorios(QDir(mDir.path()).filePath(QStringLiteral("Relatorios")));
    QDir().mkpath(relatorios.path());
    for (const QString& m : origem.entryList({QStringLiteral("*.REL")}, QDir::Files))
        QVERIFY(QFile::copy(origem.filePath(m), relatorios.filePath(m)));
    // The temporary folder is passed as the command line, so the system opened is the one just
    // created there. The folder must therefore be filled before this call.
    DMPrincipal().LeLinhaDeComando({mDir.path()}, QDir::currentPath());
    DMPrincipal().ConectaSistema();
    // The company's id is read back by its code instead of being assumed.
    const TResultado r = DMPrincipal().Banco.Consulta(
        QStringLiteral("SELECT IDEMPRESA, CODIGO, NOME FROM CADEMP WHERE CODIGO = '001'"));
    TClssCadEmpresa empresa;
    empresa.LeEmpresa({{QStringLiteral("IDEMPRESA"), r.Valor(0, QStringLiteral("IDEMPRESA"))},
                       {QStringLiteral("CODIGO"), r.Valor(0, QStringLiteral("CODIGO"))},
                       {QStringLiteral("NOME"), r.Valor(0, QStringLiteral("NOME"))}});
    QVERIFY(DMDaEmpresa().EscolheEmpresa(empresa));
    EmpresaAtual() = empresa;
    TBancoDeDados& b = DMDaEmpresa().Banco;
    // Entries are deleted before the accounts and types they name. With the tables empty, the ids
    // expected below can come only from kLancamentos.
    for (const char* tabela : {"MOVT2", "MOVT1", "CONTAS", "TIPOS"})
        b.ExecutaComAutoCommit(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
    // The company has a city and so has account BB, but CX is inserted without one. That lets
    // lancamentoUnico see both the account's city and the fallback to the company's.
    b.ExecutaComAutoCommit(QStringLiteral("UPDATE CADEMP SET CIDADE = 'Londrina'"));
    b.ExecutaComAutoCommit(QStringLiteral("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, BANCO, AGENCIA, CIDADE) VALUES "
                             "(1, 'BB', 'Banco do Brasil', '001', '4521', 'Curitiba')"));
    b.ExecutaComAutoCommit(QStringLiteral("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO) VALUES (2, 'CX', 'Caixa')"));
    b.ExecutaComAutoCommit(QStringLiteral("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO) VALUES (3, 'DD', 'Depósitos')"));
    b.ExecutaComAutoCommit(QStringLiteral("INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO) VALUES (1, '02.01', 'Aluguel')"));
    // Each entry gets three different dates: DATA itself, LIBERACAO one day later and DIGITACAO on
    // the same day at 18:30. Entry 7, for example, is dated 4 March and released on 5 March.
    for (const auto& l : kLancamentos)
        b.ExecutaComAutoCommit(QStringLiteral("INSERT INTO MOVT1 (IDMOVTO, CONTA, DATA, HISTORICO, NOMINAL, VALOR, TIPOLANC, "
                                 "DEPARTAMEN, LIBERACAO, DIGITACAO, CONCILIADO) VALUES (?, ?, ?, ?, 'FORNECEDOR', ?, "
                                 "'02.01', ?, ?, ?, 'N')"),
                  {l.id, QString::fromLatin1(l.conta), l.data, QString::fromLatin1(l.historico), l.valor,
                   QString::fromLatin1(l.departamento), l.data.addDays(1), QDateTime(l.data, QTime(18, 30))});
    // Takes the place of the viewer, so a report is dumped to text instead of shown. A failing
    // QVERIFY2 returns from this lambda alone: the test is marked as failed, but the screen code
    // that called it carries on.
    TFormRelatorio::Visualizador() = [this](TRelatorio& r, QWidget*) {
        mVistos << r.Despejo();
        QVERIFY2(r.Problemas().isEmpty(), qPrintable(r.TextosDosProblemas().join('\n')));
    };
}

// The first account is BB and the period is March 2026 in each row; only the columns vary. Ids are
// listed by account first, which is why 5, of 3 March in CX, comes after 2, of 5 March in BB.
void TstChequesECopias::chequesDoPeriodo_data() {
    QTest::addColumn<QString>("historicoInicial");
    QTest::addColumn<QString>("historicoFinal");
    QTest::addColumn<QString>("contaFinal");
    QTest::addColumn<QString>("departamento");
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QList<int>>("ids");
    // BB up to CX: account, then date; "CHEQUE..." sorts after "CH.ZZZ".
    QTest::newRow("Ch. ate Ch.zzz") << "Ch." << "Ch.zzz" << "CX" << "" << "DATA" << QList<int>{1, 2, 5};
    // Outer spaces and lower case must make no difference to the builder itself, since no screen
    // has tidied the text here.
    QTest::newRow("caixa baixa") << "  ch. " << "ch.zzz" << "CX" << "" << "DATA" << QList<int>{1, 2, 5};
    QTest::newRow("so a primeira conta") << "Ch." << "Ch.zzz" << "BB" << "" << "DATA" << QList<int>{1, 2};
    // With both ends empty the history does not filter, so the returned cheque and the receipt
    // come in too. Entry 6 is still left out by its April date.
    QTest::newRow("sem historico") << "" << "" << "BB" << "" << "DATA" << QList<int>{1, 2, 3, 4};
    QTest::newRow("recibos") << "Receb." << "Receb.zzz" << "DD" << "" << "DATA" << QList<int>{4};
    QTest::newRow("departamento") << "Ch." << "Ch.zzz" << "DD" << "VEN" << "DATA" << QList<int>{2};
    // By release date (one day later) the last day of March takes no entry of April.
    QTest::newRow("por liberacao") << "Ch." << "Ch.zzz" << "DD" << "" << "LIBERACAO" << QList<int>{1, 2, 5, 7};
    QTest::newRow("por digitacao") << "Ch." << "Ch.zzz" << "CX" << "" << "DIGITACAO" << QList<int>{1, 2, 5};
}

void TstChequesECopias::chequesDoPeriodo() {
    QFETCH(QString, historicoInicial);
    QFETCH(QString, historicoFinal);
    QFETCH(QString, contaFinal);
    QFETCH(QString, departamento);
    QFETCH(QString, coluna);
    QFETCH(QList<int>, ids);
    // A new module for each row, so no parameter or record is carried over from the row before.
    TDMRelatorios modulo;
    TmDadosParaRelatorio& p = modulo.DadosParaRelatorio;
    p.ContaInicial = QStringLiteral("BB");
    p.ContaFinal = contaFinal;
    p.DataInicial = QDate(2026, 3, 1);
    p.DataFinal = QDate(2026, 3, 31);
    p.ColunaData = coluna;
    p.Historico = historicoInicial;
    p.HistoricoFinal = historicoFinal;
    p.Departamento = departamento;
    DadosDosCheques::PreparaChequesDoPeriodo(modulo, DMDaEmpresa().Banco, true);
    QCOMPARE(Identificadores(modulo), ids);
}

// One entry as the documents read it: the amount to the cent even above a million, the
// city of the account or else the company's.
void TstChequesECopias::lancamentoUnico() {
    TDMRelatorios modulo;
    // The reference is taken once and read after each of the three calls, which relies on
    // PreparaLancamento refilling this same dataset.
    const TConjuntoDeDados& cds = *modulo.Conjunto(TDMRelatorios::CDSAuxMovDiarioRelatorios).Dados;
    DadosDosCheques::PreparaLancamento(modulo, DMDaEmpresa().Banco, 5);
    QCOMPARE(cds.QuantidadeDeLinhas(), 1);
    // Single precision would turn this amount into -1234567.875, a difference QCOMPARE on doubles
    // does not accept.
    QCOMPARE(cds.Valor(0, QStringLiteral("Valor")).toDouble(), -1234567.89);
    QCOMPARE(cds.Valor(0, QStringLiteral("Cidade")).toString(), QStringLiteral("Londrina"));
    QCOMPARE(cds.Valor(0, QStringLiteral("Conta")).toString(), QStringLiteral("CX"));
    QCOMPARE(cds.Valor(0, QStringLiteral("Historico")).toString(), QStringLiteral("Ch. Conf.Recibo 000011"));
    QCOMPARE(cds.Valor(0, QStringLiteral("DescricaoTipo")).toString(), QStringLiteral("Aluguel"));
    DadosDosCheques::PreparaLancamento(modulo, DMDaEmpresa().Banco, 1);
    QCOMPARE(cds.Valor(0, QStringLiteral("Cidade")).toString(), QStringLiteral("Curitiba"));
    QCOMPARE(cds.Valor(0, QStringLiteral("Banco")).toString(), QStringLiteral("001"));
    QCOMPARE(cds.Valor(0, QStringLiteral("Agencia")).toString(), QStringLiteral("4521"));
    // An id that does not exist leaves the dataset empty; the row of entry 1 from the call before
    // must not remain.
    DadosDosCheques::PreparaLancamento(modulo, DMDaEmpresa().Banco, 999);
    QCOMPARE(cds.QuantidadeDeLinhas(), 0);
}

void TstChequesECopias::reimprimePelaTela() {
    TInteracaoRoteirizada interacao;
    EmpresaAtual().UsaDepartamentos = false;
    TListagemDeChequesECopias tela(*ItemDoMenu(IdDoMenu::ChequesECopiasListagem));
    tela.show();
    tela.activateWindow();
    // Key events and focus changes are dependable only once the window is active, so the test
    // waits before typing.
    QVERIFY(QTest::qWaitForWindowActive(&tela));
    QCOMPARE(tela.windowTitle(), QStringLiteral("Impressão de Cheques e Cópias pelo Histórico"));
    QCOMPARE(tela.TipoRelatorio->currentText(), QStringLiteral("Cheques Itau - Normal"));
    QCOMPARE(tela.mContaInicial->text(), QStringLiteral("BB"));
    QCOMPARE(tela.mContaFinal->text(), QStringLiteral("BB"));
    QCOMPARE(tela.mDataInicial->date(), QDate(2026, 3, 31));
    QVERIFY(!tela.mDepartamento->isVisible());

    // The last account follows the first; an empty or lower last account becomes the first.
    Digita(tela.mContaInicial, QStringLiteral("cx"));
    QCOMPARE(tela.mContaFinal->text(), QStringLiteral("CX"));
    Digita(tela.mContaInicial, QStringLiteral("bb"));
    QCOMPARE(tela.mContaInicial->text(), QStringLiteral("BB"));
    Digita(tela.mContaFinal, QString());
    QCOMPARE(tela.mContaFinal->text(), QStringLiteral("BB"));
    Digita(tela.mContaFinal, QStringLiteral("cx"));
    QCOMPARE(tela.mContaFinal->text(), QStringLiteral("CX"));
    // A start date after the end date takes the end date with it.
    Digita(tela.mDataInicial, QStringLiteral("05042026"));
    QCOMPARE(tela.mDataFinal->date(), QDate(2026, 4, 5));
    // An earlier start date leaves the end date alone.
    Digita(tela.mDataInicial, QStringLiteral("01032026"));
    QCOMPARE(tela.mDataInicial->date(), QDate(2026, 3, 1));
    QCOMPARE(tela.mDataFinal->date(), QDate(2026, 4, 5));
    // Typing the dates left the end at 5 April. It goes back to 31 March, or entry 6 of 1 April
    // would come out as a fourth cheque.
    tela.mDataFinal->setDate(QDate(2026, 3, 31));
    // The final history is derived from the trimmed initial one with "zzz" added, so " Ch. " gives
    // the range from "Ch." to "Ch.zzz".
    Digita(tela.mHistoricoInicial, QStringLiteral(" Ch. "));
    QCOMPARE(tela.mHistoricoFinal->text(), QStringLiteral("Ch.zzz"));

    QTest::mouseClick(tela.mBotaoOk, Qt::LeftButton);
    QCOMPARE(interacao.mensagens, QStringList());
    QCOMPARE(mVistos.size(), 1);
    const QString dump = mVistos.first();
    // Entries 1, 2 and 5, each a cheque marked as a second copy.
    QCOMPARE(dump.count(QStringLiteral("\"2ª via\"")), 3);
    QVERIFY2(dump.contains(QLatin1String("\"#100,00#\"")), qPrintable(dump));
    QVERIFY(dump.contains(QLatin1String("\"#50,00#\"")));
    QVERIFY(dump.contains(QLatin1String("\"#1.234.567,89#\"")));
    // Entry 3, "CHEQUE DEVOLVIDO", lies in the period and the account but outside the history
    // range.
    QVERIFY(!dump.contains(QLatin1String("#30,00#")));
    // The place is the city of account BB and the date is that of entry 1, not the working date.
    QVERIFY(dump.contains(QStringLiteral("Curitiba, 2 de março de 2026")));
    // The screen works through the shared DMRelatorios(), so its header text can be read there
    // after printing.
    QCOMPARE(DMRelatorios().Variavel(QStringLiteral("mMsgCabecalho")),
             QStringLiteral("Cheques Itau - Normal - De 01/03/2026 A 31/03/2026"));

    // A template that is not there is refused with its path; nothing is shown.
    tela.TipoRelatorio->addItem(QStringLiteral("Cheques Sumido"));
    tela.TipoRelatorio->setCurrentText(QStringLiteral("Cheques Sumido"));
    QTest::mouseClick(tela.mBotaoOk, Qt::LeftButton);
    // Still the one dump from the first click, which shows that the viewer was not called again.
    QCOMPARE(mVistos.size(), 1);
    QCOMPARE(interacao.mensagens.size(), 1);
    QVERIFY(interacao.mensagens.first().startsWith(QStringLiteral("Erro: modelo de relatório não encontrado: ")));
    QVERIFY(interacao.mensagens.first().endsWith(QLatin1String("Relatorios/Cheques Sumido.REL")));
}

// Two report screens open in the main window: what is typed right after the second one
// opens fills its first field and never reaches the screen behind it.
void TstChequesECopias::teclasVaoParaATelaDaFrente() {
    TInteracaoRoteirizada interacao;
    EmpresaAtual().UsaDepartamentos = false;
    // Both hooks are static, so they stay empty for whatever runs later in this process.
    TMenuPrincipal::GanchoDoLogin = nullptr;
    TMenuPrincipal::GanchoDaVerificacaoDeAtualizacao = nullptr;
    TMenuPrincipal principal;
    principal.show();
    QVERIFY(QTest::qWaitForWindowActive(&principal));
    const TItemDoMenu& item = *ItemDoMenu(IdDoMenu::ChequesECopiasListagem);
    // AbreTela receives the function that creates the screen. Using it twice with the same menu
    // item must give two separate screens, as the check on frente and atras confirms.
    const auto fabrica = [](const TItemDoMenu& i) { return new TListagemDeChequesECopias(i); };
    auto* atras = qobject_cast<TListagemDeChequesECopias*>(principal.AbreTela(fabrica, item));
    QVERIFY(atras);
    // The cursor starts in the first field of the screen, not in the model list.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(atras->mContaInicial));
    // The keys go to whichever widget has the focus, not to a named field, so the test sees where
    // a user's typing would land. Without a Return the text stays in lower case for now.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("cx"));
    QCOMPARE(atras->mContaInicial->text(), QStringLiteral("cx"));

    auto* frente = qobject_cast<TListagemDeChequesECopias*>(principal.AbreTela(fabrica, item));
    QVERIFY(frente && frente != atras);
    // Typed at once, before any event has been processed.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("dd"));
    // Return confirms the field, which turns "dd" into "DD".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(frente->mContaInicial->text(), QStringLiteral("DD"));
    // Had the keys leaked to the screen behind, this would read "CXDD". The comparison ignores
    // case because opening the second screen may or may not have confirmed the "cx" typed there.
    QCOMPARE(atras->mContaInicial->text().toUpper(), QStringLiteral("CX"));
    QCOMPARE(interacao.mensagens, QStringList());
}

QTEST_MAIN(TstChequesECopias)
#include "tst_chequesecopias.moc"

// The daily entry screen over a real embedded company: an entry typed through the
// fields and stored by "&Ok" (balance label and account view follow), the checks of
// "&Ok" in their order, the split dialog and a split whose total differs, the
// "PERMANECE" keys, the history code rules, and the reconciliation and editing
// dialogs started from the grid.

#include "EmpresaDoMovimento.h"
#include "InteracaoRoteirizada.h"

#include "common/ValorDigitado.h"
#include "company/CadastrosDaEmpresa.h"
#include "company/ClssCadEmpresa.h"
#include "ledger/RegrasDoLancamento.h"
#include "ledger/screens/ConciliaLancamento.h"
#include "ledger/screens/DivideTipos.h"
#include "ledger/screens/EdicaoDeLancamento.h"
#include "ledger/screens/GradeDoExtrato.h"
#include "ledger/screens/GraficoDoExtrato.h"
#include "ledger/screens/MovimentoDiario.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"
#include "sessao/SessaoAtual.h"
#include "ui/AgrupamentoDaGrade.h"
#include "ui/ComboDeBusca.h"
#include "ui/EditData.h"
#include "ui/EditValor.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>

namespace {

// A fixed working date, so that expected dates, such as the 1 March 2024 limit checked in
// aPartirDeAntigoEhTrocado, do not depend on the day the tests run.
const QDate kHoje(2024, 5, 15);

// The entry fixture with its registers and two histories: 5 "PAGO A" (money out,
// with complement) and 12 "DEPOSITO" (money in, no complement).
struct TTela {
    // The order of these members matters: cad is built from f, and tela is built from f.mov and
    // cad. C++ initialises members in declaration order and destroys them in reverse, so the
    // screen never outlives what it refers to.
    TEmpresaDoMovimento f;
    TCadastrosDaEmpresa cad{*f.ambiente.dm};
    // Stands in for the user: messages shown are collected here and taken out with Retira,
    // questions are listed in perguntas, and their answers are queued beforehand in respostas.
    TInteracaoRoteirizada porta;
    std::unique_ptr<TMovimentoDiario> tela;

    // Session, user configuration and seed rows are set before the screen is built, because the
    // screen is built and shown at once and must find them in place. The session and configuration
    // objects are global and outlive the fixture, so everything a test depends on is set again
    // here.
    TTela() {
        SessaoAtual().NivelDoUsuario = 0;
        SessaoAtual().NomeDoUsuario = QStringLiteral("TESTE     ");
        SessaoAtual().DataDeTrabalho = kHoje;
        EmpresaAtual().UsaDepartamentos = false;
        // Both keys start switched on for each fixture. A test that needs them off must change
        // them after constructing TTela, or this constructor overwrites its choice.
        ConfiguracaoDoUsuario().PermaneceConta = true;
        ConfiguracaoDoUsuario().PermaneceHistorico = true;
        // The histories go into the database of ambiente.sistema, while the participant below goes
        // into the one returned by f.Banco(); the two inserts are not interchangeable.
        f.ambiente.sistema.Banco.ExecutaComAutoCommit(QStringLiteral(
            "INSERT INTO HISTORICOS (IDHISTORIC, CODIGO, HISTORICO, COMPLEMENT, DEB_CRED) VALUES "
            "(9001, 5, 'PAGO A', 'S', 'S')"));
        f.ambiente.sistema.Banco.ExecutaComAutoCommit(QStringLiteral(
            "INSERT INTO HISTORICOS (IDHISTORIC, CODIGO, HISTORICO, COMPLEMENT, DEB_CRED) VALUES "
            "(9002, 12, 'DEPOSITO', 'N', 'E')"));
        f.Banco().ExecutaComAutoCommit(QStringLiteral(
            "INSERT INTO PARTICIPANTES (IDPARTICIPANTE, COD_PART, NOME, RAZ_SOCIAL, CPF_CNPJ) VALUES "
            "(9001, '9001', 'PADARIA', 'PADARIA DO BAIRRO LTDA', '12.345.678/0001-95')"));
        // Stored before the screen is built so that a value left by an earlier run cannot decide
        // which entries are shown. The entries made by the tests are all dated in May 2024, after
        // this limit.
        QSettings().setValue(TMovimentoDiario::ChaveAPartirDe, QDate(2024, 3, 1));
        tela = std::make_unique<TMovimentoDiario>(*f.mov, cad);
        // The unique_ptr owns the screen. With delete-on-close left on, closing the window would
        // let Qt delete it too, and reset() would then delete it a second time.
        tela->setAttribute(Qt::WA_DeleteOnClose, false);
        tela->show();
        // Throws away whatever was reported while opening, so that a later Retira returns just
        // what the test itself provoked.
        porta.Retira();
    }
    // The screen goes first, while the session still holds the date it was working with and f and
    // cad still exist. The working date is then put back to the real day, since the session object
    // is shared by the whole process.
    ~TTela() {
        tela.reset();
        SessaoAtual().DataDeTrabalho = QDate::currentDate();
    }

    // Types the history code and presses Enter in it.
    void Historico(const QString& codigo) {
        // keyClicks adds to the text already there, and a kept code such as " 5" may still be in
        // the field, so it is emptied first.
        tela->CodigoHistoricoDBCombo->DefineTexto(QString());
        QTest::keyClicks(tela->CodigoHistoricoDBCombo, codigo);
        QTest::keyClick(tela->CodigoHistoricoDBCombo, Qt::Key_Return);
    }
    // Fills amount and type the short way. The amount is typed, but the type is set from code with
    // no key or focus change, so SaiDoTipo is called by hand to do the work of leaving the field.
    void Preenche(const QString& valor, const QString& tipo) {
        tela->mValor->clear();
        QTest::keyClicks(tela->mValor, valor);
        tela->mTipoLancamento->DefineTexto(tipo);
        tela->SaiDoTipo();
    }
};

} // namespace

// Drives the screen through its public widgets and checks both sides of each action: what the
// fields, grid and messages show, and what MOVT1, MOVT2 and the account balance hold. Each test
// builds its own TTela and counts rows from an empty company, so tests do not rely on each other's
// entries. QCOMPARE and QVERIFY leave the function on failure; the fixture's destructor still runs
// then, but the statements after the check do not, which is why changed global settings are
// restored before checking.
class TstMovimentoDiario : public QObject {
    Q_OBJECT

private slots:
    // QTest runs this once before the other slots. The organisation and application names decide
    // where a default-constructed QSettings reads and writes, so they must be set before the first
    // TTela stores its starting date.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("TesoraTeste"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_movimentodiario"));
    }

    // The state before anything is typed: account "CX" chosen with its description, the session's
    // working date, a zero balance and entry mode rather than consultation.
    void abreNaPrimeiraContaComC() {
        TTela t;
        QCOMPARE(t.tela->mCodConta->Texto(), QStringLiteral("CX"));
        QCOMPARE(t.tela->mDescricaoDB->Texto(), QStringLiteral("Caixa"));
        QCOMPARE(t.tela->mData->date(), kHoje);
        QCOMPARE(t.tela->mLabelSaldo->text(), QStringLiteral("Saldo: R$ 0,00"));
        QVERIFY(!t.tela->ModoConsulta());
        // The window has been shown by the fixture, so an invisible department field means it was
        // hidden on purpose, following UsaDepartamentos being false. In a window never shown this
        // check would pass for any widget.
        QVERIFY(!t.tela->mDepartamento->isVisible());
    }

    // With 15 May 2024 as today the oldest accepted start is 1 March 2024: 29 February is moved up
    // to it, while 10 March is kept as it is.
    void aPartirDeAntigoEhTrocado() {
        // One flag serves all three calls on purpose. It is true after the first, so the final
        // check also proves that the function writes false when nothing was adjusted, instead of
        // leaving the flag alone.
        bool ajustada = false;
        QCOMPARE(RegrasDoLancamento::APartirDe(RegrasDoLancamento::APartirDeInicial(), kHoje, &ajustada),
                 QDate(2024, 3, 1));
        QVERIFY(ajustada);
        QCOMPARE(RegrasDoLancamento::APartirDe(QDate(2024, 2, 29), kHoje, &ajustada), QDate(2024, 3, 1));
        QCOMPARE(RegrasDoLancamento::APartirDe(QDate(2024, 3, 10), kHoje, &ajustada), QDate(2024, 3, 10));
        QVERIFY(!ajustada);
    }

    // An entry typed field by field: the money-out history makes the amount negative,
    // the balance label and the view follow, the history code and account stay.
    void lancaPeloFormulario() {
        TTela t;
        t.Historico(QStringLiteral("5"));
        // The code comes back right-aligned in two positions, so "5" reads " 5"; comparisons with
        // the field must include the blank.
        QCOMPARE(t.tela->CodigoHistoricoDBCombo->Texto(), QStringLiteral(" 5"));
        // "S" marks money out and is what later turns the typed 150.5 into -150.5. The user never
        // types a sign.
        QCOMPARE(t.tela->Natureza(), QStringLiteral("S"));
        // The caret stands after "PAGO A" and a blank, one blank selected.
        QCOMPARE(t.tela->mTextHistorico->lineEdit()->selectionStart(), 7);
        // "PAGO A" has 6 characters and the blank after it is the seventh, so offset 7 is the
        // selected trailing blank. Typing "JOSE" replaces it, which gives "PAGO A JOSE" with no
        // stray blank in the stored history.
        t.tela->mTextHistorico->lineEdit()->setSelection(7, 1);
        QTest::keyClicks(t.tela->mTextHistorico->lineEdit(), QStringLiteral("JOSE"));
        t.tela->mNominal->DefineTexto(QStringLiteral("JOSE DA SILVA"));
        // A typed dot followed by a single digit counts as the decimal separator, so this is
        // 150,50.
        QTest::keyClicks(t.tela->mValor, QStringLiteral("150.5"));
        t.tela->mTipoLancamento->DefineTexto(QStringLiteral("02.01"));
        t.tela->SaiDoTipo();
        QCOMPARE(t.tela->mLabelTipo->text(), QStringLiteral("Aluguel"));
        // click() does nothing on a disabled button, so this also shows that the button is
        // enabled. Later tests call mBotaoOkClick directly and skip that condition.
        t.tela->mBotaoOk->click();
        // An empty list means that no check of "&Ok" complained; testing it before the database
        // makes a refusal show up with its message text.
        QCOMPARE(t.porta.Retira(), QStringList{});

        const TResultado r = t.f.Banco().Consulta(
            QStringLiteral("SELECT CONTA, VALOR, HISTORICO, NOMINAL, TIPOLANC, DATA FROM MOVT1"));
        QCOMPARE(r.linhas.size(), 1);
        // Codes read back from the table are trimmed before comparing, so that padding blanks in
        // the column do not matter.
        QCOMPARE(r.Valor(0, QStringLiteral("CONTA")).toString().trimmed(), QStringLiteral("CX"));
        QCOMPARE(r.Valor(0, QStringLiteral("VALOR")).toDouble(), -150.5);
        QCOMPARE(r.Valor(0, QStringLiteral("HISTORICO")).toString(), QStringLiteral("PAGO A JOSE"));
        QCOMPARE(r.Valor(0, QStringLiteral("TIPOLANC")).toString().trimmed(), QStringLiteral("02.01"));
        QCOMPARE(r.Valor(0, QStringLiteral("DATA")).toDate(), kHoje);
        QCOMPARE(t.f.Saldo(QStringLiteral("CX")), Reais("-150,50"));
        QVERIFY(t.f.LinhasConferem());
        // The label follows the stored balance without a reload by the test, and the minus sign
        // stands between the currency symbol and the digits.
        QCOMPARE(t.tela->mLabelSaldo->text(), QStringLiteral("Saldo: R$ -150,50"));
        QCOMPARE(t.tela->mGrade->model()->rowCount(), 1);
        QCOMPARE(t.tela->mTotalSaidas->text(), QStringLiteral("-150,50"));
        // Cleared for the next entry; the "PERMANECE" keys keep account and code.
        QCOMPARE(t.tela->mValor->text(), QString());
        QCOMPARE(t.tela->mTextHistorico->Texto(), QString());
        QCOMPARE(t.tela->CodigoHistoricoDBCombo->Texto(), QStringLiteral(" 5"));
        QCOMPARE(t.tela->mCodConta->Texto(), QStringLiteral("CX"));
        // A plain type stays for the next entry. After a divided entry it does not, as
        // divididoEDepoisSimples checks.
        QCOMPARE(t.tela->mTipoLancamento->Texto(), QStringLiteral("02.01"));

        // A money-in history without complement: Enter goes to the nominal.
        t.Historico(QStringLiteral("12"));
        QCOMPARE(t.tela->Complemento(), QStringLiteral("N"));
        QCOMPARE(t.tela->Natureza(), QStringLiteral("E"));
        t.Preenche(QStringLiteral("200"), QStringLiteral("01.01"));
        t.tela->mBotaoOkClick();
        QCOMPARE(t.porta.Retira(), QStringList{});
        // The second entry adds to the first: -150,50 + 200,00 = 49,50. The history with nature
        // "E" keeps the typed amount positive.
        QCOMPARE(t.f.Saldo(QStringLiteral("CX")), Reais("49,50"));
        QCOMPARE(t.tela->mLabelSaldo->text(), QStringLiteral("Saldo: R$ 49,50"));
        QCOMPARE(t.tela->mGrade->model()->rowCount(), 2);
    }

    // Counterpart of the end of lancaPeloFormulario: with both keys off, a stored entry leaves the
    // account, its description and the history code empty.
    void permaneceDesligado() {
        TTela t;
        ConfiguracaoDoUsuario().PermaneceConta = false;
        ConfiguracaoDoUsuario().PermaneceHistorico = false;
        t.Historico(QStringLiteral("12"));
        t.Preenche(QStringLiteral("10"), QStringLiteral("01.01"));
        t.tela->mBotaoOkClick();
        // Switched on again before the first comparison, because a failing QCOMPARE returns at
        // once and would leave the global configuration off.
        ConfiguracaoDoUsuario().PermaneceConta = true;
        ConfiguracaoDoUsuario().PermaneceHistorico = true;
        QCOMPARE(t.porta.Retira(), QStringList{});
        QCOMPARE(t.tela->mCodConta->Texto(), QString());
        QCOMPARE(t.tela->mDescricaoDB->Texto(), QString());
        QCOMPARE(t.tela->CodigoHistoricoDBCombo->Texto(), QString());
    }

    // 77 is neither of the two codes inserted by the fixture. Enter reports it, and the nature
    // reads "E", so an unknown code does not count as money out.
    void historicoNaoCadastrado() {
        TTela t;
        t.Historico(QStringLiteral("77"));
        QCOMPARE(t.porta.Retira(), QStringList{TMovimentoDiario::MensagemHistoricoNaoCadastrado});
        QCOMPARE(t.tela->Natureza(), QStringLiteral("E"));
    }

    // Several rows are wrong in more than one field while exactly one message is expected, and
    // that is how the order of the checks is pinned down: the amount comes before the account, and
    // the account before the type. A change of order in "&Ok" shows up here.
    void validacoes_data() {
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("mensagem");
        // Holds the object name of the widget that must receive the focus; the test finds it with
        // findChild, so renaming an object in the screen breaks these rows.
        QTest::addColumn<QString>("foco");
        QTest::newRow("valor vazio") << "CX"
                                     << ""
                                     << "01.01" << RegrasDoLancamento::MensagemValorZero << "mValor";
        // Account "XX" and type "99.99" are wrong as well, yet just the zero amount is reported.
        QTest::newRow("valor zero antes da conta")
            << "XX"
            << "0,00"
            << "99.99" << RegrasDoLancamento::MensagemValorZero << "mValor";
        // "--.--" is what the type field shows for a divided entry. No parts were added here, so
        // the split total of 0 differs from the amount of 10 and the focus goes to the amount.
        QTest::newRow("divisão vazia") << "CX"
                                       << "10"
                                       << "--.--" << RegrasDoLancamento::MensagemSomaDosTipos << "mValor";
        QTest::newRow("conta inexistente antes do tipo")
            << "XX"
            << "10"
            << "99.99" << RegrasDoLancamento::MensagemContaNaoLancada(QStringLiteral("XX")) << "mCodConta";
        QTest::newRow("tipo inexistente")
            << "CX"
            << "10"
            << "99.99" << RegrasDoLancamento::MensagemTipoNaoEncontrado << "mTipoLancamento";
        // "01" is the heading above types such as "01.01"; it exists but cannot receive an entry,
        // so its message differs from that of an unknown type.
        QTest::newRow("grupo") << "CX"
                               << "10"
                               << "01" << RegrasDoLancamento::MensagemGrupoDeTipos << "mTipoLancamento";
    }
    void validacoes() {
        QFETCH(QString, conta);
        QFETCH(QString, valor);
        QFETCH(QString, tipo);
        QFETCH(QString, mensagem);
        QFETCH(QString, foco);
        TTela t;
        // Qt gives the keyboard focus to a widget in the active window, so the window is made
        // active before any check of focusWidget or hasFocus.
        QApplication::setActiveWindow(t.tela.get());
        t.Historico(QStringLiteral("12"));
        t.tela->mCodConta->DefineTexto(conta);
        t.Preenche(valor, tipo);
        // Filling in a wrong type may already have raised a warning. Emptying the list here leaves
        // just the message of "&Ok" to be compared.
        t.porta.Retira();
        t.tela->mBotaoOkClick();
        QCOMPARE(t.porta.Retira(), QStringList{mensagem});
        QCOMPARE(t.f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT1")), 0);
        // After a refusal the button must be usable again, or the corrected entry could not be
        // stored.
        QVERIFY(t.tela->mBotaoOk->isEnabled());
        QWidget* focado = QApplication::focusWidget();
        QVERIFY(focado);
        QWidget* esperado = t.tela->findChild<QWidget*>(foco);
        // A search combo can hold the focus through its inner line edit, so a focused descendant
        // of the expected widget counts too.
        QVERIFY(focado == esperado || esperado->isAncestorOf(focado));
    }

    // 251 characters are cut to 250 and not stored; the next "&Ok" stores them.
    void historicoLongo() {
        TTela t;
        t.Historico(QStringLiteral("12"));
        t.Preenche(QStringLiteral("10"), QStringLiteral("01.01"));
        t.tela->mTextHistorico->DefineTexto(QString(251, QLatin1Char('A')));
        t.tela->mBotaoOkClick();
        QCOMPARE(t.porta.Retira(), QStringList{RegrasDoLancamento::MensagemHistoricoLongo});
        // The message and the cut happen in the same "&Ok": 251 characters go in and 250 are left
        // for the user to look at before storing.
        QCOMPARE(t.tela->mTextHistorico->Texto().size(), 250);
        QCOMPARE(t.f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT1")), 0);
        t.tela->mBotaoOkClick();
        QCOMPARE(t.porta.Retira(), QStringList{});
        // Contagem returns the single number of the query, here the length of the stored history
        // and not a count of rows.
        QCOMPARE(t.f.Contagem(QStringLiteral("SELECT CHAR_LENGTH(HISTORICO) FROM MOVT1")), 250);
    }

    // The split dialog edits the split set; a total that differs from the amount is
    // refused by "&Ok", the right one stores one type line per part.
    void divisao() {
        TTela t;
        QString totalNoDialogo;
        // The screen calls this hook with the dialog it wants to run. The lambda acts as the user,
        // adding parts and pressing the save button, and returns the dialog's result, so no modal
        // loop blocks the test.
        t.tela->ExecutaDialogo = [&t, &totalNoDialogo](QDialog& d) {
            auto* divide = qobject_cast<TDivideTipos*>(&d);
            if (!divide)
                return int(QDialog::Rejected);
            TDivisaoDeTipos& partes = t.f.mov->CDSetDivideTipos;
            partes.Adiciona(QStringLiteral("02.01"), Reais("60"));
            partes.Adiciona(QStringLiteral("02.02"), Reais("39,99"));
            // The parts were put straight into the set and not through the grid, so the label is
            // refreshed by hand before it is read.
            divide->AtualizaTotal();
            totalNoDialogo = divide->mTotal->text();
            divide->mBotaoGravar->click();
            return d.result();
        };
        t.Historico(QStringLiteral("5"));
        // The type is left empty because the split dialog supplies it: once saved, the field shows
        // "--.--".
        t.Preenche(QStringLiteral("100"), QString());
        t.tela->mDivide->click();
        QCOMPARE(totalNoDialogo, QStringLiteral("Total: R$ 99,99"));
        QCOMPARE(t.tela->mTipoLancamento->Texto(), QStringLiteral("--.--"));
        // The parts live in the movement object and not in the dialog, so they are still there
        // after it closes: 60,00 + 39,99 = 99,99.
        QCOMPARE(t.f.mov->TotalDaDivisao(), Reais("99,99"));
        // Drops messages raised before the "&Ok" under test.
        t.porta.Retira();
        t.tela->mBotaoOkClick();
        // 100,00 against 99,99: a difference of a single cent is enough for a refusal.
        QCOMPARE(t.porta.Retira(), QStringList{RegrasDoLancamento::MensagemSomaDosTipos});
        QCOMPARE(t.f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT1")), 0);

        // The amount alone is corrected. The next "&Ok" succeeds without opening the dialog again,
        // so a refusal must leave the parts in place.
        t.tela->mValor->setText(QStringLiteral("99,99"));
        t.tela->mBotaoOkClick();
        QCOMPARE(t.porta.Retira(), QStringList{});
        QCOMPARE(t.f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT2")), 2);
        QCOMPARE(t.f.Saldo(QStringLiteral("CX")), Reais("-99,99"));
        QVERIFY(t.f.LinhasConferem());
        // Once stored, the split set is emptied; parts left behind would otherwise be carried into
        // the following entry.
        QCOMPARE(t.f.mov->CDSetDivideTipos.Linhas(), 0);
    }

    // Drives the split dialog by itself, shown without a modal loop so that the test can edit the
    // model and watch the warnings, the total and the deletion question.
    void dialogoDeDivisao() {
        TTela t;
        TDivisaoDeTipos& partes = t.f.mov->CDSetDivideTipos;
        partes.Limpa();
        TDivideTipos d(*t.f.mov, t.cad);
        d.show();
        QCOMPARE(d.mTotal->text(), QStringLiteral("Total: R$ 0,00"));
        // Insert in the grid adds one empty part.
        QTest::keyClick(d.mGrade, Qt::Key_Insert);
        QCOMPARE(partes.Linhas(), 1);
        // The warnings come once the cell's editor has closed.
        partes.setData(partes.index(0, TDivisaoDeTipos::TipoLancamento), QStringLiteral("01."));
        // The warning arrives from the event loop after setData has returned. QTRY_VERIFY keeps
        // processing events until it is there; a plain check would look too early.
        QTRY_VERIFY(!t.porta.mensagens.isEmpty());
        // Retira also clears the way for the next wait: a message left in the list would satisfy
        // the next QTRY_VERIFY before the second warning had come.
        QCOMPARE(t.porta.Retira(), QStringList{RegrasDoLancamento::MensagemGrupoDeTipos});
        partes.setData(partes.index(0, TDivisaoDeTipos::TipoLancamento), QStringLiteral("07.07"));
        QTRY_VERIFY(!t.porta.mensagens.isEmpty());
        QCOMPARE(t.porta.Retira(), QStringList{TDivideTipos::MensagemTipoNaoCadastrado});
        partes.setData(partes.index(0, TDivisaoDeTipos::Valor), 12.5);
        // A changed amount reaches the total label at once, with no wait needed, unlike the type
        // warnings above.
        QCOMPARE(d.mTotal->text(), QStringLiteral("Total: R$ 12,50"));
        // "&Elimina" asks first; "N" keeps the part.
        t.porta.respostas.enqueue(QStringLiteral("N"));
        // The button works on the grid's current row, so a part has to be selected before it is
        // pressed.
        d.mGrade->setCurrentIndex(partes.index(0, TDivisaoDeTipos::Valor));
        d.mBotaoElimina->click();
        QCOMPARE(partes.Linhas(), 1);
        // The answer must be queued before the click, since the question is asked while the click
        // is being handled.
        t.porta.respostas.enqueue(QStringLiteral("S"));
        d.mBotaoElimina->click();
        QCOMPARE(partes.Linhas(), 0);
        // Builds a list with the same question twice: it was asked both for the "N" and for the
        // "S".
        QCOMPARE(t.porta.perguntas, QStringList(2, TDivideTipos::PerguntaElimina));
    }

    // Editing from the grid moves the balance by the difference; reconciling twice
    // returns the entry to "N"; deleting asks and takes the amount out of the balance.
    void acoesDaGrade() {
        TTela t;
        // Lanca stores the entry behind the screen's back, so the view is reloaded before the grid
        // and the balance label are checked.
        const qint64 id = t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 10), QStringLiteral("-100"),
                                    QStringLiteral("02.01"));
        t.tela->RecarregaExtrato();
        QCOMPARE(t.tela->mGrade->model()->rowCount(), 1);
        QCOMPARE(t.tela->mLabelSaldo->text(), QStringLiteral("Saldo: R$ -100,00"));

        // One hook serves both dialogs and tells them apart by their class. A dialog of another
        // kind would be left untouched and just return its current result.
        t.tela->ExecutaDialogo = [](QDialog& d) {
            if (auto* e = qobject_cast<TEdicaoDeLancamento*>(&d)) {
                // The amount is entered without a sign. The entry stays money out, so 80 is stored
                // as -80 and the balance moves from -100 to -80.
                e->mValor->setText(QStringLiteral("80"));
                e->mBotaoOk->click();
            } else if (auto* c = qobject_cast<TConciliaLancamento*>(&d)) {
                c->mBotaoOk->click();
            }
            return d.result();
        };
        t.tela->Edita();
        QCOMPARE(t.porta.Retira(), QStringList{});
        QCOMPARE(t.f.Saldo(QStringLiteral("CX")), Reais("-80"));
        QCOMPARE(t.tela->mLabelSaldo->text(), QStringLiteral("Saldo: R$ -80,00"));

        t.tela->Concilia();
        QCOMPARE(t.f.Banco()
                     .Consulta(QStringLiteral("SELECT CONCILIADO FROM MOVT1 WHERE IDMOVTO = ?"), {id})
                     .Escalar()
                     .toString(),
                 QStringLiteral("S"));
        // The same action a second time reverses the first: "S" goes back to "N".
        t.tela->Concilia();
        QCOMPARE(t.f.Banco()
                     .Consulta(QStringLiteral("SELECT CONCILIADO FROM MOVT1 WHERE IDMOVTO = ?"), {id})
                     .Escalar()
                     .toString(),
                 QStringLiteral("N"));

        // Deletion depends on the answer to its question: "N" leaves the row in MOVT1, and "S"
        // removes it and brings the balance back to zero.
        t.porta.respostas.enqueue(QStringLiteral("N"));
        t.tela->Elimina();
        QCOMPARE(t.f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT1")), 1);
        t.porta.respostas.enqueue(QStringLiteral("S"));
        t.tela->Elimina();
        QCOMPARE(t.porta.Retira(), QStringList{});
        QCOMPARE(t.f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT1")), 0);
        QCOMPARE(t.f.Saldo(QStringLiteral("CX")), Reais("0"));
        QCOMPARE(t.tela->mLabelSaldo->text(), QStringLiteral("Saldo: R$ 0,00"));
    }

    // Grouped by "Data": Enter on a group row opens or closes it and on an entry row
    // edits that entry; Space and F3 on a group row neither reconcile nor ask.
    void agrupadoPorData() {
        // Three entries on two days. Grouped, the grid shows row 0 as the heading of 02/05, row 1
        // its entry, row 2 the heading of 06/05, and rows 3 and 4 its two entries, five rows in
        // all.
        TTela t;
        t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 2), QStringLiteral("10"), QStringLiteral("01.01"),
                  QStringLiteral("VENDA"));
        const qint64 aluguel = t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 6), QStringLiteral("-30"),
                                         QStringLiteral("02.01"), QStringLiteral("ALUGUEL"));
        t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 6), QStringLiteral("20"), QStringLiteral("01.01"),
                  QStringLiteral("VENDA"));
        t.tela->EntraEmConsulta();
        auto* grade = qobject_cast<TGradeDoExtrato*>(t.tela->mGrade);
        QVERIFY(grade);
        QVERIFY(grade->AgrupaPorColuna(QStringLiteral("DATA")));
        QAbstractItemModel* m = grade->model();
        QCOMPARE(m->rowCount(), 5);
        QCOMPARE(m->index(2, 0).data(TAgrupamentoDaGrade::PapelTextoDoGrupo).toString(),
                 QStringLiteral("Data: 06/05/2024 (2 lançamentos)"));
        // The heading row carries the day's sum in the amount column: on 06/05 the only money out
        // is the -30.
        QCOMPARE(m->index(2, t.tela->ColunaDaGrade(QStringLiteral("VALORDEBITO"))).data().toDouble(), -30.0);
        // Grid rows and statement rows are numbered apart once grouped. LinhaDoExtrato translates
        // from grid to statement and gives -1 for a heading, which has no entry behind it.
        QCOMPARE(grade->LinhaDoExtrato(2), -1);
        // The totals count entries and not heading rows: 10 + 20 = 30,00 in. Adding the headings
        // as well would double it.
        QCOMPARE(t.tela->mTotalEntradas->text(), QStringLiteral("30,00"));
        QCOMPARE(t.tela->mTotalSaidas->text(), QStringLiteral("-30,00"));

        // Counts dialogs of any kind, so a key that wrongly opens one on a heading is noticed even
        // if nothing is changed in it.
        int dialogos = 0;
        t.tela->ExecutaDialogo = [&dialogos](QDialog& d) {
            ++dialogos;
            if (auto* e = qobject_cast<TEdicaoDeLancamento*>(&d)) {
                e->mValor->setText(QStringLiteral("45"));
                e->mBotaoOk->click();
            }
            return d.result();
        };
        // Takes a grid row, here the heading of 06/05, whereas VaiParaLinhaDoExtrato further down
        // takes a statement row.
        grade->VaiParaLinhaDaGrade(2);
        QTest::keyClick(grade, Qt::Key_Space);
        QTest::keyClick(grade, Qt::Key_F3);
        QCOMPARE(t.porta.perguntas, QStringList{});
        QCOMPARE(t.porta.Retira(), QStringList{});
        QTest::keyClick(grade, Qt::Key_Return);
        // Closing the group hides its two entries, 5 - 2 = 3 rows; the second Enter brings them
        // back.
        QCOMPARE(m->rowCount(), 3);
        QTest::keyClick(grade, Qt::Key_Return);
        QCOMPARE(m->rowCount(), 5);
        QCOMPARE(dialogos, 0);

        // Money in before money out: the rent is the last row of its day.
        grade->VaiParaLinhaDoExtrato(t.f.mov->TabelaMovDiarioBrowse.LinhaDoLancamento(aluguel));
        // On 06/05 the 20 comes in row 3 and the -30 in row 4, although the rent was stored first.
        QCOMPARE(grade->currentIndex().row(), 4);
        QTest::keyClick(grade, Qt::Key_Return);
        QCOMPARE(dialogos, 1);
        QCOMPARE(t.porta.Retira(), QStringList{});
        QCOMPARE(t.f.Banco()
                     .Consulta(QStringLiteral("SELECT VALOR FROM MOVT1 WHERE IDMOVTO = ?"), {aluguel})
                     .Escalar()
                     .toDouble(),
                 -45.0);
        // Still grouped after the reload, the cursor back on the entry edited.
        QCOMPARE(m->rowCount(), 5);
        // Compared through the entry's id and not a fixed number, because the reload after editing
        // may place the entry on another statement row.
        QCOMPARE(t.tela->LinhaAtual(), t.f.mov->TabelaMovDiarioBrowse.LinhaDoLancamento(aluguel));
        QCOMPARE(t.tela->mTotalSaidas->text(), QStringLiteral("-45,00"));
    }

    void procura() {
        // The statement rows are 0 for 2 May, 1 for 6 May and 2 for 8 May; the row numbers checked
        // below follow from that.
        TTela t;
        t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 2), QStringLiteral("10"), QStringLiteral("01.01"),
                  QStringLiteral("VENDA"));
        t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 6), QStringLiteral("-1234,5"), QStringLiteral("02.01"),
                  QStringLiteral("ALUGUEL"));
        t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 8), QStringLiteral("20"), QStringLiteral("01.01"),
                  QStringLiteral("VENDA"));
        t.tela->EntraEmConsulta();
        QVERIFY(t.tela->ModoConsulta());
        // The MSALDO column must be visible in consultation mode.
        QVERIFY(!t.tela->mGrade->isColumnHidden(t.tela->ColunaDaGrade(QStringLiteral("MSALDO"))));
        t.tela->mConsultaData->setText(QStringLiteral("05/05/2024"));
        QVERIFY(t.tela->Procura());
        // Nothing was entered on 5 May, so the search lands on the first row of a later day, 6
        // May. The date field is emptied after a hit.
        QCOMPARE(t.tela->LinhaAtual(), 1);
        QCOMPARE(t.tela->mConsultaData->text(), QString());
        QVERIFY(t.tela->Procura()); // empty criteria: one row down
        QCOMPARE(t.tela->LinhaAtual(), 2);
        t.tela->mConsultaData->setText(QStringLiteral("01/05/2024"));
        // A thousands dot and a decimal comma (pasted: a typed "." becomes ",").
        t.tela->mConsultaValor->setText(QStringLiteral("1.234,50"));
        // Both criteria must hold together: row 0 is late enough for 01/05 but its amount is 10.
        // The stored -1234,5 matches the unsigned 1.234,50, so the sign does not count in the
        // search.
        QVERIFY(t.tela->Procura());
        QCOMPARE(t.tela->LinhaAtual(), 1);
        t.tela->mConsultaValor->setText(QStringLiteral("999"));
        QVERIFY(!t.tela->Procura());
        QCOMPARE(t.porta.Retira(), QStringList{TMovimentoDiario::MensagemNaoAchei});
        QCOMPARE(t.tela->LinhaAtual(), 1); // back on the row of the last hit
    }
    // The check box above the grid shows the chart of the rows the grid shows (the
    // filter included); "&Volta a Lançar" goes back to the grid.
    void graficoDaGrade() {
        // The chart groups by day, and money in and money out are kept as parallel lists: position
        // n in each belongs to category n.
        TTela t;
        t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 2), QStringLiteral("10,10"));
        t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 6), QStringLiteral("-30"), QStringLiteral("02.01"));
        t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 6), QStringLiteral("20,20"));
        t.tela->EntraEmConsulta();
        QVERIFY(t.tela->mGrade->isVisible());
        t.tela->mMostraGrafico->click();
        QVERIFY(t.tela->mGrafico->isVisible());
        QVERIFY(!t.tela->mGrade->isVisible());
        // The parentheses keep the macro from splitting the braced list at its comma; the
        // preprocessor does not treat braces as grouping.
        QCOMPARE(t.tela->mGrafico->CategoriasDaPagina(), (QStringList{"02/05/2024", "06/05/2024"}));
        // Amounts are whole cents: 10,10 becomes 1010 and 20,20 becomes 2020.
        QCOMPARE(t.tela->mGrafico->EntradasDaPagina(), (QList<qint64>{1010, 2020}));
        // Money out is given as a positive height, so -30 becomes 3000; a day without any still
        // gets a 0 to keep the lists aligned.
        QCOMPARE(t.tela->mGrafico->SaidasDaPagina(), (QList<qint64>{0, 3000}));

        t.tela->mConsultaData->setText(QStringLiteral("05/05/2024"));
        t.tela->mFiltra->click();
        // The filter date of 5 May leaves just the entries of 6 May. The chart may be redrawn a
        // moment later, hence the waiting comparison.
        QTRY_COMPARE(t.tela->mGrafico->CategoriasDaPagina(), QStringList{"06/05/2024"});

        t.tela->mBotaoVoltaALancar->click();
        // Leaving consultation must also clear the check box, or it would disagree with the grid
        // being shown again.
        QVERIFY(!t.tela->mMostraGrafico->isChecked());
        QVERIFY(!t.tela->mGrafico->isVisible());
    }
    // The amount field reads what was typed: Enter leaves it formatted, or keeps the
    // focus with the reading's message and the text selected (also after a second
    // Enter); "&Ok" stores the amount typed or nothing at all.
    void valorDigitado_data() {
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("mostrado"); // after Enter; empty: refused
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("milhar e vírgula") << "1.234,56"
                                          << "1.234,56" << QString();
        // A dot followed by three digits separates thousands, so this is two thousand five
        // hundred, while "12.5" in the next row is twelve and a half.
        QTest::newRow("ponto de milhar") << "2.500"
                                         << "2.500,00" << QString();
        QTest::newRow("ponto decimal") << "12.5"
                                       << "12,50" << QString();
        QTest::newRow("ponto decimal com milhar") << "1234.56"
                                                  << "1.234,56" << QString();
        // Positions count from 1 and include the comma: in "0,004" the fifth character is the
        // third decimal, one more than an amount may have.
        QTest::newRow("três decimais") << "0,004" << QString() << "Erro de Posição: 5. Valor:0,004:";
        QTest::newRow("não é número") << "abc" << QString() << "Erro de Posição: 1. Valor:abc:";
    }
    void valorDigitado() {
        QFETCH(QString, teclas);
        QFETCH(QString, mostrado);
        QFETCH(QString, mensagem);
        TTela t;
        QApplication::setActiveWindow(t.tela.get());
        t.Historico(QStringLiteral("12")); // money in
        // History and type are made valid beforehand, so that the amount alone decides whether
        // "&Ok" stores the entry.
        t.tela->mTipoLancamento->DefineTexto(QStringLiteral("01.01"));
        t.tela->SaiDoTipo();
        t.tela->mValor->setFocus();
        QTest::keyClicks(t.tela->mValor, teclas);
        QTest::keyClick(t.tela->mValor, Qt::Key_Return);
        // Rows with a text to show are the accepted ones. They are checked and stored in this
        // branch, which returns; what follows it applies to refused amounts alone.
        if (!mostrado.isEmpty()) {
            QCOMPARE(t.porta.Retira(), QStringList{});
            QCOMPARE(t.tela->mValor->text(), mostrado);
            QVERIFY(t.tela->mLiberacao->hasFocus());
            t.tela->mBotaoOk->click();
            QCOMPARE(t.porta.Retira(), QStringList{});
            // The expected money comes from reading the same keys with LeValorDigitado, so the
            // stored value is compared with that reading and not with the formatted text in the
            // field.
            const TDinheiro esperado = TDinheiro::DeUnidades(LeValorDigitado(teclas).unidades);
            QCOMPARE(TDinheiro::DeVariant(
                         t.f.Banco().Consulta(QStringLiteral("SELECT VALOR FROM MOVT1")).Escalar()),
                     esperado);
            QCOMPARE(t.f.Saldo(QStringLiteral("CX")), t.f.SomaDosLancamentos(QStringLiteral("CX")));
            return;
        }
        QCOMPARE(t.porta.Retira(), QStringList{mensagem});
        QVERIFY(t.tela->mValor->hasFocus());
        QCOMPARE(t.tela->mValor->text(), teclas);
        // The whole refused text is selected, so the next key typed replaces it.
        QCOMPARE(t.tela->mValor->selectedText(), teclas);
        // Guards against a field that complains once and then lets the focus go on the second
        // Enter.
        QTest::keyClick(t.tela->mValor, Qt::Key_Return);
        QCOMPARE(t.porta.Retira(), QStringList{mensagem});
        QVERIFY(t.tela->mValor->hasFocus());
        // Calling the handler directly means no focus change triggers the reading; "&Ok" has to
        // read the amount and refuse it by itself.
        t.tela->mBotaoOkClick();
        QCOMPARE(t.porta.Retira(), QStringList{mensagem});
        QVERIFY(t.tela->mValor->hasFocus());
        QCOMPARE(t.f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT1")), 0);
        QCOMPARE(t.f.Saldo(QStringLiteral("CX")), TDinheiro());
    }

    // Lookups typed at full speed, Enter right after the last key: the exact or the
    // best-matching row is taken and the cursor moves on, nothing lands in the next
    // field.
    void consultaDigitadaRapido_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("teclas");
        QTest::addColumn<QString>("texto");   // the field after Enter
        QTest::addColumn<QString>("proximo"); // the field with the focus
        // The mask supplies the dot: the four digits "0101" become "01.01".
        QTest::newRow("tipo com a máscara") << "mTipoLancamento"
                                            << "0101"
                                            << "01.01"
                                            << "mValor";
        // Three digits are enough to pick a type: "020" could lead to 02.01 or 02.02, and the
        // first of them is taken.
        QTest::newRow("tipo incompleto") << "mTipoLancamento"
                                         << "020"
                                         << "02.01"
                                         << "mValor";
        QTest::newRow("histórico exato") << "CodigoHistoricoDBCombo"
                                         << "5"
                                         << " 5"
                                         << "mTextHistorico";
        QTest::newRow("histórico sem complemento") << "CodigoHistoricoDBCombo"
                                                   << "12"
                                                   << "12"
                                                   << "mNominal";
        // Matches the participant inserted by the fixture, ignoring case, by the beginning of
        // RAZ_SOCIAL.
        QTest::newRow("favorecido pelo começo") << "mNominal"
                                                << "padaria d"
                                                << "PADARIA DO BAIRRO LTDA"
                                                << "mTipoLancamento";
        // The payee field also takes a name found in no list and leaves it as typed, where an
        // unknown history code is reported.
        QTest::newRow("favorecido livre") << "mNominal"
                                          << "JOSE DA SILVA"
                                          << "JOSE DA SILVA"
                                          << "mTipoLancamento";
    }
    void consultaDigitadaRapido() {
        QFETCH(QString, campo);
        QFETCH(QString, teclas);
        QFETCH(QString, texto);
        QFETCH(QString, proximo);
        TTela t;
        QApplication::setActiveWindow(t.tela.get());
        auto* combo = t.tela->findChild<TComboDeBusca*>(campo);
        QVERIFY(combo);
        combo->setFocus();
        combo->DefineTexto(QString());
        QTest::keyClicks(combo, teclas);
        // While the completer's list is open it is the list that receives the keys, so Enter is
        // sent there; otherwise it goes to the field. Which case applies depends on whether typing
        // has opened it.
        if (QAbstractItemView* lista = combo->lineEdit()->completer()->popup(); lista->isVisible())
            QTest::keyClick(lista, Qt::Key_Return);
        else
            QTest::keyClick(combo, Qt::Key_Return);
        QCOMPARE(combo->Texto().trimmed(), texto.trimmed());
        // The focus may move on after the key event has been handled, so the check waits for it.
        QTRY_VERIFY(t.tela->findChild<QWidget*>(proximo)->hasFocus());
        QCOMPARE(t.porta.Retira(), QStringList{});
        // The last typed character must not have slipped into the next lookup. After "12" and
        // Enter, for example, the payee may not contain "2". The history text is exempt, because
        // it is filled from the chosen history and may contain that character legitimately.
        if (auto* seguinte = qobject_cast<TComboDeBusca*>(t.tela->findChild<QWidget*>(proximo)))
            QVERIFY(!seguinte->Texto().contains(teclas.right(1)) ||
                    proximo == QLatin1String("mTextHistorico"));
    }

    // Tab leaves a date field for the next field instead of walking through its day,
    // month and year.
    void tabSaiDaData() {
        // Both date fields are tried, since each has its own successor: the entry date leads to
        // the history code and mLiberacao to the remark.
        TTela t;
        QApplication::setActiveWindow(t.tela.get());
        t.tela->mData->setFocus();
        QTest::keyClick(t.tela->mData, Qt::Key_Tab);
        QVERIFY(t.tela->CodigoHistoricoDBCombo->hasFocus());
        t.tela->mLiberacao->setFocus();
        QTest::keyClick(t.tela->mLiberacao, Qt::Key_Tab);
        QVERIFY(t.tela->mObservacao->hasFocus());
    }

    // A divided entry followed by a plain one: the next entry starts with the empty
    // type, and the balance is the sum of the entries after each of them.
    void divididoEDepoisSimples() {
        TTela t;
        QApplication::setActiveWindow(t.tela.get());
        // The two parts add up to the amount exactly, 60 + 40 = 100, so the divided entry is
        // accepted at the first "&Ok".
        t.tela->ExecutaDialogo = [&t](QDialog& d) {
            TDivisaoDeTipos& partes = t.f.mov->CDSetDivideTipos;
            partes.Adiciona(QStringLiteral("02.01"), Reais("60"));
            partes.Adiciona(QStringLiteral("02.02"), Reais("40"));
            qobject_cast<TDivideTipos*>(&d)->mBotaoGravar->click();
            return d.result();
        };
        t.Historico(QStringLiteral("5"));
        t.Preenche(QStringLiteral("100"), QString());
        t.tela->mDivide->click();
        QCOMPARE(t.tela->mTipoLancamento->Texto(), QStringLiteral("--.--"));
        t.tela->mBotaoOkClick();
        QCOMPARE(t.porta.Retira(), QStringList{});
        QCOMPARE(t.f.Saldo(QStringLiteral("CX")), Reais("-100"));
        QCOMPARE(t.f.Saldo(QStringLiteral("CX")), t.f.SomaDosLancamentos(QStringLiteral("CX")));
        // A kept "--.--" would make the next entry a divided one with no parts, which "&Ok"
        // refuses; so the type, its label and the split button all return to their initial state.
        QCOMPARE(t.tela->mTipoLancamento->Texto(), QString());
        QCOMPARE(t.tela->mLabelTipo->text(), QStringLiteral("(Tipo)"));
        QVERIFY(!t.tela->mDivide->isChecked());

        t.Historico(QStringLiteral("12"));
        t.tela->mTipoLancamento->setFocus();
        // Typed at the keyboard and not set from code, to show that the field takes its masked
        // input again after having held "--.--".
        QTest::keyClicks(t.tela->mTipoLancamento, QStringLiteral("0101"));
        QTest::keyClick(t.tela->mTipoLancamento, Qt::Key_Return);
        QTest::keyClicks(t.tela->mValor, QStringLiteral("250"));
        t.tela->mBotaoOkClick();
        QCOMPARE(t.porta.Retira(), QStringList{});
        const TResultado r =
            t.f.Banco().Consulta(QStringLiteral("SELECT TIPOLANC, VALOR FROM MOVT1 ORDER BY IDMOVTO"));
        QCOMPARE(r.linhas.size(), 2);
        // Ordered by IDMOVTO, index 1 is the plain entry; its type must not have inherited
        // anything from the divided one.
        QCOMPARE(r.Valor(1, QStringLiteral("TIPOLANC")).toString().trimmed(), QStringLiteral("01.01"));
        QCOMPARE(r.Valor(1, QStringLiteral("VALOR")).toDouble(), 250.0);
        // Two lines for the parts of the first entry and one for the plain entry: a plain entry
        // has a type line as well.
        QCOMPARE(t.f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT2")), 3);
        QVERIFY(t.f.LinhasConferem());
        // -100 + 250 = 150.
        QCOMPARE(t.f.Saldo(QStringLiteral("CX")), Reais("150"));
        QCOMPARE(t.f.Saldo(QStringLiteral("CX")), t.f.SomaDosLancamentos(QStringLiteral("CX")));
    }

    // Escape in the form asks before clearing a half-typed entry; "N" keeps it.
    void escapeAbandona() {
        TTela t;
        QApplication::setActiveWindow(t.tela.get());
        t.Historico(QStringLiteral("5"));
        t.tela->mNominal->DefineTexto(QStringLiteral("JOSE"));
        t.tela->mValor->setFocus();
        QTest::keyClicks(t.tela->mValor, QStringLiteral("75"));
        t.porta.respostas.enqueue(QStringLiteral("N"));
        QTest::keyClick(t.tela->mValor, Qt::Key_Escape);
        // The questions pile up in this list during the test, so the later size checks count all
        // of them so far.
        QCOMPARE(t.porta.perguntas, QStringList{TMovimentoDiario::PerguntaAbandona});
        QCOMPARE(t.tela->mValor->text(), QStringLiteral("75"));
        t.porta.respostas.enqueue(QStringLiteral("S"));
        QTest::keyClick(t.tela->mValor, Qt::Key_Escape);
        QCOMPARE(t.tela->mValor->text(), QString());
        QCOMPARE(t.tela->mTextHistorico->Texto(), QString());
        // After clearing, the form starts over at the date.
        QVERIFY(t.tela->mData->hasFocus());
        QCOMPARE(t.porta.perguntas.size(), 2);
        // Nothing typed: Escape asks nothing.
        QTest::keyClick(t.tela->mData, Qt::Key_Escape);
        // Still 2, so Escape on the cleared form asked nothing, even though no answer was queued
        // for it.
        QCOMPARE(t.porta.perguntas.size(), 2);
        QCOMPARE(t.f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT1")), 0);
    }

    // The payee and the remark stay for the next entry exactly when the history code
    // stays ("PERMANECE CODIGO HISTORIC").
    void nominalEObservacaoSeguemOPermanece_data() {
        QTest::addColumn<bool>("permanece");
        QTest::newRow("permanece") << true;
        QTest::newRow("não permanece") << false;
    }
    void nominalEObservacaoSeguemOPermanece() {
        QFETCH(bool, permanece);
        TTela t;
        // Set after the fixture is built, since its constructor switches the key on.
        ConfiguracaoDoUsuario().PermaneceHistorico = permanece;
        t.Historico(QStringLiteral("12"));
        t.tela->mNominal->DefineTexto(QStringLiteral("JOSE"));
        t.tela->mObservacao->setText(QStringLiteral("NF 10"));
        t.Preenche(QStringLiteral("10"), QStringLiteral("01.01"));
        t.tela->mBotaoOkClick();
        // Restored before the first comparison can end the function early.
        ConfiguracaoDoUsuario().PermaneceHistorico = true;
        QCOMPARE(t.porta.Retira(), QStringList{});
        QCOMPARE(t.tela->mNominal->Texto(), permanece ? QStringLiteral("JOSE") : QString());
        QCOMPARE(t.tela->mObservacao->text(), permanece ? QStringLiteral("NF 10") : QString());

        // The next entry typed at the keyboard: Enter after a history without complement
        // reaches the nominal, and what is typed there replaces the kept payee.
        QApplication::setActiveWindow(t.tela.get());
        t.tela->CodigoHistoricoDBCombo->setFocus();
        t.Historico(QStringLiteral("12"));
        QVERIFY(t.tela->mNominal->hasFocus());
        QTest::keyClicks(t.tela->mNominal->lineEdit(), QStringLiteral("MARIA"));
        // With the key on, the field held "JOSE", and anything but a full replacement would give a
        // mixture of both names. With it off the field started empty and the result is the same.
        QCOMPARE(t.tela->mNominal->Texto(), QStringLiteral("MARIA"));
    }

    // The editing dialog: Enter walks the fields and confirms in the last one; the
    // amount is read as typed; a group heading is refused; the payee has the
    // participants' lookup.
    void edicaoPeloTeclado() {
        TTela t;
        const qint64 id = t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 10), QStringLiteral("-100"),
                                    QStringLiteral("02.01"));
        // The dialog receives the movement object and no id, so it works on the entry positioned
        // there; this has to happen before it is built.
        QVERIFY(t.f.mov->PosicionaLancamento(id));
        TEdicaoDeLancamento d(*t.f.mov, t.cad);
        // Shown with show() and not exec(), so that control returns to the test; the outcome is
        // read from result() later.
        d.show();
        QApplication::setActiveWindow(&d);
        // A non-negative index means that the participant is in the list of the payee field.
        QVERIFY(d.mNominal->Localiza(QStringLiteral("PADARIA DO BAIRRO LTDA")) >= 0);
        d.mData->setFocus();
        const QList<QWidget*> ordem{d.mLiberacao, d.mTextHistorico, d.mNominal,   d.mTipoLancamento,
                                    d.mValor,     d.mDebCred,       d.mObservacao};
        QWidget* atual = d.mData;
        // Each round presses Enter in the field reached before and expects the next one. No Enter
        // is pressed in the last field, mObservacao, since there it confirms the dialog.
        for (QWidget* proximo : ordem) {
            QTest::keyClick(atual, Qt::Key_Return);
            // The inner editor of a combo may be the one with the focus, so a descendant is
            // accepted; the object name is printed to show where the walk stopped.
            QVERIFY2(proximo->hasFocus() || proximo->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(proximo->objectName()));
            atual = proximo;
        }
        QCOMPARE(t.porta.Retira(), QStringList{});
        // A group heading typed in the type: refused with the group message.
        d.mTipoLancamento->DefineTexto(QStringLiteral("02."));
        d.mValor->setText(QStringLiteral("1.234,56"));
        QTest::keyClick(d.mObservacao, Qt::Key_Return);
        QCOMPARE(t.porta.Retira(), QStringList{RegrasDoLancamento::MensagemGrupoDeTipos});
        // A refusal leaves the dialog open with its contents, so correcting the type is enough for
        // the second Enter to store the amount set above.
        QVERIFY(d.isVisible());
        d.mTipoLancamento->DefineTexto(QStringLiteral("02.02"));
        d.mObservacao->setFocus();
        QTest::keyClick(d.mObservacao, Qt::Key_Return);
        QCOMPARE(t.porta.Retira(), QStringList{});
        QCOMPARE(d.result(), int(QDialog::Accepted));
        const TResultado r =
            t.f.Banco().Consulta(QStringLiteral("SELECT VALOR, TIPOLANC FROM MOVT1 WHERE IDMOVTO = ?"), {id});
        // The entry began as -100 and its debit or credit field was just passed over, so the
        // unsigned 1.234,56 is stored as -1234.56.
        QCOMPARE(r.Valor(0, QStringLiteral("VALOR")).toDouble(), -1234.56);
        QCOMPARE(r.Valor(0, QStringLiteral("TIPOLANC")).toString().trimmed(), QStringLiteral("02.02"));
        QCOMPARE(t.f.Saldo(QStringLiteral("CX")), t.f.SomaDosLancamentos(QStringLiteral("CX")));
    }

    // The reconciliation dialog opens on the reconciliation date; Enter there confirms.
    void conciliacaoPeloTeclado() {
        // Starts one field earlier, in mLiberacao, to show that Enter there moves on to
        // mConciliacao, and that only Enter in the latter closes the dialog and sets CONCILIADO to
        // "S".
        TTela t;
        const qint64 id = t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 10), QStringLiteral("30"));
        QVERIFY(t.f.mov->PosicionaLancamento(id));
        TConciliaLancamento d(*t.f.mov);
        d.show();
        QApplication::setActiveWindow(&d);
        d.mLiberacao->setFocus();
        QTest::keyClick(d.mLiberacao, Qt::Key_Return);
        QVERIFY(d.mConciliacao->hasFocus());
        QTest::keyClick(d.mConciliacao, Qt::Key_Return);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QCOMPARE(t.f.Banco()
                     .Consulta(QStringLiteral("SELECT CONCILIADO FROM MOVT1 WHERE IDMOVTO = ?"), {id})
                     .Escalar()
                     .toString(),
                 QStringLiteral("S"));
    }

    // The split grid: its captions, the type cell with the mask and the types lookup,
    // the amount cell read as typed (a refused amount comes back to be typed again).
    void gradeDaDivisao() {
        TTela t;
        TDivisaoDeTipos& partes = t.f.mov->CDSetDivideTipos;
        partes.Limpa();
        TDivideTipos d(*t.f.mov, t.cad);
        d.show();
        QApplication::setActiveWindow(&d);
        // Hidden columns of the model are skipped, so the list is what the user sees, in model
        // order.
        QStringList titulos;
        for (int c = 0; c < partes.columnCount(); ++c)
            if (!d.mGrade->isColumnHidden(c))
                titulos << partes.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(titulos, (QStringList{"Categoria", "Valor", "Descricao da Categoria"}));

        // The open cell editor: the types lookup, or the line of the amount.
        const auto editor = [&d]() -> QWidget* {
            // An item view creates its cell editors as children of the viewport. Closed ones can
            // linger there hidden until the event loop deletes them, so the first visible child is
            // taken.
            const QList<QWidget*> filhos =
                d.mGrade->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            for (QWidget* e : filhos)
                if (e->isVisible())
                    return e;
            return nullptr;
        };
        d.mGrade->setFocus();
        // Insert adds the part and opens the editor of its type cell straight away, which is why
        // the editor can be fetched on the next line.
        QTest::keyClick(d.mGrade, Qt::Key_Insert);
        auto* tipo = qobject_cast<TComboDeBusca*>(editor());
        QVERIFY(tipo);
        QTest::keyClicks(tipo, QStringLiteral("0201"));
        QCOMPARE(tipo->Texto(), QStringLiteral("02.01"));
        if (QAbstractItemView* lista = tipo->lineEdit()->completer()->popup(); lista->isVisible())
            QTest::keyClick(lista, Qt::Key_Return);
        else
            QTest::keyClick(tipo, Qt::Key_Return);
        // The value passes from the editor to the model through the event loop, so the test waits
        // for it instead of reading it directly.
        QTRY_COMPARE(partes.Parte(0).TipoLancamento, QStringLiteral("02.01"));
        QCOMPARE(partes.Parte(0).DescricaoTipo, QStringLiteral("Aluguel"));
        // Enter moved on to the amount.
        QTRY_VERIFY(qobject_cast<QLineEdit*>(editor()));
        // The cast tells the two editors apart: the type lookup is a combo and gives null, so a
        // non-null result means that the amount cell is open.
        auto* valor = qobject_cast<QLineEdit*>(editor());
        QTest::keyClicks(valor, QStringLiteral("0,004"));
        QTest::keyClick(valor, Qt::Key_Return);
        QTRY_VERIFY(!t.porta.mensagens.isEmpty());
        QCOMPARE(t.porta.Retira(), QStringList{QStringLiteral("Erro de Posição: 5. Valor:0,004:")});
        // A refused text never reaches the model; the part still holds zero.
        QCOMPARE(partes.Parte(0).Valor, TDinheiro());
        QTRY_VERIFY(qobject_cast<QLineEdit*>(editor()));
        // Fetched again, because the cell was reopened with an editor that need not be the earlier
        // object.
        valor = qobject_cast<QLineEdit*>(editor());
        // The refused text comes back selected, so the keys typed next replace it and no clearing
        // is needed.
        QCOMPARE(valor->selectedText(), QStringLiteral("0,004"));
        QTest::keyClicks(valor, QStringLiteral("1.234,56"));
        QTest::keyClick(valor, Qt::Key_Return);
        QTRY_COMPARE(partes.Parte(0).Valor, Reais("1234,56"));
        QCOMPARE(d.mTotal->text(), QStringLiteral("Total: R$ 1.234,56"));
        // Joined into one string so that a failure prints the text of any unexpected message.
        QCOMPARE(t.porta.Retira().join(QLatin1Char('|')), QString());
    }

    // The search covers the whole view (on to the end, then from the start), reads
    // the amount as typed and bare-digit dates, and lands on the first row of a day as
    // the grid shows it (money in before money out).
    void procuraNaVisaoToda() {
        // The money out is stored before the money in of the same day, so the order of storing and
        // the order shown differ, and the date search has to follow the latter.
        TTela t;
        const qint64 saida = t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 6), QStringLiteral("-1234,56"),
                                       QStringLiteral("02.01"), QStringLiteral("ALUGUEL"));
        const qint64 entrada = t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 6), QStringLiteral("50"));
        const qint64 ultima = t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 9), QStringLiteral("20"));
        t.tela->EntraEmConsulta();
        const TExtratoDaConta& extrato = t.f.mov->TabelaMovDiarioBrowse;
        // Eight digits without separators are read as day, month and year: 06/05/2024.
        t.tela->mConsultaData->setText(QStringLiteral("06052024"));
        QVERIFY(t.tela->Procura());
        QCOMPARE(t.tela->LinhaAtual(), extrato.LinhaDoLancamento(entrada));

        for (const QString& valor : {QStringLiteral("1.234,56"), QStringLiteral("1234,56")}) {
            // Starting on the last row leaves nothing below to find, so a hit proves that the
            // search goes on from the top. The cursor is put back there for each spelling of the
            // amount.
            static_cast<TGradeDoExtrato*>(t.tela->mGrade)
                ->VaiParaLinhaDoExtrato(extrato.LinhaDoLancamento(ultima));
            t.tela->mConsultaValor->setText(valor);
            QVERIFY2(t.tela->Procura(), qPrintable(valor)); // past the end, from the start
            QCOMPARE(t.tela->LinhaAtual(), extrato.LinhaDoLancamento(saida));
        }
        // The comma is the third character and the third decimal the sixth, hence position 6. The
        // amount is reported as unreadable rather than as not found.
        t.tela->mConsultaValor->setText(QStringLiteral("12,345"));
        QVERIFY(!t.tela->Procura());
        QCOMPARE(t.porta.Retira(), QStringList{QStringLiteral("Erro de Posição: 6. Valor:12,345:")});
        // A refused amount stays in its field and would be reported again, so it is removed before
        // the date is tried.
        t.tela->mConsultaValor->clear();
        // Well formed, but February has no 31st: the date is refused and not shifted to a
        // neighbouring day.
        t.tela->mConsultaData->setText(QStringLiteral("31022024"));
        QVERIFY(!t.tela->Procura());
        QCOMPARE(t.porta.Retira(),
                 QStringList{TDelegadoData::MensagemDataInvalida(QStringLiteral("31022024"))});
    }

    // Typing drops the list; Enter on its row takes the type and moves on to the
    // value at once, as Enter in the field does.
    void enterNaListaAvanca() {
        TTela t;
        QApplication::setActiveWindow(t.tela.get());
        t.tela->mTipoLancamento->setFocus();
        t.tela->mTipoLancamento->DefineTexto(QString());
        // "02.0" fits both 02.01 and 02.02, so the list has more than one row to offer.
        QTest::keyClicks(t.tela->mTipoLancamento->lineEdit(), QStringLiteral("02.0"));
        QAbstractItemView* lista = t.tela->mTipoLancamento->lineEdit()->completer()->popup();
        QTRY_VERIFY(lista->isVisible());
        // A row is already current when the list drops, so Enter takes it without an arrow key;
        // here that is 02.01.
        QVERIFY(lista->currentIndex().isValid());
        QTest::keyClick(lista, Qt::Key_Return);
        QCOMPARE(t.tela->mTipoLancamento->Texto(), QStringLiteral("02.01"));
        QTRY_VERIFY(t.tela->mValor->hasFocus());
    }
};

// Supplies main() with an application object and runs the private slots. The class is declared in
// this source file, so the moc output has to be included after it, or its meta-object would be
// undefined when linking.
QTEST_MAIN(TstMovimentoDiario)
#include "tst_movimentodiario.moc"

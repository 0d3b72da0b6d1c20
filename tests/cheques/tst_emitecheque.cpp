// The cheque and receipt issuing screen over a real embedded company, driven through its
// fields: the entry and its type lines as stored, the account balance equal to the sum
// of its entries right after issuing, the documents printed through the shipped
// templates to PDF (read back with pdftotext: the amount in words, in whole words over
// the cheque's two lines), the number rule, the last number shown, and every refusal
// leaving nothing recorded and the form as typed.

#include "../ledger/EmpresaDoMovimento.h"
#include "InteracaoRoteirizada.h"

#include "cheques/NumeroDoDocumento.h"
#include "cheques/screens/EmiteCheque.h"
#include "company/CadastrosDaEmpresa.h"
#include "company/ClssCadEmpresa.h"
#include "ledger/RegrasDoLancamento.h"
#include "reports/DMRelatorios.h"
#include "reports/ExecucaoDoRelatorio.h"
#include "reports/FuncoesDoRelatorio.h"
#include "reports/engine/Relatorio.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"
#include "sessao/SessaoAtual.h"
#include "system/DMPrincipal.h"
#include "ui/ComboDeBusca.h"
#include "ui/EditValor.h"
#include "ui/ItensDoMenu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Drives the issuing form with simulated keys and clicks, then checks what reached the database
// and what was printed. A fixture builds a temporary company, points the program's global session
// and report module at it, and opens the form; the test report engine turns previews and prints
// into PDFs whose text the tests search. Dialogs, the printer check and messages go through
// replaceable hooks, so no test waits for a person. The fixture must be destroyed before the next
// one starts, because both would use the same globals. This fixed working date is what the stored
// dates and the printed "15 de maio de 2024" are compared with.
const QDate kHoje(2024, 5, 15);

// The report engine of the tests: every preview or print becomes a PDF, read back as
// text with pdftotext.
class TMotorEmPdf : public TMotorDeRelatorios {
public:
    // Holds the generated PDFs and is removed together with the engine, so the extracted text is
    // kept in `textos` instead of being read again later.
    QTemporaryDir pasta;
    QStringList impressos; // template names, in printing order
    QStringList textos;    // the text of each PDF
    QStringList desenhados;

    // Each load starts from a new report, so nothing from the previous template is carried into
    // the next document. The path is kept because the base name is what gets recorded once the
    // document is printed or designed.
    void CarregaModelo(TTipoDeRelatorio, const QString& arquivo) override {
        mArquivo = arquivo;
        mRelatorio = std::make_unique<TRelatorio>();
        mRelatorio->CarregaModelo(arquivo);
    }
    void Visualiza(TTipoDeRelatorio, const TDMRelatorios& modulo) override { Gera(modulo); }
    void Imprime(TTipoDeRelatorio, const TDMRelatorios& modulo) override { Gera(modulo); }
    // Opening the designer is only noted by template name. No data is bound and no PDF is made, so
    // a test can tell designing from printing by which list grew.
    void Desenha(TTipoDeRelatorio, const TDMRelatorios&) override {
        desenhados << QFileInfo(mArquivo).completeBaseName();
    }

private:
    // Binds the loaded template to the module's data, writes the PDF and extracts its text.
    // CarregaModelo must have run first, since it creates the report used here. Both lists are
    // appended only after the checks pass, so the same index in `impressos` and `textos` refers to
    // the same document. A failed QVERIFY leaves only this function, but the test is still marked
    // as failed.
    void Gera(const TDMRelatorios& modulo) {
        ExecucaoDoRelatorio::Liga(*mRelatorio, modulo);
        // The count of documents already printed names the file: 0.pdf, then 1.pdf, so a cheque
        // and its copy do not overwrite each other.
        const QString pdf = pasta.filePath(QString::number(impressos.size()) + QStringLiteral(".pdf"));
        QVERIFY(mRelatorio->GeraPdf(pdf));
        QVERIFY2(mRelatorio->Problemas().isEmpty(), qPrintable(mRelatorio->TextosDosProblemas().join('\n')));
        QProcess p;
        // The final "-" sends the text to standard output. The -layout option keeps the printed
        // lines apart as they are on the page, which ExtensoDoCheque needs to find the filler at
        // the end of each one.
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(p.waitForFinished(30000));
        impressos << QFileInfo(mArquivo).completeBaseName();
        textos << QString::fromUtf8(p.readAllStandardOutput());
    }

    QString mArquivo;
    std::unique_ptr<TRelatorio> mRelatorio;
};

// The amount in words as printed on a cheque: the lines that end in the asterisk
// filler, each without its filler, joined by one blank.
QString ExtensoDoCheque(const QString& texto) {
    QStringList partes;
    const QStringList linhas = texto.split(QLatin1Char('\n'));
    // Matches three or more asterisks at the end of a line, with the blanks around them.
    static const QRegularExpression enchimento(QStringLiteral("\\s*\\*{3,}\\s*$"));
    for (const QString& linha : linhas)
        if (linha.contains(QLatin1String("***"))) {
            // A line made only of filler becomes empty here and is skipped, as happens when short
            // words such as "QUARENTA E CINCO CENTAVOS" need just the first line. What remains is
            // joined in page order, so a word cut between the two lines would show up as a
            // mismatch.
            const QString palavras = linha.trimmed().remove(enchimento).trimmed();
            if (!palavras.isEmpty() && !palavras.startsWith(QLatin1Char('*')))
                partes << palavras.simplified();
        }
    return partes.join(QLatin1Char(' '));
}

// The fixture for one test: company, registers, message port, report engine and form. Member order
// matters: `cad` is built from the data module inside `f`, so `f` must be declared first, and the
// form uses members declared before it.
struct TTela {
    TEmpresaDoMovimento f;
    TCadastrosDaEmpresa cad{*f.ambiente.dm};
    TInteracaoRoteirizada porta;
    TMotorEmPdf motor;
    std::unique_ptr<TEmiteCheque> tela;
    int perguntasDoDialogo = 0;

    // Everything the form may read on opening is prepared before it is created: session, settings,
    // history codes, cities, templates and report engine. The session objects are global, so they
    // are set again for each test and nothing left by an earlier one counts.
    explicit TTela(TEmiteCheque::TForma forma = TEmiteCheque::TForma::Cheques, bool departamentos = false) {
        SessaoAtual().NivelDoUsuario = 0;
        SessaoAtual().NomeDoUsuario = QStringLiteral("TESTE     ");
        SessaoAtual().DataDeTrabalho = kHoje;
        EmpresaAtual().UsaDepartamentos = departamentos;
        ConfiguracaoDoUsuario() = TClssConfiguracaoDoUsuario();
        TBancoDeDados& sistema = f.ambiente.sistema.Banco;
        // The two history codes the form is expected to propose: 50 "Ch." for cheques and 60
        // "Receb." for receipts. They go into the system database, whereas the updates below
        // change the company's own.
        sistema.ExecutaComAutoCommit(QStringLiteral("INSERT INTO HISTORICOS (IDHISTORIC, CODIGO, HISTORICO, COMPLEMENT, "
                                       "DEB_CRED) VALUES (9050, 50, 'Ch.', 'S', 'S')"));
        sistema.ExecutaComAutoCommit(QStringLiteral("INSERT INTO HISTORICOS (IDHISTORIC, CODIGO, HISTORICO, COMPLEMENT, "
                                       "DEB_CRED) VALUES (9060, 60, 'Receb.', 'S', 'E')"));
        // Different cities show which one a document prints: the cheque is expected to carry the
        // account's, Curitiba, and the receipt the company's, Londrina.
        f.Banco().ExecutaComAutoCommit(QStringLiteral("UPDATE CONTAS SET CIDADE = 'Curitiba' WHERE CONTA = 'BB'"));
        f.Banco().ExecutaComAutoCommit(QStringLiteral("UPDATE CADEMP SET CIDADE = 'Londrina'"));
        // The templates shipped with the program, in the data directory.
        const QDir relatorios(QDir(f.ambiente.dir.path()).filePath(QStringLiteral("Relatorios")));
        QDir().mkpath(relatorios.path());
        const QDir origem(QStringLiteral(TESORA_SOURCE_DIR "/data/Relatorios"));
        // The pattern also takes in the receipt template, whose name begins with "Cheques e
        // Recibos". Working on copies keeps the source tree's templates out of the tests' reach.
        for (const QString& m : origem.entryList({QStringLiteral("Cheques*.REL")}, QDir::Files))
            QFile::copy(origem.filePath(m), relatorios.filePath(m));
        DMPrincipal().LeLinhaDeComando({f.ambiente.dir.path()}, QDir::currentPath());
        // The report module is given the address of a member of this fixture, so the destructor
        // has to withdraw it before that member goes away.
        DMRelatorios().DefineMotor(&motor);
        DMRelatorios().EmpresaAtual = [] {
            return TEmpresaDoRelatorio{QStringLiteral("PADARIA DO BAIRRO E CIA"),
                                       QStringLiteral("12.345.678/0001-95"), QString()};
        };
        const QString id = forma == TEmiteCheque::TForma::Recibos ? IdDoMenu::EmiteRecibos : IdDoMenu::EmiteCheques;
        tela = std::make_unique<TEmiteCheque>(*ItemDoMenu(id), forma, *f.mov, cad);
        // The unique_ptr owns the form. With delete-on-close left on, closing it would free it
        // once and the pointer would free it again.
        tela->setAttribute(Qt::WA_DeleteOnClose, false);
        tela->show();
        tela->activateWindow();
        // Focus changes and key events depend on the window being active, so the tests wait for
        // it. The result is deliberately not checked; a window that never becomes active does not
        // fail the test at this point.
        [[maybe_unused]] const bool ativa = QTest::qWaitForWindowActive(tela.get());
        porta.Retira();
    }
    // The form goes first, while the engine and the company it uses still exist. The engine and
    // the company callback are then cleared from the global report module, because `motor` is
    // destroyed right after this body ends.
    ~TTela() {
        tela.reset();
        DMRelatorios().DefineMotor(nullptr);
        DMRelatorios().EmpresaAtual = nullptr;
    }

    // Types over a field and leaves it with Tab; while a lookup's list is dropped the
    // keys reach the list first, as they do under the keyboard.
    static void Digita(QWidget* campo, const QString& texto) {
        // The field is emptied before typing, so the new text replaces the old. An empty `texto`
        // therefore leaves the field blank and just tabs out of it, which is how the empty amount
        // case is made.
        campo->setFocus();
        if (auto* combo = qobject_cast<TComboDeBusca*>(campo))
            combo->DefineTexto(QString());
        else if (auto* e = qobject_cast<QLineEdit*>(campo))
            e->clear();
        // keyClicks is used for characters below 0x100, which covers the Ã and É of "SÃO JOSÉ".
        // The Ł of "ŁÓDŹ" is U+0141, so that whole text is inserted into the combo's line edit
        // instead.
        const bool teclavel = std::all_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.unicode() < 0x100; });
        if (auto* combo = qobject_cast<TComboDeBusca*>(campo); combo && !teclavel)
            combo->lineEdit()->insert(texto); // no key of the test keyboard types it
        else
            QTest::keyClicks(campo, texto);
        // Tab goes to the open popup when there is one, and to the field otherwise.
        QWidget* lista = QApplication::activePopupWidget();
        QTest::keyClick(lista ? lista : campo, Qt::Key_Tab);
    }
    // A cheque of `valor` to the payee, account BB, number `numero`, type 02.01.
    void Preenche(const QString& valor, const QString& numero = QStringLiteral("000123"),
                  const QString& nominal = QStringLiteral("CONSTRUTORA PEDRA FORTE LTDA")) {
        Digita(tela->mCodConta, QStringLiteral("BB"));
        Digita(tela->mNumeroDoCheque, numero);
        Digita(tela->mNominal, nominal);
        // Typed without the dot; the entry is expected to store it as "02.01".
        Digita(tela->mTipoLancamento, QStringLiteral("0201"));
        Digita(tela->mValor, valor);
    }
    void Ok() { QTest::mouseClick(tela->mBotaoOk, Qt::LeftButton); }
    // Returns the messages gathered since the last call, without the prompts to get the printer
    // ready, so tests that print can still expect an empty list.
    QStringList Mensagens() {
        QStringList m = porta.Retira();
        m.removeIf([](const QString& t) { return t.contains(QLatin1String("Prepare a impressora")); });
        return m;
    }
    int Lancamentos() { return f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT1")); }
};

} // namespace

class TstEmiteCheque : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. Test mode and the separate application names keep settings out
    // of the user's real ones, and the report functions are registered before any template is
    // loaded. A missing pdftotext stops the run here with a clear reason instead of failing in
    // each printing test.
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("TesoraTeste"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_emitecheque"));
        RegistraFuncoesExternas(RegistraFuncoesDoRelatorio);
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QFAIL("pdftotext is needed to read the printed documents");
    }

    void abreComOsPadroesDaForma_data();
    void abreComOsPadroesDaForma();
    void emiteChequePelaTela_data();
    void emiteChequePelaTela();
    void reciboImprimeSoORecibo();
    void divisaoQueConfereEhLancada();
    void recusaSemLancarNada_data();
    void recusaSemLancarNada();
    void numeroDoDocumento_data();
    void numeroDoDocumento();
    void numeroAvancaNaTelaSemVolta();
    void desenhaLancaEAbreOModeloDoCheque();
};

void TstEmiteCheque::abreComOsPadroesDaForma_data() {
    QTest::addColumn<bool>("recibos");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("historico");
    QTest::addColumn<QString>("rotuloDoNumero");
    QTest::addColumn<QString>("imprime");
    QTest::addColumn<QString>("modelo");
    QTest::newRow("cheques") << false << "50" << "Ch." << "Cheque/Recibo Nº" << "Imprime Ch./Recibo"
                             << "Cheques Itau - Normal";
    // The receipts form differs in its history, labels and template, and it hides the copy and
    // endorsement options, which the test derives from the `recibos` column.
    QTest::newRow("recibos") << true << "60" << "Receb." << "Nº do Recibo" << "Imprime Recibo"
                             << "Cheques e Recibos - Recibo Normal";
}

void TstEmiteCheque::abreComOsPadroesDaForma() {
    QFETCH(bool, recibos);
    QFETCH(QString, codigo);
    QFETCH(QString, historico);
    QFETCH(QString, rotuloDoNumero);
    QFETCH(QString, imprime);
    QFETCH(QString, modelo);
    TTela t(recibos ? TEmiteCheque::TForma::Recibos : TEmiteCheque::TForma::Cheques);
    QCOMPARE(t.tela->mData->date(), kHoje);
    QCOMPARE(t.tela->CodigoHistoricoDBCombo->Texto(), codigo);
    QCOMPARE(t.tela->mTextHistorico->text(), historico);
    QCOMPARE(t.tela->mLabelNumero->text(), rotuloDoNumero);
    QCOMPARE(t.tela->mImprimeCheque->text(), imprime);
    QCOMPARE(t.tela->mEntradaSaida->currentText(), QStringLiteral("Saida"));
    QCOMPARE(t.tela->mModeloDoCheque->currentText(), modelo);
    QCOMPARE(t.tela->mImprimeCopiaDeCheque->isVisible(), !recibos);
    QCOMPARE(t.tela->mImprimeEndossoDoCheque->isVisible(), !recibos);
    QCOMPARE(t.tela->mModeloDaCopiaDeCheque->isVisible(), !recibos);
    QVERIFY(!t.tela->mDepartamento->isVisible());
    if (!recibos) {
        QCOMPARE(t.tela->mModeloDaCopiaDeCheque->currentText(), QStringLiteral("Cheques Copia Cheque - Normal"));
        QCOMPARE(t.tela->mModeloEndossoDoCheque->currentText(), QStringLiteral("Cheques Endosso"));
    }
    // Enter after the payee leads to the category, where the next keys are typed.
    t.tela->mNominal->setFocus();
    QTest::keyClicks(t.tela->mNominal, QStringLiteral("PAGADOR"));
    QTest::keyClick(t.tela->mNominal, Qt::Key_Return);
    QVERIFY(t.tela->mTipoLancamento->hasFocus());
    // Both forms still show "Saida" at this point, receipts included. In reciboImprimeSoORecibo
    // the field reads "Entrada" once the account and the number have been typed.
    QCOMPARE(t.tela->mEntradaSaida->currentText(), QStringLiteral("Saida"));
    QCOMPARE(t.porta.mensagens, QStringList());
}

void TstEmiteCheque::emiteChequePelaTela_data() {
    QTest::addColumn<QString>("digitado");
    QTest::addColumn<QString>("algarismos");
    QTest::addColumn<QString>("extenso");
    QTest::addColumn<double>("valor");
    // The amount is followed in four forms: as typed, in figures between # signs, in words, and as
    // the number stored. This one has words long enough to need both lines of the cheque.
    QTest::newRow("acima de um milhao com centavos")
        << "1234567,89" << "#1.234.567,89#"
        << "UM MILHAO, DUZENTOS E TRINTA E QUATRO MIL, QUINHENTOS E SESSENTA E SETE REAIS E OITENTA E NOVE "
           "CENTAVOS"
        << 1234567.89;
    QTest::newRow("so centavos") << "0,45" << "#0,45#" << "QUARENTA E CINCO CENTAVOS" << 0.45;
    // Here the dots separate thousands because a comma follows; in "150.5" below, the single dot
    // is read as the decimal mark.
    QTest::newRow("milhoes e um centavo") << "2.000.000,01" << "#2.000.000,01#"
                                          << "DOIS MILHOES REAIS E UM CENTAVO" << 2000000.01;
    QTest::newRow("mil e cem") << "1100" << "#1.100,00#" << "UM MIL E CEM REAIS" << 1100.0;
    QTest::newRow("ponto como virgula") << "150.5" << "#150,50#" << "CENTO E CINQUENTA REAIS E CINQUENTA CENTAVOS"
                                        << 150.5;
}

// A cheque with its copy and its endorsement: the entry as stored, the balance right
// after, the three documents in order and what they print.
void TstEmiteCheque::emiteChequePelaTela() {
    QFETCH(QString, digitado);
    QFETCH(QString, algarismos);
    QFETCH(QString, extenso);
    QFETCH(double, valor);
    TTela t;
    // An earlier deposit larger than any amount in the table keeps the balance positive. For the
    // first row it ends at 5,000,000.00 − 1,234,567.89 = 3,765,432.11.
    t.f.Lanca(QStringLiteral("BB"), QDate(2024, 5, 2), QStringLiteral("5000000"));
    t.tela->mImprimeCopiaDeCheque->setChecked(true);
    t.tela->mImprimeEndossoDoCheque->setChecked(true);
    t.Preenche(digitado);
    // The history is already composed before Ok: the text of code 50, then "Conf.Recibo", then the
    // number as typed.
    QCOMPARE(t.tela->mTextHistorico->text(), QStringLiteral("Ch. Conf.Recibo 000123"));
    QCOMPARE(t.tela->mLabelTipo->text(), QStringLiteral("Aluguel"));
    t.Ok();
    QCOMPARE(t.Mensagens(), QStringList());

    // Filtering by the history's beginning leaves the deposit made above out of the result, so
    // exactly one row must remain.
    const TResultado r = t.f.Banco().Consulta(QStringLiteral(
        "SELECT IDMOVTO, CONTA, DATA, LIBERACAO, CONCILIACA, CONCILIADO, HISTORICO, NOMINAL, VALOR, TIPOLANC "
        "FROM MOVT1 WHERE HISTORICO STARTING WITH 'Ch.'"));
    QCOMPARE(r.linhas.size(), 1);
    QCOMPARE(r.Valor(0, QStringLiteral("IDMOVTO")).toLongLong(), t.tela->UltimoLancamento());
    QCOMPARE(r.Valor(0, QStringLiteral("CONTA")).toString().trimmed(), QStringLiteral("BB"));
    QCOMPARE(r.Valor(0, QStringLiteral("DATA")).toDateTime().date(), kHoje);
    QCOMPARE(r.Valor(0, QStringLiteral("LIBERACAO")).toDate(), kHoje);
    QCOMPARE(r.Valor(0, QStringLiteral("CONCILIACA")).toDate(), kHoje);
    QCOMPARE(r.Valor(0, QStringLiteral("CONCILIADO")).toString(), QStringLiteral("N"));
    QCOMPARE(r.Valor(0, QStringLiteral("HISTORICO")).toString(), QStringLiteral("Ch. Conf.Recibo 000123"));
    QCOMPARE(r.Valor(0, QStringLiteral("NOMINAL")).toString(), QStringLiteral("CONSTRUTORA PEDRA FORTE LTDA"));
    // Money going out is stored as a negative amount, both in the entry and in its type line.
    // Comparing as TDinheiro avoids comparing binary fractions directly.
    QCOMPARE(TDinheiro::DeVariant(r.Valor(0, QStringLiteral("VALOR"))), -TDinheiro::DeDouble(valor));
    QCOMPARE(r.Valor(0, QStringLiteral("TIPOLANC")).toString(), QStringLiteral("02.01"));
    // The type lines are linked to the entry by IDMOVTO. Without a split there must be one line,
    // with the entry's own type and full amount.
    const TResultado linhas = t.f.Banco().Consulta(
        QStringLiteral("SELECT TIPOLANC, VALOR FROM MOVT2 WHERE IDMOVTO = ?"), {t.tela->UltimoLancamento()});
    QCOMPARE(linhas.linhas.size(), 1);
    QCOMPARE(linhas.Valor(0, QStringLiteral("TIPOLANC")).toString(), QStringLiteral("02.01"));
    QCOMPARE(TDinheiro::DeVariant(linhas.Valor(0, QStringLiteral("VALOR"))), -TDinheiro::DeDouble(valor));
    // The balance moved with the entry.
    QCOMPARE(t.f.Saldo(QStringLiteral("BB")), t.f.SomaDosLancamentos(QStringLiteral("BB")));
    // The check before this one would also pass if both sides were wrong in the same way, so the
    // balance is compared with an independently computed figure too.
    QCOMPARE(t.f.Saldo(QStringLiteral("BB")), Reais("5000000") - TDinheiro::DeDouble(valor));

    QCOMPARE(t.motor.impressos, (QStringList{QStringLiteral("Cheques Itau - Normal"),
                                             QStringLiteral("Cheques Copia Cheque - Normal"),
                                             QStringLiteral("Cheques Endosso")}));
    const QString cheque = t.motor.textos.at(0);
    QCOMPARE(ExtensoDoCheque(cheque), extenso);
    QVERIFY2(cheque.contains(algarismos), qPrintable(cheque));
    QVERIFY(cheque.contains(QLatin1String("CONSTRUTORA PEDRA FORTE LTDA")));
    QVERIFY(cheque.contains(QLatin1String("Curitiba, 15 de maio de 2024")));
    QVERIFY(!cheque.contains(QStringLiteral("2ª via")));
    // The copy writes the words in one paragraph.
    QVERIFY2(t.motor.textos.at(1).simplified().contains(extenso), qPrintable(t.motor.textos.at(1)));
    QVERIFY(t.motor.textos.at(1).contains(QLatin1String("Aluguel")));
    QVERIFY(t.motor.textos.at(2).contains(QLatin1String("Ch. Conf.Recibo 000123")));

    // The number advanced, the history follows it, and the last number is shown.
    QCOMPARE(t.tela->mNumeroDoCheque->text(), QStringLiteral("000124"));
    QCOMPARE(t.tela->mTextHistorico->text(), QStringLiteral("Ch. Conf.Recibo 000124"));
    QCOMPARE(t.tela->mUltimoNumero->text(), QStringLiteral("Último nº usado nesta conta: 000123"));
}

// The receipts form prints the receipt alone, with the company, the payer and the
// amount in words; the entry is money in.
void TstEmiteCheque::reciboImprimeSoORecibo() {
    TTela t(TEmiteCheque::TForma::Recibos);
    // With preview off the form takes the printing path, which first asks whether a printer
    // exists. The hook answers yes, and the test engine writes a PDF instead of using a device.
    t.tela->mVisualizaCheque->setChecked(false);
    t.tela->ImpressoraDisponivel = [] { return true; };
    TTela::Digita(t.tela->mCodConta, QStringLiteral("CX"));
    // Typed without zeros, the number stays "45" in the history and on the receipt, while the next
    // one offered is filled out to six digits, "000046".
    TTela::Digita(t.tela->mNumeroDoCheque, QStringLiteral("45"));
    QCOMPARE(t.tela->mEntradaSaida->currentText(), QStringLiteral("Entrada"));
    TTela::Digita(t.tela->mNominal, QStringLiteral("MERCADO SÃO JOSÉ LTDA"));
    TTela::Digita(t.tela->mTipoLancamento, QStringLiteral("0101"));
    TTela::Digita(t.tela->mValor, QStringLiteral("0,50"));
    t.Ok();
    QCOMPARE(t.Mensagens(), QStringList());
    QCOMPARE(t.motor.impressos, QStringList{QStringLiteral("Cheques e Recibos - Recibo Normal")});
    const QString recibo = t.motor.textos.at(0).simplified();
    // The accented literals are UTF-8 bytes, hence fromUtf8. The receipt text had its runs of
    // blanks collapsed beforehand, so the layout's spacing and line breaks do not affect the
    // search.
    for (const char* esperado : {"PADARIA DO BAIRRO E CIA", "CNPJ 12.345.678/0001-95", "Recebemos de MERCADO SÃO JOSÉ LTDA",
                                 "R$ 0,50 (CINQUENTA CENTAVOS)", "referente a Receb. Conf.Recibo 45",
                                 "Londrina, 15 de maio de 2024"})
        QVERIFY2(recibo.contains(QString::fromUtf8(esperado)), qPrintable(esperado + QStringLiteral("\n") + recibo));
    QCOMPARE(t.f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT1 WHERE CONTA = 'CX' AND VALOR = 0.5")), 1);
    QCOMPARE(t.f.Saldo(QStringLiteral("CX")), Reais("0,50"));
    QCOMPARE(t.tela->mNumeroDoCheque->text(), QStringLiteral("000046"));
}

// A split whose parts add up to the amount is recorded as one entry with two type lines: 100.00 +
// 50.25 = 150.25. Printing is switched off, so the list of printed documents must stay empty.
void TstEmiteCheque::divisaoQueConfereEhLancada() {
    TTela t;
    t.tela->mImprimeCheque->setChecked(false);
    // Takes the place of running the split dialog: it adds the rows a user would enter to the
    // shared data set and reports acceptance.
    t.tela->ExecutaDialogo = [&t](QDialog&) {
        t.f.mov->CDSetDivideTipos.Adiciona(QStringLiteral("02.01"), Reais("100"));
        t.f.mov->CDSetDivideTipos.Adiciona(QStringLiteral("02.02"), Reais("50,25"));
        return int(QDialog::Accepted);
    };
    t.Preenche(QStringLiteral("150,25"));
    QTest::mouseClick(t.tela->mDivide, Qt::LeftButton);
    // The form shows "--.--" instead of a single type after the split. The entry stores the same
    // mark, and the real types are found only in MOVT2.
    QCOMPARE(t.tela->mTipoLancamento->Texto(), QStringLiteral("--.--"));
    t.Ok();
    QCOMPARE(t.Mensagens(), QStringList());
    QCOMPARE(t.f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT1 WHERE TIPOLANC = '--.--' AND VALOR = -150.25")),
             1);
    // Ordering by type fixes the positions: row 0 is 02.01 with 100.00 and row 1 is 02.02 with
    // 50.25.
    const TResultado l = t.f.Banco().Consulta(QStringLiteral("SELECT TIPOLANC, VALOR FROM MOVT2 ORDER BY TIPOLANC"));
    QCOMPARE(l.linhas.size(), 2);
    QCOMPARE(TDinheiro::DeVariant(l.Valor(0, QStringLiteral("VALOR"))), -Reais("100"));
    QCOMPARE(TDinheiro::DeVariant(l.Valor(1, QStringLiteral("VALOR"))), -Reais("50,25"));
    QVERIFY(t.f.LinhasConferem());
    QCOMPARE(t.f.Saldo(QStringLiteral("BB")), -Reais("150,25"));
    QCOMPARE(t.motor.impressos, QStringList());
}

void TstEmiteCheque::recusaSemLancarNada_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("mensagens");
    QTest::newRow("valor zero") << "zero" << QStringList{RegrasDoLancamento::MensagemValorZero};
    QTest::newRow("valor vazio") << "vazio" << QStringList{RegrasDoLancamento::MensagemValorZero};
    QTest::newRow("conta inexistente") << "conta"
                                       << QStringList{QStringLiteral("Erro: conta ZZ não encontrada e não lançada!")};
    // The messages are first read after Ok, so the list covers those shown while typing as well.
    // This case expects the same text twice, and the unknown type below expects two different
    // ones.
    QTest::newRow("historico inexistente")
        << "historico" << QStringList{QStringLiteral("Histórico Não Cadastrado!"), QStringLiteral("Histórico Não Cadastrado!")};
    QTest::newRow("departamento vazio") << "departamentoVazio"
                                        << QStringList{QStringLiteral("Departamento Não Pode Ficar Vazio!")};
    QTest::newRow("departamento inexistente") << "departamento"
                                              << QStringList{QStringLiteral("Departamento Não Cadastrado!")};
    QTest::newRow("divisao nao confere") << "divisao" << QStringList{RegrasDoLancamento::MensagemSomaDosTipos};
    QTest::newRow("tipo inexistente") << "tipo"
                                      << QStringList{QStringLiteral("Erro: tipo não cadastrado"),
                                                     RegrasDoLancamento::MensagemTipoNaoEncontrado};
    QTest::newRow("modelo inexistente") << "modelo" << QStringList{QStringLiteral("modelo")};
    QTest::newRow("sem impressora") << "impressora" << QStringList{TEmiteCheque::MensagemSemImpressora};
    QTest::newRow("favorecido fora do Windows-1252")
        << "win1252"
        << QStringList{QStringLiteral("Erro: o campo Nominal tem o caractere \"Ł\", que não pode ser gravado.")};
}

// Fills in a valid cheque, spoils one thing according to `caso`, presses Ok and checks that
// nothing changed in the database or on the form. Cases whose name begins with "departamento" open
// the form with departments in use; "departamentoVazio" needs no branch of its own, because
// Preenche never fills that field.
void TstEmiteCheque::recusaSemLancarNada() {
    QFETCH(QString, caso);
    QFETCH(QStringList, mensagens);
    TTela t(TEmiteCheque::TForma::Cheques, caso.startsWith(QLatin1String("departamento")));
    // Reads the whole identifier table in a fixed order, so the lists taken before and after can
    // be compared directly.
    const auto contadores = [&t] {
        return t.f.Banco().Consulta(QStringLiteral("SELECT * FROM GERAID ORDER BY 1")).linhas;
    };
    const QList<QVariantList> contadoresAntes = contadores();
    QString valor = QStringLiteral("100,00");
    QString nominal = QStringLiteral("CONSTRUTORA PEDRA FORTE LTDA");
    if (caso == QLatin1String("zero"))
        valor = QStringLiteral("0,00");
    else if (caso == QLatin1String("vazio"))
        valor.clear();
    else if (caso == QLatin1String("win1252"))
        nominal = QStringLiteral("ŁÓDŹ MATERIAIS");
    t.Preenche(valor, QStringLiteral("000123"), nominal);
    if (caso == QLatin1String("conta")) {
        // The text is set without typing or leaving the field, unlike the cases that go through
        // Digita.
        t.tela->mCodConta->DefineTexto(QStringLiteral("ZZ"));
    } else if (caso == QLatin1String("historico")) {
        TTela::Digita(t.tela->CodigoHistoricoDBCombo, QStringLiteral("77"));
    } else if (caso == QLatin1String("departamento")) {
        TTela::Digita(t.tela->mDepartamento, QStringLiteral("XYZ"));
    } else if (caso == QLatin1String("divisao")) {
        // The parts add up to 60 + 30 = 90 against an amount of 100. The dialog is accepted all
        // the same, so the refusal has to come when Ok is pressed.
        t.tela->ExecutaDialogo = [&t](QDialog&) {
            t.f.mov->CDSetDivideTipos.Adiciona(QStringLiteral("02.01"), Reais("60"));
            t.f.mov->CDSetDivideTipos.Adiciona(QStringLiteral("02.02"), Reais("30"));
            return int(QDialog::Accepted);
        };
        QTest::mouseClick(t.tela->mDivide, Qt::LeftButton);
    } else if (caso == QLatin1String("tipo")) {
        TTela::Digita(t.tela->mTipoLancamento, QStringLiteral("0999"));
    } else if (caso == QLatin1String("modelo")) {
        // Adds a template name to the list that has no file behind it.
        t.tela->mModeloDoCheque->addItem(QStringLiteral("Cheques Sumido"));
        t.tela->mModeloDoCheque->setCurrentText(QStringLiteral("Cheques Sumido"));
        // The expected message contains the full path, known only once the temporary directory
        // exists, so it is built here and replaces the one from the data row.
        mensagens = {TEmiteCheque::MensagemModeloInexistente(
            QDir(t.f.ambiente.dir.path()).filePath(QStringLiteral("Relatorios/Cheques Sumido.REL")))};
    } else if (caso == QLatin1String("impressora")) {
        // The printer matters only when printing directly, so preview has to be off for this
        // refusal to appear.
        t.tela->mVisualizaCheque->setChecked(false);
        t.tela->ImpressoraDisponivel = [] { return false; };
    }
    // Taken after the case has made its changes and just before Ok, so the later comparison shows
    // what Ok itself altered.
    const QString historico = t.tela->mTextHistorico->text();
    const QString digitado = t.tela->mValor->text();
    t.Ok();
    QCOMPARE(t.Mensagens(), mensagens);
    QCOMPARE(t.Lancamentos(), 0);
    QCOMPARE(t.f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT2")), 0);
    QCOMPARE(t.f.Saldo(QStringLiteral("BB")), TDinheiro());
    // Not even an identifier was taken.
    QCOMPARE(contadores(), contadoresAntes);
    QCOMPARE(t.motor.impressos, QStringList());
    // The form keeps what was typed, the number did not advance, and Ok works again.
    QCOMPARE(t.tela->mValor->text(), digitado);
    QCOMPARE(t.tela->mNominal->Texto(), nominal);
    QCOMPARE(t.tela->mTextHistorico->text(), historico);
    QCOMPARE(t.tela->mNumeroDoCheque->text(), QStringLiteral("000123"));
    QVERIFY(t.tela->mBotaoOk->isEnabled());
}

// Six digits is a minimum width, not a limit: 999999 goes on to 1000000 instead of wrapping. Blank
// or unreadable text starts again at 000001.
void TstEmiteCheque::numeroDoDocumento_data() {
    QTest::addColumn<QString>("numero");
    QTest::addColumn<QString>("proximo");
    QTest::newRow("seis digitos") << "000123" << "000124";
    QTest::newRow("sem zeros") << "41" << "000042";
    QTest::newRow("setimo digito fica") << "999999" << "1000000";
    QTest::newRow("sete digitos") << "1000000" << "1000001";
    QTest::newRow("vazio") << "" << "000001";
    QTest::newRow("brancos") << "   " << "000001";
    QTest::newRow("ilegivel") << "12A" << "000001";
}

void TstEmiteCheque::numeroDoDocumento() {
    QFETCH(QString, numero);
    QFETCH(QString, proximo);
    QCOMPARE(NumeroDoDocumento::Proximo(numero), proximo);
    // The number written into a history is read back from it.
    const QString historico = NumeroDoDocumento::HistoricoComNumero(QStringLiteral("  Ch.  "), numero);
    bool ok = false;
    const qint64 lido = numero.trimmed().toLongLong(&ok);
    // Leading zeros are lost on the way back: "000123" is read as 123. For "12A" and for blank
    // input the result is -1, meaning no number was found.
    QCOMPARE(NumeroDoDocumento::NumeroNoHistorico(historico, QStringLiteral("Ch.")),
             ok ? lido : qint64(-1));
    // Blank input adds nothing to the history, while "12A" is still written as typed; only reading
    // it back fails.
    QCOMPARE(historico, numero.trimmed().isEmpty() ? QStringLiteral("Ch.")
                                                   : QStringLiteral("Ch. Conf.Recibo ") + numero.trimmed());
}

// 999999 gives 1000000 on the screen too, and the last number of the account is the
// largest one of its cheques (not the last typed, nor another account's).
void TstEmiteCheque::numeroAvancaNaTelaSemVolta() {
    TTela t;
    t.tela->mImprimeCheque->setChecked(false);
    // A higher number on another account. If the search did not filter by account, the last number
    // shown for BB would be 2000000.
    t.f.Lanca(QStringLiteral("CX"), kHoje, QStringLiteral("-10"), QStringLiteral("02.01"),
              QStringLiteral("Ch. Conf.Recibo 2000000"));
    // Crossing from six to seven digits also catches ordering by text, where "999999" would come
    // after "1000000".
    t.Preenche(QStringLiteral("10"), QStringLiteral("999999"));
    t.Ok();
    QCOMPARE(t.tela->mNumeroDoCheque->text(), QStringLiteral("1000000"));
    QCOMPARE(t.tela->mTextHistorico->text(), QStringLiteral("Ch. Conf.Recibo 1000000"));
    // Ok is pressed again without retyping anything: the form still holds the payee, type and
    // amount, and only the number has advanced.
    t.Ok();
    QCOMPARE(t.Mensagens(), QStringList());
    QCOMPARE(t.tela->mNumeroDoCheque->text(), QStringLiteral("1000001"));
    QCOMPARE(t.f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT1 WHERE HISTORICO = 'Ch. Conf.Recibo 1000000'")),
             1);
    QCOMPARE(t.tela->mUltimoNumero->text(), QStringLiteral("Último nº usado nesta conta: 1000000"));
    QCOMPARE(NumeroDoDocumento::UltimoNumero(t.f.Banco(), QStringLiteral("BB"), QStringLiteral("Ch.")), 1000000);
    // -1 also stands for an account with no entry under the given history text, so it cannot be
    // confused with a real number.
    QCOMPARE(NumeroDoDocumento::UltimoNumero(t.f.Banco(), QStringLiteral("BB"), QStringLiteral("Receb.")), -1);
    QCOMPARE(t.f.Saldo(QStringLiteral("BB")), t.f.SomaDosLancamentos(QStringLiteral("BB")));
}

// "&Desenha" records the entry as Ok does and opens the designer on the cheque template.
void TstEmiteCheque::desenhaLancaEAbreOModeloDoCheque() {
    TTela t;
    t.Preenche(QStringLiteral("75"));
    // Calls the handler directly instead of clicking the button.
    t.tela->mBotaoDesenhaClick();
    QCOMPARE(t.Mensagens(), QStringList());
    QCOMPARE(t.motor.desenhados, QStringList{QStringLiteral("Cheques Itau - Normal")});
    // The designer takes the place of printing, so nothing may be printed, yet the entry is
    // recorded and the number advances to 000124.
    QCOMPARE(t.motor.impressos, QStringList());
    QCOMPARE(t.Lancamentos(), 1);
    QCOMPARE(t.tela->mNumeroDoCheque->text(), QStringLiteral("000124"));
}

// Unlike the wallpaper tests, these need a full QApplication, because real widgets are shown and
// receive key events.
QTEST_MAIN(TstEmiteCheque)
#include "tst_emitecheque.moc"

// The daily entry screen over a real embedded company: an entry typed through the
// fields and stored by "&Ok" (balance label and account view follow), the checks of
// "&Ok" in their order, the split dialog and a split whose total differs, the
// "PERMANECE" keys, the history code rules, and the reconciliation and editing
// dialogs started from the grid.

#include "EmpresaDoMovimento.h"
#include "InteracaoRoteirizada.h"

#include "app/SessaoAtual.h"
#include "company/CadastrosDaEmpresa.h"
#include "company/ClssCadEmpresa.h"
#include "ledger/RegrasDoLancamento.h"
#include "ledger/screens/ConciliaLancamento.h"
#include "ledger/screens/DivideTipos.h"
#include "ledger/screens/EdicaoDeLancamento.h"
#include "ledger/screens/GradeDoExtrato.h"
#include "ledger/screens/GraficoDoExtrato.h"
#include "ledger/screens/MovimentoDiario.h"
#include "system/ClssConfiguracaoDoUsuario.h"
#include "ui/AgrupamentoDaGrade.h"
#include "ui/ComboDeBusca.h"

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

const QDate kHoje(2024, 5, 15);

// The entry fixture with its registers and two histories: 5 "PAGO A" (money out,
// with complement) and 12 "DEPOSITO" (money in, no complement).
struct TTela {
    TEmpresaDoMovimento f;
    TCadastrosDaEmpresa cad{*f.ambiente.dm};
    TInteracaoRoteirizada porta;
    std::unique_ptr<TMovimentoDiario> tela;

    TTela() {
        SessaoAtual().NivelDoUsuario = 0;
        SessaoAtual().NomeDoUsuario = QStringLiteral("TESTE     ");
        SessaoAtual().DataDeTrabalho = kHoje;
        EmpresaAtual().UsaDepartamentos = false;
        ConfiguracaoDoUsuario().PermaneceConta = true;
        ConfiguracaoDoUsuario().PermaneceHistorico = true;
        f.ambiente.sistema.Banco.Executa(QStringLiteral(
            "INSERT INTO HISTORICOS (IDHISTORIC, CODIGO, HISTORICO, COMPLEMENT, DEB_CRED) VALUES "
            "(9001, 5, 'PAGO A', 'S', 'S')"));
        f.ambiente.sistema.Banco.Executa(QStringLiteral(
            "INSERT INTO HISTORICOS (IDHISTORIC, CODIGO, HISTORICO, COMPLEMENT, DEB_CRED) VALUES "
            "(9002, 12, 'DEPOSITO', 'N', 'E')"));
        QSettings().setValue(TMovimentoDiario::ChaveAPartirDe, QDate(2024, 3, 1));
        tela = std::make_unique<TMovimentoDiario>(*f.mov, cad);
        tela->setAttribute(Qt::WA_DeleteOnClose, false);
        tela->show();
        porta.Retira();
    }
    ~TTela() {
        tela.reset();
        SessaoAtual().DataDeTrabalho = QDate::currentDate();
    }

    // Types the history code and presses Enter in it.
    void Historico(const QString& codigo) {
        tela->CodigoHistoricoDBCombo->DefineTexto(QString());
        QTest::keyClicks(tela->CodigoHistoricoDBCombo, codigo);
        QTest::keyClick(tela->CodigoHistoricoDBCombo, Qt::Key_Return);
    }
    void Preenche(const QString& valor, const QString& tipo) {
        tela->mValor->clear();
        QTest::keyClicks(tela->mValor, valor);
        tela->mTipoLancamento->DefineTexto(tipo);
        tela->SaiDoTipo();
    }
};

} // namespace

class TstMovimentoDiario : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("TesoraTeste"));
        QCoreApplication::setApplicationName(QStringLiteral("tst_movimentodiario"));
    }

    void abreNaPrimeiraContaComC() {
        TTela t;
        QCOMPARE(t.tela->mCodConta->Texto(), QStringLiteral("CX"));
        QCOMPARE(t.tela->mDescricaoDB->Texto(), QStringLiteral("Caixa"));
        QCOMPARE(t.tela->mData->date(), kHoje);
        QCOMPARE(t.tela->mLabelSaldo->text(), QStringLiteral("Saldo: R$ 0,00"));
        QVERIFY(!t.tela->ModoConsulta());
        QVERIFY(!t.tela->mDepartamento->isVisible());
    }

    void aPartirDeAntigoEhTrocado() {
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
        QCOMPARE(t.tela->CodigoHistoricoDBCombo->Texto(), QStringLiteral(" 5"));
        QCOMPARE(t.tela->Natureza(), QStringLiteral("S"));
        // The caret stands after "PAGO A" and a blank, one blank selected.
        QCOMPARE(t.tela->mTextHistorico->lineEdit()->selectionStart(), 7);
        t.tela->mTextHistorico->lineEdit()->setSelection(7, 1);
        QTest::keyClicks(t.tela->mTextHistorico->lineEdit(), QStringLiteral("JOSE"));
        t.tela->mNominal->DefineTexto(QStringLiteral("JOSE DA SILVA"));
        QTest::keyClicks(t.tela->mValor, QStringLiteral("150.5"));
        QCOMPARE(t.tela->mValor->text(), QStringLiteral("150,5")); // "." became ","
        t.tela->mTipoLancamento->DefineTexto(QStringLiteral("02.01"));
        t.tela->SaiDoTipo();
        QCOMPARE(t.tela->mLabelTipo->text(), QStringLiteral("Aluguel"));
        t.tela->mBotaoOk->click();
        QCOMPARE(t.porta.Retira(), QStringList{});

        const TResultado r = t.f.Banco().Consulta(
            QStringLiteral("SELECT CONTA, VALOR, HISTORICO, NOMINAL, TIPOLANC, DATA FROM MOVT1"));
        QCOMPARE(r.linhas.size(), 1);
        QCOMPARE(r.Valor(0, QStringLiteral("CONTA")).toString().trimmed(), QStringLiteral("CX"));
        QCOMPARE(r.Valor(0, QStringLiteral("VALOR")).toDouble(), -150.5);
        QCOMPARE(r.Valor(0, QStringLiteral("HISTORICO")).toString(), QStringLiteral("PAGO A JOSE"));
        QCOMPARE(r.Valor(0, QStringLiteral("TIPOLANC")).toString().trimmed(), QStringLiteral("02.01"));
        QCOMPARE(r.Valor(0, QStringLiteral("DATA")).toDate(), kHoje);
        QCOMPARE(t.f.Saldo(QStringLiteral("CX")), Reais("-150,50"));
        QVERIFY(t.f.LinhasConferem());
        QCOMPARE(t.tela->mLabelSaldo->text(), QStringLiteral("Saldo: R$ -150,50"));
        QCOMPARE(t.tela->mGrade->model()->rowCount(), 1);
        QCOMPARE(t.tela->mTotalSaidas->text(), QStringLiteral("-150,50"));
        // Cleared for the next entry; the "PERMANECE" keys keep account and code.
        QCOMPARE(t.tela->mValor->text(), QString());
        QCOMPARE(t.tela->mTextHistorico->Texto(), QString());
        QCOMPARE(t.tela->CodigoHistoricoDBCombo->Texto(), QStringLiteral(" 5"));
        QCOMPARE(t.tela->mCodConta->Texto(), QStringLiteral("CX"));
        QCOMPARE(t.tela->mTipoLancamento->Texto(), QStringLiteral("02.01"));

        // A money-in history without complement: Enter goes to the nominal.
        t.Historico(QStringLiteral("12"));
        QCOMPARE(t.tela->Complemento(), QStringLiteral("N"));
        QCOMPARE(t.tela->Natureza(), QStringLiteral("E"));
        t.Preenche(QStringLiteral("200"), QStringLiteral("01.01"));
        t.tela->mBotaoOkClick();
        QCOMPARE(t.porta.Retira(), QStringList{});
        QCOMPARE(t.f.Saldo(QStringLiteral("CX")), Reais("49,50"));
        QCOMPARE(t.tela->mLabelSaldo->text(), QStringLiteral("Saldo: R$ 49,50"));
        QCOMPARE(t.tela->mGrade->model()->rowCount(), 2);
    }

    void permaneceDesligado() {
        TTela t;
        ConfiguracaoDoUsuario().PermaneceConta = false;
        ConfiguracaoDoUsuario().PermaneceHistorico = false;
        t.Historico(QStringLiteral("12"));
        t.Preenche(QStringLiteral("10"), QStringLiteral("01.01"));
        t.tela->mBotaoOkClick();
        ConfiguracaoDoUsuario().PermaneceConta = true;
        ConfiguracaoDoUsuario().PermaneceHistorico = true;
        QCOMPARE(t.porta.Retira(), QStringList{});
        QCOMPARE(t.tela->mCodConta->Texto(), QString());
        QCOMPARE(t.tela->mDescricaoDB->Texto(), QString());
        QCOMPARE(t.tela->CodigoHistoricoDBCombo->Texto(), QString());
    }

    void historicoNaoCadastrado() {
        TTela t;
        t.Historico(QStringLiteral("77"));
        QCOMPARE(t.porta.Retira(), QStringList{TMovimentoDiario::MensagemHistoricoNaoCadastrado});
        QCOMPARE(t.tela->Natureza(), QStringLiteral("E"));
    }

    void validacoes_data() {
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("foco");
        QTest::newRow("valor vazio") << "CX"
                                     << ""
                                     << "01.01" << RegrasDoLancamento::MensagemValorZero << "mValor";
        QTest::newRow("valor zero antes da conta")
            << "XX"
            << "0,00"
            << "99.99" << RegrasDoLancamento::MensagemValorZero << "mValor";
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
        QApplication::setActiveWindow(t.tela.get());
        t.Historico(QStringLiteral("12"));
        t.tela->mCodConta->DefineTexto(conta);
        t.Preenche(valor, tipo);
        t.porta.Retira();
        t.tela->mBotaoOkClick();
        QCOMPARE(t.porta.Retira(), QStringList{mensagem});
        QCOMPARE(t.f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT1")), 0);
        QVERIFY(t.tela->mBotaoOk->isEnabled());
        QWidget* focado = QApplication::focusWidget();
        QVERIFY(focado);
        QWidget* esperado = t.tela->findChild<QWidget*>(foco);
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
        QCOMPARE(t.tela->mTextHistorico->Texto().size(), 250);
        QCOMPARE(t.f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT1")), 0);
        t.tela->mBotaoOkClick();
        QCOMPARE(t.porta.Retira(), QStringList{});
        QCOMPARE(t.f.Contagem(QStringLiteral("SELECT CHAR_LENGTH(HISTORICO) FROM MOVT1")), 250);
    }

    // The split dialog edits the split set; a total that differs from the amount is
    // refused by "&Ok", the right one stores one type line per part.
    void divisao() {
        TTela t;
        QString totalNoDialogo;
        t.tela->ExecutaDialogo = [&t, &totalNoDialogo](QDialog& d) {
            auto* divide = qobject_cast<TDivideTipos*>(&d);
            if (!divide)
                return int(QDialog::Rejected);
            TDivisaoDeTipos& partes = t.f.mov->CDSetDivideTipos;
            partes.Adiciona(QStringLiteral("02.01"), Reais("60"));
            partes.Adiciona(QStringLiteral("02.02"), Reais("39,99"));
            divide->AtualizaTotal();
            totalNoDialogo = divide->mTotal->text();
            divide->mBotaoGravar->click();
            return d.result();
        };
        t.Historico(QStringLiteral("5"));
        t.Preenche(QStringLiteral("100"), QString());
        t.tela->mDivide->click();
        QCOMPARE(totalNoDialogo, QStringLiteral("Total: R$ 99,99"));
        QCOMPARE(t.tela->mTipoLancamento->Texto(), QStringLiteral("--.--"));
        QCOMPARE(t.f.mov->TotalDaDivisao(), 99.99);
        t.porta.Retira();
        t.tela->mBotaoOkClick();
        QCOMPARE(t.porta.Retira(), QStringList{RegrasDoLancamento::MensagemSomaDosTipos});
        QCOMPARE(t.f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT1")), 0);

        t.tela->mValor->setText(QStringLiteral("99,99"));
        t.tela->mBotaoOkClick();
        QCOMPARE(t.porta.Retira(), QStringList{});
        QCOMPARE(t.f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT2")), 2);
        QCOMPARE(t.f.Saldo(QStringLiteral("CX")), Reais("-99,99"));
        QVERIFY(t.f.LinhasConferem());
        QCOMPARE(t.f.mov->CDSetDivideTipos.Linhas(), 0);
    }

    void dialogoDeDivisao() {
        TTela t;
        TDivisaoDeTipos& partes = t.f.mov->CDSetDivideTipos;
        partes.Limpa();
        TDivideTipos d(*t.f.mov, t.cad);
        d.show();
        QCOMPARE(d.mTotal->text(), QStringLiteral("Total: R$ 0,00"));
        QTest::keyClick(d.mGrade, Qt::Key_Insert);
        QCOMPARE(partes.Linhas(), 1);
        partes.setData(partes.index(0, TDivisaoDeTipos::TipoLancamento), QStringLiteral("01."));
        QCOMPARE(t.porta.Retira(), QStringList{RegrasDoLancamento::MensagemGrupoDeTipos});
        partes.setData(partes.index(0, TDivisaoDeTipos::TipoLancamento), QStringLiteral("07.07"));
        QCOMPARE(t.porta.Retira(), QStringList{TDivideTipos::MensagemTipoNaoCadastrado});
        partes.setData(partes.index(0, TDivisaoDeTipos::Valor), 12.5);
        QCOMPARE(d.mTotal->text(), QStringLiteral("Total: R$ 12,50"));
        // "&Elimina" asks first; "N" keeps the part.
        t.porta.respostas.enqueue(QStringLiteral("N"));
        d.mGrade->setCurrentIndex(partes.index(0, TDivisaoDeTipos::Valor));
        d.mBotaoElimina->click();
        QCOMPARE(partes.Linhas(), 1);
        t.porta.respostas.enqueue(QStringLiteral("S"));
        d.mBotaoElimina->click();
        QCOMPARE(partes.Linhas(), 0);
        QCOMPARE(t.porta.perguntas, QStringList(2, TDivideTipos::PerguntaElimina));
    }

    // Editing from the grid moves the balance by the difference; reconciling twice
    // returns the entry to "N"; deleting asks and takes the amount out of the balance.
    void acoesDaGrade() {
        TTela t;
        const qint64 id = t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 10), QStringLiteral("-100"),
                                    QStringLiteral("02.01"));
        t.tela->RecarregaExtrato();
        QCOMPARE(t.tela->mGrade->model()->rowCount(), 1);
        QCOMPARE(t.tela->mLabelSaldo->text(), QStringLiteral("Saldo: R$ -100,00"));

        t.tela->ExecutaDialogo = [](QDialog& d) {
            if (auto* e = qobject_cast<TEdicaoDeLancamento*>(&d)) {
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
        t.tela->Concilia();
        QCOMPARE(t.f.Banco()
                     .Consulta(QStringLiteral("SELECT CONCILIADO FROM MOVT1 WHERE IDMOVTO = ?"), {id})
                     .Escalar()
                     .toString(),
                 QStringLiteral("N"));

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
        TTela t;
        t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 2), QStringLiteral("10"), QStringLiteral("01.01"),
                  TSaldo::Soma, QStringLiteral("VENDA"));
        const qint64 aluguel = t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 6), QStringLiteral("-30"),
                                         QStringLiteral("02.01"), TSaldo::Soma, QStringLiteral("ALUGUEL"));
        t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 6), QStringLiteral("20"), QStringLiteral("01.01"),
                  TSaldo::Soma, QStringLiteral("VENDA"));
        t.tela->EntraEmConsulta();
        auto* grade = qobject_cast<TGradeDoExtrato*>(t.tela->mGrade);
        QVERIFY(grade);
        QVERIFY(grade->AgrupaPorColuna(QStringLiteral("DATA")));
        QAbstractItemModel* m = grade->model();
        QCOMPARE(m->rowCount(), 5);
        QCOMPARE(m->index(2, 0).data(TAgrupamentoDaGrade::PapelTextoDoGrupo).toString(),
                 QStringLiteral("Data: 06/05/2024 (2 lançamentos)"));
        QCOMPARE(m->index(2, t.tela->ColunaDaGrade(QStringLiteral("VALORDEBITO"))).data().toDouble(), -30.0);
        QCOMPARE(grade->LinhaDoExtrato(2), -1);
        QCOMPARE(t.tela->mTotalEntradas->text(), QStringLiteral("30,00"));
        QCOMPARE(t.tela->mTotalSaidas->text(), QStringLiteral("-30,00"));

        int dialogos = 0;
        t.tela->ExecutaDialogo = [&dialogos](QDialog& d) {
            ++dialogos;
            if (auto* e = qobject_cast<TEdicaoDeLancamento*>(&d)) {
                e->mValor->setText(QStringLiteral("45"));
                e->mBotaoOk->click();
            }
            return d.result();
        };
        grade->VaiParaLinhaDaGrade(2);
        QTest::keyClick(grade, Qt::Key_Space);
        QTest::keyClick(grade, Qt::Key_F3);
        QCOMPARE(t.porta.perguntas, QStringList{});
        QCOMPARE(t.porta.Retira(), QStringList{});
        QTest::keyClick(grade, Qt::Key_Return);
        QCOMPARE(m->rowCount(), 3);
        QTest::keyClick(grade, Qt::Key_Return);
        QCOMPARE(m->rowCount(), 5);
        QCOMPARE(dialogos, 0);

        // Money in before money out: the rent is the last row of its day.
        grade->VaiParaLinhaDoExtrato(t.f.mov->TabelaMovDiarioBrowse.LinhaDoLancamento(aluguel));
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
        QCOMPARE(t.tela->LinhaAtual(), t.f.mov->TabelaMovDiarioBrowse.LinhaDoLancamento(aluguel));
        QCOMPARE(t.tela->mTotalSaidas->text(), QStringLiteral("-45,00"));
    }

    void procura() {
        TTela t;
        t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 2), QStringLiteral("10"), QStringLiteral("01.01"),
                  TSaldo::Soma, QStringLiteral("VENDA"));
        t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 6), QStringLiteral("-1234,5"), QStringLiteral("02.01"),
                  TSaldo::Soma, QStringLiteral("ALUGUEL"));
        t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 8), QStringLiteral("20"), QStringLiteral("01.01"),
                  TSaldo::Soma, QStringLiteral("VENDA"));
        t.tela->EntraEmConsulta();
        QVERIFY(t.tela->ModoConsulta());
        QVERIFY(!t.tela->mGrade->isColumnHidden(t.tela->ColunaDaGrade(QStringLiteral("MSALDO"))));
        t.tela->mConsultaData->setText(QStringLiteral("05/05/2024"));
        QVERIFY(t.tela->Procura());
        QCOMPARE(t.tela->LinhaAtual(), 1);
        QCOMPARE(t.tela->mConsultaData->text(), QString());
        QVERIFY(t.tela->Procura()); // empty criteria: one row down
        QCOMPARE(t.tela->LinhaAtual(), 2);
        t.tela->mConsultaData->setText(QStringLiteral("01/05/2024"));
        // A thousands dot and a decimal comma (pasted: a typed "." becomes ",").
        t.tela->mConsultaValor->setText(QStringLiteral("1.234,50"));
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
        TTela t;
        t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 2), QStringLiteral("10,10"));
        t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 6), QStringLiteral("-30"), QStringLiteral("02.01"));
        t.f.Lanca(QStringLiteral("CX"), QDate(2024, 5, 6), QStringLiteral("20,20"));
        t.tela->EntraEmConsulta();
        QVERIFY(t.tela->mGrade->isVisible());
        t.tela->mMostraGrafico->click();
        QVERIFY(t.tela->mGrafico->isVisible());
        QVERIFY(!t.tela->mGrade->isVisible());
        QCOMPARE(t.tela->mGrafico->CategoriasDaPagina(), (QStringList{"02/05/2024", "06/05/2024"}));
        QCOMPARE(t.tela->mGrafico->EntradasDaPagina(), (QList<qint64>{1010, 2020}));
        QCOMPARE(t.tela->mGrafico->SaidasDaPagina(), (QList<qint64>{0, 3000}));

        t.tela->mConsultaData->setText(QStringLiteral("05/05/2024"));
        t.tela->mFiltra->click();
        QTRY_COMPARE(t.tela->mGrafico->CategoriasDaPagina(), QStringList{"06/05/2024"});

        t.tela->mBotaoVoltaALancar->click();
        QVERIFY(!t.tela->mMostraGrafico->isChecked());
        QVERIFY(!t.tela->mGrafico->isVisible());
    }
    // Typing drops the list; Enter on its row takes the type and moves on to the
    // value at once, as Enter in the field does.
    void enterNaListaAvanca() {
        TTela t;
        QApplication::setActiveWindow(t.tela.get());
        t.tela->mTipoLancamento->setFocus();
        t.tela->mTipoLancamento->DefineTexto(QString());
        QTest::keyClicks(t.tela->mTipoLancamento->lineEdit(), QStringLiteral("02.0"));
        QAbstractItemView* lista = t.tela->mTipoLancamento->lineEdit()->completer()->popup();
        QTRY_VERIFY(lista->isVisible());
        QVERIFY(lista->currentIndex().isValid());
        QTest::keyClick(lista, Qt::Key_Return);
        QCOMPARE(t.tela->mTipoLancamento->Texto(), QStringLiteral("02.01"));
        QTRY_VERIFY(t.tela->mValor->hasFocus());
    }
};

QTEST_MAIN(TstMovimentoDiario)
#include "tst_movimentodiario.moc"

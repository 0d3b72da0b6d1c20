// The settlement screens driven through their widgets over a real embedded company and
// its companion databases: the list (period, kind filter, ticking in bold on amber, the
// counter, sorting), one settlement form after the other with the remembered values,
// full and partial settlements through the partial dialog, "Não Baixar Título", a
// refusal that writes nothing, the receipt printed through its template, and a missing
// companion database. The stored rows are the expected result.

#include "TitulosDeTeste.h"

#include "InteracaoRoteirizada.h"

#include "company/CadastrosDaEmpresa.h"
#include "company/ClssCadEmpresa.h"
#include "reports/DMRelatorios.h"
#include "settlement/screens/BaixaDeContas.h"
#include "settlement/screens/BaixaParcial.h"
#include "ui/ComboDeBusca.h"
#include "ui/EditData.h"
#include "ui/EditValor.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

namespace {

// The report engine of the tests: records which templates were printed.
class TMotorQueAnota : public TMotorDeRelatorios {
public:
    QStringList impressos;
    void CarregaModelo(TTipoDeRelatorio, const QString& arquivo) override { mArquivo = arquivo; }
    void Visualiza(TTipoDeRelatorio, const TDMRelatorios&) override { impressos << QFileInfo(mArquivo).completeBaseName(); }
    void Imprime(TTipoDeRelatorio, const TDMRelatorios&) override { impressos << QFileInfo(mArquivo).completeBaseName(); }
    void Desenha(TTipoDeRelatorio, const TDMRelatorios&) override {}

private:
    QString mArquivo;
};

struct TTelas {
    TTitulosDeTeste t;
    TCadastrosDaEmpresa cad{*t.f.ambiente.dm};
    TInteracaoRoteirizada porta;
    TMotorQueAnota motor;
    std::unique_ptr<TBaixaDeContas> lista;
    QList<QPointer<TBaixaDeContasLcto>> formularios;
    std::function<void(TBaixaParcial&)> parcial; // what the partial dialog does
    std::unique_ptr<QMdiArea> area;              // the main window's area, when the screens open in it

    explicit TTelas(TLado lado, bool criaBancos = true, const QStringList& respostas = {}, bool naArea = false)
        : t(criaBancos) {
        for (const QString& r : respostas)
            porta.respostas.enqueue(r);
        EmpresaAtual() = t.f.empresa;
        EmpresaAtual().UsaDepartamentos = false;
        const QDir relatorios(QDir(t.f.ambiente.dir.path()).filePath(QStringLiteral("Relatorios")));
        QDir().mkpath(relatorios.path());
        const QDir origem(QStringLiteral(TESORA_SOURCE_DIR "/data/Relatorios"));
        for (const QString& m : origem.entryList({QStringLiteral("Cheques*.REL")}, QDir::Files))
            QFile::copy(origem.filePath(m), relatorios.filePath(m));
        DMPrincipal().LeLinhaDeComando({t.f.ambiente.dir.path()}, QDir::currentPath());
        DMRelatorios().DefineMotor(&motor);
        lista = std::make_unique<TBaixaDeContas>(lado, *t.f.mov, cad);
        lista->setAttribute(Qt::WA_DeleteOnClose, false);
        lista->MostraFormulario = [this](TBaixaDeContasLcto* form) {
            form->setAttribute(Qt::WA_DeleteOnClose, true);
            formularios << form;
            if (area) {
                AbreNaArea(form);
                return;
            }
            form->show();
            form->activateWindow();
            [[maybe_unused]] const bool ativa = QTest::qWaitForWindowActive(form);
        };
        lista->ExecutaDialogo = [this](QDialog& d) {
            auto* p = qobject_cast<TBaixaParcial*>(&d);
            if (!p)
                return int(QDialog::Rejected);
            if (parcial)
                parcial(*p);
            return d.result();
        };
        if (naArea) {
            area = std::make_unique<QMdiArea>();
            area->resize(1200, 760);
            area->show();
            area->activateWindow();
            [[maybe_unused]] const bool ativa = QTest::qWaitForWindowActive(area.get());
            AbreNaArea(lista.get());
            return;
        }
        lista->show();
        lista->activateWindow();
        [[maybe_unused]] const bool ativa = QTest::qWaitForWindowActive(lista.get());
    }
    // As the main window opens a screen: maximized in a frame of its own, in front,
    // with the focus.
    void AbreNaArea(QWidget* tela) {
        QMdiSubWindow* janela = area->addSubWindow(tela);
        janela->showMaximized();
        area->setActiveSubWindow(janela);
        janela->raise();
        if (QWidget* foco = tela->focusWidget())
            foco->setFocus(Qt::ActiveWindowFocusReason);
    }
    ~TTelas() {
        for (const auto& f : formularios)
            delete f.data();
        lista.reset();
        area.reset();
        DMRelatorios().DefineMotor(nullptr);
    }

    // Types over a field and leaves it with Tab.
    static void Digita(QWidget* campo, const QString& texto) {
        campo->setFocus();
        if (auto* combo = qobject_cast<TComboDeBusca*>(campo))
            combo->DefineTexto(QString());
        else if (auto* e = qobject_cast<QLineEdit*>(campo))
            e->selectAll();
        QTest::keyClicks(campo, texto);
        QWidget* popup = QApplication::activePopupWidget();
        QTest::keyClick(popup ? popup : campo, Qt::Key_Tab);
    }
    // The period, then Tab out of it: the list loads.
    void Periodo(const QString& de, const QString& ate, const QString& tipo = {}) {
        Digita(lista->mTipoDoc, tipo);
        Digita(lista->mDataInicial, de);
        Digita(lista->mDataFinal, ate);
    }
    // Ticks the row with Space, as the keyboard does.
    void Marca(int linha) {
        lista->ListView1->setFocus();
        lista->ListView1->setCurrentItem(lista->ListView1->topLevelItem(linha));
        QTest::keyClick(lista->ListView1->viewport(), Qt::Key_Space);
    }
    // Messages shown so far, without the runner's "prepare the printer" notice.
    QStringList Mensagens() {
        QStringList m = porta.Retira();
        m.removeIf([](const QString& t) { return t.contains(QLatin1String("Prepare a impressora")); });
        return m;
    }
    // The field with the focus (a lookup or a date, not its inner line).
    static QString CampoComFoco() {
        QWidget* w = QApplication::focusWidget();
        while (w && (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_"))))
            w = w->parentWidget();
        return w ? w->objectName() : QString();
    }
    // Types at full speed, as a user who knows the form: for each "field=text" the
    // focus must be on that field; the text goes in and Enter moves on.
    static void DigitaEmSequencia(const QStringList& teclas) {
        for (const QString& passo : teclas) {
            const QString campo = passo.section(QLatin1Char('='), 0, 0);
            const QString texto = passo.section(QLatin1Char('='), 1);
            QCOMPARE(CampoComFoco(), campo);
            QTest::keyClicks(QApplication::focusWidget(), texto);
            QWidget* popup = QApplication::activePopupWidget();
            QTest::keyClick(popup ? popup : QApplication::focusWidget(), Qt::Key_Return);
        }
    }
    TBaixaDeContasLcto* Formulario() {
        QCoreApplication::processEvents();
        return formularios.isEmpty() ? nullptr : formularios.last().data();
    }
};

} // namespace

class TstTelasDeBaixa : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // Payables: the list, two ticked bills, a late one paid in full with interest and
    // a cheque, the next one paid in part with a remainder; the list closes at the end.
    void pagarDoisTitulos() {
        TTelas s(TLado::Pagar);
        s.t.Titulo(TLado::Pagar, 1, "100", kHoje.addDays(-10), "1,50");
        s.t.Titulo(TLado::Pagar, 2, "200", kHoje.addDays(5), "0", "DUP", 2);
        s.t.Titulo(TLado::Pagar, 3, "300", kHoje.addDays(60));
        s.Periodo("01052024", "31052024");
        QTreeWidget* l = s.lista->ListView1;
        QCOMPARE(l->topLevelItemCount(), 2);
        QCOMPARE(l->topLevelItem(0)->text(0), QStringLiteral("ALFA"));
        QCOMPARE(l->topLevelItem(0)->text(1), QStringLiteral("100,00"));
        QCOMPARE(l->topLevelItem(0)->text(4), QStringLiteral("05/05/24"));
        QCOMPARE(l->topLevelItem(0)->text(5), QStringLiteral("10"));
        QCOMPARE(l->topLevelItem(0)->text(6), QStringLiteral("115,00"));
        QCOMPARE(s.lista->mMarcados->text(), QStringLiteral("Marcados - 0   Valor - 0,00"));

        // Sorting by the amount, largest first, then back to the due date.
        l->sortByColumn(1, Qt::DescendingOrder);
        QCOMPARE(l->topLevelItem(0)->text(1), QStringLiteral("200,00"));
        l->sortByColumn(4, Qt::AscendingOrder);
        QCOMPARE(l->topLevelItem(0)->text(1), QStringLiteral("100,00"));

        s.Marca(0);
        s.Marca(1);
        QCOMPARE(l->topLevelItem(0)->checkState(0), Qt::Checked);
        QVERIFY(l->topLevelItem(0)->font(2).bold());
        QCOMPARE(l->topLevelItem(0)->background(3).color(), QColor(247, 222, 156));
        QCOMPARE(s.lista->mMarcados->text(), QStringLiteral("Marcados - 2   Valor - 300,00"));
        s.Marca(1);
        QVERIFY(!l->topLevelItem(1)->font(0).bold());
        QCOMPARE(s.lista->mMarcados->text(), QStringLiteral("Marcados - 1   Valor - 100,00"));
        s.Marca(1);

        QTest::mouseClick(s.lista->mBotaoOk, Qt::LeftButton);
        TBaixaDeContasLcto* f = s.Formulario();
        QVERIFY(f);
        QCOMPARE(f->mParte->text(), QStringLiteral("ALFA"));
        QCOMPARE(f->mAtraso->text(), QStringLiteral("10"));
        QCOMPARE(f->mValorAPagar->text(), QStringLiteral("R$  115,00"));
        QCOMPARE(f->mCodHistorico->Texto(), QStringLiteral("50"));
        QCOMPARE(f->mNominal->text(), QStringLiteral("Alfa Comercio Ltda"));
        // Leaving the payment date pays the total due.
        TTelas::Digita(f->mData, "15052024");
        QCOMPARE(f->mValorPago->Unidades(), Reais("115").Unidades());
        QCOMPARE(f->mJuros->Unidades(), Reais("15").Unidades());
        // An empty account keeps the focus with its message.
        TTelas::Digita(f->mCodConta, "");
        QCOMPARE(s.Mensagens(), QStringList{"Erro: Campo conta não pode estar vazio"});
        TTelas::Digita(f->mCodConta, "cx");
        QCOMPARE(f->mCodConta->Texto(), QStringLiteral("CX"));
        TTelas::Digita(f->mNumeroDoCheque, "777");
        TTelas::Digita(f->mCodHistorico, "50");
        QCOMPARE(f->mTextHistorico->text(), QStringLiteral("Ch. NF N1 Ch.777"));
        QTest::mouseClick(f->mBotaoOk, Qt::LeftButton);
        QCOMPARE(s.Mensagens(), QStringList{"Titulo Baixado!"});
        QVERIFY(s.porta.perguntas.isEmpty());

        const QVariantMap b1 = s.t.Linha(TLado::Pagar, 1);
        QCOMPARE(b1.value("LIQUIDACAO").toDate(), QDate(2024, 5, 15));
        QCOMPARE(TDinheiro::DeVariant(b1.value("PAGOJUROS")), Reais("15"));
        QCOMPARE(b1.value("PAGOCHEQUE").toString(), QStringLiteral("777"));
        const TResultado e1 =
            s.t.Livro().Consulta("SELECT VALOR, HISTORICO, CONTA FROM MOVT1 ORDER BY IDMOVTO DESC ROWS 1");
        QCOMPARE(TDinheiro::DeVariant(e1.Valor(0, "VALOR")), -Reais("115"));
        QCOMPARE(e1.Valor(0, "HISTORICO").toString(), QStringLiteral("Ch. NF N1 Ch.777"));

        // The second form: a payment of 150,00 on a bill of 200,00 made partial.
        TBaixaDeContasLcto* g = s.Formulario();
        QVERIFY(g && g != f);
        QCOMPARE(g->mParte->text(), QStringLiteral("BETA"));
        TTelas::Digita(g->mData, "15052024");
        TTelas::Digita(g->mCodConta, "BB");
        TTelas::Digita(g->mValorPago, "150");
        QCOMPARE(g->mDescontoRecebido->Unidades(), Reais("50").Unidades());
        s.porta.respostas.enqueue("S");
        s.parcial = [](TBaixaParcial& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Baixa Parcial de Titulo"));
            QCOMPARE(d.mValorALancar->Unidades(), Reais("50").Unidades());
            QCOMPARE(d.mNovoVencimento->date(), kHoje.addDays(5));
            QCOMPARE(d.mObservAnt->text().trimmed(), QStringLiteral("Vlr.Orig.200,00 Pg.Parcial"));
            TTelas::Digita(d.mNovaObservacao, "resto em junho");
            d.accept();
        };
        QTest::mouseClick(g->mBotaoOk, Qt::LeftButton);
        QCOMPARE(s.porta.perguntas, QStringList{"Valor Pago Menor que Total a Pagar. É uma Baixa Parcial ?"});
        QCOMPARE(s.Mensagens(), QStringList{"Titulo Baixado!"});
        const QVariantMap b2 = s.t.Linha(TLado::Pagar, 2);
        QCOMPARE(TDinheiro::DeVariant(b2.value("VALORDOC")), Reais("150"));
        const QVariantMap resto = s.t.Linha(TLado::Pagar, 4);
        QCOMPARE(TDinheiro::DeVariant(resto.value("VALORDOC")), Reais("50"));
        QCOMPARE(resto.value("OBSERVACAO").toString(), QStringLiteral("resto em junho"));
        QVERIFY(resto.value("LIQUIDACAO").isNull());
        QCOMPARE(s.t.f.Saldo("BB"), -Reais("150"));
        QCOMPARE(s.t.f.Saldo("CX"), -Reais("115"));

        // After the last form the list closes.
        QCoreApplication::processEvents();
        QTRY_VERIFY(!s.lista->isVisible());
    }

    // Receivables: the first form starts with history 60, the second with the account,
    // history and dates of the first; "Não Baixar Título" posts the entry only; a
    // refusal writes nothing; the receipt prints through its template.
    void receberComValoresLembrados() {
        TTelas s(TLado::Receber);
        s.t.Titulo(TLado::Receber, 1, "100", QDate(2024, 5, 8), "45");
        s.t.Titulo(TLado::Receber, 2, "80", QDate(2024, 5, 10), "0", "NF", 2);
        s.Periodo("01052024", "31052024", "nf");
        QTreeWidget* l = s.lista->ListView1;
        QCOMPARE(l->topLevelItemCount(), 2);
        QCOMPARE(l->topLevelItem(0)->text(0), QStringLiteral("c0001"));
        QCOMPARE(l->topLevelItem(0)->text(1), QStringLiteral("ALFA COMERCIO LTDA"));
        QCOMPARE(l->topLevelItem(0)->text(8), QStringLiteral("1"));
        s.Marca(0);
        s.Marca(1);
        QTest::mouseClick(s.lista->mBotaoOk, Qt::LeftButton);
        TBaixaDeContasLcto* f = s.Formulario();
        QVERIFY(f);
        QCOMPARE(f->mCodHistorico->Texto(), QStringLiteral("60"));
        QCOMPARE(f->mNominal->text(), QStringLiteral("C0001 Alfa Comercio Ltda"));
        // Ten days late with bank collection: 1,50 a day.
        f->mCobrancaBancaria->setFocus();
        QTest::keyClick(f->mCobrancaBancaria, Qt::Key_Space);
        TTelas::Digita(f->mData, "18052024");
        QCOMPARE(f->mValor->Unidades(), Reais("115").Unidades());
        TTelas::Digita(f->mCodConta, "CX");
        TTelas::Digita(f->mCodHistorico, "60");
        QCOMPARE(f->mTextHistorico->text(), QStringLiteral("Receb. NF N1 18/05/2024"));
        // Refused: a type that is a group. Nothing is written, OK works again.
        TTelas::Digita(f->mTipoLancamento, "02");
        s.Mensagens();
        QTest::mouseClick(f->mBotaoOk, Qt::LeftButton);
        QCOMPARE(s.Mensagens(),
                 QStringList{"Erro: Tipo inválido. Lançamentos não podem ser efetuados nos grupos de tipos!"});
        QCOMPARE(s.t.f.Contagem("SELECT COUNT(*) FROM MOVT1"), 0);
        QVERIFY(f->mBotaoOk->isEnabled());
        TTelas::Digita(f->mTipoLancamento, "0101");
        f->mImprimeCheque->setChecked(true);
        QTest::mouseClick(f->mBotaoOk, Qt::LeftButton);
        QCOMPARE(s.Mensagens(), QStringList{"Titulo Baixado!"});
        QCOMPARE(s.motor.impressos, QStringList{"Cheques e Recibos - Recibo Normal"});
        QCOMPARE(TDinheiro::DeVariant(s.t.Linha(TLado::Receber, 1).value("VALORPAGO")), Reais("115"));
        QCOMPARE(s.t.f.Saldo("CX"), Reais("115"));

        // The second form remembers account, history, dates and the collection flag.
        TBaixaDeContasLcto* g = s.Formulario();
        QVERIFY(g && g != f);
        QCOMPARE(g->mCodConta->Texto(), QStringLiteral("CX"));
        QCOMPARE(g->mCodHistorico->Texto(), QStringLiteral("60"));
        QCOMPARE(g->mData->date(), QDate(2024, 5, 18));
        QVERIFY(g->mCobrancaBancaria->isChecked());
        g->mNaoBaixaTitulo->setChecked(true);
        TTelas::Digita(g->mValor, "30");
        s.porta.respostas.enqueue("S");
        QTest::mouseClick(g->mBotaoOk, Qt::LeftButton);
        QCOMPARE(s.Mensagens(), QStringList{"O Titulo Não Foi Baixado!"});
        QCOMPARE(s.porta.perguntas, QStringList{"Continua no titulo?"});
        QVERIFY(s.t.Linha(TLado::Receber, 2).value("LIQUIDACAO").isNull());
        QCOMPARE(s.t.f.Saldo("CX"), Reais("145"));
    }

    // The form opened from the list takes the keys at its first field, the payment
    // date; typed at full speed, one field after the other with Enter, every text lands
    // in its field in the form's order down to OK, and the partial dialog goes the same
    // way. The stored rows are what was typed.
    void digitacaoCorrida_data() {
        QTest::addColumn<int>("lado");
        QTest::addColumn<QStringList>("teclas");
        QTest::addColumn<QString>("parcial"); // answer to the partial question
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QString>("valor"); // the entry, with its sign
        QTest::addColumn<QString>("historico");
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QDate>("liberacao");
        QTest::addColumn<QString>("valorDoTitulo"); // VALORDOC after the settlement
        QTest::addColumn<QString>("observacaoDoTitulo");
        QTest::addColumn<QString>("impresso");

        // 100,00 due ten days ago at 1,50 a day: 115,00 due; 80,00 paid, the rest a
        // new bill typed in the dialog.
        QTest::newRow("pagar, parcial")
            << int(TLado::Pagar)
            << QStringList{"mData=15052024",        "mCodConta=bb",
                           "mNumeroDoCheque=321",   "mCodHistorico=50",
                           "mTextHistorico=",       "mNominal=",
                           "mValorPago=80",         "mDescontoRecebido=",
                           "mTipoLancamento=0202",  "mDivide=",
                           "mObservacao=pago em parte", "mOberservacaoDoTitulo=falta o resto",
                           "mImprimeCheque= ",      "mModeloDoCheque=",
                           "mImprimeCopiaDeCheque=", "mModeloDaCopiaDeCheque=",
                           "mImprimeEndossoDoCheque=", "mModeloEndossoDoCheque=",
                           "mVisualiza=",           "mBotaoOk="}
            << "S" << "BB" << "-80" << "Ch. NF N1 Ch.321" << "02.02" << QDate(2024, 5, 15) << "80"
            << "Vlr.Orig.100,00 Pg.Parcial" << "Cheques Itau - Normal";
        // 200,00 due in five days; 150,00 received into the cash, released two days
        // later; not partial: the bill is settled for what came in.
        QTest::newRow("receber, menor e nao parcial")
            << int(TLado::Receber)
            << QStringList{"mData=15052024",       "mValor=150",
                           "mCobrancaBancaria=",   "mLiberacao=17052024",
                           "mCodConta=cx",         "mNumeroDoCheque=",
                           "mCodHistorico=60",     "mTextHistorico=",
                           "mNominal=",            "mTipoLancamento=0101",
                           "mDivide=",             "mObservacao=deposito",
                           "mValorPago=",          "mJuros=",
                           "mDescontoRecebido=",   "mNaoBaixaTitulo=",
                           "mOberservacaoDoTitulo=quitado", "mImprimeCheque= ",
                           "mModeloDoCheque=",     "mVisualiza=",
                           "mBotaoOk="}
            << "N" << "CX" << "150" << "Receb. NF N1" << "01.01" << QDate(2024, 5, 17) << "200" << "quitado"
            << "Cheques e Recibos - Recibo Normal";
        // The same with "Cobrança Bancária" ticked after the amount was typed: the
        // amount stays, the history takes the payment date.
        QTest::newRow("receber, cobranca depois do valor")
            << int(TLado::Receber)
            << QStringList{"mData=15052024",       "mValor=150",
                           "mCobrancaBancaria= ",  "mLiberacao=17052024",
                           "mCodConta=cx",         "mNumeroDoCheque=",
                           "mCodHistorico=60",     "mTextHistorico=",
                           "mNominal=",            "mTipoLancamento=0101",
                           "mDivide=",             "mObservacao=deposito",
                           "mValorPago=",          "mJuros=",
                           "mDescontoRecebido=",   "mNaoBaixaTitulo=",
                           "mOberservacaoDoTitulo=quitado", "mImprimeCheque= ",
                           "mModeloDoCheque=",     "mVisualiza=",
                           "mBotaoOk="}
            << "N" << "CX" << "150" << "Receb. NF N1 15/05/2024" << "01.01" << QDate(2024, 5, 17) << "200"
            << "quitado" << "Cheques e Recibos - Recibo Normal";
    }
    void digitacaoCorrida() {
        QFETCH(int, lado);
        QFETCH(QStringList, teclas);
        QFETCH(QString, parcial);
        QFETCH(QString, conta);
        QFETCH(QString, valor);
        QFETCH(QString, historico);
        QFETCH(QString, tipo);
        QFETCH(QDate, liberacao);
        QFETCH(QString, valorDoTitulo);
        QFETCH(QString, observacaoDoTitulo);
        QFETCH(QString, impresso);
        const TLado l = TLado(lado);
        const auto reais = [](const QString& texto) { return Reais(texto.toLatin1().constData()); };
        TTelas s(l, true, {parcial});
        if (l == TLado::Pagar)
            s.t.Titulo(l, 1, "100", kHoje.addDays(-10), "1,50");
        else
            s.t.Titulo(l, 1, "200", kHoje.addDays(5));
        s.Periodo("01052024", "31052024");
        s.Marca(0);
        QTest::mouseClick(s.lista->mBotaoOk, Qt::LeftButton);
        TBaixaDeContasLcto* f = s.Formulario();
        QVERIFY(f);
        QTRY_COMPARE(TTelas::CampoComFoco(), QStringLiteral("mData"));
        s.parcial = [](TBaixaParcial& d) {
            // Shown as exec shows it; the dialog opens from inside the form's key
            // event, where the test platform does not move the active window itself.
            d.show();
            QApplication::setActiveWindow(&d);
            QVERIFY(QTest::qWaitForWindowActive(&d));
            QCOMPARE(d.mValorALancar->Unidades(), Reais("35").Unidades());
            TTelas::DigitaEmSequencia({"mNovoVencimento=30062024", "mValorALancar=", "mNovaMoraDiaria=",
                                       "mObservAnt=", "mNovaObservacao=resto em junho", "mBotaoOk="});
        };
        TTelas::DigitaEmSequencia(teclas);
        QCOMPARE(s.Mensagens(), QStringList{"Titulo Baixado!"});
        QCOMPARE(s.motor.impressos, QStringList{impresso});

        const QVariantMap titulo = s.t.Linha(l, 1);
        QCOMPARE(titulo.value("LIQUIDACAO").toDate(), QDate(2024, 5, 15));
        QCOMPARE(TDinheiro::DeVariant(titulo.value("VALORDOC")), reais(valorDoTitulo));
        QCOMPARE(TDinheiro::DeVariant(titulo.value("VALORPAGO")), reais(valor).Abs());
        QCOMPARE(titulo.value("OBSERVACAO").toString().trimmed(), observacaoDoTitulo);
        const QVariantMap resto = s.t.Linha(l, 2);
        if (parcial == QLatin1String("S")) {
            QCOMPARE(TDinheiro::DeVariant(resto.value("VALORDOC")), Reais("35"));
            QCOMPARE(resto.value("VENCIMENTO").toDate(), QDate(2024, 6, 30));
            QCOMPARE(resto.value("OBSERVACAO").toString(), QStringLiteral("resto em junho"));
            QVERIFY(resto.value("LIQUIDACAO").isNull());
        } else {
            QVERIFY(resto.isEmpty());
        }

        const TResultado e = s.t.Livro().Consulta(
            "SELECT IDMOVTO, CONTA, VALOR, HISTORICO, TIPOLANC, LIBERACAO, OBSERVACAO FROM MOVT1");
        QCOMPARE(e.linhas.size(), 1);
        QCOMPARE(e.Valor(0, "CONTA").toString().trimmed(), conta);
        QCOMPARE(TDinheiro::DeVariant(e.Valor(0, "VALOR")), reais(valor));
        QCOMPARE(e.Valor(0, "HISTORICO").toString(), historico);
        QCOMPARE(e.Valor(0, "TIPOLANC").toString(), tipo);
        QCOMPARE(e.Valor(0, "LIBERACAO").toDate(), liberacao);
        const TResultado partes = s.t.Livro().Consulta("SELECT TIPOLANC, VALOR FROM MOVT2 WHERE IDMOVTO = ?",
                                                       {e.Valor(0, "IDMOVTO")});
        QCOMPARE(partes.linhas.size(), 1);
        QCOMPARE(partes.Valor(0, "TIPOLANC").toString(), tipo);
        QCOMPARE(TDinheiro::DeVariant(partes.Valor(0, "VALOR")), reais(valor));
        QCOMPARE(s.t.f.Saldo(conta), reais(valor));
    }

    // Ok pressed right after the account, the proposed history never visited: the
    // entry still gets the history the field composes, never an empty one.
    void okSemPassarPeloHistorico() {
        TTelas s(TLado::Pagar, true);
        s.t.Titulo(TLado::Pagar, 1, "100", kHoje.addDays(-10), "1,50");
        s.Periodo("01052024", "31052024");
        s.Marca(0);
        QTest::mouseClick(s.lista->mBotaoOk, Qt::LeftButton);
        TBaixaDeContasLcto* f = s.Formulario();
        QVERIFY(f);
        QTRY_COMPARE(TTelas::CampoComFoco(), QStringLiteral("mData"));
        TTelas::DigitaEmSequencia({"mData=15052024", "mCodConta=cx"});
        QVERIFY(f->mTextHistorico->text().trimmed().isEmpty());
        QTest::mouseClick(f->mBotaoOk, Qt::LeftButton);
        QCOMPARE(s.Mensagens(), QStringList{"Titulo Baixado!"});
        const TResultado e = s.t.Livro().Consulta("SELECT HISTORICO FROM MOVT1");
        QCOMPARE(e.linhas.size(), 1);
        QCOMPARE(e.Valor(0, "HISTORICO").toString(), QStringLiteral("Ch. NF N1"));
    }

    // In the main window's area the list and the form it opens are both maximized
    // screens: the form comes to the front with the keys at its payment date and keeps
    // them, the two frames not taking the front from each other.
    void formularioNaAreaDeTelas() {
        TTelas s(TLado::Pagar, true, {}, true);
        s.t.Titulo(TLado::Pagar, 1, "100", kHoje.addDays(-10), "1,50");
        s.Periodo("01052024", "31052024");
        s.Marca(0);
        QTest::mouseClick(s.lista->mBotaoOk, Qt::LeftButton);
        TBaixaDeContasLcto* f = s.Formulario();
        QVERIFY(f);
        QTRY_VERIFY(s.area->activeSubWindow() && s.area->activeSubWindow()->widget() == f);
        QTRY_COMPARE(TTelas::CampoComFoco(), QStringLiteral("mData"));
        int mudancas = 0;
        const QMetaObject::Connection c =
            connect(qApp, &QApplication::focusChanged, this, [&mudancas] { ++mudancas; });
        QTest::qWait(400);
        disconnect(c);
        QCOMPARE(mudancas, 0);
        QCOMPARE(s.area->activeSubWindow()->widget(), f);
        QVERIFY(s.area->activeSubWindow()->isMaximized());
        TTelas::DigitaEmSequencia({"mData=15052024", "mCodConta=bb", "mNumeroDoCheque=9"});
    }

    // Without the companion database: the offer to create it refused, the screen
    // closes with the message.
    void semBancoDeContas() {
        TTelas s(TLado::Pagar, false, {"N"});
        QCOMPARE(s.porta.perguntas.size(), 1);
        QVERIFY(s.porta.perguntas.first().startsWith("Atenção: o banco de dados do contas a pagar não existe em "));
        QCOMPARE(s.Mensagens(), QStringList{"Nao Consegui Abrir os Arquivos"});
        QTRY_VERIFY(!s.lista->isVisible());
    }
};

QTEST_MAIN(TstTelasDeBaixa)
#include "tst_telasdebaixa.moc"

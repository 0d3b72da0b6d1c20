// The company screens in the main window, against a real installation with companies
// 001 (PADARIA DO BAIRRO E CIA) and 002 (MERCEARIA SAO JOSE): the choice opened when
// the window is first shown, chosen by code or by name, "&Cancela" with the code
// field empty; the register's columns and code check; the complementary data saved.

#include "EmpresaDeTeste.h"
#include "InteracaoRoteirizada.h"

#include "app/RegrasDaTelaPrincipal.h"
#include "app/screens/FormPrincipal2.h"
#include "app/screens/MenuPrincipal.h"
#include "common/Rotinas.h"
#include "company/ClssCadEmpresa.h"
#include "company/DMDaEmpresa.h"
#include "company/screens/CadastroEmpresas2.h"
#include "db/TabelaEditada.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"
#include "sessao/EstadoDaMaquina.h"
#include "sessao/SessaoAtual.h"
#include "system/DMPrincipal.h"
#include "app/EscolhaDeEmpresa.h"
#include "system/Empresas.h"
#include "system/screens/CadastroEmpresas.h"
#include "app/screens/EscolheEmpresa.h"
#include "app/screens/RegistraTelasBasicas.h"
#include "system/screens/RegistraTelasDeEmpresas.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

class TstEscolhaEmpresa : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    QString mDiretorioInicial;
    std::unique_ptr<TMenuPrincipal> mJanela;

    static QString NoCabecalho(const QString& nome) { return NomeProprio(nome) + QStringLiteral("  \u2022"); }

    // The choice screen open in the main window, once it has been shown.
    TEscolheEmpresa* Escolha() {
        TEscolheEmpresa* tela = nullptr;
        [&] { QTRY_VERIFY((tela = mJanela->findChild<TEscolheEmpresa*>()) && tela->Escolha().Empresas()); }();
        return tela;
    }
    static void Digita(QComboBox* campo, const QString& texto) {
        campo->lineEdit()->clear();
        QTest::keyClicks(campo->lineEdit(), texto);
    }
    QString CampoDoRegistro(const QString& coluna) {
        const TResultado r =
            DMDaEmpresa().Banco.Consulta(QStringLiteral("SELECT %1 FROM CADEMP").arg(coluna));
        return r.Valor(0, coluna).toString();
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        TEstadoDaMaquina::Configuracoes()->clear();
        mDiretorioInicial = QDir::currentPath();
        EmpresaDeTeste::CriaSistemaComEmpresas(mDir.path());
        TInteracaoRoteirizada porta;
        DMPrincipal().LeLinhaDeComando({mDir.path()}, QDir::currentPath());
        DMPrincipal().ConectaSistema();
        SessaoAtual().Inicializa();
        SessaoAtual().NomeDoUsuario = QStringLiteral("ANA       ");
        ConfiguracaoDoUsuario().Inicializa();
        RegistraTelasBasicas();
        RegistraTelasDeEmpresas();
        TMenuPrincipal::GanchoDoLogin = nullptr;
        TMenuPrincipal::GanchoDaVerificacaoDeAtualizacao = nullptr;
    }
    void cleanupTestCase() {
        mJanela.reset();
        DMDaEmpresa().DesconectaBD();
        EmpresaAtual().LimpaEmpresa();
        QDir::setCurrent(mDiretorioInicial);
    }

    // The first show of the main window opens the choice (menu detached), standing on
    // the stored last code; a code typed shows its name; "&Ok" opens that company and
    // the header, the home screen and the menu follow.
    void escolhePeloCodigo() {
        TInteracaoRoteirizada porta;
        mJanela = std::make_unique<TMenuPrincipal>();
        mJanela->show();
        QPointer<TEscolheEmpresa> tela = Escolha();
        QVERIFY(tela);
        QVERIFY(!mJanela->menuBar()->isVisible());
        QCOMPARE(tela->mCodigoDaEmpresa->currentText(), QStringLiteral("001"));
        QCOMPARE(tela->mNomeDaEmpresa->currentText(), QStringLiteral("PADARIA DO BAIRRO E CIA"));

        Digita(tela->mCodigoDaEmpresa, QStringLiteral("002"));
        QCOMPARE(tela->mCodigoDaEmpresa->currentText(), QStringLiteral("002"));
        QCOMPARE(tela->mNomeDaEmpresa->currentText(), QStringLiteral("MERCEARIA SAO JOSE"));
        QTest::mouseClick(tela->mBotaoOk, Qt::LeftButton);
        QTRY_VERIFY(tela.isNull());

        QCOMPARE(porta.mensagens, QStringList{});
        QCOMPARE(EmpresaAtual().Codigo, QStringLiteral("002"));
        QVERIFY(DMDaEmpresa().Banco.Conectado());
        QCOMPARE(mJanela->mTelaPrincipalNomeDaEmpresa->text(),
                 NoCabecalho(QStringLiteral("MERCEARIA SAO JOSE")));
        QVERIFY(mJanela->menuBar()->isVisible());
        TFormPrincipal2* principal = TFormPrincipal2::Instancia();
        QVERIFY(principal);
        QCOMPARE(principal->mNomeEmpresa->text(), NomeDaEmpresaNaTela(QStringLiteral("MERCEARIA SAO JOSE")));
        QCOMPARE(Empresas::UltimaEmpresa(), QStringLiteral("002"));
    }

    // With the code field empty, a name typed fills the code; "&Ok" takes that company.
    void escolhePeloNome() {
        TInteracaoRoteirizada porta;
        mJanela->AbreEscolhaDaEmpresa();
        QPointer<TEscolheEmpresa> tela = Escolha();
        QCOMPARE(tela->mCodigoDaEmpresa->currentText(), QStringLiteral("002"));
        tela->mCodigoDaEmpresa->lineEdit()->clear();
        Digita(tela->mNomeDaEmpresa, QStringLiteral("PADA"));
        QCOMPARE(tela->mCodigoDaEmpresa->currentText(), QStringLiteral("001"));
        QTest::mouseClick(tela->mBotaoOk, Qt::LeftButton);
        QTRY_VERIFY(tela.isNull());
        QCOMPARE(EmpresaAtual().Codigo, QStringLiteral("001"));
        QCOMPARE(mJanela->mTelaPrincipalNomeDaEmpresa->text(),
                 NoCabecalho(QStringLiteral("PADARIA DO BAIRRO E CIA")));
        QCOMPARE(porta.mensagens, QStringList{});
    }

    // The register shows the code and the name; a code breaking the rules is refused as
    // soon as it is typed.
    void cadastro() {
        TInteracaoRoteirizada porta;
        mJanela->ExecutaItem(IdDoMenu::EmpresaCadastra);
        TCadastroEmpresas* tela = nullptr;
        QTRY_VERIFY((tela = mJanela->findChild<TCadastroEmpresas*>()) && tela->Tabela());
        TTabelaEditada& t = *tela->Tabela();
        QStringList visiveis;
        for (int c = 0; c < t.columnCount(); ++c)
            if (!tela->mGrade->isColumnHidden(c))
                visiveis << t.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(visiveis.size(), 2);
        QCOMPARE(tela->mGrade->horizontalHeader()->logicalIndex(0), t.Coluna(QStringLiteral("CODIGO")));
        QCOMPARE(t.headerData(t.Coluna(QStringLiteral("CODIGO")), Qt::Horizontal).toString(),
                 QStringLiteral("Codigo"));
        QCOMPARE(t.headerData(t.Coluna(QStringLiteral("NOME")), Qt::Horizontal).toString(),
                 QStringLiteral("Razao Social"));

        const QModelIndex codigo = t.index(t.Localiza(QStringLiteral("CODIGO"), QStringLiteral("002")),
                                           t.Coluna(QStringLiteral("CODIGO")));
        auto* delegado = tela->mGrade->itemDelegateForColumn(codigo.column());
        QLineEdit editor;
        for (const QString& texto : {QStringLiteral("a.1"), QStringLiteral("001")}) {
            editor.setText(texto);
            delegado->setModelData(&editor, &t, codigo);
        }
        // Refusals are shown once the cell editor has closed, not from inside its commit.
        QTRY_COMPARE(porta.mensagens,
                     (QStringList{Empresas::MensagemCodigoComSimbolos, Empresas::MensagemCodigoRepetido}));
        QCOMPARE(t.Valor(codigo.row(), QStringLiteral("CODIGO")).toString(), QStringLiteral("002"));
        QCOMPARE(t.Estado(codigo.row()), TEstadoDaLinha::Normal);
        // Company 002 was chosen above, so its ledger file exists under the code 002: the
        // code cannot change while that file keeps the old name.
        editor.setText(QStringLiteral("b01"));
        delegado->setModelData(&editor, &t, codigo);
        QTRY_COMPARE(porta.mensagens.size(), 3);
        QCOMPARE(porta.mensagens.last(),
                 QStringLiteral("Erro: a empresa 002 já tem lançamentos gravados no arquivo dela; "
                                "o código não pode ser alterado."));
        QCOMPARE(t.Valor(codigo.row(), QStringLiteral("CODIGO")).toString(), QStringLiteral("002"));
        t.Cancela(codigo.row());
        tela->Fecha();
    }

    // The complementary data of the company open: changed in the card and saved into
    // its ledger database; the qualification keeps its number.
    void dadosComplementares() {
        TInteracaoRoteirizada porta;
        QCOMPARE(EmpresaAtual().Codigo, QStringLiteral("001"));
        mJanela->ExecutaItem(IdDoMenu::EmpresaDadosComplementares);
        QPointer<TCadastroEmpresas2> tela;
        QTRY_VERIFY((tela = mJanela->findChild<TCadastroEmpresas2*>()) &&
                    static_cast<QLineEdit*>(tela->Editor(QStringLiteral("CPF_CNPJ")))->text() ==
                        QStringLiteral("12.345.678/0001-95"));
        auto* qualificacao = static_cast<QComboBox*>(tela->Editor(QStringLiteral("TITULARQUALIFICACAO")));
        qualificacao->setCurrentText(QStringLiteral("205 Administrador"));
        static_cast<QLineEdit*>(tela->Editor(QStringLiteral("CONTATO")))->setText(QStringLiteral("JOSE"));
        QTest::mouseClick(tela->mBotaoGravar, Qt::LeftButton);
        QCOMPARE(porta.mensagens, QStringList{});
        QCOMPARE(CampoDoRegistro(QStringLiteral("TITULARQUALIFICACAO")), QStringLiteral("205"));
        QCOMPARE(CampoDoRegistro(QStringLiteral("CONTATO")), QStringLiteral("JOSE"));
        QCOMPARE(CampoDoRegistro(QStringLiteral("CPF_CNPJ")), QStringLiteral("12.345.678/0001-95"));
        tela->Fecha();
        QTRY_VERIFY(tela.isNull());

        mJanela->ExecutaItem(IdDoMenu::EmpresaDadosComplementares);
        QTRY_VERIFY(
            (tela = mJanela->findChild<TCadastroEmpresas2*>()) &&
            static_cast<QComboBox*>(tela->Editor(QStringLiteral("TITULARQUALIFICACAO")))->currentText() ==
                QStringLiteral("205 Administrador"));
        tela->Fecha();
    }

    // "&Cancela" with the code field empty leaves no company chosen.
    // Enter alone chooses: a known code confirms at once, an unknown one moves on to the
    // name, and Enter on a name takes the company it shows.
    void enterEscolhe_data() {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("escolhida");
        QTest::newRow("codigo conhecido") << QStringLiteral("002") << QString() << QStringLiteral("002");
        QTest::newRow("volta a outro codigo") << QStringLiteral("001") << QString() << QStringLiteral("001");
        QTest::newRow("codigo desconhecido, depois o nome") << QStringLiteral("9") << QStringLiteral("MERC")
                                                            << QStringLiteral("002");
        QTest::newRow("codigo vazio, depois o nome") << QString() << QStringLiteral("pada")
                                                     << QStringLiteral("001");
    }
    void enterEscolhe() {
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        QFETCH(QString, escolhida);
        TInteracaoRoteirizada porta;
        mJanela->AbreEscolhaDaEmpresa();
        QPointer<TEscolheEmpresa> tela = Escolha();
        tela->mCodigoDaEmpresa->setFocus();
        Digita(tela->mCodigoDaEmpresa, codigo);
        QTest::keyClick(tela->mCodigoDaEmpresa, Qt::Key_Return);
        if (!nome.isEmpty()) {
            QVERIFY(!tela.isNull());
            QVERIFY(tela->mNomeDaEmpresa->hasFocus() || tela->mNomeDaEmpresa->isAncestorOf(QApplication::focusWidget()));
            Digita(tela->mNomeDaEmpresa, nome);
            QTest::keyClick(tela->mNomeDaEmpresa, Qt::Key_Return);
        }
        QTRY_VERIFY(tela.isNull());
        QCOMPARE(EmpresaAtual().Codigo, escolhida);
        QVERIFY(DMDaEmpresa().Banco.Conectado());
        QCOMPARE(porta.mensagens, QStringList{});
    }

    void cancelaSemCodigo() {
        TInteracaoRoteirizada porta;
        mJanela->AbreEscolhaDaEmpresa();
        QPointer<TEscolheEmpresa> tela = Escolha();
        tela->mCodigoDaEmpresa->lineEdit()->clear();
        QTest::mouseClick(tela->mBotaoCancela, Qt::LeftButton);
        QTRY_VERIFY(tela.isNull());
        QCOMPARE(EmpresaAtual().Codigo, TClssCadEmpresa::CodigoSemEmpresa);
        QVERIFY(!DMDaEmpresa().Banco.Conectado());
        QCOMPARE(mJanela->mTelaPrincipalNomeDaEmpresa->text(), NoCabecalho(TClssCadEmpresa::NomeSemEmpresa));
        QCOMPARE(TFormPrincipal2::Instancia()->mNomeEmpresa->text(),
                 NomeDaEmpresaNaTela(TClssCadEmpresa::NomeSemEmpresa));
        QCOMPARE(porta.mensagens, QStringList{});
    }
};

QTEST_MAIN(TstEscolhaEmpresa)
#include "tst_escolhaempresa.moc"

// Reports module: parameter record, variables, named datasets and the running of
// document templates through the engine interface.

#include "sessao/SessaoAtual.h"
#include "common/Erro.h"
#include "reports/DMRelatorios.h"

#include "InteracaoRoteirizada.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Engine double: records every call in order.
class TMotorGravador : public TMotorDeRelatorios {
public:
    // One entry per engine call, in call order, so a single list comparison checks which calls
    // were made, on which report type and in what sequence.
    QStringList chamadas;
    // Copied while Visualiza or Imprime is running, so a test sees the values the module held at
    // the moment of output. It stays empty when neither is called.
    QMap<QString, QString> variaveisNaImpressao;

    // Whatever is not Matricial is written as "grafico"; the expected call lists in the data
    // tables depend on these two words.
    static QString Nome(TTipoDeRelatorio r) {
        return r == TTipoDeRelatorio::Matricial ? QStringLiteral("matricial") : QStringLiteral("grafico");
    }
    void CarregaModelo(TTipoDeRelatorio r, const QString& arquivo) override {
        // dirName() yields the last component of any path, file or not: ".../Relatorios/Contas -
        // Normal.REL" is recorded as "Contas - Normal.REL". That keeps the random temporary
        // directory out of the expected strings.
        chamadas << QStringLiteral("carrega %1 %2").arg(Nome(r), QDir(arquivo).dirName());
    }
    void Visualiza(TTipoDeRelatorio r, const TDMRelatorios& modulo) override {
        chamadas << QStringLiteral("visualiza ") + Nome(r);
        variaveisNaImpressao = modulo.Variaveis();
    }
    void Imprime(TTipoDeRelatorio r, const TDMRelatorios& modulo) override {
        chamadas << QStringLiteral("imprime ") + Nome(r);
        variaveisNaImpressao = modulo.Variaveis();
    }
    // Designing takes no copy of the variables, so only the call itself can be checked afterwards.
    void Desenha(TTipoDeRelatorio r, const TDMRelatorios&) override {
        chamadas << QStringLiteral("desenha ") + Nome(r);
    }
};

// Writes a minimal template into the "Relatorios" subdirectory, where the expected path in
// imprimeModelo looks for it. mkpath also succeeds when the directory already exists, so repeated
// calls are fine. A failed QVERIFY returns from this helper only; the caller carries on with its
// next statement.
void CriaModelo(const QString& diretorio, const QString& arquivo) {
    QDir(diretorio).mkpath(QStringLiteral("Relatorios"));
    QFile f(QDir(diretorio).filePath(QStringLiteral("Relatorios/") + arquivo));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("<Relatorio/>");
}

} // namespace

class TstDMRelatorios : public QObject {
    Q_OBJECT

private:
    // Shared by the tests as their data directory and deleted together with this object.
    QTemporaryDir mDiretorio;

private slots:
    void initTestCase();

    void limpaParametrosEsvaziaTodosOsCampos();
    void defineVariavelGuardaTextoSemAvaliar();
    void conjuntosNomeados();
    void retiraFiltros();
    // Qt Test pairs a slot with its table by name: the "_data" slot runs first, then the test runs
    // once per row. Renaming one without the other breaks the pairing.
    void imprimeModelo_data();
    void imprimeModelo();
    void imprimeModeloInexistenteNaoImprime_data();
    void imprimeModeloInexistenteNaoImprime();
    void imprimeModeloSemMotor();
    void desenhaModelo_data();
    void desenhaModelo();
};

// Runs once before the other slots. The names created here are the ones the tests expect to find;
// "Nao Existe", "Contas - Nova.REL" and "Extratos matricial.REL" must stay absent, because their
// cases depend on a missing file.
void TstDMRelatorios::initTestCase() {
    QVERIFY(mDiretorio.isValid());
    CriaModelo(mDiretorio.path(), QStringLiteral("Cheques Itau - Normal.REL"));
    CriaModelo(mDiretorio.path(),
               QStringLiteral("Cheques e Recibos - Recibo Normal Para Impressoras Laser.REL"));
    CriaModelo(mDiretorio.path(), QStringLiteral("Extratos Matricial - 80 Colunas.REL"));
    CriaModelo(mDiretorio.path(), QStringLiteral("Contas - Normal.REL"));
    // Fixes the session's working date, which imprimeModelo and imprimeModeloSemMotor expect back
    // in mDataAtual as 07/03/2024. Change the three together.
    SessaoAtual().DataDeTrabalho = QDate(2024, 3, 7);
}

void TstDMRelatorios::limpaParametrosEsvaziaTodosOsCampos() {
    TDMRelatorios modulo;
    // A reference to the module's own record, filled with non-default values so that a field the
    // cleanup skipped would show up below.
    TmDadosParaRelatorio& d = modulo.DadosParaRelatorio;
    d.Titulo = QStringLiteral("Extratos Normais");
    d.ContasEscolhidas = QStringList{QStringLiteral("001"), QStringLiteral("002")};
    d.ContaInicial = QStringLiteral("001");
    d.ContaFinal = QStringLiteral("999");
    d.DataInicial = QDate(2024, 1, 1);
    d.DataFinal = QDate(2024, 1, 31);
    d.ColunaData = QStringLiteral("CONCILIACA");
    d.TipoLancamento = QStringLiteral("01.");
    d.Departamento = QStringLiteral("ADM");
    d.Historico = QStringLiteral("ALUGUEL");
    d.HistoricoFinal = QStringLiteral("ZZZ");
    d.ParteDoHistorico = d.ExtratoNormal = d.ApenasNaoConciliados = true;
    d.ListaBloqueados = d.OrdemPorData = d.EntradasPrimeiro = d.SoReceitasDespesas = true;
    d.TipoInicial = QStringLiteral("01.01");
    d.TipoFinal = QStringLiteral("02.99");
    d.Ordem = QStringLiteral("Data  Documento");

    TDMRelatorios::LimpaParametros(d);

    // A cleared date is 30 December 1899, day zero of the Delphi date type, not a null QDate. It
    // is a valid date, so isNull() or isValid() cannot tell that the field was cleared.
    const QDate zero(1899, 12, 30);
    QCOMPARE(d.Titulo, QString());
    QVERIFY(d.ContasEscolhidas.isEmpty());
    QCOMPARE(d.ContaInicial, QString());
    QCOMPARE(d.ContaFinal, QString());
    QCOMPARE(d.DataInicial, zero);
    QCOMPARE(d.DataFinal, zero);
    QCOMPARE(d.ColunaData, QString());
    QCOMPARE(d.TipoLancamento, QString());
    QCOMPARE(d.Departamento, QString());
    QCOMPARE(d.Historico, QString());
    QCOMPARE(d.HistoricoFinal, QString());
    QVERIFY(!d.ParteDoHistorico && !d.ExtratoNormal && !d.ApenasNaoConciliados && !d.ListaBloqueados);
    QVERIFY(!d.OrdemPorData && !d.EntradasPrimeiro && !d.SoReceitasDespesas);
    QCOMPARE(d.TipoInicial, QString());
    QCOMPARE(d.TipoFinal, QString());
    QCOMPARE(d.Ordem, QString());
}

void TstDMRelatorios::defineVariavelGuardaTextoSemAvaliar() {
    TDMRelatorios modulo;
    // Quotes, brackets and "1+1" would change or fail if the text were treated as an expression;
    // it has to come back character for character.
    const QString nome = QStringLiteral("PADARIA D'OESTE [LTDA] \"ME\" 1+1");
    modulo.DefineVariavel(QStringLiteral("mNomEmpresa"), nome);
    modulo.DefineVariavel(QStringLiteral("mPaginaInicial"), QStringLiteral("5"));
    QCOMPARE(modulo.Variavel(QStringLiteral("mNomEmpresa")), nome);
    modulo.DefineVariavel(QStringLiteral("mPaginaInicial"), QStringLiteral("7"));
    QCOMPARE(modulo.Variavel(QStringLiteral("mPaginaInicial")), QStringLiteral("7"));
    // Three definitions leave two variables, since the second mPaginaInicial replaced the first.
    QCOMPARE(modulo.Variaveis().size(), 2);
    // An undefined name reads as empty text, the same as a variable defined empty. Telling them
    // apart takes Variaveis().contains().
    QCOMPARE(modulo.Variavel(QStringLiteral("naoDefinida")), QString());
}

void TstDMRelatorios::conjuntosNomeados() {
    TDMRelatorios modulo;
    // The order is part of the check: ConjuntosDeDados().at(0) is expected below to be the first
    // name in this list.
    QCOMPARE(modulo.NomesDosConjuntos(),
             (QStringList{"CDSAuxMovDiarioRelatorios", "CDSAuxMovDiarioRelatorios2",
                          "CDSAuxMovDiarioRelatorios3", "CDSAuxTabelaEmpresas", "CDSAuxRelatoriosPrinc1"}));
    QCOMPARE(modulo.Conjunto(TDMRelatorios::CDSAuxRelatoriosPrinc1).Banco, TBancoDoConjunto::Sistema);
    QCOMPARE(modulo.Conjunto(TDMRelatorios::CDSAuxMovDiarioRelatorios3).Banco, TBancoDoConjunto::Empresa);
    // The rows handed to the engine are the module's own.
    TConjuntoDoRelatorio& movimento = modulo.Conjunto(TDMRelatorios::CDSAuxMovDiarioRelatorios);
    movimento.Dados->AdicionaLinha(QVariantMap{{QStringLiteral("CONTA"), QStringLiteral("001")}});
    QCOMPARE(modulo.ConjuntosDeDados().at(0), movimento.Dados.get());
    QCOMPARE(modulo.ConjuntosDeDados().at(0)->QuantidadeDeLinhas(), 1);
    // An unknown name raises TErro instead of creating a dataset or handing back an empty one.
    QVERIFY_THROWS_EXCEPTION(TErro, modulo.Conjunto(QStringLiteral("CDSInexistente")));
}

void TstDMRelatorios::retiraFiltros() {
    TDMRelatorios modulo;
    TConjuntoDoRelatorio& movimento = modulo.Conjunto(TDMRelatorios::CDSAuxMovDiarioRelatorios);
    TConjuntoDoRelatorio& contas = modulo.Conjunto(TDMRelatorios::CDSAuxMovDiarioRelatorios2);
    TConjuntoDoRelatorio& saldos = modulo.Conjunto(TDMRelatorios::CDSAuxMovDiarioRelatorios3);
    movimento.Dados->AdicionaLinha(QVariantMap{{QStringLiteral("CONTA"), QStringLiteral("001")}});
    movimento.Dados->AdicionaLinha(QVariantMap{{QStringLiteral("CONTA"), QStringLiteral("002")}});
    // With the filter CONTA = 002, row 0 (001) is hidden and row 1 (002) is shown. Both are
    // checked before the removal, so that row 0 reappearing proves something.
    movimento.Filtro = TFiltroDeRegistros{QStringLiteral("CONTA"), QStringLiteral("002")};
    contas.Filtro = TFiltroDeRegistros{QStringLiteral("CONTA"), QStringLiteral("001")};
    // This dataset carries both a filter and a master-detail link to the first one, because
    // RetiraFiltros has to drop both.
    contas.Ligacao = TLigacaoMestreDetalhe{TDMRelatorios::CDSAuxMovDiarioRelatorios, QStringLiteral("CONTA"),
                                           QStringLiteral("CONTA")};
    saldos.Filtro = TFiltroDeRegistros{QStringLiteral("CONTA"), QStringLiteral("001")};
    QVERIFY(!movimento.LinhaVisivel(0));
    QVERIFY(movimento.LinhaVisivel(1));

    modulo.RetiraFiltros();

    QVERIFY(!movimento.Filtro);
    QVERIFY(movimento.LinhaVisivel(0));
    QVERIFY(!contas.Filtro);
    QVERIFY(!contas.Ligacao);
    // Only the first two datasets are touched.
    QVERIFY(saldos.Filtro);
}

void TstDMRelatorios::imprimeModelo_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<bool>("visualizar");
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QStringList>("chamadas");
    QTest::addColumn<QStringList>("mensagens");
    const QString aviso = QStringLiteral("\n Prepare a impressora e acione Ok");
    // The message holds the name padded to 40 characters, then the prompt: "Cheques Itau - Normal"
    // has 21, so 19 blanks follow it.
    QTest::newRow("visualiza") << "Cheques Itau - Normal" << true << "Cheques Itau - Normal.REL"
                               << QStringList{"carrega grafico Cheques Itau - Normal.REL",
                                              "visualiza grafico"}
                               << QStringList{QStringLiteral("Cheques Itau - Normal").leftJustified(40) +
                                              aviso};
    // Surrounding blanks are dropped before both the file name and the message are built, so the
    // results equal those of the previous row.
    QTest::newRow("brancos em volta")
        << "  Cheques Itau - Normal   " << true << "Cheques Itau - Normal.REL"
        << QStringList{"carrega grafico Cheques Itau - Normal.REL", "visualiza grafico"}
        << QStringList{QStringLiteral("Cheques Itau - Normal").leftJustified(40) + aviso};
    // This name has 56 characters. The message keeps the first 40, ending in "Para I", while the
    // file is still looked up by the full name.
    const QString longo = QStringLiteral("Cheques e Recibos - Recibo Normal Para Impressoras Laser");
    QTest::newRow("nome longo cortado na mensagem")
        << longo << true << longo + ".REL"
        << QStringList{"carrega grafico " + longo + ".REL", "visualiza grafico"}
        << QStringList{longo.left(40) + aviso};
    // Without preview no message is shown and the engine receives Imprime in place of Visualiza.
    QTest::newRow("imprime direto") << "Cheques Itau - Normal" << false << "Cheques Itau - Normal.REL"
                                    << QStringList{"carrega grafico Cheques Itau - Normal.REL",
                                                   "imprime grafico"}
                                    << QStringList();
    // A document template runs on the graphic report even with "Matricial" in its name.
    QTest::newRow("sempre no grafico")
        << "Extratos Matricial - 80 Colunas" << false << "Extratos Matricial - 80 Colunas.REL"
        << QStringList{"carrega grafico Extratos Matricial - 80 Colunas.REL", "imprime grafico"}
        << QStringList();
}

void TstDMRelatorios::imprimeModelo() {
    QFETCH(QString, nome);
    QFETCH(bool, visualizar);
    QFETCH(QString, arquivo);
    QFETCH(QStringList, chamadas);
    QFETCH(QStringList, mensagens);
    TInteracaoRoteirizada interacao;
    // Declared before the module, which is given only its address, so the engine is destroyed
    // after the module.
    TMotorGravador motor;
    TDMRelatorios modulo;
    modulo.DiretorioDeDados = mDiretorio.path();
    modulo.DefineMotor(&motor);
    modulo.EmpresaAtual = [] {
        return TEmpresaDoRelatorio{QStringLiteral("PADARIA D'OESTE LTDA"),
                                   QStringLiteral("12.345.678/0001-95"), QStringLiteral("123.456.789")};
    };
    // Defined before the run to show that ImprimeModelo adds its own variables without clearing
    // those already there.
    modulo.DefineVariavel(QStringLiteral("mMsgCabecalho"), QStringLiteral("Cabeçalho anterior"));

    modulo.ImprimeModelo(nome, visualizar);

    QCOMPARE(motor.chamadas, chamadas);
    QCOMPARE(interacao.mensagens, mensagens);
    QCOMPARE(modulo.ModeloCarregado(TTipoDeRelatorio::Grafico),
             QDir(mDiretorio.path()).filePath(QStringLiteral("Relatorios/") + arquivo));
    // Reading the engine's copy rather than the module shows that the variables were set before
    // the output call, not after it.
    const QMap<QString, QString> v = motor.variaveisNaImpressao;
    QCOMPARE(v.value(QStringLiteral("mNomEmpresa")), QStringLiteral("PADARIA D'OESTE LTDA"));
    QCOMPARE(v.value(QStringLiteral("mCNPJEmpresa")), QStringLiteral("12.345.678/0001-95"));
    QCOMPARE(v.value(QStringLiteral("mInscEstadEmpresa")), QStringLiteral("123.456.789"));
    QCOMPARE(v.value(QStringLiteral("mMsgCabecalho")), QStringLiteral("Cabeçalho anterior"));
    QCOMPARE(v.value(QStringLiteral("mDataAtual")), QStringLiteral("07/03/2024"));
}

void TstDMRelatorios::imprimeModeloInexistenteNaoImprime_data() {
    QTest::addColumn<bool>("visualizar");
    QTest::addColumn<QStringList>("mensagens");
    // The prompt appears even though the template is missing, so it does not depend on the file
    // being found. "Nao Existe" has 10 characters and gets 30 blanks.
    QTest::newRow("visualizando") << true
                                  << QStringList{QStringLiteral("Nao Existe").leftJustified(40) +
                                                 QStringLiteral("\n Prepare a impressora e acione Ok")};
    QTest::newRow("direto") << false << QStringList();
}

void TstDMRelatorios::imprimeModeloInexistenteNaoImprime() {
    QFETCH(bool, visualizar);
    QFETCH(QStringList, mensagens);
    TInteracaoRoteirizada interacao;
    TMotorGravador motor;
    TDMRelatorios modulo;
    modulo.DiretorioDeDados = mDiretorio.path();
    modulo.DefineMotor(&motor);

    modulo.ImprimeModelo(QStringLiteral("Nao Existe"), visualizar);

    // The report object is emptied and nothing is previewed or printed.
    QCOMPARE(motor.chamadas, QStringList{QStringLiteral("carrega grafico Nao Existe.REL")});
    QVERIFY(!modulo.TemModelo(TTipoDeRelatorio::Grafico));
    QCOMPARE(interacao.mensagens, mensagens);
}

void TstDMRelatorios::imprimeModeloSemMotor() {
    TInteracaoRoteirizada interacao;
    // No engine is defined here, yet the template must still be loaded and the variables filled
    // in.
    TDMRelatorios modulo;
    modulo.DiretorioDeDados = mDiretorio.path();
    modulo.ImprimeModelo(QStringLiteral("Cheques Itau - Normal"), false);
    QVERIFY(modulo.TemModelo(TTipoDeRelatorio::Grafico));
    // No company source: the variables are empty texts, not missing.
    QVERIFY(modulo.Variaveis().contains(QStringLiteral("mNomEmpresa")));
    QCOMPARE(modulo.Variavel(QStringLiteral("mNomEmpresa")), QString());
    // The date comes from the session, so it is filled in even without a company source.
    QCOMPARE(modulo.Variavel(QStringLiteral("mDataAtual")), QStringLiteral("07/03/2024"));
}

void TstDMRelatorios::desenhaModelo_data() {
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QStringList>("chamadas");
    QTest::addColumn<bool>("existe");
    QTest::newRow("grafico") << "Contas - Normal.REL"
                             << QStringList{"carrega grafico Contas - Normal.REL", "desenha grafico"} << true;
    // The same file that imprimeModelo runs on the graphic report goes to the matrix one here:
    // only designing chooses the type by name.
    QTest::newRow("matricial") << "Extratos Matricial - 80 Colunas.REL"
                               << QStringList{"carrega matricial Extratos Matricial - 80 Colunas.REL",
                                              "desenha matricial"}
                               << true;
    // "Matricial" is looked for as written.
    QTest::newRow("minusculas nao e matricial")
        << "Extratos matricial.REL"
        << QStringList{"carrega grafico Extratos matricial.REL", "desenha grafico"} << false;
    // A new template: the designer opens on an empty report under that name.
    QTest::newRow("novo") << "Contas - Nova.REL"
                          << QStringList{"carrega grafico Contas - Nova.REL", "desenha grafico"} << false;
}

void TstDMRelatorios::desenhaModelo() {
    QFETCH(QString, arquivo);
    QFETCH(QStringList, chamadas);
    QFETCH(bool, existe);
    TMotorGravador motor;
    TDMRelatorios modulo;
    modulo.DiretorioDeDados = mDiretorio.path();
    modulo.DefineMotor(&motor);
    modulo.DesenhaModelo(arquivo);
    QCOMPARE(motor.chamadas, chamadas);
    // The type only selects which report to inspect. The expected calls spell it out literally and
    // are compared first, so a wrong EhMatricial fails there.
    const TTipoDeRelatorio tipo =
        TDMRelatorios::EhMatricial(arquivo) ? TTipoDeRelatorio::Matricial : TTipoDeRelatorio::Grafico;
    // Only an existing file leaves a loaded template, though the designer is opened in every row.
    QCOMPARE(modulo.TemModelo(tipo), existe);
}

// Runs on a core application without a GUI, so nothing in these tests may create a widget.
QTEST_GUILESS_MAIN(TstDMRelatorios)
#include "tst_dmrelatorios.moc"

// "Cadastro de Participantes" offscreen over a real company database, driven with keys
// and clicks: its header buttons and columns, a participant typed cell by cell (the
// checks of each typed cell shown after the editor closes, the row stored with its
// code from the tax number), the default participant kept, the import buttons with
// their questions, and the export.

#include "EmpresaDeTeste.h"
#include "InteracaoRoteirizada.h"
#include "ServidorHttpDeTeste.h"

#include "sessao/SessaoAtual.h"
#include "company/CadastrosDaEmpresa.h"
#include "company/ClssAux.h"
#include "company/ConsultaRapidaCNPJ.h"
#include "company/DMDaEmpresa.h"
#include "company/Participantes.h"
#include "company/screens/CadastroDeParticipantes.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"
#include "system/DMPrincipal.h"
#include "ui/MaisNovoMeuBrowse.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The path starts at the source directory fixed at compile time, so the fixtures are found
// whatever the working directory. `nome` is appended as it stands, so "../consultarapida/x.json"
// climbs to the neighbouring fixture folder.
QString Fixture(const QString& nome) {
    return QStringLiteral(TESORA_SOURCE_DIR "/tests/fixtures/participantes/") + nome;
}

// Builds the data directory for company 001 on the first call and hands the same one back
// afterwards. The costly creation of the databases therefore happens once, and TEmpresa copies the
// result. Nothing may write to this directory once it is built, or later tests would start from
// different data.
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
        // The company's connection is closed first and then the system's, so the directory is
        // copied with neither database open from here.
        dm.DesconectaBD();
        sistema.Banco.Desconecta();
        // Set last: qFatal ends the program if the company does not open, so a half-built
        // directory is not handed out.
        pronto = true;
    }
    return dir;
}

// Company 001 open on a private copy of the model, with its participants. The order of the fields
// matters, because C++ destroys them in reverse: the system goes after what was built on it, and
// the directory is removed last, when the objects using its files are gone.
struct TEmpresa {
    QTemporaryDir dir;
    TDMPrincipal sistema;
    std::unique_ptr<TDMDaEmpresa> dm;
    std::unique_ptr<TCadastrosDaEmpresa> cad;
    std::unique_ptr<TParticipantes> par;
    // Kept as a field because the screen receives its address in Abre(), so it has to live as long
    // as the screen. The export test also reads the base directory from it.
    TClssCadEmpresa empresa;

    TEmpresa() {
        // The session and the user configuration are global, so they are set again here and a test
        // does not inherit what another one left. The name is padded with blanks, which Linhas()
        // trims when it is read back as "ANA".
        SessaoAtual().NivelDoUsuario = 0;
        SessaoAtual().NomeDoUsuario = QStringLiteral("ANA       ");
        ConfiguracaoDoUsuario().TamanhoDaFonte = 10;
        // Working on a copy keeps a test's rows out of the next one: each TEmpresa starts with
        // just the default participant.
        EmpresaDeTeste::CopiaDiretorio(Modelo().path(), dir.path());
        sistema.LeLinhaDeComando({dir.path()}, QDir::currentPath());
        sistema.ConectaSistema();
        dm = std::make_unique<TDMDaEmpresa>(sistema);
        empresa.LeEmpresa({{"IDEMPRESA", 1}, {"CODIGO", "001"}, {"NOME", "PADARIA DO BAIRRO E CIA"}});
        if (!dm->EscolheEmpresa(empresa))
            qFatal("a empresa 001 não abriu");
        cad = std::make_unique<TCadastrosDaEmpresa>(*dm);
        par = std::make_unique<TParticipantes>(*dm);
    }
    // Both `par` and `cad` were built on *dm, so they are released before it; the system and the
    // directory follow as ordinary fields.
    ~TEmpresa() {
        par.reset();
        cad.reset();
        dm.reset();
    }
    // Reads the company database directly, past the grid, so a test sees what was really stored. A
    // row becomes one string of trimmed fields joined by "|", and a NULL is written "<null>" to
    // tell it from an empty text.
    QStringList Linhas(const QString& sql) {
        QStringList r;
        for (const QVariantList& l : dm->Banco.Consulta(sql).linhas) {
            QStringList campos;
            for (const QVariant& v : l)
                campos << (v.isNull() ? QStringLiteral("<null>") : v.toString().trimmed());
            r << campos.join(QLatin1Char('|'));
        }
        return r;
    }
};

// Opens the screen over the objects of `e`, which it borrows: it must be closed before `e` goes
// out of scope. The QPointer turns null if the widget is destroyed, so a test is not left with a
// dangling pointer.
QPointer<TCadastroDeParticipantes> Abre(TEmpresa& e) {
    QPointer<TCadastroDeParticipantes> tela =
        new TCadastroDeParticipantes(TItemDoMenu{}, e.par.get(), e.cad.get(), &e.empresa);
    tela->resize(1300, 700);
    tela->show();
    // Focus and key events need an active window, which the offscreen platform does not give by
    // itself. The events are then processed so that the window is shown before a test touches it.
    QApplication::setActiveWindow(tela);
    QCoreApplication::processEvents();
    return tela;
}

// Types `texto` over the cell of `coluna` in the grid's current row, at full speed, and
// leaves the editor with Return.
void DigitaCelula(TCadastroDeParticipantes& tela, const QString& coluna, const QString& texto) {
    TTabelaEditada& t = *tela.Participantes().TabelaCadParticipantes;
    QTableView* g = tela.mGrade;
    // The column changes and the row stays, so the caller must already be on the right row, for
    // instance after Novo(). The column is found by field name, which frees the tests from the
    // order of the grid.
    g->setCurrentIndex(g->model()->index(g->currentIndex().row(), t.Coluna(coluna)));
    g->setFocus();
    QTest::keyClick(g, Qt::Key_F2);
    // F2 has just opened the editor on the current cell. If the cell did not open, or opened
    // something other than a line edit, the pointer is null and the failure names the column.
    auto* editor = qobject_cast<QLineEdit*>(g->indexWidget(g->currentIndex()));
    QVERIFY2(editor, qPrintable(coluna));
    // Selecting the old text makes the typed text replace it instead of being added to it.
    editor->selectAll();
    QTest::keyClicks(editor, texto);
    QTest::keyClick(editor, Qt::Key_Return);
    // Runs the work queued when the editor closes. A check may still report a little later, which
    // is why callers wait for messages with QTRY_COMPARE.
    QCoreApplication::processEvents();
}

} // namespace

class TstCadastroDeParticipantes : public QObject {
    Q_OBJECT
private slots:
    // Building the model here keeps its cost, and a failure in it, out of the first real test.
    void initTestCase() { Modelo(); }

    void cabecalhoEColunas() {
        TEmpresa e;
        // Collects the messages and questions that would otherwise open dialogs, and answers the
        // questions from `respostas`. It exists before the screen does, so whatever is raised
        // while opening is recorded too.
        TInteracaoRoteirizada porta;
        QPointer<TCadastroDeParticipantes> tela = Abre(e);
        QVERIFY(tela);
        QCOMPARE(tela->windowTitle(), QStringLiteral("Cadastro de Participantes"));
        QCOMPARE(tela->mBotaoMaiusculas->text(), QStringLiteral("Maiúsculas/Minúsculas"));
        QCOMPARE(tela->mBotaoExportar->text(), QStringLiteral("Exportar"));
        QCOMPARE(tela->mBotaoExportar->toolTip(), QStringLiteral("Salvar em um arquivo para outra empresa"));
        QCOMPARE(tela->mBotaoImportar->toolTip(), QStringLiteral("Copiar de Outra Empresa"));
        QTableView* g = tela->mGrade;
        QHeaderView* h = g->horizontalHeader();
        QStringList visiveis;
        // Walks the columns by visual position and maps each to its logical index, so the list
        // follows the order the user sees and not the order of the model.
        for (int v = 0; v < h->count(); ++v) {
            const int c = h->logicalIndex(v);
            if (!g->isColumnHidden(c))
                visiveis << g->model()->headerData(c, Qt::Horizontal).toString();
        }
        QCOMPARE(visiveis,
                 (QStringList{"CNPJ/CPF", "Codigo", "Razao Social", "Nome Fantasia", "I.E./Identid.",
                              "Cod.Município", "Cidade", "Estado", "Cod.País", "Cod.Contabil", "CEP",
                              "Endereco", "Número", "Bairro", "Atividade", "Observacao"}));
        const TTabelaEditada& t = *e.par->TabelaCadParticipantes;
        // Hidden columns are checked by field name, since they are still in the model and other
        // code can read them there.
        for (const char* oculta : {"SUFRAMA", "MARCADO", "DIGITADOR", "DIGITACAO", "CPFCNPJSONUMEROS"})
            QVERIFY2(g->isColumnHidden(t.Coluna(QLatin1String(oculta))), oculta);
        QCOMPARE(g->verticalHeader()->defaultSectionSize(), 24);
        // The tester checks the model's indexes, row counts and signals for consistency and
        // reports a breach as a failure of this test.
        QAbstractItemModelTester tester(g->model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(porta.Retira().isEmpty());
        tela->close();
    }

    // Follows one new row from its first typed cell to the database, with two refusals on the way,
    // and then tries to enter the same number again.
    void digitaParticipanteNaGrade() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        QPointer<TCadastroDeParticipantes> tela = Abre(e);
        // Novo() adds the row and makes it the current one, which DigitaCelula relies on.
        tela->mBrowse->Novo();
        QCoreApplication::processEvents();
        // A wrong check digit is refused when the cell is left; the cell stays empty.
        DigitaCelula(*tela, "CPF_CNPJ", "11.222.333/0001-80");
        // The number fails on its last digit: 11.222.333/0001-81, used in consultaCNPJ, is
        // accepted, and 80 in place of 81 is not. The macro keeps the event loop running until the
        // message arrives.
        QTRY_COMPARE(porta.mensagens, QStringList{"Erro: CNPJ Inválido!"});
        // Retira() returns the messages and empties the list, so the next comparison holds its own
        // messages alone.
        porta.Retira();
        // The alphanumeric CNPJ is typed in lower case and kept in capitals.
        DigitaCelula(*tela, "CPF_CNPJ", "12.abc.345/01de-35");
        // This is the name of the default participant, which a new company already has in row 1,
        // hence the duplicate.
        DigitaCelula(*tela, "NOME", "(Participante Padrao");
        QTRY_COMPARE(porta.mensagens, QStringList{"Já Existe Um Participante Com Esse Nome de Fantasia !"});
        porta.Retira();
        DigitaCelula(*tela, "NOME", "ALFA DIGITAL");
        DigitaCelula(*tela, "RAZ_SOCIAL", "ALFA SOLUCOES DIGITAIS LTDA");
        DigitaCelula(*tela, "CIDADE", "BELO HORIZONTE");
        DigitaCelula(*tela, "ESTADO", "mg");
        // The four cells typed since the last refusal raised no message, so nothing stands in the
        // way of saving.
        QVERIFY(porta.Retira().isEmpty());
        QTest::mouseClick(tela->mBrowse->BotaoGravar(), Qt::LeftButton);
        QCOMPARE(porta.Retira(), QStringList());
        // Row 1, the default participant, is left out. COD_PART was not typed: it is
        // 12.ABC.345/01DE-35 without its punctuation. DIGITADOR and MARCADO were not typed either;
        // the first is the session's user. The state typed as "mg" is stored in capitals.
        QCOMPARE(
            e.Linhas("SELECT COD_PART, NOME, RAZ_SOCIAL, CPF_CNPJ, CIDADE, ESTADO, DIGITADOR, MARCADO FROM "
                     "PARTICIPANTES WHERE IDPARTICIPANTE > 1"),
            QStringList{"12ABC34501DE35|ALFA DIGITAL|ALFA SOLUCOES DIGITAIS LTDA|12.ABC.345/01DE-35|BELO "
                        "HORIZONTE|MG|ANA|N"});

        // The same number again is refused when typed.
        tela->mBrowse->Novo();
        QCoreApplication::processEvents();
        DigitaCelula(*tela, "CPF_CNPJ", "12.ABC.345/01DE-35");
        // The message repeats the number with its punctuation, as it was typed.
        QTRY_COMPARE(porta.mensagens,
                     QStringList{"Já Existe Um Participante Com Esse CNPJ/CPF '12.ABC.345/01DE-35' !"});
        porta.Retira();
        // Closing with the refused row pending asks first; No drops it.
        porta.respostas << "N";
        // The question is asked during close(), so its answer had to be queued before this call.
        tela->close();
        QCOMPARE(porta.perguntas,
                 QStringList{"O registro atual foi alterado e não foi gravado. Grava as alterações ?"});
        // The two rows are the default participant and ALFA DIGITAL; the refused row was not
        // written.
        QCOMPARE(e.Linhas("SELECT COUNT(*) FROM PARTICIPANTES"), QStringList{"2"});
    }

    void participantePadraoFica() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        QPointer<TCadastroDeParticipantes> tela = Abre(e);
        const TTabelaEditada& t = *e.par->TabelaCadParticipantes;
        // The delete key acts on the current row, so the grid is first moved to the default
        // participant, the one with IDPARTICIPANTE 1.
        QVERIFY(tela->mBrowse->VaiParaLinha(t.Localiza("IDPARTICIPANTE", 1), t.Coluna("NOME")));
        // F3 asks for the row to be deleted. The refusal comes ahead of the usual confirmation, so
        // no question is recorded.
        QTest::keyClick(tela->mGrade, Qt::Key_F3);
        QCOMPARE(porta.Retira(), QStringList{"Erro: Não é possível eliminar o Participante Padrão!"});
        QVERIFY(porta.perguntas.isEmpty());
        QCOMPARE(e.Linhas("SELECT COUNT(*) FROM PARTICIPANTES"), QStringList{"1"});
        tela->close();
    }

    // The two answers follow the order of the questions: whether to update accounting codes only,
    // then whether the file is in SPED format. The second one decides the file filter: "S" gives
    // EFD*.TXT and "N" gives Participantes*.XML.
    void importarPergunta_data() {
        QTest::addColumn<QStringList>("respostas");
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("padraoEsperado");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QStringList>("nomes");
        const QStringList importou{"Atenção: pronto para inciar a importação", "Concluida a importação!"};
        // The accented name in the expected list shows that the Windows-1252 text is decoded on
        // the way in.
        QTest::newRow("sped") << QStringList{"N", "S"} << Fixture("EFD_win1252.txt") << "EFD*.TXT" << importou
                              << QStringList{"(Participante Padrao", "JOSÉ AÇÚCAR & FILHOS",
                                             "MARIA DA SILVA"};
        // The second record has no CNPJ. The import stops there but keeps the record already
        // written, so the table ends with the default participant and PRIMEIRA.
        QTest::newRow("xml") << QStringList{"N", "N"} << Fixture("Participantes_para.XML")
                             << "Participantes*.XML"
                             << QStringList{"Atenção: pronto para inciar a importação",
                                            "O CNPJ do Participante Nao Pode Estar Vazio",
                                            "Atenção: importação interrompida no registro 2 do arquivo; 1 "
                                            "participante(s) gravado(s) antes."}
                             << QStringList{"(Participante Padrao", "PRIMEIRA"};
        // An empty path is what the chooser returns when the user picks nothing: one error, and
        // the table stays as it was.
        QTest::newRow("nenhum arquivo")
            << QStringList{"N", "S"} << QString() << "EFD*.TXT" << QStringList{"Erro: Arquivo não escolhido!"}
            << QStringList{"(Participante Padrao"};
    }

    void importarPergunta() {
        QFETCH(QStringList, respostas);
        QFETCH(QString, arquivo);
        QFETCH(QString, padraoEsperado);
        QFETCH(QStringList, mensagens);
        QFETCH(QStringList, nomes);
        TEmpresa e;
        TInteracaoRoteirizada porta;
        QPointer<TCadastroDeParticipantes> tela = Abre(e);
        QString padrao;
        // Takes the place of the file dialog. It keeps the filter it was offered, which depends on
        // the second answer, and returns the path of the data row.
        tela->EscolheArquivo = [&](const QString&, const QString& p, const QString&) {
            padrao = p;
            return arquivo;
        };
        for (const QString& r : respostas)
            porta.respostas << r;
        // The click returns when the import is over, so the results can be compared at once,
        // without waiting.
        QTest::mouseClick(tela->mBotaoImportar, Qt::LeftButton);
        QCOMPARE(porta.perguntas,
                 (QStringList{"Apenas Atualiza Codigos Contabeis ?", "Arquivo formato SPED ?"}));
        QCOMPARE(padrao, padraoEsperado);
        QCOMPARE(porta.Retira(), mensagens);
        QCOMPARE(e.Linhas("SELECT NOME FROM PARTICIPANTES ORDER BY IDPARTICIPANTE"), nomes);
        // The grid shows what was stored.
        QCOMPARE(tela->mGrade->model()->rowCount(), nomes.size());
        tela->close();
    }

    // "Consulta Rápida" against a local server answering like the open registry service:
    // a new participant takes the code asked for and everything found (legal and trade
    // name, address, municipality code, telephone, e-mail), after the answer is shown; a
    // refused lookup shows its message and changes nothing.
    void consultaRapida() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        TServidorHttpDeTeste servidor;
        QFile resposta(Fixture(QStringLiteral("../consultarapida/44111222000157.json")));
        QVERIFY(resposta.open(QIODevice::ReadOnly));
        // The route holds the 14 digits alone, so the request finds it only if the screen strips
        // the punctuation from the typed number.
        servidor.rotas.insert(QStringLiteral("/cnpj/44111222000157"), {200, resposta.readAll(), false});
        QPointer<TCadastroDeParticipantes> tela = Abre(e);
        QCOMPARE(tela->mBotaoConsultaRapida->text(), QStringLiteral("Consulta &Rápida"));
        // The screen puts the number in place of {cnpj}; pointing the template at the local server
        // keeps the test off the network.
        tela->EnderecoConsultaRapida = servidor.Endereco() + QStringLiteral("/cnpj/{cnpj}");
        tela->TempoLimiteConsultaRapidaMs = 5000;
        QStringList perguntasDeCodigo;
        // Takes the place of the prompt for the participant's code and counts how often it is
        // asked.
        tela->PedeCodigo = [&](const QString& pergunta, const QString&) {
            perguntasDeCodigo << pergunta;
            return QStringLiteral("M01");
        };
        tela->mBrowse->Novo();
        QCoreApplication::processEvents();
        // Only the number is typed and the row is not saved: the lookup works from the pending
        // row.
        DigitaCelula(*tela, "CPF_CNPJ", "44.111.222/0001-57");
        QTest::mouseClick(tela->mBotaoConsultaRapida, Qt::LeftButton);
        QCOMPARE(servidor.pedidos, QStringList{"/cnpj/44111222000157"});
        QCOMPARE(perguntasDeCodigo, QStringList{"Novo Participante. Digite um codigo para o participante:"});
        const QStringList mensagens = porta.Retira();
        // First what was found, then the confirmation. The first text is checked at its beginning
        // and end, leaving the lines between them free.
        QCOMPARE(mensagens.size(), 2);
        QVERIFY(mensagens.at(0).startsWith("CNPJ: 44.111.222/0001-57\nRazão social: ATACADO PAULISTANO LTDA\n"
                                           "Nome fantasia: ATACADO PAULISTANO\n"));
        QVERIFY(mensagens.at(0).endsWith("\n(consultado agora no serviço)"));
        QCOMPARE(mensagens.at(1), QStringLiteral("Atenção: ATACADO PAULISTANO cadastrado!"));
        const QString sql = "SELECT COD_PART, NOME, RAZ_SOCIAL, CPF_CNPJ, ENDERECO, NUMERO, BAIRRO, CEP, "
                            "CODMUNICIPIO, CIDADE, ESTADO, TELEFONE, EMAIL, CRT FROM PARTICIPANTES "
                            "WHERE IDPARTICIPANTE > 1";
        // The save button was not clicked, so the lookup stored the row itself. The code is the
        // one given at the prompt, not the one made from the number when a row is typed by hand.
        const QStringList gravado{"M01|ATACADO PAULISTANO|ATACADO PAULISTANO LTDA|44.111.222/0001-57|"
                                  "AVENIDA PAULISTA CONJ 51|1000|BELA VISTA|01310100|3550308|São Paulo|SP|"
                                  "1133334444|contato@atacadopaulistano.com.br|3"};
        QCOMPARE(e.Linhas(sql), gravado);

        // The service refusing (and no kept answer used): its message, no question, the
        // stored participant as it was.
        servidor.rotas.insert(QStringLiteral("/cnpj/44111222000157"), {429, "Too Many Requests", false});
        tela->DiasConsultaRapida = 0;
        // SANTOS is a marker: it differs from the city the service returns, so the stored value
        // tells whether a lookup wrote to the row. The SQL goes around the table object, which
        // must therefore be reloaded.
        e.dm->Banco.ExecutaComAutoCommit("UPDATE PARTICIPANTES SET CIDADE = 'SANTOS' WHERE IDPARTICIPANTE > 1");
        e.par->TabelaCadParticipantes->Atualiza();
        const TTabelaEditada& t = *e.par->TabelaCadParticipantes;
        // The buttons act on the current row, so the grid is moved back to the participant after
        // the reload.
        QVERIFY(tela->mBrowse->VaiParaLinha(t.Localiza("COD_PART", "M01"), t.Coluna("NOME")));
        QTest::mouseClick(tela->mBotaoConsultaRapida, Qt::LeftButton);
        QCOMPARE(porta.Retira(),
                 QStringList{"Erro: o serviço da Consulta Rápida recusou a consulta por excesso de pedidos "
                             "(limite atingido). Aguarde alguns minutos e tente de novo."});
        QVERIFY(porta.perguntas.isEmpty());
        QCOMPARE(e.Linhas("SELECT CIDADE FROM PARTICIPANTES WHERE IDPARTICIPANTE > 1"), QStringList{"SANTOS"});

        // Within the kept days the stored answer serves again without network; the
        // stored participant is overwritten only when confirmed.
        tela->DiasConsultaRapida = 30;
        porta.respostas << "S";
        QTest::mouseClick(tela->mBotaoConsultaRapida, Qt::LeftButton);
        // The first lookup and the refused one reached the server; the third was served from the
        // kept answer and added no request.
        QCOMPARE(servidor.pedidos.size(), 2);
        QCOMPARE(porta.perguntas, QStringList{"Atenção: cadastro já existe! Atualiza e sobrescreve?"});
        // The city is São Paulo again, so the confirmed update replaced the marker, and the code
        // M01 was kept.
        QCOMPARE(e.Linhas(sql), gravado);
        tela->close();
    }

    // The "CNPJ" button with a lookup that answers like the certificate page: a new
    // participant takes the code asked for and what was found; an existing one is
    // overwritten only when confirmed; a lookup that found nothing changes nothing.
    void consultaCNPJ() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        QPointer<TCadastroDeParticipantes> tela = Abre(e);
        QString cnpjPedido;
        bool acha = true;
        // Consulta() gives access to one function shared by the whole class, replaced here.
        // Finding nothing is expressed by returning with `aux` untouched.
        TCadastroDeParticipantes::Consulta() = [&](TClssAux& aux, const QString& cnpj, QWidget*) {
            cnpjPedido = cnpj;
            if (!acha)
                return;
            aux.NumeroFormatado = QStringLiteral("11.222.333/0001-81");
            aux.Nome = aux.RazaoSocial = QStringLiteral("COMERCIAL BOA VISTA DE ALIMENTOS LTDA");
            aux.Endereco.Logradouro = QStringLiteral("R DAS PALMEIRAS LOJA 2");
            aux.Endereco.Numero = QStringLiteral("1500");
            aux.Endereco.Cep = QStringLiteral("01234567");
            aux.Endereco.Cidade.Nome = QStringLiteral("SAO PAULO");
            aux.Endereco.UF.Sigla = QStringLiteral("SP");
        };
        QStringList perguntasDeCodigo;
        tela->PedeCodigo = [&](const QString& pergunta, const QString& padrao) {
            // Records the suggested code beside the question, so the comparison below also covers
            // the default offered to the user.
            perguntasDeCodigo << pergunta + QLatin1Char('|') + padrao;
            return QStringLiteral("77");
        };
        tela->mBrowse->Novo();
        QCoreApplication::processEvents();
        DigitaCelula(*tela, "CPF_CNPJ", "11.222.333/0001-81");
        QTest::mouseClick(tela->mBotaoCNPJ, Qt::LeftButton);
        QCOMPARE(cnpjPedido, QStringLiteral("11222333000181"));
        QCOMPARE(perguntasDeCodigo,
                 QStringList{"Novo Participante. Digite um codigo para o participante:|1"});
        QCOMPARE(porta.Retira(), QStringList{"Atenção: COMERCIAL BOA VISTA DE ALIMENTOS LTDA cadastrado!"});
        const QString sql =
            "SELECT COD_PART, NOME, RAZ_SOCIAL, CPF_CNPJ, ENDERECO, NUMERO, CEP, CIDADE, ESTADO, CRT "
            "FROM PARTICIPANTES WHERE IDPARTICIPANTE > 1";
        // Both names came back equal, but NOME is stored shortened to "COMERCIAL BOA VISTA" while
        // RAZ_SOCIAL holds the full text.
        const QStringList gravado{
            "77|COMERCIAL BOA VISTA|COMERCIAL BOA VISTA DE ALIMENTOS LTDA|11.222.333/0001-81|"
            "R DAS PALMEIRAS LOJA 2|1500|01234567|SAO PAULO|SP|3"};
        QCOMPARE(e.Linhas(sql), gravado);

        // On the stored row: asked first; No keeps it as it is.
        const TTabelaEditada& t = *e.par->TabelaCadParticipantes;
        e.dm->Banco.ExecutaComAutoCommit("UPDATE PARTICIPANTES SET CIDADE = 'SANTOS' WHERE IDPARTICIPANTE > 1");
        e.par->TabelaCadParticipantes->Atualiza();
        QVERIFY(tela->mBrowse->VaiParaLinha(t.Localiza("COD_PART", "77"), t.Coluna("NOME")));
        porta.respostas << "N";
        QTest::mouseClick(tela->mBotaoCNPJ, Qt::LeftButton);
        QCOMPARE(porta.perguntas, QStringList{"Atenção: cadastro já existe! Atualiza e sobrescreve?"});
        QCOMPARE(e.Linhas("SELECT CIDADE FROM PARTICIPANTES WHERE IDPARTICIPANTE > 1"),
                 QStringList{"SANTOS"});
        porta.respostas << "S";
        QTest::mouseClick(tela->mBotaoCNPJ, Qt::LeftButton);
        QCOMPARE(e.Linhas(sql), gravado);
        // Overwriting an existing participant keeps its code, so the prompt still counts a single
        // use.
        QCOMPARE(perguntasDeCodigo.size(), 1);

        // Nothing found: no question, nothing changed.
        acha = false;
        e.dm->Banco.ExecutaComAutoCommit("UPDATE PARTICIPANTES SET CIDADE = 'SANTOS' WHERE IDPARTICIPANTE > 1");
        e.par->TabelaCadParticipantes->Atualiza();
        QVERIFY(tela->mBrowse->VaiParaLinha(t.Localiza("COD_PART", "77"), t.Coluna("NOME")));
        // Retira() leaves the questions in place, and the two from the steps above would make the
        // next check fail.
        porta.perguntas.clear();
        QTest::mouseClick(tela->mBotaoCNPJ, Qt::LeftButton);
        QVERIFY(porta.perguntas.isEmpty());
        QCOMPARE(e.Linhas("SELECT CIDADE FROM PARTICIPANTES WHERE IDPARTICIPANTE > 1"),
                 QStringList{"SANTOS"});
        // The function is shared and its lambda refers to local variables of this test, so it is
        // removed before they go out of scope.
        TCadastroDeParticipantes::Consulta() = {};
        tela->close();
    }

    void exportar() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        QPointer<TCadastroDeParticipantes> tela = Abre(e);
        QTest::mouseClick(tela->mBotaoExportar, Qt::LeftButton);
        // The file goes to the Exporta folder under the company's base directory, and its name
        // carries the company code.
        const QString arquivo =
            QDir(e.empresa.BDLivro.DiretorioBase).filePath("Exporta/Participantes001.XML");
        // The message shows the path with the separators of the platform, so the expected path is
        // converted the same way.
        QCOMPARE(porta.Retira(), QStringList{"Concluido! gravado " + QDir::toNativeSeparators(arquivo)});
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // A fresh company holds just the default participant, so its name is the one to look for
        // in the file.
        QVERIFY(f.readAll().contains("NOME=\"(Participante Padrao\""));
        tela->close();
    }
};

// The screens are widgets and need the application object this macro creates. The moc file is
// included below because the class with Q_OBJECT is declared in this source file.
QTEST_MAIN(TstCadastroDeParticipantes)
#include "tst_cadastrodeparticipantes.moc"

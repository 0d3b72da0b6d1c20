// The participants register over real embedded databases: its rules in their order and
// words, the default participant, the participant object, the imports from the tax
// bookkeeping text file and from XML data packets (fixture files written by hand in
// tests/fixtures/participantes), the export read back by another company, and the case
// conversion.

#include "EmpresaDeTeste.h"
#include "InteracaoRoteirizada.h"

#include "sessao/SessaoAtual.h"
#include "company/ClssCadParticipante.h"
#include "company/DMDaEmpresa.h"
#include "company/PacoteXML.h"
#include "company/Participantes.h"
#include "system/DMPrincipal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// The path starts at the source tree compiled in as TESORA_SOURCE_DIR, so the fixtures are found
// whatever directory the test program is started from.
QString Fixture(const QString& nome) {
    return QStringLiteral(TESORA_SOURCE_DIR "/tests/fixtures/participantes/") + nome;
}

// Builds the model directory on the first call and hands the same one back afterwards. Creating
// the system and opening companies 001 and 002 is done once; each TEmpresa then works on its own
// copy, so nothing a test stores reaches the next one. The directory is static and therefore lasts
// until the program ends.
QTemporaryDir& Modelo() {
    static QTemporaryDir dir;
    static bool pronto = false;
    if (!pronto) {
        EmpresaDeTeste::CriaSistemaComEmpresas(dir.path());
        TDMPrincipal sistema;
        sistema.LeLinhaDeComando({dir.path()}, QDir::currentPath());
        sistema.ConectaSistema();
        TDMDaEmpresa dm(sistema);
        for (const auto& [id, codigo] : {std::pair{1, "001"}, std::pair{2, "002"}}) {
            TClssCadEmpresa empresa;
            empresa.LeEmpresa({{QStringLiteral("IDEMPRESA"), id},
                               {QStringLiteral("CODIGO"), QString::fromLatin1(codigo)},
                               {QStringLiteral("NOME"), QStringLiteral("EMPRESA DE TESTE")}});
            if (!dm.EscolheEmpresa(empresa))
                qFatal("a empresa de teste não abriu");
            // The same data module opens both companies in turn, so the first is disconnected
            // before the second is chosen.
            dm.DesconectaBD();
        }
        // The system database is closed as well before the directory is given out, because
        // TEmpresa copies its files straight from disk.
        sistema.Banco.Desconecta();
        pronto = true;
    }
    return dir;
}

// A company open on a copy of the model directory, with its participants register.
struct TEmpresa {
    // Declared first so that it is destroyed last: the temporary directory is removed only after
    // the objects that keep databases open in it are gone.
    QTemporaryDir dir;
    TDMPrincipal sistema;
    std::unique_ptr<TDMDaEmpresa> dm;
    std::unique_ptr<TParticipantes> par;
    TClssCadEmpresa empresa;

    // Opens the company in the order the objects depend on each other: session, directory copy,
    // system, data module, register. Code "001" selects identifier 1 and any other code selects 2,
    // matching the two companies Modelo creates.
    explicit TEmpresa(const QString& codigo = QStringLiteral("001")) {
        // The session is global and shared by all the tests. Level 0 is the one under which they
        // can store; nivelQuatroNaoGrava changes it after construction.
        SessaoAtual().NivelDoUsuario = 0;
        // The padding is deliberate test data: codigoVazioRecebeOsDigitos expects the stored
        // DIGITADOR to be "TESTE" without the trailing spaces.
        SessaoAtual().NomeDoUsuario = QStringLiteral("TESTE     ");
        EmpresaDeTeste::CopiaDiretorio(Modelo().path(), dir.path());
        sistema.LeLinhaDeComando({dir.path()}, QDir::currentPath());
        sistema.ConectaSistema();
        dm = std::make_unique<TDMDaEmpresa>(sistema);
        empresa.LeEmpresa({{QStringLiteral("IDEMPRESA"), codigo == QLatin1String("001") ? 1 : 2},
                           {QStringLiteral("CODIGO"), codigo},
                           {QStringLiteral("NOME"), QStringLiteral("EMPRESA DE TESTE")}});
        if (!dm->EscolheEmpresa(empresa))
            qFatal("a empresa não abriu");
        // The register is built over the company already chosen, and before AbreCadastros opens
        // the registers, whose result is checked next.
        par = std::make_unique<TParticipantes>(*dm);
        if (!dm->AbreCadastros())
            qFatal("o cadastro não abriu");
    }
    // The register was built on *dm and the module on sistema, so they are released in the reverse
    // order. The level goes back to 0 because the session outlives this object and mComum, built
    // once, goes on using it.
    ~TEmpresa() {
        par.reset();
        dm.reset();
        SessaoAtual().NivelDoUsuario = 0;
    }
    TBancoDeDados& Banco() { return dm->Banco; }
    TTabelaEditada& Tabela() { return *par->TabelaCadParticipantes; }
    // Every participant, in identifier order, as "COD_PART|NOME|RAZ_SOCIAL|CPF_CNPJ|...".
    QStringList Linhas(const QString& colunas = QStringLiteral(
                           "COD_PART, NOME, RAZ_SOCIAL, CPF_CNPJ, CRT, IDENT_INSC, ENDERECO, NUMERO, BAIRRO, "
                           "CIDADE, ESTADO, CODMUNICIPIO")) {
        // Nulls become "<null>", so an expected line tells a null column from an empty one. Values
        // are trimmed, so trailing spaces do not show here.
        QStringList r;
        const TResultado res =
            Banco().Consulta(QStringLiteral("SELECT ") + colunas +
                             QStringLiteral(" FROM PARTICIPANTES ORDER BY IDPARTICIPANTE"));
        for (const QVariantList& l : res.linhas) {
            QStringList campos;
            for (const QVariant& v : l)
                campos << (v.isNull() ? QStringLiteral("<null>") : v.toString().trimmed());
            r << campos.join(QLatin1Char('|'));
        }
        return r;
    }
    // Returns the first column of each row. Unlike Linhas it does not trim, so padding in a stored
    // text would make a comparison fail.
    QStringList Coluna(const QString& sql) {
        QStringList l;
        for (const QVariantList& linha : Banco().Consulta(sql).linhas)
            l << (linha.at(0).isNull() ? QStringLiteral("<null>") : linha.at(0).toString());
        return l;
    }
    // Stores through the edited table, so the register's rules run in Grava, unlike the direct SQL
    // inserts of other tests. The map sets the columns in alphabetical order, not in the order the
    // caller wrote them. A refused row is not cancelled here; a caller that goes on using the
    // table must do it.
    bool Insere(const QVariantMap& valores) {
        const int l = Tabela().Insere();
        for (auto it = valores.constBegin(); it != valores.constEnd(); ++it)
            Tabela().DefineValor(l, it.key(), it.value());
        return Tabela().Grava(l);
    }
};

// The one row a company starts with. NOME lacks its closing parenthesis because the short name
// holds 20 characters and "(Participante Padrao" is exactly 20; RAZ_SOCIAL keeps the whole text.
// Tests that look for a repeated name must use the cut form.
const QString kPadrao = QStringLiteral("00000000000000|(Participante Padrao|(Participante Padrao)|00.000.000/"
                                       "0000-00|<null>|20.355.001|<null>|<null>|<null>|<null>|<null>|<null>");

} // namespace

// Tests that change the register build their own TEmpresa. The two rule tables, validacaoAoGravar
// and validacaoDeCadaCampo, share mComum instead, which spares a directory copy and an opening for
// each data row.
class TstParticipantes : public QObject {
    Q_OBJECT
    // One company for the rule tables, each row leaving it as it found it.
    std::unique_ptr<TEmpresa> mComum;

private slots:
    // Qt Test runs this before the first test. The model is built here, so its cost is not charged
    // to whichever test would come first.
    void initTestCase() {
        Modelo();
        mComum = std::make_unique<TEmpresa>();
    }
    // Closes the shared company after the last test, while the model directory and the session
    // still exist.
    void cleanupTestCase() { mComum.reset(); }

    void soNumeros_data();
    void soNumeros();
    void consultaCalculaSoNumeros();

    void validacaoAoGravar_data();
    void validacaoAoGravar();
    void validacaoDeCadaCampo_data();
    void validacaoDeCadaCampo();
    void codigoVazioRecebeOsDigitos();
    void participantePadraoNaoSeElimina();
    void eliminacaoPerguntaAntes();
    void nivelQuatroNaoGrava();

    void objetoGravaComConfirmacao();
    void objetoSobrescreveSoQuandoConfirmado();

    void importaEFD();
    void importaEFDPreencheMunicipio();
    void importaEFDParaNaLinhaInvalida_data();
    void importaEFDParaNaLinhaInvalida();
    void importaEFDCodificacoes_data();
    void importaEFDCodificacoes();
    void importaEFDDuasVezesNaoDuplica();

    void importaXML();
    void importaXMLDeFornecedores();
    void importaXMLSoCodigos();
    void importaXMLParaNoRegistroInvalido();
    void importaXMLRecusaArquivo_data();
    void importaXMLRecusaArquivo();

    void pacoteGrandeDemaisNaoELido();
    void exportaEReimportaEmOutraEmpresa();
    void exportaSemPasta();

    void maiusculasEMinusculas();
};

// --- digits-only number ----------------------------------------------------------------

void TstParticipantes::soNumeros_data() {
    // Each result has 14 characters: punctuation is dropped, letters stay, and shorter numbers are
    // filled with zeros on the left.
    QTest::addColumn<QString>("cpfCnpj");
    QTest::addColumn<QString>("esperado");
    QTest::newRow("padrao") << "00.000.000/0000-00"
                            << "00000000000000";
    QTest::newRow("cnpj") << "11.222.333/0001-81"
                          << "11222333000181";
    // The 11 digits 52998224725 gain three zeros in front and become 00052998224725, so CPF and
    // CNPJ can be compared at the same width.
    QTest::newRow("cpf") << "529.982.247-25"
                         << "00052998224725";
    // Letters are part of the number in an alphanumeric CNPJ, so they must not be dropped with the
    // punctuation, despite the method's name.
    QTest::newRow("alfanumerico") << "12.ABC.345/01DE-35"
                                  << "12ABC34501DE35";
    QTest::newRow("vazio") << ""
                           << "00000000000000";
}

void TstParticipantes::soNumeros() {
    QFETCH(QString, cpfCnpj);
    QFETCH(QString, esperado);
    QCOMPARE(TClssCadParticipante::SoNumeros(cpfCnpj), esperado);
}

void TstParticipantes::consultaCalculaSoNumeros() {
    TEmpresa e;
    // Plain SQL goes past the table's rules and questions and lets the test fix the identifier.
    // CPFCNPJSONUMEROS is not given, so what is read below has to be computed.
    e.Banco().ExecutaComAutoCommit(QStringLiteral("INSERT INTO PARTICIPANTES (IDPARTICIPANTE, COD_PART, NOME, RAZ_SOCIAL, "
                                     "CPF_CNPJ) VALUES (2, 'C', 'MARIA', 'MARIA', '529.982.247-25')"));
    // The row went in behind the table's back; without this reload the table would not show it.
    e.Tabela().Atualiza();
    // Localiza returns a row index, not an identifier: participant 1 is expected at row 0 and
    // MARIA at row 1.
    QCOMPARE(e.Tabela().Localiza(QStringLiteral("IDPARTICIPANTE"), 1), 0);
    QCOMPARE(e.Tabela().Valor(0, QStringLiteral("CPFCNPJSONUMEROS")).toString(),
             QStringLiteral("00000000000000"));
    QCOMPARE(e.Tabela().Valor(1, QStringLiteral("CPFCNPJSONUMEROS")).toString(),
             QStringLiteral("00052998224725"));
}

// --- rules -----------------------------------------------------------------------------

void TstParticipantes::validacaoAoGravar_data() {
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QString>("razao");
    QTest::addColumn<QString>("cpfCnpj");
    QTest::addColumn<QString>("mensagem"); // empty: stored

    const QString razao = QStringLiteral("RAZAO LTDA");
    // The check digits hold: the weighted sum of 112223330001 is 102, remainder 3 by 11, which
    // gives 11 - 3 = 8; with that 8 added the second sum is 120, remainder 10, which gives 1.
    // Hence 81.
    QTest::newRow("cnpj formatado") << "LOJA" << razao << "11.222.333/0001-81"
                                    << "";
    QTest::newRow("cpf formatado") << "LOJA" << razao << "529.982.247-25"
                                   << "";
    // A CPF is accepted without its mask and stored as it was typed; the mask is not added.
    QTest::newRow("cpf sem pontos") << "LOJA" << razao << "52998224725"
                                    << "";
    // For the check digits each letter counts as its ASCII code less 48, so A is 17. The first sum
    // is 459, remainder 8 by 11, giving 3; the second is 424, remainder 6, giving 5. Hence 35.
    QTest::newRow("cnpj alfanumerico") << "LOJA" << razao << "12.ABC.345/01DE-35"
                                       << "";
    QTest::newRow("cnpj alfanumerico minusculo vira maiusculo") << "LOJA" << razao << "12.abc.345/01de-35"
                                                                << "";
    // Ordered checks: the name comes first, then the legal name, then the number.
    QTest::newRow("tudo vazio") << ""
                                << ""
                                << ""
                                << "O Nome do Participante Nao Pode Estar Vazio";
    QTest::newRow("nome repetido antes da razao") << "(Participante Padrao"
                                                  << ""
                                                  << ""
                                                  << "Já Existe Um Participante Com Esse Nome de Fantasia !";
    // The number "123" is wrong too, but the empty legal name must be reported first, and alone.
    QTest::newRow("razao vazia antes do cnpj") << "LOJA"
                                               << ""
                                               << "123"
                                               << "Erro: o campo Razão Social não pode estar vazio!";
    // The first row's number with its last digit one higher, so just the second check digit is
    // wrong.
    QTest::newRow("cnpj digito errado") << "LOJA" << razao << "11.222.333/0001-82"
                                        << "Erro: CNPJ Inválido!";
    // The valid check digits 35 with their places exchanged.
    QTest::newRow("cnpj alfanumerico digito errado") << "LOJA" << razao << "12.ABC.345/01DE-53"
                                                     << "Erro: CNPJ Inválido!";
    // The digits of the valid CNPJ in the first row, without punctuation. The mask decides which
    // check applies: unmasked, the number is judged as a CPF and refused, although its digits are
    // right.
    QTest::newRow("14 digitos sem mascara sao cpf") << "LOJA" << razao << "11222333000181"
                                                    << "Erro: CPF Inválido!";
    QTest::newRow("cpf digito errado") << "LOJA" << razao << "529.982.247-26"
                                       << "Erro: CPF Inválido!";
    QTest::newRow("cpf curto") << "LOJA" << razao << "5299822"
                               << "Erro: CPF Inválido!";
    QTest::newRow("cnpj vazio") << "LOJA" << razao << ""
                                << "O CNPJ do Participante Nao Pode Estar Vazio";
    // The default participant already has this number. The message quotes it as typed, with its
    // mask.
    QTest::newRow("cnpj repetido") << "LOJA" << razao << "00.000.000/0000-00"
                                   << "Já Existe Um Participante Com Esse CNPJ/CPF '00.000.000/0000-00' !";
}

// Stores one row in the shared company, compares the answer, the message and the table, then
// undoes the row. The clean-up matters: a LOJA left behind would turn the next row's result into a
// repeated name.
void TstParticipantes::validacaoAoGravar() {
    QFETCH(QString, nome);
    QFETCH(QString, razao);
    QFETCH(QString, cpfCnpj);
    QFETCH(QString, mensagem);
    TEmpresa& e = *mComum;
    // The scripted dialog is not passed to the register, yet it receives the register's messages
    // while it is in scope. Retira hands them over and empties the list.
    TInteracaoRoteirizada porta;
    // A code is given in each row so that the filling of an empty code, tested in
    // codigoVazioRecebeOsDigitos, plays no part here.
    const bool gravou = e.Insere({{QStringLiteral("NOME"), nome},
                                  {QStringLiteral("RAZ_SOCIAL"), razao},
                                  {QStringLiteral("CPF_CNPJ"), cpfCnpj},
                                  {QStringLiteral("COD_PART"), QStringLiteral("X1")}});
    QCOMPARE(gravou, mensagem.isEmpty());
    // One message at most: the first rule that fails ends the check, so a row with several faults
    // still reports a single one.
    QCOMPARE(porta.Retira(), mensagem.isEmpty() ? QStringList() : QStringList{mensagem});
    const QStringList gravados =
        e.Coluna(QStringLiteral("SELECT CPF_CNPJ FROM PARTICIPANTES WHERE NOME = 'LOJA'"));
    // The stored number is the typed one in capitals, which is how the row "12.abc.345/01de-35" is
    // expected to come back as "12.ABC.345/01DE-35".
    QCOMPARE(gravados, mensagem.isEmpty() ? QStringList{cpfCnpj.toUpper()} : QStringList());
    // Back to the default participant alone for the next row.
    for (int i = e.Tabela().Linhas() - 1; i >= 0; --i)
        e.Tabela().Cancela(i);
    // Deleting by SQL avoids the confirmation question that Elimina asks. Identifier 1 is the
    // default participant and must stay, since the rows on repeated values compare against it.
    e.Banco().ExecutaComAutoCommit(QStringLiteral("DELETE FROM PARTICIPANTES WHERE IDPARTICIPANTE > 1"));
    // Reloads the table so that it no longer holds the row just deleted.
    e.Tabela().Atualiza();
}

void TstParticipantes::validacaoDeCadaCampo_data() {
    QTest::addColumn<QString>("coluna");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("mensagem");
    // Two spaces count as empty: the check looks at the text without its blanks.
    QTest::newRow("nome vazio") << "NOME"
                                << "  "
                                << "O Nome do Participante Nao Pode Estar Vazio";
    QTest::newRow("nome repetido") << "NOME"
                                   << "(Participante Padrao"
                                   << "Já Existe Um Participante Com Esse Nome de Fantasia !";
    QTest::newRow("nome novo") << "NOME"
                               << "OUTRO"
                               << "";
    QTest::newRow("razao vazia") << "RAZ_SOCIAL"
                                 << ""
                                 << "Erro: o campo Razão Social não pode estar vazio!";
    QTest::newRow("cnpj invalido") << "CPF_CNPJ"
                                   << "11.222.333/0001-80"
                                   << "Erro: CNPJ Inválido!";
    QTest::newRow("cnpj repetido") << "CPF_CNPJ"
                                   << "00.000.000/0000-00"
                                   << "Já Existe Um Participante Com Esse CNPJ/CPF '00.000.000/0000-00' !";
    // Columns without a rule of their own pass, here even with an empty value.
    QTest::newRow("outra coluna passa") << "CIDADE"
                                        << ""
                                        << "";
}

// Calls the check of a single column directly. It reports by throwing TErro rather than through
// the dialog, so no scripted dialog is needed, and nothing is stored that would have to be undone.
void TstParticipantes::validacaoDeCadaCampo() {
    QFETCH(QString, coluna);
    QFETCH(QString, valor);
    QFETCH(QString, mensagem);
    TEmpresa& e = *mComum;
    QString recebida;
    try {
        // 99 stands for the participant being edited. No stored row has that identifier, so a
        // value held by participant 1 counts as a duplicate.
        e.par->ValidaCampo(coluna, valor, QVariant(qint64(99)));
    } catch (const TErro& erro) {
        recebida = erro.Mensagem();
    }
    QCOMPARE(recebida, mensagem);
    // The participant's own values are no duplicate of itself.
    recebida.clear();
    try {
        // The same name that is refused for participant 99 must pass for participant 1, who owns
        // it; otherwise an existing participant could not be stored again unchanged.
        e.par->ValidaCampo(QStringLiteral("NOME"), QStringLiteral("(Participante Padrao"),
                           QVariant(qint64(1)));
    } catch (const TErro& erro) {
        recebida = erro.Mensagem();
    }
    QCOMPARE(recebida, QString());
}

// COD_PART is left out, and the register fills it with the 14-character form of the number:
// 529.982.247-25 gives 00052998224725.
void TstParticipantes::codigoVazioRecebeOsDigitos() {
    TEmpresa e;
    TInteracaoRoteirizada porta;
    QVERIFY(e.Insere({{QStringLiteral("NOME"), QStringLiteral("MARIA")},
                      {QStringLiteral("RAZ_SOCIAL"), QStringLiteral("MARIA DA SILVA")},
                      {QStringLiteral("CPF_CNPJ"), QStringLiteral("529.982.247-25")}}));
    QCOMPARE(e.Coluna(QStringLiteral("SELECT COD_PART FROM PARTICIPANTES WHERE NOME = 'MARIA'")),
             QStringList{QStringLiteral("00052998224725")});
    // DIGITADOR comes from the session's user name, without its padding.
    QCOMPARE(e.Coluna(QStringLiteral("SELECT DIGITADOR FROM PARTICIPANTES WHERE NOME = 'MARIA'")),
             QStringList{QStringLiteral("TESTE")});
}

void TstParticipantes::participantePadraoNaoSeElimina() {
    TEmpresa e;
    TInteracaoRoteirizada porta;
    const int linha = e.Tabela().Localiza(QStringLiteral("IDPARTICIPANTE"), 1);
    QVERIFY(!e.Tabela().Elimina(linha));
    QCOMPARE(porta.Retira(),
             QStringList{QStringLiteral("Erro: Não é possível eliminar o Participante Padrão!")});
    // The refusal comes before any question, so the user is not asked to confirm a deletion that
    // cannot happen.
    QVERIFY(porta.perguntas.isEmpty());
    QCOMPARE(e.Linhas(), QStringList{kPadrao});
}

void TstParticipantes::eliminacaoPerguntaAntes() {
    TEmpresa e;
    TInteracaoRoteirizada porta;
    e.Banco().ExecutaComAutoCommit(QStringLiteral("INSERT INTO PARTICIPANTES (IDPARTICIPANTE, COD_PART, NOME, RAZ_SOCIAL, "
                                     "CPF_CNPJ) VALUES (5, 'C', 'MARIA', 'MARIA', '529.982.247-25')"));
    // Brings the row inserted by SQL into the table, where Localiza can find it.
    e.Tabela().Atualiza();
    // The scripted answers are used in order: the first deletion is declined and the second
    // confirmed.
    porta.respostas << QStringLiteral("N") << QStringLiteral("S");
    QVERIFY(!e.Tabela().Elimina(e.Tabela().Localiza(QStringLiteral("IDPARTICIPANTE"), 5)));
    QCOMPARE(porta.Retira(), QStringList{QStringLiteral("Registro não Eliminado")});
    // The declined row is still there, so it is looked up again and this time leaves the table.
    QVERIFY(e.Tabela().Elimina(e.Tabela().Localiza(QStringLiteral("IDPARTICIPANTE"), 5)));
    // Retira empties the messages but not the questions, so both questions are still listed
    // although Retira was called between them.
    QCOMPARE(porta.perguntas, QStringList(2, QStringLiteral("Deseja eliminar o registro ?")));
    QCOMPARE(e.Linhas(), QStringList{kPadrao});
}

// A user of level 4 can neither import nor store. Each attempt gives the same two messages, so
// four are expected, and the register stays as it was.
void TstParticipantes::nivelQuatroNaoGrava() {
    TEmpresa e;
    TInteracaoRoteirizada porta;
    // Must come after TEmpresa is built, because its constructor sets the level to 0. Its
    // destructor restores 0 for the tests that follow.
    SessaoAtual().NivelDoUsuario = 4;
    // The notice that the import is ready to start is not among the expected messages: permission
    // is checked before that point.
    QVERIFY(!e.par->ImportaParticipantesEFD(Fixture(QStringLiteral("EFD_basico.txt"))));
    QVERIFY(!e.Insere({{QStringLiteral("NOME"), QStringLiteral("LOJA")},
                       {QStringLiteral("RAZ_SOCIAL"), QStringLiteral("LOJA")},
                       {QStringLiteral("CPF_CNPJ"), QStringLiteral("11.222.333/0001-81")}}));
    const QString semPermissao =
        QStringLiteral("Atencao: USUARIO NAO TEM PERMISSAO PARA ALTERAR INFORMACOES!");
    const QString erro = QStringLiteral("Erro na Validação dos Dados. Pressione ESC para cancelar!");
    QCOMPARE(porta.Retira(), (QStringList{semPermissao, erro, semPermissao, erro}));
    QCOMPARE(e.Linhas(), QStringList{kPadrao});
}

// --- participant object ----------------------------------------------------------------

void TstParticipantes::objetoGravaComConfirmacao() {
    TEmpresa e;
    TInteracaoRoteirizada porta;
    TClssCadParticipante o(*e.par);
    o.Limpa();
    // InsereParticipante gives the object a new identifier. It has to be above 1, which belongs to
    // the default participant.
    QVERIFY(o.InsereParticipante());
    QVERIFY(o.IdParticipante > 1);
    o.COD_PART = QStringLiteral("77");
    // RAZ_SOCIAL is not set here and takes this whole name. NOME keeps its first 20 characters,
    // which end in the space after VISTA; Linhas trims it, so "COMERCIAL BOA VISTA" is expected.
    // CRT is not set either and comes out as 3.
    o.NOME = QStringLiteral("COMERCIAL BOA VISTA DE ALIMENTOS");
    o.CPF_CNPJ = QStringLiteral("11.222.333/0001-81");
    o.Endereco.Logradouro = QStringLiteral("RUA A SALA 3");
    o.Endereco.Cep = QStringLiteral("01234567");
    o.Endereco.Cidade.Nome = QStringLiteral("SAO PAULO");
    o.Endereco.UF.Sigla = QStringLiteral("SP");
    // A new participant is stored without a question, and the notice afterwards shows the full
    // name, not the cut one.
    QVERIFY(o.GravaComConfirmacao());
    QCOMPARE(porta.Retira(),
             QStringList{QStringLiteral("Atenção: COMERCIAL BOA VISTA DE ALIMENTOS cadastrado!")});
    // The short name is cut to its column; the legal name keeps the whole name.
    QCOMPARE(
        e.Linhas(QStringLiteral("COD_PART, NOME, RAZ_SOCIAL, CPF_CNPJ, CRT, ENDERECO, CEP, CIDADE, ESTADO")),
        (QStringList{QStringLiteral("00000000000000|(Participante Padrao|(Participante Padrao)|00.000.000/"
                                    "0000-00|<null>|<null>|<null>|<null>|<null>"),
                     QStringLiteral("77|COMERCIAL BOA VISTA|COMERCIAL BOA VISTA DE ALIMENTOS|11.222.333/"
                                    "0001-81|3|RUA A SALA 3|01234567|SAO PAULO|SP")}));

    // Without a code nothing is stored.
    TClssCadParticipante semCodigo(*e.par);
    QVERIFY(semCodigo.InsereParticipante());
    semCodigo.NOME = QStringLiteral("SEM CODIGO");
    // The object refuses in silence, with no message. This differs from storing through the table,
    // where an empty code is filled from the number.
    QVERIFY(!semCodigo.GravaComConfirmacao());
    QVERIFY(porta.Retira().isEmpty());
}

// Storing an object read from an existing participant asks first. The refusal must leave the row
// untouched, and the confirmation must write the new city without losing CODCONTABIL.
void TstParticipantes::objetoSobrescreveSoQuandoConfirmado() {
    TEmpresa e;
    TInteracaoRoteirizada porta;
    e.Banco().ExecutaComAutoCommit(QStringLiteral("INSERT INTO PARTICIPANTES (IDPARTICIPANTE, COD_PART, NOME, RAZ_SOCIAL, "
                                     "CPF_CNPJ, CODCONTABIL) VALUES (5, 'C5', 'MARIA', 'MARIA DA SILVA', "
                                     "'529.982.247-25', '1.1')"));
    e.Tabela().Atualiza();
    TClssCadParticipante o(*e.par);
    // LocalizaParticipante finds the participant and Le then loads it into the object's fields, so
    // the two calls go in this order.
    QVERIFY(o.LocalizaParticipante(QStringLiteral("CPF_CNPJ"), QStringLiteral("529.982.247-25")));
    o.Le();
    QCOMPARE(o.IdParticipante, qint64(5));
    QCOMPARE(o.RAZ_SOCIAL, QStringLiteral("MARIA DA SILVA"));
    QCOMPARE(o.CPFCNPJSoNumeros, QStringLiteral("00052998224725"));
    o.Endereco.Cidade.Nome = QStringLiteral("NITEROI");
    porta.respostas << QStringLiteral("N") << QStringLiteral("S");
    // After the "N" the database keeps its null city while the object keeps NITEROI, so the next
    // call can store it without setting it again.
    QVERIFY(!o.GravaComConfirmacao());
    QCOMPARE(e.Coluna(QStringLiteral("SELECT CIDADE FROM PARTICIPANTES WHERE IDPARTICIPANTE = 5")),
             QStringList{QStringLiteral("<null>")});
    QVERIFY(o.GravaComConfirmacao());
    QCOMPARE(porta.perguntas,
             QStringList(2, QStringLiteral("Atenção: cadastro já existe! Atualiza e sobrescreve?")));
    QCOMPARE(e.Coluna(QStringLiteral("SELECT CIDADE FROM PARTICIPANTES WHERE IDPARTICIPANTE = 5")),
             QStringList{QStringLiteral("NITEROI")});
    // The accounting code was put in by SQL and not touched by the test, so the overwrite must
    // preserve it.
    QCOMPARE(e.Coluna(QStringLiteral("SELECT CODCONTABIL FROM PARTICIPANTES WHERE IDPARTICIPANTE = 5")),
             QStringList{QStringLiteral("1.1")});
    // A look-up of nothing finds nothing.
    QVERIFY(!o.LocalizaParticipante(QStringLiteral("CPF_CNPJ"), QString()));
    // A valid CPF that no participant of this company has.
    QVERIFY(!o.LocalizaParticipante(QStringLiteral("CPF_CNPJ"), QStringLiteral("111.444.777-35")));
    o.Le();
    // After a failed look-up Le leaves -1 as the identifier and not the participant 5 read before,
    // so old data cannot pass for a result.
    QCOMPARE(o.IdParticipante, qint64(-1));
}

// --- EFD ---------------------------------------------------------------------------------

void TstParticipantes::importaEFD() {
    TEmpresa e;
    TInteracaoRoteirizada porta;
    int gravados = 0;
    QList<QPair<int, int>> progresso;
    QVERIFY(e.par->ImportaParticipantesEFD(
        Fixture(QStringLiteral("EFD_basico.txt")),
        [&](int feito, int total) {
            progresso.append({feito, total});
        },
        &gravados));
    // Four participants are stored although the progress below ends at 6 of 6: the total also
    // counts entries that store nothing.
    QCOMPARE(gravados, 4);
    QCOMPARE(porta.Retira(), (QStringList{QStringLiteral("Atenção: pronto para inciar a importação"),
                                          QStringLiteral("Concluida a importação!")}));
    QCOMPARE(progresso.last(), qMakePair(6, 6));
    // F001 and F005 both shorten to "COMERCIO DE FERRAGEN", and short names must be unique. F005
    // therefore gets its formatted number as NOME, while RAZ_SOCIAL keeps its real name.
    QCOMPARE(e.Linhas(),
             (QStringList{
                 kPadrao,
                 QStringLiteral(
                     "F001|COMERCIO DE FERRAGEN|COMERCIO DE FERRAGENS SAO JOSE LTDA|11.222.333/0001-81|3|"
                     "123456789012|RUA DAS FLORES SALA 2|1500|CENTRO|São Paulo|SP|3550308"),
                 QStringLiteral("C002|MARIA DA SILVA|MARIA DA SILVA|529.982.247-25|3|<null>|AV ATLANTICA|200|"
                                "COPACABANA|Rio de Janeiro|RJ|3304557"),
                 QStringLiteral("F003|TECNOLOGIA ALFA SERV|TECNOLOGIA ALFA SERVICOS DIGITAIS S A|12.ABC.345/"
                                "01DE-35|3|ISENTO|RUA DA BAHIA ANDAR 3|12|LOURDES|Belo Horizonte|MG|3106200"),
                 QStringLiteral("F005|12.345.678/0001-95|COMERCIO DE FERRAGENS NOVA ERA|12.345.678/0001-95|3|"
                                "<null>|<null>|<null>|<null>|<null>|<null>|<null>"),
             }));
    // The register shows what was stored.
    QCOMPARE(e.Tabela().Linhas(), 5);
}

// The municipality code of each "0150" line names the city and state from the shipped
// table: names with accents and an apostrophe, the Federal District, a name longer than
// the column (cut like every text of the register), a seven-digit code the table does
// not know (kept, city and state empty) and a malformed one (nothing stored).
void TstParticipantes::importaEFDPreencheMunicipio() {
    TEmpresa e;
    TInteracaoRoteirizada porta;
    int gravados = 0;
    // The empty braces stand for no progress function; the import must work without one.
    QVERIFY(e.par->ImportaParticipantesEFD(Fixture(QStringLiteral("EFD_municipios.txt")), {}, &gravados));
    // All seven are stored: a municipality code that is unknown or malformed does not stop the
    // import, as an invalid CPF or CNPJ does.
    QCOMPARE(gravados, 7);
    QCOMPARE(porta.Retira(), (QStringList{QStringLiteral("Atenção: pronto para inciar a importação"),
                                          QStringLiteral("Concluida a importação!")}));
    // The city column holds 30 characters, accents counting as one each, so M05 ends at "Trinda".
    QCOMPARE(e.Linhas(QStringLiteral("COD_PART, CIDADE, ESTADO, CODMUNICIPIO")),
             (QStringList{QStringLiteral("00000000000000|<null>|<null>|<null>"),
                          QStringLiteral("M01|São Paulo|SP|3550308"),
                          QStringLiteral("M02|Brasília|DF|5300108"),
                          QStringLiteral("M03|Fernando de Noronha|PE|2605459"),
                          QStringLiteral("M04|Alta Floresta D'Oeste|RO|1100015"),
                          QStringLiteral("M05|Vila Bela da Santíssima Trinda|MT|5105507"),
                          QStringLiteral("M06|<null>|<null>|9999999"),
                          QStringLiteral("M07|<null>|<null>|<null>")}));
}

void TstParticipantes::importaEFDParaNaLinhaInvalida_data() {
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QStringList>("mensagens");
    QTest::addColumn<QStringList>("codigos");
    // The import stops at the first invalid line and keeps what it stored before: P001 stays in
    // the register. The refusal is expected twice, followed by the summary with the line and the
    // count.
    QTest::newRow("cnpj invalido")
        << "EFD_para_no_invalido.txt"
        << QStringList{QStringLiteral("Atenção: pronto para inciar a importação"),
                       QStringLiteral("Erro: CNPJ Inválido!"), QStringLiteral("Erro: CNPJ Inválido!"),
                       QStringLiteral(
                           "Atenção: importação interrompida na linha 3 do arquivo; 1 participante(s) "
                           "gravado(s) antes.")}
        << QStringList{QStringLiteral("00000000000000"), QStringLiteral("P001")};
    QTest::newRow("linha truncada")
        << "EFD_truncado.txt"
        << QStringList{QStringLiteral("Atenção: pronto para inciar a importação"),
                       QStringLiteral("CPF incompleto 1144477"), QStringLiteral("Erro: CPF Inválido!"),
                       QStringLiteral("Erro: CPF Inválido!"),
                       QStringLiteral(
                           "Atenção: importação interrompida na linha 2 do arquivo; 1 participante(s) "
                           "gravado(s) antes.")}
        << QStringList{QStringLiteral("00000000000000"), QStringLiteral("T001")};
}

void TstParticipantes::importaEFDParaNaLinhaInvalida() {
    QFETCH(QString, arquivo);
    QFETCH(QStringList, mensagens);
    QFETCH(QStringList, codigos);
    TEmpresa e;
    TInteracaoRoteirizada porta;
    QVERIFY(!e.par->ImportaParticipantesEFD(Fixture(arquivo)));
    QCOMPARE(porta.Retira(), mensagens);
    QCOMPARE(e.Coluna(QStringLiteral("SELECT COD_PART FROM PARTICIPANTES ORDER BY IDPARTICIPANTE")), codigos);
}

// Both files must give the same rows, whatever their encoding and line ends.
void TstParticipantes::importaEFDCodificacoes_data() {
    QTest::addColumn<QString>("arquivo");
    QTest::newRow("windows-1252 com CR LF") << "EFD_win1252.txt";
    QTest::newRow("utf-8 com LF") << "EFD_utf8.txt";
}

void TstParticipantes::importaEFDCodificacoes() {
    QFETCH(QString, arquivo);
    TEmpresa e;
    TInteracaoRoteirizada porta;
    QVERIFY(e.par->ImportaParticipantesEFD(Fixture(arquivo)));
    // "JOSÉ AÇÚCAR & FILHOS" has exactly 20 characters but 23 bytes in UTF-8, so it also shows
    // that the short name is cut by characters and not by bytes.
    QCOMPARE(
        e.Linhas(QStringLiteral("COD_PART, NOME, RAZ_SOCIAL, CPF_CNPJ, ENDERECO, NUMERO, BAIRRO")),
        (QStringList{QStringLiteral("00000000000000|(Participante Padrao|(Participante Padrao)|00.000.000/"
                                    "0000-00|<null>|<null>|<null>"),
                     QStringLiteral("W001|JOSÉ AÇÚCAR & FILHOS|JOSÉ AÇÚCAR & FILHOS|11.444.777/0001-61|"
                                    "RUA SÃO JOÃO|10|CONCEIÇÃO"),
                     QStringLiteral("W002|MARIA DA SILVA|MARIA DA SILVA|111.444.777-35|TRAVESSA BLOCO B|1|"
                                    "VILA")}));
}

void TstParticipantes::importaEFDDuasVezesNaoDuplica() {
    TEmpresa e;
    TInteracaoRoteirizada porta;
    QVERIFY(e.par->ImportaParticipantesEFD(Fixture(QStringLiteral("EFD_basico.txt"))));
    const QStringList antes = e.Linhas();
    // Starts at -1 so that the 0 checked below must have been written by the import.
    int gravados = -1;
    // Importing participants that already exist is a success that stores nothing, not an error.
    QVERIFY(e.par->ImportaParticipantesEFD(Fixture(QStringLiteral("EFD_basico.txt")), {}, &gravados));
    QCOMPARE(gravados, 0);
    QCOMPARE(e.Linhas(), antes);
}

// --- XML ---------------------------------------------------------------------------------

void TstParticipantes::importaXML() {
    TEmpresa e;
    TInteracaoRoteirizada porta;
    e.Banco().ExecutaComAutoCommit(
        QStringLiteral("INSERT INTO PARTICIPANTES (IDPARTICIPANTE, COD_PART, NOME, RAZ_SOCIAL, "
                       "CPF_CNPJ) VALUES (2, 'M', 'MARIA', 'MARIA DA SILVA', '529.982.247-25')"));
    e.Tabela().Atualiza();
    int gravados = 0;
    // With false the packet's participants are added whole; with true, as in importaXMLSoCodigos,
    // just the accounting codes of those already registered are changed.
    QVERIFY(e.par->ImportaParticipantesXML(Fixture(QStringLiteral("Participantes_outra.XML")), false, {},
                                           &gravados));
    // The packet has five records, as pacoteGrandeDemaisNaoELido counts, but MARIA is already in
    // this company and the default participant is not added again, so three are stored. The
    // existing row M keeps its own values.
    QCOMPARE(gravados, 3);
    QCOMPARE(porta.Retira(), (QStringList{QStringLiteral("Atenção: pronto para inciar a importação"),
                                          QStringLiteral("Concluida a importação!")}));
    QCOMPARE(
        e.Linhas(QStringLiteral("COD_PART, NOME, RAZ_SOCIAL, CPF_CNPJ, CRT, IDENT_INSC, ENDERECO, NUMERO, "
                                "BAIRRO, CEP, CIDADE, ESTADO, EMAIL, CODCONTABIL")),
        (QStringList{
            QStringLiteral("00000000000000|(Participante Padrao|(Participante Padrao)|00.000.000/0000-00|"
                           "<null>|20.355.001|<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>"),
            QStringLiteral("M|MARIA|MARIA DA SILVA|529.982.247-25|<null>|<null>|<null>|<null>|<null>|<null>|"
                           "<null>|<null>|<null>|<null>"),
            QStringLiteral("X7|PAPELARIA CENTRAL|PAPELARIA CENTRAL LTDA ME|11.444.777/0001-61|1|110042490114|"
                           "RUA XV DE NOVEMBRO|45|CENTRO|80020-310|CURITIBA|PR|compras@papelaria.com.br|"
                           "2.01.001"),
            QStringLiteral("X8|ALFA DIGITAL|ALFA SOLUÇÕES DIGITAIS LTDA|12.ABC.345/01DE-35|3|<null>|<null>|"
                           "<null>|<null>|<null>|BELO HORIZONTE|MG|<null>|<null>"),
            QStringLiteral("X10|JOAO & FILHOS|JOAO & FILHOS \"O PIONEIRO\"|111.444.777-35|3|<null>|<null>|"
                           "<null>|<null>|<null>|<null>|<null>|<null>|<null>"),
        }));
}

// The participants of a supplier packet come out with their number's digits as COD_PART,
// 11.444.777/0001-61 giving 11444777000161. CODCONTABIL takes the structured code, 2.01.009, where
// the codes-only import of the same file stores the reduced one.
void TstParticipantes::importaXMLDeFornecedores() {
    TEmpresa e;
    TInteracaoRoteirizada porta;
    QVERIFY(e.par->ImportaParticipantesXML(Fixture(QStringLiteral("Fornecedores_antigo.XML")), false));
    QCOMPARE(
        e.Linhas(QStringLiteral("NOME, RAZ_SOCIAL, CPF_CNPJ, CODCONTABIL, COD_PART")),
        (QStringList{QStringLiteral("(Participante Padrao|(Participante Padrao)|00.000.000/0000-00|<null>|"
                                    "00000000000000"),
                     QStringLiteral("PAPELARIA|Papelaria Central Ltda Me|11.444.777/0001-61|2.01.009|"
                                    "11444777000161"),
                     QStringLiteral("AÇOUGUE BOI|AÇOUGUE BOI GORDO|04.252.011/0001-10|2.01.010|"
                                    "04252011000110")}));
}

void TstParticipantes::importaXMLSoCodigos() {
    TEmpresa e;
    TInteracaoRoteirizada porta;
    QVERIFY(e.par->ImportaParticipantesXML(Fixture(QStringLiteral("Participantes_outra.XML")), false));
    const QStringList antes = e.Linhas();
    // Discards the first import's messages so that the next comparison sees those of the second
    // alone.
    porta.Retira();
    // The supplier file names the papelaria in other case: its reduced code replaces the
    // accounting code; the butcher's shop is not in this company and is not added; the
    // default participant's row is skipped.
    QVERIFY(e.par->ImportaParticipantesXML(Fixture(QStringLiteral("Fornecedores_antigo.XML")), true));
    QCOMPARE(porta.Retira(), (QStringList{QStringLiteral("Atenção: pronto para inciar a importação"),
                                          QStringLiteral("Concluida a importação!")}));
    // The default columns of Linhas leave CODCONTABIL out, so this shows that no participant was
    // added and none of the listed columns changed. The code itself is checked next.
    QCOMPARE(e.Linhas(), antes);
    QCOMPARE(e.Coluna(QStringLiteral("SELECT CODCONTABIL FROM PARTICIPANTES ORDER BY IDPARTICIPANTE")),
             (QStringList{QStringLiteral("<null>"), QStringLiteral("311"), QStringLiteral("<null>"),
                          QStringLiteral("<null>"), QStringLiteral("<null>")}));
}

// Like the EFD import, this one stops at the first invalid record and does not undo the earlier
// ones: PRIMEIRA stays.
void TstParticipantes::importaXMLParaNoRegistroInvalido() {
    TEmpresa e;
    TInteracaoRoteirizada porta;
    QVERIFY(!e.par->ImportaParticipantesXML(Fixture(QStringLiteral("Participantes_para.XML")), false));
    QCOMPARE(porta.Retira(),
             (QStringList{QStringLiteral("Atenção: pronto para inciar a importação"),
                          QStringLiteral("O CNPJ do Participante Nao Pode Estar Vazio"),
                          QStringLiteral("Atenção: importação interrompida no registro 2 do arquivo; 1 "
                                         "participante(s) gravado(s) antes.")}));
    QCOMPARE(e.Coluna(QStringLiteral("SELECT NOME FROM PARTICIPANTES ORDER BY IDPARTICIPANTE")),
             (QStringList{QStringLiteral("(Participante Padrao"), QStringLiteral("PRIMEIRA")}));
}

void TstParticipantes::importaXMLRecusaArquivo_data() {
    QTest::addColumn<QString>("arquivo");
    QTest::addColumn<QString>("mensagem");
    const QString naoEhPacote =
        QStringLiteral("Erro: o arquivo não é um pacote de dados XML de participantes (DATAPACKET).");
    // One unknown field refuses the whole packet, so data is not dropped without notice.
    QTest::newRow("campo desconhecido") << "Participantes_campo_desconhecido.XML"
                                        << "Erro: o arquivo tem o campo \"LIMITECREDITO\", que o cadastro de "
                                           "participantes não conhece. Nada foi "
                                           "importado.";
    // Well-formed XML of another kind and plain text get the same message.
    QTest::newRow("outro xml") << "Participantes_nao_pacote.XML" << naoEhPacote;
    QTest::newRow("texto") << "Participantes_texto.XML" << naoEhPacote;
    QTest::newRow("inexistente") << "NaoExiste.XML"
                                 << "Erro: não consegui ler o arquivo " +
                                        Fixture(QStringLiteral("NaoExiste.XML"));
}

void TstParticipantes::importaXMLRecusaArquivo() {
    QFETCH(QString, arquivo);
    QFETCH(QString, mensagem);
    TEmpresa e;
    TInteracaoRoteirizada porta;
    QVERIFY(!e.par->ImportaParticipantesXML(Fixture(arquivo), false));
    // The refusal is the only message. The notice that the import is ready does not appear, so the
    // file is judged before anything is stored.
    QCOMPARE(porta.Retira(), QStringList{mensagem});
    QCOMPARE(e.Linhas(), QStringList{kPadrao});
}

// The limit is inclusive: one byte below the file's size refuses it, the exact size reads it. The
// size is taken from the fixture at run time, so no byte count is written into the test.
void TstParticipantes::pacoteGrandeDemaisNaoELido() {
    const QString arquivo = Fixture(QStringLiteral("Participantes_outra.XML"));
    const qint64 tamanho = QFileInfo(arquivo).size();
    QString mensagem;
    try {
        PacoteXML::Le(arquivo, tamanho - 1);
    } catch (const TErro& e) {
        mensagem = e.Mensagem();
    }
    QCOMPARE(mensagem, QStringLiteral("Erro: o arquivo %1 é grande demais (%2 bytes; o limite é %3 bytes).")
                           .arg(arquivo)
                           .arg(tamanho)
                           .arg(tamanho - 1));
    QCOMPARE(PacoteXML::Le(arquivo, tamanho).linhas.size(), 5);
}

// --- export ------------------------------------------------------------------------------

void TstParticipantes::exportaEReimportaEmOutraEmpresa() {
    QString arquivo;
    QStringList origem;
    {
        // This company lives just in this block. Its directory, with the exported file in it, is
        // removed at the end of the block, so the file is copied out before that.
        TEmpresa e;
        TInteracaoRoteirizada porta;
        QVERIFY(e.par->ImportaParticipantesEFD(Fixture(QStringLiteral("EFD_basico.txt"))));
        QVERIFY(e.par->ImportaParticipantesEFD(Fixture(QStringLiteral("EFD_win1252.txt"))));
        porta.Retira();
        const QString base = e.empresa.BDLivro.DiretorioBase;
        arquivo = e.par->ExportaParticipantesXML(base, QStringLiteral("001"));
        // The export goes to the Exporta folder under the given base, and the company code becomes
        // part of the file name.
        QCOMPARE(arquivo, QDir(base).filePath(QStringLiteral("Exporta/Participantes001.XML")));
        QCOMPARE(porta.Retira(),
                 QStringList{QStringLiteral("Concluido! gravado ") + QDir::toNativeSeparators(arquivo)});
        origem = e.Linhas(QStringLiteral("COD_PART, NOME, RAZ_SOCIAL, CPF_CNPJ, CRT, IDENT_INSC, ENDERECO, "
                                         "NUMERO, BAIRRO, CIDADE, ESTADO"));
        // Every column and the computed number are in the packet.
        const TPacoteXML pacote = PacoteXML::Le(arquivo);
        // The computed number goes out as a field too. As the import refuses unknown fields, it
        // has to recognise this one for the packet to be read back.
        QVERIFY(pacote.TemCampo(QStringLiteral("CPFCNPJSONUMEROS")));
        QVERIFY(pacote.TemCampo(QStringLiteral("DIGITACAO")));
        // The default participant, four from EFD_basico and two from EFD_win1252.
        QCOMPARE(pacote.linhas.size(), 7);
        const QString copia =
            QDir(QDir::tempPath()).filePath(QStringLiteral("tst_participantes_exportado.XML"));
        // QFile::copy does not overwrite, so a copy left by an earlier run would make the next
        // step fail.
        QFile::remove(copia);
        QVERIFY(QFile::copy(arquivo, copia));
        arquivo = copia;
    }
    // Company 002 has its own default participant, equal to the exported one, so the lists match
    // only if the import does not add a second.
    TEmpresa outra(QStringLiteral("002"));
    TInteracaoRoteirizada porta;
    QVERIFY(outra.par->ImportaParticipantesXML(arquivo, false));
    QFile::remove(arquivo);
    // The packet lists the rows by name, so the new company numbers them in that order.
    std::sort(origem.begin(), origem.end());
    QStringList copiados = outra.Linhas(
        QStringLiteral("COD_PART, NOME, RAZ_SOCIAL, CPF_CNPJ, CRT, IDENT_INSC, ENDERECO, NUMERO, "
                       "BAIRRO, CIDADE, ESTADO"));
    std::sort(copiados.begin(), copiados.end());
    QCOMPARE(copiados, origem);
}

void TstParticipantes::exportaSemPasta() {
    TEmpresa e;
    TInteracaoRoteirizada porta;
    // A file where the folder should be.
    QTemporaryDir base;
    // An ordinary file with the folder's name keeps the folder from being created, which forces
    // the failure without depending on permissions.
    QFile bloqueio(QDir(base.path()).filePath(QStringLiteral("Exporta")));
    QVERIFY(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    // The base is passed with its final slash. Failure is reported by an empty path together with
    // the message checked below.
    QCOMPARE(e.par->ExportaParticipantesXML(base.path() + QLatin1Char('/'), QStringLiteral("001")),
             QString());
    QCOMPARE(porta.Retira(),
             QStringList{QStringLiteral("Erro: não achei o diretorio temporário de exportacao")});
}

// --- case conversion ----------------------------------------------------------------------

void TstParticipantes::maiusculasEMinusculas() {
    TEmpresa e;
    TInteracaoRoteirizada porta;
    QVERIFY(e.par->ImportaParticipantesEFD(Fixture(QStringLiteral("EFD_win1252.txt"))));
    porta.Retira();
    porta.respostas << QStringLiteral("N") << QStringLiteral("S");
    // Declining returns false, without a message and without starting the conversion.
    QVERIFY(!e.par->AjustaDescricaoDosParticipantes());
    QVERIFY(porta.Retira().isEmpty());
    // The second answer, "S", lets the conversion run. It covers names, address and district.
    QVERIFY(e.par->AjustaDescricaoDosParticipantes());
    QCOMPARE(
        porta.perguntas,
        QStringList(2, QStringLiteral("Altera descrição dos Participantes para maiúsculas e minúsculas")));
    QCOMPARE(porta.Retira(), QStringList{QStringLiteral("Alterando Descricao!")});
    // mid(1) leaves out the default participant. Words get a capital initial, accented letters
    // follow the same rule (AÇÚCAR becomes Açúcar), "da" stays in lower case, and the number does
    // not change.
    QCOMPARE(
        e.Linhas(QStringLiteral("NOME, RAZ_SOCIAL, ENDERECO, BAIRRO, CPF_CNPJ")).mid(1),
        (QStringList{QStringLiteral("José Açúcar & Filhos|José Açúcar & Filhos|Rua São João|Conceição|"
                                    "11.444.777/0001-61"),
                     QStringLiteral("Maria da Silva|Maria da Silva|Travessa Bloco B|Vila|111.444.777-35")}));
}

// Provides a main without a graphical interface, so the tests run without a display. The moc file
// is included after it because the Q_OBJECT class is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TstParticipantes)
#include "tst_participantes.moc"

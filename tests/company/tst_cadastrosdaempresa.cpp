// The company registers over real embedded databases: the order and grouping of the
// entry types, the split pseudo-type, renaming a type together with its entries, the
// account rules (entries block deletion and code changes, duplicates, look-ups, the bank
// account object), departments, histories, case conversions and the user of level 4.

#include "EmpresaDeTeste.h"
#include "InteracaoRoteirizada.h"

#include "company/CadastrosDaEmpresa.h"
#include "company/ClssCadContaBancaria.h"
#include "company/ClssCadDepartamentos.h"
#include "company/DMDaEmpresa.h"
#include "sessao/SessaoAtual.h"
#include "system/DMPrincipal.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A data directory whose system database registers company "001" and whose ledger file
// for it exists, built once; every test works on a copy of it.
QTemporaryDir& Modelo() {
    // Both variables are static, so later calls return the finished directory; it is deleted when
    // the program ends.
    static QTemporaryDir dir;
    static bool pronto = false;
    if (!pronto) {
        EmpresaDeTeste::CriaSistemaComEmpresas(dir.path());
        TDMPrincipal sistema;
        sistema.LeLinhaDeComando({dir.path()}, QDir::currentPath());
        sistema.ConectaSistema();
        // Choosing the company once here leaves its files in the directory, so that the copies
        // open an existing company instead of creating one.
        TDMDaEmpresa dm(sistema);
        TClssCadEmpresa empresa;
        empresa.LeEmpresa({{QStringLiteral("IDEMPRESA"), 1},
                           {QStringLiteral("CODIGO"), QStringLiteral("001")},
                           {QStringLiteral("NOME"), QStringLiteral("PADARIA DO BAIRRO E CIA")}});
        if (!dm.EscolheEmpresa(empresa))
            qFatal("a empresa 001 não abriu");
        // Both databases are disconnected before the directory serves as a source for copies, the
        // company's ahead of the system's.
        dm.DesconectaBD();
        sistema.Banco.Desconecta();
        pronto = true;
    }
    return dir;
}

// Company "001" open on a copy of the model directory, with its registers.
struct TEmpresa {
    // Fields are destroyed in reverse order, so the directory must stay first: it is removed after
    // the objects that hold files open in it.
    QTemporaryDir dir;
    TDMPrincipal sistema;
    std::unique_ptr<TDMDaEmpresa> dm;
    std::unique_ptr<TCadastrosDaEmpresa> cad;

    TEmpresa() {
        // The session is global. Level 0 lets the user write, and it is set here so that a test
        // does not depend on the one before.
        SessaoAtual().NivelDoUsuario = 0;
        SessaoAtual().NomeDoUsuario = QStringLiteral("TESTE     ");
        EmpresaDeTeste::CopiaDiretorio(Modelo().path(), dir.path());
        sistema.LeLinhaDeComando({dir.path()}, QDir::currentPath());
        sistema.ConectaSistema();
        dm = std::make_unique<TDMDaEmpresa>(sistema);
        TClssCadEmpresa empresa;
        empresa.LeEmpresa({{QStringLiteral("IDEMPRESA"), 1},
                           {QStringLiteral("CODIGO"), QStringLiteral("001")},
                           {QStringLiteral("NOME"), QStringLiteral("PADARIA DO BAIRRO E CIA")}});
        if (!dm->EscolheEmpresa(empresa))
            qFatal("a empresa 001 não abriu");
        cad = std::make_unique<TCadastrosDaEmpresa>(*dm);
    }
    // The registers were built on *dm and go before it. The level is put back here as well,
    // because a failed check leaves the test at once and this destructor still runs; level 4 would
    // otherwise outlive its test.
    ~TEmpresa() {
        cad.reset();
        dm.reset();
        SessaoAtual().NivelDoUsuario = 0;
    }
    // The company's own database. Histories are not in it: the tests that check them query
    // `e.sistema.Banco`.
    TBancoDeDados& Banco() { return dm->Banco; }
    // Runs the commands one by one, committing as it goes, around the table objects. A table that
    // is already open does not show the change until it is reloaded.
    void Executa(const QStringList& comandos) {
        for (const QString& c : comandos)
            Banco().ExecutaComAutoCommit(c);
    }
    // Returns the first column of the result, trimmed, with NULL written as "<null>". Queries that
    // need several fields join them in SQL with '|'.
    QStringList Coluna(const QString& sql) {
        QStringList l;
        for (const QVariantList& linha : Banco().Consulta(sql).linhas)
            l << (linha.at(0).isNull() ? QStringLiteral("<null>") : linha.at(0).toString().trimmed());
        return l;
    }
    // Reads the rows held in memory, in the order of the table, whereas Coluna() reads the
    // database. Comparing the two tells a pending value from a stored one.
    QStringList ColunaDaTabela(const TTabelaEditada& t, const QString& coluna) {
        QStringList l;
        for (int i = 0; i < t.Linhas(); ++i) {
            const QVariant v = t.Valor(i, coluna);
            l << (v.isNull() ? QStringLiteral("<null>") : v.toString().trimmed());
        }
        return l;
    }
    // Appends a row through the table, fills it and posts it.
    bool Insere(TTabelaEditada& t, const QVariantMap& valores) {
        // The map is walked in the order of its keys, so the fields are filled alphabetically and
        // not as the test lists them. If the post is refused, the row stays pending in the table
        // until it is cancelled.
        const int l = t.Insere();
        for (auto it = valores.constBegin(); it != valores.constEnd(); ++it)
            t.DefineValor(l, it.key(), it.value());
        return t.Grava(l);
    }
};

// Types of a register with two groups and two orphan types, entries on 01.05 (one of
// them split between 01.05 and 02.01) and one entry on 02.01.
void CriaTiposELancamentos(TEmpresa& e) {
    // The amounts are consistent: split entry 3 carries 70 under '--.--', and its two lines hold
    // 40 on 01.05 and 30 on 02.01. Other entries have one line with the same amount and type.
    // Groups are the codes with nothing after the dot; 03.01 and 09.01 have no group row. Call
    // this before opening the registers, or the tables will not show these rows.
    e.Executa({
        "INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO, RECDESPESA) VALUES (1, '01.', 'RECEITAS', 'R')",
        "INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO, RECDESPESA) VALUES (2, '01.05', 'Vendas', 'R')",
        "INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO, RECDESPESA) VALUES (3, '01.01', 'Aluguel Recebido', "
        "'R')",
        "INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO, RECDESPESA) VALUES (4, '02.  ', 'DESPESAS', 'D')",
        "INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO, RECDESPESA) VALUES (5, '02.01', 'Agua', 'D')",
        "INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO, RECDESPESA) VALUES (6, '03.01', 'Zeladoria', 'D')",
        "INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO, RECDESPESA) VALUES (7, '09.01', 'Brindes', 'D')",
        "INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, CONTAATIVA) VALUES (1, 'CX', 'Caixa', 'S')",
        "INSERT INTO MOVT1 (IDMOVTO, CONTA, VALOR, TIPOLANC) VALUES (1, 'CX', 100, '01.05')",
        "INSERT INTO MOVT1 (IDMOVTO, CONTA, VALOR, TIPOLANC) VALUES (2, 'CX', 50, '01.05')",
        "INSERT INTO MOVT1 (IDMOVTO, CONTA, VALOR, TIPOLANC) VALUES (3, 'CX', 70, '--.--')",
        "INSERT INTO MOVT1 (IDMOVTO, CONTA, VALOR, TIPOLANC) VALUES (4, 'CX', -20, '02.01')",
        "INSERT INTO MOVT2 (IDSUBMOVTO, IDMOVTO, VALOR, TIPOLANC) VALUES (1, 1, 100, '01.05')",
        "INSERT INTO MOVT2 (IDSUBMOVTO, IDMOVTO, VALOR, TIPOLANC) VALUES (2, 2, 50, '01.05')",
        "INSERT INTO MOVT2 (IDSUBMOVTO, IDMOVTO, VALOR, TIPOLANC) VALUES (3, 3, 40, '01.05')",
        "INSERT INTO MOVT2 (IDSUBMOVTO, IDMOVTO, VALOR, TIPOLANC) VALUES (4, 3, 30, '02.01')",
        "INSERT INTO MOVT2 (IDSUBMOVTO, IDMOVTO, VALOR, TIPOLANC) VALUES (5, 4, -20, '02.01')",
    });
}

// Ordered by key, so position i in the result is entry i; a test can compare the list with the
// four entries inserted above.
const QString kTiposDosLancamentos = QStringLiteral("SELECT TIPOLANC FROM MOVT1 ORDER BY IDMOVTO");
// Likewise for the five type lines: the third and fourth belong to split entry 3.
const QString kTiposDasLinhas = QStringLiteral("SELECT TIPOLANC FROM MOVT2 ORDER BY IDSUBMOVTO");

} // namespace

class TstCadastrosDaEmpresa : public QObject {
    Q_OBJECT

private slots:
    // The registers open and close through the data module they were built on, not through calls
    // of their own.
    void abreOsQuatroCadastros() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        QVERIFY(e.dm->AbreCadastros());
        QCOMPARE(porta.mensagens, QStringList{});
        QVERIFY(e.cad->TabelaCadContas->Aberta());
        QVERIFY(e.cad->TabelaCadTipos->Aberta());
        QVERIFY(e.cad->TabelaCadDepartamentos->Aberta());
        QVERIFY(e.cad->TabelaCadHistoricos->Aberta());
        e.dm->FechaTabelas();
        QVERIFY(!e.cad->TabelaCadContas->Aberta());
        QVERIFY(!e.cad->TabelaCadHistoricos->Aberta());
        // Closing also empties the search copy of the types, so no look-up works on rows of a
        // company that was left.
        QCOMPARE(e.cad->TabelaPesquisaCadTipos->Linhas(), 0);
        // A register that cannot be read: the error is shown, the opening fails.
        e.Executa({"DROP TABLE DEPARTAMENTOS"});
        QVERIFY(!e.dm->AbreCadastros());
        // One message alone is expected, and it must name the table that could not be read.
        QCOMPARE(porta.mensagens.size(), 1);
        QVERIFY(porta.mensagens.at(0).contains(QLatin1String("DEPARTAMENTOS")));
    }

    void tiposAgrupadosEOrfaos() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        CriaTiposELancamentos(e);
        QVERIFY(e.dm->AbreCadastros());
        const TTabelaEditada& t = *e.cad->TabelaCadTipos;
        // Types without a group row (and the split pseudo-type) come first, by description;
        // then each group row followed by its types by description.
        QCOMPARE(e.ColunaDaTabela(t, "CODIGO"),
                 (QStringList{"--.--", "09.01", "03.01", "01.", "01.01", "01.05", "02.", "02.01"}));
        // Level 1 marks a group row and level 2 a type, with or without a group.
        QCOMPARE(e.ColunaDaTabela(t, "NIVEL"), (QStringList{"2", "2", "2", "1", "2", "2", "1", "2"}));
        // The group column joins the code and description of the group row, and the group row
        // carries its own text too. Types without a group have NULL here.
        QCOMPARE(e.ColunaDaTabela(t, "GRUPO"),
                 (QStringList{"<null>", "<null>", "<null>", "01. RECEITAS", "01. RECEITAS", "01. RECEITAS",
                              "02. DESPESAS", "02. DESPESAS"}));

        // The search copy in its two orders.
        TTabelaDePesquisa& p = *e.cad->TabelaPesquisaCadTipos;
        // Stays attached to the search copy through the reordering and the insertion below, so a
        // wrong model signal in either fails the test.
        QAbstractItemModelTester testador(&p, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(p.Ordem(), QStringLiteral("CODIGO"));
        QStringList codigos;
        for (int i = 0; i < p.Linhas(); ++i)
            codigos << p.Valor(i, "CODIGO").toString().trimmed();
        // The search copy is flat: plain code order, with 03.01 and 09.01 at the end rather than
        // at the front as in the grouped table.
        QCOMPARE(codigos, (QStringList{"--.--", "01.", "01.01", "01.05", "02.", "02.01", "03.01", "09.01"}));
        // Reorders the same copy in place; the rows are the same eight.
        e.cad->OrdenaPesquisaDeTipos("DESCRICAO");
        QStringList descricoes;
        for (int i = 0; i < p.Linhas(); ++i)
            descricoes << p.Valor(i, "DESCRICAO").toString();
        QCOMPARE(descricoes,
                 (QStringList{TCadastrosDaEmpresa::DescricaoDoTipoDeDivisao, "Agua", "Aluguel Recebido",
                              "Brindes", "DESPESAS", "RECEITAS", "Vendas", "Zeladoria"}));
        // A column that is not one of the two orders raises an exception instead of leaving the
        // old order in force unnoticed.
        QVERIFY_THROWS_EXCEPTION(TErro, e.cad->OrdenaPesquisaDeTipos("NOME"));
        // A split entry's type is found like any other.
        QVERIFY(p.Localiza("CODIGO", "--.--"));
        QVERIFY(!p.Localiza("CODIGO", "07.07"));
        // A failed look-up leaves the cursor past the end, so callers can test Fim() and do not go
        // on reading the record found before.
        QVERIFY(p.Fim());
        // The copy follows the table and keeps its cursor on the same record.
        QVERIFY(p.Localiza("CODIGO", "02.01"));
        // The type is added through the edited table while the copy stands on 02.01, to show that
        // the refresh does not move its cursor.
        QVERIFY(e.Insere(*e.cad->TabelaCadTipos, {{"CODIGO", "02.02"}, {"DESCRICAO", "Luz"}}));
        QCOMPARE(p.Valor("CODIGO").toString(), QStringLiteral("02.01"));
        // The look-up ignores case: "LUZ" finds "Luz".
        QVERIFY(p.Localiza("DESCRICAO", "LUZ"));
        QCOMPARE(porta.mensagens, QStringList{});
    }

    void tipoDeDivisaoEmTodaEmpresa() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        // Nothing was inserted in this test, so the row found next was created by the opening
        // itself.
        QVERIFY(e.dm->AbreCadastros());
        QCOMPARE(e.Coluna("SELECT CODIGO FROM TIPOS"), QStringList{"--.--"});
        // Opened again (next company choice): still one.
        e.dm->FechaTabelas();
        QVERIFY(e.dm->AbreCadastros());
        QCOMPARE(e.Coluna("SELECT COUNT(*) FROM TIPOS WHERE CODIGO = '--.--'"), QStringList{"1"});
        // Its row can be neither changed nor deleted, and no user code takes its place.
        TTabelaEditada& t = *e.cad->TabelaCadTipos;
        // Three paths to the same row are tried: saving an edit, deleting, and changing the code.
        // Each is refused with the same message.
        const int l = t.Localiza("CODIGO", "--.--");
        t.DefineValor(l, "DESCRICAO", "Outra coisa");
        QVERIFY(!t.Grava(l));
        // The refused edit is still pending, so it is dropped before the deletion is tried on a
        // row as stored.
        t.Cancela(l);
        QVERIFY(!t.Elimina(l));
        QVERIFY(!e.cad->AlteraCodigoDoTipo(l, "05.05"));
        QCOMPARE(porta.Retira(), (QStringList{TCadastrosDaEmpresa::MensagemTipoDeDivisao,
                                              TCadastrosDaEmpresa::MensagemTipoDeDivisao,
                                              TCadastrosDaEmpresa::MensagemTipoDeDivisao}));
        // The text does not have the form of a user code, so it is refused as invalid, before the
        // question of a duplicate comes up.
        QVERIFY(!e.Insere(t, {{"CODIGO", "--.--"}, {"DESCRICAO", "Falso"}}));
        QCOMPARE(porta.Retira(), QStringList{TCadastrosDaEmpresa::MensagemTipoInvalido});
        QCOMPARE(e.Coluna("SELECT CODIGO || '|' || DESCRICAO FROM TIPOS"),
                 QStringList{"--.--|" + TCadastrosDaEmpresa::DescricaoDoTipoDeDivisao});
    }

    // The table describes changes of type 2, stored as 01.05. Rows with an empty answer are those
    // decided without asking, so a question in them is itself a failure.
    void trocaDoCodigoDoTipo_data() {
        QTest::addColumn<QString>("novo");
        QTest::addColumn<QString>("resposta"); // "" when no question may be asked
        QTest::addColumn<bool>("aceita");
        QTest::addColumn<QStringList>("mensagens");
        QTest::addColumn<QString>("codigoFinal");
        QTest::addColumn<QStringList>("lancamentos");
        QTest::addColumn<QStringList>("linhas");

        // The state set up by CriaTiposELancamentos, in the order of the two queries above;
        // refused changes must leave exactly this.
        const QStringList antes{"01.05", "01.05", "--.--", "02.01"};
        const QStringList linhasAntes{"01.05", "01.05", "01.05", "02.01", "02.01"};
        // An executed change shows a message when it starts and another when it ends; a refused
        // one shows neither.
        const QStringList troca{TCadastrosDaEmpresa::MensagemAguardeTroca,
                                TCadastrosDaEmpresa::MensagemFimDaTroca};
        QTest::newRow("confirmada") << "01.07"
                                    << "S" << true << troca << "01.07"
                                    << QStringList{"01.07", "01.07", "--.--", "02.01"}
                                    << QStringList{"01.07", "01.07", "01.07", "02.01", "02.01"};
        // Answering No makes the call return false without a message, and nothing is written.
        QTest::newRow("recusada") << "01.07"
                                  << "N" << false << QStringList{} << "01.05" << antes << linhasAntes;
        // The new code may leave its group, even for 03., which has no group row here.
        QTest::newRow("para outro grupo")
            << "03.02"
            << "S" << true << troca << "03.02" << QStringList{"03.02", "03.02", "--.--", "02.01"}
            << QStringList{"03.02", "03.02", "03.02", "02.01", "02.01"};
        // The code belongs to type 5. Duplicates are found before the question, so the user is not
        // asked to confirm what cannot be done.
        QTest::newRow("repetido") << "02.01"
                                  << "" << false << QStringList{TCadastrosDaEmpresa::MensagemTipoRepetido}
                                  << "01.05" << antes << linhasAntes;
        // Trailing blanks do not make a code different: "02.01 " is still the code of type 5.
        QTest::newRow("repetido com brancos")
            << "02.01 "
            << "" << false << QStringList{TCadastrosDaEmpresa::MensagemTipoRepetido} << "01.05" << antes
            << linhasAntes;
        // What an input mask leaves when nothing was typed, blanks and the dot, counts as empty.
        QTest::newRow("mascara vazia")
            << "  ."
            << "" << false << QStringList{TCadastrosDaEmpresa::MensagemCelulaDoTipoVazia} << "01.05" << antes
            << linhasAntes;
        QTest::newRow("vazio") << ""
                               << "" << false << QStringList{TCadastrosDaEmpresa::MensagemCelulaDoTipoVazia}
                               << "01.05" << antes << linhasAntes;
        // "07." has nothing after the dot and so has the form of a group, which a type with
        // entries may not become.
        QTest::newRow("grupo no lugar do tipo")
            << "07."
            << "" << false << QStringList{TCadastrosDaEmpresa::MensagemGrupoNoLugarDoTipo} << "01.05" << antes
            << linhasAntes;
        QTest::newRow("letras") << "AB.CD"
                                << "" << false << QStringList{TCadastrosDaEmpresa::MensagemTipoInvalido}
                                << "01.05" << antes << linhasAntes;
        // The form of the code is checked first, so text with quotes or SQL signs is refused like
        // other invalid codes.
        QTest::newRow("aspas e ponto e virgula")
            << "0';--"
            << "" << false << QStringList{TCadastrosDaEmpresa::MensagemTipoInvalido} << "01.05" << antes
            << linhasAntes;
        // An unchanged code counts as success: the call returns true with no question, no message
        // and nothing written.
        QTest::newRow("o mesmo") << "01.05"
                                 << "" << true << QStringList{} << "01.05" << antes << linhasAntes;
    }
    void trocaDoCodigoDoTipo() {
        QFETCH(QString, novo);
        QFETCH(QString, resposta);
        QFETCH(bool, aceita);
        QFETCH(QStringList, mensagens);
        QFETCH(QString, codigoFinal);
        QFETCH(QStringList, lancamentos);
        QFETCH(QStringList, linhas);

        TEmpresa e;
        TInteracaoRoteirizada porta;
        CriaTiposELancamentos(e);
        QVERIFY(e.dm->AbreCadastros());
        TTabelaEditada& t = *e.cad->TabelaCadTipos;
        // The answer is queued only in rows that expect a question; the comparison of the
        // questions below covers the others.
        if (!resposta.isEmpty())
            porta.respostas << resposta;
        // The row is found by its key, since its position depends on the grouping and not on the
        // code.
        QCOMPARE(e.cad->AlteraCodigoDoTipo(t.Localiza("IDTIPO", 2), novo), aceita);
        if (!resposta.isEmpty())
            QCOMPARE(porta.perguntas, QStringList{"Confirma a alteração do código 01.05 para " + novo + "?"});
        else
            QCOMPARE(porta.perguntas, QStringList{});
        QCOMPARE(porta.mensagens, mensagens);
        QCOMPARE(e.Coluna("SELECT CODIGO FROM TIPOS WHERE IDTIPO = 2"), QStringList{codigoFinal});
        QCOMPARE(e.Coluna(kTiposDosLancamentos), lancamentos);
        QCOMPARE(e.Coluna(kTiposDasLinhas), linhas);
        // The table shows what the database holds, with nothing pending.
        const int l = t.Localiza("IDTIPO", 2);
        QCOMPARE(t.Valor(l, "CODIGO").toString().trimmed(), codigoFinal);
        QVERIFY(!t.HaPendencias());
    }

    // The change of code is written to the database together with whatever is pending in the same
    // row.
    void trocaDoCodigoGuardaOutrasAlteracoes() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        CriaTiposELancamentos(e);
        QVERIFY(e.dm->AbreCadastros());
        TTabelaEditada& t = *e.cad->TabelaCadTipos;
        // The description was changed in the same row before the code.
        t.DefineValor(t.Localiza("IDTIPO", 2), "DESCRICAO", "Vendas a Vista");
        porta.respostas << "S";
        QVERIFY(e.cad->AlteraCodigoDoTipo(t.Localiza("IDTIPO", 2), "01.07"));
        // Both the code and the description pending from before are stored, so the change does not
        // reload the row over the user's edit.
        QCOMPARE(e.Coluna("SELECT CODIGO || '|' || DESCRICAO FROM TIPOS WHERE IDTIPO = 2"),
                 QStringList{"01.07|Vendas a Vista"});
        QVERIFY(!t.HaPendencias());

        // A stored code changed around the question (another path than the code cell)
        // is refused while entries still carry the old one.
        const int l = t.Localiza("IDTIPO", 5);
        t.DefineValor(l, "CODIGO", "02.09");
        // Drops the two messages of the change above, so that the count below covers the refusal
        // alone.
        porta.Retira();
        QVERIFY(!t.Grava(l));
        QCOMPARE(porta.mensagens.size(), 1);
        // The message must name the stored code, 02.01, not the 02.09 typed over it.
        QVERIFY(porta.mensagens.at(0).contains(QLatin1String("02.01")));
        QCOMPARE(e.Coluna("SELECT CODIGO FROM TIPOS WHERE IDTIPO = 5"), QStringList{"02.01"});
    }

    // Makes the last part of the change fail, to show that the type, its entries and its lines are
    // changed together or not at all.
    void trocaDoCodigoFalhaNoMeio() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        CriaTiposELancamentos(e);
        QVERIFY(e.dm->AbreCadastros());
        // The type lines cannot be written: the type and the entries stay as they were.
        e.Executa({"CREATE EXCEPTION TRAVADO 'linhas travadas'",
                   "CREATE TRIGGER TRAVA_MOVT2 FOR MOVT2 BEFORE UPDATE AS BEGIN EXCEPTION TRAVADO; END"});
        porta.respostas << "S";
        TTabelaEditada& t = *e.cad->TabelaCadTipos;
        QVERIFY(!e.cad->AlteraCodigoDoTipo(t.Localiza("IDTIPO", 2), "01.07"));
        // The starting message and the database error are shown; the closing message is not, as
        // the change did not finish.
        QCOMPARE(porta.mensagens.size(), 2);
        QCOMPARE(porta.mensagens.at(0), TCadastrosDaEmpresa::MensagemAguardeTroca);
        QVERIFY(porta.mensagens.at(1).contains(QLatin1String("linhas travadas")));
        // The type is back at 01.05, and so are the entries checked next: what had been written
        // before the failure was undone.
        QCOMPARE(e.Coluna("SELECT CODIGO FROM TIPOS WHERE IDTIPO = 2"), QStringList{"01.05"});
        QCOMPARE(e.Coluna(kTiposDosLancamentos), (QStringList{"01.05", "01.05", "--.--", "02.01"}));
    }

    // Takes the new code first, the old one second, and then an optional list of entry keys. It
    // works without the registers being opened.
    void trocaTipoDeMovimento() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        CriaTiposELancamentos(e);
        // Only the entries listed.
        QVERIFY(e.cad->TrocaTipoDeMovimento("01.09", "01.05", {2, 3}));
        QCOMPARE(e.Coluna(kTiposDosLancamentos), (QStringList{"01.05", "01.09", "--.--", "02.01"}));
        QCOMPARE(e.Coluna(kTiposDasLinhas), (QStringList{"01.05", "01.09", "01.09", "02.01", "02.01"}));
        // Every entry and type line, those of split entries included.
        QVERIFY(e.cad->TrocaTipoDeMovimento("02.08", "02.01"));
        QCOMPARE(e.Coluna(kTiposDosLancamentos), (QStringList{"01.05", "01.09", "--.--", "02.08"}));
        QCOMPARE(e.Coluna(kTiposDasLinhas), (QStringList{"01.05", "01.09", "01.09", "02.08", "02.08"}));
        QCOMPARE(porta.Retira(), (QStringList{TCadastrosDaEmpresa::MensagemAguardeTroca,
                                              TCadastrosDaEmpresa::MensagemFimDaTroca,
                                              TCadastrosDaEmpresa::MensagemAguardeTroca,
                                              TCadastrosDaEmpresa::MensagemFimDaTroca}));
        // Entries never go to a group nor to or from the split pseudo-type.
        QVERIFY(!e.cad->TrocaTipoDeMovimento("01.", "01.05"));
        // The split pseudo-type is refused on either side. It marks an entry divided into lines,
        // so moving entries to or from it would make the entry disagree with its lines.
        QVERIFY(!e.cad->TrocaTipoDeMovimento("01.01", "--.--"));
        QVERIFY(!e.cad->TrocaTipoDeMovimento("--.--", "01.05"));
        QCOMPARE(porta.Retira(), (QStringList{TCadastrosDaEmpresa::MensagemGrupoNoLugarDoTipo,
                                              TCadastrosDaEmpresa::MensagemTipoDeDivisao,
                                              TCadastrosDaEmpresa::MensagemTipoDeDivisao}));
        QCOMPARE(e.Coluna(kTiposDosLancamentos), (QStringList{"01.05", "01.09", "--.--", "02.08"}));
    }

    // Inserts one code and then a second in the same register. The rules differ by register:
    // accounts and departments tell capitals from small letters, and trailing blanks do not count
    // in accounts and types.
    void codigosRepetidos_data() {
        QTest::addColumn<QString>("cadastro");
        QTest::addColumn<QString>("existente");
        QTest::addColumn<QString>("novo");
        QTest::addColumn<QString>("mensagem"); // empty: accepted

        QTest::newRow("conta igual") << "CONTAS"
                                     << "CX"
                                     << "CX" << TCadastrosDaEmpresa::MensagemContaRepetida;
        QTest::newRow("conta com brancos") << "CONTAS"
                                           << "CX"
                                           << "CX  " << TCadastrosDaEmpresa::MensagemContaRepetida;
        QTest::newRow("conta em minusculas") << "CONTAS"
                                             << "CX"
                                             << "cx"
                                             << "";
        // The quote and the SQL signs are ordinary characters in an account code: the first row is
        // stored and the second is recognised as its duplicate.
        QTest::newRow("conta com aspas") << "CONTAS"
                                         << "O'B;--"
                                         << "O'B;--" << TCadastrosDaEmpresa::MensagemContaRepetida;
        QTest::newRow("conta vazia") << "CONTAS"
                                     << "CX"
                                     << "   " << TCadastrosDaEmpresa::MensagemContaVazia;
        QTest::newRow("tipo igual") << "TIPOS"
                                    << "01.01"
                                    << "01.01" << TCadastrosDaEmpresa::MensagemTipoRepetido;
        // Group codes are compared without their trailing blanks, so "01.  " is the same group as
        // "01.".
        QTest::newRow("grupo com brancos") << "TIPOS"
                                           << "01."
                                           << "01.  " << TCadastrosDaEmpresa::MensagemTipoRepetido;
        // On insertion an empty mask gives a different message from the one shown when an existing
        // code is changed.
        QTest::newRow("tipo vazio") << "TIPOS"
                                    << "01.01"
                                    << "  ." << TCadastrosDaEmpresa::MensagemTipoVazio;
        QTest::newRow("tipo diferente") << "TIPOS"
                                        << "01.01"
                                        << "01.02"
                                        << "";
        QTest::newRow("departamento igual") << "DEPARTAMENTOS"
                                            << "ADM"
                                            << "ADM" << TCadastrosDaEmpresa::MensagemDepartamentoRepetido;
        // Stored codes may differ in case alone, although the look-up of a department ignores
        // case.
        QTest::newRow("departamento em minusculas") << "DEPARTAMENTOS"
                                                    << "ADM"
                                                    << "adm"
                                                    << "";
        QTest::newRow("departamento vazio") << "DEPARTAMENTOS"
                                            << "ADM"
                                            << "" << TCadastrosDaEmpresa::MensagemDepartamentoVazio;
    }
    void codigosRepetidos() {
        QFETCH(QString, cadastro);
        QFETCH(QString, existente);
        QFETCH(QString, novo);
        QFETCH(QString, mensagem);
        TEmpresa e;
        TInteracaoRoteirizada porta;
        QVERIFY(e.dm->AbreCadastros());
        // Histories are not among the choices, because their codes may repeat.
        TTabelaEditada& t = cadastro == "CONTAS"  ? *e.cad->TabelaCadContas
                            : cadastro == "TIPOS" ? *e.cad->TabelaCadTipos
                                                  : *e.cad->TabelaCadDepartamentos;
        // The key field is called CONTA in the accounts and CODIGO in the other two; the required
        // text field is NOME in the departments.
        const QString codigo = cadastro == "CONTAS" ? "CONTA" : "CODIGO";
        const QString nome = cadastro == "DEPARTAMENTOS" ? "NOME" : "DESCRICAO";
        QVERIFY(e.Insere(t, {{codigo, existente}, {nome, "Primeiro"}}));
        QCOMPARE(e.Insere(t, {{codigo, novo}, {nome, "Segundo"}}), mensagem.isEmpty());
        // An accepted row shows no message at all, and a refused one shows a single message.
        QCOMPARE(porta.mensagens, mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
        // A refused row stays pending in memory only.
        QCOMPARE(e.Coluna(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 'Segundo'").arg(cadastro, nome)),
                 QStringList{mensagem.isEmpty() ? "1" : "0"});
        // The pending row is kept so that the user can correct it; the count before this shows
        // that it did not reach the database.
        QCOMPARE(t.HaPendencias(), !mensagem.isEmpty());
    }

    void textosRecusados_data() {
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        // The limit is 50 characters, so 51 is the shortest text that must be refused.
        QTest::newRow("descricao longa")
            << "DESCRICAO" << QString(51, 'A') << "Erro: o campo Descricao aceita no máximo 50 caracteres.";
        // The check mark has no place in Windows-1252. The message quotes the character, so the
        // user knows what to remove.
        QTest::newRow("fora do win1252")
            << "DESCRICAO" << QString::fromUtf8("Caixa \u2713")
            << QString::fromUtf8("Erro: o campo Descricao tem o caractere \"\u2713\", "
                                 "que não pode ser gravado.");
        // Blanks alone count as empty for a required field.
        QTest::newRow("descricao vazia") << "DESCRICAO"
                                         << "  "
                                         << "Erro: o campo Descrição não pode estar vazio!";
        // Fourteen characters, one more than the 13 the account code takes.
        QTest::newRow("codigo longo") << "CONTA"
                                      << "12345678901234"
                                      << "Erro: o campo Conta aceita no máximo 13 caracteres.";
        QTest::newRow("codigo fora do win1252")
            << "CONTA" << QString::fromUtf8("CX\u4e2d")
            << QString::fromUtf8("Erro: o campo Conta tem o caractere \"\u4e2d\", que não pode ser gravado.");
    }
    void textosRecusados() {
        QFETCH(QString, coluna);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        TEmpresa e;
        TInteracaoRoteirizada porta;
        QVERIFY(e.dm->AbreCadastros());
        // Starts from a row that would be accepted and replaces one field in it, so the refusal
        // can come only from the value under test.
        QVariantMap linha{{"CONTA", "001"}, {"DESCRICAO", "Banco"}};
        linha.insert(coluna, valor);
        QVERIFY(!e.Insere(*e.cad->TabelaCadContas, linha));
        QCOMPARE(porta.mensagens, QStringList{mensagem});
        QCOMPARE(e.Coluna("SELECT COUNT(*) FROM CONTAS"), QStringList{"0"});
    }

    // An account with entries keeps its code and cannot be deleted, since the entries refer to it
    // by that code; the rest of the row stays free.
    void contaComLancamentos() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        CriaTiposELancamentos(e);
        // A second account, without entries, for the deletion that is allowed.
        e.Executa(
            {"INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, CONTAATIVA) VALUES (2, 'BB', 'Banco', 'S')"});
        QVERIFY(e.dm->AbreCadastros());
        TTabelaEditada& t = *e.cad->TabelaCadContas;
        // With entries: neither deleted nor renamed, and no question is asked.
        QVERIFY(!t.Elimina(t.Localiza("CONTA", "CX")));
        QCOMPARE(porta.Retira(), QStringList{TCadastrosDaEmpresa::MensagemContaComLancamentos});
        const int cx = t.Localiza("CONTA", "CX");
        t.DefineValor(cx, "CONTA", "CAIXA");
        QVERIFY(!t.Grava(cx));
        QCOMPARE(porta.Retira(), QStringList{TCadastrosDaEmpresa::MensagemCodigoDaContaComLancamentos});
        // Restores the stored code; the refused one would otherwise still be pending and block the
        // next save.
        t.Cancela(cx);
        // Its other columns may change.
        t.DefineValor(cx, "DESCRICAO", "Caixa Geral");
        QVERIFY(t.Grava(cx));
        QCOMPARE(e.Coluna("SELECT CONTA || '|' || DESCRICAO FROM CONTAS WHERE IDCONTA = 1"),
                 QStringList{"CX|Caixa Geral"});
        // Without entries: asked; No keeps it, Yes deletes it.
        porta.respostas << "N"
                        << "S";
        QVERIFY(!t.Elimina(t.Localiza("CONTA", "BB")));
        QCOMPARE(porta.Retira(), QStringList{"Registro Não Eliminado"});
        QVERIFY(t.Elimina(t.Localiza("CONTA", "BB")));
        // Retira() took the message but not the questions, so both are still listed.
        QCOMPARE(porta.perguntas,
                 (QStringList{"Deseja eliminar o registro ?", "Deseja eliminar o registro ?"}));
        QCOMPARE(e.Coluna("SELECT CONTA FROM CONTAS"), QStringList{"CX"});
    }

    void localizaContaEContaBancaria() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        // The four rows cover different states of CONTAATIVA: 'T', 'N', NULL and 'S'. Only 'N'
        // makes an account inactive, so three of the four appear in the search copy.
        e.Executa({
            "INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, CONTAATIVA, BANCO, AGENCIA, AGENCIADIGITO, "
            "CODCEDENTE, PREFIXONOSSONUMERO, PROXIMONOSSONUMERO) "
            "VALUES (1, 'BB', 'Banco do Brasil', 'T', '001', '1234', '5', 'CED', 'PR', '77')",
            "INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, CONTAATIVA) VALUES (2, 'CX', 'Caixa', 'N')",
            "INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, CONTAATIVA) VALUES (3, 'cx', 'Caixa Novo', NULL)",
            "INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, CONTAATIVA) VALUES (4, 'O''B;--', 'Aspas', 'S')",
        });
        QVERIFY(e.dm->AbreCadastros());
        TCadastrosDaEmpresa& c = *e.cad;
        // The inactive account is listed in the register but offered nowhere.
        QCOMPARE(c.TabelaCadContas->Linhas(), 4);
        QCOMPARE(c.TabelaPesquisaCadContas->Linhas(), 3);
        // The look-up ignores case and works on the search copy. "Cx" would match both CX and cx,
        // but CX is inactive, so it finds account 3.
        QVERIFY(c.LocalizaConta("CONTA", "Cx"));
        QCOMPARE(c.TabelaPesquisaCadContas->Valor("IDCONTA").toInt(), 3);
        // LinhaDaConta() gives the row of the same account in the full register, where positions
        // differ because inactive accounts are listed too.
        QCOMPARE(c.TabelaCadContas->Valor(c.LinhaDaConta(), "IDCONTA").toInt(), 3);
        QVERIFY(c.LocalizaConta("CONTA", "O'B;--"));
        QCOMPARE(c.TabelaPesquisaCadContas->Valor("IDCONTA").toInt(), 4);

        // Localiza() moves the shared cursor and Le() copies the fields from there, so Le() has to
        // follow the look-up it belongs to.
        TClssCadContaBancaria conta(&c);
        QVERIFY(conta.Localiza("IDCONTA", 1));
        conta.Le();
        QCOMPARE(conta.IdConta, 1);
        QCOMPARE(conta.Conta, QStringLiteral("BB"));
        QCOMPARE(conta.Banco, QStringLiteral("001"));
        QCOMPARE(conta.Agencia, QStringLiteral("1234"));
        QCOMPARE(conta.AgenciaDigito, QStringLiteral("5"));
        QCOMPARE(conta.CodCedente, QStringLiteral("CED"));
        QCOMPARE(conta.PrefixoNossoNumero, QStringLiteral("PR"));
        QCOMPARE(conta.ProximoNossoNumero, QStringLiteral("77"));
        // Not found, inactive or empty: past the end, and the object reads nothing, even
        // after a successful look-up.
        for (const QVariant& valor : {QVariant(2), QVariant(99), QVariant(), QVariant(QString())}) {
            // Succeeds first on purpose: if the failed look-up left the cursor or the fields of
            // account 1 in place, the checks below would see them.
            QVERIFY(conta.Localiza("IDCONTA", 1));
            QVERIFY(!conta.Localiza("IDCONTA", valor));
            QVERIFY(c.TabelaPesquisaCadContas->Fim());
            QCOMPARE(c.LinhaDaConta(), -1);
            conta.Le();
            // A key of -1 and empty texts stand for "no account".
            QCOMPARE(conta.IdConta, -1);
            QCOMPARE(conta.Conta, QString());
            QCOMPARE(conta.PrefixoNossoNumero, QString());
        }
        // Inactivated in the register: gone from the choices once written.
        TTabelaEditada& t = *c.TabelaCadContas;
        const int bb = t.Localiza("CONTA", "BB");
        t.DefineValor(bb, "CONTAATIVA", "N");
        QVERIFY(c.LocalizaConta("CONTA", "BB")); // not written yet
        // The search copy follows what is written, not what is being edited: the account is still
        // offered before this save and no longer after it.
        QVERIFY(t.Grava(bb));
        QVERIFY(!c.LocalizaConta("CONTA", "BB"));
        QCOMPARE(porta.mensagens, QStringList{});
    }

    void departamentos() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        QVERIFY(e.dm->AbreCadastros());
        TTabelaEditada& t = *e.cad->TabelaCadDepartamentos;
        // The name is required. The refused row stays in the table and has to be cancelled before
        // the next attempt.
        QVERIFY(!e.Insere(t, {{"CODIGO", "ADM"}}));
        QCOMPARE(porta.Retira(), QStringList{"Erro: o campo Nome não pode estar vazio!"});
        // The table has no other row, so the pending one is at position 0.
        t.Cancela(0);
        QVERIFY(e.Insere(t, {{"CODIGO", "ADM"},
                             {"NOME", "Administração"},
                             {"TIPOIDENTIFICACAO", "1"},
                             {"CEI_CNPJ", "12345678000195"},
                             {"CEP", "01001-000"},
                             {"CIDADE", "São Paulo"}}));
        // The typist was not given by the test; it comes from the session's user, whose padding is
        // trimmed on reading.
        QCOMPARE(e.Coluna("SELECT DIGITADOR FROM DEPARTAMENTOS"), QStringList{"TESTE"});

        TClssCadDepartamentos d(e.cad.get());
        // The look-up ignores case: "adm" finds ADM.
        QVERIFY(d.Localiza("CODIGO", "adm"));
        d.Le();
        QCOMPARE(d.Codigo, QStringLiteral("ADM"));
        QCOMPARE(d.Nome, QStringLiteral("Administração"));
        QCOMPARE(d.CeiCnpj, QStringLiteral("12345678000195"));
        // Both fields show the same number when the department is found; they differ in the blanks
        // they take when it is not.
        QCOMPARE(d.CeiCnpj2, d.CeiCnpj);
        QCOMPARE(d.Endereco.Cidade.Nome, QStringLiteral("São Paulo"));
        QVERIFY(!d.Localiza("CODIGO", "VEN"));
        d.Le();
        QCOMPARE(d.IdDepartamento, -1);
        // For a department not found, the name holds a fixed text and the two numbers are filled
        // with 18 and 15 blanks, so the result is not an empty string.
        QCOMPARE(d.Nome, TClssCadDepartamentos::NomeNaoEncontrado);
        QCOMPARE(d.CeiCnpj, QString(18, ' '));
        QCOMPARE(d.CeiCnpj2, QString(15, ' '));
        // A blank code is not searched as a value: it simply finds nothing, with no message.
        QVERIFY(!d.Localiza("CODIGO", "  "));
        QCOMPARE(porta.mensagens, QStringList{});
    }

    void historicos() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        QVERIFY(e.dm->AbreCadastros());
        TTabelaEditada& t = *e.cad->TabelaCadHistoricos;
        // The register may already have rows, so the test counts from what it finds.
        const int antes = t.Linhas();
        // The code is not unique, and a new history takes no creation stamp.
        QVERIFY(e.Insere(t, {{"CODIGO", 900}, {"HISTORICO", "PAGTO FORNECEDOR"}, {"DEB_CRED", "S"}}));
        QVERIFY(e.Insere(t, {{"CODIGO", 900}, {"HISTORICO", "PAGTO; 'DUPLICADO'"}, {"DEB_CRED", "E"}}));
        QCOMPARE(t.Linhas(), antes + 2);
        // COUNT of a column skips NULLs, so "2|0|0" means two rows with neither a typing date nor
        // a typist. The query goes to the system database, where histories are kept.
        const TResultado r = e.sistema.Banco.Consulta("SELECT COUNT(*) || '|' || COUNT(DIGITACAO) || '|' || "
                                                      "COUNT(DIGITADOR) FROM HISTORICOS WHERE CODIGO = 900");
        QCOMPARE(r.Escalar().toString(), QStringLiteral("2|0|0"));
        // A code typed as text must be a whole number.
        QVERIFY(!e.Insere(t, {{"CODIGO", "9x'"}, {"HISTORICO", "INVALIDO"}}));
        QCOMPARE(porta.Retira(), QStringList{"Erro: o campo Codigo aceita somente um número inteiro!"});
        // The refused row was added at the end, so it is the last one.
        t.Cancela(t.Linhas() - 1);
        // A leading blank is accepted, and the code is stored as the number 903.
        QVERIFY(e.Insere(t, {{"CODIGO", " 903"}, {"HISTORICO", "DIGITADO"}}));
        QCOMPARE(e.sistema.Banco.Consulta("SELECT HISTORICO FROM HISTORICOS WHERE CODIGO = 903")
                     .Escalar()
                     .toString(),
                 QStringLiteral("DIGITADO"));
        QCOMPARE(porta.mensagens, QStringList{});
    }

    void maiusculasEMinusculas_data() {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("esperado");
        // Words are lowered and given a capital, except for small linking words such as "de", "e",
        // "do", "da" and "dos".
        QTest::newRow("preposicao") << "DESPESAS DE VIAGEM"
                                    << "Despesas de Viagem";
        QTest::newRow("minusculas") << "agua e luz do escritorio"
                                    << "Agua e Luz do Escritorio";
        // Accented letters are never capitalised.
        QTest::newRow("acentos") << "ÁGUA DA CHUVA"
                                 << "água da Chuva";
        // A dot starts a new word too: "PGTO.FORNEC." becomes "Pgto.Fornec.", with no blank
        // between them.
        QTest::newRow("pontos") << "PGTO.FORNEC. DOS SOCIOS"
                                << "Pgto.Fornec. dos Socios";
        // The capital of this sign is not in Windows-1252 and could not be stored, so the sign
        // stays as it is.
        QTest::newRow("sem maiuscula no win1252")
            << QString::fromUtf8("CAIXA \u00b5") << QString::fromUtf8("Caixa \u00b5");
        QTest::newRow("vazio") << ""
                               << "";
    }
    void maiusculasEMinusculas() {
        QFETCH(QString, texto);
        QFETCH(QString, esperado);
        // A pure function of its text, so this test needs no database.
        QCOMPARE(TCadastrosDaEmpresa::MaiusculasEMinusculas(texto), esperado);
    }

    void ajustaDescricoes() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        CriaTiposELancamentos(e);
        QVERIFY(e.dm->AbreCadastros());
        // Types 1 and 4 are the two group rows, whose descriptions are in capitals in the setup.
        const QString sql = "SELECT DESCRICAO FROM TIPOS WHERE IDTIPO IN (1, 4) ORDER BY IDTIPO";
        // No: nothing changes.
        porta.respostas << "N";
        // Answering No returns false and shows no message, so the single message checked further
        // down belongs to the second call.
        QVERIFY(!e.cad->AjustaDescricaoDosTipos());
        QCOMPARE(e.Coluna(sql), (QStringList{"RECEITAS", "DESPESAS"}));
        // Yes: every description, the split pseudo-type's kept as it is.
        porta.respostas << "S";
        QVERIFY(e.cad->AjustaDescricaoDosTipos());
        QCOMPARE(porta.perguntas, (QStringList{TCadastrosDaEmpresa::PerguntaMaiusculas,
                                               TCadastrosDaEmpresa::PerguntaMaiusculas}));
        QCOMPARE(porta.Retira(), QStringList{TCadastrosDaEmpresa::MensagemAlterandoDescricao});
        QCOMPARE(e.Coluna(sql), (QStringList{"Receitas", "Despesas"}));
        QCOMPARE(e.Coluna("SELECT DESCRICAO FROM TIPOS WHERE CODIGO = '--.--'"),
                 QStringList{TCadastrosDaEmpresa::DescricaoDoTipoDeDivisao});
        // Position 3 is the row of group 01., after the three types without a group. The group
        // text is made from the description, so it must be rebuilt when the description changes.
        QCOMPARE(e.ColunaDaTabela(*e.cad->TabelaCadTipos, "GRUPO").at(3), QStringLiteral("01. Receitas"));

        // Accounts and histories.
        TTabelaEditada& contas = *e.cad->TabelaCadContas;
        // The edit is left pending on purpose: the adjustment works on the value in the table and
        // stores it, not the older one in the database.
        contas.DefineValor(contas.Localiza("CONTA", "CX"), "DESCRICAO", "CAIXA DA LOJA");
        porta.respostas << "S";
        QVERIFY(e.cad->AjustaDescricaoDasContas());
        QCOMPARE(e.Coluna("SELECT DESCRICAO FROM CONTAS"), QStringList{"Caixa da Loja"});
        QVERIFY(e.Insere(*e.cad->TabelaCadHistoricos,
                         {{"CODIGO", 901}, {"HISTORICO", "RECEBIMENTO DE ALUGUEL"}}));
        porta.respostas << "S";
        QVERIFY(e.cad->AjustaDescricaoDosHistoricos());
        QCOMPARE(e.sistema.Banco.Consulta("SELECT HISTORICO FROM HISTORICOS WHERE CODIGO = 901")
                     .Escalar()
                     .toString(),
                 QStringLiteral("Recebimento de Aluguel"));
    }

    // Tries each way of writing with a level 4 user and compares the stored data before and after.
    void usuarioNivel4NadaAltera() {
        TEmpresa e;
        TInteracaoRoteirizada porta;
        CriaTiposELancamentos(e);
        QVERIFY(e.dm->AbreCadastros());
        // Puts the whole content into one string, read from Firebird's one-row table RDB$DATABASE.
        // Joining with NULL gives NULL, and LIST over no rows is NULL, so the tables listed need
        // the rows of the setup for the comparison to mean something. Departments are empty here
        // and are therefore counted.
        const QString tudo = "SELECT (SELECT LIST(CODIGO || DESCRICAO) FROM TIPOS) || (SELECT LIST(CONTA || "
                             "DESCRICAO) FROM CONTAS) "
                             "|| (SELECT COUNT(*) FROM DEPARTAMENTOS) || (SELECT LIST(TIPOLANC) FROM MOVT1) "
                             "|| (SELECT LIST(TIPOLANC) FROM MOVT2) FROM RDB$DATABASE";
        const QStringList antes = e.Coluna(tudo);
        // Histories live in the system database, out of reach of the query above, so they are
        // counted apart.
        const int historicos = e.cad->TabelaCadHistoricos->Linhas();
        // Raised after the setup and the opening, so those ran with full rights and the refusals
        // below come from the level alone.
        SessaoAtual().NivelDoUsuario = 4;
        // A refused write shows the lack of permission and then the general validation error.
        const QStringList recusa{TTabelaEditada::MensagemSemPermissao,
                                 TTabelaEditada::MensagemErroDeValidacao};

        TTabelaEditada& tipos = *e.cad->TabelaCadTipos;
        const int l = tipos.Localiza("IDTIPO", 2);
        tipos.DefineValor(l, "DESCRICAO", "Outra");
        QVERIFY(!tipos.Grava(l));
        QCOMPARE(porta.Retira(), recusa);
        tipos.Cancela(l);
        // The change of code is stopped at the permission check, before a question or a write, so
        // one message is shown and not two.
        QVERIFY(!e.cad->AlteraCodigoDoTipo(l, "01.07"));
        QCOMPARE(porta.Retira(), QStringList{TTabelaEditada::MensagemSemPermissao});
        QVERIFY(!e.cad->TrocaTipoDeMovimento("01.07", "01.05"));
        QCOMPARE(porta.Retira(), recusa);
        porta.respostas << "S";
        QVERIFY(!e.cad->AjustaDescricaoDosTipos());
        // Here the question and the starting message come first, and the permission is refused
        // when the rows are written.
        QCOMPARE(porta.Retira(), QStringList{TCadastrosDaEmpresa::MensagemAlterandoDescricao} + recusa);
        porta.respostas << "S";
        // Type 7 has no entries, so the level is the one reason left for refusing. The
        // confirmation is still asked first, hence the queued answer.
        QVERIFY(!tipos.Elimina(tipos.Localiza("IDTIPO", 7)));
        QCOMPARE(porta.Retira(), recusa);

        // An insertion in each of the other three registers, with values an ordinary user could
        // store.
        QVERIFY(!e.Insere(*e.cad->TabelaCadContas, {{"CONTA", "NOVA"}, {"DESCRICAO", "Nova"}}));
        QCOMPARE(porta.Retira(), recusa);
        QVERIFY(!e.Insere(*e.cad->TabelaCadDepartamentos, {{"CODIGO", "ADM"}, {"NOME", "Adm"}}));
        QCOMPARE(porta.Retira(), recusa);
        QVERIFY(!e.Insere(*e.cad->TabelaCadHistoricos, {{"CODIGO", 5}, {"HISTORICO", "X"}}));
        QCOMPARE(porta.Retira(), recusa);

        QCOMPARE(e.Coluna(tudo), antes);
        // The refused history is still pending in the table; reloading drops it, so the count
        // reflects what is stored.
        e.cad->TabelaCadHistoricos->Atualiza();
        QCOMPARE(e.cad->TabelaCadHistoricos->Linhas(), historicos);
    }
};

// The registers are used without a window, so the test runs without a graphical application; the
// models it checks need only the core one.
QTEST_GUILESS_MAIN(TstCadastrosDaEmpresa)
#include "tst_cadastrosdaempresa.moc"

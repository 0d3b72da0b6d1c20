// The company data module: choosing a company creates its ledger file from the
// template when missing and fills the company record from the system database; an
// existing file is never overwritten; codes that could leave the Dados folder are
// refused; connection failures leave no company chosen; the choice and its
// cancellation; register openers; branches and identifiers.

#include "EmpresaDeTeste.h"
#include "InteracaoRoteirizada.h"

#include "company/DMDaEmpresa.h"
#include "company/EsquemaDaEmpresa.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTest>

using EmpresaDeTeste::TAmbiente;

namespace {

// The hash covers the whole content. A file that cannot be opened gives an empty array, so a
// comparison means something only when the file is known to exist.
QByteArray Resumo(const QString& arquivo) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Full paths, subfolders included. The iterator promises no order, hence the sort; without it, two
// listings of the same folder could compare as different.
QStringList Arquivos(const QString& raiz) {
    QStringList l;
    QDirIterator it(raiz, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        l << it.next();
    l.sort();
    return l;
}

// Only this beginning and the file path are compared; the text that follows "Motivo" is left open.
const QString kPrefixoDeConexao = QStringLiteral("Erro: Não foi possível realizar a conexão com o BD ");

} // namespace

class TstDMDaEmpresa : public QObject {
    Q_OBJECT

private slots:
    void novaEmpresaCriadaDoModelo() {
        TAmbiente a;
        TInteracaoRoteirizada porta;
        // The precondition for the whole test: with no template yet, choosing the company has to
        // build it first and then copy it to the ledger file.
        QVERIFY(!QFile::exists(a.Caminho("KWLxxx.FDB")));
        TClssCadEmpresa empresa = a.Empresa("001");
        QVERIFY(a.dm->EscolheEmpresa(empresa));
        // A fresh file runs no upgrade and shows nothing.
        QCOMPARE(porta.mensagens, QStringList{});
        // The key joins the version and its date: 700A and 6 September 2022 give 700A20220906, the
        // same key an upgraded file ends with.
        QCOMPARE(a.dm->ChaveDaVersao(), QStringLiteral("700A20220906"));

        // The template was built on first use; only the ledger file was made.
        QVERIFY(QFile::exists(a.Caminho("KWLxxx.FDB")));
        // All three locators are filled from the code, although only the first one has a file
        // behind it; a filled path does not mean that the database exists.
        QCOMPARE(empresa.BDLivro.Caminho, a.Caminho("KWL001.FDB"));
        QCOMPARE(empresa.BDPagar.Caminho, a.Caminho("JQX001.FDB"));
        QCOMPARE(empresa.BDReceber.Caminho, a.Caminho("JWX001.FDB"));
        QVERIFY(QFile::exists(empresa.BDLivro.Caminho));
        QVERIFY(!QFile::exists(empresa.BDPagar.Caminho));
        QVERIFY(!QFile::exists(empresa.BDReceber.Caminho));
        QVERIFY(empresa.BDLivro.Aberto);
        // This is false once EscolheEmpresa has returned, even though that very call created the
        // file.
        QVERIFY(!a.dm->BDCriado());
        QCOMPARE(Arquivos(QDir(a.dir.path()).filePath("Dados")),
                 (QStringList{a.Caminho("KWL001.FDB"), a.Caminho("KWLxxx.FDB")}));

        // The company record carries what the system database holds for the company.
        const TResultado r = a.dm->Banco.Consulta(
            "SELECT CODIGO, NOME, CPF_CNPJ, IDENT_INSC, ENDERECO, NUMERO, BAIRRO, CEP, CIDADE, ESTADO, "
            "USADEPARTAMENTOS FROM CADEMP");
        // The template already carries one CADEMP row, with code xxx. The company's data must take
        // its place; a second row here would mean that it was added beside it.
        QCOMPARE(r.linhas.size(), 1);
        QCOMPARE(r.Valor(0, "CODIGO").toString(), QStringLiteral("001"));
        QCOMPARE(r.Valor(0, "NOME").toString(), QStringLiteral("PADARIA DO BAIRRO E CIA"));
        QCOMPARE(r.Valor(0, "CPF_CNPJ").toString(), QStringLiteral("12.345.678/0001-95"));
        QCOMPARE(r.Valor(0, "IDENT_INSC").toString(), QStringLiteral("110.042.490.114"));
        QCOMPARE(r.Valor(0, "ENDERECO").toString(), QStringLiteral("RUA DAS FLORES 100"));
        QCOMPARE(r.Valor(0, "BAIRRO").toString(), QStringLiteral("CENTRO"));
        QCOMPARE(r.Valor(0, "CEP").toString(), QStringLiteral("01001-000"));
        QCOMPARE(r.Valor(0, "CIDADE").toString(), QStringLiteral("SÃO PAULO"));
        QCOMPARE(r.Valor(0, "ESTADO").toString(), QStringLiteral("SP"));
        QCOMPARE(r.Valor(0, "USADEPARTAMENTOS").toString(), QStringLiteral("S"));

        // ... and the company object reads it back.
        QCOMPARE(empresa.IdEmpresa, 1);
        QCOMPARE(empresa.Nome, QStringLiteral("PADARIA DO BAIRRO E CIA"));
        QCOMPARE(empresa.CpfCnpj, QStringLiteral("12.345.678/0001-95"));
        QCOMPARE(empresa.Endereco.Logradouro, QStringLiteral("RUA DAS FLORES 100"));
        QCOMPARE(empresa.Endereco.UF.Sigla, QStringLiteral("SP"));
        QVERIFY(empresa.UsaDepartamentos);
        // The department code is padded with blanks to five characters, the width of
        // DEPARTAMENTOS.CODIGO, so "1" is held as "1" and four blanks. Comparisons with this field
        // must take the padding into account.
        QCOMPARE(empresa.DepartamentoPadrao, QStringLiteral("1    "));
        QCOMPARE(empresa.EBancaria, QStringLiteral("1"));
        // The number of levels is the number of groups in the mask: #.#.#.##.### has five groups
        // separated by dots, so Niveis is 5.
        QCOMPARE(empresa.PlanoDeContas.Mascara, QStringLiteral("#.#.#.##.###"));
        QCOMPARE(empresa.PlanoDeContas.Niveis, 5);
        QCOMPARE(empresa.PlanoDeTipos.Mascara, QStringLiteral("##.##"));

        // Another company without departments: five blanks as its default department.
        TClssCadEmpresa outra = a.Empresa("002");
        // The module moves from one company to the next without an explicit DesconectaBD; the
        // query below, on the same Banco, already answers for company 002.
        QVERIFY(a.dm->EscolheEmpresa(outra));
        QCOMPARE(porta.mensagens, QStringList{});
        QVERIFY(!outra.UsaDepartamentos);
        QCOMPARE(outra.DepartamentoPadrao, QStringLiteral("     "));
        QCOMPARE(a.dm->Banco.Consulta("SELECT NOME FROM CADEMP").Escalar().toString(),
                 QStringLiteral("MERCEARIA SAO JOSE"));
        // The template is never the company's file: it stays empty.
        TBancoDeDados modelo;
        // The template needs a connection of its own, because the module's Banco is now on company
        // 002. Code xxx shows that neither company's data was written into it.
        modelo.Conecta(a.Caminho("KWLxxx.FDB"), TCredenciais{});
        QCOMPARE(modelo.Consulta("SELECT CODIGO FROM CADEMP").Escalar().toString(), QStringLiteral("xxx"));
    }

    void escolherDuasVezes() {
        TAmbiente a;
        TInteracaoRoteirizada porta;
        TClssCadEmpresa empresa = a.Empresa("001");
        QVERIFY(a.dm->EscolheEmpresa(empresa));
        // The file is hashed while nothing is connected, because attaching to a Firebird database
        // rewrites its header page and would change the hash by itself.
        a.dm->DesconectaBD();
        // An existing file is not touched before it is connected.
        const QByteArray antes = Resumo(a.Caminho("KWL001.FDB"));
        // False means that nothing was created because the file is already there. The method is
        // called directly so that no connection comes between the two hashes.
        QVERIFY(!a.dm->CriaBDDaEmpresa(empresa.BDLivro));
        QCOMPARE(Resumo(a.Caminho("KWL001.FDB")), antes);

        QVERIFY(a.dm->EscolheEmpresa(empresa));
        // The second call comes with the company already open, and must neither fail nor leave an
        // extra connection behind.
        QVERIFY(a.dm->EscolheEmpresa(empresa));
        QCOMPARE(porta.mensagens, QStringList{});
        // One connection to the company file.
        QCOMPARE(a.dm->Banco.Consulta("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0")
                     .Escalar()
                     .toInt(),
                 1);
        QVERIFY(a.dm->TabelaConfigEmpresa->Aberta());
        QCOMPARE(a.dm->TabelaConfigEmpresa->Linhas(), 1);
    }

    void arquivoExistenteNuncaESobrescrito() {
        TAmbiente a;
        QDir().mkpath(QDir(a.dir.path()).filePath("Dados"));
        QFile f(a.Caminho("KWL001.FDB"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Plain text cannot be opened as a database, so the choice has to fail at the connection.
        // The file must survive that: it is neither replaced by a copy of the template nor
        // removed.
        f.write("não é um banco de dados");
        f.close();
        const QByteArray antes = Resumo(a.Caminho("KWL001.FDB"));

        TInteracaoRoteirizada porta;
        TClssCadEmpresa empresa = a.Empresa("001");
        QVERIFY(!a.dm->EscolheEmpresa(empresa));
        QCOMPARE(Resumo(a.Caminho("KWL001.FDB")), antes);
        QCOMPARE(porta.mensagens.size(), 1);
        QVERIFY2(
            porta.mensagens.first().startsWith(kPrefixoDeConexao + a.Caminho("KWL001.FDB") + ". Motivo "),
            qPrintable(porta.mensagens.first()));
        // The company is not chosen.
        QCOMPARE(empresa.Codigo, TClssCadEmpresa::CodigoSemEmpresa);
        QCOMPARE(empresa.Nome, TClssCadEmpresa::NomeSemEmpresa);
        QVERIFY(!empresa.BDLivro.Aberto);
        QVERIFY(!a.dm->Banco.Conectado());

        // The copy itself refuses an existing name and leaves no temporary file.
        const QString modelo = a.Caminho("KWLxxx.FDB");
        // The result is not checked here, since the template may or may not exist after the failed
        // choice. The later call must return false, because by then it is certainly there.
        EsquemaDaEmpresa::GaranteModelo(modelo, TCredenciais{});
        QVERIFY(!EsquemaDaEmpresa::CopiaSemSobrescrever(modelo, a.Caminho("KWL001.FDB")));
        QCOMPARE(Resumo(a.Caminho("KWL001.FDB")), antes);
        QVERIFY(EsquemaDaEmpresa::CopiaSemSobrescrever(modelo, a.Caminho("KWL009.FDB")));
        QCOMPARE(Resumo(a.Caminho("KWL009.FDB")), Resumo(modelo));
        QVERIFY(!EsquemaDaEmpresa::GaranteModelo(modelo, TCredenciais{}));
        // The exact listing is what shows that no temporary file was left over by the refused copy
        // or by the successful one.
        QCOMPARE(Arquivos(QDir(a.dir.path()).filePath("Dados")),
                 (QStringList{a.Caminho("KWL001.FDB"), a.Caminho("KWL009.FDB"), modelo}));
        // A missing source is an exception, while an existing destination is only a false result;
        // callers have to tell the two apart.
        QVERIFY_THROWS_EXCEPTION(
            TErro, EsquemaDaEmpresa::CopiaSemSobrescrever(a.Caminho("NAOHA.FDB"), a.Caminho("KWL010.FDB")));
    }

    void codigoInvalidoParaArquivo_data() {
        QTest::addColumn<QString>("codigo");
        // Whether a message is expected: a code that is malformed for a file name gets one, while
        // an empty code or "$$$" is turned down silently.
        QTest::addColumn<bool>("mensagem");
        QTest::newRow("sobe de pasta") << "../" << true;
        QTest::newRow("barra") << "a/b" << true;
        QTest::newRow("contrabarra") << "a\\b" << true;
        QTest::newRow("ponto") << "a.b" << true;
        // Four characters are one too many, as CADEMP.CODIGO holds three.
        QTest::newRow("longo demais") << "0001" << true;
        QTest::newRow("vazio") << "" << false;
        QTest::newRow("nenhuma empresa") << "$$$" << false;
    }
    void codigoInvalidoParaArquivo() {
        QFETCH(QString, codigo);
        QFETCH(bool, mensagem);
        TAmbiente a;
        // The listing covers the whole data directory and not just Dados, so a file written
        // outside that folder would be noticed too.
        const QStringList antes = Arquivos(a.dir.path());
        TInteracaoRoteirizada porta;
        TClssCadEmpresa empresa;
        empresa.IdEmpresa = 9;
        empresa.Codigo = codigo;
        empresa.Nome = "EMPRESA";
        QVERIFY(!a.dm->EscolheEmpresa(empresa));
        QCOMPARE(porta.mensagens.size(), mensagem ? 1 : 0);
        if (mensagem)
            QVERIFY(porta.mensagens.first().startsWith("Erro:"));
        QCOMPARE(empresa.Codigo, TClssCadEmpresa::CodigoSemEmpresa);
        QCOMPARE(Arquivos(a.dir.path()), antes);
    }

    void defineAEmpresa() {
        TAmbiente a;
        TInteracaoRoteirizada porta;
        TClssCadEmpresa empresa;
        const QVariantMap linha{{"IDEMPRESA", 2}, {"CODIGO", "002"}, {"NOME", "MERCEARIA SAO JOSE"}};
        // With Ok the company comes from the row passed in. The result of DefineAEmpresa tells
        // whether a company is chosen afterwards, not whether the user confirmed: cancelling with
        // a code typed also returns true, because company 002 is still open.
        QVERIFY(a.dm->DefineAEmpresa(empresa, TDMDaEmpresa::TModoDaEscolha::Ok, linha, "002"));
        QCOMPARE(empresa.Codigo, QStringLiteral("002"));
        QVERIFY(a.dm->Banco.Conectado());
        // Cancelled with a code typed: the company stays.
        QVERIFY(a.dm->DefineAEmpresa(empresa, TDMDaEmpresa::TModoDaEscolha::Cancela, {}, "001"));
        // The typed code 001 is ignored on cancelling; it counts only as being non-empty.
        QCOMPARE(empresa.Codigo, QStringLiteral("002"));
        QCOMPARE(empresa.Nome, QStringLiteral("MERCEARIA SAO JOSE"));
        // Cancelled with the code field empty: no company, everything closed.
        QVERIFY(!a.dm->DefineAEmpresa(empresa, TDMDaEmpresa::TModoDaEscolha::Cancela, {}, ""));
        QCOMPARE(empresa.Codigo, TClssCadEmpresa::CodigoSemEmpresa);
        QCOMPARE(empresa.IdEmpresa, -1);
        QVERIFY(!a.dm->Banco.Conectado());
        QVERIFY(!a.dm->TabelaConfigEmpresa->Aberta());
        QCOMPARE(porta.mensagens, QStringList{});
    }

    void abreCadastros() {
        TAmbiente a;
        TInteracaoRoteirizada porta;
        int abertos = 0, fechados = 0;
        a.dm->RegistraCadastro(
            "CONTAS", [&] { ++abertos; }, [&] { ++fechados; });
        // Without a company the openers are not run at all: the user gets one message and abertos
        // stays at 0.
        QVERIFY(!a.dm->AbreCadastros());
        // Retira hands over the messages so far and takes them out, so the next call shows only
        // what came after it.
        QCOMPARE(porta.Retira(), QStringList{TDMDaEmpresa::MensagemNenhumaEmpresa});
        QCOMPARE(abertos, 0);

        TClssCadEmpresa empresa = a.Empresa("001");
        QVERIFY(a.dm->EscolheEmpresa(empresa));
        QVERIFY(a.dm->AbreCadastros());
        QCOMPARE(abertos, 1);
        // A register that cannot open: its text, and false.
        a.dm->RegistraCadastro("TIPOS", [] { throw TErro("Erro: a tabela TIPOS não abriu"); }, {});
        QVERIFY(!a.dm->AbreCadastros());
        QCOMPARE(porta.Retira(), QStringList{"Erro: a tabela TIPOS não abriu"});
        // The failing register is taken out so that the disconnection below deals only with
        // CONTAS.
        a.dm->RetiraCadastro("TIPOS");
        // Closers may have run earlier in the test, so only the increase caused by DesconectaBD is
        // checked, not a total.
        const int antes = fechados;
        QVERIFY(a.dm->DesconectaBD());
        QCOMPARE(fechados, antes + 1);
    }

    void filiaisEIdentificadores() {
        TAmbiente a;
        TInteracaoRoteirizada porta;
        TClssCadEmpresa empresa = a.Empresa("001");
        QVERIFY(a.dm->EscolheEmpresa(empresa));
        TTabelaEditada& filiais = *a.dm->TabelaCadFiliais;
        QCOMPARE(filiais.Linhas(), 1);
        QCOMPARE(filiais.Valor(0, "NOME").toString(), QStringLiteral("Matriz"));
        // The counter starts after the largest key present.
        const int nova = filiais.Insere();
        // The head office already has key 1, so the new row gets 2. Insere gives out the key at
        // once, before Grava stores the row.
        QCOMPARE(filiais.Valor(nova, "IDFILIAL").toInt(), 2);
        filiais.DefineValor(nova, "CODIGO", "2");
        filiais.DefineValor(nova, "NOME", "Filial Centro");
        QVERIFY(filiais.Grava(nova));
        QCOMPARE(a.dm->Banco.Consulta("SELECT COUNT(*) FROM FILIAIS").Escalar().toInt(), 2);
        // The counter goes on from the key Insere took: 2 was used above, so the next one is 3.
        QCOMPARE(a.dm->Incrementa("FILIAIS", "IDFILIAL"), 3);
        // Key names longer than ten letters have their counters too.
        QCOMPARE(a.dm->Incrementa("PARTICIPANTES", "IDPARTICIPANTE"), 2);
        // This table starts empty, so its first identifier is 1, whereas PARTICIPANTES starts at 2
        // because the template brings participant 1.
        QCOMPARE(a.dm->Incrementa("DEPARTAMENTOS", "IDDEPARTAMENTO"), 1);
        QCOMPARE(a.dm->Incrementa("DEPARTAMENTOS", "IDDEPARTAMENTO"), 2);
        QCOMPARE(porta.mensagens, QStringList{});
    }

    void abreEmpresaExistente() {
        TAmbiente a;
        TInteracaoRoteirizada porta;
        TClssCadEmpresa empresa;
        // Never creates a missing file.
        QVERIFY_THROWS_EXCEPTION(TErro, a.dm->AbreEmpresaExistente("001", empresa));
        // Unlike EscolheEmpresa, this way of opening throws when the file is missing and leaves
        // the folder as it was.
        QVERIFY(!QFile::exists(a.Caminho("KWL001.FDB")));
        QVERIFY_THROWS_EXCEPTION(TErro, a.dm->AbreEmpresaExistente("999", empresa));
        // The old file is made only now, because the calls above depend on it being absent.
        // Opening it runs the upgrade, so it ends with the version key of a new file and shows the
        // upgrade messages.
        EmpresaDeTeste::CriaEmpresaAntiga(a.Caminho("KWL001.FDB"));
        QVERIFY(a.dm->AbreEmpresaExistente("001", empresa));
        QCOMPARE(empresa.Codigo, QStringLiteral("001"));
        QCOMPARE(a.dm->ChaveDaVersao(), QStringLiteral("700A20220906"));
        QCOMPARE(porta.mensagens.first(), QStringLiteral("Atualização 08/06/2011!"));
    }
};

QTEST_GUILESS_MAIN(TstDMDaEmpresa)
#include "tst_dmdaempresa.moc"

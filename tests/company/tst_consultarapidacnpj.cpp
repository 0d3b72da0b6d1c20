// "Consulta Rápida" against a local HTTP server serving answers shaped like the open
// company-registry service (fixtures in tests/fixtures/consultarapida, written by hand):
// the answer mapped into the carrier, every failure with its message and the carrier
// untouched, the answers kept in a real company database and used without network
// within the configured days, and the alphanumeric CNPJ. No real service is called.

#include "InteracaoRoteirizada.h"
#include "ServidorHttpDeTeste.h"

#include "company/ClssAux.h"
#include "company/ConsultaRapidaCNPJ.h"
#include "company/EsquemaDaEmpresa.h"
#include "db/BancoDeDados.h"
#include "db/Credenciais.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// A missing fixture aborts the whole run; an empty body would surface later as a misleading JSON
// failure.
QByteArray Fixture(const QString& nome) {
    QFile f(QStringLiteral(TESORA_SOURCE_DIR "/tests/fixtures/consultarapida/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture ausente");
    return f.readAll();
}

// The carrier's fields, one string, for comparing in one go.
QString Campos(const TClssAux& a) {
    // The order here is the order of the fields in the expected strings below. An empty field
    // leaves two bars side by side, so a value that lands in the wrong field changes the string.
    return QStringList{a.NumeroFormatado,       a.SoNumeros,           a.Codigo,
                       a.RazaoSocial,           a.NomeFantasia,        a.Nome,
                       a.Endereco.Logradouro,   a.Endereco.Numero,     a.Endereco.Bairro,
                       a.Endereco.Cep,          a.Endereco.Cidade.Nome, a.Endereco.Cidade.Codigo,
                       a.Endereco.UF.Sigla,     a.Telefone,            a.Email,
                       a.Atividade}
        .join(QLatin1Char('|'));
}

// A carrier someone already filled: a failed lookup must leave it so.
TClssAux Preenchido() {
    // Two fields are enough, one direct and one nested; the others stay at their defaults, and a
    // failed lookup that fills them is noticed as well.
    TClssAux a;
    a.Nome = QStringLiteral("NAO MEXER");
    a.Endereco.Cidade.Nome = QStringLiteral("SANTOS");
    return a;
}

// The number appears three times: formatted, bare and as Codigo. Nome repeats the trade name when
// there is one. The same string is expected from a fresh answer and from a kept one.
const QString kAtacado = QStringLiteral(
    "44.111.222/0001-57|44111222000157|44111222000157|ATACADO PAULISTANO LTDA|ATACADO PAULISTANO|"
    "ATACADO PAULISTANO|AVENIDA PAULISTA CONJ 51|1000|BELA VISTA|01310100|São Paulo|3550308|SP|1133334444|"
    "contato@atacadopaulistano.com.br|4691500 Comércio atacadista de mercadorias em geral, sem predominância "
    "de alimentos ou de insumos agropecuários");
// There is no trade name here, so its place is empty and Nome takes the legal name instead. The
// three bars after MG are the empty telephone and e-mail.
const QString kAlfa = QStringLiteral(
    "12.ABC.345/01DE-35|12ABC34501DE35|12ABC34501DE35|TECNOLOGIA ALFA SERVICOS DIGITAIS S A||"
    "TECNOLOGIA ALFA SERVICOS DIGITAIS S A|RUA DA BAHIA|12|LOURDES|30160011|Belo Horizonte|3106200|MG|||"
    "6201501 Desenvolvimento de programas de computador sob encomenda");

} // namespace

// Points TConsultaRapidaCNPJ at an HTTP server living in the test itself, then compares three
// things: the carrier it fills, the requests the server received and the rows kept in
// CONSULTACNPJ. One company database serves the whole run, while init gives each test and each
// data row a new server and an empty table, so request counts start at zero. Tests that pass no
// database and zero days look at the service alone; the others pass mBanco and 30 days to check
// what is kept.
class TstConsultaRapidaCNPJ : public QObject {
    Q_OBJECT
    QTemporaryDir mDir;
    TBancoDeDados mBanco;
    // Replaced by init. Qt Test calls a _data function before init, so the data rows cannot use
    // the address of the server their test will get.
    std::unique_ptr<TServidorHttpDeTeste> mServidor;

    QString Endereco() const { return mServidor->Endereco() + QStringLiteral("/api/cnpj/v1/{cnpj}"); }
    // Serving the same CNPJ again replaces its answer, which lets a test make the service fail and
    // recover halfway. With mudo the request is received but gets no answer.
    void Serve(const QString& cnpj, const QByteArray& corpo, int status = 200, bool mudo = false) {
        mServidor->rotas.insert(QStringLiteral("/api/cnpj/v1/") + cnpj, {status, corpo, mudo});
    }
    // One string per row, "CNPJ|moment", sorted by CNPJ so the list compares the same way each
    // time.
    QStringList Guardados() {
        QStringList l;
        for (const QVariantList& linha :
             mBanco.Consulta(QStringLiteral("SELECT CNPJ, CONSULTADO FROM CONSULTACNPJ ORDER BY CNPJ")).linhas)
            l << linha.at(0).toString() + QLatin1Char('|') + linha.at(1).toDateTime().toString(Qt::ISODate);
        return l;
    }

private slots:
    // The company database is created straight from the model and connected here; no system
    // database or login takes part.
    void initTestCase() {
        const QString caminho = mDir.filePath(QStringLiteral("KWL001.FDB"));
        EsquemaDaEmpresa::CriaModeloDaEmpresa(caminho, TCredenciais{});
        mBanco.Conecta(caminho, TCredenciais{});
    }
    // Runs before mDir is destroyed with the test object, so the file is closed when the directory
    // is removed.
    void cleanupTestCase() { mBanco.Desconecta(); }
    // Qt Test calls this before each data row too. Without the DELETE, an answer kept by an
    // earlier test would be used for 30 days, and the failure rows would see a success and no
    // request.
    void init() {
        mServidor = std::make_unique<TServidorHttpDeTeste>();
        mBanco.ExecutaComAutoCommit(QStringLiteral("DELETE FROM CONSULTACNPJ"));
    }

    // The service's answers, as it sends them, into the carrier.
    void mapeamento_data() {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("completo, municipio pelo codigo IBGE")
            << "44111222000157" << Fixture(QStringLiteral("44111222000157.json")) << kAtacado;
        QTest::newRow("alfanumerico, sem fantasia, municipio pelo nome, cep numero")
            << "12ABC34501DE35" << Fixture(QStringLiteral("12ABC34501DE35.json")) << kAlfa;
        // As a number the CEP 01310100 loses its zero and arrives as 1310100; it must be padded
        // back to eight digits. The state goes to capitals, and a city missing from the table
        // keeps its name with an empty code.
        QTest::newRow("cep numero sem o zero, cidade fora da tabela")
            << "55111222000173"
            << QByteArray(R"({"cnpj":"55.111.222/0001-73","razao_social":"X LTDA","cep":1310100,)"
                          R"("municipio":"VILA INVENTADA","uf":"sp","logradouro":"R UM","numero":"S/N"})")
            << "55.111.222/0001-73|55111222000173|55111222000173|X LTDA||X LTDA|R UM|S/N||01310100|"
               "VILA INVENTADA||SP|||";
    }
    void mapeamento() {
        QFETCH(QString, cnpj);
        QFETCH(QByteArray, corpo);
        QFETCH(QString, esperado);
        Serve(cnpj, corpo);
        TInteracaoRoteirizada porta;
        // With no database and zero days, the answer can come from nowhere but the server.
        TConsultaRapidaCNPJ consulta(nullptr, Endereco(), 0, 5000);
        TClssAux aux;
        const auto r = consulta.Consulta(cnpj, aux);
        QVERIFY2(r.ok, qPrintable(r.erro));
        QVERIFY(!r.doCache);
        QCOMPARE(Campos(aux), esperado);
        // Exactly one request, with the number in the path.
        QCOMPARE(mServidor->pedidos, QStringList{QStringLiteral("/api/cnpj/v1/") + cnpj});
        // The lookup reports through its result alone; no message may reach the user from inside
        // it.
        QVERIFY(porta.mensagens.isEmpty());
    }

    // Each failure: its message, the carrier as it was, nothing kept; the number's own
    // faults never reach the network.
    void falhas_data() {
        QTest::addColumn<QString>("cnpj");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("corpo");
        QTest::addColumn<bool>("mudo");
        QTest::addColumn<QString>("mensagem");
        // Whether the server must have received a request: false for the rows where the number
        // itself is refused.
        QTest::addColumn<bool>("pediu");
        // A good body, used in the rows whose fault lies elsewhere, so the failure there cannot
        // come from the content.
        const QByteArray atacado = Fixture(QStringLiteral("44111222000157.json"));
        // The limit in falhas is 800 ms and the message says 1 second: the value is rounded, since
        // cutting it to whole seconds would say 0.
        QTest::newRow("sem resposta a tempo")
            << "44111222000157" << 200 << atacado << true
            << "Erro: o serviço da Consulta Rápida não respondeu em 1 segundo(s). Verifique a conexão e tente "
               "de novo mais tarde."
            << true;
        QTest::newRow("404 nao encontrado")
            << "44111222000157" << 404 << QByteArray(R"({"message":"CNPJ não encontrado"})") << false
            << "Erro: o CNPJ 44111222000157 não foi encontrado no serviço da Consulta Rápida." << true;
        QTest::newRow("429 excesso de pedidos")
            << "44111222000157" << 429 << QByteArray("Too Many Requests") << false
            << "Erro: o serviço da Consulta Rápida recusou a consulta por excesso de pedidos (limite atingido). "
               "Aguarde alguns minutos e tente de novo."
            << true;
        QTest::newRow("500 erro do servico")
            << "44111222000157" << 500 << QByteArray("{}") << false
            << "Erro: o serviço da Consulta Rápida respondeu com o erro HTTP 500." << true;
        QTest::newRow("corpo que nao e JSON")
            << "44111222000157" << 200 << QByteArray("<html><body>Manutenção</body></html>") << false
            << "Erro: a resposta do serviço da Consulta Rápida não é um JSON válido; nada foi alterado." << true;
        // An empty list is well-formed JSON, but the answer must be an object, so it gets the same
        // message as the HTML page.
        QTest::newRow("JSON que e lista")
            << "44111222000157" << 200 << QByteArray("[]") << false
            << "Erro: a resposta do serviço da Consulta Rápida não é um JSON válido; nada foi alterado." << true;
        QTest::newRow("JSON sem razao social")
            << "44111222000157" << 200 << QByteArray(R"({"cnpj":"44111222000157","uf":"SP"})") << false
            << "Erro: a resposta do serviço da Consulta Rápida não traz os dados esperados (cnpj e razao_social); "
               "nada foi alterado."
            << true;
        // The number in the answer is checked against the one asked for, so another company's data
        // never reaches the carrier.
        QTest::newRow("resposta de outro CNPJ")
            << "44111222000157" << 200 << QByteArray(R"({"cnpj":"55111222000173","razao_social":"OUTRA"})")
            << false
            << "Erro: a resposta do serviço da Consulta Rápida é de outro CNPJ (55111222000173); nada foi "
               "alterado."
            << true;
        QTest::newRow("sem CNPJ") << "" << 200 << atacado << false
                                  << "Erro: o participante não tem CNPJ para consultar." << false;
        // Eleven digits that form a CPF get a message of their own instead of the invalid CNPJ
        // one.
        QTest::newRow("CPF") << "529.982.247-25" << 200 << atacado << false
                             << "Erro: a Consulta Rápida vale só para CNPJ (empresas), não para CPF." << false;
        QTest::newRow("digito errado") << "44.111.222/0001-58" << 200 << atacado << false
                                       << "Erro: CNPJ Inválido!" << false;
        // Thirteen digits, one short of the fourteen of a CNPJ.
        QTest::newRow("incompleto") << "4411122200015" << 200 << atacado << false << "Erro: CNPJ Inválido!"
                                    << false;
    }
    void falhas() {
        QFETCH(QString, cnpj);
        QFETCH(int, status);
        QFETCH(QByteArray, corpo);
        QFETCH(bool, mudo);
        QFETCH(QString, mensagem);
        QFETCH(bool, pediu);
        // The route is the same for all rows, whatever number is typed; the server notes the
        // requests, and pediu tells if there should be one.
        Serve(QStringLiteral("44111222000157"), corpo, status, mudo);
        TInteracaoRoteirizada porta;
        // The real database and 30 days are passed so that Guardados can prove a failure is not
        // kept. The short limit keeps the silent row from delaying the run.
        TConsultaRapidaCNPJ consulta(&mBanco, Endereco(), 30, 800);
        TClssAux aux = Preenchido();
        const auto r = consulta.Consulta(cnpj, aux);
        QVERIFY(!r.ok);
        QCOMPARE(r.erro, mensagem);
        // The carrier is compared with a second one filled the same way, so a partial write in any
        // of the joined fields fails the test.
        QCOMPARE(Campos(aux), Campos(Preenchido()));
        QCOMPARE(mServidor->pedidos.isEmpty(), !pediu);
        QCOMPARE(Guardados(), QStringList{});
        QVERIFY(porta.mensagens.isEmpty());
    }

    // Plain HTTP only on this machine: a remote http:// address is refused before any
    // connection.
    void soHttpsForaDaMaquina_data() {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<bool>("aceito");
        QTest::newRow("http remoto") << "http://cnpj.exemplo.com.br/v1/{cnpj}" << false;
        QTest::newRow("ftp") << "ftp://cnpj.exemplo.com.br/{cnpj}" << false;
        // The scheme is right but there is no host, and the refusal is the same.
        QTest::newRow("sem servidor") << "https:///{cnpj}" << false;
        // A marker, swapped for the real address in the test, because the server does not exist
        // yet when the rows are built.
        QTest::newRow("http local") << "LOCAL" << true;
    }
    void soHttpsForaDaMaquina() {
        QFETCH(QString, endereco);
        QFETCH(bool, aceito);
        if (endereco == QLatin1String("LOCAL"))
            endereco = Endereco();
        Serve(QStringLiteral("44111222000157"), Fixture(QStringLiteral("44111222000157.json")));
        TConsultaRapidaCNPJ consulta(nullptr, endereco, 0, 2000);
        TClssAux aux;
        const auto r = consulta.Consulta(QStringLiteral("44111222000157"), aux);
        QCOMPARE(r.ok, aceito);
        // The message ends with the address as configured, its {cnpj} marker still in place.
        if (!aceito)
            QCOMPARE(r.erro, TConsultaRapidaCNPJ::MensagemSoHttps + endereco);
    }

    // An answer is kept in the company database; within the configured days the same
    // CNPJ (typed any way) is answered from there without network; past them, or with no
    // days configured, the service is asked again.
    void cacheNoBancoDaEmpresa() {
        Serve(QStringLiteral("44111222000157"), Fixture(QStringLiteral("44111222000157.json")));
        QDateTime agora(QDate(2026, 3, 10), QTime(9, 30));
        TConsultaRapidaCNPJ consulta(&mBanco, Endereco(), 30, 5000);
        // The lookup takes its time from here. The lambda holds agora by reference, so changing
        // the variable moves the clock without waiting.
        consulta.Agora = [&] { return agora; };

        TClssAux primeira;
        auto r = consulta.Consulta(QStringLiteral("44111222000157"), primeira);
        QVERIFY2(r.ok, qPrintable(r.erro));
        QVERIFY(!r.doCache);
        QCOMPARE(mServidor->pedidos.size(), 1);
        // The moment stored is the one given by Agora, not the machine's clock.
        QCOMPARE(Guardados(), QStringList{QStringLiteral("44111222000157|2026-03-10T09:30:00")});

        // 29 days later, the service now failing: the kept answer, no request.
        agora = agora.addDays(29);
        // With the service answering 500, a success can only come from the database.
        Serve(QStringLiteral("44111222000157"), "fora do ar", 500);
        TClssAux segunda;
        r = consulta.Consulta(QStringLiteral("44.111.222/0001-57"), segunda);
        QVERIFY2(r.ok, qPrintable(r.erro));
        QVERIFY(r.doCache);
        // The moment of the original answer, 10 March, although the clock now says 8 April.
        QCOMPARE(r.consultadoEm, QDateTime(QDate(2026, 3, 10), QTime(9, 30)));
        QCOMPARE(Campos(segunda), kAtacado);
        QCOMPARE(mServidor->pedidos.size(), 1);
        // The last line comes from the result, not from the carrier: a kept answer shows when it
        // was obtained.
        QCOMPARE(TConsultaRapidaCNPJ::Resumo(segunda, r),
                 QStringLiteral("CNPJ: 44.111.222/0001-57\n"
                                "Razão social: ATACADO PAULISTANO LTDA\n"
                                "Nome fantasia: ATACADO PAULISTANO\n"
                                "Endereço: AVENIDA PAULISTA CONJ 51, 1000\n"
                                "Bairro: BELA VISTA\n"
                                "Município: São Paulo - SP (IBGE 3550308)\n"
                                "CEP: 01310100\n"
                                "Telefone: 1133334444\n"
                                "E-mail: contato@atacadopaulistano.com.br\n"
                                "Atividade: 4691500 Comércio atacadista de mercadorias em geral, sem "
                                "predominância de alimentos ou de insumos agropecuários\n"
                                "(consulta guardada em 10/03/2026 09:30)"));

        // Past the days: asked again, and its failure is reported.
        agora = agora.addDays(2);
        // The clock is at 10 April, 31 days after the answer was kept and so past the limit of 30.
        TClssAux terceira;
        r = consulta.Consulta(QStringLiteral("44111222000157"), terceira);
        QVERIFY(!r.ok);
        QCOMPARE(r.erro, QStringLiteral("Erro: o serviço da Consulta Rápida respondeu com o erro HTTP 500."));
        // The old row is still in the table, but it is not used to cover the failure: the second
        // request went out and its error is what the caller gets.
        QCOMPARE(mServidor->pedidos.size(), 2);

        // The service back: the new answer replaces the kept one.
        Serve(QStringLiteral("44111222000157"), Fixture(QStringLiteral("44111222000157.json")));
        r = consulta.Consulta(QStringLiteral("44111222000157"), terceira);
        QVERIFY(r.ok && !r.doCache);
        // Still one row for this CNPJ, now with the new moment, so the answer was replaced and not
        // added beside the old one.
        QCOMPARE(Guardados(), QStringList{QStringLiteral("44111222000157|2026-04-10T09:30:00")});

        // Zero days: always the service.
        TConsultaRapidaCNPJ semCache(&mBanco, Endereco(), 0, 5000);
        // The copied lambda still refers to the same agora, so both lookups share one clock.
        semCache.Agora = consulta.Agora;
        QVERIFY(semCache.Consulta(QStringLiteral("44111222000157"), terceira).ok);
        // Four requests: the first answer, the failure, the renewal and this one, made although an
        // answer of this very moment is in the table.
        QCOMPARE(mServidor->pedidos.size(), 4);
    }

    // The alphanumeric CNPJ, typed in lower case with its punctuation, is asked in
    // capitals without punctuation and kept under that number.
    void cnpjAlfanumerico() {
        Serve(QStringLiteral("12ABC34501DE35"), Fixture(QStringLiteral("12ABC34501DE35.json")));
        TConsultaRapidaCNPJ consulta(&mBanco, Endereco(), 30, 5000);
        TClssAux aux;
        // Typed in lower case with punctuation, while the route above exists only in capitals; a
        // number sent as typed would not find it.
        const auto r = consulta.Consulta(QStringLiteral("12.abc.345/01de-35"), aux);
        QVERIFY2(r.ok, qPrintable(r.erro));
        QCOMPARE(mServidor->pedidos, QStringList{QStringLiteral("/api/cnpj/v1/12ABC34501DE35")});
        QCOMPARE(Campos(aux), kAlfa);
        QCOMPARE(Guardados().size(), 1);
        // Agora is not replaced here, so the moment is the real one and just the number before the
        // bar can be compared.
        QVERIFY(Guardados().first().startsWith(QStringLiteral("12ABC34501DE35|")));
    }

    void enderecoDaConsulta_data() {
        QTest::addColumn<QString>("endereco");
        QTest::addColumn<QString>("esperado");
        // The marker is replaced where it stands, so what follows it, such as ?f=json, is kept.
        // Without a marker the number goes at the end, after a slash that is added when the
        // address lacks one.
        QTest::newRow("marcador") << "https://a.b/api/cnpj/v1/{cnpj}" << "https://a.b/api/cnpj/v1/44111222000157";
        QTest::newRow("marcador no meio") << "https://a.b/{cnpj}?f=json" << "https://a.b/44111222000157?f=json";
        QTest::newRow("sem marcador") << "https://a.b/cnpj" << "https://a.b/cnpj/44111222000157";
        QTest::newRow("sem marcador com barra") << "https://a.b/cnpj/" << "https://a.b/cnpj/44111222000157";
    }
    void enderecoDaConsulta() {
        QFETCH(QString, endereco);
        QFETCH(QString, esperado);
        // Called on the class itself, with no server request: only the text of the address is
        // checked.
        QCOMPARE(TConsultaRapidaCNPJ::EnderecoDaConsulta(endereco, QStringLiteral("44111222000157")), esperado);
    }
};

QTEST_GUILESS_MAIN(TstConsultaRapidaCNPJ)
#include "tst_consultarapidacnpj.moc"

// The period release on a small company: which entries go (period bounds, department),
// the carry-forward entry each account receives, balances and month sums that stay
// equal to the sums of the entries and to the recomputation, no type line left without
// its entry, a second release of the same period, a stop between accounts, and a
// database that refuses a write or a deletion half-way through an account (that account
// untouched, the accounts before it released).

#include "EmpresaDoMovimento.h"
#include "InteracaoRoteirizada.h"

#include "ledger/LiberacaoDoMovimento.h"
#include "sessao/SessaoAtual.h"
#include "system/CalculaSenha.h"

#include <QTest>

namespace {

struct TLancado {
    const char* conta;
    QDate data;
    const char* valor;
    const char* departamento;
};

// CX: one entry a day before and after 2026, three inside (+100, -30, +5) of two
// departments; BB: only outside 2026; ZR: two inside that cancel out.
const TLancado kLancamentos[] = {
    {"CX", {2025, 12, 31}, "10", "ADM"},  {"CX", {2026, 1, 1}, "100", "VEN"},
    {"CX", {2026, 6, 15}, "-30", "ADM"},  {"CX", {2026, 12, 31}, "5", "VEN"},
    {"CX", {2027, 1, 1}, "-7", "VEN"},    {"BB", {2025, 5, 5}, "200", "ADM"},
    {"BB", {2027, 2, 2}, "-20", "ADM"},   {"ZR", {2026, 3, 3}, "50", "VEN"},
    {"ZR", {2026, 4, 4}, "-50", "VEN"},
};

struct TCenario {
    TEmpresaDoMovimento f;
    QList<qint64> ids; // in the order of kLancamentos

    TCenario() {
        f.CriaConta(QStringLiteral("ZR"), QStringLiteral("Conta zerada"));
        for (const TLancado& l : kLancamentos) {
            const qint64 id = f.Lanca(QString::fromLatin1(l.conta), l.data, QString::fromLatin1(l.valor),
                                      *l.valor == '-' ? QStringLiteral("02.01") : QStringLiteral("01.01"));
            for (const char* tabela : {"MOVT1", "MOVT2"})
                f.Banco().ExecutaComAutoCommit(QStringLiteral("UPDATE %1 SET DEPARTAMEN = ? WHERE IDMOVTO = ?")
                                      .arg(QString::fromLatin1(tabela)),
                                  {QString::fromLatin1(l.departamento), id});
            ids << id;
        }
    }

    QList<qint64> Restantes() {
        QList<qint64> r;
        for (const qint64 id : std::as_const(ids))
            if (f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT1 WHERE IDMOVTO = ?"), {id}) == 1)
                r << id;
        return r;
    }
    TResultado Transportes() {
        return f.Banco().Consulta(QStringLiteral("SELECT * FROM MOVT1 WHERE HISTORICO = ? ORDER BY CONTA"),
                                  {TLiberacaoDoMovimento::HistoricoDoTransporte});
    }
    int Orfas() {
        return f.Contagem(QStringLiteral(
            "SELECT COUNT(*) FROM MOVT2 S WHERE NOT EXISTS (SELECT 1 FROM MOVT1 M WHERE M.IDMOVTO = S.IDMOVTO)"));
    }
    // Months of SOMAMENSAL that differ from the entries' own sums per account and month
    // (a month missing on either side counts as zero).
    int SomasMensaisErradas() { return int(EmpresaDeTeste::SomasMensaisErradas(f.Banco()).size()); }
    // Stored balances equal the entries' sums, before and after a recomputation.
    void ConfereSaldos(const QMap<QString, TDinheiro>& esperados) {
        for (auto it = esperados.cbegin(); it != esperados.cend(); ++it) {
            QCOMPARE(f.Saldo(it.key()), it.value());
            QCOMPARE(f.SomaDosLancamentos(it.key()), it.value());
        }
        QVERIFY(f.mov->AtualizaSaldos());
        for (auto it = esperados.cbegin(); it != esperados.cend(); ++it)
            QCOMPARE(f.Saldo(it.key()), it.value());
    }
};

const QMap<QString, TDinheiro> kSaldos{{"CX", Reais("78")}, {"BB", Reais("180")}, {"ZR", TDinheiro()}};

} // namespace

class TstLiberacaoDoMovimento : public QObject {
    Q_OBJECT

private slots:
    void init() {
        SessaoAtual().NivelDoUsuario = 0;
        SessaoAtual().NomeDoUsuario = QStringLiteral("MARIA     ");
        SessaoAtual().SenhaDoUsuario = CalculaSenha(SessaoAtual().NomeDoUsuario, QStringLiteral("SEGREDO   "));
    }

    void senha_data() {
        QTest::addColumn<QString>("digitada");
        QTest::addColumn<bool>("confere");
        QTest::newRow("igual") << "SEGREDO" << true;
        QTest::newRow("minusculas valem como maiusculas") << "segredo" << true;
        QTest::newRow("cortada em 10") << "SEGREDO   XYZ" << true;
        QTest::newRow("errada") << "SEGREDA" << false;
        QTest::newRow("vazia") << "" << false;
    }
    void senha() {
        QFETCH(QString, digitada);
        QFETCH(bool, confere);
        QCOMPARE(TLiberacaoDoMovimento::SenhaConfere(digitada), confere);
        // Nobody logged in: no password matches.
        SessaoAtual().SenhaDoUsuario = QString(10, QLatin1Char(' '));
        QVERIFY(!TLiberacaoDoMovimento::SenhaConfere(digitada));
    }

    // Which entries go and what carry-forward entry each account gets. Indexes are
    // those of kLancamentos; carry-forward entries are "conta valor departamento".
    void periodo_data() {
        QTest::addColumn<QDate>("inicio");
        QTest::addColumn<QDate>("fim");
        QTest::addColumn<QString>("departamento");
        QTest::addColumn<QList<int>>("eliminados");
        QTest::addColumn<QStringList>("transportes");
        QTest::newRow("o ano: limites incluidos, um dia fora fica, soma zero sem transporte")
            << QDate(2026, 1, 1) << QDate(2026, 12, 31) << QString() << QList<int>{1, 2, 3, 7, 8}
            << QStringList{"CX 75,00 ADM"};
        QTest::newRow("fim antes do inicio") << QDate(2026, 12, 31) << QDate(2026, 1, 1) << QString()
                                             << QList<int>{} << QStringList{};
        QTest::newRow("um dia so") << QDate(2026, 1, 1) << QDate(2026, 1, 1) << QString() << QList<int>{1}
                                   << QStringList{"CX 100,00 ADM"};
        QTest::newRow("departamento escolhido: os outros ficam")
            << QDate(2026, 1, 1) << QDate(2026, 12, 31) << QStringLiteral("VEN") << QList<int>{1, 3, 7, 8}
            << QStringList{"CX 105,00 VEN"};
        QTest::newRow("departamento sem lancamentos no periodo")
            << QDate(2026, 1, 1) << QDate(2026, 12, 31) << QStringLiteral("XYZ") << QList<int>{}
            << QStringList{};
        QTest::newRow("tudo") << QDate(2000, 1, 1) << QDate(2030, 12, 31) << QString()
                              << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}
                              << QStringList{"BB 180,00 ADM", "CX 78,00 ADM"};
    }
    void periodo() {
        QFETCH(QDate, inicio);
        QFETCH(QDate, fim);
        QFETCH(QString, departamento);
        QFETCH(QList<int>, eliminados);
        QFETCH(QStringList, transportes);
        TInteracaoRoteirizada porta;
        TCenario c;
        TLiberacaoDoMovimento liberacao(*c.f.mov);
        liberacao.Libera({inicio, fim, departamento});

        QList<qint64> esperados;
        for (int i = 0; i < c.ids.size(); ++i)
            if (!eliminados.contains(i))
                esperados << c.ids.at(i);
        QCOMPARE(c.Restantes(), esperados);

        const TResultado t = c.Transportes();
        QStringList obtidos;
        for (int i = 0; i < t.linhas.size(); ++i) {
            obtidos << QStringLiteral("%1 %2 %3")
                           .arg(t.Valor(i, "CONTA").toString(),
                                TDinheiro::DeVariant(t.Valor(i, "VALOR")).Formatado(2),
                                t.Valor(i, "DEPARTAMEN").toString());
            QCOMPARE(t.Valor(i, "DATA").toDate(), fim);
            QCOMPARE(t.Valor(i, "LIBERACAO").toDate(), fim);
            QCOMPARE(t.Valor(i, "DIGITADOR").toString(), QStringLiteral("MARIA"));
            QCOMPARE(t.Valor(i, "DIGITACAO").toDateTime(), QDateTime(QDate::currentDate(), QTime(0, 0)));
            for (const char* vazio : {"TIPOLANC", "CONCILIADO", "NOMINAL", "OBSERVACAO", "CONCILIACA"})
                QVERIFY2(!t.Valor(i, vazio).isValid() || t.Valor(i, vazio).toString().isEmpty(), vazio);
            QCOMPARE(c.f.Contagem("SELECT COUNT(*) FROM MOVT2 WHERE IDMOVTO = ?", {t.Valor(i, "IDMOVTO")}), 0);
        }
        QCOMPARE(obtidos, transportes);
        QCOMPARE(c.Orfas(), 0);
        // The month sums lost the deleted amounts and got the carry-forward entries.
        QCOMPARE(c.SomasMensaisErradas(), 0);
        c.ConfereSaldos(kSaldos);
        QVERIFY(porta.mensagens.filter("Erro").isEmpty());

        // Afterwards the trigger keeps the month sums again: a change of amount, date and
        // account, and a deletion, of entries written before and by the release.
        c.f.Banco().ExecutaOperacao([&](TTransacao& tr) {
            tr.Executa(QStringLiteral("UPDATE MOVT1 SET VALOR = VALOR + 1, DATA = DATA + 40 WHERE CONTA = 'CX'"));
            tr.Executa(QStringLiteral("UPDATE MOVT1 SET CONTA = 'ZR' WHERE CONTA = 'BB'"));
            tr.Executa(QStringLiteral("DELETE FROM MOVT1 WHERE IDMOVTO = (SELECT MIN(IDMOVTO) FROM MOVT1)"));
        });
        QCOMPARE(c.SomasMensaisErradas(), 0);
    }

    void segundaLiberacaoDoMesmoPeriodo() {
        TInteracaoRoteirizada porta;
        TCenario c;
        TLiberacaoDoMovimento liberacao(*c.f.mov);
        const TPeriodoDaLiberacao ano{{2026, 1, 1}, {2026, 12, 31}, {}};
        liberacao.Libera(ano);
        const qint64 primeiro = c.Transportes().Valor(0, "IDMOVTO").toLongLong();
        const QList<TContaLiberada> feitas = liberacao.Libera(ano);
        QCOMPARE(feitas.size(), 1);
        QCOMPARE(feitas.first().eliminados, 1);
        const TResultado t = c.Transportes();
        QCOMPARE(t.linhas.size(), 1);
        QVERIFY(t.Valor(0, "IDMOVTO").toLongLong() > primeiro);
        QCOMPARE(TDinheiro::DeVariant(t.Valor(0, "VALOR")), Reais("75"));
        QCOMPARE(c.f.Contagem("SELECT COUNT(*) FROM MOVT1 WHERE IDMOVTO = ?", {primeiro}), 0);
        c.ConfereSaldos(kSaldos);
    }

    // Amounts that cancel out only as money (0,1 + 0,2 - 0,3 in floating point is not
    // zero) leave no carry-forward entry.
    void somaZeroComoDinheiro() {
        TInteracaoRoteirizada porta;
        TEmpresaDoMovimento f;
        for (const char* v : {"0,1", "0,2", "-0,3"})
            f.Lanca("CX", {2026, 5, 5}, QString::fromLatin1(v));
        TLiberacaoDoMovimento liberacao(*f.mov);
        const QList<TContaLiberada> feitas = liberacao.Libera({{2026, 1, 1}, {2026, 12, 31}, {}});
        QCOMPARE(feitas.size(), 1);
        QCOMPARE(feitas.first().eliminados, 3);
        QCOMPARE(feitas.first().idTransporte, -1);
        QCOMPARE(f.Contagem("SELECT COUNT(*) FROM MOVT1"), 0);
        QCOMPARE(f.Contagem("SELECT COUNT(*) FROM MOVT2"), 0);
    }

    void paraEntreContas() {
        TInteracaoRoteirizada porta;
        TCenario c;
        TLiberacaoDoMovimento liberacao(*c.f.mov);
        QStringList vistas;
        bool interrompida = false;
        const QList<TContaLiberada> feitas = liberacao.Libera(
            {{2000, 1, 1}, {2030, 12, 31}, {}},
            [&](int indice, int total, const QString& conta) {
                vistas << QStringLiteral("%1/%2 %3").arg(indice).arg(total).arg(conta);
                return indice < 1;
            },
            &interrompida);
        QVERIFY(interrompida);
        QCOMPARE(vistas, (QStringList{"0/3 BB", "1/3 CX"}));
        QCOMPARE(feitas.size(), 1);
        QCOMPARE(feitas.first().conta, QStringLiteral("BB"));
        // BB released, CX and ZR as they were.
        QCOMPARE(c.f.Contagem("SELECT COUNT(*) FROM MOVT1 WHERE CONTA = 'BB'"), 1);
        QCOMPARE(c.f.Contagem("SELECT COUNT(*) FROM MOVT1 WHERE CONTA = 'CX'"), 5);
        QCOMPARE(c.f.Contagem("SELECT COUNT(*) FROM MOVT1 WHERE CONTA = 'ZR'"), 2);
        c.ConfereSaldos(kSaldos);
    }

    // The database refuses a write of CX: its carry-forward entry after its deletions
    // ran, or one of its deletions. CX is rolled back whole (entries, type lines, month
    // sums), BB (before it) stays released, ZR (after it) untouched.
    void recusaNoMeio_data() {
        QTest::addColumn<QString>("gatilho");
        QTest::newRow("transporte recusado") << "BEFORE INSERT AS BEGIN IF (NEW.CONTA = 'CX') THEN EXCEPTION EX_RECUSA; END";
        QTest::newRow("exclusao recusada")
            << "BEFORE DELETE AS BEGIN IF (OLD.CONTA = 'CX' AND OLD.VALOR = -30) THEN EXCEPTION EX_RECUSA; END";
    }
    void recusaNoMeio() {
        QFETCH(QString, gatilho);
        TInteracaoRoteirizada porta;
        TCenario c;
        c.f.Banco().ExecutaComAutoCommit(QStringLiteral("CREATE EXCEPTION EX_RECUSA 'gravacao recusada pelo teste'"));
        c.f.Banco().ExecutaComAutoCommit(QStringLiteral("CREATE TRIGGER TG_RECUSA FOR MOVT1 ") + gatilho);
        const int linhasAntes = c.f.Contagem("SELECT COUNT(*) FROM MOVT2");
        const int linhasDeCx =
            c.f.Contagem("SELECT COUNT(*) FROM MOVT2 S JOIN MOVT1 M ON M.IDMOVTO = S.IDMOVTO WHERE M.CONTA = 'CX'");
        TLiberacaoDoMovimento liberacao(*c.f.mov);
        QString erro;
        try {
            liberacao.Libera({{2000, 1, 1}, {2030, 12, 31}, {}});
        } catch (const TErro& e) {
            erro = e.Mensagem();
        }
        QVERIFY2(erro.contains("gravacao recusada pelo teste"), qPrintable(erro));
        QCOMPARE(c.f.Contagem("SELECT COUNT(*) FROM MOVT1 WHERE CONTA = 'CX'"), 5);
        QCOMPARE(c.f.Contagem("SELECT COUNT(*) FROM MOVT1 WHERE CONTA = 'ZR'"), 2);
        QCOMPARE(c.f.Contagem("SELECT COUNT(*) FROM MOVT1 WHERE CONTA = 'BB'"), 1);
        QCOMPARE(c.f.Contagem("SELECT COUNT(*) FROM MOVT2"), linhasAntes - 2);
        QCOMPARE(c.f.Contagem("SELECT COUNT(*) FROM MOVT2 S JOIN MOVT1 M ON M.IDMOVTO = S.IDMOVTO WHERE "
                              "M.CONTA = 'CX'"),
                 linhasDeCx);
        QCOMPARE(c.Orfas(), 0);
        QCOMPARE(c.SomasMensaisErradas(), 0);
        c.ConfereSaldos(kSaldos);
        // An ordinary deletion after the refused release still reaches the month sums.
        c.f.Banco().ExecutaComAutoCommit(QStringLiteral("DELETE FROM MOVT1 WHERE CONTA = 'ZR'"));
        QCOMPARE(c.SomasMensaisErradas(), 0);
    }

    void semPermissaoNadaMuda() {
        TInteracaoRoteirizada porta;
        TCenario c;
        SessaoAtual().NivelDoUsuario = 4;
        TLiberacaoDoMovimento liberacao(*c.f.mov);
        QVERIFY_THROWS_EXCEPTION(TErro, liberacao.Libera({{2000, 1, 1}, {2030, 12, 31}, {}}));
        QCOMPARE(c.Restantes(), c.ids);
        QCOMPARE(porta.mensagens, QStringList{TDMMovimento::MensagemSemPermissao});
    }
};

QTEST_GUILESS_MAIN(TstLiberacaoDoMovimento)
#include "tst_liberacaodomovimento.moc"

// Structure upgrades of one database, one process at a time: the lock on the version
// row. Two attachments of the same database play two workstations.

#include "db/TravaDaVersao.h"

#include "common/Erro.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {
void CriaBancoComVersao(const QString& caminho, const QString& versao) {
    TBancoDeDados banco;
    banco.CriaBanco(caminho, TCredenciais{});
    banco.ExecutaComAutoCommit("CREATE TABLE VERSAODOBANCODADOS (VERSAOBD VARCHAR(10), DATA TIMESTAMP)");
    banco.ExecutaComAutoCommit("INSERT INTO VERSAODOBANCODADOS VALUES (?, '2012-01-02 01:01:01')", {versao});
}
} // namespace

class TstTravaDaVersao : public QObject {
    Q_OBJECT

private slots:
    void cleanup() {
        TTravaDaVersao::AoEsperar = {};
        qunsetenv("TESORA_ESPERA_ATUALIZA");
    }

    // The second upgrade waits while the first holds the row, then reads the version the
    // first one wrote, not the one it saw before waiting.
    void segundaEsperaELeOQueAPrimeiraDeixou() {
        QTemporaryDir dir;
        const QString caminho = dir.filePath("V.FDB");
        CriaBancoComVersao(caminho, "650A");
        TBancoDeDados a, b;
        a.Conecta(caminho, TCredenciais{});
        b.Conecta(caminho, TCredenciais{});

        auto primeira = std::make_unique<TTravaDaVersao>(a);
        QCOMPARE(primeira->Chave(), QStringLiteral("650A20120102"));

        std::atomic<int> avisos{0};
        TTravaDaVersao::AoEsperar = [&] { ++avisos; };
        QString vista, erro;
        QThread* segunda = QThread::create([&] {
            try {
                TTravaDaVersao trava(b);
                vista = trava.Chave();
                trava.Libera();
            } catch (const TErro& e) {
                erro = e.Mensagem();
            }
        });
        segunda->start();
        QTRY_COMPARE_WITH_TIMEOUT(avisos.load(), 1, 20000);
        QVERIFY(!segunda->isFinished());

        QVERIFY(primeira->GravaVersao("700A", QDateTime(QDate(2022, 8, 17), QTime(1, 1, 1))));
        // Other readers still see the committed version until the upgrade ends.
        QCOMPARE(ChaveDaVersao(b.Consulta("SELECT VERSAOBD, DATA FROM VERSAODOBANCODADOS")),
                 QStringLiteral("650A20120102"));
        primeira.reset();

        QVERIFY(segunda->wait(30000));
        delete segunda;
        QVERIFY2(erro.isEmpty(), qPrintable(erro));
        QCOMPARE(vista, QStringLiteral("700A20220817"));
        QCOMPARE(avisos.load(), 1);
    }

    // A wait that runs out says so in a sentence and leaves the version as it was.
    void esperaEsgotada() {
        QTemporaryDir dir;
        const QString caminho = dir.filePath("V.FDB");
        CriaBancoComVersao(caminho, "650A");
        TBancoDeDados a, b;
        a.Conecta(caminho, TCredenciais{});
        b.Conecta(caminho, TCredenciais{});
        TTravaDaVersao primeira(a);
        qputenv("TESORA_ESPERA_ATUALIZA", "0");
        try {
            TTravaDaVersao segunda(b);
            QFAIL("a segunda atualização não deveria ter obtido a trava");
        } catch (const TErro& e) {
            QVERIFY2(e.Mensagem().startsWith("Erro: outra atualização da estrutura deste banco de dados"),
                     qPrintable(e.Mensagem()));
        }
        primeira.Libera();
        TTravaDaVersao depois(b); // free again
        QCOMPARE(depois.Chave(), QStringLiteral("650A20120102"));
    }

    // Versions only move forward, and one written before a failed step stays written.
    void versaoSoAvancaEFicaAposFalha() {
        QTemporaryDir dir;
        const QString caminho = dir.filePath("V.FDB");
        CriaBancoComVersao(caminho, "650A");
        TBancoDeDados a;
        a.Conecta(caminho, TCredenciais{});
        try {
            TTravaDaVersao trava(a);
            QVERIFY(!trava.GravaVersao("600A", QDateTime(QDate(2030, 1, 1), QTime())));
            QVERIFY(trava.GravaVersao("650A", QDateTime(QDate(2012, 11, 26), QTime())));
            throw TErro("passo seguinte falhou");
        } catch (const TErro&) {
        }
        QCOMPARE(ChaveDaVersao(a.Consulta("SELECT VERSAOBD, DATA FROM VERSAODOBANCODADOS")),
                 QStringLiteral("650A20121126"));
    }
};

QTEST_GUILESS_MAIN(TstTravaDaVersao)
#include "tst_travadaversao.moc"

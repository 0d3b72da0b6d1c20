// The page cache the embedded engine gives a database file: the one this process asks
// for (the small one of a short command, or room for the file's pages), also when an
// earlier program left a cache written in the file's header, which the engine would
// otherwise prefer: the header is cleared, and the next open gets what it asks for.

#include "BancosDeTeste.h"

#include "db/BancoDeDados.h"
#include "db/CacheDoProcesso.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int kPadraoDoMotor = 2048; // the engine's cache when nothing else is said

int CacheAoAbrir(const QString& arquivo, TCacheDoProcesso politica) {
    DefineCacheDoProcesso(politica);
    TBancoDeDados banco;
    banco.Conecta(arquivo, TCredenciais{});
    return banco.PaginasDeCache();
}

} // namespace

class TstCacheDoProcesso : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    QString mPequeno; // a new database: a few hundred pages
    QString mGrande;  // one of about 3,000 pages

private slots:
    void initTestCase() {
        QVERIFY(mDir.isValid());
        mPequeno = mDir.filePath(QStringLiteral("PEQUENO.FDB"));
        mGrande = mDir.filePath(QStringLiteral("GRANDE.FDB"));
        TBancoDeDados banco;
        banco.CriaBanco(mPequeno, TCredenciais{});
        banco.Desconecta();
        banco.CriaBanco(mGrande, TCredenciais{});
        banco.ExecutaComAutoCommit(QStringLiteral("CREATE TABLE LINHAS (TEXTO VARCHAR(8000))"));
        banco.ExecutaComAutoCommit(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 3000) DO BEGIN "
            "INSERT INTO LINHAS VALUES (LPAD('', 8000, UUID_TO_CHAR(GEN_UUID()))); I = I + 1; END END"));
        banco.Desconecta();
        QVERIFY(QFileInfo(mGrande).size() / 8192 > 3000);
    }

    void cleanup() { DefineCacheDoProcesso(TCacheDoProcesso::PeloTamanho); }

    void cacheDoArquivo_data() {
        QTest::addColumn<bool>("grande");
        QTest::addColumn<int>("noCabecalho"); // 0: none written
        QTest::addColumn<bool>("curto");
        QTest::newRow("comando curto") << false << 0 << true;
        QTest::newRow("comando curto, arquivo grande") << true << 0 << true;
        QTest::newRow("comando curto, cabeçalho com cache") << true << 8192 << true;
        QTest::newRow("arquivo pequeno") << false << 0 << false;
        QTest::newRow("arquivo pequeno, cabeçalho com cache") << false << 8192 << false;
        QTest::newRow("arquivo grande") << true << 0 << false;
        QTest::newRow("arquivo grande, cabeçalho com cache pequeno") << true << 2048 << false;
    }
    void cacheDoArquivo() {
        QFETCH(bool, grande);
        QFETCH(int, noCabecalho);
        QFETCH(bool, curto);
        const QString arquivo = grande ? mGrande : mPequeno;
        if (noCabecalho > 0)
            BancosDeTeste::GravaCacheNoCabecalho(arquivo, TCredenciais{}, noCabecalho);
        const TCacheDoProcesso politica = curto ? TCacheDoProcesso::Minimo : TCacheDoProcesso::PeloTamanho;
        const int paginasDoArquivo = int(QFileInfo(arquivo).size() / 8192);

        // The first open, and the next one (after the header was cleared), alike.
        for (int vez = 1; vez <= 2; ++vez) {
            const int cache = CacheAoAbrir(arquivo, politica);
            if (curto) {
                QVERIFY2(cache < kPadraoDoMotor, qPrintable(QString::number(cache)));
            } else if (grande) {
                QVERIFY2(cache > paginasDoArquivo, qPrintable(QString::number(cache)));
            } else {
                QCOMPARE(cache, kPadraoDoMotor);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TstCacheDoProcesso)
#include "tst_cachedoprocesso.moc"

// The page cache of a database a server serves: the server takes it from the file's
// header, so the program writes there the cache the file's size deserves when the one
// it finds is far from it, too small for a file that grew or larger than the program
// now gives, and the next open of the file gets it.

#include "BancosDeTeste.h"

#include "db/BancoDeDados.h"

#include <QFile>
#include <QTest>

namespace {

int CacheAoAbrir(const QString& conexao) {
    TBancoDeDados banco;
    banco.Conecta(conexao, BancosDeTeste::CredenciaisDoServidor());
    return banco.PaginasDeCache();
}

} // namespace

class TstCacheServidor : public QObject {
    Q_OBJECT

private slots:
    void cacheNoCabecalho_data() {
        QTest::addColumn<int>("linhas");      // rows of 8 KB written into the file
        QTest::addColumn<int>("noCabecalho"); // 0: none written
        QTest::newRow("arquivo pequeno, cabeçalho com cache maior") << 0 << 16384;
        QTest::newRow("arquivo grande, cabeçalho com cache pequeno") << 3000 << 2048;
    }
    void cacheNoCabecalho() {
        QFETCH(int, linhas);
        QFETCH(int, noCabecalho);
        const QString servidor = BancosDeTeste::Servidor();
        if (servidor.isEmpty())
            QSKIP("servidor Firebird de teste não iniciado (scripts/test o inicia)");
        const QString caminho = BancosDeTeste::DiretorioDoServidor() + QStringLiteral("/cache.fdb");
        QFile::remove(caminho);
        const QString conexao = servidor + QLatin1Char(':') + caminho;
        {
            TBancoDeDados banco;
            banco.CriaBanco(conexao, BancosDeTeste::CredenciaisDoServidor());
            banco.ExecutaComAutoCommit(QStringLiteral("CREATE TABLE LINHAS (TEXTO VARCHAR(8000))"));
            banco.ExecutaComAutoCommit(
                QStringLiteral(
                    "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < %1) DO BEGIN "
                    "INSERT INTO LINHAS VALUES (LPAD('', 8000, UUID_TO_CHAR(GEN_UUID()))); I = I + 1; "
                    "END END")
                    .arg(linhas));
        }
        BancosDeTeste::GravaCacheNoCabecalho(conexao, BancosDeTeste::CredenciaisDoServidor(), noCabecalho);
        // The first open, alone with the file, and the next one alike.
        for (int vez = 1; vez <= 2; ++vez) {
            const int cache = CacheAoAbrir(conexao);
            if (linhas > 0)
                QVERIFY2(cache > linhas, qPrintable(QString::number(cache)));
            else
                QCOMPARE(cache, 2048);
        }
        QFile::remove(caminho);
    }
};

QTEST_GUILESS_MAIN(TstCacheServidor)
#include "tst_cache_servidor.moc"

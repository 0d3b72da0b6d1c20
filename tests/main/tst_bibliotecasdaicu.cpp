// The programs' own dlopen, which answers the Firebird client's search for the ICU
// libraries: a version that is not installed fails at once with a message, the
// installed one and every other library load as before, and the embedded engine still
// finds ICU for a Unicode collation.

#include "db/BancoDeDados.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <link.h>

namespace {

// File name of the ICU common library the process already has (Qt links it).
QString IcuCarregada() {
    QString nome;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* dados) {
            const QString caminho = QString::fromLocal8Bit(info->dlpi_name ? info->dlpi_name : "");
            const QString arquivo = QFileInfo(caminho).fileName();
            if (arquivo.startsWith(QLatin1String("libicuuc.so."))) {
                *static_cast<QString*>(dados) = arquivo;
                return 1;
            }
            return 0;
        },
        &nome);
    return nome;
}

} // namespace

class TstBibliotecasDaIcu : public QObject {
    Q_OBJECT

private slots:
    void carregamento_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<bool>("carrega");
        const QString instalada = IcuCarregada();
        QVERIFY2(!instalada.isEmpty(), "o processo não tem a biblioteca libicuuc");
        // The installed version, by the name with the major version the search reaches.
        const QString maior = instalada.section(QLatin1Char('.'), 0, 2);
        QTest::newRow("instalada") << maior << true;
        QTest::newRow("versão antiga") << QStringLiteral("libicuuc.so.4") << false;
        QTest::newRow("versão com subversão") << QStringLiteral("libicuuc.so.4_2") << false;
        QTest::newRow("i18n inexistente") << QStringLiteral("libicui18n.so.5") << false;
        QTest::newRow("outra biblioteca") << QStringLiteral("libm.so.6") << true;
        QTest::newRow("outra inexistente") << QStringLiteral("libnaoexiste.so.1") << false;
    }
    void carregamento() {
        QFETCH(QString, nome);
        QFETCH(bool, carrega);
        dlerror();
        void* modulo = dlopen(nome.toLocal8Bit().constData(), RTLD_NOW);
        if (carrega) {
            QVERIFY2(modulo, dlerror());
            dlclose(modulo);
        } else {
            QVERIFY(!modulo);
            // A caller that asks why gets a message, never a null text.
            const char* erro = dlerror();
            QVERIFY(erro && *erro);
            // A missing ICU version fails on a path that cannot exist, without the
            // search through the library folders; other names are searched as always.
            QCOMPARE(QByteArray(erro).contains("/dev/null/"), nome.startsWith(QLatin1String("libicu")));
        }
    }

    // The engine loads ICU itself for a Unicode collation: with the search answered
    // here it must still find the installed version.
    void colacaoUnicodeNoMotor() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        TBancoDeDados banco;
        banco.CriaBanco(dir.filePath(QStringLiteral("ICU.FDB")), TCredenciais{});
        const QVariant igual = banco
                                   .Consulta(QStringLiteral(
                                       "SELECT CASE WHEN CAST('Ação' AS VARCHAR(10) CHARACTER SET UTF8) "
                                       "COLLATE UNICODE_CI_AI = 'ACAO' THEN 1 ELSE 0 END FROM RDB$DATABASE"))
                                   .Escalar();
        QCOMPARE(igual.toInt(), 1);
        banco.Desconecta();
    }
};

QTEST_GUILESS_MAIN(TstBibliotecasDaIcu)
#include "tst_bibliotecasdaicu.moc"

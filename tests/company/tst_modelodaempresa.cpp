// The template KWLxxx.FDB is checked before a company database is copied from it: a
// file that is not a database of the expected structure is put aside and rebuilt,
// never copied; a sound one is used as it is.

#include "EmpresaDeTeste.h"

#include "company/EsquemaDaEmpresa.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// Damages a template database in several ways and checks that it is detected, set aside under the
// suffix .recusado and replaced by one that passes the same check. ModeloConfere only judges and
// gives a reason, while GaranteModeloValido acts on the verdict and reports through a callback. A
// marked sound template proves the opposite case, and the last test reaches the same protection by
// opening a company through the data module.
class TstModeloDaEmpresa : public QObject {
    Q_OBJECT

private slots:
    // Each row's word selects a branch in the test body. The first three spoil the file itself;
    // the last three leave a database that still opens but has the wrong content.
    void modeloRuimEhRefeito_data() {
        QTest::addColumn<QString>("defeito");
        QTest::newRow("não é banco de dados") << "lixo";
        QTest::newRow("arquivo vazio") << "vazio";
        QTest::newRow("banco cortado") << "cortado";
        QTest::newRow("falta uma tabela") << "tabela";
        QTest::newRow("versão antiga") << "versao";
        QTest::newRow("sem a linha da empresa") << "cademp";
    }
    void modeloRuimEhRefeito() {
        QFETCH(QString, defeito);
        QTemporaryDir dir;
        const QString modelo = dir.filePath("Dados/KWLxxx.FDB");
        // Opening a QFile for writing does not create missing folders, so the folder has to come
        // first.
        QDir().mkpath(dir.filePath("Dados"));
        if (defeito == "lixo" || defeito == "vazio") {
            // Opening for writing already creates the file, so "vazio" needs no write and stays at
            // zero bytes, while "lixo" gets 65536 bytes of the letter x.
            QFile f(modelo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (defeito == "lixo")
                f.write(QByteArray(64 * 1024, 'x'));
        } else {
            // The other defects start from a sound template, so that the one change made below is
            // the only reason for refusal.
            EsquemaDaEmpresa::CriaModeloDaEmpresa(modelo, TCredenciais{});
            if (defeito == "cortado") {
                QFile f(modelo);
                QVERIFY(f.resize(f.size() / 2));
            } else {
                TBancoDeDados b;
                b.Conecta(modelo, TCredenciais{});
                if (defeito == "tabela")
                    b.ExecutaComAutoCommit("DROP TABLE DETAL");
                else if (defeito == "versao")
                    b.ExecutaComAutoCommit("UPDATE VERSAODOBANCODADOS SET VERSAOBD = '650A'");
                else
                    b.ExecutaComAutoCommit("DELETE FROM CADEMP");
                // Releases the file before the check opens it by its path.
                b.Desconecta();
            }
        }
        QString motivo;
        // Checked before the repair, so that a rebuild below is known to answer a detected defect,
        // with a reason to show.
        QVERIFY(!EsquemaDaEmpresa::ModeloConfere(modelo, TCredenciais{}, {}, &motivo));
        QVERIFY(!motivo.isEmpty());

        QStringList avisos;
        // True means that the template was rebuilt; modeloBomNaoEhTocado expects false for one
        // left alone.
        QVERIFY(EsquemaDaEmpresa::GaranteModeloValido(modelo, TCredenciais{}, {},
                                                      [&](const QString& m) { avisos << m; }));
        QCOMPARE(avisos.size(), 1);
        // Only the start and the end of the notice are fixed, since the reason between the
        // parentheses differs with the defect.
        QVERIFY2(avisos.first().startsWith("Atenção: o arquivo modelo " + modelo +
                                           " não era um banco de dados "
                                           "válido ("),
                 qPrintable(avisos.first()));
        QVERIFY(avisos.first().endsWith("foi guardado como " + modelo + ".recusado e refeito."));
        QVERIFY(QFile::exists(modelo + ".recusado"));
        // motivo is passed again so that a failure prints why the rebuilt template was refused.
        QVERIFY2(EsquemaDaEmpresa::ModeloConfere(modelo, TCredenciais{}, {}, &motivo), qPrintable(motivo));
    }

    void modeloBomNaoEhTocado() {
        QTemporaryDir dir;
        const QString modelo = dir.filePath("Dados/KWLxxx.FDB");
        EsquemaDaEmpresa::CriaModeloDaEmpresa(modelo, TCredenciais{});
        // A mark that a rebuilt template would not carry.
        {
            TBancoDeDados b;
            b.Conecta(modelo, TCredenciais{});
            b.ExecutaComAutoCommit("UPDATE CADEMP SET NOME = 'MARCA'");
        }
        QStringList avisos;
        // The mark changes data but neither structure nor version, so it must not count as a
        // defect.
        QVERIFY(!EsquemaDaEmpresa::GaranteModeloValido(modelo, TCredenciais{}, {},
                                                       [&](const QString& m) { avisos << m; }));
        QVERIFY(avisos.isEmpty());
        QVERIFY(!QFile::exists(modelo + ".recusado"));
        TBancoDeDados b;
        b.Conecta(modelo, TCredenciais{});
        // The mark is read back because a silent rebuild would pass the checks on the return value
        // and the notices.
        QCOMPARE(b.Consulta("SELECT NOME FROM CADEMP").Escalar().toString(), QStringLiteral("MARCA"));
    }

    // A new company opened through the company module never starts from a bad template.
    void empresaNovaNaoCopiaModeloRuim() {
        EmpresaDeTeste::TAmbiente a;
        const QString modelo = a.Caminho("KWLxxx.FDB");
        {
            // The block closes the file, which flushes its 32768 zero bytes to disk before the
            // company module looks at it.
            QFile f(modelo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(32 * 1024, '\0'));
        }
        TClssCadEmpresa empresa = a.Empresa("002");
        QVERIFY(a.dm->EscolheEmpresa(empresa));
        // The set-aside file shows that the check ran on the way to opening the company, without
        // the test calling it.
        QVERIFY(QFile::exists(modelo + ".recusado"));
        // The company opened must carry the current version key, which a copy of the zero bytes
        // could not supply.
        QCOMPARE(a.dm->ChaveDaVersao(), EsquemaDaEmpresa::ChaveAtual());
        QVERIFY(a.dm->DesconectaBD());
    }
};

QTEST_GUILESS_MAIN(TstModeloDaEmpresa)
#include "tst_modelodaempresa.moc"

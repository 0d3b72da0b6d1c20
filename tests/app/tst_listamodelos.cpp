// Report template variants listed from the data directory's Relatorios folder.

#include "reports/ListaModelos.h"
#include "system/DMPrincipal.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Checks how a file mask and a preferred file name become a list of template names without
// extension, the name to preselect and its index. One temporary data directory is filled once
// before the tests, and the cases then just read it. The table-driven test hands that directory
// over directly, another reaches it through the directory kept in the global database object, and
// the last one uses a directory with no Relatorios folder.
class TstListaModelos : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void lista_data();
    void lista();
    void usaODiretorioDoSistema();
    void semPastaDeRelatorios();

private:
    // Shared by the tests and deleted from disk together with this object, so its path is usable
    // just while the test object lives.
    QTemporaryDir mDados;
};

void TstListaModelos::initTestCase() {
    QVERIFY(mDados.isValid());
    QDir dados(mDados.path());
    // Does two jobs: it creates Relatorios, which QFile::open would not do, and leaves a folder
    // whose name fits "Contas - Normal*.REL". A listing that took folders would return four
    // entries there instead of three.
    QVERIFY(dados.mkpath(QStringLiteral("Relatorios/Contas - Normal Pasta.REL")));
    const QStringList arquivos = {
        QStringLiteral("Contas - Normal.REL"),
        QStringLiteral("Contas - Normal Paisagem.REL"),
        QStringLiteral("contas - normal reduzida.rel"),
        QStringLiteral("Contas - Sintetica.REL"),
        QStringLiteral("Extratos - Normal.REL"),
        QStringLiteral("Extratos - Matricial.REL"),
        QStringLiteral("Extratos - Normal.REL.bak"),
        QStringLiteral("Termo.REL de Abertura.rel"),
        QStringLiteral("b.REL"),
        QStringLiteral("A.REL"),
        QStringLiteral("c.rel"),
    };
    // Empty files are enough, because the expected results depend on names alone.
    for (const QString& nome : arquivos) {
        QFile f(dados.filePath(QStringLiteral("Relatorios/") + nome));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
}

void TstListaModelos::lista_data() {
    QTest::addColumn<QString>("mascara");
    QTest::addColumn<QString>("padrao");
    QTest::addColumn<QStringList>("modelos");
    QTest::addColumn<QString>("escolhido");
    QTest::addColumn<int>("indice");

    // The file list's order compares whole file names: " " sorts before ".".
    const QStringList contas = {QStringLiteral("Contas - Normal Paisagem"),
                                QStringLiteral("contas - normal reduzida"),
                                QStringLiteral("Contas - Normal")};
    // Folders never count as templates; lower-case files lose ".rel" like upper-case ones.
    QTest::newRow("padrao encontrado") << "Contas - Normal*.REL"
                                       << "Contas - Normal.REL" << contas << "Contas - Normal" << 2;
    QTest::newRow("padrao no inicio")
        << "Contas - Normal*.REL"
        << "Contas - Normal Paisagem.REL" << contas << "Contas - Normal Paisagem" << 0;
    // The preferred name may come without extension; it still finds index 1.
    QTest::newRow("padrao sem extensao")
        << "Contas - Normal*.REL"
        << "contas - normal reduzida" << contas << "contas - normal reduzida" << 1;
    // The preferred file does not exist, so the first entry is chosen. The ".REL.bak" file must
    // stay out of the list.
    QTest::newRow("padrao ausente escolhe o primeiro")
        << "Extratos*.REL"
        << "Extratos - Colunas.REL"
        << QStringList{QStringLiteral("Extratos - Matricial"), QStringLiteral("Extratos - Normal")}
        << "Extratos - Matricial" << 0;
    QTest::newRow("nenhum arquivo") << "Resumo Dos Saldos*.REL"
                                    << "Resumo Dos Saldos - Normal.REL" << QStringList() << "" << -1;
    // Both the ".REL" in the middle and the ".rel" at the end go: "Termo.REL de Abertura.rel"
    // becomes "Termo de Abertura".
    QTest::newRow("toda extensao retirada")
        << "Termo*.REL"
        << "Termo de Abertura - Livro Caixa.REL" << QStringList{QStringLiteral("Termo de Abertura")}
        << "Termo de Abertura" << 0;
    // "?" stands for one character. The files were created as b, A, c, so the expected order comes
    // from sorting.
    QTest::newRow("ordem alfabetica sem caixa")
        << "?.REL"
        << "" << QStringList{QStringLiteral("A"), QStringLiteral("b"), QStringLiteral("c")} << "A" << 0;
}

void TstListaModelos::lista() {
    QFETCH(QString, mascara);
    QFETCH(QString, padrao);
    QFETCH(QStringList, modelos);
    QFETCH(QString, escolhido);
    QFETCH(int, indice);

    const TListaDeModelos lista = ListaModelosEm(mDados.path(), mascara, padrao);
    QCOMPARE(lista.modelos, modelos);
    QCOMPARE(lista.padrao, escolhido);
    QCOMPARE(lista.indicePadrao, indice);
}

void TstListaModelos::usaODiretorioDoSistema() {
    // A reference, so the assignment below changes the shared object that ListaModelos reads.
    TClssBDPrincipal& bd = DMPrincipal().BDPrincipal;
    const QString anterior = bd.Diretorio;
    bd.Diretorio = QDir::toNativeSeparators(mDados.path()) + TClssBDPrincipal::Separador();
    const TListaDeModelos lista =
        ListaModelos(QStringLiteral("Extratos*.REL"), QStringLiteral("Extratos - Normal.REL"));
    // Put back before the comparisons, since a failed QCOMPARE leaves the function at once and
    // later code would keep the temporary path.
    bd.Diretorio = anterior;
    QCOMPARE(lista.modelos,
             (QStringList{QStringLiteral("Extratos - Matricial"), QStringLiteral("Extratos - Normal")}));
    QCOMPARE(lista.padrao, QStringLiteral("Extratos - Normal"));
}

void TstListaModelos::semPastaDeRelatorios() {
    QTemporaryDir vazio;
    const TListaDeModelos lista =
        ListaModelosEm(vazio.path(), QStringLiteral("Contas*.REL"), QStringLiteral("Contas - Normal.REL"));
    // A missing folder counts as an empty list with index -1, not as an error.
    QVERIFY(lista.modelos.isEmpty());
    QCOMPARE(lista.indicePadrao, -1);
}

QTEST_GUILESS_MAIN(TstListaModelos)
#include "tst_listamodelos.moc"

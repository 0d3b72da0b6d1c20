// The templates an installation ships (data/Relatorios): each one loads without a
// problem, reads only the datasets its report fills, and lays out as its golden dump in
// tests/fixtures/relatorios/enviados/<modelo>.esperado.txt (TESORA_ATUALIZA_GOLDEN=1
// rewrites them), on the data of enviados/dados.json.

#include "reports/DMRelatorios.h"
#include "reports/FuncoesDoRelatorio.h"
#include "reports/engine/Relatorio.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

namespace {

QString Pasta() {
    return QStringLiteral(TESORA_SOURCE_DIR "/tests/fixtures/relatorios/enviados");
}

// The data family a template is printed with.
QString Familia(const QString& modelo) {
    // Prefixes are case-sensitive and tested in order. The names starting with "Resumo" need their
    // longer prefixes, because they use two different families.
    if (modelo.startsWith(QLatin1String("Extratos")) || modelo.startsWith(QLatin1String("Detalhe Dos Saldos")))
        return QStringLiteral("extrato");
    if (modelo.startsWith(QLatin1String("Resumo Dos Saldos")))
        return QStringLiteral("resumosaldos");
    if (modelo.startsWith(QLatin1String("Resumo Mes a Mes")) || modelo.startsWith(QLatin1String("Resumo Receitas")))
        return QStringLiteral("resumotipos");
    if (modelo.startsWith(QLatin1String("Contas")))
        return QStringLiteral("contas");
    if (modelo.startsWith(QLatin1String("Departamentos")))
        return QStringLiteral("departamentos");
    if (modelo.startsWith(QLatin1String("Fornecedores")))
        return QStringLiteral("participantes");
    if (modelo.startsWith(QLatin1String("Tipos")))
        return QStringLiteral("tipos");
    if (modelo.startsWith(QLatin1String("Termo")))
        return QStringLiteral("termo");
    if (modelo.startsWith(QLatin1String("Cheques")))
        return QStringLiteral("cheque");
    // Any name that matches no prefix above lands here, so a new kind of template needs its own
    // test if it prints other data.
    return QStringLiteral("sistema");
}

} // namespace

// Each template file becomes one table row. The row loads the template, feeds it the data of its
// family and fixed variables, dumps the layout as text and compares that with the stored dump line
// by line.
class TstModelosEnviados : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before any template is loaded. It hands over the registering function itself,
    // without calling it.
    void initTestCase() { RegistraFuncoesExternas(RegistraFuncoesDoRelatorio); }

    void modelo_data() {
        QTest::addColumn<QString>("modelo");
        const QStringList modelos = QDir(QStringLiteral(TESORA_SOURCE_DIR "/data/Relatorios"))
                                        .entryList({QStringLiteral("*.REL")}, QDir::Files, QDir::Name);
        // Finding no templates counts as a failure, so a wrong folder cannot pass for a clean run.
        QVERIFY(!modelos.isEmpty());
        // Dropping the four characters of ".REL" leaves the base name, which later picks the data
        // family, the header text and the name of the golden file.
        for (const QString& m : modelos)
            QTest::newRow(qPrintable(m)) << m.chopped(4);
    }

    void modelo() {
        QFETCH(QString, modelo);
        // A new report for each row, so datasets, variables and problems do not carry over between
        // templates.
        TRelatorio r;
        QVERIFY(r.CarregaModelo(QStringLiteral(TESORA_SOURCE_DIR "/data/Relatorios/") + modelo +
                                QStringLiteral(".REL")));
        // Checked before any data is added, so a problem found here comes from loading the
        // template; the same check after the dump covers the layout.
        QVERIFY2(r.Problemas().isEmpty(), qPrintable(r.TextosDosProblemas().join('\n')));

        QFile f(QDir(Pasta()).filePath(QStringLiteral("dados.json")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject familias = QJsonDocument::fromJson(f.readAll()).object();
        const QJsonObject dados = familias.value(Familia(modelo)).toObject();
        // Unreadable JSON and a missing family both end up as an empty object, so this one check
        // stops either case.
        QVERIFY(!dados.isEmpty());
        // Only the chosen family is turned back into JSON and loaded, so the datasets of other
        // families are absent from the report.
        for (const auto& c : TConjuntoDeDados::DeJson(QJsonDocument(dados).toJson()))
            r.AdicionaConjunto(c);
        r.DefineLigacao(TLigacaoDeConjuntos{TDMRelatorios::CDSAuxMovDiarioRelatorios2,
                                            TDMRelatorios::CDSAuxMovDiarioRelatorios, QStringLiteral("CONTA"),
                                            QStringLiteral("Conta")});
        // The same values go to every template. The company name holds an apostrophe and double
        // quotes on purpose for the expressions that use it, and changing any value here can alter
        // many golden files.
        const QList<QPair<QString, QString>> variaveis = {
            {"mNomEmpresa", "PADARIA D'OESTE \"MODELO\" LTDA"},
            {"mCNPJEmpresa", "12.345.678/0001-95"},
            {"mInscEstadEmpresa", "1234567890"},
            {"mMsgCabecalho", modelo + " - De 01/03/2026 A 31/03/2026"},
            {"mDataAtual", "31/03/2026"},
            {"mPaginaInicial", "5"},
            {"mPaginaFinal", "104"},
            {"mNumeroDoLivro", "3"},
            {"mDataInicial", "01/01/2026"},
            {"mDataFinal", "31/12/2026"},
            {"mDataEmissao", "02/01/2026"},
            {"mNomeDaEmpresaParaImprimir", "PADARIA MODELO LTDA"},
            {"mSinalCR1", " "},
            {"mSinalCR2", "C "},
            {"mSinalDB1", " "},
            {"mSinalDB2", "D "},
            {"mExtratoNormal", "S"},
            {"mApenasNaoConciliados", "N"},
            {"mTipoIdentificacaoEmpresa", "1"},
            {"mCNPJCEIEmpresa", " CNPJ:12.345.678/0001-95"},
            {"mImprNomEmpresa", "S"},
            {"mSegundaVia", "2ª via"},
            {"mMsgCabecalho2", "Conta BB 12345-6 A CAIXA"},
            {"mDepartamento", ""},
            {"ImprimeDetalhesSaldos", "N"},
        };
        for (const auto& [nome, valor] : variaveis)
            r.DefineVariavel(nome, valor);
        // Fixed page, date and time keep the dump the same on every run; they agree with
        // mPaginaInicial and mDataAtual above.
        r.Opcoes().primeiraPagina = 5;
        r.Opcoes().data = QDate(2026, 3, 31);
        r.Opcoes().hora = QTime(9, 0);

        // The dump comes before the problems are read, so those raised during layout are included.
        QString obtido = r.Despejo();
        obtido += QStringLiteral("--- problemas ---\n");
        for (const QString& p : r.TextosDosProblemas())
            obtido += p + QLatin1Char('\n');
        // Stands before the golden file is written, so a layout with problems cannot be stored as
        // the expected result.
        QVERIFY2(r.Problemas().isEmpty(), qPrintable(r.TextosDosProblemas().join('\n')));

        const QString arquivo = QDir(Pasta()).filePath(modelo + QStringLiteral(".esperado.txt"));
        // Only the exact value "1" rewrites the files. The row then ends without comparing
        // anything, so a second run without the variable is needed to test.
        if (qEnvironmentVariable("TESORA_ATUALIZA_GOLDEN") == QLatin1String("1")) {
            QFile saida(arquivo);
            QVERIFY(saida.open(QIODevice::WriteOnly | QIODevice::Truncate));
            saida.write(obtido.toUtf8());
            return;
        }
        QFile esperado(arquivo);
        // A template without a golden file fails, so each new one must have its dump written
        // first.
        if (!esperado.open(QIODevice::ReadOnly))
            QFAIL(qPrintable(QStringLiteral("falta o resultado esperado %1").arg(arquivo)));
        const QStringList esperadas = QString::fromUtf8(esperado.readAll()).split(QLatin1Char('\n'));
        const QStringList obtidas = obtido.split(QLatin1Char('\n'));
        // Stops at the first differing line of the shared length, numbered from 1. Both texts
        // enter through a single arg call, so a percent sign in the expected line is not taken for
        // a placeholder.
        for (int i = 0; i < std::min(esperadas.size(), obtidas.size()); ++i)
            if (esperadas.at(i) != obtidas.at(i))
                QFAIL(qPrintable(QStringLiteral("linha %1 difere\n esperada: %2\n   obtida: %3")
                                     .arg(i + 1)
                                     .arg(esperadas.at(i), obtidas.at(i))));
        // Catches what the loop cannot see: lines missing or left over at the end when all the
        // shared ones match.
        QCOMPARE(obtidas.size(), esperadas.size());
    }
};

// Unlike QTEST_GUILESS_MAIN, this creates a GUI application object when the Qt GUI module is
// linked.
QTEST_MAIN(TstModelosEnviados)
#include "tst_modelosenviados.moc"

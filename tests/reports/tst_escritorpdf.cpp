// The report's own PDF writer against Qt's painter on a PDF device (the path of the
// printer and the preview): the same pages, sizes and text, and the pages rendered by
// poppler look alike to the pixel's anti-aliasing. Reports holding what only the
// painter draws fall back to it and still come out whole.

#include "reports/engine/EscritorPdf.h"
#include "reports/engine/Relatorio.h"
#include "reports/engine/Renderizadores.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The source directory is joined to the path at compile time, so the fixtures are found whatever
// folder the test is started from. TESORA_SOURCE_DIR must therefore be defined as a string
// literal.
QString PastaDosModelos() {
    return QStringLiteral(TESORA_SOURCE_DIR "/tests/fixtures/relatorios");
}

// Texts, colours, frames and shapes of every kind the writer draws, two fonts that are
// not the default one, a fractional size and words a shaper joins ("fi", "ffl"; DejaVu
// Sans and Serif hold those ligatures).
const char* const kModeloDeEstilos = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relatorio versao="1" Nome="Estilos">
  <Pagina Tamanho="A4" Orientacao="Paisagem"/>
  <CabecalhoDaPagina Nome="Cabecalho" Altura="20">
    <Retangulo Nome="Faixa" Largura="277" Altura="18" Cor="#204080" CorDeFundo="#e0e8f0" Espessura="0.5"/>
    <Texto Nome="Titulo" Esquerda="2" Topo="2" Largura="200" Altura="8" Texto="Razão Social: [mEmpresa]" Negrito="true" TamanhoDaFonte="14" CorDoTexto="#204080"/>
    <NumeroDaPagina Nome="Pagina" Esquerda="200" Topo="2" Largura="75" Alinhamento="Direita" Italico="true"/>
    <Texto Nome="Serifa" Esquerda="2" Topo="11" Largura="273" Altura="6" Texto="Conferência fiscal — office, affluent, «citação» ½ € ± ß" Fonte="DejaVu Serif" TamanhoDaFonte="8.5" Alinhamento="Centro"/>
  </CabecalhoDaPagina>
  <DadosMestre Nome="Linhas" Altura="12" ConjuntoDeDados="D">
    <Texto Nome="Nome" Largura="60" Altura="12" Texto="[D.NOME]" BordaEsquerda="true" BordaSuperior="true" BordaDireita="true" BordaInferior="true" CorDaBorda="#808080" EspessuraDaBorda="0.3"/>
    <Texto Nome="Obs" Esquerda="60" Largura="70" Altura="12" Texto="[D.OBS]" CorDeFundo="#fff0c0" AlinhamentoVertical="Base" TamanhoDaFonte="7"/>
    <Texto Nome="Meio" Esquerda="130" Largura="40" Altura="12" Texto="[D.NOME]" AlinhamentoVertical="Meio" Alinhamento="Centro" Negrito="true" Italico="true"/>
    <Texto Nome="Mono" Esquerda="170" Largura="50" Altura="12" Texto="[D.VALOR]" Fonte="DejaVu Sans Mono" Formato="%2.2m" Alinhamento="Direita"/>
    <Linha Nome="Vertical" Esquerda="222" Largura="0" Altura="12" Cor="#c00000" Espessura="0.4"/>
    <Retangulo Nome="Caixa" Esquerda="225" Topo="1" Largura="50" Altura="10" Cor="#008000"/>
  </DadosMestre>
  <Sumario Nome="Fim" Altura="8">
    <Linha Nome="Traco" Largura="277" Espessura="0.2"/>
    <Texto Nome="Total" Topo="1" Largura="277" Texto="Total: [SUM(D.VALOR)]" Formato="%2.2n" Alinhamento="Direita" Negrito="true"/>
  </Sumario>
</Relatorio>
)";

// Loads the embedded template and gives it a data set of the wanted number of rows. QVERIFY2
// leaves a function with a plain return, which is why this helper and PreparaFixture return void.
void PreparaEstilos(TRelatorio& r, int linhas) {
    QList<TProblema> problemas;
    r.Modelo().CarregaDeXml(QByteArray(kModeloDeEstilos), &problemas);
    // The conditional keeps first() from being called on an empty list, should the macro evaluate
    // its message even when the check passes.
    QVERIFY2(problemas.isEmpty(), qPrintable(problemas.isEmpty() ? QString() : problemas.first().Texto()));
    // The name "D" and the three columns are what the template refers to as [D.NOME], [D.OBS] and
    // [D.VALOR]. The rows added below give their values in this column order.
    auto d = std::make_shared<TConjuntoDeDados>(
        QStringLiteral("D"),
        QStringList{QStringLiteral("NOME"), QStringLiteral("OBS"), QStringLiteral("VALOR")});
    // VALOR is spread without randomness between -100.00 and 100.00, so both generations get the
    // same mix of signs and widths. Row 0 gives (0 - 10000) / 100 = -100.00, row 1 gives (7919 -
    // 10000) / 100 = -20.81 and row 2 gives (15838 - 10000) / 100 = 58.38.
    for (int i = 0; i < linhas; ++i)
        d->AdicionaLinha(QVariantList{QStringLiteral("Fornecedor nº %1").arg(i + 1),
                                      QStringLiteral("Observação longa que quebra em mais de uma linha, "
                                                     "item %1, fiel e confiável — São João d'Ávila")
                                          .arg(i + 1),
                                      (i * 7919 % 20001 - 10000) / 100.0});
    r.AdicionaConjunto(d);
    r.DefineVariavel(QStringLiteral("mEmpresa"), QStringLiteral("Comércio & Indústria Açaí Ltda"));
    // Date and time are fixed so that the two PDFs, generated one after the other, cannot differ
    // by the clock.
    r.Opcoes().data = QDate(2024, 12, 31);
    r.Opcoes().hora = QTime(10, 30);
}

// The case name is the file stem shared by template and data: "grupos" loads grupos.REL and
// grupos.json. A new fixture therefore needs both files under the same name.
void PreparaFixture(TRelatorio& r, const QString& caso) {
    const QDir pasta(PastaDosModelos());
    QVERIFY(r.CarregaModelo(pasta.filePath(caso + QStringLiteral(".REL"))));
    QFile json(pasta.filePath(caso + QStringLiteral(".json")));
    QVERIFY2(json.open(QIODevice::ReadOnly), qPrintable(json.fileName()));
    // One JSON file may hold several data sets, and they are added one by one.
    for (const auto& c : TConjuntoDeDados::DeJson(json.readAll()))
        r.AdicionaConjunto(c);
    r.Opcoes().data = QDate(2024, 12, 31);
    r.Opcoes().hora = QTime(10, 30);
}

// Runs a program to its end and returns its standard output. A failure comes back as a "<falhou:
// ...>" text with the program's error output instead of stopping the test, so it shows up in
// whatever the caller compares or prints.
QString Executa(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    // waitForFinished is false both for a program that could not start and for one still running
    // after 60 seconds. The exit code is looked at only once the program has finished.
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QStringLiteral("<falhou: %1 %2>")
            .arg(programa, QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Page count and page sizes as pdfinfo reports them.
QString PaginasETamanhos(const QString& pdf) {
    // pdfinfo lists sizes page by page only when it is given a page range. The upper limit of 999
    // just has to exceed the length of the reports tested here.
    const QString info =
        Executa(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                            QStringLiteral("999"), pdf});
    QStringList l;
    // With MultilineOption, ^ and $ match at line ends, so only the page count and page size lines
    // are kept. Fields that naturally differ between two PDF writers, such as producer and dates,
    // drop out of the comparison.
    static const QRegularExpression re(QStringLiteral("^(Pages:.*|Page +\\d+ size:.*)$"),
                                       QRegularExpression::MultilineOption);
    // simplified() squeezes the column padding, giving "Pages: 2" or "Page 1 size: 595 x 842 pts
    // (A4)", the form the tests spell out. If pdfinfo failed, nothing matches and the result is
    // empty.
    for (auto it = re.globalMatch(info); it.hasNext();)
        l << it.next().captured(1).simplified();
    return l.join(QLatin1Char('\n'));
}

// The pages rendered in grey at 100 dpi.
QList<QImage> Imagens(const QString& pdf, const QString& pasta) {
    // pdftoppm does not create the output folder. Each PDF needs its own folder, because the page
    // files get the same "p-" prefix whichever PDF they come from.
    QDir().mkpath(pasta);
    Executa(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-gray"),
                                         pdf, QDir(pasta).filePath(QStringLiteral("p"))});
    QList<QImage> imagens;
    // pdftoppm pads page numbers to equal width, so sorting by name is page order. The conversion
    // to Grayscale8 guarantees the one byte per pixel that MaiorDiferenca reads.
    for (const QString& f : QDir(pasta).entryList({QStringLiteral("p-*.pgm")}, QDir::Files, QDir::Name))
        imagens << QImage(QDir(pasta).filePath(f)).convertToFormat(QImage::Format_Grayscale8);
    return imagens;
}

// The largest difference of grey between two renderings of the same page. A glyph, a
// line or a fill out of place by a quarter of a millimetre shows up as a difference
// near full black on white; sub-pixel shifts of anti-aliased edges stay well below.
int MaiorDiferenca(const QImage& a, const QImage& b) {
    // Two bytes differ by 255 at most, so 256 marks a size mismatch and also fails the caller's
    // limit. Returning here keeps the loops from reading b beyond its rows.
    if (a.size() != b.size())
        return 256;
    int maior = 0;
    for (int y = 0; y < a.height(); ++y) {
        // Rows are fetched one by one because QImage pads them to a multiple of four bytes. The
        // inner loop stops at width() and so never compares padding.
        const uchar* la = a.constScanLine(y);
        const uchar* lb = b.constScanLine(y);
        for (int x = 0; x < a.width(); ++x)
            maior = std::max(maior, std::abs(int(la[x]) - int(lb[x])));
    }
    return maior;
}

// The text of a PDF as pdftotext reads it. Qt's engine reads a ligature back as its
// presentation form (U+FB01 for "fi"), ours as the letters it stands for.
QString TextoDoPdf(const QString& pdf) {
    QString texto = Executa(QStringLiteral("pdftotext"),
                            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // Only the seven Latin ligatures are folded, for example U+FB03 to "ffi". Normalizing the
    // whole text with NFKC would also turn "½" into "1⁄2" and "º" into "o", and the expected
    // strings contain both.
    for (char16_t c = 0xfb00; c <= 0xfb06; ++c)
        texto.replace(QChar(c), QString(QChar(c)).normalized(QString::NormalizationForm_KC));
    return texto;
}

bool TemPoppler() {
    for (const char* p : {"pdftotext", "pdfinfo", "pdftoppm"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(p)).isEmpty())
            return false;
    return true;
}

} // namespace

// Qt Test runs the private slots in the order declared. A slot named after a test plus "_data"
// fills the table for that test, which then runs once per row.
class TstEscritorPdf : public QObject {
    Q_OBJECT

private slots:
    void igualAoDoPintor_data();
    void igualAoDoPintor();
    void oQueSoOPintorDesenhaVoltaAoPintor_data();
    void oQueSoOPintorDesenhaVoltaAoPintor();
    void relatorioSemPaginasDaUmaPaginaEmBranco();
};

// "estilos" is the template embedded above. The other values are file stems passed to
// PreparaFixture, so their spaces and capitals must match the file names.
void TstEscritorPdf::igualAoDoPintor_data() {
    QTest::addColumn<QString>("caso");
    QTest::newRow("estilos, várias páginas em paisagem") << QStringLiteral("estilos");
    QTest::newRow("grupos, papel próprio") << QStringLiteral("grupos");
    QTest::newRow("matricial") << QStringLiteral("listagem Matricial");
    QTest::newRow("bandas") << QStringLiteral("bandas");
}

// Generates the same report twice, once through TEscritorPdf and once through Qt's painter, then
// compares page sizes, extracted text and rendered pixels, from the cheapest check to the dearest.
void TstEscritorPdf::igualAoDoPintor() {
    QFETCH(QString, caso);
    if (!TemPoppler())
        QSKIP("poppler-utils (pdftotext, pdfinfo, pdftoppm) não está instalado");
    QTemporaryDir pasta;
    const QString nosso = pasta.filePath(QStringLiteral("nosso.pdf"));
    const QString doPintor = pasta.filePath(QStringLiteral("pintor.pdf"));
    // Both runs go through this lambda on a fresh TRelatorio, so they start from equal templates
    // and data and share no state.
    const auto prepara = [&caso](TRelatorio& r) {
        // Forty rows of height 12 add up to 480 against an A4 landscape page 210 mm high, which
        // forces several pages and repeats the page header.
        if (caso == QLatin1String("estilos"))
            PreparaEstilos(r, 40);
        else
            PreparaFixture(r, caso);
    };
    {
        TRelatorio r;
        prepara(r);
        // The writer lives in an inner block, so it is gone before the poppler tools open its
        // file. The order is Gera, then Recusou, then Termina: after a refusal Termina returns
        // false, and asking Recusou first tells a refusal from another failure.
        TEscritorPdf escritor(nosso, QStringLiteral("Teste"));
        QVERIFY(r.Gera(escritor) > 0);
        QVERIFY(!escritor.Recusou());
        QVERIFY(escritor.Termina());
    }
    {
        TRelatorio r;
        prepara(r);
        QPdfWriter escritor(doPintor);
        // At 600 dpi one device unit is 25.4 / 600, about 0.04 mm, well below the 0.25 mm of a
        // pixel in the 100 dpi renderings. Rounding to device units thus stays within
        // anti-aliasing.
        escritor.setResolution(600);
        QVERIFY(r.Imprime(&escritor));
    }
    const QString paginas = PaginasETamanhos(nosso);
    // Without this check a pdfinfo failing on both files would compare two empty strings and pass.
    QVERIFY2(paginas.startsWith(QLatin1String("Pages:")), qPrintable(paginas));
    QCOMPARE(paginas, PaginasETamanhos(doPintor));

    const QString texto = TextoDoPdf(nosso);
    // Setting this variable keeps both PDFs for inspection. The copy comes before the text
    // comparison because a failing QCOMPARE returns and the temporary folder is deleted.
    // QFile::copy does not overwrite, so remove earlier copies first.
    if (qEnvironmentVariableIsSet("TESORA_GUARDA_PDF")) {
        QFile::copy(nosso, QStringLiteral("/tmp/nosso-%1.pdf").arg(caso));
        QFile::copy(doPintor, QStringLiteral("/tmp/pintor-%1.pdf").arg(caso));
    }
    QCOMPARE(texto, TextoDoPdf(doPintor));
    // Equality alone would also hold if both paths lost the same text, so known strings are looked
    // for as well. "Fornecedor nº 40" belongs to the last row and shows that the report ran to its
    // end.
    if (caso == QLatin1String("estilos")) {
        QVERIFY2(texto.contains(QStringLiteral("Razão Social: Comércio & Indústria Açaí Ltda")),
                 qPrintable(texto));
        QVERIFY(texto.contains(QStringLiteral("Conferência fiscal — office, affluent, «citação» ½ € ± ß")));
        QVERIFY(texto.contains(QStringLiteral("Fornecedor nº 40")));
    }

    const QList<QImage> nossas = Imagens(nosso, pasta.filePath(QStringLiteral("nosso")));
    const QList<QImage> doPintorImgs = Imagens(doPintor, pasta.filePath(QStringLiteral("pintor")));
    QVERIFY(!nossas.isEmpty());
    QCOMPARE(nossas.size(), doPintorImgs.size());
    for (int i = 0; i < nossas.size(); ++i) {
        const int diferenca = MaiorDiferenca(nossas.at(i), doPintorImgs.at(i));
        // The limit is half the grey scale. MaiorDiferenca's 256 for pages of different size fails
        // here too.
        QVERIFY2(diferenca < 128,
                 qPrintable(QStringLiteral("página %1: diferença %2").arg(i + 1).arg(diferenca)));
    }
}

// "objeto" is the XML placed in the data band, holding one thing the writer refuses. "lido" is the
// text that must still be readable in the fallback's PDF.
void TstEscritorPdf::oQueSoOPintorDesenhaVoltaAoPintor_data() {
    QTest::addColumn<QString>("objeto");
    QTest::addColumn<QString>("lido");
    QTest::newRow("figura") << QStringLiteral(
                                   "<Texto Nome=\"T\" Largura=\"100\" Texto=\"Logotipo ao lado\"/>"
                                   "<Figura Nome=\"F\" Esquerda=\"120\" Largura=\"20\" Altura=\"10\" "
                                   "Arquivo=\"logo.png\"/>")
                            << QStringLiteral("Logotipo ao lado");
    QTest::newRow("sublinhado") << QStringLiteral("<Texto Nome=\"T\" Largura=\"100\" Texto=\"Assinatura do "
                                                  "responsável\" Sublinhado=\"true\"/>")
                                << QStringLiteral("Assinatura do responsável");
    QTest::newRow("acento combinado")
        << QStringLiteral("<Texto Nome=\"T\" Largura=\"100\" Texto=\"Jose\u0301 "
                          "Conceic\u0327a\u0303o\"/>")
        << QStringLiteral("Jose\u0301 Conceic\u0327a\u0303o");
    QTest::newRow("escrita que a fonte não tem") << QStringLiteral("<Texto Nome=\"T\" Largura=\"100\" "
                                                                   "Texto=\"Filial 東京 Ltda\"/>")
                                                 << QStringLiteral("Filial 東京 Ltda");
    // Qt reads an eight-digit colour as #AARRGGBB, so this is red with alpha 0x80, about half
    // transparent.
    QTest::newRow("cor translúcida") << QStringLiteral("<Texto Nome=\"T\" Largura=\"100\" Texto=\"Cópia sem "
                                                       "valor\" CorDeFundo=\"#80ff0000\"/>")
                                     << QStringLiteral("Cópia sem valor");
}

// Checks the refusal on the writer itself first, then that GeraPdf on the same template still
// delivers a complete file.
void TstEscritorPdf::oQueSoOPintorDesenhaVoltaAoPintor() {
    QFETCH(QString, objeto);
    QFETCH(QString, lido);
    if (!TemPoppler())
        QSKIP("poppler-utils (pdftotext, pdfinfo, pdftoppm) não está instalado");
    QTemporaryDir pasta;
    // The image is saved beside the template because the "figura" row names it without a folder.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::darkBlue);
    QVERIFY(logo.save(pasta.filePath(QStringLiteral("logo.png"))));
    const QString arquivoDoModelo = pasta.filePath(QStringLiteral("modelo.REL"));
    QFile f(arquivoDoModelo);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Two bands of height 150 cannot share an A5 page 210 mm high, so the report has two pages and
    // the object's text appears twice. Hence the counts of 2 checked below.
    f.write(QStringLiteral("<Relatorio versao=\"1\" Nome=\"Recusa\"><Pagina Tamanho=\"A5\"/>"
                           "<CabecalhoDaPagina Nome=\"C\" Altura=\"8\"><Texto Nome=\"Antes\" Largura=\"100\" "
                           "Texto=\"Primeira página\"/></CabecalhoDaPagina>"
                           "<DadosMestre Nome=\"D\" Altura=\"150\" Linhas=\"2\">%1</DadosMestre></Relatorio>")
                .arg(objeto)
                .toUtf8());
    // Closing flushes the template to disk before CarregaModelo reads it.
    f.close();

    const QString pdf = pasta.filePath(QStringLiteral("saida.pdf"));
    {
        TRelatorio r;
        QVERIFY(r.CarregaModelo(arquivoDoModelo));
        TEscritorPdf escritor(pdf, QStringLiteral("Recusa"));
        // A refusal does not cut the generation short: Gera still counts both pages, while Termina
        // reports that the writer produced no usable file.
        QCOMPARE(r.Gera(escritor), 2);
        QVERIFY(escritor.Recusou());
        QVERIFY(!escritor.Termina());
    }
    TRelatorio r;
    QVERIFY(r.CarregaModelo(arquivoDoModelo));
    QVERIFY(r.GeraPdf(pdf));
    // Falling back to the painter is normal operation and must not be recorded as a problem of the
    // report.
    QVERIFY2(r.Problemas().isEmpty(), qPrintable(r.TextosDosProblemas().join(QLatin1Char('\n'))));
    // A5 is 148 x 210 mm, and 148 / 25.4 * 72 = 419.5 and 210 / 25.4 * 72 = 595.3 points, which
    // pdfinfo shows as 420 x 595.
    QCOMPARE(PaginasETamanhos(pdf), QStringLiteral("Pages: 2\nPage 1 size: 420 x 595 pts (A5)\n"
                                                   "Page 2 size: 420 x 595 pts (A5)"));
    const QString texto =
        Executa(QStringLiteral("pdftotext"),
                {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    QVERIFY2(texto.contains(QStringLiteral("Primeira página")), qPrintable(texto));
    // Read back composed or not, the text is the same.
    QCOMPARE(
        texto.normalized(QString::NormalizationForm_C).count(lido.normalized(QString::NormalizationForm_C)),
        2);
}

// Even a report without pages must give a PDF that viewers can open, so GeraPdf is expected to put
// out one A4 page.
void TstEscritorPdf::relatorioSemPaginasDaUmaPaginaEmBranco() {
    if (!TemPoppler())
        QSKIP("poppler-utils (pdftotext, pdfinfo, pdftoppm) não está instalado");
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("vazio.pdf"));
    TRelatorio r; // no template: no page at all
    QVERIFY(r.GeraPdf(pdf));
    QCOMPARE(PaginasETamanhos(pdf), QStringLiteral("Pages: 1\nPage 1 size: 595 x 842 pts (A4)"));
}

// A main of its own replaces QTEST_MAIN because the platform must be chosen before QGuiApplication
// is constructed. Offscreen lets the test run without a display, and a value already set in the
// environment is respected.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's fonts and painting on a device need a live QGuiApplication, so it is created before the
    // test object.
    QGuiApplication app(argc, argv);
    TstEscritorPdf t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_escritorpdf.moc"

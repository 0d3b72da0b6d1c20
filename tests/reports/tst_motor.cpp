// Report engine: golden cases (template + data -> text dump of the laid-out pages) and
// the behaviours around a run (variables taken literally, runaway scripts stopped,
// external functions, PDF, images, text, the command line).
//
// Expected dumps live beside the templates in tests/fixtures/relatorios as
// <caso>.esperado.txt; a missing one fails. TESORA_ATUALIZA_GOLDEN=1 rewrites them.

#include "reports/engine/Relatorio.h"
#include "reports/engine/Renderizadores.h"
#include "reports/engine/screens/VisualizaRelatorio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// The source folder is a string literal joined in at compile time, so the fixtures are found
// whatever folder the test is started from.
QString PastaDosModelos() {
    return QStringLiteral(TESORA_SOURCE_DIR "/tests/fixtures/relatorios");
}

// Dump and, for dot-matrix pages, the character grid, from one run.
class TDestinoDoTeste : public TDestinoDePaginas {
public:
    // Gera calls this once for each page it hands over, and both texts grow in that order. The
    // grids go to a string of their own so that golden can put them after all the page dumps.
    void Pagina(const TPaginaGerada& p) override {
        despejo += DespejoDaPagina(p);
        if (p.matricial)
            grade += QStringLiteral("--- grade da página %1 ---\n").arg(p.numero) + PaginaComoTexto(p);
        ++paginas;
    }
    QString despejo, grade;
    int paginas = 0;
};

// Loads the template and its data, both found by the name of the case, and fixes the options that
// would make runs differ. It has to return void, because QVERIFY leaves the function with a plain
// return.
void PreparaRelatorio(TRelatorio& r, const QString& caso) {
    const QDir pasta(PastaDosModelos());
    // The load stands on the left of the ||, so it runs for "quebrado" too, and what it reports
    // ends up in that case's expected file. Only the result of the load is ignored there.
    QVERIFY(r.CarregaModelo(pasta.filePath(caso + QStringLiteral(".REL"))) ||
            caso == QLatin1String("quebrado"));
    QFile json(pasta.filePath(caso + QStringLiteral(".json")));
    QVERIFY2(json.open(QIODevice::ReadOnly), qPrintable(json.fileName()));
    for (const auto& c : TConjuntoDeDados::DeJson(json.readAll()))
        r.AdicionaConjunto(c);
    // A fixed date and time keep anything a template prints from them the same on every run; with
    // the real clock the expected files would stop matching.
    r.Opcoes().data = QDate(2024, 12, 31);
    r.Opcoes().hora = QTime(10, 30);
    r.Opcoes().limiteDoScriptEmMs = 2000;
}

// Builds the smallest template that prints: one band without a dataset and one text object, T. The
// text goes into a double-quoted attribute, so &, <, > and the double quote are escaped, while the
// apostrophes of script strings such as '!' stay as they are.
QString TextoDoModelo(const QString& texto) {
    return QStringLiteral("<Relatorio versao=\"1\"><DadosMestre Nome=\"Dados\" Altura=\"5\">"
                          "<Texto Nome=\"T\" Largura=\"180\" Texto=\"%1\"/></DadosMestre></Relatorio>")
        .arg(texto.toHtmlEscaped());
}

// Texts of the dump lines of one object.
QStringList TextosDoObjeto(const QString& despejo, const QString& objeto) {
    QStringList textos;
    const QStringList linhas = despejo.split(QLatin1Char('\n'));
    for (const QString& l : linhas) {
        // The space after the name is part of the mark: a search for "T" must not pick up the
        // lines of an object called "Total".
        const QString marca = QStringLiteral("  texto %1 ").arg(objeto);
        if (!l.startsWith(marca))
            continue;
        // The text runs from the first double quote to the one that ends the line. With the quote
        // at index 15 of a 19-character line, 19 - 15 - 2 = 2 characters are taken from index 16.
        // Escapes stay as the dump wrote them, so callers compare with escaped text.
        const int aspas = int(l.indexOf(QLatin1Char('"')));
        textos << l.mid(aspas + 1, l.size() - aspas - 2);
    }
    // One entry for each time the object was printed, in page order; an object that printed
    // nothing gives an empty list.
    return textos;
}

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name without the suffix, which then runs once for each row.
class TstMotor : public QObject {
    Q_OBJECT

private slots:
    void golden_data();
    void golden();
    void variaveisSaoTextoLiteral_data();
    void variaveisSaoTextoLiteral();
    void scriptSemFimEInterrompido();
    void funcoesExternasChegamAoModelo();
    void textoLongoQuebradoSemPerdas_data();
    void textoLongoQuebradoSemPerdas();
    void pdfLidoDeVolta();
    void impressoraRecebeATamanhoDoModelo();
    void figurasAoLadoDoModeloENaPastaDeDados();
    void visualizacaoMostraAsPaginas();
    void imagensETextoPorPagina();
    void modeloInexistenteNaoGeraPaginas();
    void somasDosValores_data();
    void somasDosValores();
    void linhaDeComando();
};

// The column "caso" is the base name shared by the .REL, .json and .esperado.txt files, so a new
// case needs those files and a row here.
void TstMotor::golden_data() {
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("variaveis");
    QTest::addColumn<int>("primeiraPagina");
    // One value with apostrophe, double quotes, brackets and something like the end of a script
    // call. Both "bandas" and "quebrado" use it, so changing it means rewriting two expected
    // files.
    const QString empresa = QStringLiteral("mNomEmpresa=D'Ávila \"Irmãos\" [Ltda] '); x('");
    QTest::newRow("bandas") << QStringLiteral("bandas") << QStringList{empresa} << 0;
    QTest::newRow("grupos") << QStringLiteral("grupos") << QStringList{} << 0;
    QTest::newRow("mestre e detalhe") << QStringLiteral("mestre_detalhe") << QStringList{} << 0;
    // The only case that sets the first page number, so its expected file holds for a run starting
    // at 5 and not for the default.
    QTest::newRow("quebras, da página 5") << QStringLiteral("quebras") << QStringList{} << 5;
    // The word "Matricial" in the file name matters: the round-trip test of the template model
    // expects exactly the templates with that word in their name to be dot-matrix ones.
    QTest::newRow("matricial") << QStringLiteral("listagem Matricial")
                               << QStringList{QStringLiteral("mNomEmpresa=Comércio Zé Ltda")} << 0;
    QTest::newRow("modelo quebrado") << QStringLiteral("quebrado") << QStringList{empresa} << 0;
}

// Runs one case and compares the dump, the character grids and the problem list with the expected
// file as a single text.
void TstMotor::golden() {
    QFETCH(QString, caso);
    QFETCH(QStringList, variaveis);
    QFETCH(int, primeiraPagina);

    TRelatorio r;
    PreparaRelatorio(r, caso);
    // Only the first "=" separates name from value: "a=b=c" defines a as "b=c". The variables have
    // to be set before Gera runs.
    for (const QString& v : std::as_const(variaveis))
        r.DefineVariavel(v.section(QLatin1Char('='), 0, 0), v.section(QLatin1Char('='), 1));
    r.Opcoes().primeiraPagina = primeiraPagina;
    TDestinoDoTeste destino;
    const int paginas = r.Gera(destino);
    // The count that Gera returns must agree with the pages the destination really received.
    QCOMPARE(paginas, destino.paginas);

    // The heading of the problems is written even when there are none, so a problem that appears
    // or goes away shows up as a difference. The list is read after Gera, once the run has had its
    // chance to add to it.
    QString obtido = destino.despejo + destino.grade + QStringLiteral("--- problemas ---\n");
    for (const QString& p : r.TextosDosProblemas())
        obtido += p + QLatin1Char('\n');

    const QString arquivo = QDir(PastaDosModelos()).filePath(caso + QStringLiteral(".esperado.txt"));
    // Only the exact value "1" switches to rewriting. The test then returns before comparing
    // anything, so such a run says nothing about whether the output is right.
    if (qEnvironmentVariable("TESORA_ATUALIZA_GOLDEN") == QLatin1String("1")) {
        QFile f(arquivo);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(obtido.toUtf8());
        qInfo("reescrito: %s", qPrintable(arquivo));
        return;
    }
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        QFAIL(qPrintable(
            QStringLiteral("falta o resultado esperado %1 (gere com TESORA_ATUALIZA_GOLDEN=1 e confira)")
                .arg(arquivo)));
    const QStringList esperadas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    const QStringList obtidas = obtido.split(QLatin1Char('\n'));
    // Stops at the first different line and saves the whole result in the build folder, where it
    // can be compared with the expected file. Only the lines both texts have are compared here;
    // the lengths come afterwards.
    for (int i = 0; i < std::min(esperadas.size(), obtidas.size()); ++i)
        if (esperadas.at(i) != obtidas.at(i)) {
            QFile saida(QStringLiteral(TESORA_BINARY_DIR "/") + caso + QStringLiteral(".obtido.txt"));
            if (saida.open(QIODevice::WriteOnly))
                saida.write(obtido.toUtf8());
            // The three texts go into one call of arg on purpose. In a chain of calls, a "%3" or
            // "%4" inside a dump line would be taken for a place marker and replaced.
            QFAIL(qPrintable(QStringLiteral("linha %1 difere\n esperada: %2\n   obtida: %3\n(tudo em %4)")
                                 .arg(i + 1)
                                 .arg(esperadas.at(i), obtidas.at(i), saida.fileName())));
        }
    // Reached only when all the common lines agree. If 12 lines are expected and the 10 obtained
    // match the first ten, this is the check that fails.
    QCOMPARE(obtidas.size(), esperadas.size());
}

// Each value has characters that would mean something if it were pasted into a script or a
// template instead of being handed over as data.
void TstMotor::variaveisSaoTextoLiteral_data() {
    QTest::addColumn<QString>("valor");
    QTest::newRow("aspas simples") << QStringLiteral("Padaria D'Ávila Ltda");
    QTest::newRow("aspas duplas") << QStringLiteral("Loja \"Boa Vista\"");
    // This value contains the variable's own name in brackets: if the text were expanded a second
    // time after the replacement, the name would be replaced inside itself.
    QTest::newRow("colchetes") << QStringLiteral("Empresa [Filial] [mNomEmpresa]");
    // Pasted between apostrophes in a script, this would close the string and start an endless
    // loop.
    QTest::newRow("parece script") << QStringLiteral("'); while(true){} ('");
    // The value ends in a backslash and the letter n, not in a line break. The dump doubles the
    // backslash, which keeps the two apart.
    QTest::newRow("barra invertida") << QStringLiteral("C:\\Dados\\n");
}

void TstMotor::variaveisSaoTextoLiteral() {
    QFETCH(QString, valor);
    TRelatorio r;
    QList<TProblema> problemas;
    // The variable is used in two ways, alone in brackets and inside an expression. For a value X
    // the object has to print "X|X!".
    QVERIFY(r.Modelo().CarregaDeXml(
        TextoDoModelo(QStringLiteral("[mNomEmpresa]|[mNomEmpresa + '!']")).toUtf8(), &problemas));
    r.DefineVariavel(QStringLiteral("mNomEmpresa"), valor);
    // Should a value ever run as a script, the run stops after half a second and the test fails
    // instead of hanging.
    r.Opcoes().limiteDoScriptEmMs = 500;
    const QString despejo = r.Despejo();
    // The expected text is escaped as in the dump, backslashes first. The other way round, the
    // backslash put before each quote would itself be doubled. Loja "Boa Vista" becomes Loja \"Boa
    // Vista\" on both sides of the bar.
    QCOMPARE(TextosDoObjeto(despejo, QStringLiteral("T")),
             QStringList{QString(valor + QLatin1Char('|') + valor + QLatin1Char('!'))
                             .replace(QLatin1Char('\\'), QLatin1String("\\\\"))
                             .replace(QLatin1Char('"'), QLatin1String("\\\""))});
    // The right text is not enough: a run that printed it but also reported a problem fails here.
    QVERIFY2(r.Problemas().isEmpty(), qPrintable(r.TextosDosProblemas().join(QLatin1Char('\n'))));
}

void TstMotor::scriptSemFimEInterrompido() {
    // A loop in the template's script and one in an expression printed on every row:
    // each is stopped once, reported with its object, and the rest of the report prints.
    const QByteArray xml = R"(<Relatorio versao="1">
      <Script>var n = 0; while (true) { n++; }</Script>
      <DadosMestre Nome="Dados" Altura="5" ConjuntoDeDados="C">
        <Texto Nome="Nome" Largura="40" Texto="[C.NOME]"/>
        <Texto Nome="Laco" Esquerda="40" Largura="40" Texto="[(function(){ for(;;){} })()]"/>
      </DadosMestre></Relatorio>)";
    TRelatorio r;
    QList<TProblema> problemas;
    QVERIFY(r.Modelo().CarregaDeXml(xml, &problemas));
    r.AdicionaConjunto(std::make_shared<TConjuntoDeDados>(
        QStringLiteral("C"), QList<QVariantMap>{{{QStringLiteral("NOME"), QStringLiteral("a")}},
                                                {{QStringLiteral("NOME"), QStringLiteral("b")}},
                                                {{QStringLiteral("NOME"), QStringLiteral("c")}}}));
    // The time limit is kept short because this test has to wait for it: two stopped scripts cost
    // at least 400 ms.
    r.Opcoes().limiteDoScriptEmMs = 200;
    const QString despejo = r.Despejo();
    QCOMPARE(TextosDoObjeto(despejo, QStringLiteral("Nome")), (QStringList{"a", "b", "c"}));
    // The stopped object leaves no line in the dump, not even one with an empty text, while the
    // object Nome beside it prints on all three rows.
    QCOMPARE(TextosDoObjeto(despejo, QStringLiteral("Laco")), QStringList());
    // Three rows but only two problems: one for the template's script and one for Laco. Had the
    // expression been tried again on each row, there would be four.
    QCOMPARE(r.Problemas().size(), 2);
    // The template's script runs first and belongs to no object, so its problem comes first and
    // has an empty object name.
    QCOMPARE(r.Problemas().at(0).objeto, QString());
    QVERIFY(r.Problemas().at(0).mensagem.contains(QLatin1String("interrompida")));
    QCOMPARE(r.Problemas().at(1).objeto, QStringLiteral("Laco"));
    QVERIFY(r.Problemas().at(1).mensagem.contains(QLatin1String("interrompida")));
}

// The function is registered before the report runs and without reference to any report; the
// callback gets the script engine and adds to its global object. The parentheses around the
// function make it an expression whose value evaluate returns; without them a function with no
// name is a syntax error.
void TstMotor::funcoesExternasChegamAoModelo() {
    RegistraFuncoesExternas([](QJSEngine& motor) {
        motor.globalObject().setProperty(QStringLiteral("Dobro"),
                                         motor.evaluate(QStringLiteral("(function(x) { return 2 * x; })")));
    });
    TRelatorio r;
    QList<TProblema> problemas;
    QVERIFY(r.Modelo().CarregaDeXml(TextoDoModelo(QStringLiteral("[Dobro(21)]")).toUtf8(), &problemas));
    QCOMPARE(TextosDoObjeto(r.Despejo(), QStringLiteral("T")), QStringList{QStringLiteral("42")});
}

// A text far longer than its object is broken into lines without losing or repeating a
// character: words stay whole, a word wider than the object is cut by characters. The
// laid-out lines put back together give the text again.
void TstMotor::textoLongoQuebradoSemPerdas_data() {
    // The column "juncao" is what a line break takes out of the text: nothing when a word is cut,
    // one space when the break falls between words.
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("juncao");
    QTest::newRow("uma palavra enorme") << QString(300000, QLatin1Char('x')) << QString();
    QString palavras;
    // The words are numbered, so one that is lost, repeated or out of place changes the text put
    // back together. The space goes before each word but the first, which leaves none at the end.
    for (int i = 0; palavras.size() < 300000; ++i)
        palavras += (i ? QStringLiteral(" ") : QString()) + QStringLiteral("lancamento%1").arg(i);
    QTest::newRow("muitas palavras") << palavras << QStringLiteral(" ");
}

void TstMotor::textoLongoQuebradoSemPerdas() {
    QFETCH(QString, texto);
    QFETCH(QString, juncao);
    // Both the band and the object have Estica set, so that they can grow past their 5 mm to hold
    // the whole text.
    const QByteArray xml = R"(<Relatorio versao="1"><DadosMestre Nome="Dados" Altura="5" Estica="true" ConjuntoDeDados="C">
        <Texto Nome="T" Largura="60" Altura="5" Estica="true" Texto="[C.TEXTO]"/>
      </DadosMestre></Relatorio>)";
    TRelatorio r;
    QList<TProblema> problemas;
    QVERIFY(r.Modelo().CarregaDeXml(xml, &problemas));
    r.AdicionaConjunto(std::make_shared<TConjuntoDeDados>(
        QStringLiteral("C"), QList<QVariantMap>{{{QStringLiteral("TEXTO"), texto}}}));
    const QString despejo = r.Despejo();
    const QStringList textos = TextosDoObjeto(despejo, QStringLiteral("T"));
    // However tall it gets, the object comes out as one entry in the dump, so all its lines can be
    // checked together.
    QCOMPARE(textos.size(), 1);
    const QStringList linhas = textos.first().split(QStringLiteral("\\n")); // the dump escapes line breaks
    // A text left on a single line would pass the joining check below without having been broken
    // at all; this makes sure it really was.
    QVERIFY2(linhas.size() > 100, qPrintable(despejo.left(600)));
    // The space at a break must be on neither line. If one were left at an end, joining with a
    // space would give two.
    for (const QString& l : linhas)
        QVERIFY(!l.isEmpty() && !l.startsWith(QLatin1Char(' ')) && !l.endsWith(QLatin1Char(' ')));
    // With nothing lost or repeated, joining the lines gives the 300000 or more characters back
    // exactly.
    QCOMPARE(linhas.join(juncao), texto);
}

void TstMotor::pdfLidoDeVolta() {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    // Without the tool in the path the test is skipped, not failed, since nothing was learned
    // about the PDF.
    if (pdftotext.isEmpty())
        QSKIP("pdftotext (poppler-utils) não está instalado");
    QTemporaryDir pasta;
    TRelatorio r;
    PreparaRelatorio(r, QStringLiteral("grupos"));
    const QString pdf = pasta.filePath(QStringLiteral("grupos.pdf"));
    QVERIFY(r.GeraPdf(pdf));
    QProcess p;
    // The last argument, "-", sends the text to standard output, and -layout keeps what stands on
    // one line of the page together, which the searches for whole phrases below need.
    p.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    QCOMPARE(p.exitCode(), 0);
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // Page 1 already shows the total of 3, so the number of pages has to be known before the first
    // one is finished.
    QVERIFY2(texto.contains(QStringLiteral("Página 1 de 3")), qPrintable(texto));
    QVERIFY(texto.contains(QStringLiteral("Página 3 de 3")));
    QVERIFY(texto.contains(QStringLiteral("Região Sul: 6 vendas")));
    QVERIFY(texto.contains(QLatin1String("Porto Alegre")));
    // pdftotext ends every page with a form feed, so three pages give three. The engine's own text
    // output puts them only between pages and gives two.
    QCOMPARE(texto.count(QLatin1Char('\f')), 3);
}

void TstMotor::impressoraRecebeATamanhoDoModelo() {
    // The printer path (also the one of the print preview): the printer's page takes the
    // template's paper, and every page arrives.
    const QString pdfinfo = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
    if (pdfinfo.isEmpty())
        QSKIP("pdfinfo (poppler-utils) não está instalado");
    QTemporaryDir pasta;
    TRelatorio r;
    PreparaRelatorio(r, QStringLiteral("grupos"));
    // With the PDF format and a file name the printer object needs no real printer. Both are set
    // before Imprime starts painting.
    QPrinter impressora(QPrinter::HighResolution);
    impressora.setOutputFormat(QPrinter::PdfFormat);
    impressora.setOutputFileName(pasta.filePath(QStringLiteral("impresso.pdf")));
    QVERIFY(r.Imprime(&impressora));
    QProcess p;
    p.start(pdfinfo, {impressora.outputFileName()});
    QVERIFY(p.waitForFinished(30000));
    const QString info = QString::fromUtf8(p.readAllStandardOutput());
    // The line break after the 3 is part of the pattern; without it 30 pages would match as well.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))), qPrintable(info));
    // 120 x 90 mm, landscape: 340.16 x 255.12 points.
    QVERIFY2(
        info.contains(QRegularExpression(QStringLiteral("Page size:\\s+340(\\.\\d+)? x 255(\\.\\d+)? pts"))),
        qPrintable(info));
}

void TstMotor::figurasAoLadoDoModeloENaPastaDeDados() {
    QTemporaryDir pasta;
    // The folder has to exist before the blue picture is saved in it, because QImage does not
    // create folders.
    QDir(pasta.path()).mkdir(QStringLiteral("dados"));
    QImage vermelho(20, 10, QImage::Format_RGB32);
    vermelho.fill(Qt::red);
    QVERIFY(vermelho.save(pasta.filePath(QStringLiteral("logo.png"))));
    QImage azul(10, 10, QImage::Format_RGB32);
    azul.fill(Qt::blue);
    QVERIFY(azul.save(pasta.filePath(QStringLiteral("dados/selo.png"))));
    QFile modelo(pasta.filePath(QStringLiteral("figuras.REL")));
    QVERIFY(modelo.open(QIODevice::WriteOnly));
    modelo.write(R"(<Relatorio versao="1"><Pagina Tamanho="Personalizado" Largura="60" Altura="40"/>
      <TituloDoRelatorio Nome="Titulo" Altura="20">
        <Figura Nome="Logo" Largura="20" Altura="10" Arquivo="logo.png" Ajuste="Esticar"/>
        <Figura Nome="Selo" Esquerda="25" Largura="10" Altura="10" Arquivo="selo.png"/>
        <Figura Nome="Falta" Topo="10" Largura="10" Altura="10" Arquivo="falta.png"/>
      </TituloDoRelatorio></Relatorio>)");
    // Closing writes out what is still in the buffer; the template is read from disk right after.
    modelo.close();
    TRelatorio r;
    QVERIFY(r.CarregaModelo(modelo.fileName()));
    // selo.png exists only in this folder and logo.png only beside the template, so each picture
    // proves one of the two places. Setting the folder after the load is early enough, as pictures
    // are looked up during the run.
    r.Opcoes().pastaDeDados = pasta.filePath(QStringLiteral("dados"));
    // Positions include the 10 mm margins: Selo, at 25 in the band, comes out at 25 + 10 = 35. The
    // missing picture leaves no line.
    QCOMPARE(r.Despejo(), QStringLiteral("Pagina 1 (60.00 x 40.00 mm)\n"
                                         "  figura Logo 10.00 10.00 20.00 10.00 logo.png\n"
                                         "  figura Selo 35.00 10.00 10.00 10.00 selo.png\n"));
    QCOMPARE(r.TextosDosProblemas(),
             QStringList{QStringLiteral(
                 "Modelo \"figuras.REL\", objeto \"Falta\": figura não encontrada: falta.png")});
    // 127 dpi over 25.4 mm per inch is exactly 5, so every millimetre of the template falls on a
    // whole pixel.
    QVERIFY(r.GeraImagens(pasta.filePath(QStringLiteral("png")), QStringLiteral("png"), 127));
    const QImage pagina(pasta.filePath(QStringLiteral("png/pagina-001.png")));
    QCOMPARE(pagina.size(), QSize(300, 200));                // 5 pixels per mm
    // Logo covers 10 to 30 mm across and 10 to 20 mm down; its centre at 20, 15 is pixel 100, 75.
    // In the same way the missing picture's centre at 15, 25 is pixel 75, 125.
    QCOMPARE(pagina.pixelColor(100, 75), QColor(Qt::red));   // centre of Logo
    QCOMPARE(pagina.pixelColor(200, 75), QColor(Qt::blue));  // centre of Selo
    QCOMPARE(pagina.pixelColor(75, 125), QColor(Qt::white)); // where the missing one would be
}

void TstMotor::visualizacaoMostraAsPaginas() {
    TRelatorio r;
    PreparaRelatorio(r, QStringLiteral("grupos"));
    // Starts at -1 to tell a preview that was never found from one with no pages.
    int paginasVistas = -1;
    // VisualizaRelatorio does not return while its dialog is open, so the check is queued
    // beforehand and runs inside the dialog's own event loop.
    QTimer::singleShot(0, [&paginasVistas] {
        QWidget* dialogo = QApplication::activeModalWidget();
        if (!dialogo)
            return;
        if (auto* previa = dialogo->findChild<QPrintPreviewWidget*>()) {
            // Makes the preview generate its pages now; otherwise the count could be read before
            // they exist.
            previa->updatePreview();
            paginasVistas = previa->pageCount();
        }
        // Closes the dialog even when no preview was found in it, or the test would wait for ever.
        dialogo->close();
    });
    VisualizaRelatorio(r);
    QCOMPARE(paginasVistas, 3);
}

void TstMotor::imagensETextoPorPagina() {
    QTemporaryDir pasta;
    TRelatorio r;
    PreparaRelatorio(r, QStringLiteral("grupos"));
    QVERIFY(r.GeraImagens(pasta.filePath(QStringLiteral("png")), QStringLiteral("png"), 50));
    // Sorting by name gives page order because the numbers are padded with zeros to three digits.
    const QStringList imagens =
        QDir(pasta.filePath(QStringLiteral("png"))).entryList(QDir::Files, QDir::Name);
    QCOMPARE(imagens, (QStringList{"pagina-001.png", "pagina-002.png", "pagina-003.png"}));
    const QImage img(pasta.filePath(QStringLiteral("png/pagina-001.png")));
    QCOMPARE(img.size(), QSize(236, 177)); // 120 x 90 mm at 50 dpi
    // Something is drawn: not every pixel is white.
    bool temTinta = false;
    // Both loops also test temTinta, so the search ends at the first pixel that is not white.
    for (int y = 0; y < img.height() && !temTinta; ++y)
        for (int x = 0; x < img.width() && !temTinta; ++x)
            temTinta = img.pixelColor(x, y) != QColor(Qt::white);
    QVERIFY(temTinta);

    const QString txt = pasta.filePath(QStringLiteral("grupos.txt"));
    QVERIFY(r.GeraTexto(txt));
    QFile f(txt);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    // Form feeds stand between pages, so three pages give two.
    QCOMPARE(texto.count(QLatin1Char('\f')), 2);
    QVERIFY(texto.contains(QLatin1String("Total geral: 1329,75 em 23 vendas")));
}

// The sum and the mean are compared times a million to make small errors visible; the third text
// shows the same sum as a reader would see it.
void TstMotor::somasDosValores_data() {
    QTest::addColumn<double>("valor");
    QTest::addColumn<int>("linhas");
    QTest::addColumn<QString>("somaVezesMilhao");
    QTest::addColumn<QString>("mediaVezesMilhao");
    QTest::addColumn<QString>("somaFormatada");
    // Amounts add up exactly. In binary floating point 0,10 added ten thousand times is
    // 1000,0000000001588: the total times a million shows the difference, which the
    // two-decimal format hides.
    QTest::newRow("0,10 dez mil vezes") << 0.1 << 10000 << "1000000000"
                                        << "100000"
                                        << "1.000,00";
    QTest::newRow("centavos negativos") << -0.07 << 3000 << "-210000000"
                                        << "-70000"
                                        << "-210,00";
    // A value with more than four decimals is no amount: it is added as it is, not
    // rounded to four decimals first (which would give 0,0002).
    QTest::newRow("cinco casas") << 0.00005 << 2 << "100"
                                 << "50"
                                 << "0,00";
}

void TstMotor::somasDosValores() {
    QFETCH(double, valor);
    QFETCH(int, linhas);
    QFETCH(QString, somaVezesMilhao);
    QFETCH(QString, mediaVezesMilhao);
    QFETCH(QString, somaFormatada);
    // The detail band has no objects and is 0.1 mm high: it is there only so that its rows are
    // counted, and ten thousand of them take about a metre of paper. The second argument of SUM
    // and AVG names that band.
    const QByteArray xml = R"(<Relatorio versao="1">
      <DadosMestre Nome="Dados" Altura="0.1" ConjuntoDeDados="C"/>
      <Sumario Nome="Resumo" Altura="5">
        <Texto Nome="Soma" Largura="40" Texto="[SUM(C.VALOR, 'Dados') * 1000000]"/>
        <Texto Nome="Media" Esquerda="40" Largura="40" Texto="[AVG(C.VALOR, 'Dados') * 1000000]"/>
        <Texto Nome="Formatada" Esquerda="80" Largura="40" Texto="[SUM(C.VALOR, 'Dados')]" Formato="#,##0.00"/>
      </Sumario></Relatorio>)";
    TRelatorio r;
    QList<TProblema> problemas;
    QVERIFY(r.Modelo().CarregaDeXml(xml, &problemas));
    QList<QVariantMap> dados;
    for (int i = 0; i < linhas; ++i)
        dados << QVariantMap{{QStringLiteral("VALOR"), valor}};
    r.AdicionaConjunto(std::make_shared<TConjuntoDeDados>(QStringLiteral("C"), dados));
    const QString despejo = r.Despejo();
    // Checked before the texts, so that an error in an expression is shown by its message and not
    // as a puzzling difference in the result.
    QVERIFY2(r.Problemas().isEmpty(), qPrintable(r.TextosDosProblemas().join(QLatin1Char('\n'))));
    QCOMPARE(TextosDoObjeto(despejo, QStringLiteral("Soma")), QStringList{somaVezesMilhao});
    QCOMPARE(TextosDoObjeto(despejo, QStringLiteral("Media")), QStringList{mediaVezesMilhao});
    QCOMPARE(TextosDoObjeto(despejo, QStringLiteral("Formatada")), QStringList{somaFormatada});
}

// A failed load leaves the report usable: the model has no bands, and a run gives zero pages
// instead of an error.
void TstMotor::modeloInexistenteNaoGeraPaginas() {
    TRelatorio r;
    QVERIFY(!r.CarregaModelo(QStringLiteral("/nao/existe/Relatorios/Nada.REL")));
    QCOMPARE(r.Modelo().QuantidadeDeBandas(), 0);
    TContadorDePaginas contador;
    QCOMPARE(r.Gera(contador), 0);
    // The problem of the failed load is still there after Gera, which adds none of its own. It
    // carries the file name without the folder.
    QCOMPARE(r.Problemas().size(), 1);
    QCOMPARE(r.Problemas().first().modelo, QStringLiteral("Nada.REL"));
}

void TstMotor::linhaDeComando() {
    const QString cli = QStringLiteral(TESORA_BINARY_DIR "/src/tesora-cli");
    // The program is a separate build target, so its absence skips the test.
    if (!QFileInfo::exists(cli))
        QSKIP("tesora-cli não foi construído");
    QTemporaryDir pasta;
    const QDir modelos(PastaDosModelos());
    QProcess p;
    // The arguments go as a list, without a shell, so the apostrophe in the value needs no
    // quoting.
    p.start(cli, {QStringLiteral("modelo"), modelos.filePath(QStringLiteral("quebrado.REL")),
                  QStringLiteral("--dados"), modelos.filePath(QStringLiteral("quebrado.json")),
                  QStringLiteral("--variavel"), QStringLiteral("mNomEmpresa=Zé's"), QStringLiteral("--texto"),
                  pasta.filePath(QStringLiteral("q.txt"))});
    QVERIFY(p.waitForFinished(60000));
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    // Problems inside a template do not make the command fail: they go to standard error, and the
    // rest of the report is still written. Only the missing template further down gives exit code
    // 1.
    QCOMPARE(p.exitCode(), 0);
    QVERIFY2(erros.contains(QStringLiteral(
                 "Modelo \"quebrado.REL\", objeto \"CampoErrado\": campo \"NOMEE\" não existe")),
             qPrintable(erros));
    QFile f(pasta.filePath(QStringLiteral("q.txt")));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    QVERIFY(texto.contains(QStringLiteral("Zé's")));
    QVERIFY(texto.contains(QLatin1String("Segundo")));

    // The same process object can be started again because the first run has finished.
    p.start(cli, {QStringLiteral("modelo"), pasta.filePath(QStringLiteral("Nao Existe.REL")),
                  QStringLiteral("--pdf"), pasta.filePath(QStringLiteral("x.pdf"))});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 1);
    QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("não encontrado")));
}

// Creates a QApplication, which the preview dialog needs. The moc file is included because the
// class with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_MAIN(TstMotor)
#include "tst_motor.moc"

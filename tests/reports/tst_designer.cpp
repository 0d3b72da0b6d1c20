// Template designer: edits through undo commands, saving, the property panel, the
// clipboard, the expression list, the dot-matrix grid and the way the reports module
// opens it.

#include "reports/DMRelatorios.h"
#include "reports/FuncoesDoRelatorio.h"
#include "reports/engine/Relatorio.h"
#include "reports/engine/screens/CenaDoModelo.h"
#include "reports/engine/screens/DesenhistaDeModelos.h"
#include "reports/engine/screens/ListaDeExpressoes.h"
#include "reports/engine/screens/MotorDeRelatoriosDaTela.h"
#include "reports/engine/screens/PainelDePropriedades.h"
#include "reports/engine/screens/VistaDoModelo.h"

#include "InteracaoRoteirizada.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUndoStack>

#include <memory>

namespace {

// A listing: page header, data rows, a summary with a box, a picture and a total.
const char* const kContas = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relatorio versao="1" Nome="Listagem das Contas">
  <Pagina MargemEsquerda="15" MargemSuperior="12"/>
  <CabecalhoDaPagina Nome="Cabecalho" Altura="22">
    <Texto Nome="Empresa" Largura="120" Altura="6" Texto="[mNomEmpresa]" Negrito="true"/>
    <Texto Nome="RotConta" Topo="14" Largura="30" Texto="Conta"/>
    <Texto Nome="RotSaldo" Esquerda="140" Topo="14" Largura="45" Texto="Saldo" Alinhamento="Direita"/>
  </CabecalhoDaPagina>
  <DadosMestre Nome="Dados" Altura="6" ConjuntoDeDados="CDSAuxMovDiarioRelatorios">
    <Texto Nome="Conta" Topo="0.5" Largura="30" Texto="[CDSAuxMovDiarioRelatorios.&quot;CONTA&quot;]"/>
    <Texto Nome="Nome" Esquerda="32" Topo="0.5" Largura="100" Texto="[CDSAuxMovDiarioRelatorios.&quot;NOME&quot;]"/>
    <Texto Nome="Saldo" Esquerda="140" Topo="0.5" Largura="45" Texto="[CDSAuxMovDiarioRelatorios.&quot;SALDO&quot;]" Formato="#,##0.00" Alinhamento="Direita"/>
  </DadosMestre>
  <Sumario Nome="Total" Altura="12">
    <Retangulo Nome="Caixa" Esquerda="100" Topo="1" Largura="85" Altura="9"/>
    <Texto Nome="Soma" Esquerda="102" Topo="3" Largura="81" Texto="[SUM(CDSAuxMovDiarioRelatorios.&quot;SALDO&quot;, 'Dados')]" Formato="#,##0.00" Alinhamento="Direita"/>
  </Sumario>
</Relatorio>
)";

// Every kind of band and object with many properties away from their defaults
// (numbers with more decimals than the panel shows, texts with line breaks and
// characters that XML escapes, empty colours, scripts).
const char* const kRico = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relatorio versao="1" Nome="Rico" Descricao="Modelo com &quot;tudo&quot;&#10;duas linhas">
  <Script>function Dobro(x) { return x * 2 &lt; 10 ? x : 0; }</Script>
  <Pagina Tamanho="Personalizado" Largura="216.5" Altura="140.25" Orientacao="Paisagem" MargemEsquerda="7.125" MargemDireita="0" MargemSuperior="5" MargemInferior="3.5" PrimeiraPagina="3"/>
  <TituloDoRelatorio Nome="Titulo" Altura="15.5" NovaPagina="true" Filha="Extra">
    <Texto Nome="TextoRico" Esquerda="12.345" Topo="1.005" Largura="80.125" Altura="12" Texto="Linha 1&#10;Linha &lt;2&gt; &amp; [mNomEmpresa]" Formato="%2.2n" ExpressoesAtivas="false" Fonte="DejaVu Serif" TamanhoDaFonte="8.5" Negrito="true" Italico="true" Sublinhado="true" CorDoTexto="#112233" CorDeFundo="#fafad2" Alinhamento="Direita" AlinhamentoVertical="Meio" QuebraDeLinha="false" Estica="true" Recuo="0.3333" BordaEsquerda="true" BordaDireita="true" BordaSuperior="true" BordaInferior="true" EspessuraDaBorda="0.45" CorDaBorda="red" Visivel="Pagina &gt; 1"/>
    <NumeroDaPagina Nome="Pag" Esquerda="100" Largura="40" Texto="Folha [Pagina]"/>
  </TituloDoRelatorio>
  <Filha Nome="Extra" Altura="4">
    <Linha Nome="Diagonal" Esquerda="1" Topo="3" Largura="20" Altura="-2" Espessura="0.1" Cor="#00ff00"/>
  </Filha>
  <CabecalhoDaPagina Nome="Topo" Altura="8" ImprimeNaPrimeiraPagina="false">
    <AntesDeImprimir>if (Pagina &lt; 2) { Topo.Altura = 8; }</AntesDeImprimir>
    <Retangulo Nome="SemContorno" Largura="30" Altura="5" Cor="" CorDeFundo="#cccccc"/>
    <Figura Nome="Logo" Esquerda="150" Largura="25" Altura="7.5" Arquivo="logo.png" Ajuste="Esticar"/>
  </CabecalhoDaPagina>
  <CabecalhoDeGrupo Nome="Grupo" Altura="6" Condicao="CDSAuxMovDiarioRelatorios.&quot;CONTA&quot;" ReimprimeEmNovaPagina="true" MantemJunto="true">
    <Texto Nome="TextoGrupo" Largura="60" Texto="Conta [CDSAuxMovDiarioRelatorios.&quot;CONTA&quot;]"/>
  </CabecalhoDeGrupo>
  <DadosMestre Nome="Dados" Altura="5" ConjuntoDeDados="CDSAuxMovDiarioRelatorios" Linhas="3">
    <Texto Nome="Conta" Largura="30" Texto="[CDSAuxMovDiarioRelatorios.&quot;CONTA&quot;]"/>
    <Texto Nome="Nome" Esquerda="32" Largura="100" Texto="[CDSAuxMovDiarioRelatorios.&quot;NOME&quot;]"/>
    <Texto Nome="Saldo" Esquerda="140" Largura="45" Texto="[CDSAuxMovDiarioRelatorios.&quot;SALDO&quot;]" Formato="#,##0.00"/>
  </DadosMestre>
  <DadosDetalhe Nome="Detalhe" Altura="4" ConjuntoDeDados="CDSAuxMovDiarioRelatorios2" CampoMestre="CDSAuxMovDiarioRelatorios.&quot;CONTA&quot;" CampoDetalhe="CDSAuxMovDiarioRelatorios2.&quot;CONTA&quot;">
    <Texto Nome="Historico" Esquerda="5" Largura="90" Texto="[CDSAuxMovDiarioRelatorios2.&quot;HISTORICO&quot;]"/>
  </DadosDetalhe>
  <RodapeDeGrupo Nome="FimGrupo" Altura="5" Grupo="Grupo"/>
  <RodapeDaPagina Nome="Rodape" Altura="6" ImprimeNaUltimaPagina="false"/>
  <Sumario Nome="Fim" Altura="7" Visivel="Linha &gt; 0"/>
</Relatorio>
)";

// A dot-matrix template: 80 columns by 66 lines (cells of 2.54 mm by 4.2333 mm).
const char* const kMatricial = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relatorio versao="1">
  <Pagina MargemEsquerda="0" MargemSuperior="0" MargemDireita="0" MargemInferior="0"/>
  <DadosMestre Nome="Dados" Altura="4.23" ConjuntoDeDados="CDSAuxMovDiarioRelatorios">
    <Texto Nome="Conta" Esquerda="5.08" Largura="25.4" Altura="4.23" Texto="[CDSAuxMovDiarioRelatorios.&quot;CONTA&quot;]"/>
  </DadosMestre>
</Relatorio>
)";

// Two accounts in a fixed order that the tests rely on: 1.01 is the first row printed, and 1.02 is
// the one row kept by the filter in the reports module test. Each call builds a new dataset, so
// reports do not share rows.
std::shared_ptr<TConjuntoDeDados> Contas() {
    return std::make_shared<TConjuntoDeDados>(QStringLiteral("CDSAuxMovDiarioRelatorios"),
                                              QList<QVariantMap>{
                                                  {{"CONTA", "1.01"}, {"NOME", "Caixa"}, {"SALDO", 1234.5}},
                                                  {{"CONTA", "1.02"}, {"NOME", "Banco"}, {"SALDO", -50.25}},
                                              });
}

// Writes the template and returns its full path, or a null string if the file cannot be opened.
// Opening for writing truncates, so a repeated name starts afresh. Folders are not created: a name
// with a subfolder needs that folder to exist first.
QString Grava(const QTemporaryDir& pasta, const QString& nome, const char* xml) {
    const QString arquivo = QDir(pasta.path()).filePath(nome);
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return QString();
    f.write(xml);
    return arquivo;
}

// Returns raw bytes, not text, because the callers compare saved files byte for byte. An
// unreadable file gives an empty array.
QByteArray Le(const QString& arquivo) {
    QFile f(arquivo);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Searches the bands in order and returns the first object with that name, or nullptr. Most
// callers use the result directly, so the name must exist in the template.
TObjetoDoRelatorio* Objeto(const TModeloDeRelatorio& m, const QString& nome) {
    for (int i = 0; i < m.QuantidadeDeBandas(); ++i)
        if (TObjetoDoRelatorio* o = m.Banda(i)->ObjetoPeloNome(nome))
            return o;
    return nullptr;
}

// Resolves a name in a fixed order: the word Pagina gives the page, then bands are tried, then
// objects. An object named like a band can therefore not be reached through here.
TElementoDoModelo* Elemento(TModeloDeRelatorio& m, const QString& nome) {
    if (nome == QLatin1String("Pagina"))
        return &m.Pagina();
    if (TBandaDoRelatorio* b = m.BandaPeloNome(nome))
        return b;
    return Objeto(m, nome);
}

// Position of a text item in the text dump: "texto Saldo 155.00 34.50 ..." (first page, first row).
QPointF PosicaoNoDespejo(const QString& despejo, const QString& objeto) {
    // The name goes into the pattern unescaped, so it must hold no special regular expression
    // characters. The space after it keeps Conta from matching a longer name that starts the same
    // way. Without a match the result is (-1, -1), which no expected position equals.
    const QRegularExpression re(QStringLiteral("texto %1 ([-\\d.]+) ([-\\d.]+) ").arg(objeto));
    const QRegularExpressionMatch m = re.match(despejo);
    return m.hasMatch() ? QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QPointF(-1, -1);
}

// A template opened in the designer, shown (offscreen) so the mouse and the panel work.
struct TAberto {
    TAberto(const QString& arquivo) {
        // The datasets, the variable and the template go into the report before the designer is
        // built on it, so the property panel and the expression list have them from the start.
        relatorio.AdicionaConjunto(Contas());
        relatorio.AdicionaConjunto(std::make_shared<TConjuntoDeDados>(
            QStringLiteral("CDSAuxMovDiarioRelatorios2"),
            QList<QVariantMap>{{{"CONTA", "1.01"}, {"HISTORICO", "Depósito"}}}));
        relatorio.DefineVariavel(QStringLiteral("mNomEmpresa"), QStringLiteral("Padaria D'Oeste"));
        relatorio.CarregaModelo(arquivo);
        desenhista = std::make_unique<TDesenhistaDeModelos>(relatorio);
        desenhista->show();
        desenhista->activateWindow();
        // Key presses and focus changes need an active window. A timeout gives only a warning
        // here, and the test goes on.
        if (!QTest::qWaitForWindowActive(desenhista.get()))
            qWarning("janela do desenho não ativada");
    }
    TModeloDeRelatorio& Modelo() { return relatorio.Modelo(); }
    TDocumentoDoModelo& Doc() { return desenhista->Documento(); }
    QUndoStack* Pilha() { return Doc().Pilha(); }
    TCenaDoModelo* Cena() { return desenhista->Cena(); }
    TVistaDoModelo* Vista() { return desenhista->Vista(); }
    TPainelDePropriedades* Painel() { return desenhista->Painel(); }
    // Selects through the scene by name. The page is shown through the panel instead, as
    // painelAlteraPorComando does.
    void Seleciona(const QStringList& nomes) {
        QList<TElementoDoModelo*> l;
        for (const QString& n : nomes)
            l << Elemento(Modelo(), n);
        Cena()->Seleciona(l);
    }
    // A snapshot of the whole template in memory. Comparing two of them shows whether an edit or
    // its undo touched anything, including the order of bands and objects.
    QByteArray Xml() const { return relatorio.Modelo().ParaXml(); }
    // A point of the scene as the viewport sees it, scrolled into view first.
    QPoint NaVista(QPointF cena) {
        // Scrolling changes what a viewport point refers to, so a point obtained earlier from this
        // method is no longer valid after another call.
        Vista()->centerOn(cena);
        return Vista()->mapFromScene(cena);
    }
    // Object rectangles are relative to their band, so the band's corner in the scene is added.
    // Conta in kContas, at (0, 0.5) with size 30 by 5, has its centre 15 mm right of and 3 mm
    // below that corner.
    QPointF CentroDe(const QString& objeto) {
        TObjetoDoRelatorio* o = Objeto(Modelo(), objeto);
        const QRectF area = Cena()->AreaDaBanda(Doc().BandaDoObjeto(o));
        return area.topLeft() + o->Retangulo().center();
    }
    void Arrasta(QPointF de, QPointF para) {
        QWidget* v = Vista()->viewport();
        const QPoint a = NaVista(de);
        QTest::mousePress(v, Qt::LeftButton, {}, a);
        // Converted without scrolling, unlike the start point. Centring the view again here would
        // shift the scene under the press already made at a.
        const QPoint b = Vista()->mapFromScene(para);
        // Several steps, as a hand would.
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(v, a + (b - a) * i / 4);
        QTest::mouseRelease(v, Qt::LeftButton, {}, b);
    }

    // Declared before desenhista so that it is destroyed after it: the designer is built on this
    // report and edits its template in place.
    TRelatorio relatorio;
    std::unique_ptr<TDesenhistaDeModelos> desenhista;
};

// Types a value into the editor of a property and confirms it as a user would.
void Digita(QWidget* editor, const QString& texto) {
    // Return alone enters a line break in a multi-line editor, so the text is confirmed with
    // Ctrl+Return.
    if (auto* t = qobject_cast<QPlainTextEdit*>(editor)) {
        t->setFocus();
        t->selectAll();
        QTest::keyClicks(t, texto);
        QTest::keyClick(t, Qt::Key_Return, Qt::ControlModifier);
        return;
    }
    // The line edit may be the editor itself, the edit part of a combo box or a child of a
    // composite editor. The editor must not be null, because the last case calls a method on it.
    QLineEdit* e = qobject_cast<QLineEdit*>(editor);
    if (!e) {
        if (auto* c = qobject_cast<QComboBox*>(editor))
            e = c->lineEdit();
        else
            e = editor->findChild<QLineEdit*>();
    }
    // A combo box that is not editable has no line edit and ends here. The failed check returns
    // from this helper only, and the calling test runs on.
    QVERIFY2(e, "editor sem campo de texto");
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, texto);
    QTest::keyClick(e, Qt::Key_Return);
}

} // namespace

// Each test opens its own TAberto on a template written into mPasta, so edits do not leak from one
// test to the next. What the tests have in common is that folder and mInteracao, which supplies
// the answers to questions the designer asks.
class TstDesenhista : public QObject {
    Q_OBJECT

private:
    QTemporaryDir mPasta;
    // Owned by this class: created in init() and deleted in cleanup(), so it is valid only while a
    // test runs.
    TInteracaoRoteirizada* mInteracao = nullptr;

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void campoMovidoAparecaMovidoNoRelatorio();
    void mouseMoveRedimensionaEMudaDeBanda();
    void desfazerERefazerRestauramOXml();
    void gravarMantemOQueNaoFoiAlterado();
    void painelAlteraPorComando_data();
    void painelAlteraPorComando();
    void painelRecusaValorInvalido();
    void copiarEColarPelaAreaDeTransferencia();
    void listaDeExpressoesInsereNoTexto();
    void modeloMatricialUsaAGradeDeCaracteres();
    void desenhaModeloAbreODesenhistaComOsDadosDoModulo();
    void fecharComAlteracoesPerguntaSeGrava();
};

void TstDesenhista::initTestCase() {
    QVERIFY(mPasta.isValid());
    // Sets the locale regardless of the machine's own, before any designer exists. Several tests
    // type numbers with a decimal comma, such as 9,25.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// Qt calls this before each test and also before each data row, so queued answers and recorded
// questions start empty every time.
void TstDesenhista::init() {
    mInteracao = new TInteracaoRoteirizada;
}

// Runs after a test even when it has failed. A question flagged as unexpected makes the test fail
// here although its own checks passed.
void TstDesenhista::cleanup() {
    QVERIFY2(!mInteracao->perguntaInesperada, "pergunta inesperada");
    delete mInteracao;
    mInteracao = nullptr;
}

// A field moved with the arrow keys (1 mm, 0.1 mm with Ctrl) and by a move command is
// saved, and the report run from the saved file prints it at the new place.
void TstDesenhista::campoMovidoAparecaMovidoNoRelatorio() {
    const QString arquivo = Grava(mPasta, QStringLiteral("Contas - Normal.REL"), kContas);
    TAberto a(arquivo);
    // The dump gives page positions: left is margin 15 plus 140, top is margin 12 plus the 22 of
    // the page header plus 0.5.
    QCOMPARE(PosicaoNoDespejo(a.relatorio.Despejo(), QStringLiteral("Saldo")), QPointF(155.0, 34.5));

    // The selection is made first and focus goes to the view afterwards, because the arrow keys
    // act on the selected objects through the focused view.
    a.Seleciona({QStringLiteral("Saldo")});
    a.Vista()->setFocus();
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(a.Vista(), Qt::Key_Right);
    QTest::keyClick(a.Vista(), Qt::Key_Down, Qt::ControlModifier);
    QTest::keyClick(a.Vista(), Qt::Key_Down, Qt::ControlModifier);
    TObjetoDoRelatorio* saldo = Objeto(a.Modelo(), QStringLiteral("Saldo"));
    // Three presses of 1 mm take 140 to 143, and two of 0.1 mm take 0.5 to 0.7.
    QCOMPARE(saldo->Esquerda(), 143.0);
    QCOMPARE(saldo->Topo(), 0.7);
    // This brings the field to (142, 2.7). It joins the undo step of the five key presses before
    // it, which is why the count below is still 1.
    QVERIFY(a.Doc().MoveObjetos({saldo}, QPointF(-1, 2)));
    // The arrow-key steps on one selection are one undo step.
    QCOMPARE(a.Pilha()->count(), 1);
    a.Pilha()->undo();
    // One undo takes back all six moves. The height of 5 is the default, as the template gives
    // none for this field.
    QCOMPARE(saldo->Retangulo(), QRectF(140, 0.5, 45, 5));
    // Redoing restores the moved position, which is what must reach the file when it is saved.
    a.Pilha()->redo();
    QVERIFY(a.desenhista->Alterado());
    QVERIFY(a.desenhista->Salva());
    QVERIFY(!a.desenhista->Alterado());

    // A second report reads the file from disk, so the checks below depend on what was saved and
    // not on the designer's memory.
    TRelatorio outro;
    outro.AdicionaConjunto(Contas());
    QVERIFY(outro.CarregaModelo(arquivo));
    QCOMPARE(Objeto(outro.Modelo(), QStringLiteral("Saldo"))->Retangulo(), QRectF(142, 2.7, 45, 5));
    // The same sum with the new place: 15 + 142 = 157 across and 12 + 22 + 2.7 = 36.7 down.
    QCOMPARE(PosicaoNoDespejo(outro.Despejo(), QStringLiteral("Saldo")), QPointF(157.0, 36.7));
    // The rest of the page did not move.
    QCOMPARE(PosicaoNoDespejo(outro.Despejo(), QStringLiteral("Nome")), QPointF(47.0, 34.5));
}

void TstDesenhista::mouseMoveRedimensionaEMudaDeBanda() {
    TAberto a(Grava(mPasta, QStringLiteral("Mouse.REL"), kContas));
    // Mouse positions are whole pixels. With a larger zoom a pixel covers less of a millimetre, so
    // rounding disturbs the drag distances less.
    a.Vista()->DefineZoom(2.0);
    const QByteArray original = a.Xml();

    // Dragging snaps to the 1 mm grid.
    const QPointF centro = a.CentroDe(QStringLiteral("Saldo"));
    // 140 - 10.3 = 129.7 snaps to 130, and 0.5 - 0.4 = 0.1 snaps to 0. It is the resulting
    // position that lands on the grid, not the distance dragged.
    a.Arrasta(centro, centro + QPointF(-10.3, -0.4));
    TObjetoDoRelatorio* saldo = Objeto(a.Modelo(), QStringLiteral("Saldo"));
    QCOMPARE(saldo->Retangulo(), QRectF(130, 0, 45, 5));
    QCOMPARE(a.Pilha()->count(), 1);
    QCOMPARE(a.Pilha()->undoText(), QStringLiteral("Mover"));

    // The bottom-right handle of the selected object resizes it.
    a.Arrasta(
        a.Cena()->AreaDaBanda(a.Modelo().BandaPeloNome(QStringLiteral("Dados"))).topLeft() + QPointF(175, 5),
        a.Cena()->AreaDaBanda(a.Modelo().BandaPeloNome(QStringLiteral("Dados"))).topLeft() + QPointF(180, 6));
    // The field spanned (130, 0) to (175, 5) in its band, so the drag began on its bottom-right
    // corner. Ending at (180, 6) gives a width of 50 and a height of 6 with the top-left corner
    // unchanged.
    QCOMPARE(saldo->Retangulo(), QRectF(130, 0, 50, 6));
    QCOMPARE(a.Pilha()->undoText(), QStringLiteral("Redimensionar"));

    // The bottom edge of a band sets its height.
    TBandaDoRelatorio* total = a.Modelo().BandaPeloNome(QStringLiteral("Total"));
    // Taken before the drag, as both ends are measured from the old bottom edge. The grab point 60
    // mm from the left is clear of the box, which starts at 100, so the press meets the band edge
    // and no object. The height goes from 12 to 16.
    const QRectF areaTotal = a.Cena()->AreaDaBanda(total);
    a.Arrasta(QPointF(areaTotal.left() + 60, areaTotal.bottom()),
              QPointF(areaTotal.left() + 60, areaTotal.bottom() + 4));
    QCOMPARE(total->Altura(), 16.0);

    // An object dropped on another band goes to that band.
    const QPointF conta = a.CentroDe(QStringLiteral("Conta"));
    // Read again because the band has just grown.
    const QRectF areaDoTotal = a.Cena()->AreaDaBanda(total);
    a.Arrasta(conta, QPointF(conta.x(), areaDoTotal.top() + 4.5));
    // Looked up by name again, since the object now belongs to another band.
    TObjetoDoRelatorio* o = Objeto(a.Modelo(), QStringLiteral("Conta"));
    QCOMPARE(a.Doc().BandaDoObjeto(o), total);
    // The field was held at its centre, 2.5 mm below its top, and dropped 4.5 mm below the top of
    // the band, so its top lands at 4.5 - 2.5 = 2.
    QCOMPARE(o->Topo(), 2.0);
    // Dados started with three fields and has lost one to Total.
    QCOMPARE(a.Modelo().BandaPeloNome(QStringLiteral("Dados"))->QuantidadeDeObjetos(), 2);

    // Undoing it all gives the same template back, the object at its old place in its band.
    while (a.Pilha()->canUndo())
        a.Pilha()->undo();
    QCOMPARE(a.Xml(), original);
}

// A sequence of edits of every kind; undoing them one by one goes back through the same
// templates, byte for byte, and redoing them comes forward again.
void TstDesenhista::desfazerERefazerRestauramOXml() {
    TAberto a(Grava(mPasta, QStringLiteral("Rico.REL"), kRico));
    TModeloDeRelatorio& m = a.Modelo();
    // Entry 0 is the template as opened and entry i + 1 is the state after step i, so the list is
    // one longer than passos.
    QList<QByteArray> estados{a.Xml()};
    QStringList passos;
    // Runs one edit and requires exactly one new undo command and a changed template. An edit that
    // merged into the step before it, or was split in two, fails on the count. The checks return
    // from the lambda only, so a failed step adds no state.
    const auto passo = [&](const QString& nome, const std::function<void()>& edicao) {
        const int antes = a.Pilha()->count();
        edicao();
        QVERIFY2(a.Pilha()->count() == antes + 1, qPrintable(nome));
        QVERIFY2(a.Xml() != estados.last(), qPrintable(nome));
        estados << a.Xml();
        passos << nome;
    };

    passo(QStringLiteral("tecla"), [&] {
        a.Seleciona({QStringLiteral("Nome")});
        QTest::keyClick(a.Vista(), Qt::Key_Left);
    });
    // Works on the selection left by the step before, so these two steps must stay in this order.
    // With Shift the arrow key resizes instead of moving, and this must not merge with the move.
    passo(QStringLiteral("redimensiona pelo teclado"),
          [&] { QTest::keyClick(a.Vista(), Qt::Key_Down, Qt::ShiftModifier); });
    // One call on two objects must give one command, so a single undo puts both back.
    passo(QStringLiteral("propriedade de dois objetos"), [&] {
        QVERIFY(a.Doc().AlteraPropriedade(
            {Objeto(m, QStringLiteral("Conta")), Objeto(m, QStringLiteral("Saldo"))},
            QStringLiteral("Negrito"), true));
    });
    passo(QStringLiteral("inclui texto"), [&] {
        a.Seleciona({QStringLiteral("Grupo")});
        a.desenhista->IncluiObjeto(TTipoDeObjeto::Texto);
    });
    passo(QStringLiteral("inclui banda"),
          [&] { a.desenhista->IncluiBanda(TTipoDeBanda::CabecalhoDeColuna); });
    // The three objects lie in two different bands, Dados and Detalhe, and are still aligned by a
    // single command.
    passo(QStringLiteral("alinha"), [&] {
        a.Seleciona({QStringLiteral("Conta"), QStringLiteral("Nome"), QStringLiteral("Historico")});
        a.desenhista->Alinha(TAlinhamentoDeObjetos::Direita);
    });
    passo(QStringLiteral("muda de banda"), [&] {
        // Sets a new band and a new rectangle together. The rectangle is measured in the target
        // band, so undoing has to restore both the old band and the old place.
        TMudancaDeGeometria mudanca;
        mudanca.objeto = Objeto(m, QStringLiteral("Conta"));
        mudanca.bandaDepois = m.BandaPeloNome(QStringLiteral("Fim"));
        mudanca.depois = QRectF(3, 1, 30, 5);
        QVERIFY(a.Doc().AlteraGeometria({mudanca}, QStringLiteral("Mover")));
    });
    // Copying must leave the undo stack alone: the pair is allowed one command, and that one comes
    // from pasting.
    passo(QStringLiteral("copia e cola objetos"), [&] {
        a.Seleciona({QStringLiteral("TextoRico"), QStringLiteral("Pag")});
        a.desenhista->Copia();
        a.Seleciona({QStringLiteral("Rodape")});
        a.desenhista->Cola();
    });
    // A whole band and an object of another band go in one deletion. Undoing must put them back at
    // their former positions in the lists, as the order shows in the XML.
    passo(QStringLiteral("exclui banda e objeto do meio"), [&] {
        a.Seleciona({QStringLiteral("Topo"), QStringLiteral("Nome")});
        a.desenhista->Exclui();
    });
    passo(QStringLiteral("sobe banda"), [&] {
        a.Seleciona({QStringLiteral("Detalhe")});
        a.desenhista->MoveBandaAtual(-1);
    });
    // Typing many characters and confirming them once must count as one edit.
    passo(QStringLiteral("painel"), [&] {
        a.Seleciona({QStringLiteral("TextoGrupo")});
        Digita(a.Painel()->Editor(QStringLiteral("Texto")), QStringLiteral("Grupo [Linha]"));
    });
    // Cutting leaves the band on the clipboard for the next step, in place of the objects copied
    // earlier. No copy may come between the two.
    passo(QStringLiteral("recorta banda"), [&] {
        a.Seleciona({QStringLiteral("Extra")});
        a.desenhista->Recorta();
    });
    passo(QStringLiteral("cola banda"), [&] {
        a.Seleciona({QStringLiteral("Dados")});
        a.desenhista->Cola();
    });
    // The cut freed the name, so the pasted band keeps Extra. The title band refers to it by that
    // name in its Filha property.
    QCOMPARE(m.BandaPeloNome(QStringLiteral("Extra")) != nullptr, true);

    // Undoing step i must give the state before it, estados[i]. With the 13 steps here the first
    // undo is compared with estados[12] and the last with the template as opened.
    for (int i = int(passos.size()) - 1; i >= 0; --i) {
        a.Pilha()->undo();
        QVERIFY2(a.Xml() == estados.at(i), qPrintable(QStringLiteral("desfazendo: ") + passos.at(i)));
    }
    for (int i = 0; i < passos.size(); ++i) {
        a.Pilha()->redo();
        // Redoing step i gives the state after it, hence i + 1.
        QVERIFY2(a.Xml() == estados.at(i + 1), qPrintable(QStringLiteral("refazendo: ") + passos.at(i)));
    }
}

// Saving writes back every property that was not edited, as it was read.
void TstDesenhista::gravarMantemOQueNaoFoiAlterado() {
    const QString arquivo = Grava(mPasta, QStringLiteral("Rico Gravado.REL"), kRico);
    // A reference read without the designer. Its ParaXml() is the expected file content, so the
    // comparison is with what the writer produces and not with the layout of the literal kRico.
    TModeloDeRelatorio lido;
    QList<TProblema> problemas;
    QVERIFY(lido.Carrega(arquivo, &problemas));
    QVERIFY2(problemas.isEmpty(), qPrintable(problemas.value(0).Texto()));
    {
        // Looking at every element in the panel, and leaving fields without typing,
        // changes nothing.
        TAberto a(arquivo);
        // The page, a text, a line, a rectangle, a picture and a detail band, so different sets of
        // properties pass through the panel.
        const QStringList nomes{QStringLiteral("Pagina"),   QStringLiteral("TextoRico"),
                                QStringLiteral("Diagonal"), QStringLiteral("SemContorno"),
                                QStringLiteral("Logo"),     QStringLiteral("Detalhe")};
        for (const QString& nome : nomes) {
            TElementoDoModelo* e = Elemento(a.Modelo(), nome);
            a.Painel()->MostraElementos({e});
            for (const TPropriedade& p : e->Propriedades()) {
                QWidget* editor = a.Painel()->Editor(p.nome);
                // Each property an element reports must have an editor in the panel.
                QVERIFY2(editor, qPrintable(nome + QLatin1Char('.') + p.nome));
                // Some editors are a line edit and others contain one. Those with neither, such as
                // a check box, are skipped.
                QLineEdit* campo = qobject_cast<QLineEdit*>(editor);
                if (!campo)
                    campo = editor->findChild<QLineEdit*>();
                if (campo)
                    emit campo->editingFinished();
            }
        }
        // Checked before saving: viewing alone must not have created any command.
        QCOMPARE(a.Pilha()->count(), 0);
        QVERIFY(a.desenhista->Salva());
    }
    // The designer above has been destroyed at the end of its block, so the file is compared after
    // the window is gone.
    QCOMPARE(Le(arquivo), lido.ParaXml());

    // One edit through the panel changes that property only.
    TAberto a(arquivo);
    a.Seleciona({QStringLiteral("TextoRico")});
    Digita(a.Painel()->Editor(QStringLiteral("TamanhoDaFonte")), QStringLiteral("9,25"));
    QVERIFY(a.desenhista->Salva());
    // Makes the same change in the reference. If the saved file then equals it, the panel altered
    // this property and nothing else.
    Objeto(lido, QStringLiteral("TextoRico"))->DefineValor(QStringLiteral("TamanhoDaFonte"), 9.25);
    QCOMPARE(Le(arquivo), lido.ParaXml());
    TModeloDeRelatorio relido;
    QVERIFY(relido.Carrega(arquivo, &problemas));
    QVERIFY(problemas.isEmpty());
    // A value with four decimals survives both the save and an edit to another property of the
    // same object.
    QCOMPARE(Objeto(relido, QStringLiteral("TextoRico"))->Numero(QStringLiteral("Recuo")), 0.3333);
    // The line break, the angle brackets and the ampersand must come back from their XML escapes
    // as plain characters.
    QCOMPARE(Objeto(relido, QStringLiteral("TextoRico"))->Texto(QStringLiteral("Texto")),
             QStringLiteral("Linha 1\nLinha <2> & [mNomEmpresa]"));
}

void TstDesenhista::painelAlteraPorComando_data() {
    QTest::addColumn<QString>("elemento");
    QTest::addColumn<QString>("propriedade");
    QTest::addColumn<QString>("entrada"); // typed, or the choice; "marca" clicks a check box
    QTest::addColumn<QVariant>("esperado");

    QTest::newRow("texto") << "Nome"
                           << "Texto"
                           << "Conta: [mNomEmpresa]" << QVariant("Conta: [mNomEmpresa]");
    QTest::newRow("formato") << "Saldo"
                             << "Formato"
                             << "%2.2n" << QVariant("%2.2n");
    // Typed with a comma here and with a point in the next row. Both must be read as decimals,
    // giving 12.5 and 7.25.
    QTest::newRow("posicao com virgula") << "Saldo"
                                         << "Esquerda"
                                         << "12,5" << QVariant(12.5);
    QTest::newRow("tamanho") << "Saldo"
                             << "Altura"
                             << "7.25" << QVariant(7.25);
    QTest::newRow("fonte") << "Empresa"
                           << "Fonte"
                           << "DejaVu Serif" << QVariant("DejaVu Serif");
    QTest::newRow("logico") << "Nome"
                            << "Negrito"
                            << "marca" << QVariant(true);
    QTest::newRow("alinhamento") << "Nome"
                                 << "Alinhamento"
                                 << "Centro" << QVariant("Centro");
    QTest::newRow("cor") << "Nome"
                         << "CorDoTexto"
                         << "#ff0000" << QVariant("#ff0000");
    QTest::newRow("moldura") << "Caixa"
                             << "Espessura"
                             << "0,5" << QVariant(0.5);
    QTest::newRow("visibilidade") << "Soma"
                                  << "Visivel"
                                  << "Linha > 1" << QVariant("Linha > 1");
    // This dataset exists in the report because TAberto adds it beside the one the band already
    // uses.
    QTest::newRow("conjunto da banda")
        << "Dados"
        << "ConjuntoDeDados"
        << "CDSAuxMovDiarioRelatorios2" << QVariant("CDSAuxMovDiarioRelatorios2");
    QTest::newRow("altura da banda") << "Total"
                                     << "Altura"
                                     << "20" << QVariant(20.0);
    QTest::newRow("margem da pagina") << "Pagina"
                                      << "MargemEsquerda"
                                      << "20" << QVariant(20.0);
}

// An edit in the panel becomes one undo command; undoing it restores the template.
void TstDesenhista::painelAlteraPorComando() {
    QFETCH(QString, elemento);
    QFETCH(QString, propriedade);
    QFETCH(QString, entrada);
    QFETCH(QVariant, esperado);
    // Written again for each data row, so every row starts from the same template.
    TAberto a(Grava(mPasta, QStringLiteral("Painel.REL"), kContas));
    const QByteArray original = a.Xml();
    TElementoDoModelo* e = Elemento(a.Modelo(), elemento);
    // The page is not selected as an object in the scene, so it is given to the panel directly.
    if (elemento == QLatin1String("Pagina"))
        a.Painel()->MostraElementos({e});
    else
        a.Seleciona({elemento});
    // The panel must show this element alone, otherwise the edit below could reach others too.
    QCOMPARE(a.Painel()->Elementos(), QList<TElementoDoModelo*>{e});
    QWidget* editor = a.Painel()->Editor(propriedade);
    QVERIFY(editor);

    if (entrada == QLatin1String("marca")) {
        // Clicks near the left edge, where the box is drawn, because a click on the empty space to
        // the right of a check box and its label does not toggle it.
        QTest::mouseClick(editor, Qt::LeftButton, {}, QPoint(8, editor->height() / 2));
    } else if (auto* c = qobject_cast<QComboBox*>(editor); c && !c->isEditable()) {
        // Down the list with the keyboard until the choice.
        c->setFocus();
        const int alvo = c->findText(entrada);
        QVERIFY(alvo >= 0);
        // Moves downwards only, so the choice must lie below the current one. If several presses
        // are needed, their changes must still end up as one command, since the stack is checked
        // for exactly one.
        while (c->currentIndex() < alvo)
            QTest::keyClick(c, Qt::Key_Down);
    } else {
        Digita(editor, entrada);
    }

    // Read from the element itself and not from the editor, so the value has really reached the
    // template.
    QCOMPARE(e->Valor(propriedade), esperado);
    QCOMPARE(a.Pilha()->count(), 1);
    QCOMPARE(a.Pilha()->undoText(), QStringLiteral("Alterar %1").arg(propriedade));
    a.Pilha()->undo();
    // Equal XML also shows that a property absent from the template before the edit does not stay
    // behind after the undo.
    QCOMPARE(a.Xml(), original);
}

void TstDesenhista::painelRecusaValorInvalido() {
    TAberto a(Grava(mPasta, QStringLiteral("Invalido.REL"), kContas));
    const QByteArray original = a.Xml();
    a.Seleciona({QStringLiteral("Saldo")});
    // Three kinds of refusal: text that is not a number, text that is not a colour, and a name
    // taken by another object.
    Digita(a.Painel()->Editor(QStringLiteral("Largura")), QStringLiteral("abc"));
    Digita(a.Painel()->Editor(QStringLiteral("CorDoTexto")), QStringLiteral("naoecor"));
    // A name already used would make band and object references ambiguous.
    Digita(a.Painel()->Editor(QStringLiteral("Nome")), QStringLiteral("Conta"));
    // A refused value must not leave even an empty command that the user would have to undo.
    QCOMPARE(a.Pilha()->count(), 0);
    QCOMPARE(a.Xml(), original);
    // The editors show the template's values again.
    QCOMPARE(qobject_cast<QLineEdit*>(a.Painel()->Editor(QStringLiteral("Largura")))->text(),
             QStringLiteral("45"));
    QCOMPARE(qobject_cast<QLineEdit*>(a.Painel()->Editor(QStringLiteral("Nome")))->text(),
             QStringLiteral("Saldo"));
}

void TstDesenhista::copiarEColarPelaAreaDeTransferencia() {
    TAberto a(Grava(mPasta, QStringLiteral("Copia.REL"), kContas));
    const QByteArray original = a.Xml();
    a.Seleciona({QStringLiteral("Conta"), QStringLiteral("Saldo")});
    a.desenhista->Copia();

    // The clipboard holds a template fragment that any text editor shows as XML.
    const QMimeData* dados = QApplication::clipboard()->mimeData();
    QVERIFY(dados->hasFormat(TDocumentoDoModelo::TipoObjetos));
    TModeloDeRelatorio fragmento;
    QList<TProblema> problemas;
    // The plain text of the clipboard loads as a template by itself, without the designer's own
    // format.
    QVERIFY(fragmento.CarregaDeXml(dados->text().toUtf8(), &problemas));
    QVERIFY(problemas.isEmpty());
    // The two copied fields come from the same band, so the fragment holds one band with both.
    QCOMPARE(fragmento.QuantidadeDeBandas(), 1);
    QCOMPARE(fragmento.Banda(0)->QuantidadeDeObjetos(), 2);

    // Pasted into another band: same places, new names.
    TBandaDoRelatorio* total = a.Modelo().BandaPeloNome(QStringLiteral("Total"));
    // The selected band is the target of the paste.
    a.Seleciona({QStringLiteral("Total")});
    a.desenhista->Cola();
    // Total had the box and the sum. The two copies go after them, at positions 2 and 3.
    QCOMPARE(total->QuantidadeDeObjetos(), 4);
    // Conta and Saldo are still in use by the originals, so the copies get new numbered names.
    QCOMPARE(total->Objeto(2)->Nome(), QStringLiteral("Texto1"));
    QCOMPARE(total->Objeto(3)->Nome(), QStringLiteral("Texto2"));
    QCOMPARE(total->Objeto(3)->Retangulo(), QRectF(140, 0.5, 45, 5));
    QCOMPARE(total->Objeto(3)->Texto(QStringLiteral("Formato")), QStringLiteral("#,##0.00"));
    // The pasted objects are selected.
    QCOMPARE(a.Cena()->ObjetosSelecionados(),
             (QList<TObjetoDoRelatorio*>{total->Objeto(2), total->Objeto(3)}));

    // Pasted over the originals: moved 2 mm to be seen.
    a.Seleciona({QStringLiteral("Dados")});
    a.desenhista->Cola();
    TBandaDoRelatorio* dadosBanda = a.Modelo().BandaPeloNome(QStringLiteral("Dados"));
    // Three fields plus two copies make five, and the last one is the copy of Saldo.
    QCOMPARE(dadosBanda->QuantidadeDeObjetos(), 5);
    // 140 + 2 = 142 across and 0.5 + 2 = 2.5 down, with the size unchanged.
    QCOMPARE(dadosBanda->Objeto(4)->Retangulo(), QRectF(142, 2.5, 45, 5));

    // Text that is not a template is refused without any change.
    QApplication::clipboard()->setText(QStringLiteral("qualquer coisa"));
    a.desenhista->Cola();
    // The two pastes are the only commands, so the refused one left nothing on the stack.
    QCOMPARE(a.Pilha()->count(), 2);

    a.Pilha()->undo();
    a.Pilha()->undo();
    QCOMPARE(a.Xml(), original);
}

void TstDesenhista::listaDeExpressoesInsereNoTexto() {
    TAberto a(Grava(mPasta, QStringLiteral("Expressoes.REL"), kContas));
    TListaDeExpressoes* lista = a.desenhista->Expressoes();

    // The fourteen template functions, under their category, with declaration and description.
    const QList<TDescricaoDeFuncao> funcoes = FuncoesDoRelatorio();
    QCOMPARE(funcoes.size(), 14);
    for (const TDescricaoDeFuncao& f : funcoes) {
        // Found by category and name. The function sits one level further down, below a group
        // whose title is checked next.
        QTreeWidgetItem* item = lista->Item(QStringLiteral("Funções"), f.Nome);
        QVERIFY2(item, qPrintable(f.Nome));
        QCOMPARE(item->parent()->text(0), QStringLiteral("Calvex"));
        QVERIFY(item->toolTip(0).contains(f.Declaracao));
        QVERIFY(item->toolTip(0).contains(f.Descricao));
    }
    // This field belongs to the second dataset, which no band of this template uses, so the list
    // covers the datasets of the report and not only those in use.
    QVERIFY(lista->Item(QStringLiteral("Conjuntos de dados"), QStringLiteral("HISTORICO")));
    QVERIFY(lista->Item(QStringLiteral("Variáveis"), QStringLiteral("mNomEmpresa")));

    // Into the printed text, at the cursor, between brackets.
    a.Seleciona({QStringLiteral("Nome")});
    auto* texto = qobject_cast<QPlainTextEdit*>(a.Painel()->Editor(QStringLiteral("Texto")));
    QVERIFY(texto);
    // The insertion goes to the property editor that has the focus, so the editor is focused and
    // its cursor placed before the item is activated.
    texto->setFocus();
    texto->moveCursor(QTextCursor::End);
    // Both datasets have a field with this name. The expected text below needs the one from the
    // first dataset.
    QTreeWidgetItem* campo = lista->Item(QStringLiteral("Conjuntos de dados"), QStringLiteral("CONTA"));
    // The signal is emitted directly, which spares the test from finding the item's place on
    // screen.
    emit lista->Arvore()->itemDoubleClicked(campo, 0);
    QCOMPARE(Objeto(a.Modelo(), QStringLiteral("Nome"))->Texto(QStringLiteral("Texto")),
             QStringLiteral("[CDSAuxMovDiarioRelatorios.\"NOME\"][CDSAuxMovDiarioRelatorios.\"CONTA\"]"));
    // The insertion is applied as a command at once, without the user confirming the text.
    QCOMPARE(a.Pilha()->count(), 1);

    // Into an expression as it is.
    auto* visivel = qobject_cast<QLineEdit*>(a.Painel()->Editor(QStringLiteral("Visivel")));
    // Moving the focus changes the target. This property is an expression, so the function arrives
    // with its parentheses but without the square brackets that mark expressions inside printed
    // text.
    visivel->setFocus();
    emit lista->Arvore()->itemDoubleClicked(lista->Item(QStringLiteral("Funções"), QStringLiteral("CToL")),
                                            0);
    QCOMPARE(Objeto(a.Modelo(), QStringLiteral("Nome"))->Texto(QStringLiteral("Visivel")),
             QStringLiteral("CToL()"));
    QCOMPARE(a.Pilha()->count(), 2);
}

void TstDesenhista::modeloMatricialUsaAGradeDeCaracteres() {
    const QString arquivo = Grava(mPasta, QStringLiteral("Extratos Matricial - 80 Colunas.REL"), kMatricial);
    TAberto a(arquivo);
    QVERIFY(a.Doc().Matricial());
    QCOMPARE(a.Doc().Celula().width(), 2.54);
    a.Seleciona({QStringLiteral("Conta")});
    // One column or one line per key, with or without Ctrl.
    QTest::keyClick(a.Vista(), Qt::Key_Right);
    QTest::keyClick(a.Vista(), Qt::Key_Right, Qt::ControlModifier);
    QTest::keyClick(a.Vista(), Qt::Key_Down);
    TObjetoDoRelatorio* conta = Objeto(a.Modelo(), QStringLiteral("Conta"));
    // Two presses of one 2.54 mm column: 5.08 + 2 * 2.54 = 10.16. Ctrl makes no finer step here,
    // unlike on a graphic template.
    QCOMPARE(conta->Esquerda(), 10.16);
    // One press down is one line of about 4.23 mm.
    QCOMPARE(conta->Topo(), 4.23);

    // The panel counts columns and lines.
    auto* esquerda = qobject_cast<QLineEdit*>(a.Painel()->Editor(QStringLiteral("Esquerda")));
    // 10.16 / 2.54 = 4, so the editor shows the column while the template goes on storing
    // millimetres.
    QCOMPARE(esquerda->text(), QStringLiteral("4"));
    Digita(esquerda, QStringLiteral("10"));
    // Column 10 is stored as 10 * 2.54 = 25.4, and the width of 12 columns below as 30.48.
    QCOMPARE(conta->Esquerda(), 25.4);
    Digita(a.Painel()->Editor(QStringLiteral("Largura")), QStringLiteral("12"));
    QCOMPARE(conta->Largura(), 30.48);

    // The saved template prints the field from column 10 on.
    QVERIFY(a.desenhista->Salva());
    TRelatorio outro;
    // The dataset is not part of the saved template, so a new report needs it added before it can
    // print.
    outro.AdicionaConjunto(Contas());
    QVERIFY(outro.CarregaModelo(arquivo));
    QTemporaryDir saida;
    const QString texto = QDir(saida.path()).filePath(QStringLiteral("saida.txt"));
    QVERIFY(outro.GeraTexto(texto));
    const QStringList linhas = QString::fromUtf8(Le(texto)).split(QLatin1Char('\n'));
    // Guards the access to the second line below.
    QVERIFY(linhas.size() > 2);
    // The field was moved one line down, so it is on the second line, index 1. Ten spaces stand
    // for columns 0 to 9. The exact comparison also rules out trailing spaces.
    QCOMPARE(linhas.at(1), QStringLiteral("          1.01"));
}

// DesenhaModelo of the reports module opens the designer on the module's report
// object, with the module's datasets (filtered rows only) and variables.
void TstDesenhista::desenhaModeloAbreODesenhistaComOsDadosDoModulo() {
    // Must come before the two Grava calls, which do not create folders and would return a null
    // path unnoticed.
    QDir(mPasta.path()).mkpath(QStringLiteral("Relatorios"));
    Grava(mPasta, QStringLiteral("Relatorios/Contas - Normal.REL"), kContas);
    Grava(mPasta, QStringLiteral("Relatorios/Extratos Matricial.REL"), kMatricial);
    TDMRelatorios modulo;
    modulo.DiretorioDeDados = mPasta.path();
    TMotorDeRelatoriosDaTela motor;
    modulo.DefineMotor(&motor);
    modulo.DefineVariavel(QStringLiteral("mNomEmpresa"), QStringLiteral("Padaria D'Oeste"));
    TConjuntoDoRelatorio& contas = modulo.Conjunto(TDMRelatorios::CDSAuxMovDiarioRelatorios);
    contas.Dados = Contas();
    // Keeps only account 1.02, one of the two rows, so a designer showing unfiltered data would
    // report 2 lines instead of 1.
    contas.Filtro = TFiltroDeRegistros{QStringLiteral("CONTA"), QStringLiteral("1.02")};

    // What was seen while the designer was open. The starting values fail the checks below, so a
    // designer that never appeared cannot pass.
    struct TVisto {
        QString arquivo;
        const TRelatorio* relatorio = nullptr;
        int linhas = -1;
        bool temCampo = false;
        bool temVariavel = false;
    };
    const auto abre = [&](const QString& nome) {
        TVisto visto;
        // DesenhaModelo blocks until the designer is closed, so the inspection is scheduled
        // beforehand and runs inside the dialog's own event loop.
        QTimer::singleShot(0, this, [&visto] {
            auto* d = qobject_cast<TDesenhistaDeModelos*>(QApplication::activeModalWidget());
            if (!d)
                return;
            visto.arquivo = d->Documento().Modelo().Arquivo();
            // Keeps the address, to check later that the designer works on the engine's own report
            // and not on a copy.
            visto.relatorio = &d->Relatorio();
            const auto c = d->Relatorio().Conjunto(TDMRelatorios::CDSAuxMovDiarioRelatorios);
            visto.linhas = c ? c->QuantidadeDeLinhas() : -1;
            // Only whether the item exists is kept, as the item itself goes away with the
            // designer.
            visto.temCampo =
                d->Expressoes()->Item(QStringLiteral("Conjuntos de dados"), QStringLiteral("SALDO"));
            visto.temVariavel =
                d->Expressoes()->Item(QStringLiteral("Variáveis"), QStringLiteral("mNomEmpresa"));
            // Closing ends the modal loop and lets DesenhaModelo return. Nothing was edited, so no
            // question about saving comes up.
            d->close();
        });
        modulo.DesenhaModelo(nome);
        return visto;
    };

    const TVisto grafico = abre(QStringLiteral("Contas - Normal.REL"));
    QCOMPARE(grafico.arquivo, modulo.CaminhoDoModelo(QStringLiteral("Contas - Normal.REL")));
    QCOMPARE(grafico.relatorio, &motor.Relatorio(TTipoDeRelatorio::Grafico));
    QCOMPARE(grafico.linhas, 1);
    QVERIFY(grafico.temCampo);
    QVERIFY(grafico.temVariavel);

    const TVisto matricial = abre(QStringLiteral("Extratos Matricial.REL"));
    // The engine keeps a separate report object for dot-matrix templates, and this one must be
    // opened there and not in the graphic one.
    QCOMPARE(matricial.relatorio, &motor.Relatorio(TTipoDeRelatorio::Matricial));
    QVERIFY(motor.Relatorio(TTipoDeRelatorio::Matricial).Modelo().Matricial());

    // A template that does not exist yet opens empty and is saved under its name.
    const TVisto novo = abre(QStringLiteral("Novo.REL"));
    QCOMPARE(novo.arquivo, modulo.CaminhoDoModelo(QStringLiteral("Novo.REL")));
    // The same graphic report held the three bands of the account listing a moment ago. Zero bands
    // shows that they were cleared for the new template.
    QCOMPARE(motor.Relatorio(TTipoDeRelatorio::Grafico).Modelo().QuantidadeDeBandas(), 0);
}

void TstDesenhista::fecharComAlteracoesPerguntaSeGrava() {
    const QString arquivo = Grava(mPasta, QStringLiteral("Fechar.REL"), kContas);
    const QByteArray original = Le(arquivo);
    // The refusal goes first: it must leave the file as it was, so the second round starts from
    // the same position of 140.
    for (const QString& resposta : {QStringLiteral("N"), QStringLiteral("S")}) {
        TAberto a(arquivo);
        a.Seleciona({QStringLiteral("Saldo")});
        QTest::keyClick(a.Vista(), Qt::Key_Left);
        // Queued before closing, because the question is asked and answered during close().
        mInteracao->respostas.enqueue(resposta);
        a.desenhista->close();
        // Exactly one question, with this text, is expected in each round.
        QCOMPARE(mInteracao->perguntas,
                 QStringList{QStringLiteral("O modelo foi alterado. Deseja gravar as alterações?")});
        // Both rounds share one interaction object, so the recorded question is removed before the
        // next round compares the list.
        mInteracao->perguntas.clear();
        QVERIFY(!a.desenhista->isVisible());
        TModeloDeRelatorio lido;
        QVERIFY(lido.Carrega(arquivo, nullptr));
        // The key moved the field 1 mm to the left, so the file holds 139 if the change was saved
        // and 140 if it was discarded.
        QCOMPARE(Objeto(lido, QStringLiteral("Saldo"))->Esquerda(),
                 resposta == QLatin1String("S") ? 139.0 : 140.0);
        // After a refusal the file must be untouched byte for byte, not merely hold the old
        // position.
        if (resposta == QLatin1String("N"))
            QCOMPARE(Le(arquivo), original);
    }
}

QTEST_MAIN(TstDesenhista)
#include "tst_designer.moc"

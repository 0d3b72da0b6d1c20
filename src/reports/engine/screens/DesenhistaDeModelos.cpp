/*
 * Shows a dialog for editing a report template: it ties together the document that holds the
 * changes, the scene that draws it, the property panel, the expression list and the two toolbars.
 * Commands are QActions kept by name in mAcoes, so menus, toolbars and the enabling code refer to
 * the same action. An edit goes from the action through the scene's selection to the document, and
 * its undo stack tells whether the template is unsaved. Selection changes come back from the scene
 * and refill the panel and the enabled state. Construction order matters: document, scene,
 * actions, widgets, then the connections between them.
 */
#include "reports/engine/screens/DesenhistaDeModelos.h"

#include "common/Interacao.h"
#include "reports/FuncoesDoRelatorio.h"
#include "reports/engine/Relatorio.h"
#include "reports/engine/screens/CenaDoModelo.h"
#include "reports/engine/screens/ListaDeExpressoes.h"
#include "reports/engine/screens/PainelDePropriedades.h"
#include "reports/engine/screens/VistaDoModelo.h"
#include "reports/engine/screens/VisualizaRelatorio.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {
// Label the user reads in the band menu. It is separate from TBandaDoRelatorio::NomeDoTipo, which
// goes into the action's object name, so a label can be reworded here without changing the key
// used to look the action up.
QString NomeDaBandaNaTela(TTipoDeBanda tipo) {
    switch (tipo) {
    case TTipoDeBanda::TituloDoRelatorio:
        return QStringLiteral("Título do relatório");
    case TTipoDeBanda::CabecalhoDaPagina:
        return QStringLiteral("Cabeçalho da página");
    case TTipoDeBanda::CabecalhoDeColuna:
        return QStringLiteral("Cabeçalho de coluna");
    case TTipoDeBanda::CabecalhoDeGrupo:
        return QStringLiteral("Cabeçalho de grupo");
    case TTipoDeBanda::CabecalhoDeDados:
        return QStringLiteral("Cabeçalho de dados");
    case TTipoDeBanda::DadosMestre:
        return QStringLiteral("Dados mestre");
    case TTipoDeBanda::DadosDetalhe:
        return QStringLiteral("Dados detalhe");
    case TTipoDeBanda::RodapeDeDados:
        return QStringLiteral("Rodapé de dados");
    case TTipoDeBanda::RodapeDeGrupo:
        return QStringLiteral("Rodapé de grupo");
    case TTipoDeBanda::RodapeDaPagina:
        return QStringLiteral("Rodapé da página");
    case TTipoDeBanda::Sumario:
        return QStringLiteral("Sumário");
    case TTipoDeBanda::Filha:
        return QStringLiteral("Filha");
    }
    // Reached only by a value outside the cases above. The switch has no default, so a compiler
    // with the usual warnings on can point out a new band type that was not given a label.
    return QString();
}
} // namespace

// The steps depend on one another: MontaAcoes reads the undo stack and the scene's grid state,
// MontaTela places the actions by name and creates the panel, list and labels, and
// AtualizaExpressoes and the connections below need those widgets.
TDesenhistaDeModelos::TDesenhistaDeModelos(TRelatorio& relatorio, QWidget* pai)
    : QDialog(pai), mRelatorio(relatorio) {
    setObjectName(QStringLiteral("DesenhistaDeModelos"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    mDoc = new TDocumentoDoModelo(relatorio.Modelo(), this);
    mCena = new TCenaDoModelo(*mDoc, this);
    mCena->DefinePastaDeDados(relatorio.Opcoes().pastaDeDados);
    MontaAcoes();
    MontaTela();
    AtualizaExpressoes();

    // The scene owns the selection and the panel only follows it. A choice made in the panel also
    // passes through the scene and returns here, so both show the same elements.
    connect(mCena, &TCenaDoModelo::SelecaoAlterada, this, [this] {
        mPainel->MostraElementos(mCena->Selecao());
        AtualizaAcoes();
    });
    connect(mCena, &TCenaDoModelo::PosicaoDoCursor, mPosicao, &QLabel::setText);
    connect(mCena, &TCenaDoModelo::EdicaoPedida, this, [this] {
        // The text of a text object, else its first property that the user types.
        QWidget* editor = mPainel->Editor(QStringLiteral("Texto"));
        // Only when the shown element has no "Texto" editor is "Arquivo" tried; an element with
        // neither leaves the focus where it was.
        if (!editor)
            editor = mPainel->Editor(QStringLiteral("Arquivo"));
        if (!editor)
            return;
        // The editor may be a container with a line edit inside, and then the inner field must get
        // the focus for typing to work. findChild looks only at descendants, so an editor that is
        // itself a line edit takes the else branch.
        if (auto* campo = editor->findChild<QLineEdit*>())
            campo->setFocus();
        else
            editor->setFocus();
        // With the cursor at the end, typing continues the existing text instead of going in front
        // of it.
        if (auto* t = qobject_cast<QPlainTextEdit*>(editor))
            t->moveCursor(QTextCursor::End);
    });
    // Bands and objects have items in the scene, so choosing one selects it there, and an object
    // is also scrolled into view.
    connect(mPainel, &TPainelDePropriedades::ElementoEscolhido, this, [this](TElementoDoModelo* e) {
        if (dynamic_cast<TBandaDoRelatorio*>(e) || dynamic_cast<TObjetoDoRelatorio*>(e)) {
            mCena->Seleciona({e});
            if (auto* o = dynamic_cast<TObjetoDoRelatorio*>(e))
                mVista->ensureVisible(mCena->ItemDoObjeto(o));
        } else {
            // Other elements have no item to select. The selection is cleared first because its
            // change signal refills the panel; calling MostraElementos before it could leave the
            // panel empty instead of showing the chosen element.
            mCena->Seleciona({});
            mPainel->MostraElementos({e});
        }
    });
    connect(mPainel, &TPainelDePropriedades::Mensagem, this, &TDesenhistaDeModelos::Mensagem);
    // The expression goes into the field being edited. When the panel reports that there is none
    // to receive it, the user is told what to click first.
    connect(mExpressoes, &TListaDeExpressoes::ExpressaoEscolhida, this, [this](const QString& e) {
        if (!mPainel->InsereNoTextoEmEdicao(e))
            Mensagem(QStringLiteral(
                "Escolha um objeto de texto, ou clique no campo onde a expressão deve entrar"));
    });
    connect(mDoc->Pilha(), &QUndoStack::cleanChanged, this, &TDesenhistaDeModelos::AtualizaTitulo);
    // A status message stays until the undo stack moves, that is, until the next edit, undo or
    // redo. A message about an edit must therefore be set after the command is pushed, or it is
    // erased at once.
    connect(mDoc->Pilha(), &QUndoStack::indexChanged, this, [this] { mAviso->clear(); });
    // The clipboard also changes from other programs, and Colar depends on its content, so the
    // actions are refreshed on that signal as well as on selection changes.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &TDesenhistaDeModelos::AtualizaAcoes);
    connect(mDoc, &TDocumentoDoModelo::EstruturaAlterada, this, &TDesenhistaDeModelos::AtualizaAcoes);
    // None of the signals connected above has reported the starting state, so title and actions
    // are set once by hand.
    AtualizaTitulo();
    AtualizaAcoes();
    resize(1200, 820);
}

TDesenhistaDeModelos::~TDesenhistaDeModelos() {
    // The scene's items point into the template: they go before the document.
    mVista->setScene(nullptr);
    // Scene and document are both children of the dialog, and the document was created first. Left
    // to the QObject destructor, the document could go while the scene still refers to it, so the
    // scene is deleted here explicitly.
    delete mCena;
    mCena = nullptr;
}

// Creates an action, connects it and registers it in mAcoes under nome, which must be unique
// because a second insert with the same key replaces the first. An empty atalho means no shortcut
// and leaves Qt's default tooltip.
QAction* TDesenhistaDeModelos::CriaAcao(const QString& nome, const QString& texto, const QKeySequence& atalho,
                                        const std::function<void()>& acao) {
    auto* a = new QAction(texto, this);
    a->setObjectName(nome);
    if (!atalho.isEmpty()) {
        a->setShortcut(atalho);
        // The mnemonic mark is removed from a copy of the text: "&Visualizar" with F5 gives the
        // tooltip "Visualizar (F5)", while the menu keeps its underlined letter.
        a->setToolTip(QStringLiteral("%1 (%2)").arg(QString(texto).remove(QLatin1Char('&')),
                                                    atalho.toString(QKeySequence::NativeText)));
    }
    connect(a, &QAction::triggered, this, acao);
    // Adding the action to the dialog itself makes its shortcut work in the whole window, even for
    // an action placed in no menu or toolbar.
    addAction(a);
    mAcoes.insert(nome, a);
    return a;
}

void TDesenhistaDeModelos::MontaAcoes() {
    CriaAcao(QStringLiteral("Salvar"), QStringLiteral("&Salvar"), QKeySequence::Save, [this] { Salva(); });
    CriaAcao(QStringLiteral("SalvarComo"), QStringLiteral("Salvar &como..."), QKeySequence::SaveAs, [this] {
        const QString inicial =
            mDoc->Modelo().Arquivo().isEmpty() ? QStringLiteral("Relatorios") : mDoc->Modelo().Arquivo();
        QString arquivo = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar o modelo como"), inicial,
                                                       QStringLiteral("Modelos de relatório (*.REL *.rel)"));
        if (arquivo.isEmpty())
            return;
        // The extension is added only when missing, ignoring case: "Vendas" becomes "Vendas.REL"
        // and "vendas.rel" stays as typed.
        if (!arquivo.endsWith(QLatin1String(".REL"), Qt::CaseInsensitive))
            arquivo += QStringLiteral(".REL");
        SalvaComo(arquivo);
    });
    CriaAcao(QStringLiteral("Visualizar"), QStringLiteral("&Visualizar"), QKeySequence(Qt::Key_F5),
             [this] { Visualiza(); });
    CriaAcao(QStringLiteral("Fechar"), QStringLiteral("&Fechar"), QKeySequence(), [this] { close(); });

    // The undo stack makes these two actions and keeps their enabled state and text up to date, so
    // AtualizaAcoes leaves them alone. They skip CriaAcao and need their name, shortcut and entry
    // in mAcoes set here.
    QAction* desfazer = mDoc->Pilha()->createUndoAction(this, QStringLiteral("&Desfazer"));
    desfazer->setObjectName(QStringLiteral("Desfazer"));
    desfazer->setShortcut(QKeySequence::Undo);
    addAction(desfazer);
    mAcoes.insert(desfazer->objectName(), desfazer);
    QAction* refazer = mDoc->Pilha()->createRedoAction(this, QStringLiteral("&Refazer"));
    refazer->setObjectName(QStringLiteral("Refazer"));
    refazer->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    addAction(refazer);
    mAcoes.insert(refazer->objectName(), refazer);

    CriaAcao(QStringLiteral("Recortar"), QStringLiteral("Recor&tar"), QKeySequence::Cut,
             [this] { Recorta(); });
    CriaAcao(QStringLiteral("Copiar"), QStringLiteral("&Copiar"), QKeySequence::Copy, [this] { Copia(); });
    CriaAcao(QStringLiteral("Colar"), QStringLiteral("C&olar"), QKeySequence::Paste, [this] { Cola(); });
    CriaAcao(QStringLiteral("Excluir"), QStringLiteral("&Excluir"), QKeySequence::Delete,
             [this] { Exclui(); });

    CriaAcao(QStringLiteral("IncluirTexto"), QStringLiteral("Texto"), QKeySequence(),
             [this] { IncluiObjeto(TTipoDeObjeto::Texto); });
    CriaAcao(QStringLiteral("IncluirNumeroDaPagina"), QStringLiteral("Nº página"), QKeySequence(),
             [this] { IncluiObjeto(TTipoDeObjeto::NumeroDaPagina); });
    CriaAcao(QStringLiteral("IncluirLinha"), QStringLiteral("Linha"), QKeySequence(),
             [this] { IncluiObjeto(TTipoDeObjeto::Linha); });
    CriaAcao(QStringLiteral("IncluirRetangulo"), QStringLiteral("Retângulo"), QKeySequence(),
             [this] { IncluiObjeto(TTipoDeObjeto::Retangulo); });
    CriaAcao(QStringLiteral("IncluirFigura"), QStringLiteral("Figura"), QKeySequence(),
             [this] { IncluiObjeto(TTipoDeObjeto::Figura); });
    mMenuDeBandas = new QMenu(QStringLiteral("Incluir &banda"), this);
    // One action per band type, with t captured by value so that each action keeps its own type
    // after the loop moves on. The menu built here is shared by the Inserir menu and the Banda
    // button.
    for (TTipoDeBanda t : TBandaDoRelatorio::Tipos()) {
        QAction* a = CriaAcao(QStringLiteral("IncluirBanda") + TBandaDoRelatorio::NomeDoTipo(t),
                              NomeDaBandaNaTela(t), QKeySequence(), [this, t] { IncluiBanda(t); });
        mMenuDeBandas->addAction(a);
    }
    CriaAcao(QStringLiteral("SubirBanda"), QStringLiteral("Subir banda"), QKeySequence(),
             [this] { MoveBandaAtual(-1); });
    CriaAcao(QStringLiteral("DescerBanda"), QStringLiteral("Descer banda"), QKeySequence(),
             [this] { MoveBandaAtual(+1); });

    const QList<std::tuple<const char*, const char*, TAlinhamentoDeObjetos>> alinhamentos{
        {"AlinharEsquerda", "Alinhar à esquerda", TAlinhamentoDeObjetos::Esquerda},
        {"AlinharDireita", "Alinhar à direita", TAlinhamentoDeObjetos::Direita},
        {"AlinharTopo", "Alinhar pelo topo", TAlinhamentoDeObjetos::Topo},
        {"AlinharBase", "Alinhar pela base", TAlinhamentoDeObjetos::Base},
        {"AlinharCentroHorizontal", "Centralizar na horizontal", TAlinhamentoDeObjetos::CentroHorizontal},
        {"AlinharCentroVertical", "Centralizar na vertical", TAlinhamentoDeObjetos::CentroVertical},
    };
    for (const auto& [nome, texto, al] : alinhamentos)
        CriaAcao(QString::fromLatin1(nome), QString::fromUtf8(texto), QKeySequence(),
                 [this, al] { Alinha(al); });

    // The lambda finds the action through mAcoes because the variable grade is still being
    // initialised when the lambda is created. Qt flips the check mark before emitting triggered,
    // so isChecked already gives the new state.
    QAction* grade =
        CriaAcao(QStringLiteral("AjustarAGrade"), QStringLiteral("Grade"), QKeySequence(), [this] {
            mCena->DefineAjustaAGrade(mAcoes.value(QStringLiteral("AjustarAGrade"))->isChecked());
            mCena->update();
        });
    grade->setCheckable(true);
    // setChecked emits toggled but not triggered, so copying the scene's state to the button does
    // not run the lambda above.
    grade->setChecked(mCena->AjustaAGrade());
    grade->setToolTip(QStringLiteral("Ajusta à grade as posições arrastadas com o mouse"));

    // The two factors are inverses (1.25 x 0.8 = 1), so one step in and one step out bring 100%
    // back to 100%. mVista does not exist yet at this point; it is read only when the action runs.
    CriaAcao(QStringLiteral("AmpliarZoom"), QStringLiteral("Ampliar"), QKeySequence::ZoomIn,
             [this] { mVista->DefineZoom(mVista->Zoom() * 1.25); });
    CriaAcao(QStringLiteral("ReduzirZoom"), QStringLiteral("Reduzir"), QKeySequence::ZoomOut,
             [this] { mVista->DefineZoom(mVista->Zoom() * 0.8); });
}

// Builds menus, toolbars, the splitter and the status bar from the actions already registered by
// MontaAcoes. The names in the lists below must match those given there.
void TDesenhistaDeModelos::MontaTela() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* menus = new QMenuBar(this);
    QMenu* arquivo = menus->addMenu(QStringLiteral("&Arquivo"));
    for (const char* n : {"Salvar", "SalvarComo", "Visualizar"})
        arquivo->addAction(Acao(QString::fromLatin1(n)));
    arquivo->addSeparator();
    arquivo->addAction(Acao(QStringLiteral("Fechar")));
    QMenu* editar = menus->addMenu(QStringLiteral("&Editar"));
    // An empty string in these lists stands for a separator; the toolbar below uses the same
    // convention.
    for (const char* n : {"Desfazer", "Refazer", "", "Recortar", "Copiar", "Colar", "Excluir"}) {
        if (!*n)
            editar->addSeparator();
        else
            editar->addAction(Acao(QString::fromLatin1(n)));
    }
    QMenu* inserir = menus->addMenu(QStringLiteral("&Inserir"));
    for (const char* n :
         {"IncluirTexto", "IncluirNumeroDaPagina", "IncluirLinha", "IncluirRetangulo", "IncluirFigura"})
        inserir->addAction(Acao(QString::fromLatin1(n)));
    inserir->addSeparator();
    inserir->addMenu(mMenuDeBandas);
    inserir->addAction(Acao(QStringLiteral("SubirBanda")));
    inserir->addAction(Acao(QStringLiteral("DescerBanda")));
    QMenu* organizar = menus->addMenu(QStringLiteral("&Organizar"));
    for (const char* n : {"AlinharEsquerda", "AlinharDireita", "AlinharTopo", "AlinharBase",
                          "AlinharCentroHorizontal", "AlinharCentroVertical"})
        organizar->addAction(Acao(QString::fromLatin1(n)));
    organizar->addSeparator();
    organizar->addAction(Acao(QStringLiteral("AjustarAGrade")));
    organizar->addAction(Acao(QStringLiteral("AmpliarZoom")));
    organizar->addAction(Acao(QStringLiteral("ReduzirZoom")));
    layout->setMenuBar(menus);

    auto* barra = new QToolBar(this);
    barra->setToolButtonStyle(Qt::ToolButtonTextOnly);
    barra->setIconSize(QSize(16, 16));
    for (const char* n :
         {"Salvar", "Visualizar", "", "Desfazer", "Refazer", "", "Recortar", "Copiar", "Colar", "Excluir", "",
          "IncluirTexto", "IncluirNumeroDaPagina", "IncluirLinha", "IncluirRetangulo", "IncluirFigura"}) {
        if (!*n)
            barra->addSeparator();
        else
            barra->addAction(Acao(QString::fromLatin1(n)));
    }
    auto* bandas = new QToolButton(barra);
    bandas->setText(QStringLiteral("Banda"));
    bandas->setToolTip(QStringLiteral("Incluir uma banda depois da banda atual"));
    bandas->setMenu(mMenuDeBandas);
    bandas->setPopupMode(QToolButton::InstantPopup);
    barra->addWidget(bandas);
    barra->addAction(Acao(QStringLiteral("SubirBanda")));
    barra->addAction(Acao(QStringLiteral("DescerBanda")));
    layout->addWidget(barra);

    auto* barra2 = new QToolBar(this);
    barra2->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (const char* n : {"AlinharEsquerda", "AlinharDireita", "AlinharTopo", "AlinharBase",
                          "AlinharCentroHorizontal", "AlinharCentroVertical"})
        barra2->addAction(Acao(QString::fromLatin1(n)));
    barra2->addSeparator();
    barra2->addAction(Acao(QStringLiteral("AjustarAGrade")));
    mPassoDaGrade = new QComboBox(barra2);
    mPassoDaGrade->setToolTip(QStringLiteral("Passo da grade (mm)"));
    for (const char* p : {"0,5 mm", "1 mm", "2 mm", "2,5 mm", "5 mm"})
        mPassoDaGrade->addItem(QString::fromUtf8(p));
    // Index 1 is 1 mm, the step the scene starts with. It is set before the connection below, so
    // building the combo does not call the scene.
    mPassoDaGrade->setCurrentIndex(1);
    connect(mPassoDaGrade, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Runs parallel to the combo's texts, by position: index 3 is "2,5 mm" and gives 2.5. A
        // step added to one list must be added at the same place in the other, and the bound 5
        // below raised.
        static const double passos[] = {0.5, 1.0, 2.0, 2.5, 5.0};
        if (i >= 0 && i < 5)
            mCena->DefinePassoDaGrade(passos[i]);
    });
    barra2->addWidget(mPassoDaGrade);
    barra2->addSeparator();
    mZoom = new QComboBox(barra2);
    mZoom->setToolTip(QStringLiteral("Zoom"));
    // The factor travels as item data: 75 is shown as "75%" and stored as 0.75. The page width
    // entry stores 0.0, which the handler below reads as a request to fit the width.
    for (int z : {50, 75, 100, 125, 150, 200, 300, 400})
        mZoom->addItem(QStringLiteral("%1%").arg(z), z / 100.0);
    mZoom->addItem(QStringLiteral("Largura da página"), 0.0);
    mZoom->setEditable(true);
    // A typed percentage is applied but does not become a new entry in the list.
    mZoom->setInsertPolicy(QComboBox::NoInsert);
    // activated comes only from a choice by the user, so code that changes the combo does not set
    // the zoom again.
    connect(mZoom, &QComboBox::activated, this, [this](int i) {
        const double z = mZoom->itemData(i).toDouble();
        if (z > 0)
            mVista->DefineZoom(z);
        else
            AjustaZoomALargura();
    });
    connect(mZoom->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // A typed percentage ("80", "80%").
        bool ok = false;
        // "80%" and "80" both give 80 and then a factor of 0.8. Text that is not a number, such as
        // the page width entry, leaves ok false and the zoom unchanged.
        const double z = mZoom->currentText().remove(QLatin1Char('%')).trimmed().toDouble(&ok);
        if (ok && z > 0)
            mVista->DefineZoom(z / 100.0);
    });
    barra2->addWidget(mZoom);
    barra2->addAction(Acao(QStringLiteral("AmpliarZoom")));
    barra2->addAction(Acao(QStringLiteral("ReduzirZoom")));
    layout->addWidget(barra2);

    auto* divisor = new QSplitter(Qt::Horizontal, this);
    mVista = new TVistaDoModelo(mCena, divisor);
    // Shows the zoom the view really has, whether it came from the combo, the buttons or the width
    // fit. The combo's signals are blocked while its text is replaced.
    connect(mVista, &TVistaDoModelo::ZoomAlterado, this, [this](double z) {
        const QSignalBlocker bloqueio(mZoom);
        // Rounding matters because the product can fall just below the whole number: 1.15 * 100 is
        // 114.99999999999999 in a double, and plain truncation would show 114%.
        mZoom->setEditText(QStringLiteral("%1%").arg(int(std::round(z * 100))));
    });
    auto* lateral = new QSplitter(Qt::Vertical, divisor);
    mPainel = new TPainelDePropriedades(*mDoc, lateral);
    mExpressoes = new TListaDeExpressoes(lateral);
    lateral->setStretchFactor(0, 3);
    lateral->setStretchFactor(1, 2);
    divisor->addWidget(mVista);
    divisor->addWidget(lateral);
    // When the window grows, the extra width goes to the drawing; the side column keeps its size.
    divisor->setStretchFactor(0, 1);
    divisor->setStretchFactor(1, 0);
    divisor->setSizes({820, 380});
    layout->addWidget(divisor, 1);

    auto* status = new QStatusBar(this);
    status->setSizeGripEnabled(true);
    mAviso = new QLabel(status);
    mPosicao = new QLabel(status);
    status->addWidget(mAviso, 1);
    status->addPermanentWidget(mPosicao);
    // A dot-matrix template is always on its character grid.
    Acao(QStringLiteral("AjustarAGrade"))->setEnabled(!mDoc->Matricial());
    mPassoDaGrade->setEnabled(!mDoc->Matricial());
    if (mDoc->Matricial())
        status->addPermanentWidget(new QLabel(QStringLiteral("Modelo matricial: %1 colunas x %2 linhas")
                                                  .arg(mDoc->Modelo().Pagina().Colunas())
                                                  .arg(mDoc->Modelo().Pagina().Linhas()),
                                              status));
    layout->addWidget(status);
    mVista->setFocus();
}

// Fills the expression list with the report's data sets and their fields, variables and functions,
// and gives the panel the data set names. Names are sorted so that they appear in a steady order.
// It runs once, from the constructor, so it shows what the report held when the designer opened.
void TDesenhistaDeModelos::AtualizaExpressoes() {
    QList<std::pair<QString, QStringList>> conjuntos;
    QStringList nomes = mRelatorio.NomesDosConjuntos();
    std::sort(nomes.begin(), nomes.end());
    for (const QString& n : nomes)
        if (auto c = mRelatorio.Conjunto(n))
            conjuntos.append({n, c->Campos()});
    QStringList variaveis = mRelatorio.Variaveis().keys();
    std::sort(variaveis.begin(), variaveis.end());
    mExpressoes->Define(conjuntos, variaveis, FuncoesDoRelatorio());
    mPainel->DefineConjuntos(nomes);
}

// Depends on both the file name and the clean state, so it runs on cleanChanged and again after a
// save, when the name may change while the stack was already clean.
void TDesenhistaDeModelos::AtualizaTitulo() {
    const QString arquivo = mDoc->Modelo().Arquivo();
    QString titulo =
        QStringLiteral("Desenho do modelo - %1")
            .arg(arquivo.isEmpty() ? QStringLiteral("(sem nome)") : QFileInfo(arquivo).fileName());
    if (Alterado())
        titulo += QStringLiteral(" *");
    setWindowTitle(titulo);
}

// Recomputes the enabled state from the selection, the clipboard and the number of bands. It keeps
// no state of its own and may be called at any time after MontaTela.
void TDesenhistaDeModelos::AtualizaAcoes() {
    const bool objetos = !mCena->ObjetosSelecionados().isEmpty();
    const bool algo = !mCena->Selecao().isEmpty();
    Acao(QStringLiteral("Copiar"))->setEnabled(algo);
    Acao(QStringLiteral("Recortar"))->setEnabled(algo);
    Acao(QStringLiteral("Excluir"))->setEnabled(algo);
    const QMimeData* dados = QApplication::clipboard()->mimeData();
    // Besides the two private formats, plain text holding a "<Relatorio" element is accepted, so
    // template XML copied as text can be pasted. Cola takes the same three sources.
    Acao(QStringLiteral("Colar"))
        ->setEnabled(dados && (dados->hasFormat(TDocumentoDoModelo::TipoObjetos) ||
                               dados->hasFormat(TDocumentoDoModelo::TipoBandas) ||
                               dados->text().contains(QLatin1String("<Relatorio"))));
    // Aligning needs at least two objects, since they are placed relative to one another.
    const bool varios = mCena->ObjetosSelecionados().size() > 1;
    for (const char* n : {"AlinharEsquerda", "AlinharDireita", "AlinharTopo", "AlinharBase",
                          "AlinharCentroHorizontal", "AlinharCentroVertical"})
        Acao(QString::fromLatin1(n))->setEnabled(varios);
    // No selection is needed to insert an object, because BandaAtual falls back to the first band;
    // the template just has to have one.
    const bool temBanda = mDoc->Modelo().QuantidadeDeBandas() > 0;
    for (const char* n :
         {"IncluirTexto", "IncluirNumeroDaPagina", "IncluirLinha", "IncluirRetangulo", "IncluirFigura"})
        Acao(QString::fromLatin1(n))->setEnabled(temBanda);
    const bool umaBanda = mCena->BandasSelecionadas().size() == 1;
    Acao(QStringLiteral("SubirBanda"))->setEnabled(umaBanda);
    Acao(QStringLiteral("DescerBanda"))->setEnabled(umaBanda);
    Q_UNUSED(objetos);
}

void TDesenhistaDeModelos::Mensagem(const QString& texto) {
    mAviso->setText(texto);
}

// The undo stack is the only record of unsaved changes: undoing back to the last saved point makes
// the template count as unchanged again.
bool TDesenhistaDeModelos::Alterado() const {
    return !mDoc->Pilha()->isClean();
}

// ---------------------------------------------------------------------------------------
bool TDesenhistaDeModelos::Salva() {
    // A template without a file goes through the Save As action, which runs its dialog before
    // trigger returns. For a changed template, cancelling or a failed write leaves the stack
    // dirty, so the result is false and closeEvent keeps the window open.
    if (mDoc->Modelo().Arquivo().isEmpty()) {
        Acao(QStringLiteral("SalvarComo"))->trigger();
        return !Alterado();
    }
    return SalvaComo(mDoc->Modelo().Arquivo());
}

bool TDesenhistaDeModelos::SalvaComo(const QString& arquivo) {
    // Taken before writing because the document's answer may be different after the save.
    const bool matricialAntes = mDoc->Matricial();
    QString erro;
    if (!mDoc->Modelo().Salva(arquivo, &erro)) {
        MostraMensagem(erro);
        return false;
    }
    // Marked clean only after a successful write. A failure returns above with the changes still
    // counted as unsaved.
    mDoc->Pilha()->setClean();
    // A new name may turn the template into a dot-matrix one or back.
    if (mDoc->Matricial() != matricialAntes) {
        mCena->Reconstroi();
        mPainel->MostraElementos(mCena->Selecao());
        mVista->viewport()->update();
    }
    AtualizaTitulo();
    Mensagem(QStringLiteral("Modelo gravado em %1").arg(arquivo));
    return true;
}

// Old problems are cleared first, so that those reported afterwards come from this preview.
// AoVisualizar, when set, replaces the built-in viewer.
void TDesenhistaDeModelos::Visualiza() {
    mRelatorio.LimpaProblemas();
    if (AoVisualizar)
        AoVisualizar(mRelatorio, this);
    else
        VisualizaRelatorio(mRelatorio, this);
    const QStringList problemas = mRelatorio.TextosDosProblemas();
    if (!problemas.isEmpty()) {
        // A single problem is shown whole. With three, the status bar reads "3 problemas; o
        // primeiro: ..." and the tooltip lists them one per line.
        Mensagem(problemas.size() == 1 ? problemas.first()
                                       : QStringLiteral("%1 problemas; o primeiro: %2")
                                             .arg(problemas.size())
                                             .arg(problemas.first()));
        mAviso->setToolTip(problemas.join(QLatin1Char('\n')));
    }
}

// Objects come first: bands are copied only when no object is selected. With nothing selected the
// clipboard keeps its content.
void TDesenhistaDeModelos::Copia() {
    QByteArray xml;
    QString tipo;
    const QList<TObjetoDoRelatorio*> objetos = mCena->ObjetosSelecionados();
    if (!objetos.isEmpty()) {
        xml = mDoc->FragmentoDeObjetos(objetos);
        tipo = TDocumentoDoModelo::TipoObjetos;
    } else if (!mCena->BandasSelecionadas().isEmpty()) {
        xml = mDoc->FragmentoDeBandas(mCena->BandasSelecionadas());
        tipo = TDocumentoDoModelo::TipoBandas;
    } else {
        return;
    }
    auto* dados = new QMimeData;
    dados->setData(tipo, xml);
    // The same XML goes in as text too, so it can be pasted into a text editor. The clipboard
    // takes ownership of dados, which must not be deleted here.
    dados->setText(QString::fromUtf8(xml));
    QApplication::clipboard()->setMimeData(dados);
    AtualizaAcoes();
}

void TDesenhistaDeModelos::Recorta() {
    Copia();
    Exclui();
}

// The private formats are tried before plain text because Copia writes both, and only the format
// tells bands from objects. destino is null when the template has no band.
void TDesenhistaDeModelos::Cola() {
    const QMimeData* dados = QApplication::clipboard()->mimeData();
    if (!dados)
        return;
    TBandaDoRelatorio* destino = mCena->BandaAtual();
    QString erro;
    QList<TElementoDoModelo*> novos;
    if (dados->hasFormat(TDocumentoDoModelo::TipoBandas))
        novos = mDoc->Cola(dados->data(TDocumentoDoModelo::TipoBandas), destino, true, &erro);
    else if (dados->hasFormat(TDocumentoDoModelo::TipoObjetos))
        novos = mDoc->Cola(dados->data(TDocumentoDoModelo::TipoObjetos), destino, false, &erro);
    else
        novos = mDoc->Cola(dados->text().toUtf8(), destino, false, &erro);
    // An error is shown only when nothing was pasted.
    if (novos.isEmpty() && !erro.isEmpty())
        Mensagem(erro);
}

void TDesenhistaDeModelos::Exclui() {
    mDoc->Exclui(mCena->Selecao());
}

void TDesenhistaDeModelos::IncluiObjeto(TTipoDeObjeto tipo) {
    TBandaDoRelatorio* banda = mCena->BandaAtual();
    if (!banda) {
        Mensagem(QStringLiteral("Inclua uma banda antes de incluir objetos"));
        return;
    }
    mDoc->AdicionaObjeto(banda, tipo, mCena->PontoDeInsercao());
    // A click on a toolbar or menu can take the focus away; it returns to the drawing so that the
    // keyboard acts there.
    mVista->setFocus();
}

void TDesenhistaDeModelos::IncluiBanda(TTipoDeBanda tipo) {
    TBandaDoRelatorio* atual = mCena->BandaAtual();
    // The new band goes right after the current one only if something is selected, since
    // BandaAtual also answers with the last clicked or the first band. With five bands and the one
    // at index 2 selected, the position is 3; with no selection it is 5, the end.
    const int posicao = atual && !mCena->Selecao().isEmpty() ? mDoc->Modelo().IndiceDaBanda(atual) + 1
                                                             : mDoc->Modelo().QuantidadeDeBandas();
    mDoc->AdicionaBanda(tipo, posicao);
    AtualizaAcoes();
}

// sentido is -1 for up and +1 for down: the band at index 2 goes to 1 or 3. It needs exactly one
// selected band, the same condition that enables the two actions.
void TDesenhistaDeModelos::MoveBandaAtual(int sentido) {
    const QList<TBandaDoRelatorio*> bandas = mCena->BandasSelecionadas();
    if (bandas.size() != 1)
        return;
    mDoc->MoveBanda(bandas.first(), mDoc->Modelo().IndiceDaBanda(bandas.first()) + sentido);
}

void TDesenhistaDeModelos::Alinha(TAlinhamentoDeObjetos alinhamento) {
    mDoc->Alinha(mCena->ObjetosSelecionados(), alinhamento);
}

// Zoom 1 draws at the screen's logical resolution, dpi / 25.4 pixels per millimetre. A 210 mm page
// plus 10 mm of slack at 96 dpi takes about 831 pixels; a viewport of 820 leaves 812, so the zoom
// is about 0.98. It is capped at 2, and a viewport too narrow to be useful leaves the zoom as it
// is.
void TDesenhistaDeModelos::AjustaZoomALargura() {
    const double largura = mCena->AreaDaPagina().width() + 10;
    const int dpi = mVista->logicalDpiX() > 0 ? mVista->logicalDpiX() : 96;
    const double disponivel = mVista->viewport()->width() - 8;
    if (largura > 0 && disponivel > 50)
        mVista->DefineZoom(std::min(2.0, disponivel / (largura * dpi / 25.4)));
}

// ---------------------------------------------------------------------------------------
void TDesenhistaDeModelos::closeEvent(QCloseEvent* evento) {
    // The order of the conditions is the logic: the question appears only for a changed template,
    // and saving is tried only on the answer "S". The window stays open only if that save fails or
    // is cancelled; another answer closes it without writing.
    if (Alterado() &&
        Pergunta(QStringLiteral("O modelo foi alterado. Deseja gravar as alterações?"),
                 QStringLiteral("S")) == QLatin1String("S") &&
        !Salva()) {
        evento->ignore();
        return;
    }
    QDialog::closeEvent(evento);
}

void TDesenhistaDeModelos::keyPressEvent(QKeyEvent* evento) {
    // Esc closes through closeEvent, which asks about unsaved changes.
    if (evento->key() == Qt::Key_Escape) {
        // QDialog's own handling of Esc is reject(), which sends no close event and would skip the
        // question.
        close();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void TDesenhistaDeModelos::showEvent(QShowEvent* evento) {
    QDialog::showEvent(evento);
    // The width fit waits for the first show because the viewport has no real width before the
    // layout has run. Later shows, such as after restoring a minimised window, keep the zoom and
    // position the user chose.
    if (!mJaMostrado) {
        mJaMostrado = true;
        AjustaZoomALargura();
        // Scrolls to the top left corner after the zoom is set, since changing the zoom changes
        // the scroll ranges.
        mVista->horizontalScrollBar()->setValue(mVista->horizontalScrollBar()->minimum());
        mVista->verticalScrollBar()->setValue(mVista->verticalScrollBar()->minimum());
    }
}

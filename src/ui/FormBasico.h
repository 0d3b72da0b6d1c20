#pragma once
// Base of most screens of the program: a child window of the main window's document
// area (put in a QMdiSubWindow by TMenuPrincipal::AbreTela), without border icons and
// maximized, in the font "Segoe UI" at the user's TamanhoDaFonte (read when the screen
// is created, so a new size applies to screens opened afterwards).
//
// Behaviour shared by every screen:
//  - Enter moves to the next field (a push button under the focus is clicked instead;
//    multi-line text boxes and other controls that use Enter keep it);
//  - Esc closes the screen when DefineFechaComEsc(true) was called;
//  - Alt+letter presses the screen's button with that mnemonic even when the main
//    window's menu uses the same letter ("&Cancela" and "&Caixa e Bancos");
//  - the screen frees itself when closed, together with its frame in the document area;
//    a register row with unsaved changes is offered for writing first (PodeFechar);
//  - on activation the frame is maximized again.
//
// A screen derived from it:
//
//     class TMinhaTela : public TFormBasico {
//     public:
//         explicit TMinhaTela(QWidget* parent = nullptr) : TFormBasico(parent) {
//             DefineCabecalho(QStringLiteral("Título"), QStringLiteral("Explicação da tela."));
//             auto* layout = new QVBoxLayout(Corpo()); // the controls go in Corpo()
//             ...
//         }
//     protected:
//         void FormShow() override {  // once, when first shown
//             if (!AbreTabelas()) {
//                 MostraMensagem(QStringLiteral("Nao Consegui Abrir os Arquivos"));
//                 Fecha();            // closes once the show has finished
//             }
//         }
//     };
//
// and is registered with the main window's screen registry (a factory returning
// `new TMinhaTela`).

#include <QWidget>

class QVBoxLayout;
class TmBarraVerdeSup;
class TmBotaoFechar;

class TFormBasico : public QWidget {
    Q_OBJECT

public:
    static inline const QString FamiliaDaFonte = QStringLiteral("Segoe UI");

    explicit TFormBasico(QWidget* parent = nullptr);

    // Gives the screen its header bar (title and text, option "10") with the close
    // button at its right end, connected to Fecha. The title is also the window's
    // title. Calling it again changes the texts.
    void DefineCabecalho(const QString& titulo, const QString& texto = QString());

    // The area below the header bar for the screen's own controls; it has no layout.
    QWidget* Corpo() const { return mCorpo; }

    // Esc closes the screen (off until called).
    void DefineFechaComEsc(bool fecha) { mFechaComEsc = fecha; }
    bool FechaComEsc() const { return mFechaComEsc; }

    // The frame in the document area is maximized (the start value). A screen that
    // keeps its own size calls DefineMaximizada(false) in its constructor.
    void DefineMaximizada(bool maximizada) { mMaximizada = maximizada; }
    bool Maximizada() const { return mMaximizada; }

    // Closes the screen and its frame. Called while the screen is being shown (from
    // FormShow), the close happens as soon as the show has finished.
    void Fecha();

    // Font size the screen was created with.
    int TamanhoDaFonte() const { return font().pointSize(); }

    // Header bar and close button; nullptr until DefineCabecalho.
    TmBarraVerdeSup* mBarraVerdeSup = nullptr;
    TmBotaoFechar* mBotaoFechar = nullptr;

protected:
    // Asked before the screen closes; false keeps it open. By default every register
    // panel of the screen may ask to write a row with unsaved changes.
    virtual bool PodeFechar();

    // Runs once, the first time the screen is shown: the place to open tables and
    // fill the controls.
    virtual void FormShow() {}

    bool event(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void PreparaMoldura();

    QVBoxLayout* mColuna = nullptr;
    QWidget* mCorpo = nullptr;
    bool mFechaComEsc = false;
    bool mMaximizada = true;
    bool mJaMostrada = false;
    bool mMostrando = false;
};

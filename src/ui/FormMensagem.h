#pragma once
// The program's message window: caption "Aviso", the text in a read-only box with a
// vertical scroll bar and one button "&Ok". Always on top and centred on the screen;
// 250 pixels wide (less on a narrow screen), its height following the number of lines.

#include <QDialog>

class QPushButton;
class QTextEdit;
class QToolButton;

class TFormMensagem : public QDialog {
    Q_OBJECT

public:
    static constexpr int Largura = 250;
    static constexpr int AlturaBase = 80; // text box margins and the button row
    static constexpr int AlturaPorLinha = 10;
    static constexpr int TamanhoDaFonteDeUmaLinha = 12;

    explicit TFormMensagem(const QString& texto, QWidget* parent = nullptr);

    // Beeps and shows the text modally until the user closes the window.
    static void Mostra(const QString& texto);

    // Window size for a text of `linhas` lines on a screen of the given size: width 250
    // (at most the screen width - 20); height 80 + 10 per line (at least one line),
    // capped at the screen height - 60, plus 20.
    static QSize TamanhoPara(int linhas, const QSize& tela);

    // Lines the text takes in the box at the dialogs' font size (at least 1).
    int Linhas() const { return mLinhas; }

    QTextEdit* mTexto = nullptr;
    QPushButton* mBotaoOk = nullptr;
    QToolButton* mBotaoCalculadora = nullptr; // hidden while there is no calculator

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    int mLinhas = 1;
};

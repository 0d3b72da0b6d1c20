#pragma once
// The program's yes/no window: caption "Atencão", the question and the buttons "&Sim"
// and "&Nao". The default answer's button has the focus, and closing the window
// without pressing a button answers the default. Left and right arrows move between
// the buttons; up and down do nothing. Font size: the dialogs' (user's) font size.

#include <QDialog>

class QLabel;
class QPushButton;

class TFormPergunta : public QDialog {
    Q_OBJECT

public:
    static constexpr int LarguraDoBotao = 75;
    // Narrowest window in which "&Sim", placed by its rule, still starts 8 pixels inside
    // the window: the width rule alone gives 180 for a short text, which would put the
    // button at -35.
    static constexpr int LarguraMinima = 2 * (LarguraDoBotao + 50 + 8);

    // `padrao` "S" makes "S" the default; anything else makes it "N". Centred on
    // `principal` when given, otherwise on the screen.
    TFormPergunta(const QString& texto, const QString& padrao, QWidget* principal = nullptr);

    // Asks modally, centred on the active window; returns "S" or "N".
    static QString Pergunta(const QString& texto, const QString& padrao);

    // Window width for a text box `larguraDoTexto` pixels wide: that + 70 when it is at
    // least 180, else 350; 200 more when the first line of `texto` has more than 50
    // characters. The window itself is never narrower than LarguraMinima nor wider than
    // the screen - 20 (the text then wraps).
    static int LarguraPara(int larguraDoTexto, const QString& texto);
    // Left edges of the buttons in a window `largura` wide.
    static int PosicaoDoSim(int largura, int larguraDoNao) { return largura / 2 - larguraDoNao - 50; }
    static int PosicaoDoNao(int largura, int larguraDoNao) { return largura / 2 - larguraDoNao + 75; }

    // "S" or "N": the button pressed, or the default while none was.
    QString Resposta() const { return mResposta; }
    QString Padrao() const { return mPadrao; }

    QLabel* mTexto = nullptr;
    QPushButton* mBotaoSim = nullptr;
    QPushButton* mBotaoNao = nullptr;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QPushButton* BotaoPadrao() const;

    QString mPadrao;
    QString mResposta;
};

#pragma once
// The login window: full screen over the main window, it asks who is working (name,
// password and working date) with the clock and the day, over a wallpaper the user
// may drop on it. The rules (attempt counters, session values) are TLogin's; this
// window only reads its fields, calls them and shows where to go next.

#include "system/Usuarios.h"
#include "ui/PapelDeParede.h"

#include <QDateTime>
#include <QDialog>
#include <QPixmap>

#include <functional>

class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;

class TEscolhaDoUsuario : public QDialog {
    Q_OBJECT

public:
    static constexpr int LarguraMinima = 1024;
    static constexpr int AlturaMinima = 600;
    static constexpr int IntervaloDoRelogio = 60 * 1000;
    // Field layout: the name field's top is this far above the middle of the window,
    // the following fields come this far apart, each label this far left of its field.
    static constexpr int AcimaDoMeio = 70;
    static constexpr int EntreCampos = 30;
    static constexpr int RotuloAEsquerda = 87;
    static constexpr int LarguraDosCampos = 200;

    // Clock of the time and day labels (tests fix it).
    static inline std::function<QDateTime()> Agora = [] { return QDateTime::currentDateTime(); };

    explicit TEscolhaDoUsuario(QWidget* parent = nullptr);
    ~TEscolhaDoUsuario() override;

    // Shows the window modally, full screen over `pai`; true when a user logged in.
    static bool Executa(QWidget* pai);

    // The clock labels' texts at `momento`: "hh:mm" and "dddd, d 'de' MMMM" in Portuguese.
    static QString TextoDaHora(const QDateTime& momento);
    static QString TextoDoDia(const QDateTime& momento);

    TLogin& Login() { return mLogin; }
    // Wallpaper shown now (null when none) and how it is fitted.
    const QPixmap& PapelDeParede() const { return mPapel; }
    const TAjusteDoPapel& AjusteDoPapel() const { return mAjuste; }
    QString NomeArquivoPapelParede() const { return mNomeArquivoPapelParede; }
    // Drops `arquivos` as the wallpaper (what dropping files on the window does).
    void SoltaArquivos(const QStringList& arquivos);

    QFrame* mPainelIdentificacao = nullptr;
    QLabel* mLogo = nullptr;
    QLabel* mTituloLogin = nullptr;
    QLabel* mTitulo = nullptr;
    QLabel* mSubtitulo = nullptr;
    QLabel* mRotuloNome = nullptr;
    QLabel* mRotuloSenha = nullptr;
    QLabel* mRotuloData = nullptr;
    QLineEdit* mNome = nullptr;
    QLineEdit* mSenha = nullptr;
    QDateEdit* mDataAtual = nullptr;
    QPushButton* mBotaoOk = nullptr;
    QToolButton* mSair = nullptr;
    QToolButton* mCalculadora = nullptr;
    QLabel* mHora = nullptr;
    QLabel* mHoraSombra = nullptr;
    QLabel* mDia = nullptr;
    QMenu* mMenuDireito = nullptr;
    QAction* mPapelOriginal = nullptr;
    QAction* mMenuCalculadora = nullptr;
    QTimer* mRelogio = nullptr;

public slots:
    void mBotaoOkClick();
    void mSairClick();
    void mCalculadoraClick();
    void mPapelOriginalClick();
    void AtualizaRelogio();

protected:
    void showEvent(QShowEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

public:
    // Every way out (Ok, "&Sair", Esc, the close box) ends here once.
    void done(int resultado) override;

private:
    void FormShow();
    void PosicionaCampos();
    void CarregaPapelDeParede(TMomentoDoAjuste momento);

    TLogin mLogin;
    QString mNomeArquivoPapelParede;
    QPixmap mPapel;
    TAjusteDoPapel mAjuste;
    bool mMostrada = false;
    bool mFechada = false;
};

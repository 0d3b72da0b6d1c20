#pragma once
// The home screen: the desktop behind every other screen, with the wallpaper, a
// running clock, the month calendar, a note pad and the chosen company's name.
//
// It is created once (Mostra, called by the first company choice) and lives until
// the program ends: a child of the main window's document area placed under every
// screen, so it always stays behind them and FechaTodosForms never closes it. The
// note pad and the wallpaper file name are read from KWL.INI (section "KWL", in the
// data directory) when it is created and written back when it is destroyed.
//
// A right click opens the main window's quick-access menu; F10 opens the calculator;
// dropping one picture file makes it the wallpaper.

#include "ui/FormBasico.h"
#include "ui/PapelDeParede.h"

#include <QImage>

class QCalendarWidget;
class QFrame;
class QLabel;
class QPlainTextEdit;
class QTimer;
class TMenuPrincipal;
class TImagemDeFundo;

class TFormPrincipal2 : public TFormBasico {
    Q_OBJECT

public:
    static inline const QString NomeDoComponente = QStringLiteral("FormPrincipal2");
    static inline const QString DicaDaAtualizacao = QStringLiteral("Verifica se há novas Atualizações");

    // `diretorio`: folder of KWL.INI (empty: the user's settings folder).
    explicit TFormPrincipal2(const QString& diretorio, QWidget* parent = nullptr);
    ~TFormPrincipal2() override;

    // The home screen of `janela`: created under every screen of its document area and
    // shown on the first call (KWL.INI in the data directory), the same one afterwards.
    static TFormPrincipal2* Mostra(TMenuPrincipal* janela);
    // The home screen, nullptr until created.
    static TFormPrincipal2* Instancia();

    // Refreshes the company labels: the name (cut and proper-cased, see
    // NomeDaEmpresaNaTela) with its shadow, and the CPF or CNPJ. Called by the company
    // choice with the company object's Nome and CpfCnpj.
    void MostraEmpresaNaTela(const QString& nome, const QString& cpfCnpj);

    // Wallpaper menu of the quick-access menu.
    void PapelDeParedeOriginal();                      // no mode, no picture, "(Nenhuma Imagem)"
    void DefineModoDoPapelDeParede(TModoDoPapel modo); // Repetir / Esticar, then fits again
    void PapelDeParedeArraste();                       // "(Nenhuma Imagem)", the mode stays

    // Files dropped on the screen: one readable picture becomes the wallpaper (its full
    // path is stored); otherwise the message is shown and nothing changes.
    void SoltaArquivos(const QStringList& arquivos);

    // Reloads the picture from its file (when it exists) and fits it to the screen.
    void AjustaPapelDeParede();

    QString NomeDoPapelDeParede() const { return mNomeDoPapelDeParede; }
    TModoDoPapel ModoDoPapelDeParede() const { return mModo; }
    // Fit of the picture in force (style and size of the picture control).
    TAjusteDoPapel AjusteDoPapelDeParede() const { return mAjuste; }
    bool TemPapelDeParede() const { return !mFigura.isNull(); }
    QString ArquivoDeValores() const { return mArquivoDeValores; }

    TImagemDeFundo* mPapelDeParede = nullptr;
    QLabel* mNomeArquivoPapelParede = nullptr;
    QFrame* mPainelRelogio = nullptr;
    QLabel* mRelogio = nullptr;
    QFrame* mMolduraRelogio = nullptr;
    QLabel* mSombraRelogio = nullptr;
    QCalendarWidget* mCalendario = nullptr;
    QPlainTextEdit* mLembretes01 = nullptr;
    QLabel* mNomeEmpresa = nullptr;
    QLabel* mNomeEmpresaSombra = nullptr;
    QLabel* mCpfCnpjEmpresa = nullptr;
    QLabel* mIconeAtualizacao = nullptr;
    QLabel* mNomeDoPrograma = nullptr;

protected:
    void FormShow() override;
    void resizeEvent(QResizeEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void Posiciona();
    void AtualizaRelogio();
    void AplicaAjuste();
    void VerificaAtualizacao();
    void MostraNomeDoPapelDeParede();

    QString mArquivoDeValores;
    QString mNomeDoPapelDeParede;
    TModoDoPapel mModo = TModoDoPapel::Nenhum;
    QImage mFigura;
    TAjusteDoPapel mAjuste;
    QTimer* mTimerRelogio = nullptr;
};

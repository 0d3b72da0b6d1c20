#pragma once
// The main window: the frame in which every screen of the program opens as a child
// window, with the header strip (quick-access and font buttons, company, date), the
// main menu and the quick-access menu.
//
// Menu items open their screens through AbreTela with the factory registered for the
// item's id (RegistroDeTelas.h); an item without a registered screen is disabled.

#include "ui/ItensDoMenu.h"
#include "ui/RegistroDeTelas.h"

#include <QColor>
#include <QDate>
#include <QHash>
#include <QMainWindow>

#include <functional>

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolButton;

class TMenuPrincipal : public QMainWindow {
    Q_OBJECT

public:
    // The home screen's object name: FechaTodosForms never closes it.
    static inline const QString NomeDaTelaPrincipal2 = QStringLiteral("FormPrincipal2");
    static inline const QString RotuloSemEmpresa = QStringLiteral("  (Empresa)  ");
    static inline const QString TextoSair = QStringLiteral("Tem certeza que deseja encerrar o programa ?");
    static inline const QColor CorDaEscolhaDeEmpresa = QColor(105, 106, 172);
    static inline const QString TextoSemJanelas = QStringLiteral("(Nenhuma tela aberta)");

    // Runs the login window, modally, when the main window is first shown. A refused
    // or cancelled login leaves NomeDoUsuario as the no-user mark and the program
    // ends. While no login is set the session's user stays as initialised.
    static inline std::function<void()> GanchoDoLogin;
    // The program update check, run on the first start of a Monday or a Thursday.
    static inline std::function<void()> GanchoDaVerificacaoDeAtualizacao;
    // Today, for the header date and the daily update trigger.
    static inline std::function<QDate()> DataDeHoje = [] { return QDate::currentDate(); };

    explicit TMenuPrincipal(QWidget* parent = nullptr);
    ~TMenuPrincipal() override;

    // The main window of the process (nullptr before it is created).
    static TMenuPrincipal* Instancia();

    // Shows the window maximized when it was maximized at the last close, otherwise
    // at the size and place of GeometriaDaJanelaPrincipal.
    void Mostra();

    // Closes every open screen and window of the program except this one and the home screen.
    void FechaTodosForms();
    // Refreshes the header strip: the working date, its colour; the title back to the
    // program name.
    void AjustaCabecalho();
    // Shows the chosen company in the header and gives the menu back.
    void MostraEmpresa(const QString& nomeDaEmpresa);
    // Creates the screen with `fabrica` and shows it as a child window. Errors are
    // shown to the user; returns the screen, or nullptr when there is none.
    QWidget* AbreTela(const TFabricaDeTela& fabrica, const TItemDoMenu& item);
    // What the menu item `id` does (level bound included).
    void ExecutaItem(const QString& id);
    // Closes all screens and opens the company choice (when it is registered).
    void AbreEscolhaDaEmpresa();
    // While the company choice is open the menu is detached, the quick-access and
    // font buttons hidden and the header strip coloured RGB(105,106,172).
    void ModoEscolhaDeEmpresa(bool ativo);
    // The header strip in the highlight colour, or in the window's colour.
    void DestacaCabecalho(bool destacado);

    QMenu* MenuAcessoRapido() const { return mMenuAcessoRapido; }
    // "&Janelas": one item per open screen (filled when it drops down, see PreencheJanelas).
    QMenu* MenuJanelas() const { return mMenuJanelas; }
    void PreencheJanelas();
    // Activates a screen's frame, raises it and gives the focus back to the screen's
    // last focused control.
    void TrazParaFrente(QMdiSubWindow* janela);
    QMdiArea* AreaDeTelas() const { return mAreaDeTelas; }
    // The actions of the main and quick-access menus that run item `id`.
    QList<QAction*> Acoes(const QString& id) const { return mAcoes.values(id); }

    QWidget* mCabecalho = nullptr;
    QLabel* mDataAtual = nullptr;
    QLabel* mTelaPrincipalNomeDaEmpresa = nullptr;
    QToolButton* mBotaoAcessoRapido = nullptr;
    QToolButton* mBotaoAumentaFonte = nullptr;
    QToolButton* mBotaoDiminuiFonte = nullptr;

public slots:
    void mBotaoAumentaFonteClick();
    void mBotaoDiminuiFonteClick();
    void mTelaPrincipalNomeDaEmpresaClick();
    void mSairClick();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void FormShow();
    void CriaCabecalho();
    void CriaMenus();
    void PreencheMenu(QMenu* menu, const QList<TEntradaDoMenu>& entradas);
    void AtualizaAcoes(const QString& id);
    void MudaFonte(int passo);

    QMdiArea* mAreaDeTelas = nullptr;
    QMenu* mMenuAcessoRapido = nullptr;
    QMenu* mMenuJanelas = nullptr;
    QMultiHash<QString, QAction*> mAcoes;
    QList<QMenu*> mMenus;
    bool mMaximizada = false;
    bool mJaMostrada = false;
    bool mDestacado = false;
};

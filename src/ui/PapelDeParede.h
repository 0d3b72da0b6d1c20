#pragma once
// Wallpaper of the home screen and of the login window: how a picture is fitted to
// its window (tiled or stretched, and the size of the area it covers), which files
// may be dropped as a wallpaper, and where the login window keeps its file name.

#include <QSize>
#include <QString>

enum class TEstiloDoPapel { Esticar, Repetir };

// How the picture is drawn: tiled over, or stretched into, the area `controle`
// (anchored at the window's top left corner).
struct TAjusteDoPapel {
    TEstiloDoPapel estilo = TEstiloDoPapel::Esticar;
    QSize controle;
};

// Wallpaper mode chosen in the home screen's menu, kept for the session only.
enum class TModoDoPapel { Nenhum, Repetir, Esticar };

// Home screen: picture `figura` on a screen `tela`. The area starts at the screen's
// size; small pictures are tiled, pictures almost as large as the screen are tiled
// over a taller area, pictures wider than the screen are stretched over an area of
// their proportional height plus 100. The session mode, when set, decides the style.
TAjusteDoPapel AjustaPapelDeParede(const QSize& figura, const QSize& tela, TModoDoPapel modo);

// When the login window fits its picture: the thresholds for tiling and the extra
// height differ between a drop and a show or resize.
enum class TMomentoDoAjuste { AoSoltar, AoMostrar, AoRedimensionar };

// Login window: stretched over the window; tiled when the picture is under 400×300
// (on drop) or under 300×300 (on show and resize); a picture wider than the window is
// stretched over height × window width ÷ picture width (plus 100 on resize).
TAjusteDoPapel AjustaPapelDeParedeDoLogin(const QSize& figura, const QSize& janela, TMomentoDoAjuste momento);

// Messages of a wallpaper drop.
inline const QString MensagemUmaImagemPorVez = QStringLiteral("Voce so pode arrastar uma imagem por vez!");
inline const QString MensagemTipoDeImagem = QStringLiteral("Tipo de arquivo imagem nao aceito!");
// File name stored when there is no wallpaper.
inline const QString SemPapelDeParede = QStringLiteral("(Nenhuma Imagem)");

// True when `arquivo` is a picture the program can read.
bool EhImagem(const QString& arquivo);

// The login window's wallpaper file name, in the settings file "QZPeSocial.INI"
// (section "QZPLogin", next to the user's settings store): SemPapelDeParede when none.
QString PapelDeParedeDoLogin();
void GravaPapelDeParedeDoLogin(const QString& arquivo);

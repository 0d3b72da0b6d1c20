#pragma once
// Rules of the home screen that do not need a display: which dropped files are
// accepted as a wallpaper, how the company name is shown, and the values kept in
// KWL.INI (note pad and wallpaper file). The wallpaper fit is in app/PapelDeParede.h.

#include <QString>
#include <QStringList>

// Files dropped on the home screen: the message to show (MensagemUmaImagemPorVez,
// MensagemTipoDeImagem of app/PapelDeParede.h), or an empty text when they are one
// picture the program can read.
QString ConfereArquivosSoltos(const QStringList& arquivos);

// The company's name on the home screen: a name of 48 characters or more is cut to its
// first 47 followed by "...", then proper-cased. The text of no company chosen is
// shown as it is.
inline const QString TextoSemEmpresa = QStringLiteral("(Empresa não selecionada ainda)");
QString NomeDaEmpresaNaTela(const QString& nome);

// Values of the home screen kept per user in KWL.INI, section "KWL".
class TValoresDaTelaPrincipal {
public:
    static inline const QString NomeDoArquivo = QStringLiteral("KWL.INI");
    static inline const QString Secao = QStringLiteral("KWL");
    static inline const QString ChaveLembretes = QStringLiteral("mLembretes01.Lines");
    static inline const QString ChavePapelDeParede = QStringLiteral("mNomeArquivoPapelParede.Caption");

    // The file in `diretorio`; an empty directory means the program's folder of
    // settings of this user on this machine.
    explicit TValoresDaTelaPrincipal(const QString& diretorio);

    QString Lembretes;     // the note pad's text, lines separated by "\n"
    QString PapelDeParede; // full path of the wallpaper picture, or SemPapelDeParede

    QString Arquivo() const { return mArquivo; }
    // Reads both values; missing ones keep the defaults above.
    void Le();
    // Writes both values; false when the file cannot be written.
    bool Grava() const;

private:
    QString mArquivo;
};

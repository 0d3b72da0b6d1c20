#pragma once
// Users: levels, the users table with its field checks, the login rules and the
// password change.

#include "db/TabelaEditada.h"

#include <QDate>
#include <QStringList>

#include <memory>

// Descriptions of the levels 0..4.
const QStringList& DescricoesDosNiveis();

// Opens the users table (CADUSUARIO in IDUSR order) with its field checks; writes need
// a level below 2. Returns nullptr after showing the error when it cannot be opened.
std::unique_ptr<TTabelaEditada> AbreUsuarios(QObject* dono = nullptr);

// Stores a new digest for the logged-in user.
void GravaSenha(const QString& digest);

// The login window's rules, without the window.
class TLogin {
public:
    enum class TResposta {
        Continua, // the window stays open (message shown)
        Entrou,   // session set: close the login window
        Encerra,  // close the login window and the main window
    };
    // Font the printed reports need; a missing one is only a warning at login.
    static inline const QString FonteDosRelatorios = QStringLiteral("Swis721 LtCn BT");
    // Where the installation remembers that the missing-font warning was shown.
    static inline const QString ConfiguracaoDaInstalacao = QStringLiteral("INSTALACAO");
    static inline const QString SecaoDaInstalacao = QStringLiteral("AVISOS");
    static inline const QString AtributoAvisoDaFonte = QStringLiteral("FONTE DOS RELATORIOS");
    static bool AvisoDaFonteJaMostrado();
    static void MarcaAvisoDaFonte();

    // Counters to 1, nobody logged in, users read. False (after the message
    // "Nao consegui abrir a tabela de usuarios!") when the users cannot be read.
    bool Inicia();
    // "Ok" with what the user typed.
    TResposta Ok(const QString& nome, const QString& senha, const QDate& dataAtual);
    // The window closes (by "Ok", "&Sair" or its close box): shows the refusal when
    // nobody was found. Returns true when the main window must close too.
    bool Fecha();

    bool Encontrado() const { return mEncontrado; }
    int TentativasDeNome() const { return mContadorNome; }
    int TentativasDeSenha() const { return mContadorSenha; }

    // Whether the reports' font is installed: the login window asks the font
    // database (tests replace it); without a check (the command line, which lays out
    // nothing at login) the font counts as installed.
    std::function<bool(const QString&)> FonteInstalada;

private:
    struct TUsuario {
        QString nome;
        QString digest;
        int nivel;
        QVariant configuracao;
    };
    QList<TUsuario> mUsuarios;
    int mContadorNome = 1;
    int mContadorSenha = 1;
    bool mEncontrado = false;
};

// The password change window's rules.
class TAlteracaoDeSenha {
public:
    enum class TResposta { Fecha, Continua };
    // Locates the session user. False (after its message) when the window must close.
    bool Inicia();
    QString Usuario() const { return mUsuario; }
    TResposta Ok(const QString& antiga, const QString& nova, const QString& confirmacao);

private:
    QString mUsuario;
};

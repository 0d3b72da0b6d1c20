#pragma once
// Session state shared by every screen and module of the process.

#include <QDate>
#include <QString>

struct TSessaoAtual {
    static inline const QString SemUsuario = QStringLiteral("$$$$$$$$$$");

    QString NomeDoUsuario = QString(10, QLatin1Char(' ')); // always 10 characters
    int NivelDoUsuario = 0;                                // 0..4
    QString SenhaDoUsuario = QString(10, QLatin1Char(' '));
    QDate DataDeTrabalho = QDate::currentDate();
    QString MoedaCorrente = QStringLiteral("R$   ");
    QString NomeDaConfiguracao; // empty until the command line has been read

    // Back to the values of a process start (the configuration name is kept).
    void Inicializa();
    // The user's name without the spaces on the right, as stamped in DIGITADOR.
    QString Digitador() const;
};

TSessaoAtual& SessaoAtual();

// True when the session user's level is below `nivel`; otherwise shows `mensagem`
// (unless it is "SEM BIP") and answers false.
bool TemPermissao(int nivel, const QString& mensagem);

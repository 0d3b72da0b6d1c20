#include "main/cli/Instalacao.h"

#include "common/Interacao.h"
#include "db/Credenciais.h"
#include "main/cli/Comandos.h"
#include "system/DMPrincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>
#include <termios.h>
#include <unistd.h>

namespace cli {

QString LeSenha(const QString& pergunta) {
    std::fputs(pergunta.toUtf8().constData(), stderr);
    std::fflush(stderr);
    termios antigo{};
    const bool terminal = isatty(STDIN_FILENO) && tcgetattr(STDIN_FILENO, &antigo) == 0;
    if (terminal) {
        termios novo = antigo;
        novo.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &novo);
    }
    std::string linha;
    std::getline(std::cin, linha);
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &antigo);
        std::fputc('\n', stderr);
    }
    return QString::fromStdString(linha);
}

QString PrefixoDoServidor(const QString& servidor) {
    if (servidor.isEmpty())
        return {};
    return servidor.toUpper() + QLatin1Char(':');
}

QString DiretorioDeDadosDoPrograma() {
    const QString env = qEnvironmentVariable("TESORA_DADOS");
    if (!env.isEmpty())
        return env;
    const QString exe = QCoreApplication::applicationDirPath();
    for (const QString& c : {exe + QStringLiteral("/../../data"), exe + QStringLiteral("/../data"),
                             exe + QStringLiteral("/../share/tesora")}) {
        if (QDir(c).exists())
            return QDir(c).absolutePath();
    }
    return {};
}

void FinalizaInstalacao(const EsquemaDoSistema::TNovaInstalacao& nova, bool demo) {
    if (!QFile::exists(ArquivoDeConfiguracaoDaInstalacao(nova.diretorio))) {
        TCredenciais c;
        c.usuario = nova.credenciais.usuario; // the password is never written here
        GravaCredenciaisDaInstalacao(nova.diretorio, c);
    }
    if (demo)
        Saida(QStringLiteral("Atencao: a empresa de demonstração ainda não está disponível nesta versão."));
}

namespace {
// Prints each message of the upgrade on its own line; questions take their default.
class TInteracaoLinhaDeComando : public TInteracao {
public:
    void MostraMensagem(const QString& texto) override { Saida(texto); }
    QString Pergunta(const QString& texto, const QString& padrao) override {
        Saida(texto + QStringLiteral(" [") + padrao + QStringLiteral("]"));
        return padrao;
    }
};
} // namespace

void ConectaSistemaDoDiretorio(const QString& diretorio, const QString& servidor) {
    static TInteracaoLinhaDeComando porta;
    DefineInteracao(&porta);
    QStringList args{QDir(diretorio).absolutePath()};
    if (!servidor.isEmpty())
        args << QStringLiteral("/servidor=") + servidor;
    DMPrincipal().LeLinhaDeComando(args, QDir::currentPath());
    DMPrincipal().ConectaSistema();
}

} // namespace cli

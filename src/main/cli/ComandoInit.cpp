// tesora-cli init DIR --usuario NOME [--senha SENHA] [--servidor HOST[/PORTA]]

#include "main/cli/Comandos.h"

#include "common/Erro.h"
#include "db/Credenciais.h"
#include "main/cli/Instalacao.h"
#include "system/EsquemaDoSistema.h"

#include <QCoreApplication>
#include <QDir>

static int Executa(const QStringList& argumentos) {
    QStringList args = argumentos;
    QString usuario, senha, servidor;
    const bool temUsuario = cli::TomaOpcao(args, QStringLiteral("usuario"), &usuario);
    const bool temSenha = cli::TomaOpcao(args, QStringLiteral("senha"), &senha);
    cli::TomaOpcao(args, QStringLiteral("servidor"), &servidor);
    const bool demo = cli::TomaChave(args, QStringLiteral("demo"));
    if (args.size() != 1 || !temUsuario) {
        cli::Erro(QStringLiteral(
            "Uso: tesora-cli init DIR --usuario NOME [--senha SENHA] [--servidor HOST[/PORTA]]"));
        return 2;
    }
    if (!temSenha)
        senha =
            cli::LeSenha(QStringLiteral("Senha do usuário %1 (até 10 caracteres): ").arg(usuario.toUpper()));

    EsquemaDoSistema::TNovaInstalacao nova;
    nova.diretorio = QDir(args.first()).absolutePath();
    nova.usuario = usuario;
    nova.senha = senha;
    nova.servidor = cli::PrefixoDoServidor(servidor);
    nova.credenciais = CredenciaisDaInstalacao(nova.diretorio);
    nova.diretorioDeDados = cli::DiretorioDeDadosDoPrograma();
    EsquemaDoSistema::CriaInstalacao(nova, cli::Saida);
    cli::FinalizaInstalacao(nova, demo);
    return 0;
}

static TRegistroDeComando registro("init",
                                   "DIR --usuario NOME [--senha SENHA] [--servidor HOST[/PORTA]] [--demo]",
                                   "cria uma nova instalação (banco do sistema, pastas Dados e Relatorios)",
                                   Executa);

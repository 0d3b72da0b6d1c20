// tesora-cli atualiza DIR [--servidor HOST[/PORTA]]

#include "main/cli/Comandos.h"
#include "main/cli/Instalacao.h"

#include "system/DMPrincipal.h"

static int Executa(const QStringList& argumentos) {
    QStringList args = argumentos;
    QString servidor;
    cli::TomaOpcao(args, QStringLiteral("servidor"), &servidor);
    if (args.size() != 1) {
        cli::Erro(QStringLiteral("Uso: tesora-cli atualiza DIR [--servidor HOST[/PORTA]]"));
        return 2;
    }
    cli::ConectaSistemaDoDiretorio(args.first(), servidor);
    cli::Saida(QStringLiteral("Versão do banco de dados do sistema: %1").arg(DMPrincipal().ChaveDaVersao()));
    return 0;
}

static TRegistroDeComando registro("atualiza", "DIR [--servidor HOST[/PORTA]]",
                                   "atualiza a estrutura do banco de dados do sistema", Executa);

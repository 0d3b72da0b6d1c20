// tesora-cli atualiza DIR [--servidor HOST[/PORTA]] [--empresa COD]

#include "main/cli/Comandos.h"
#include "main/cli/Instalacao.h"

#include "company/DMDaEmpresa.h"
#include "system/DMPrincipal.h"

static int Executa(const QStringList& argumentos) {
    QStringList args = argumentos;
    QString servidor, empresa;
    cli::TomaOpcao(args, QStringLiteral("servidor"), &servidor);
    const bool temEmpresa = cli::TomaOpcao(args, QStringLiteral("empresa"), &empresa);
    if (args.size() != 1) {
        cli::Erro(QStringLiteral("Uso: tesora-cli atualiza DIR [--servidor HOST[/PORTA]] [--empresa COD]"));
        return 2;
    }
    cli::ConectaSistemaDoDiretorio(args.first(), servidor);
    cli::Saida(QStringLiteral("Versão do banco de dados do sistema: %1").arg(DMPrincipal().ChaveDaVersao()));
    if (temEmpresa) {
        // Opens the company's existing ledger file (never creating it) and runs its upgrades.
        if (!DMDaEmpresa().AbreEmpresaExistente(empresa, EmpresaAtual()))
            return 1;
        cli::Saida(QStringLiteral("Versão do banco de dados da empresa %1: %2")
                       .arg(EmpresaAtual().Codigo, DMDaEmpresa().ChaveDaVersao()));
        DMDaEmpresa().DesconectaBD();
    }
    return 0;
}

static TRegistroDeComando registro("atualiza", "DIR [--servidor HOST[/PORTA]] [--empresa COD]",
                                   "atualiza a estrutura do banco de dados do sistema e, com --empresa, "
                                   "a do banco de dados da empresa",
                                   Executa);

// tesora-cli atualiza DIR [--servidor HOST[/PORTA]] [--empresa COD]
//
// Two upgrades of one installation never run at once: the second one waits for the
// first and then finds nothing left to do, or gives up with a message after a while;
// it never fails half-way through a step. Processes of this machine meet at a lock
// file in DIR; workstations sharing a server meet at the lock each database's upgrade
// holds on its version row (TTravaDaVersao).

#include "main/cli/Comandos.h"
#include "main/cli/Instalacao.h"

#include "company/DMDaEmpresa.h"
#include "db/TravaDaVersao.h"
#include "system/DMPrincipal.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

#include <memory>

static int Executa(const QStringList& argumentos) {
    QStringList args = argumentos;
    QString servidor, empresa;
    cli::TomaOpcao(args, QStringLiteral("servidor"), &servidor);
    const bool temEmpresa = cli::TomaOpcao(args, QStringLiteral("empresa"), &empresa);
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--"))) {
        cli::Erro(QStringLiteral("Uso: tesora-cli atualiza DIR [--servidor HOST[/PORTA]] [--empresa COD]"));
        return 2;
    }
    const QString diretorio = QDir(args.first()).absolutePath();
    // The lock lives beside the system database; a folder seen only by a remote
    // server (a path on that machine) has none to hold here.
    std::unique_ptr<QLockFile> trava;
    if (QFileInfo(diretorio).isDir()) {
        trava =
            std::make_unique<QLockFile>(QDir(diretorio).filePath(QStringLiteral(".tesora-atualiza.lock")));
        trava->setStaleLockTime(0); // a lock of a process that died is taken over
        if (!trava->tryLock(0)) {
            if (trava->error() == QLockFile::LockFailedError) {
                cli::Saida(QStringLiteral("Atenção: outra atualização desta instalação está em andamento; "
                                          "aguardando que ela termine..."));
                if (!trava->tryLock(TTravaDaVersao::EsperaEmSegundos() * 1000)) {
                    cli::Erro(
                        QStringLiteral("Erro: outra atualização desta instalação continua em andamento; "
                                       "nada foi alterado. Execute o comando de novo quando ela terminar."));
                    return 1;
                }
            } else {
                trava.reset(); // a folder without write permission: the engine's own checks apply
            }
        }
    }

    TTravaDaVersao::AoEsperar = [] {
        cli::Saida(QStringLiteral("Atenção: outra estação está atualizando este banco de dados; "
                                  "aguardando que ela termine..."));
    };
    cli::TEtapa etapa(QStringLiteral("atualizar o banco de dados do sistema em %1").arg(diretorio));
    cli::ConectaSistemaDoDiretorio(diretorio, servidor);
    cli::Saida(QStringLiteral("Versão do banco de dados do sistema: %1").arg(DMPrincipal().ChaveDaVersao()));
    if (temEmpresa) {
        cli::TEtapa daEmpresa(QStringLiteral("atualizar o banco de dados da empresa %1").arg(empresa));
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

// tesora-cli: the command line. The commands that work on the databases alone
// (storing entries, settlements, installation, upgrades, copies) run here, in a
// program that loads no graphical library, so that a short command starts at once.
// Every other command, and the list of commands, is passed unchanged to
// tesora-cli-completo, the program beside this one that has them all.

#include "main/cli/Comandos.h"

#include "common/FusoHorario.h"
#include "db/BancoDeDados.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// The complete program: tesora-cli-completo in the folder of this one.
std::string ProgramaCompleto() {
    char caminho[4096];
    const ssize_t n = readlink("/proc/self/exe", caminho, sizeof caminho - 1);
    if (n <= 0)
        return "tesora-cli-completo";
    std::string proprio(caminho, size_t(n));
    return proprio.substr(0, proprio.rfind('/') + 1) + "tesora-cli-completo";
}

int PassaAoProgramaCompleto(char** argv) {
    const std::string programa = ProgramaCompleto();
    execv(programa.c_str(), argv);
    std::fprintf(stderr,
                 "Erro: não consegui executar o programa %s, que tem este comando. Reinstale o programa.\n",
                 programa.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    const TFuncaoDeComando funcao = argc > 1 ? cli::Comando(QString::fromLocal8Bit(argv[1])) : nullptr;
    if (!funcao)
        return PassaAoProgramaCompleto(argv);
    PreparaFusoHorario();
    QCoreApplication app(argc, argv);
    const int codigo = cli::ExecutaComando(funcao, QCoreApplication::arguments().mid(2));
    TBancoDeDados::DesconectaTodos();
    return codigo;
}

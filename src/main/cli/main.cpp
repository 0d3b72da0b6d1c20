// tesora-cli-completo: every command of the command line, those that lay out or
// paint reports and the template designer among them. tesora-cli runs the others
// itself and passes these here (see main/cli-nucleo).

#include "main/cli/Comandos.h"

#include "common/FusoHorario.h"
#include "db/BancoDeDados.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>

#include <memory>

namespace {
// What a command needs of Qt: the designer a widget application on a display; the
// commands that lay out or paint reports (fonts, PDF, images) a graphical one, headless;
// every other command a core application, which starts without loading a platform.
enum class TAplicacao { Nucleo, Grafica, Janelas };
TAplicacao AplicacaoDoComando(const char* comando) {
    if (!comando)
        return TAplicacao::Nucleo;
    if (qstrcmp(comando, "desenha") == 0)
        return TAplicacao::Janelas;
    for (const char* grafico : {"modelo", "relatorio", "expr"})
        if (qstrcmp(comando, grafico) == 0)
            return TAplicacao::Grafica;
    return TAplicacao::Nucleo;
}
} // namespace

int main(int argc, char** argv) {
    PreparaFusoHorario();
    const TAplicacao tipo = AplicacaoDoComando(argc > 1 ? argv[1] : nullptr);
    // Only the designer needs a display; every other command runs headless.
    if (tipo != TAplicacao::Janelas && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (tipo == TAplicacao::Janelas)
        app = std::make_unique<QApplication>(argc, argv);
    else if (tipo == TAplicacao::Grafica)
        app = std::make_unique<QGuiApplication>(argc, argv);
    else
        app = std::make_unique<QCoreApplication>(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h")) {
        cli::Uso();
        return args.isEmpty() ? 2 : 0;
    }
    const QString nome = args.takeFirst();
    const TFuncaoDeComando funcao = cli::Comando(nome);
    if (!funcao) {
        cli::Erro(QStringLiteral("Erro: comando desconhecido: ") + nome);
        cli::Uso();
        return 2;
    }
    const int codigo = cli::ExecutaComando(funcao, args);
    TBancoDeDados::DesconectaTodos();
    return codigo;
}

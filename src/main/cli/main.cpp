// tesora-cli: the program's commands that need no display (installation, upgrades,
// templates, scripting of entries).

#include "main/cli/Comandos.h"

#include "common/Erro.h"
#include "common/FusoHorario.h"
#include "db/ErrosDoMotor.h"

#include <QApplication>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QMap>
#include <QTextStream>

#include <cstdio>
#include <exception>
#include <memory>

namespace {
struct TComando {
    QString uso;
    QString descricao;
    TFuncaoDeComando funcao;
};
QMap<QString, TComando>& Registro() {
    static QMap<QString, TComando> registro;
    return registro;
}

void Uso() {
    QTextStream err(stderr);
    err << "Uso: tesora-cli COMANDO [argumentos]\n\nComandos:\n";
    for (auto it = Registro().cbegin(); it != Registro().cend(); ++it)
        err << "  " << it.key() << " " << it->uso << "\n      " << it->descricao << "\n";
}
} // namespace

TRegistroDeComando::TRegistroDeComando(const char* nome, const char* uso, const char* descricao,
                                       TFuncaoDeComando funcao) {
    Registro().insert(QString::fromUtf8(nome),
                      TComando{QString::fromUtf8(uso), QString::fromUtf8(descricao), funcao});
}

namespace cli {
namespace {
QString& Etapa() {
    static QString etapa;
    return etapa;
}
} // namespace
TEtapa::TEtapa(const QString& fazendo) : mAnterior(Etapa()), mExcecoes(std::uncaught_exceptions()) {
    Etapa() = fazendo;
}
TEtapa::~TEtapa() {
    // Left by an exception: the step stays named for the message of the failure.
    if (std::uncaught_exceptions() == mExcecoes)
        Etapa() = mAnterior;
}
QString EtapaAtual() {
    return Etapa();
}
void Saida(const QString& linha) {
    std::fputs(linha.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
void Erro(const QString& linha) {
    std::fputs(linha.toUtf8().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}
bool TomaOpcao(QStringList& args, const QString& nome, QString* valor) {
    const QString longo = QStringLiteral("--") + nome;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a.compare(longo, Qt::CaseInsensitive) == 0) {
            if (i + 1 >= args.size())
                throw TErro(QStringLiteral("Erro: a opção %1 precisa de um valor").arg(longo));
            if (valor)
                *valor = args.at(i + 1);
            args.remove(i, 2);
            return true;
        }
        if (a.startsWith(longo + QLatin1Char('='), Qt::CaseInsensitive)) {
            if (valor)
                *valor = a.mid(longo.size() + 1);
            args.removeAt(i);
            return true;
        }
    }
    return false;
}
QStringList TomaOpcoes(QStringList& args, const QString& nome) {
    QStringList valores;
    QString v;
    while (TomaOpcao(args, nome, &v))
        valores << v;
    return valores;
}
bool TomaChave(QStringList& args, const QString& nome) {
    const QString longo = QStringLiteral("--") + nome;
    for (int i = 0; i < args.size(); ++i) {
        if (args.at(i).compare(longo, Qt::CaseInsensitive) == 0) {
            args.removeAt(i);
            return true;
        }
    }
    return false;
}
} // namespace cli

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
        Uso();
        return args.isEmpty() ? 2 : 0;
    }
    const QString nome = args.takeFirst();
    const auto it = Registro().constFind(nome);
    if (it == Registro().cend()) {
        cli::Erro(QStringLiteral("Erro: comando desconhecido: ") + nome);
        Uso();
        return 2;
    }
    try {
        return it->funcao(args);
    } catch (const TErro& e) {
        cli::Erro(MensagemSemTextoDoMotor(e.Mensagem(), cli::EtapaAtual()));
        return 1;
    } catch (const std::exception& e) {
        cli::Erro(MensagemSemTextoDoMotor(QString::fromUtf8(e.what()), cli::EtapaAtual()));
        return 1;
    }
}

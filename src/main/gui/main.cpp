// The desktop program: starts the process, connects the system database and runs the
// main window until it closes.

#include "app/TraducaoDasGrades.h"
#include "app/screens/MenuPrincipal.h"
#include "app/screens/TelasDoMenu.h"
#include "common/Erro.h"
#include "common/FusoHorario.h"
#include "common/Interacao.h"
#include "company/screens/CadastroDeParticipantes.h"
#include "company/web/ConsultaCNPJ.h"
#include "db/BancoDeDados.h"
#include "ledger/DMMovimento.h"
#include "reports/FuncoesDoRelatorio.h"
#include "reports/engine/Avaliador.h"
#include "reports/engine/screens/MotorDeRelatoriosDaTela.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"
#include "sessao/ClssPrograma.h"
#include "sessao/SessaoAtual.h"
#include "system/DMPrincipal.h"
#include "ui/InteracaoJanelas.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QScreen>

#include <cstdio>
#include <memory>

#include <sys/resource.h>

namespace {

// The data modules, each created once and in this order; creating one opens nothing.
void CriaModulosDeDados() {
    DMPrincipal();
    // Templates run and are designed through the engine, with the program's functions.
    RegistraFuncoesExternas(RegistraFuncoesDoRelatorio);
    InstalaMotorDeRelatoriosDaTela();
}

// The process's date conventions: "/" between day, month and year, short date
// dd/MM/yyyy, Portuguese day and month names, whatever the machine's locale.
void DefineConvencoesDeData() {
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
}

// Connects the system database and prepares the session. Errors propagate.
std::unique_ptr<TMenuPrincipal> CriaJanelaPrincipal() {
    // The animated busy cursor of the Windows directory has no counterpart here: the
    // platform's busy cursor is used.
    DefineConvencoesDeData();
    Programa();
    TDMPrincipal& dm = DMPrincipal();
    dm.LeLinhaDeComando(QCoreApplication::arguments().mid(1), QDir::currentPath());
    dm.ConectaSistema();

    SessaoAtual().Inicializa();
    const QScreen* tela = QGuiApplication::primaryScreen();
    ConfiguracaoDoUsuario().Inicializa(tela ? tela->geometry().height() : 0);
    return std::make_unique<TMenuPrincipal>();
}

// Standard texts of grids, editors and dialogs in Portuguese, from the installation's file.
void AtivaTraducao(TTraducaoDasGrades& traducao) {
    const QString arquivo = QDir::current().filePath(TTraducaoDasGrades::NomeDoArquivo);
    if (!QFile::exists(arquivo) || !traducao.Carrega(arquivo)) {
        MostraMensagem(QStringLiteral("Erro: arquivo Portugues-BR.ini ausente"));
        return;
    }
    QCoreApplication::installTranslator(&traducao);
}

// With TESORA_MEDE_ABERTURA set, the first window shown of the class it names (the
// login window, TEscolhaDoUsuario, when empty) writes to standard error the time since
// the process started and the processor time and memory used so far, and the program
// closes as if that window had been cancelled: the start-up benchmark's stopwatch.
class TMedidorDeAbertura : public QObject {
public:
    explicit TMedidorDeAbertura(QString classe) : mClasse(std::move(classe)) { mRelogio.start(); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (!mMedido && evento->type() == QEvent::Show && objeto->isWidgetType() &&
            mClasse == QLatin1String(objeto->metaObject()->className())) {
            mMedido = true;
            rusage uso{};
            getrusage(RUSAGE_SELF, &uso);
            const qint64 cpu = (qint64(uso.ru_utime.tv_sec) + uso.ru_stime.tv_sec) * 1000 +
                               (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1000;
            std::fprintf(stderr, "abertura: %s mostrada em %lld ms (cpu %lld ms, RSS pico %ld MB)\n",
                         qPrintable(mClasse), mRelogio.elapsed(), cpu, uso.ru_maxrss / 1024);
            std::fflush(stderr);
            auto* janela = static_cast<QWidget*>(objeto);
            QMetaObject::invokeMethod(
                janela, [janela] { janela->close(); }, Qt::QueuedConnection);
            QMetaObject::invokeMethod(
                qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QString mClasse;
    QElapsedTimer mRelogio;
    bool mMedido = false;
};

} // namespace

int main(int argc, char** argv) {
    std::unique_ptr<TMedidorDeAbertura> medidor;
    if (qEnvironmentVariableIsSet("TESORA_MEDE_ABERTURA")) {
        const QString classe = qEnvironmentVariable("TESORA_MEDE_ABERTURA");
        medidor = std::make_unique<TMedidorDeAbertura>(classe.isEmpty() ? QStringLiteral("TEscolhaDoUsuario")
                                                                        : classe);
    }
    PreparaFusoHorario();
    // The embedded browser of the company-number lookup shares its graphics context.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tesora Livro Caixa e Bancos - Calvex"));
    if (medidor)
        app.installEventFilter(medidor.get());

    TInteracaoJanelas interacao;
    DefineInteracao(&interacao);

    std::unique_ptr<TMenuPrincipal> janela;
    try {
        CriaModulosDeDados();
        RegistraTelasDoMenu();
        TCadastroDeParticipantes::Consulta() = [](TClssAux& aux, const QString& cnpj, QWidget* pai) {
            TConsultaCNPJ::Consulta(aux, cnpj, pai);
        };
        janela = CriaJanelaPrincipal();
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        DefineInteracao(nullptr);
        return 1;
    } catch (const std::exception& e) {
        MostraMensagem(QString::fromLocal8Bit(e.what()));
        DefineInteracao(nullptr);
        return 1;
    }

    // Relative folders ("Relatorios", "Dados") and the installation's files
    // (Portugues-BR.ini) resolve in the data directory from now on.
    const QString diretorio = DMPrincipal().BDPrincipal.Diretorio;
    if (!diretorio.isEmpty())
        QDir::setCurrent(diretorio);

    TTraducaoDasGrades traducao;
    AtivaTraducao(traducao);

    janela->Mostra();
    const int resultado = app.exec();
    janela.reset();
    // The entry identifiers this process reserved and did not use go back to the
    // company's counters (when no other workstation took any since).
    try {
        DMMovimento().DevolveIdentificadores();
    } catch (const TErro&) {
        // The connection is gone: those identifiers stay unused.
    }
    DefineInteracao(nullptr);
    TBancoDeDados::DesconectaTodos();
    return resultado;
}

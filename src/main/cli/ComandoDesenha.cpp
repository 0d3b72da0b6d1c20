// tesora-cli desenha ARQUIVO.REL [--dados DADOS.json] [--variavel nome=valor ...]
//                    [--seleciona OBJETO] [--captura IMAGEM.png]
// Opens the template designer on a template file (needs a display). A file that does
// not exist opens an empty template that is saved under that name. The JSON gives the
// datasets that the expression list and the preview use, as in `modelo`. With
// --captura the window is drawn once into a PNG file and the program ends (to check
// the look of a template without sitting at the screen).

#include "main/cli/Comandos.h"

#include "common/Erro.h"
#include "reports/FuncoesDoRelatorio.h"
#include "reports/engine/Relatorio.h"
#include "reports/engine/screens/CenaDoModelo.h"
#include "reports/engine/screens/DesenhistaDeModelos.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QThread>

namespace {

int Uso() {
    cli::Erro(
        QStringLiteral("Uso: tesora-cli desenha ARQUIVO.REL [--dados DADOS.json] [--variavel nome=valor ...] "
                       "[--seleciona OBJETO] [--captura IMAGEM.png]"));
    return 2;
}

int Executa(const QStringList& argumentos) {
    QStringList args = argumentos;
    QString dados, captura, seleciona;
    const bool temDados = cli::TomaOpcao(args, QStringLiteral("dados"), &dados);
    const QStringList variaveis = cli::TomaOpcoes(args, QStringLiteral("variavel"));
    const bool temCaptura = cli::TomaOpcao(args, QStringLiteral("captura"), &captura);
    cli::TomaOpcao(args, QStringLiteral("seleciona"), &seleciona);
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--")))
        return Uso();
    const QString arquivo = QFileInfo(args.first()).absoluteFilePath();

    RegistraFuncoesExternas(RegistraFuncoesDoRelatorio);
    TRelatorio relatorio;
    if (const int erro = cli::DadosDoRelatorio(relatorio, temDados ? &dados : nullptr, variaveis))
        return erro;
    relatorio.Opcoes().pastaDeDados = QFileInfo(arquivo).absolutePath();
    if (!relatorio.CarregaModelo(arquivo) && QFileInfo::exists(arquivo)) {
        for (const QString& p : relatorio.TextosDosProblemas())
            cli::Erro(p);
        cli::Erro(QStringLiteral("Erro: o modelo não pôde ser lido: %1").arg(arquivo));
        return 1;
    }
    for (const QString& p : relatorio.TextosDosProblemas())
        cli::Erro(p);

    TDesenhistaDeModelos desenhista(relatorio);
    if (!seleciona.isEmpty()) {
        const TModeloDeRelatorio& m = relatorio.Modelo();
        TElementoDoModelo* escolhido = m.BandaPeloNome(seleciona);
        for (int i = 0; i < m.QuantidadeDeBandas() && !escolhido; ++i)
            escolhido = m.Banda(i)->ObjetoPeloNome(seleciona);
        if (!escolhido) {
            cli::Erro(QStringLiteral("Erro: o modelo não tem o objeto %1").arg(seleciona));
            return 1;
        }
        desenhista.Cena()->Seleciona({escolhido});
    }
    if (!temCaptura) {
        desenhista.exec();
        return 0;
    }

    desenhista.show();
    // Let the window be laid out and painted before it is grabbed.
    QElapsedTimer relogio;
    relogio.start();
    while (relogio.elapsed() < 800) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(20);
    }
    const QPixmap imagem = desenhista.grab();
    if (imagem.isNull() || !imagem.save(captura, "PNG")) {
        cli::Erro(QStringLiteral("Erro: não foi possível gravar a captura %1").arg(captura));
        return 1;
    }
    cli::Saida(QStringLiteral("Captura gravada em %1").arg(captura));
    return 0;
}

TRegistroDeComando
    registro("desenha", "ARQUIVO.REL [--dados DADOS.json] [--variavel nome=valor ...] [--captura IMAGEM.png]",
             "abre o desenho de um modelo de relatório (precisa de tela)", Executa);

} // namespace

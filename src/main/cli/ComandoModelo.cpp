// tesora-cli modelo ARQUIVO.REL --dados DADOS.json [--variavel nome=valor ...]
//                   (--pdf SAIDA.pdf | --texto SAIDA.txt | --png PASTA | --jpg PASTA)
// Renders a report template without a display. The JSON holds one array of row objects
// per dataset name. Problems of the template go to standard error; the exit code is 0
// whenever something was rendered.

#include "main/cli/Comandos.h"

#include "common/Erro.h"
#include "reports/engine/Relatorio.h"

#if __has_include("reports/FuncoesDoRelatorio.h")
#include "reports/FuncoesDoRelatorio.h"
#define TESORA_TEM_FUNCOES_DO_RELATORIO 1
#endif

#include <QDate>
#include <QFile>
#include <QFileInfo>

namespace {

int Uso() {
    cli::Erro(
        QStringLiteral("Uso: tesora-cli modelo ARQUIVO.REL --dados DADOS.json [--variavel nome=valor ...] "
                       "(--pdf SAIDA.pdf | --texto SAIDA.txt | --png PASTA | --jpg PASTA) "
                       "[--pagina-inicial N] [--data dd/mm/aaaa] [--dpi N]"));
    return 2;
}

int Executa(const QStringList& argumentos) {
    QStringList args = argumentos;
    QString dados, pdf, texto, png, jpg, paginaInicial, data, dpi;
    const bool temDados = cli::TomaOpcao(args, QStringLiteral("dados"), &dados);
    const QStringList variaveis = cli::TomaOpcoes(args, QStringLiteral("variavel"));
    const bool temPdf = cli::TomaOpcao(args, QStringLiteral("pdf"), &pdf);
    const bool temTexto = cli::TomaOpcao(args, QStringLiteral("texto"), &texto);
    const bool temPng = cli::TomaOpcao(args, QStringLiteral("png"), &png);
    const bool temJpg = cli::TomaOpcao(args, QStringLiteral("jpg"), &jpg);
    cli::TomaOpcao(args, QStringLiteral("pagina-inicial"), &paginaInicial);
    cli::TomaOpcao(args, QStringLiteral("data"), &data);
    cli::TomaOpcao(args, QStringLiteral("dpi"), &dpi);
    if (args.size() != 1 || int(temPdf) + int(temTexto) + int(temPng) + int(temJpg) != 1)
        return Uso();
    const QString arquivo = args.first();

#ifdef TESORA_TEM_FUNCOES_DO_RELATORIO
    RegistraFuncoesExternas(RegistraFuncoesDoRelatorio);
#endif

    TRelatorio relatorio;
    if (const int erro = cli::DadosDoRelatorio(relatorio, temDados ? &dados : nullptr, variaveis))
        return erro;
    if (!paginaInicial.isEmpty()) {
        bool ok = false;
        relatorio.Opcoes().primeiraPagina = paginaInicial.toInt(&ok);
        if (!ok || relatorio.Opcoes().primeiraPagina < 1) {
            cli::Erro(QStringLiteral("Erro: página inicial inválida: %1").arg(paginaInicial));
            return 2;
        }
    }
    if (!data.isEmpty()) {
        relatorio.Opcoes().data = QDate::fromString(data, QStringLiteral("dd/MM/yyyy"));
        if (!relatorio.Opcoes().data.isValid()) {
            cli::Erro(QStringLiteral("Erro: data inválida: %1").arg(data));
            return 2;
        }
    }
    // Pictures not found beside the template are looked up beside the data.
    if (temDados)
        relatorio.Opcoes().pastaDeDados = QFileInfo(dados).absolutePath();

    const bool carregou = relatorio.CarregaModelo(arquivo);
    bool ok = false;
    if (carregou || QFileInfo::exists(arquivo)) {
        if (temPdf)
            ok = relatorio.GeraPdf(pdf);
        else if (temTexto)
            ok = relatorio.GeraTexto(texto);
        else
            ok = relatorio.GeraImagens(temPng ? png : jpg,
                                       temPng ? QStringLiteral("png") : QStringLiteral("jpg"),
                                       dpi.isEmpty() ? 150 : dpi.toInt());
    }
    for (const QString& p : relatorio.TextosDosProblemas())
        cli::Erro(p);
    if (!ok) {
        cli::Erro(QStringLiteral("Erro: o relatório não foi gerado"));
        return 1;
    }
    return 0;
}

TRegistroDeComando registro("modelo",
                            "ARQUIVO.REL --dados DADOS.json [--variavel nome=valor ...] "
                            "(--pdf SAIDA.pdf | --texto SAIDA.txt | --png PASTA | --jpg PASTA)",
                            "gera um relatório a partir de um modelo e de dados em JSON", Executa);

} // namespace

// Participant imports over a fresh company: an EFD file with N participant records
// ("0150", valid CNPJ and CPF numbers, a few repeated numbers and names), then the XML
// export of the register and its import into a second fresh company. Prints the time of
// each step and the rows per second.
//
// Usage: bench_participantes [--linhas N] [--dir PASTA]
//   --linhas N   participant records generated (default 20000)
//   --dir PASTA  where the installations are made (default: a temporary folder)

#include "MedidasDoProcesso.h"
#include "sessao/SessaoAtual.h"
#include "common/Erro.h"
#include "common/FusoHorario.h"
#include "common/Interacao.h"
#include "company/ClssCadEmpresa.h"
#include "company/DMDaEmpresa.h"
#include "company/Participantes.h"
#include "db/Credenciais.h"
#include "system/DMPrincipal.h"
#include "system/EmpresaDeDemonstracao.h"
#include "system/EsquemaDoSistema.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Lets the imports run without anyone at the keyboard: questions return their default and messages
// are collected. The list is printed at the end only if one of the imports did not complete.
class TPortaSilenciosa : public TInteracao {
public:
    QStringList mensagens;
    void MostraMensagem(const QString& texto) override { mensagens << texto; }
    QString Pergunta(const QString&, const QString& padrao) override { return padrao; }
};

// Check digits over a base of digits with the given weights (mod 11).
int Digito(const QString& base, int pesoInicial, int pesoMaximo) {
    // Walks from the rightmost digit to the left, raising the weight by one each step and going
    // back to 2 after pesoMaximo. For 200000003 with weights from 2 to 11 the sum is 3*2 + 2*10 =
    // 26.
    int soma = 0, peso = pesoInicial;
    for (qsizetype i = base.size() - 1; i >= 0; --i) {
        soma += (base.at(i).unicode() - 48) * peso;
        peso = peso == pesoMaximo ? 2 : peso + 1;
    }
    const int r = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, so they become 0. The
    // sum 26 leaves 4 and gives the digit 7.
    return r < 2 ? 0 : 11 - r;
}

QString Cnpj(int n) {
    // Eight digits from n plus a fixed 0001 make the twelve-digit base. For n = 0 it is
    // 100000000001, the check digits are 4 and 5, and the result is 10000000000145. The base stays
    // at eight digits up to n = 89999999.
    QString base = QStringLiteral("%1").arg(10000000 + n, 8, 10, QLatin1Char('0')) + QStringLiteral("0001");
    base += QString::number(Digito(base, 2, 9));
    // The second digit is computed over the base with the first already appended, so these two
    // statements cannot be merged or swapped.
    base += QString::number(Digito(base, 2, 9));
    return base;
}

QString Cpf(int n) {
    // Nine digits and two check digits. The weight limit of 11 is reached only at the tenth digit,
    // so the weights do not wrap here. For n = 3 the result is 20000000370.
    QString base = QStringLiteral("%1").arg(200000000 + n, 9, 10, QLatin1Char('0'));
    base += QString::number(Digito(base, 2, 11));
    base += QString::number(Digito(base, 2, 11));
    return base;
}

// The EFD text: header records, N participant records (one in ten a CPF, one in fifty
// repeating an earlier number, one in twenty repeating an earlier name), the closing ones.
QByteArray GeraEFD(int linhas) {
    QByteArray texto =
        "|0000|017|0|01012026|31012026|EMPRESA DE TESTE|12345678000195||SP|123|3550308|||A|1|\r\n"
        "|0001|0|\r\n";
    for (int i = 0; i < linhas; ++i) {
        // Record 49 takes the number of record 42, and 99 that of 92, so the repeated number has
        // already appeared earlier in the file.
        const int numero = (i % 50 == 49) ? i - 7 : i;
        // Decided on numero and not on i, so a repeat has the same kind of document as its
        // original. Repeated numbers end in 2, so they are always a CNPJ.
        const bool cpf = numero % 10 == 3;
        // Records 19, 39, 59 and so on share one fixed name. Record 99 meets both conditions and
        // repeats a number and a name at once.
        const QString nome = (i % 20 == 19) ? QStringLiteral("FORNECEDOR REPETIDO LTDA")
                                            : QStringLiteral("FORNECEDOR %1 COMERCIO E SERVICOS LTDA").arg(i);
        // The code after P comes from i and stays unique even where number or name repeats. One of
        // the two document fields is always empty. Each arg call fills the lowest marker left, so
        // the order of the calls has to follow the numbering.
        const QString linha =
            QStringLiteral("|0150|P%1|%2|01058|%3|%4|%5|3550308||RUA %6|%7|SALA %8|CENTRO|\r\n")
                .arg(i)
                .arg(nome)
                .arg(cpf ? QString() : Cnpj(numero))
                .arg(cpf ? Cpf(numero) : QString())
                .arg(100000 + i)
                .arg(i % 400)
                .arg(i % 2000)
                .arg(i % 30);
        texto += linha.toLatin1();
    }
    texto += "|0990|3|\r\n|9999|4|\r\n";
    return texto;
}

void CriaInstalacao(const QString& diretorio) {
    EsquemaDoSistema::TNovaInstalacao nova;
    nova.diretorio = QDir(diretorio).absolutePath();
    nova.usuario = QStringLiteral("BENCH");
    nova.credenciais = CredenciaisDaInstalacao(nova.diretorio);
    EsquemaDoSistema::CriaInstalacao(nova);
    // The installation must exist before the system database can be connected, and the
    // demonstration company is created through that connection before it is opened as 001. On
    // return both databases are open, and the caller has to call Fecha before making another
    // installation.
    DMPrincipal().LeLinhaDeComando({nova.diretorio}, QDir::currentPath());
    DMPrincipal().ConectaSistema();
    EmpresaDeDemonstracao::Cria();
    if (!DMDaEmpresa().AbreEmpresaExistente(QStringLiteral("001"), EmpresaAtual()))
        throw TErro(QStringLiteral("a empresa não abriu"));
}

void Fecha() {
    // The data modules are shared by the whole program, so both connections are dropped before
    // they are pointed at the next installation.
    DMDaEmpresa().DesconectaBD();
    DMPrincipal().Banco.Desconecta();
}

int Contagem() {
    // Counts in whichever company is open, so it has to run before Fecha.
    return DMDaEmpresa()
        .Banco.Consulta(QStringLiteral("SELECT COUNT(*) FROM PARTICIPANTES"))
        .Escalar()
        .toInt();
}

} // namespace

int main(int argc, char** argv) {
    PreparaFusoHorario();
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    opcoes.addOption({QStringLiteral("linhas"), QStringLiteral("registros 0150"), QStringLiteral("N"),
                      QStringLiteral("20000")});
    opcoes.addOption({QStringLiteral("dir"), QStringLiteral("pasta"), QStringLiteral("PASTA")});
    opcoes.process(app);
    const int linhas = opcoes.value(QStringLiteral("linhas")).toInt();
    // Deleted with its contents when main ends; with --dir the installations are made elsewhere
    // and remain after the run.
    QTemporaryDir temporaria;
    const QString raiz =
        opcoes.isSet(QStringLiteral("dir")) ? opcoes.value(QStringLiteral("dir")) : temporaria.path();
    TPortaSilenciosa porta;
    DefineInteracao(&porta);
    SessaoAtual().NomeDoUsuario = QStringLiteral("BENCH     ");
    SessaoAtual().NivelDoUsuario = 0;
    try {
        const QString efd = QDir(raiz).filePath(QStringLiteral("EFD_bench.txt"));
        // Opening a file for writing does not create missing folders, so the folder has to come
        // first.
        QDir().mkpath(raiz);
        QFile arquivo(efd);
        if (!arquivo.open(QIODevice::WriteOnly) || arquivo.write(GeraEFD(linhas)) < 0)
            throw TErro(QStringLiteral("não gravei ") + efd);
        // Writes out what is still buffered; the import opens the file by its path and could
        // otherwise miss the end of it.
        arquivo.close();

        const QString origem = QDir(raiz).filePath(QStringLiteral("origem"));
        CriaInstalacao(origem);
        QElapsedTimer relogio;
        // Started after the file and the installation are ready, so only the import is measured.
        relogio.start();
        int gravados = 0;
        int chamadas = 0;
        // The callback only counts its calls, which adds next to nothing to the time; the number
        // of participants written comes back through the pointer.
        const bool completo = Participantes().ImportaParticipantesEFD(
            efd, [&](int, int) { ++chamadas; }, &gravados);
        const double sEfd = double(relogio.nsecsElapsed()) / 1e9;
        std::printf("EFD: %d registros 0150, %d participantes gravados em %.2f s (%.0f/s), %d avisos de "
                    "progresso, %s\n",
                    linhas, gravados, sEfd, gravados / sEfd, chamadas,
                    completo ? "completo" : "interrompido");

        relogio.restart();
        // The path is kept because the second import reads this file after the source company has
        // been closed.
        const QString xml = Participantes().ExportaParticipantesXML(EmpresaAtual().BDLivro.DiretorioBase,
                                                                    EmpresaAtual().Codigo);
        const double sExporta = double(relogio.nsecsElapsed()) / 1e9;
        // Counted in the table after the time was taken, so the query is not part of the export
        // time and the number is not read from the XML.
        const int exportados = Contagem();
        std::printf("exportação XML: %d participantes em %.2f s (%lld bytes)\n", exportados, sExporta,
                    QFileInfo(xml).size());
        Fecha();

        const QString destino = QDir(raiz).filePath(QStringLiteral("destino"));
        CriaInstalacao(destino);
        // Restarted here to leave out the time spent creating the second installation.
        relogio.restart();
        // No progress callback is passed this time, and gravados is used again for the new count,
        // its EFD value having been printed already.
        const bool completoXml = Participantes().ImportaParticipantesXML(xml, false, {}, &gravados);
        const double sXml = double(relogio.nsecsElapsed()) / 1e9;
        std::printf("importação XML: %d participantes gravados em %.2f s (%.0f/s), %s\n", gravados, sXml,
                    gravados / sXml, completoXml ? "completo" : "interrompido");
        Fecha();
        // An import that stops without an exception still ends with exit code 0; the collected
        // messages are then the explanation of what happened.
        if (!completo || !completoXml) {
            for (const QString& m : std::as_const(porta.mensagens))
                std::printf("  %s\n", qPrintable(m));
        }
    } catch (const TErro& e) {
        std::fprintf(stderr, "erro: %s\n", qPrintable(e.Mensagem()));
        return 1;
    }
    return 0;
}

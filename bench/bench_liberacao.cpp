// Period release over a large company: releases a period through the release module
// (account by account, each one transaction) and prints its time beside the floor, a
// plain DELETE of the same entries run by isql-fb on an identical copy of the database.
//
// The company is the one bench_lancamentos generates (its --dir installation); when the
// folder has none, bench_lancamentos (beside this program) is run first to make it. The
// release deletes entries, so every measurement starts from a copy of the generated file
// kept beside it.
//
// Usage: bench_liberacao --dir PASTA [--lancamentos N] [--de DD/MM/AAAA] [--ate DD/MM/AAAA]
//   --dir PASTA      installation of bench_lancamentos (made when missing)
//   --lancamentos N  entries generated when the installation is made (default 1000000)
//   --de, --ate      period released (default 01/01/2021 to 30/06/2023: about half of
//                    the generated entries, 2021 to 2025)

#include "MedidasDoProcesso.h"
#include "common/Erro.h"
#include "common/FusoHorario.h"
#include "common/Interacao.h"
#include "company/ClssCadEmpresa.h"
#include "company/DMDaEmpresa.h"
#include "db/Credenciais.h"
#include "ledger/DMMovimento.h"
#include "ledger/LiberacaoDoMovimento.h"
#include "sessao/SessaoAtual.h"
#include "system/DMPrincipal.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <cstdio>

namespace {

const QString kEmpresa = QStringLiteral("001");
// The presence of this file in the --dir folder is what counts as an installation already made; it
// is looked for before generating and again afterwards.
const QString kMarcador = QStringLiteral("bench_lancamentos.txt");
constexpr double kAlvoRazao = 3.0;

// Keeps the run unattended: a question gets its own default back at once, and messages pile up in
// the list instead of being shown. The list is read only when the company fails to open, to put
// the cause into the error text.
class TPortaSilenciosa : public TInteracao {
public:
    QStringList mensagens;
    void MostraMensagem(const QString& texto) override { mensagens << texto; }
    QString Pergunta(const QString&, const QString& padrao) override { return padrao; }
};

double Segundos(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e9;
}

QString Iso(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Replaces the database with the generated original.
void Repoe(const QString& original, const QString& banco) {
    // QFile::copy refuses to overwrite, so the old database has to go first. The result is not
    // checked here because a file that could not be removed makes the copy below fail, and that
    // throws. No connection may be open on the database at this point.
    QFile::remove(banco);
    if (!QFile::copy(original, banco))
        throw TErro(QStringLiteral("não consegui copiar %1 para %2").arg(original, banco));
    // The copy takes over the permissions of the kept original, so write access for the owner is
    // set explicitly; the engine needs it to delete anything.
    QFile::setPermissions(banco, QFile::ReadOwner | QFile::WriteOwner);
}

// Runs a script in isql-fb on the file (embedded engine); returns the wall time in s.
double Isql(const QString& banco, const QString& script, const TCredenciais& credenciais) {
    QProcess isql;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // The Firebird tools read the user and password from these variables, which keeps them out of
    // the command line. With an empty password the variable is not set here, and a value inherited
    // from the environment stays in force.
    ambiente.insert(QStringLiteral("ISC_USER"), credenciais.usuario);
    if (!credenciais.senha.isEmpty())
        ambiente.insert(QStringLiteral("ISC_PASSWORD"), credenciais.senha);
    isql.setProcessEnvironment(ambiente);
    // Error text and normal output arrive in one stream, so the single readAll below sees both.
    isql.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer relogio;
    // Started before the process, so the measured time covers start-up, connection, the statements
    // and their COMMIT.
    relogio.start();
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), banco});
    if (!isql.waitForStarted())
        throw TErro(QStringLiteral("isql-fb não iniciou"));
    // The script goes in through standard input. Closing the channel afterwards gives isql-fb its
    // end of input; without that it would go on waiting for commands and the unlimited wait below
    // would not return.
    isql.write(script.toUtf8());
    isql.closeWriteChannel();
    // The -1 removes the default limit of 30 seconds, which a delete over a large table can
    // exceed.
    isql.waitForFinished(-1);
    const double s = Segundos(relogio);
    const QByteArray saida = isql.readAll().trimmed();
    // isql-fb normally carries on after a failing statement, so the exit code alone does not prove
    // that the DELETE ran; the output is searched for its error heading too.
    if (isql.exitCode() != 0 || saida.contains("Statement failed"))
        throw TErro(QStringLiteral("isql-fb falhou: ") + QString::fromUtf8(saida));
    return s;
}

} // namespace

int main(int argc, char** argv) {
    PreparaFusoHorario();
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(
        QStringLiteral("Mede a liberação de um período numa empresa gerada com muitos lançamentos."));
    opcoes.addHelpOption();
    opcoes.addOption({QStringLiteral("dir"), QStringLiteral("Instalação do bench_lancamentos."),
                      QStringLiteral("PASTA")});
    opcoes.addOption({QStringLiteral("lancamentos"), QStringLiteral("Lançamentos gerados (padrão 1000000)."),
                      QStringLiteral("N"), QStringLiteral("1000000")});
    opcoes.addOption({QStringLiteral("de"), QStringLiteral("Início do período."), QStringLiteral("DATA"),
                      QStringLiteral("01/01/2021")});
    opcoes.addOption({QStringLiteral("ate"), QStringLiteral("Fim do período."), QStringLiteral("DATA"),
                      QStringLiteral("30/06/2023")});
    opcoes.process(app);
    // An empty --dir turns into the current folder here, so the check below tests the raw option
    // and not this path.
    const QString diretorio = QDir(opcoes.value(QStringLiteral("dir"))).absolutePath();
    // Text that does not match the format, or an impossible day such as 31/02/2023, gives an
    // invalid date, which ends in the usage message and exit code 2.
    const QDate de = QDate::fromString(opcoes.value(QStringLiteral("de")), QStringLiteral("dd/MM/yyyy"));
    const QDate ate = QDate::fromString(opcoes.value(QStringLiteral("ate")), QStringLiteral("dd/MM/yyyy"));
    if (opcoes.value(QStringLiteral("dir")).isEmpty() || !de.isValid() || !ate.isValid()) {
        std::fprintf(stderr, "uso: bench_liberacao --dir PASTA [--lancamentos N] [--de DD/MM/AAAA] "
                             "[--ate DD/MM/AAAA]\n");
        return 2;
    }

    TPortaSilenciosa porta;
    // Only the address is handed over, so the object has to live as long as messages can still
    // come; as a local of main it outlasts the whole try block.
    DefineInteracao(&porta);
    // The name is filled with blanks to ten characters.
    SessaoAtual().NomeDoUsuario = QStringLiteral("BENCH     ");
    SessaoAtual().NivelDoUsuario = 0;

    // Sampled before any generating or measuring, so that the figure printed at the end shows what
    // else the machine was doing and not this program's own load.
    const QByteArray cargaNoInicio = CargaDaMaquina();
    try {
        if (!QFile::exists(QDir(diretorio).filePath(kMarcador))) {
            std::printf("gerando a empresa com bench_lancamentos em %s\n", qPrintable(diretorio));
            // The child process writes to the same standard output; without the flush this line
            // could appear after the child's text when the output is redirected.
            std::fflush(stdout);
            // Blocks until the generator ends. A program that cannot be started or that crashes
            // gives a negative code, so it fails the same test as an ordinary error code.
            const int codigo = QProcess::execute(
                QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_lancamentos")),
                {QStringLiteral("--dir"), diretorio, QStringLiteral("--lancamentos"),
                 opcoes.value(QStringLiteral("lancamentos")), QStringLiteral("--medidas"), QStringLiteral("1")});
            if (codigo != 0 || !QFile::exists(QDir(diretorio).filePath(kMarcador)))
                throw TErro(QStringLiteral("bench_lancamentos não gerou a empresa"));
        }
        const QString banco = QDir(diretorio).filePath(QStringLiteral("Dados/KWL") + kEmpresa + QStringLiteral(".FDB"));
        const QString original = banco + QStringLiteral(".gerado");
        // The copy is made once, while the database is still as generated. Later runs find it and
        // leave it alone, because a run that was interrupted may have left the database with
        // entries already deleted.
        if (!QFile::exists(original) && !QFile::copy(banco, original))
            throw TErro(QStringLiteral("não consegui guardar o original em %1").arg(original));
        const TCredenciais credenciais = CredenciaisDaInstalacao(diretorio);

        // The floor: the same entries deleted by plain statements.
        const QString periodo = QStringLiteral("DATA BETWEEN '%1' AND '%2'").arg(Iso(de), Iso(ate));
        Repoe(original, banco);
        const double chao = Isql(banco, QStringLiteral("DELETE FROM MOVT1 WHERE %1; COMMIT;\n").arg(periodo),
                                 credenciais);
        // The first floor has already removed these entries; without a new copy the second one
        // would find nothing to delete.
        Repoe(original, banco);
        // MOVT2 goes first because its rows are chosen through MOVT1; the other way round, the
        // subquery would no longer find the entries of the period. The one argument fills both
        // places marked %1.
        const double chaoComLinhas =
            Isql(banco,
                 QStringLiteral("DELETE FROM MOVT2 WHERE IDMOVTO IN (SELECT IDMOVTO FROM MOVT1 WHERE %1); "
                                "DELETE FROM MOVT1 WHERE %1; COMMIT;\n")
                     .arg(periodo),
                 credenciais);

        // The release.
        Repoe(original, banco);
        // Connecting comes only after the file was replaced, so the release works on the new copy
        // and not on a file that has been removed.
        DMPrincipal().LeLinhaDeComando({diretorio}, QDir::currentPath());
        DMPrincipal().ConectaSistema();
        if (!DMDaEmpresa().AbreEmpresaExistente(kEmpresa, EmpresaAtual()))
            throw TErro(QStringLiteral("a empresa não abriu: ") + porta.mensagens.join(QLatin1Char(' ')));
        TDMMovimento& mov = DMMovimento();
        if (!mov.AbreMovimento())
            throw TErro(QStringLiteral("o movimento não abriu"));
        TBancoDeDados& bd = DMDaEmpresa().Banco;
        // Both counts are taken before the release and before its clock starts.
        const qint64 total = bd.Consulta(QStringLiteral("SELECT COUNT(*) FROM MOVT1")).Escalar().toLongLong();
        const qint64 noPeriodo =
            bd.Consulta(QStringLiteral("SELECT COUNT(*) FROM MOVT1 WHERE ") + periodo).Escalar().toLongLong();
        std::printf("empresa: %lld lançamentos; período %s a %s: %lld (%.0f%%)\n", total,
                    qPrintable(de.toString(QStringLiteral("dd/MM/yyyy"))),
                    qPrintable(ate.toString(QStringLiteral("dd/MM/yyyy"))), noPeriodo,
                    total ? 100.0 * double(noPeriodo) / double(total) : 0.0);

        TLiberacaoDoMovimento liberacao(mov);
        double maisLonga = 0;
        QString contaMaisLonga;
        QElapsedTimer relogio, conta;
        // Pages the engine wrote so far (database level): what the release writes before
        // its commit shows beside what the commit writes.
        const auto paginasGravadas = [&bd] {
            // MON$IO_STATS also holds rows for attachments, transactions and statements; joining
            // on the statistics id of MON$DATABASE leaves the single row for the whole database.
            return bd.Consulta(QStringLiteral("SELECT I.MON$PAGE_WRITES FROM MON$IO_STATS I JOIN MON$DATABASE D "
                                              "ON I.MON$STAT_ID = D.MON$STAT_ID"))
                .Escalar()
                .toLongLong();
        };
        // The counter is cumulative, so the figures below are differences from this starting
        // value.
        const qint64 gravadasAntes = paginasGravadas();
        qint64 gravadasAteAUltima = 0;
        double ateAUltima = 0;
        const qint64 cpu = CpuMs();
        relogio.start();
        QString anterior;
        // Each call marks the start of an account and thereby the end of the one before. With
        // three accounts, the second call closes the first, the third closes the second, and the
        // third account is closed after Libera returns.
        const QList<TContaLiberada> feitas = liberacao.Libera({de, ate, QString()}, [&](int i, int n, const QString& c) {
            if (!anterior.isEmpty() && Segundos(conta) > maisLonga) {
                maisLonga = Segundos(conta);
                contaMaisLonga = anterior;
            }
            // When the last account begins, time and pages so far are stored; what remains belongs
            // to that account and the commit. With no account at all both stay zero. The time is
            // read before the page query, so the query counts in the second part.
            if (i == n - 1) {
                ateAUltima = Segundos(relogio);
                gravadasAteAUltima = paginasGravadas() - gravadasAntes;
            }
            anterior = c;
            conta.start();
            return true;
        });
        // No further call closes the last account, so it is done here. Its time therefore includes
        // whatever Libera does after it, the commit among it.
        if (!anterior.isEmpty() && Segundos(conta) > maisLonga) {
            maisLonga = Segundos(conta);
            contaMaisLonga = anterior;
        }
        const double tempo = Segundos(relogio);
        const qint64 gravadas = paginasGravadas() - gravadasAntes;
        qint64 eliminados = 0;
        for (const TContaLiberada& f : feitas)
            eliminados += f.eliminados;
        // Counts MOVT2 rows whose entry no longer exists in MOVT1; zero means that the release
        // left no such rows behind.
        const qint64 orfas =
            bd.Consulta(QStringLiteral("SELECT COUNT(*) FROM MOVT2 S WHERE NOT EXISTS (SELECT 1 FROM MOVT1 M "
                                       "WHERE M.IDMOVTO = S.IDMOVTO)"))
                .Escalar()
                .toLongLong();
        // The database must be closed before Repoe removes and replaces its file.
        DMMovimento().FechaMovimento();
        DMDaEmpresa().DesconectaBD();
        Repoe(original, banco);

        std::printf("DELETE simples no isql-fb (só MOVT1):       %7.1f s\n", chao);
        std::printf("DELETE no isql-fb (MOVT2 e MOVT1):          %7.1f s\n", chaoComLinhas);
        std::printf("liberação (%lld contas, %lld lançamentos):  %7.1f s (cpu %.1f s); conta mais longa %s: %.1f s\n",
                    qint64(feitas.size()), eliminados, tempo, double(CpuMs() - cpu) / 1000.0,
                    qPrintable(contaMaisLonga), maisLonga);
        std::printf("   até começar a última conta: %.1f s, %lld páginas gravadas; a última e o commit: %.1f s, "
                    "%lld páginas\n",
                    ateAUltima, gravadasAteAUltima, tempo - ateAUltima, gravadas - gravadasAteAUltima);
        std::printf("linhas de tipo sem lançamento depois da liberação: %lld\n", orfas);
        // The target is measured against the delete of MOVT1 alone: 30 s over a floor of 10 s
        // gives 3.00 and "ok", 31 s gives 3.10 and misses it. Missing the target only changes the
        // printed text; the exit code stays 0.
        const double razao = chao > 0 ? tempo / chao : 0;
        std::printf("razão liberação / DELETE simples: %.2f (alvo <= %.1f): %s; liberação / DELETE com MOVT2: %.2f\n",
                    razao, kAlvoRazao, razao <= kAlvoRazao ? "ok" : "ACIMA DO ALVO",
                    chaoComLinhas > 0 ? tempo / chaoComLinhas : 0.0);
        std::printf("carga da máquina (loadavg 1/5/15 min) no início: %s; no fim: %s\n", cargaNoInicio.constData(),
                    CargaDaMaquina().constData());
    } catch (const TErro& e) {
        // On this path the database is not put back, but the next run copies the kept original
        // over it before measuring.
        std::fprintf(stderr, "erro: %s\n", qPrintable(e.Mensagem()));
        return 1;
    }
    return 0;
}

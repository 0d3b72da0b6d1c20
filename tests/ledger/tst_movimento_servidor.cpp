// Several workstations on one company through the private Firebird server: two
// processes store 200 entries each on the same account at the same time through the
// entries module, moving its balance. Afterwards the balance equals the sum of all
// 400 entries, every entry is there once with its type lines, and none is doubled.
// A period release whose process is killed half-way leaves every account as it was,
// and the release run again afterwards completes.
// A workstation killed in the middle of storing an entry, with identifiers of its
// block still unused, loses that entry and those identifiers and nothing else.

#include "BancosDeTeste.h"
#include "EmpresaDeTeste.h"

#include "company/DMDaEmpresa.h"
#include "ledger/ClssMovtoDiario.h"
#include "ledger/DMMovimento.h"
#include "ledger/LiberacaoDoMovimento.h"
#include "sessao/SessaoAtual.h"
#include "system/DMPrincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <functional>
#include <memory>

#include <csignal>
#include <unistd.h>

namespace {

constexpr int kPorEstacao = 200;

// One workstation: its own system, company and entries modules, through the server.
struct TEstacao {
    TDMPrincipal sistema;
    std::unique_ptr<TDMDaEmpresa> dm;
    std::unique_ptr<TDMMovimento> mov;
    TClssCadEmpresa empresa;

    explicit TEstacao(const QString& diretorio) {
        sistema.LeLinhaDeComando({diretorio, QStringLiteral("/servidor=") + BancosDeTeste::Servidor()},
                                 QDir::currentPath());
        sistema.ConectaSistema();
        dm = std::make_unique<TDMDaEmpresa>(sistema);
        const TResultado r = sistema.Banco.Consulta(
            QStringLiteral("SELECT IDEMPRESA, CODIGO, NOME FROM CADEMP WHERE CODIGO = '001'"));
        empresa.LeEmpresa({{QStringLiteral("IDEMPRESA"), r.Valor(0, QStringLiteral("IDEMPRESA"))},
                           {QStringLiteral("CODIGO"), r.Valor(0, QStringLiteral("CODIGO"))},
                           {QStringLiteral("NOME"), r.Valor(0, QStringLiteral("NOME"))}});
        if (!dm->EscolheEmpresa(empresa))
            throw TErro(QStringLiteral("empresa 001 não abriu pelo servidor"));
        mov = std::make_unique<TDMMovimento>(*dm);
    }
};

// Amount of entry `i` of workstation `estacao`, in cents: distinct, mixed signs.
qint64 Centavos(int estacao, int i) {
    const qint64 c = (estacao * 7919 + i * 104729) % 99991 + 1;
    return i % 4 == 3 ? -c : c;
}

// Every fifth entry is divided between two types.
bool Dividido(int i) {
    return i % 5 == 0;
}

// Child process: stores its entries and prints each identifier.
int Estacao(const QString& diretorio, int estacao, int quantos) {
    TEstacao e(diretorio);
    for (int i = 0; i < quantos; ++i) {
        TClssMovtoDiario r(*e.mov);
        r.Conta = QStringLiteral("CX");
        r.Data = QDateTime(QDate(2026, 1, 1).addDays(i % 300), QTime(9, 0));
        r.Historico = QStringLiteral("ESTACAO %1 LANCAMENTO %2").arg(estacao).arg(i);
        r.Valor = TDinheiro::DeUnidades(Centavos(estacao, i) * 100);
        r.Departamento = QStringLiteral("1");
        if (Dividido(i)) {
            const TDinheiro parte = TDinheiro::DeUnidades(r.Valor.Abs().Unidades() / 3);
            e.mov->LimpaDivisao();
            e.mov->CDSetDivideTipos.Adiciona(QStringLiteral("01.01"), parte);
            e.mov->CDSetDivideTipos.Adiciona(QStringLiteral("02.01"), r.Valor.Abs() - parte);
            r.TipoLancamento = TDMMovimento::TipoDividido;
        } else {
            r.TipoLancamento = QStringLiteral("01.01");
        }
        r.Insere();
        r.Grava();
        std::printf("%lld\n", static_cast<long long>(r.IdMovto));
        std::fflush(stdout);
    }
    return 0;
}

// The accounts of the release case: L2 is large, so that the kill lands while its
// entries are being deleted or just after, with L1 already released in the same
// transaction.
constexpr struct {
    const char* conta;
    int noPeriodo;
} kContasDaLiberacao[] = {{"L1", 40}, {"L2", 20000}, {"L3", 40}};

const TPeriodoDaLiberacao kPeriodoDaLiberacao{QDate(2025, 1, 1), QDate(2025, 12, 31), {}};

// Child process: releases 2025 and prints each account as it starts. Before the third
// account it stops for long enough to be killed there at the latest, so the release
// never commits in this process.
int Libera(const QString& diretorio) {
    SessaoAtual().NomeDoUsuario = QStringLiteral("TESTE     ");
    TEstacao e(diretorio);
    TLiberacaoDoMovimento liberacao(*e.mov);
    liberacao.Libera(kPeriodoDaLiberacao, [](int indice, int, const QString& conta) {
        std::printf("conta %d %s\n", indice, qPrintable(conta));
        std::fflush(stdout);
        if (indice == 2)
            QThread::sleep(300);
        return true;
    });
    std::printf("fim\n");
    return 0;
}

// Per account of the release case: entries, their total and type lines, as one text.
QStringList EstadoDasContas(TBancoDeDados& banco) {
    QStringList r;
    const TResultado t = banco.Consulta(QStringLiteral(
        "SELECT M.CONTA, COUNT(*), SUM(M.VALOR), (SELECT COUNT(*) FROM MOVT2 S JOIN MOVT1 N ON N.IDMOVTO = "
        "S.IDMOVTO WHERE N.CONTA = M.CONTA), (SELECT SALDO FROM CONTAS C WHERE C.CONTA = M.CONTA) FROM MOVT1 M "
        "WHERE M.CONTA STARTING WITH 'L' GROUP BY M.CONTA ORDER BY M.CONTA"));
    for (const QVariantList& l : t.linhas)
        r << QStringLiteral("%1: %2 lançamentos, soma %3, %4 linhas de tipo, saldo %5")
                 .arg(l.at(0).toString(), l.at(1).toString(), TDinheiro::DeVariant(l.at(2)).Formatado(4),
                      l.at(3).toString(), TDinheiro::DeVariant(l.at(4)).Formatado(4));
    return r;
}

// The balances of the release case's accounts, in code order.
QString Saldos(TBancoDeDados& banco) {
    return banco
        .Consulta(QStringLiteral(
            "SELECT LIST(SALDO, ';') FROM (SELECT SALDO FROM CONTAS WHERE CONTA STARTING WITH 'L' ORDER BY CONTA)"))
        .Escalar()
        .toString();
}

// Months of SOMAMENSAL that differ from the entries' own sums (a month missing on
// either side counts as zero), and balances that differ from their entries, one text
// per difference.
QStringList SomasErradas(TBancoDeDados& banco) {
    QStringList r = EmpresaDeTeste::SomasMensaisErradas(banco);
    const TResultado saldos = banco.Consulta(
        QStringLiteral("SELECT CONTA, SALDO, S FROM (SELECT C.CONTA, CAST(COALESCE(C.SALDO, 0) AS NUMERIC(18,4)) AS "
                       "SALDO, (SELECT COALESCE(SUM(CAST(M.VALOR AS NUMERIC(18,4))), 0) FROM MOVT1 M WHERE M.CONTA = "
                       "C.CONTA) AS S FROM CONTAS C) WHERE SALDO <> S"));
    for (const QVariantList& l : saldos.linhas)
        r << QStringLiteral("saldo de %1: %2, lançamentos %3")
                 .arg(l.at(0).toString(), l.at(1).toString(), l.at(2).toString());
    return r;
}

// Child process killed by the test: stores `quantos` entries of 1,00 (printing each
// identifier), then writes one more entry of 1.000,00 and its balance in a transaction
// that it never commits, prints "dentro" and waits to be killed.
int EstacaoInterrompida(const QString& diretorio, int quantos) {
    TEstacao e(diretorio);
    auto registro = [&](TClssMovtoDiario& r, const QString& valor) {
        r.Conta = QStringLiteral("CX");
        r.Data = QDateTime(QDate(2026, 6, 1), QTime(9, 0));
        r.Historico = QStringLiteral("ESTACAO INTERROMPIDA");
        bool ok = false;
        r.Valor = TDinheiro::DeTexto(valor, &ok);
        r.TipoLancamento = QStringLiteral("01.01");
        r.Departamento = QStringLiteral("1");
    };
    for (int i = 0; i < quantos; ++i) {
        TClssMovtoDiario r(*e.mov);
        registro(r, QStringLiteral("1,00"));
        r.Insere();
        r.Grava();
        std::printf("%lld\n", static_cast<long long>(r.IdMovto));
        std::fflush(stdout);
    }
    TClssMovtoDiario r(*e.mov);
    registro(r, QStringLiteral("1000,00"));
    r.Insere();
    const TLancamento l = r.ComoLancamento();
    e.dm->Banco.ExecutaOperacao([&](TTransacao& tr) {
        e.mov->Insere(tr, l, {});
        e.mov->SomaAoSaldo(tr, l.Conta, l.Valor);
        std::printf("dentro %lld\n", static_cast<long long>(l.IdMovto));
        std::fflush(stdout);
        for (;;)
            pause();
    });
    return 0;
}

} // namespace

class TstMovimentoServidor : public QObject {
    Q_OBJECT

    QString mDiretorio;

private slots:
    void initTestCase() {
        if (BancosDeTeste::Servidor().isEmpty())
            QSKIP("servidor Firebird de teste não iniciado (scripts/test o inicia)");
        const TCredenciais c = BancosDeTeste::CredenciaisDoServidor();
        qputenv("ISC_USER", c.usuario.toUtf8());
        qputenv("ISC_PASSWORD", c.senha.toUtf8());
        mDiretorio = BancosDeTeste::DiretorioDoServidor() + QStringLiteral("/movimento");
        QDir(mDiretorio).removeRecursively();
        QVERIFY(QDir().mkpath(mDiretorio));
        EmpresaDeTeste::CriaSistemaComEmpresas(mDiretorio);
        TEstacao e(mDiretorio);
        TBancoDeDados& banco = e.dm->Banco;
        banco.ExecutaComAutoCommit("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO) VALUES (?, 'CX', 'Caixa')",
                      {e.dm->Incrementa("CONTAS", "IDCONTA")});
        for (const QString tipo : {"01.01", "02.01"})
            banco.ExecutaComAutoCommit("INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO) VALUES (?, ?, 'T')",
                          {e.dm->Incrementa("TIPOS", "IDTIPO"), tipo});
    }

    void duasEstacoesLancamNaMesmaConta() {
        QList<QProcess*> estacoes;
        for (int k = 1; k <= 2; ++k) {
            auto* p = new QProcess(this);
            p->setProcessChannelMode(QProcess::SeparateChannels);
            p->start(QCoreApplication::applicationFilePath(),
                     {"--estacao", mDiretorio, QString::number(k), QString::number(kPorEstacao)});
            estacoes << p;
        }
        QSet<qint64> impressos;
        int total = 0;
        for (QProcess* p : estacoes) {
            QVERIFY(p->waitForFinished(540000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            for (const QByteArray& l : p->readAllStandardOutput().split('\n')) {
                if (l.trimmed().isEmpty())
                    continue;
                impressos.insert(l.trimmed().toLongLong());
                ++total;
            }
        }
        QCOMPARE(total, 2 * kPorEstacao);
        QCOMPARE(impressos.size(), 2 * kPorEstacao);

        TEstacao e(mDiretorio);
        TBancoDeDados& banco = e.dm->Banco;
        const TResultado r = banco.Consulta("SELECT IDMOVTO, VALOR FROM MOVT1 WHERE CONTA = 'CX'");
        QSet<qint64> gravados;
        TDinheiro soma;
        for (const QVariantList& l : r.linhas) {
            gravados.insert(l.at(0).toLongLong());
            soma += TDinheiro::DeVariant(l.at(1));
        }
        QCOMPARE(r.linhas.size(), 2 * kPorEstacao); // nothing doubled
        QCOMPARE(gravados, impressos);              // nothing lost
        // The counters hold at least every identifier handed out (blocks included).
        QVERIFY(banco.Consulta("SELECT CAST(ID AS BIGINT) FROM GERAID WHERE TABELA = 'MOVT1'").Escalar().toLongLong() >=
                banco.Consulta("SELECT MAX(IDMOVTO) FROM MOVT1").Escalar().toLongLong());
        QVERIFY(banco.Consulta("SELECT CAST(ID AS BIGINT) FROM GERAID WHERE TABELA = 'MOVT2'").Escalar().toLongLong() >=
                banco.Consulta("SELECT MAX(IDSUBMOVTO) FROM MOVT2").Escalar().toLongLong());

        TDinheiro esperado;
        int divididos = 0;
        for (int k = 1; k <= 2; ++k)
            for (int i = 0; i < kPorEstacao; ++i) {
                esperado += TDinheiro::DeUnidades(Centavos(k, i) * 100);
                divididos += Dividido(i) ? 1 : 0;
            }
        QCOMPARE(soma, esperado);
        QCOMPARE(e.mov->SaldoDaConta("CX"), esperado);

        // Every entry has its type lines, adding up to its amount with its sign.
        QCOMPARE(banco.Consulta("SELECT COUNT(*) FROM MOVT2").Escalar().toInt(), 2 * kPorEstacao + divididos);
        QCOMPARE(banco
                     .Consulta(
                         "SELECT COUNT(*) FROM MOVT1 M WHERE ABS(M.VALOR - (SELECT COALESCE(SUM(S.VALOR), 0) "
                         "FROM MOVT2 S WHERE S.IDMOVTO = M.IDMOVTO)) > 0.00005")
                     .Escalar()
                     .toInt(),
                 0);
    }

    void liberacaoMortaPeloMeio() {
        {
            TEstacao e(mDiretorio);
            TBancoDeDados& banco = e.dm->Banco;
            // Entries of 2025 (released) and of 2026 (kept), written in bulk with
            // identifiers far from the counter's; the month sums follow through their
            // trigger and the balances are recomputed afterwards.
            qint64 id = 900000000;
            for (const auto& c : kContasDaLiberacao) {
                banco.ExecutaComAutoCommit(
                    QStringLiteral("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO) VALUES (?, ?, 'Liberada')"),
                    {e.dm->Incrementa("CONTAS", "IDCONTA"), QString::fromLatin1(c.conta)});
                banco.ExecutaComAutoCommit(
                    QStringLiteral(
                        "EXECUTE BLOCK (CONTA VARCHAR(13) = ?, PRIMEIRO BIGINT = ?, QUANTOS INTEGER = ?) AS\n"
                        "DECLARE I INTEGER = 0;\n"
                        "DECLARE V NUMERIC(18,4);\n"
                        "BEGIN\n"
                        "  WHILE (I < QUANTOS + 3) DO BEGIN\n"
                        "    V = IIF(MOD(I, 3) = 2, -1, 1) * (MOD(I * 7919, 99991) + 1) / 100.0;\n"
                        "    INSERT INTO MOVT1 (IDMOVTO, CONTA, DATA, HISTORICO, VALOR, TIPOLANC, DEPARTAMEN) "
                        "VALUES (:PRIMEIRO + :I, :CONTA, IIF(:I < :QUANTOS, DATEADD(MOD(:I, 365) DAY TO "
                        "DATE '2025-01-01'), DATE '2026-02-01'), 'LANCAMENTO ' || :I, :V, '01.01', '1');\n"
                        "    INSERT INTO MOVT2 (IDSUBMOVTO, IDMOVTO, VALOR, TIPOLANC, DEPARTAMEN) "
                        "VALUES (:PRIMEIRO + :I, :PRIMEIRO + :I, :V, '01.01', '1');\n"
                        "    I = I + 1;\n"
                        "  END\n"
                        "END"),
                    {QString::fromLatin1(c.conta), id, c.noPeriodo});
                id += 100000;
            }
            QVERIFY(e.mov->AtualizaSaldos());
        }
        TEstacao antes(mDiretorio);
        const QStringList estado = EstadoDasContas(antes.dm->Banco);
        QCOMPARE(estado.size(), 3);
        const QString saldos = Saldos(antes.dm->Banco);
        QCOMPARE(SomasErradas(antes.dm->Banco).join("; "), QString());

        QProcess p;
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QCoreApplication::applicationFilePath(), {"--libera", mDiretorio});
        QByteArray saida;
        while (!saida.contains("conta 1 ") && p.state() != QProcess::NotRunning) {
            p.waitForReadyRead(1000);
            saida += p.readAllStandardOutput();
        }
        QVERIFY2(saida.contains("conta 1 L2"), (saida + p.readAllStandardError()).constData());
        QThread::msleep(100);
        p.kill(); // SIGKILL: no rollback of its own, the server is left to undo it
        QVERIFY(p.waitForFinished(60000));
        saida += p.readAllStandardOutput();
        QCOMPARE(p.exitStatus(), QProcess::CrashExit);
        QVERIFY2(!saida.contains("fim"), saida.constData());

        // Every account untouched: L1, released inside the dead transaction, included.
        TEstacao depois(mDiretorio);
        TBancoDeDados& banco = depois.dm->Banco;
        QCOMPARE(EstadoDasContas(banco), estado);
        QCOMPARE(banco.Consulta(QStringLiteral("SELECT COUNT(*) FROM MOVT1 WHERE HISTORICO = ?"),
                                {TLiberacaoDoMovimento::HistoricoDoTransporte})
                     .Escalar()
                     .toInt(),
                 0);
        QCOMPARE(SomasErradas(banco).join("; "), QString());

        // Run again, the release goes through: one carry-forward entry per account for
        // the 2025 total, the 2026 entries kept, every balance as before.
        SessaoAtual().NomeDoUsuario = QStringLiteral("TESTE     ");
        TLiberacaoDoMovimento liberacao(*depois.mov);
        const QList<TContaLiberada> feitas = liberacao.Libera(kPeriodoDaLiberacao);
        QCOMPARE(feitas.size(), 3);
        for (int i = 0; i < 3; ++i) {
            const QString conta = QString::fromLatin1(kContasDaLiberacao[i].conta);
            QCOMPARE(feitas.at(i).conta, conta);
            QCOMPARE(feitas.at(i).eliminados, kContasDaLiberacao[i].noPeriodo);
            const TResultado r = banco.Consulta(
                QStringLiteral("SELECT COUNT(*), SUM(VALOR), (SELECT SALDO FROM CONTAS WHERE CONTA = ?) FROM MOVT1 "
                               "WHERE CONTA = ?"),
                {conta, conta});
            const QVariantList& l = r.linhas.at(0);
            QCOMPARE(l.at(0).toInt(), 1 + 3);
            QCOMPARE(TDinheiro::DeVariant(l.at(2)), TDinheiro::DeVariant(l.at(1)));
        }
        QCOMPARE(Saldos(banco), saldos);
        QCOMPARE(SomasErradas(banco).join("; "), QString());
    }

    // Killed (SIGKILL, a client of the server) after three committed entries, in the
    // middle of the fourth, holding the rest of its block of identifiers: the three
    // are there, the fourth and its balance are not, the balance and the month sums
    // still equal the entries, the counters never went back, and the next workstation
    // stores after every identifier the killed one held.
    void estacaoMortaAntesDoCommitSoPerdeIdentificadores() {
        TEstacao antes(mDiretorio);
        TBancoDeDados& banco = antes.dm->Banco;
        const TDinheiro saldoAntes = antes.mov->SaldoDaConta("CX");
        const qint64 contadorAntes =
            banco.Consulta("SELECT CAST(ID AS BIGINT) FROM GERAID WHERE TABELA = 'MOVT1'").Escalar().toLongLong();

        QTemporaryDir trava;
        QVERIFY(trava.isValid());
        QProcess p;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        // A client process of its own lock folder: killing it leaves no shared lock behind.
        ambiente.insert(QStringLiteral("FIREBIRD_LOCK"), trava.path());
        p.setProcessEnvironment(ambiente);
        p.start(QCoreApplication::applicationFilePath(), {"--interrompida", mDiretorio, "3"});
        QVERIFY(p.waitForStarted());
        QList<qint64> gravados;
        qint64 pendente = -1;
        QByteArray saida;
        while (pendente < 0) {
            QVERIFY2(p.waitForReadyRead(120000), p.readAllStandardError().constData());
            saida += p.readAllStandardOutput();
            while (saida.contains('\n')) {
                const int fim = int(saida.indexOf('\n'));
                const QByteArray linha = saida.left(fim).trimmed();
                saida.remove(0, fim + 1);
                if (linha.startsWith("dentro "))
                    pendente = linha.mid(7).toLongLong();
                else
                    gravados << linha.toLongLong();
            }
        }
        ::kill(pid_t(p.processId()), SIGKILL);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(gravados.size(), 3);
        // The entries came from one block taken after the counter as it was.
        QCOMPARE(gravados, (QList<qint64>{contadorAntes + 1, contadorAntes + 2, contadorAntes + 3}));
        QCOMPARE(pendente, contadorAntes + 4);

        TEstacao depois(mDiretorio);
        TBancoDeDados& b = depois.dm->Banco;
        auto escalar = [&](const char* sql, const QVariantList& parametros = {}) {
            return b.Consulta(QString::fromLatin1(sql), parametros).Escalar();
        };
        for (const qint64 id : gravados)
            QCOMPARE(escalar("SELECT COUNT(*) FROM MOVT1 WHERE IDMOVTO = ?", {id}).toInt(), 1);
        QCOMPARE(escalar("SELECT COUNT(*) FROM MOVT1 WHERE IDMOVTO = ?", {pendente}).toInt(), 0);
        QCOMPARE(escalar("SELECT COUNT(*) FROM MOVT2 WHERE IDMOVTO = ?", {pendente}).toInt(), 0);
        QCOMPARE(depois.mov->SaldoDaConta("CX"), saldoAntes + TDinheiro::DeUnidades(3 * 10000));
        QCOMPARE(depois.mov->SaldoDaConta("CX"),
                 TDinheiro::DeVariant(escalar("SELECT SUM(VALOR) FROM MOVT1 WHERE CONTA = 'CX'")));
        QCOMPARE(TDinheiro::DeVariant(escalar("SELECT SUM(VALOR) FROM SOMAMENSAL WHERE CONTA = 'CX'")),
                 TDinheiro::DeVariant(escalar("SELECT SUM(VALOR) FROM MOVT1 WHERE CONTA = 'CX'")));
        // The counter kept the whole block handed out to the killed workstation.
        const qint64 fimDoBloco = contadorAntes + TDMMovimento::BlocoDoProcesso;
        QCOMPARE(escalar("SELECT CAST(ID AS BIGINT) FROM GERAID WHERE TABELA = 'MOVT1'").toLongLong(),
                 fimDoBloco);

        TClssMovtoDiario r(*depois.mov);
        r.Conta = QStringLiteral("CX");
        r.Data = QDateTime(QDate(2026, 6, 2), QTime(9, 0));
        r.Historico = QStringLiteral("DEPOIS DA QUEDA");
        r.Valor = TDinheiro::DeUnidades(50000);
        r.TipoLancamento = QStringLiteral("01.01");
        r.Departamento = QStringLiteral("1");
        r.Insere();
        r.Grava();
        QCOMPARE(r.IdMovto, fimDoBloco + 1);
        QCOMPARE(depois.mov->SaldoDaConta("CX"), saldoAntes + TDinheiro::DeUnidades(3 * 10000 + 50000));
        // Closing gives back what this workstation did not use.
        depois.mov->FechaMovimento();
        QCOMPARE(escalar("SELECT CAST(ID AS BIGINT) FROM GERAID WHERE TABELA = 'MOVT1'").toLongLong(),
                 r.IdMovto);
    }
};

// Runs one child-process role; its errors go to stderr with exit code 1.
int Filho(int argc, char** argv, const std::function<int()>& papel) {
    QCoreApplication app(argc, argv);
    try {
        return papel();
    } catch (const TErro& e) {
        std::fprintf(stderr, "%s\n", e.Mensagem().toUtf8().constData());
        return 1;
    }
}

int main(int argc, char** argv) {
    const auto arg = [&](int i) { return QString::fromLocal8Bit(argv[i]); };
    if (argc == 3 && qstrcmp(argv[1], "--libera") == 0)
        return Filho(argc, argv, [&] { return Libera(arg(2)); });
    if (argc == 4 && qstrcmp(argv[1], "--interrompida") == 0)
        return Filho(argc, argv, [&] { return EstacaoInterrompida(arg(2), arg(3).toInt()); });
    if (argc == 5 && qstrcmp(argv[1], "--estacao") == 0)
        return Filho(argc, argv, [&] { return Estacao(arg(2), arg(3).toInt(), arg(4).toInt()); });
    QCoreApplication app(argc, argv);
    TstMovimentoServidor t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_movimento_servidor.moc"

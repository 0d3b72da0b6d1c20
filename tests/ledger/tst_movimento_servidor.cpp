// Several workstations on one company through the private Firebird server: two
// processes store 200 entries each on the same account at the same time through the
// entries module, moving its balance. Afterwards the balance equals the sum of all
// 400 entries, every entry is there once with its type lines, and none is doubled.
// A workstation killed in the middle of storing an entry, with identifiers of its
// block still unused, loses that entry and those identifiers and nothing else.

#include "BancosDeTeste.h"
#include "EmpresaDeTeste.h"

#include "company/DMDaEmpresa.h"
#include "ledger/ClssMovtoDiario.h"
#include "ledger/DMMovimento.h"
#include "system/DMPrincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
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
        banco.Executa("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO) VALUES (?, 'CX', 'Caixa')",
                      {e.dm->Incrementa("CONTAS", "IDCONTA")});
        for (const QString tipo : {"01.01", "02.01"})
            banco.Executa("INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO) VALUES (?, ?, 'T')",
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

int main(int argc, char** argv) {
    if (argc == 4 && qstrcmp(argv[1], "--interrompida") == 0) {
        QCoreApplication app(argc, argv);
        try {
            return EstacaoInterrompida(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt());
        } catch (const TErro& e) {
            std::fprintf(stderr, "%s\n", e.Mensagem().toUtf8().constData());
            return 1;
        }
    }
    if (argc == 5 && qstrcmp(argv[1], "--estacao") == 0) {
        QCoreApplication app(argc, argv);
        try {
            return Estacao(QString::fromLocal8Bit(argv[2]), QByteArray(argv[3]).toInt(),
                           QByteArray(argv[4]).toInt());
        } catch (const TErro& e) {
            std::fprintf(stderr, "%s\n", e.Mensagem().toUtf8().constData());
            return 1;
        }
    }
    QCoreApplication app(argc, argv);
    TstMovimentoServidor t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_movimento_servidor.moc"

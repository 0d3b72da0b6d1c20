// Several workstations on one company through the private Firebird server: two
// processes store 200 entries each on the same account at the same time through the
// entries module, moving its balance. Afterwards the balance equals the sum of all
// 400 entries, every entry is there once with its type lines, and none is doubled.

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
#include <QTest>

#include <cstdio>
#include <memory>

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
};

int main(int argc, char** argv) {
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

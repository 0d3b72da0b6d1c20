// Two workstations settling the same bills through the private Firebird server: each
// reads the same ten open bills, both wait for the same signal and then settle all ten
// at once. Every bill ends settled exactly once, with exactly one cash-book entry, and
// the account's balance equals the sum of the entries; the workstation that came second
// for a bill gets the "changed since listed" refusal and writes nothing.

#include "BancosDeTeste.h"
#include "EmpresaDeTeste.h"

#include "sessao/SessaoAtual.h"
#include "company/DMDaEmpresa.h"
#include "ledger/DMMovimento.h"
#include "settlement/BaixaDeTitulo.h"
#include "settlement/DMMovimentoContas.h"
#include "settlement/EsquemaDosTitulos.h"
#include "system/DMPrincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <cstdio>
#include <memory>

namespace {

constexpr int kTitulos = 10;
const QDate kHoje(2024, 5, 15);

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
        empresa = EmpresaDeTeste::EmpresaDoSistema(sistema.Banco, QStringLiteral("001"));
        if (!dm->EscolheEmpresa(empresa))
            throw TErro(QStringLiteral("empresa 001 não abriu pelo servidor"));
        mov = std::make_unique<TDMMovimento>(*dm);
        SessaoAtual().NivelDoUsuario = 0;
        SessaoAtual().DataDeTrabalho = kHoje;
    }
};

// Child process: reads every bill, says so, waits for `sinal` and settles them all.
int Estacao(const QString& diretorio, const QString& sinal, int estacao) {
    TEstacao e(diretorio);
    SessaoAtual().NomeDoUsuario = QStringLiteral("ESTACAO%1  ").arg(estacao).left(10);
    TDMMovimentoContas contas(TLado::Pagar);
    if (!contas.AbreBanco(e.empresa.BDPagar, e.sistema.Credenciais))
        return 2;
    std::vector<std::unique_ptr<TClssTitulo>> titulos;
    for (int id = 1; id <= kTitulos; ++id) {
        if (!contas.PosicionaTitulo(id))
            return 3;
        titulos.push_back(std::make_unique<TClssTitulo>(TLado::Pagar));
        contas.CarregaTitulo(*titulos.back(), e.mov->Banco());
    }
    std::printf("pronto\n");
    std::fflush(stdout);
    while (!QFile::exists(sinal))
        QThread::msleep(5);
    for (auto& t : titulos) {
        TBaixa b = BaixaDeTitulo::BaixaInicial(*t, kHoje, t->TotalDevido);
        b.Conta = QStringLiteral("CX");
        b.CodigoHistorico.clear();
        b.Historico = QStringLiteral("ESTACAO %1").arg(estacao);
        try {
            const TResultadoDaBaixa r = BaixaDeTitulo::Baixa(contas, *e.mov, *t, b);
            std::printf("baixado %lld %lld\n", static_cast<long long>(t->Id), static_cast<long long>(r.IdMovto));
        } catch (const TErroDaBaixa& erro) {
            if (erro.Mensagem() != BaixaDeTitulo::MensagemTituloAlterado)
                throw;
            std::printf("recusado %lld\n", static_cast<long long>(t->Id));
        }
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

class TstBaixaServidor : public QObject {
    Q_OBJECT

    QString mDiretorio;

private slots:
    void initTestCase() {
        if (BancosDeTeste::Servidor().isEmpty())
            QSKIP("servidor Firebird de teste não iniciado (scripts/test o inicia)");
        const TCredenciais c = BancosDeTeste::CredenciaisDoServidor();
        qputenv("ISC_USER", c.usuario.toUtf8());
        qputenv("ISC_PASSWORD", c.senha.toUtf8());
        mDiretorio = BancosDeTeste::DiretorioDoServidor() + QStringLiteral("/baixa");
        QDir(mDiretorio).removeRecursively();
        QVERIFY(QDir().mkpath(mDiretorio));
        EmpresaDeTeste::CriaSistemaComEmpresas(mDiretorio);
        TEstacao e(mDiretorio);
        TBancoDeDados& livro = e.dm->Banco;
        livro.ExecutaComAutoCommit("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO) VALUES (?, 'CX', 'Caixa')",
                      {e.dm->Incrementa("CONTAS", "IDCONTA")});
        const qint64 idTipo = e.dm->Incrementa("TIPOS", "IDTIPO");
        livro.ExecutaComAutoCommit("INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO) VALUES (?, '02.01', 'Aluguel')", {idTipo});
        if (livro.Consulta("SELECT COUNT(*) FROM DEPARTAMENTOS WHERE CODIGO = '1'").Escalar().toInt() == 0)
            livro.ExecutaComAutoCommit("INSERT INTO DEPARTAMENTOS (IDDEPARTAMENTO, CODIGO, NOME) VALUES (?, '1', 'ADM')",
                          {e.dm->Incrementa("DEPARTAMENTOS", "IDDEPARTAMENTO")});
        TBancoDeDados pagar;
        EsquemaDosTitulos::CriaBanco(pagar, TLado::Pagar, e.empresa.BDPagar.StringDeConexao(), e.sistema.Credenciais);
        pagar.ExecutaComAutoCommit("INSERT INTO FORNECEDORES (IDFORNECEDOR, NOME, RAZ_SOCIAL) VALUES (1, 'ALFA', 'ALFA LTDA')");
        for (int id = 1; id <= kTitulos; ++id)
            pagar.ExecutaComAutoCommit("INSERT INTO PAGAR1 (IDPAGAR1, IDFORNECEDOR, TIPODOC, NUMERODOC, VALORDOC, VENCIMENTO, "
                          "MORADIARIA, IDTIPO) VALUES (?, 1, 'NF', ?, ?, ?, 0.5, ?)",
                          {id, QString::number(id), 100.0 * id, kHoje.addDays(-id), idTipo});
        pagar.ExecutaComAutoCommit("UPDATE GERAID SET ID = ? WHERE TABELA = 'PAGAR1'", {kTitulos});
    }

    void duasEstacoesBaixamOsMesmosTitulos() {
        const QString sinal = mDiretorio + QStringLiteral("/sinal");
        QFile::remove(sinal);
        QList<QProcess*> estacoes;
        for (int k = 1; k <= 2; ++k) {
            auto* p = new QProcess(this);
            p->start(QCoreApplication::applicationFilePath(), {"--estacao", mDiretorio, sinal, QString::number(k)});
            estacoes << p;
        }
        for (QProcess* p : estacoes) {
            while (!p->canReadLine())
                QVERIFY2(p->waitForReadyRead(120000), p->readAllStandardError().constData());
            QCOMPARE(p->readLine().trimmed(), QByteArray("pronto"));
        }
        QFile f(sinal);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();

        QMap<qint64, int> baixas, recusas;
        for (QProcess* p : estacoes) {
            QVERIFY(p->waitForFinished(540000));
            QVERIFY2(p->exitCode() == 0, p->readAllStandardError().constData());
            for (const QByteArray& l : p->readAllStandardOutput().split('\n')) {
                const QList<QByteArray> campos = l.trimmed().split(' ');
                if (campos.first() == "baixado")
                    ++baixas[campos.at(1).toLongLong()];
                else if (campos.first() == "recusado")
                    ++recusas[campos.at(1).toLongLong()];
            }
        }
        for (int id = 1; id <= kTitulos; ++id) {
            QCOMPARE(baixas.value(id), 1);
            QCOMPARE(recusas.value(id), 1);
        }

        TEstacao e(mDiretorio);
        TBancoDeDados& livro = e.dm->Banco;
        QCOMPARE(livro.Consulta("SELECT COUNT(*) FROM MOVT1").Escalar().toInt(), kTitulos);
        QCOMPARE(livro.Consulta("SELECT COUNT(*) FROM MOVT2").Escalar().toInt(), kTitulos);
        TBancoDeDados pagar;
        pagar.Conecta(e.empresa.BDPagar.StringDeConexao(), e.sistema.Credenciais);
        QCOMPARE(pagar.Consulta("SELECT COUNT(*) FROM PAGAR1 WHERE LIQUIDACAO IS NULL").Escalar().toInt(), 0);
        // Each bill paid once, for its total due (0,50 a day for `id` days).
        const double devido = pagar.Consulta("SELECT SUM(VALORPAGO) FROM PAGAR1").Escalar().toDouble();
        double esperado = 0;
        for (int id = 1; id <= kTitulos; ++id)
            esperado += 100.0 * id + 0.5 * id;
        QCOMPARE(devido, esperado);
        QCOMPARE(livro.Consulta("SELECT SUM(VALOR) FROM MOVT1").Escalar().toDouble(), -esperado);
        QCOMPARE(livro.Consulta("SELECT SALDO FROM CONTAS WHERE CONTA = 'CX'").Escalar().toDouble(), -esperado);
    }
};

int main(int argc, char** argv) {
    if (argc == 5 && qstrcmp(argv[1], "--estacao") == 0) {
        QCoreApplication app(argc, argv);
        try {
            return Estacao(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]).toInt());
        } catch (const TErro& e) {
            std::fprintf(stderr, "%s\n", e.Mensagem().toUtf8().constData());
            return 1;
        }
    }
    QCoreApplication app(argc, argv);
    TstBaixaServidor t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_baixa_servidor.moc"

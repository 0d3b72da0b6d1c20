// Company databases through the private Firebird server: two workstations choose the
// same new company (the template is built and the file created through the server),
// an old file is upgraded through the server, and both workstations take identifiers
// from the same counters without ever receiving the same one; a restore is refused
// while another workstation has the company open, and goes through once it closed it.

#include "BancosDeTeste.h"
#include "EmpresaDeTeste.h"
#include "InteracaoRoteirizada.h"

#include "company/CopiaDaEmpresa.h"
#include "company/DMDaEmpresa.h"
#include "system/DMPrincipal.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include <memory>

namespace {

// One workstation: its own system module and company module, through the server.
struct TEstacao {
    TDMPrincipal sistema;
    std::unique_ptr<TDMDaEmpresa> dm;
    explicit TEstacao(const QString& diretorio) {
        sistema.LeLinhaDeComando({diretorio, QStringLiteral("/servidor=") + BancosDeTeste::Servidor()},
                                 QDir::currentPath());
        sistema.ConectaSistema();
        dm = std::make_unique<TDMDaEmpresa>(sistema);
    }
    TClssCadEmpresa Empresa(const QString& codigo) {
        const TResultado r = sistema.Banco.Consulta(
            QStringLiteral("SELECT IDEMPRESA, CODIGO, NOME FROM CADEMP WHERE CODIGO = ?"), {codigo});
        TClssCadEmpresa e;
        e.LeEmpresa({{QStringLiteral("IDEMPRESA"), r.Valor(0, QStringLiteral("IDEMPRESA"))},
                     {QStringLiteral("CODIGO"), r.Valor(0, QStringLiteral("CODIGO"))},
                     {QStringLiteral("NOME"), r.Valor(0, QStringLiteral("NOME"))}});
        return e;
    }
};

} // namespace

class TstEmpresaServidor : public QObject {
    Q_OBJECT

    QString mDiretorio;

private slots:
    void initTestCase() {
        if (BancosDeTeste::Servidor().isEmpty())
            QSKIP("servidor Firebird de teste não iniciado (scripts/test o inicia)");
        const TCredenciais c = BancosDeTeste::CredenciaisDoServidor();
        qputenv("ISC_USER", c.usuario.toUtf8());
        qputenv("ISC_PASSWORD", c.senha.toUtf8());
        mDiretorio = BancosDeTeste::DiretorioDoServidor() + QStringLiteral("/empresas");
        QDir(mDiretorio).removeRecursively();
        QVERIFY(QDir().mkpath(mDiretorio));
        EmpresaDeTeste::CriaSistemaComEmpresas(mDiretorio);
        EmpresaDeTeste::CriaEmpresaAntiga(QDir(mDiretorio).filePath(QStringLiteral("Dados/KWL002.FDB")));
    }

    void duasEstacoesNaMesmaEmpresa() {
        TInteracaoRoteirizada porta;
        TEstacao a(mDiretorio), b(mDiretorio);
        TClssCadEmpresa ea = a.Empresa("001");
        QVERIFY(a.dm->EscolheEmpresa(ea));
        QCOMPARE(porta.mensagens, QStringList{});
        QVERIFY(a.dm->Banco.Conexao().startsWith(BancosDeTeste::Servidor() + ":"));
        QVERIFY(QFile::exists(QDir(mDiretorio).filePath("Dados/KWLxxx.FDB")));
        QCOMPARE(a.dm->Banco.Consulta("SELECT CPF_CNPJ FROM CADEMP").Escalar().toString(),
                 QStringLiteral("12.345.678/0001-95"));

        // The second workstation finds the file and opens it as it is.
        TClssCadEmpresa eb = b.Empresa("001");
        QVERIFY(b.dm->EscolheEmpresa(eb));
        QCOMPARE(porta.mensagens, QStringList{});
        QCOMPARE(a.dm->Banco
                     .Consulta("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 AND "
                               "MON$REMOTE_PROTOCOL IS NOT NULL")
                     .Escalar()
                     .toInt(),
                 2);

        // Both take identifiers from the same counter.
        QSet<qint64> vistos;
        for (int i = 0; i < 25; ++i) {
            for (TDMDaEmpresa* dm : {a.dm.get(), b.dm.get()}) {
                const qint64 id = dm->Incrementa("PARTICIPANTES", "IDPARTICIPANTE");
                QVERIFY2(!vistos.contains(id), qPrintable(QString::number(id)));
                vistos.insert(id);
            }
        }
        QCOMPARE(*std::min_element(vistos.cbegin(), vistos.cend()), 2);
    }

    void arquivoAntigoAtualizadoPeloServidor() {
        TInteracaoRoteirizada porta;
        TEstacao a(mDiretorio);
        TClssCadEmpresa e = a.Empresa("002");
        QVERIFY(a.dm->EscolheEmpresa(e));
        QCOMPARE(porta.mensagens.first(), QStringLiteral("Atualização 08/06/2011!"));
        QCOMPARE(porta.mensagens.last(), QStringLiteral("Arquivo Atualizado!"));
        QCOMPARE(porta.mensagens.size(), 38);
        QCOMPARE(a.dm->ChaveDaVersao(), QStringLiteral("700A20220906"));
        QCOMPARE(a.dm->Banco.Consulta("SELECT SUBSTR(CODIGO, 1, 2) FROM TIPOS WHERE IDTIPO = 4")
                     .Escalar()
                     .toString(),
                 QStringLiteral("02"));
    }

    void restauracaoComOutraEstacaoAberta() {
        TInteracaoRoteirizada porta;
        TEstacao a(mDiretorio), b(mDiretorio);
        TClssCadEmpresa ea = a.Empresa("001"), eb = b.Empresa("001");
        QVERIFY(a.dm->EscolheEmpresa(ea));
        QVERIFY(b.dm->EscolheEmpresa(eb));
        const auto contas = [](TDMDaEmpresa& dm) {
            return dm.Banco.Consulta("SELECT LIST(CONTA, ',') FROM (SELECT CONTA FROM CONTAS ORDER BY CONTA)")
                .Escalar()
                .toString();
        };
        b.dm->Banco.ExecutaComAutoCommit("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO) VALUES (?, 'ANTES', 'x')",
                                         {b.dm->Incrementa("CONTAS", "IDCONTA")});
        const QStringList copias =
            CopiaDaEmpresa::Copia(eb, b.sistema.Credenciais, QDir(mDiretorio).filePath("Copias"));
        QCOMPARE(copias.size(), 1);
        b.dm->Banco.ExecutaComAutoCommit("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO) VALUES (?, 'DEPOIS', 'x')",
                                         {b.dm->Incrementa("CONTAS", "IDCONTA")});
        const QString comAsDuas = contas(*b.dm);
        QVERIFY2(comAsDuas.contains("ANTES") && comAsDuas.contains("DEPOIS"), qPrintable(comAsDuas));

        // Workstation B closes its own connection; A still has the company open.
        b.dm->DesconectaBD();
        QString erro;
        try {
            CopiaDaEmpresa::Restaura(eb, b.sistema.Credenciais, copias.first());
        } catch (const TErro& e) {
            erro = e.Mensagem();
        }
        QCOMPARE(erro, QStringLiteral("Erro: a empresa 001 está aberta em outra estação (1 conexão(ões)). "
                                      "Feche-a nas outras estações antes de restaurar."));
        // Nothing was replaced: A goes on working on the same database.
        a.dm->Banco.ExecutaComAutoCommit("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO) VALUES (?, 'DE A', 'x')",
                                         {a.dm->Incrementa("CONTAS", "IDCONTA")});
        const QString deA = contas(*a.dm);
        QVERIFY2(deA.contains("DEPOIS") && deA.contains("DE A"), qPrintable(deA));

        // Once A closed it, the restore goes through and brings back the backed-up rows.
        a.dm->DesconectaBD();
        CopiaDaEmpresa::Restaura(eb, b.sistema.Credenciais, copias.first());
        QVERIFY(b.dm->ConectaBD(eb.BDLivro));
        const QString restauradas = contas(*b.dm);
        QVERIFY2(restauradas.contains("ANTES") && !restauradas.contains("DEPOIS") && !restauradas.contains("DE A"),
                 qPrintable(restauradas));
    }
};

QTEST_GUILESS_MAIN(TstEmpresaServidor)
#include "tst_empresa_servidor.moc"

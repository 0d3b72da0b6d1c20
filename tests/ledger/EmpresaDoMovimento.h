/*
 * Gives an entry test an open company and an entries module, and the queries to check what was
 * stored. Prepara writes the accounts and types into a data directory; the constructor then opens
 * company 001 from it and the module on top. Lanca stores through the record class, while the
 * balance, sum and count methods read the tables with SQL. A test can therefore compare the
 * balance kept on an account with the entries behind it, without relying on figures held by the
 * module.
 */
#pragma once
// Fixture of the entry tests: a data directory with company 001 open (embedded
// engine), an entries module on it, two accounts and a few types.

#include "EmpresaDeTeste.h"

#include "company/DMDaEmpresa.h"
#include "ledger/ClssMovtoDiario.h"
#include "ledger/DMMovimento.h"

#include <QDir>
#include <QTest>

#include <memory>

struct TEmpresaDoMovimento {
    EmpresaDeTeste::TAmbiente ambiente;
    TClssCadEmpresa empresa;
    // Declared after ambiente and so destroyed before it: the module is built on ambiente.dm and
    // must not outlive it.
    std::unique_ptr<TDMMovimento> mov;

    // The data directory is prepared once per test program (the company database with
    // its accounts and types included) and copied for each fixture.
    TEmpresaDoMovimento() : ambiente(QStringLiteral("movimento"), Prepara) {
        empresa = ambiente.Empresa(QStringLiteral("001"));
        // The company has to be open before the module is built on it. Both steps report failure
        // by returning false; throwing here stops the test at its setup instead of at some later
        // query.
        if (!ambiente.dm->EscolheEmpresa(empresa))
            throw TErro(QStringLiteral("empresa 001 não abriu"));
        mov = std::make_unique<TDMMovimento>(*ambiente.dm);
        if (!mov->AbreMovimento())
            throw TErro(QStringLiteral("movimento não abriu"));
    }

    // Static because it runs while ambiente is still being constructed, before the other members
    // exist. It works with its own system and company objects, which end with it.
    static void Prepara(const QString& diretorio) {
        EmpresaDeTeste::CriaSistemaComEmpresas(diretorio);
        TDMPrincipal sistema;
        sistema.LeLinhaDeComando({diretorio}, QDir::currentPath());
        sistema.ConectaSistema();
        TDMDaEmpresa dm(sistema);
        TClssCadEmpresa empresa = EmpresaDeTeste::EmpresaDoSistema(sistema.Banco, QStringLiteral("001"));
        if (!dm.EscolheEmpresa(empresa))
            throw TErro(QStringLiteral("empresa 001 não abriu"));
        CriaConta(dm, QStringLiteral("CX"), QStringLiteral("Caixa"));
        CriaConta(dm, QStringLiteral("BB"), QStringLiteral("Banco do Brasil"));
        // The codes ending in a dot, 01. and 02., are groups, and an entry made directly on one is
        // refused. Tests use the codes below them, such as 01.01, the default of Lanca.
        for (const auto& [codigo, descricao] :
             {std::pair{"01.", "RECEITAS"}, std::pair{"01.01", "Vendas"}, std::pair{"02.", "DESPESAS"},
              std::pair{"02.01", "Aluguel"}, std::pair{"02.02", "Energia"}}) {
            // The identifier is taken outside the operation, so if a conflict makes the lambda run
            // again, the same identifier is inserted.
            const qint64 id = dm.Incrementa(QStringLiteral("TIPOS"), QStringLiteral("IDTIPO"));
            dm.Banco.ExecutaOperacao([&](TTransacao& tr) {
                tr.Executa(QStringLiteral("INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO) VALUES (?, ?, ?)"),
                           {id, QString::fromLatin1(codigo), QString::fromLatin1(descricao)});
            });
        }
        // Both databases are closed before returning, because the directory is copied next and the
        // files must not be in use by then.
        dm.Banco.Desconecta();
        sistema.Banco.Desconecta();
    }

    TBancoDeDados& Banco() { return ambiente.dm->Banco; }

    // The static form takes the company as a parameter so that Prepara can call it with no fixture
    // at hand; the other form applies it to the company of the fixture.
    static void CriaConta(TDMDaEmpresa& dm, const QString& codigo, const QString& descricao) {
        const qint64 id = dm.Incrementa(QStringLiteral("CONTAS"), QStringLiteral("IDCONTA"));
        dm.Banco.ExecutaOperacao([&](TTransacao& tr) {
            tr.Executa(QStringLiteral("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO) VALUES (?, ?, ?)"),
                       {id, codigo, descricao});
        });
    }
    void CriaConta(const QString& codigo, const QString& descricao) {
        CriaConta(*ambiente.dm, codigo, descricao);
    }

    // Stores one entry through the record; returns its identifier.
    qint64 Lanca(const QString& conta, const QDate& data, const QString& valor,
                 const QString& tipo = QStringLiteral("01.01"),
                 const QString& historico = QStringLiteral("VENDA"), const QString& nominal = QString()) {
        TClssMovtoDiario r(*mov);
        r.Conta = conta;
        // The time is fixed at 10:00, so two entries of one date carry the same moment and the
        // time cannot be used to tell them apart.
        r.Data = QDateTime(data, QTime(10, 0));
        r.Historico = historico;
        r.Nominal = nominal;
        bool ok = false;
        r.Valor = TDinheiro::DeTexto(valor, &ok);
        r.TipoLancamento = tipo;
        r.Departamento = QStringLiteral("1");
        r.Insere();
        r.Grava();
        return r.IdMovto;
    }

    TDinheiro Saldo(const QString& conta) {
        return TDinheiro::DeVariant(
            Banco().Consulta(QStringLiteral("SELECT SALDO FROM CONTAS WHERE CONTA = ?"), {conta}).Escalar());
    }
    // Works the total out from the entries, to be set against Saldo. With no entries SUM gives
    // null, not zero, and DeVariant receives that null.
    TDinheiro SomaDosLancamentos(const QString& conta) {
        return TDinheiro::DeVariant(
            Banco()
                .Consulta(QStringLiteral("SELECT SUM(VALOR) FROM MOVT1 WHERE CONTA = ?"), {conta})
                .Escalar());
    }
    int Contagem(const QString& sql, const QVariantList& parametros = {}) {
        return Banco().Consulta(sql, parametros).Escalar().toInt();
    }
    // Every entry has type lines whose amounts add up to its own, with its sign.
    bool LinhasConferem() {
        // Two counts must be zero: entries with no lines or a different total, and lines whose
        // entry does not exist. The amounts are compared with their signs, so -40 against lines of
        // 40 differs by 80. The tolerance lets a difference of 0.0001 be found: 100 against 60 +
        // 39.9999 is counted.
        return Contagem(QStringLiteral(
                   "SELECT COUNT(*) FROM MOVT1 M WHERE NOT EXISTS (SELECT 1 FROM MOVT2 S WHERE S.IDMOVTO = "
                   "M.IDMOVTO) OR ABS(M.VALOR - (SELECT SUM(S.VALOR) FROM MOVT2 S WHERE S.IDMOVTO = "
                   "M.IDMOVTO)) > 0.00005")) == 0 &&
               Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT2 S WHERE NOT EXISTS (SELECT 1 FROM MOVT1 M "
                                       "WHERE M.IDMOVTO = S.IDMOVTO)")) == 0;
    }
};

// Builds an expected amount by the same conversion that Lanca applies, so both sides of a
// comparison are of one type.
inline TDinheiro Reais(const char* texto) {
    bool ok = false;
    return TDinheiro::DeTexto(QString::fromLatin1(texto), &ok);
}

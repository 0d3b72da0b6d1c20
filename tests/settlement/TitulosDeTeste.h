#pragma once
// Fixture of the settlement tests: company 001 open on the embedded engine (accounts
// CX and BB, types 01.01/02.01/02.02), the standard histories 1, 50 and 60, and the
// company's companion payables and receivables databases created with their structure
// and filled by each test with the bills it needs.

#include "../ledger/EmpresaDoMovimento.h"

#include "sessao/SessaoAtual.h"
#include "settlement/BaixaDeTitulo.h"
#include "settlement/DMMovimentoContas.h"
#include "settlement/EsquemaDosTitulos.h"
#include "system/DMPrincipal.h"

#include <QDate>

// Wednesday.
inline const QDate kHoje(2024, 5, 15);

struct TTitulosDeTeste {
    TEmpresaDoMovimento f;

    explicit TTitulosDeTeste(bool criaBancos = true) {
        SessaoAtual().NivelDoUsuario = 0;
        SessaoAtual().NomeDoUsuario = QStringLiteral("TESTE     ");
        SessaoAtual().DataDeTrabalho = kHoje;
        TBancoDeDados& sistema = f.ambiente.sistema.Banco;
        for (const auto& [codigo, texto, dc] : {std::tuple{1, "PAGAMENTO", "S"}, std::tuple{50, "Ch.", "S"},
                                                std::tuple{60, "Receb.", "E"}})
            sistema.ExecutaComAutoCommit(QStringLiteral("INSERT INTO HISTORICOS (IDHISTORIC, CODIGO, HISTORICO, COMPLEMENT, "
                                           "DEB_CRED) VALUES (?, ?, ?, 'S', ?)"),
                            {9000 + codigo, codigo, QString::fromLatin1(texto), QString::fromLatin1(dc)});
        if (Livro().Consulta(QStringLiteral("SELECT COUNT(*) FROM DEPARTAMENTOS WHERE CODIGO = '1'")).Escalar().toInt() ==
            0)
            Livro().ExecutaComAutoCommit(QStringLiteral("INSERT INTO DEPARTAMENTOS (IDDEPARTAMENTO, CODIGO, NOME) VALUES (?, '1', "
                                           "'ADM')"),
                            {f.ambiente.dm->Incrementa(QStringLiteral("DEPARTAMENTOS"), QStringLiteral("IDDEPARTAMENTO"))});
        if (criaBancos)
            for (TLado lado : {TLado::Pagar, TLado::Receber}) {
                TBancoDeDados b;
                EsquemaDosTitulos::CriaBanco(b, lado, Locador(lado).StringDeConexao(), Credenciais());
                b.ExecutaComAutoCommit(QStringLiteral("INSERT INTO %1 (%2, CODIGO, NOME, RAZ_SOCIAL) VALUES "
                                         "(1, 'c0001', 'ALFA', 'ALFA COMERCIO LTDA')")
                              .arg(DescricaoDoLado(lado).tabelaDaParte, DescricaoDoLado(lado).chaveDaParte));
                b.ExecutaComAutoCommit(QStringLiteral("INSERT INTO %1 (%2, CODIGO, NOME, RAZ_SOCIAL) VALUES "
                                         "(2, 'C0002', 'BETA', 'BETA SERVICOS SA')")
                              .arg(DescricaoDoLado(lado).tabelaDaParte, DescricaoDoLado(lado).chaveDaParte));
            }
    }

    TBancoDeDados& Livro() { return f.Banco(); }
    TCredenciais Credenciais() { return f.ambiente.sistema.Credenciais; }
    TClssBDDaEmpresa& Locador(TLado lado) { return lado == TLado::Pagar ? f.empresa.BDPagar : f.empresa.BDReceber; }
    qint64 IdDoTipo(const QString& codigo) {
        return Livro().Consulta(QStringLiteral("SELECT IDTIPO FROM TIPOS WHERE CODIGO = ?"), {codigo}).Escalar().toLongLong();
    }

    // Statements on the companion database through a connection of their own (the
    // companion program's).
    void Executa(TLado lado, const QString& sql, const QVariantList& parametros = {}) {
        TBancoDeDados b;
        b.Conecta(Locador(lado).StringDeConexao(), Credenciais());
        b.ExecutaComAutoCommit(sql, parametros);
    }
    TResultado Consulta(TLado lado, const QString& sql, const QVariantList& parametros = {}) {
        TBancoDeDados b;
        b.Conecta(Locador(lado).StringDeConexao(), Credenciais());
        return b.Consulta(sql, parametros);
    }
    QVariantMap Linha(TLado lado, qint64 id) {
        const TDescricaoDoLado& d = DescricaoDoLado(lado);
        return LinhaComoMapa(Consulta(lado, QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(d.tabela, d.chave), {id}));
    }

    // A bill, open unless `liquidacao` is given; the counter follows the largest id.
    void Titulo(TLado lado, qint64 id, const char* valor, const QDate& vencimento, const char* juros = "0",
                const QString& tipoDoc = QStringLiteral("NF"), qint64 parte = 1,
                const QString& tipo = QStringLiteral("02.01"), const QDate& liquidacao = {}) {
        const TDescricaoDoLado& d = DescricaoDoLado(lado);
        Executa(lado,
                QStringLiteral("INSERT INTO %1 (%2, %3, TIPODOC, NUMERODOC, VALORDOC, MOEDA, HISTORICO, EMISSAO, "
                               "VENCIMENTO, PREVISAO, %4, IDTIPO, LIQUIDACAO, VALORPAGO, OBSERVACAO, IDFILIAL, "
                               "REPETE, TIPOREPETICAO) VALUES (?, ?, ?, ?, ?, 'R$', 'COMPRA', ?, ?, ?, ?, ?, ?, 0, "
                               "'obs original', 1, 'N', 0)")
                    .arg(d.tabela, d.chave, d.chaveDaParte, d.colunaDeJuros),
                {id, parte, tipoDoc, QStringLiteral("N%1").arg(id), Reais(valor).ParaDouble(),
                 vencimento.addDays(-30), vencimento, vencimento, Reais(juros).ParaDouble(), IdDoTipo(tipo),
                 liquidacao.isValid() ? QVariant(liquidacao) : QVariant()});
        Executa(lado, QStringLiteral("UPDATE GERAID SET ID = ? WHERE TABELA = ? AND ID < ?"), {id, d.tabela, id});
    }
};

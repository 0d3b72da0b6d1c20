#pragma once
// The payables and receivables data modules: the connection to a company's companion
// database (JQX payables, JWX receivables), its open bills, one bill read whole for a
// settlement form, and its identifier counters. One class serves both sides; the side's
// tables and columns come from its TDescricaoDoLado. TDMMovimentoContasPagar and
// TDMMovimentoContasReceber carry the operations under their own names.
//
// The connection is opened when a settlement screen opens and closed with it. Writes
// to the bills are done only by the settlement operation (BaixaDeTitulo.h), in one
// transaction with the cash-book entry.

#include "db/BancoDeDados.h"
#include "common/Dinheiro.h"
#include "settlement/ClssTitulo.h"
#include "settlement/LadoDaBaixa.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

class TClssBDDaEmpresa;

// One row of the open-bills list.
struct TTituloEmAberto {
    qint64 Id = -1;
    QString CodigoDaParte; // customers: CODIGO; suppliers: empty
    QString NomeDaParte;   // suppliers: NOME; customers: RAZ_SOCIAL (or the view's NOME)
    TDinheiro Valor;
    QString TipoDoc;
    QString NumeroDoc;
    QDate Vencimento;
    int DiasAtraso = 0;
    TDinheiro TotalDevido; // with the bill's late interest against the working date
    QString NomeValor;     // amount ",0.00", a space and the party's NOME in proper case
};

class TDMMovimentoContas {
public:
    static inline const QString MensagemNaoAbriu = QStringLiteral("Nao Consegui Abrir os Arquivos");

    explicit TDMMovimentoContas(TLado lado);
    virtual ~TDMMovimentoContas();
    TDMMovimentoContas(const TDMMovimentoContas&) = delete;
    TDMMovimentoContas& operator=(const TDMMovimentoContas&) = delete;

    const TLado Lado;
    const TDescricaoDoLado& Descricao() const { return DescricaoDoLado(Lado); }
    TBancoDeDados Banco;

    // Connects to the locator's database. On failure shows "Erro: Não foi possível
    // realizar a conexão com o BD <path>. Motivo <reason>"; the locator's open flag
    // receives the result.
    bool Conecta(TClssBDDaEmpresa& bd, const TCredenciais& credenciais);
    // Closes the connection; on failure shows "não foi possível fechar a conexão com o
    // Banco de Dados! <reason>".
    bool Desconecta();

    // What a settlement screen does when it opens: when the locator's file is missing,
    // asks whether to create it (`criaQuandoFaltar` answers the question's default
    // instead of "N"), creates it with the structure this program needs; connects;
    // refuses a database without the tables and columns of the side. Every failure is
    // shown; false leaves the module disconnected.
    bool AbreBanco(TClssBDDaEmpresa& bd, const TCredenciais& credenciais);

    // The open bills due from `dataInicial` to `dataFinal`, in due-date order then id;
    // with a document kind, only bills whose TIPODOC in upper case equals the kind
    // padded to 6 characters in upper case. Throws TErro.
    QList<TTituloEmAberto> ListaTitulosEmAberto(const QString& tipoDoc, const QDate& dataInicial,
                                                const QDate& dataFinal);

    // Reads the bill with that id and its party; false when it does not exist.
    bool PosicionaTitulo(qint64 id);
    // Fills `titulo` from the bill read by PosicionaTitulo (types, departments and
    // accounts looked up in the ledger `livro`).
    void CarregaTitulo(TClssTitulo& titulo, TBancoDeDados& livro) const;
    // The bill row read by PosicionaTitulo.
    const QVariantMap& LinhaDoTitulo() const { return mLinha; }

    // Next identifier of `campo` in `tabela` from the counter row of GERAID, stored at
    // once in a transaction of its own. A missing row shows "Erro ao gerar ID:-1
    // Tabela <tabela>" and returns -1; the row is never created here.
    qint64 Incrementa(const QString& tabela, const QString& campo);

    // The party row with that id (empty when none).
    QVariantMap LeParte(qint64 id);

private:
    QVariantMap mLinha;
    QVariantMap mParte;
};

class TDMMovimentoContasPagar : public TDMMovimentoContas {
public:
    TDMMovimentoContasPagar() : TDMMovimentoContas(TLado::Pagar) {}
    bool ConectaContasPagar(TClssBDDaEmpresa& bd, const TCredenciais& c) { return Conecta(bd, c); }
    bool DesconectaContasPagar() { return Desconecta(); }
};

class TDMMovimentoContasReceber : public TDMMovimentoContas {
public:
    TDMMovimentoContasReceber() : TDMMovimentoContas(TLado::Receber) {}
    bool ConectaContasReceber(TClssBDDaEmpresa& bd, const TCredenciais& c) { return Conecta(bd, c); }
    bool DesconectaContasReceber() { return Desconecta(); }
};

// A row of a query result as column -> value.
QVariantMap LinhaComoMapa(const TResultado& r, int linha = 0);

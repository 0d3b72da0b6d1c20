#pragma once
// The bill record: one bill payable or receivable with its party (supplier or
// customer), carried between the companion database and a settlement form. Each
// settlement form owns one. The row as read is kept whole, so that the settlement can
// tell whether anyone changed the bill after it was listed.

#include "common/Dinheiro.h"
#include "settlement/LadoDaBaixa.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantMap>

class TBancoDeDados;

// Supplier (FORNECEDORES) or customer (CLIENTES).
class TClssParte {
public:
    qint64 Id = -1;
    QString Codigo; // customers only
    QString Nome;
    QString RazaoSocial;
    QString CpfCnpj;
    QString InscricaoEstadual; // IDENT_INSC followed by one space

    void Limpa() { *this = {}; }
    // From a row of the party table whose key column is `chave`.
    void Carrega(const QVariantMap& linha, const QString& chave);
};

class TClssTitulo {
public:
    explicit TClssTitulo(TLado lado);

    const TLado Lado;
    const TDescricaoDoLado& Descricao() const { return DescricaoDoLado(Lado); }

    qint64 Id = -1;
    TClssParte Parte;
    QString NumeroFatura;
    TDinheiro ValorFatura;
    qint64 IdFilial = -1;
    qint64 IdDepartamento = -1;
    QString CodigoDepartamento;
    QString TipoDoc;
    QString NumeroDoc;
    QString Banco;
    QDate Emissao;
    QString Historico;
    QString Aceite = QStringLiteral("S");
    qint64 IdTipo = -1;
    QString CodigoTipo;
    QString DescricaoTipo;
    TDinheiro Valor;
    QString Moeda = QStringLiteral("R$");
    QDate Vencimento;
    qint64 IdConta = -1;
    QString CodigoConta;
    QDate Previsao;
    int DiasAtraso = 0;
    TDinheiro JurosPorMes;
    TDinheiro JurosPorDia;
    TDinheiro TotalDevido;
    QDate Liquidacao; // invalid while open
    TDinheiro ValorPago;
    TDinheiro JurosPagos;
    TDinheiro Desconto;
    qint64 IdContaPagadora = -1;
    QString CodigoContaPagadora;
    QString Cheque;
    QString Observacao;
    QString CarteiraCobranca; // receivables
    QString NossoNumero;
    bool CobraJuros = false; // receivables: "Cobrança Bancária"

    // The row of the bill table as read (column -> value).
    QVariantMap Linha;

    void Limpa();
    bool Aberto() const { return !Liquidacao.isValid() || Liquidacao < QDate(1920, 1, 1); }
    // Whether the bill was open in the row as read (the form changes Liquidacao).
    bool EstavaAberto() const;

    // Fills the record from a row of the bill table, its party row (empty when the
    // party does not exist) and the cash book's registers (type, department, accounts)
    // in `livro`; derived values against the working date.
    void CarregaTitulo(const QVariantMap& linha, const QVariantMap& parte, TBancoDeDados& livro);

    // Days late and total due against `referencia`. Payables always add the daily
    // interest; receivables only when CobraJuros is set and unless `referencia` is a
    // Monday after a due date on a Saturday or Sunday.
    void RecalculaTotal(const QDate& referencia);

    // Interest and discount after a change of the amount paid: interest := paid -
    // amount when more was paid, discount := amount - paid when less was paid.
    void RecalculaJurosEDesconto();

    // The nominal of the entry: payables the supplier's company name, receivables the
    // customer's code and company name, in proper case; empty without a company name.
    QString NominalPadrao() const;
};

// Total due and days late of a bill of `lado` with that amount, due date and interest
// column value, against `referencia`; `cobraJuros` counts for receivables only.
struct TDevido {
    int dias = 0;
    TDinheiro total;
};
TDevido CalculaDevido(TLado lado, const TDinheiro& valor, const QDate& vencimento, const TDinheiro& jurosDaColuna,
                      const QDate& referencia, bool cobraJuros);

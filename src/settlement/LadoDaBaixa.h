#pragma once
// The two sides of a settlement: bills payable (companion database JQX, table PAGAR1,
// suppliers) and bills receivable (JWX, RECEBER1, customers). Everything that differs
// between the two is described here as data, so that one store, one settlement
// operation and one set of screens serve both.

#include <QString>
#include <QStringList>

enum class TLado { Pagar, Receber };

struct TDescricaoDoLado {
    TLado lado;
    QString produto;          // locator product code: "JQX" / "JWX"
    QString tabela;           // "PAGAR1" / "RECEBER1"
    QString chave;            // "IDPAGAR1" / "IDRECEBER1"
    QString tabelaDaParte;    // "FORNECEDORES" / "CLIENTES"
    QString chaveDaParte;     // "IDFORNECEDOR" / "IDCLIENTE"
    QString colunaDeJuros;    // "MORADIARIA" (per day) / "JUROS" (per month)
    bool jurosDiarios;        // the interest column holds a daily amount
    QString parteNaoEncontrada; // "(Fornecedor Não Encontrado)" / "(Cliente Não Encontrado)"
    QString nomeDoBanco;      // "contas a pagar" / "contas a receber", in messages
    QString historicoPadrao;  // first history code of a settlement form: "50" / "60"
    bool saida;               // the entry is money out
    // Columns the bill table must have (the ones this program reads or writes).
    QStringList colunas;
    // Columns of the party table read by this program.
    QStringList colunasDaParte;
};

const TDescricaoDoLado& DescricaoDoLado(TLado lado);

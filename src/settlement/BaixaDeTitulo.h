#pragma once
// The settlement of one bill payable or receivable into the cash book.
//
// The bill's change (settlement date, amount paid, interest, discount, cheque, paying
// account, remark), the remainder bill of a partial settlement, the cash-book entry
// with its type lines and the account's balance change are written in ONE transaction
// over the companion database and the ledger, committed with two-phase commit: either
// all of it is stored or none of it. The bill row is read again inside that
// transaction with a lock; when it differs from the row the form was prepared from
// (settled or changed meanwhile by another workstation or by the companion program),
// nothing is written and TErro(MensagemTituloAlterado) is thrown.

#include "db/BancoDeDados.h"
#include "common/Dinheiro.h"
#include "ledger/DivisaoDeTipos.h"
#include "settlement/ClssTitulo.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class TDMMovimento;
class TDMMovimentoContas;

// The remainder bill of a partial settlement (the partial settlement dialog).
struct TRestanteDaBaixa {
    QDate NovoVencimento;
    TDinheiro ValorALancar;
    TDinheiro NovaMoraDiaria;
    QString ObservacaoAnterior; // written to the settled bill
    QString NovaObservacao;     // remark of the remainder
};

// What a settlement form holds when OK is pressed.
struct TBaixa {
    QString Conta;
    QDate DataPagamento;
    QDate Liberacao;
    QString CodigoHistorico;
    QString Historico;
    QString Nominal;
    // The entry's amount, without sign: payables the amount paid, receivables "Valor a
    // Baixar".
    TDinheiro ValorDoLancamento;
    TDinheiro ValorPago; // written to the bill: paid / received
    TDinheiro Juros;
    TDinheiro Desconto;
    QString Cheque;
    QString TipoLancamento; // "--.--": Partes holds the split
    QList<TParteDaDivisao> Partes;
    QString Departamento;
    QString Observacao;         // remark of the entry
    QString ObservacaoDoTitulo; // remark of the bill
    bool CobrancaBancaria = false; // receivables
    bool NaoBaixaTitulo = false;   // receivables: the entry only, the bill stays open
    bool UsaDepartamentos = false; // the company's setting
    std::optional<TRestanteDaBaixa> Restante;
};

struct TResultadoDaBaixa {
    qint64 IdMovto = -1;
    qint64 IdRestante = -1;
    TDinheiro Saldo; // the account's balance after the entry
};

// A refused settlement: the message and the form field it concerns.
class TErroDaBaixa : public TErro {
public:
    enum TCampo { Nenhum, Valor, Departamento, Tipo, Conta, Historico, Data, Cheque, Restante };
    TErroDaBaixa(const QString& mensagem, TCampo campo) : TErro(mensagem), Campo(campo) {}
    TCampo Campo;
};

namespace BaixaDeTitulo {

inline const QString MensagemValorZero = QStringLiteral("Erro: valor do lançamento não pode ser zero!");
inline const QString MensagemValorNegativo = QStringLiteral("Erro: valor do lançamento não pode ser negativo!");
inline const QString MensagemDepartamentoVazio = QStringLiteral("Departamento Não Pode Ficar Vazio!");
inline const QString MensagemDepartamentoNaoCadastrado = QStringLiteral("Departamento Não Cadastrado!");
inline const QString MensagemSomaDosTipos =
    QStringLiteral("Erro: soma dos tipos não confere com valor do documento!");
inline const QString MensagemHistoricoNaoCadastrado = QStringLiteral("Histórico Não Cadastrado!");
inline const QString MensagemTipoNaoCadastrado = QStringLiteral("Erro: tipo não cadastrado");
inline const QString MensagemGrupoDeTipos =
    QStringLiteral("Erro: Tipo inválido. Lançamentos não podem ser efetuados nos grupos de tipos!");
inline const QString MensagemContaVazia = QStringLiteral("Erro: Campo conta não pode estar vazio");
inline const QString MensagemPerguntaParcial =
    QStringLiteral("Valor Pago Menor que Total a Pagar. É uma Baixa Parcial ?");
inline const QString MensagemTituloBaixado = QStringLiteral("Titulo Baixado!");
inline const QString MensagemTituloNaoBaixado = QStringLiteral("O Titulo Não Foi Baixado!");
inline const QString MensagemTituloAlterado = QStringLiteral(
    "Erro: este título foi baixado ou alterado por outra estação (ou pelo programa de contas) depois de "
    "listado. Nada foi gravado: liste os títulos novamente.");
inline const QString HistoricoDoRestante = QStringLiteral("RESTANTE REF.PGTO.PARCIAL");

QString MensagemContaNaoEncontrada(const QString& conta);

// The entry's history from the chosen history's text: text + " " + document kind +
// " " + number (each trimmed); payables with a cheque: history code 1 becomes "Ch." +
// cheque + " Pgto." + kind + " " + number, any other code gets " Ch." + cheque;
// receivables: with bank collection " " + the payment date, with a cheque " Ch." + cheque.
QString ComposicaoDoHistorico(TLado lado, int codigoDoHistorico, const QString& textoDoHistorico,
                              const QString& tipoDoc, const QString& numeroDoc, const QString& cheque,
                              bool cobrancaBancaria, const QDate& dataPagamento);

// The text of the standard history `codigo` in the system database; empty and
// `achou` false when there is none.
QString TextoDoHistorico(TBancoDeDados& sistema, const QString& codigo, bool* achou);

// The settlement of `titulo` for `pago` on `data` as a form first holds it (the
// form-to-record copy): the bill's settlement date and amount paid set, interest and
// discount recomputed; the entry for that amount, dated and released on `data`, with
// the bill's type and department ("1" when it has none), the party as nominal and the
// bill's remark. Account and history are left to the caller.
TBaixa BaixaInicial(TClssTitulo& titulo, const QDate& data, const TDinheiro& pago);

// The partial settlement dialog's first values for the bill as the form left it.
TRestanteDaBaixa RestantePadrao(const TClssTitulo& titulo);

// True when a payment of `pago` leaves part of the total due: the partial question
// is asked.
bool PagamentoMenor(const TClssTitulo& titulo, const TDinheiro& pago);

// The checks of OK, in their order (amount, department, split, account), then the
// history code, the type, the cheque and the remainder. Throws TErroDaBaixa. Returns
// the account's code as stored.
QString Valida(TDMMovimento& mov, const TClssTitulo& titulo, const TBaixa& baixa);

// Test seam: runs inside the transaction after the bill (and its remainder) were
// written and before the entry.
struct TGanchos {
    std::function<void(TTransacao&)> AposGravarTitulo;
};

// Validates (Valida), then writes everything in one transaction over both databases.
// Throws TErroDaBaixa for a refused settlement, TErro for a database failure; in both
// cases nothing is written in either database.
TResultadoDaBaixa Baixa(TDMMovimentoContas& contas, TDMMovimento& mov, const TClssTitulo& titulo,
                        const TBaixa& baixa, const TGanchos& ganchos = {});

} // namespace BaixaDeTitulo

#pragma once
// The entries data module: the cash-book entries of the open company (MOVT1), their
// type lines (MOVT2), the split set used while an entry is divided among several
// types, the account view with its running balance, and the account balances
// (SALDO of CONTAS).
//
// Every write is one transaction run through TBancoDeDados::ExecutaOperacao: an entry
// with its type lines and, when asked, its balance change either all reach the
// database or none of it does; when another workstation touches the same rows at the
// same moment the whole operation is run again. Balances change only by relative
// updates, so workstations never overwrite each other's changes.
//
// Writes need the user's level below 4: otherwise "Atencao: USUARIO NAO TEM PERMISSAO
// PARA ALTERAR INFORMACOES!" is shown and TErro("Erro na Validação dos Dados.
// Pressione ESC para cancelar!") is thrown. Database errors are thrown as TErro with
// the database's text; callers show them.

#include "common/Dinheiro.h"
#include "db/BancoDeDados.h"
#include "ledger/DivisaoDeTipos.h"
#include "ledger/ExtratoDaConta.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class TDMDaEmpresa;
class TTabelaEditada;
class TTabelaDePesquisa;
class TClssMovtoDiario;

// One row of MOVT1.
struct TLancamento {
    qint64 IdMovto = -1;
    QString Conta;
    QDate Data;
    QString Historico;
    QString Nominal;
    TDinheiro Valor; // signed: positive money in, negative money out
    QString TipoLancamento;
    QString Departamento;
    QDate Liberacao;
    QString Conciliado; // "S" or "N"
    QDate DataConciliacao;
    QString Observacao;
    QDateTime Digitacao;
    QString Digitador;
    QDateTime Alteracao;

    // "D" when the amount is negative, else "C".
    QString DebCred() const { return Valor.Negativo() ? QStringLiteral("D") : QStringLiteral("C"); }
};

// One row of MOVT2.
struct TLinhaDeTipo {
    qint64 IdSubMovto = -1;
    qint64 IdMovto = -1;
    TDinheiro Valor; // with the sign of the entry
    QString TipoLancamento;
    QString CodContabil;
    QString Departamento;
};

class TDMMovimento {
public:
    static inline const QString TipoDividido = QStringLiteral("--.--");
    static inline const QString ContaInexistente = QStringLiteral("zyxax$$$$$");
    static inline const QString MensagemSemPermissao =
        QStringLiteral("Atencao: USUARIO NAO TEM PERMISSAO PARA ALTERAR INFORMACOES!");
    static inline const QString MensagemErroDeValidacao =
        QStringLiteral("Erro na Validação dos Dados. Pressione ESC para cancelar!");
    static inline const QString MensagemSomaDaDivisao =
        QStringLiteral("Erro: soma dos tipos não confere com valor do documento!");
    static inline const QString MensagemSaldosAtualizados = QStringLiteral("Atenção: Saldos Atualizados");
    static inline const QString MensagemParteSemTipo =
        QStringLiteral("Erro: uma parte da divisão está sem tipo de lançamento!");
    static inline const QString MensagemParteSemValor =
        QStringLiteral("Erro: uma parte da divisão está com valor zero!");

    explicit TDMMovimento(TDMDaEmpresa& empresa);
    ~TDMMovimento();
    TDMMovimento(const TDMMovimento&) = delete;
    TDMMovimento& operator=(const TDMMovimento&) = delete;

    TDMDaEmpresa& Empresa;
    TBancoDeDados& Banco() const;

    // The account view ("TabelaMovDiarioBrowse") and the split set ("CDSetDivideTipos").
    TExtratoDaConta TabelaMovDiarioBrowse;
    TDivisaoDeTipos CDSetDivideTipos;

    // --- opening --------------------------------------------------------------------

    // Opens the entries and their type lines (or, when open, reads the loaded entry
    // again). On an error shows its text and returns false.
    bool AbreMovimento();
    bool MovimentoAberto() const { return mAberto; }
    // Forgets the loaded entry, gives the unused identifiers of the block back and
    // closes the account view and the balance details (the company changes).
    void FechaMovimento();

    // The balance details (DETAL): every detail of the company in the order account,
    // date; each row written at once, located by IDDETALHE alone. Writes need the
    // user's level below 4. They never touch the entries or the balances.
    std::unique_ptr<TTabelaEditada> TabelaDetalheDosSaldos;
    // Read-only copy of the details for the browse panel's search.
    std::unique_ptr<TTabelaDePesquisa> TabelaPesquisaDetalheDosSaldos;
    // Opens the details and then their search copy, each when closed, under the
    // hourglass. On an error shows its text and returns false.
    bool AbreDetalhesDosSaldos();

    // (Re)opens the account view for `conta` from `dataInicial` on, without running
    // balances. An empty code opens it empty. On an error shows its text; false.
    bool AbreExtratoDaConta(const QString& conta, const QDate& dataInicial);
    // The reload of the daily entry screen: the view from `dataInicial` on, running
    // balances starting from SaldoAnterior, the cursor on the last row.
    bool AbreExtratoComSaldos(const QString& conta, const QDate& dataInicial);
    // Reads the view again with the same account and date (running balances are dropped).
    bool AtualizaExtrato();

    // --- the single-entry set ------------------------------------------------------------

    // Loads the entry with that identifier; false when it does not exist (deleted by
    // another workstation).
    bool PosicionaLancamento(qint64 idMovto);
    // The loaded entry, or null.
    const TLancamento* Lancamento() const { return mLancamento ? &*mLancamento : nullptr; }
    std::optional<TLancamento> LeLancamento(qint64 idMovto);
    QList<TLinhaDeTipo> LinhasDeTipo(qint64 idMovto);

    // A new IDMOVTO, from the block of identifiers this process holds. When the block
    // is used up (or was taken in another company) a new one of TamanhoDoBloco
    // identifiers is reserved in one counter step: so storing an entry costs its own
    // commit only, and one counter commit every BlocoDoProcesso entries. The counter
    // row always holds the highest identifier handed out, so other workstations and
    // the companion programs never receive one of the block.
    qint64 NovoIdMovto();
    static constexpr int BlocoDoProcesso = 8;
    // Size of the next block NovoIdMovto reserves: a process that stores a single entry
    // takes 1, and has nothing to give back at its end.
    int TamanhoDoBloco = BlocoDoProcesso;
    // For a run of many entries in one process: gives the unused part of the current
    // block back and takes `quantos` entry identifiers and as many for their first type
    // lines in one counter step; NovoIdMovto hands them out in order.
    void ReservaIdentificadores(int quantos);
    // Identifiers reserved and not used so far.
    int IdentificadoresReservados() const { return int(mBloco.ultimo - mBloco.proximo + 1); }
    // Gives the unused part of the block back to the counters when no other
    // workstation took identifiers since (otherwise it stays unused) and forgets it.
    // A block of a company no longer open is only forgotten.
    void DevolveIdentificadores();

    // --- writes ---------------------------------------------------------------------------

    // Every write below moves the account's stored balance in the same transaction, so
    // that SALDO always equals the sum of the account's entries.

    // Creates the entry of the record with its type lines (one line, or one per part of
    // the split set when the type is "--.--") and adds its amount to the account's
    // balance. A record without identifier gets one first. Returns the account's
    // balance after the write. Refused (TErro): an account that does not exist, a split
    // set whose total differs from the amount or with a part without type or amount,
    // text the database cannot hold.
    TDinheiro GravaLancamento(TClssMovtoDiario& registro);

    // Changes an existing entry: DATA, DEPARTAMEN, HISTORICO, NOMINAL, VALOR, TIPOLANC,
    // LIBERACAO, OBSERVACAO and the stamps (the account and the reconciliation stay);
    // rewrites its type lines and moves the balance by the difference between the
    // amount stored and the new one, all in one transaction. False when the entry no
    // longer exists (nothing written).
    bool AlteraLancamento(const TLancamento& novo);

    // Reconciliation: sets LIBERACAO and CONCILIACA, toggles CONCILIADO ("S" becomes
    // "N", anything else "S") and stamps. False when the entry no longer exists.
    bool ConciliaLancamento(qint64 idMovto, const QDate& liberacao, const QDate& dataConciliacao);

    // Deletes the entry and all its type lines; its stored amount leaves the account's
    // balance in the same transaction. False when the entry no longer exists (nothing
    // changed). Refreshes the loaded entry and the view.
    bool EliminaLancamento(qint64 idMovto);

    // Writes the type line(s) of the loaded entry: one line with its amount, type and
    // department / the lines of the split set. Lines left over are deleted.
    void GravaTipoUnico();
    void GravaDivisao();

    // --- balances ---------------------------------------------------------------------------

    // Adds `valor` to the account's balance (relative update) and returns it read back.
    TDinheiro SomaAoSaldo(const QString& conta, const TDinheiro& valor);
    TDinheiro SaldoDaConta(const QString& conta);
    // Sum of the account's entries dated before `data` (0 when none), exactly: the
    // month sums (SOMAMENSAL) of the months before the date's month and the entries of
    // that month before the date.
    TDinheiro SaldoAnterior(const QString& conta, const QDate& data);
    TDinheiro SaldoAnterior(TTransacao& tr, const QString& conta, const QDate& data);
    // Rewrites the month sums from the entries (one pass over them) and sets every
    // account's balance := sum of its entries (NULL for an account without entries)
    // from them in one statement; shows "Atenção: Saldos Atualizados". On an error
    // shows it; false.
    bool AtualizaSaldos();

    // --- types -------------------------------------------------------------------------------

    // DESCRICAO of a type code; empty when not registered.
    QString DescricaoDoTipo(const QString& codigo);

    // --- split set ----------------------------------------------------------------------------

    void LimpaDivisao();
    // Fills the split set from the type lines of the entry under the view's cursor.
    void CarregaDivisao();
    void CarregaDivisao(qint64 idMovto);
    TDinheiro TotalDaDivisao() const;

    // --- inside a transaction (for modules that write an entry together with their own
    // rows, such as settlements) ------------------------------------------------------------

    void VerificaPermissao() const;
    void Insere(TTransacao& tr, const TLancamento& lancamento, const QList<TParteDaDivisao>& partes);
    TDinheiro SomaAoSaldo(TTransacao& tr, const QString& conta, const TDinheiro& valor);
    void GravaTipoUnico(TTransacao& tr, const TLancamento& lancamento);
    void GravaDivisao(TTransacao& tr, const TLancamento& lancamento, const QList<TParteDaDivisao>& partes);

    // Refuses (TErro) a text of the entry that its column cannot hold: a character
    // outside Windows-1252 or a text longer than the column. GravaLancamento runs it
    // too; a screen may run it before it takes an identifier.
    void ConfereTextos(const TLancamento& l) const;

private:
    void ConfereDivisao(const TLancamento& l, const QList<TParteDaDivisao>& partes) const;
    void ConfereConta(TTransacao& tr, const QString& conta) const;
    void EscreveLinhas(TTransacao& tr, const TLancamento& l, const QList<TParteDaDivisao>& partes);
    qint64 NovoIdSubMovto();
    void Avisa(bool saldos);

    bool mAberto = false;
    std::optional<TLancamento> mLancamento;
    // Identifiers of type lines taken for the operation in progress: a retried
    // operation uses them again instead of taking new ones.
    QList<qint64> mIdsReservados;
    int mProximoReservado = 0;
    // (IDMOVTO, IDSUBMOVTO) taken together by NovoIdMovto: the first type line of that
    // entry uses it.
    std::pair<qint64, qint64> mLinhaReservada{-1, -1};
    // Block of ReservaIdentificadores: entry identifiers proximo..ultimo, and the type
    // line of each at the same distance from `linha` (the first line's), taken from the
    // counters of the database `conexao`.
    struct TBloco {
        qint64 proximo = 0;
        qint64 ultimo = -1;
        qint64 primeiro = 0;
        qint64 linha = 0;
        QString conexao;
    } mBloco;
    bool BlocoDoBancoAtual() const;
};

// The process-wide entries module, on the process-wide company module.
TDMMovimento& DMMovimento();

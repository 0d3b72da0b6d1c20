#pragma once
// Thin RAII layer over the Firebird client library.
//
// TBancoDeDados is one attachment (embedded file path or "host[/port]:path"), with
// the connection character set UTF8 and SQL dialect 3. TTransacao is one explicit
// transaction: read committed, record version, waiting on locks with a timeout; it
// commits only when told to and rolls back in its destructor. A transaction may span
// the attachments of several databases; it then commits them with Firebird's
// two-phase commit, so either every database keeps the work or none does.
// Statements always take their values as bound parameters. Rows are read whole into
// memory (TResultado): nothing stays open behind a screen.
//
// Every failure is thrown as TErro carrying Firebird's message and its error code.
// No Firebird object outlives the call that made it, whether the call returns or
// throws, except the statements a connection keeps prepared (TComandoGuardado),
// which end with the connection.

#include "common/Erro.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
} // namespace Firebird

// Who connects to the databases. Never built into the program: read from the
// installation's settings file and the environment (see Credenciais.h).
struct TCredenciais {
    QString usuario = QStringLiteral("SYSDBA");
    QString senha; // empty: accepted by the embedded engine only
};

// Rows read by a query. Values: QString for text, qint64/int for integers, double for
// floating and NUMERIC, QDate, QDateTime, QTime, bool; null is an invalid QVariant.
class TResultado {
public:
    QStringList colunas; // upper-case names (aliases) as Firebird reports them
    QList<QVariantList> linhas;

    int Coluna(const QString& nome) const; // -1 when absent
    QVariant Valor(int linha, const QString& coluna) const;
    bool Vazio() const { return linhas.isEmpty(); }
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant Escalar() const;
};

// EscritaSemEspera: a write that fails at once on a row another transaction holds,
// instead of waiting for it.
enum class TModoTransacao { Escrita, Leitura, EscritaSemEspera };

// One row of TTransacao::Percorre, read in place: valid only during the call that
// receives it. Columns by position.
class TLinhaLida {
public:
    bool Nulo(int coluna) const;
    // Text as the connection sends it (UTF-8), without copying.
    QByteArrayView Texto(int coluna) const;
    // A number of any numeric type (integers and NUMERIC with their scale); 0 when null.
    double Numero(int coluna) const;
    // A date, timestamp's date included; an invalid date when null.
    QDate Data(int coluna) const;

private:
    friend class TTransacao;
    struct TColuna {
        unsigned tipo, escala, deslocamento, nulo, tamanho;
    };
    const std::vector<TColuna>* mColunas = nullptr;
    const unsigned char* mBuffer = nullptr;
};

// A statement its connection keeps prepared after the first run (until it disconnects):
// for the few writes and lookups repeated on every entry, parsed and planned once.
// Any failure running it drops it, so the next run prepares it again.
struct TComandoGuardado {
    QString sql;
};

class TBancoDeDados;

class TTransacao {
public:
    explicit TTransacao(TBancoDeDados& banco, TModoTransacao modo = TModoTransacao::Escrita);
    // One transaction over the attachments of several databases (at least one, each
    // connected, none twice), committed with two-phase commit.
    explicit TTransacao(const std::vector<TBancoDeDados*>& bancos,
                        TModoTransacao modo = TModoTransacao::Escrita);
    // A write transaction that reserves `tabelas` of `banco` for itself from its start:
    // other transactions still read them but wait to write them until this one ends, and
    // it starts only when no other transaction has written them and is still open. For
    // work that reads a whole table and then rewrites what follows from it.
    TTransacao(TBancoDeDados& banco, const QStringList& tabelas);
    ~TTransacao(); // rolls back when not committed
    TTransacao(const TTransacao&) = delete;
    TTransacao& operator=(const TTransacao&) = delete;

    // Runs a statement in the first database of the transaction; returns the rows it
    // affected (or -1 when unknown).
    int Executa(const QString& sql, const QVariantList& parametros = {});
    // Runs a statement that returns rows (SELECT, or EXECUTE/UPDATE ... RETURNING) in
    // the first database of the transaction.
    TResultado Consulta(const QString& sql, const QVariantList& parametros = {});
    // The same in `banco`, which must be one of the transaction's databases.
    int Executa(TBancoDeDados& banco, const QString& sql, const QVariantList& parametros = {});
    TResultado Consulta(TBancoDeDados& banco, const QString& sql, const QVariantList& parametros = {});
    // Runs a query in the first database of the transaction and hands its rows to
    // `linha` one at a time, keeping none of them: a pass over a large table.
    void Percorre(const QString& sql, const QVariantList& parametros,
                  const std::function<void(const TLinhaLida&)>& linha);
    // The same with a statement kept prepared, in the first database of the transaction.
    int Executa(const TComandoGuardado& comando, const QVariantList& parametros = {});
    TResultado Consulta(const TComandoGuardado& comando, const QVariantList& parametros = {});

    // Commits every database of the transaction. A transaction commits once: a second
    // Commit, or one after Rollback, throws.
    void Commit();
    // Undoes the work; nothing happens when the transaction already ended.
    void Rollback();
    bool Ativa() const { return mTransacao != nullptr; }
    const std::vector<TBancoDeDados*>& Bancos() const { return mBancos; }

private:
    void Inicia(TModoTransacao modo, const QStringList& reservadas = {});
    TBancoDeDados& Banco(TBancoDeDados& banco) const;
    void ConfereAtiva() const;

    std::vector<TBancoDeDados*> mBancos;
    Firebird::ITransaction* mTransacao = nullptr;
};

// Runs `operacao` in one write transaction over `bancos` and commits it. When
// Firebird answers with an update conflict, a deadlock or a lock timeout (another
// workstation touched the same rows), the whole operation is rolled back in every
// database and run again, up to `tentativas` times; the last error is then thrown.
// Any other error rolls everything back and is thrown at once.
void ExecutaOperacao(const std::vector<TBancoDeDados*>& bancos,
                     const std::function<void(TTransacao&)>& operacao, int tentativas = 8);

class TBancoDeDados {
public:
    TBancoDeDados();
    ~TBancoDeDados();
    TBancoDeDados(const TBancoDeDados&) = delete;
    TBancoDeDados& operator=(const TBancoDeDados&) = delete;

    // `conexao`: a file path for the embedded engine, or "host:path" / "host/port:path".
    void Conecta(const QString& conexao, const TCredenciais& credenciais);
    void Desconecta();
    bool Conectado() const { return mAnexo != nullptr; }
    const QString& Conexao() const { return mConexao; }
    const TCredenciais& Credenciais() const { return mCredenciais; }

    // Creates a new, empty database (dialect 3, default character set WIN1252) and
    // leaves it connected.
    void CriaBanco(const QString& conexao, const TCredenciais& credenciais);

    // A statement in a transaction of its own, committed at once. For schema changes
    // (and the steps of an upgrade) only: work that writes rows is one operation
    // (ExecutaOperacao).
    int ExecutaComAutoCommit(const QString& sql, const QVariantList& parametros = {});
    // A query in a read-only transaction that ends as soon as the rows are read.
    TResultado Consulta(const QString& sql, const QVariantList& parametros = {});

    // User tables of the database, upper-cased, trimmed.
    QStringList Tabelas();

    // ExecutaOperacao over this database alone.
    void ExecutaOperacao(const std::function<void(TTransacao&)>& operacao, int tentativas = 8);
    // The same in a transaction that reserves `tabelas` (see TTransacao).
    void ExecutaOperacaoReservando(const QStringList& tabelas,
                                   const std::function<void(TTransacao&)>& operacao, int tentativas = 8);

    // Pages of the engine's cache serving this database (MON$PAGE_BUFFERS).
    int PaginasDeCache() const;

    // Detaches every connection of this process. For the end of a program: the engine
    // shuts down at exit before the modules that hold connections are destroyed, and
    // would otherwise find them open (and say so in its log at every command).
    static void DesconectaTodos();

    // True for the error codes that ExecutaOperacao retries.
    static bool EhConflito(long codigo);

    Firebird::IAttachment* Anexo() const { return mAnexo; }

    // The kept statement of `sql`, prepared in `tr` on its first use; dropped by
    // EsqueceComando and, all of them, when the connection ends.
    Firebird::IStatement* ComandoPreparado(const QString& sql, Firebird::ITransaction* tr);
    void EsqueceComando(const QString& sql);
    void EsqueceComandos();

private:
    void AjustaCache();

    QHash<QString, Firebird::IStatement*> mComandosGuardados;
    Firebird::IAttachment* mAnexo = nullptr;
    QString mConexao;
    TCredenciais mCredenciais;
};

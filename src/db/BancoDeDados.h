#pragma once
// Thin RAII layer over the Firebird client library.
//
// TBancoDeDados is one attachment (embedded file path or "host[/port]:path"), with
// the connection character set UTF8 and SQL dialect 3. TTransacao is one explicit
// transaction: read committed, record version, waiting on locks with a timeout; it
// commits only when told to and rolls back in its destructor. Statements always take
// their values as bound parameters. Rows are read whole into memory (TResultado):
// nothing stays open behind a screen.
//
// Every failure is thrown as TErro carrying Firebird's message and its error code.

#include "common/Erro.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>

namespace Firebird {
class IAttachment;
class ITransaction;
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

enum class TModoTransacao { Escrita, Leitura };

class TBancoDeDados;

class TTransacao {
public:
    explicit TTransacao(TBancoDeDados& banco, TModoTransacao modo = TModoTransacao::Escrita);
    ~TTransacao(); // rolls back when not committed
    TTransacao(const TTransacao&) = delete;
    TTransacao& operator=(const TTransacao&) = delete;

    // Runs a statement; returns the rows it affected (or -1 when unknown).
    int Executa(const QString& sql, const QVariantList& parametros = {});
    // Runs a statement that returns rows (SELECT, or EXECUTE/UPDATE ... RETURNING).
    TResultado Consulta(const QString& sql, const QVariantList& parametros = {});
    void Commit();
    void Rollback();
    bool Ativa() const { return mTransacao != nullptr; }

private:
    TBancoDeDados& mBanco;
    Firebird::ITransaction* mTransacao = nullptr;
};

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

    // Statements outside an explicit transaction: each one runs in its own
    // transaction, committed at once.
    int Executa(const QString& sql, const QVariantList& parametros = {});
    TResultado Consulta(const QString& sql, const QVariantList& parametros = {});

    // User tables of the database, upper-cased, trimmed.
    QStringList Tabelas();

    // Runs `operacao` in a write transaction and commits it. When Firebird answers
    // with an update conflict, a deadlock or a lock timeout (another workstation
    // touched the same rows), the whole operation is rolled back and run again, up
    // to `tentativas` times; the last error is then thrown.
    void ExecutaOperacao(const std::function<void(TTransacao&)>& operacao, int tentativas = 8);

    // True for the error codes that ExecutaOperacao retries.
    static bool EhConflito(long codigo);

    Firebird::IAttachment* Anexo() const { return mAnexo; }

private:
    Firebird::IAttachment* mAnexo = nullptr;
    QString mConexao;
    TCredenciais mCredenciais;
};

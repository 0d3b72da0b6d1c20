// Transactions of the database layer against real (embedded) Firebird databases: one
// operation over two databases (a bill settled in the payables database and its entry
// with the balance in the ledger) commits in both or in neither, also when the ledger
// refuses the commit itself after the payables database was ready, a conflict runs the
// whole operation again, a transaction commits once, and the error paths of a
// statement leave the transaction usable.

#include "db/BancoDeDados.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <thread>

#include <stdexcept>

namespace {

constexpr long kUpdateConflict = 335544451L; // isc_update_conflict
constexpr long kChaveDuplicada = 335544665L; // isc_unique_key_violation
constexpr long kExcecao = 335544517L;        // isc_except: an exception raised by PSQL

} // namespace

class TstTransacao : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    TBancoDeDados mContas;    // the payables database: bills
    TBancoDeDados mMovimento; // the ledger: entries and account balances
    TBancoDeDados mOutro;     // a database outside the operations

    // The settlement of bill 1: the bill is marked paid, the entry written with its
    // history (a blob) and the account balance moved by the amount.
    void Baixa(TTransacao& tr) {
        tr.Executa(mContas, QStringLiteral("UPDATE CONTAS SET PAGO = 'S' WHERE ID = 1"));
        tr.Executa(mMovimento, QStringLiteral("INSERT INTO MOVT1 (ID, VALOR, HISTORICO) VALUES (?, ?, ?)"),
                   {10, 150.25, QStringLiteral("Pagto. da conta 1 — água")});
        tr.Executa(mMovimento,
                   QStringLiteral("UPDATE SALDOS SET SALDO = COALESCE(SALDO, 0) + ? WHERE CONTA = 'CAIXA'"),
                   {-150.25});
    }

    QString Pago() {
        return mContas.Consulta(QStringLiteral("SELECT PAGO FROM CONTAS WHERE ID = 1")).Escalar().toString();
    }
    int Lancamentos() {
        return mMovimento.Consulta(QStringLiteral("SELECT COUNT(*) FROM MOVT1")).Escalar().toInt();
    }
    double Saldo() {
        return mMovimento.Consulta(QStringLiteral("SELECT SALDO FROM SALDOS WHERE CONTA = 'CAIXA'"))
            .Escalar()
            .toDouble();
    }
    void ConfereIntactos() {
        QCOMPARE(Pago(), QStringLiteral("N"));
        QCOMPARE(Lancamentos(), 0);
        QCOMPARE(Saldo(), 1000.0);
        QCOMPARE(mMovimento.Consulta(QStringLiteral("SELECT COUNT(*) FROM RECUSA")).Escalar().toInt(), 0);
    }

private slots:
    void initTestCase() {
        QVERIFY(mDir.isValid());
        mContas.CriaBanco(mDir.filePath(QStringLiteral("PAGAR.FDB")), TCredenciais{});
        mContas.ExecutaComAutoCommit(QStringLiteral("CREATE TABLE CONTAS (ID INTEGER NOT NULL PRIMARY KEY, "
                                                    "VALOR NUMERIC(18,4), PAGO CHAR(1))"));
        mMovimento.CriaBanco(mDir.filePath(QStringLiteral("KWL001.FDB")), TCredenciais{});
        mMovimento.ExecutaComAutoCommit(QStringLiteral("CREATE TABLE MOVT1 (ID INTEGER NOT NULL PRIMARY KEY, "
                                                       "VALOR NUMERIC(18,4), HISTORICO BLOB SUB_TYPE TEXT)"));
        mMovimento.ExecutaComAutoCommit(QStringLiteral(
            "CREATE TABLE SALDOS (CONTA VARCHAR(10) NOT NULL PRIMARY KEY, SALDO NUMERIC(18,4))"));
        // The ledger refuses to commit a transaction that left a row in RECUSA: a
        // failure that comes only when the commit runs, after the payables database
        // took its share of the work.
        mMovimento.ExecutaComAutoCommit(QStringLiteral("CREATE TABLE RECUSA (MOTIVO VARCHAR(40))"));
        mMovimento.ExecutaComAutoCommit(QStringLiteral("CREATE EXCEPTION E_RECUSA 'commit recusado'"));
        mMovimento.ExecutaComAutoCommit(
            QStringLiteral("CREATE TRIGGER T_RECUSA ON TRANSACTION COMMIT AS BEGIN "
                           "IF (EXISTS (SELECT 1 FROM RECUSA)) THEN EXCEPTION E_RECUSA; END"));
        mOutro.CriaBanco(mDir.filePath(QStringLiteral("OUTRO.FDB")), TCredenciais{});
    }

    void init() {
        ExecutaOperacao({&mContas, &mMovimento}, [](TTransacao& tr) {
            tr.Executa(QStringLiteral("DELETE FROM CONTAS"));
            tr.Executa(QStringLiteral("INSERT INTO CONTAS (ID, VALOR, PAGO) VALUES (1, 150.25, 'N')"));
        });
        mMovimento.ExecutaOperacao([](TTransacao& tr) {
            tr.Executa(QStringLiteral("DELETE FROM MOVT1"));
            tr.Executa(QStringLiteral("DELETE FROM SALDOS"));
            tr.Executa(QStringLiteral("INSERT INTO SALDOS (CONTA, SALDO) VALUES ('CAIXA', 1000)"));
        });
    }

    void operacaoNosDoisBancosGravaNosDois() {
        ExecutaOperacao({&mContas, &mMovimento}, [&](TTransacao& tr) { Baixa(tr); });
        QCOMPARE(Pago(), QStringLiteral("S"));
        QCOMPARE(Lancamentos(), 1);
        QCOMPARE(mMovimento.Consulta(QStringLiteral("SELECT HISTORICO FROM MOVT1 WHERE ID = 10"))
                     .Escalar()
                     .toString(),
                 QStringLiteral("Pagto. da conta 1 — água"));
        QCOMPARE(Saldo(), 849.75);
    }

    // A failure after both databases were written and before the commit leaves both as
    // they were, whatever failed: the program, the ledger refusing a row, or a
    // conflict that outlasts every attempt.
    void falhaAntesDoCommitDeixaOsDoisBancosComoEstavam_data() {
        QTest::addColumn<QString>("falha");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<int>("tentativas");
        QTest::newRow("erro do programa") << "programa"
                                          << "Erro: falha injetada" << 1;
        QTest::newRow("chave repetida no movimento") << "chave"
                                                     << "" << 1;
        QTest::newRow("movimento recusa o commit") << "commit"
                                                   << "" << 1;
        QTest::newRow("conflito em todas as tentativas") << "conflito"
                                                         << "Erro: conflito injetado" << 3;
    }
    void falhaAntesDoCommitDeixaOsDoisBancosComoEstavam() {
        QFETCH(QString, falha);
        QFETCH(QString, mensagem);
        QFETCH(int, tentativas);
        int vezes = 0;
        try {
            ExecutaOperacao(
                {&mContas, &mMovimento},
                [&](TTransacao& tr) {
                    ++vezes;
                    Baixa(tr);
                    if (falha == QLatin1String("programa"))
                        throw TErro(QStringLiteral("Erro: falha injetada"));
                    if (falha == QLatin1String("conflito"))
                        throw TErro(QStringLiteral("Erro: conflito injetado"), kUpdateConflict);
                    if (falha == QLatin1String("commit")) {
                        tr.Executa(mMovimento,
                                   QStringLiteral("INSERT INTO RECUSA (MOTIVO) VALUES ('teste')"));
                        return;
                    }
                    tr.Executa(mMovimento, QStringLiteral("INSERT INTO MOVT1 (ID, VALOR) VALUES (10, 1)"));
                },
                3);
            QFAIL("the operation did not fail");
        } catch (const TErro& e) {
            if (falha == QLatin1String("chave")) {
                QCOMPARE(e.Codigo(), kChaveDuplicada);
                QVERIFY2(e.Mensagem().contains(QLatin1String("MOVT1")), qPrintable(e.Mensagem()));
            } else if (falha == QLatin1String("commit")) {
                QCOMPARE(e.Codigo(), kExcecao);
                QVERIFY2(e.Mensagem().contains(QLatin1String("commit recusado")), qPrintable(e.Mensagem()));
            } else {
                QCOMPARE(e.Mensagem(), mensagem);
            }
        }
        QCOMPARE(vezes, tentativas);
        ConfereIntactos();
    }

    // A conflict in the middle runs the whole operation again: the balance moves once,
    // the bill is paid once, in both databases.
    void conflitoRepeteAOperacaoInteira() {
        int vezes = 0;
        ExecutaOperacao({&mContas, &mMovimento}, [&](TTransacao& tr) {
            ++vezes;
            Baixa(tr);
            if (vezes == 1)
                throw TErro(QStringLiteral("Erro: conflito injetado"), kUpdateConflict);
        });
        QCOMPARE(vezes, 2);
        QCOMPARE(Pago(), QStringLiteral("S"));
        QCOMPARE(Lancamentos(), 1);
        QCOMPARE(Saldo(), 849.75);
    }

    void transacaoSemCommitDesfazOsDoisAoSair() {
        {
            TTransacao tr({&mContas, &mMovimento});
            Baixa(tr);
            QCOMPARE(tr.Consulta(mContas, QStringLiteral("SELECT PAGO FROM CONTAS WHERE ID = 1"))
                         .Escalar()
                         .toString(),
                     QStringLiteral("S"));
        }
        ConfereIntactos();
    }

    // A transaction that reserves a table: another one still reads it, fails at once to
    // write it when it does not wait, and writes it once the first has ended; other
    // tables stay free. One that finds the table written by a transaction still open
    // starts only when that one ends, and sees what it wrote.
    void reservaDaTabelaAfastaOsOutrosEscritores() {
        TBancoDeDados outra;
        outra.Conecta(mDir.filePath(QStringLiteral("KWL001.FDB")), TCredenciais{});
        auto escreve = [&](const QString& sql) {
            TTransacao t(outra, TModoTransacao::EscritaSemEspera);
            t.Executa(sql);
            t.Commit();
        };
        mMovimento.ExecutaComAutoCommit(QStringLiteral("DELETE FROM SALDOS"));
        {
            TTransacao reservada(mMovimento, QStringList{QStringLiteral("SALDOS")});
            reservada.Executa(QStringLiteral("INSERT INTO SALDOS (CONTA, SALDO) VALUES ('CAIXA', 1)"));
            QCOMPARE(outra.Consulta(QStringLiteral("SELECT COUNT(*) FROM SALDOS")).Escalar().toInt(), 0);
            try {
                escreve(QStringLiteral("INSERT INTO SALDOS (CONTA, SALDO) VALUES ('BANCO', 2)"));
                QFAIL("a tabela reservada aceitou a escrita de outra transação");
            } catch (const TErro& e) {
                QVERIFY2(TBancoDeDados::EhConflito(e.Codigo()), qPrintable(e.Mensagem()));
            }
            escreve(QStringLiteral("INSERT INTO MOVT1 (ID, VALOR) VALUES (77, 1)"));
            reservada.Commit();
        }
        escreve(QStringLiteral("INSERT INTO SALDOS (CONTA, SALDO) VALUES ('BANCO', 2)"));

        TTransacao aberta(outra);
        aberta.Executa(QStringLiteral("UPDATE SALDOS SET SALDO = 5 WHERE CONTA = 'BANCO'"));
        std::thread fecha([&] {
            QThread::msleep(400);
            aberta.Commit();
        });
        QElapsedTimer espera;
        espera.start();
        {
            TTransacao reservada(mMovimento, QStringList{QStringLiteral("SALDOS")});
            QVERIFY(espera.elapsed() >= 300);
            QCOMPARE(reservada.Consulta(QStringLiteral("SELECT SALDO FROM SALDOS WHERE CONTA = 'BANCO'"))
                         .Escalar()
                         .toInt(),
                     5);
            reservada.Commit();
        }
        fecha.join();
        mMovimento.ExecutaComAutoCommit(QStringLiteral("DELETE FROM SALDOS"));
        mMovimento.ExecutaComAutoCommit(QStringLiteral("DELETE FROM MOVT1 WHERE ID = 77"));
    }

    void commitUmaVezSo() {
        TTransacao tr({&mContas, &mMovimento});
        Baixa(tr);
        tr.Commit();
        QVERIFY(!tr.Ativa());
        const QString encerrada = QStringLiteral("Erro: transação encerrada");
        try {
            tr.Commit();
            QFAIL("a second commit was accepted");
        } catch (const TErro& e) {
            QCOMPARE(e.Mensagem(), encerrada);
        }
        try {
            tr.Executa(QStringLiteral("UPDATE CONTAS SET PAGO = 'N'"));
            QFAIL("a statement ran after the commit");
        } catch (const TErro& e) {
            QCOMPARE(e.Mensagem(), encerrada);
        }
        tr.Rollback(); // nothing left to undo
        QCOMPARE(Pago(), QStringLiteral("S"));
        QCOMPARE(Saldo(), 849.75);

        TTransacao desfeita(mContas);
        desfeita.Rollback();
        QVERIFY_THROWS_EXCEPTION(TErro, desfeita.Commit());
    }

    void bancosDaTransacaoSaoConferidos() {
        TTransacao tr({&mContas, &mMovimento});
        try {
            tr.Executa(mOutro, QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
            QFAIL("a statement ran in a database outside the transaction");
        } catch (const TErro& e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("Erro: banco de dados fora da transação"));
        }
        try {
            TTransacao repetida({&mContas, &mContas});
            QFAIL("a database was taken twice");
        } catch (const TErro& e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("Erro: banco de dados repetido na transação"));
        }
        TBancoDeDados desconectado;
        try {
            TTransacao semConexao({&mContas, &desconectado});
            QFAIL("a transaction started without a connection");
        } catch (const TErro& e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("Erro: banco de dados não conectado"));
        }
    }

    // A statement that fails after it was prepared (wrong parameters) or while it runs
    // leaves the transaction usable and the other work in place.
    void comandoComErroNaoEstragaATransacao_data() {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("parametros");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("parâmetros a menos")
            << "UPDATE CONTAS SET PAGO = ? WHERE ID = ?" << QVariantList{QStringLiteral("S")}
            << "Erro: o comando espera 2 parâmetros e recebeu 1";
        QTest::newRow("tabela inexistente") << "SELECT X FROM NAOEXISTE" << QVariantList{} << "NAOEXISTE";
        QTest::newRow("conversão no cursor")
            << "SELECT CAST(PAGO AS INTEGER) FROM CONTAS" << QVariantList{} << "conversion error";
    }
    void comandoComErroNaoEstragaATransacao() {
        QFETCH(QString, sql);
        QFETCH(QVariantList, parametros);
        QFETCH(QString, mensagem);
        TTransacao tr({&mContas, &mMovimento});
        tr.Executa(mContas, QStringLiteral("UPDATE CONTAS SET VALOR = 99 WHERE ID = 1"));
        try {
            tr.Consulta(mContas, sql, parametros);
            QFAIL("the statement did not fail");
        } catch (const TErro& e) {
            QVERIFY2(e.Mensagem().contains(mensagem), qPrintable(e.Mensagem()));
        }
        QCOMPARE(tr.Consulta(mContas, QStringLiteral("SELECT VALOR FROM CONTAS WHERE ID = 1"))
                     .Escalar()
                     .toDouble(),
                 99.0);
        tr.Commit();
        QCOMPARE(
            mContas.Consulta(QStringLiteral("SELECT VALOR FROM CONTAS WHERE ID = 1")).Escalar().toDouble(),
            99.0);
    }

    // Any other exception thrown by the operation rolls back both databases too.
    void excecaoQualquerDesfazOsDois() {
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 ExecutaOperacao({&mContas, &mMovimento}, [&](TTransacao& tr) {
                                     Baixa(tr);
                                     throw std::runtime_error("falha");
                                 }));
        ConfereIntactos();
    }

    // The end of a program detaches every connection still open, those of databases
    // destroyed before it left alone; what was committed stays, and a connection can
    // be opened again afterwards.
    void desconectaTodosNoFimDoPrograma() {
        {
            TBancoDeDados destruido;
            destruido.Conecta(mDir.filePath(QStringLiteral("OUTRO.FDB")), TCredenciais{});
        }
        ExecutaOperacao({&mContas, &mMovimento}, [&](TTransacao& tr) { Baixa(tr); });
        TBancoDeDados::DesconectaTodos();
        QVERIFY(!mContas.Conectado());
        QVERIFY(!mMovimento.Conectado());
        QVERIFY(!mOutro.Conectado());
        mContas.Conecta(mDir.filePath(QStringLiteral("PAGAR.FDB")), TCredenciais{});
        mMovimento.Conecta(mDir.filePath(QStringLiteral("KWL001.FDB")), TCredenciais{});
        QCOMPARE(Pago(), QStringLiteral("S"));
        QCOMPARE(Saldo(), 849.75);
    }
};

QTEST_GUILESS_MAIN(TstTransacao)
#include "tst_transacao.moc"

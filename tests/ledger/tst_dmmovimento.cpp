// The entries module on a real company database: storing, changing and deleting an
// entry keep the account balance equal to the sum of its entries and every entry with
// its type lines; splits; recomputation of the balances; the balance before a date;
// the account view with its computed columns, order and running balance; refusals
// that leave nothing half-written.

#include "EmpresaDoMovimento.h"
#include "InteracaoRoteirizada.h"

#include "company/EsquemaDaEmpresa.h"
#include "db/Contadores.h"
#include "ledger/LiberacaoDoMovimento.h"
#include "sessao/SessaoAtual.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <QThread>

#include <thread>

class TstDMMovimento : public QObject {
    Q_OBJECT

private slots:
    void init() {
        SessaoAtual().NivelDoUsuario = 0;
        SessaoAtual().NomeDoUsuario = QStringLiteral("MARIA     ");
    }

    // Opening the ledger checks its tables without reading them: on a company with many
    // entries it must cost the same few pages as on an empty one (a false condition in
    // Firebird 3 still reads every row, seconds and the whole page cache on a large
    // company, at every entry screen and every command-line entry).
    void abrirOMovimentoNaoLeOsLancamentos() {
        TEmpresaDoMovimento f;
        auto paginas = [&] {
            return f.Banco()
                .Consulta("SELECT I.MON$PAGE_FETCHES FROM MON$ATTACHMENTS A JOIN MON$IO_STATS I ON "
                          "I.MON$STAT_ID = A.MON$STAT_ID WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION")
                .Escalar()
                .toLongLong();
        };
        auto custo = [&] {
            const qint64 antes = paginas();
            [&] { QVERIFY(f.mov->AbreMovimento()); }();
            return paginas() - antes;
        };
        const qint64 vazio = custo();
        f.Banco().ExecutaOperacao([](TTransacao& tr) {
            tr.Executa("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                       "WHILE (I < 20000) DO BEGIN I = I + 1; "
                       "INSERT INTO MOVT1 (IDMOVTO, CONTA, DATA, VALOR) VALUES (900000 + :I, 'CX', "
                       "'2026-03-02', 1); "
                       "INSERT INTO MOVT2 (IDSUBMOVTO, IDMOVTO, VALOR) VALUES (900000 + :I, 900000 + :I, 1); "
                       "END END");
        });
        const qint64 cheio = custo();
        QVERIFY2(cheio < vazio + 200,
                 qPrintable(
                     QStringLiteral("%1 páginas com 20000 lançamentos, %2 sem eles").arg(cheio).arg(vazio)));
    }

    // Recomputing the balances while another workstation has an entry written and not
    // yet committed: the run waits for it, so the entry is in the month sums and in the
    // balance it writes (otherwise the balance, computed without it, would stay short
    // of the entries once it commits).
    void atualizaSaldosEsperaOLancamentoEmCurso() {
        TInteracaoRoteirizada porta;
        TEmpresaDoMovimento f;
        f.Lanca("CX", {2026, 3, 2}, "150,00");
        TBancoDeDados outra;
        outra.Conecta(f.ambiente.Caminho("KWL001.FDB"), TCredenciais{});
        auto emCurso = std::make_unique<TTransacao>(outra);
        emCurso->Executa(
            "INSERT INTO MOVT1 (IDMOVTO, CONTA, DATA, VALOR) VALUES (990001, 'CX', '2031-07-10', 25)");
        std::thread confirma([&] {
            QThread::msleep(500);
            emCurso->Commit();
        });
        QVERIFY(f.mov->AtualizaSaldos());
        confirma.join();
        emCurso.reset();
        QCOMPARE(f.Saldo("CX"), f.SomaDosLancamentos("CX"));
        QCOMPARE(f.Saldo("CX"), Reais("175"));
        QCOMPARE(EmpresaDeTeste::SomasMensaisErradas(f.Banco()), QStringList());
    }

    void gravaAlteraEliminaMantemSaldo() {
        TInteracaoRoteirizada porta;
        TEmpresaDoMovimento f;
        auto confere = [&] {
            for (const QString conta : {"CX", "BB"})
                QCOMPARE(f.Saldo(conta), f.SomaDosLancamentos(conta));
            QVERIFY(f.LinhasConferem());
        };

        // Storing: the record's balance result is the account's new balance.
        const qint64 a = f.Lanca("CX", {2026, 3, 2}, "150,00");
        const qint64 b = f.Lanca("CX", {2026, 3, 2}, "-100,00", "02.01");
        f.Lanca("BB", {2026, 3, 3}, "1.234,5678", "01.01");
        confere();
        QCOMPARE(f.Saldo("CX"), Reais("50"));
        QCOMPARE(f.Saldo("BB"), Reais("1234,5678"));
        const TResultado linha = f.Banco().Consulta("SELECT * FROM MOVT1 WHERE IDMOVTO = ?", {b});
        QCOMPARE(linha.Valor(0, "VALOR").toDouble(), -100.0);
        QCOMPARE(linha.Valor(0, "TIPOLANC").toString(), QStringLiteral("02.01"));
        QCOMPARE(linha.Valor(0, "CONCILIADO").toString(), QStringLiteral("N"));
        QCOMPARE(linha.Valor(0, "LIBERACAO").toDate(), QDate(2026, 3, 2));
        QCOMPARE(linha.Valor(0, "CONCILIACA").toDate(), QDate(2026, 3, 2));
        QCOMPARE(linha.Valor(0, "DIGITADOR").toString(), QStringLiteral("MARIA"));
        const QList<TLinhaDeTipo> linhas = f.mov->LinhasDeTipo(b);
        QCOMPARE(linhas.size(), 1);
        QCOMPARE(linhas.first().Valor, Reais("-100"));
        QCOMPARE(linhas.first().TipoLancamento, QStringLiteral("02.01"));
        QCOMPARE(linhas.first().Departamento, QStringLiteral("1"));

        // Changing -100,00 into -80,00 moves the balance by +20,00.
        QVERIFY(f.mov->PosicionaLancamento(b));
        TLancamento l = *f.mov->Lancamento();
        l.Valor = Reais("-80");
        l.TipoLancamento = "02.02";
        QVERIFY(f.mov->AlteraLancamento(l));
        QCOMPARE(f.Saldo("CX"), Reais("70"));
        QCOMPARE(f.mov->Lancamento()->Valor, Reais("-80"));
        QCOMPARE(f.mov->LinhasDeTipo(b).first().TipoLancamento, QStringLiteral("02.02"));
        confere();

        // Changing the nature of 150,00 into money out moves it by -300,00.
        QVERIFY(f.mov->PosicionaLancamento(a));
        l = *f.mov->Lancamento();
        l.Valor = -l.Valor;
        QVERIFY(f.mov->AlteraLancamento(l));
        QCOMPARE(f.Saldo("CX"), Reais("-230"));
        confere();

        // Deleting takes the stored amount out of the balance, with the type lines.
        QVERIFY(f.mov->EliminaLancamento(a));
        QCOMPARE(f.Saldo("CX"), Reais("-80"));
        QCOMPARE(f.Contagem("SELECT COUNT(*) FROM MOVT2 WHERE IDMOVTO = ?", {a}), 0);
        QVERIFY(!f.mov->PosicionaLancamento(a));
        confere();

        // An entry already deleted elsewhere: nothing happens twice.
        QVERIFY(!f.mov->EliminaLancamento(a));
        l.Valor = Reais("999");
        QVERIFY(!f.mov->AlteraLancamento(l));
        QVERIFY(!f.mov->ConciliaLancamento(a, {2026, 3, 5}, {2026, 3, 5}));
        QCOMPARE(f.Saldo("CX"), Reais("-80"));
        confere();
        QCOMPARE(porta.mensagens, QStringList{});
    }

    void entradasSemSaldoEAtualizaSaldos() {
        TInteracaoRoteirizada porta;
        TEmpresaDoMovimento f;
        f.CriaConta("VAZIA", "Sem lançamentos");
        f.Lanca("CX", {2026, 1, 5}, "10,10");
        f.Lanca("CX", {2026, 1, 6}, "20,20", "01.01");
        f.Lanca("BB", {2026, 1, 6}, "-0,30", "02.01");
        // Every store path moves the balance with the entry.
        QCOMPARE(f.Saldo("CX"), Reais("30,3"));
        QCOMPARE(f.Saldo("BB"), Reais("-0,3"));
        // Balances left wrong by some other program are what AtualizaSaldos mends.
        f.Banco().ExecutaComAutoCommit("UPDATE CONTAS SET SALDO = 10.1 WHERE CONTA = 'CX'");
        f.Banco().ExecutaComAutoCommit("UPDATE CONTAS SET SALDO = NULL WHERE CONTA = 'BB'");
        f.Banco().ExecutaComAutoCommit("UPDATE CONTAS SET SALDO = 999 WHERE CONTA = 'VAZIA'");

        // A NULL balance counts as zero for a relative update.
        QCOMPARE(f.mov->SomaAoSaldo("BB", Reais("5")), Reais("5"));
        QCOMPARE(f.mov->SaldoDaConta("BB"), Reais("5"));
        QCOMPARE(f.mov->SaldoDaConta("NAOEXISTE"), TDinheiro());

        QVERIFY(f.mov->AtualizaSaldos());
        QCOMPARE(porta.Retira(), QStringList{"Atenção: Saldos Atualizados"});
        QCOMPARE(f.Saldo("CX"), Reais("30,3"));
        QCOMPARE(f.Saldo("BB"), Reais("-0,3"));
        // An account without entries holds no balance, read as zero.
        QVERIFY(f.Banco().Consulta("SELECT SALDO FROM CONTAS WHERE CONTA = 'VAZIA'").Escalar().isNull());
        QCOMPARE(f.mov->SaldoDaConta("VAZIA"), TDinheiro());
        // Recomputed balances carry no floating-point dust.
        QCOMPARE(f.Banco().Consulta("SELECT SALDO FROM CONTAS WHERE CONTA = 'CX'").Escalar().toDouble(),
                 30.3);
    }

    void divisao_data() {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QStringList>("partes");
        QTest::addColumn<QStringList>("tipos");
        QTest::addColumn<QString>("recusa"); // empty: accepted
        const QStringList tipos{"01.01", "02.01", "02.02"};
        const QString soma = TDMMovimento::MensagemSomaDaDivisao;
        QTest::newRow("confere") << "100" << QStringList{"60", "40"} << tipos << QString();
        QTest::newRow("saida com partes sem sinal")
            << "-100" << QStringList{"60", "40"} << tipos << QString();
        QTest::newRow("quatro casas somam exatas")
            << "100" << QStringList{"33,3333", "33,3333", "33,3334"} << tipos << QString();
        QTest::newRow("um centavo a menos") << "100" << QStringList{"60", "39,99"} << tipos << soma;
        QTest::newRow("sem partes") << "100" << QStringList{} << tipos << soma;
        QTest::newRow("parte sem tipo") << "100" << QStringList{"60", "40"} << QStringList{"01.01", "  "}
                                        << TDMMovimento::MensagemParteSemTipo;
        QTest::newRow("parte de valor zero")
            << "100" << QStringList{"100", "0"} << tipos << TDMMovimento::MensagemParteSemValor;
    }

    void divisao() {
        QFETCH(QString, valor);
        QFETCH(QStringList, partes);
        QFETCH(QStringList, tipos);
        QFETCH(QString, recusa);
        TInteracaoRoteirizada porta;
        TEmpresaDoMovimento f;
        f.mov->LimpaDivisao();
        for (int i = 0; i < partes.size(); ++i)
            f.mov->CDSetDivideTipos.Adiciona(tipos.at(i), Reais(partes.at(i).toLatin1()));
        try {
            f.Lanca("CX", {2026, 4, 1}, valor, TDMMovimento::TipoDividido);
            QVERIFY(recusa.isEmpty());
        } catch (const TErro& e) {
            QCOMPARE(e.Mensagem(), recusa);
            // Nothing half-stored, the balance as it was.
            QCOMPARE(f.Contagem("SELECT COUNT(*) FROM MOVT1"), 0);
            QCOMPARE(f.Contagem("SELECT COUNT(*) FROM MOVT2"), 0);
            QCOMPARE(f.Saldo("CX"), TDinheiro());
            return;
        }
        QCOMPARE(f.Saldo("CX"), Reais(valor.toLatin1()));
        QVERIFY(f.LinhasConferem());
        const TResultado linhas = f.Banco().Consulta("SELECT TIPOLANC, VALOR FROM MOVT2 ORDER BY IDSUBMOVTO");
        QCOMPARE(linhas.linhas.size(), partes.size());
        const bool saida = valor.startsWith('-');
        for (int i = 0; i < partes.size(); ++i) {
            QCOMPARE(linhas.Valor(i, "TIPOLANC").toString(), tipos.at(i));
            const TDinheiro parte = Reais(partes.at(i).toLatin1());
            QCOMPARE(TDinheiro::DeVariant(linhas.Valor(i, "VALOR")), saida ? -parte : parte);
        }
    }

    void alteraDivisao() {
        TInteracaoRoteirizada porta;
        TEmpresaDoMovimento f;
        f.mov->CDSetDivideTipos.Adiciona("01.01", Reais("70"));
        f.mov->CDSetDivideTipos.Adiciona("02.01", Reais("30"));
        QCOMPARE(f.mov->CDSetDivideTipos.Parte(0).DescricaoTipo, QStringLiteral("Vendas"));
        const qint64 id = f.Lanca("CX", {2026, 4, 1}, "-100", TDMMovimento::TipoDividido);
        f.mov->LimpaDivisao();
        QCOMPARE(f.mov->CDSetDivideTipos.Linhas(), 0);

        // Loading through the view's cursor gives the parts without sign.
        QVERIFY(f.mov->AbreExtratoDaConta("CX", {2026, 1, 1}));
        f.mov->TabelaMovDiarioBrowse.DefineLinhaAtual(0);
        f.mov->CarregaDivisao();
        QCOMPARE(f.mov->CDSetDivideTipos.Linhas(), 2);
        QCOMPARE(f.mov->CDSetDivideTipos.Parte(0).Valor, Reais("70"));
        QCOMPARE(f.mov->CDSetDivideTipos.Parte(1).Valor, Reais("30"));
        QCOMPARE(f.mov->TotalDaDivisao(), Reais("100"));
        const QVariant primeiraLinha = f.mov->CDSetDivideTipos.Parte(0).IdSubMovto;

        // Removing a part and adding another: the removed part's line goes, the kept
        // one keeps its identifier.
        f.mov->CDSetDivideTipos.Remove(1);
        f.mov->CDSetDivideTipos.Adiciona("02.02", Reais("20"));
        f.mov->CDSetDivideTipos.DefineValor(0, Reais("-60"));
        QCOMPARE(f.mov->CDSetDivideTipos.Parte(0).Valor, Reais("60"));
        QVERIFY(f.mov->PosicionaLancamento(id));
        TLancamento l = *f.mov->Lancamento();
        l.Valor = Reais("-80");
        QVERIFY(f.mov->AlteraLancamento(l));
        QCOMPARE(f.Saldo("CX"), Reais("-80"));
        QList<TLinhaDeTipo> linhas = f.mov->LinhasDeTipo(id);
        QCOMPARE(linhas.size(), 2);
        QCOMPARE(linhas.at(0).IdSubMovto, primeiraLinha.toLongLong());
        QCOMPARE(linhas.at(0).Valor, Reais("-60"));
        QCOMPARE(linhas.at(1).TipoLancamento, QStringLiteral("02.02"));
        QCOMPARE(linhas.at(1).Valor, Reais("-20"));

        // A split that no longer adds up is refused and changes nothing.
        l.Valor = Reais("-81");
        QVERIFY_THROWS_EXCEPTION(TErro, f.mov->AlteraLancamento(l));
        QCOMPARE(f.Saldo("CX"), Reais("-80"));
        QCOMPARE(f.mov->LinhasDeTipo(id).size(), 2);

        // Back to a single type: exactly one line with the whole amount.
        l.TipoLancamento = "02.01";
        QVERIFY(f.mov->AlteraLancamento(l));
        linhas = f.mov->LinhasDeTipo(id);
        QCOMPARE(linhas.size(), 1);
        QCOMPARE(linhas.first().Valor, Reais("-81"));
        QCOMPARE(linhas.first().TipoLancamento, QStringLiteral("02.01"));
        QCOMPARE(f.Saldo("CX"), Reais("-81"));
        QVERIFY(f.LinhasConferem());
    }

    // The month sums follow every kind of change of the entries, whoever makes it, and
    // the balance before a date read from them is the sum of the entries.
    void somasMensaisAcompanhamAsMudancas() {
        TInteracaoRoteirizada porta;
        TEmpresaDoMovimento f;
        // Dates in the first and in the second half of their months, on entries' days too.
        const QList<QDate> datas{{2025, 12, 31}, {2026, 1, 1},  {2026, 1, 15}, {2026, 1, 20},
                                 {2026, 1, 31},  {2026, 2, 1},  {2026, 2, 28}, {2026, 3, 10},
                                 {2026, 3, 31},  {2026, 4, 1},  {2027, 1, 1}};
        auto confere = [&](const char* passo) {
            // Independent sums of the entries, per account and month.
            QMap<QString, TDinheiro> esperado;
            const TResultado somas = f.Banco().Consulta(
                QStringLiteral("SELECT CONTA, EXTRACT(YEAR FROM DATA), EXTRACT(MONTH FROM DATA), "
                               "SUM(CAST(VALOR AS NUMERIC(18,4))) FROM MOVT1 GROUP BY 1, 2, 3"));
            for (const QVariantList& l : somas.linhas) {
                const TDinheiro v = TDinheiro::DeVariant(l.at(3));
                if (!v.Zero())
                    esperado.insert(QStringLiteral("%1 %2")
                                        .arg(l.at(0).toString())
                                        .arg(l.at(1).toInt() * 100 + l.at(2).toInt()),
                                    v);
            }
            QMap<QString, TDinheiro> guardado;
            const TResultado meses =
                f.Banco().Consulta(QStringLiteral("SELECT CONTA, ANOMES, VALOR FROM SOMAMENSAL"));
            for (const QVariantList& l : meses.linhas) {
                const TDinheiro v = TDinheiro::DeVariant(l.at(2));
                if (!v.Zero())
                    guardado.insert(QStringLiteral("%1 %2").arg(l.at(0).toString()).arg(l.at(1).toInt()), v);
            }
            if (guardado != esperado)
                QFAIL(qPrintable(QStringLiteral("%1: somas mensais diferem").arg(QLatin1String(passo))));
            for (const QString conta : {"CX", "BB"}) {
                for (const QDate& d : datas) {
                    const TDinheiro soma = TDinheiro::DeVariant(
                        f.Banco()
                            .Consulta(QStringLiteral("SELECT SUM(CAST(VALOR AS NUMERIC(18,4))) FROM MOVT1 "
                                                     "WHERE CONTA = ? AND DATA < ?"),
                                      {conta, d})
                            .Escalar());
                    if (f.mov->SaldoAnterior(conta, d) != soma)
                        QFAIL(qPrintable(QStringLiteral("%1: saldo anterior de %2 em %3")
                                             .arg(QLatin1String(passo), conta, d.toString(Qt::ISODate))));
                }
                QCOMPARE(f.Saldo(conta), f.SomaDosLancamentos(conta));
            }
        };

        f.Lanca("CX", {2026, 1, 1}, "100,1234");
        const qint64 b = f.Lanca("CX", {2026, 1, 20}, "-30,05", "02.01");
        const qint64 c = f.Lanca("CX", {2026, 2, 28}, "0,0001");
        f.Lanca("BB", {2026, 1, 31}, "1.000");
        const qint64 e = f.Lanca("BB", {2026, 3, 10}, "-250,5");
        confere("gravar");

        // Editing: amount and date move between months.
        QVERIFY(f.mov->PosicionaLancamento(b));
        TLancamento l = *f.mov->Lancamento();
        l.Valor = Reais("-45");
        l.Data = {2026, 3, 1};
        QVERIFY(f.mov->AlteraLancamento(l));
        confere("alterar");

        // Split among types: the entry's amount stays, the sums too.
        f.mov->LimpaDivisao();
        f.mov->CDSetDivideTipos.Adiciona("02.01", Reais("200,5"));
        f.mov->CDSetDivideTipos.Adiciona("02.02", Reais("50"));
        QVERIFY(f.mov->PosicionaLancamento(e));
        QVERIFY(f.mov->AlteraLancamento([&] {
            TLancamento d = *f.mov->Lancamento();
            d.TipoLancamento = TDMMovimento::TipoDividido;
            return d;
        }()));
        confere("dividir");

        QVERIFY(f.mov->EliminaLancamento(c));
        confere("eliminar");

        // Another program writing the entries straight into the table: moved to the
        // other account, a new entry without date, a deletion.
        f.Banco().ExecutaOperacao([&](TTransacao& tr) {
            tr.Executa(QStringLiteral("UPDATE MOVT1 SET CONTA = 'BB' WHERE IDMOVTO = ?"), {b});
            tr.Executa(QStringLiteral("INSERT INTO MOVT1 (IDMOVTO, CONTA, VALOR) VALUES (9001, 'CX', 7.5)"));
            tr.Executa(
                QStringLiteral("INSERT INTO MOVT1 (IDMOVTO, CONTA, DATA, VALOR) VALUES (9002, 'CX', ?, 3)"),
                {QDate(2026, 4, 1)});
            tr.Executa(QStringLiteral("DELETE FROM MOVT1 WHERE IDMOVTO = 9002"));
        });
        QVERIFY(f.mov->AtualizaSaldos());
        confere("outro programa");

        // Releasing a period: the entries go, one carry-forward entry comes.
        TLiberacaoDoMovimento liberacao(*f.mov);
        QCOMPARE(liberacao.Libera({{2026, 1, 1}, {2026, 2, 28}, {}}).size(), 2);
        confere("liberar");

        // Sums lost or wrong: the recomputation rewrites them from the entries.
        f.Banco().ExecutaOperacao([&](TTransacao& tr) {
            tr.Executa(QStringLiteral("DELETE FROM SOMAMENSAL WHERE CONTA = 'BB'"));
            tr.Executa(QStringLiteral("UPDATE SOMAMENSAL SET VALOR = VALOR + 1"));
        });
        QVERIFY(f.mov->AtualizaSaldos());
        confere("atualizar saldos");

        // A database from before the sums: opening the company creates and fills them.
        f.Banco().ExecutaComAutoCommit(QStringLiteral("DROP TRIGGER MOVT1_SOMAMENSAL"));
        f.Banco().ExecutaComAutoCommit(QStringLiteral("DROP TABLE SOMAMENSAL"));
        f.Lanca("CX", {2026, 4, 1}, "12,34");
        QVERIFY(f.ambiente.dm->EscolheEmpresa(f.empresa));
        QVERIFY(f.mov->AbreMovimento());
        confere("banco antigo");
        f.Lanca("CX", {2026, 4, 2}, "1");
        confere("depois de criadas");
    }

    // A run of entries on a reserved block of identifiers, with the statements kept
    // prepared between entries and a refusal in the middle: identifiers come from the
    // block in order, each entry has its one type line, balances and month sums stay
    // equal to sums computed apart, and the unused part of the block goes back to the
    // counters unless another workstation took identifiers meanwhile.
    void blocoDeIdentificadores() {
        TInteracaoRoteirizada porta;
        TEmpresaDoMovimento f;
        auto contador = [&](const char* tabela) {
            return f.Banco()
                .Consulta(QStringLiteral("SELECT CAST(ID AS BIGINT) FROM GERAID WHERE TABELA = ?"),
                          {QString::fromLatin1(tabela)})
                .Escalar()
                .toLongLong();
        };
        const qint64 primeiro = f.Lanca("CX", {2026, 1, 5}, "10");
        f.mov->ReservaIdentificadores(5);
        QCOMPARE(f.mov->IdentificadoresReservados(), 5);
        QCOMPARE(contador("MOVT1"), primeiro + 5);
        const qint64 a = f.Lanca("CX", {2026, 1, 31}, "100,1234");
        const qint64 b = f.Lanca("BB", {2026, 2, 1}, "-30,05", "02.01");
        {
            // An account that does not exist: refused inside the transaction, after the
            // entry took its identifier.
            TClssMovtoDiario r(*f.mov);
            r.Conta = QStringLiteral("NAOEXISTE");
            r.Data = QDateTime(QDate(2026, 2, 2), QTime(10, 0));
            r.Historico = QStringLiteral("VENDA");
            r.Valor = Reais("7");
            r.TipoLancamento = QStringLiteral("01.01");
            r.Departamento = QStringLiteral("1");
            QVERIFY_THROWS_EXCEPTION(TErro, r.Grava());
        }
        const qint64 c = f.Lanca("CX", {2026, 2, 3}, "0,0001");
        QCOMPARE((QList<qint64>{a, b, c}), (QList<qint64>{primeiro + 1, primeiro + 2, primeiro + 4}));
        QCOMPARE(f.mov->IdentificadoresReservados(), 1);
        f.mov->DevolveIdentificadores();
        QCOMPARE(f.mov->IdentificadoresReservados(), 0);
        QCOMPARE(contador("MOVT1"), c);
        QCOMPARE(contador("MOVT2"), qint64(f.Contagem(QStringLiteral("SELECT MAX(IDSUBMOVTO) FROM MOVT2"))));
        QCOMPARE(f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT1 M WHERE (SELECT COUNT(*) FROM MOVT2 T "
                                           "WHERE T.IDMOVTO = M.IDMOVTO) <> 1")),
                 0);
        for (const QString conta : {"CX", "BB"}) {
            QCOMPARE(f.Saldo(conta), f.SomaDosLancamentos(conta));
            QCOMPARE(TDinheiro::DeVariant(f.Banco()
                                              .Consulta(QStringLiteral("SELECT SUM(VALOR) FROM SOMAMENSAL "
                                                                       "WHERE CONTA = ?"),
                                                        {conta})
                                              .Escalar()),
                     f.SomaDosLancamentos(conta));
        }
        QCOMPARE(f.mov->SaldoAnterior("CX", {2026, 2, 3}), Reais("110,1234"));

        // Another workstation takes an identifier after the reservation: the unused
        // ones stay unused, and the next entry goes on after the counter.
        f.mov->ReservaIdentificadores(3);
        const qint64 d = f.Lanca("BB", {2026, 3, 1}, "5");
        const qint64 outra = ProximoIdentificador(f.Banco(), QStringLiteral("MOVT1"),
                                                  QStringLiteral("IDMOVTO"), TModoDoContador::Empresa);
        f.mov->DevolveIdentificadores();
        QCOMPARE(d, c + 1);
        QCOMPARE(outra, c + 4);
        QCOMPARE(contador("MOVT1"), outra);
        QCOMPARE(f.Lanca("BB", {2026, 3, 2}, "6"), outra + 1);
        QCOMPARE(f.Saldo("BB"), f.SomaDosLancamentos("BB"));
    }

    void extratoComSaldos() {
        TInteracaoRoteirizada porta;
        TEmpresaDoMovimento f;
        f.Lanca("CX", {2026, 2, 27}, "500");
        f.Lanca("CX", {2026, 2, 28}, "-120,50", "02.01");
        // Same day: money out stored first, money in listed first; then type, then id.
        const qint64 saida = f.Lanca("CX", {2026, 3, 1}, "-40", "02.02", "PAGO", "LUZ S.A.");
        const qint64 saida2 = f.Lanca("CX", {2026, 3, 1}, "-10", "02.01");
        const qint64 entrada = f.Lanca("CX", {2026, 3, 1}, "25", "01.01");
        const qint64 entrada2 = f.Lanca("CX", {2026, 3, 1}, "5", "01.01");
        const qint64 depois = f.Lanca("CX", {2026, 3, 9}, "0,25");
        f.Lanca("BB", {2026, 3, 1}, "1000");

        QCOMPARE(f.mov->SaldoAnterior("CX", {2026, 2, 27}), TDinheiro());
        QCOMPARE(f.mov->SaldoAnterior("CX", {2026, 3, 1}), Reais("379,5"));
        QCOMPARE(f.mov->SaldoAnterior("CX", {2026, 12, 31}), Reais("359,75"));

        QVERIFY(f.mov->AbreExtratoComSaldos("CX", {2026, 3, 1}));
        TExtratoDaConta& v = f.mov->TabelaMovDiarioBrowse;
        QAbstractItemModelTester tester(&v, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(v.Linhas(), 5);
        QCOMPARE((QList<qint64>{v.IdMovto(0), v.IdMovto(1), v.IdMovto(2), v.IdMovto(3), v.IdMovto(4)}),
                 (QList<qint64>{entrada, entrada2, saida2, saida, depois}));
        const QStringList saldos{"404,5", "409,5", "399,5", "359,5", "359,75"};
        for (int i = 0; i < saldos.size(); ++i)
            QCOMPARE(v.Saldo(i), Reais(saldos.at(i).toLatin1()));
        QCOMPARE(v.Valor(4, "MSALDO").toDouble(), 359.75);
        // The cursor rests on the last row, whose balance is the stored one.
        QCOMPARE(v.LinhaAtual(), 4);
        QCOMPARE(v.Saldo(4), f.mov->SaldoDaConta("CX"));

        // Computed columns.
        const int s = v.LinhaDoLancamento(saida);
        QCOMPARE(v.Valor(s, "HISTCOMNOME").toString(), QStringLiteral("PAGO LUZ S.A."));
        QCOMPARE(v.Valor(s, "DEBCRED").toString(), QStringLiteral("D"));
        QCOMPARE(v.Valor(s, "VALORCREDITO").toDouble(), 0.0);
        QCOMPARE(v.Valor(s, "VALORDEBITO").toDouble(), -40.0);
        QCOMPARE(v.Valor(s, "VALORDEBSEMSINAL").toDouble(), 40.0);
        QCOMPARE(v.Valor(s, "ANOMES").toString(), QStringLiteral("2026.03"));
        QCOMPARE(v.Valor(s, "MCONCILIADO").toString(), QStringLiteral(" "));
        const int e = v.LinhaDoLancamento(entrada);
        QCOMPARE(v.Valor(e, "DEBCRED").toString(), QStringLiteral("C"));
        QCOMPARE(v.Valor(e, "VALORCREDITO").toDouble(), 25.0);
        QCOMPARE(v.Valor(e, "VALORDEBITO").toDouble(), 0.0);

        // Reconciling with a release date other than the entry's date: the history shows it.
        QVERIFY(f.mov->ConciliaLancamento(saida, {2026, 3, 12}, {2026, 3, 15}));
        QVERIFY(f.mov->AbreExtratoComSaldos("CX", {2026, 3, 1}));
        QCOMPARE(v.Valor(3, "MCONCILIADO").toString(), QStringLiteral("ü"));
        QCOMPARE(v.Valor(3, "HISTCOMNOME").toString(), QStringLiteral("PAGO LUZ S.A. - 12/3 "));
        QCOMPARE(v.Valor(3, "CONCILIACA").toDate(), QDate(2026, 3, 15));
        // Reconciling twice returns the entry to "N".
        QVERIFY(f.mov->ConciliaLancamento(saida, {2026, 3, 12}, {2026, 3, 15}));
        QVERIFY(f.mov->PosicionaLancamento(saida));
        QCOMPARE(f.mov->Lancamento()->Conciliado, QStringLiteral("N"));

        // A plain refresh drops the running balances and keeps the cursor's entry.
        v.DefineLinhaAtual(1);
        QVERIFY(f.mov->AtualizaExtrato());
        QVERIFY(!v.TemSaldos());
        QVERIFY(v.Valor(0, "MSALDO").isNull());
        QCOMPARE(v.IdMovtoAtual(), entrada2);

        // No entries before the start date: the running balance starts at zero.
        QVERIFY(f.mov->AbreExtratoComSaldos("BB", {2026, 1, 1}));
        QCOMPARE(v.Saldo(0), Reais("1000"));
        // An empty account code opens the view empty.
        QVERIFY(f.mov->AbreExtratoComSaldos("", {2026, 1, 1}));
        QCOMPARE(v.Linhas(), 0);
        QCOMPARE(v.LinhaAtual(), -1);
        QCOMPARE(porta.mensagens, QStringList{});
    }

    void recusasNaoGravamNada_data() {
        QTest::addColumn<QString>("conta");
        QTest::addColumn<QString>("historico");
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QString>("erro");
        QTest::addColumn<QStringList>("mensagens");
        QTest::newRow("conta inexistente")
            << "NAOHA"
            << "VENDA" << 0 << "Erro: conta NAOHA não encontrada e não lançada!" << QStringList{};
        QTest::newRow("caractere fora do WIN1252")
            << "CX"
            << "VENDA ✓" << 0 << "Erro: o campo Histórico tem o caractere \"✓\", que não pode ser gravado."
            << QStringList{};
        QTest::newRow("histórico longo")
            << "CX" << QString(251, 'A') << 0 << "Erro: o campo Histórico aceita no máximo 250 caracteres."
            << QStringList{};
        QTest::newRow("sem permissão")
            << "CX"
            << "VENDA" << 4 << "Erro na Validação dos Dados. Pressione ESC para cancelar!"
            << QStringList{"Atencao: USUARIO NAO TEM PERMISSAO PARA ALTERAR "
                           "INFORMACOES!"};
    }

    void recusasNaoGravamNada() {
        QFETCH(QString, conta);
        QFETCH(QString, historico);
        QFETCH(int, nivel);
        QFETCH(QString, erro);
        QFETCH(QStringList, mensagens);
        TInteracaoRoteirizada porta;
        TEmpresaDoMovimento f;
        const qint64 existente = f.Lanca("CX", {2026, 5, 1}, "10");
        SessaoAtual().NivelDoUsuario = nivel;
        try {
            f.Lanca(conta, {2026, 5, 2}, "-7", "02.01", historico);
            QFAIL("gravou");
        } catch (const TErro& e) {
            QCOMPARE(e.Mensagem(), erro);
        }
        QCOMPARE(porta.Retira(), mensagens);
        QCOMPARE(f.Contagem("SELECT COUNT(*) FROM MOVT1"), 1);
        QCOMPARE(f.Contagem("SELECT COUNT(*) FROM MOVT2"), 1);
        QCOMPARE(f.Saldo("CX"), Reais("10"));
        if (nivel >= 4) {
            // Nor can an entry be changed, reconciled or deleted.
            QVERIFY(f.mov->PosicionaLancamento(existente));
            QVERIFY_THROWS_EXCEPTION(TErro, f.mov->AlteraLancamento(*f.mov->Lancamento()));
            QVERIFY_THROWS_EXCEPTION(TErro, f.mov->ConciliaLancamento(existente, {}, {}));
            QVERIFY_THROWS_EXCEPTION(TErro, f.mov->EliminaLancamento(existente));
            QCOMPARE(f.Contagem("SELECT COUNT(*) FROM MOVT1 WHERE CONCILIADO = 'N'"), 1);
            QCOMPARE(f.Saldo("CX"), Reais("10"));
        }
    }

    void modeloDaDivisao() {
        TInteracaoRoteirizada porta;
        TEmpresaDoMovimento f;
        TDivisaoDeTipos& d = f.mov->CDSetDivideTipos;
        QAbstractItemModelTester tester(&d, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The grid adds a row with Insert and edits type and amount.
        QVERIFY(d.insertRows(0, 1));
        QVERIFY(d.setData(d.index(0, TDivisaoDeTipos::TipoLancamento), "02.02"));
        QVERIFY(d.setData(d.index(0, TDivisaoDeTipos::Valor), "1.234,565"));
        QCOMPARE(d.data(d.index(0, TDivisaoDeTipos::DescricaoTipo)).toString(), QStringLiteral("Energia"));
        QVERIFY(!d.setData(d.index(0, TDivisaoDeTipos::Valor), "abc"));
        QVERIFY(d.setData(d.index(0, TDivisaoDeTipos::Valor), -0.005));
        QCOMPARE(d.data(d.index(0, TDivisaoDeTipos::Valor)).toDouble(), 0.005);
        QVERIFY(!d.setData(d.index(0, TDivisaoDeTipos::DescricaoTipo), "x"));
        d.Adiciona("09.99", Reais("1"));
        QCOMPARE(d.Parte(1).DescricaoTipo, QString());
        // Total rounded to cents, half away from zero: 0,005 + 1 = 1,01.
        QCOMPARE(d.Total(), Reais("1,01"));
        QVERIFY(d.removeRows(0, 2));
        QCOMPARE(f.mov->TotalDaDivisao(), TDinheiro());
    }
};

QTEST_GUILESS_MAIN(TstDMMovimento)
#include "tst_dmmovimento.moc"

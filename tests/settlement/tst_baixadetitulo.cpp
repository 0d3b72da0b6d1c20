// The settlement of bills payable and receivable over a real embedded company and its
// real companion databases: the derived values, the history texts, full, interest,
// discount and partial settlements as stored in both databases, every refusal leaving
// both databases as they were, a failure between the two databases undoing both, a bill
// changed after it was read, the counter rules, the open-bills list and the opening of
// a missing or foreign companion database.

#include "TitulosDeTeste.h"

#include "InteracaoRoteirizada.h"

#include "common/Rotinas.h"

#include <QFile>
#include <QtTest>

namespace {

// Everything a settlement may touch, to compare before and after.
struct TFoto {
    QList<QVariantList> titulos;
    QList<QVariantList> movt1;
    QList<QVariantList> movt2;
    QList<QVariantList> saldos;
    bool operator==(const TFoto&) const = default;
};

TFoto Foto(TTitulosDeTeste& t, TLado lado) {
    const TDescricaoDoLado& d = DescricaoDoLado(lado);
    return {t.Consulta(lado, QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(d.tabela, d.chave)).linhas,
            t.Livro().Consulta(QStringLiteral("SELECT * FROM MOVT1 ORDER BY IDMOVTO")).linhas,
            t.Livro().Consulta(QStringLiteral("SELECT * FROM MOVT2 ORDER BY IDSUBMOVTO")).linhas,
            t.Livro().Consulta(QStringLiteral("SELECT CONTA, SALDO FROM CONTAS ORDER BY CONTA")).linhas};
}

} // namespace

class TstBaixaDeTitulo : public QObject {
    Q_OBJECT

    // Opens the side's module and reads bill `id` into `titulo`.
    static void Carrega(TTitulosDeTeste& t, TDMMovimentoContas& contas, TClssTitulo& titulo, qint64 id) {
        QVERIFY(contas.AbreBanco(t.Locador(contas.Lado), t.Credenciais()));
        QVERIFY(contas.PosicionaTitulo(id));
        contas.CarregaTitulo(titulo, t.Livro());
    }

    // The settlement as the form prepares it: account CX, history 50/60 composed.
    static TBaixa Prepara(TTitulosDeTeste& t, TClssTitulo& titulo, const QDate& data, const char* pago,
                          const QString& cheque = {}) {
        TBaixa b = BaixaDeTitulo::BaixaInicial(titulo, data, Reais(pago));
        b.Conta = QStringLiteral("CX");
        b.Cheque = cheque;
        bool achou = false;
        const QString texto = BaixaDeTitulo::TextoDoHistorico(t.f.ambiente.sistema.Banco, b.CodigoHistorico, &achou);
        b.Historico = BaixaDeTitulo::ComposicaoDoHistorico(titulo.Lado, b.CodigoHistorico.toInt(), texto,
                                                           titulo.TipoDoc, titulo.NumeroDoc, cheque,
                                                           b.CobrancaBancaria, data);
        return b;
    }

private slots:
    void totalDevido_data() {
        QTest::addColumn<int>("lado");
        QTest::addColumn<QDate>("vencimento");
        QTest::addColumn<QString>("juros");
        QTest::addColumn<QDate>("referencia");
        QTest::addColumn<bool>("cobra");
        QTest::addColumn<int>("dias");
        QTest::addColumn<QString>("total");
        const int pagar = int(TLado::Pagar), receber = int(TLado::Receber);
        QTest::newRow("pagar 10 dias a 1,50") << pagar << kHoje.addDays(-10) << "1,50" << kHoje << false << 10 << "115";
        QTest::newRow("pagar a vencer") << pagar << kHoje.addDays(3) << "1,50" << kHoje << false << 0 << "100";
        QTest::newRow("receber 45/mês com cobrança")
            << receber << QDate(2024, 5, 8) << "45" << QDate(2024, 5, 18) << true << 10 << "115";
        QTest::newRow("receber sem cobrança")
            << receber << QDate(2024, 5, 8) << "45" << QDate(2024, 5, 18) << false << 10 << "100";
        QTest::newRow("receber sábado pago segunda")
            << receber << QDate(2024, 5, 11) << "45" << QDate(2024, 5, 13) << true << 2 << "100";
        QTest::newRow("receber domingo pago segunda")
            << receber << QDate(2024, 5, 12) << "45" << QDate(2024, 5, 13) << true << 1 << "100";
    }
    void totalDevido() {
        QFETCH(int, lado);
        QFETCH(QDate, vencimento);
        QFETCH(QString, juros);
        QFETCH(QDate, referencia);
        QFETCH(bool, cobra);
        QFETCH(int, dias);
        QFETCH(QString, total);
        bool ok = false;
        const TDevido d = CalculaDevido(TLado(lado), Reais("100"), vencimento, TDinheiro::DeTexto(juros, &ok),
                                        referencia, cobra);
        QCOMPARE(d.dias, dias);
        QCOMPARE(d.total, TDinheiro::DeTexto(total, &ok));
    }

    void historico_data() {
        QTest::addColumn<int>("lado");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("cheque");
        QTest::addColumn<bool>("cobranca");
        QTest::addColumn<QString>("esperado");
        const int pagar = int(TLado::Pagar), receber = int(TLado::Receber);
        QTest::newRow("pagar sem cheque") << pagar << 50 << "" << false << "Ch. NF 123";
        QTest::newRow("pagar com cheque") << pagar << 50 << "4321" << false << "Ch. NF 123 Ch.4321";
        QTest::newRow("pagar histórico 1 com cheque") << pagar << 1 << "4321" << false << "Ch.4321 Pgto.NF 123";
        QTest::newRow("pagar histórico 1 sem cheque") << pagar << 1 << "" << false << "Ch. NF 123";
        QTest::newRow("receber com cobrança e cheque")
            << receber << 60 << "77" << true << "Ch. NF 123 20/05/2024 Ch.77";
        QTest::newRow("receber histórico 1 com cheque") << receber << 1 << "77" << false << "Ch. NF 123 Ch.77";
    }
    void historico() {
        QFETCH(int, lado);
        QFETCH(int, codigo);
        QFETCH(QString, cheque);
        QFETCH(bool, cobranca);
        QFETCH(QString, esperado);
        QCOMPARE(BaixaDeTitulo::ComposicaoDoHistorico(TLado(lado), codigo, QStringLiteral(" Ch. "),
                                                      QStringLiteral("NF    "), QStringLiteral("123 "), cheque,
                                                      cobranca, QDate(2024, 5, 20)),
                 esperado);
    }

    // Full payment, payment with interest and payment with discount of a late bill
    // payable of 100,00 at 1,50 a day, 10 days late (total due 115,00).
    void baixaDoTitulo_data() {
        QTest::addColumn<QString>("pago");
        QTest::addColumn<QString>("juros");
        QTest::addColumn<QString>("desconto");
        QTest::addColumn<bool>("menor");
        QTest::newRow("total devido") << "115" << "15" << "0" << false;
        QTest::newRow("valor do título") << "100" << "0" << "0" << true;
        QTest::newRow("com desconto") << "90" << "0" << "10" << true;
    }
    void baixaDoTitulo() {
        QFETCH(QString, pago);
        QFETCH(QString, juros);
        QFETCH(QString, desconto);
        QFETCH(bool, menor);
        TTitulosDeTeste t;
        t.Titulo(TLado::Pagar, 7, "100", kHoje.addDays(-10), "1,50");
        TDMMovimentoContas contas(TLado::Pagar);
        TClssTitulo titulo(TLado::Pagar);
        Carrega(t, contas, titulo, 7);
        QCOMPARE(titulo.DiasAtraso, 10);
        QCOMPARE(titulo.TotalDevido, Reais("115"));
        QCOMPARE(titulo.JurosPorMes, Reais("45"));
        QCOMPARE(titulo.Parte.RazaoSocial, QStringLiteral("ALFA COMERCIO LTDA"));
        QCOMPARE(titulo.CodigoTipo, QStringLiteral("02.01"));
        const TDinheiro saldoAntes = t.f.Saldo(QStringLiteral("CX"));

        TBaixa b = Prepara(t, titulo, kHoje, pago.toLatin1().constData(), QStringLiteral("889"));
        QCOMPARE(BaixaDeTitulo::PagamentoMenor(titulo, b.ValorPago), menor);
        const TResultadoDaBaixa r = BaixaDeTitulo::Baixa(contas, *t.f.mov, titulo, b);

        const QVariantMap linha = t.Linha(TLado::Pagar, 7);
        QCOMPARE(linha.value("LIQUIDACAO").toDate(), kHoje);
        QCOMPARE(TDinheiro::DeVariant(linha.value("VALORPAGO")), Reais(pago.toLatin1().constData()));
        QCOMPARE(TDinheiro::DeVariant(linha.value("PAGOJUROS")), Reais(juros.toLatin1().constData()));
        QCOMPARE(TDinheiro::DeVariant(linha.value("PAGODESCON")), Reais(desconto.toLatin1().constData()));
        QCOMPARE(TDinheiro::DeVariant(linha.value("VALORDOC")), Reais("100"));
        QCOMPARE(linha.value("PAGOCHEQUE").toString(), QStringLiteral("889"));
        QCOMPARE(linha.value("PAGOIDCONTA").toLongLong(),
                 t.Livro().Consulta("SELECT IDCONTA FROM CONTAS WHERE CONTA = 'CX'").Escalar().toLongLong());
        QCOMPARE(linha.value("TIPODIGITA").toString(), QStringLiteral("2"));
        QCOMPARE(linha.value("DIGITADOR").toString(), QStringLiteral("TESTE"));
        QCOMPARE(linha.value("IDDEPARTAMENTO").toInt(), 1); // the bill had none
        QCOMPARE(linha.value("OBSERVACAO").toString(), QStringLiteral("obs original"));

        const TResultado e = t.Livro().Consulta("SELECT * FROM MOVT1 WHERE IDMOVTO = ?", {r.IdMovto});
        QCOMPARE(e.linhas.size(), 1);
        QCOMPARE(e.Valor(0, "CONTA").toString().trimmed(), QStringLiteral("CX"));
        QCOMPARE(e.Valor(0, "DATA").toDate(), kHoje);
        QCOMPARE(TDinheiro::DeVariant(e.Valor(0, "VALOR")), -Reais(pago.toLatin1().constData()));
        QCOMPARE(e.Valor(0, "HISTORICO").toString(), QStringLiteral("Ch. NF N7 Ch.889"));
        QCOMPARE(e.Valor(0, "NOMINAL").toString(), QStringLiteral("Alfa Comercio Ltda"));
        QCOMPARE(e.Valor(0, "TIPOLANC").toString(), QStringLiteral("02.01"));
        QVERIFY(t.f.LinhasConferem());
        // The balance moved with the entry, at once.
        QCOMPARE(t.f.Saldo(QStringLiteral("CX")), saldoAntes - Reais(pago.toLatin1().constData()));
        QCOMPARE(r.Saldo, t.f.Saldo(QStringLiteral("CX")));
        QCOMPARE(t.f.Saldo(QStringLiteral("CX")), t.f.SomaDosLancamentos(QStringLiteral("CX")));
    }

    void baixaParcial_data() {
        QTest::addColumn<int>("lado");
        QTest::addColumn<QString>("jurosDoRestante"); // stored in the remainder's interest column
        QTest::newRow("pagar") << int(TLado::Pagar) << "2";
        QTest::newRow("receber") << int(TLado::Receber) << "60";
    }
    void baixaParcial() {
        QFETCH(int, lado);
        QFETCH(QString, jurosDoRestante);
        const TLado l = TLado(lado);
        const TDescricaoDoLado& d = DescricaoDoLado(l);
        TTitulosDeTeste t;
        t.Titulo(l, 3, "1000", kHoje.addDays(-5), "0", QStringLiteral("DUP"), 2, QStringLiteral("01.01"));
        TDMMovimentoContas contas(l);
        TClssTitulo titulo(l);
        Carrega(t, contas, titulo, 3);
        TBaixa b = Prepara(t, titulo, kHoje, "400");
        QVERIFY(BaixaDeTitulo::PagamentoMenor(titulo, b.ValorPago));
        TRestanteDaBaixa r = BaixaDeTitulo::RestantePadrao(titulo);
        QCOMPARE(r.ValorALancar, Reais("600"));
        QCOMPARE(r.NovoVencimento, kHoje); // settled after the due date
        QCOMPARE(r.ObservacaoAnterior, CompletaComBrancos(QStringLiteral("Vlr.Orig.1.000,00 Pg.Parcial"), 60));
        QCOMPARE(r.NovaObservacao, QStringLiteral("obs original"));
        r.NovoVencimento = kHoje.addDays(30);
        r.NovaMoraDiaria = Reais("2");
        r.NovaObservacao = QStringLiteral("saldo em 30 dias");
        b.Restante = r;
        const TResultadoDaBaixa res = BaixaDeTitulo::Baixa(contas, *t.f.mov, titulo, b);
        QCOMPARE(res.IdRestante, 4);

        const QVariantMap pago = t.Linha(l, 3);
        QCOMPARE(TDinheiro::DeVariant(pago.value("VALORDOC")), Reais("400"));
        QCOMPARE(TDinheiro::DeVariant(pago.value("VALORPAGO")), Reais("400"));
        QCOMPARE(TDinheiro::DeVariant(pago.value("PAGODESCON")), Reais("600"));
        QCOMPARE(pago.value("LIQUIDACAO").toDate(), kHoje);
        QCOMPARE(pago.value("OBSERVACAO").toString(), r.ObservacaoAnterior);

        const QVariantMap resto = t.Linha(l, 4);
        QCOMPARE(TDinheiro::DeVariant(resto.value("VALORDOC")), Reais("600"));
        QCOMPARE(resto.value("HISTORICO").toString(), QStringLiteral("RESTANTE REF.PGTO.PARCIAL"));
        QCOMPARE(resto.value("VENCIMENTO").toDate(), kHoje.addDays(30));
        QCOMPARE(resto.value("PREVISAO").toDate(), kHoje.addDays(30));
        QVERIFY(resto.value("LIQUIDACAO").isNull());
        QCOMPARE(TDinheiro::DeVariant(resto.value("VALORPAGO")), TDinheiro());
        QCOMPARE(TDinheiro::DeVariant(resto.value("PAGODESCON")), TDinheiro());
        QVERIFY(resto.value("PAGOIDCONTA").isNull());
        QCOMPARE(TDinheiro::DeVariant(resto.value(d.colunaDeJuros)), Reais(jurosDoRestante.toLatin1().constData()));
        QCOMPARE(resto.value("OBSERVACAO").toString(), QStringLiteral("saldo em 30 dias"));
        QCOMPARE(resto.value("TIPODIGITA").toString(), QStringLiteral("1"));
        QCOMPARE(resto.value("LANCAMENTO").toDate(), kHoje);
        QCOMPARE(resto.value(d.chaveDaParte).toInt(), 2);
        QCOMPARE(resto.value("TIPODOC").toString(), QStringLiteral("DUP"));
        QCOMPARE(resto.value("NUMERODOC").toString(), QStringLiteral("N3"));
        QCOMPARE(t.Consulta(l, "SELECT ID FROM GERAID WHERE TABELA = ?", {d.tabela}).Escalar().toInt(), 4);

        const TDinheiro valor = TDinheiro::DeVariant(
            t.Livro().Consulta("SELECT VALOR FROM MOVT1 WHERE IDMOVTO = ?", {res.IdMovto}).Escalar());
        QCOMPARE(valor, l == TLado::Pagar ? -Reais("400") : Reais("400"));
        QCOMPARE(t.f.Saldo(QStringLiteral("CX")), t.f.SomaDosLancamentos(QStringLiteral("CX")));
    }

    // Refused settlements: the message, and nothing written in either database.
    void recusas_data() {
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("valor zero") << "pago" << "0" << "Erro: valor do lançamento não pode ser zero!";
        QTest::newRow("valor negativo") << "pago" << "-10" << "Erro: valor do lançamento não pode ser negativo!";
        QTest::newRow("departamento vazio") << "departamento" << "" << "Departamento Não Pode Ficar Vazio!";
        QTest::newRow("departamento inexistente") << "departamento" << "99" << "Departamento Não Cadastrado!";
        QTest::newRow("divisão que não fecha")
            << "divisao" << "" << "Erro: soma dos tipos não confere com valor do documento!";
        QTest::newRow("conta vazia") << "conta" << "" << "Erro: Campo conta não pode estar vazio";
        QTest::newRow("conta inexistente") << "conta" << "ZZ" << "Erro: conta ZZ não encontrada e não lançada!";
        QTest::newRow("histórico inexistente") << "historico" << "77" << "Histórico Não Cadastrado!";
        QTest::newRow("tipo inexistente") << "tipo" << "09.09" << "Erro: tipo não cadastrado";
        QTest::newRow("grupo de tipos")
            << "tipo" << "02." << "Erro: Tipo inválido. Lançamentos não podem ser efetuados nos grupos de tipos!";
        QTest::newRow("restante zero")
            << "restante" << "0" << "Erro: o valor restante da baixa parcial deve ser maior que zero!";
    }
    void recusas() {
        QFETCH(QString, campo);
        QFETCH(QString, valor);
        QFETCH(QString, mensagem);
        TTitulosDeTeste t;
        t.Titulo(TLado::Pagar, 1, "100", kHoje);
        TDMMovimentoContas contas(TLado::Pagar);
        TClssTitulo titulo(TLado::Pagar);
        Carrega(t, contas, titulo, 1);
        TBaixa b = Prepara(t, titulo, kHoje, "100");
        b.UsaDepartamentos = true;
        bool ok = false;
        if (campo == "pago")
            b.ValorDoLancamento = b.ValorPago = TDinheiro::DeTexto(valor, &ok);
        else if (campo == "departamento")
            b.Departamento = valor;
        else if (campo == "divisao") {
            b.TipoLancamento = QStringLiteral("--.--");
            b.Partes = {{{}, {}, QStringLiteral("02.01"), Reais("60"), {}},
                        {{}, {}, QStringLiteral("02.02"), Reais("30"), {}}};
        } else if (campo == "conta")
            b.Conta = valor;
        else if (campo == "historico")
            b.CodigoHistorico = valor;
        else if (campo == "tipo")
            b.TipoLancamento = valor;
        else if (campo == "restante")
            b.Restante = TRestanteDaBaixa{kHoje, TDinheiro::DeTexto(valor, &ok), {}, {}, {}};
        const TFoto antes = Foto(t, TLado::Pagar);
        const QVariant contador = t.Livro().Consulta("SELECT ID FROM GERAID WHERE TABELA = 'MOVT1'").Escalar();
        try {
            BaixaDeTitulo::Baixa(contas, *t.f.mov, titulo, b);
            QFAIL("a baixa foi aceita");
        } catch (const TErroDaBaixa& e) {
            QCOMPARE(e.Mensagem(), mensagem);
        }
        QVERIFY(Foto(t, TLado::Pagar) == antes);
        // No identifier was taken for a refused settlement.
        QCOMPARE(t.Livro().Consulta("SELECT ID FROM GERAID WHERE TABELA = 'MOVT1'").Escalar(), contador);
    }

    // A split that adds up is stored as one type line per part.
    void baixaDividida() {
        TTitulosDeTeste t;
        t.Titulo(TLado::Pagar, 1, "100", kHoje);
        TDMMovimentoContas contas(TLado::Pagar);
        TClssTitulo titulo(TLado::Pagar);
        Carrega(t, contas, titulo, 1);
        TBaixa b = Prepara(t, titulo, kHoje, "100");
        b.TipoLancamento = QStringLiteral("--.--");
        b.Partes = {{{}, {}, QStringLiteral("02.01"), Reais("70"), {}},
                    {{}, {}, QStringLiteral("02.02"), Reais("30"), {}}};
        const TResultadoDaBaixa r = BaixaDeTitulo::Baixa(contas, *t.f.mov, titulo, b);
        const TResultado linhas =
            t.Livro().Consulta("SELECT TIPOLANC, VALOR FROM MOVT2 WHERE IDMOVTO = ? ORDER BY TIPOLANC", {r.IdMovto});
        QCOMPARE(linhas.linhas.size(), 2);
        QCOMPARE(TDinheiro::DeVariant(linhas.Valor(0, "VALOR")), -Reais("70"));
        QCOMPARE(TDinheiro::DeVariant(linhas.Valor(1, "VALOR")), -Reais("30"));
        QVERIFY(t.f.LinhasConferem());
    }

    // A failure after the bill was written (in the companion database) and before or
    // while the entry is written (in the ledger) leaves both databases as they were.
    void falhaEntreOsBancos_data() {
        QTest::addColumn<bool>("noLivro");
        QTest::newRow("depois do título") << false;
        QTest::newRow("o livro recusa o lançamento") << true;
    }
    void falhaEntreOsBancos() {
        QFETCH(bool, noLivro);
        TTitulosDeTeste t;
        t.Titulo(TLado::Pagar, 1, "100", kHoje.addDays(-2));
        TDMMovimentoContas contas(TLado::Pagar);
        TClssTitulo titulo(TLado::Pagar);
        Carrega(t, contas, titulo, 1);
        TBaixa b = Prepara(t, titulo, kHoje, "60");
        b.Restante = BaixaDeTitulo::RestantePadrao(titulo);
        BaixaDeTitulo::TGanchos ganchos;
        if (noLivro) {
            t.Livro().ExecutaComAutoCommit("CREATE EXCEPTION LIVRO_FECHADO 'livro fechado para lançamentos'");
            t.Livro().ExecutaComAutoCommit("CREATE TRIGGER MOVT1_FECHADO FOR MOVT1 BEFORE INSERT AS BEGIN EXCEPTION "
                              "LIVRO_FECHADO; END");
            // A fresh connection sees the trigger.
            t.Livro().Desconecta();
            t.Livro().Conecta(t.Locador(TLado::Pagar).StringDeConexao().replace("JQX", "KWL"), t.Credenciais());
        } else {
            ganchos.AposGravarTitulo = [&](TTransacao& tr) {
                // The bill is changed in this transaction...
                QCOMPARE(tr.Consulta(contas.Banco, "SELECT VALORDOC FROM PAGAR1 WHERE IDPAGAR1 = 1").Escalar().toDouble(),
                         60.0);
                throw TErro(QStringLiteral("Erro: falha simulada"));
            };
        }
        const TFoto antes = Foto(t, TLado::Pagar);
        try {
            BaixaDeTitulo::Baixa(contas, *t.f.mov, titulo, b, ganchos);
            QFAIL("a baixa foi gravada");
        } catch (const TErro& e) {
            QVERIFY2(e.Mensagem().contains(noLivro ? "livro fechado" : "falha simulada"), qPrintable(e.Mensagem()));
        }
        QVERIFY(Foto(t, TLado::Pagar) == antes);
        QCOMPARE(t.Linha(TLado::Pagar, 1).value("LIQUIDACAO"), QVariant());
        QCOMPARE(t.Consulta(TLado::Pagar, "SELECT COUNT(*) FROM PAGAR1").Escalar().toInt(), 1);
    }

    // The bill was settled or changed after it was read: nothing is written.
    void tituloAlteradoDepoisDeLido_data() {
        QTest::addColumn<QString>("alteracao");
        QTest::newRow("baixado pelo programa de contas")
            << "UPDATE PAGAR1 SET LIQUIDACAO = '2024-05-14', VALORPAGO = 100 WHERE IDPAGAR1 = 1";
        QTest::newRow("valor alterado") << "UPDATE PAGAR1 SET VALORDOC = 120 WHERE IDPAGAR1 = 1";
        QTest::newRow("eliminado") << "DELETE FROM PAGAR1 WHERE IDPAGAR1 = 1";
    }
    void tituloAlteradoDepoisDeLido() {
        QFETCH(QString, alteracao);
        TTitulosDeTeste t;
        t.Titulo(TLado::Pagar, 1, "100", kHoje);
        TDMMovimentoContas contas(TLado::Pagar);
        TClssTitulo titulo(TLado::Pagar);
        Carrega(t, contas, titulo, 1);
        const TBaixa b = Prepara(t, titulo, kHoje, "100");
        t.Executa(TLado::Pagar, alteracao);
        const TFoto antes = Foto(t, TLado::Pagar);
        try {
            BaixaDeTitulo::Baixa(contas, *t.f.mov, titulo, b);
            QFAIL("a baixa foi gravada");
        } catch (const TErroDaBaixa& e) {
            QCOMPARE(e.Mensagem(), BaixaDeTitulo::MensagemTituloAlterado);
        }
        QVERIFY(Foto(t, TLado::Pagar) == antes);
    }

    // "Não Baixar Título": the entry is stored, the bill stays as it was.
    void naoBaixaTitulo() {
        TTitulosDeTeste t;
        t.Titulo(TLado::Receber, 1, "250", kHoje);
        TDMMovimentoContas contas(TLado::Receber);
        TClssTitulo titulo(TLado::Receber);
        Carrega(t, contas, titulo, 1);
        const QVariantMap antes = t.Linha(TLado::Receber, 1);
        TBaixa b = Prepara(t, titulo, kHoje, "250");
        b.NaoBaixaTitulo = true;
        const TResultadoDaBaixa r = BaixaDeTitulo::Baixa(contas, *t.f.mov, titulo, b);
        QCOMPARE(t.Linha(TLado::Receber, 1), antes);
        QCOMPARE(TDinheiro::DeVariant(t.Livro().Consulta("SELECT VALOR FROM MOVT1 WHERE IDMOVTO = ?", {r.IdMovto}).Escalar()),
                 Reais("250"));
    }

    // Counters of the companion database: the next id stored at once; a missing row
    // gives the message and -1 and is never created.
    void contadores() {
        TTitulosDeTeste t;
        TInteracaoRoteirizada porta;
        TDMMovimentoContas contas(TLado::Pagar);
        QVERIFY(contas.AbreBanco(t.Locador(TLado::Pagar), t.Credenciais()));
        QCOMPARE(contas.Incrementa("PAGAR1", "IDPAGAR1"), 1);
        QCOMPARE(contas.Incrementa("PAGAR1", "IDPAGAR1"), 2);
        QCOMPARE(t.Consulta(TLado::Pagar, "SELECT ID FROM GERAID WHERE TABELA = 'PAGAR1'").Escalar().toInt(), 2);
        t.Executa(TLado::Pagar, "DELETE FROM GERAID WHERE TABELA = 'PAGAR1'");
        QCOMPARE(contas.Incrementa("PAGAR1", "IDPAGAR1"), -1);
        QCOMPARE(porta.Retira(), QStringList{"Erro ao gerar ID:-1 Tabela PAGAR1"});
        QCOMPARE(t.Consulta(TLado::Pagar, "SELECT COUNT(*) FROM GERAID WHERE TABELA = 'PAGAR1'").Escalar().toInt(), 0);

        // A partial settlement then cannot take the remainder's id: nothing written.
        t.Titulo(TLado::Pagar, 1, "100", kHoje);
        t.Executa(TLado::Pagar, "DELETE FROM GERAID WHERE TABELA = 'PAGAR1'");
        TClssTitulo titulo(TLado::Pagar);
        Carrega(t, contas, titulo, 1);
        TBaixa b = Prepara(t, titulo, kHoje, "40");
        b.Restante = BaixaDeTitulo::RestantePadrao(titulo);
        const TFoto antes = Foto(t, TLado::Pagar);
        QVERIFY_THROWS_EXCEPTION(TErroDaBaixa, BaixaDeTitulo::Baixa(contas, *t.f.mov, titulo, b));
        QCOMPARE(porta.Retira(), QStringList{"Erro ao gerar ID:-1 Tabela PAGAR1"});
        QVERIFY(Foto(t, TLado::Pagar) == antes);
    }

    // Parties and types that no longer exist.
    void parteETipoNaoEncontrados_data() {
        QTest::addColumn<int>("lado");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("nome");
        QTest::newRow("fornecedor") << int(TLado::Pagar) << "" << "(Fornecedor Não Encontrado)";
        QTest::newRow("cliente") << int(TLado::Receber) << "(00000)" << "(Cliente Não Encontrado)";
    }
    void parteETipoNaoEncontrados() {
        QFETCH(int, lado);
        QFETCH(QString, codigo);
        QFETCH(QString, nome);
        TTitulosDeTeste t;
        t.Titulo(TLado(lado), 1, "100", kHoje, "0", "NF", 99, "09.99");
        TDMMovimentoContas contas{TLado(lado)};
        TClssTitulo titulo{TLado(lado)};
        Carrega(t, contas, titulo, 1);
        QCOMPARE(titulo.Parte.Codigo, codigo);
        QCOMPARE(titulo.Parte.Nome, nome);
        QCOMPARE(titulo.DescricaoTipo, QStringLiteral("(Categoria Não Encontrada)"));
        QCOMPARE(titulo.IdTipo, -1);
    }

    // The open bills of a period: due-date order, settled bills out (a date before
    // 1920 counts as open), the kind filter in any case, customers found by code
    // ignoring case.
    void listaTitulosEmAberto() {
        TTitulosDeTeste t;
        t.Titulo(TLado::Receber, 1, "100", kHoje.addDays(2), "30", "dup");
        t.Titulo(TLado::Receber, 2, "200", kHoje.addDays(-10), "30", "NF", 2);
        t.Titulo(TLado::Receber, 3, "300", kHoje.addDays(-5), "0", "DUP", 1, "01.01", QDate(2024, 5, 1));
        t.Titulo(TLado::Receber, 4, "400", kHoje.addDays(-5), "0", "DUP", 1, "01.01", QDate(1899, 12, 30));
        t.Titulo(TLado::Receber, 5, "500", kHoje.addDays(90), "0", "DUP");
        t.Executa(TLado::Receber, "UPDATE RECEBER1 SET IDCLIENTE = NULL WHERE IDRECEBER1 = 4");
        TDMMovimentoContas contas(TLado::Receber);
        QVERIFY(contas.AbreBanco(t.Locador(TLado::Receber), t.Credenciais()));
        const QList<TTituloEmAberto> todos =
            contas.ListaTitulosEmAberto({}, kHoje.addDays(-30), kHoje.addDays(30));
        QCOMPARE(todos.size(), 3);
        QCOMPARE(todos.at(0).Id, 2);
        QCOMPARE(todos.at(0).CodigoDaParte, QStringLiteral("C0002"));
        QCOMPARE(todos.at(0).NomeDaParte, QStringLiteral("BETA SERVICOS SA"));
        QCOMPARE(todos.at(0).DiasAtraso, 10);
        QCOMPARE(todos.at(0).TotalDevido, Reais("210"));
        QCOMPARE(todos.at(1).Id, 4);
        QCOMPARE(todos.at(2).Id, 1);
        QCOMPARE(todos.at(2).CodigoDaParte, QStringLiteral("c0001"));
        QCOMPARE(todos.at(2).NomeDaParte, QStringLiteral("ALFA COMERCIO LTDA"));
        QCOMPARE(todos.at(2).NomeValor, QStringLiteral("100,00 Alfa"));
        const QList<TTituloEmAberto> dup = contas.ListaTitulosEmAberto("dup", kHoje.addDays(-30), kHoje.addDays(30));
        QCOMPARE(dup.size(), 2);
        QCOMPARE(dup.at(0).Id, 4);
        QCOMPARE(dup.at(1).Id, 1);
    }

    // A missing companion database is created on request; a file of another
    // structure is refused.
    void abreBanco() {
        TTitulosDeTeste t(false);
        TInteracaoRoteirizada porta;
        TDMMovimentoContas contas(TLado::Receber);
        TClssBDDaEmpresa& bd = t.Locador(TLado::Receber);
        porta.respostas.enqueue("N");
        QVERIFY(!contas.AbreBanco(bd, t.Credenciais()));
        QVERIFY(!QFile::exists(bd.Caminho));
        QCOMPARE(porta.perguntas,
                 QStringList{"Atenção: o banco de dados do contas a receber não existe em " + bd.Caminho +
                             ". Deseja criá-lo agora?"});
        porta.respostas.enqueue("S");
        QVERIFY(contas.AbreBanco(bd, t.Credenciais()));
        QVERIFY(bd.Aberto);
        QCOMPARE(EsquemaDosTitulos::FaltaNaEstrutura(contas.Banco, TLado::Receber), QString());
        QCOMPARE(contas.Incrementa("RECEBER1", "IDRECEBER1"), 1);
        QVERIFY(porta.Retira().isEmpty());
        contas.Desconecta();

        // The payables side of a database that is not one.
        TDMMovimentoContas pagar(TLado::Pagar);
        TClssBDDaEmpresa& outro = t.Locador(TLado::Pagar);
        QVERIFY(QFile::copy(bd.Caminho, outro.Caminho));
        QVERIFY(!pagar.AbreBanco(outro, t.Credenciais()));
        QCOMPARE(porta.Retira(), QStringList{"Erro: o banco de dados " + outro.Caminho +
                                             " não tem a estrutura do contas a pagar (falta PAGAR1)."});
        QVERIFY(!pagar.Banco.Conectado());
    }
};

QTEST_GUILESS_MAIN(TstBaixaDeTitulo)
#include "tst_baixadetitulo.moc"

// Balance details over a real embedded company: the details screen shows DETAL in the
// order account, date with the active accounts in its drop-down; the repeat screen
// copies a day's items to another day with amount 0 and new keys (twice when asked
// twice), refuses a day without items, and never moves a balance.

#include "EmpresaDoMovimento.h"
#include "InteracaoRoteirizada.h"

#include "company/CadastrosDaEmpresa.h"
#include "company/screens/DelegadosDosCadastros.h"
#include "db/TabelaEditada.h"
#include "ledger/screens/DetalhesDosSaldos.h"
#include "sessao/SessaoAtual.h"
#include "ui/EditData.h"

#include <QApplication>
#include <QLineEdit>

#include <QDateEdit>
#include <QTableView>
#include <QTest>

namespace {

// Drives the details grid, the repeat screen and the edited table behind them, then checks the
// outcome mostly by reading DETAL back with separate queries. Each test starts from a new
// TDetalhes, whose seed rows give the counts expected later. The screens work on the module in the
// fixture, so tests that do not show the details screen call AbreDetalhesDosSaldos first. Messages
// land in the scripted port, and Retira hands them over for comparison. User level and working
// date belong to the global session, not to the fixture.
const QDate kDia(2024, 5, 15);

// The seed has three rows on kDia (two for CX, one for BB) and one BB row the day before, with
// keys 1 to 4. f must stay ahead of cad, which is built from f's data module.
struct TDetalhes {
    TEmpresaDoMovimento f;
    TCadastrosDaEmpresa cad{*f.ambiente.dm};
    TInteracaoRoteirizada porta;

    TDetalhes() {
        // The session outlives each fixture, so the level is set again here; otherwise a test that
        // changes it could affect the next one.
        SessaoAtual().NivelDoUsuario = 0;
        SessaoAtual().NomeDoUsuario = QStringLiteral("TESTE     ");
        // A real entry gives CX a balance, so the later comparison of balances has something to
        // detect. Its amount equals the two CX details, 100 + 50.
        f.Lanca(QStringLiteral("CX"), kDia, QStringLiteral("150,00"));
        Detalhe(1, QStringLiteral("CX"), kDia, QStringLiteral("CHEQUES EM MAOS"), 100.0, QStringLiteral("N"));
        // A null text is stored as NULL in TOTALIZA, which lets the repeat test cover a row with
        // no flag beside the N and S ones.
        Detalhe(2, QStringLiteral("CX"), kDia, QStringLiteral("DINHEIRO"), 50.0, QString());
        Detalhe(3, QStringLiteral("BB"), kDia, QStringLiteral("DUPLICATAS"), 75.5, QStringLiteral("S"));
        Detalhe(4, QStringLiteral("BB"), kDia.addDays(-1), QStringLiteral("OUTRO DIA"), 1.0,
                QStringLiteral("N"));
        // The rows above were inserted with fixed keys, so the key counter is moved to 4 by hand;
        // new rows must get keys above that and not collide with the seed.
        f.ambiente.dm->Banco.ExecutaComAutoCommit(QStringLiteral("UPDATE GERAID SET ID = 4 WHERE TABELA = 'DETAL'"));
    }

    // Writes straight to the database, so the seed does not depend on the table and screens being
    // tested.
    void Detalhe(int id, const QString& conta, const QDate& data, const QString& descricao, double valor,
                 const QString& totaliza) {
        f.Banco().ExecutaComAutoCommit(
            QStringLiteral("INSERT INTO DETAL (IDDETALHE, CONTA, DATA, DESCRICAO, VALOR, TOTALIZA) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {id, conta, data, descricao, valor, totaliza.isNull() ? QVariant() : totaliza});
    }

    // Callers read the columns by position: 0 key, 1 account, 2 description, 3 amount, 4 TOTALIZA.
    // Changing the SELECT means changing those indexes too.
    QList<QVariantList> Linhas(const QDate& data) {
        return f.Banco()
            .Consulta(QStringLiteral("SELECT IDDETALHE, CONTA, DESCRICAO, VALOR, TOTALIZA FROM DETAL "
                                     "WHERE DATA = ? ORDER BY IDDETALHE"),
                      {data})
            .linhas;
    }

    // The fixed account order lets two snapshots be compared item by item.
    QVariantList Saldos() {
        QVariantList saldos;
        for (const QVariantList& l :
             f.Banco().Consulta(QStringLiteral("SELECT SALDO FROM CONTAS ORDER BY CONTA")).linhas)
            saldos << l.at(0);
        return saldos;
    }
};

} // namespace

class TstDetalhesDosSaldos : public QObject {
    Q_OBJECT
private slots:
    void telaMostraOsDetalhesComAsContasAtivas() {
        TDetalhes d;
        TDetalhesDosSaldos tela({}, d.f.mov.get(), &d.cad);
        // The screen lives on the stack, so Qt must not delete it when it closes. The same holds
        // for the other tests that show it.
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        tela.show();
        QVERIFY(d.porta.Retira().isEmpty());
        TTabelaEditada& t = *d.f.mov->TabelaDetalheDosSaldos;
        QCOMPARE(t.Linhas(), 4);
        // Ordered by account, then date: BB's two days first.
        QCOMPARE(t.Valor(0, "CONTA").toString().trimmed(), QStringLiteral("BB"));
        QCOMPARE(t.Valor(0, "DATA").toDate(), kDia.addDays(-1));
        QCOMPARE(t.Valor(3, "CONTA").toString().trimmed(), QStringLiteral("CX"));
        QVERIFY(tela.mGrade);
        // The screen opens with the cursor on the last of the four rows, not the first.
        QCOMPARE(tela.mGrade->currentIndex().row(), 3);
        auto* contas = qobject_cast<TDelegadoLista*>(tela.mGrade->itemDelegateForColumn(t.Coluna("CONTA")));
        QVERIFY(contas);
        QStringList codigos;
        for (const auto& [legenda, valor] : contas->Itens())
            codigos << valor;
        // Only the codes matter, not the order in which the drop-down offers them.
        codigos.sort();
        QCOMPARE(codigos, (QStringList{"BB", "CX"}));
    }

    // With no detail yet, the date and amount columns are already wide enough for what
    // will be typed in them.
    void colunasCabemOTextoComARelacaoVazia() {
        TDetalhes d;
        // Emptied before the screen is built, so the widths cannot come from existing contents.
        d.f.Banco().ExecutaComAutoCommit(QStringLiteral("DELETE FROM DETAL"));
        TDetalhesDosSaldos tela({}, d.f.mov.get(), &d.cad);
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        tela.show();
        TTabelaEditada& t = *d.f.mov->TabelaDetalheDosSaldos;
        QCOMPARE(t.Linhas(), 0);
        // Measured in the grid's own font, so the check holds whatever font the platform supplies.
        // The samples are a full date and a nine-digit amount with its separators.
        const QFontMetrics medida = tela.mGrade->fontMetrics();
        QVERIFY(tela.mGrade->columnWidth(t.Coluna("DATA")) > medida.horizontalAdvance(QStringLiteral("31/12/2026")));
        QVERIFY(tela.mGrade->columnWidth(t.Coluna("VALOR")) >
                medida.horizontalAdvance(QStringLiteral("999.999.999,99")));
    }

    // Cells typed as the user types them: a date day first (also as bare digits), an
    // amount as typed; a refused cell comes back to be typed again, after its message.
    // A new row starts on the working date.
    void celulasDigitadas_data() {
        // An invalid dataGravada marks a row whose date must be refused; a valid one with a
        // mensagem marks a refused amount. In both cases valorGravado is not read, because the
        // test returns earlier.
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QDate>("dataGravada");
        QTest::addColumn<double>("valorGravado");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("barras") << "10/12/2026"
                                << "1.234,56" << QDate(2026, 12, 10) << 1234.56 << QString();
        QTest::newRow("só dígitos") << "10122026"
                                    << "2.500" << QDate(2026, 12, 10) << 2500.0 << QString();
        // The point is read by what follows it: "2.500" above becomes 2500, while "-12.5" stays a
        // decimal, -12.5.
        QTest::newRow("ponto decimal e sinal") << "01022026"
                                               << "-12.5" << QDate(2026, 2, 1) << -12.5 << QString();
        // Eight digits, but 31 February does not exist. The expected text comes from the
        // delegate's own function, so the wording is kept in one place.
        QTest::newRow("data impossível")
            << "31022026"
            << "1" << QDate() << 0.0 << TDelegadoData::MensagemDataInvalida(QStringLiteral("31022026"));
        // Position 5 is the third decimal: in "0,004" the characters are 0, comma, 0, 0 and 4. The
        // date is valid here, so the test gets as far as the amount.
        QTest::newRow("valor com três decimais")
            << "10122026"
            << "0,004" << QDate(2026, 12, 10) << 0.0 << QStringLiteral("Erro de Posição: 5. Valor:0,004:");
    }
    void celulasDigitadas() {
        QFETCH(QString, data);
        QFETCH(QString, valor);
        QFETCH(QDate, dataGravada);
        QFETCH(double, valorGravado);
        QFETCH(QString, mensagem);
        TDetalhes d;
        // Must be set before the insert, since the new row takes its date from it.
        SessaoAtual().DataDeTrabalho = kDia;
        TDetalhesDosSaldos tela({}, d.f.mov.get(), &d.cad);
        tela.setAttribute(Qt::WA_DeleteOnClose, false);
        tela.show();
        // The editor is found later through the application's focus widget, which needs an active
        // window.
        QApplication::setActiveWindow(&tela);
        // Drops whatever opening the screen produced, so the later comparisons see only messages
        // caused by typing.
        d.porta.Retira();
        TTabelaEditada& t = *d.f.mov->TabelaDetalheDosSaldos;
        const int linha = t.Insere();
        QCOMPARE(t.Valor(linha, "DATA").toDate(), kDia);
        t.DefineValor(linha, "CONTA", QStringLiteral("CX"));
        t.DefineValor(linha, "DESCRICAO", QStringLiteral("CHEQUES"));
        // The row may move when the panel posts it: it is found by its description.
        const auto nossa = [&t] { return t.Localiza("DESCRICAO", QStringLiteral("CHEQUES")); };
        // Types like a user: opens the cell's editor, replaces all its text and confirms with
        // Return. The index is worked out on each call, because posting may have moved the row
        // since the last one.
        const auto digita = [&](const QString& coluna, const QString& texto) {
            const QModelIndex celula = t.index(nossa(), t.Coluna(coluna));
            tela.mGrade->setFocus();
            tela.mGrade->setCurrentIndex(celula);
            tela.mGrade->edit(celula);
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, texto);
            QTest::keyClick(editor, Qt::Key_Return);
        };
        digita(QStringLiteral("DATA"), data);
        if (!dataGravada.isValid()) {
            // Polled rather than checked at once, as the message may only arrive after events are
            // processed.
            QTRY_VERIFY(!d.porta.mensagens.isEmpty());
            QCOMPARE(d.porta.Retira(), QStringList{mensagem});
            QCOMPARE(t.Valor(nossa(), "DATA").toDate(), kDia); // nothing written
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor);
            // The editor is open again with the refused text wholly selected, so typing replaces
            // it.
            QCOMPARE(editor->selectedText(), data);
            return;
        }
        QTRY_COMPARE(t.Valor(nossa(), "DATA").toDate(), dataGravada);
        digita(QStringLiteral("VALOR"), valor);
        if (!mensagem.isEmpty()) {
            QTRY_VERIFY(!d.porta.mensagens.isEmpty());
            QCOMPARE(d.porta.Retira(), QStringList{mensagem});
            auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            QVERIFY(editor);
            QCOMPARE(editor->selectedText(), valor);
            // A refused amount leaves the field null, which is not the same as an amount of 0.
            QVERIFY(t.Valor(nossa(), "VALOR").isNull());
            return;
        }
        QTRY_COMPARE(t.Valor(nossa(), "VALOR").toDouble(), valorGravado);
        QVERIFY(t.Grava(nossa()));
        QCOMPARE(d.porta.Retira(), QStringList{});
        // Read back with a separate query, so the check rests on what was stored and not on what
        // the table holds in memory.
        const TResultado r =
            d.f.Banco().Consulta(QStringLiteral("SELECT DATA, VALOR FROM DETAL WHERE DESCRICAO = 'CHEQUES'"));
        QCOMPARE(r.linhas.size(), 1);
        QCOMPARE(r.Valor(0, "DATA").toDate(), dataGravada);
        QCOMPARE(r.Valor(0, "VALOR").toDouble(), valorGravado);
        SessaoAtual().DataDeTrabalho = QDate::currentDate();
    }

    // A row the database refuses (here a value it cannot convert): the database's text
    // comes inside a sentence that says what was being done.
    void erroDoBancoExplicado() {
        TDetalhes d;
        TTabelaEditada& t = *d.f.mov->TabelaDetalheDosSaldos;
        QVERIFY(d.f.mov->AbreDetalhesDosSaldos());
        const int linha = t.Insere();
        t.DefineValor(linha, "CONTA", QStringLiteral("CX"));
        // The table takes the text without complaint; the refusal comes from the database, when
        // Grava tries to store it.
        t.DefineValor(linha, "VALOR", QStringLiteral("abc"));
        QVERIFY(!t.Grava(linha));
        const QStringList mensagens = d.porta.Retira();
        QCOMPARE(mensagens.size(), 1);
        // Only the start is compared, because what follows is the database's own text.
        QVERIFY2(mensagens.first().startsWith(
                     QStringLiteral("Erro ao gravar o detalhe do saldo. O banco de dados respondeu: ")),
                 qPrintable(mensagens.first()));
        QCOMPARE(d.Linhas(kDia).size(), 3);
    }

    void repeteCopiaOsItensComValorZero() {
        TDetalhes d;
        QVERIFY(d.f.mov->AbreDetalhesDosSaldos());
        // Taken before the repeat, to be compared after it.
        const QVariantList saldos = d.Saldos();
        TRepetirDetalhesDosSaldos tela(*d.f.mov);
        tela.mDataJaLancada->setDate(kDia);
        tela.mDataALancar->setDate(kDia.addDays(1));
        QVERIFY(tela.Executa());
        QCOMPARE(d.porta.Retira(), QStringList{TRepetirDetalhesDosSaldos::MensagemProcessado});

        const QList<QVariantList> novos = d.Linhas(kDia.addDays(1));
        QCOMPARE(novos.size(), 3);
        QSet<int> chaves;
        QStringList itens;
        for (const QVariantList& l : novos) {
            // The seed used keys up to 4, so a higher one shows a newly generated key; the set
            // then shows that the three differ from each other.
            QVERIFY(l.at(0).toInt() > 4);
            chaves.insert(l.at(0).toInt());
            QCOMPARE(l.at(3).toDouble(), 0.0);
            itens << l.at(1).toString().trimmed() + "|" + l.at(2).toString().trimmed() + "|" +
                         l.at(4).toString();
        }
        QCOMPARE(chaves.size(), 3);
        itens.sort();
        // The flag is copied as it was: the null TOTALIZA of DINHEIRO leaves nothing after the
        // last bar. The rows were sorted first, so the copying order does not matter.
        QCOMPARE(itens, (QStringList{"BB|DUPLICATAS|S", "CX|CHEQUES EM MAOS|N", "CX|DINHEIRO|"}));
        // The source day is untouched, and so are the balances.
        QCOMPARE(d.Linhas(kDia).size(), 3);
        QCOMPARE(d.Saldos(), saldos);

        // Asked again, the items are added again: nothing looks at the target day.
        QVERIFY(tela.Executa());
        // Three copies from the first run and three from the second.
        QCOMPARE(d.Linhas(kDia.addDays(1)).size(), 6);
    }

    void repeteParaOMesmoDiaEDiaAnterior() {
        TDetalhes d;
        QVERIFY(d.f.mov->AbreDetalhesDosSaldos());
        TRepetirDetalhesDosSaldos tela(*d.f.mov);
        tela.mDataJaLancada->setDate(kDia);
        // Source and target are the same day, so the copies land among the rows being copied.
        // Three rows must become exactly six, with no copy copied again in the same run.
        tela.mDataALancar->setDate(kDia);
        QVERIFY(tela.Executa());
        QCOMPARE(d.Linhas(kDia).size(), 6);
        // The source day now holds six rows, so copying to an earlier day brings six, not three.
        tela.mDataALancar->setDate(kDia.addDays(-10));
        QVERIFY(tela.Executa());
        QCOMPARE(d.Linhas(kDia.addDays(-10)).size(), 6);
    }

    void diaSemDetalhesNaoGravaNada() {
        TDetalhes d;
        QVERIFY(d.f.mov->AbreDetalhesDosSaldos());
        TRepetirDetalhesDosSaldos tela(*d.f.mov);
        // No seed row has this date.
        tela.mDataJaLancada->setDate(QDate(2024, 1, 2));
        tela.mDataALancar->setDate(QDate(2024, 1, 3));
        QVERIFY(!tela.Executa());
        QCOMPARE(d.porta.Retira(),
                 QStringList{QStringLiteral("Erro: Não há dados em 02/01/2024 a repetir!")});
        // Counted over the whole table, so a row written to any day would show: the four seed rows
        // must be all there is.
        QCOMPARE(
            d.f.Banco().Consulta(QStringLiteral("SELECT COUNT(*) FROM DETAL")).linhas.at(0).at(0).toInt(), 4);
    }

    void usuarioNivel4NaoGrava() {
        TDetalhes d;
        QVERIFY(d.f.mov->AbreDetalhesDosSaldos());
        // Raised only after the table is open, so the refusal checked below is that of the repeat
        // itself and not of opening the details.
        SessaoAtual().NivelDoUsuario = 4;
        TRepetirDetalhesDosSaldos tela(*d.f.mov);
        tela.mDataJaLancada->setDate(kDia);
        tela.mDataALancar->setDate(kDia.addDays(1));
        QVERIFY(!tela.Executa());
        SessaoAtual().NivelDoUsuario = 0;
        QVERIFY(d.Linhas(kDia.addDays(1)).isEmpty());
    }
};

// These tests create widgets, so they need the full QApplication that this macro sets up.
QTEST_MAIN(TstDetalhesDosSaldos)
#include "tst_detalhesdossaldos.moc"

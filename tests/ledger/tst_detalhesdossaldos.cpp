// Balance details over a real embedded company: the details screen shows DETAL in the
// order account, date with the active accounts in its drop-down; the repeat screen
// copies a day's items to another day with amount 0 and new keys (twice when asked
// twice), refuses a day without items, and never moves a balance.

#include "EmpresaDoMovimento.h"
#include "InteracaoRoteirizada.h"

#include "app/SessaoAtual.h"
#include "company/CadastrosDaEmpresa.h"
#include "company/screens/DelegadosDosCadastros.h"
#include "db/TabelaEditada.h"
#include "ledger/screens/DetalhesDosSaldos.h"

#include <QDateEdit>
#include <QTableView>
#include <QTest>

namespace {

const QDate kDia(2024, 5, 15);

struct TDetalhes {
    TEmpresaDoMovimento f;
    TCadastrosDaEmpresa cad{*f.ambiente.dm};
    TInteracaoRoteirizada porta;

    TDetalhes() {
        SessaoAtual().NivelDoUsuario = 0;
        SessaoAtual().NomeDoUsuario = QStringLiteral("TESTE     ");
        f.Lanca(QStringLiteral("CX"), kDia, QStringLiteral("150,00"));
        Detalhe(1, QStringLiteral("CX"), kDia, QStringLiteral("CHEQUES EM MAOS"), 100.0, QStringLiteral("N"));
        Detalhe(2, QStringLiteral("CX"), kDia, QStringLiteral("DINHEIRO"), 50.0, QString());
        Detalhe(3, QStringLiteral("BB"), kDia, QStringLiteral("DUPLICATAS"), 75.5, QStringLiteral("S"));
        Detalhe(4, QStringLiteral("BB"), kDia.addDays(-1), QStringLiteral("OUTRO DIA"), 1.0,
                QStringLiteral("N"));
        f.ambiente.dm->Banco.Executa(QStringLiteral("UPDATE GERAID SET ID = 4 WHERE TABELA = 'DETAL'"));
    }

    void Detalhe(int id, const QString& conta, const QDate& data, const QString& descricao, double valor,
                 const QString& totaliza) {
        f.Banco().Executa(
            QStringLiteral("INSERT INTO DETAL (IDDETALHE, CONTA, DATA, DESCRICAO, VALOR, TOTALIZA) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {id, conta, data, descricao, valor, totaliza.isNull() ? QVariant() : totaliza});
    }

    QList<QVariantList> Linhas(const QDate& data) {
        return f.Banco()
            .Consulta(QStringLiteral("SELECT IDDETALHE, CONTA, DESCRICAO, VALOR, TOTALIZA FROM DETAL "
                                     "WHERE DATA = ? ORDER BY IDDETALHE"),
                      {data})
            .linhas;
    }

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
        QCOMPARE(tela.mGrade->currentIndex().row(), 3);
        auto* contas = qobject_cast<TDelegadoLista*>(tela.mGrade->itemDelegateForColumn(t.Coluna("CONTA")));
        QVERIFY(contas);
        QStringList codigos;
        for (const auto& [legenda, valor] : contas->Itens())
            codigos << valor;
        codigos.sort();
        QCOMPARE(codigos, (QStringList{"BB", "CX"}));
    }

    void repeteCopiaOsItensComValorZero() {
        TDetalhes d;
        QVERIFY(d.f.mov->AbreDetalhesDosSaldos());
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
            QVERIFY(l.at(0).toInt() > 4);
            chaves.insert(l.at(0).toInt());
            QCOMPARE(l.at(3).toDouble(), 0.0);
            itens << l.at(1).toString().trimmed() + "|" + l.at(2).toString().trimmed() + "|" +
                         l.at(4).toString();
        }
        QCOMPARE(chaves.size(), 3);
        itens.sort();
        QCOMPARE(itens, (QStringList{"BB|DUPLICATAS|S", "CX|CHEQUES EM MAOS|N", "CX|DINHEIRO|"}));
        // The source day is untouched, and so are the balances.
        QCOMPARE(d.Linhas(kDia).size(), 3);
        QCOMPARE(d.Saldos(), saldos);

        // Asked again, the items are added again: nothing looks at the target day.
        QVERIFY(tela.Executa());
        QCOMPARE(d.Linhas(kDia.addDays(1)).size(), 6);
    }

    void repeteParaOMesmoDiaEDiaAnterior() {
        TDetalhes d;
        QVERIFY(d.f.mov->AbreDetalhesDosSaldos());
        TRepetirDetalhesDosSaldos tela(*d.f.mov);
        tela.mDataJaLancada->setDate(kDia);
        tela.mDataALancar->setDate(kDia);
        QVERIFY(tela.Executa());
        QCOMPARE(d.Linhas(kDia).size(), 6);
        tela.mDataALancar->setDate(kDia.addDays(-10));
        QVERIFY(tela.Executa());
        QCOMPARE(d.Linhas(kDia.addDays(-10)).size(), 6);
    }

    void diaSemDetalhesNaoGravaNada() {
        TDetalhes d;
        QVERIFY(d.f.mov->AbreDetalhesDosSaldos());
        TRepetirDetalhesDosSaldos tela(*d.f.mov);
        tela.mDataJaLancada->setDate(QDate(2024, 1, 2));
        tela.mDataALancar->setDate(QDate(2024, 1, 3));
        QVERIFY(!tela.Executa());
        QCOMPARE(d.porta.Retira(),
                 QStringList{QStringLiteral("Erro: Não há dados em 02/01/2024 a repetir!")});
        QCOMPARE(
            d.f.Banco().Consulta(QStringLiteral("SELECT COUNT(*) FROM DETAL")).linhas.at(0).at(0).toInt(), 4);
    }

    void usuarioNivel4NaoGrava() {
        TDetalhes d;
        QVERIFY(d.f.mov->AbreDetalhesDosSaldos());
        SessaoAtual().NivelDoUsuario = 4;
        TRepetirDetalhesDosSaldos tela(*d.f.mov);
        tela.mDataJaLancada->setDate(kDia);
        tela.mDataALancar->setDate(kDia.addDays(1));
        QVERIFY(!tela.Executa());
        SessaoAtual().NivelDoUsuario = 0;
        QVERIFY(d.Linhas(kDia.addDays(1)).isEmpty());
    }
};

QTEST_MAIN(TstDetalhesDosSaldos)
#include "tst_detalhesdossaldos.moc"

// Backup and restore of a company database: a backup restored into a fresh
// installation holds the same rows as the original; files that are not a backup of
// this company are refused before anything is replaced; a destination that cannot be
// written is refused before any backup; a database open on another connection is not
// replaced.

#include "EmpresaDeTeste.h"
#include "InteracaoRoteirizada.h"

#include "company/CopiaDaEmpresa.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// A data directory with company `codigo` chosen (its three locators filled) and then
// its connection closed, as before a restore.
struct TInstalacao {
    // Each fixture has an environment of its own, so two of them in one test, such as original and
    // nova, work on separate files even for the same company code.
    EmpresaDeTeste::TAmbiente ambiente;
    TClssCadEmpresa empresa;

    explicit TInstalacao(const QString& codigo = QStringLiteral("001")) {
        // EscolheEmpresa leaves the connection open, and Preenche, Linhas and Copia work through
        // it; Restaura is the method that closes it. A failure throws because QVERIFY would only
        // return from the constructor and let the test go on without a company.
        empresa = ambiente.Empresa(codigo);
        if (!ambiente.dm->EscolheEmpresa(empresa))
            throw TErro(QStringLiteral("empresa não abriu"));
    }
    TBancoDeDados& Banco() { return ambiente.dm->Banco; }
    const TCredenciais& Credenciais() const { return ambiente.sistema.Credenciais; }
    // Names resolve against the root of the data directory, one level above the folder of the
    // databases, so backups put here do not show up in the listings of that folder.
    QString Pasta(const QString& nome) const { return QDir(ambiente.dir.path()).filePath(nome); }

    // Two accounts, entries with their type lines and a remark.
    void Preenche() {
        Banco().ExecutaComAutoCommit(QStringLiteral("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, SALDO) VALUES (901, 'CX', "
                                       "'Caixa', 70.25)"));
        Banco().ExecutaComAutoCommit(QStringLiteral("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO) VALUES (902, 'BB', 'Banco')"));
        // A positive, a negative and a very small value: a copy that rounded to two decimals would
        // turn 0.0001 into 0 and be noticed.
        const QVariantList valores{100.5, -30.25, 0.0001};
        for (int i = 0; i < valores.size(); ++i) {
            Banco().ExecutaComAutoCommit(QStringLiteral("INSERT INTO MOVT1 (IDMOVTO, CONTA, DATA, HISTORICO, VALOR, TIPOLANC, "
                                           "OBSERVACAO) VALUES (?, 'CX', ?, ?, ?, '01.01', ?)"),
                            {9000 + i, QDate(2026, 1, 1 + i), QStringLiteral("Lançamento ação %1").arg(i),
                             valores.at(i), QStringLiteral("linha 1\nlinha 2")});
            Banco().ExecutaComAutoCommit(
                QStringLiteral("INSERT INTO MOVT2 (IDSUBMOVTO, IDMOVTO, VALOR, TIPOLANC) VALUES (?, ?, ?, '01.01')"),
                {8000 + i, 9000 + i, valores.at(i)});
        }
    }

    // Every row of the tables that matter, one text per row.
    QStringList Linhas() {
        QStringList r;
        // GERAID is in the list, so a restore has to bring back the identifier counters as well as
        // the business rows.
        for (const char* tabela : {"CADEMP", "CONTAS", "MOVT1", "MOVT2", "TIPOS", "DEPARTAMENTOS", "GERAID"}) {
            const TResultado t =
                Banco().Consulta(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QString::fromLatin1(tabela)));
            for (const QVariantList& linha : t.linhas) {
                QStringList campos;
                // An invalid variant gets a visible mark; otherwise a missing value and an empty
                // text would give the same line and a difference between them would go unseen.
                for (const QVariant& v : linha)
                    campos << (v.isValid() ? v.toString() : QStringLiteral("<null>"));
                r << QString::fromLatin1(tabela) + QLatin1Char(':') + campos.join(QLatin1Char('|'));
            }
        }
        return r;
    }
    // The moment is fixed so that the file name can be predicted: company 001 gives
    // KWL001_2026-12-15_13-22-05.fbk. Calling this twice on one fixture therefore asks for the
    // same name twice.
    QStringList Copia() {
        return CopiaDaEmpresa::Copia(empresa, Credenciais(), Pasta(QStringLiteral("Copias")),
                                     QDateTime(QDate(2026, 12, 15), QTime(13, 22, 5)));
    }
    void Restaura(const QString& arquivo) {
        // The fixture's own connection must go first, or it would still be attached to the file
        // about to be replaced. Afterwards, even when Restaura throws, Reabre is needed before
        // Linhas can be used.
        ambiente.dm->DesconectaBD();
        CopiaDaEmpresa::Restaura(empresa, Credenciais(), arquivo);
    }
    void Reabre() {
        if (!ambiente.dm->ConectaBD(empresa.BDLivro))
            throw TErro(QStringLiteral("não reconectou"));
    }
};

} // namespace

class TstCopiaDaEmpresa : public QObject {
    Q_OBJECT

private slots:
    void restauradaNumaInstalacaoNovaTemAsMesmasLinhas() {
        TInteracaoRoteirizada porta;
        TInstalacao original;
        original.Preenche();
        const QStringList linhas = original.Linhas();
        const QStringList feitos = original.Copia();
        // One file only, because choosing a new company creates the ledger database and neither
        // the payables nor the receivables one.
        QCOMPARE(feitos, QStringList{original.Pasta("Copias/KWL001_2026-12-15_13-22-05.fbk")});

        TInstalacao nova;
        // The two installations must differ beforehand; if they did not, the final comparison
        // would pass even when the restore did nothing.
        QVERIFY(nova.Linhas() != linhas);
        // The name is kept because a restore also checks the company code in it, as the refusal
        // cases below show.
        const QString copia = nova.Pasta(QFileInfo(feitos.first()).fileName());
        QVERIFY(QFile::copy(feitos.first(), copia));
        nova.Restaura(copia);
        nova.Reabre();
        QCOMPARE(nova.Linhas(), linhas);
        // Nothing left beside the database.
        QCOMPARE(QDir(QFileInfo(nova.empresa.BDLivro.Caminho).path()).entryList(QDir::Files),
                 (QStringList{"KWL001.FDB", "KWLxxx.FDB"}));
        QVERIFY(porta.mensagens.isEmpty());
    }

    // Payables and receivables databases present are backed up too, each in its own file.
    void copiaOsBancosPresentes() {
        TInteracaoRoteirizada porta;
        TInstalacao i;
        // A copy of the ledger file serves as the payables database. The receivables file stays
        // absent, so two backups are expected, ledger first.
        QVERIFY(QFile::copy(i.empresa.BDLivro.Caminho, i.empresa.BDPagar.Caminho));
        const QStringList feitos = i.Copia();
        QCOMPARE(feitos, (QStringList{i.Pasta("Copias/KWL001_2026-12-15_13-22-05.fbk"),
                                      i.Pasta("Copias/JQX001_2026-12-15_13-22-05.fbk")}));
        // A second backup at the same moment never overwrites the first.
        QVERIFY_THROWS_EXCEPTION(TErro, i.Copia());
    }

    void destinoQueNaoPodeSerGravado() {
        TInteracaoRoteirizada porta;
        TInstalacao i;
        // A plain file takes the place of the parent folder, so the destination cannot be created
        // whatever rights the user running the test has.
        QFile arquivo(i.Pasta("um-arquivo"));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.close();
        const QString destino = i.Pasta("um-arquivo/Copias");
        try {
            CopiaDaEmpresa::Copia(i.empresa, i.Credenciais(), destino);
            QFAIL("a cópia não foi recusada");
        } catch (const TErro& e) {
            QCOMPARE(e.Mensagem(), QStringLiteral("Erro: a pasta %1 não pode ser criada para a cópia de segurança.")
                                       .arg(QDir::toNativeSeparators(destino)));
        }
    }

    // Each refusal leaves the database that was there, with its rows.
    void recusadaAntesDeSubstituir_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("conteudo"); // "lixo", "copia" (of this company), "outra" (company 002)
        QTest::addColumn<QString>("mensagem"); // the start of the refusal
        QTest::newRow("nao e uma copia") << "KWL001_2026-01-01_00-00-00.fbk" << "lixo"
                                         << "Erro: o arquivo %1 não pôde ser lido como cópia de segurança: ";
        // Content and name are checked separately: here the backup really is of company 001 and
        // only its name is wrong, while in the renamed case below the name fits and the content is
        // of company 002.
        QTest::newRow("nome de outra empresa") << "KWL002_2026-01-01_00-00-00.fbk" << "copia"
                                               << "Erro: o arquivo %1 não é uma cópia de segurança da empresa 001.";
        QTest::newRow("nome sem empresa") << "qualquer.fbk" << "copia"
                                          << "Erro: o arquivo %1 não é uma cópia de segurança da empresa 001.";
        QTest::newRow("copia de outra empresa renomeada") << "KWL001_2026-01-01_00-00-00.fbk" << "outra"
                                                          << "Erro: a cópia %1 é da empresa 002, não da empresa 001.";
        // "nada" matches none of the branches in the test body, so the file is never created.
        QTest::newRow("arquivo inexistente") << "KWL001_2026-01-01_00-00-00.fbk" << "nada"
                                             << "Erro: o arquivo %1 não foi encontrado.";
    }
    void recusadaAntesDeSubstituir() {
        QFETCH(QString, nome);
        QFETCH(QString, conteudo);
        QFETCH(QString, mensagem);
        TInteracaoRoteirizada porta;
        TInstalacao i;
        const QString arquivo = i.Pasta(nome);
        if (conteudo == QLatin1String("lixo")) {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("isto não é uma cópia de segurança\n");
        } else if (conteudo == QLatin1String("copia")) {
            QVERIFY(QFile::copy(i.Copia().first(), arquivo));
        } else if (conteudo == QLatin1String("outra")) {
            TInstalacao outra(QStringLiteral("002"));
            QVERIFY(QFile::copy(outra.Copia().first(), arquivo));
        }
        // The rows are added after the backup was taken, so a restore that wrongly went through
        // would lose them and the comparison below would fail.
        i.Preenche();
        const QStringList linhas = i.Linhas();
        QString erro;
        try {
            i.Restaura(arquivo);
        } catch (const TErro& e) {
            erro = e.Mensagem();
        }
        // If nothing was thrown, erro is still empty and this fails too. Only the start is
        // compared, since the unreadable-file message continues with a reason that is not fixed
        // here.
        QVERIFY2(erro.startsWith(mensagem.arg(QDir::toNativeSeparators(arquivo))), qPrintable(erro));
        i.Reabre();
        QCOMPARE(i.Linhas(), linhas);
        QCOMPARE(QDir(QFileInfo(i.empresa.BDLivro.Caminho).path()).entryList(QDir::Files),
                 (QStringList{"KWL001.FDB", "KWLxxx.FDB"}));
    }

    void abertaEmOutraConexaoNaoESubstituida() {
        TInteracaoRoteirizada porta;
        TInstalacao i;
        const QString copia = i.Copia().first();
        i.Preenche();
        const QStringList linhas = i.Linhas();
        TBancoDeDados outraEstacao;
        // A second connection in the same process plays the other workstation. Restaura closes the
        // fixture's own connection first, so the refusal counts exactly 1.
        outraEstacao.Conecta(i.empresa.BDLivro.StringDeConexao(), i.Credenciais());
        QString erro;
        try {
            i.Restaura(copia);
        } catch (const TErro& e) {
            erro = e.Mensagem();
        }
        QCOMPARE(erro, QStringLiteral("Erro: a empresa 001 está aberta em outra estação (1 conexão(ões)). "
                                      "Feche-a nas outras estações antes de restaurar."));
        outraEstacao.Desconecta();
        i.Reabre();
        QCOMPARE(i.Linhas(), linhas);
    }
};

QTEST_GUILESS_MAIN(TstCopiaDaEmpresa)
#include "tst_copiadaempresa.moc"

// The period release screen driven as a user does, on a real embedded company: its
// texts and starting values, the question answered "N", a wrong password, the backup
// offered first (written, or a folder that cannot be written stopping everything), the
// department drop-down, and the rows left in the database after "&Ok".

#include "EmpresaDoMovimento.h"
#include "InteracaoRoteirizada.h"

#include "company/CadastrosDaEmpresa.h"
#include "ledger/LiberacaoDoMovimento.h"
#include "ledger/screens/LiberacaoMovto.h"
#include "sessao/SessaoAtual.h"
#include "system/CalculaSenha.h"
#include "ui/ComboDeBusca.h"
#include "ui/EditData.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

// The screen's own constants are what the tests compare with, so rewording a question there does
// not break them.
const QString kPergunta = TLiberacaoMovto::PerguntaConfirma;
const QString kPerguntaCopia = TLiberacaoMovto::PerguntaCopia;

// Company 001 with departments ADM and VEN; CX: 31/12/2025 +10 ADM, in 2026 +100 VEN,
// -30 ADM, +5 VEN; BB: 2027 +20 ADM.
struct TTela {
    // The order of these members matters: cad is built from f, and tela, built from f and cad, is
    // declared after them and so is destroyed before them.
    TEmpresaDoMovimento f;
    TCadastrosDaEmpresa cad{*f.ambiente.dm};
    TInteracaoRoteirizada porta;
    std::unique_ptr<TLiberacaoMovto> tela;
    // Identifiers in the order stored, which the tests use as indexes: 0 is the 2025 entry, 1 to 3
    // are CX's entries of 2026 (100, -30, 5) and 4 is BB's of 2027.
    QList<qint64> ids;

    explicit TTela(bool usaDepartamentos = true) {
        // The session is global, so it is set again for each test. Name and password are padded
        // with spaces to ten characters before CalculaSenha; the tests then type plain "segredo",
        // which must match this padded form.
        SessaoAtual().NivelDoUsuario = 0;
        SessaoAtual().NomeDoUsuario = QStringLiteral("MARIA     ");
        SessaoAtual().SenhaDoUsuario = CalculaSenha(SessaoAtual().NomeDoUsuario, QStringLiteral("SEGREDO   "));
        // Set before the screen is built further down, since this choice decides whether the
        // department field is shown.
        f.empresa.UsaDepartamentos = usaDepartamentos;
        int id = 700;
        for (const char* depto : {"ADM", "VEN"})
            f.Banco().ExecutaComAutoCommit(
                QStringLiteral("INSERT INTO DEPARTAMENTOS (IDDEPARTAMENTO, CODIGO, NOME) VALUES (?, ?, ?)"),
                {++id, QString::fromLatin1(depto), QStringLiteral("Depto %1").arg(QString::fromLatin1(depto))});
        struct L {
            const char* conta;
            QDate data;
            const char* valor;
            const char* depto;
        };
        // The entries of 01/01 and 31/12/2026 lie on the very ends of the period the tests
        // release, so they prove that both ends are included; 31/12/2025 lies just one day outside
        // it.
        for (const L& l : {L{"CX", {2025, 12, 31}, "10", "ADM"}, L{"CX", {2026, 1, 1}, "100", "VEN"},
                           L{"CX", {2026, 6, 15}, "-30", "ADM"}, L{"CX", {2026, 12, 31}, "5", "VEN"},
                           L{"BB", {2027, 2, 2}, "20", "ADM"}}) {
            const qint64 i = f.Lanca(QString::fromLatin1(l.conta), l.data, QString::fromLatin1(l.valor));
            // The department is written afterwards on the entry and on its type lines alike, so
            // that both tables agree on it.
            for (const char* tabela : {"MOVT1", "MOVT2"})
                f.Banco().ExecutaComAutoCommit(QStringLiteral("UPDATE %1 SET DEPARTAMEN = ? WHERE IDMOVTO = ?")
                                      .arg(QString::fromLatin1(tabela)),
                                  {QString::fromLatin1(l.depto), i});
            ids << i;
        }
        tela = std::make_unique<TLiberacaoMovto>(*f.mov, cad, f.empresa);
        // The unique_ptr owns the screen, and the tests still question it after it has closed;
        // deleting on close would leave a dangling pointer and a second delete.
        tela->setAttribute(Qt::WA_DeleteOnClose, false);
        // The folder is only named here, not created; it lies in the test's own directory.
        tela->DestinoDaCopia = QDir(f.ambiente.dir.path()).filePath(QStringLiteral("Copias"));
        tela->show();
        // A widget has the focus only in the active window, and the tests check hasFocus().
        QApplication::setActiveWindow(tela.get());
        // Takes away anything shown while the screen was being set up, so that a test sees only
        // the messages of its own actions.
        porta.Retira();
    }

    // A date typed as digits, day first, from the first section on.
    void Data(TEditData* campo, const QString& texto) {
        // Focus arriving as if by Tab puts the typing at the first section; the slashes are
        // dropped because the field moves on by itself when a section is full: 31/12/2026 is typed
        // as 31122026.
        campo->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(campo, QString(texto).remove(QLatin1Char('/')));
        QCOMPARE(campo->date(), QDate::fromString(texto, QStringLiteral("dd/MM/yyyy")));
    }
    // Types the inputs in the order Enter moves through them.
    void Preenche(const QString& senha, const QString& de, const QString& ate, const QString& depto = QString()) {
        tela->mSenha->setFocus();
        QTest::keyClicks(tela->mSenha, senha);
        QTest::keyClick(tela->mSenha, Qt::Key_Return);
        // A failed check in a helper returns from the helper only: the test is marked as failed
        // but its next lines still run.
        QVERIFY(tela->mDataInicial->hasFocus());
        Data(tela->mDataInicial, de);
        Data(tela->mDataFinal, ate);
        // Without a department the drop-down is left untouched, which is the case of releasing all
        // departments.
        if (!depto.isEmpty()) {
            tela->mDepartamento->setFocus();
            QTest::keyClicks(tela->mDepartamento, depto);
            QTest::keyClick(tela->mDepartamento, Qt::Key_Return);
        }
    }
    // The click runs the whole release before returning, so the answers must already be queued in
    // porta.respostas.
    void Ok() { QTest::mouseClick(tela->mBotaoOk, Qt::LeftButton); }

    // Walks ids rather than the table, so the result keeps the stored order and can be compared
    // with ids directly; carry-forward entries are not counted.
    QList<qint64> Restantes() {
        QList<qint64> r;
        for (const qint64 id : std::as_const(ids))
            if (f.Contagem(QStringLiteral("SELECT COUNT(*) FROM MOVT1 WHERE IDMOVTO = ?"), {id}) == 1)
                r << id;
        return r;
    }
    // Carry-forward entries are recognised by their fixed history text and given as text, such as
    // "CX 31/12/2026 105,00 VEN". The order is by account only, so two rows of one account would
    // have no fixed order.
    QStringList Transportes() {
        QStringList r;
        const TResultado t =
            f.Banco().Consulta(QStringLiteral("SELECT CONTA, DATA, VALOR, DEPARTAMEN FROM MOVT1 WHERE HISTORICO = "
                                              "? ORDER BY CONTA"),
                               {TLiberacaoDoMovimento::HistoricoDoTransporte});
        for (int i = 0; i < t.linhas.size(); ++i)
            r << QStringLiteral("%1 %2 %3 %4")
                     .arg(t.Valor(i, "CONTA").toString(), t.Valor(i, "DATA").toDate().toString("dd/MM/yyyy"),
                          TDinheiro::DeVariant(t.Valor(i, "VALOR")).Formatado(2),
                          t.Valor(i, "DEPARTAMEN").toString());
        return r;
    }
    // A folder that does not exist gives an empty list too, so "no copy" holds whether or not the
    // folder was created.
    QStringList Copias() { return QDir(tela->DestinoDaCopia).entryList(QDir::Files); }
};

} // namespace

class TstLiberacaoMovto : public QObject {
    Q_OBJECT

private slots:
    void textosEValoresIniciais() {
        TTela t;
        QCOMPARE(t.tela->windowTitle(), QStringLiteral("Liberação"));
        QCOMPARE(t.tela->mDataInicial->date(), QDate(2001, 1, 1));
        QCOMPARE(t.tela->mDataFinal->date(), QDate(2019, 12, 31));
        QVERIFY(t.tela->mSenha->hasFocus());
        QCOMPARE(t.tela->mSenha->echoMode(), QLineEdit::Password);
        QVERIFY(t.tela->mDepartamento->isVisible());
        QVERIFY(!t.tela->mProgresso->isVisible());
        QStringList textos;
        // The search takes in labels at every depth; the texts must match exactly, double spaces
        // and line breaks included.
        for (const QLabel* l : t.tela->findChildren<QLabel*>())
            textos << l->text();
        for (const char* esperado :
             {"Utilitarios", "Opção", "Libera o movimento já processado.", "Liberação de Movimento",
              "Senha de Acesso ao Programa:", "De:", "a", "Departamento:",
              "Isto  irá eliminar do arquivo o movimento de um determinado período\n"
              "deixando apenas o saldo transportado.\n"
              "Por isso voce deverá fazer uma cópia de BACKP-UP do arquivo para sua\n"
              "segurança,  pois após esta operacção não será mais possível recuperar\n"
              "as informações canceladas."})
            QVERIFY2(textos.contains(QString::fromUtf8(esperado)), esperado);
        QVERIFY(textos.contains("| Elimina lançamentos e deixa apenas os saldos das contas."));
        // The password is typed in capitals.
        QTest::keyClicks(t.tela->mSenha, "abc");
        QCOMPARE(t.tela->mSenha->text(), QStringLiteral("ABC"));
    }

    void semDepartamentosOCampoSome() {
        TTela t(false);
        QVERIFY(!t.tela->mDepartamento->isVisible());
        QVERIFY(!t.tela->mLabelDepartamento->isVisible());
    }

    void perguntaRespondidaNaoFechaSemNadaMudar() {
        TTela t;
        // The password is right, so the answer "N" alone is what stops the release.
        t.Preenche("segredo", "01/01/2026", "31/12/2026");
        t.porta.respostas << "N";
        t.Ok();
        QCOMPARE(t.porta.perguntas, QStringList{kPergunta});
        QVERIFY(t.porta.mensagens.isEmpty());
        QVERIFY(!t.tela->isVisible());
        QCOMPARE(t.Restantes(), t.ids);
        QVERIFY(t.Copias().isEmpty());
    }

    void senhaErradaNadaLidoNemGravado() {
        TTela t;
        t.Preenche("errada", "01/01/2026", "31/12/2026");
        // One answer is enough: the password is checked after the confirmation and before the
        // backup question, which is never reached.
        t.porta.respostas << "S";
        t.Ok();
        QCOMPARE(t.porta.Retira(), QStringList{TLiberacaoMovto::MensagemSenha});
        QCOMPARE(t.porta.perguntas, QStringList{kPergunta});
        QVERIFY(t.tela->isVisible());
        QVERIFY(t.tela->mSenha->hasFocus());
        QCOMPARE(t.Restantes(), t.ids);
        QVERIFY(t.Copias().isEmpty());
    }

    // With a department chosen only its entries go; the backup asked for is written
    // first and its place shown; the screen closes after "Operacao Concluída!".
    void liberaComCopiaEDepartamento() {
        TTela t;
        t.Preenche("segredo", "01/01/2026", "31/12/2026", "ven");
        t.porta.respostas << "S" << "S";
        t.Ok();
        QCOMPARE(t.porta.perguntas, (QStringList{kPergunta, kPerguntaCopia}));
        const QStringList copias = t.Copias();
        QCOMPARE(copias.size(), 1);
        QVERIFY2(copias.first().startsWith("KWL001_"), qPrintable(copias.first()));
        QCOMPARE(t.porta.Retira(),
                 (QStringList{QStringLiteral("Cópia de segurança gravada em:\n") +
                                  QDir::toNativeSeparators(QDir(t.tela->DestinoDaCopia).filePath(copias.first())),
                              TLiberacaoMovto::MensagemConcluida}));
        QVERIFY(!t.tela->isVisible());
        // The VEN entries, 1 and 3, are gone, and their 100 + 5 comes back as one entry of 105,00
        // on the last day of the period.
        QCOMPARE(t.Restantes(), (QList<qint64>{t.ids[0], t.ids[2], t.ids[4]}));
        QCOMPARE(t.Transportes(), QStringList{"CX 31/12/2026 105,00 VEN"});
        QCOMPARE(t.f.Saldo("CX"), t.f.SomaDosLancamentos("CX"));
    }

    // Qt Test runs the test of the same name once per row. The numbers in "restantes" are indexes
    // into ids, since the identifiers exist only once TTela is built.
    void semDepartamentoTodosContamEPeriodoInvertidoNadaFaz_data() {
        QTest::addColumn<QString>("de");
        QTest::addColumn<QString>("ate");
        QTest::addColumn<QList<int>>("restantes");
        QTest::addColumn<QStringList>("transportes");
        // 100 - 30 + 5 = 75 across both departments; BB has nothing in 2026 and so gets no
        // carry-forward entry.
        QTest::newRow("2026") << "01/01/2026" << "31/12/2026" << QList<int>{0, 4}
                              << QStringList{"CX 31/12/2026 75,00 ADM"};
        // A period that ends before it starts holds no entries: nothing changes, yet the screen
        // still reports completion.
        QTest::newRow("fim antes do inicio")
            << "31/12/2026" << "01/01/2026" << QList<int>{0, 1, 2, 3, 4} << QStringList{};
    }
    void semDepartamentoTodosContamEPeriodoInvertidoNadaFaz() {
        QFETCH(QString, de);
        QFETCH(QString, ate);
        QFETCH(QList<int>, restantes);
        QFETCH(QStringList, transportes);
        TTela t(false);
        t.Preenche("segredo", de, ate);
        // "N" to the backup question does not cancel: the release goes on without a copy.
        t.porta.respostas << "S" << "N";
        t.Ok();
        QCOMPARE(t.porta.Retira(), QStringList{TLiberacaoMovto::MensagemConcluida});
        QList<qint64> esperados;
        for (const int i : restantes)
            esperados << t.ids.at(i);
        QCOMPARE(t.Restantes(), esperados);
        QCOMPARE(t.Transportes(), transportes);
        QVERIFY(t.Copias().isEmpty());
    }

    void pastaDaCopiaQueNaoPodeSerGravadaNaoLibera() {
        TTela t;
        QFile arquivo(QDir(t.f.ambiente.dir.path()).filePath("arquivo"));
        QVERIFY(arquivo.open(QIODevice::WriteOnly));
        arquivo.close();
        // No folder can be created beneath an ordinary file, whatever rights the user has, so the
        // failure does not depend on permissions.
        t.tela->DestinoDaCopia = arquivo.fileName() + "/Copias";
        t.Preenche("segredo", "01/01/2026", "31/12/2026");
        t.porta.respostas << "S" << "S";
        t.Ok();
        QCOMPARE(t.porta.Retira(),
                 QStringList{QStringLiteral("Erro: a pasta %1 não pode ser criada para a cópia de segurança.\n"
                                            "A liberação não foi feita.")
                                 .arg(QDir::toNativeSeparators(t.tela->DestinoDaCopia))});
        QVERIFY(t.tela->isVisible());
        // The confirmed release must not start once the requested copy has failed.
        QCOMPARE(t.Restantes(), t.ids);
        QVERIFY(t.Transportes().isEmpty());
    }

    // The database refuses CX's carry-forward entry: the message is shown, CX keeps its
    // entries, the screen stays for another try.
    void gravacaoRecusadaMostraAMensagem() {
        TTela t(false);
        t.f.Banco().ExecutaComAutoCommit(QStringLiteral("CREATE EXCEPTION EX_RECUSA 'recusado pelo banco'"));
        // Created after TTela has stored its entries, which the trigger would otherwise refuse as
        // well.
        t.f.Banco().ExecutaComAutoCommit(QStringLiteral("CREATE TRIGGER TG_RECUSA FOR MOVT1 BEFORE INSERT AS BEGIN "
                                           "IF (NEW.CONTA = 'CX') THEN EXCEPTION EX_RECUSA; END"));
        t.Preenche("segredo", "01/01/2026", "31/12/2026");
        t.porta.respostas << "S" << "N";
        t.Ok();
        const QStringList mensagens = t.porta.Retira();
        QCOMPARE(mensagens.size(), 1);
        QVERIFY2(mensagens.first().contains("recusado pelo banco"), qPrintable(mensagens.first()));
        QVERIFY(t.tela->isVisible());
        QVERIFY(t.tela->mBotaoOk->isEnabled());
        // Entries 1 to 3 are still there, so nothing of CX's release outlives the refused insert.
        QCOMPARE(t.Restantes(), t.ids);
    }
};

// Supplies the QApplication that the widgets need; the .moc must follow because the Q_OBJECT class
// is declared in this source file.
QTEST_MAIN(TstLiberacaoMovto)
#include "tst_liberacaomovto.moc"

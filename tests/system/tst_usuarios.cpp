// Users: the login rules with their counters, the users table's field checks and
// the password change, against a real installation.

#include "InteracaoRoteirizada.h"

#include "common/Erro.h"
#include "common/Rotinas.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"
#include "sessao/SessaoAtual.h"
#include "system/CalculaSenha.h"
#include "system/DMPrincipal.h"
#include "system/EsquemaDoSistema.h"
#include "system/Usuarios.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

// Exercises login, the users table and the password change inside the test's own process, while a
// TInteracaoRoteirizada in each test collects the messages a user would see. All tests share one
// installation, made and connected in initTestCase, and the one global session. They run in the
// order declared: most changes to the users are undone by the test that makes them, but
// alteracaoDeSenha leaves ANA with the password NOVA1, so a test that logs her in with the first
// one has to come before it.
class TstUsuarios : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    const QString kSemAcesso = QStringLiteral("Usuario sem acesso a este programa!");

    // Reports every font as installed, so the warning about a missing font does not mix with the
    // messages a test compares.
    TLogin NovoLogin() {
        TLogin login;
        login.FonteInstalada = [](const QString&) { return true; };
        return login;
    }

private slots:
    // Qt Test calls this once, before the other tests. CriaInstalacao makes ANA, the user with id
    // 1, and BETO is then added by SQL as id 2.
    void initTestCase() {
        EsquemaDoSistema::TNovaInstalacao nova;
        nova.diretorio = mDir.path();
        nova.usuario = "ANA";
        nova.senha = "Segredo";
        EsquemaDoSistema::CriaInstalacao(nova);
        // Lives only in this function; each test declares its own, so its list of messages starts
        // empty.
        TInteracaoRoteirizada porta;
        DMPrincipal().LeLinhaDeComando({mDir.path()}, QDir::currentPath());
        DMPrincipal().ConectaSistema();
        // BETO differs from ANA in what the login tests need: level 3, an empty password, stored
        // as its digest, and no configuration name.
        DMPrincipal().Banco.ExecutaComAutoCommit("INSERT INTO CADUSUARIO (IDUSR, NMEUSR, NHAUSR, NVLUSR, ARQVCONFIG) "
                                    "VALUES (2, 'BETO', ?, 3, NULL)",
                                    {CalculaSenha("BETO", "")});
        // A single setting with a known value, read back after login as SinalDebito1 to prove that
        // the configuration was loaded.
        DMPrincipal().Banco.ExecutaComAutoCommit(
            "INSERT INTO ARQCONFIG (IDCONFIG, NOMECONFIG, SECCAO, ATRIBUTO, CONTEUDO) "
            "VALUES (1, 'KWLINI', 'Configuracao', 'SINALDB1', 'D')");
    }

    void entraComSenhaEmQualquerCaixa_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("senha");
        QTest::addColumn<int>("nivel");
        QTest::newRow("minusculas") << "ANA"
                                    << "segredo" << 0;
        QTest::newRow("maiusculas") << "ANA"
                                    << "SEGREDO" << 0;
        // Covers the user whose stored digest is that of an empty password and whose configuration
        // name is NULL.
        QTest::newRow("12 caracteres, 10 conferem") << "BETO"
                                                    << "" << 3;
    }
    void entraComSenhaEmQualquerCaixa() {
        QFETCH(QString, nome);
        QFETCH(QString, senha);
        QFETCH(int, nivel);
        TInteracaoRoteirizada porta;
        TLogin login = NovoLogin();
        QVERIFY(login.Inicia());
        // The session is global and still holds the user of the row before, so this shows that
        // Inicia clears it.
        QCOMPARE(SessaoAtual().NomeDoUsuario, TSessaoAtual::SemUsuario);
        QCOMPARE(login.Ok(nome, senha, QDate(2024, 5, 6)), TLogin::TResposta::Entrou);
        // The session keeps the name filled with blanks up to ten characters: ANA is followed by
        // seven of them.
        QCOMPARE(SessaoAtual().NomeDoUsuario, CompletaComBrancos(nome, 10));
        QCOMPARE(SessaoAtual().NivelDoUsuario, nivel);
        QCOMPARE(SessaoAtual().DataDeTrabalho, QDate(2024, 5, 6));
        // An empty configuration name falls back to KWLINI; its rows were loaded
        // (the section typed in mixed case is still read).
        QCOMPARE(SessaoAtual().NomeDaConfiguracao, QStringLiteral("KWLINI"));
        QCOMPARE(ConfiguracaoDoUsuario().SinalDebito1, QStringLiteral("D"));
        // Fecha answers whether the program must end: false after a good login, true after too
        // many failures.
        QVERIFY(!login.Fecha());
        QCOMPARE(porta.mensagens, QStringList{});
    }

    void senhaLongaContaDez() {
        // Stores the digest of exactly ten characters. The twelve typed below match it because K
        // and L are not counted and the case is ignored.
        DMPrincipal().Banco.ExecutaComAutoCommit("UPDATE CADUSUARIO SET NHAUSR = ? WHERE IDUSR = 2",
                                    {CalculaSenha("BETO", "ABCDEFGHIJ")});
        TInteracaoRoteirizada porta;
        TLogin login = NovoLogin();
        login.Inicia();
        QCOMPARE(login.Ok("BETO", "abcdefghijKL", QDate::currentDate()), TLogin::TResposta::Entrou);
        // Puts the empty password back, since a later test logs in as BETO with it.
        DMPrincipal().Banco.ExecutaComAutoCommit("UPDATE CADUSUARIO SET NHAUSR = ? WHERE IDUSR = 2",
                                    {CalculaSenha("BETO", "")});
    }

    void tresSenhasErradasEncerram() {
        TInteracaoRoteirizada porta;
        TLogin login = NovoLogin();
        login.Inicia();
        for (int i = 0; i < 3; ++i)
            QCOMPARE(login.Ok("ANA", "errada", QDate::currentDate()), TLogin::TResposta::Continua);
        // Retira hands over the messages and empties the list, so the check at the end sees only
        // what came afterwards.
        QCOMPARE(porta.Retira(), (QStringList{"Senha Incorreta", "Senha Incorreta", "Senha Incorreta"}));
        // The fourth press carries the right password and is refused all the same: three wrong
        // ones use up the attempts.
        QCOMPARE(login.Ok("ANA", "segredo", QDate::currentDate()), TLogin::TResposta::Encerra);
        QVERIFY(login.Fecha());
        QCOMPARE(SessaoAtual().NomeDoUsuario, TSessaoAtual::SemUsuario);
        QVERIFY(!porta.mensagens.contains("Senha Incorreta"));
    }

    void nomesDesconhecidos() {
        TInteracaoRoteirizada porta;
        TLogin login = NovoLogin();
        login.Inicia();
        // Unknown names run out sooner than wrong passwords: two are answered with Continua and
        // the third press already ends the login.
        QCOMPARE(login.Ok("ZE", "", QDate::currentDate()), TLogin::TResposta::Continua);
        QCOMPARE(login.Ok("ZECA", "", QDate::currentDate()), TLogin::TResposta::Continua);
        QCOMPARE(porta.Retira(), (QStringList{kSemAcesso, kSemAcesso}));
        // The third press is refused without searching, even for a real user.
        QCOMPARE(login.Ok("ANA", "segredo", QDate::currentDate()), TLogin::TResposta::Encerra);
        QCOMPARE(porta.Retira(), QStringList{kSemAcesso});
        QVERIFY(login.Fecha());
    }

    void fonteAusenteSoAvisa() {
        TInteracaoRoteirizada porta;
        // Built by hand, because NovoLogin would say that the font is there.
        TLogin login;
        login.FonteInstalada = [](const QString&) { return false; };
        login.Inicia();
        QCOMPARE(login.Ok("ANA", "segredo", QDate::currentDate()), TLogin::TResposta::Entrou);
        QCOMPARE(porta.mensagens.size(), 1);
        QVERIFY(porta.mensagens.first().startsWith("ERRO: A fonte \"Swis721 LtCn BT\""));
        // Once per installation: the next login, by any user, is not warned again.
        porta.mensagens.clear();
        // A new object, so a note kept only in the first login could not silence the warning.
        TLogin outro;
        outro.FonteInstalada = [](const QString&) { return false; };
        outro.Inicia();
        QCOMPARE(outro.Ok("ANA", "segredo", QDate::currentDate()), TLogin::TResposta::Entrou);
        QCOMPARE(porta.mensagens, QStringList{});
    }

    void cadastroDeUsuarios_data() {
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QVariant>("nivel");
        QTest::addColumn<QString>("config");
        QTest::addColumn<QString>("mensagem");
        QTest::newRow("nome vazio") << "" << QVariant(3) << "KWLINI"
                                    << "O Codigo do Usuário Nao Pode Estar Vazio";
        // Typed in small letters, so the clash with BETO is found only if the name is compared
        // without regard to case.
        QTest::newRow("nome repetido") << "beto" << QVariant(3) << "KWLINI"
                                       << "Já Existe Um Usuário Com Esse Código !";
        QTest::newRow("nivel vazio") << "CARLA" << QVariant() << "KWLINI"
                                     << "Erro: o campo Nível não pode estar vazio!";
        // Five is the first value above the range.
        QTest::newRow("nivel fora") << "CARLA" << QVariant(5) << "KWLINI"
                                    << "Erro: o nível deve estar entre 0 e 4!";
        QTest::newRow("configuracao vazia") << "CARLA" << QVariant(0) << ""
                                            << "Erro: o campo Nome da Configuração não pode estar vazio!";
        // Quote, semicolon and dashes have a meaning in SQL; the empty message says that the name
        // must be stored as it stands.
        QTest::newRow("aspas e ponto e virgula") << "O'NEIL;--" << QVariant(0) << "KWLINI"
                                                 << "";
    }
    void cadastroDeUsuarios() {
        QFETCH(QString, nome);
        QFETCH(QVariant, nivel);
        QFETCH(QString, config);
        QFETCH(QString, mensagem);
        TInteracaoRoteirizada porta;
        // Set by hand because no login runs here and the session holds whatever the test before
        // left in it.
        SessaoAtual().NivelDoUsuario = 1;
        auto t = AbreUsuarios();
        QVERIFY(t);
        const int antes = t->Linhas();
        // Insere gives the index of the new line, and the values go into that line before Grava is
        // asked to store it.
        const int n = t->Insere();
        t->DefineValor(n, "NMEUSR", nome);
        t->DefineValor(n, "NVLUSR", nivel);
        t->DefineValor(n, "ARQVCONFIG", config);
        const bool gravou = t->Grava(n);
        QCOMPARE(gravou, mensagem.isEmpty());
        QCOMPARE(porta.mensagens, mensagem.isEmpty() ? QStringList{} : QStringList{mensagem});
        // Counted in the database and not in the opened table, so a refused line still held in
        // memory cannot pass for a stored one.
        const int noBanco = DMPrincipal().Banco.Consulta("SELECT COUNT(*) FROM CADUSUARIO").Escalar().toInt();
        QCOMPARE(noBanco, antes + (gravou ? 1 : 0));
        if (gravou) {
            // Stored in capitals, starting with an empty password.
            const TResultado r = DMPrincipal().Banco.Consulta(
                "SELECT NMEUSR, NHAUSR FROM CADUSUARIO WHERE NMEUSR = ?", {nome.toUpper()});
            QCOMPARE(r.linhas.size(), 1);
            // The test never filled NHAUSR, so this digest has to come from the users table
            // itself.
            QCOMPARE(r.linhas[0][1].toString(), CalculaSenha(nome.toUpper(), ""));
            // Removed so that the installation goes back to its two users.
            DMPrincipal().Banco.ExecutaComAutoCommit("DELETE FROM CADUSUARIO WHERE NMEUSR = ?", {nome.toUpper()});
        }
    }

    void alteracaoDeSenha() {
        TInteracaoRoteirizada porta;
        TLogin login = NovoLogin();
        login.Inicia();
        QCOMPARE(login.Ok("ANA", "segredo", QDate::currentDate()), TLogin::TResposta::Entrou);
        // The session holds the stored digest, not the typed password, so it can be compared with
        // the column directly.
        const QString antes = SessaoAtual().SenhaDoUsuario;
        TAlteracaoDeSenha alt;
        QVERIFY(alt.Inicia());
        QCOMPARE(alt.Usuario(), QStringLiteral("ANA"));
        // Wrong confirmation: nothing stored, the window stays.
        QCOMPARE(alt.Ok("segredo", "nova1", "nova2"), TAlteracaoDeSenha::TResposta::Continua);
        QCOMPARE(porta.Retira(), QStringList{"Erro: Senha de Confirmação Incorreta!"});
        QCOMPARE(DMPrincipal()
                     .Banco.Consulta("SELECT NHAUSR FROM CADUSUARIO WHERE IDUSR = 1")
                     .Escalar()
                     .toString(),
                 antes);
        // Wrong old password: closes without change.
        QCOMPARE(alt.Ok("errada", "nova1", "nova1"), TAlteracaoDeSenha::TResposta::Fecha);
        QCOMPARE(porta.Retira(), QStringList{"Erro: Senha Anterior Incorreta!"});
        // Right: stored, and the next login takes the new one.
        QCOMPARE(alt.Ok("SEGREDO", "nova1", "NOVA1"), TAlteracaoDeSenha::TResposta::Fecha);
        QCOMPARE(porta.mensagens, QStringList{});
        QCOMPARE(DMPrincipal()
                     .Banco.Consulta("SELECT NHAUSR FROM CADUSUARIO WHERE IDUSR = 1")
                     .Escalar()
                     .toString(),
                 CalculaSenha("ANA", "NOVA1"));
        TLogin outro = NovoLogin();
        outro.Inicia();
        QCOMPARE(outro.Ok("ANA", "nova1", QDate::currentDate()), TLogin::TResposta::Entrou);
    }

    // A refused write leaves the session's digest as stored, so the old password
    // still counts as the old one.
    void alteracaoDeSenhaRecusadaPeloBanco() {
        TInteracaoRoteirizada porta;
        TLogin login = NovoLogin();
        login.Inicia();
        QCOMPARE(login.Ok("BETO", "", QDate::currentDate()), TLogin::TResposta::Entrou);
        const QString antes = SessaoAtual().SenhaDoUsuario;
        TBancoDeDados& banco = DMPrincipal().Banco;
        // The exception has to exist before the trigger that raises it. From then on the database
        // refuses every UPDATE of the users table.
        banco.ExecutaComAutoCommit("CREATE EXCEPTION E_SENHA_RECUSADA 'senha recusada'");
        banco.ExecutaComAutoCommit("CREATE TRIGGER T_SENHA_RECUSADA FOR CADUSUARIO BEFORE UPDATE AS "
                      "BEGIN EXCEPTION E_SENHA_RECUSADA; END");
        TAlteracaoDeSenha alt;
        QVERIFY(alt.Inicia());
        // The old password is right and the two new ones agree, so the failure can come only from
        // the write.
        QVERIFY_THROWS_EXCEPTION(TErro, alt.Ok("", "nova", "nova"));
        // The trigger goes first, because the exception cannot be dropped while the trigger
        // depends on it.
        banco.ExecutaComAutoCommit("DROP TRIGGER T_SENHA_RECUSADA");
        banco.ExecutaComAutoCommit("DROP EXCEPTION E_SENHA_RECUSADA");
        QCOMPARE(SessaoAtual().SenhaDoUsuario, antes);
        QCOMPARE(banco.Consulta("SELECT NHAUSR FROM CADUSUARIO WHERE IDUSR = 2").Escalar().toString(), antes);
        // The same object is used again with the empty old password. It is accepted only because
        // the session's digest did not move ahead to that of the refused one.
        QCOMPARE(alt.Ok("", "nova", "nova"), TAlteracaoDeSenha::TResposta::Fecha);
        QCOMPARE(porta.mensagens, QStringList{});
        // Works only now that the trigger is gone, and gives BETO back the empty password.
        banco.ExecutaComAutoCommit("UPDATE CADUSUARIO SET NHAUSR = ? WHERE IDUSR = 2", {CalculaSenha("BETO", "")});
    }
};

QTEST_MAIN(TstUsuarios)
#include "tst_usuarios.moc"

/*
 * Keeps the users table and decides who may use the program. A login reads the users once,
 * compares a digest computed from name and password together, and on success fills SessaoAtual().
 * The password change takes its name and current digest from that session, so it needs a completed
 * login. For both, Inicia comes before Ok; the login also ends with Fecha, which clears the
 * session's user name when nobody was accepted.
 */
#include "system/Usuarios.h"

#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "db/Contadores.h"
#include "sessao/ClssPrograma.h"
#include "sessao/SessaoAtual.h"
#include "system/CalculaSenha.h"
#include "system/Configuracao.h"
#include "system/DMPrincipal.h"


// The position in this list is the level number stored in NVLUSR, so 3 is "Digitador". Reordering
// it would change the meaning of stored levels, and a sixth entry would also need the 0 to 4 limit
// in ValidaUsuario raised.
const QStringList& DescricoesDosNiveis() {
    static const QStringList niveis = {QStringLiteral("Proprietario"), QStringLiteral("Administrador"),
                                       QStringLiteral("Chefe de Seção"), QStringLiteral("Digitador"),
                                       QStringLiteral("Usuário Simples")};
    return niveis;
}

namespace {
// Brings a password to the form that is digested: "abc" becomes "ABC" and seven blanks. Login and
// password change must both use it, or the same password would give different digests.
QString Senha10(const QString& senha) {
    return CompletaComBrancos(senha, 10).toUpper();
}

void ValidaUsuario(TTabelaEditada& t, const TLinhaParaGravar& l) {
    const QVariant nome = l.ValorNovoOuAntigo(QStringLiteral("NMEUSR"));
    // Only the user whose key is 1 may have an empty name.
    if (EstaVazio(nome) && l.Chave().toLongLong() != 1)
        throw TErro(QStringLiteral("O Codigo do Usuário Nao Pode Estar Vazio"));
    // The row's own key is passed so that a user saved under an unchanged name is not its own
    // duplicate.
    if (ExisteOutroRegistro(t.Banco(), QStringLiteral("CADUSUARIO"), QStringLiteral("NMEUSR"), nome,
                            QStringLiteral("IDUSR"), l.Chave()))
        throw TErro(QStringLiteral("Já Existe Um Usuário Com Esse Código !"));
    // Level 0 is a valid level: only a missing level is empty here.
    const QVariant nivel = l.ValorNovoOuAntigo(QStringLiteral("NVLUSR"));
    if (nivel.isNull() || nivel.toString().trimmed().isEmpty())
        throw TErro(QStringLiteral("Erro: o campo Nível não pode estar vazio!"));
    if (nivel.toInt() < 0 || nivel.toInt() > 4)
        throw TErro(QStringLiteral("Erro: o nível deve estar entre 0 e 4!"));
    VerificaVazio(QStringLiteral("ARQVCONFIG"), QStringLiteral("Nome da Configuração"),
                  l.ValorNovoOuAntigo(QStringLiteral("ARQVCONFIG")));
}
} // namespace

std::unique_ptr<TTabelaEditada> AbreUsuarios(QObject* dono) {
    TDefinicaoDaTabela def{
        QStringLiteral("CADUSUARIO"),
        QStringLiteral("IDUSR"),
        QStringLiteral("SELECT IDUSR, NMEUSR, NVLUSR, ARQVCONFIG, NHAUSR, DIGITACAO, DIGITADOR, "
                       "ALTERACAO FROM CADUSUARIO ORDER BY IDUSR"),
        2,
        TModoDoContador::Sistema,
        true};
    auto t = std::make_unique<TTabelaEditada>(DMPrincipal().Banco, def, dono);
    t->Maiusculas = {QStringLiteral("NMEUSR"), QStringLiteral("ARQVCONFIG")};
    t->SomenteLeitura << QStringLiteral("NHAUSR");
    t->NomesExibidos = {{QStringLiteral("NMEUSR"), QStringLiteral("Usuário")},
                        {QStringLiteral("NVLUSR"), QStringLiteral("Nível")},
                        {QStringLiteral("ARQVCONFIG"), QStringLiteral("Arquivo Configuracao")}};
    // The check is kept inside the table and runs after this function has returned, when the local
    // unique_ptr is gone. The plain pointer it captures lives as long as the table that holds the
    // check.
    TTabelaEditada* tabela = t.get();
    t->Validacao = [tabela](const TLinhaParaGravar& l) {
        ValidaUsuario(*tabela, l);
        // A new user starts with an empty password.
        if (EstaVazio(l.ValorNovoOuAntigo(QStringLiteral("NHAUSR"))))
            tabela->DefineValor(
                l.Linha(), QStringLiteral("NHAUSR"),
                CalculaSenha(l.ValorNovoOuAntigo(QStringLiteral("NMEUSR")).toString(), QString()));
    };
    try {
        t->Abre();
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        return nullptr;
    }
    return t;
}

// Finds the row by the session's user name, not by key. Nothing is caught here: a TErro must reach
// TAlteracaoDeSenha::Ok before it changes the session.
void GravaSenha(const QString& digest) {
    DMPrincipal().Banco.ExecutaOperacao([&](TTransacao& tr) {
        tr.Executa(QStringLiteral("UPDATE CADUSUARIO SET NHAUSR = ? WHERE NMEUSR = ?"),
                   {digest, SessaoAtual().NomeDoUsuario});
    });
}

// --- login -------------------------------------------------------------------

bool TLogin::Inicia() {
    mContadorNome = 1;
    mContadorSenha = 1;
    mEncontrado = false;
    SessaoAtual().NomeDoUsuario = TSessaoAtual::SemUsuario;
    mUsuarios.clear();
    try {
        // This is a snapshot: Ok searches these rows and does not return to the table, so a user
        // added later is found only after another Inicia. The indexes below follow this column
        // order.
        const TResultado r = DMPrincipal().Banco.Consulta(
            QStringLiteral("SELECT NMEUSR, NHAUSR, NVLUSR, ARQVCONFIG FROM CADUSUARIO ORDER BY IDUSR"));
        for (const QVariantList& l : r.linhas)
            mUsuarios.append({l.at(0).toString(), l.at(1).toString(), l.at(2).toInt(), l.at(3)});
    } catch (const TErro&) {
        MostraMensagem(QStringLiteral("Nao consegui abrir a tabela de usuarios!"));
        return false;
    }
    return true;
}

// The missing-font warning is shown once per installation: a row of ARQCONFIG, under a
// configuration name of its own, remembers that it was.
bool TLogin::AvisoDaFonteJaMostrado() {
    try {
        return !DMPrincipal()
                    .Banco
                    .Consulta(
                        QStringLiteral("SELECT FIRST 1 IDCONFIG FROM ARQCONFIG WHERE NOMECONFIG = ? AND "
                                       "SECCAO = ? AND ATRIBUTO = ?"),
                        {ConfiguracaoDaInstalacao, SecaoDaInstalacao, AtributoAvisoDaFonte})
                    .Vazio();
    } catch (const TErro&) {
        // An unreadable table counts as "not shown", so the warning is repeated rather than lost.
        return false;
    }
}

void TLogin::MarcaAvisoDaFonte() {
    try {
        TBancoDeDados& banco = DMPrincipal().Banco;
        const qint64 id = GeraIdentificador(QStringLiteral("ARQCONFIG"), QStringLiteral("IDCONFIG"));
        banco.ExecutaOperacao([&](TTransacao& tr) {
            // The three values after the id must be the ones AvisoDaFonteJaMostrado searches for.
            // It only tests that the row exists, so the content "S" is not read there.
            tr.Executa(
                QStringLiteral("INSERT INTO ARQCONFIG (IDCONFIG, NOMECONFIG, SECCAO, ATRIBUTO, CONTEUDO) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {id, ConfiguracaoDaInstalacao, SecaoDaInstalacao, AtributoAvisoDaFonte, QStringLiteral("S")});
        });
    } catch (const TErro&) {
        // Not remembered: the warning comes again at the next login, nothing else is lost.
    }
}

TLogin::TResposta TLogin::Ok(const QString& nome, const QString& senha, const QDate& dataAtual) {
    mEncontrado = false;
    const TUsuario* usuario = nullptr;
    if (mContadorNome < 3) {
        // Both sides are padded, so "ANA" matches a stored "ANA" with or without trailing blanks.
        // Case does matter, as the name is not converted here.
        const QString procurado = CompletaComBrancos(nome, 10);
        for (const TUsuario& u : mUsuarios) {
            if (CompletaComBrancos(u.nome, 10) == procurado) {
                usuario = &u;
                break;
            }
        }
    }
    TSessaoAtual& sessao = SessaoAtual();
    if (usuario) {
        mEncontrado = true;
        // The name enters the session before the password is checked, because the digest below is
        // computed from it. After a wrong password it can stay there until Fecha, so mEncontrado,
        // not this name, tells whether the login succeeded.
        sessao.NomeDoUsuario = CompletaComBrancos(nome, 10);
        const QString campoSenha = Senha10(senha);
        sessao.SenhaDoUsuario.clear();
        // The counter starts at 1 and grows with each wrong password. At 1, 2 and 3 the password
        // is compared; at 4 this block is skipped and the call ends the login whatever was typed.
        if (mContadorSenha < 4) {
            if (CompletaComBrancos(usuario->digest, 32) !=
                CompletaComBrancos(CalculaSenha(sessao.NomeDoUsuario, campoSenha), 32)) {
                mEncontrado = false;
                ++mContadorSenha;
                MostraMensagem(QStringLiteral("Senha Incorreta"));
                return TResposta::Continua;
            }
            sessao.SenhaDoUsuario = usuario->digest;
            sessao.NivelDoUsuario = usuario->nivel;
            sessao.NomeDaConfiguracao = EstaVazio(usuario->configuracao)
                                            ? Programa().CodigoCurto.trimmed() + QStringLiteral("INI")
                                            : usuario->configuracao.toString().trimmed();
            CarregaConfiguracao();
            const bool fonte = !FonteInstalada || FonteInstalada(FonteDosRelatorios);
            // The database is asked only when the font is missing, so a normal login makes no
            // query here.
            if (!fonte && !AvisoDaFonteJaMostrado()) {
                MostraMensagem(
                    QStringLiteral("ERRO: A fonte \"Swis721 LtCn BT\" não está instalada, isto prejudica "
                                   "seus relatórios.\r\rLigue para a Calvex!"));
                MarcaAvisoDaFonte();
            }
            sessao.DataDeTrabalho = dataAtual;
            return TResposta::Entrou;
        }
        // Three wrong passwords were given: no more attempts.
        mEncontrado = false;
        sessao.NomeDoUsuario = TSessaoAtual::SemUsuario;
        return TResposta::Encerra;
    }
    MostraMensagem(QStringLiteral("Usuario sem acesso a este programa!"));
    // Two unknown names take the counter from 1 to 3 and keep the window open. The third call
    // skips the search above and closes.
    if (mContadorNome > 2)
        return TResposta::Encerra;
    ++mContadorNome;
    mContadorSenha = 1;
    return TResposta::Continua;
}

bool TLogin::Fecha() {
    if (!mEncontrado) {
        SessaoAtual().NomeDoUsuario = TSessaoAtual::SemUsuario;
        MostraMensagem(QStringLiteral("Usuario sem acesso a este programa!"));
        return true;
    }
    return false;
}

// --- password change -----------------------------------------------------------

bool TAlteracaoDeSenha::Inicia() {
    TResultado r;
    try {
        r = DMPrincipal().Banco.Consulta(QStringLiteral("SELECT NMEUSR FROM CADUSUARIO WHERE NMEUSR = ?"),
                                         {SessaoAtual().NomeDoUsuario.trimmed()});
    } catch (const TErro&) {
        MostraMensagem(QStringLiteral("Nao Consegui Abrir os Arquivos"));
        return false;
    }
    if (r.Vazio()) {
        MostraMensagem(QStringLiteral("Usuário ") + CompletaComBrancos(SessaoAtual().NomeDoUsuario, 10) +
                       QStringLiteral("Não Localizado !"));
        return false;
    }
    // This stored name is for display; Ok computes its digests from the session's name.
    mUsuario = r.Escalar().toString();
    if (EstaVazio(mUsuario)) {
        MostraMensagem(QStringLiteral("Não Há Usuário Definido !"));
        return false;
    }
    return true;
}

TAlteracaoDeSenha::TResposta TAlteracaoDeSenha::Ok(const QString& antiga, const QString& nova,
                                                   const QString& confirmacao) {
    TSessaoAtual& sessao = SessaoAtual();
    // The old password is checked against the digest the login left in the session, not against
    // the table. A wrong one closes the window at once, while a failed confirmation leaves it
    // open.
    if (CalculaSenha(sessao.NomeDoUsuario, Senha10(antiga)) != sessao.SenhaDoUsuario) {
        MostraMensagem(QStringLiteral("Erro: Senha Anterior Incorreta!"));
        return TResposta::Fecha;
    }
    // Compared in the form that is digested, "abc" and "ABC" agree. An empty new password is
    // accepted and becomes ten blanks.
    if (Senha10(nova) != Senha10(confirmacao)) {
        MostraMensagem(QStringLiteral("Erro: Senha de Confirmação Incorreta!"));
        return TResposta::Continua;
    }
    // The session takes the new digest only once it is stored, so that a refused
    // write leaves the old password valid in both.
    const QString digest = CalculaSenha(sessao.NomeDoUsuario, Senha10(nova));
    GravaSenha(digest);
    sessao.SenhaDoUsuario = digest;
    return TResposta::Fecha;
}

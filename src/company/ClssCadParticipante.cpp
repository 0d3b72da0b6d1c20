/*
 * Moves one participant between plain members and the register's tables. There are two ways in:
 * LocalizaParticipante and Le use the search copy, while LeDaLinhaAtual uses the edited table at
 * the register's current row. Writing goes through that same current row: InsereParticipante
 * creates it, Grava normalises the members, sets the columns and posts the row, and
 * GravaComConfirmacao puts the messages and the question around Grava. A TErro raised while
 * inserting or setting columns is shown to the user and becomes a false result.
 */
#include "company/ClssCadParticipante.h"

#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "company/Participantes.h"

namespace {
QString Texto(const QVariant& v) {
    return v.isNull() ? QString() : ValorComoTexto(v);
}
} // namespace

TClssCadParticipante::TClssCadParticipante(TParticipantes& participantes) : mParticipantes(participantes) {}

void TClssCadParticipante::Limpa() {
    IdParticipante = -1;
    COD_PART.clear();
    CODCONTABIL.clear();
    NOME.clear();
    RAZ_SOCIAL.clear();
    CPF_CNPJ.clear();
    CPFCNPJSoNumeros.clear();
    IDENT_INSC.clear();
    CRT = QStringLiteral("3");
    Endereco.Limpa();
    Complemento.clear();
    EMAIL.clear();
    TELEFONE.clear();
    mEditando = false;
}

bool TClssCadParticipante::LocalizaParticipante(const QString& coluna, const QString& valor) {
    return mParticipantes.LocalizaParticipante(coluna, valor);
}

void TClssCadParticipante::Le() {
    // Clearing comes before the test for the end, so a missed lookup leaves identifier -1 instead
    // of the previous participant's data.
    Limpa();
    TTabelaDePesquisa& copia = *mParticipantes.TabelaPesquisaCadParticipantes;
    if (copia.Fim())
        return;
    IdParticipante = copia.Valor(QStringLiteral("IDPARTICIPANTE")).toLongLong();
    CPF_CNPJ = Texto(copia.Valor(QStringLiteral("CPF_CNPJ")));
    CPFCNPJSoNumeros = Texto(copia.Valor(QStringLiteral("CPFCNPJSONUMEROS")));
    COD_PART = Texto(copia.Valor(QStringLiteral("COD_PART")));
    CODCONTABIL = Texto(copia.Valor(QStringLiteral("CODCONTABIL")));
    NOME = Texto(copia.Valor(QStringLiteral("NOME")));
    RAZ_SOCIAL = Texto(copia.Valor(QStringLiteral("RAZ_SOCIAL")));
    // A null column replaces the "3" set by Limpa with an empty text, and Grava writes an empty
    // text back as null.
    CRT = Texto(copia.Valor(QStringLiteral("CRT"))).trimmed();
    IDENT_INSC = Texto(copia.Valor(QStringLiteral("IDENT_INSC")));
    Endereco.Logradouro = Texto(copia.Valor(QStringLiteral("ENDERECO")));
    Endereco.Numero = Texto(copia.Valor(QStringLiteral("NUMERO")));
    Endereco.Bairro = Texto(copia.Valor(QStringLiteral("BAIRRO")));
    Endereco.Cep = Texto(copia.Valor(QStringLiteral("CEP")));
    Endereco.Cidade.Nome = Texto(copia.Valor(QStringLiteral("CIDADE")));
    Endereco.Cidade.Codigo = Texto(copia.Valor(QStringLiteral("CODMUNICIPIO")));
    Endereco.UF.Sigla = Texto(copia.Valor(QStringLiteral("ESTADO")));
    EMAIL = Texto(copia.Valor(QStringLiteral("EMAIL")));
    TELEFONE = Texto(copia.Valor(QStringLiteral("TELEFONE")));
}

void TClssCadParticipante::LeDaLinhaAtual() {
    Limpa();
    const TTabelaEditada& t = *mParticipantes.TabelaCadParticipantes;
    const int linha = mParticipantes.LinhaAtual();
    // A negative row means the register has no current one; the object then stays cleared.
    if (linha < 0)
        return;
    auto v = [&](const char* coluna) { return Texto(t.Valor(linha, QLatin1String(coluna))); };
    IdParticipante = t.Valor(linha, QStringLiteral("IDPARTICIPANTE")).toLongLong();
    CPF_CNPJ = v("CPF_CNPJ");
    CPFCNPJSoNumeros = v("CPFCNPJSONUMEROS");
    COD_PART = v("COD_PART");
    CODCONTABIL = v("CODCONTABIL");
    NOME = v("NOME");
    RAZ_SOCIAL = v("RAZ_SOCIAL");
    CRT = v("CRT").trimmed();
    IDENT_INSC = v("IDENT_INSC");
    Endereco.Logradouro = v("ENDERECO");
    Endereco.Numero = v("NUMERO");
    Endereco.Bairro = v("BAIRRO");
    Endereco.Cep = v("CEP");
    Endereco.Cidade.Nome = v("CIDADE");
    Endereco.Cidade.Codigo = v("CODMUNICIPIO");
    Endereco.UF.Sigla = v("ESTADO");
    EMAIL = v("EMAIL");
    TELEFONE = v("TELEFONE");
}

bool TClssCadParticipante::InsereParticipante() {
    TTabelaEditada& t = *mParticipantes.TabelaCadParticipantes;
    try {
        const int atual = mParticipantes.LinhaAtual();
        const int linha = t.Insere(atual < 0 ? -1 : atual);
        // The new row has to become current here, because Grava and GravaComConfirmacao ask the
        // register for its current row and keep no row number in the object.
        mParticipantes.DefineLinhaAtual(linha);
        // Only the identifier is read back. The other members are left alone, so values filled in
        // before the insertion are still there for Grava.
        IdParticipante = t.Valor(linha, QStringLiteral("IDPARTICIPANTE")).toLongLong();
        mEditando = false;
        return true;
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        return false;
    }
}

void TClssCadParticipante::EditaParticipante() {
    mEditando = mParticipantes.LinhaAtual() >= 0;
}

QString TClssCadParticipante::SoNumeros(const QString& cpfCnpj) {
    // "123.456.789-09" becomes "12345678909" and then "00012345678909". An empty number gives
    // fourteen zeros, so the result is never empty and cannot serve as a test for a missing
    // number. Letters are kept.
    QString s = CompletaComBrancos(cpfCnpj, 18);
    s.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
    s = s.trimmed();
    return s.rightJustified(14, QLatin1Char('0')).right(14);
}

void TClssCadParticipante::Normaliza() {
    CPFCNPJSoNumeros = SoNumeros(CPF_CNPJ);
    // The order matters, as each step may use the result of the one before. With only the number
    // 123.456.789-09 filled in, code, name and legal name all become "00012345678909"; with no
    // number either, all three become fourteen zeros.
    if (COD_PART.trimmed().isEmpty())
        COD_PART = CPFCNPJSoNumeros;
    if (NOME.trimmed().isEmpty())
        NOME = COD_PART;
    if (RAZ_SOCIAL.trimmed().isEmpty())
        RAZ_SOCIAL = NOME;
}

bool TClssCadParticipante::Grava() {
    // Runs before the test for a current row, so the members may be changed even when nothing can
    // be stored.
    Normaliza();
    TTabelaEditada& t = *mParticipantes.TabelaCadParticipantes;
    const int linha = mParticipantes.LinhaAtual();
    if (linha < 0)
        return false;
    // Texts are cut to their columns, as the register's fields always kept them.
    auto define = [&](const QString& coluna, const QString& valor) {
        const int largura = t.Largura(coluna);
        // A width of zero or less means no limit is applied; with a width of 5, "ABCDEFG" is
        // stored as "ABCDE". The member itself keeps the full text.
        const QString texto = largura > 0 ? valor.left(largura) : valor;
        // Empty texts are stored as null, which the reading methods turn back into an empty text.
        // Blanks alone are not empty and are stored as they are.
        t.DefineValor(linha, coluna, texto.isEmpty() ? QVariant() : QVariant(texto));
    };
    try {
        define(QStringLiteral("CPF_CNPJ"), CPF_CNPJ);
        define(QStringLiteral("COD_PART"), COD_PART);
        define(QStringLiteral("NOME"), NOME);
        define(QStringLiteral("CODCONTABIL"), CODCONTABIL);
        define(QStringLiteral("RAZ_SOCIAL"), RAZ_SOCIAL);
        define(QStringLiteral("CRT"), CRT);
        define(QStringLiteral("IDENT_INSC"), IDENT_INSC);
        define(QStringLiteral("ENDERECO"), Endereco.Logradouro);
        define(QStringLiteral("NUMERO"), Endereco.Numero);
        define(QStringLiteral("BAIRRO"), Endereco.Bairro);
        define(QStringLiteral("CEP"), Endereco.Cep);
        define(QStringLiteral("CIDADE"), Endereco.Cidade.Nome);
        define(QStringLiteral("CODMUNICIPIO"), Endereco.Cidade.Codigo);
        define(QStringLiteral("ESTADO"), Endereco.UF.Sigla);
        define(QStringLiteral("EMAIL"), EMAIL);
        define(QStringLiteral("TELEFONE"), TELEFONE);
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        return false;
    }
    mEditando = false;
    return t.Grava(linha);
}

bool TClssCadParticipante::GravaComConfirmacao() {
    const TTabelaEditada& t = *mParticipantes.TabelaCadParticipantes;
    const int linha = mParticipantes.LinhaAtual();
    if (linha < 0)
        return false;
    if (t.Estado(linha) == TEstadoDaLinha::Inserida) {
        // Tested before Grava because Normaliza would fill both from the number, and a row without
        // code or name could then no longer be told apart.
        if (COD_PART.trimmed().isEmpty() || NOME.trimmed().isEmpty())
            return false;
        const QString nome = NOME;
        if (!Grava())
            return false;
        MostraMensagem(QStringLiteral("Atenção: ") + nome + QStringLiteral(" cadastrado!"));
        return true;
    }
    // A stored participant (being edited or not) is overwritten only when the user says so.
    if (Pergunta(PerguntaSobrescreve, QStringLiteral("N")) != QLatin1String("S"))
        return false;
    EditaParticipante();
    return Grava();
}

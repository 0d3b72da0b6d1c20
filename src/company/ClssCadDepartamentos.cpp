/*
 * Carries one department from the registers' search copy into plain members. The copy's cursor
 * links the two steps: Localiza moves it and Le copies the row it stands on, so even a failed
 * lookup leads Le to a defined result. Both choose the registers on each call, those given to the
 * constructor or else the process-wide ones.
 */
#include "company/ClssCadDepartamentos.h"

#include "common/Rotinas.h"
#include "company/CadastrosDaEmpresa.h"

namespace {
QString Texto(const TTabelaDePesquisa& copia, const char* coluna) {
    const QVariant v = copia.Valor(QLatin1String(coluna));
    return v.isNull() ? QString() : v.toString();
}
} // namespace

TClssCadDepartamentos::TClssCadDepartamentos(TCadastrosDaEmpresa* cadastros) : mCadastros(cadastros) {
    Limpa();
}

void TClssCadDepartamentos::Limpa() {
    IdDepartamento = -1;
    Codigo.clear();
    Nome.clear();
    TipoIdentificacao.clear();
    CeiCnpj = Brancos(18);
    CeiCnpj2 = Brancos(15);
    Endereco.Limpa();
    Telefone.clear();
    Email.clear();
    Contato.clear();
}

bool TClssCadDepartamentos::Localiza(const QString& coluna, const QVariant& valor) {
    TCadastrosDaEmpresa& c = mCadastros ? *mCadastros : CadastrosDaEmpresa();
    TTabelaDePesquisa& copia = *c.TabelaPesquisaCadDepartamentos;
    if (EstaVazio(valor)) {
        // Without this move the cursor would stay on the row of an earlier lookup, and a following
        // Le would load that department for an empty value.
        copia.VaiParaOFim();
        return false;
    }
    return copia.Localiza(coluna, valor);
}

void TClssCadDepartamentos::Le() {
    Limpa();
    TCadastrosDaEmpresa& c = mCadastros ? *mCadastros : CadastrosDaEmpresa();
    const TTabelaDePesquisa& copia = *c.TabelaPesquisaCadDepartamentos;
    if (copia.Fim()) {
        // The identifier stays -1 and the code empty, as Limpa left them.
        Nome = NomeNaoEncontrado;
        return;
    }
    IdDepartamento = copia.Valor(QStringLiteral("IDDEPARTAMENTO")).toInt();
    Codigo = Texto(copia, "CODIGO");
    Nome = Texto(copia, "NOME");
    Endereco.Cep = Texto(copia, "CEP");
    Endereco.Logradouro = Texto(copia, "ENDERECO");
    Endereco.Numero = Texto(copia, "NUMERO");
    Endereco.Bairro = Texto(copia, "BAIRRO");
    Endereco.Cidade.Nome = Texto(copia, "CIDADE");
    Endereco.UF.Sigla = Texto(copia, "ESTADO");
    Telefone = Texto(copia, "TELEFONE");
    Email = Texto(copia, "EMAIL");
    Contato = Texto(copia, "CONTATO");
    TipoIdentificacao = Texto(copia, "TIPOIDENTIFICACAO");
    CeiCnpj = Texto(copia, "CEI_CNPJ");
    CeiCnpj2 = CeiCnpj;
}

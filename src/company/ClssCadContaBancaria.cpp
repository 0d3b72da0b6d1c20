/*
 * Copies an account's bank details from the registers' shared search copy into plain fields.
 * Localiza only moves that copy's cursor; the fields keep their old values until Le reads the row
 * under it. Le must therefore run before anything else moves the cursor.
 */
#include "company/ClssCadContaBancaria.h"

#include "company/CadastrosDaEmpresa.h"

namespace {
QString Texto(const TTabelaDePesquisa& copia, const char* coluna) {
    const QVariant v = copia.Valor(QLatin1String(coluna));
    return v.isNull() ? QString() : v.toString();
}
} // namespace

TClssCadContaBancaria::TClssCadContaBancaria(TCadastrosDaEmpresa* cadastros) : mCadastros(cadastros) {}

void TClssCadContaBancaria::Limpa() {
    IdConta = -1;
    Conta.clear();
    ContaDigito.clear();
    Banco.clear();
    BancoDigito.clear();
    Agencia.clear();
    AgenciaDigito.clear();
    Descricao.clear();
    CodCedente.clear();
    CarteiraCobranca.clear();
    ConvenioCobranca.clear();
    ProximoNossoNumero.clear();
    PrefixoNossoNumero.clear();
}

bool TClssCadContaBancaria::Localiza(const QString& coluna, const QVariant& valor) {
    // The process-wide registers are looked up at each call, so constructing this object does not
    // touch them.
    TCadastrosDaEmpresa& c = mCadastros ? *mCadastros : CadastrosDaEmpresa();
    return c.LocalizaConta(coluna, valor);
}

void TClssCadContaBancaria::Le() {
    Limpa();
    TCadastrosDaEmpresa& c = mCadastros ? *mCadastros : CadastrosDaEmpresa();
    const TTabelaDePesquisa& copia = *c.TabelaPesquisaCadContas;
    // After a failed Localiza the cursor is at the end, so IdConta stays -1, the sign that no
    // account was read.
    if (copia.Fim())
        return;
    // toInt gives 0, not -1, for a null identifier.
    IdConta = copia.Valor(QStringLiteral("IDCONTA")).toInt();
    Conta = Texto(copia, "CONTA");
    ContaDigito = Texto(copia, "CONTADIGITO");
    Banco = Texto(copia, "BANCO");
    BancoDigito = Texto(copia, "BANCODIGITO");
    Agencia = Texto(copia, "AGENCIA");
    AgenciaDigito = Texto(copia, "AGENCIADIGITO");
    Descricao = Texto(copia, "DESCRICAO");
    CodCedente = Texto(copia, "CODCEDENTE");
    CarteiraCobranca = Texto(copia, "CARTEIRACOBRANCA");
    ConvenioCobranca = Texto(copia, "CONVENIOCOBRANCA");
    ProximoNossoNumero = Texto(copia, "PROXIMONOSSONUMERO");
    PrefixoNossoNumero = Texto(copia, "PREFIXONOSSONUMERO");
}

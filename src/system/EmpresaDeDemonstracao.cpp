#include "system/EmpresaDeDemonstracao.h"

#include "common/Erro.h"
#include "company/ClssCadEmpresa.h"
#include "company/DMDaEmpresa.h"
#include "system/Empresas.h"

namespace EmpresaDeDemonstracao {

namespace {

// The register row of the system database; its documents and address reach the new
// ledger file when the company is first opened.
QVariantMap Registra() {
    std::unique_ptr<TTabelaEditada> empresas = Empresas::AbreEmpresas();
    if (!empresas)
        throw TErro(QStringLiteral("Erro: não foi possível abrir o cadastro de empresas"));
    TTabelaEditada& t = *empresas;
    const int linha = t.Insere();
    const QList<QPair<QString, QString>> valores = {
        {QStringLiteral("CODIGO"), Codigo},
        {QStringLiteral("NOME"), Nome},
        {QStringLiteral("CPF_CNPJ"), QStringLiteral("11.222.333/0001-81")},
        {QStringLiteral("TELEFONE"), QStringLiteral("(11) 3333-4444")},
        {QStringLiteral("ENDERECO"), QStringLiteral("RUA DAS PADARIAS 123")},
        {QStringLiteral("BAIRRO"), QStringLiteral("CENTRO")},
        {QStringLiteral("CIDADE"), QStringLiteral("SAO PAULO")},
        {QStringLiteral("ESTADO"), QStringLiteral("SP")},
        {QStringLiteral("CEP"), QStringLiteral("01001-000")},
        {QStringLiteral("USADEPARTA"), QStringLiteral("N")},
        {QStringLiteral("EBANCARIA"), QStringLiteral("1")},
    };
    for (const auto& [coluna, valor] : valores)
        t.DefineValor(linha, coluna, valor);
    if (!t.Grava(linha))
        throw TErro(QStringLiteral("Erro: a empresa de demonstração não foi cadastrada"));
    return t.Registro(t.Localiza(QStringLiteral("CODIGO"), Codigo));
}

} // namespace

void Preenche(TDMDaEmpresa& /*dm*/, TClssCadEmpresa& /*empresa*/) {
    // The register row and the company record made from it are all the company has
    // for now.
}

void Cria() {
    const QVariantMap linha = Registra();
    TClssCadEmpresa& empresa = EmpresaAtual();
    TDMDaEmpresa& dm = DMDaEmpresa();
    if (!dm.DefineAEmpresa(empresa, TDMDaEmpresa::TModoDaEscolha::Ok, linha, Codigo))
        throw TErro(QStringLiteral("Erro: não foi possível abrir a empresa de demonstração"));
    try {
        Preenche(dm, empresa);
    } catch (...) {
        dm.DesconectaBD();
        empresa.LimpaEmpresa();
        throw;
    }
    dm.DesconectaBD();
    empresa.LimpaEmpresa();
}

} // namespace EmpresaDeDemonstracao

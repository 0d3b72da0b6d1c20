/*
 * Fills and resets the company object that EmpresaAtual hands out as one shared instance. The
 * constructor starts it in the no-company state, LeEmpresa sets the identifier, code and name from
 * a row, and Escolhida judges by the code alone.
 */
#include "company/ClssCadEmpresa.h"

namespace {
void LimpaLocalizador(TClssBDDaEmpresa& bd) {
    bd.DiretorioBase.clear();
    bd.Caminho.clear();
    bd.Servidor.clear();
    bd.Drive.clear();
    bd.Aberto = false;
}
} // namespace

TClssCadEmpresa::TClssCadEmpresa() {
    LimpaEmpresa();
}

void TClssCadEmpresa::LimpaDetalhes() {
    CpfCnpj = QString(18, QLatin1Char(' '));
    InscricaoEstadual = QString(16, QLatin1Char(' '));
    InscricaoMunicipal = QString(18, QLatin1Char(' '));
    Telefone.clear();
    Email.clear();
    Contato.clear();
    Endereco.Limpa();
    UsaDepartamentos = false;
    DepartamentoPadrao = QStringLiteral("1    ");
    EBancaria = QStringLiteral("1");
    Perfil.Limpa();
    Responsavel.Limpa();
    PlanoDeContas.Limpa();
    PlanoDeTipos.Limpa();
}

void TClssCadEmpresa::LimpaEmpresa() {
    IdEmpresa = -1;
    Codigo = CodigoSemEmpresa;
    Nome = NomeSemEmpresa;
    LimpaDetalhes();
    LimpaLocalizador(BDLivro);
    LimpaLocalizador(BDReceber);
    LimpaLocalizador(BDPagar);
}

// Details and locators are not touched: after a change of company they hold the former values
// until they are reset or read again.
void TClssCadEmpresa::LeEmpresa(const QVariantMap& linhaDoSistema) {
    const QVariant id = linhaDoSistema.value(QStringLiteral("IDEMPRESA"));
    IdEmpresa = id.isNull() ? -1 : id.toInt();
    // Escolhida compares the whole text, so a "$$$" padded with blanks would count as a chosen
    // company if it were not trimmed.
    Codigo = linhaDoSistema.value(QStringLiteral("CODIGO")).toString().trimmed();
    Nome = linhaDoSistema.value(QStringLiteral("NOME")).toString();
}

bool TClssCadEmpresa::Escolhida() const {
    return !Codigo.isEmpty() && Codigo != CodigoSemEmpresa;
}

TClssCadEmpresa& EmpresaAtual() {
    static TClssCadEmpresa empresa;
    return empresa;
}

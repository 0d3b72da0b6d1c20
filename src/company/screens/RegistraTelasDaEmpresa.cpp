/*
 * Ties four menu ids to lambdas that each build a new register screen for the menu item they
 * receive. The lambdas capture nothing, so they stay callable after this function returns, and the
 * raw pointer from new passes to whoever calls them.
 */
#include "company/screens/RegistraTelasDaEmpresa.h"

#include "company/screens/CadastroDeContas.h"
#include "company/screens/CadastroDeDepartamentos.h"
#include "company/screens/CadastroDeHistoricos.h"
#include "company/screens/CadastroDeTipos.h"
#include "ui/RegistroDeTelas.h"

void RegistraTelasDaEmpresa() {
    TRegistroDeTelas& registro = RegistroDeTelas();
    registro.Registra(IdDoMenu::ContasCadastro,
                      [](const TItemDoMenu& item) { return new TCadastroDeContas(item); });
    registro.Registra(IdDoMenu::TiposCadastro,
                      [](const TItemDoMenu& item) { return new TCadastroDeTipos(item); });
    registro.Registra(IdDoMenu::HistoricosCadastro,
                      [](const TItemDoMenu& item) { return new TCadastroDeHistoricos(item); });
    registro.Registra(IdDoMenu::DepartamentosCadastro,
                      [](const TItemDoMenu& item) { return new TCadastroDeDepartamentos(item); });
}

#include "system/screens/RegistraTelasDeEmpresas.h"

#include "app/screens/RegistroDeTelas.h"
#include "company/screens/CadastroEmpresas2.h"
#include "system/screens/CadastroEmpresas.h"
#include "system/screens/EscolheEmpresa.h"

void RegistraTelasDeEmpresas() {
    TRegistroDeTelas& registro = RegistroDeTelas();
    registro.Registra(IdDoMenu::EmpresaEscolhe, [](const TItemDoMenu&) { return new TEscolheEmpresa; });
    registro.Registra(IdDoMenu::EmpresaCadastra, [](const TItemDoMenu&) { return new TCadastroEmpresas; });
    registro.Registra(IdDoMenu::EmpresaDadosComplementares,
                      [](const TItemDoMenu&) { return new TCadastroEmpresas2; });
}

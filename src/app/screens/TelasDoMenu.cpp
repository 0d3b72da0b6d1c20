#include "app/screens/TelasDoMenu.h"

#include "app/screens/RegistraTelasBasicas.h"
#include "app/screens/RegistroDeTelas.h"
#include "system/screens/RegistraTelasDeEmpresas.h"

// Each screen of the menu is registered here under its item's id, for example
//
//     registro.Registra(IdDoMenu::Lancamentos,
//                       [](const TItemDoMenu& item) { return new TMovimentoDiario(item); });
//
// Items without a registered screen stay disabled in the menus.
void RegistraTelasDoMenu() {
    [[maybe_unused]] TRegistroDeTelas& registro = RegistroDeTelas();
    RegistraTelasBasicas();
    RegistraTelasDeEmpresas();
}

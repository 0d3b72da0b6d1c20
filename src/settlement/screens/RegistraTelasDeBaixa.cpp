#include "settlement/screens/RegistraTelasDeBaixa.h"

#include "app/screens/MenuPrincipal.h"
#include "app/screens/RegistroDeTelas.h"
#include "settlement/screens/BaixaDeContas.h"

namespace {

// The settlement forms open as child windows beside the list, as the menu's screens.
TBaixaDeContas* ComFormularios(TBaixaDeContas* tela, const TItemDoMenu& item) {
    tela->MostraFormulario = [item](TBaixaDeContasLcto* form) {
        if (TMenuPrincipal* principal = TMenuPrincipal::Instancia())
            principal->AbreTela([form](const TItemDoMenu&) { return form; }, item);
        else
            form->show();
    };
    return tela;
}

} // namespace

void RegistraTelasDeBaixa() {
    TRegistroDeTelas& registro = RegistroDeTelas();
    registro.Registra(IdDoMenu::BaixaContasPagar,
                      [](const TItemDoMenu& item) { return ComFormularios(new TBaixaContasPagar, item); });
    registro.Registra(IdDoMenu::BaixaContasReceber,
                      [](const TItemDoMenu& item) { return ComFormularios(new TBaixaContasReceber, item); });
}

#include "settlement/screens/RegistraTelasDeBaixa.h"

#include "settlement/screens/BaixaDeContas.h"
#include "ui/RegistroDeTelas.h"

#include <QTimer>

namespace {

// The settlement forms open as child windows beside the list, as the menu's screens.
TBaixaDeContas* ComFormularios(TBaixaDeContas* tela, const TItemDoMenu& item) {
    tela->MostraFormulario = [item](TBaixaDeContasLcto* form) {
        if (RegistroDeTelas().MostraTela)
            // Once the list's own event is over, so the form comes out in front.
            QTimer::singleShot(0, form, [form, item] {
                if (RegistroDeTelas().MostraTela)
                    RegistroDeTelas().MostraTela(form, item);
                else
                    form->show();
            });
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

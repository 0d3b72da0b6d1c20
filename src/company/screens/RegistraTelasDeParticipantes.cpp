#include "company/screens/RegistraTelasDeParticipantes.h"

#include "app/screens/RegistroDeTelas.h"
#include "company/screens/CadastroDeParticipantes.h"

void RegistraTelasDeParticipantes() {
    RegistroDeTelas().Registra(IdDoMenu::ParticipantesCadastro,
                               [](const TItemDoMenu& item) { return new TCadastroDeParticipantes(item); });
}

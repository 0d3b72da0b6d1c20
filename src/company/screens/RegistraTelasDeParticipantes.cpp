/*
 * Ties the participants menu id to a captureless lambda that builds a new screen for the item
 * given.
 */
#include "company/screens/RegistraTelasDeParticipantes.h"

#include "ui/RegistroDeTelas.h"
#include "company/screens/CadastroDeParticipantes.h"

void RegistraTelasDeParticipantes() {
    RegistroDeTelas().Registra(IdDoMenu::ParticipantesCadastro,
                               [](const TItemDoMenu& item) { return new TCadastroDeParticipantes(item); });
}

#pragma once
// Registers the participants screens under their menu items.
void RegistraTelasDeParticipantes();

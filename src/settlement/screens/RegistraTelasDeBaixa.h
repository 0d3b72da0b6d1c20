#pragma once
// Registers the settlement screens under their menu items.
void RegistraTelasDeBaixa();

#pragma once

// Registers the company screens of the menu: the choice, the register and the
// complementary data.
void RegistraTelasDeEmpresas();

#pragma once

// The registers kept in the company database (accounts, entry types, histories,
// departments) under their menu items.
void RegistraTelasDaEmpresa();

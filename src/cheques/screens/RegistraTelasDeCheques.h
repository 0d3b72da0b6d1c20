#pragma once
// Registers the cheque and receipt issuing screens and the reprint listing under their
// menu items.
void RegistraTelasDeCheques();

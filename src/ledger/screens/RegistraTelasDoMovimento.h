#pragma once

// The entry screen, the balance details, the balance recomputation and the period
// release under their menu items.
void RegistraTelasDoMovimento();

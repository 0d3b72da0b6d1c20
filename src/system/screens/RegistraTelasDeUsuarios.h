#pragma once

// Registers the users register and the password change under their menu items, and
// the login window as the main window's login.
void RegistraTelasDeUsuarios();

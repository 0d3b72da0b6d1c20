#pragma once

// Registers the shell's own screens with the main window's menu items (change of the
// working date, about box, the two settings screens, the home screen's wallpaper
// menu) and passes the user's font size on to the dialogs whenever the configuration
// is read.
void RegistraTelasBasicas();

// The main window's login hook: the login window opens when the window first shows.
void LigaOLogin();

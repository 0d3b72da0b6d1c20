#pragma once

// Registers the screen of every menu item that has one (called once by the program
// before the main window is created).
void RegistraTelasDoMenu();

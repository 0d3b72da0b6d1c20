#pragma once
// Settings shared by the message and question windows, set by the main window:
// the font size of the user's configuration and the action that opens the calculator
// (F10 and the calculator icon of the message window).

#include <functional>

// Font size of the dialogs (the user's TamanhoDaFonte); 9 until set.
void DefineTamanhoDaFonteDosDialogos(int tamanho);
int TamanhoDaFonteDosDialogos();

// Opens the calculator; an empty function (the start value) means there is none, and
// the dialogs then offer no calculator.
void DefineAbreCalculadora(std::function<void()> acao);
bool TemCalculadora();
// Runs the action; false when there is none.
bool AbreCalculadora();

#pragma once
// Demonstration data for a new installation: fills an open company with a cash account
// and two bank accounts, revenue and expense types, standard histories (system
// database), departments and a year of entries, stored through the entries module so
// that every balance equals the sum of its entries. The entries are always the same
// for the same year (a fixed pseudo-random sequence).

#include <QString>

class TDMMovimento;

struct TResumoDaDemonstracao {
    int contas = 0;
    int tipos = 0;
    int historicos = 0;
    int departamentos = 0;
    int lancamentos = 0;
};

// Registers already there (same code) are kept. Refused with TErro when the company
// already has entries. `digitador`: the user name stamped on the rows (the session's
// when empty).
TResumoDaDemonstracao CriaDadosDeDemonstracao(TDMMovimento& movimento, int ano = 2026,
                                              const QString& digitador = {});

// For a new installation: opens the existing company `codigo` (DMDaEmpresa(), on the
// connected system database), fills it through DMMovimento() and closes it again.
// Returns a line telling what was created. Throws TErro when a step fails.
QString CriaMovimentoDeDemonstracao(const QString& codigo, int ano = 2026);

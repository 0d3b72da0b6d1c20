#pragma once
// Demonstration bills for a new installation: the companion payables (JQX) and
// receivables (JWX) databases of a company, created when missing, with suppliers,
// customers and a few dozen bills around a reference date: late, due soon, due later,
// and a few partly paid ones (a settled part and its open remainder), so that a new
// user can settle one in the first minutes. Always the same bills for the same date.

#include "db/BancoDeDados.h"

#include <QDate>
#include <QString>

class TClssCadEmpresa;

struct TResumoDosTitulos {
    int fornecedores = 0;
    int clientes = 0;
    int pagar = 0;   // bills payable written
    int receber = 0; // bills receivable written
};

// With the company open on `livro` (types, departments and accounts are taken from
// it): creates each companion database that does not exist yet and fills it. A file
// that exists is left untouched. Throws TErro.
TResumoDosTitulos CriaTitulosDeDemonstracao(TClssCadEmpresa& empresa, TBancoDeDados& livro,
                                            const TCredenciais& credenciais, const QDate& referencia);

// For a new installation: opens the existing company `codigo` (DMDaEmpresa()), creates
// its demonstration bills around today and closes it. Returns a line telling what was
// created. Throws TErro.
QString CriaTitulosDeDemonstracao(const QString& codigo);

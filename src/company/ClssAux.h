#pragma once
// The carrier of a company-number lookup ("Consulta a CNPJ"): what the result page told,
// handed from the lookup window to the participants register.

#include "company/ClssCadEmpresa.h"

#include <QString>

class TClssAux {
public:
    QString NumeroFormatado = QString(18, QLatin1Char(' ')); // as the page shows it
    QString SoNumeros;                                       // 14 characters
    QString Codigo = QStringLiteral("$$$");                  // receives the digits-only number
    int Flag = 0;
    QString RazaoSocial;
    QString Nome; // a copy of the legal name: the one the participants screen uses
    TClssEndereco Endereco;
    QString Atividade; // main activity, code and description
    // Filled by the lookup without browser (ConsultaRapidaCNPJ) only.
    QString NomeFantasia;
    QString Telefone;
    QString Email;

    void Limpa() { *this = TClssAux(); }
};

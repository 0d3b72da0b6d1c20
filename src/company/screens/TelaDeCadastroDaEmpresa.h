#pragma once
// Base of the company's register screens: the register screen over the company's
// registers (TCadastrosDaEmpresa), opened when the screen is first shown.

#include "ui/TelaDeCadastro.h"

class TCadastrosDaEmpresa;

class TTelaDeCadastroDaEmpresa : public TTelaDeCadastro {
    Q_OBJECT
public:
    // `cadastros`: the registers shown; nullptr: the process-wide ones.
    TTelaDeCadastroDaEmpresa(const QString& titulo, TCadastrosDaEmpresa* cadastros, QWidget* parent = nullptr);

    TCadastrosDaEmpresa& Cadastros() const;

protected:
    bool AbreCadastros() override;

private:
    TCadastrosDaEmpresa* mCadastros;
};

/*
 * Binds the generic register screen to one set of company registers: opening goes through the same
 * accessor that callers use, so both reach the same object.
 */
#include "company/screens/TelaDeCadastroDaEmpresa.h"

#include "company/CadastrosDaEmpresa.h"

TTelaDeCadastroDaEmpresa::TTelaDeCadastroDaEmpresa(const QString& titulo, TCadastrosDaEmpresa* cadastros,
                                                   QWidget* parent)
    : TTelaDeCadastro(titulo, parent), mCadastros(cadastros) {}

TCadastrosDaEmpresa& TTelaDeCadastroDaEmpresa::Cadastros() const {
    return mCadastros ? *mCadastros : CadastrosDaEmpresa();
}

bool TTelaDeCadastroDaEmpresa::AbreCadastros() {
    return Cadastros().AbreCadastros();
}

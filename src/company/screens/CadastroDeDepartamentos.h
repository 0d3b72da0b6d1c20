#pragma once
// "Cadastro de Departamentos/Setores": the company's departments (cost centres) with
// their code, name, registration number and contact.

#include "company/screens/TelaDeCadastroDaEmpresa.h"

class TCadastroDeDepartamentos : public TTelaDeCadastroDaEmpresa {
    Q_OBJECT
public:
    static inline const QString Titulo = QStringLiteral("Cadastro de Departamentos/Setores");

    explicit TCadastroDeDepartamentos(const TItemDoMenu& item = {}, TCadastrosDaEmpresa* cadastros = nullptr,
                                      QWidget* parent = nullptr);

protected:
    void Monta() override;
};

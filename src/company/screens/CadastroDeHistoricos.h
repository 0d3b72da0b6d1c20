#pragma once
// "Cadastro de Históricos": the standard histories of the system database, shared by
// every company, with their code, text and default direction; a direction that is
// neither "E" nor "S" is drawn bold in red. The header has "Maiúsculas/Minúsculas".

#include "company/screens/TelaDeCadastroDaEmpresa.h"

class TCadastroDeHistoricos : public TTelaDeCadastroDaEmpresa {
    Q_OBJECT
public:
    static inline const QString Titulo = QStringLiteral("Cadastro de Históricos");

    explicit TCadastroDeHistoricos(const TItemDoMenu& item = {}, TCadastrosDaEmpresa* cadastros = nullptr,
                                   QWidget* parent = nullptr);

protected:
    void Monta() override;
};

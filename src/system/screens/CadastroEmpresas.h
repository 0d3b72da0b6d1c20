#pragma once
// Company register: the companies of the system database in the browse panel, with the
// columns "Codigo" (capitals, three characters, checked as it is typed) and "Razao
// Social". Every rule (code and name checks, identifiers, stamps, permission, the
// deletion that takes the company's ledger file with it) is the company table's
// (Empresas::AbreEmpresas).

#include "ui/DelegadosDaGrade.h"
#include "ui/TelaDeCadastro.h"

#include <memory>

class TTabelaEditada;

// The code column: capitals, three characters, and the code rules run as soon as the
// code is changed; a refused code is shown and not taken.
class TDelegadoCodigoDaEmpresa : public TDelegadoMaiusculas {
    Q_OBJECT
public:
    TDelegadoCodigoDaEmpresa(TTabelaEditada& tabela, QObject* parent = nullptr);
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    TTabelaEditada& mTabela;
};

class TCadastroEmpresas : public TTelaDeCadastro {
    Q_OBJECT

public:
    static inline const QString Titulo = QStringLiteral("Cadastro de Empresas");
    static constexpr int LarguraDoNome = 40; // characters of the name in this register

    explicit TCadastroEmpresas(QWidget* parent = nullptr);
    ~TCadastroEmpresas() override;

    TTabelaEditada* Tabela() const { return mTabela.get(); }

protected:
    bool AbreCadastros() override;
    void Monta() override;

private:
    std::unique_ptr<TTabelaEditada> mTabela;
};

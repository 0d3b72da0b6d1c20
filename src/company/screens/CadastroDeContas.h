#pragma once
// "Cadastro de Contas": the browse panel with the accounts (ordered by their state; the
// code of an inactive account in red; an empty code refused at once) and, beside a
// splitter, the current account's fields in four tabs: "Conta", "Contato", "Endereço"
// and "Cobrança". The header has the button "Maiúsculas/Minúsculas".

#include "company/screens/TelaDeCadastroDaEmpresa.h"

class QDataWidgetMapper;
class QSortFilterProxyModel;
class QTabWidget;
class QWidget;

class TCadastroDeContas : public TTelaDeCadastroDaEmpresa {
    Q_OBJECT
public:
    static inline const QString Titulo = QStringLiteral("Cadastro de Contas");

    explicit TCadastroDeContas(const TItemDoMenu& item = {}, TCadastrosDaEmpresa* cadastros = nullptr,
                               QWidget* parent = nullptr);

    // The state list of the accounts ("Ativa" "S", "Inativa" "N", ...).
    static QList<QPair<QString, QString>> EstadosDaConta();

    QTabWidget* mAbas = nullptr;
    // The edit box of a column in the tabs (named "m" + column), nullptr when none.
    QWidget* Campo(const QString& coluna) const;
    QSortFilterProxyModel* OrdemDasContas() const { return mOrdem; }

protected:
    void Monta() override;

private:
    void CriaAbas();
    QSortFilterProxyModel* mOrdem = nullptr;
    QDataWidgetMapper* mMapa = nullptr;
    QHash<QString, QWidget*> mCampos;
};

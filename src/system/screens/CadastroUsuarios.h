#pragma once
// Users register: the users table in the browse panel, with the columns "Usuário",
// "Nível" (a drop-down of the level descriptions storing 0 to 4) and "Arquivo
// Configuracao". Every rule (field checks, identifiers, stamps, permission, deletion
// confirmation) is the users table's (AbreUsuarios).

#include "ui/TelaDeCadastro.h"

#include <QStyledItemDelegate>

#include <memory>

class TTabelaEditada;

// The level column: shows the level's description and edits it in a drop-down whose
// item i stores the level i.
class TDelegadoNivel : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
};

class TCadastroUsuarios : public TTelaDeCadastro {
    Q_OBJECT

public:
    static inline const QString Titulo = QStringLiteral("Cadastro de Usuários");

    explicit TCadastroUsuarios(QWidget* parent = nullptr);
    ~TCadastroUsuarios() override;

    TTabelaEditada* Tabela() const { return mTabela.get(); }

protected:
    bool AbreCadastros() override;
    void Monta() override;

private:
    std::unique_ptr<TTabelaEditada> mTabela;
};

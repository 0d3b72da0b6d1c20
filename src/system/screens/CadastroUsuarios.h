#pragma once
// Users register: the users table in the browse panel, with the columns "Usuário",
// "Nível" (a drop-down of the level descriptions storing 0 to 4) and "Arquivo
// Configuracao". Every rule (field checks, identifiers, stamps, permission, deletion
// confirmation) is the users table's (AbreUsuarios).

#include "ui/FormBasico.h"

#include <QStyledItemDelegate>

#include <memory>

class QTableView;
class TTabelaEditada;
class TmMaisNovoMeuBrowse;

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

class TCadastroUsuarios : public TFormBasico {
    Q_OBJECT

public:
    static inline const QString Titulo = QStringLiteral("Cadastro de Usuários");

    explicit TCadastroUsuarios(QWidget* parent = nullptr);
    ~TCadastroUsuarios() override;

    TTabelaEditada* Tabela() const { return mTabela.get(); }

    TmMaisNovoMeuBrowse* mBrowse = nullptr;
    QTableView* mGrade = nullptr;

protected:
    void FormShow() override;

private:
    std::unique_ptr<TTabelaEditada> mTabela;
};

#pragma once
// Complementary data of the company open: the company record of its ledger database
// (TDMDaEmpresa::TabelaConfigEmpresa) as one card of labelled rows. The record is only
// changed and saved ("Gravar"); Esc drops the changes not yet saved. The code, the
// company size and the stamps are kept but not shown.

#include "ui/FormBasico.h"

#include <QHash>
#include <QStringList>

class QCheckBox;
class QPushButton;
class QScrollArea;
class TTabelaEditada;

class TCadastroEmpresas2 : public TFormBasico {
    Q_OBJECT

public:
    static inline const QString Titulo = QStringLiteral("Dados Complementares Empresa");

    enum class TEditor { Texto, Data, Lista, SimNao };
    struct TCampo {
        QString rotulo;
        QString coluna;
        TEditor editor = TEditor::Texto;
        // Lista: the items shown. With `guardaCodigo` the column keeps the item's leading
        // number ("203" for "203 Diretor"), otherwise the item's text.
        QStringList itens;
        bool guardaCodigo = false;
    };
    // The rows of the card, in order.
    static const QList<TCampo>& Campos();

    explicit TCadastroEmpresas2(QWidget* parent = nullptr);

    // The editor of a column (QLineEdit, QDateEdit, QComboBox or QCheckBox); nullptr for
    // a column the card does not show.
    QWidget* Editor(const QString& coluna) const { return mEditores.value(coluna); }
    // Shows the record's values in the editors.
    void Carrega();
    // Puts the editors' values in the record and saves it. False (the table has shown
    // why) when it was not saved.
    bool Grava();

    QScrollArea* mCartao = nullptr;
    QPushButton* mBotaoGravar = nullptr;

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QVariant ValorDoEditor(const TCampo& campo) const;
    void MostraNoEditor(const TCampo& campo, const QVariant& valor);

    TTabelaEditada* mTabela = nullptr;
    QHash<QString, QWidget*> mEditores;
};

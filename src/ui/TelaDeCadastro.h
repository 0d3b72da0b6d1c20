#pragma once
// Base of the register screens (users, companies, and the company's accounts, entry
// types, histories, departments and participants): a maximised child window with the
// header bar, the browse panel and, when asked for, header buttons such as
// "Maiúsculas/Minúsculas".
//
// When first shown the screen opens its tables (AbreCadastros); when that fails it
// shows "Nao consegui abrir a tabela!" and closes. Otherwise Monta() attaches the
// register's table, columns and delegates to the panel.

#include "ui/FormBasico.h"
#include "ui/ItensDoMenu.h"

#include <QStringList>

#include <functional>

class QAbstractItemModel;
class QPushButton;
class QTableView;
class TTabelaEditada;
class TmMaisNovoMeuBrowse;

class TTelaDeCadastro : public TFormBasico {
    Q_OBJECT
public:
    static inline const QString MensagemSemTabela = QStringLiteral("Nao consegui abrir a tabela!");
    static inline const QString TextoMaiusculas = QStringLiteral("Maiúsculas/Minúsculas");

    explicit TTelaDeCadastro(const QString& titulo, QWidget* parent = nullptr);
    ~TTelaDeCadastro() override;

    TmMaisNovoMeuBrowse* mBrowse = nullptr;
    QTableView* mGrade = nullptr; // the register's column view, made in Monta
    QPushButton* mBotaoMaiusculas = nullptr;

protected:
    void FormShow() override;
    // Opens the tables the screen shows; false when they cannot be opened.
    virtual bool AbreCadastros() = 0;
    // Attaches the register to the panel (the tables are open).
    virtual void Monta() = 0;

    // The header button "Maiúsculas/Minúsculas", before the close button.
    QPushButton* CriaBotaoMaiusculas(std::function<void()> acao);
    // A header button before the close button; after its action the grid has the focus.
    QPushButton* CriaBotaoDoCabecalho(const QString& texto, const QString& nome, std::function<void()> acao,
                                      const QString& dica = {});
    // Makes the column view over `modelo` (default: the table) and shows only the columns
    // `visiveis`, in that order.
    QTableView* CriaGrade(TTabelaEditada& tabela, const QStringList& visiveis,
                          QAbstractItemModel* modelo = nullptr);
};

#pragma once
// Base of the company register screens (accounts, entry types, histories,
// departments): a maximised child window with the header bar, the browse panel and,
// when asked for, the header button "Maiúsculas/Minúsculas".
//
// When first shown the screen opens the registers (AbreCadastros); when that fails it
// shows "Nao consegui abrir a tabela!" and closes. Otherwise Monta() attaches the
// register's table, columns and delegates to the panel.

#include "ui/FormBasico.h"
#include "ui/ItensDoMenu.h"

#include <QStringList>

#include <functional>

class QAbstractItemModel;
class QPushButton;
class QTableView;
class TCadastrosDaEmpresa;
class TTabelaEditada;
class TmMaisNovoMeuBrowse;

class TTelaDeCadastro : public TFormBasico {
    Q_OBJECT
public:
    static inline const QString MensagemSemTabela = QStringLiteral("Nao consegui abrir a tabela!");
    static inline const QString TextoMaiusculas = QStringLiteral("Maiúsculas/Minúsculas");

    // `cadastros`: the registers shown; nullptr: the process-wide ones.
    TTelaDeCadastro(const QString& titulo, TCadastrosDaEmpresa* cadastros, QWidget* parent = nullptr);
    ~TTelaDeCadastro() override;

    TCadastrosDaEmpresa& Cadastros() const;

    TmMaisNovoMeuBrowse* mBrowse = nullptr;
    QTableView* mGrade = nullptr; // the register's column view, made in Monta
    QPushButton* mBotaoMaiusculas = nullptr;

protected:
    void FormShow() override;
    // Attaches the register to the panel (the registers are open).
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

private:
    TCadastrosDaEmpresa* mCadastros;
};

#pragma once
// "Cadastro de Tipos de Lançamentos": the group list at the left (groups in proper case,
// bold, and "(Todos)" at the end for every type, those without a group row included),
// and at the right the browse panel with the types of the chosen group: groups bold with
// their description in capitals, types with their description indented. The code is
// typed through the mask "##.##"; changing a stored code asks before rewriting the
// entries. The split pseudo-type "--.--" is never shown.

#include "company/screens/TelaDeCadastroDaEmpresa.h"

#include <QVariant>

class QSortFilterProxyModel;
class TFiltroDosTipos;
class TListaDeGrupos;

class TCadastroDeTipos : public TTelaDeCadastroDaEmpresa {
    Q_OBJECT
public:
    static inline const QString Titulo = QStringLiteral("Cadastro de Tipos de Lançamentos");
    static inline const QString TextoTodos = QStringLiteral("(Todos)");

    explicit TCadastroDeTipos(const TItemDoMenu& item = {}, TCadastrosDaEmpresa* cadastros = nullptr,
                              QWidget* parent = nullptr);
    ~TCadastroDeTipos() override;

    QTableView* mGrupos = nullptr; // the group list
    // Shows the types of a row of the group list (the last row: every type). False when
    // the current type could not be posted first (the list stays where it was).
    bool EscolheGrupo(int linhaDaLista);
    // Row of the group list chosen now.
    int GrupoEscolhido() const { return mGrupoEscolhido; }
    QAbstractItemModel* ListaDeGrupos() const;
    QSortFilterProxyModel* FiltroDosTipos() const;

protected:
    void Monta() override;

private:
    TListaDeGrupos* mLista = nullptr;
    TFiltroDosTipos* mFiltro = nullptr;
    int mGrupoEscolhido = -1;
    QVariant mGrupoAtual; // GRUPO shown (null: every type)
    QString mPrefixoAtual;
    bool mTodos = true;
    bool mEscolhendo = false;
};

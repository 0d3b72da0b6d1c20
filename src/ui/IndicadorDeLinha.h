#pragma once
// Row indicator of a grid: a narrow vertical header whose sections show, instead of row
// numbers, the state of each row: an arrow on the current row, a pencil on a row with
// changes not yet written, an asterisk on a new row not yet written.
//
// The view's rows are mapped to states by a function given by the owner (the browse
// panel maps them to its edited table through any proxy models).
//
//     auto* indicador = new TIndicadorDeLinha(grade);
//     indicador->EstadoDaLinha = [&](int linha) { return tabela.Estado(linha); };
//     grade->setVerticalHeader(indicador);

#include "db/TabelaEditada.h"

#include <QHeaderView>

#include <functional>

class QTableView;

class TIndicadorDeLinha : public QHeaderView {
    Q_OBJECT
public:
    enum class TGlifo { Nenhum, Atual, Editando, Inserindo };

    static constexpr int Largura = 16;

    explicit TIndicadorDeLinha(QTableView* grade);

    // State of a row of the view; unset: every row is Normal.
    std::function<TEstadoDaLinha(int linha)> EstadoDaLinha;

    // What the section of a row shows.
    TGlifo Glifo(int linha) const;

    // Repaints every section (the model's data changes repaint by themselves).
    void Redesenha();

    void setModel(QAbstractItemModel* model) override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QTableView* mGrade;
    QMetaObject::Connection mDados;
};

#pragma once
// What the expressions of a template can use, in a tree: the datasets bound at the
// moment with their fields, the report's text variables and the values of the run,
// the aggregates and the template functions with their declarations and descriptions.
// A double-click hands the expression to insert.

#include "reports/FuncoesDoRelatorio.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <utility>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

class TListaDeExpressoes : public QWidget {
    Q_OBJECT
public:
    explicit TListaDeExpressoes(QWidget* pai = nullptr);

    // Datasets as (name, fields); report variables; functions (grouped by category).
    void Define(const QList<std::pair<QString, QStringList>>& conjuntos, const QStringList& variaveis,
                const QList<TDescricaoDeFuncao>& funcoes);

    QTreeWidget* Arvore() const { return mArvore; }
    // The item whose text is `texto` under the top-level group `grupo` (for tests and scripts).
    QTreeWidgetItem* Item(const QString& grupo, const QString& texto) const;
    // The expression an item inserts ("" for a group).
    static QString ExpressaoDoItem(const QTreeWidgetItem* item);

signals:
    void ExpressaoEscolhida(const QString& expressao);

private:
    QTreeWidget* mArvore;
    QLabel* mDescricao;
};

/*
 * Shows a tree of what a report expression can use, with a label below it describing the current
 * entry. Define rebuilds the tree from the datasets, variables and functions it is given, adding
 * fixed lists of system variables and aggregates. Each leaf carries its expression and description
 * as item data; selecting it fills the label, and double-clicking it emits ExpressaoEscolhida with
 * the expression. Item and ExpressaoDoItem let other code find an entry and read the same data.
 */
#include "reports/engine/screens/ListaDeExpressoes.h"

#include <QHeaderView>
#include <QLabel>
#include <QMap>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Only leaves get these roles. Group nodes leave them unset, so they read back as empty strings,
// which is how a group is told from a usable entry.
constexpr int kExpressao = Qt::UserRole + 1;
constexpr int kDescricao = Qt::UserRole + 2;

// The new item belongs to its parent node. Without a description, the expression itself serves as
// label text and tooltip, as happens for dataset fields.
QTreeWidgetItem* Folha(QTreeWidgetItem* pai, const QString& texto, const QString& expressao,
                       const QString& descricao = QString()) {
    auto* item = new QTreeWidgetItem(pai, {texto});
    item->setData(0, kExpressao, expressao);
    item->setData(0, kDescricao, descricao.isEmpty() ? expressao : descricao);
    item->setToolTip(0, descricao.isEmpty() ? expressao : descricao);
    return item;
}
} // namespace

TListaDeExpressoes::TListaDeExpressoes(QWidget* pai) : QWidget(pai) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    mArvore = new QTreeWidget(this);
    mArvore->setObjectName(QStringLiteral("ListaDeExpressoes"));
    mArvore->setHeaderLabel(QStringLiteral("Dados, variáveis e funções"));
    mArvore->header()->setStretchLastSection(true);
    layout->addWidget(mArvore, 1);
    mDescricao = new QLabel(this);
    mDescricao->setWordWrap(true);
    mDescricao->setMinimumHeight(40);
    mDescricao->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    mDescricao->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(mDescricao);

    // The item is null when nothing is current, so the label is emptied then.
    connect(mArvore, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        mDescricao->setText(item ? item->data(0, kDescricao).toString() : QString());
    });
    connect(mArvore, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        const QString e = ExpressaoDoItem(item);
        if (!e.isEmpty())
            emit ExpressaoEscolhida(e);
    });
}

// Replaces the whole tree: clear() deletes the old items, so pointers obtained earlier from Item
// must not be kept across this call.
void TListaDeExpressoes::Define(const QList<std::pair<QString, QStringList>>& conjuntos,
                                const QStringList& variaveis, const QList<TDescricaoDeFuncao>& funcoes) {
    mArvore->clear();
    auto* dados = new QTreeWidgetItem(mArvore, {QStringLiteral("Conjuntos de dados")});
    for (const auto& [nome, campos] : conjuntos) {
        auto* c = new QTreeWidgetItem(dados, {nome});
        // Field names are quoted: dataset Clientes with field Nome gives Clientes."Nome". The
        // two-argument arg() substitutes in one pass, so a %1 inside a name stays as it is.
        for (const QString& campo : campos)
            Folha(c, campo, QStringLiteral("%1.\"%2\"").arg(nome, campo));
    }

    auto* vars = new QTreeWidgetItem(mArvore, {QStringLiteral("Variáveis")});
    for (const QString& v : variaveis)
        Folha(vars, v, v, QStringLiteral("%1: variável de texto do relatório").arg(v));
    const QList<std::pair<const char*, const char*>> sistema{
        {"Pagina", "Número da página impressa"},
        {"TotalDePaginas", "Número total de páginas do relatório"},
        {"Linha", "Número da linha da banda de dados (a partir de 1)"},
        {"Data", "Data da geração do relatório"},
        {"Hora", "Hora da geração do relatório (hh:mm)"},
    };
    // The descriptions hold accented letters and need fromUtf8; the names are plain ASCII.
    for (const auto& [nome, descricao] : sistema)
        Folha(vars, QString::fromLatin1(nome), QString::fromLatin1(nome),
              QStringLiteral("%1: %2").arg(QString::fromLatin1(nome), QString::fromUtf8(descricao)));

    auto* agregados = new QTreeWidgetItem(mArvore, {QStringLiteral("Agregados")});
    const QList<std::pair<const char*, const char*>> funcoesDeAgregado{
        {"SUM", "Soma da expressão nas linhas da banda de dados: SUM(expressao, 'Banda')"},
        {"COUNT", "Quantidade de linhas da banda de dados: COUNT('Banda')"},
        {"AVG", "Média da expressão: AVG(expressao, 'Banda')"},
        {"MIN", "Menor valor da expressão: MIN(expressao, 'Banda')"},
        {"MAX", "Maior valor da expressão: MAX(expressao, 'Banda')"},
    };
    // The expression is just the name with empty parentheses, such as SUM(); the arguments appear
    // only in the description.
    for (const auto& [nome, descricao] : funcoesDeAgregado)
        Folha(agregados, QString::fromLatin1(nome), QStringLiteral("%1()").arg(QString::fromLatin1(nome)),
              QString::fromUtf8(descricao));

    auto* grupoDeFuncoes = new QTreeWidgetItem(mArvore, {QStringLiteral("Funções")});
    QMap<QString, QTreeWidgetItem*> categorias;
    for (const TDescricaoDeFuncao& f : funcoes) {
        // The reference points into the map, where operator[] inserts null for a new category, so
        // the assignment below also stores the node for later functions. Categories appear in the
        // order they are first met, not sorted.
        QTreeWidgetItem*& categoria = categorias[f.Categoria];
        if (!categoria)
            categoria = new QTreeWidgetItem(grupoDeFuncoes, {f.Categoria});
        Folha(categoria, f.Nome, f.Nome + QStringLiteral("()"),
              f.Declaracao + QLatin1Char('\n') + f.Descricao);
    }
    // Opens only the top-level groups; datasets and function categories start collapsed.
    mArvore->expandToDepth(0);
}

// Searches breadth first below the named group, so with equal texts the shallower item wins: a
// category is found before a function of the same name. The group itself never matches, and null
// means nothing was found.
QTreeWidgetItem* TListaDeExpressoes::Item(const QString& grupo, const QString& texto) const {
    for (int i = 0; i < mArvore->topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = mArvore->topLevelItem(i);
        if (g->text(0) != grupo)
            continue;
        QList<QTreeWidgetItem*> pendentes{g};
        while (!pendentes.isEmpty()) {
            QTreeWidgetItem* item = pendentes.takeFirst();
            if (item != g && item->text(0) == texto)
                return item;
            for (int j = 0; j < item->childCount(); ++j)
                pendentes << item->child(j);
        }
    }
    return nullptr;
}

QString TListaDeExpressoes::ExpressaoDoItem(const QTreeWidgetItem* item) {
    return item ? item->data(0, kExpressao).toString() : QString();
}

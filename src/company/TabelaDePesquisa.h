#pragma once
// TTabelaDePesquisa: the read-only search copy of a register table.
//
// It shows the rows of an edited table as they are written in the database (a row
// being inserted is left out, a row being edited shows its values as read), through an
// optional filter and in one of its named orders, and keeps a cursor of its own, so that
// a look-up never moves the cursor of the screen that edits the table. The copy follows
// the table: whenever the table's rows change the copy is rebuilt and its cursor stays
// on the same record (by the table's key) when that record is still shown.
//
// The cursor is either on a row or past the last row ("end of data", Fim()): a failed
// look-up leaves it there, and a reader of the current record then sees no record.

#include "db/TabelaEditada.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>

class TTabelaDePesquisa : public QAbstractTableModel {
    Q_OBJECT
public:
    // Whether a row of the table (by its index in the table) belongs to the copy.
    using TFiltro = std::function<bool(const TTabelaDePesquisa& copia, int linhaDaTabela)>;

    explicit TTabelaDePesquisa(TTabelaEditada& origem, QObject* parent = nullptr);

    TTabelaEditada* Origem() const { return mOrigem.data(); }

    void DefineFiltro(TFiltro filtro);
    // A named order: rows sorted by these columns (text ignoring case, numbers as numbers,
    // empty values first), ties kept in the table's order.
    void DefineOrdem(const QString& nome, const QStringList& colunas);
    // Switches to a named order; an empty name gives the table's own order. An unknown
    // name throws TErro.
    void Ordena(const QString& nome);
    QString Ordem() const { return mOrdem; }

    // Value of a column of a table row as written in the database.
    QVariant ValorGravado(int linhaDaTabela, const QString& coluna) const;

    // --- rows and cursor ----------------------------------------------------------
    int Linhas() const { return int(mMapa.size()); }
    // Index in the table of a row of the copy; -1 when out of range.
    int LinhaDaTabela(int linha) const;
    // Row of the copy that shows a row of the table; -1 when it is not shown.
    int LinhaDaCopia(int linhaDaTabela) const;

    // Past the last row (also when the copy is empty).
    bool Fim() const { return mPosicao < 0 || mPosicao >= Linhas(); }
    // Row under the cursor; -1 at the end.
    int Posicao() const { return Fim() ? -1 : mPosicao; }
    void Primeiro() { VaiPara(0); }
    void Proximo();
    void VaiParaOFim() { mPosicao = -1; }
    // Moves the cursor to a row of the copy (out of range: to the end).
    void VaiPara(int linha);

    // First row, in the current order, whose column equals `valor` ignoring case and
    // blanks on the right. Found: the cursor goes there and true is returned; otherwise
    // the cursor is left at the end. An unknown column is never found.
    bool Localiza(const QString& coluna, const QVariant& valor);

    // The current row's value of a column; null at the end.
    QVariant Valor(const QString& coluna) const;
    QVariant Valor(int linha, const QString& coluna) const;
    QVariantMap Registro() const;

    // QAbstractTableModel (the table's columns and captions).
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void Reconstroi();
    bool Menor(int a, int b) const;

    QPointer<TTabelaEditada> mOrigem;
    TFiltro mFiltro;
    QHash<QString, QStringList> mOrdens;
    QString mOrdem;
    QList<int> mMapa; // copy row -> table row
    int mPosicao = -1;
};

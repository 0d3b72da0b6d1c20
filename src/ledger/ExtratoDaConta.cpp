/*
 * Holds the result rows of an account in memory as a read-only Qt table, with a computed balance
 * column added after the query's own columns. Carrega comes first and leaves the balance cells
 * null; CalculaSaldos then fills them and moves the cursor to the last row. The cursor row is part
 * of the model, and its changes are announced by LinhaAtualMudou.
 */
#include "ledger/ExtratoDaConta.h"

#include "db/BancoDeDados.h"

TExtratoDaConta::TExtratoDaConta(QObject* parent) : QAbstractTableModel(parent) {}

// The account and date are only remembered here; the rows are taken as given, without filtering or
// sorting.
void TExtratoDaConta::Carrega(const QString& conta, const QDate& dataInicial, const TResultado& linhas) {
    beginResetModel();
    mAberto = true;
    mTemSaldos = false;
    mConta = conta;
    mDataInicial = dataInicial;
    mColunas = linhas.colunas;
    // The balance must stay the last column: Valor and CalculaSaldos find it by position, and the
    // stored rows have no cell for it.
    mColunas << ColunaSaldo;
    mLinhas = linhas.linhas;
    // One balance per row, so that CalculaSaldos can assign by index.
    mSaldos = QList<TDinheiro>(mLinhas.size());
    mColunaValor = int(mColunas.indexOf(QStringLiteral("VALOR")));
    mColunaId = int(mColunas.indexOf(QStringLiteral("IDMOVTO")));
    mLinhaAtual = mLinhas.isEmpty() ? -1 : 0;
    endResetModel();
    // Emitted even when the row number is the same as before, because the row behind it is another
    // one.
    emit LinhaAtualMudou(mLinhaAtual);
}

// The account and start date keep their last values after closing; only the rows, columns,
// balances and cursor are cleared.
void TExtratoDaConta::Fecha() {
    beginResetModel();
    mAberto = false;
    mTemSaldos = false;
    mColunas.clear();
    mLinhas.clear();
    mSaldos.clear();
    mColunaValor = mColunaId = -1;
    mLinhaAtual = -1;
    endResetModel();
    emit LinhaAtualMudou(mLinhaAtual);
}

// Starting from 100.00, amounts of -30.00 and 50.00 give balances of 70.00 and 120.00. Each call
// starts afresh from `inicial`, so it can be repeated. Without a VALOR column each row shows
// `inicial`.
void TExtratoDaConta::CalculaSaldos(const TDinheiro& inicial) {
    TDinheiro saldo = inicial;
    for (int i = 0; i < mLinhas.size(); ++i) {
        if (mColunaValor >= 0)
            saldo += TDinheiro::DeVariant(mLinhas.at(i).at(mColunaValor));
        mSaldos[i] = saldo;
    }
    mTemSaldos = true;
    if (!mLinhas.isEmpty()) {
        const int c = int(mColunas.size()) - 1;
        emit dataChanged(index(0, c), index(int(mLinhas.size()) - 1, c));
    }
    DefineLinhaAtual(int(mLinhas.size()) - 1);
}

int TExtratoDaConta::Coluna(const QString& nome) const {
    return int(mColunas.indexOf(nome.toUpper()));
}

QVariant TExtratoDaConta::Valor(int linha, const QString& coluna) const {
    if (linha < 0 || linha >= mLinhas.size())
        return {};
    const int c = Coluna(coluna);
    if (c < 0)
        return {};
    // Answered before mLinhas is read, as the balance index lies past the end of the stored row.
    if (c == mColunas.size() - 1)
        return mTemSaldos ? QVariant(mSaldos.at(linha).ParaDouble()) : QVariant();
    return mLinhas.at(linha).at(c);
}

qint64 TExtratoDaConta::IdMovto(int linha) const {
    if (linha < 0 || linha >= mLinhas.size() || mColunaId < 0)
        return -1;
    return mLinhas.at(linha).at(mColunaId).toLongLong();
}

int TExtratoDaConta::LinhaDoLancamento(qint64 idMovto) const {
    for (int i = 0; i < mLinhas.size(); ++i)
        if (IdMovto(i) == idMovto)
            return i;
    return -1;
}

TDinheiro TExtratoDaConta::Saldo(int linha) const {
    if (!mTemSaldos || linha < 0 || linha >= mSaldos.size())
        return {};
    return mSaldos.at(linha);
}

// Clamps to the existing rows: with 5 rows, 9 becomes 4 and -3 becomes 0. No signal goes out when
// the resulting row is already the current one.
void TExtratoDaConta::DefineLinhaAtual(int linha) {
    const int nova = mLinhas.isEmpty() ? -1 : qBound(0, linha, int(mLinhas.size()) - 1);
    if (nova == mLinhaAtual)
        return;
    mLinhaAtual = nova;
    emit LinhaAtualMudou(mLinhaAtual);
}

int TExtratoDaConta::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(mLinhas.size());
}

int TExtratoDaConta::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(mColunas.size());
}

QVariant TExtratoDaConta::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= mLinhas.size() || index.column() >= mColunas.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // Read through Valor so that the balance column gets the same treatment as in direct calls.
    return Valor(index.row(), mColunas.at(index.column()));
}

QVariant TExtratoDaConta::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < mColunas.size() ? QVariant(mColunas.at(section)) : QVariant();
    return section + 1;
}

#include "moc_ExtratoDaConta.cpp"

/*
 * Holds no row data of its own, only mMapa, a filtered and sorted list of row indexes into the
 * edited table. A change in the table's rows, a new filter or a new order leads to Reconstroi,
 * which fills the list again and places the cursor anew. Sorting, look-ups, reads under the cursor
 * and the view's data all take their values from ValorGravado, so they agree on the written state
 * of a row. The table is held by a guarded pointer: once it is gone, reads give null and look-ups
 * fail.
 */
#include "company/TabelaDePesquisa.h"

#include "common/Rotinas.h"

#include <algorithm>

namespace {

// <0, 0, >0 as `a` sorts before, with or after `b`; empty values first.
int Compara(const QVariant& a, const QVariant& b) {
    const bool va = a.isNull() || !a.isValid();
    const bool vb = b.isNull() || !b.isValid();
    if (va || vb)
        return va == vb ? 0 : (va ? -1 : 1);
    // Both sides must be numbers: 9 then sorts before 10, while as text "10" would come first. A
    // number against a text falls through to the text comparison.
    if (EhNumero(a) && EhNumero(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return a.toDate() < b.toDate() ? -1 : (b.toDate() < a.toDate() ? 1 : 0);
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return a.toDateTime() < b.toDateTime() ? -1 : (b.toDateTime() < a.toDateTime() ? 1 : 0);
    return QString::compare(SemBrancosADireita(ValorComoTexto(a)), SemBrancosADireita(ValorComoTexto(b)),
                            Qt::CaseInsensitive);
}

} // namespace

TTabelaDePesquisa::TTabelaDePesquisa(TTabelaEditada& origem, QObject* parent)
    : QAbstractTableModel(parent), mOrigem(&origem) {
    auto reconstroi = [this] { Reconstroi(); };
    connect(&origem, &QAbstractItemModel::modelReset, this, reconstroi);
    connect(&origem, &QAbstractItemModel::rowsInserted, this, reconstroi);
    connect(&origem, &QAbstractItemModel::rowsRemoved, this, reconstroi);
    // A value changed in memory is not written yet: the copy, which shows the written
    // values, stays as it is until the table is read again.
    connect(&origem, &QAbstractItemModel::layoutChanged, this, reconstroi);
    // The table may already hold rows, inserted before these connections existed. The cursor
    // begins at the end, so this first fill leaves it there even when there are rows.
    Reconstroi();
}

void TTabelaDePesquisa::DefineFiltro(TFiltro filtro) {
    mFiltro = std::move(filtro);
    Reconstroi();
}

// Redefining the order in use takes effect at once; any other is just stored until Ordena selects
// it.
void TTabelaDePesquisa::DefineOrdem(const QString& nome, const QStringList& colunas) {
    mOrdens.insert(nome, colunas);
    if (nome == mOrdem)
        Reconstroi();
}

void TTabelaDePesquisa::Ordena(const QString& nome) {
    if (!nome.isEmpty() && !mOrdens.contains(nome))
        throw TErro(QStringLiteral("Erro: ordem %1 inexistente").arg(nome));
    // Assigned after the check, so an unknown name throws with the previous order still in force.
    mOrdem = nome;
    Reconstroi();
}

QVariant TTabelaDePesquisa::ValorGravado(int linhaDaTabela, const QString& coluna) const {
    if (!mOrigem)
        return {};
    // Only a row under edit keeps an older value apart from the current one. The index is the
    // table's, not the copy's.
    if (mOrigem->Estado(linhaDaTabela) == TEstadoDaLinha::Editada)
        return TLinhaParaGravar(*mOrigem, linhaDaTabela).ValorAntigo(coluna);
    return mOrigem->Valor(linhaDaTabela, coluna);
}

// The first column that differs decides: with two columns, (A, 1) comes before (A, 2). Full ties
// must give false, as std::stable_sort needs a strict order, and that keeps them in the table's
// order.
bool TTabelaDePesquisa::Menor(int a, int b) const {
    for (const QString& coluna : mOrdens.value(mOrdem)) {
        const int c = Compara(ValorGravado(a, coluna), ValorGravado(b, coluna));
        if (c != 0)
            return c < 0;
    }
    return false;
}

void TTabelaDePesquisa::Reconstroi() {
    // The record under the cursor, to find it again.
    QVariant chave;
    const QString colunaChave = mOrigem ? mOrigem->Definicao().chave : QString();
    // mMapa still describes the table before the change, so its index can lie past the end of a
    // table that has shrunk.
    if (mOrigem && !Fim() && mMapa.at(mPosicao) < mOrigem->Linhas())
        chave = ValorGravado(mMapa.at(mPosicao), colunaChave);
    const bool estavaNoFim = Fim();

    beginResetModel();
    mMapa.clear();
    if (mOrigem) { // a closed table has no rows
        for (int i = 0; i < mOrigem->Linhas(); ++i) {
            if (mOrigem->Estado(i) == TEstadoDaLinha::Inserida)
                continue;
            // The filter gets the table's index and should read through ValorGravado; calls that
            // take a row of the copy would use a map that is still being filled.
            if (mFiltro && !mFiltro(*this, i))
                continue;
            mMapa << i;
        }
        if (!mOrdem.isEmpty())
            std::stable_sort(mMapa.begin(), mMapa.end(), [this](int a, int b) { return Menor(a, b); });
    }
    endResetModel();

    // A key found again puts the cursor on its row, and a key no longer shown leaves it at the
    // end. The first row is taken only when the cursor was on a row but no key could be read.
    mPosicao = -1;
    if (!chave.isNull()) {
        for (int i = 0; i < mMapa.size(); ++i)
            if (ValorGravado(mMapa.at(i), colunaChave) == chave) {
                mPosicao = i;
                break;
            }
    }
    // Like a dataset reopened, the cursor starts on the first row unless it was at the end.
    if (mPosicao < 0 && chave.isNull() && !estavaNoFim)
        mPosicao = mMapa.isEmpty() ? -1 : 0;
}

int TTabelaDePesquisa::LinhaDaTabela(int linha) const {
    return linha >= 0 && linha < mMapa.size() ? mMapa.at(linha) : -1;
}

int TTabelaDePesquisa::LinhaDaCopia(int linhaDaTabela) const {
    return int(mMapa.indexOf(linhaDaTabela));
}

// From the last of three rows the position goes from 2 to 3, which counts as the end; further
// calls change nothing.
void TTabelaDePesquisa::Proximo() {
    if (!Fim())
        ++mPosicao;
}

void TTabelaDePesquisa::VaiPara(int linha) {
    mPosicao = linha >= 0 && linha < mMapa.size() ? linha : -1;
}

bool TTabelaDePesquisa::Localiza(const QString& coluna, const QVariant& valor) {
    mPosicao = -1;
    if (!mOrigem || mOrigem->Coluna(coluna) < 0)
        return false;
    const QString procurado = SemBrancosADireita(ValorComoTexto(valor));
    const bool nulo = valor.isNull() || !valor.isValid();
    for (int i = 0; i < mMapa.size(); ++i) {
        const QVariant v = ValorGravado(mMapa.at(i), coluna);
        // A null `valor` matches only a null column, and a null column never matches an empty
        // text.
        if (nulo ? (v.isNull() || !v.isValid())
                 : (!v.isNull() && v.isValid() &&
                    SemBrancosADireita(ValorComoTexto(v)).compare(procurado, Qt::CaseInsensitive) == 0)) {
            mPosicao = i;
            return true;
        }
    }
    return false;
}

QVariant TTabelaDePesquisa::Valor(const QString& coluna) const {
    return Fim() ? QVariant() : ValorGravado(mMapa.at(mPosicao), coluna);
}

QVariant TTabelaDePesquisa::Valor(int linha, const QString& coluna) const {
    const int t = LinhaDaTabela(linha);
    return t < 0 ? QVariant() : ValorGravado(t, coluna);
}

QVariantMap TTabelaDePesquisa::Registro() const {
    QVariantMap m;
    if (Fim() || !mOrigem)
        return m;
    for (const QString& coluna : mOrigem->Colunas())
        m.insert(coluna, ValorGravado(mMapa.at(mPosicao), coluna));
    return m;
}

int TTabelaDePesquisa::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : Linhas();
}

int TTabelaDePesquisa::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !mOrigem ? 0 : mOrigem->columnCount();
}

QVariant TTabelaDePesquisa::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !mOrigem || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return Valor(index.row(), mOrigem->Colunas().value(index.column()));
}

QVariant TTabelaDePesquisa::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!mOrigem)
        return {};
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    return mOrigem->headerData(section, orientation, role);
}

#include "moc_TabelaDePesquisa.cpp"

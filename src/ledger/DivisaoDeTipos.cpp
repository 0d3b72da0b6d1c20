/*
 * Keeps the parts of a split entry in one list and serves them as an editable Qt table. A view
 * edits through setData and other code through Adiciona, DefineTipo and DefineValor, but all of
 * them work on the same list, store amounts without sign and emit TotalMudou, so that a listener
 * can read Total() again. Type descriptions come from the BuscaDescricao callback at the moment a
 * type is stored; it has to be set before parts are added, or their descriptions stay empty.
 */
#include "ledger/DivisaoDeTipos.h"

#include "common/Erro.h"

namespace {
// Indexed by TColuna, so the order here must follow that enum. headerData uses it for the columns
// that have no caption of their own.
const char* const kNomes[] = {"IDSUBMOVTO", "IDMOVTO", "TIPOLANC", "VALOR", "DESCRICAOTIPO"};
}

TDivisaoDeTipos::TDivisaoDeTipos(QObject* parent) : QAbstractTableModel(parent) {}

// Tests the callback first, because calling an empty std::function throws. A blank type gets an
// empty description without a lookup.
QString TDivisaoDeTipos::Descricao(const QString& tipo) const {
    if (!BuscaDescricao || tipo.trimmed().isEmpty())
        return {};
    return BuscaDescricao(tipo);
}

// An already empty set returns early, so views are not reset and TotalMudou is not emitted for
// nothing.
void TDivisaoDeTipos::Limpa() {
    if (mPartes.isEmpty())
        return;
    beginResetModel();
    mPartes.clear();
    endResetModel();
    emit TotalMudou();
}

// The description is looked up once and stored with the part; it is not refreshed until the type
// is set again. An amount of -12.50 is kept as 12.50. The returned row holds only until rows
// before it are inserted or removed.
int TDivisaoDeTipos::Adiciona(const QString& tipo, const TDinheiro& valor, const QVariant& idSubMovto,
                              const QVariant& idMovto) {
    const int linha = int(mPartes.size());
    beginInsertRows({}, linha, linha);
    mPartes.append(TParteDaDivisao{idSubMovto, idMovto, tipo, valor.Abs(), Descricao(tipo)});
    endInsertRows();
    emit TotalMudou();
    return linha;
}

// A row out of range is refused by removeRows, with no change and no signal.
void TDivisaoDeTipos::Remove(int linha) {
    removeRows(linha, 1);
}

// Goes through setData so that the description follows the new type. For a row out of range
// index() gives an invalid index, which setData refuses.
void TDivisaoDeTipos::DefineTipo(int linha, const QString& tipo) {
    setData(index(linha, TipoLancamento), tipo);
}

// Stores the TDinheiro directly, since setData would take it through text or a double. It
// therefore needs its own range check and signals.
void TDivisaoDeTipos::DefineValor(int linha, const TDinheiro& valor) {
    if (linha < 0 || linha >= mPartes.size())
        return;
    mPartes[linha].Valor = valor.Abs();
    emit dataChanged(index(linha, Valor), index(linha, Valor));
    emit TotalMudou();
}

// Rounds the sum once, not each part: 0.004 + 0.004 gives 0.008 and so 0.01, where rounding each
// part first would give 0.00.
TDinheiro TDivisaoDeTipos::Total() const {
    TDinheiro t;
    for (const TParteDaDivisao& p : mPartes)
        t += p.Valor.Abs();
    return t.Arredondado(2);
}

int TDivisaoDeTipos::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(mPartes.size());
}

int TDivisaoDeTipos::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(NumeroDeColunas);
}

QVariant TDivisaoDeTipos::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= mPartes.size())
        return {};
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const TParteDaDivisao& p = mPartes.at(index.row());
    switch (index.column()) {
    case IdSubMovto:
        return p.IdSubMovto;
    case IdMovto:
        return p.IdMovto;
    case TipoLancamento:
        return p.TipoLancamento;
    case Valor:
        return p.Valor.ParaDouble();
    case DescricaoTipo:
        return p.DescricaoTipo;
    default:
        return {};
    }
}

// A false answer leaves the part as it was and emits nothing. Only the type and the amount can be
// written; the description changes as a result of the type.
bool TDivisaoDeTipos::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || index.row() >= mPartes.size() || role != Qt::EditRole)
        return false;
    TParteDaDivisao& p = mPartes[index.row()];
    switch (index.column()) {
    case TipoLancamento:
        p.TipoLancamento = value.toString();
        p.DescricaoTipo = Descricao(p.TipoLancamento);
        // The range runs from the type to the description column, so views repaint both although
        // the amount lies between them.
        emit dataChanged(this->index(index.row(), TipoLancamento), this->index(index.row(), DescricaoTipo));
        emit TotalMudou();
        return true;
    case Valor: {
        TDinheiro v;
        // Text is parsed as a typed amount, and any other variant has to convert to a number;
        // either one failing rejects the edit.
        if (value.typeId() == QMetaType::QString) {
            bool ok = false;
            v = TDinheiro::DeTexto(value.toString(), &ok);
            if (!ok)
                return false;
        } else {
            bool ok = false;
            const double d = value.toDouble(&ok);
            if (!ok)
                return false;
            // DeDouble may throw for a number it cannot hold. The exception is turned into a
            // refused edit, because it must not travel through the Qt code that calls setData.
            try {
                v = TDinheiro::DeDouble(d);
            } catch (const TErro&) {
                return false;
            }
        }
        p.Valor = v.Abs();
        emit dataChanged(index, index);
        emit TotalMudou();
        return true;
    }
    default:
        return false;
    }
}

Qt::ItemFlags TDivisaoDeTipos::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Keep these two columns in step with the cases setData accepts.
    if (index.column() == TipoLancamento || index.column() == Valor)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TDivisaoDeTipos::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal) {
        // Captions of the split grid; the key columns keep their names.
        switch (section) {
        case TipoLancamento:
            return QStringLiteral("Categoria");
        case Valor:
            return QStringLiteral("Valor");
        case DescricaoTipo:
            return QStringLiteral("Descricao da Categoria");
        default:
            return section >= 0 && section < NumeroDeColunas ? QVariant(QString::fromLatin1(kNomes[section]))
                                                             : QVariant();
        }
    }
    return section + 1;
}

// A row equal to the current size appends. The new parts are all blank, so inserting each at the
// same position gives the same result as inserting them in order.
bool TDivisaoDeTipos::insertRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || row > mPartes.size() || count < 1)
        return false;
    beginInsertRows({}, row, row + count - 1);
    for (int i = 0; i < count; ++i)
        mPartes.insert(row, TParteDaDivisao{});
    endInsertRows();
    emit TotalMudou();
    return true;
}

// The whole range must exist: with 3 parts, row 2 and count 2 are refused (4 > 3) instead of
// removing just the last part.
bool TDivisaoDeTipos::removeRows(int row, int count, const QModelIndex& parent) {
    if (parent.isValid() || row < 0 || count < 1 || row + count > mPartes.size())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    mPartes.remove(row, count);
    endRemoveRows();
    emit TotalMudou();
    return true;
}

#include "moc_DivisaoDeTipos.cpp"

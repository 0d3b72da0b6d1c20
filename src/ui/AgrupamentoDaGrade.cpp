/*
 * Turns a flat source table into one list of group rows and source rows, held in mLinhas. Constroi
 * reads the keys, sorts source row numbers into mOrdem and cuts that order into nested groups;
 * MontaLinhas then flattens the groups into rows, leaving out what lies inside collapsed ones, and
 * fills the reverse maps. Source signals arrive in pairs: the first opens a change on this model
 * and notes its kind in mPendente, the second makes FonteTerminou rebuild and close that same
 * change. Rebuilds that can move rows run between ComecaLayout and TerminaLayout, which carry
 * persistent indexes across by group id or source index. Collapsing reruns MontaLinhas alone,
 * since neither the order nor the groups change.
 */
#include "ui/AgrupamentoDaGrade.h"

#include "common/Rotinas.h"

#include <QDate>
#include <QDateTime>
#include <QFont>
#include <QLocale>

#include <algorithm>

namespace {

// Written before the key of each level in a group id, so the id of an inner group is the id of its
// outer group plus one more part.
const QChar kSeparadorDeNivel(0x1e);

// Text made of blanks counts as empty, like a null value; a number 0 does not.
bool Vazio(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return true;
    return v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty();
}

template <typename T> int Ordem(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Order of two keys: empty values first, then numbers, dates and texts in their own order.
int Compara(const QVariant& a, const QVariant& b) {
    const bool va = Vazio(a);
    const bool vb = Vazio(b);
    // Two empty values are equal whatever their types, so null and blank text end up in the same
    // group.
    if (va || vb)
        return va == vb ? 0 : (va ? -1 : 1);
    if (EhNumero(a) && EhNumero(b))
        return Ordem(a.toDouble(), b.toDouble());
    if (a.typeId() == QMetaType::QDate && b.typeId() == QMetaType::QDate)
        return Ordem(a.toDate(), b.toDate());
    if (a.typeId() == QMetaType::QDateTime && b.typeId() == QMetaType::QDateTime)
        return Ordem(a.toDateTime(), b.toDateTime());
    // Anything else is compared as text, including pairs of different types such as a date against
    // a text.
    const QString ta = a.toString();
    const QString tb = b.toString();
    const int semCaixa = ta.compare(tb, Qt::CaseInsensitive);
    if (semCaixa != 0)
        return semCaixa < 0 ? -1 : 1;
    // Texts that differ only in case stay neighbours but are not equal: "Ana", "ana", "Bia" come
    // out in this order and form three groups.
    const int comCaixa = ta.compare(tb, Qt::CaseSensitive);
    return comCaixa < 0 ? -1 : (comCaixa > 0 ? 1 : 0);
}

// The type number is part of the id, so the integer 7 and the text "7" in column 3 give different
// ids ("3:2:7" and "3:10:7"). Empty values of any type share "3:-", matching Compara, which holds
// them equal.
QString IdDaChave(int coluna, const QVariant& chave) {
    if (Vazio(chave))
        return QString::number(coluna) + QStringLiteral(":-");
    return QString::number(coluna) + QLatin1Char(':') + QString::number(chave.typeId()) + QLatin1Char(':') +
           chave.toString();
}

} // namespace

TAgrupamentoDaGrade::TAgrupamentoDaGrade(QObject* parent) : QAbstractProxyModel(parent) {}

TAgrupamentoDaGrade::~TAgrupamentoDaGrade() = default;

// --- source ---------------------------------------------------------------------------------

void TAgrupamentoDaGrade::setSourceModel(QAbstractItemModel* fonte) {
    beginResetModel();
    // The old source must be cut off first, or its later signals would still open and close
    // changes on this model.
    for (const QMetaObject::Connection& c : std::as_const(mLigacoes))
        disconnect(c);
    mLigacoes.clear();
    QAbstractProxyModel::setSourceModel(fonte);
    // Liga and LimpaColunas both ask sourceModel(), so they have to run after the base class has
    // taken the new source; Constroi needs the group columns already checked against it.
    Liga();
    LimpaColunas();
    Constroi();
    endResetModel();
}

// Connects the signals in pairs: each "about to" signal sets mPendente and opens the change here,
// and its partner goes to FonteTerminou. A new pair must keep this form, or a begin call would be
// left without its end.
void TAgrupamentoDaGrade::Liga() {
    QAbstractItemModel* f = sourceModel();
    if (!f)
        return;
    mLigacoes << connect(f, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        mPendente = TPendente::Reinicio;
        beginResetModel();
    });
    mLigacoes << connect(f, &QAbstractItemModel::modelReset, this, &TAgrupamentoDaGrade::FonteTerminou);
    mLigacoes << connect(f, &QAbstractItemModel::dataChanged, this, &TAgrupamentoDaGrade::FonteDadosMudaram);
    mLigacoes << connect(f, &QAbstractItemModel::rowsAboutToBeInserted, this,
                         &TAgrupamentoDaGrade::FonteVaiInserir);
    mLigacoes << connect(f, &QAbstractItemModel::rowsInserted, this, &TAgrupamentoDaGrade::FonteTerminou);
    mLigacoes << connect(f, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                         &TAgrupamentoDaGrade::FonteVaiRemover);
    mLigacoes << connect(f, &QAbstractItemModel::rowsRemoved, this, &TAgrupamentoDaGrade::FonteTerminou);
    // A move or a new order in the source can scatter rows over the groups, so it is handled as a
    // layout change instead of a translated row move.
    const auto comecaLayout = [this] {
        mPendente = TPendente::Layout;
        ComecaLayout();
    };
    mLigacoes << connect(f, &QAbstractItemModel::rowsAboutToBeMoved, this, comecaLayout);
    mLigacoes << connect(f, &QAbstractItemModel::rowsMoved, this, &TAgrupamentoDaGrade::FonteTerminou);
    mLigacoes << connect(f, &QAbstractItemModel::layoutAboutToBeChanged, this, comecaLayout);
    mLigacoes << connect(f, &QAbstractItemModel::layoutChanged, this, &TAgrupamentoDaGrade::FonteTerminou);
    // Columns coming or going renumber the group columns: start afresh.
    const auto comecaReinicio = [this] {
        mPendente = TPendente::Reinicio;
        beginResetModel();
    };
    mLigacoes << connect(f, &QAbstractItemModel::columnsAboutToBeInserted, this, comecaReinicio);
    mLigacoes << connect(f, &QAbstractItemModel::columnsInserted, this, &TAgrupamentoDaGrade::FonteTerminou);
    mLigacoes << connect(f, &QAbstractItemModel::columnsAboutToBeRemoved, this, comecaReinicio);
    mLigacoes << connect(f, &QAbstractItemModel::columnsRemoved, this, &TAgrupamentoDaGrade::FonteTerminou);
    mLigacoes << connect(f, &QAbstractItemModel::columnsAboutToBeMoved, this, comecaReinicio);
    mLigacoes << connect(f, &QAbstractItemModel::columnsMoved, this, &TAgrupamentoDaGrade::FonteTerminou);
    mLigacoes << connect(f, &QAbstractItemModel::headerDataChanged, this,
                         [this](Qt::Orientation orientacao, int primeira, int ultima) {
                             // Columns are the same here and in the source, so horizontal sections
                             // pass unchanged. Vertical sections are source row numbers, which may
                             // be spread over this list, so the whole range is announced.
                             if (orientacao == Qt::Horizontal) {
                                 emit headerDataChanged(orientacao, primeira, ultima);
                                 if (Agrupado() && !mLinhas.isEmpty()) // captions of the group rows
                                     emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                                                      {PapelTextoDoGrupo, Qt::DisplayRole});
                             } else if (!mLinhas.isEmpty()) {
                                 emit headerDataChanged(orientacao, 0, rowCount() - 1);
                             }
                         });
}

// Without groups, proxy rows equal source rows and the range can be passed on as it is. With
// groups, the new rows may land in several places and even create groups, which one insertion
// range can't describe. Child rows are ignored: mPendente stays Nada and FonteTerminou then does
// nothing.
void TAgrupamentoDaGrade::FonteVaiInserir(const QModelIndex& pai, int primeira, int ultima) {
    if (pai.isValid())
        return;
    if (Agrupado()) {
        mPendente = TPendente::Layout;
        ComecaLayout();
    } else {
        mPendente = TPendente::Insercao;
        beginInsertRows(QModelIndex(), primeira, ultima);
    }
}

// Mirrors FonteVaiInserir: removing neighbouring source rows can take rows out of distant groups
// and make whole groups vanish, hence the layout change.
void TAgrupamentoDaGrade::FonteVaiRemover(const QModelIndex& pai, int primeira, int ultima) {
    if (pai.isValid())
        return;
    if (Agrupado()) {
        mPendente = TPendente::Layout;
        ComecaLayout();
    } else {
        mPendente = TPendente::Remocao;
        beginRemoveRows(QModelIndex(), primeira, ultima);
    }
}

void TAgrupamentoDaGrade::FonteTerminou() {
    const TPendente pendente = mPendente;
    // Cleared before the end signals go out, so that a listener which changes the source again
    // starts from a clean state and its own pending kind is not overwritten.
    mPendente = TPendente::Nada;
    switch (pendente) {
    case TPendente::Nada:
        return;
    case TPendente::Insercao:
        // The rebuild goes between begin and end: listeners of the end signal must already find
        // the new row count.
        Constroi();
        endInsertRows();
        return;
    case TPendente::Remocao:
        Constroi();
        endRemoveRows();
        return;
    case TPendente::Layout:
        Constroi();
        TerminaLayout();
        return;
    case TPendente::Reinicio:
        // The column count may have shrunk, and Constroi would otherwise read keys from columns
        // that no longer exist.
        LimpaColunas();
        Constroi();
        endResetModel();
        return;
    }
}

void TAgrupamentoDaGrade::FonteDadosMudaram(const QModelIndex& inicio, const QModelIndex& fim,
                                            const QList<int>& papeis) {
    if (!inicio.isValid() || !fim.isValid() || inicio.parent().isValid())
        return;
    // By Qt's convention an empty role list means that any role may have changed, so it counts as
    // a change of value.
    const bool valores =
        papeis.isEmpty() || papeis.contains(Qt::EditRole) || papeis.contains(Qt::DisplayRole);
    const auto naFaixa = [&](const QList<int>& colunas) {
        for (int c : colunas)
            if (c >= inicio.column() && c <= fim.column())
                return true;
        return false;
    };
    // Tested before the summed columns because a regrouping recomputes the sums as well; a change
    // that touches both kinds of column needs only this.
    if (Agrupado() && valores && naFaixa(mColunas)) {
        RefazLayout(); // a key changed: the row may belong to another group now
        return;
    }
    if (Agrupado() && valores && naFaixa(mSomadas)) {
        // The order and the rows stay valid, so only the sums are redone in place, at every level.
        // The signal then covers the whole list, since the group rows affected can be far from the
        // changed row.
        for (TGrupo& g : mGrupos)
            for (int s = 0; s < mSomadas.size(); ++s) {
                TDinheiro soma;
                for (int k = g.inicio; k < g.fim; ++k)
                    soma += TDinheiro::DeVariant(
                        sourceModel()->index(mOrdem.at(k), mSomadas.at(s)).data(Qt::EditRole));
                g.somas[s] = soma;
            }
        if (!mLinhas.isEmpty())
            emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), papeis);
        return;
    }
    // Changed rows may lie scattered here, so one range from the smallest to the largest proxy row
    // is announced. If source rows 2 to 4 sit at proxy rows 7, -1 (hidden) and 3, the signal
    // covers 3 to 7; if all are hidden, none is sent.
    int menor = -1;
    int maior = -1;
    for (int r = inicio.row(); r <= fim.row(); ++r) {
        const int p = LinhaDoProxy(r);
        if (p < 0)
            continue;
        menor = menor < 0 ? p : qMin(menor, p);
        maior = qMax(maior, p);
    }
    if (menor >= 0)
        emit dataChanged(index(menor, inicio.column()), index(maior, fim.column()), papeis);
}

// --- building the groups --------------------------------------------------------------------

void TAgrupamentoDaGrade::LimpaColunas() {
    const int colunas = sourceModel() ? sourceModel()->columnCount() : 0;
    const auto fora = [colunas](int c) { return c < 0 || c >= colunas; };
    // Group ids are paths through the group columns, so once a column drops out the remembered
    // collapsed ids no longer fit and are forgotten too.
    if (std::any_of(mColunas.cbegin(), mColunas.cend(), fora)) {
        mColunas.removeIf(fora);
        mRecolhidos.clear();
    }
}

// Rebuilds everything derived from the source. It emits nothing: a caller whose rows may change
// has to open the reset, insertion, removal or layout change before and close it afterwards.
void TAgrupamentoDaGrade::Constroi() {
    QAbstractItemModel* f = sourceModel();
    const int n = f ? f->rowCount() : 0;
    mOrdem.resize(n);
    for (int i = 0; i < n; ++i)
        mOrdem[i] = i;
    mGrupos.clear();
    mRaizes.clear();
    mPorId.clear();
    // Stays at -1 for all rows when nothing is grouped, which ends the climbs in LinhaVisivel and
    // Revela at once.
    mGrupoDaFonte = QList<int>(n, -1);
    if (Agrupado()) {
        // Keys are read once and indexed by source row, so sorting doesn't ask the source again at
        // each comparison and ConstroiNivel cuts by the same values that were sorted.
        QList<QVariantList> chaves(n);
        for (int i = 0; i < n; ++i) {
            chaves[i].reserve(mColunas.size());
            for (int c : std::as_const(mColunas))
                chaves[i].append(f->index(i, c).data(Qt::EditRole));
        }
        // The sort must be stable: mOrdem starts as 0, 1, 2..., so rows with equal keys keep the
        // source order. The first level that differs decides.
        std::stable_sort(mOrdem.begin(), mOrdem.end(), [&chaves](int a, int b) {
            const QVariantList& ka = chaves.at(a);
            const QVariantList& kb = chaves.at(b);
            for (int k = 0; k < ka.size(); ++k) {
                const int c = Compara(ka.at(k), kb.at(k));
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
        mRaizes = ConstroiNivel(0, 0, n, -1, QString(), chaves);
    }
    MontaLinhas();
}

// Cuts [inicio, fim) of mOrdem into runs of equal keys at this level and returns the indexes of
// those groups. The range already shares its outer keys, so equal keys are neighbours: sorted keys
// A, A, B over [0, 3) give groups [0, 2) and [2, 3). A run holds at least one row, so no group is
// empty.
QList<int> TAgrupamentoDaGrade::ConstroiNivel(int nivel, int inicio, int fim, int pai, const QString& idDoPai,
                                              const QList<QVariantList>& chaves) {
    QList<int> grupos;
    const bool ultimo = nivel + 1 == mColunas.size();
    int i = inicio;
    while (i < fim) {
        const QVariant& chave = chaves.at(mOrdem.at(i)).at(nivel);
        int j = i + 1;
        while (j < fim && Compara(chaves.at(mOrdem.at(j)).at(nivel), chave) == 0)
            ++j;
        TGrupo g;
        g.nivel = nivel;
        g.pai = pai;
        g.chave = chave;
        g.id = idDoPai + kSeparadorDeNivel + IdDaChave(mColunas.at(nivel), chave);
        g.inicio = i;
        g.fim = j;
        g.somas = QList<TDinheiro>(mSomadas.size());
        // Outer groups add up their own rows directly instead of the sums of their inner groups,
        // so each level is independent of the next.
        for (int s = 0; s < mSomadas.size(); ++s)
            for (int k = i; k < j; ++k)
                g.somas[s] +=
                    TDinheiro::DeVariant(sourceModel()->index(mOrdem.at(k), mSomadas.at(s)).data(Qt::EditRole));
        // Taken before the append and before the recursion, which places an outer group ahead of
        // its inner ones in mGrupos.
        const int indice = int(mGrupos.size());
        mPorId.insert(g.id, indice);
        // Copied because g is moved into the list on the next step and the recursion still needs
        // the id.
        const QString id = g.id;
        mGrupos.append(std::move(g));
        if (ultimo) {
            // Only the innermost group is recorded for a row; the outer ones are reached through
            // pai.
            for (int k = i; k < j; ++k)
                mGrupoDaFonte[mOrdem.at(k)] = indice;
        } else {
            // The recursion appends to mGrupos and may reallocate it, so the group is looked up
            // again by index; a reference held across the call could dangle.
            const QList<int> filhos = ConstroiNivel(nivel + 1, i, j, indice, id, chaves);
            mGrupos[indice].filhos = filhos;
        }
        grupos.append(indice);
        i = j;
    }
    return grupos;
}

// Works from mOrdem, mGrupos, mRaizes and mRecolhidos without reading the source. The maps start
// at -1, so whatever isn't added below counts as hidden.
void TAgrupamentoDaGrade::MontaLinhas() {
    const int n = int(mOrdem.size());
    mLinhas.clear();
    mDaFonte = QList<int>(n, -1);
    mLinhaDoGrupo = QList<int>(mGrupos.size(), -1);
    if (!Agrupado()) {
        mLinhas.reserve(n);
        for (int i = 0; i < n; ++i) {
            mDaFonte[i] = i;
            mLinhas.append({-1, i});
        }
        return;
    }
    for (int g : std::as_const(mRaizes))
        AdicionaGrupo(g);
}

// Adds the group row, then its contents depth first. With group A holding source rows 0 and 2 and
// B holding row 1, the list is A, 0, 2, B, 1 and mDaFonte is {1, 4, 2}. With A collapsed it is A,
// B, 1 and mDaFonte is {-1, 2, -1}.
void TAgrupamentoDaGrade::AdicionaGrupo(int grupo) {
    const TGrupo& g = mGrupos.at(grupo);
    mLinhaDoGrupo[grupo] = int(mLinhas.size());
    mLinhas.append({grupo, -1});
    if (mRecolhidos.contains(g.id))
        return;
    if (!g.filhos.isEmpty()) {
        for (int f : g.filhos)
            AdicionaGrupo(f);
        return;
    }
    for (int k = g.inicio; k < g.fim; ++k) {
        mDaFonte[mOrdem.at(k)] = int(mLinhas.size());
        mLinhas.append({-1, mOrdem.at(k)});
    }
}

// Ignores the collapsed state of the group itself but respects that of the inner ones, so Recolhe
// gets the right count in both directions. Two inner groups, one collapsed and one open with 3
// rows, give 1 + (1 + 3) = 5.
int TAgrupamentoDaGrade::LinhasAbaixo(int grupo) const {
    const TGrupo& g = mGrupos.at(grupo);
    if (g.filhos.isEmpty())
        return g.fim - g.inicio;
    int n = 0;
    for (int f : g.filhos)
        n += 1 + (mRecolhidos.contains(mGrupos.at(f).id) ? 0 : LinhasAbaixo(f));
    return n;
}

// A change that may move any row: the persistent indexes (the view's cursor and
// selection) are carried over to the same source rows and groups.
void TAgrupamentoDaGrade::ComecaLayout() {
    // Emitted before the list of persistent indexes is taken, because listeners may create more of
    // them in answer to this signal.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    mGuardados.clear();
    const QModelIndexList lista = persistentIndexList();
    for (const QModelIndex& i : lista) {
        TGuardado g;
        g.antigo = i;
        g.coluna = i.column();
        if (i.row() >= 0 && i.row() < mLinhas.size()) {
            // Positions in mGrupos and mLinhas don't survive the rebuild. A group row is therefore
            // remembered by its id, and a source row by a persistent index that the source itself
            // keeps up to date, or invalidates when the row is removed.
            const TLinha& l = mLinhas.at(i.row());
            if (l.grupo >= 0)
                g.grupo = mGrupos.at(l.grupo).id;
            else if (sourceModel())
                g.fonte = QPersistentModelIndex(sourceModel()->index(l.fonte, i.column()));
        }
        mGuardados.append(g);
    }
}

void TAgrupamentoDaGrade::TerminaLayout() {
    QModelIndexList de;
    QModelIndexList para;
    for (const TGuardado& g : std::as_const(mGuardados)) {
        QModelIndex novo;
        // An id is never empty, as it holds at least the separator and the column, so an empty one
        // marks a source row. A group that no longer exists gives -1.
        if (!g.grupo.isEmpty()) {
            const int grupo = mPorId.value(g.grupo, -1);
            const int linha = grupo >= 0 ? mLinhaDoGrupo.at(grupo) : -1;
            if (linha >= 0)
                novo = index(linha, g.coluna);
        } else if (g.fonte.isValid()) {
            const int linha = LinhaDoProxy(g.fonte.row());
            if (linha >= 0)
                novo = index(linha, g.coluna);
        }
        // Entries without a new place are kept with an invalid target, so indexes to rows that
        // were removed or are now hidden become invalid instead of pointing at some other row.
        de.append(g.antigo);
        para.append(novo);
    }
    mGuardados.clear();
    // Has to precede layoutChanged, when views read their persistent indexes again.
    changePersistentIndexList(de, para);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TAgrupamentoDaGrade::RefazLayout() {
    ComecaLayout();
    Constroi();
    TerminaLayout();
}

// --- grouping -------------------------------------------------------------------------------

void TAgrupamentoDaGrade::MudaColunas(const QList<int>& colunas) {
    // Keeps the first of repeated columns and drops those out of range: with 5 columns, {3, 3, 9,
    // 1} becomes {3, 1}.
    QList<int> novas;
    const int total = sourceModel() ? sourceModel()->columnCount() : 0;
    for (int c : colunas)
        if (c >= 0 && c < total && !novas.contains(c))
            novas.append(c);
    // Compared after the filtering, so a request that comes to the same columns keeps the
    // collapsed groups and emits nothing.
    if (novas == mColunas)
        return;
    ComecaLayout();
    mColunas = novas;
    // The ids belong to the old column path. Group rows remembered by ComecaLayout can still be
    // found if their path is unchanged, as with outermost groups when an inner column is added.
    mRecolhidos.clear();
    Constroi();
    TerminaLayout();
    emit ColunasMudaram();
}

void TAgrupamentoDaGrade::DefineColunas(const QList<int>& colunas) {
    MudaColunas(colunas);
}

// `posicao` refers to the list as it was before the column is taken out. With {4, 2, 7}, moving 4
// to position 2 removes it, lowers the position to 1 and gives {2, 4, 7}: still just ahead of 7.
void TAgrupamentoDaGrade::AgrupaPor(int coluna, int posicao) {
    QList<int> novas = mColunas;
    const int atual = int(novas.indexOf(coluna));
    if (atual >= 0) {
        novas.removeAt(atual);
        if (posicao > atual)
            --posicao;
    }
    // Any position out of range, not only -1, means innermost.
    if (posicao < 0 || posicao > novas.size())
        posicao = int(novas.size());
    novas.insert(posicao, coluna);
    MudaColunas(novas);
}

void TAgrupamentoDaGrade::Desagrupa(int coluna) {
    QList<int> novas = mColunas;
    novas.removeAll(coluna);
    MudaColunas(novas);
}

void TAgrupamentoDaGrade::DesagrupaTudo() {
    MudaColunas({});
}

void TAgrupamentoDaGrade::DefineColunasSomadas(const QList<int>& colunas) {
    if (colunas == mSomadas)
        return;
    mSomadas = colunas;
    if (!Agrupado())
        return;
    // Same rows, other values.
    Constroi();
    if (!mLinhas.isEmpty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

void TAgrupamentoDaGrade::DefineNomeDasLinhas(const QString& singular, const QString& plural) {
    mSingular = singular;
    mPlural = plural;
}

// An empty function brings back the default text, since TextoDoGrupo tests it before calling.
void TAgrupamentoDaGrade::DefineTextoDaChave(TTextoDaChave texto) {
    mTextoDaChave = std::move(texto);
}

QString TAgrupamentoDaGrade::TextoPadraoDaChave(const QVariant& chave) {
    if (Vazio(chave))
        return QStringLiteral("(vazio)");
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    switch (chave.typeId()) {
    case QMetaType::QDate:
        return chave.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return chave.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    // Two decimals with Brazilian separators: 1234.5 becomes "1.234,50".
    case QMetaType::Double:
    case QMetaType::Float:
        return br.toString(chave.toDouble(), 'f', 2);
    default:
        break;
    }
    // Comes after the floating types because toLongLong would lose their decimals; the integer
    // 1500 becomes "1.500".
    if (EhNumero(chave))
        return br.toString(chave.toLongLong());
    return SemBrancosADireita(chave.toString());
}

// --- rows -----------------------------------------------------------------------------------

bool TAgrupamentoDaGrade::EhGrupo(int linha) const {
    // Checks the range too, so methods that start with it accept any row number, including the -1
    // of a hidden row.
    return linha >= 0 && linha < mLinhas.size() && mLinhas.at(linha).grupo >= 0;
}

int TAgrupamentoDaGrade::Nivel(int linha) const {
    return EhGrupo(linha) ? mGrupos.at(mLinhas.at(linha).grupo).nivel : -1;
}

bool TAgrupamentoDaGrade::Recolhido(int linha) const {
    return EhGrupo(linha) && mRecolhidos.contains(mGrupos.at(mLinhas.at(linha).grupo).id);
}

int TAgrupamentoDaGrade::Quantidade(int linha) const {
    if (!EhGrupo(linha))
        return 0;
    const TGrupo& g = mGrupos.at(mLinhas.at(linha).grupo);
    // Counts source rows, also those inside collapsed inner groups.
    return g.fim - g.inicio;
}

TDinheiro TAgrupamentoDaGrade::Soma(int linha, int coluna) const {
    if (!EhGrupo(linha))
        return {};
    // The position in mSomadas is also the position in somas. A column that isn't summed gives a
    // default TDinheiro.
    const int s = int(mSomadas.indexOf(coluna));
    return s < 0 ? TDinheiro() : mGrupos.at(mLinhas.at(linha).grupo).somas.at(s);
}

QString TAgrupamentoDaGrade::TextoDoGrupo(int linha) const {
    if (!EhGrupo(linha))
        return {};
    const TGrupo& g = mGrupos.at(mLinhas.at(linha).grupo);
    const int coluna = mColunas.at(g.nivel);
    const QString titulo =
        sourceModel() ? sourceModel()->headerData(coluna, Qt::Horizontal).toString().trimmed() : QString();
    const QString chave = mTextoDaChave ? mTextoDaChave(coluna, g.chave) : TextoPadraoDaChave(g.chave);
    const int n = g.fim - g.inicio;
    return QStringLiteral("%1: %2 (%3 %4)").arg(titulo, chave).arg(n).arg(n == 1 ? mSingular : mPlural);
}

// Only the rows just below the group row come or go, so a plain insertion or removal is enough: a
// group at row 4 with 3 rows below announces 5 to 7. Inner groups keep their own collapsed state
// for the next time the outer one opens.
void TAgrupamentoDaGrade::Recolhe(int linha, bool recolhe) {
    if (!EhGrupo(linha))
        return;
    const int grupo = mLinhas.at(linha).grupo;
    const QString id = mGrupos.at(grupo).id;
    if (mRecolhidos.contains(id) == recolhe)
        return;
    // Counted before anything changes, because the begin calls need the range in advance. It is at
    // least 1, as no group is empty.
    const int n = LinhasAbaixo(grupo);
    if (recolhe) {
        beginRemoveRows(QModelIndex(), linha + 1, linha + n);
        mRecolhidos.insert(id);
        MontaLinhas();
        endRemoveRows();
    } else {
        beginInsertRows(QModelIndex(), linha + 1, linha + n);
        mRecolhidos.remove(id);
        MontaLinhas();
        endInsertRows();
    }
    // The group row itself hasn't moved, but its PapelRecolhido has a new value.
    emit dataChanged(index(linha, 0), index(linha, columnCount() - 1), {PapelRecolhido});
}

void TAgrupamentoDaGrade::Alterna(int linha) {
    Recolhe(linha, !Recolhido(linha));
}

void TAgrupamentoDaGrade::ExpandeTudo() {
    if (mRecolhidos.isEmpty())
        return;
    // Several separate ranges open at once, which a single insertion can't express, so this goes
    // through a layout change.
    ComecaLayout();
    mRecolhidos.clear();
    MontaLinhas();
    TerminaLayout();
}

void TAgrupamentoDaGrade::RecolheTudo() {
    if (!Agrupado())
        return;
    ComecaLayout();
    // Takes in the groups of all levels, so opening an outer group afterwards shows its inner
    // groups still collapsed.
    for (const TGrupo& g : std::as_const(mGrupos))
        mRecolhidos.insert(g.id);
    MontaLinhas();
    TerminaLayout();
}

int TAgrupamentoDaGrade::LinhaDaFonte(int linha) const {
    if (linha < 0 || linha >= mLinhas.size())
        return -1;
    return mLinhas.at(linha).fonte;
}

int TAgrupamentoDaGrade::LinhaDoProxy(int linhaDaFonte) const {
    if (linhaDaFonte < 0 || linhaDaFonte >= mDaFonte.size())
        return -1;
    return mDaFonte.at(linhaDaFonte);
}

int TAgrupamentoDaGrade::LinhaVisivel(int linhaDaFonte) const {
    const int linha = LinhaDoProxy(linhaDaFonte);
    if (linha >= 0 || linhaDaFonte < 0 || linhaDaFonte >= mGrupoDaFonte.size())
        return linha;
    int visivel = -1;
    // Climbs from the innermost group outwards. A collapsed group inside another collapsed one has
    // no row of its own, so the last match is the one that can be seen.
    for (int g = mGrupoDaFonte.at(linhaDaFonte); g >= 0; g = mGrupos.at(g).pai)
        if (mRecolhidos.contains(mGrupos.at(g).id))
            visivel = mLinhaDoGrupo.at(g); // the outermost one wins
    return visivel;
}

void TAgrupamentoDaGrade::Revela(int linhaDaFonte) {
    if (linhaDaFonte < 0 || linhaDaFonte >= mGrupoDaFonte.size())
        return;
    // Outermost first: while an outer group is collapsed, the inner one has row -1 and Recolhe
    // would ignore it. Each expansion rebuilds mLinhaDoGrupo, so the row is read anew at each
    // step; the indexes in mGrupos stay the same.
    QList<int> caminho;
    for (int g = mGrupoDaFonte.at(linhaDaFonte); g >= 0; g = mGrupos.at(g).pai)
        caminho.prepend(g);
    for (int g : std::as_const(caminho))
        if (mRecolhidos.contains(mGrupos.at(g).id))
            Recolhe(mLinhaDoGrupo.at(g), false);
}

// --- QAbstractItemModel ---------------------------------------------------------------------

QModelIndex TAgrupamentoDaGrade::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
        return {};
    return createIndex(row, column);
}

QModelIndex TAgrupamentoDaGrade::parent(const QModelIndex&) const {
    return {};
}

QModelIndex TAgrupamentoDaGrade::sibling(int row, int column, const QModelIndex& idx) const {
    return idx.isValid() ? index(row, column) : QModelIndex();
}

// The base class asks the source through mapToSource, which gives an invalid index for a group
// row.
QModelIndex TAgrupamentoDaGrade::buddy(const QModelIndex& index) const {
    return index;
}

int TAgrupamentoDaGrade::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(mLinhas.size());
}

int TAgrupamentoDaGrade::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !sourceModel() ? 0 : sourceModel()->columnCount();
}

// Only the invisible root has children. The base class would map a group row to an invalid source
// index and so answer for the root of the source.
bool TAgrupamentoDaGrade::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && rowCount() > 0 && columnCount() > 0;
}

QModelIndex TAgrupamentoDaGrade::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || proxyIndex.model() != this || !sourceModel())
        return {};
    const int fonte = LinhaDaFonte(proxyIndex.row());
    return fonte < 0 ? QModelIndex() : sourceModel()->index(fonte, proxyIndex.column());
}

// A row inside a collapsed group has no index here; LinhaVisivel gives the group row that stands
// for it.
QModelIndex TAgrupamentoDaGrade::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid() || sourceIndex.model() != sourceModel() || sourceIndex.parent().isValid())
        return {};
    const int linha = LinhaDoProxy(sourceIndex.row());
    return linha < 0 ? QModelIndex() : index(linha, sourceIndex.column());
}

QVariant TAgrupamentoDaGrade::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.model() != this || index.row() >= mLinhas.size())
        return {};
    const int linha = index.row();
    if (!EhGrupo(linha)) {
        // Rows of the source answer these two roles here, so a view can tell them from group rows
        // without knowing the source.
        switch (role) {
        case PapelGrupo:
            return false;
        case PapelNivel:
            return -1;
        default:
            return sourceModel() ? mapToSource(index).data(role) : QVariant();
        }
    }
    const TGrupo& g = mGrupos.at(mLinhas.at(linha).grupo);
    const bool somada = mSomadas.contains(index.column());
    switch (role) {
    case PapelGrupo:
        return true;
    case PapelNivel:
        return g.nivel;
    case PapelTextoDoGrupo:
        return TextoDoGrupo(linha);
    case PapelRecolhido:
        return Recolhido(linha);
    case PapelQuantidade:
        return g.fim - g.inicio;
    case Qt::DisplayRole:
    case Qt::EditRole:
        // The sum goes first: if the group's own column is also summed, the cell shows the sum and
        // the caption remains available through PapelTextoDoGrupo.
        if (somada)
            return Soma(linha, index.column()).ParaDouble();
        if (index.column() == mColunas.at(g.nivel))
            return TextoDoGrupo(linha);
        return {};
    case Qt::FontRole: {
        QFont negrito;
        negrito.setBold(true);
        return negrito;
    }
    case Qt::TextAlignmentRole:
        return somada ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter)) : QVariant();
    default:
        return {};
    }
}

bool TAgrupamentoDaGrade::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || EhGrupo(index.row()) || !sourceModel())
        return false;
    // Nothing is updated here; groups and sums follow when the source reports the change through
    // dataChanged.
    return sourceModel()->setData(mapToSource(index), value, role);
}

QMap<int, QVariant> TAgrupamentoDaGrade::itemData(const QModelIndex& index) const {
    if (!index.isValid() || EhGrupo(index.row()))
        return {{Qt::DisplayRole, data(index, Qt::DisplayRole)}};
    return QAbstractProxyModel::itemData(index);
}

Qt::ItemFlags TAgrupamentoDaGrade::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Selectable so that the cursor can rest on a group row, but not editable, in line with
    // setData.
    if (EhGrupo(index.row()))
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return sourceModel() ? sourceModel()->flags(mapToSource(index)) : Qt::NoItemFlags;
}

QVariant TAgrupamentoDaGrade::headerData(int section, Qt::Orientation orientation, int role) const {
    if (!sourceModel())
        return {};
    if (orientation == Qt::Horizontal)
        return sourceModel()->headerData(section, orientation, role);
    // A vertical section is a proxy row and must be translated; a group row has no source header
    // and gives an empty value.
    const int fonte = LinhaDaFonte(section);
    return fonte < 0 ? QVariant() : sourceModel()->headerData(fonte, orientation, role);
}

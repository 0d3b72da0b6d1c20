/*
 * Shows a list of groups beside a grid of types and narrows the grid to the group chosen.
 * TListaDeGrupos and TFiltroDosTipos both read the same types table: the first rebuilds its rows
 * when the table is reset or gains or loses rows, the second hides the types outside the choice. A
 * choice goes through EscolheGrupo(), which first writes the pending type, then records the group
 * and updates the filter. When the list is rebuilt, a handler set in Monta() finds the group again
 * by its code prefix. The flag mEscolhendo keeps cursor moves made by the code from being taken
 * for choices of the user.
 */
#include "company/screens/CadastroDeTipos.h"

#include "company/CadastrosDaEmpresa.h"
#include "company/screens/DelegadosDosCadastros.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"
#include "ui/EstilosDaGrade.h"
#include "ui/MaisNovoMeuBrowse.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>

namespace {
const QString kCodigo = QStringLiteral("CODIGO");
const QString kGrupo = QStringLiteral("GRUPO");
} // namespace

// The groups of the types register (rows of level "1" as written), then "(Todos)".
class TListaDeGrupos : public QAbstractTableModel {
public:
    explicit TListaDeGrupos(TTabelaEditada& tipos, QObject* parent)
        : QAbstractTableModel(parent), mTipos(&tipos) {
        // One full rebuild serves the three signals, as a new or removed row may shift the
        // position of every group after it.
        auto refaz = [this] { Reconstroi(); };
        connect(&tipos, &QAbstractItemModel::modelReset, this, refaz);
        connect(&tipos, &QAbstractItemModel::rowsInserted, this, refaz);
        connect(&tipos, &QAbstractItemModel::rowsRemoved, this, refaz);
        Reconstroi();
    }
    struct TGrupo {
        QVariant grupo; // GRUPO of the group row (null when its description is empty)
        // First two characters of the normalized code. It identifies the group across rebuilds,
        // when row numbers and descriptions may have changed.
        QString prefixo;
        QString texto;
    };
    // Rows: the groups, then "(Todos)" (Todos(row) true).
    bool Todos(int linha) const { return linha == int(mGrupos.size()); }
    const TGrupo& Grupo(int linha) const { return mGrupos.at(linha); }
    // Row of a group by its code prefix; the "(Todos)" row when absent.
    int Linha(bool todos, const QString& prefixo) const {
        if (!todos)
            for (int i = 0; i < mGrupos.size(); ++i)
                if (mGrupos.at(i).prefixo == prefixo)
                    return i;
        return int(mGrupos.size());
    }

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : int(mGrupos.size()) + 1;
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
            return {};
        return Todos(index.row()) ? TCadastroDeTipos::TextoTodos : mGrupos.at(index.row()).texto;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        return orientation == Qt::Horizontal ? QVariant(QStringLiteral("Grupo")) : QVariant(section + 1);
    }

private:
    void Reconstroi() {
        beginResetModel();
        mGrupos.clear();
        for (int i = 0; mTipos && i < mTipos->Linhas(); ++i) {
            if (mTipos->Estado(i) == TEstadoDaLinha::Inserida ||
                mTipos->Valor(i, QStringLiteral("NIVEL")).toString() != QLatin1String("1"))
                continue;
            const QString codigo = CodigoDoTipo::Normaliza(mTipos->Valor(i, kCodigo));
            const QVariant grupo = mTipos->Valor(i, kGrupo);
            // A group without a description shows its code instead. Its null GRUPO is kept, which
            // tells the filter to go by the prefix.
            mGrupos.append({grupo, codigo.left(2), grupo.isNull() ? codigo : grupo.toString()});
        }
        endResetModel();
    }
    QPointer<TTabelaEditada> mTipos;
    QList<TGrupo> mGrupos;
};

// The types of the chosen group (every type when none is chosen), new rows always,
// never the split pseudo-type.
class TFiltroDosTipos : public QSortFilterProxyModel {
public:
    TFiltroDosTipos(TTabelaEditada& tipos, QObject* parent) : QSortFilterProxyModel(parent), mTipos(&tipos) {
        setSourceModel(&tipos);
    }
    // The three values are stored before the filter is invalidated, so rows are never judged by
    // half of the old choice and half of the new.
    void Define(bool todos, const QVariant& grupo, const QString& prefixo) {
        mTodos = todos;
        mGrupo = grupo;
        mPrefixo = prefixo;
        invalidateFilter();
    }

protected:
    bool filterAcceptsRow(int linha, const QModelIndex& /*pai*/) const override {
        // This test comes first because a new row may have no code or group yet; judged by them,
        // it could vanish while being typed.
        if (!mTipos || mTipos->Estado(linha) == TEstadoDaLinha::Inserida)
            return true;
        const QString codigo = CodigoDoTipo::Normaliza(mTipos->Valor(linha, kCodigo));
        if (codigo == CodigoDoTipo::Divisao)
            return false;
        if (mTodos)
            return true;
        // A group with a description is matched by the GRUPO value of the row, whatever its code.
        // Without one the prefix decides: for "03", a code beginning "0301" stays and one
        // beginning "0401" goes.
        if (!mGrupo.isNull())
            return mTipos->Valor(linha, kGrupo) == mGrupo;
        return codigo.left(2) == mPrefixo;
    }

private:
    QPointer<TTabelaEditada> mTipos;
    bool mTodos = true;
    QVariant mGrupo;
    QString mPrefixo;
};

TCadastroDeTipos::TCadastroDeTipos(const TItemDoMenu& item, TCadastrosDaEmpresa* cadastros, QWidget* parent)
    : TTelaDeCadastroDaEmpresa(item.titulo.isEmpty() ? Titulo : item.titulo, cadastros, parent) {
    setObjectName(QStringLiteral("CadastroDeTipos"));
    auto* divisor = new QSplitter(Qt::Horizontal, Corpo());
    divisor->setObjectName(QStringLiteral("mDivisor"));
    mGrupos = new QTableView(divisor);
    mGrupos->setObjectName(QStringLiteral("mGrupos"));
    divisor->addWidget(mGrupos);
    divisor->addWidget(mBrowse);
    // The indexes follow the order of addWidget: 0 is the group list, 1 the browse panel, which
    // gets the larger share.
    divisor->setStretchFactor(0, 1);
    divisor->setStretchFactor(1, 3);
    auto* coluna = new QHBoxLayout(Corpo());
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(divisor);
    CriaBotaoMaiusculas([this] { Cadastros().AjustaDescricaoDosTipos(); });
}

// The list is deleted while this object's members still exist. Left to the base destructor, it
// would outlive them, and a signal from its selection model could reach a handler that reads them.
// Deleting a child also takes it off its parent, so it is not freed twice.
TCadastroDeTipos::~TCadastroDeTipos() {
    delete mGrupos;
    mGrupos = nullptr;
}

QAbstractItemModel* TCadastroDeTipos::ListaDeGrupos() const {
    return mLista;
}

QSortFilterProxyModel* TCadastroDeTipos::FiltroDosTipos() const {
    return mFiltro;
}

// The filter and the list must exist first: the grid is created over the filter, and the handlers
// below use both.
void TCadastroDeTipos::Monta() {
    TCadastrosDaEmpresa& c = Cadastros();
    TTabelaEditada& t = *c.TabelaCadTipos;
    mFiltro = new TFiltroDosTipos(t, this);
    mLista = new TListaDeGrupos(t, this);

    // Group list.
    mGrupos->setModel(mLista);
    mGrupos->setItemDelegate(new TDelegadoDosGrupos(mGrupos));
    mGrupos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mGrupos->setSelectionBehavior(QAbstractItemView::SelectRows);
    mGrupos->setSelectionMode(QAbstractItemView::SingleSelection);
    mGrupos->verticalHeader()->hide();
    mGrupos->horizontalHeader()->setStretchLastSection(true);
    AplicaEstilo(mGrupos, TEstiloDaGrade::Padrao, TLinhasDaGrade::Nenhuma,
                 ConfiguracaoDoUsuario().TamanhoDaFonte);
    mGrupos->verticalHeader()->setDefaultSectionSize(int(TamanhoDaFonte() * 3.2));
    connect(mGrupos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual, const QModelIndex& anterior) {
                // Moves made under the flag, and a cursor that became invalid during a reset, are
                // not choices.
                if (mEscolhendo || !atual.isValid())
                    return;
                // The choice is refused when the pending type could not be written. The cursor
                // then returns to the previous group, under the flag so that this move does not
                // start another choice.
                if (!EscolheGrupo(atual.row()) && anterior.isValid()) {
                    const QScopedValueRollback<bool> guarda(mEscolhendo, true);
                    mGrupos->setCurrentIndex(anterior);
                }
            });
    // The list is read again with the table: the same group stays chosen.
    connect(mLista, &QAbstractItemModel::modelReset, this, [this] {
        // This handler was connected after setModel(), so the view has already dealt with the
        // reset and its cursor can be set. If "05" was at row 2 and a new group now precedes it,
        // the cursor goes to row 3.
        const int linha = mLista->Linha(mTodos, mPrefixoAtual);
        const QScopedValueRollback<bool> guarda(mEscolhendo, true);
        mGrupos->setCurrentIndex(mLista->index(linha, 0));
        mGrupoEscolhido = linha;
        // The description may have changed since the choice, and the filter compares rows with it,
        // so it is read again.
        if (!mLista->Todos(linha))
            mGrupoAtual = mLista->Grupo(linha).grupo;
        // If the group is gone, all types are shown, but mTodos and the prefix stay as they were,
        // so a later rebuild that brings the group back chooses it again.
        mFiltro->Define(mTodos || mLista->Todos(linha), mGrupoAtual, mPrefixoAtual);
    });

    // Types.
    auto eGrupo = [](const QModelIndex& i) {
        const QModelIndex ti = IndiceDaTabela(i);
        const auto* tabela = ti.isValid() ? static_cast<const TTabelaEditada*>(ti.model()) : nullptr;
        return tabela && CodigoDoTipo::Normaliza(tabela->Valor(ti.row(), kCodigo)).trimmed().size() < 4;
    };
    auto negrito = [eGrupo](const QModelIndex& i) {
        TDestaque d;
        d.negrito = eGrupo(i);
        return d;
    };
    QTableView* grade = CriaGrade(
        t,
        {kCodigo, QStringLiteral("DESCRICAO"), QStringLiteral("RECDESPESA"), QStringLiteral("CODCONTABIL")},
        mFiltro);
    grade->setItemDelegateForColumn(t.Coluna(kCodigo), new TDelegadoCodigoDoTipo(c, negrito, grade));
    grade->setItemDelegateForColumn(t.Coluna(QStringLiteral("DESCRICAO")),
                                    new TDelegadoTextoDestacado(
                                        [eGrupo](const QModelIndex& i) {
                                            TDestaque d;
                                            d.negrito = eGrupo(i);
                                            // Types are indented by 6 under their unindented group
                                            // row.
                                            d.recuo = d.negrito ? 0 : 6;
                                            return d;
                                        },
                                        eGrupo, grade));
    // The third pair has an empty code, which is how a type is marked as neither income nor
    // expense.
    grade->setItemDelegateForColumn(
        t.Coluna(QStringLiteral("RECDESPESA")),
        new TDelegadoLista({{QStringLiteral("Receitas"), QStringLiteral("R")},
                            {QStringLiteral("Despesas"), QStringLiteral("D")},
                            {QStringLiteral("Não é Receita e Nem Despesa"), QString()}},
                           negrito, grade));
    grade->setItemDelegateForColumn(t.Coluna(QStringLiteral("CODCONTABIL")),
                                    new TDelegadoDestaque(negrito, grade));
    mBrowse->SetFonte(&t);
    mBrowse->SetFonteDeBusca(c.TabelaPesquisaCadTipos.get());
    mBrowse->SetGrade(grade);
    mBrowse->ArrumaBotoes();
    grade->verticalHeader()->setDefaultSectionSize(int(TamanhoDaFonte() * 2.4));
    grade->setColumnWidth(t.Coluna(kCodigo), 90);
    grade->setColumnWidth(t.Coluna(QStringLiteral("DESCRICAO")), 420);
    grade->setColumnWidth(t.Coluna(QStringLiteral("RECDESPESA")), 200);
    grade->setColumnWidth(t.Coluna(QStringLiteral("CODCONTABIL")), 140);

    // Opening: the group under the list's cursor.
    mGrupos->setCurrentIndex(mLista->index(0, 0));
    EscolheGrupo(0);
}

// Returns false, with the previous choice intact, for a row outside the list or when the pending
// type is not written.
bool TCadastroDeTipos::EscolheGrupo(int linhaDaLista) {
    if (!mLista || linhaDaLista < 0 || linhaDaLista >= mLista->rowCount())
        return false;
    // A type not written yet would disappear from view with its change pending.
    if (!mBrowse->Grava())
        return false;
    // Covers the cursor move below, which would otherwise call this method again; the flag gets
    // its old value back on leaving.
    const QScopedValueRollback<bool> guarda(mEscolhendo, true);
    mGrupoEscolhido = linhaDaLista;
    mTodos = mLista->Todos(linhaDaLista);
    mGrupoAtual = mTodos ? QVariant() : mLista->Grupo(linhaDaLista).grupo;
    mPrefixoAtual = mTodos ? QString() : mLista->Grupo(linhaDaLista).prefixo;
    mFiltro->Define(mTodos, mGrupoAtual, mPrefixoAtual);
    // After a click the cursor is already there; it has to be moved when the choice comes from
    // code.
    if (mGrupos->currentIndex().row() != linhaDaLista)
        mGrupos->setCurrentIndex(mLista->index(linhaDaLista, 0));
    return true;
}

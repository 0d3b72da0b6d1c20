#pragma once
// TAgrupamentoDaGrade: shows a flat table grouped by some of its columns.
//
// The proxy takes a flat source model (rows without children) and a list of group
// columns, outermost first. Rows are gathered by the values of those columns: groups
// are ordered by key ascending, rows inside a group keep the source order. The result
// is still a flat list: each group contributes one group row followed, when the group
// is expanded, by its inner groups or by its rows. Group rows have no source row
// (`LinhaDaFonte` gives -1); in the summed columns they carry the sum of that column
// over the group's rows, in the group's own column the group text
// ("Data: 05/01/2026 (3 linhas)").
//
// Without group columns the proxy is a plain one-to-one view of the source.
// Changes of the source rebuild the groups; rows and groups keep their identity across
// the rebuild (the view's cursor and selection follow them), and the collapsed groups
// stay collapsed while the group columns stay the same.

#include "common/Dinheiro.h"

#include <QAbstractProxyModel>
#include <QHash>
#include <QList>
#include <QPersistentModelIndex>
#include <QSet>

#include <functional>

class TAgrupamentoDaGrade : public QAbstractProxyModel {
    Q_OBJECT
public:
    enum TPapel {
        PapelGrupo = Qt::UserRole + 0x470, // bool: the row is a group row
        PapelNivel,                        // int: depth of a group row (0: outermost)
        PapelTextoDoGrupo,                 // QString: caption, key and number of rows
        PapelRecolhido,                    // bool: the group row is collapsed
        PapelQuantidade,                   // int: source rows inside the group
    };

    // Key shown in a group row; `coluna` is the source column grouped.
    using TTextoDaChave = std::function<QString(int coluna, const QVariant& chave)>;

    explicit TAgrupamentoDaGrade(QObject* parent = nullptr);
    ~TAgrupamentoDaGrade() override;

    void setSourceModel(QAbstractItemModel* fonte) override;

    // --- grouping --------------------------------------------------------------------
    // Source columns grouped, outermost first.
    const QList<int>& Colunas() const { return mColunas; }
    bool Agrupado() const { return !mColunas.isEmpty(); }
    void DefineColunas(const QList<int>& colunas);
    // Adds a column at `posicao` (-1: innermost); a column already grouped moves there.
    void AgrupaPor(int coluna, int posicao = -1);
    void Desagrupa(int coluna);
    void DesagrupaTudo();

    // Columns whose values are summed in the group rows.
    void DefineColunasSomadas(const QList<int>& colunas);
    const QList<int>& ColunasSomadas() const { return mSomadas; }

    // Words for the number of rows of a group ("linha"/"linhas" by default).
    void DefineNomeDasLinhas(const QString& singular, const QString& plural);
    // How keys are written; by default `TextoPadraoDaChave`.
    void DefineTextoDaChave(TTextoDaChave texto);
    // Dates as dd/mm/yyyy, numbers with a decimal comma, texts without trailing blanks,
    // empty values as "(vazio)".
    static QString TextoPadraoDaChave(const QVariant& chave);

    // --- rows of the proxy -----------------------------------------------------------
    bool EhGrupo(int linha) const;
    int Nivel(int linha) const; // -1 for rows that are not group rows
    bool Recolhido(int linha) const;
    int Quantidade(int linha) const; // source rows inside a group row (0 for others)
    // Exact sum of a summed column over the group's source rows.
    TDinheiro Soma(int linha, int coluna) const;
    QString TextoDoGrupo(int linha) const;

    // Collapses or expands a group row; other rows are left alone.
    void Recolhe(int linha, bool recolhe);
    void Alterna(int linha);
    void ExpandeTudo();
    void RecolheTudo();

    // Source row of a proxy row (-1 for group rows and out of range).
    int LinhaDaFonte(int linha) const;
    // Proxy row of a source row (-1 when it lies inside a collapsed group).
    int LinhaDoProxy(int linhaDaFonte) const;
    // Proxy row that shows a source row: the row itself or, inside a collapsed group,
    // the outermost collapsed group row around it.
    int LinhaVisivel(int linhaDaFonte) const;
    // Expands every group around a source row.
    void Revela(int linhaDaFonte);

    // --- QAbstractItemModel ------------------------------------------------------------
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& idx) const override;
    QModelIndex buddy(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QMap<int, QVariant> itemData(const QModelIndex& index) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The group columns changed.
    void ColunasMudaram();

private:
    struct TGrupo {
        int nivel = 0;
        int pai = -1;
        QVariant chave;
        QString id;     // the path of keys: identifies the group across rebuilds
        int inicio = 0; // [inicio, fim) in mOrdem
        int fim = 0;
        QList<int> filhos; // inner groups; empty at the innermost level
        QList<TDinheiro> somas;
    };
    struct TLinha {
        int grupo = -1; // group row: index in mGrupos
        int fonte = -1; // row of a source row
    };
    struct TGuardado {
        QPersistentModelIndex antigo;
        QPersistentModelIndex fonte;
        QString grupo;
        int coluna = 0;
    };
    enum class TPendente { Nada, Insercao, Remocao, Layout, Reinicio };

    void Liga();
    void Constroi();
    QList<int> ConstroiNivel(int nivel, int inicio, int fim, int pai, const QString& idDoPai,
                             const QList<QVariantList>& chaves);
    void MontaLinhas();
    void AdicionaGrupo(int grupo);
    int LinhasAbaixo(int grupo) const; // rows under a group row while it is expanded
    void ComecaLayout();
    void TerminaLayout();
    void RefazLayout();
    void LimpaColunas();
    void MudaColunas(const QList<int>& colunas);

    void FonteDadosMudaram(const QModelIndex& inicio, const QModelIndex& fim, const QList<int>& papeis);
    void FonteVaiInserir(const QModelIndex& pai, int primeira, int ultima);
    void FonteVaiRemover(const QModelIndex& pai, int primeira, int ultima);
    void FonteTerminou();

    QList<int> mColunas;
    QList<int> mSomadas;
    QString mSingular = QStringLiteral("linha");
    QString mPlural = QStringLiteral("linhas");
    TTextoDaChave mTextoDaChave;

    QList<int> mOrdem;           // source rows ordered by group keys
    QList<TGrupo> mGrupos;       // every group, outer before inner
    QList<int> mRaizes;          // outermost groups
    QList<TLinha> mLinhas;       // rows of the proxy
    QList<int> mDaFonte;         // source row -> proxy row (-1 when hidden)
    QList<int> mGrupoDaFonte;    // source row -> innermost group (-1 without groups)
    QList<int> mLinhaDoGrupo;    // group -> proxy row (-1 when hidden)
    QHash<QString, int> mPorId;  // group id -> group
    QSet<QString> mRecolhidos;   // ids of the collapsed groups
    QList<TGuardado> mGuardados; // persistent indexes during a layout change
    TPendente mPendente = TPendente::Nada;
    QList<QMetaObject::Connection> mLigacoes;
};

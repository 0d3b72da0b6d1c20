#pragma once
// TComboDeBusca: an editable lookup combo over the rows of a model (a register's search
// copy, a list of participants...). The text is free; the drop-down shows the model's
// rows as a table with the chosen columns and captions, and typing finds as you type:
// the list drops down and its cursor goes to the first row whose key column starts with
// the typed text (ignoring case), without changing what was typed.
//
//     auto* combo = new TComboDeBusca(parent);
//     combo->DefineModelo(tabelaDePesquisa, QStringLiteral("CODIGO"),
//                         {{QStringLiteral("CODIGO"), QStringLiteral("Codigo")},
//                          {QStringLiteral("HISTORICO"), QStringLiteral("Descricao")}});
//
// Choosing a row (click or Enter in the list) puts its key value in the text and emits
// Escolhido with the model row. Columns are named by the model's horizontal header
// (DisplayRole) as the register models give them.

#include <QComboBox>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>

class QAbstractItemModel;
class QCompleter;
class QTableView;

class TComboDeBusca : public QComboBox {
    Q_OBJECT
public:
    using TColunas = QList<QPair<QString, QString>>; // column name, caption

    explicit TComboDeBusca(QWidget* parent = nullptr);

    // The rows, the key column (text and search) and the columns of the list. An
    // empty column list shows only the key.
    void DefineModelo(QAbstractItemModel* modelo, const QString& chave, const TColunas& colunas = {});
    QAbstractItemModel* Modelo() const { return mModelo.data(); }

    // How a column name becomes a model column; by default the model's horizontal
    // header (DisplayRole). Registers whose headers show captions give their own.
    void DefineResolucaoDeColunas(std::function<int(const QString&)> resolve) {
        mResolve = std::move(resolve);
        AjustaColunas();
    }

    // Rows shown when the list drops down.
    void DefineLinhasVisiveis(int linhas);
    // Dropping the list while typing (on by default).
    void DefineAbreAoDigitar(bool abre) { mAbreAoDigitar = abre; }
    // Enter that chooses a row of the dropped list also moves on: once the choice is
    // made, the Enter is given again to the combo, whose screen then leaves the field
    // as for an Enter typed in it (off by default). Enter without a highlighted row,
    // and Tab, always go on to the combo once the list is closed.
    void DefineEnterAvanca(bool avanca) { mEnterAvanca = avanca; }
    // Capitals only (codes).
    void DefineMaiusculas(bool maiusculas) { mMaiusculas = maiusculas; }
    // The entry type mask "##.##": digits (or "-") only, the dot put in as they are
    // typed, so "0101" reads 01.01 at once and "--.--" stays possible.
    void DefineMascaraDeTipo();

    // What Enter and Tab do before the field is left: with text typed and no row equal
    // to it, the first row that starts with it is chosen (its key becomes the text and
    // Escolhido is emitted), so a lookup always ends on the highlighted or best-matching
    // row; text that matches no row stays as typed (free text). An exact match only
    // moves the list's cursor. Returns true when a row was chosen.
    bool TomaMelhorLinha();

    QString Texto() const;
    // Sets the text without searching or dropping the list.
    void DefineTexto(const QString& texto);

    // Model column of a name; -1 when absent.
    int Coluna(const QString& nome) const;
    // First row whose key column starts with `prefixo` (ignoring case and blanks at
    // the right); -1 when none.
    int LocalizaPrefixo(const QString& prefixo) const;
    // Row whose key column equals `valor` (ignoring case and blanks at the right).
    int Localiza(const QString& valor) const;
    // Row under the list's cursor (the last found or chosen); -1 when none.
    int LinhaAtual() const { return mLinhaAtual; }
    QVariant Valor(int linha, const QString& coluna) const;

    // Whether the list is dropped down.
    bool ListaAberta() const;
    // Drops the whole list with its cursor on the current row.
    void showPopup() override;
    void hidePopup() override;

signals:
    void Escolhido(int linha);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void focusInEvent(QFocusEvent* evento) override;
    void focusOutEvent(QFocusEvent* evento) override;

private:
    void Digitado(const QString& texto);
    void EscolheDaLista(const QModelIndex& indice);
    void AjustaColunas();
    // The shown list: columns fitted to their texts, the list kept inside the screen.
    void AjustaAoMostrar();

    QPointer<QAbstractItemModel> mModelo;
    QCompleter* mCompletador = nullptr;
    QTableView* mLista = nullptr;
    QString mChave;
    std::function<int(const QString&)> mResolve;
    TColunas mColunas;
    int mColunaChave = -1;
    int mLinhaAtual = -1;
    bool mEnterAvanca = false;
    bool mAbreAoDigitar = true;
    bool mMaiusculas = false;
    bool mDefinindo = false;
};

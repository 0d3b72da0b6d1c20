#pragma once
// TmMaisNovoMeuBrowse: the one browse panel of every register (users, companies, accounts,
// entry types, histories, departments, participants).
//
// The panel is a grid that fills the window and a bottom bar with "Novo", "Eliminar",
// "Gravar" on the left, the search box (a text box with a search image on each side) and
// "Salvar &Html" at the right end; a right click on the grid opens the pop-up menu
// "&Estilos" with the looks. The panel supplies navigation, insertion, deletion, posting,
// searching and export; every register rule (validations, deletion confirmation, stamps,
// permission) belongs to the table, TTabelaEditada, never to the panel.
//
// How an owning screen attaches itself (usually when it is shown):
//
//     mBrowse->SetFonte(&dm.Contas());            // the edited table (required)
//     mBrowse->SetFonteDeBusca(&dm.ContasBusca()); // its read-only search copy (kept only)
//     mGrade->setModel(&dm.Contas());             // the screen's own column view: model
//     mGrade->hideColumn(...);                    // (or a proxy over the table), hidden
//     mGrade->setItemDelegateForColumn(...);      // columns, delegates (DelegadosDaGrade.h)
//     mBrowse->SetGrade(mGrade);                  // the panel shows that view instead of its own
//     mBrowse->BotaoEliminar()->hide();           // optional: hide buttons...
//     mBrowse->ArrumaBotoes();                    // ...and close the gaps they leave
//
// SetGrade gives the view the panel's look (style sheet, grid lines, font size of the user
// configuration, row height = font size × 2.4 rounded), the row indicator in the vertical
// header (current / edited / inserted row), the key handler and the posting rules below.
// Set the view's model before SetGrade (or leave it empty and the panel sets the table):
// the panel installs its own selection model on the view. Without SetGrade the panel's
// own grid shows every column of the table.
//
// Behaviour of the grid:
// - Leaving a row with changes not yet written posts it; when the post is refused the
//   cursor stays on that row (the table has already shown the reason).
// - Esc drops the pending change of the current row (a new row disappears).
// - Enter moves to the next cell (at the end of a row, to the first cell of the next row);
//   in a cell editor it first writes the value, and a refused value keeps the cursor on
//   the cell (the delegate shows the reason once the editor has closed, see
//   RecusaValorDaCelula).
// - Tab and Shift+Tab walk the cells the same way and never take the focus out of the grid.
// - Insert does what "Novo" does (while "Novo" is visible); F3 does what "Eliminar" does,
//   only while "Eliminar" is visible.
// - After the table is read again (post, deletion, another screen's change) the cursor
//   goes back to the same record, or to the same position when the record is gone.
//
// Proxy models between the view and the table are allowed (sorting, filtering): rows are
// mapped to the table through QAbstractProxyModel.

#include "db/TabelaEditada.h"
#include "ui/EstilosDaGrade.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QLineEdit;
class QMenu;
class QPushButton;
class QTableView;
class QToolButton;
class QVBoxLayout;
class TSelecaoDoBrowse;

class TmMaisNovoMeuBrowse : public QWidget {
    Q_OBJECT
public:
    // Geometry of the bottom bar.
    static constexpr int AlturaDaBarra = 34;
    static constexpr int MargemDaBarra = 4;
    static constexpr int LarguraDoBotao = 90;
    static constexpr int EspacoEntreBotoes = 4;
    static constexpr int LarguraDaBusca = 408;
    static constexpr int LarguraMinimaDaBusca = 120;
    static constexpr int LarguraDaBarraLarga = 1024; // from here on the search box is centred
    static constexpr int DistanciaDaBusca = 15;      // from the buttons, in a narrow bar

    explicit TmMaisNovoMeuBrowse(QWidget* parent = nullptr);
    ~TmMaisNovoMeuBrowse() override;

    // --- attaching -------------------------------------------------------------
    void SetFonte(TTabelaEditada* tabela);
    TTabelaEditada* Fonte() const { return mFonte.data(); }
    // The register's read-only search copy; kept for the owner, the panel does not read it.
    void SetFonteDeBusca(QAbstractItemModel* copia) { mFonteDeBusca = copia; }
    QAbstractItemModel* FonteDeBusca() const { return mFonteDeBusca; }
    // Shows the owner's view instead of the panel's own grid (nullptr: the own grid again).
    // The view is moved into the panel and its visible columns sized by AjustaLarguras.
    // Widths the owner sets afterwards win.
    void SetGrade(QTableView* grade);
    // The grid shown now (the owner's view or the panel's own).
    QTableView* Grade() const;
    QTableView* GradePropria() const { return mGradePropria; }

    // Each visible column as wide as its caption and its texts, within
    // LarguraMinimaDaColuna and LarguraMaximaDaColuna, so that a register's columns
    // stay readable on a 1366×768 screen.
    void AjustaLarguras();
    static constexpr int LarguraMinimaDaColuna = 60;
    static constexpr int LarguraMaximaDaColuna = 320;
    // Characters a long text column shows while empty (a short one shows its size).
    static constexpr int CaracteresDoTexto = 18;

    // Closes the gaps of hidden buttons in the left group (visible buttons follow one
    // another from the first place on, in the order Novo, Eliminar, Gravar), places the
    // search box again and makes sure the grid's key handler is installed.
    void ArrumaBotoes();

    QPushButton* BotaoNovo() const { return mBotaoNovo; }
    QPushButton* BotaoEliminar() const { return mBotaoEliminar; }
    QPushButton* BotaoGravar() const { return mBotaoGravar; }
    QPushButton* BotaoSalvarHtml() const { return mBotaoSalvarHtml; }
    QLineEdit* CaixaDeBusca() const { return mBusca; }
    QToolButton* ImagemDeBuscaEsquerda() const { return mImagemBusca1; }
    QToolButton* ImagemDeBuscaDireita() const { return mImagemBusca2; }
    // The search box with its two images, as placed in the bar.
    QWidget* GrupoDeBusca() const { return mGrupoDeBusca; }
    QWidget* BarraInferior() const { return mBarra; }
    QMenu* MenuEstilos() const { return mMenuEstilos; }

    // "Novo" focuses the first editable visible cell of the new row (else the column of
    // the cursor is kept).
    bool FocaPrimeiraCelulaNoNovo = true;

    // --- operations (the buttons and keys call these) ---------------------------
    // Posts a pending current row, then inserts a new row at the cursor.
    void Novo();
    // Deletes the current row (the table confirms). True when deleted.
    bool Elimina();
    // Posts the current row when it is edited or inserted. False when the post was refused.
    bool Grava();
    // Drops the pending change of the current row.
    void Cancela();
    // Looks up the search box's text in the focused column's field, from the first row,
    // ignoring case, as a prefix. Shows "Nao Encontrado!" when there is no such row.
    bool Localiza();
    // Writes the grid as an HTML file (see SalvaHtml in the source).
    void SalvaHtml();

    // Before the screen closes: a row with changes not yet written asks
    // PerguntaGravarAoSair (default "S"); "S" writes it (false, and the cursor on the row,
    // when the write is refused), "N" drops the changes.
    bool PodeFechar();
    static inline const QString PerguntaGravarAoSair =
        QStringLiteral("O registro atual foi alterado e não foi gravado. Grava as alterações ?");

    // Row of the table under the cursor; -1 when none.
    int LinhaAtual() const;
    // Moves the cursor to a row of the table (posting a pending row first, as any move
    // does); `colunaDaTabela` < 0 keeps the column of the cursor. False when the cursor did
    // not get there.
    bool VaiParaLinha(int linhaDaTabela, int colunaDaTabela = -1);

    // --- looks -----------------------------------------------------------------
    // Applies a look and advances the grid lines one step; "Zebrado 1" changes nothing.
    void AplicaEstilo(TEstiloDaGrade estilo);
    // The current look again, e.g. after the user's font size changed.
    void ReaplicaEstilo();
    TEstiloDaGrade Estilo() const { return mEstilo; }
    TLinhasDaGrade LinhasDaGrade() const { return mLinhas; }

    // --- HTML export -------------------------------------------------------------
    static inline const QString NomeDoArquivoHtml = QStringLiteral("Cadastro.HTML");
    static inline const QString FiltroHtml = QStringLiteral("HTML (*.HTML)");
    // Folder under which the product's folder is proposed; empty: QDir::tempPath().
    QString DiretorioTemporario;
    // Save dialog: given the proposed file and the filter, the chosen file ("" when none
    // was chosen). Unset: QFileDialog.
    std::function<QString(const QString& proposto, const QString& filtro)> EscolheArquivoHtml;
    // Opens a file with the desktop's program for it. Unset: QDesktopServices.
    std::function<void(const QString& arquivo)> AbreArquivo;
    // Writes all rows and the visible columns of the grid shown, in the grid's column order
    // and with the texts the grid shows, as an HTML table. False (and a message) on failure.
    bool EscreveHtml(const QString& arquivo);

signals:
    // A new row was inserted (row of the table).
    void Inserido(int linha);
    // A row was posted (by "Gravar" or by leaving it).
    void Gravado();
    void Eliminado();
    // "Plano 1" hides the grouping box of a grid that has one, "Plano 2" shows it.
    void MostraAgrupamento(bool visivel);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    friend class TSelecaoDoBrowse;

    void Prepara(QTableView* grade);
    void Desconecta(QTableView* grade);
    void InstalaSelecao(QTableView* grade);
    void GarantePosicao();
    void ArrumaBarra();
    int DireitaDosBotoes() const;
    bool TeclaNaGrade(QTableView* grade, int tecla, Qt::KeyboardModifiers modificadores);
    void ProximaCelula();
    void CelulaAnterior();
    void AndaUmaCelula(int passo);
    void ConfirmaEditor();

    // Index mapping between the view's model and the table.
    QModelIndex ParaTabela(QModelIndex indice) const;
    QModelIndex IndiceDaGrade(int linhaDaTabela, int colunaDaTabela) const;
    TEstadoDaLinha EstadoDaLinhaDaGrade(int linhaDaGrade) const;

    // Called by the selection model before the cursor goes from `de` to `para`, a
    // different row: posts a pending `de`; answers where the cursor must go.
    QModelIndex AoMudarDeLinha(const QModelIndex& de, const QModelIndex& para);

    QPointer<TTabelaEditada> mFonte;
    QPointer<QAbstractItemModel> mFonteDeBusca;
    QTableView* mGradePropria = nullptr;
    QPointer<QTableView> mGradeDoDono;
    QList<QMetaObject::Connection> mConexoes;

    QWidget* mAreaDaGrade = nullptr;
    QVBoxLayout* mLayoutDaGrade = nullptr;
    QWidget* mBarra = nullptr;
    QPushButton* mBotaoNovo = nullptr;
    QPushButton* mBotaoEliminar = nullptr;
    QPushButton* mBotaoGravar = nullptr;
    QPushButton* mBotaoSalvarHtml = nullptr;
    QWidget* mGrupoDeBusca = nullptr;
    QLineEdit* mBusca = nullptr;
    QToolButton* mImagemBusca1 = nullptr;
    QToolButton* mImagemBusca2 = nullptr;
    QMenu* mMenuEstilos = nullptr;

    TEstiloDaGrade mEstilo = TEstiloDaGrade::Padrao;
    TLinhasDaGrade mLinhas = TLinhasDaGrade::Nenhuma;

    bool mMudandoDeLinha = false;
    // Record under the cursor while the model is read again.
    QVariant mChaveAntesDeLer;
    int mLinhaAntesDeLer = -1;
    int mColunaAntesDeLer = -1;
};

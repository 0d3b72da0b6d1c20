#pragma once
// TGradeAgrupavel: a read-only table view whose rows can be grouped by columns.
//
// The grid shows a flat model (`DefineModeloPlano`) through a TAgrupamentoDaGrade.
// Around it live two companions created with it, for the owner to place in its layout:
// - the group panel (`PainelDeGrupos`), meant right above the grid: a column title
//   dragged from the header and dropped there groups by that column; each grouped
//   column shows as a chip that is removed by its "×", its pop-up menu "Desagrupar",
//   or by dragging it back onto the header;
// - the footer (`Rodape`), meant right below the grid, with the totals of the columns
//   the owner declares.
// Both follow the grid when it is hidden or shown.
//
// Group rows are painted across the whole row (bold, shaded, indented by level, with a
// [+]/[-] box) with the group sums under their columns. A click on the box, a double
// click, Enter, "+"/"-" or Right/Left on a group row expand or collapse it.
// Data rows share one height, which the user sets by dragging a row border in the row
// header or from the "Altura das linhas" menu items.

#include "ui/RodapeDaGrade.h"

#include <QFrame>
#include <QHeaderView>
#include <QPointer>
#include <QTableView>

#include <functional>

class QLabel;
class QMenu;
class TAgrupamentoDaGrade;
class TGradeAgrupavel;

// Header whose titles can be dragged out to the group panel, and that takes chips back.
class TCabecalhoAgrupavel : public QHeaderView {
    Q_OBJECT
public:
    explicit TCabecalhoAgrupavel(TGradeAgrupavel* grade);

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dragMoveEvent(QDragMoveEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    TGradeAgrupavel* mGrade;
    int mSecao = -1;
    QPoint mInicio;
};

// The bar above the grid with one chip per grouped column.
class TPainelDeGrupos : public QFrame {
    Q_OBJECT
public:
    static inline const QString DicaPadrao =
        QStringLiteral("Arraste aqui o título de uma coluna para agrupar por ela");

    explicit TPainelDeGrupos(TGradeAgrupavel* grade, QWidget* parent = nullptr);

    // Text shown while nothing is grouped.
    void DefineDica(const QString& dica);
    QString Dica() const;
    // Captions of the chips, outermost first.
    QStringList Titulos() const;
    // The chip of a grouped column (nullptr when not grouped).
    QWidget* Ficha(int coluna) const;

    void Atualiza();

protected:
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dragMoveEvent(QDragMoveEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    TGradeAgrupavel* mGrade;
    QLabel* mDica;
    QList<QWidget*> mFichas;
};

class TGradeAgrupavel : public QTableView {
    Q_OBJECT
public:
    explicit TGradeAgrupavel(QWidget* parent = nullptr);
    ~TGradeAgrupavel() override;

    // The rows shown, before grouping.
    void DefineModeloPlano(QAbstractItemModel* modelo);
    QAbstractItemModel* ModeloPlano() const;
    TAgrupamentoDaGrade* Agrupamento() const { return mAgrupamento; }
    TPainelDeGrupos* PainelDeGrupos() const { return mPainel; }
    TRodapeDaGrade* Rodape() const { return mRodape; }

    // Columns summed in the group rows, and how sums are written there.
    void DefineColunasSomadas(const QList<int>& colunas);
    void DefineFormatoDaSoma(std::function<QString(TDinheiro)> formato);
    QString TextoDaSoma(TDinheiro soma) const;

    // Which columns may be grouped; by default every column shown.
    void DefineRegraDeAgrupamento(std::function<bool(int coluna)> regra);
    bool PodeAgrupar(int coluna) const;
    // Grouping by a column that may not be grouped is refused (false).
    bool AgrupaPor(int coluna, int posicao = -1);
    void Desagrupa(int coluna);
    void DesagrupaTudo();
    // Caption of a column as the header shows it.
    QString TituloDaColuna(int coluna) const;

    bool EhGrupo(int linha) const;
    // The cursor is on a group row.
    bool NoGrupo() const;
    void AlternaGrupo(int linha);

    // Height of the data rows set by the user (0: the height of the grid's look).
    int AlturaDasLinhas() const { return mAltura; }
    void DefineAlturaDasLinhas(int altura);
    // Puts the user's height back after something else set the rows' height.
    void ReaplicaAltura();

    // Items for the header pop-up menu: "Agrupar por esta coluna" (for `coluna`),
    // "Desagrupar" and "Desagrupar tudo".
    void AdicionaAcoesDeAgrupamento(QMenu* menu, int coluna);
    // Submenu "Altura das linhas" with "Maior", "Menor" and "Padrão".
    void AdicionaAcoesDeAltura(QMenu* menu);

    // Drag data of a column title or chip of this grid.
    QMimeData* DadosDoArraste(int coluna, bool daFicha) const;
    // Column carried by drag data of this grid (-1 otherwise); `daFicha` tells a chip.
    int ColunaArrastada(const QMimeData* dados, bool* daFicha = nullptr) const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QRect AreaDaLinha(int linha) const;
    QRect AreaDoExpansor(int linha) const;
    void DesenhaGrupo(QPainter& pintor, int linha) const;
    void AlturaMudou(int secao, int antiga, int nova);

    TAgrupamentoDaGrade* mAgrupamento;
    QPointer<TPainelDeGrupos> mPainel;
    QPointer<TRodapeDaGrade> mRodape;
    std::function<bool(int)> mRegra;
    std::function<QString(TDinheiro)> mFormato;
    int mAltura = 0;
    int mAlturaDoEstilo = 0;
    int mAlturaPendente = 0; // height dragged in the row header, given to all rows on release
    bool mArrastandoNoCabecalho = false;
    bool mAjustandoAltura = false;
    bool mEscondeuCompanheiros = false;
};

#pragma once
// TGradeDoExtrato: the grid of the account view on the daily entry screen. Shows the
// columns of the view with their captions and formats (money in and money out apart,
// the running balance red when negative, the reconciled mark), hides the secondary
// columns (the header's pop-up menu shows them again), filters rows by date and text
// for "&Filtrar", and offers the looks of the "&Estilos" pop-up menu. It never edits.
//
// Rows can be grouped by the columns shown (group rows carry the sums of "Entrada" and
// "Saída"); the footer shows the same sums over the rows shown. Row numbers of the
// grid ("LinhaDaGrade") count group rows; rows of the view ("LinhaDoExtrato") do not.

#include "ui/GradeAgrupavel.h"

#include <QDate>
#include <QSet>
#include <QSortFilterProxyModel>

class TExtratoDaConta;

class TFiltroDoExtrato : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TFiltroDoExtrato(TExtratoDaConta& extrato, QObject* parent = nullptr);
    void Define(bool ativo, const QDate& desde, const QString& historico);
    bool Ativo() const { return mAtivo; }
    // Captions of the view's columns.
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

protected:
    bool filterAcceptsRow(int linha, const QModelIndex& pai) const override;

private:
    TExtratoDaConta& mExtrato;
    bool mAtivo = false;
    QDate mDesde;
    QString mHistorico;
};

class TGradeDoExtrato : public TGradeAgrupavel {
    Q_OBJECT
public:
    // Object names of the footer's totals of "Entrada" and "Saída".
    static inline const QString TotalEntradas = QStringLiteral("mTotalEntradas");
    static inline const QString TotalSaidas = QStringLiteral("mTotalSaidas");
    static inline const QString DicaDoAgrupamento =
        QStringLiteral("Arraste o nome de uma coluna abaixo para este local para agrupar.");

    explicit TGradeDoExtrato(TExtratoDaConta& extrato, QWidget* parent = nullptr);

    TFiltroDoExtrato* Filtro() const { return mFiltro; }
    // The running balance column (consultation mode).
    void MostraSaldo(bool mostra);
    void DefineFiltro(bool ativo, const QDate& desde, const QString& historico);
    // Sum of a money column over the rows shown, "0.00" format with a decimal comma.
    QString Soma(const QString& coluna) const;

    // View row of a grid row; -1 for group rows.
    int LinhaDoExtrato(int linhaDaGrade) const;
    // Grid row of a view row: its own row or, inside a collapsed group, that group's
    // row; -1 when the filter leaves it out.
    int LinhaDaGrade(int linhaDoExtrato) const;
    // Puts the cursor on a view row, expanding the groups around it.
    void VaiParaLinhaDoExtrato(int linha);
    void VaiParaLinhaDaGrade(int linha);
    // Groups by a view column (false when it may not be grouped).
    bool AgrupaPorColuna(const QString& coluna);

    // Caption of a view column; empty for columns never shown.
    static QString Titulo(const QString& coluna);

private:
    void AplicaColunas();
    void MenuDoCabecalho(const QPoint& ponto);
    void MenuDeEstilos(const QPoint& ponto);
    QString NomeDaColuna(int coluna) const;

    TExtratoDaConta& mExtrato;
    TFiltroDoExtrato* mFiltro;
    QSet<QString> mMostradas; // hidden columns the user chose to show
    bool mMostraSaldo = false;
    int mEstilo = 0;
    int mLinhas = 0;
};

#pragma once
// TGradeDoExtrato: the grid of the account view on the daily entry screen. Shows the
// columns of the view with their captions and formats (money in and money out apart,
// the running balance red when negative, the reconciled mark), hides the secondary
// columns (the header's pop-up menu shows them again), filters rows by date and text
// for "&Filtrar", and offers the looks of the "&Estilos" pop-up menu. It never edits.

#include <QDate>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QTableView>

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

class TGradeDoExtrato : public QTableView {
    Q_OBJECT
public:
    explicit TGradeDoExtrato(TExtratoDaConta& extrato, QWidget* parent = nullptr);

    TFiltroDoExtrato* Filtro() const { return mFiltro; }
    // The running balance column (consultation mode).
    void MostraSaldo(bool mostra);
    void DefineFiltro(bool ativo, const QDate& desde, const QString& historico);
    // Sum of a money column over the rows shown, "0.00" format with a decimal comma.
    QString Soma(const QString& coluna) const;

    int LinhaDoExtrato(int linhaDaGrade) const;
    int LinhaDaGrade(int linhaDoExtrato) const;
    void VaiParaLinhaDoExtrato(int linha);
    void VaiParaLinhaDaGrade(int linha);

    // Caption of a view column; empty for columns never shown.
    static QString Titulo(const QString& coluna);

private:
    void AplicaColunas();
    void MenuDoCabecalho(const QPoint& ponto);
    void MenuDeEstilos(const QPoint& ponto);

    TExtratoDaConta& mExtrato;
    TFiltroDoExtrato* mFiltro;
    QSet<QString> mMostradas; // hidden columns the user chose to show
    bool mMostraSaldo = false;
    int mEstilo = 0;
    int mLinhas = 0;
};

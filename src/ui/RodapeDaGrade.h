#pragma once
// TRodapeDaGrade: the footer of a grid, a bar placed right below a QTableView that shows
// totals, each one under its own column. A total is the sum of one column over every
// row of a flat model (the rows the grid shows after filtering; group rows are not part
// of it). The totals follow the grid's columns as they are resized, moved, hidden and
// scrolled sideways, and are recomputed whenever the model changes.
//
// Each total is a QLabel named by its key, so that other code (and tests) can find it.

#include "common/Dinheiro.h"

#include <QFrame>
#include <QList>
#include <QPointer>

#include <functional>

class QAbstractItemModel;
class QLabel;
class QTableView;

class TRodapeDaGrade : public QFrame {
    Q_OBJECT
public:
    using TFormato = std::function<QString(TDinheiro soma)>;

    explicit TRodapeDaGrade(QTableView* grade, QWidget* parent = nullptr);
    ~TRodapeDaGrade() override;

    // The rows summed. Values are read with Qt::EditRole and added as money, exactly
    // (to the ten-thousandth of a real).
    void DefineModelo(QAbstractItemModel* modelo);
    QAbstractItemModel* Modelo() const { return mModelo; }

    // How sums are written; by default two decimals with a decimal comma and the
    // thousands dot ("1.234,56").
    void DefineFormato(TFormato formato);
    static QString FormatoPadrao(TDinheiro soma);

    // Adds a total named `nome` (its label's object name) for a model column; the
    // column may be given later (-1: not shown).
    QLabel* AdicionaTotal(const QString& nome, int coluna = -1);
    void DefineColuna(const QString& nome, int coluna);
    QLabel* Rotulo(const QString& nome) const;
    QString Texto(const QString& nome) const;
    TDinheiro Soma(const QString& nome) const;

    void Recalcula();
    void Reposiciona();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    struct TTotal {
        QString nome;
        int coluna = -1;
        QLabel* rotulo = nullptr;
        TDinheiro soma;
    };
    const TTotal* Total(const QString& nome) const;

    QPointer<QTableView> mGrade;
    QPointer<QAbstractItemModel> mModelo;
    QList<QMetaObject::Connection> mLigacoes;
    QWidget* mArea; // the stretch under the grid's cells; clips the totals
    QList<TTotal> mTotais;
    TFormato mFormato;
};

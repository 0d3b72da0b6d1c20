#pragma once
// A read-only table model over rows of a report dataset, showing the chosen fields under
// their captions: money right-aligned as "1.234,56" (the edit role gives the number, for
// the footers and the group sums), negative money in red, dates as dd/mm/yyyy.

#include "reports/ExportacaoDaGrade.h"
#include "reports/engine/ConjuntoDeDados.h"

#include <QAbstractTableModel>

struct TColunaDoModelo {
    QString campo;
    QString titulo;
    bool dinheiro = false;
};

class TModeloDoConjunto : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TModeloDoConjunto(QObject* parent = nullptr);

    void DefineColunas(const QList<TColunaDoModelo>& colunas);
    const QList<TColunaDoModelo>& Colunas() const { return mColunas; }
    void DefineDados(const TConjuntoDeDados& dados);
    const TConjuntoDeDados& Dados() const { return mDados; }
    int Coluna(const QString& campo) const;
    // Value of a field of a row, whether shown or not.
    QVariant Valor(int linha, const QString& campo) const { return mDados.Valor(linha, campo); }
    // The rows as shown, for the file exports.
    TGradeExportada ParaExportar(const QString& titulo) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<TColunaDoModelo> mColunas;
    TConjuntoDeDados mDados{QString()};
};

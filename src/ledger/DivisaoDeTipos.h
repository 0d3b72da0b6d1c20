#pragma once
// The split set: the parts of an entry divided among several entry types, in memory
// only, edited by the split dialog and written as the entry's type lines by the store.
// Amounts are kept without sign; the store gives them the sign of the entry.

#include "common/Dinheiro.h"

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

struct TParteDaDivisao {
    QVariant IdSubMovto; // type line identifier; null for a part not yet stored
    QVariant IdMovto;    // owning entry, when known
    QString TipoLancamento;
    TDinheiro Valor; // always without sign
    QString DescricaoTipo;
};

class TDivisaoDeTipos : public QAbstractTableModel {
    Q_OBJECT
public:
    // Column order of the model.
    enum TColuna { IdSubMovto, IdMovto, TipoLancamento, Valor, DescricaoTipo, NumeroDeColunas };

    explicit TDivisaoDeTipos(QObject* parent = nullptr);

    // Description of a type code (DESCRICAO of TIPOS); empty when not found.
    std::function<QString(const QString& codigo)> BuscaDescricao;

    void Limpa();
    // Appends a part; returns its row. The amount is kept without sign.
    int Adiciona(const QString& tipo, const TDinheiro& valor, const QVariant& idSubMovto = {},
                 const QVariant& idMovto = {});
    void Remove(int linha);
    void DefineTipo(int linha, const QString& tipo);
    void DefineValor(int linha, const TDinheiro& valor);

    int Linhas() const { return int(mPartes.size()); }
    const TParteDaDivisao& Parte(int linha) const { return mPartes.at(linha); }
    const QList<TParteDaDivisao>& Partes() const { return mPartes; }
    // Sum of the parts without sign, rounded to two decimal places.
    TDinheiro Total() const;

    // QAbstractTableModel: TIPOLANC and VALOR are editable; VALOR is a double without
    // sign; DescricaoTipo is computed from the type.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool insertRows(int row, int count, const QModelIndex& parent = {}) override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

signals:
    // After every change of a part (the split dialog shows the new total).
    void TotalMudou();

private:
    QString Descricao(const QString& tipo) const;

    QList<TParteDaDivisao> mPartes;
};

#pragma once
// The account view of the daily entry screen: the entries of one account from a start
// date on, read whole into memory, with their computed columns and, after a reload
// with balances, the running balance MSALDO. Rows are ordered by account, date, money
// in before money out, type and identifier. The view never writes.

#include "common/Dinheiro.h"

#include <QAbstractTableModel>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class TResultado;

class TExtratoDaConta : public QAbstractTableModel {
    Q_OBJECT
public:
    // Name of the running balance column.
    static inline const QString ColunaSaldo = QStringLiteral("MSALDO");

    explicit TExtratoDaConta(QObject* parent = nullptr);

    bool Aberto() const { return mAberto; }
    const QString& Conta() const { return mConta; }
    const QDate& DataInicial() const { return mDataInicial; }

    // Replaces the rows (the running balances are dropped until CalculaSaldos).
    void Carrega(const QString& conta, const QDate& dataInicial, const TResultado& linhas);
    void Fecha();

    // Running balance: `inicial` plus each VALOR in the rows' order, written to MSALDO;
    // the cursor goes to the last row.
    void CalculaSaldos(const TDinheiro& inicial);
    bool TemSaldos() const { return mTemSaldos; }

    const QStringList& Colunas() const { return mColunas; }
    int Coluna(const QString& nome) const; // -1 when absent
    int Linhas() const { return int(mLinhas.size()); }
    QVariant Valor(int linha, const QString& coluna) const;
    qint64 IdMovto(int linha) const; // -1 out of range
    // Row of an entry; -1 when it is not in the view.
    int LinhaDoLancamento(qint64 idMovto) const;
    // Running balance of a row (zero before CalculaSaldos).
    TDinheiro Saldo(int linha) const;

    // The row under the cursor (-1 when the view is empty).
    int LinhaAtual() const { return mLinhaAtual; }
    void DefineLinhaAtual(int linha);
    qint64 IdMovtoAtual() const { return IdMovto(mLinhaAtual); }

    // QAbstractTableModel: read-only; DisplayRole and EditRole give the raw values
    // (numbers as double, dates as QDate), the header gives the column names.
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    void LinhaAtualMudou(int linha);

private:
    bool mAberto = false;
    bool mTemSaldos = false;
    QString mConta;
    QDate mDataInicial;
    QStringList mColunas;
    QList<QVariantList> mLinhas;
    QList<TDinheiro> mSaldos;
    int mColunaValor = -1;
    int mColunaId = -1;
    int mLinhaAtual = -1;
};

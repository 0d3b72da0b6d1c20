#pragma once
// Cell delegates of the company register screens.
//
// - TDelegadoLista: a column holding one of a few codes, shown by its caption and chosen
//   from a drop-down list (account state, revenue/expense, in/out, kind of number).
// - TDelegadoCodigoDoTipo: the entry-type code typed through the mask "##.##"; once the
//   editor has closed, the typed code goes to TCadastrosDaEmpresa::AlteraCodigoDoTipo,
//   which checks it, asks before renaming a stored type and posts the row.
// - TDelegadoCodigoObrigatorio: a code in capitals that refuses an empty value at once
//   with a message made of a prefix, the value and a suffix.
// - TDelegadoTextoDestacado: a highlighted text, in capitals where a rule says so.
// - TDelegadoDosGrupos: the group list of the types screen (captions in proper case, bold).

#include "ui/DelegadosDaGrade.h"

#include <QList>
#include <QPair>
#include <QStyledItemDelegate>

class QAbstractItemModel;
class TCadastrosDaEmpresa;
class TTabelaEditada;

// The index of the edited table behind an index of a view (through its proxies); invalid
// when the model chain does not end at a TTabelaEditada.
QModelIndex IndiceDaTabela(const QModelIndex& indice);

class TDelegadoLista : public TDelegadoDestaque {
    Q_OBJECT
public:
    // Pairs (caption, stored value). The item whose value is empty stands for an empty or
    // blank value.
    using TItens = QList<QPair<QString, QString>>;
    explicit TDelegadoLista(TItens itens, TRegra regra = {}, QObject* parent = nullptr);

    // Caption of a stored value (blanks on the right ignored); the value itself when the
    // list does not have it.
    QString Legenda(const QVariant& valor) const;
    const TItens& Itens() const { return mItens; }

    QString displayText(const QVariant& value, const QLocale& locale) const override;
    // An empty cell shows the caption of the empty value too.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    TItens mItens;
};

class TDelegadoCodigoDoTipo : public TDelegadoDestaque {
    Q_OBJECT
public:
    TDelegadoCodigoDoTipo(TCadastrosDaEmpresa& cadastros, TRegra regra, QObject* parent = nullptr);

    // The mask's text as a code: "_" blanks become spaces, spaces on the right go.
    static QString CodigoDigitado(const QString& textoDaMascara);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    TCadastrosDaEmpresa& mCadastros;
};

class TDelegadoCodigoObrigatorio : public TDelegadoDestaque {
    Q_OBJECT
public:
    // `maiusculas`: the code is typed in capitals.
    TDelegadoCodigoObrigatorio(int tamanhoMaximo, bool maiusculas, QString prefixo, QString sufixo,
                               TRegra regra, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    TDelegadoMaiusculas mMaiusculas;
    int mTamanhoMaximo;
    bool mEmMaiusculas;
    QString mPrefixo;
    QString mSufixo;
};

// A text checked the moment it is typed: `valida` throws TErro with the message of a
// value the register refuses, which is then shown once the editor has closed and the
// cell keeps its value. A cell left as it was is no change.
class TDelegadoValidado : public QStyledItemDelegate {
    Q_OBJECT
public:
    using TValidacao = std::function<void(const QModelIndex& indice, const QString& texto)>;
    TDelegadoValidado(int tamanhoMaximo, bool maiusculas, TValidacao valida, QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    int mTamanhoMaximo;
    bool mEmMaiusculas;
    TValidacao mValida;
};

// A highlighted text whose cells can also be shown in capitals (the descriptions of the
// group rows of the types register).
class TDelegadoTextoDestacado : public TDelegadoDestaque {
    Q_OBJECT
public:
    using TMaiusculo = std::function<bool(const QModelIndex& indice)>;
    TDelegadoTextoDestacado(TRegra regra, TMaiusculo maiusculo, QObject* parent = nullptr);
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    TMaiusculo mMaiusculo;
};

class TDelegadoDosGrupos : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QString displayText(const QVariant& value, const QLocale& locale) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

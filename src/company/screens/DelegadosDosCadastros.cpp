/*
 * Turns stored cell values into what a grid shows and edits, and turns edited text back into
 * stored values. The view calls createEditor, then setEditorData, and setModelData when the edit
 * is committed; each setModelData here first leaves if the value is unchanged, so merely passing
 * through a cell does not mark its row as edited. Most results go to the model at once, but
 * refused values go to RecusaValorDaCelula and type codes are handed to the register after the
 * editor's event is over. The painting overrides change only the displayed text or font, not the
 * stored data.
 */
#include "company/screens/DelegadosDosCadastros.h"

#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "company/CadastrosDaEmpresa.h"
#include "db/TabelaEditada.h"

#include <QAbstractProxyModel>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

// Follows mapToSource through any number of sort or filter proxies, so the row returned is the
// table's own and not the one seen in the view. An invalid index, or a model that is neither proxy
// nor edited table, gives an invalid result.
QModelIndex IndiceDaTabela(const QModelIndex& indice) {
    QModelIndex i = indice;
    while (i.isValid()) {
        if (qobject_cast<const TTabelaEditada*>(i.model()))
            return i;
        const auto* proxy = qobject_cast<const QAbstractProxyModel*>(i.model());
        if (!proxy)
            return {};
        i = proxy->mapToSource(i);
    }
    return {};
}

// --- TDelegadoLista ------------------------------------------------------------------------

TDelegadoLista::TDelegadoLista(TItens itens, TRegra regra, QObject* parent)
    : TDelegadoDestaque(std::move(regra), parent), mItens(std::move(itens)) {}

// The first pair with an equal code wins. Null counts as empty text and so finds the caption of
// the item with the empty code; an unknown code comes back without its blanks on the right.
QString TDelegadoLista::Legenda(const QVariant& valor) const {
    const QString texto = valor.isNull() ? QString() : SemBrancosADireita(valor.toString());
    for (const auto& [legenda, codigo] : mItens)
        if (codigo == texto)
            return legenda;
    return texto;
}

QString TDelegadoLista::displayText(const QVariant& value, const QLocale& /*locale*/) const {
    return Legenda(value);
}

void TDelegadoLista::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    TDelegadoDestaque::initStyleOption(option, index);
    const QVariant v = index.data(Qt::DisplayRole);
    // The base class does not ask displayText for a null value and leaves the cell without text,
    // so the caption and the flag that makes it painted are set here.
    if (v.isNull() || !v.isValid()) {
        option->features |= QStyleOptionViewItem::HasDisplay;
        option->text = Legenda(QVariant());
    }
}

QWidget* TDelegadoLista::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                      const QModelIndex& /*index*/) const {
    auto* combo = new QComboBox(parent);
    // The caption is the visible text and the code travels as the item's data, which setEditorData
    // searches and setModelData reads back.
    for (const auto& [legenda, codigo] : mItens)
        combo->addItem(legenda, codigo);
    return combo;
}

void TDelegadoLista::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo)
        return;
    const QVariant v = index.data(Qt::EditRole);
    // A code missing from the list gives index -1, so nothing is selected; setModelData then
    // returns early and the stored value survives unless an item is chosen.
    combo->setCurrentIndex(combo->findData(v.isNull() ? QString() : SemBrancosADireita(v.toString())));
}

void TDelegadoLista::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    auto* combo = qobject_cast<QComboBox*>(editor);
    if (!combo || combo->currentIndex() < 0)
        return;
    const QString codigo = combo->currentData().toString();
    // Captions are compared instead of codes because Legenda ignores blanks on the right: a stored
    // "A " and a chosen "A" are the same choice.
    const QVariant atual = index.data(Qt::EditRole);
    // Choosing the caption the cell already shows changes nothing.
    if (Legenda(atual) == combo->currentText())
        return;
    // The item with the empty code is stored as null, not as an empty string.
    model->setData(index, codigo.isEmpty() ? QVariant() : QVariant(codigo), Qt::EditRole);
}

// --- TDelegadoCodigoDoTipo -----------------------------------------------------------------------

TDelegadoCodigoDoTipo::TDelegadoCodigoDoTipo(TCadastrosDaEmpresa& cadastros, TRegra regra, QObject* parent)
    : TDelegadoDestaque(std::move(regra), parent), mCadastros(cadastros) {}

// The mask's point remains, as trimming stops at it: "01.__" becomes "01.  " and then "01.", while
// "01.02" stays whole.
QString TDelegadoCodigoDoTipo::CodigoDigitado(const QString& textoDaMascara) {
    QString texto = textoDaMascara;
    texto.replace(QLatin1Char('_'), QLatin1Char(' '));
    return SemBrancosADireita(texto);
}

QWidget* TDelegadoCodigoDoTipo::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                             const QModelIndex& /*index*/) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // "0" allows a digit without requiring it, so a code with only its first part can be entered;
    // "_" marks the places left open.
    editor->setInputMask(QStringLiteral("00.00;_"));
    return editor;
}

void TDelegadoCodigoDoTipo::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* linha = qobject_cast<QLineEdit*>(editor)) {
        linha->setText(CodigoDoTipo::Normaliza(index.data(Qt::EditRole)));
        // Typing replaces the code from its first digit.
        linha->setCursorPosition(0);
    }
}

// Writes nothing to the model it is given: it finds the edited table behind the index and queues
// the change for the register.
void TDelegadoCodigoDoTipo::setModelData(QWidget* editor, QAbstractItemModel* /*model*/,
                                         const QModelIndex& index) const {
    auto* linha = qobject_cast<QLineEdit*>(editor);
    const QModelIndex t = IndiceDaTabela(index);
    if (!linha || !t.isValid())
        return;
    // displayText keeps the open places, which text() would remove: "_1.__" and "1_.__" would both
    // read "1.".
    const QString novo = CodigoDigitado(linha->displayText());
    // An index gives its model only as const, while the queued call needs the table itself. For an
    // inserted row the comparison below is skipped, so its code reaches the register even when
    // left untouched.
    auto* tabela = const_cast<TTabelaEditada*>(static_cast<const TTabelaEditada*>(t.model()));
    // Leaving the cell as it was is no change.
    if (tabela->Estado(t.row()) != TEstadoDaLinha::Inserida &&
        novo == CodigoDoTipo::Normaliza(tabela->Valor(t.row(), QStringLiteral("CODIGO"))))
        return;
    // The check, the question and the post run once the editor is closed: they read the
    // rows again, which the view must not see while it is still handing the editor's value.
    const QVariant id = tabela->Valor(t.row(), QStringLiteral("IDTIPO"));
    // Becomes null if the table is destroyed before the call runs; the lambda then gets row -1 and
    // does nothing.
    const QPointer<TTabelaEditada> alvo(tabela);
    TCadastrosDaEmpresa* cadastros = &mCadastros;
    // The delegate is the context object, so Qt drops the queued call if the delegate is destroyed
    // first.
    QMetaObject::invokeMethod(
        const_cast<TDelegadoCodigoDoTipo*>(this),
        [cadastros, alvo, id, novo] {
            const int l = alvo ? alvo->Localiza(QStringLiteral("IDTIPO"), id) : -1;
            if (l >= 0)
                cadastros->AlteraCodigoDoTipo(l, novo);
        },
        Qt::QueuedConnection);
}

// --- TDelegadoCodigoObrigatorio -------------------------------------------------------------------

TDelegadoCodigoObrigatorio::TDelegadoCodigoObrigatorio(int tamanhoMaximo, bool maiusculas, QString prefixo,
                                                       QString sufixo, TRegra regra, QObject* parent)
    : TDelegadoDestaque(std::move(regra), parent), mMaiusculas(tamanhoMaximo), mTamanhoMaximo(tamanhoMaximo),
      mEmMaiusculas(maiusculas), mPrefixo(std::move(prefixo)), mSufixo(std::move(sufixo)) {}

// In capitals the editor comes from the contained TDelegadoMaiusculas, which was given the same
// maximum length; otherwise a plain editor is made here, with no limit when the length is zero or
// less.
QWidget* TDelegadoCodigoObrigatorio::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                  const QModelIndex& index) const {
    if (mEmMaiusculas)
        return mMaiusculas.createEditor(parent, option, index);
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    if (mTamanhoMaximo > 0)
        editor->setMaxLength(mTamanhoMaximo);
    return editor;
}

void TDelegadoCodigoObrigatorio::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* linha = qobject_cast<QLineEdit*>(editor)) {
        const QVariant v = index.data(Qt::EditRole);
        const QString texto = v.isNull() ? QString() : v.toString();
        linha->setText(mEmMaiusculas ? texto.toUpper() : texto);
    }
}

void TDelegadoCodigoObrigatorio::setModelData(QWidget* editor, QAbstractItemModel* model,
                                              const QModelIndex& index) const {
    auto* linha = qobject_cast<QLineEdit*>(editor);
    if (!linha)
        return;
    // The text is raised again here, so the stored code does not depend on what the editor did
    // while typing.
    const QString texto = mEmMaiusculas ? linha->text().toUpper() : linha->text();
    const QVariant atual = index.data(Qt::EditRole);
    // A cell left as it was is no change, an empty code of a new row included: that row
    // is checked when it is written.
    if (texto == atual.toString())
        return;
    // The refusal comes before setData, so the cell keeps its former value. The message is the
    // prefix, the refused text and the suffix joined as they are, so any spaces needed must be in
    // the prefix and suffix.
    if (EstaVazio(QVariant(texto))) {
        RecusaValorDaCelula(editor, index, mPrefixo + texto + mSufixo);
        return;
    }
    model->setData(index, texto, Qt::EditRole);
}

// --- TDelegadoValidado -------------------------------------------------------------------------

TDelegadoValidado::TDelegadoValidado(int tamanhoMaximo, bool maiusculas, TValidacao valida, QObject* parent)
    : QStyledItemDelegate(parent), mTamanhoMaximo(tamanhoMaximo), mEmMaiusculas(maiusculas),
      mValida(std::move(valida)) {}

QWidget* TDelegadoValidado::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                         const QModelIndex&) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    if (mTamanhoMaximo > 0)
        editor->setMaxLength(mTamanhoMaximo);
    // textEdited is sent for the user's typing and not for setText, so the handler does not call
    // itself.
    if (mEmMaiusculas)
        connect(editor, &QLineEdit::textEdited, editor, [editor](const QString& texto) {
            // setText moves the cursor to the end; without putting it back, typing in the middle
            // of a word would jump after the first letter.
            const int posicao = editor->cursorPosition();
            editor->setText(texto.toUpper());
            editor->setCursorPosition(posicao);
        });
    return editor;
}

void TDelegadoValidado::setEditorData(QWidget* editor, const QModelIndex& index) const {
    if (auto* linha = qobject_cast<QLineEdit*>(editor)) {
        const QVariant v = index.data(Qt::EditRole);
        linha->setText(v.isNull() ? QString() : v.toString());
    }
}

// Order matters: an unchanged text leaves before the check, so an old value the rule would refuse
// does not block the user who only passes through the cell.
void TDelegadoValidado::setModelData(QWidget* editor, QAbstractItemModel* model,
                                     const QModelIndex& index) const {
    auto* linha = qobject_cast<QLineEdit*>(editor);
    if (!linha)
        return;
    const QString texto = mEmMaiusculas ? linha->text().toUpper() : linha->text();
    const QVariant atual = index.data(Qt::EditRole);
    if (texto == (atual.isNull() ? QString() : atual.toString()))
        return;
    try {
        // The rule may be absent, and calling an empty std::function would throw. It sees the text
        // in its final form, the empty text included.
        if (mValida)
            mValida(index, texto);
    } catch (const TErro& e) {
        // Only TErro is taken as a refusal; any other exception goes on to the caller.
        RecusaValorDaCelula(editor, index, e.Mensagem());
        return;
    }
    // An emptied cell is stored as null.
    model->setData(index, texto.isEmpty() ? QVariant() : QVariant(texto), Qt::EditRole);
}

// --- TDelegadoTextoDestacado ------------------------------------------------------------------

TDelegadoTextoDestacado::TDelegadoTextoDestacado(TRegra regra, TMaiusculo maiusculo, QObject* parent)
    : TDelegadoDestaque(std::move(regra), parent), mMaiusculo(std::move(maiusculo)) {}

void TDelegadoTextoDestacado::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    TDelegadoDestaque::initStyleOption(option, index);
    // Has to follow the base call, which fills in the text to be raised. Without a rule the text
    // stays as it is.
    if (mMaiusculo && mMaiusculo(index))
        option->text = option->text.toUpper();
}

// --- TDelegadoDosGrupos ---------------------------------------------------------------------------

QString TDelegadoDosGrupos::displayText(const QVariant& value, const QLocale& /*locale*/) const {
    // A null caption is passed on as empty text.
    return NomeProprio(value.isNull() ? QString() : value.toString());
}

void TDelegadoDosGrupos::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Set after the base call, which may bring a font from the model; only its weight is changed.
    option->font.setBold(true);
}

#pragma once
// TCompletadorDeCampo: the completion list of a plain text field (account codes, history
// texts) that keeps Enter walking the form's fields.
//
// With Qt's completer, an Enter typed while its list is shown hides the list and is given
// to the field directly, out of the normal delivery: the form never sees it, so the focus
// stays and whatever the user types next is added to this field. Here the Enter takes the
// highlighted row (as the list always did), closes the list and then reaches the field as
// a key typed in it, so the field reports the new text once and the form moves on.

#include <QCompleter>
#include <QStringList>

class QLineEdit;

class TCompletadorDeCampo : public QCompleter {
    Q_OBJECT
public:
    // The list of `itens` (case ignored) for `campos`, owned by `dono`.
    TCompletadorDeCampo(const QStringList& itens, QObject* dono);

    // One completer for each field, owned by the field.
    static void Completa(const QStringList& itens, const QList<QLineEdit*>& campos);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};

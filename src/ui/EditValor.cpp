#include "ui/EditValor.h"

#include "common/Interacao.h"
#include "common/ValorDigitado.h"

#include <QApplication>
#include <QFocusEvent>
#include <QMdiSubWindow>

#include <cmath>

// --- TEditValor ------------------------------------------------------------------------------

namespace {
// The screen a widget belongs to: its child window of the document area, or its window.
const QWidget* TelaDe(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget())
        if (qobject_cast<const QMdiSubWindow*>(p))
            return p;
    return w ? w->window() : nullptr;
}
} // namespace

TEditValor::TEditValor(QWidget* parent) : QLineEdit(parent) {
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

TValorDigitado TEditValor::Leitura() const {
    return LeValorDigitado(text(), mAceitaSinal);
}

bool TEditValor::Valido() const {
    return Leitura().estado != TValorDigitado::Invalido;
}

qint64 TEditValor::Unidades() const {
    return Leitura().unidades;
}

void TEditValor::DefineUnidades(qint64 unidades) {
    setText(ValorDigitadoFormatado(unidades));
}

bool TEditValor::Confere() {
    const TValorDigitado l = Leitura();
    if (l.estado == TValorDigitado::Invalido) {
        mConferindo = true;
        MostraMensagem(l.mensagem);
        mConferindo = false;
        setFocus(Qt::OtherFocusReason);
        selectAll();
        emit Recusado();
        return false;
    }
    if (l.estado == TValorDigitado::Lido || mVazioEhZero)
        setText(ValorDigitadoFormatado(l.unidades));
    return true;
}

void TEditValor::focusOutEvent(QFocusEvent* evento) {
    QLineEdit::focusOutEvent(evento);
    // The focus going to the message window, a menu or another window is no leaving.
    const Qt::FocusReason razao = evento->reason();
    if (mConferindo || razao == Qt::ActiveWindowFocusReason || razao == Qt::PopupFocusReason || !isVisible())
        return;
    // Another screen of the document area taking the focus (the field's screen first
    // losing it to nothing) is no leaving either: the amount is checked when the user
    // comes back and leaves the field; refusing it here would take the focus back and
    // the two screens would throw it to each other.
    if (QWidget* destino = QApplication::focusWidget(); !destino || TelaDe(destino) != TelaDe(this))
        return;
    if (QWidget* destino = QApplication::focusWidget())
        for (const QPointer<QWidget>& livre : std::as_const(mSaidasLivres))
            if (livre && (livre == destino || livre->isAncestorOf(destino)))
                return;
    Confere();
}

// --- TDelegadoValor ----------------------------------------------------------------------------

TDelegadoValor::TDelegadoValor(bool aceitaSinal, QObject* parent)
    : TDelegadoConferido(parent), mAceitaSinal(aceitaSinal) {}

QString TDelegadoValor::displayText(const QVariant& value, const QLocale& locale) const {
    if (value.isNull() || !value.isValid())
        return QString();
    bool ok = false;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return TDelegadoConferido::displayText(value, locale);
    return ValorDigitadoFormatado(std::llround(d * 10000.0));
}

void TDelegadoValor::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    TDelegadoConferido::initStyleOption(option, index);
    option->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
}

bool TDelegadoValor::Converte(const QString& texto, QVariant* valor, QString* mensagem) const {
    const TValorDigitado l = LeValorDigitado(texto, mAceitaSinal);
    if (l.estado == TValorDigitado::Invalido) {
        *mensagem = l.mensagem;
        return false;
    }
    *valor = double(l.unidades) / 10000.0;
    return true;
}

QString TDelegadoValor::TextoDoEditor(const QVariant& valor) const {
    return displayText(valor, QLocale());
}

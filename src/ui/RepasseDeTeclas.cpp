/*
 * Catches key presses that still reach a closed window and passes them to the focused field of the
 * next one. Repassa creates an object that filters the application's events; eventFilter queues a
 * copy of each press, and Entrega empties the queue in order, retrying on a timer while no field
 * can take keys. When the time is up it tries once more, then deletes itself, the closed window
 * and whatever is still queued.
 */
#include "ui/RepasseDeTeclas.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTimer>

void TRepasseDeTeclas::Repassa(std::unique_ptr<QWidget> fechada, QWidget* seguinte, int ms) {
    if (!fechada)
        return;
    new TRepasseDeTeclas(std::move(fechada), seguinte, ms); // deletes itself
}

TRepasseDeTeclas::TRepasseDeTeclas(std::unique_ptr<QWidget> fechada, QWidget* seguinte, int ms)
    : QObject(qApp), mFechada(fechada.release()), mSeguinte(seguinte) {
    qApp->installEventFilter(this);
    mTentativa = new QTimer(this);
    mTentativa->setInterval(30);
    connect(mTentativa, &QTimer::timeout, this, &TRepasseDeTeclas::Entrega);
    QTimer::singleShot(ms, this, [this] {
        Entrega();
        deleteLater();
    });
}

TRepasseDeTeclas::~TRepasseDeTeclas() {
    qApp->removeEventFilter(this);
    delete mFechada.data();
}

bool TRepasseDeTeclas::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::KeyRelease && tipo != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(objeto);
    if (!widget || !mFechada || (widget != mFechada.data() && !mFechada->isAncestorOf(widget)))
        return false;
    // Only the key presses are typed again; releases and shortcut probes of the closed
    // window end there.
    if (tipo == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(evento);
        // Copied because the original event belongs to its sender and may be gone once the filter
        // returns.
        mPendentes << std::make_shared<QKeyEvent>(QEvent::KeyPress, k->key(), k->modifiers(), k->text(),
                                                  k->isAutoRepeat(), k->count());
        Entrega();
    }
    return true;
}

void TRepasseDeTeclas::Entrega() {
    while (!mPendentes.isEmpty()) {
        QWidget* destino = mSeguinte ? mSeguinte->focusWidget() : nullptr;
        // A field inside the closed window is refused, since the filter would catch the key again.
        if (!destino || !destino->isVisible() || (mFechada && mFechada->isAncestorOf(destino))) {
            mTentativa->start(); // the next window has no field in focus yet
            return;
        }
        // Taken off the queue before sending: the receiver may run an event loop that reenters
        // Entrega, and the key must not go twice.
        const std::shared_ptr<QKeyEvent> tecla = mPendentes.takeFirst();
        QCoreApplication::sendEvent(destino, tecla.get());
    }
    mTentativa->stop();
}

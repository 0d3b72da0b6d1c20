#pragma once
// Keys typed ahead across a window that closes.
//
// A user at speed types the next keys while a window is still busy with the last Enter
// (the login checking the password, say). The window system has already queued those keys
// for that window; when it is closed they would be lost. TRepasseDeTeclas keeps the closed
// window alive a little longer and hands every key it still receives to the field that
// has the focus in the window that follows, in the order typed.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class QKeyEvent;
class QTimer;

class TRepasseDeTeclas : public QObject {
    Q_OBJECT
public:
    // Takes `fechada` (closed, no longer shown) and deletes it after `ms`; until then its
    // keys go to the focused field of `seguinte`.
    static void Repassa(std::unique_ptr<QWidget> fechada, QWidget* seguinte, int ms = 3000);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    TRepasseDeTeclas(std::unique_ptr<QWidget> fechada, QWidget* seguinte, int ms);
    ~TRepasseDeTeclas() override;
    void Entrega();

    QPointer<QWidget> mFechada; // its parent may delete it first
    QPointer<QWidget> mSeguinte;
    QList<std::shared_ptr<QKeyEvent>> mPendentes; // keys waiting for a focused field
    QTimer* mTentativa = nullptr;
};

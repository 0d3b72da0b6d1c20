#pragma once
// Close button of a screen: a panel holding one flat button "&Fechar" (hint "Fecha a
// tela atual"). A click on the button or on the panel around it emits Clique; the
// screen connects it to closing itself.

#include <QFrame>

class QPushButton;

class TmBotaoFechar : public QFrame {
    Q_OBJECT

public:
    static inline const QString Texto = QStringLiteral("&Fechar");
    static inline const QString Dica = QStringLiteral("Fecha a tela atual");

    explicit TmBotaoFechar(QWidget* parent = nullptr);

    QPushButton* mBotao = nullptr;

signals:
    void Clique();

protected:
    void mouseReleaseEvent(QMouseEvent* evento) override;
};

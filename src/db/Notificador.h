#pragma once
// Application-wide notice that rows of a table changed, so that other open screens
// showing the same table read it again instead of showing stale rows.

#include <QObject>

class TNotificador : public QObject {
    Q_OBJECT
public:
    void Avisa(const QString& tabela) { emit TabelaAlterada(tabela); }
signals:
    void TabelaAlterada(const QString& tabela);
};

TNotificador& Notificador();

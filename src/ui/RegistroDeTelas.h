#pragma once
// Which screen each menu item opens. A screen registers a factory under the item's
// id (app/ItensDoMenu.h); until then the main window shows the item disabled.
//
// A factory receives the item (its title, template mask and default, level) and
// returns the new screen, which the main window shows as a child window and which
// frees itself when closed. A factory that does its work itself (a modal dialog, an
// operation without a screen) returns nullptr. Errors travel as TErro and are shown
// by the main window.
//
// Registration is explicit (RegistraTelasDoMenu in TelasDoMenu.cpp), so the linker
// keeps every screen the menu names.

#include "ui/ItensDoMenu.h"

#include <QHash>
#include <QObject>

#include <functional>

class QWidget;

using TFabricaDeTela = std::function<QWidget*(const TItemDoMenu& item)>;

class TRegistroDeTelas : public QObject {
    Q_OBJECT

public:
    // Registers (or replaces) the factory of a menu item. An id that no menu item has
    // throws TErro.
    void Registra(const QString& id, TFabricaDeTela fabrica);
    void Remove(const QString& id);
    bool Registrada(const QString& id) const { return mFabricas.contains(id); }
    // An empty function when the id has no screen.
    TFabricaDeTela Fabrica(const QString& id) const { return mFabricas.value(id); }

    // What the main window does for the screens, set by it while it exists (empty
    // otherwise), so that a screen reaches the window without knowing it.
    // Opens a menu item as the menu does (with the item's level check).
    std::function<void(const QString& id)> ExecutaItem;
    // Shows a screen made elsewhere as another child window under `item`.
    std::function<void(QWidget* tela, const TItemDoMenu& item)> MostraTela;
    // The settings changed: the header shows them again.
    std::function<void()> AjustaCabecalho;

signals:
    void Mudou(const QString& id);

private:
    QHash<QString, TFabricaDeTela> mFabricas;
};

TRegistroDeTelas& RegistroDeTelas();

/*
 * Keeps one shared table from menu id to screen factory and emits Mudou with the id when an entry
 * changes.
 */
#include "ui/RegistroDeTelas.h"

#include "common/Erro.h"

void TRegistroDeTelas::Registra(const QString& id, TFabricaDeTela fabrica) {
    if (!ItemDoMenu(id))
        throw TErro(QStringLiteral("Erro: item de menu desconhecido: %1").arg(id));
    mFabricas.insert(id, std::move(fabrica));
    emit Mudou(id);
}

void TRegistroDeTelas::Remove(const QString& id) {
    // An id without a factory removes nothing and emits nothing.
    if (mFabricas.remove(id))
        emit Mudou(id);
}

TRegistroDeTelas& RegistroDeTelas() {
    static TRegistroDeTelas registro;
    return registro;
}

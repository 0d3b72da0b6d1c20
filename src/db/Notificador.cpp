#include "db/Notificador.h"

TNotificador& Notificador() {
    static TNotificador notificador;
    return notificador;
}

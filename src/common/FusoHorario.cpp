/*
 * Leaves the environment alone when TZ is set or /etc/localtime is missing.
 */
#include "common/FusoHorario.h"

#include <QFile>
#include <QtGlobal>

void PreparaFusoHorario() {
    if (qEnvironmentVariableIsSet("TZ") || !QFile::exists(QStringLiteral("/etc/localtime")))
        return;
    qputenv("TZ", ":/etc/localtime");
}

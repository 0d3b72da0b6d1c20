#pragma once
// What the benchmarks read of their own process: the machine may be shared, so the
// wall time alone says little.

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <sys/resource.h>

// Processor time of this process (user + system) in ms.
inline qint64 CpuMs() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return (qint64(uso.ru_utime.tv_sec) + uso.ru_stime.tv_sec) * 1000 +
           (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1000;
}

// The machine's load averages (1, 5 and 15 minutes) as /proc/loadavg gives them.
inline QByteArray CargaDaMaquina() {
    QFile arquivo(QStringLiteral("/proc/loadavg"));
    if (!arquivo.open(QIODevice::ReadOnly))
        return "?";
    const QList<QByteArray> partes = arquivo.readAll().split(' ');
    return partes.size() >= 3 ? partes.at(0) + ' ' + partes.at(1) + ' ' + partes.at(2) : QByteArray("?");
}

// Peak resident memory of this process in MB.
inline long PicoDeMemoriaEmMb() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
}

#pragma once
// What the benchmarks read of their own process: the machine may be shared, so the
// wall time alone says little.

#include <QtGlobal>

#include <sys/resource.h>

// Processor time of this process (user + system) in ms.
inline qint64 CpuMs() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return (qint64(uso.ru_utime.tv_sec) + uso.ru_stime.tv_sec) * 1000 +
           (uso.ru_utime.tv_usec + uso.ru_stime.tv_usec) / 1000;
}

// Peak resident memory of this process in MB.
inline long PicoDeMemoriaEmMb() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss / 1024;
}

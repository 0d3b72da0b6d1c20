#pragma once
// How much page cache this process's own (embedded) engine gives the database files it
// opens. A server's cache is the server's: this does not change it.

enum class TCacheDoProcesso {
    // Room for the file's pages, up to a sixteenth of the machine's memory: for the
    // desktop program and long work (the default).
    PeloTamanho,
    // The engine's smallest sensible cache: for a short command, which would spend
    // more time building a large cache than using it.
    Minimo,
};

// For the connections opened from now on.
void DefineCacheDoProcesso(TCacheDoProcesso cache);

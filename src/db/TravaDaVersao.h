#pragma once

// The structure upgrades of one database, run by one process at a time among every
// process that opens it: on this machine or on other workstations through a server.
//
// The upgrade holds a lock on the row of VERSAODOBANCODADOS from the moment it reads
// the version until its last step, and writes each new version through that same
// lock. A second upgrade waits on the row; when it gets it, it reads the version the
// first one left and finds nothing more to do. A lock file beside the database would
// serialise the processes of one machine only.

#include "db/BancoDeDados.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class TTravaDaVersao {
public:
    // Takes the lock, waiting for an upgrade running elsewhere for up to
    // EsperaEmSegundos(). Throws TErro with a sentence for the user when the wait runs
    // out.
    explicit TTravaDaVersao(TBancoDeDados& banco);
    // Ends the lock; the versions written so far stand, also when an upgrade step
    // failed (each version is written only after its step's statements ran).
    ~TTravaDaVersao();
    TTravaDaVersao(const TTravaDaVersao&) = delete;
    TTravaDaVersao& operator=(const TTravaDaVersao&) = delete;

    // The version key (VERSAOBD followed by the date as yyyyMMdd) as it stands now,
    // with this lock's own writes; empty when the table has no usable row.
    QString Chave();
    // Writes the version through the lock. A database already at or past it is never
    // moved back: returns false then, and when the version cannot be identified.
    bool GravaVersao(const QString& versao, const QDateTime& data);
    // Commits and lets the next upgrade in.
    void Libera();

    // How long an upgrade waits for another one: TESORA_ESPERA_ATUALIZA seconds, 600
    // when unset.
    static int EsperaEmSegundos();
    // Called once when the lock is held elsewhere and this process starts to wait (the
    // command line says so; the screens keep their busy cursor).
    static std::function<void()> AoEsperar;

private:
    TBancoDeDados& mBanco;
    std::unique_ptr<TTransacao> mTransacao;
};

// The version key of a row of VERSAODOBANCODADOS read as (VERSAOBD, DATA).
QString ChaveDaVersao(const TResultado& linha);

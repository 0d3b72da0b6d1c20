#pragma once
// Statements the process ran through TBancoDeDados::ExecutaComAutoCommit (schema
// changes and upgrade steps) so far: a caller that opens a database again after its
// structure changed compares the count before and after its upgrade steps and skips
// the reopening when nothing ran, since every opening costs the engine its start.

#include <QtGlobal>

qint64 ComandosComAutoCommit();

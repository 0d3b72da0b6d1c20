#pragma once
// The companion payables (JQX) and receivables (JWX) databases, for installations
// without the companion programs and for tests: creates a file with the tables, columns,
// counters and indexes this program reads and writes, and checks that an existing file
// has them.

#include "db/BancoDeDados.h"
#include "settlement/LadoDaBaixa.h"

namespace EsquemaDosTitulos {

// Creates the database at `conexao` (which must not exist) and its structure: the bill
// table, the party table, DEPARTAMENTOS and GERAID with the counter rows of the three
// tables at 0. Leaves `banco` connected to it. Throws TErro.
void CriaBanco(TBancoDeDados& banco, TLado lado, const QString& conexao, const TCredenciais& credenciais);

// Adds the indexes this program's queries use when they are missing (open-bills view
// by due date, bill by party, counter by table and column). Throws TErro.
void GaranteIndices(TBancoDeDados& banco, TLado lado);

// The first table or column this program needs that the connected database lacks, as
// "TABELA" or "TABELA.COLUNA"; empty when the structure is complete.
QString FaltaNaEstrutura(TBancoDeDados& banco, TLado lado);

} // namespace EsquemaDosTitulos

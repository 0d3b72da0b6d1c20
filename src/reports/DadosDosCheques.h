#pragma once
// Data of the cheques, cheque copies, endorsements and receipts: one entry just
// recorded (the issuing screen, the settlement screens) or the entries of a period
// chosen by account range, history range and department (reprinting). Both fill
// CDSAuxMovDiarioRelatorios with the same columns:
//   Conta, Banco, Agencia, Data, Liberacao, Digitacao, Historico, Nominal, TipoLanc,
//   DescricaoTipo, Valor (signed: payments negative), Observacao,
//   Cidade (the account's city, else the company's), IdMovto.

#include <QtGlobal>

class TBancoDeDados;
class TDMRelatorios;

namespace DadosDosCheques {

// The entry with that identifier (no row when it does not exist). Throws TErro.
void PreparaLancamento(TDMRelatorios& modulo, TBancoDeDados& banco, qint64 idMovto);

// The entries of `modulo.DadosParaRelatorio`: ColunaData between DataInicial and
// DataFinal; with a first history, the upper-cased history between the trimmed,
// upper-cased Historico and HistoricoFinal; the account between the trimmed
// ContaInicial and ContaFinal; with departments used and one given, the entry's
// trimmed department equal to it. Ordered by account, the date column and history.
// Every value reaches the database as a bound parameter. Throws TErro.
void PreparaChequesDoPeriodo(TDMRelatorios& modulo, TBancoDeDados& banco, bool usaDepartamentos);

} // namespace DadosDosCheques

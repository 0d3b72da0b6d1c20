#pragma once
// The number of a cheque or receipt as the issuing screen keeps it: the history text
// that carries it, the number proposed after each document, and the last number used
// on an account, read back from the histories of its entries.

#include <QString>
#include <QtGlobal>

class TBancoDeDados;

namespace NumeroDoDocumento {

// What separates the standard history from the number in the entry's history.
inline const QString Separador = QStringLiteral(" Conf.Recibo ");

// The number that follows `numero`: read as a whole number, plus one, with leading
// zeros up to 6 digits; a seventh digit stays ("999999" gives "1000000"). An empty or
// unreadable number gives "000001".
QString Proximo(const QString& numero);

// The history of a document: the standard history trimmed, then Separador and the
// number when one is given (the number trimmed), or the trimmed history alone.
QString HistoricoComNumero(const QString& historicoPadrao, const QString& numero);

// The number carried by a history written by HistoricoComNumero from a history that
// starts with `historicoPadrao` (case ignored); -1 when it carries none.
qint64 NumeroNoHistorico(const QString& historico, const QString& historicoPadrao);

// The largest number carried by the histories of the account's entries written from
// `historicoPadrao`; -1 when there is none. Throws TErro on a database error.
qint64 UltimoNumero(TBancoDeDados& banco, const QString& conta, const QString& historicoPadrao);

// A number as the screen shows it: leading zeros up to 6 digits.
QString Formata(qint64 numero);

} // namespace NumeroDoDocumento

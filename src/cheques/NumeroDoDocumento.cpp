/*
 * Carries a document number inside an entry's history and gets it back. HistoricoComNumero writes
 * it after Separador, NumeroNoHistorico parses it from the same place, and UltimoNumero applies
 * that parser to an account's entries, so the writer and the parser must change together. No state
 * is kept.
 */
#include "cheques/NumeroDoDocumento.h"

#include "db/BancoDeDados.h"

namespace NumeroDoDocumento {

QString Formata(qint64 numero) {
    return QString::number(numero).rightJustified(6, QLatin1Char('0'));
}

QString Proximo(const QString& numero) {
    bool ok = false;
    const qint64 lido = numero.trimmed().toLongLong(&ok);
    return Formata(ok && lido >= 0 ? lido + 1 : 1);
}

QString HistoricoComNumero(const QString& historicoPadrao, const QString& numero) {
    const QString padrao = historicoPadrao.trimmed();
    const QString n = numero.trimmed();
    return n.isEmpty() ? padrao : padrao + Separador + n;
}

qint64 NumeroNoHistorico(const QString& historico, const QString& historicoPadrao) {
    const QString prefixo = historicoPadrao.trimmed() + Separador;
    if (!historico.startsWith(prefixo, Qt::CaseInsensitive))
        return -1;
    // The number is the first word after the separator, digits only.
    const QString numero = historico.mid(prefixo.size()).trimmed().section(QLatin1Char(' '), 0, 0);
    // Eighteen digits fit a qint64, so the conversion below cannot overflow.
    if (numero.isEmpty() || numero.size() > 18)
        return -1;
    for (const QChar c : numero)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    return numero.toLongLong();
}

qint64 UltimoNumero(TBancoDeDados& banco, const QString& conta, const QString& historicoPadrao) {
    // Upper case because the query compares UPPER(HISTORICO); rows that match the prefix but carry
    // no digits then give -1 and do not raise the maximum.
    const QString prefixo = (historicoPadrao.trimmed() + Separador).toUpper();
    const TResultado r = banco.Consulta(
        QStringLiteral("SELECT HISTORICO FROM MOVT1 WHERE CONTA = ? AND UPPER(HISTORICO) STARTING WITH ?"),
        {conta, prefixo});
    qint64 maior = -1;
    for (const QVariantList& linha : r.linhas)
        maior = std::max(maior, NumeroNoHistorico(linha.at(0).toString(), historicoPadrao));
    return maior;
}

} // namespace NumeroDoDocumento

#pragma once
// Running the cheque, copy, endorsement and receipt templates: the variables of the
// documents and the reprint of documents for entries already in the cash book.

#include <QString>

#include <memory>

class TBancoDeDados;
class TDMRelatorios;
class TRelatorio;

namespace ExecucaoDosCheques {

// Variable a template prints to show that the document is a reprint (ImprimeModelo
// leaves it empty: an original).
inline const QString VariavelSegundaVia = QStringLiteral("mSegundaVia");
inline const QString TextoSegundaVia = QStringLiteral("2ª via");

// Reprint of the entries of the parameter record (filled by the caller: accounts,
// period, date column, history range, department). The last account becomes the first
// when empty or lower; the department is cut to 5 characters and trimmed. Header
// mMsgCabecalho: the template name, " Depto " and the department when one is given,
// " - De " start " A " end. mSegundaVia is "2ª via". Throws TErro (period, page,
// template) before anything is read.
struct TPedidoDeReimpressao {
    QString modelo; // template name without ".REL"
    int paginaInicial = 1;
};
std::unique_ptr<TRelatorio> ExecutaReimpressao(TDMRelatorios& modulo, TBancoDeDados& empresa,
                                               const TPedidoDeReimpressao& pedido);

} // namespace ExecucaoDosCheques

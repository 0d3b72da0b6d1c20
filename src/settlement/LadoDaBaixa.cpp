/*
 * Supplies the table names, column names, texts and flags that make the shared settlement code
 * work on payables or receivables. One builder per side fills a TDescricaoDoLado and joins the
 * side's own columns to the common list; DescricaoDoLado builds both once and hands out references
 * to them. The names end up inside SQL text and in comparisons with the database catalogue, so
 * they must be in upper case, exactly as Firebird stores them.
 */
#include "settlement/LadoDaBaixa.h"

namespace {

// Columns required of the bill table on both sides. The key, the party key and the interest column
// are left out because their names differ; the builders put them in front. Adding a name here
// makes databases without that column fail the structure check.
QStringList ColunasComuns() {
    return {QStringLiteral("REPETE"),      QStringLiteral("JAREPETIU"),   QStringLiteral("TIPOREPETICAO"),
            QStringLiteral("IDFILIAL"),    QStringLiteral("IDDEPARTAMENTO"), QStringLiteral("TIPODOC"),
            QStringLiteral("NUMERODOC"),   QStringLiteral("VALORDOC"),    QStringLiteral("MOEDA"),
            QStringLiteral("NUMFATURA"),   QStringLiteral("VALFATURA"),   QStringLiteral("HISTORICO"),
            QStringLiteral("EMISSAO"),     QStringLiteral("VENCIMENTO"),  QStringLiteral("PREVISAO"),
            QStringLiteral("ACEITE"),      QStringLiteral("MULTA"),       QStringLiteral("BANCO"),
            QStringLiteral("LIQUIDACAO"),  QStringLiteral("VALORPAGO"),   QStringLiteral("PAGOMULTA"),
            QStringLiteral("PAGOJUROS"),   QStringLiteral("PAGODESCON"),  QStringLiteral("PAGOCHEQUE"),
            QStringLiteral("PAGOCONTA"),   QStringLiteral("IDTIPO"),      QStringLiteral("TIPOLANC"),
            QStringLiteral("TIPOLCTO1"),   QStringLiteral("TIPOLCTO2"),   QStringLiteral("TIPOLCTO3"),
            QStringLiteral("TIPOLCTO4"),   QStringLiteral("VLRTIPO1"),    QStringLiteral("VLRTIPO2"),
            QStringLiteral("VLRTIPO3"),    QStringLiteral("VLRTIPO4"),    QStringLiteral("OBSERVACAO"),
            QStringLiteral("TIPODIGITA"),  QStringLiteral("LANCAMENTO"),  QStringLiteral("DIGITADOR"),
            QStringLiteral("DIGITACAO"),   QStringLiteral("ALTERACAO"),   QStringLiteral("IDCONTA"),
            QStringLiteral("PAGOIDCONTA"), QStringLiteral("NOSSONUMERO")};
}

// The initialiser is positional and must follow the member order of TDescricaoDoLado. Many
// neighbours are strings, so two swapped values would still compile. The first true is
// jurosDiarios and the second is saida; the two empty lists are filled below.
TDescricaoDoLado MontaPagar() {
    TDescricaoDoLado d{TLado::Pagar,
                       QStringLiteral("JQX"),
                       QStringLiteral("PAGAR1"),
                       QStringLiteral("IDPAGAR1"),
                       QStringLiteral("FORNECEDORES"),
                       QStringLiteral("IDFORNECEDOR"),
                       QStringLiteral("MORADIARIA"),
                       true,
                       QStringLiteral("(Fornecedor Não Encontrado)"),
                       QStringLiteral("contas a pagar"),
                       QStringLiteral("50"),
                       true,
                       {},
                       {}};
    // Built from d's own fields, so the required names cannot drift from the ones used in queries.
    d.colunas = QStringList{d.chave, d.chaveDaParte, d.colunaDeJuros} + ColunasComuns();
    d.colunasDaParte = {QStringLiteral("IDFORNECEDOR"), QStringLiteral("NOME"), QStringLiteral("RAZ_SOCIAL"),
                        QStringLiteral("CPF_CNPJ"), QStringLiteral("IDENT_INSC")};
    return d;
}

TDescricaoDoLado MontaReceber() {
    TDescricaoDoLado d{TLado::Receber,
                       QStringLiteral("JWX"),
                       QStringLiteral("RECEBER1"),
                       QStringLiteral("IDRECEBER1"),
                       QStringLiteral("CLIENTES"),
                       QStringLiteral("IDCLIENTE"),
                       QStringLiteral("JUROS"),
                       false,
                       QStringLiteral("(Cliente Não Encontrado)"),
                       QStringLiteral("contas a receber"),
                       QStringLiteral("60"),
                       false,
                       {},
                       {}};
    // CARTEIRACOBRANCA is required only on this side, matching the table creation, which adds it
    // when jurosDiarios is false.
    d.colunas = QStringList{d.chave, d.chaveDaParte, d.colunaDeJuros, QStringLiteral("CARTEIRACOBRANCA")} +
                ColunasComuns();
    // CODIGO is required here but not for suppliers, whose open-bills rows leave the party code
    // empty.
    d.colunasDaParte = {QStringLiteral("IDCLIENTE"), QStringLiteral("CODIGO"), QStringLiteral("NOME"),
                        QStringLiteral("RAZ_SOCIAL"), QStringLiteral("CPF_CNPJ"), QStringLiteral("IDENT_INSC")};
    return d;
}

} // namespace

// The local statics are built on the first call, which also makes the function usable while other
// static objects are being initialised. The reference stays valid until the program's statics are
// destroyed, so callers can keep it without copying.
const TDescricaoDoLado& DescricaoDoLado(TLado lado) {
    static const TDescricaoDoLado pagar = MontaPagar();
    static const TDescricaoDoLado receber = MontaReceber();
    return lado == TLado::Pagar ? pagar : receber;
}

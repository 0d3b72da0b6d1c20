/*
 * Builds one bill's in-memory record from its database row, its party row and lookups in the cash
 * book, and works out days late, total due, interest and discount. CarregaTitulo clears the
 * record, copies the columns and then derives the totals, in that order. CalculaDevido holds the
 * arithmetic as a free function, so the record and the list of open bills share it. The row as
 * read stays in Linha, apart from the fields a form edits.
 */
#include "settlement/ClssTitulo.h"

#include "sessao/SessaoAtual.h"
#include "common/Rotinas.h"
#include "db/BancoDeDados.h"

namespace {

QString Texto(const QVariantMap& linha, const char* coluna) {
    return linha.value(QString::fromLatin1(coluna)).toString();
}
// A column may arrive as a date or as a timestamp. Null or missing gives an invalid QDate, which
// for LIQUIDACAO means an open bill.
QDate Data(const QVariantMap& linha, const char* coluna) {
    const QVariant v = linha.value(QString::fromLatin1(coluna));
    if (v.isNull() || !v.isValid())
        return {};
    return v.typeId() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}
// Null or missing becomes -1, the record's mark for no reference; CarregaTitulo tests the sign
// before looking up departments and accounts.
qint64 Identificador(const QVariantMap& linha, const char* coluna) {
    const QVariant v = linha.value(QString::fromLatin1(coluna));
    return v.isNull() || !v.isValid() ? -1 : v.toLongLong();
}
TDinheiro Dinheiro(const QVariantMap& linha, const char* coluna) {
    return TDinheiro::DeVariant(linha.value(QString::fromLatin1(coluna)));
}

} // namespace

// `chave` is passed in because suppliers and customers have different key columns. A column absent
// from the row reads as empty text.
void TClssParte::Carrega(const QVariantMap& linha, const QString& chave) {
    Limpa();
    Id = linha.value(chave).toLongLong();
    Codigo = Texto(linha, "CODIGO").trimmed();
    Nome = Texto(linha, "NOME").trimmed();
    RazaoSocial = Texto(linha, "RAZ_SOCIAL").trimmed();
    CpfCnpj = Texto(linha, "CPF_CNPJ");
    InscricaoEstadual = Texto(linha, "IDENT_INSC") + QLatin1Char(' ');
}

TClssTitulo::TClssTitulo(TLado lado) : Lado(lado) {
    Limpa();
}

// Liquidacao becomes invalid, so a cleared record counts as open, while the other dates start at
// today. Lado is const and survives.
void TClssTitulo::Limpa() {
    Id = -1;
    Parte.Limpa();
    NumeroFatura.clear();
    ValorFatura = {};
    IdFilial = -1;
    IdDepartamento = -1;
    CodigoDepartamento.clear();
    TipoDoc.clear();
    NumeroDoc.clear();
    Banco.clear();
    Emissao = QDate::currentDate();
    Historico.clear();
    Aceite = QStringLiteral("S");
    IdTipo = -1;
    CodigoTipo.clear();
    DescricaoTipo.clear();
    Valor = {};
    Moeda = QStringLiteral("R$");
    Vencimento = QDate::currentDate();
    IdConta = -1;
    CodigoConta.clear();
    Previsao = QDate::currentDate();
    DiasAtraso = 0;
    JurosPorMes = {};
    JurosPorDia = {};
    TotalDevido = {};
    Liquidacao = {};
    ValorPago = {};
    JurosPagos = {};
    Desconto = {};
    IdContaPagadora = -1;
    CodigoContaPagadora.clear();
    Cheque.clear();
    Observacao.clear();
    CarteiraCobranca.clear();
    NossoNumero.clear();
    CobraJuros = false;
    Linha.clear();
}

// A payable of 100.00 with 0.50 a day, 10 days late, comes to 105.00. For receivables the column
// holds a monthly value.
TDevido CalculaDevido(TLado lado, const TDinheiro& valor, const QDate& vencimento, const TDinheiro& jurosDaColuna,
                      const QDate& referencia, bool cobraJuros) {
    TDevido d;
    d.dias = DiasDeAtraso(vencimento, referencia);
    d.total = valor;
    TDinheiro diaria = jurosDaColuna;
    if (lado == TLado::Receber) {
        // The daily value is rounded to cents before it is multiplied: 10.00 a month gives 0.33 a
        // day, so 30 days add 9.90 and not 10.00.
        diaria = TDinheiro::DeDouble(Arredonda(jurosDaColuna.ParaDouble() / 30.0, 2));
        // The days late are still reported here; only the interest is left out.
        if (!cobraJuros || SegundaAposFimDeSemana(referencia, vencimento))
            return d;
    }
    d.total = valor + TDinheiro::DeUnidades(diaria.Unidades() * d.dias);
    return d;
}

void TClssTitulo::RecalculaTotal(const QDate& referencia) {
    // The interest column is daily for payables and monthly for receivables, and CalculaDevido
    // expects the one that belongs to the side.
    const TDevido d = CalculaDevido(Lado, Valor, Vencimento, Lado == TLado::Pagar ? JurosPorDia : JurosPorMes,
                                    referencia, CobraJuros);
    DiasAtraso = d.dias;
    TotalDevido = d.total;
}

void TClssTitulo::RecalculaJurosEDesconto() {
    // Compared with the face amount, not with TotalDevido. For a bill of 100.00, paying 110.00
    // gives interest 10.00, paying 90.00 gives discount 10.00, and paying 100.00 clears both.
    JurosPagos = ValorPago > Valor ? ValorPago - Valor : TDinheiro();
    Desconto = Valor > ValorPago ? Valor - ValorPago : TDinheiro();
}

// Reads the untouched row because forms overwrite Liquidacao. The 1920 limit must stay equal to
// the one in Aberto and in the open-bills query.
bool TClssTitulo::EstavaAberto() const {
    const QDate d = Data(Linha, "LIQUIDACAO");
    return !d.isValid() || d < QDate(1920, 1, 1);
}

QString TClssTitulo::NominalPadrao() const {
    if (Parte.RazaoSocial.isEmpty())
        return {};
    if (Lado == TLado::Pagar)
        return NomeProprio(Parte.RazaoSocial);
    return NomeProprio(Parte.Codigo + QLatin1Char(' ') + Parte.RazaoSocial);
}

void TClssTitulo::CarregaTitulo(const QVariantMap& linha, const QVariantMap& parte, TBancoDeDados& livro) {
    const TDescricaoDoLado& d = Descricao();
    // Clears Linha too, so `linha` must not refer to this record's own row.
    Limpa();
    Linha = linha;
    Id = linha.value(d.chave).toLongLong();
    IdFilial = Identificador(linha, "IDFILIAL");
    IdDepartamento = Identificador(linha, "IDDEPARTAMENTO");
    if (IdDepartamento >= 0) {
        const TResultado r = livro.Consulta(
            QStringLiteral("SELECT FIRST 1 CODIGO FROM DEPARTAMENTOS WHERE IDDEPARTAMENTO = ?"), {IdDepartamento});
        // When the department is gone the code stays empty but the id is kept.
        CodigoDepartamento = r.Vazio() ? QString() : r.Escalar().toString().trimmed();
    }
    if (parte.isEmpty()) {
        Parte.Limpa();
        // With no party row, a receivable still has a company name and so a nominal; a payable's
        // stays blank and NominalPadrao returns empty.
        if (Lado == TLado::Receber)
            Parte.Codigo = QStringLiteral("(00000)");
        Parte.Nome = d.parteNaoEncontrada;
        Parte.RazaoSocial = Lado == TLado::Receber ? d.parteNaoEncontrada : QString();
    } else {
        Parte.Carrega(parte, d.chaveDaParte);
    }
    IdTipo = Identificador(linha, "IDTIPO");
    const TResultado tipo =
        livro.Consulta(QStringLiteral("SELECT FIRST 1 CODIGO, DESCRICAO FROM TIPOS WHERE IDTIPO = ?"), {IdTipo});
    // Unlike the department, a type that is not found also loses its id.
    if (tipo.Vazio()) {
        IdTipo = -1;
        DescricaoTipo = QStringLiteral("(Categoria Não Encontrada)");
    } else {
        CodigoTipo = tipo.Valor(0, QStringLiteral("CODIGO")).toString().trimmed();
        DescricaoTipo = tipo.Valor(0, QStringLiteral("DESCRICAO")).toString().trimmed();
    }
    TipoDoc = Texto(linha, "TIPODOC");
    NumeroDoc = Texto(linha, "NUMERODOC");
    Banco = Texto(linha, "BANCO");
    Valor = Dinheiro(linha, "VALORDOC");
    Moeda = Texto(linha, "MOEDA");
    NumeroFatura = Texto(linha, "NUMFATURA");
    ValorFatura = Dinheiro(linha, "VALFATURA");
    Historico = Texto(linha, "HISTORICO");
    Emissao = Data(linha, "EMISSAO");
    Aceite = Texto(linha, "ACEITE");
    Vencimento = Data(linha, "VENCIMENTO");
    IdConta = Identificador(linha, "IDCONTA");
    auto codigoDaConta = [&](qint64 id) {
        if (id < 0)
            return QString();
        const TResultado r =
            livro.Consulta(QStringLiteral("SELECT FIRST 1 CONTA FROM CONTAS WHERE IDCONTA = ?"), {id});
        return r.Vazio() ? QString() : r.Escalar().toString().trimmed();
    };
    CodigoConta = codigoDaConta(IdConta);
    Previsao = Data(linha, "PREVISAO");
    if (Lado == TLado::Pagar) {
        JurosPorDia = Dinheiro(linha, "MORADIARIA");
        // Each side stores one rate and the other is derived over 30 days: 0.50 a day becomes
        // 15.00 a month.
        JurosPorMes = TDinheiro::DeDouble(Arredonda(JurosPorDia.ParaDouble() * 30.0, 2));
    } else {
        JurosPorMes = Dinheiro(linha, "JUROS");
        JurosPorDia = TDinheiro::DeDouble(Arredonda(JurosPorMes.ParaDouble() / 30.0, 2));
        CarteiraCobranca = Texto(linha, "CARTEIRACOBRANCA");
        NossoNumero = Texto(linha, "NOSSONUMERO");
    }
    // Derived values before the settlement date is read: a bill counts against the
    // working date while it is open.
    RecalculaTotal(SessaoAtual().DataDeTrabalho);
    Liquidacao = Data(linha, "LIQUIDACAO");
    // A settled bill is measured again as of its settlement date. CobraJuros is false since Limpa,
    // so a receivable's total equals Valor here; whoever sets the flag must call RecalculaTotal
    // again.
    if (!Aberto())
        RecalculaTotal(Liquidacao);
    // Stored interest and discount are taken as they are, without RecalculaJurosEDesconto.
    ValorPago = Dinheiro(linha, "VALORPAGO");
    JurosPagos = Dinheiro(linha, "PAGOJUROS");
    Desconto = Dinheiro(linha, "PAGODESCON");
    Cheque = Texto(linha, "PAGOCHEQUE");
    IdContaPagadora = Identificador(linha, "PAGOIDCONTA");
    CodigoContaPagadora = codigoDaConta(IdContaPagadora);
    Observacao = Texto(linha, "OBSERVACAO");
}

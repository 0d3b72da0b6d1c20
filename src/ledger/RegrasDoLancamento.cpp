/*
 * Rules of the entry form as functions that keep no state: they normalize what the user types,
 * format amounts for display, check an entry and match rows against search criteria. Typed amounts
 * are read by LeValorDigitado and handled as TDinheiro. Lookups of accounts and types are
 * callbacks supplied with the data, so nothing here queries the database itself.
 */
#include "ledger/RegrasDoLancamento.h"

#include "common/Rotinas.h"
#include "common/ValorDigitado.h"

namespace RegrasDoLancamento {

// Acts as a marker for a start date not yet chosen: APartirDe replaces a stored date equal to it.
QDate APartirDeInicial() {
    return QDate(2011, 1, 2);
}

QDate APartirDe(const QDate& armazenada, const QDate& dataDeTrabalho, bool* ajustada) {
    // Goes back 60 days from the first of the month and then to the first of the month reached. A
    // work date of 2026-05-20 gives 2026-03-02 and so 2026-03-01; 2026-03-15 gives 2025-12-31 and
    // so 2025-12-01.
    const QDate limite = PrimeiroDiaDoMes(PrimeiroDiaDoMes(dataDeTrabalho).addDays(-60));
    const bool ajusta = !armazenada.isValid() || armazenada == APartirDeInicial() || armazenada < limite;
    if (ajustada)
        *ajustada = ajusta;
    return ajusta ? limite : armazenada;
}

// A one-character code is padded on the left, "7" becoming " 7"; an empty one stays empty.
QString CodigoDoHistorico(const QString& digitado) {
    const QString codigo = digitado.trimmed();
    return codigo.size() == 1 ? QLatin1Char(' ') + codigo : codigo;
}

// Leaves one blank after the text, unless its second to last character is a dot. "LUZ" followed by
// two blanks gives 4; "LUZ" alone gives 3, as the position cannot pass the end of the original
// text.
int PosicaoDoComplemento(const QString& textoDoHistorico) {
    const QString texto = SemBrancosADireita(textoDoHistorico);
    int posicao = int(texto.size());
    if (!(texto.size() >= 2 && texto.at(texto.size() - 2) == QLatin1Char('.')))
        ++posicao;
    return qMin(posicao, int(textoDoHistorico.size()));
}

// The sign comes from `natureza` alone: a typed 50 or -50 becomes -50 with "S" and 50 otherwise.
// Callers should test `ok` before using the result.
TDinheiro ValorDoFormulario(const QString& digitado, const QString& natureza, bool* ok) {
    const TValorDigitado lido = LeValorDigitado(digitado, false);
    if (ok)
        *ok = lido.estado != TValorDigitado::Invalido;
    const TDinheiro valor = TDinheiro::DeUnidades(lido.unidades).Abs();
    return natureza == QLatin1String("S") ? -valor : valor;
}

QString ValorParaExibir(const TDinheiro& valor) {
    return ValorDigitadoFormatado(valor.Abs().Unidades());
}

// "1203" and "12 03" both become "12.03", and "12" becomes "12."; a code that already has a dot
// only loses its blanks.
QString TipoDigitado(const QString& digitado) {
    QString tipo = digitado;
    tipo.remove(QLatin1Char(' '));
    if (tipo.size() >= 2 && !tipo.contains(QLatin1Char('.')))
        tipo.insert(2, QLatin1Char('.'));
    return tipo;
}

QString TextoDoSaldo(const TDinheiro& saldo) {
    return QStringLiteral("R$ ") + LocaleBR().toString(saldo.Arredondado(2).ParaDouble(), 'f', 2);
}

QString MensagemContaNaoLancada(const QString& conta) {
    return QStringLiteral("Erro: conta ") + conta + QStringLiteral(" não encontrada e não lançada!");
}

// Returns the first failure found, so the order of the checks decides which message the user sees.
// An empty result means the entry passed.
TFalha ValidaLancamento(const TDadosDoLancamento& d, QString* historico) {
    const TValorDigitado lido = LeValorDigitado(d.valor, false);
    if (lido.estado == TValorDigitado::Invalido)
        return {lido.mensagem, TCampo::Valor};
    const TDinheiro valor = TDinheiro::DeUnidades(lido.unidades);
    if (valor.Arredondado(2).Zero())
        return {MensagemValorZero, TCampo::Valor};
    const QString tipo = d.tipo.trimmed();
    // The type "--.--" marks a split entry, whose parts must add up to the amount: 30.00 + 20.00
    // passes for 50.00, while a total of 49.99 is refused.
    if (tipo == QLatin1String("--.--") && d.totalDaDivisao.Arredondado(2) != valor.Arredondado(2))
        return {MensagemSomaDosTipos, TCampo::Valor};
    // A callback that was not set counts as not found, so the entry is refused.
    if (!d.ContaExiste || !d.ContaExiste(d.conta))
        return {MensagemContaNaoLancada(d.conta), TCampo::Conta};
    if (!d.TipoExiste || !d.TipoExiste(d.tipo))
        return {MensagemTipoNaoEncontrado, TCampo::Tipo};
    // A full code such as "12.03" has five characters; a shorter one is taken as a group. "--.--"
    // has five as well and passes.
    if (tipo.size() < 5)
        return {MensagemGrupoDeTipos, TCampo::Tipo};
    QString texto = d.historico.trimmed();
    // The cut text is handed back along with the failure, so validating again with it passes this
    // check.
    if (texto.size() > 250) {
        texto = texto.left(250).trimmed();
        if (historico)
            *historico = texto;
        return {MensagemHistoricoLongo, TCampo::Data};
    }
    if (historico)
        *historico = texto;
    return {};
}

// Blank criteria match any row; those filled in must all match.
bool LinhaConfere(const TCriterios& c, const QString& historico, const QString& nominal, const QString& tipo,
                  double valor) {
    const QString h = c.historico.trimmed().toUpper();
    if (!h.isEmpty() && !(historico + QLatin1Char(' ') + nominal).toUpper().contains(h))
        return false;
    const QString t = c.tipo.trimmed().toUpper();
    if (!t.isEmpty() && !tipo.toUpper().contains(t))
        return false;
    if (!c.valor.trimmed().isEmpty()) {
        const TValorDigitado procurado = LeValorDigitado(c.valor);
        // Signs are ignored, so 50 finds both 50.00 and -50.00. A criterion that cannot be read as
        // an amount matches no row.
        if (!procurado.Ok() || TDinheiro::DeUnidades(procurado.unidades).Abs() !=
                                   TDinheiro::DeDouble(valor).Abs().Arredondado(2))
            return false;
    }
    return true;
}

} // namespace RegrasDoLancamento

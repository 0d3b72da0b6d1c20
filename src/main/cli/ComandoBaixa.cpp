// tesora-cli baixa DIR --usuario NOME --empresa COD (--pagar|--receber) --titulo ID --conta C
//                      --data DD/MM/AAAA --valor V [--cheque N] [--historico COD] [--tipo ##.##]
//                      [--nominal TEXTO] [--cobranca-bancaria] [--parcial] [--servidor HOST[/PORTA]]
//
// Settles one bill of the company's companion payables or receivables database with the
// rules of the settlement forms: the amount paid (or received) V on the date given, which
// is also the working date the bill's total due is computed against; interest and
// discount follow from V and the bill's amount; the entry's history is composed from the
// standard history (50 for payables, 60 for receivables, or --historico) with the
// document kind, number and cheque. With --parcial a payment below the total due leaves
// a new open bill for the rest, due on the bill's due date. The bill's change, the
// remainder, the entry with its type line and the account's balance are one transaction
// over both databases.

#include "main/cli/Comandos.h"

#include "sessao/SessaoAtual.h"
#include "common/Erro.h"
#include "common/ValorDigitado.h"
#include "company/DMDaEmpresa.h"
#include "ledger/DMMovimento.h"
#include "main/cli/Acesso.h"
#include "settlement/BaixaDeTitulo.h"
#include "settlement/DMMovimentoContas.h"
#include "system/DMPrincipal.h"

namespace {

const char* const kUso = "DIR --usuario NOME --empresa COD (--pagar|--receber) --titulo ID --conta C "
                         "--data DD/MM/AAAA --valor V [--cheque N] [--historico COD] [--tipo ##.##] "
                         "[--nominal TEXTO] [--cobranca-bancaria] [--parcial] [--servidor HOST[/PORTA]]";

int Falha(const QString& mensagem) {
    cli::Erro(mensagem);
    return 1;
}

} // namespace

static int Executa(const QStringList& argumentos) {
    QStringList args = argumentos;
    const cli::TAcesso acesso = cli::TomaAcesso(args);
    QString empresa, titulo, conta, data, valor, cheque, historico, tipo, nominal, servidor;
    const bool pagar = cli::TomaChave(args, QStringLiteral("pagar"));
    const bool receber = cli::TomaChave(args, QStringLiteral("receber"));
    const bool completos = cli::TomaOpcao(args, QStringLiteral("empresa"), &empresa) &
                           cli::TomaOpcao(args, QStringLiteral("titulo"), &titulo) &
                           cli::TomaOpcao(args, QStringLiteral("conta"), &conta) &
                           cli::TomaOpcao(args, QStringLiteral("data"), &data) &
                           cli::TomaOpcao(args, QStringLiteral("valor"), &valor);
    cli::TomaOpcao(args, QStringLiteral("cheque"), &cheque);
    const bool temHistorico = cli::TomaOpcao(args, QStringLiteral("historico"), &historico);
    const bool temTipo = cli::TomaOpcao(args, QStringLiteral("tipo"), &tipo);
    const bool temNominal = cli::TomaOpcao(args, QStringLiteral("nominal"), &nominal);
    const bool cobranca = cli::TomaChave(args, QStringLiteral("cobranca-bancaria"));
    const bool parcial = cli::TomaChave(args, QStringLiteral("parcial"));
    cli::TomaOpcao(args, QStringLiteral("servidor"), &servidor);
    bool idOk = false;
    const qint64 id = titulo.trimmed().toLongLong(&idOk);
    if (args.size() != 1 || !completos || pagar == receber || !idOk || args.first().startsWith(QLatin1String("--"))) {
        cli::Erro(QStringLiteral("Uso: tesora-cli baixa ") + QString::fromLatin1(kUso));
        return 2;
    }
    const TLado lado = pagar ? TLado::Pagar : TLado::Receber;

    const TValorDigitado lido = LeValorDigitado(valor);
    if (lido.estado == TValorDigitado::Invalido)
        return Falha(QStringLiteral("Erro: valor inválido: ") + valor);
    const TDinheiro montante =
        lido.estado == TValorDigitado::Vazio ? TDinheiro() : TDinheiro::DeUnidades(lido.unidades);
    if (montante.Arredondado(2).Zero())
        return Falha(BaixaDeTitulo::MensagemValorZero);
    if (montante.Negativo())
        return Falha(BaixaDeTitulo::MensagemValorNegativo);
    const QDate dia = QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid() || dia.year() < 1901 || dia.year() > 2099)
        return Falha(QStringLiteral("Erro: data inválida: ") + data);

    if (const int codigo = cli::Entra(acesso, args.first(), servidor, cli::NivelParaGravar))
        return codigo;
    cli::TEtapa abrindo(QStringLiteral("abrir o banco de dados da empresa %1").arg(empresa.trimmed()));
    if (!DMDaEmpresa().AbreEmpresaExistente(empresa.trimmed(), EmpresaAtual()))
        return 1;
    // The settlement date is the working date of this run: the total due counts to it.
    SessaoAtual().DataDeTrabalho = dia;
    TDMMovimentoContas contas(lado);
    const int resultado = [&]() -> int {
        TClssBDDaEmpresa& bd = pagar ? EmpresaAtual().BDPagar : EmpresaAtual().BDReceber;
        if (!contas.AbreBanco(bd, DMDaEmpresa().Sistema.Credenciais))
            return Falha(TDMMovimentoContas::MensagemNaoAbriu);
        if (!contas.PosicionaTitulo(id))
            return Falha(QStringLiteral("Erro: título %1 não encontrado no %2.").arg(id).arg(contas.Descricao().nomeDoBanco));
        TDMMovimento& mov = DMMovimento();
        TClssTitulo t(lado);
        contas.CarregaTitulo(t, mov.Banco());
        if (!t.Aberto())
            return Falha(QStringLiteral("Erro: título %1 já foi baixado em %2.")
                             .arg(id)
                             .arg(t.Liquidacao.toString(QStringLiteral("dd/MM/yyyy"))));
        t.CobraJuros = cobranca;
        t.RecalculaTotal(dia);
        TBaixa b = BaixaDeTitulo::BaixaInicial(t, dia, montante);
        b.Conta = conta.trimmed();
        if (temHistorico)
            b.CodigoHistorico = historico.trimmed();
        bool achou = false;
        const QString texto = BaixaDeTitulo::TextoDoHistorico(DMDaEmpresa().Sistema.Banco, b.CodigoHistorico, &achou);
        if (!achou)
            return Falha(BaixaDeTitulo::MensagemHistoricoNaoCadastrado);
        b.Cheque = cheque.trimmed();
        b.Historico = BaixaDeTitulo::ComposicaoDoHistorico(lado, b.CodigoHistorico.toInt(), texto, t.TipoDoc,
                                                           t.NumeroDoc, b.Cheque, cobranca, dia);
        if (temNominal)
            b.Nominal = nominal;
        if (temTipo)
            b.TipoLancamento = tipo.trimmed();
        b.UsaDepartamentos = EmpresaAtual().UsaDepartamentos;
        if (parcial) {
            if (!BaixaDeTitulo::PagamentoMenor(t, montante))
                return Falha(QStringLiteral("Erro: o valor pago não é menor que o total devido (%1): não há baixa "
                                            "parcial.")
                                 .arg(t.TotalDevido.Formatado(2)));
            b.Restante = BaixaDeTitulo::RestantePadrao(t);
        }
        cli::TEtapa gravando(QStringLiteral("baixar o título %1").arg(id));
        TResultadoDaBaixa r;
        try {
            r = BaixaDeTitulo::Baixa(contas, mov, t, b);
        } catch (const TErroDaBaixa& e) {
            return Falha(e.Mensagem());
        }
        cli::Saida(QStringLiteral("Título %1 baixado: lançamento %2 de %3 na conta %4 (juros %5, desconto %6). "
                                  "Saldo: %7")
                       .arg(id)
                       .arg(r.IdMovto)
                       .arg((pagar ? -montante : montante).Formatado(2), b.Conta, b.Juros.Formatado(2),
                            b.Desconto.Formatado(2), r.Saldo.Formatado(2)));
        if (r.IdRestante >= 0)
            cli::Saida(QStringLiteral("Título restante %1 de %2, vencimento %3.")
                           .arg(r.IdRestante)
                           .arg(b.Restante->ValorALancar.Formatado(2),
                                b.Restante->NovoVencimento.toString(QStringLiteral("dd/MM/yyyy"))));
        return 0;
    }();
    contas.Desconecta();
    DMMovimento().FechaMovimento();
    DMDaEmpresa().DesconectaBD();
    return resultado;
}

static TRegistroDeComando registro("baixa", kUso,
                                   "baixa um título a pagar ou a receber e lança o pagamento no livro caixa", Executa);

// tesora-cli lanca DIR --usuario NOME --empresa COD --conta C --data DD/MM/AAAA --historico TEXTO
//                      --valor V --tipo ##.## [--nominal TEXTO] [--departamento COD]
//                      [--observacao TEXTO] [--servidor HOST[/PORTA]]
//
// Stores one cash-book entry through the entries module, with the checks of the daily
// entry screen, and adds its amount to the account's balance in the same transaction.
// The amount is signed: positive money in, negative money out. The user logs in as on
// the login window (password from TESORA_SENHA or the terminal) and needs the level
// the entry screen needs; the entry carries that user in DIGITADOR.
//
// Every check runs before the entry takes its identifier: a refused entry leaves the
// company as it was, counters included.

#include "common/ValorDigitado.h"
#include "main/cli/Comandos.h"

#include "common/Erro.h"
#include "common/Rotinas.h"
#include "common/Win1252.h"
#include "company/DMDaEmpresa.h"
#include "ledger/ClssMovtoDiario.h"
#include "ledger/DMMovimento.h"
#include "ledger/RegrasDoLancamento.h"
#include "main/cli/Acesso.h"
#include "main/cli/Instalacao.h"
#include "sessao/SessaoAtual.h"

#include <cmath>

namespace {

const char* const kUso = "DIR --usuario NOME --empresa COD --conta C --data DD/MM/AAAA --historico TEXTO "
                         "--valor V --tipo ##.## [--nominal TEXTO] [--departamento COD] [--observacao TEXTO] "
                         "[--servidor HOST[/PORTA]]";

// The dates the entry screens accept.
const QDate kPrimeiraData(1900, 1, 1);
const QDate kUltimaData(2099, 12, 31);

// The account's code as stored: the exact code, or else the first one equal to it
// ignoring case. Only active accounts: the entry screen looks accounts up among them.
// Empty when there is none.
QString CodigoDaConta(TBancoDeDados& banco, const QString& conta) {
    const QString ativa = QStringLiteral(" AND (CONTAATIVA IS NULL OR CONTAATIVA <> 'N')");
    TResultado r =
        banco.Consulta(QStringLiteral("SELECT FIRST 1 CONTA FROM CONTAS WHERE CONTA = ?") + ativa, {conta});
    if (r.Vazio())
        r = banco.Consulta(QStringLiteral("SELECT FIRST 1 CONTA FROM CONTAS WHERE UPPER(CONTA) = UPPER(?)") +
                               ativa + QStringLiteral(" ORDER BY IDCONTA"),
                           {conta});
    return r.Vazio() ? QString() : r.Escalar().toString();
}

bool Existe(TBancoDeDados& banco, const QString& sql, const QString& valor) {
    return banco.Consulta(sql, {valor}).Escalar().toLongLong() > 0;
}

int Falha(const QString& mensagem) {
    cli::Erro(mensagem);
    return 1;
}

struct TCampoDeTexto {
    const char* nome; // as the messages name it
    const QString* texto;
    int largura;       // characters the column holds; 0: no limit
    bool variasLinhas; // a remark keeps its line breaks
};

// Widths, control characters and the code page, field by field, before anything
// is opened. Empty when every field passes.
QString ConfereTextos(std::initializer_list<TCampoDeTexto> campos) {
    for (const TCampoDeTexto& c : campos) {
        const QString nome = QString::fromUtf8(c.nome);
        const int controle = PrimeiroCaractereDeControle(*c.texto, c.variasLinhas);
        if (controle >= 0)
            return QStringLiteral(
                       "Erro: o campo %1 tem um caractere de controle (código %2), que não pode ser "
                       "gravado.")
                .arg(nome)
                .arg(int(c.texto->at(controle).unicode()));
        const QChar fora = PrimeiroForaDeWin1252(*c.texto);
        if (!fora.isNull())
            return QStringLiteral("Erro: o campo %1 tem o caractere \"%2\", que não pode ser gravado.")
                .arg(nome, QString(fora));
        if (c.largura > 0 && c.texto->size() > c.largura)
            return QStringLiteral("Erro: o campo %1 aceita no máximo %2 caracteres.")
                .arg(nome)
                .arg(c.largura);
    }
    return {};
}

QString MensagemValorForaDosLimites(const QString& digitado) {
    return QStringLiteral("Erro: valor fora dos limites: %1").arg(digitado);
}

} // namespace

static int Executa(const QStringList& argumentos) {
    QStringList args = argumentos;
    const cli::TAcesso acesso = cli::TomaAcesso(args);
    QString empresa, conta, data, historico, valor, tipo, nominal, departamento, observacao, servidor;
    const bool completos = cli::TomaOpcao(args, QStringLiteral("empresa"), &empresa) &
                           cli::TomaOpcao(args, QStringLiteral("conta"), &conta) &
                           cli::TomaOpcao(args, QStringLiteral("data"), &data) &
                           cli::TomaOpcao(args, QStringLiteral("historico"), &historico) &
                           cli::TomaOpcao(args, QStringLiteral("valor"), &valor) &
                           cli::TomaOpcao(args, QStringLiteral("tipo"), &tipo);
    cli::TomaOpcao(args, QStringLiteral("nominal"), &nominal);
    const bool temDepartamento = cli::TomaOpcao(args, QStringLiteral("departamento"), &departamento);
    cli::TomaOpcao(args, QStringLiteral("observacao"), &observacao);
    cli::TomaOpcao(args, QStringLiteral("servidor"), &servidor);
    if (args.size() != 1 || !completos || args.first().startsWith(QLatin1String("--"))) {
        cli::Erro(QStringLiteral("Uso: tesora-cli lanca ") + QString::fromLatin1(kUso));
        return 2;
    }

    // What can be checked before opening anything.
    // The amount is read as the entry screen reads it: "1.234,56", "2.500" (thousands),
    // "12.5" (keypad decimal point); more than two decimals or stray text is refused.
    const TValorDigitado lido = LeValorDigitado(valor);
    if (lido.estado == TValorDigitado::Invalido) {
        // A number too large to be an amount is reported as such, with what was typed.
        bool numero = false;
        const double grande = ParaNumeroSemMensagem(valor, &numero);
        if (numero && (!std::isfinite(grande) || std::fabs(grande) >= TDinheiro::Limite))
            return Falha(MensagemValorForaDosLimites(valor));
        return Falha(QStringLiteral("Erro: valor inválido: ") + valor);
    }
    if (lido.estado == TValorDigitado::Vazio)
        return Falha(RegrasDoLancamento::MensagemValorZero);
    const TDinheiro montante = TDinheiro::DeUnidades(lido.unidades);
    if (std::fabs(montante.ParaDouble()) >= TDinheiro::Limite)
        return Falha(MensagemValorForaDosLimites(valor));
    if (montante.Zero())
        return Falha(RegrasDoLancamento::MensagemValorZero);
    const QDate dia = QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid())
        return Falha(QStringLiteral("Erro: data inválida: ") + data);
    if (dia < kPrimeiraData || dia > kUltimaData)
        return Falha(QStringLiteral("Erro: data fora do intervalo aceito (01/01/1900 a 31/12/2099): ") +
                     data);
    historico = historico.trimmed();
    tipo = tipo.trimmed();
    empresa = empresa.trimmed();
    conta = SemBrancosADireita(conta);
    if (historico.size() > 250)
        return Falha(RegrasDoLancamento::MensagemHistoricoLongo);
    const QString depto = temDepartamento ? departamento.trimmed() : QString();
    const QString textos = ConfereTextos({
        {"Empresa", &empresa, 3, false},
        {"Conta", &conta, 13, false},
        {"Histórico", &historico, 250, false},
        {"Tipo", &tipo, 5, false},
        {"Nominal", &nominal, 80, false},
        {"Departamento", &depto, 5, false},
        {"Observação", &observacao, 0, true},
    });
    if (!textos.isEmpty())
        return Falha(textos);
    if (tipo == TDMMovimento::TipoDividido)
        return Falha(
            QStringLiteral("Erro: lançamento dividido por tipos não pode ser feito por este comando!"));

    if (const int codigo = cli::Entra(acesso, args.first(), servidor, cli::NivelParaGravar))
        return codigo;
    cli::TEtapa abrindo(QStringLiteral("abrir o banco de dados da empresa %1").arg(empresa));
    if (!DMDaEmpresa().AbreEmpresaExistente(empresa, EmpresaAtual()))
        return 1;
    TBancoDeDados& banco = DMDaEmpresa().Banco;
    const int resultado = [&]() -> int {
        const QString codigo = CodigoDaConta(banco, conta);
        if (codigo.isEmpty())
            return Falha(RegrasDoLancamento::MensagemContaNaoLancada(conta));
        if (!Existe(banco, QStringLiteral("SELECT COUNT(*) FROM TIPOS WHERE CODIGO = ?"), tipo))
            return Falha(RegrasDoLancamento::MensagemTipoNaoEncontrado);
        if (NivelDoTipo(tipo) < 2)
            return Falha(RegrasDoLancamento::MensagemGrupoDeTipos);
        QString departamentoDoLancamento;
        if (EmpresaAtual().UsaDepartamentos) {
            departamentoDoLancamento = temDepartamento ? depto : QStringLiteral("1");
            if (departamentoDoLancamento.isEmpty())
                return Falha(RegrasDoLancamento::MensagemDepartamentoVazio);
            if (!Existe(banco, QStringLiteral("SELECT COUNT(*) FROM DEPARTAMENTOS WHERE CODIGO = ?"),
                        departamentoDoLancamento))
                return Falha(RegrasDoLancamento::MensagemDepartamentoNaoCadastrado);
        } else if (temDepartamento) {
            cli::Saida(
                QStringLiteral("Atencao: a empresa não usa departamentos; o departamento foi ignorado."));
        }
        // The balance must stay within what an amount can hold: said with the amount
        // typed, before the entry takes an identifier.
        const double saldo =
            banco.Consulta(QStringLiteral("SELECT FIRST 1 SALDO FROM CONTAS WHERE CONTA = ?"), {codigo})
                .Escalar()
                .toDouble();
        if (!std::isfinite(saldo + montante.ParaDouble()) ||
            std::fabs(saldo + montante.ParaDouble()) >= TDinheiro::Limite)
            return Falha(MensagemValorForaDosLimites(valor) +
                         QStringLiteral(" (o saldo da conta %1 passaria do limite)").arg(codigo));

        TDMMovimento& mov = DMMovimento();
        if (!mov.AbreMovimento())
            return 1;
        TClssMovtoDiario registro(mov);
        registro.Conta = codigo;
        registro.Data = QDateTime(dia, QTime::currentTime());
        registro.Historico = historico;
        registro.Nominal = nominal;
        registro.Valor = montante;
        registro.DebCred = montante.Negativo() ? QStringLiteral("S") : QStringLiteral("E");
        registro.TipoLancamento = tipo;
        registro.Departamento = departamentoDoLancamento;
        registro.Observacao = observacao;
        cli::TEtapa gravando(QStringLiteral("gravar o lançamento na conta %1").arg(codigo));
        TDinheiro novoSaldo;
        try {
            novoSaldo = TDinheiro::DeDouble(registro.Grava());
        } catch (const TErro& e) {
            // Another workstation moved the balance past the limit meanwhile.
            if (e.Mensagem().startsWith(QLatin1String("Erro: valor fora dos limites")))
                return Falha(MensagemValorForaDosLimites(valor));
            throw;
        }
        cli::Saida(QStringLiteral("Lançamento %1 gravado na conta %2 por %3. Saldo: %4")
                       .arg(registro.IdMovto)
                       .arg(codigo, SessaoAtual().Digitador(), novoSaldo.Formatado(2)));
        return 0;
    }();
    DMMovimento().FechaMovimento();
    DMDaEmpresa().DesconectaBD();
    return resultado;
}

static TRegistroDeComando
    registro("lanca", kUso, "grava um lançamento no livro caixa da empresa e soma o valor ao saldo da conta",
             Executa);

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
//
// tesora-cli lanca DIR --usuario NOME --empresa COD --arquivo LANCAMENTOS.csv
//
// Stores every line of the file as one entry, with the same checks, each in its own
// transaction: the first line names the columns (conta;data;historico;valor;tipo and,
// when wanted, nominal;departamento;observacao), fields are separated by ";" and may
// be quoted. A progress line goes to standard error every second; a refused line is
// reported there with its line number and the reason, and the lines after it go on.
// Exit code 1 when any line was refused.

#include "common/ValorDigitado.h"
#include "main/cli/Comandos.h"

#include "common/Erro.h"
#include "common/Rotinas.h"
#include "common/Win1252.h"
#include "company/DMDaEmpresa.h"
#include "db/CacheDoProcesso.h"
#include "db/ErrosDoMotor.h"
#include "ledger/ClssMovtoDiario.h"
#include "ledger/DMMovimento.h"
#include "ledger/RegrasDoLancamento.h"
#include "main/cli/Acesso.h"
#include "main/cli/Instalacao.h"
#include "sessao/SessaoAtual.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cmath>

namespace {

const char* const kUso =
    "DIR --usuario NOME --empresa COD (--conta C --data DD/MM/AAAA --historico TEXTO --valor V --tipo ##.## "
    "[--nominal TEXTO] [--departamento COD] [--observacao TEXTO] | --arquivo LANCAMENTOS.csv) "
    "[--servidor HOST[/PORTA]]";

// The dates the entry screens accept.
const QDate kPrimeiraData(1900, 1, 1);
const QDate kUltimaData(2099, 12, 31);

// What the registers answered during this run: a file of entries asks the same
// questions line after line. The balance of an account is read once and then follows
// the balances the stores return.
struct TCadastrosDaExecucao {
    QHash<QString, QString> contas; // as typed -> code as stored (empty: none)
    QHash<QString, bool> tipos;
    QHash<QString, bool> departamentos;
    QHash<QString, double> saldos;
};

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

int Falha(const QString& mensagem);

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

namespace {

// The fields of one entry as typed (options or a line of the file).
struct TCampos {
    QString conta, data, historico, valor, tipo, nominal, departamento, observacao;
    bool temDepartamento = false;
};

// An entry that passed the checks that need no database.
struct TLancamentoLido {
    QString conta, historico, tipo, nominal, departamento, observacao, valorDigitado;
    bool temDepartamento = false;
    QDate dia;
    TDinheiro montante;
};

// The checks that need no database; the refusal's message, or empty.
QString ConfereSemBanco(TCampos c, const QString& empresa, TLancamentoLido* lido) {
    // The amount is read as the entry screen reads it: "1.234,56", "2.500" (thousands),
    // "12.5" (keypad decimal point); more than two decimals or stray text is refused.
    const TValorDigitado valor = LeValorDigitado(c.valor);
    if (valor.estado == TValorDigitado::Invalido) {
        // A number too large to be an amount is reported as such, with what was typed.
        bool numero = false;
        const double grande = ParaNumeroSemMensagem(c.valor, &numero);
        if (numero && (!std::isfinite(grande) || std::fabs(grande) >= TDinheiro::Limite))
            return MensagemValorForaDosLimites(c.valor);
        return QStringLiteral("Erro: valor inválido: ") + c.valor;
    }
    if (valor.estado == TValorDigitado::Vazio)
        return RegrasDoLancamento::MensagemValorZero;
    const TDinheiro montante = TDinheiro::DeUnidades(valor.unidades);
    if (std::fabs(montante.ParaDouble()) >= TDinheiro::Limite)
        return MensagemValorForaDosLimites(c.valor);
    if (montante.Zero())
        return RegrasDoLancamento::MensagemValorZero;
    const QDate dia = QDate::fromString(c.data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!dia.isValid())
        return QStringLiteral("Erro: data inválida: ") + c.data;
    if (dia < kPrimeiraData || dia > kUltimaData)
        return QStringLiteral("Erro: data fora do intervalo aceito (01/01/1900 a 31/12/2099): ") + c.data;
    c.historico = c.historico.trimmed();
    c.tipo = c.tipo.trimmed();
    c.conta = SemBrancosADireita(c.conta);
    if (c.historico.size() > 250)
        return RegrasDoLancamento::MensagemHistoricoLongo;
    const QString depto = c.temDepartamento ? c.departamento.trimmed() : QString();
    const QString textos = ConfereTextos({
        {"Empresa", &empresa, 3, false},
        {"Conta", &c.conta, 13, false},
        {"Histórico", &c.historico, 250, false},
        {"Tipo", &c.tipo, 5, false},
        {"Nominal", &c.nominal, 80, false},
        {"Departamento", &depto, 5, false},
        {"Observação", &c.observacao, 0, true},
    });
    if (!textos.isEmpty())
        return textos;
    if (c.tipo == TDMMovimento::TipoDividido)
        return QStringLiteral("Erro: lançamento dividido por tipos não pode ser feito por este comando!");
    *lido = {c.conta, c.historico, c.tipo,     c.nominal, depto, c.observacao,
             c.valor, c.temDepartamento, dia, montante};
    return {};
}

// The checks against the company's registers, then the entry stored in its own
// transaction with its balance change. The refusal's message, or empty; `aviso`
// receives a warning that does not stop the entry.
QString GravaLancamento(TBancoDeDados& banco, TDMMovimento& mov, TCadastrosDaExecucao& cadastros,
                        const TLancamentoLido& l, qint64* id, QString* codigoDaConta, TDinheiro* novoSaldo,
                        QString* aviso) {
    auto conta = cadastros.contas.constFind(l.conta);
    if (conta == cadastros.contas.cend())
        conta = cadastros.contas.insert(l.conta, CodigoDaConta(banco, l.conta));
    const QString codigo = *conta;
    if (codigo.isEmpty())
        return RegrasDoLancamento::MensagemContaNaoLancada(l.conta);
    auto tipo = cadastros.tipos.constFind(l.tipo);
    if (tipo == cadastros.tipos.cend())
        tipo = cadastros.tipos.insert(
            l.tipo, Existe(banco, QStringLiteral("SELECT COUNT(*) FROM TIPOS WHERE CODIGO = ?"), l.tipo));
    if (!*tipo)
        return RegrasDoLancamento::MensagemTipoNaoEncontrado;
    if (NivelDoTipo(l.tipo) < 2)
        return RegrasDoLancamento::MensagemGrupoDeTipos;
    QString departamentoDoLancamento;
    if (EmpresaAtual().UsaDepartamentos) {
        departamentoDoLancamento = l.temDepartamento ? l.departamento : QStringLiteral("1");
        if (departamentoDoLancamento.isEmpty())
            return RegrasDoLancamento::MensagemDepartamentoVazio;
        auto depto = cadastros.departamentos.constFind(departamentoDoLancamento);
        if (depto == cadastros.departamentos.cend())
            depto = cadastros.departamentos.insert(
                departamentoDoLancamento,
                Existe(banco, QStringLiteral("SELECT COUNT(*) FROM DEPARTAMENTOS WHERE CODIGO = ?"),
                       departamentoDoLancamento));
        if (!*depto)
            return RegrasDoLancamento::MensagemDepartamentoNaoCadastrado;
    } else if (l.temDepartamento) {
        *aviso = QStringLiteral("Atencao: a empresa não usa departamentos; o departamento foi ignorado.");
    }
    // The balance must stay within what an amount can hold: said with the amount
    // typed, before the entry takes an identifier.
    auto saldoLido = cadastros.saldos.constFind(codigo);
    if (saldoLido == cadastros.saldos.cend())
        saldoLido = cadastros.saldos.insert(
            codigo,
            banco.Consulta(QStringLiteral("SELECT FIRST 1 SALDO FROM CONTAS WHERE CONTA = ?"), {codigo})
                .Escalar()
                .toDouble());
    const double saldo = *saldoLido;
    if (!std::isfinite(saldo + l.montante.ParaDouble()) ||
        std::fabs(saldo + l.montante.ParaDouble()) >= TDinheiro::Limite)
        return MensagemValorForaDosLimites(l.valorDigitado) +
               QStringLiteral(" (o saldo da conta %1 passaria do limite)").arg(codigo);

    TClssMovtoDiario registro(mov);
    registro.Conta = codigo;
    registro.Data = QDateTime(l.dia, QTime::currentTime());
    registro.Historico = l.historico;
    registro.Nominal = l.nominal;
    registro.Valor = l.montante;
    registro.DebCred = l.montante.Negativo() ? QStringLiteral("S") : QStringLiteral("E");
    registro.TipoLancamento = l.tipo;
    registro.Departamento = departamentoDoLancamento;
    registro.Observacao = l.observacao;
    cli::TEtapa gravando(QStringLiteral("gravar o lançamento na conta %1").arg(codigo));
    try {
        *novoSaldo = registro.Grava();
        cadastros.saldos.insert(codigo, novoSaldo->ParaDouble());
    } catch (const TErro& e) {
        // Read again next time: another workstation may have moved it.
        cadastros.saldos.remove(codigo);
        // Another workstation moved the balance past the limit meanwhile.
        if (e.Mensagem().startsWith(QLatin1String("Erro: valor fora dos limites")))
            return MensagemValorForaDosLimites(l.valorDigitado);
        throw;
    }
    *id = registro.IdMovto;
    *codigoDaConta = codigo;
    return {};
}

// The columns of the file, named in its first line.
const QStringList kColunas{"conta", "data", "historico", "valor", "tipo", "nominal", "departamento", "observacao"};
const QStringList kColunasExigidas{"conta", "data", "historico", "valor", "tipo"};

// The fields of one line of the file: separated by ";" (the decimal comma stays in the
// amount), a field in double quotes may hold ";" and a doubled quote. `fechado` is
// false when a quote was left open.
QStringList CamposDaLinha(const QString& linha, bool* fechado) {
    QStringList campos;
    QString atual;
    bool entreAspas = false;
    for (qsizetype i = 0; i < linha.size(); ++i) {
        const QChar c = linha.at(i);
        if (entreAspas) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < linha.size() && linha.at(i + 1) == QLatin1Char('"')) {
                    atual += c;
                    ++i;
                } else {
                    entreAspas = false;
                }
            } else {
                atual += c;
            }
        } else if (c == QLatin1Char('"')) {
            entreAspas = true;
        } else if (c == QLatin1Char(';')) {
            campos << atual;
            atual.clear();
        } else {
            atual += c;
        }
    }
    campos << atual;
    *fechado = !entreAspas;
    return campos;
}

int Falha(const QString& mensagem);

// Every line of the file its own entry and its own transaction; a refused line is
// reported with its number and reason and the next one goes on.
int LancaArquivo(const QString& arquivo, const QString& empresa) {
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return Falha(QStringLiteral("Erro: não consegui abrir o arquivo %1").arg(arquivo));
    const QByteArray bruto = f.readAll();
    QString texto = QString::fromUtf8(bruto);
    // A file saved by a spreadsheet in the Windows code page reads as such.
    if (texto.contains(QChar::ReplacementCharacter))
        texto = DeWin1252(bruto);
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    QStringList linhas = texto.split(QLatin1Char('\n'));
    for (QString& l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    while (!linhas.isEmpty() && linhas.last().trimmed().isEmpty())
        linhas.removeLast();
    if (linhas.isEmpty())
        return Falha(QStringLiteral("Erro: o arquivo %1 está vazio").arg(arquivo));
    bool fechado = true;
    QStringList cabecalho = CamposDaLinha(linhas.first(), &fechado);
    QHash<QString, int> coluna;
    for (int i = 0; i < cabecalho.size(); ++i) {
        // "Histórico" and "historico" name the same column.
        QString nome;
        for (const QChar ch : cabecalho.at(i).trimmed().toLower().normalized(QString::NormalizationForm_D))
            if (ch.category() != QChar::Mark_NonSpacing)
                nome += ch;
        if (!kColunas.contains(nome))
            return Falha(QStringLiteral("Erro: coluna desconhecida na linha 1: %1 (as colunas são: %2)")
                             .arg(cabecalho.at(i).trimmed(), kColunas.join(QLatin1Char(';'))));
        coluna.insert(nome, i);
    }
    for (const QString& nome : kColunasExigidas)
        if (!coluna.contains(nome))
            return Falha(QStringLiteral("Erro: falta a coluna %1 na linha 1 do arquivo").arg(nome));

    TBancoDeDados& banco = DMDaEmpresa().Banco;
    TDMMovimento& mov = DMMovimento();
    if (!mov.AbreMovimento())
        return 1;
    const int total = int(linhas.size()) - 1;
    TCadastrosDaExecucao cadastros;
    // Identifiers are taken in blocks, each a counter step for many entries; the part
    // of the last block left unused goes back to the counters at the end.
    constexpr int kBlocoDeIdentificadores = 64;
    struct TDevolveNoFim {
        TDMMovimento& mov;
        ~TDevolveNoFim() {
            try {
                mov.DevolveIdentificadores();
            } catch (const TErro&) {
                // they stay unused: identifiers never repeat, gaps are harmless
            }
        }
    } devolve{mov};
    int gravados = 0, recusados = 0;
    QSet<QString> avisos;
    QElapsedTimer relogio;
    relogio.start();
    qint64 ultimoProgresso = 0;
    auto progresso = [&](int feitas) {
        cli::Erro(QStringLiteral("%1 de %2 linhas: %3 gravados, %4 recusados")
                      .arg(feitas)
                      .arg(total)
                      .arg(gravados)
                      .arg(recusados));
        ultimoProgresso = relogio.elapsed();
    };
    for (int i = 1; i < linhas.size(); ++i) {
        const int numero = i + 1;
        const QString& linha = linhas.at(i);
        if (linha.trimmed().isEmpty())
            continue;
        QString motivo;
        const QStringList campos = CamposDaLinha(linha, &fechado);
        auto campo = [&](const QString& nome) {
            const int c = coluna.value(nome, -1);
            return c >= 0 && c < campos.size() ? campos.at(c) : QString();
        };
        if (!fechado) {
            motivo = QStringLiteral("Erro: aspas sem fechamento");
        } else if (campos.size() > cabecalho.size()) {
            motivo = QStringLiteral("Erro: a linha tem %1 campos e o cabeçalho %2")
                         .arg(campos.size())
                         .arg(cabecalho.size());
        } else {
            TCampos c;
            c.conta = campo(QStringLiteral("conta"));
            c.data = campo(QStringLiteral("data"));
            c.historico = campo(QStringLiteral("historico"));
            c.valor = campo(QStringLiteral("valor")).trimmed();
            c.tipo = campo(QStringLiteral("tipo"));
            c.nominal = campo(QStringLiteral("nominal"));
            c.departamento = campo(QStringLiteral("departamento"));
            c.temDepartamento = !c.departamento.trimmed().isEmpty();
            c.observacao = campo(QStringLiteral("observacao"));
            TLancamentoLido lido;
            motivo = ConfereSemBanco(c, empresa, &lido);
            if (motivo.isEmpty()) {
                qint64 id = -1;
                QString codigo, aviso;
                TDinheiro saldo;
                try {
                    if (mov.IdentificadoresReservados() == 0)
                        mov.ReservaIdentificadores(
                            std::min<int>(kBlocoDeIdentificadores, int(linhas.size()) - i));
                    motivo = GravaLancamento(banco, mov, cadastros, lido, &id, &codigo, &saldo, &aviso);
                } catch (const TErro& e) {
                    motivo = MensagemSemTextoDoMotor(e.Mensagem(), cli::EtapaAtual());
                }
                if (motivo.isEmpty()) {
                    ++gravados;
                    // Said once: every line of such a file would repeat it.
                    if (!aviso.isEmpty() && !avisos.contains(aviso)) {
                        avisos.insert(aviso);
                        cli::Erro(QStringLiteral("Linha %1: %2").arg(numero).arg(aviso));
                    }
                }
            }
        }
        if (!motivo.isEmpty()) {
            ++recusados;
            cli::Erro(QStringLiteral("Linha %1: %2").arg(numero).arg(motivo));
        }
        if (relogio.elapsed() - ultimoProgresso >= 1000)
            progresso(i);
    }
    progresso(total);
    cli::Saida(QStringLiteral("%1 lançamentos gravados, %2 linhas recusadas.").arg(gravados).arg(recusados));
    return recusados > 0 ? 1 : 0;
}

int Falha(const QString& mensagem) {
    cli::Erro(mensagem);
    return 1;
}

} // namespace

static int Executa(const QStringList& argumentos) {
    QStringList args = argumentos;
    const cli::TAcesso acesso = cli::TomaAcesso(args);
    QString empresa, servidor, arquivo;
    TCampos c;
    const bool temEmpresa = cli::TomaOpcao(args, QStringLiteral("empresa"), &empresa);
    const bool temArquivo = cli::TomaOpcao(args, QStringLiteral("arquivo"), &arquivo);
    const bool completos = cli::TomaOpcao(args, QStringLiteral("conta"), &c.conta) &
                           cli::TomaOpcao(args, QStringLiteral("data"), &c.data) &
                           cli::TomaOpcao(args, QStringLiteral("historico"), &c.historico) &
                           cli::TomaOpcao(args, QStringLiteral("valor"), &c.valor) &
                           cli::TomaOpcao(args, QStringLiteral("tipo"), &c.tipo);
    const bool algumCampo = cli::TomaOpcao(args, QStringLiteral("nominal"), &c.nominal) |
                            (c.temDepartamento = cli::TomaOpcao(args, QStringLiteral("departamento"),
                                                                &c.departamento)) |
                            cli::TomaOpcao(args, QStringLiteral("observacao"), &c.observacao) |
                            !c.conta.isNull() | !c.data.isNull() | !c.historico.isNull() |
                            !c.valor.isNull() | !c.tipo.isNull();
    cli::TomaOpcao(args, QStringLiteral("servidor"), &servidor);
    const bool usoCerto = temArquivo ? !algumCampo : completos;
    if (args.size() != 1 || !temEmpresa || !usoCerto || args.first().startsWith(QLatin1String("--"))) {
        cli::Erro(QStringLiteral("Uso: tesora-cli lanca ") + QString::fromLatin1(kUso));
        return 2;
    }
    empresa = empresa.trimmed();

    // What can be checked before opening anything.
    TLancamentoLido lido;
    if (!temArquivo) {
        const QString motivo = ConfereSemBanco(c, empresa, &lido);
        if (!motivo.isEmpty())
            return Falha(motivo);
    } else if (!QFileInfo(arquivo).isFile()) {
        return Falha(QStringLiteral("Erro: não consegui abrir o arquivo %1").arg(arquivo));
    }

    // An entry reads and writes a few pages: a cache sized for the whole file would take
    // longer to build than the entry to store, and the engine's work at every commit
    // grows with the cache (a file of entries stores a fifth faster with the small one).
    DefineCacheDoProcesso(TCacheDoProcesso::Minimo);
    if (const int codigo = cli::Entra(acesso, args.first(), servidor, cli::NivelParaGravar))
        return codigo;
    cli::TEtapa abrindo(QStringLiteral("abrir o banco de dados da empresa %1").arg(empresa));
    if (!DMDaEmpresa().AbreEmpresaExistente(empresa, EmpresaAtual()))
        return 1;
    const int resultado = [&]() -> int {
        if (temArquivo)
            return LancaArquivo(arquivo, empresa);
        TDMMovimento& mov = DMMovimento();
        if (!mov.AbreMovimento())
            return 1;
        // One entry: its identifiers alone, in the one counter step.
        mov.TamanhoDoBloco = 1;
        qint64 id = -1;
        QString codigo, aviso;
        TDinheiro novoSaldo;
        TCadastrosDaExecucao cadastros;
        const QString motivo =
            GravaLancamento(DMDaEmpresa().Banco, mov, cadastros, lido, &id, &codigo, &novoSaldo, &aviso);
        if (!aviso.isEmpty())
            cli::Saida(aviso);
        if (!motivo.isEmpty())
            return Falha(motivo);
        cli::Saida(QStringLiteral("Lançamento %1 gravado na conta %2 por %3. Saldo: %4")
                       .arg(id)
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

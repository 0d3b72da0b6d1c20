#pragma once
// Commands of tesora-cli. Each command lives in its own file in this folder and
// registers itself with a static TRegistroDeComando:
//
//   static int Executa(const QStringList& argumentos) { ... }
//   static TRegistroDeComando registro("expr", "EXPRESSAO", "avalia uma expressão", Executa);
//
// `argumentos` holds what follows the command name. The function returns the
// process exit code: 0 success, 1 refused or failed (nothing half-done), 2 wrong
// usage or an option out of range, 3 login refused or level too high (Acesso.h).

#include <QString>
#include <QStringList>

class TRelatorio;
struct TOpcoesDoRelatorio;

using TFuncaoDeComando = int (*)(const QStringList& argumentos);

struct TRegistroDeComando {
    TRegistroDeComando(const char* nome, const char* uso, const char* descricao, TFuncaoDeComando funcao);
};

// Helpers shared by the commands.
namespace cli {
// The command registered as `nome`, or null.
TFuncaoDeComando Comando(const QString& nome);
// Runs a command; an error it throws is shown (in Portuguese, naming the step) and
// gives exit code 1.
int ExecutaComando(TFuncaoDeComando funcao, const QStringList& argumentos);
// The list of commands, on standard error.
void Uso();
// Writes a line to standard output / standard error (UTF-8).
void Saida(const QString& linha);
void Erro(const QString& linha);
// Takes "--nome valor" or "--nome=valor" out of `args`; returns true when present.
bool TomaOpcao(QStringList& args, const QString& nome, QString* valor);
// Takes every occurrence of a repeatable "--nome valor".
QStringList TomaOpcoes(QStringList& args, const QString& nome);
// Takes a switch without value ("--demo").
bool TomaChave(QStringList& args, const QString& nome);
// What the command is doing, named in the message of a failure ("Ao gravar o
// lançamento, ..."): set for a scope, the previous one back at its end.
class TEtapa {
public:
    explicit TEtapa(const QString& fazendo);
    ~TEtapa();
    TEtapa(const TEtapa&) = delete;
    TEtapa& operator=(const TEtapa&) = delete;

private:
    QString mAnterior;
    int mExcecoes;
};
QString EtapaAtual();
// Takes "--nome N" where N must be a whole number from `minimo` to `maximo`. Returns
// 0 (the value in `valor` when the option was given), or 2 after showing the reason.
int TomaInteiro(QStringList& args, const QString& nome, int minimo, int maximo, int* valor);
// The budget options of a report run or an expression: --limite-tempo SEGUNDOS and
// --limite-memoria MB (defaults in TOpcoesDoRelatorio). Returns 0 or 2 as TomaInteiro.
int LimitesDoRelatorio(QStringList& args, TOpcoesDoRelatorio& opcoes);
// Gives a report the data sets of the JSON file `dados` (when given) and the
// "nome=valor" variables. Returns 0, or the exit code after showing the error (1 a file
// that cannot be read, 2 a variable without "=").
int DadosDoRelatorio(TRelatorio& relatorio, const QString* dados, const QStringList& variaveis);
} // namespace cli

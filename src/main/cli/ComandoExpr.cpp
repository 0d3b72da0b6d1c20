// tesora-cli expr "EXPRESSAO": evaluates an expression with the template functions,
// as a report template would, and prints the result.

#include "main/cli/Comandos.h"

#include "reports/FuncoesDoRelatorio.h"

#include <QJSEngine>
#include <QTime>

namespace {

QString TextoDoResultado(const QJSValue& r) {
    if (r.isUndefined() || r.isNull())
        return QString();
    if (r.isDate()) {
        const QDate data = DataDoScript(r);
        const QDateTime local = r.toDateTime();
        QString texto = data.toString(QStringLiteral("dd/MM/yyyy"));
        if (local.date() == data && local.time() != QTime(0, 0))
            texto += QLatin1Char(' ') + local.time().toString(QStringLiteral("HH:mm:ss"));
        return texto;
    }
    // Numbers in their shortest form ("1234.56", "0.3"), strings as they are.
    return r.toString();
}

int Executa(const QStringList& argumentos) {
    if (argumentos.isEmpty()) {
        cli::Erro(QStringLiteral("Uso: tesora-cli expr \"EXPRESSAO\""));
        return 2;
    }
    QJSEngine motor;
    RegistraFuncoesDoRelatorio(motor);
    const QJSValue resultado = motor.evaluate(argumentos.join(QLatin1Char(' ')));
    if (resultado.isError()) {
        cli::Erro(QStringLiteral("Erro: ") + resultado.toString());
        return 1;
    }
    cli::Saida(TextoDoResultado(resultado));
    return 0;
}

TRegistroDeComando
    registro("expr", "\"EXPRESSAO\"",
             "avalia uma expressão com as funções dos modelos de relatório (Extenso, FormataSaldo, "
             "...) e mostra o resultado",
             Executa);

} // namespace

#include "main/cli/Comandos.h"

#include "reports/engine/Relatorio.h"

#include <QFile>

int cli::DadosDoRelatorio(TRelatorio& relatorio, const QString* dados, const QStringList& variaveis) {
    if (dados) {
        QFile f(*dados);
        if (!f.open(QIODevice::ReadOnly)) {
            Erro(QStringLiteral("Erro: não foi possível ler %1").arg(*dados));
            return 1;
        }
        const auto conjuntos = TConjuntoDeDados::DeJson(f.readAll());
        for (const auto& c : conjuntos)
            relatorio.AdicionaConjunto(c);
    }
    for (const QString& v : variaveis) {
        const int igual = v.indexOf(QLatin1Char('='));
        if (igual <= 0) {
            Erro(QStringLiteral("Erro: variável sem nome=valor: %1").arg(v));
            return 2;
        }
        relatorio.DefineVariavel(v.left(igual), v.mid(igual + 1));
    }
    return 0;
}

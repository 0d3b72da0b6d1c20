/*
 * Loads the municipality table from a compiled-in resource and answers lookups by code or by name
 * and state. The rows live in one list, and two hashes map a code or a normalized name key to a
 * position in it. Every public function goes through Tabela(), which builds the table on the first
 * call.
 */
#include "company/Municipios.h"

#include "common/Erro.h"

#include <QFile>
#include <QHash>

namespace {

const QString kRecurso = QStringLiteral(":/Municipios/municipios.csv");

// Upper case without accents and surrounding blanks, for comparing names.
QString ChaveDoNome(const QString& nome) {
    // Form D splits an accented letter into base letter and combining mark, and the loop drops the
    // mark: "São Paulo" gives "SAO PAULO".
    const QString decomposto = nome.trimmed().normalized(QString::NormalizationForm_D);
    QString chave;
    chave.reserve(decomposto.size());
    for (const QChar c : decomposto)
        if (c.category() != QChar::Mark_NonSpacing)
            chave += c.toUpper();
    return chave;
}

struct TTabela {
    QList<TMunicipio> todos;
    QHash<QString, qsizetype> porCodigo;
    QHash<QString, qsizetype> porNome; // UF + "|" + ChaveDoNome

    TTabela() {
        QFile f(kRecurso);
        if (!f.open(QIODevice::ReadOnly))
            throw TErro(QStringLiteral("Erro: a tabela de municípios não está no programa (%1).").arg(kRecurso));
        const QList<QByteArray> linhas = f.readAll().split('\n');
        // The first line names the columns: codigo;nome;uf.
        for (qsizetype n = 1; n < linhas.size(); ++n) {
            const QString linha = QString::fromUtf8(linhas.at(n)).trimmed();
            if (linha.isEmpty())
                continue;
            const QStringList campos = linha.split(QLatin1Char(';'));
            if (campos.size() != 3)
                throw TErro(QStringLiteral("Erro: a tabela de municípios tem a linha %1 malformada.").arg(n + 1));
            const TMunicipio m{campos.at(0).trimmed(), campos.at(1).trimmed(), campos.at(2).trimmed()};
            // The size before the append is the position the new row will take, so both inserts
            // must come before it.
            porCodigo.insert(m.Codigo, todos.size());
            porNome.insert(m.UF + QLatin1Char('|') + ChaveDoNome(m.Nome), todos.size());
            todos.append(m);
        }
    }
};

const TTabela& Tabela() {
    // If the constructor throws, the static stays unbuilt and the next call tries again.
    static const TTabela tabela;
    return tabela;
}

} // namespace

namespace Municipios {

TMunicipio PorCodigo(const QString& codigo) {
    const TTabela& t = Tabela();
    const auto i = t.porCodigo.constFind(codigo.trimmed());
    return i == t.porCodigo.constEnd() ? TMunicipio() : t.todos.at(*i);
}

TMunicipio PorNome(const QString& nome, const QString& uf) {
    const TTabela& t = Tabela();
    // Must have the form of the constructor's key: "sp" and "São Paulo" look up "SP|SAO PAULO".
    const auto i = t.porNome.constFind(uf.trimmed().toUpper() + QLatin1Char('|') + ChaveDoNome(nome));
    return i == t.porNome.constEnd() ? TMunicipio() : t.todos.at(*i);
}

const QList<TMunicipio>& Todos() {
    return Tabela().todos;
}

} // namespace Municipios

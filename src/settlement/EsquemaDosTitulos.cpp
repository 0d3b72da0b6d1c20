/*
 * Builds the bill databases in Firebird and checks existing ones, with names taken from the side's
 * TDescricaoDoLado. CriaBanco runs the CREATE statements composed by the two table helpers, seeds
 * the GERAID counters and ends in GaranteIndices, which can also run on its own against an
 * existing database. FaltaNaEstrutura goes the other way: it reads the system catalogue and
 * compares it with the column lists of the same description. The CREATE text and those lists are
 * kept separately, so a column added to one has to be added to the other.
 */
#include "settlement/EsquemaDosTitulos.h"

#include <QSet>

namespace EsquemaDosTitulos {

namespace {

// Composes the statement in pieces. Each piece before the last ends in a comma and a space, so a
// new column can go between them without touching its neighbours. Column names written literally
// here must cover d.colunas, or FaltaNaEstrutura would reject a database just created.
QString TabelaDeTitulos(const TDescricaoDoLado& d) {
    QString sql = QStringLiteral("CREATE TABLE %1 (%2 INTEGER NOT NULL PRIMARY KEY, ").arg(d.tabela, d.chave);
    sql += QStringLiteral(
        "REPETE VARCHAR(1), JAREPETIU VARCHAR(1), TIPOREPETICAO INTEGER, IDFILIAL INTEGER, "
        "IDDEPARTAMENTO INTEGER, ");
    sql += d.chaveDaParte + QStringLiteral(" INTEGER, ");
    sql += QStringLiteral(
        "TIPODOC VARCHAR(6), NUMERODOC VARCHAR(12), VALORDOC NUMERIC(18,2), MOEDA VARCHAR(5) DEFAULT 'R$', "
        "NUMFATURA VARCHAR(12), VALFATURA NUMERIC(18,2), HISTORICO VARCHAR(30), EMISSAO DATE, "
        "VENCIMENTO DATE, PREVISAO DATE, ACEITE VARCHAR(1) DEFAULT 'S', MULTA NUMERIC(4,2), ");
    // The interest column's name is literal here, while the INSERTs and the structure check use
    // d.colunaDeJuros; the two must stay equal: MORADIARIA when jurosDiarios is true, JUROS when
    // it is false.
    sql += d.jurosDiarios ? QStringLiteral("MORADIARIA NUMERIC(18,2), ") : QStringLiteral("JUROS NUMERIC(9,2), ");
    sql += QStringLiteral(
        "BANCO VARCHAR(8), LIQUIDACAO DATE, VALORPAGO NUMERIC(18,2), PAGOMULTA NUMERIC(18,2), "
        "PAGOJUROS NUMERIC(18,2), PAGODESCON NUMERIC(18,2), PAGOCHEQUE VARCHAR(6), PAGOCONTA VARCHAR(13), "
        "IDTIPO INTEGER, TIPOLANC VARCHAR(5), TIPOLCTO1 VARCHAR(5), TIPOLCTO2 VARCHAR(5), "
        "TIPOLCTO3 VARCHAR(5), TIPOLCTO4 VARCHAR(5), VLRTIPO1 NUMERIC(18,2), VLRTIPO2 NUMERIC(18,2), "
        "VLRTIPO3 NUMERIC(18,2), VLRTIPO4 NUMERIC(18,2), OBSERVACAO VARCHAR(255), TIPODIGITA VARCHAR(1), "
        "LANCAMENTO DATE, DIGITADOR VARCHAR(10), DIGITACAO TIMESTAMP, ALTERACAO TIMESTAMP, "
        "IDCONTA INTEGER, PAGOIDCONTA INTEGER, NOSSONUMERO VARCHAR(25)");
    // This comes after the last common column, which has no trailing comma, so the piece brings
    // its own leading one. jurosDiarios doubles as the test for the receivables side.
    if (!d.jurosDiarios)
        sql += QStringLiteral(", CARTEIRACOBRANCA VARCHAR(3)");
    sql += QStringLiteral(")");
    return sql;
}

// Both sides get the same party layout, so suppliers have a CODIGO column too, although the
// payables list in colunasDaParte does not require it.
QString TabelaDaParte(const TDescricaoDoLado& d) {
    return QStringLiteral(
               "CREATE TABLE %1 (%2 INTEGER NOT NULL PRIMARY KEY, CODIGO VARCHAR(10), NOME VARCHAR(50), "
               "RAZ_SOCIAL VARCHAR(50), CPF_CNPJ VARCHAR(18), IDENT_INSC VARCHAR(16), ENDERECO VARCHAR(50), "
               "BAIRRO VARCHAR(25), CIDADE VARCHAR(25), ESTADO VARCHAR(2), CEP VARCHAR(9), TELEFONE VARCHAR(25), "
               "EMAIL VARCHAR(64), FAX VARCHAR(25), CONTATO VARCHAR(50))")
        .arg(d.tabelaDaParte, d.chaveDaParte);
}

// The catalogue keeps names in a blank-padded CHAR column, hence the TRIM. The comparison is case
// sensitive: unquoted identifiers are stored in upper case, so nome must be given in upper case.
bool IndiceExiste(TBancoDeDados& banco, const QString& nome) {
    return banco
               .Consulta(QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE TRIM(RDB$INDEX_NAME) = ?"),
                         {nome})
               .Escalar()
               .toLongLong() > 0;
}

} // namespace

void CriaBanco(TBancoDeDados& banco, TLado lado, const QString& conexao, const TCredenciais& credenciais) {
    const TDescricaoDoLado& d = DescricaoDoLado(lado);
    banco.CriaBanco(conexao, credenciais);
    // The tables are committed before anything is inserted, because Firebird does not let a
    // transaction use a table whose creation is still uncommitted.
    banco.ExecutaComAutoCommit(TabelaDeTitulos(d));
    banco.ExecutaComAutoCommit(TabelaDaParte(d));
    banco.ExecutaComAutoCommit(
        QStringLiteral("CREATE TABLE DEPARTAMENTOS (IDDEPARTAMENTO INTEGER NOT NULL PRIMARY KEY, "
                       "CODIGO VARCHAR(5), NOME VARCHAR(50))"));
    banco.ExecutaComAutoCommit(
        QStringLiteral("CREATE TABLE GERAID (IDGERAID INTEGER NOT NULL PRIMARY KEY, TABELA VARCHAR(31), "
                       "CAMPO VARCHAR(31), ID INTEGER)"));
    const QList<QPair<QString, QString>> contadores{{d.tabela, d.chave},
                                                    {d.tabelaDaParte, d.chaveDaParte},
                                                    {QStringLiteral("DEPARTAMENTOS"),
                                                     QStringLiteral("IDDEPARTAMENTO")}};
    // The counter rows get IDGERAID 1, 2 and 3 in list order. ID holds the last identifier used,
    // so 0 means that none has been given out yet.
    banco.ExecutaOperacao([&](TTransacao& tr) {
        int n = 0;
        for (const auto& [tabela, campo] : contadores)
            tr.Executa(QStringLiteral("INSERT INTO GERAID (IDGERAID, TABELA, CAMPO, ID) VALUES (?, ?, ?, 0)"),
                       {++n, tabela, campo});
    });
    GaranteIndices(banco, lado);
}

void GaranteIndices(TBancoDeDados& banco, TLado lado) {
    const TDescricaoDoLado& d = DescricaoDoLado(lado);
    // The first index carries the key after the due date to match the order of the open-bills
    // list, due date and then id. For payables it becomes PAGAR1_VENCIMENTO on PAGAR1 (VENCIMENTO,
    // IDPAGAR1).
    const QList<QPair<QString, QString>> indices{
        {d.tabela + QStringLiteral("_VENCIMENTO"), QStringLiteral("%1 (VENCIMENTO, %2)").arg(d.tabela, d.chave)},
        {d.tabela + QStringLiteral("_PARTE"), QStringLiteral("%1 (%2)").arg(d.tabela, d.chaveDaParte)},
        {QStringLiteral("GERAID_TABELA_CAMPO"), QStringLiteral("GERAID (TABELA, CAMPO)")},
    };
    // Existence is judged by index name alone, so a second run creates nothing, and changing a
    // definition under the same name has no effect on databases that already have it.
    for (const auto& [nome, definicao] : indices)
        if (!IndiceExiste(banco, nome))
            banco.ExecutaComAutoCommit(QStringLiteral("CREATE INDEX %1 ON %2").arg(nome, definicao));
}

QString FaltaNaEstrutura(TBancoDeDados& banco, TLado lado) {
    const TDescricaoDoLado& d = DescricaoDoLado(lado);
    // One query brings all user columns, and the checks below then run in memory. The flag may be
    // 0 or NULL for user objects, so both are accepted.
    const TResultado r = banco.Consulta(QStringLiteral(
        "SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
        "WHERE RDB$SYSTEM_FLAG = 0 OR RDB$SYSTEM_FLAG IS NULL"));
    QSet<QString> tabelas, colunas;
    for (const QVariantList& l : r.linhas) {
        tabelas.insert(l.at(0).toString());
        colunas.insert(l.at(0).toString() + QLatin1Char('.') + l.at(1).toString());
    }
    // Only names are compared, not types, sizes or indexes. The order of this list decides what is
    // reported first when several things are missing.
    const QList<QPair<QString, QStringList>> exigidas{
        {d.tabela, d.colunas},
        {d.tabelaDaParte, d.colunasDaParte},
        {QStringLiteral("DEPARTAMENTOS"), {QStringLiteral("IDDEPARTAMENTO"), QStringLiteral("CODIGO")}},
        {QStringLiteral("GERAID"),
         {QStringLiteral("IDGERAID"), QStringLiteral("TABELA"), QStringLiteral("CAMPO"), QStringLiteral("ID")}},
    };
    for (const auto& [tabela, lista] : exigidas) {
        // The table is tested before its columns, so a missing table is reported as "RECEBER1" and
        // a missing column as, for example, "RECEBER1.CARTEIRACOBRANCA".
        if (!tabelas.contains(tabela))
            return tabela;
        for (const QString& c : lista)
            if (!colunas.contains(tabela + QLatin1Char('.') + c))
                return tabela + QLatin1Char('.') + c;
    }
    return {};
}

} // namespace EsquemaDosTitulos

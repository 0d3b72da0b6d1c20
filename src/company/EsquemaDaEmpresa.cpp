/*
 * Holds the Firebird layout of a company database as data and turns it into commands that build a
 * file, check it or complete it. The table list feeds both the CREATE TABLE texts and the check of
 * an existing model, so the two cannot drift apart. A model is built or copied under a temporary
 * name in the destination's directory and then put in place without replacing an existing file.
 * The routines that complete a database first read its catalogue and act on what they find there.
 * Domains must come before tables, and tables before indexes and monthly sums.
 */
#include "company/EsquemaDaEmpresa.h"

#include "common/Erro.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <unistd.h>

namespace EsquemaDaEmpresa {

// Joins the version text to its date as yyyyMMdd; a version "9.1" dated 5 March 2024 would give
// "9.120240305". ModeloConfere builds the same text from the row stored in the database and
// compares the two, so a change of format has to be made in both places.
QString ChaveAtual() {
    return VersaoAtual + DataDaVersaoAtual.toString(QStringLiteral("yyyyMMdd"));
}

namespace {

// The name of a domain, not a built-in type: a table with such a column can only be created after
// ComandosDosDominios has run in the same database.
const QString kCarimbo = QStringLiteral("DATAEHORA");

// Takes the key before the columns so that it reads beside the table's name in the long list
// below, while TTabela stores the columns first. An empty `chave` means a table without a primary
// key; an empty `nomeDaChave` leaves the naming of the constraint to the engine.
TTabela Tabela(const QString& nome, const QString& chave, const QString& nomeDaChave,
               const QList<TColuna>& colunas) {
    return TTabela{nome, colunas, chave, nomeDaChave};
}

} // namespace

// The order of the columns here is their order in the created table. ModeloConfere compares table
// and column names but not types, so a new column makes it refuse an older model, while a changed
// type or length goes unnoticed unless the version or its date changes too.
const QList<TTabela>& Tabelas() {
    // Built once, on the first call, and shared afterwards: callers may keep the reference.
    static const QList<TTabela> tabelas = {
        Tabela(QStringLiteral("VERSAODOBANCODADOS"), {}, {},
               {{QStringLiteral("VERSAOBD"), QStringLiteral("VARCHAR(10)")},
                {QStringLiteral("DATA"), kCarimbo}}),
        Tabela(QStringLiteral("GERAID"), QStringLiteral("IDGERAID"), {},
               {{QStringLiteral("IDGERAID"), QStringLiteral("INTEGER NOT NULL")},
                {QStringLiteral("TABELA"), QStringLiteral("VARCHAR(25)")},
                // Wide enough for every key column name (IDPARTICIPANTE has 14 letters).
                {QStringLiteral("CAMPO"), QStringLiteral("VARCHAR(31)")},
                {QStringLiteral("ID"), QStringLiteral("VARCHAR(14)")}}),
        // The stamping columns stand where the upgrades of older files put them:
        // ALTERACAO after EBANCARIA.
        Tabela(QStringLiteral("CADEMP"), QStringLiteral("IDEMPRESA"), {},
               {{QStringLiteral("IDEMPRESA"), QStringLiteral("INTEGER NOT NULL")},
                {QStringLiteral("CODIGO"), QStringLiteral("VARCHAR(3) NOT NULL")},
                {QStringLiteral("NOME"), QStringLiteral("VARCHAR(120)")},
                {QStringLiteral("DIGITADOR"), QStringLiteral("VARCHAR(10)")},
                {QStringLiteral("DIGITACAO"), kCarimbo},
                {QStringLiteral("EBANCARIA"), QStringLiteral("VARCHAR(1)")},
                {QStringLiteral("ALTERACAO"), kCarimbo},
                {QStringLiteral("USADEPARTAMENTOS"), QStringLiteral("CHAR(1)")},
                {QStringLiteral("TELEFONE"), QStringLiteral("VARCHAR(25)")},
                {QStringLiteral("EMAIL"), QStringLiteral("VARCHAR(64)")},
                {QStringLiteral("FAX"), QStringLiteral("VARCHAR(14)")},
                {QStringLiteral("CONTATO"), QStringLiteral("VARCHAR(20)")},
                {QStringLiteral("ENDERECO"), QStringLiteral("VARCHAR(50)")},
                {QStringLiteral("NUMERO"), QStringLiteral("VARCHAR(6)")},
                {QStringLiteral("BAIRRO"), QStringLiteral("VARCHAR(25)")},
                {QStringLiteral("CODCIDADE"), QStringLiteral("VARCHAR(7)")},
                {QStringLiteral("CIDADE"), QStringLiteral("VARCHAR(30)")},
                {QStringLiteral("ESTADO"), QStringLiteral("CHAR(2)")},
                {QStringLiteral("CEP"), QStringLiteral("VARCHAR(9)")},
                {QStringLiteral("PORTEDAEMPRESA"), QStringLiteral("CHAR(1)")},
                {QStringLiteral("CPF_CNPJ"), QStringLiteral("VARCHAR(18)")},
                {QStringLiteral("IDENT_INSC"), QStringLiteral("VARCHAR(16)")},
                {QStringLiteral("INSCMUNICIPAL"), QStringLiteral("VARCHAR(18)")},
                {QStringLiteral("REGNAJUNTA"), QStringLiteral("VARCHAR(38)")},
                {QStringLiteral("DATAREGISTRO"), QStringLiteral("DATE")},
                {QStringLiteral("ORGAOONDEREGISTROU"), QStringLiteral("VARCHAR(70)")},
                {QStringLiteral("TITULAR"), QStringLiteral("VARCHAR(50)")},
                {QStringLiteral("CPFTITULAR"), QStringLiteral("VARCHAR(16)")},
                {QStringLiteral("TITULARQUALIFICACAO"), QStringLiteral("VARCHAR(3)")},
                {QStringLiteral("TITULARFUNCAO"), QStringLiteral("VARCHAR(70)")},
                {QStringLiteral("CONTADOR"), QStringLiteral("VARCHAR(35)")},
                {QStringLiteral("CRC"), QStringLiteral("VARCHAR(18)")},
                {QStringLiteral("CONTADORUFCRC"), QStringLiteral("VARCHAR(2)")},
                {QStringLiteral("CONTADORDATACRC"), QStringLiteral("DATE")},
                {QStringLiteral("CPFCONTADOR"), QStringLiteral("VARCHAR(16)")},
                {QStringLiteral("CONTADORQUALIFICACAO"), QStringLiteral("VARCHAR(3)")},
                {QStringLiteral("CONTADOREMAIL"), QStringLiteral("VARCHAR(64)")},
                {QStringLiteral("INTEGRAJQX"), QStringLiteral("CHAR(1)")},
                {QStringLiteral("INTEGRAJWX"), QStringLiteral("CHAR(1)")},
                {QStringLiteral("BLOQUEIAALTERACOES"), QStringLiteral("DATE")}}),
        Tabela(QStringLiteral("FILIAIS"), QStringLiteral("IDFILIAL"), QStringLiteral("PK_FILIAIS"),
               {{QStringLiteral("IDFILIAL"), QStringLiteral("IDENTIFICADOR NOT NULL")},
                {QStringLiteral("CODIGO"), QStringLiteral("VARCHAR(5) NOT NULL")},
                {QStringLiteral("NOME"), QStringLiteral("VARCHAR(120)")},
                {QStringLiteral("TITULAR"), QStringLiteral("VARCHAR(50)")},
                {QStringLiteral("TELEFONE"), QStringLiteral("VARCHAR(25)")},
                {QStringLiteral("EMAIL"), QStringLiteral("VARCHAR(64)")},
                {QStringLiteral("FAX"), QStringLiteral("VARCHAR(14)")},
                {QStringLiteral("CONTATO"), QStringLiteral("VARCHAR(20)")},
                {QStringLiteral("ENDERECO"), QStringLiteral("VARCHAR(50)")},
                {QStringLiteral("BAIRRO"), QStringLiteral("VARCHAR(25)")},
                {QStringLiteral("CODCIDADE"), QStringLiteral("VARCHAR(5)")},
                {QStringLiteral("CIDADE"), QStringLiteral("VARCHAR(30)")},
                {QStringLiteral("ESTADO"), QStringLiteral("CHAR(2)")},
                {QStringLiteral("CEP"), QStringLiteral("VARCHAR(9)")},
                {QStringLiteral("PORTEDAEMPRESA"), QStringLiteral("CHAR(1)")},
                {QStringLiteral("CPF_CNPJ"), QStringLiteral("VARCHAR(18)")},
                {QStringLiteral("IDENT_INSC"), QStringLiteral("VARCHAR(16)")},
                {QStringLiteral("INSCMUNICIPAL"), QStringLiteral("VARCHAR(18)")},
                {QStringLiteral("REGNAJUNTA"), QStringLiteral("VARCHAR(38)")},
                {QStringLiteral("DATAREGISTRO"), QStringLiteral("DATE")},
                {QStringLiteral("CONTADOR"), QStringLiteral("VARCHAR(35)")},
                {QStringLiteral("CRC"), QStringLiteral("VARCHAR(18)")},
                {QStringLiteral("DIGITADOR"),
                 QStringLiteral("VARCHAR(10) CHARACTER SET WIN1252 COLLATE WIN1252")},
                {QStringLiteral("DIGITACAO"), kCarimbo},
                {QStringLiteral("ALTERACAO"), kCarimbo}}),
        Tabela(QStringLiteral("CONTAS"), QStringLiteral("IDCONTA"), {},
               {{QStringLiteral("IDCONTA"), QStringLiteral("INTEGER NOT NULL")},
                {QStringLiteral("CONTA"), QStringLiteral("VARCHAR(13)")},
                {QStringLiteral("CONTADIGITO"), QStringLiteral("CHAR(1)")},
                {QStringLiteral("ABERTURA"), QStringLiteral("DATE")},
                {QStringLiteral("CONTAATIVA"), QStringLiteral("VARCHAR(1)")},
                {QStringLiteral("DESCRICAO"), QStringLiteral("VARCHAR(50)")},
                {QStringLiteral("BANCO"), QStringLiteral("VARCHAR(3)")},
                {QStringLiteral("BANCODIGITO"), QStringLiteral("CHAR(1)")},
                {QStringLiteral("BANCONOME"), QStringLiteral("VARCHAR(25)")},
                {QStringLiteral("AGENCIA"), QStringLiteral("VARCHAR(15)")},
                {QStringLiteral("AGENCIADIGITO"), QStringLiteral("CHAR(1)")},
                {QStringLiteral("ENDERECO"), QStringLiteral("VARCHAR(50)")},
                {QStringLiteral("BAIRRO"), QStringLiteral("VARCHAR(25)")},
                {QStringLiteral("CIDADE"), QStringLiteral("VARCHAR(30)")},
                {QStringLiteral("ESTADO"), QStringLiteral("VARCHAR(2)")},
                {QStringLiteral("CEP"), QStringLiteral("VARCHAR(9)")},
                {QStringLiteral("TELEFONE"), QStringLiteral("VARCHAR(20)")},
                {QStringLiteral("EMAIL"), QStringLiteral("VARCHAR(64)")},
                {QStringLiteral("CONTATO"), QStringLiteral("VARCHAR(20)")},
                {QStringLiteral("GERENTE"), QStringLiteral("VARCHAR(30)")},
                {QStringLiteral("OBSERVACAO"), QStringLiteral("VARCHAR(35)")},
                {QStringLiteral("CPF_CNPJ"), QStringLiteral("VARCHAR(18)")},
                {QStringLiteral("IDENT_INSC"), QStringLiteral("VARCHAR(16)")},
                {QStringLiteral("SALDO"), QStringLiteral("DOUBLE PRECISION")},
                {QStringLiteral("LIMITE"), QStringLiteral("DOUBLE PRECISION")},
                {QStringLiteral("CODCONTABIL"), QStringLiteral("VARCHAR(25)")},
                {QStringLiteral("CODCEDENTE"), QStringLiteral("VARCHAR(16)")},
                {QStringLiteral("CARTEIRACOBRANCA"), QStringLiteral("VARCHAR(10)")},
                {QStringLiteral("CONVENIOCOBRANCA"), QStringLiteral("VARCHAR(10)")},
                {QStringLiteral("PREFIXONOSSONUMERO"), QStringLiteral("VARCHAR(5)")},
                {QStringLiteral("PROXIMONOSSONUMERO"), QStringLiteral("VARCHAR(16)")},
                {QStringLiteral("MASCARANOSSONUMERO"), QStringLiteral("VARCHAR(30)")},
                {QStringLiteral("DIGITADOR"), QStringLiteral("VARCHAR(10)")},
                {QStringLiteral("DIGITACAO"), kCarimbo},
                {QStringLiteral("ALTERACAO"), kCarimbo},
                {QStringLiteral("USACONTANOSRELSGERENCIAIS"), QStringLiteral("CHAR(1)")}}),
        Tabela(QStringLiteral("TIPOS"), QStringLiteral("IDTIPO"), {},
               {{QStringLiteral("IDTIPO"), QStringLiteral("INTEGER NOT NULL")},
                {QStringLiteral("CODIGO"), QStringLiteral("VARCHAR(5)")},
                {QStringLiteral("DESCRICAO"), QStringLiteral("VARCHAR(65)")},
                {QStringLiteral("RECDESPESA"), QStringLiteral("VARCHAR(1)")},
                {QStringLiteral("CODCONTABIL"), QStringLiteral("VARCHAR(15)")},
                {QStringLiteral("DIGITADOR"), QStringLiteral("VARCHAR(10)")},
                {QStringLiteral("DIGITACAO"), kCarimbo},
                {QStringLiteral("ALTERACAO"), kCarimbo}}),
        Tabela(QStringLiteral("DEPARTAMENTOS"), QStringLiteral("IDDEPARTAMENTO"),
               QStringLiteral("PK_DEPARTAMENTOS"),
               {{QStringLiteral("IDDEPARTAMENTO"), QStringLiteral("IDENTIFICADOR NOT NULL")},
                {QStringLiteral("CODIGO"), QStringLiteral("VARCHAR(5) NOT NULL")},
                {QStringLiteral("NOME"), QStringLiteral("VARCHAR(50)")},
                {QStringLiteral("DEPTONOMCG"), QStringLiteral("VARCHAR(5)")},
                {QStringLiteral("TELEFONE"), QStringLiteral("VARCHAR(25)")},
                {QStringLiteral("EMAIL"), QStringLiteral("VARCHAR(64)")},
                {QStringLiteral("FAX"), QStringLiteral("VARCHAR(14)")},
                {QStringLiteral("CONTATO"), QStringLiteral("VARCHAR(20)")},
                {QStringLiteral("ENDERECO"), QStringLiteral("VARCHAR(50)")},
                {QStringLiteral("DIGITADOR"), QStringLiteral("VARCHAR(10)")},
                {QStringLiteral("DIGITACAO"), kCarimbo},
                {QStringLiteral("ALTERACAO"), kCarimbo},
                {QStringLiteral("TIPOIDENTIFICACAO"), QStringLiteral("CHAR(1)")},
                {QStringLiteral("CEI_CNPJ"), QStringLiteral("VARCHAR(16)")},
                {QStringLiteral("NUMERO"), QStringLiteral("VARCHAR(10)")},
                {QStringLiteral("CEP"), QStringLiteral("VARCHAR(9)")},
                {QStringLiteral("BAIRRO"), QStringLiteral("VARCHAR(30)")},
                {QStringLiteral("CIDADE"), QStringLiteral("VARCHAR(30)")},
                {QStringLiteral("ESTADO"), QStringLiteral("VARCHAR(2)")}}),
        Tabela(QStringLiteral("PARTICIPANTES"), QStringLiteral("IDPARTICIPANTE"),
               QStringLiteral("PK_PARTICIPANTES"),
               {{QStringLiteral("IDPARTICIPANTE"), QStringLiteral("IDENTIFICADOR NOT NULL")},
                {QStringLiteral("TIPOPARTICIPANTE"), QStringLiteral("CHAR(1)")},
                {QStringLiteral("COD_PART"), QStringLiteral("VARCHAR(60) NOT NULL")},
                {QStringLiteral("NOME"), QStringLiteral("VARCHAR(20)")},
                {QStringLiteral("RAZ_SOCIAL"), QStringLiteral("VARCHAR(100)")},
                {QStringLiteral("CRT"), QStringLiteral("CHAR(10)")},
                {QStringLiteral("CPF_CNPJ"), QStringLiteral("VARCHAR(18)")},
                {QStringLiteral("IDENT_INSC"), QStringLiteral("VARCHAR(16)")},
                {QStringLiteral("INSC_MUNICIPAL"), QStringLiteral("INTEGER")},
                {QStringLiteral("SUFRAMA"), QStringLiteral("VARCHAR(9)")},
                {QStringLiteral("CEP"), QStringLiteral("VARCHAR(9)")},
                {QStringLiteral("ENDERECO"), QStringLiteral("VARCHAR(50)")},
                {QStringLiteral("NUMERO"), QStringLiteral("VARCHAR(6)")},
                {QStringLiteral("BAIRRO"), QStringLiteral("VARCHAR(25)")},
                {QStringLiteral("CODMUNICIPIO"), QStringLiteral("VARCHAR(7)")},
                {QStringLiteral("CIDADE"), QStringLiteral("VARCHAR(30)")},
                {QStringLiteral("ESTADO"), QStringLiteral("CHAR(2)")},
                {QStringLiteral("COD_PAIS"), QStringLiteral("VARCHAR(5)")},
                {QStringLiteral("TELEFONE"), QStringLiteral("VARCHAR(25)")},
                {QStringLiteral("EMAIL"), QStringLiteral("VARCHAR(64)")},
                {QStringLiteral("CONTATO"), QStringLiteral("VARCHAR(20)")},
                {QStringLiteral("ATIVIDADE"), QStringLiteral("VARCHAR(20)")},
                {QStringLiteral("CODCONTABIL"), QStringLiteral("VARCHAR(25)")},
                {QStringLiteral("OBSERVACAO"), QStringLiteral("VARCHAR(30)")},
                {QStringLiteral("MARCADO"), QStringLiteral("CHAR(1)")},
                {QStringLiteral("DIGITADOR"), QStringLiteral("VARCHAR(10)")},
                {QStringLiteral("DIGITACAO"), kCarimbo},
                {QStringLiteral("ALTERACAO"), kCarimbo}}),
        Tabela(QStringLiteral("MOVT1"), QStringLiteral("IDMOVTO"), {},
               {{QStringLiteral("IDMOVTO"), QStringLiteral("INTEGER NOT NULL")},
                {QStringLiteral("CONTA"), QStringLiteral("VARCHAR(13)")},
                {QStringLiteral("DATA"), QStringLiteral("DATE")},
                {QStringLiteral("HISTORICO"), QStringLiteral("VARCHAR(250)")},
                {QStringLiteral("NOMINAL"), QStringLiteral("VARCHAR(80)")},
                {QStringLiteral("VALOR"), QStringLiteral("DOUBLE PRECISION")},
                {QStringLiteral("TIPOLANC"), QStringLiteral("VARCHAR(5)")},
                {QStringLiteral("DEPARTAMEN"), QStringLiteral("VARCHAR(5)")},
                {QStringLiteral("LIBERACAO"), QStringLiteral("DATE")},
                {QStringLiteral("CONCILIADO"), QStringLiteral("VARCHAR(1)")},
                {QStringLiteral("CONCILIACA"), QStringLiteral("DATE")},
                {QStringLiteral("OBSERVACAO"), QStringLiteral("BLOB SUB_TYPE TEXT")},
                {QStringLiteral("DIGITACAO"), kCarimbo},
                {QStringLiteral("DIGITADOR"), QStringLiteral("VARCHAR(10)")},
                {QStringLiteral("ALTERACAO"), kCarimbo}}),
        Tabela(QStringLiteral("MOVT2"), QStringLiteral("IDSUBMOVTO"), {},
               {{QStringLiteral("IDSUBMOVTO"), QStringLiteral("INTEGER NOT NULL")},
                {QStringLiteral("IDMOVTO"), QStringLiteral("INTEGER")},
                {QStringLiteral("VALOR"), QStringLiteral("DOUBLE PRECISION")},
                {QStringLiteral("TIPOLANC"), QStringLiteral("VARCHAR(5)")},
                {QStringLiteral("CODCONTABIL"), QStringLiteral("VARCHAR(7)")},
                {QStringLiteral("DEPARTAMEN"), QStringLiteral("VARCHAR(5)")},
                {QStringLiteral("DIGITADOR"), QStringLiteral("VARCHAR(10)")},
                {QStringLiteral("DIGITACAO"), kCarimbo},
                {QStringLiteral("ALTERACAO"), kCarimbo}}),
        Tabela(QStringLiteral("DETAL"), QStringLiteral("IDDETALHE"), {},
               {{QStringLiteral("IDDETALHE"), QStringLiteral("INTEGER NOT NULL")},
                {QStringLiteral("CONTA"), QStringLiteral("VARCHAR(13)")},
                {QStringLiteral("DATA"), QStringLiteral("DATE")},
                {QStringLiteral("DESCRICAO"), QStringLiteral("VARCHAR(30)")},
                {QStringLiteral("VALOR"), QStringLiteral("DOUBLE PRECISION")},
                {QStringLiteral("TOTALIZA"), QStringLiteral("VARCHAR(1)")},
                {QStringLiteral("DIGITADOR"), QStringLiteral("VARCHAR(10)")},
                {QStringLiteral("DIGITACAO"), kCarimbo},
                {QStringLiteral("ALTERACAO"), kCarimbo}}),
    };
    return tabelas;
}

// Writes one comma-separated list holding the columns and then the key. GERAID, for example, gives
// "CREATE TABLE GERAID (IDGERAID INTEGER NOT NULL, TABELA VARCHAR(25), CAMPO VARCHAR(31), ID
// VARCHAR(14), PRIMARY KEY (IDGERAID))". Names and types go in unquoted, exactly as the list has
// them.
QString ComandoDeCriacao(const TTabela& tabela) {
    // The key joins the same list as the columns, so the final join sets its comma too.
    QStringList partes;
    for (const TColuna& c : tabela.colunas)
        partes << c.nome + QLatin1Char(' ') + c.tipo;
    // Without this test a table such as VERSAODOBANCODADOS, which has no key, would get an empty
    // PRIMARY KEY () and be refused.
    if (!tabela.chave.isEmpty()) {
        QString chave;
        // FILIAIS gets "CONSTRAINT PK_FILIAIS PRIMARY KEY (IDFILIAL)"; a table without a key name
        // gets the PRIMARY KEY part alone.
        if (!tabela.nomeDaChave.isEmpty())
            chave = QStringLiteral("CONSTRAINT ") + tabela.nomeDaChave + QLatin1Char(' ');
        partes << chave + QStringLiteral("PRIMARY KEY (") + tabela.chave + QLatin1Char(')');
    }
    return QStringLiteral("CREATE TABLE ") + tabela.nome + QStringLiteral(" (") +
           partes.join(QStringLiteral(", ")) + QLatin1Char(')');
}

// These run before the tables: FILIAIS, DEPARTAMENTOS and PARTICIPANTES declare their keys with
// IDENTIFICADOR, and the stamping columns use DATAEHORA. CREATE DOMAIN fails when the name exists,
// so the list suits a new file and not a second run on the same one.
QStringList ComandosDosDominios() {
    return {
        QStringLiteral("CREATE DOMAIN FKIDENTIFICADOR AS INTEGER;"),
        QStringLiteral("CREATE DOMAIN IDENTIFICADOR AS INTEGER DEFAULT 1 NOT NULL;"),
        QStringLiteral("CREATE DOMAIN VALOR AS NUMERIC(18,2) DEFAULT 0;"),
        QStringLiteral("CREATE DOMAIN DATAEHORA AS TIMESTAMP;"),
    };
}

// Kept in upper case because GaranteFuncoes compares these names with upper-cased catalogue names.
// Each name needs its branch in ComandoDaFuncao, which throws for one it does not know.
const QStringList& NomesDasFuncoes() {
    static const QStringList nomes = {QStringLiteral("SUBSTR"), QStringLiteral("LTRIM"),
                                      QStringLiteral("RTRIM"), QStringLiteral("STRLEN"),
                                      QStringLiteral("SUBSTRLEN")};
    return nomes;
}

// Gives the whole command for one function; CREATE OR ALTER lets it run whether or not an SQL
// function of that name is there. SUBSTR takes the first and last positions, counted from 1 and
// both included: SUBSTR('ABCDEF', 2, 4) asks for 4 - 2 + 1 = 3 characters and gives 'BCD', and
// SUBSTR('ABC', 2, 9) lowers the end to 3 and gives 'BC'.
QString ComandoDaFuncao(const QString& nome) {
    // Same results as the external library's functions: a null text gives null
    // (STRLEN gives 0), positions out of range give an empty text, an end past the
    // text stops at its end. Texts are WIN1252, one byte per character.
    if (nome == QLatin1String("SUBSTR"))
        return QStringLiteral(
            "CREATE OR ALTER FUNCTION SUBSTR (TEXTO VARCHAR(255) CHARACTER SET WIN1252, INICIO SMALLINT, "
            "FIM SMALLINT) RETURNS VARCHAR(255) CHARACTER SET WIN1252 AS "
            "DECLARE VARIABLE TAMANHO INTEGER; DECLARE VARIABLE A INTEGER; DECLARE VARIABLE B INTEGER; "
            "BEGIN "
            "IF (TEXTO IS NULL) THEN RETURN NULL; "
            "TAMANHO = CHAR_LENGTH(TEXTO); A = COALESCE(INICIO, 0); B = COALESCE(FIM, 0); "
            "IF (TAMANHO = 0 OR A > B OR A < 1 OR B < 1 OR A > TAMANHO) THEN RETURN ''; "
            "IF (B > TAMANHO) THEN B = TAMANHO; "
            "RETURN SUBSTRING(TEXTO FROM A FOR B - A + 1); "
            "END");
    // Differs from SUBSTR in its last argument, a count and not an end. SUBSTRLEN('ABCDEF', 2, 3)
    // turns the count into the end 2 + 3 - 1 = 4 and gives 'BCD'. The sum is made in INTEGER
    // variables, so two large SMALLINT arguments cannot overflow it.
    if (nome == QLatin1String("SUBSTRLEN"))
        return QStringLiteral(
            "CREATE OR ALTER FUNCTION SUBSTRLEN (TEXTO VARCHAR(255) CHARACTER SET WIN1252, INICIO SMALLINT, "
            "QUANTOS SMALLINT) RETURNS VARCHAR(255) CHARACTER SET WIN1252 AS "
            "DECLARE VARIABLE TAMANHO INTEGER; DECLARE VARIABLE A INTEGER; DECLARE VARIABLE B INTEGER; "
            "BEGIN "
            "IF (TEXTO IS NULL) THEN RETURN NULL; "
            "TAMANHO = CHAR_LENGTH(TEXTO); A = COALESCE(INICIO, 0); B = COALESCE(QUANTOS, 0); "
            "IF (TAMANHO = 0 OR A < 1 OR B < 1 OR A > TAMANHO) THEN RETURN ''; "
            "B = A + B - 1; "
            "IF (B > TAMANHO) THEN B = TAMANHO; "
            "RETURN SUBSTRING(TEXTO FROM A FOR B - A + 1); "
            "END");
    // Takes away leading spaces only; tabs and other blank characters stay. A text made of spaces
    // alone becomes empty, not null.
    if (nome == QLatin1String("LTRIM"))
        return QStringLiteral("CREATE OR ALTER FUNCTION LTRIM (TEXTO VARCHAR(255) CHARACTER SET WIN1252) "
                              "RETURNS VARCHAR(255) CHARACTER SET WIN1252 AS "
                              "BEGIN "
                              "IF (TEXTO IS NULL) THEN RETURN NULL; "
                              "RETURN TRIM(LEADING ' ' FROM TEXTO); "
                              "END");
    // The counterpart of LTRIM for the end of the text, again for spaces only.
    if (nome == QLatin1String("RTRIM"))
        return QStringLiteral("CREATE OR ALTER FUNCTION RTRIM (TEXTO VARCHAR(255) CHARACTER SET WIN1252) "
                              "RETURNS VARCHAR(255) CHARACTER SET WIN1252 AS "
                              "BEGIN "
                              "IF (TEXTO IS NULL) THEN RETURN NULL; "
                              "RETURN TRIM(TRAILING ' ' FROM TEXTO); "
                              "END");
    // Counts bytes, trailing spaces included: 'AB ' gives 3. With character set NONE the text
    // comes in without conversion, so the count is that of the stored bytes.
    if (nome == QLatin1String("STRLEN"))
        return QStringLiteral("CREATE OR ALTER FUNCTION STRLEN (TEXTO VARCHAR(32765) CHARACTER SET NONE) "
                              "RETURNS INTEGER AS "
                              "BEGIN "
                              "IF (TEXTO IS NULL) THEN RETURN 0; "
                              "RETURN OCTET_LENGTH(TEXTO); "
                              "END");
    // The comparisons above are case-sensitive, so "substr" ends here as well.
    throw TErro(QStringLiteral("Erro: função desconhecida: %1").arg(nome));
}

// Sorts the database's own functions into external ones and those written in SQL, then goes
// through the needed names: an external one is replaced, a missing one is created, and one already
// in SQL is left alone whatever its body. A changed body in ComandoDaFuncao therefore does not
// reach databases that already have the function.
void GaranteFuncoes(TBancoDeDados& banco) {
    const TResultado r = banco.Consulta(QStringLiteral(
        "SELECT TRIM(RDB$FUNCTION_NAME), RDB$MODULE_NAME, COALESCE(RDB$LEGACY_FLAG, 0) "
        "FROM RDB$FUNCTIONS WHERE RDB$PACKAGE_NAME IS NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    // Functions inside packages and system functions are left out by the query, so neither set can
    // mistake one of them for a function of the same name.
    QSet<QString> externas, internas;
    for (const QVariantList& l : r.linhas) {
        const QString nome = l.at(0).toString().toUpper();
        // Either sign is enough to call a function external: a library module name or the legacy
        // flag. Functions written in SQL have neither.
        if (!l.at(1).isNull() || l.at(2).toInt() == 1)
            externas.insert(nome);
        else
            internas.insert(nome);
    }
    // The sets are a picture taken before the loop; that is enough because each name comes up
    // once.
    for (const QString& nome : NomesDasFuncoes()) {
        if (externas.contains(nome)) {
            // The external declaration has to go first, since it holds the name. The two commands
            // are committed apart: should the second fail, the next call finds the name in neither
            // set and creates the function then.
            banco.ExecutaComAutoCommit(QStringLiteral("DROP EXTERNAL FUNCTION ") + nome);
            banco.ExecutaComAutoCommit(ComandoDaFuncao(nome));
        } else if (!internas.contains(nome)) {
            banco.ExecutaComAutoCommit(ComandoDaFuncao(nome));
        }
    }
}

// Widens GERAID.CAMPO in databases where it is shorter than the 31 characters that Tabelas() gives
// it. The width is written in both places and has to be changed in both.
void GaranteContadores(TBancoDeDados& banco) {
    const QVariant largura =
        banco
            .Consulta(
                QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                               "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                               "WHERE RF.RDB$RELATION_NAME = 'GERAID' AND RF.RDB$FIELD_NAME = 'CAMPO'"))
            .Escalar();
    // A width of 10 leads to the change, while 31 or more leads to nothing; the test also keeps a
    // column already wider from being shortened, which Firebird may refuse. A null width leaves
    // the table untouched.
    if (!largura.isNull() && largura.toInt() < 31)
        banco.ExecutaComAutoCommit(
            QStringLiteral("ALTER TABLE GERAID ALTER CAMPO TYPE VARCHAR(31) CHARACTER SET WIN1252"));
}

namespace {
// The order of `colunas` is the order of the index's segments, and GaranteIndices compares it
// position by position.
struct TIndice {
    QString nome;
    QString tabela;
    QStringList colunas;
};

// Index names are unique in the whole Firebird database and not per table, hence the table's name
// inside each one. In the account-and-date index CONTA comes first, so the entries of one account
// lie together in date order, which suits a search for one account over a range of days.
const QList<TIndice>& Indices() {
    static const QList<TIndice> indices = {
        {QStringLiteral("IX_MOVT1_CONTA_DATA"),
         QStringLiteral("MOVT1"),
         {QStringLiteral("CONTA"), QStringLiteral("DATA")}},
        {QStringLiteral("IX_MOVT1_DATA"), QStringLiteral("MOVT1"), {QStringLiteral("DATA")}},
        {QStringLiteral("IX_MOVT1_LIBERACAO"), QStringLiteral("MOVT1"), {QStringLiteral("LIBERACAO")}},
        {QStringLiteral("IX_MOVT2_IDMOVTO"), QStringLiteral("MOVT2"), {QStringLiteral("IDMOVTO")}},
        {QStringLiteral("IX_DETAL_DATA"), QStringLiteral("DETAL"), {QStringLiteral("DATA")}},
    };
    return indices;
}
} // namespace

// Works in three steps: reads the catalogue once, creates the indexes that no existing one can
// stand in for, then measures those never measured. An index whose table or columns are absent is
// passed over, and a later call can create it once they exist.
void GaranteIndices(TBancoDeDados& banco) {
    // One catalogue query for every table concerned: its columns ('C') and the
    // segments of its active ascending indexes ('I'), in index and position order.
    QStringList tabelas;
    // MOVT1 has three entries in the list but is asked for once: the result is MOVT1, MOVT2,
    // DETAL.
    for (const TIndice& ix : Indices())
        if (!tabelas.contains(ix.tabela))
            tabelas << ix.tabela;
    QVariantList parametros;
    for (const QString& t : tabelas)
        parametros << t;
    // The list of tables stands twice in the query, once in each half of the UNION, so its values
    // are needed twice: three tables make six parameters.
    parametros += parametros;
    // Makes one placeholder per table, "?,?,?" for three; the number must match the values
    // gathered above.
    const QString lista =
        QStringList(QList<QString>(tabelas.size(), QStringLiteral("?"))).join(QLatin1Char(','));
    // Both halves of a UNION need the same columns, so the 'C' rows carry fillers for index name,
    // position and statistic. Ordering by the fifth column, the segment's position, matters: the
    // loop below appends columns as they arrive, and IX_MOVT1_CONTA_DATA must come out as CONTA,
    // DATA.
    const TResultado r = banco.Consulta(
        QStringLiteral(
            "SELECT 'C', TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME), CAST('' AS VARCHAR(63)), 0, "
            "CAST(1 AS DOUBLE PRECISION) FROM RDB$RELATION_FIELDS "
            "WHERE RDB$RELATION_NAME IN (%1) "
            "UNION ALL "
            "SELECT 'I', TRIM(I.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME), TRIM(I.RDB$INDEX_NAME), "
            "S.RDB$FIELD_POSITION, COALESCE(I.RDB$STATISTICS, 0) FROM RDB$INDICES I "
            "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
            "WHERE I.RDB$RELATION_NAME IN (%1) AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0 "
            "AND COALESCE(I.RDB$INDEX_TYPE, 0) = 0 ORDER BY 1, 2, 4, 5")
            .arg(lista),
        parametros);
    QHash<QString, QSet<QString>> colunasDaTabela;
    // Table, then index name, then the index's columns in segment order.
    QHash<QString, QHash<QString, QStringList>> indicesDaTabela;
    QHash<QString, QSet<QString>> semEstatistica; // table -> indexes never measured
    for (const QVariantList& l : r.linhas) {
        const QString tabela = l.at(1).toString();
        if (l.at(0).toString() == QLatin1String("C")) {
            colunasDaTabela[tabela].insert(l.at(2).toString());
        } else {
            // Relies on the query's order; with the segments shuffled, the comparison of leading
            // columns further down would miss indexes that do serve.
            indicesDaTabela[tabela][l.at(3).toString()] << l.at(2).toString();
            // The query turns a null statistic into 0, so one test covers both forms of "never
            // measured". An index of two columns gives two rows, and the set keeps its name once.
            if (l.at(5).toDouble() <= 0)
                semEstatistica[tabela].insert(l.at(3).toString());
        }
    }
    for (const TIndice& ix : Indices()) {
        // A table that the database lacks has no 'C' rows and gives an empty set, which counts as
        // a missing column below.
        const QSet<QString>& existentes = colunasDaTabela.value(ix.tabela);
        bool faltaColuna = existentes.isEmpty();
        for (const QString& c : ix.colunas)
            faltaColuna = faltaColuna || !existentes.contains(c);
        // CREATE INDEX on an absent table or column would throw and stop the remaining indexes
        // from being looked at.
        if (faltaColuna)
            continue;
        // Any index of the table that starts with these columns serves the queries.
        const QHash<QString, QStringList> porIndice = indicesDaTabela.value(ix.tabela);
        // An active ascending index of the same name on this table counts as present even if its
        // columns differ.
        bool existe = porIndice.contains(ix.nome);
        // Compares the first columns, in order. An index on CONTA, DATA, VALOR serves for CONTA,
        // DATA; one on CONTA alone does not, being too short; and CONTA, DATA does not serve for
        // DATA, because its first column is CONTA.
        for (auto it = porIndice.cbegin(); !existe && it != porIndice.cend(); ++it)
            existe = it.value().mid(0, ix.colunas.size()) == ix.colunas;
        if (!existe) {
            // The map above holds only active ascending indexes of this table. The name may still
            // belong to an inactive or descending one, or to an index of another table, and CREATE
            // INDEX would then be refused.
            const TResultado nome = banco.Consulta(
                QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = ?"), {ix.nome});
            if (!nome.Vazio())
                continue; // the name is taken by another definition: leave it
            banco.ExecutaComAutoCommit(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                                           .arg(ix.nome, ix.tabela, ix.colunas.join(QStringLiteral(", "))));
        }
    }
    // Firebird measures an index's selectivity only when the index is built: indexes made
    // on an empty table keep "never measured" while the table fills, and the optimizer
    // then prefers a freshly built single-column index (all of a period's entries) to the
    // account-and-date index. Each is measured once, when its table has rows.
    for (auto it = semEstatistica.cbegin(); it != semEstatistica.cend(); ++it) {
        // Stops at the first row, so a large table costs no full count. Measuring an empty table
        // would bring nothing, and its indexes wait for a later call.
        if (banco.Consulta(QStringLiteral("SELECT FIRST 1 1 FROM ") + it.key()).Vazio())
            continue;
        for (const QString& indice : it.value()) {
            // One try for each index: a refusal neither keeps the others from being measured nor
            // reaches the caller.
            try {
                banco.ExecutaComAutoCommit(QStringLiteral("SET STATISTICS INDEX ") + indice);
            } catch (const TErro&) {
                // A user without the right to alter the table: the plans stay as they were.
            }
        }
    }
}

namespace {
// ANOMES of a date expression, in SQL.
QString AnoMesSql(const QString& data) {
    // March 2024 becomes 2024 * 100 + 3 = 202403, so months compare as plain integers, also across
    // years. A null date makes the sum null and COALESCE turns it into 0, the key for undated
    // entries. AnoMesDaData must give the same numbers.
    return QStringLiteral("COALESCE(EXTRACT(YEAR FROM %1) * 100 + EXTRACT(MONTH FROM %1), 0)").arg(data);
}

// Adds `valor` (an expression over the trigger's row) to the month of `conta`/`data`.
// Two workstations storing the first entry of an account's month at the same moment both
// find no row and insert it: the second insert waits for the first transaction and, once
// it commits, is refused as a repeated key; the row is then there to add to (these
// transactions read what is committed), so the refusal never reaches the operation.
QString SomaNoMes(const QString& conta, const QString& data, const QString& valor) {
    // The UPDATE comes first because the month's row is usually there; ROW_COUNT tells whether it
    // was. The row is sought with "=", which never matches a null, so the trigger calls this only
    // after testing the account and the value. `valor` appears three times in the text and must be
    // an expression that can be repeated.
    return QStringLiteral(
               "    UPDATE SOMAMENSAL SET VALOR = VALOR + %3 WHERE CONTA = %1 AND ANOMES = %2;\n"
               "    IF (ROW_COUNT = 0) THEN\n"
               "    BEGIN\n"
               "      INSERT INTO SOMAMENSAL (CONTA, ANOMES, VALOR) VALUES (%1, %2, %3);\n"
               "      WHEN GDSCODE unique_key_violation DO\n"
               "        UPDATE SOMAMENSAL SET VALOR = VALOR + %3 WHERE CONTA = %1 AND ANOMES = %2;\n"
               "    END\n")
        .arg(conta, AnoMesSql(data), valor);
}

// The trigger takes the old value out of its month and puts the new one into its own: an insert
// does only the second, a deletion only the first, a change both. Moving an entry of 100 on 31
// January 2024 to 120 on 1 February adds -100 to 202401 and 120 to 202402. A change that leaves
// account, date and value as they were ends early, so it does not touch the month's row.
QString ComandoDoGatilho() {
    // While the transaction's variable SOMAMENSAL_EM_LOTE is set, entries do not reach the sums,
    // and the code that sets it must bring them up to date itself, as RefazSomasMensais does. The
    // casts to four decimals make a removal cancel the earlier addition exactly.
    // GaranteSomasMensais looks for the words unique_key_violation in the stored source to
    // recognise this body, so they have to stay in it.
    return QStringLiteral(
               "CREATE OR ALTER TRIGGER MOVT1_SOMAMENSAL FOR MOVT1 ACTIVE AFTER INSERT OR UPDATE OR DELETE "
               "POSITION 10 AS\n"
               "BEGIN\n"
               "  IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'SOMAMENSAL_EM_LOTE') IS NOT NULL) THEN EXIT;\n"
               "  IF (UPDATING) THEN\n"
               "    IF (NEW.CONTA IS NOT DISTINCT FROM OLD.CONTA AND NEW.DATA IS NOT DISTINCT FROM OLD.DATA "
               "AND NEW.VALOR IS NOT DISTINCT FROM OLD.VALOR) THEN EXIT;\n"
               "  IF (NOT INSERTING AND OLD.CONTA IS NOT NULL AND OLD.VALOR IS NOT NULL) THEN\n"
               "  BEGIN\n%1"
               "  END\n"
               "  IF (NOT DELETING AND NEW.CONTA IS NOT NULL AND NEW.VALOR IS NOT NULL) THEN\n"
               "  BEGIN\n%2"
               "  END\n"
               "END")
        .arg(SomaNoMes(QStringLiteral("OLD.CONTA"), QStringLiteral("OLD.DATA"),
                       QStringLiteral("-CAST(OLD.VALOR AS NUMERIC(18,4))")),
             SomaNoMes(QStringLiteral("NEW.CONTA"), QStringLiteral("NEW.DATA"),
                       QStringLiteral("CAST(NEW.VALOR AS NUMERIC(18,4))")));
}
} // namespace

// The program's side of AnoMesSql: 15 March 2024 gives 202403, and an invalid date gives 0, as a
// null one does in SQL.
int AnoMesDaData(const QDate& data) {
    return data.isValid() ? data.year() * 100 + data.month() : 0;
}

// Builds an expression, to be set inside a larger query, for the sum of an account's entries dated
// before `data`; that day's own entries are not in it. `conta` is SQL text and not a value.
// Undated entries stay out on both sides: the monthly part asks for ANOMES > 0 and the daily part
// for a range of dates. The date is expected to be valid, since its month is worked out from it.
TExpressaoSql SaldoAntesDaData(const QString& conta, const QVariantList& parametrosDaConta,
                               const QDate& data) {
    const QDate inicioDoMes(data.year(), data.month(), 1);
    const QDate proximoMes = inicioDoMes.addMonths(1);
    // The entries of the date's own month are read on the shorter side of the date: the
    // days before it, added to the months before; or the days from it on, taken from
    // the months up to and including its own.
    const bool doFimDoMes = data.daysTo(proximoMes) < inicioDoMes.daysTo(data);
    TExpressaoSql e;
    e.sql =
        QStringLiteral("(COALESCE((SELECT SUM(S.VALOR) FROM SOMAMENSAL S WHERE S.CONTA = %1 AND S.ANOMES > 0 "
                       "AND S.ANOMES %2 ?), 0) %3 COALESCE((SELECT SUM(CAST(M.VALOR AS NUMERIC(18,4))) FROM "
                       "MOVT1 M WHERE M.CONTA = %1 AND M.DATA >= ? AND M.DATA < ?), 0))")
            .arg(conta, doFimDoMes ? QStringLiteral("<=") : QStringLiteral("<"),
                 doFimDoMes ? QStringLiteral("-") : QStringLiteral("+"));
    // The values follow the placeholders from left to right: account, month, account, the two
    // dates. `conta` stands twice in the text, so its own parameters go in twice.
    e.parametros = parametrosDaConta;
    e.parametros << AnoMesDaData(data);
    e.parametros += parametrosDaConta;
    // Both ranges include their first date and exclude the second, as the >= and < of the query
    // do. That puts the entries of `data` itself among the subtracted days here and outside the
    // added days in the other case.
    if (doFimDoMes)
        e.parametros << data << proximoMes;
    else
        e.parametros << inicioDoMes << data;
    return e;
}

// An empty `conta` rebuilds the sums of every account, otherwise only those of the one given. The
// work runs in the caller's transaction and is not committed here, so others see the deletion and
// the new sums together, once the caller commits.
void RefazSomasMensais(TTransacao& tr, const QString& conta) {
    // The engine adds up the months in one pass over the entries (through the account
    // index for one account), each amount rounded to four decimals as the trigger adds
    // it, so the sums are exact; only the sums reach the program. Grouping by year and
    // month apart costs the engine's sort less than one key computed from both.
    const QString daConta = conta.isEmpty() ? QString() : QStringLiteral(" AND CONTA = ?");
    const QVariantList parametros = conta.isEmpty() ? QVariantList{} : QVariantList{conta};
    // "1 = 1" gives the optional " AND CONTA = ?" a condition to follow. The old rows must go
    // first, or the new ones would meet their keys of account and month.
    tr.Executa(QStringLiteral("DELETE FROM SOMAMENSAL WHERE 1 = 1") + daConta, parametros);
    // Leaves out entries with a null account or value, as the trigger does, so both ways reach the
    // same sums. Three entries of 10, 5.50 and -2.25 in March 2024 make one row, 202403 with
    // 13.25. Undated entries fall into one group per account, with key 0.
    tr.Executa(
        QStringLiteral("INSERT INTO SOMAMENSAL (CONTA, ANOMES, VALOR) SELECT CONTA, "
                       "COALESCE(ANO * 100 + MES, 0), SOMA FROM (SELECT CONTA, EXTRACT(YEAR FROM DATA) AS "
                       "ANO, EXTRACT(MONTH FROM DATA) AS MES, SUM(CAST(VALOR AS NUMERIC(18,4))) AS SOMA "
                       "FROM MOVT1 WHERE CONTA IS NOT NULL AND VALOR IS NOT NULL%1 GROUP BY 1, 2, 3)")
            .arg(daConta),
        parametros);
}

// One query brings four counts: the entries table, the sums table, the active trigger and a
// trigger with the present body. With the table and an active trigger both there, the sums are
// taken as current; with either absent, what is lacking is created and the sums are filled again
// from the entries.
void GaranteSomasMensais(TBancoDeDados& banco) {
    const TResultado r = banco.Consulta(
        QStringLiteral("SELECT (SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'MOVT1'), "
                       "(SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SOMAMENSAL'), "
                       "(SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'MOVT1_SOMAMENSAL' "
                       "AND COALESCE(RDB$TRIGGER_INACTIVE, 0) = 0), "
                       "(SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'MOVT1_SOMAMENSAL' "
                       "AND RDB$TRIGGER_SOURCE CONTAINING 'unique_key_violation') FROM RDB$DATABASE"));
    // RDB$DATABASE holds exactly one row, so the result has a first line even when the four counts
    // are zero.
    const QVariantList& l = r.linhas.first();
    // Without MOVT1 there is nothing to add up and no table for the trigger to stand on.
    if (l.at(0).toInt() == 0)
        return;
    // An inactive trigger counts as absent, because entries stored meanwhile did not reach the
    // sums. The path below then makes it active again and fills the table anew.
    if (l.at(1).toInt() > 0 && l.at(2).toInt() > 0) {
        // A trigger of an earlier version, without the answer to two first entries of a
        // month at once: the same sums, so only its body changes.
        if (l.at(3).toInt() == 0) {
            try {
                banco.ExecutaComAutoCommit(ComandoDoGatilho());
            } catch (const TErro&) {
                // A user the engine does not let change it: the next opening tries again.
            }
        }
        return;
    }
    // The table may be there without its trigger, in which case it is kept and only refilled. The
    // key of account and month is what makes the engine refuse a second first entry, which the
    // trigger's handler answers.
    if (l.at(1).toInt() == 0)
        banco.ExecutaComAutoCommit(
            QStringLiteral("CREATE TABLE SOMAMENSAL (CONTA VARCHAR(13) CHARACTER SET WIN1252 NOT NULL, "
                           "ANOMES INTEGER NOT NULL, VALOR NUMERIC(18,4) DEFAULT 0 NOT NULL, "
                           "CONSTRAINT PK_SOMAMENSAL PRIMARY KEY (CONTA, ANOMES))"));
    // The trigger first: entries stored from now on reach the sums, and the fill below
    // (one transaction) starts from every entry committed until then.
    banco.ExecutaComAutoCommit(ComandoDoGatilho());
    // Deletes whatever the table holds before filling it, so sums left from a time without the
    // trigger are not counted twice.
    banco.ExecutaOperacao([](TTransacao& tr) { RefazSomasMensais(tr); });
}

// Adds the table on first need and leaves an existing one as it is, without looking at its
// columns. The primary key allows one stored answer for each CNPJ, whose 14 characters leave no
// room for punctuation. The answer is kept in UTF8, unlike the WIN1252 key.
void GaranteConsultasDeCNPJ(TBancoDeDados& banco) {
    const TResultado r = banco.Consulta(
        QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'CONSULTACNPJ'"));
    if (r.linhas.first().at(0).toInt() > 0)
        return;
    banco.ExecutaComAutoCommit(
        QStringLiteral("CREATE TABLE CONSULTACNPJ (CNPJ VARCHAR(14) CHARACTER SET WIN1252 NOT NULL, "
                       "CONSULTADO TIMESTAMP NOT NULL, RESPOSTA BLOB SUB_TYPE TEXT CHARACTER SET UTF8, "
                       "CONSTRAINT PK_CONSULTACNPJ PRIMARY KEY (CNPJ))"));
}

// Puts the path together without looking at the disk: "/srv/kw" gives "/srv/kw/Dados/KWLxxx.FDB".
QString CaminhoDoModelo(const QString& diretorioDeDados) {
    return QDir::toNativeSeparators(QDir(diretorioDeDados).filePath(QStringLiteral("Dados/KWLxxx.FDB")));
}

// Builds a complete model at `caminho` and leaves it disconnected, or throws. `prefixo` is put
// before the path only for the engine, while the file tests and the removal use the bare path;
// both therefore have to lead to the same file, as seen by the server and by this program.
void CriaModeloDaEmpresa(const QString& caminho, const TCredenciais& credenciais, const QString& prefixo) {
    // This test and CriaBanco stand before the try, so the removal in the catch is reached only
    // after this call has created the file and cannot take away one that was here before.
    if (QFile::exists(caminho))
        throw TErro(QStringLiteral("Erro: o arquivo %1 já existe; nada foi alterado").arg(caminho));
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    TBancoDeDados banco;
    banco.CriaBanco(prefixo + caminho, credenciais);
    try {
        {
            // The definitions go in one transaction: each commit of a definition is a
            // synchronous write, and a new file has nothing to lose half-way.
            TTransacao tr(banco);
            // The domains go first because the columns of the tables name them.
            for (const QString& c : ComandosDosDominios())
                tr.Executa(c);
            for (const TTabela& t : Tabelas())
                tr.Executa(ComandoDeCriacao(t));
            for (const QString& f : NomesDasFuncoes())
                tr.Executa(ComandoDaFuncao(f));
            // Needed before the block ends: the routines below work outside this transaction and
            // look for the tables in the catalogue, where they would not see uncommitted ones.
            tr.Commit();
        }
        // The indexes and the trigger need the tables just committed. GaranteContadores has
        // nothing to do here, as GERAID was created with the full width.
        GaranteIndices(banco);
        GaranteSomasMensais(banco);
        GaranteConsultasDeCNPJ(banco);
        // The first rows go in together or not at all. ModeloConfere later asks for exactly one
        // version row, with this version and date, and exactly one row in CADEMP. Setting the time
        // to midnight keeps the stored day equal to the one in ChaveAtual.
        banco.ExecutaOperacao([](TTransacao& tr) {
            tr.Executa(QStringLiteral("INSERT INTO VERSAODOBANCODADOS (VERSAOBD, DATA) VALUES (?, ?)"),
                       {VersaoAtual, QDateTime(DataDaVersaoAtual, QTime(0, 0))});
            tr.Executa(QStringLiteral("INSERT INTO CADEMP (IDEMPRESA, CODIGO, EBANCARIA, USADEPARTAMENTOS) "
                                      "VALUES (?, ?, ?, ?)"),
                       {1, QStringLiteral("xxx"), QStringLiteral("1"), QStringLiteral("N")});
            tr.Executa(QStringLiteral("INSERT INTO FILIAIS (IDFILIAL, CODIGO, NOME) VALUES (?, ?, ?)"),
                       {1, QStringLiteral("1"), QStringLiteral("Matriz")});
            tr.Executa(
                QStringLiteral("INSERT INTO PARTICIPANTES (IDPARTICIPANTE, COD_PART, NOME, RAZ_SOCIAL, "
                               "CPF_CNPJ, IDENT_INSC) VALUES (?, ?, ?, ?, ?, ?)"),
                {1, QStringLiteral("00000000000000"), QStringLiteral("(Participante Padrao"),
                 QStringLiteral("(Participante Padrao)"), QStringLiteral("00.000.000/0000-00"),
                 QStringLiteral("20.355.001")});
        });
        // The engine must let go of the file before the caller gives it another name or copies it.
        // Being inside the try, an error in closing also discards the file.
        banco.Desconecta();
    } catch (...) {
        // Closes the connection before the file is removed. An error in closing is swallowed so
        // that the caller receives the first one, which the throw at the end passes on.
        try {
            banco.Desconecta();
        } catch (...) {
        }
        QFile::remove(caminho);
        throw;
    }
}

namespace {
// Adds to the destination's own path, so the temporary file lies in the same directory and can be
// linked or renamed without crossing file systems. The process number and a random number keep
// simultaneous attempts apart, as in "KWLxxx.FDB.novo-4321-987654321".
QString NomeTemporario(const QString& destino, const char* motivo) {
    return destino + QStringLiteral(".%1-%2-%3")
                         .arg(QLatin1String(motivo))
                         .arg(QCoreApplication::applicationPid())
                         .arg(QRandomGenerator::global()->generate());
}

// Puts `temporario` in place as `destino` unless `destino` exists. The temporary
// file is gone afterwards in every case. Returns false when `destino` existed.
bool ColocaNoLugar(const QString& temporario, const QString& destino) {
    // link() takes bytes and not a QString; encodeName gives the path in the form the file system
    // uses.
    const QByteArray de = QFile::encodeName(temporario);
    const QByteArray para = QFile::encodeName(destino);
    // Creating a link fails when the name exists, and the system does the test and the creation as
    // one step. Of two processes finishing together, one gets the name and the other learns that
    // it was taken.
    if (::link(de.constData(), para.constData()) == 0) {
        // Both names now lead to the same file; taking away the temporary one leaves the content
        // under `destino`.
        QFile::remove(temporario);
        return true;
    }
    // Copied at once, because later calls may change errno.
    const int erro = errno;
    // The only error with a clear meaning here: somebody else's file is in place and stays. The
    // others go on to the rename.
    if (erro == EEXIST) {
        QFile::remove(temporario);
        return false;
    }
    // A file system without hard links: a rename that refuses an existing name.
    if (QFile::exists(destino)) {
        QFile::remove(temporario);
        return false;
    }
    // QFile::rename does not replace an existing file, so a name that appears after the test above
    // makes it fail instead of being overwritten.
    if (QFile::rename(temporario, destino))
        return true;
    QFile::remove(temporario);
    // The rename may have failed because another process put its file there meanwhile; that is the
    // ordinary "already exists" answer and not an error.
    if (QFile::exists(destino))
        return false;
    throw TErro(QStringLiteral("Erro: não foi possível criar o arquivo %1").arg(destino));
}
} // namespace

// Returns true only when this call put the model in place. An existing file gives false without
// being opened; GaranteModeloValido is the one that looks inside. The first test saves building a
// model for nothing, and ColocaNoLugar decides if another process gets there first.
bool GaranteModelo(const QString& caminho, const TCredenciais& credenciais, const QString& prefixo) {
    if (QFile::exists(caminho))
        return false;
    const QString temporario = NomeTemporario(caminho, "novo");
    CriaModeloDaEmpresa(temporario, credenciais, prefixo);
    return ColocaNoLugar(temporario, caminho);
}

// Opens the file and compares tables, columns, version and the single CADEMP row, stopping at the
// first difference. Additional tables or columns are accepted, and types, indexes and functions
// are not compared. A TErro on the way becomes a refusal with its message as the reason. `motivo`
// may be null and is written only on refusal.
bool ModeloConfere(const QString& caminho, const TCredenciais& credenciais, const QString& prefixo,
                   QString* motivo) {
    // Lets each check store its reason and return false in one statement.
    auto recusa = [&](const QString& m) {
        if (motivo)
            *motivo = m;
        return false;
    };
    try {
        TBancoDeDados banco;
        banco.Conecta(prefixo + caminho, credenciais);
        // Table name to column names, both in upper case as in the lookups below, so the case of a
        // name does not decide the result.
        QHash<QString, QSet<QString>> colunas;
        const TResultado r = banco.Consulta(
            QStringLiteral("SELECT TRIM(RDB$RELATION_NAME), TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                           "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
        for (const QVariantList& l : r.linhas)
            colunas[l.at(0).toString().toUpper()].insert(l.at(1).toString().toUpper());
        for (const TTabela& t : Tabelas()) {
            const auto it = colunas.constFind(t.nome.toUpper());
            if (it == colunas.cend())
                return recusa(QStringLiteral("falta a tabela %1").arg(t.nome));
            for (const TColuna& c : t.colunas)
                if (!it->contains(c.nome.toUpper()))
                    return recusa(QStringLiteral("falta a coluna %1 da tabela %2").arg(c.nome, t.nome));
        }
        const TResultado v = banco.Consulta(QStringLiteral("SELECT VERSAOBD, DATA FROM VERSAODOBANCODADOS"));
        // No version row, or more than one, gives an empty text, which cannot equal ChaveAtual()
        // since that contains a date; the reason then shows "?". The trim keeps blanks around the
        // stored version from causing a difference.
        const QString chave =
            v.linhas.size() == 1
                ? v.Valor(0, QStringLiteral("VERSAOBD")).toString().trimmed() +
                      v.Valor(0, QStringLiteral("DATA")).toDateTime().toString(QStringLiteral("yyyyMMdd"))
                : QString();
        if (chave != ChaveAtual())
            return recusa(QStringLiteral("versão %1 em vez de %2")
                              .arg(chave.isEmpty() ? QStringLiteral("?") : chave, ChaveAtual()));
        // A new model has exactly one row here, so a file whose CADEMP was emptied or given more
        // companies is refused.
        if (banco.Consulta(QStringLiteral("SELECT COUNT(*) FROM CADEMP")).Escalar().toLongLong() != 1)
            return recusa(QStringLiteral("a tabela CADEMP não tem exatamente uma linha"));
        banco.Desconecta();
    } catch (const TErro& e) {
        return recusa(e.Mensagem());
    }
    return true;
}

// Sets a refused model aside under another name and has a new one built in its place. The result
// is GaranteModelo's: true when a model was created, false when the existing one stays.
bool GaranteModeloValido(const QString& caminho, const TCredenciais& credenciais, const QString& prefixo,
                         const std::function<void(const QString&)>& aviso) {
    QString motivo;
    if (QFile::exists(caminho) && !ModeloConfere(caminho, credenciais, prefixo, &motivo)) {
        const QString recusado = caminho + QStringLiteral(".recusado");
        // QFile::rename refuses an existing name, so the file set aside earlier has to go; only
        // the latest refused model is kept.
        QFile::remove(recusado);
        // Going on would be of no use: GaranteModelo would find the file still there, return false
        // and leave the refused model in place.
        if (!QFile::rename(caminho, recusado))
            throw TErro(QStringLiteral("Erro: o arquivo modelo %1 não é um banco de dados válido (%2) e não "
                                       "pôde ser substituído; apague-o para que seja refeito.")
                            .arg(caminho, motivo));
        // `aviso` may be empty, and calling an empty std::function throws.
        if (aviso)
            aviso(QStringLiteral("Atenção: o arquivo modelo %1 não era um banco de dados válido (%2); foi "
                                 "guardado como %3 e refeito.")
                      .arg(caminho, motivo, recusado));
    }
    return GaranteModelo(caminho, credenciais, prefixo);
}

// `servidor` goes in as the prefix and is joined to the path with nothing between them, so it must
// bring its own separator, as "localhost:" does. An empty one leaves the bare path.
void CriaModeloNaInstalacao(const QString& diretorio, const QString& servidor,
                            const TCredenciais& credenciais) {
    const QString caminho = CaminhoDoModelo(diretorio);
    // mkpath also succeeds when the directory is already there, so a false result means that it
    // could not be made.
    if (!QDir().mkpath(QFileInfo(caminho).absolutePath()))
        throw TErro(
            QStringLiteral("Erro: não foi possível criar a pasta %1").arg(QFileInfo(caminho).absolutePath()));
    GaranteModeloValido(caminho, credenciais, servidor);
}

// An existing `destino` gives false before the source is looked at, so a missing model is an error
// only when a copy is really needed. True means that this call created the file.
bool CopiaSemSobrescrever(const QString& origem, const QString& destino) {
    if (QFile::exists(destino))
        return false;
    if (!QFile::exists(origem))
        throw TErro(QStringLiteral("Erro: arquivo modelo %1 não encontrado").arg(origem));
    // The copy grows under a temporary name, so `destino` does not show a half-written database
    // while the copying goes on.
    const QString temporario = NomeTemporario(destino, "copia");
    // A failed copy may leave something behind; it is removed before the error goes out.
    if (!QFile::copy(origem, temporario)) {
        QFile::remove(temporario);
        throw TErro(QStringLiteral("Erro: não foi possível copiar %1 para %2").arg(origem, destino));
    }
    // Still false if another process created `destino` during the copying; that file stays and the
    // copy is dropped.
    return ColocaNoLugar(temporario, destino);
}

} // namespace EsquemaDaEmpresa

/*
 * Prepares old company databases and complete system folders for tests, and turns database
 * metadata into sorted text that can be compared. System folders are costly to build, so each
 * named model is built once per test program and then copied to every destination that asks for
 * it. TAmbiente starts from such a copy, connects the system to it and creates the company data
 * module last. The reading functions feed Estrutura, which joins tables, columns, indexes, domains
 * and functions into one list, so two databases can be checked against each other line by line.
 * SomasMensaisErradas checks data instead, comparing monthly totals with the movements behind
 * them.
 */
#include "EmpresaDeTeste.h"

#include "system/EsquemaDoSistema.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <map>

namespace EmpresaDeTeste {

// Works in two stages: first the tables and external functions, each committed alone, then the
// sample rows in one operation. `defeitos` switches on irregularities in an otherwise regular
// database: one changes a column type, another leaves a department without its code. `caminho` is
// the database file to create.
void CriaEmpresaAntiga(const QString& caminho, const TDefeitos& defeitos) {
    TBancoDeDados banco;
    banco.CriaBanco(caminho, TCredenciais{});
    // The inserts into MOVT1 below never name ALTERACAO, so the same rows fit whether the column
    // is an INTEGER or a DATE.
    const QString alteracao = defeitos.alteracaoInteira ? QStringLiteral("INTEGER") : QStringLiteral("DATE");
    // No foreign keys are declared, so links such as MOVT1.CONTA to CONTA.CONTA hold only because
    // the rows below agree with each other. The primary keys are unnamed, which makes Firebird
    // generate their constraint names; ChavePrimaria leaves such names out. The five functions at
    // the end have a module name, so Funcoes lists them as external.
    const QStringList ddl = {
        QStringLiteral(
            "CREATE TABLE GERAID (IDGERAID INTEGER NOT NULL, TABELA VARCHAR(25), CAMPO VARCHAR(10), "
            "ID VARCHAR(14), PRIMARY KEY (IDGERAID))"),
        QStringLiteral("CREATE TABLE CADEMP (IDEMPRESA INTEGER NOT NULL, CODIGO VARCHAR(3) NOT NULL, "
                       "NOME VARCHAR(40), DIGITADOR VARCHAR(10), DIGITACAO DATE, EBANCARIA VARCHAR(1), "
                       "PRIMARY KEY (IDEMPRESA))"),
        QStringLiteral(
            "CREATE TABLE CONTA (IDCONTA INTEGER NOT NULL, CONTA VARCHAR(13), CONTAATIVA VARCHAR(1), "
            "DESCRICAO VARCHAR(50), BANCO VARCHAR(25), AGENCIA VARCHAR(15), ENDERECO VARCHAR(50), "
            "BAIRRO VARCHAR(25), CIDADE VARCHAR(25), ESTADO VARCHAR(2), CEP VARCHAR(9), "
            "TELEFONE VARCHAR(20), CONTATO VARCHAR(20), GERENTE VARCHAR(30), OBSERVACAO VARCHAR(35), "
            "CPF_CGC VARCHAR(18), IDENT_INSC VARCHAR(16), SALDO DOUBLE PRECISION, "
            "LIMITE DOUBLE PRECISION, CODCONTABI VARCHAR(25), DIGITADOR VARCHAR(10), DIGITACAO DATE, "
            "PRIMARY KEY (IDCONTA))"),
        QStringLiteral("CREATE TABLE DEPTO (IDDEPTO INTEGER NOT NULL, CODIGO VARCHAR(5), NOME VARCHAR(50), "
                       "PRIMARY KEY (IDDEPTO))"),
        QStringLiteral("CREATE TABLE TIPOS (IDTIPO INTEGER NOT NULL, CODIGO VARCHAR(5), GRUPO VARCHAR(2), "
                       "DESCRICAO VARCHAR(40), RECDESPESA VARCHAR(1), CODCONTABI VARCHAR(15), "
                       "DIGITADOR VARCHAR(10), DIGITACAO DATE, PRIMARY KEY (IDTIPO))"),
        QStringLiteral(
            "CREATE TABLE MOVT1 (IDMOVTO INTEGER NOT NULL, CONTA VARCHAR(13), DATA DATE, "
            "HISTORICO VARCHAR(60), NOMINAL VARCHAR(40), VALOR DOUBLE PRECISION, TIPOLANC VARCHAR(5), "
            "DEPARTAMEN VARCHAR(5), LIBERACAO DATE, CONCILIADO VARCHAR(1), CONCILIACA DATE, "
            "OBSERVACAO BLOB SUB_TYPE TEXT, DIGITACAO DATE, DIGITADOR VARCHAR(10), ALTERACAO ") +
            alteracao + QStringLiteral(", PRIMARY KEY (IDMOVTO))"),
        QStringLiteral(
            "CREATE TABLE MOVT2 (IDSUBMOVTO INTEGER NOT NULL, IDMOVTO INTEGER, VALOR DOUBLE PRECISION, "
            "TIPOLANC VARCHAR(5), CODCONTABI VARCHAR(7), DEPARTAMEN VARCHAR(5), "
            "PRIMARY KEY (IDSUBMOVTO))"),
        QStringLiteral(
            "CREATE TABLE DETAL (IDDETALHE INTEGER NOT NULL, CONTA VARCHAR(13), DATA DATE, "
            "DESCRICAO VARCHAR(30), VALOR DOUBLE PRECISION, TOTALIZA VARCHAR(1), DIGITADOR VARCHAR(10), "
            "DIGITACAO DATE, PRIMARY KEY (IDDETALHE))"),
        QStringLiteral(
            "DECLARE EXTERNAL FUNCTION substr CSTRING(255) NULL, SMALLINT, SMALLINT RETURNS CSTRING(255) "
            "FREE_IT ENTRY_POINT 'IB_UDF_substr' MODULE_NAME 'ib_udf'"),
        QStringLiteral("DECLARE EXTERNAL FUNCTION LTRIM CSTRING(255) NULL RETURNS CSTRING(255) FREE_IT "
                       "ENTRY_POINT 'IB_UDF_ltrim' MODULE_NAME 'ib_udf'"),
        QStringLiteral("DECLARE EXTERNAL FUNCTION RTRIM CSTRING(255) NULL RETURNS CSTRING(255) FREE_IT "
                       "ENTRY_POINT 'IB_UDF_rtrim' MODULE_NAME 'ib_udf'"),
        QStringLiteral(
            "DECLARE EXTERNAL FUNCTION STRLEN CSTRING(32767) CHARACTER SET NONE RETURNS INTEGER BY VALUE "
            "ENTRY_POINT 'IB_UDF_strlen' MODULE_NAME 'ib_udf'"),
        QStringLiteral("DECLARE EXTERNAL FUNCTION SUBSTRLEN CSTRING(255) NULL, SMALLINT, SMALLINT RETURNS "
                       "CSTRING(255) FREE_IT ENTRY_POINT 'IB_UDF_substrlen' MODULE_NAME 'ib_udf'"),
    };
    for (const QString& c : ddl)
        banco.ExecutaComAutoCommit(c);

    // A fixed date keeps the sample data the same on every run. Tests may rely on both movements
    // falling in March 2010, on the 15th and 16th.
    const QDate dia(2010, 3, 15);
    banco.ExecutaOperacao([&](TTransacao& tr) {
        tr.Executa(
            QStringLiteral("INSERT INTO CADEMP (IDEMPRESA, CODIGO, NOME, DIGITADOR, DIGITACAO, EBANCARIA) "
                           "VALUES (?, ?, ?, ?, ?, ?)"),
            {1, QStringLiteral("001"), QStringLiteral("PADARIA DO BAIRRO"), QStringLiteral("ANA"), dia,
             QStringLiteral("2")});
        // The 22 markers are filled by position, so the value lists below must follow this column
        // order exactly, with a QVariant() holding the place of each NULL.
        const QString conta = QStringLiteral("INSERT INTO CONTA (IDCONTA, CONTA, CONTAATIVA, DESCRICAO, "
                                             "BANCO, AGENCIA, ENDERECO, BAIRRO, CIDADE, "
                                             "ESTADO, CEP, TELEFONE, CONTATO, GERENTE, OBSERVACAO, CPF_CGC, "
                                             "IDENT_INSC, SALDO, LIMITE, CODCONTABI, "
                                             "DIGITADOR, DIGITACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                             "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        tr.Executa(conta, {1,
                           QStringLiteral("001"),
                           QStringLiteral("S"),
                           QStringLiteral("CONTA MOVIMENTO"),
                           QStringLiteral("BANCO DO BRASIL"),
                           QStringLiteral("1234-5"),
                           QStringLiteral("AV. BRASIL 10"),
                           QStringLiteral("CENTRO"),
                           QStringLiteral("SÃO PAULO"),
                           QStringLiteral("SP"),
                           QStringLiteral("01001-000"),
                           QStringLiteral("(11) 3333-4444"),
                           QStringLiteral("PEDRO"),
                           QStringLiteral("CARLOS GERENTE"),
                           QStringLiteral("PRINCIPAL"),
                           QStringLiteral("12.345.678/0001-95"),
                           QStringLiteral("ISENTO"),
                           1500.25,
                           5000.0,
                           QStringLiteral("1.1.1.02.001"),
                           QStringLiteral("ANA"),
                           dia});
        // The counterpart of the fully filled first account: the 13 columns from BANCO to
        // IDENT_INSC and also LIMITE are NULL, the balance is negative, CONTAATIVA is "N" and the
        // account code is two letters. Code that reads or converts accounts thus meets both
        // extremes.
        tr.Executa(conta, {2,
                           QStringLiteral("CX"),
                           QStringLiteral("N"),
                           QStringLiteral("CAIXA"),
                           QVariant(),
                           QVariant(),
                           QVariant(),
                           QVariant(),
                           QVariant(),
                           QVariant(),
                           QVariant(),
                           QVariant(),
                           QVariant(),
                           QVariant(),
                           QVariant(),
                           QVariant(),
                           QVariant(),
                           -20.5,
                           QVariant(),
                           QStringLiteral("1.1.1.01.001"),
                           QStringLiteral("ANA"),
                           dia});
        tr.Executa(QStringLiteral("INSERT INTO DEPTO (IDDEPTO, CODIGO, NOME) VALUES (?, ?, ?)"),
                   {1, QStringLiteral("ADM"), QStringLiteral("ADMINISTRAÇÃO")});
        // With departamentoSemCodigo set, this row has a NULL code while movement 1 and its line
        // in MOVT2 still refer to "VEN", so that reference matches no department. The explicit
        // QVariant around the text gives both branches of the conditional the same type.
        tr.Executa(QStringLiteral("INSERT INTO DEPTO (IDDEPTO, CODIGO, NOME) VALUES (?, ?, ?)"),
                   {2, defeitos.departamentoSemCodigo ? QVariant() : QVariant(QStringLiteral("VEN")),
                    QStringLiteral("VENDAS")});
        // Two levels of types: "01." and "02." are headings with a trailing dot and no CODCONTABI,
        // while "01.01" and "02.01" are the entries that movements use. GRUPO repeats the first
        // two digits.
        const QString tipo =
            QStringLiteral("INSERT INTO TIPOS (IDTIPO, CODIGO, GRUPO, DESCRICAO, RECDESPESA, "
                           "CODCONTABI, DIGITADOR, DIGITACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        tr.Executa(tipo, {1, QStringLiteral("01."), QStringLiteral("01"), QStringLiteral("RECEITAS"),
                          QStringLiteral("R"), QVariant(), QStringLiteral("ANA"), dia});
        tr.Executa(tipo, {2, QStringLiteral("01.01"), QStringLiteral("01"), QStringLiteral("VENDAS A VISTA"),
                          QStringLiteral("R"), QStringLiteral("3.1.01"), QStringLiteral("ANA"), dia});
        tr.Executa(tipo, {3, QStringLiteral("02."), QStringLiteral("02"), QStringLiteral("DESPESAS"),
                          QStringLiteral("D"), QVariant(), QStringLiteral("ANA"), dia});
        tr.Executa(tipo, {4, QStringLiteral("02.01"), QStringLiteral("02"), QStringLiteral("ALUGUEL"),
                          QStringLiteral("D"), QStringLiteral("4.2.07"), QStringLiteral("ANA"), dia});
        const QString movto = QStringLiteral(
            "INSERT INTO MOVT1 (IDMOVTO, CONTA, DATA, HISTORICO, NOMINAL, VALOR, TIPOLANC, DEPARTAMEN, "
            "LIBERACAO, "
            "CONCILIADO, OBSERVACAO, DIGITACAO, DIGITADOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        tr.Executa(movto, {1, QStringLiteral("001"), dia, QStringLiteral("VENDAS DO DIA"),
                           QStringLiteral("CLIENTES DIVERSOS"), 320.0, QStringLiteral("01.01"),
                           QStringLiteral("VEN"), dia, QStringLiteral("N"),
                           QStringLiteral("observação longa"), dia, QStringLiteral("ANA")});
        // Outgoing money is stored as a negative VALOR. This movement also differs from the first
        // by being marked "S" in CONCILIADO and by having a NULL in the text blob.
        tr.Executa(movto, {2, QStringLiteral("001"), dia.addDays(1), QStringLiteral("PAGAMENTO DE ALUGUEL"),
                           QStringLiteral("IMOBILIÁRIA CENTRAL"), -1200.0, QStringLiteral("02.01"),
                           QStringLiteral("ADM"), dia.addDays(1), QStringLiteral("S"), QVariant(), dia,
                           QStringLiteral("ANA")});
        // Each movement gets exactly one line, with the same value, type and department as its
        // parent and the CODCONTABI of that type. Changing a value in MOVT1 means changing it here
        // too if the lines are to add up to the movement.
        const QString linha =
            QStringLiteral("INSERT INTO MOVT2 (IDSUBMOVTO, IDMOVTO, VALOR, TIPOLANC, CODCONTABI, "
                           "DEPARTAMEN) VALUES (?, ?, ?, ?, ?, ?)");
        tr.Executa(linha,
                   {1, 1, 320.0, QStringLiteral("01.01"), QStringLiteral("3.1.01"), QStringLiteral("VEN")});
        tr.Executa(linha,
                   {2, 2, -1200.0, QStringLiteral("02.01"), QStringLiteral("4.2.07"), QStringLiteral("ADM")});
        tr.Executa(QStringLiteral("INSERT INTO DETAL (IDDETALHE, CONTA, DATA, DESCRICAO, VALOR, TOTALIZA, "
                                  "DIGITADOR, DIGITACAO) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                   {1, QStringLiteral("001"), dia, QStringLiteral("CHEQUES A COMPENSAR"), 80.0,
                    QStringLiteral("S"), QStringLiteral("ANA"), dia});
        // GERAID keeps the last number used for a key, as text because the ID column is a VARCHAR.
        // Both counters are "2", matching the highest IDCONTA and IDMOVTO inserted above; adding
        // rows to those tables means raising them. The other tables have no counter row here.
        const QString contador =
            QStringLiteral("INSERT INTO GERAID (IDGERAID, TABELA, CAMPO, ID) VALUES (?, ?, ?, ?)");
        tr.Executa(contador, {1, QStringLiteral("CONTA"), QStringLiteral("IDCONTA"), QStringLiteral("2")});
        tr.Executa(contador, {2, QStringLiteral("MOVT1"), QStringLiteral("IDMOVTO"), QStringLiteral("2")});
    });
    banco.Desconecta();
}

namespace {

// The installer must run first, since it creates the KWL.FDB that is opened next. The signature is
// the one CopiaPreparada expects, so this function can be passed to it as the builder of a model.
void MontaSistemaComEmpresas(const QString& diretorio) {
    EsquemaDoSistema::TNovaInstalacao nova;
    nova.diretorio = diretorio;
    nova.usuario = QStringLiteral("ANA");
    EsquemaDoSistema::CriaInstalacao(nova);
    TBancoDeDados banco;
    banco.Conecta(QDir(diretorio).filePath(QStringLiteral("KWL.FDB")), TCredenciais{});
    banco.ExecutaOperacao([](TTransacao& tr) {
        // The first company has every listed column filled, with the same number in the newer
        // CPF_CNPJ and the older CPF_CGC, so reading either one gives the same result.
        tr.Executa(
            QStringLiteral(
                "INSERT INTO CADEMP (IDEMPRESA, CODIGO, NOME, CPF_CNPJ, CPF_CGC, TITULAR, TELEFONE, EMAIL, "
                "ENDERECO, BAIRRO, CIDADE, ESTADO, CEP, IDENT_INSC, REGNAJUNTA, DATAREGI, CONTADOR, CRC, "
                "USADEPARTA, INTEGRAJQX, EBANCARIA) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, "
                "?, ?, ?, ?)"),
            {1,
             QStringLiteral("001"),
             QStringLiteral("PADARIA DO BAIRRO E CIA"),
             QStringLiteral("12.345.678/0001-95"),
             QStringLiteral("12.345.678/0001-95"),
             QStringLiteral("JOÃO DA SILVA"),
             QStringLiteral("(11) 5555-1234"),
             QStringLiteral("padaria@exemplo.com.br"),
             QStringLiteral("RUA DAS FLORES 100"),
             QStringLiteral("CENTRO"),
             QStringLiteral("SÃO PAULO"),
             QStringLiteral("SP"),
             QStringLiteral("01001-000"),
             QStringLiteral("110.042.490.114"),
             QStringLiteral("35.2.1234567-8"),
             QDate(2001, 5, 10),
             QStringLiteral("MARIA CONTADORA"),
             QStringLiteral("SP-123456/O-1"),
             QStringLiteral("S"),
             QStringLiteral("N"),
             QStringLiteral("1")});
        // The second company sets only four columns and leaves the rest to NULL or the column
        // default. Its USADEPARTA is "N" where the first company has "S", so both settings are
        // present.
        tr.Executa(
            QStringLiteral("INSERT INTO CADEMP (IDEMPRESA, CODIGO, NOME, USADEPARTA) VALUES (?, ?, ?, ?)"),
            {2, QStringLiteral("002"), QStringLiteral("MERCEARIA SAO JOSE"), QStringLiteral("N")});
    });
    // Closed before returning because CopiaPreparada copies the folder's files straight from disk
    // afterwards.
    banco.Desconecta();
}

} // namespace

// The check for KWL.FDB decides who reports an existing installation. Going through the copy would
// end the whole program in CopiaDiretorio, which cannot overwrite a file, whereas a direct build
// lets the installer's own refusal reach the calling test.
void CriaSistemaComEmpresas(const QString& diretorio) {
    // Over an existing installation the installer itself refuses, as it must.
    if (QFile::exists(QDir(diretorio).filePath(QStringLiteral("KWL.FDB"))))
        MontaSistemaComEmpresas(diretorio);
    else
        CopiaPreparada(QStringLiteral("sistema com empresas"), diretorio, MontaSistemaComEmpresas);
}

// `modelo` is the only key: the first call for a name runs `prepara`, and later calls with that
// name copy the stored folder without looking at the function they were given. Two different
// builders therefore need two different names. Each caller gets its own copy, so changes made by
// one test do not reach the next.
void CopiaPreparada(const QString& modelo, const QString& destino,
                    const std::function<void(const QString& diretorio)>& prepara) {
    // The prepared folders live until the test program ends.
    static std::map<QString, std::unique_ptr<QTemporaryDir>> preparados;
    // The index operator adds an empty slot for a new name. References into a std::map survive
    // later insertions, so `preparado` stays valid even if `prepara` itself asks for another
    // model.
    std::unique_ptr<QTemporaryDir>& preparado = preparados[modelo];
    if (!preparado) {
        auto novo = std::make_unique<QTemporaryDir>();
        // QTemporaryDir does not throw when it cannot create its folder, so the result has to be
        // asked for.
        if (!novo->isValid())
            throw TErro(QStringLiteral("Erro: não foi possível criar a pasta do modelo %1").arg(modelo));
        prepara(novo->path());
        // The folder is stored only once `prepara` has finished. If it throws, the slot stays
        // empty, `novo` deletes the half-built folder, and the next call for this model starts
        // over.
        preparado = std::move(novo);
    }
    CopiaDiretorio(preparado->path(), destino);
}

// Uses the same model name and builder as CriaSistemaComEmpresas, so both share one prepared
// folder and the installation is built only once.
TAmbiente::TAmbiente() : TAmbiente(QStringLiteral("sistema com empresas"), MontaSistemaComEmpresas) {}

// The order matters: the files must be in place before the system is pointed at the folder, the
// folder must be known before ConectaSistema, and the data module comes last because it is built
// on the connected system.
TAmbiente::TAmbiente(const QString& modelo, const std::function<void(const QString& diretorio)>& prepara) {
    CopiaPreparada(modelo, dir.path(), prepara);
    // The temporary folder is handed over as if it were the program's only command line argument.
    sistema.LeLinhaDeComando({dir.path()}, QDir::currentPath());
    sistema.ConectaSistema();
    dm = std::make_unique<TDMDaEmpresa>(sistema);
}

// Only composes the path and does not check that the file exists. For example, "A.FDB" becomes
// "<folder>/Dados/A.FDB", with the separators of the platform.
QString TAmbiente::Caminho(const QString& arquivo) const {
    return QDir::toNativeSeparators(QDir(dir.path()).filePath(QStringLiteral("Dados/") + arquivo));
}

TClssCadEmpresa TAmbiente::Empresa(const QString& codigo) {
    return EmpresaDoSistema(sistema.Banco, codigo);
}

// Fills the object with only the three fields queried here. `codigo` must exist in CADEMP, because
// row 0 is read without looking at how many rows came back.
TClssCadEmpresa EmpresaDoSistema(TBancoDeDados& sistema, const QString& codigo) {
    const TResultado r = sistema.Consulta(
        QStringLiteral("SELECT IDEMPRESA, CODIGO, NOME FROM CADEMP WHERE CODIGO = ?"), {codigo});
    TClssCadEmpresa e;
    e.LeEmpresa({{QStringLiteral("IDEMPRESA"), r.Valor(0, QStringLiteral("IDEMPRESA"))},
                 {QStringLiteral("CODIGO"), r.Valor(0, QStringLiteral("CODIGO"))},
                 {QStringLiteral("NOME"), r.Valor(0, QStringLiteral("NOME"))}});
    return e;
}

// Opens a connection of its own, separate from those held by `sistema` and `dm`, and runs the
// commands one by one in list order. A later command can thus use a table created by an earlier
// one.
void TAmbiente::Executa(const QString& arquivo, const QStringList& comandos) {
    TBancoDeDados b;
    b.Conecta(Caminho(arquivo), TCredenciais{});
    for (const QString& c : comandos)
        b.ExecutaComAutoCommit(c);
}

// Returns one message per account and month whose stored total differs from the sum of its
// movements; an empty list means they agree. The month key is year * 100 + month, so 2010-03-15
// gives 201003, and movements without a date fall under 0. Movements of 320 and -1200 in that
// month must be matched by a stored -880.
QStringList SomasMensaisErradas(TBancoDeDados& banco) {
    QStringList r;
    // The FULL JOIN also finds months present on one side only; the missing side counts as 0, so a
    // month summing to zero needs no SOMAMENSAL row. Casting each VALOR to NUMERIC(18,4) before
    // the SUM keeps the addition exact, where summing doubles could leave tiny remainders that the
    // <> would report.
    const TResultado meses = banco.Consulta(QStringLiteral(
        "SELECT COALESCE(E.CONTA, S.CONTA), COALESCE(E.ANOMES, S.ANOMES), E.V, S.VALOR FROM (SELECT CONTA, ANOMES, "
        "SUM(V) AS V FROM (SELECT CONTA, COALESCE(EXTRACT(YEAR FROM DATA) * 100 + EXTRACT(MONTH FROM DATA), 0) AS "
        "ANOMES, CAST(VALOR AS NUMERIC(18,4)) AS V FROM MOVT1 WHERE CONTA IS NOT NULL AND VALOR IS NOT NULL) "
        "GROUP BY CONTA, ANOMES) E FULL JOIN SOMAMENSAL S ON (S.CONTA = E.CONTA AND S.ANOMES = E.ANOMES) "
        "WHERE COALESCE(E.V, 0) <> COALESCE(S.VALOR, 0)"));
    for (const QVariantList& l : meses.linhas)
        r << QStringLiteral("mês %1 de %2: lançamentos %3, soma mensal %4")
                 .arg(l.at(1).toString(), l.at(0).toString(), l.at(2).toString(), l.at(3).toString());
    return r;
}

QStringList Tabelas(TBancoDeDados& banco) {
    QStringList t = banco.Tabelas();
    // Sorted so that Estrutura gives the same order whatever order the database lists its tables
    // in.
    t.sort();
    return t;
}

// Gives more detail than the function of the same name in BancosDeTeste: subtype, scale, character
// set, NOT NULL and domain as well. IDCONTA INTEGER NOT NULL reads "IDCONTA tipo=8/0 tam=- esc=0
// cs=- nn=1". NOT NULL is taken from the column first and then from its domain, so a column counts
// as required whichever of the two declares it.
QStringList Colunas(TBancoDeDados& banco, const QString& tabela) {
    const TResultado r = banco.Consulta(
        QStringLiteral(
            "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$FIELD_SUB_TYPE, 0), "
            "F.RDB$CHARACTER_LENGTH, COALESCE(F.RDB$FIELD_SCALE, 0), F.RDB$CHARACTER_SET_ID, "
            "COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), TRIM(RF.RDB$FIELD_SOURCE) "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION"),
        {tabela});
    QStringList colunas;
    for (const QVariantList& l : r.linhas) {
        // A column declared with a plain type gets an automatic domain named RDB$ plus a number.
        // That number depends on the order of creation, so it is left out; otherwise equal tables
        // would look different. Only domains named by the user are shown.
        const QString dominio = l.at(7).toString();
        // All eight texts go into a single arg() call, so a percent sign inside one value cannot
        // be taken for a later placeholder.
        colunas << QStringLiteral("%1 tipo=%2/%3 tam=%4 esc=%5 cs=%6 nn=%7%8")
                       .arg(l.at(0).toString(), l.at(1).toString(), l.at(2).toString(),
                            l.at(3).isNull() ? QStringLiteral("-") : l.at(3).toString(), l.at(4).toString(),
                            l.at(5).isNull() ? QStringLiteral("-") : l.at(5).toString(), l.at(6).toString(),
                            dominio.startsWith(QLatin1String("RDB$")) ? QString()
                                                                      : QStringLiteral(" dom=") + dominio);
    }
    return colunas;
}

// Returns the key columns in key order, preceded by the constraint name if somebody chose one:
// "IDCONTA" for an unnamed key, "PK_X:A,B" for a named key over two columns. A table without a
// primary key gives an empty string.
QString ChavePrimaria(TBancoDeDados& banco, const QString& tabela) {
    const TResultado r = banco.Consulta(
        QStringLiteral(
            "SELECT TRIM(C.RDB$CONSTRAINT_NAME), TRIM(S.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS C "
            "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME "
            "WHERE C.RDB$RELATION_NAME = ? AND C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
            "ORDER BY S.RDB$FIELD_POSITION"),
        {tabela});
    QStringList colunas;
    QString nome;
    for (const QVariantList& l : r.linhas) {
        // The join returns one row per key column, each with the same constraint name, so
        // overwriting it on every pass is harmless.
        nome = l.at(0).toString();
        colunas << l.at(1).toString();
    }
    const QString cols = colunas.join(QLatin1Char(','));
    // INTEG_ plus a number is the name Firebird gives an unnamed constraint. Like the automatic
    // domains, it varies between databases with the same structure and would spoil a comparison.
    return nome.startsWith(QLatin1String("INTEG_")) || nome.isEmpty() ? cols : nome + QLatin1Char(':') + cols;
}

QStringList Dominios(TBancoDeDados& banco) {
    // The name filter is needed besides the system flag, since the automatic domains behind plain
    // column types belong to user tables and are not flagged as system objects.
    const TResultado r = banco.Consulta(QStringLiteral(
        "SELECT TRIM(RDB$FIELD_NAME), RDB$FIELD_TYPE, COALESCE(RDB$FIELD_SCALE, 0), RDB$FIELD_PRECISION, "
        "COALESCE(RDB$NULL_FLAG, 0), RDB$DEFAULT_SOURCE FROM RDB$FIELDS "
        "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$FIELD_NAME NOT STARTING WITH 'RDB$' "
        "ORDER BY RDB$FIELD_NAME"));
    QStringList d;
    // The default is kept as the source text typed in the DDL, so simplified() evens out line
    // breaks and repeated blanks. Differences in spelling or letter case still show.
    for (const QVariantList& l : r.linhas)
        d << QStringLiteral("%1 tipo=%2 esc=%3 prec=%4 nn=%5 %6")
                 .arg(l.at(0).toString(), l.at(1).toString(), l.at(2).toString(),
                      l.at(3).isNull() ? QStringLiteral("-") : l.at(3).toString(), l.at(4).toString(),
                      l.at(5).toString().simplified());
    return d;
}

QStringList Funcoes(TBancoDeDados& banco) {
    const TResultado r =
        banco.Consulta(QStringLiteral("SELECT TRIM(RDB$FUNCTION_NAME), RDB$MODULE_NAME FROM RDB$FUNCTIONS "
                                      "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY RDB$FUNCTION_NAME"));
    QStringList f;
    // A function with a module name lives in an external library; one without is labelled PSQL.
    // Rewriting an external function in PSQL under the same name therefore shows up as a changed
    // line.
    for (const QVariantList& l : r.linhas)
        f << l.at(0).toString() + (l.at(1).isNull() ? QStringLiteral(":PSQL") : QStringLiteral(":EXTERNA"));
    return f;
}

// Builds the list in a fixed order: each table followed by its columns, then indexes, domains and
// functions. Equal structures thus give equal lists, and a difference points to the object
// concerned. `ignorarTabelas` removes the table and column lines of the named tables; the index
// part does not use it.
QStringList Estrutura(TBancoDeDados& banco, const QStringList& ignorarTabelas) {
    QStringList e;
    for (const QString& t : Tabelas(banco)) {
        if (ignorarTabelas.contains(t))
            continue;
        e << QStringLiteral("TABELA ") + t + QStringLiteral(" chave=") + ChavePrimaria(banco, t);
        for (const QString& c : Colunas(banco, t))
            e << t + QLatin1Char('.') + c;
    }
    // Indexes that Firebird names itself, such as those behind unnamed primary keys, start with
    // RDB$ and are skipped; their columns already appear through ChavePrimaria. The index of a
    // named key carries the constraint's name and is listed here as well.
    const TResultado indices = banco.Consulta(QStringLiteral(
        "SELECT TRIM(I.RDB$INDEX_NAME), TRIM(I.RDB$RELATION_NAME), TRIM(S.RDB$FIELD_NAME) FROM RDB$INDICES I "
        "JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
        "WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 AND I.RDB$INDEX_NAME NOT STARTING WITH 'RDB$' "
        "ORDER BY I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION"));
    // The query returns one row per index column, which this map gathers under the index and table
    // name. The rows arrive by position, so an index on A and then B reads "(A,B)" and stays
    // distinct from "(B,A)".
    QMap<QString, QStringList> porIndice;
    for (const QVariantList& l : indices.linhas)
        porIndice[QStringLiteral("INDICE ") + l.at(0).toString() + QLatin1Char(' ') + l.at(1).toString()]
            << l.at(2).toString();
    for (auto it = porIndice.cbegin(); it != porIndice.cend(); ++it)
        e << it.key() + QLatin1Char('(') + it.value().join(QLatin1Char(',')) + QLatin1Char(')');
    for (const QString& d : Dominios(banco))
        e << QStringLiteral("DOMINIO ") + d;
    for (const QString& f : Funcoes(banco))
        e << QStringLiteral("FUNCAO ") + f;
    return e;
}

// Copies subfolders by calling itself. Existing folders are accepted, but QFile::copy does not
// replace an existing file, so the destination must not already hold files of the same name. The
// filters do not ask for hidden entries, which are therefore not copied.
void CopiaDiretorio(const QString& de, const QString& para) {
    QDir().mkpath(para);
    for (const QFileInfo& f : QDir(de).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString destino = QDir(para).filePath(f.fileName());
        if (f.isDir())
            CopiaDiretorio(f.filePath(), destino);
        else if (!QFile::copy(f.filePath(), destino))
            qFatal("cópia de %s para %s falhou", qPrintable(f.filePath()), qPrintable(destino));
    }
}

} // namespace EmpresaDeTeste

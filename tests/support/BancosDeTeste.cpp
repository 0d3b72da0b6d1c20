/*
 * Builds Firebird databases for tests and reads back enough metadata to check them. An old-layout
 * system database is created table by table, seeded with one row each in three of its tables and
 * then closed, so that other code can open the file. A second group of functions takes the private
 * server's address, login and data folder from environment variables. The last one bypasses
 * TBancoDeDados and talks to the Firebird client API directly, because it has to send an attach
 * option that changes the database header.
 */
#include "BancosDeTeste.h"

#include <firebird/Interface.h>

#include <QDir>

namespace BancosDeTeste {

void CriaSistemaAntigo(const QString& caminho, const TCredenciais& credenciais) {
    TBancoDeDados banco;
    banco.CriaBanco(caminho, credenciais);
    const QStringList ddl = {
        QStringLiteral(
            "CREATE TABLE CADUSUARIO (IDUSR INTEGER NOT NULL, NMEUSR VARCHAR(10), NHAUSR VARCHAR(32), "
            "NVLUSR INTEGER, ARQVCONFIG VARCHAR(40), DIGITACAO DATE, DIGITADOR VARCHAR(10))"),
        QStringLiteral(
            "CREATE TABLE CADEMP (IDEMPRESA INTEGER NOT NULL, CODIGO VARCHAR(3), NOME VARCHAR(40), "
            "TITULAR VARCHAR(35), TELEFONE VARCHAR(20), EMAIL VARCHAR(64), ENDERECO VARCHAR(35), "
            "BAIRRO VARCHAR(15), CIDADE VARCHAR(15), ESTADO VARCHAR(2), CEP VARCHAR(9), "
            "CPF_CGC VARCHAR(18), IDENT_INSC VARCHAR(16), REGNAJUNTA VARCHAR(38), DATAREGI DATE, "
            "CONTADOR VARCHAR(35), CRC VARCHAR(18), USADEPARTA VARCHAR(1), INTEGRAJQX VARCHAR(1), "
            "DIGITACAO DATE, DIGITADOR VARCHAR(10), EBANCARIA VARCHAR(1), USACAMPAUX VARCHAR(1), "
            "TAMCAMAUX INTEGER, CAMPAUXN1 VARCHAR(20), CAUXORDN1 VARCHAR(2), CAMPAUXN2 VARCHAR(20), "
            "CAUXORDN2 VARCHAR(2), CAMPAUXN3 VARCHAR(20), CAUXORDN3 VARCHAR(2))"),
        QStringLiteral(
            "CREATE TABLE HISTORICOS (IDHISTORIC INTEGER NOT NULL, CODIGO INTEGER, HISTORICO VARCHAR(60), "
            "COMPLEMENT VARCHAR(1), DEB_CRED VARCHAR(1), SALDO DOUBLE PRECISION, DIGITADOR VARCHAR(10), "
            "DIGITACAO DATE)"),
        QStringLiteral("CREATE TABLE ARQCONFIG (IDCONFIG INTEGER NOT NULL, NOMECONFIG VARCHAR(20), SECCAO "
                       "VARCHAR(20), ATRIBUTO VARCHAR(25), CONTEUDO VARCHAR(50))"),
        QStringLiteral(
            "CREATE TABLE GERAID (IDGERAID INTEGER NOT NULL, TABELA VARCHAR(25), CAMPO VARCHAR(10), ID "
            "VARCHAR(14))"),
    };
    // Each CREATE TABLE goes through its own call before the inserts start, since Firebird lets a
    // new table be used for data only after the statement that created it is committed.
    for (const QString& c : ddl)
        banco.ExecutaComAutoCommit(c);
    banco.ExecutaComAutoCommit(
        QStringLiteral("INSERT INTO CADUSUARIO (IDUSR, NMEUSR, NHAUSR, NVLUSR, ARQVCONFIG) VALUES "
                       "(1, 'ANA', '', 0, 'KWLINI')"));
    banco.ExecutaComAutoCommit(
        QStringLiteral("INSERT INTO CADEMP (IDEMPRESA, CODIGO, NOME) VALUES (1, '001', 'PADARIA DO "
                       "BAIRRO E CIA')"));
    banco.ExecutaComAutoCommit(
        QStringLiteral("INSERT INTO HISTORICOS (IDHISTORIC, CODIGO, HISTORICO, DEB_CRED) VALUES (1, 10, "
                       "'PAGAMENTO DE FORNECEDOR', 'D')"));
    banco.Desconecta();
}

QStringList Colunas(TBancoDeDados& banco, const QString& tabela) {
    // RDB$RELATION_FIELDS gives the columns and their order, while type and length sit in
    // RDB$FIELDS, reached through RDB$FIELD_SOURCE. The TRIM is needed because system names may
    // come back padded with blanks. `tabela` must be written as the catalogue stores it, in upper
    // case for tables created without quotes.
    const TResultado r = banco.Consulta(
        QStringLiteral(
            "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH "
            "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
            "WHERE RF.RDB$RELATION_NAME = ? ORDER BY RF.RDB$FIELD_POSITION"),
        {tabela});
    QStringList colunas;
    for (const QVariantList& l : r.linhas) {
        QString c = l.at(0).toString() + QLatin1Char(':') + l.at(1).toString();
        // Only character columns have a character length. From the tables above, CODIGO VARCHAR(3)
        // becomes "CODIGO:37(3)", while IDUSR INTEGER stays "IDUSR:8".
        if (!l.at(2).isNull())
            c += QLatin1Char('(') + l.at(2).toString() + QLatin1Char(')');
        colunas << c;
    }
    return colunas;
}

QString Servidor() {
    return qEnvironmentVariable("TESORA_FB_SERVIDOR");
}

TCredenciais CredenciaisDoServidor() {
    TCredenciais c;
    c.usuario = qEnvironmentVariable("TESORA_FB_USUARIO", QStringLiteral("SYSDBA"));
    c.senha = qEnvironmentVariable("TESORA_FB_SENHA");
    return c;
}

QString DiretorioDoServidor() {
    return qEnvironmentVariable("TESORA_FB_DADOS");
}

// The page buffer count travels in the attach parameters, and Firebird stores it in the header
// page while attaching. No SQL is needed: attaching and detaching again is the whole job, and the
// value stays in the file for later connections.
void GravaCacheNoCabecalho(const QString& conexao, const TCredenciais& credenciais, int paginas) {
    using namespace Firebird;
    IMaster* mestre = fb_get_master_interface();
    // With this wrapper a failing API call throws an exception, so the calls below need no status
    // check of their own.
    ThrowStatusWrapper st(mestre->getStatus());
    IXpbBuilder* dpb = mestre->getUtilInterface()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    dpb->insertString(&st, isc_dpb_user_name, credenciais.usuario.toUtf8().constData());
    if (!credenciais.senha.isEmpty())
        dpb->insertString(&st, isc_dpb_password, credenciais.senha.toUtf8().constData());
    dpb->insertInt(&st, isc_dpb_set_page_buffers, paginas);
    IProvider* provedor = mestre->getDispatcher();
    IAttachment* anexo = provedor->attachDatabase(&st, conexao.toUtf8().constData(),
                                                  dpb->getBufferLength(&st), dpb->getBuffer(&st));
    // A successful detach also releases the attachment, which is why `anexo` gets no release() of
    // its own, unlike the provider and the parameter block.
    anexo->detach(&st);
    provedor->release();
    dpb->dispose();
    st.dispose();
}

} // namespace BancosDeTeste

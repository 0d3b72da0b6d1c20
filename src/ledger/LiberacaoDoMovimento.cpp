#include "ledger/LiberacaoDoMovimento.h"

#include "common/Rotinas.h"
#include "company/DMDaEmpresa.h"
#include "db/BancoDeDados.h"
#include "db/Contadores.h"
#include "ledger/DMMovimento.h"
#include "sessao/SessaoAtual.h"
#include "system/CalculaSenha.h"

#include <QDateTime>

namespace {

// The account's entries of the period go set-based, in three statements over the
// account-and-date index: the month sums lose the deleted amounts month by month (as the
// trigger would, each amount as NUMERIC(18,4)), the type lines go through the entry
// index, and the entries go in one DELETE with the trigger of the month sums skipped
// (SOMAMENSAL_EM_LOTE) so that it does not rewrite the same month row for each entry.
// The count and the total (as money, 4 decimal places) come back.
const QString kEliminaDoPeriodo = QStringLiteral(
    "EXECUTE BLOCK (CONTA TYPE OF COLUMN MOVT1.CONTA = ?, INICIO DATE = ?, FIM DATE = ?, "
    "DEPTO TYPE OF COLUMN MOVT1.DEPARTAMEN = ?, TODOS SMALLINT = ?) "
    "RETURNS (QTDE INTEGER, SOMA NUMERIC(18,4)) AS "
    "DECLARE ANOMES INTEGER; DECLARE N INTEGER; DECLARE S NUMERIC(18,4); DECLARE ID INTEGER; "
    "DECLARE NADA INTEGER; "
    "BEGIN "
    "  QTDE = 0; SOMA = 0; "
    "  FOR SELECT EXTRACT(YEAR FROM DATA) * 100 + EXTRACT(MONTH FROM DATA), COUNT(*), "
    "             SUM(CAST(VALOR AS NUMERIC(18,4))) FROM MOVT1 "
    "      WHERE CONTA = :CONTA AND DATA BETWEEN :INICIO AND :FIM "
    "        AND (:TODOS = 1 OR COALESCE(DEPARTAMEN, '') = :DEPTO) "
    "      GROUP BY 1 INTO :ANOMES, :N, :S DO "
    "  BEGIN "
    "    QTDE = QTDE + N; "
    "    IF (S IS NOT NULL) THEN "
    "    BEGIN "
    "      SOMA = SOMA + S; "
    "      UPDATE SOMAMENSAL SET VALOR = VALOR - :S WHERE CONTA = :CONTA AND ANOMES = :ANOMES; "
    "      IF (ROW_COUNT = 0) THEN "
    "        INSERT INTO SOMAMENSAL (CONTA, ANOMES, VALOR) VALUES (:CONTA, :ANOMES, -:S); "
    "    END "
    "  END "
    "  FOR SELECT IDMOVTO FROM MOVT1 "
    "      WHERE CONTA = :CONTA AND DATA BETWEEN :INICIO AND :FIM "
    "        AND (:TODOS = 1 OR COALESCE(DEPARTAMEN, '') = :DEPTO) INTO :ID DO "
    "    DELETE FROM MOVT2 WHERE IDMOVTO = :ID; "
    "  NADA = RDB$SET_CONTEXT('USER_TRANSACTION', 'SOMAMENSAL_EM_LOTE', '1'); "
    "  BEGIN "
    "    DELETE FROM MOVT1 WHERE CONTA = :CONTA AND DATA BETWEEN :INICIO AND :FIM "
    "      AND (:TODOS = 1 OR COALESCE(DEPARTAMEN, '') = :DEPTO); "
    "    WHEN ANY DO "
    "    BEGIN "
    "      NADA = RDB$SET_CONTEXT('USER_TRANSACTION', 'SOMAMENSAL_EM_LOTE', NULL); "
    "      EXCEPTION; "
    "    END "
    "  END "
    "  NADA = RDB$SET_CONTEXT('USER_TRANSACTION', 'SOMAMENSAL_EM_LOTE', NULL); "
    "  SUSPEND; "
    "END");

} // namespace

TLiberacaoDoMovimento::TLiberacaoDoMovimento(TDMMovimento& movimento) : mMovimento(movimento) {}

bool TLiberacaoDoMovimento::SenhaConfere(const QString& digitada) {
    const TSessaoAtual& sessao = SessaoAtual();
    if (sessao.SenhaDoUsuario.trimmed().isEmpty())
        return false;
    const QString calculada = CalculaSenha(sessao.NomeDoUsuario, CompletaComBrancos(digitada, 10).toUpper());
    return CompletaComBrancos(calculada, 32) == CompletaComBrancos(sessao.SenhaDoUsuario, 32);
}

QStringList TLiberacaoDoMovimento::Contas(const TPeriodoDaLiberacao& periodo) {
    QStringList contas;
    if (!periodo.inicio.isValid() || !periodo.fim.isValid() || periodo.fim < periodo.inicio)
        return contas;
    QString sql = QStringLiteral("SELECT CONTA FROM MOVT1 WHERE CONTA IS NOT NULL AND DATA BETWEEN ? AND ?");
    QVariantList parametros{periodo.inicio, periodo.fim};
    if (!periodo.departamento.isEmpty()) {
        sql += QStringLiteral(" AND COALESCE(DEPARTAMEN, '') = ?");
        parametros << CompletaComBrancos(periodo.departamento, 5);
    }
    sql += QStringLiteral(" GROUP BY CONTA ORDER BY CONTA");
    const TResultado r = mMovimento.Banco().Consulta(sql, parametros);
    for (const QVariantList& linha : r.linhas)
        contas << linha.at(0).toString();
    return contas;
}

TContaLiberada TLiberacaoDoMovimento::LiberaConta(TTransacao& tr, const QString& conta,
                                                  const TPeriodoDaLiberacao& periodo, qint64 idDoTransporte) {
    TContaLiberada feito;
    feito.conta = conta;
    if (!periodo.inicio.isValid() || !periodo.fim.isValid() || periodo.fim < periodo.inicio)
        return feito;
    const bool todos = periodo.departamento.isEmpty();
    const QString departamento = todos ? QString() : CompletaComBrancos(periodo.departamento, 5);
    // Read before anything of the account is deleted.
    QVariant departamentoDoTransporte = departamento.trimmed();
    if (todos)
        departamentoDoTransporte =
            tr.Consulta(QStringLiteral("SELECT FIRST 1 DEPARTAMEN FROM MOVT1 WHERE CONTA = ? AND DATA = "
                                       "(SELECT MIN(DATA) FROM MOVT1 WHERE CONTA = ?) "
                                       "ORDER BY VALOR, IDMOVTO"),
                        {conta, conta})
                .Escalar();
    const TResultado r =
        tr.Consulta(kEliminaDoPeriodo, {conta, periodo.inicio, periodo.fim, departamento, todos ? 1 : 0});
    feito.eliminados = r.Valor(0, QStringLiteral("QTDE")).toInt();
    feito.soma = TDinheiro::DeVariant(r.Valor(0, QStringLiteral("SOMA")));
    if (feito.soma.Zero())
        return feito;
    const qint64 id = idDoTransporte;
    tr.Executa(QStringLiteral("INSERT INTO MOVT1 (IDMOVTO, CONTA, DATA, LIBERACAO, DEPARTAMEN, HISTORICO, "
                              "VALOR, DIGITACAO, DIGITADOR) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {id, conta, periodo.fim, periodo.fim, departamentoDoTransporte, HistoricoDoTransporte,
                feito.soma.ParaDouble(), QDateTime(QDate::currentDate(), QTime(0, 0)),
                SessaoAtual().Digitador()});
    feito.idTransporte = id;
    return feito;
}

QList<TContaLiberada>
TLiberacaoDoMovimento::Libera(const TPeriodoDaLiberacao& periodo,
                              const std::function<bool(int, int, const QString&)>& antesDaConta,
                              bool* interrompida) {
    if (interrompida)
        *interrompida = false;
    mMovimento.VerificaPermissao();
    const QStringList contas = Contas(periodo);
    QList<TContaLiberada> feitas;
    if (contas.isEmpty())
        return feitas;
    // One transaction for the run, one savepoint per account: the accounts share their
    // data pages, and a commit per account would write the same pages again for every
    // account. An account that fails is undone to its savepoint and the accounts before
    // it are committed; a process that dies leaves the run uncommitted, every account
    // as it was.
    //
    // The identifiers of the carry-forward entries are reserved before, in one counter
    // step: a counter transaction committed while the release's pages are dirty can
    // make the engine write all of them ahead of the release's own commit (on the
    // generated company every page of the period was written twice). An account
    // without a carry-forward entry leaves its identifier unused.
    const qint64 primeiroId =
        ReservaIdentificadores(mMovimento.Banco(), QStringLiteral("MOVT1"), QStringLiteral("IDMOVTO"),
                               TModoDoContador::Empresa, int(contas.size()));
    // The entries, their type lines and month sums are reserved for the run: an entry
    // of the period stored by another workstation between an account's sum and its
    // deletion would be deleted without reaching the carry-forward entry. Entries stored
    // meanwhile wait for the run to end.
    TTransacao tr(mMovimento.Banco(), QStringList{QStringLiteral("MOVT1"), QStringLiteral("MOVT2"),
                                                  QStringLiteral("SOMAMENSAL")});
    for (int i = 0; i < contas.size(); ++i) {
        if (antesDaConta && !antesDaConta(i, int(contas.size()), contas.at(i))) {
            if (interrompida)
                *interrompida = true;
            break;
        }
        tr.Executa(QStringLiteral("SAVEPOINT LIBERACAO_CONTA"));
        try {
            feitas << LiberaConta(tr, contas.at(i), periodo, primeiroId + i);
            tr.Executa(QStringLiteral("RELEASE SAVEPOINT LIBERACAO_CONTA ONLY"));
        } catch (const TErro&) {
            tr.Executa(QStringLiteral("ROLLBACK TO SAVEPOINT LIBERACAO_CONTA"));
            tr.Commit();
            throw;
        }
    }
    tr.Commit();
    return feitas;
}

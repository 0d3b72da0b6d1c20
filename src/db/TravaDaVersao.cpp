#include "db/TravaDaVersao.h"

#include "common/Erro.h"

#include <QDeadlineTimer>
#include <QThread>

std::function<void()> TTravaDaVersao::AoEsperar;

int TTravaDaVersao::EsperaEmSegundos() {
    bool ok = false;
    const int segundos = qEnvironmentVariableIntValue("TESORA_ESPERA_ATUALIZA", &ok);
    return ok && segundos >= 0 ? segundos : 600;
}

QString ChaveDaVersao(const TResultado& linha) {
    if (linha.Vazio())
        return {};
    const QVariant versao = linha.linhas.first().at(0);
    if (versao.isNull() || versao.toString().trimmed().isEmpty())
        return {};
    const QVariant data = linha.linhas.first().at(1);
    return versao.toString().trimmed() +
           (data.isNull() ? QString() : data.toDateTime().date().toString(QStringLiteral("yyyyMMdd")));
}

TTravaDaVersao::TTravaDaVersao(TBancoDeDados& banco) : mBanco(banco) {
    QDeadlineTimer prazo(qint64(EsperaEmSegundos()) * 1000);
    bool avisou = false;
    for (bool primeira = true;; primeira = false) {
        try {
            // The first attempt finds out at once whether to wait (and say so); the
            // next ones wait on the row for the transactions' lock timeout. A holder
            // that commits meanwhile makes the attempt fail with an update conflict,
            // and the next one reads what it left.
            auto tr = std::make_unique<TTransacao>(
                mBanco, primeira ? TModoTransacao::EscritaSemEspera : TModoTransacao::Escrita);
            tr->Consulta(QStringLiteral("SELECT VERSAOBD FROM VERSAODOBANCODADOS WITH LOCK"));
            mTransacao = std::move(tr);
            return;
        } catch (const TErro& e) {
            if (!TBancoDeDados::EhConflito(e.Codigo()))
                throw;
            if (!primeira && prazo.hasExpired())
                throw TErro(QStringLiteral("Erro: outra atualização da estrutura deste banco de dados "
                                           "continua em andamento em outro programa ou estação; nada foi "
                                           "alterado. Tente de novo quando ela terminar."),
                            e.Codigo());
            if (!avisou && AoEsperar) {
                avisou = true;
                AoEsperar();
            }
            QThread::msleep(50);
        }
    }
}

TTravaDaVersao::~TTravaDaVersao() {
    try {
        Libera();
    } catch (const TErro&) {
        // The versions of the steps done are lost with the transaction; their
        // statements check what is already there, so the next upgrade runs them again
        // without harm.
    }
}

QString TTravaDaVersao::Chave() {
    return ChaveDaVersao(mTransacao->Consulta(QStringLiteral("SELECT VERSAOBD, DATA FROM VERSAODOBANCODADOS")));
}

bool TTravaDaVersao::GravaVersao(const QString& versao, const QDateTime& data) {
    const QString atual = Chave();
    if (atual.isEmpty())
        return false;
    if (atual >= versao + data.date().toString(QStringLiteral("yyyyMMdd")))
        return false;
    mTransacao->Executa(QStringLiteral("UPDATE VERSAODOBANCODADOS SET VERSAOBD = ?, DATA = ?"), {versao, data});
    return true;
}

void TTravaDaVersao::Libera() {
    if (mTransacao && mTransacao->Ativa())
        mTransacao->Commit();
    mTransacao.reset();
}

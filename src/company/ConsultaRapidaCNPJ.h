#pragma once
// "Consulta Rápida": the company-registry lookup that needs no browser. An open JSON
// service (address from the setting "ConsultaRapidaCNPJ/Endereco", by default the
// BrasilAPI CNPJ endpoint) is asked for one CNPJ; its answer fills the same carrier the
// browser window fills (TClssAux), so the participants register takes it the same way.
//
// Answers are kept in the company database (CONSULTACNPJ) for the number of days of the
// setting "ConsultaRapidaCNPJ/DiasNoCache": a second query of the same CNPJ within that
// time is answered from there, without network. Every failure (no answer in time, HTTP
// error, a body that is not the expected JSON) comes back as a message in Portuguese and
// leaves the carrier untouched.
//
// The service is reached over HTTPS; plain HTTP is accepted only for a server on this
// machine (localhost), which is what the tests use.

#include "company/ClssAux.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>

class TBancoDeDados;

class TConsultaRapidaCNPJ {
public:
    static inline const QString Titulo = QStringLiteral("Consulta Rápida");
    static inline const QString EnderecoPadrao = QStringLiteral("https://brasilapi.com.br/api/cnpj/v1/{cnpj}");
    static constexpr int DiasNoCachePadrao = 30;
    static constexpr int TempoLimitePadrao = 20; // seconds

    static inline const QString MensagemSemCNPJ =
        QStringLiteral("Erro: o participante não tem CNPJ para consultar.");
    static inline const QString MensagemSoCNPJ =
        QStringLiteral("Erro: a Consulta Rápida vale só para CNPJ (empresas), não para CPF.");
    static inline const QString MensagemCNPJInvalido = QStringLiteral("Erro: CNPJ Inválido!");
    static inline const QString MensagemSoHttps = QStringLiteral(
        "Erro: o endereço da Consulta Rápida precisa começar com https:// (só um servidor nesta "
        "máquina pode usar http://): ");
    static inline const QString MensagemSemResposta = QStringLiteral(
        "Erro: o serviço da Consulta Rápida não respondeu em %1 segundo(s). Verifique a conexão e "
        "tente de novo mais tarde.");
    static inline const QString MensagemNaoEncontrado =
        QStringLiteral("Erro: o CNPJ %1 não foi encontrado no serviço da Consulta Rápida.");
    static inline const QString MensagemExcessoDeConsultas = QStringLiteral(
        "Erro: o serviço da Consulta Rápida recusou a consulta por excesso de pedidos (limite "
        "atingido). Aguarde alguns minutos e tente de novo.");
    static inline const QString MensagemErroDoServico =
        QStringLiteral("Erro: o serviço da Consulta Rápida respondeu com o erro HTTP %1.");
    static inline const QString MensagemSemConexao =
        QStringLiteral("Erro: não foi possível falar com o serviço da Consulta Rápida: %1");
    static inline const QString MensagemNaoJson = QStringLiteral(
        "Erro: a resposta do serviço da Consulta Rápida não é um JSON válido; nada foi alterado.");
    static inline const QString MensagemSemCampos = QStringLiteral(
        "Erro: a resposta do serviço da Consulta Rápida não traz os dados esperados (cnpj e "
        "razao_social); nada foi alterado.");
    static inline const QString MensagemOutroCNPJ = QStringLiteral(
        "Erro: a resposta do serviço da Consulta Rápida é de outro CNPJ (%1); nada foi alterado.");
    static inline const QString AvisoSemCache =
        QStringLiteral("Atenção: a resposta não foi guardada para as próximas consultas: %1");

    struct TResultadoDaConsulta {
        bool ok = false;
        bool doCache = false;   // answered from the company database, without network
        QDateTime consultadoEm; // when the service gave the answer
        QString erro;           // the failure, when !ok
        QString aviso;          // a lookup that worked but could not be kept
    };

    // `banco`: the company database that keeps the answers (nullptr: none kept).
    // `endereco`, `diasNoCache`, `tempoLimiteMs`: empty or negative take the settings.
    explicit TConsultaRapidaCNPJ(TBancoDeDados* banco, const QString& endereco = {}, int diasNoCache = -1,
                                 int tempoLimiteMs = -1);

    // Looks `cnpj` up (punctuation ignored, letters of the alphanumeric CNPJ in any
    // case) and fills `aux` on success; `aux` is left as it was on failure.
    TResultadoDaConsulta Consulta(const QString& cnpj, TClssAux& aux);

    // The moment taken as now (tests move it to see the cache expire).
    std::function<QDateTime()> Agora = [] { return QDateTime::currentDateTime(); };

    // The service's answer for `cnpj` (14 characters, no punctuation) into `aux`. Returns
    // the failure message, empty on success (`aux` untouched on failure).
    static QString LeResposta(const QByteArray& corpo, const QString& cnpj, TClssAux& aux);
    // What was found, one field per line, to show the user.
    static QString Resumo(const TClssAux& aux, const TResultadoDaConsulta& resultado);
    // The address asked for `cnpj`: "{cnpj}" of the address replaced, or the number
    // appended when the address has no "{cnpj}".
    static QString EnderecoDaConsulta(const QString& endereco, const QString& cnpj);

    // The settings (defaults when missing or invalid).
    static QString EnderecoConfigurado();
    static int DiasNoCacheConfigurados();
    static int TempoLimiteConfigurado(); // seconds

private:
    TBancoDeDados* mBanco;
    QString mEndereco;
    int mDiasNoCache;
    int mTempoLimiteMs;
};

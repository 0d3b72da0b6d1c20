/*
 * Turns a company tax number into a filled TClssAux by asking a web service, with a database table
 * as cache. Consulta runs the whole path: it cleans and checks the number, tries a stored answer
 * that is recent enough, and otherwise fetches with Busca, parses with LeResposta and stores the
 * raw body. Stored and fresh bodies pass through the same LeResposta, so a change in parsing also
 * reaches answers already kept. A TErro from the cache only adds a warning, while a bad number,
 * address, connection or answer ends the query with an error text.
 */
#include "company/ConsultaRapidaCNPJ.h"

#include "common/Erro.h"
#include "common/Rotinas.h"
#include "company/ClssCadParticipante.h"
#include "company/EsquemaDaEmpresa.h"
#include "company/LeituraDoComprovante.h"
#include "company/Municipios.h"
#include "db/BancoDeDados.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSettings>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

QSettings Configuracoes() {
    // The per-user settings store of the program (the same file as the window state).
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tesora"), QStringLiteral("Tesora"));
}

// The number as the service and the cache know it: no punctuation or blanks, capitals.
QString Limpo(const QString& cnpj) {
    QString s = LeituraDoComprovante::SemPontuacao(cnpj).toUpper();
    s.remove(QLatin1Char(' '));
    return s;
}

bool SoDigitos(const QString& s) {
    for (const QChar c : s)
        if (!c.isDigit())
            return false;
    return !s.isEmpty();
}

bool Local(const QUrl& url) {
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    const QHostAddress endereco(host);
    return !endereco.isNull() && endereco.isLoopback();
}

// A field of the answer as text: strings trimmed, whole numbers without decimals, and
// `largura` zeros on the left of a number (a postal code or a code sent as a number).
QString Campo(const QJsonObject& o, const QString& nome, int largura = 0) {
    const QJsonValue v = o.value(nome);
    if (v.isString())
        return v.toString().trimmed();
    // JSON numbers carry no leading zeros: the postal code 1001000 with width 8 becomes
    // "01001000". The width does not apply to strings, and a missing, null or otherwise typed
    // field gives an empty text.
    if (v.isDouble())
        return QString::number(qint64(v.toDouble())).rightJustified(largura, QLatin1Char('0'));
    return {};
}

struct TRespostaHttp {
    // Stays 0 when no HTTP answer arrived at all.
    int status = 0;
    QByteArray corpo;
    QString erro; // the failure message, empty when a success status came with its body
};

// Makes an asynchronous request look like a plain call: a local event loop runs until the reply
// finishes or the timer aborts it, and the outcome is then reduced to either a body or one
// message.
TRespostaHttp Busca(const QUrl& url, int tempoLimiteMs, const QString& cnpj) {
    TRespostaHttp r;
    QNetworkAccessManager rede;
    // A loopback service is reached directly, since a proxy would look for that address on its own
    // machine. The system proxy setting of the other branch is application-wide and stays on after
    // this call.
    if (Local(url))
        rede.setProxy(QNetworkProxy::NoProxy);
    else
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    QNetworkRequest pedido(url);
    pedido.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tesora"));
    pedido.setRawHeader("Accept", "application/json");
    // Redirects are followed except from https down to http, so an https query does not continue
    // unencrypted.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    pedido.setTransferTimeout(tempoLimiteMs);

    // Declared after the manager so that it is destroyed first; the manager owns its replies and
    // would otherwise delete this one before the pointer does.
    const std::unique_ptr<QNetworkReply> resposta(rede.get(pedido));
    bool esgotado = false;
    QEventLoop laco;
    QTimer relogio;
    // The transfer timeout above starts again whenever bytes move, so a slow trickle could outlast
    // it. This timer limits the whole exchange.
    relogio.setSingleShot(true);
    QObject::connect(&relogio, &QTimer::timeout, &laco, [&] {
        // Set before the abort, because aborting finishes the reply with a cancellation error that
        // does not tell who cancelled it.
        esgotado = true;
        resposta->abort();
    });
    QObject::connect(resposta.get(), &QNetworkReply::finished, &laco, &QEventLoop::quit);
    relogio.start(tempoLimiteMs);
    // A reply that is already finished would send no further signal, and the loop would wait for
    // the timer. User input is held back meanwhile, so no click or key starts another action in
    // the middle of the query.
    if (!resposta->isFinished())
        laco.exec(QEventLoop::ExcludeUserInputEvents);
    relogio.stop();

    r.status = resposta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError erro = resposta->error();
    // Rounded up for the message: 2500 ms is shown as 3 seconds and 200 ms as 1.
    const int segundos = std::max(1, (tempoLimiteMs + 999) / 1000);
    // The order picks the message. Time comes first because an aborted reply may already carry a
    // status; 404 and 429 come before the general range; and the connection error comes after the
    // statuses, since Qt also reports HTTP failures as network errors.
    if (esgotado || erro == QNetworkReply::TimeoutError ||
        (erro == QNetworkReply::OperationCanceledError && r.status == 0))
        r.erro = TConsultaRapidaCNPJ::MensagemSemResposta.arg(segundos);
    else if (r.status == 404)
        r.erro = TConsultaRapidaCNPJ::MensagemNaoEncontrado.arg(cnpj);
    else if (r.status == 429)
        r.erro = TConsultaRapidaCNPJ::MensagemExcessoDeConsultas;
    else if (r.status >= 300)
        r.erro = TConsultaRapidaCNPJ::MensagemErroDoServico.arg(r.status);
    else if (erro != QNetworkReply::NoError || r.status == 0)
        r.erro = TConsultaRapidaCNPJ::MensagemSemConexao.arg(resposta->errorString());
    else
        r.corpo = resposta->readAll();
    return r;
}

} // namespace

// Zero days is kept as given and turns the cache off; only a negative value asks for the setting.
// For the time limit zero also asks for it, and the setting is in seconds while the member is in
// milliseconds.
TConsultaRapidaCNPJ::TConsultaRapidaCNPJ(TBancoDeDados* banco, const QString& endereco, int diasNoCache,
                                         int tempoLimiteMs)
    : mBanco(banco), mEndereco(endereco.trimmed().isEmpty() ? EnderecoConfigurado() : endereco.trimmed()),
      mDiasNoCache(diasNoCache < 0 ? DiasNoCacheConfigurados() : diasNoCache),
      mTempoLimiteMs(tempoLimiteMs <= 0 ? TempoLimiteConfigurado() * 1000 : tempoLimiteMs) {}

QString TConsultaRapidaCNPJ::EnderecoConfigurado() {
    const QString e = Configuracoes().value(QStringLiteral("ConsultaRapidaCNPJ/Endereco")).toString().trimmed();
    return e.isEmpty() ? EnderecoPadrao : e;
}

int TConsultaRapidaCNPJ::DiasNoCacheConfigurados() {
    bool ok = false;
    const int d = Configuracoes().value(QStringLiteral("ConsultaRapidaCNPJ/DiasNoCache")).toInt(&ok);
    // A missing or unreadable setting converts to 0, which would switch the cache off; the flag
    // tells it from a 0 written on purpose.
    return ok && d >= 0 ? d : DiasNoCachePadrao;
}

int TConsultaRapidaCNPJ::TempoLimiteConfigurado() {
    bool ok = false;
    const int s = Configuracoes().value(QStringLiteral("ConsultaRapidaCNPJ/TempoLimite")).toInt(&ok);
    return ok && s > 0 ? s : TempoLimitePadrao;
}

QString TConsultaRapidaCNPJ::EnderecoDaConsulta(const QString& endereco, const QString& cnpj) {
    QString e = endereco.trimmed();
    // The marker lets the number stand in the middle of an address. Without it the number goes
    // last, and "base" and "base/" both lead to "base/" plus the number.
    if (e.contains(QLatin1String("{cnpj}")))
        return e.replace(QLatin1String("{cnpj}"), cnpj);
    if (!e.endsWith(QLatin1Char('/')))
        e += QLatin1Char('/');
    return e + cnpj;
}

// Returns an empty text on success and the error message otherwise. The number must come already
// cleaned as Limpo does it, since it is compared as text. `aux` is assigned only at the end, so a
// refused answer leaves it unchanged.
QString TConsultaRapidaCNPJ::LeResposta(const QByteArray& corpo, const QString& cnpj, TClssAux& aux) {
    QJsonParseError falha;
    const QJsonDocument documento = QJsonDocument::fromJson(corpo, &falha);
    if (falha.error != QJsonParseError::NoError || !documento.isObject())
        return MensagemNaoJson;
    const QJsonObject o = documento.object();
    // Width 14 restores zeros lost in a numeric field: 1234567000189 becomes "01234567000189".
    // Fourteen digits still fit exactly in a double.
    const QString numero = Limpo(Campo(o, QStringLiteral("cnpj"), 14));
    const QString razao = Campo(o, QStringLiteral("razao_social"));
    if (numero.isEmpty() || razao.isEmpty())
        return MensagemSemCampos;
    if (numero != cnpj)
        return MensagemOutroCNPJ.arg(numero);

    TClssAux r;
    r.NumeroFormatado = FormataComMascara(numero, QStringLiteral("##\\.###\\.###\\/####\\-##;0;_")).trimmed();
    r.SoNumeros = TClssCadParticipante::SoNumeros(r.NumeroFormatado);
    r.Codigo = r.SoNumeros;
    r.RazaoSocial = razao;
    r.NomeFantasia = Campo(o, QStringLiteral("nome_fantasia"));
    // The participant's short name is the trade name; the legal name stands in for a
    // company without one.
    r.Nome = r.NomeFantasia.isEmpty() ? razao : r.NomeFantasia;

    // The street with its kind ("RUA") in front unless the service already wrote it, and
    // the complement after a blank, as the certificate page gives them.
    const QString tipo = Campo(o, QStringLiteral("descricao_tipo_de_logradouro"));
    QString rua = Campo(o, QStringLiteral("logradouro"));
    // The blank after the kind makes it match as a whole word: with "RUA", "DAS FLORES" becomes
    // "RUA DAS FLORES", "Rua das Flores" stays as it is, and "RUAS NOVAS" still gets the prefix.
    if (!tipo.isEmpty() && !rua.startsWith(tipo + QLatin1Char(' '), Qt::CaseInsensitive))
        rua = rua.isEmpty() ? tipo : tipo + QLatin1Char(' ') + rua;
    const QString complemento = Campo(o, QStringLiteral("complemento"));
    r.Endereco.Logradouro = complemento.isEmpty() ? rua : rua + QLatin1Char(' ') + complemento;
    r.Endereco.Numero = Campo(o, QStringLiteral("numero"));
    r.Endereco.Bairro = Campo(o, QStringLiteral("bairro"));
    r.Endereco.Cep = LeituraDoComprovante::SemPontuacao(Campo(o, QStringLiteral("cep"), 8));
    r.Endereco.UF.Sigla = Campo(o, QStringLiteral("uf")).toUpper();

    // The municipality by its IBGE code (the table's spelling of the name), else by the
    // name and state the service gives.
    const QString cidade = Campo(o, QStringLiteral("municipio"));
    TMunicipio municipio = Municipios::PorCodigo(Campo(o, QStringLiteral("codigo_municipio_ibge"), 7));
    if (!municipio.Achado())
        municipio = Municipios::PorNome(cidade, r.Endereco.UF.Sigla);
    if (municipio.Achado()) {
        r.Endereco.Cidade.Codigo = municipio.Codigo;
        r.Endereco.Cidade.Nome = municipio.Nome;
        // The state is replaced as well, so that code, name and state come from the same
        // municipality record.
        r.Endereco.UF.Sigla = municipio.UF;
    } else {
        // The municipality code stays empty here; the state remains the one the service gave.
        r.Endereco.Cidade.Nome = cidade;
    }

    r.Telefone = Campo(o, QStringLiteral("ddd_telefone_1"));
    r.Email = Campo(o, QStringLiteral("email")).toLower();
    const QString cnae = Campo(o, QStringLiteral("cnae_fiscal"));
    const QString atividade = Campo(o, QStringLiteral("cnae_fiscal_descricao"));
    r.Atividade = (cnae + QLatin1Char(' ') + atividade).trimmed();
    aux = r;
    return {};
}

TConsultaRapidaCNPJ::TResultadoDaConsulta TConsultaRapidaCNPJ::Consulta(const QString& cnpjDigitado, TClssAux& aux) {
    TResultadoDaConsulta r;
    const QString cnpj = Limpo(cnpjDigitado.trimmed());
    if (cnpj.isEmpty()) {
        r.erro = MensagemSemCNPJ;
        return r;
    }
    // Up to 11 digits may be a personal number (CPF), which gets its own message; 12 or 13 digits
    // fall through to the invalid-number message.
    if (cnpj.size() < 14 && SoDigitos(cnpj) && cnpj.size() <= 11) {
        r.erro = MensagemSoCNPJ;
        return r;
    }
    if (cnpj.size() != 14 || !ValidaCNPJ(cnpj, false)) {
        r.erro = MensagemCNPJInvalido;
        return r;
    }

    // The answer kept from a query within the configured days.
    const QDateTime agora = Agora();
    // Being off means neither reading nor storing. A failure below also clears this flag, so the
    // query goes on to the service without trying to store its answer.
    bool comCache = mBanco != nullptr && mDiasNoCache > 0;
    if (comCache) {
        try {
            EsquemaDaEmpresa::GaranteConsultasDeCNPJ(*mBanco);
        } catch (const TErro& e) {
            r.aviso = AvisoSemCache.arg(e.Mensagem());
            comCache = false;
        }
    }
    if (comCache) {
        try {
            const TResultado linhas = mBanco->Consulta(
                QStringLiteral("SELECT CONSULTADO, RESPOSTA FROM CONSULTACNPJ WHERE CNPJ = ?"), {cnpj});
            if (!linhas.Vazio()) {
                const QDateTime consultado = linhas.linhas.first().at(0).toDateTime();
                TClssAux doCache;
                // With 7 days, an answer from Monday 10:00 serves until just before 10:00 the next
                // Monday. A stored body that LeResposta refuses is passed over, and the service is
                // asked again.
                if (consultado.isValid() && consultado.addDays(mDiasNoCache) > agora &&
                    LeResposta(linhas.linhas.first().at(1).toString().toUtf8(), cnpj, doCache).isEmpty()) {
                    aux = doCache;
                    r.ok = true;
                    r.doCache = true;
                    r.consultadoEm = consultado;
                    return r;
                }
            }
        } catch (const TErro& e) {
            r.aviso = AvisoSemCache.arg(e.Mensagem());
            comCache = false;
        }
    }

    const QUrl url(EnderecoDaConsulta(mEndereco, cnpj));
    // Checked only after the cache, so a stored answer is given even when the configured address
    // cannot be used. Plain http is accepted for a loopback host alone.
    if (!url.isValid() || url.host().isEmpty() ||
        !(url.scheme() == QLatin1String("https") || (url.scheme() == QLatin1String("http") && Local(url)))) {
        r.erro = MensagemSoHttps + mEndereco;
        return r;
    }
    const TRespostaHttp http = Busca(url, mTempoLimiteMs, cnpj);
    if (!http.erro.isEmpty()) {
        r.erro = http.erro;
        return r;
    }
    TClssAux lido;
    r.erro = LeResposta(http.corpo, cnpj, lido);
    if (!r.erro.isEmpty())
        return r;
    aux = lido;
    r.ok = true;
    // The time taken before the request is used both here and in the stored row, so a later cached
    // result shows the same moment.
    r.consultadoEm = agora;
    if (comCache) {
        try {
            // Only a body that LeResposta accepted gets here, so error answers are not kept.
            // Matching on the number replaces the older row. If storing fails, the result stays
            // good and carries just the warning.
            mBanco->ExecutaOperacao([&](TTransacao& tr) {
                tr.Executa(QStringLiteral("UPDATE OR INSERT INTO CONSULTACNPJ (CNPJ, CONSULTADO, RESPOSTA) "
                                          "VALUES (?, ?, ?) MATCHING (CNPJ)"),
                           {cnpj, agora, QString::fromUtf8(http.corpo)});
            });
        } catch (const TErro& e) {
            r.aviso = AvisoSemCache.arg(e.Mensagem());
        }
    }
    return r;
}

// Telephone, e-mail, activity and trade name get a line only when filled; the other lines appear
// even when their value is empty.
QString TConsultaRapidaCNPJ::Resumo(const TClssAux& aux, const TResultadoDaConsulta& resultado) {
    QStringList l;
    l << QStringLiteral("CNPJ: ") + aux.NumeroFormatado.trimmed();
    l << QStringLiteral("Razão social: ") + aux.RazaoSocial;
    if (!aux.NomeFantasia.isEmpty())
        l << QStringLiteral("Nome fantasia: ") + aux.NomeFantasia;
    QString endereco = aux.Endereco.Logradouro;
    if (!aux.Endereco.Numero.isEmpty())
        endereco += QStringLiteral(", ") + aux.Endereco.Numero;
    l << QStringLiteral("Endereço: ") + endereco;
    l << QStringLiteral("Bairro: ") + aux.Endereco.Bairro;
    // State and code are added only when present, as in "São Paulo - SP (IBGE 3550308)".
    QString cidade = aux.Endereco.Cidade.Nome;
    if (!aux.Endereco.UF.Sigla.isEmpty())
        cidade += QStringLiteral(" - ") + aux.Endereco.UF.Sigla;
    if (!aux.Endereco.Cidade.Codigo.isEmpty())
        cidade += QStringLiteral(" (IBGE ") + aux.Endereco.Cidade.Codigo + QLatin1Char(')');
    l << QStringLiteral("Município: ") + cidade;
    l << QStringLiteral("CEP: ") + aux.Endereco.Cep;
    if (!aux.Telefone.isEmpty())
        l << QStringLiteral("Telefone: ") + aux.Telefone;
    if (!aux.Email.isEmpty())
        l << QStringLiteral("E-mail: ") + aux.Email;
    if (!aux.Atividade.isEmpty())
        l << QStringLiteral("Atividade: ") + aux.Atividade;
    l << (resultado.doCache ? QStringLiteral("(consulta guardada em %1)")
                                  .arg(LocaleBR().toString(resultado.consultadoEm, QStringLiteral("dd/MM/yyyy HH:mm")))
                            : QStringLiteral("(consultado agora no serviço)"));
    return l.join(QLatin1Char('\n'));
}

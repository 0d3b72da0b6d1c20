/*
 * Sends messages, questions and the busy cursor to the installed port, or to a console fallback
 * when there is none. DefineInteracao only stores the pointer, so a port must outlive its use or
 * be replaced first. The free functions look the port up on every call.
 */
#include "common/Interacao.h"


#include <QTextStream>

namespace {

class TInteracaoConsole : public TInteracao {
public:
    void MostraMensagem(const QString& texto) override {
        QTextStream err(stderr);
        err << texto << Qt::endl;
    }
    QString Pergunta(const QString& texto, const QString& padrao) override {
        QTextStream err(stderr);
        err << texto << " [" << padrao << "]" << Qt::endl;
        return padrao == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
    }
};

TInteracaoConsole gConsole;
TInteracao* gPorta = nullptr;

} // namespace

TInteracao::TAcaoDeErro TInteracao::ErroDeGravacao(const QString& /*tabela*/, const QVariantMap& /*linha*/,
                                                   const QString& erro) {
    MostraMensagem(erro);
    return TAcaoDeErro::Corrigir;
}

void DefineInteracao(TInteracao* porta) {
    gPorta = porta;
}

TInteracao* InteracaoAtual() {
    return gPorta ? gPorta : &gConsole;
}

void MostraMensagem(const QVariant& texto) {
    InteracaoAtual()->MostraMensagem(texto.isNull() ? QStringLiteral("<Null>") : texto.toString());
}

QString Pergunta(const QString& texto, const QString& padrao) {
    // Anything other than exactly "S" becomes "N", both in the default handed to the port and in
    // its answer, so "s" or an empty text counts as no.
    const QString def = padrao == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
    const QString r = InteracaoAtual()->Pergunta(texto, def);
    return r == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N");
}

TCursorOcupado::TCursorOcupado() {
    InteracaoAtual()->CursorOcupado(true);
}
TCursorOcupado::~TCursorOcupado() {
    InteracaoAtual()->CursorOcupado(false);
}

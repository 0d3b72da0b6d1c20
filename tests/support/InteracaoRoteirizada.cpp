/*
 * Makes each instance the active interaction port from construction to destruction, so code under
 * test fills its lists and takes its queued answers. Instances must not overlap: destroying one
 * restores the default port, even if another was installed meanwhile.
 */
#include "InteracaoRoteirizada.h"

#include <QTest>

TInteracaoRoteirizada::TInteracaoRoteirizada() {
    DefineInteracao(this);
}
TInteracaoRoteirizada::~TInteracaoRoteirizada() {
    DefineInteracao(nullptr);
}

void TInteracaoRoteirizada::MostraMensagem(const QString& texto) {
    mensagens << texto;
}

QString TInteracaoRoteirizada::Pergunta(const QString& texto, const QString& padrao) {
    perguntas << texto;
    if (respostas.isEmpty()) {
        perguntaInesperada = true;
        QTest::qFail(qPrintable(QStringLiteral("pergunta inesperada: ") + texto), __FILE__, __LINE__);
        // qFail records the failure and returns, so the caller still needs an answer.
        return padrao;
    }
    return respostas.dequeue();
}

QStringList TInteracaoRoteirizada::Retira() {
    QStringList r = mensagens;
    mensagens.clear();
    return r;
}

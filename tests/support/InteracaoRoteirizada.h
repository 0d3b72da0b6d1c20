#pragma once
// Test double of the interaction port: records every message and question in order
// and answers questions from a queue. A question with no queued answer fails the test.

#include "common/Interacao.h"

#include <QQueue>
#include <QStringList>

class TInteracaoRoteirizada : public TInteracao {
public:
    TInteracaoRoteirizada();           // installs itself as the port
    ~TInteracaoRoteirizada() override; // restores the default port

    void MostraMensagem(const QString& texto) override;
    QString Pergunta(const QString& texto, const QString& padrao) override;

    QStringList mensagens;     // every message shown, in order
    QStringList perguntas;     // every question asked, in order
    QQueue<QString> respostas; // answers to give, "S" or "N"
    bool perguntaInesperada = false;

    // Messages shown so far, then forgets them.
    QStringList Retira();
};

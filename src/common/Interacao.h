#pragma once
// The interaction port: how core code shows a message or asks a yes/no question
// in the middle of its logic without knowing about windows.
//
// The desktop program plugs in the message and question windows; the command-line
// program prints messages and answers questions with their default; tests plug in
// a scripted double that records every message and answers from a queue.

#include <QString>
#include <QVariant>

class TInteracao {
public:
    virtual ~TInteracao() = default;
    // Shows a message and waits until the user has seen it.
    virtual void MostraMensagem(const QString& texto) = 0;
    // Asks a yes/no question; returns "S" or "N". `padrao` is "S" or "N".
    virtual QString Pergunta(const QString& texto, const QString& padrao) = 0;
    // Busy cursor around long work (nested calls are counted by the caller).
    virtual void CursorOcupado(bool /*ocupado*/) {}

    // The database refused a row being written: shows the row with the database's
    // text and lets the user choose what to do with it. The default shows the text
    // and keeps the change for correction.
    enum class TAcaoDeErro { Ignorar, Abortar, Mesclar, Corrigir, Cancelar, Atualizar };
    virtual TAcaoDeErro ErroDeGravacao(const QString& tabela, const QVariantMap& linha, const QString& erro);
};

// Installs the port used by the free functions below (not owned). nullptr restores
// the default port, which writes messages to standard error and answers questions
// with their default.
void DefineInteracao(TInteracao* porta);
TInteracao* InteracaoAtual();

// A null value shows "<Null>".
void MostraMensagem(const QVariant& texto);
inline void MostraMensagem(const QString& texto) {
    MostraMensagem(QVariant(texto));
}
inline void MostraMensagem(const char* texto) {
    MostraMensagem(QVariant(QString::fromUtf8(texto)));
}

// Returns "S" when `padrao` is "S" and the user closes the window without answering;
// otherwise "N" is the default.
QString Pergunta(const QString& texto, const QString& padrao);


// Shows the busy cursor for the lifetime of the object.
class TCursorOcupado {
public:
    TCursorOcupado();
    ~TCursorOcupado();
    TCursorOcupado(const TCursorOcupado&) = delete;
    TCursorOcupado& operator=(const TCursorOcupado&) = delete;
};

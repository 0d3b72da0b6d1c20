#pragma once
// A small HTTP server inside a test, on loopback: each path answers with the status and
// body set for it (404 for any other), or accepts the connection and never answers.
// Every request path is recorded, so a test can tell whether the network was used.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>

class QTcpSocket;

class TServidorHttpDeTeste : public QObject {
public:
    struct TRota {
        int status = 200;
        QByteArray corpo;
        bool mudo = false; // accepts and never answers
        QByteArray tipo = "application/json; charset=utf-8";
    };

    TServidorHttpDeTeste();
    // "http://127.0.0.1:<port>"
    QString Endereco() const;

    QHash<QString, TRota> rotas;
    QStringList pedidos; // paths asked, in order

private:
    void Le(QTcpSocket* s);
    QTcpServer mServidor;
    QHash<QTcpSocket*, QByteArray> mRecebido;
};

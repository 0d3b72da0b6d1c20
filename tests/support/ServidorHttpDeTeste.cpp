/*
 * Serves canned HTTP replies on a loopback port picked by the system. Bytes gather per socket
 * until the headers end; then the path is recorded, looked up in the routes and answered, and the
 * connection closes. Everything runs from socket signals, so the owning thread needs a running
 * event loop.
 */
#include "ServidorHttpDeTeste.h"

#include <QTcpSocket>

TServidorHttpDeTeste::TServidorHttpDeTeste() {
    mServidor.listen(QHostAddress::LocalHost);
    connect(&mServidor, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = mServidor.nextPendingConnection()) {
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { Le(s); });
        }
    });
}

QString TServidorHttpDeTeste::Endereco() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(mServidor.serverPort());
}

void TServidorHttpDeTeste::Le(QTcpSocket* s) {
    QByteArray& recebido = mRecebido[s];
    recebido += s->readAll();
    if (!recebido.contains("\r\n\r\n"))
        return;
    // "GET /a HTTP/1.1" splits at the spaces and item 1 is "/a"; a line with no space gives an
    // empty path.
    const QString caminho = QString::fromLatin1(recebido.left(recebido.indexOf('\n')).split(' ').value(1));
    recebido.clear();
    pedidos << caminho;
    const TRota rota = rotas.value(caminho, TRota{404, R"({"message":"not found"})", false});
    // The path is already recorded, but the socket stays open with no reply.
    if (rota.mudo)
        return;
    QByteArray frase = "OK";
    if (rota.status == 404)
        frase = "Not Found";
    else if (rota.status == 429)
        frase = "Too Many Requests";
    else if (rota.status >= 500)
        frase = "Internal Server Error";
    s->write("HTTP/1.1 " + QByteArray::number(rota.status) + ' ' + frase + "\r\nContent-Type: " + rota.tipo +
             "\r\nContent-Length: " + QByteArray::number(rota.corpo.size()) + "\r\nConnection: close\r\n\r\n");
    s->write(rota.corpo);
    s->disconnectFromHost();
}

#pragma once
// Where the system database is: data directory, server and the connection string.
//
// On this platform paths have no drive letter: `Drive` is empty unless the command
// line gives a prefix under which the server sees the data directory, and the
// connection string is Servidor + Drive + Diretorio + "KWL.FDB". `Servidor` is empty
// for a local file (embedded engine) or "HOST:" / "HOST/PORTA:" for a server.

#include <QDateTime>
#include <QString>

class TClssBDPrincipal {
public:
    QString Diretorio;    // data directory, always ending in the native separator
    QString CaminhoLocal; // Diretorio + "KWL" + ".FDB"
    QString Extensao = QStringLiteral(".FDB");
    QString Drive;
    QString Servidor;
    QDateTime Criacao = QDateTime::currentDateTime();

    // Servidor + Drive + Diretorio + "KWL" + Extensao
    QString StringDeConexao() const;
    // Completes Diretorio with its separator and recomputes CaminhoLocal.
    void Normaliza();
    static QString Separador();
};

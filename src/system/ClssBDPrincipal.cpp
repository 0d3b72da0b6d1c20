/*
 * Composes the local path and the connection string of the KWL file from the object's fields.
 * Normaliza() must run first, because StringDeConexao() joins Diretorio and the file name without
 * adding a separator.
 */
#include "system/ClssBDPrincipal.h"

#include <QDir>

QString TClssBDPrincipal::Separador() {
    return QString(QDir::separator());
}

void TClssBDPrincipal::Normaliza() {
    if (Servidor == QLatin1String(":"))
        Servidor.clear();
    Diretorio = QDir::toNativeSeparators(Diretorio);
    // An empty Diretorio becomes a lone separator.
    if (!Diretorio.endsWith(Separador()))
        Diretorio += Separador();
    CaminhoLocal = Diretorio + QStringLiteral("KWL") + Extensao;
}

QString TClssBDPrincipal::StringDeConexao() const {
    QString drive = Drive;
    // A prefix ending in a separator would double it before the absolute directory.
    if (drive.endsWith(Separador()) && Diretorio.startsWith(Separador()))
        drive.chop(1);
    return Servidor + drive + Diretorio + QStringLiteral("KWL") + Extensao;
}

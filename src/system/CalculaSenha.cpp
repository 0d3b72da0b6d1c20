/*
 * Hashes a fixed-width text made of user and password. Capitals are applied before padding, so the
 * password's case makes no difference.
 */
#include "system/CalculaSenha.h"

#include "common/Rotinas.h"
#include "common/Win1252.h"

#include <QCryptographicHash>

QString CalculaSenha(const QString& usuario, const QString& senha) {
    const QString entrada = CompletaComBrancos(usuario, 10) + CompletaComBrancos(senha.toUpper(), 10);
    const QByteArray digest = QCryptographicHash::hash(ParaWin1252(entrada), QCryptographicHash::Md5);
    return QString::fromLatin1(digest.toHex()).toUpper();
}

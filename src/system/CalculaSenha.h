#pragma once

#include <QString>

// Password digest stored in CADUSUARIO.NHAUSR: MD5 of the user name padded or cut to
// 10 characters followed by the password in capitals padded or cut to 10, both in
// Windows-1252, as 32 upper-case hexadecimal digits.
QString CalculaSenha(const QString& usuario, const QString& senha);

#pragma once
// The one exception type of the program: validations and database errors travel as
// TErro carrying the text shown to the user (and Firebird's code when there is one).

#include <QString>
#include <stdexcept>

class TErro : public std::runtime_error {
public:
    explicit TErro(const QString& mensagem, long codigo = 0)
        : std::runtime_error(mensagem.toStdString()), mMensagem(mensagem), mCodigo(codigo) {}

    const QString& Mensagem() const { return mMensagem; }
    // Firebird's SQL error code (isc_* value) or 0 for validations.
    long Codigo() const { return mCodigo; }

private:
    QString mMensagem;
    long mCodigo;
};

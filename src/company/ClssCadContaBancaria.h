#pragma once
// TClssCadContaBancaria: the bank details of one account, read from the accounts'
// search copy (so only accounts that are not inactive are found). The payables and
// receivables screens locate an account by "IDCONTA" and then read it.

#include <QString>
#include <QVariant>

class TCadastrosDaEmpresa;

class TClssCadContaBancaria {
public:
    // `cadastros`: the registers to read from; nullptr: the process-wide ones.
    explicit TClssCadContaBancaria(TCadastrosDaEmpresa* cadastros = nullptr);

    int IdConta = -1;
    QString Conta;
    QString ContaDigito;
    QString Banco;
    QString BancoDigito;
    QString Agencia;
    QString AgenciaDigito;
    QString Descricao;
    QString CodCedente;
    QString CarteiraCobranca;
    QString ConvenioCobranca;
    QString ProximoNossoNumero;
    QString PrefixoNossoNumero;

    // Identifier -1 and every text empty.
    void Limpa();
    // LocalizaConta of the registers: moves the search copy to the account whose column
    // holds `valor` (ignoring case); false when none.
    bool Localiza(const QString& coluna, const QVariant& valor);
    // Empties the object, then copies the account under the search copy's cursor, unless
    // the cursor is at its end.
    void Le();

private:
    TCadastrosDaEmpresa* mCadastros;
};

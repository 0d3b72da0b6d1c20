#pragma once
// TClssCadDepartamentos: one department, read from the departments' search copy; the
// entry records carry one (only its code is written into the entries).

#include "company/ClssCadEmpresa.h"

#include <QString>
#include <QVariant>

class TCadastrosDaEmpresa;

class TClssCadDepartamentos {
public:
    static inline const QString NomeNaoEncontrado = QStringLiteral("(Departamento Não Encontrado)");

    // `cadastros`: the registers to read from; nullptr: the process-wide ones.
    explicit TClssCadDepartamentos(TCadastrosDaEmpresa* cadastros = nullptr);

    int IdDepartamento = -1;
    QString Codigo;
    QString Nome;
    QString TipoIdentificacao; // "1" CNPJ, "3" CEI, "4" CPF
    QString CeiCnpj;           // 18 blanks when cleared
    QString CeiCnpj2;          // the same number; 15 blanks when cleared
    TClssEndereco Endereco;
    QString Telefone;
    QString Email;
    QString Contato;

    // Back to the defaults above and an empty address.
    void Limpa();
    // Looks `valor` up, ignoring case, in a column of the search copy; empty values are
    // never found. When not found the search copy is left at its end.
    bool Localiza(const QString& coluna, const QVariant& valor);
    // Clears, then copies the department under the search copy's cursor; at its end the
    // name becomes "(Departamento Não Encontrado)".
    void Le();

private:
    TCadastrosDaEmpresa* mCadastros;
};

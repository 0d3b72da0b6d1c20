#pragma once
// One participant carried between a screen or an import and the participants register
// (TParticipantes): the import paths and the company-number lookup fill it and store it
// through the register's table, with the register's rules.

#include "company/ClssCadEmpresa.h"

#include <QString>

class TParticipantes;

class TClssCadParticipante {
public:
    static inline const QString PerguntaSobrescreve =
        QStringLiteral("Atenção: cadastro já existe! Atualiza e sobrescreve?");

    explicit TClssCadParticipante(TParticipantes& participantes);

    qint64 IdParticipante = -1;
    QString COD_PART;
    QString CODCONTABIL;
    QString NOME;
    QString RAZ_SOCIAL;
    QString CPF_CNPJ;
    QString CPFCNPJSoNumeros;
    QString IDENT_INSC;
    QString CRT = QStringLiteral("3");
    // Postal code, street, number, district, city with its municipality code, state.
    TClssEndereco Endereco;
    QString Complemento; // the address's complement
    QString EMAIL;
    QString TELEFONE;

    // Identifier -1, every text empty, CRT "3", address emptied.
    void Limpa();
    // Looks `valor` up, ignoring case, in a column of the search copy; found: the register's
    // current row becomes that participant. Empty value: false.
    bool LocalizaParticipante(const QString& coluna, const QString& valor);
    // Limpa, then the search copy's current row (nothing at its end).
    void Le();
    // Loads the register's current row (the row being inserted included).
    void LeDaLinhaAtual();
    // A new row at the register's cursor; its identifier comes into the object.
    bool InsereParticipante();
    // The register's current row is about to be changed.
    void EditaParticipante();
    // Normalises, writes the object into the current row and posts it. False when the
    // register refused it (the reason was shown).
    bool Grava();
    // Inserting with code and name: Grava and "Atenção: <NOME> cadastrado!". A stored row:
    // asks PerguntaSobrescreve (default No) and on Yes Grava. Whether anything was stored.
    bool GravaComConfirmacao();

    // The digits-only number of a tax number: padded to 18, without ".", "/" and "-",
    // trimmed, left-padded with zeros and cut to its last 14 characters.
    static QString SoNumeros(const QString& cpfCnpj);
    // Code from the number, name from the code, legal name from the name, where empty.
    void Normaliza();

private:
    TParticipantes& mParticipantes;
    bool mEditando = false;
};

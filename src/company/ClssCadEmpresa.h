#pragma once
// The company object: the company of work, shared by every screen (one per process,
// EmpresaAtual()), with its three database locators. Identifier, code and name come
// from the system database when the company is chosen; the other members from the
// company's own record in its ledger database.

#include "company/ClssBDDaEmpresa.h"
#include "company/ClssPlanoDeCodigos.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

class TClssCadCidades {
public:
    QString Nome;
    QString Codigo; // municipal code (seven digits)
    void Limpa() { *this = {}; }
};

class TClssCadUF {
public:
    QString Sigla; // two letters
    void Limpa() { *this = {}; }
};

class TClssEndereco {
public:
    QString Cep;
    QString Logradouro; // street (ENDERECO)
    QString Numero;
    QString Bairro;
    TClssCadCidades Cidade;
    TClssCadUF UF;
    void Limpa() { *this = {}; }
};

// Registration profile of the company.
class TClssCadPerfilEmpresa {
public:
    QString Porte; // PORTEDAEMPRESA
    QString RegistroNaJunta;
    QDate DataDoRegistro;
    QString OrgaoDoRegistro;
    void Limpa() { *this = {}; }
};

// Owner or legal representative.
class TClssCadResponsavel {
public:
    QString Nome;
    QString Cpf;
    QString Qualificacao;
    QString Funcao;
    void Limpa() { *this = {}; }
};

class TClssCadEmpresa {
public:
    static inline const QString CodigoSemEmpresa = QStringLiteral("$$$");
    static inline const QString NomeSemEmpresa = QStringLiteral("(Empresa não selecionada ainda)");

    TClssCadEmpresa();

    int IdEmpresa = -1;
    QString Codigo;
    QString Nome;
    QString CpfCnpj;            // 18 blanks when empty
    QString InscricaoEstadual;  // IDENT_INSC, 16 blanks when empty
    QString InscricaoMunicipal; // 18 blanks when empty
    QString Telefone;
    QString Email;
    QString Contato;
    TClssEndereco Endereco;
    bool UsaDepartamentos = false;
    QString DepartamentoPadrao; // 5 characters: "1    ", or five blanks without departments
    QString EBancaria;          // "1" when the record holds none
    TClssCadPerfilEmpresa Perfil;
    TClssCadResponsavel Responsavel;
    TClssPlanoDeContas PlanoDeContas;
    TClssPlanoDeTipos PlanoDeTipos;
    TClssBDDaEmpresa BDLivro{QStringLiteral("KWL")};
    TClssBDDaEmpresa BDReceber{QStringLiteral("JWX")};
    TClssBDDaEmpresa BDPagar{QStringLiteral("JQX")};

    // No company chosen: code "$$$", the no-company name, details and locators reset.
    void LimpaEmpresa();
    // The members read from the company record back to their defaults; identifier,
    // code, name and locators are kept.
    void LimpaDetalhes();
    // Identifier, code and name of a row of the system's company table
    // (IDEMPRESA, CODIGO, NOME).
    void LeEmpresa(const QVariantMap& linhaDoSistema);
    // A company is chosen: the code is neither empty nor "$$$".
    bool Escolhida() const;
};

// The process-wide company object, in its no-company state until one is chosen.
TClssCadEmpresa& EmpresaAtual();

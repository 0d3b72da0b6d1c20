#pragma once
// The system data module: the connection to the system database (users, companies,
// histories, configuration rows, identifier counters, structure version) and the
// upgrades that bring an older file to the current structure.

#include "db/BancoDeDados.h"
#include "system/ClssBDPrincipal.h"

#include <QDate>
#include <QStringList>

class TDMPrincipal {
public:
    static inline const QString TextoDeUso =
        QStringLiteral("Use tesora Diretorio /servidor=NomeServidor[/Porta] /driveservidor=/Prefixo");

    TClssBDPrincipal BDPrincipal;
    TBancoDeDados Banco;
    TCredenciais Credenciais; // read from the installation when the system connects

    // Fills the locator from the program's arguments (without the program name).
    // `diretorioAtual` stands for the process's current directory. An unknown switch
    // throws TErro with the usage text.
    void LeLinhaDeComando(const QStringList& argumentos, const QString& diretorioAtual);

    // Connects, upgrades the structure and connects again.
    void ConectaSistema();
    void CriaTabelaDeVersao();
    void AtualizaSistema();
    // Records version + date when that key is newer than the stored one.
    // The version key of the database ("700A20220817"), empty when it cannot be identified.
    QString ChaveDaVersao();
    // A schema or upgrade statement, committed at once.
    int ExecutaComando(const QString& sql, const QVariantList& parametros = {});
    // Deletes the company's ledger file (Dados/KWL<code>.FDB); the other files stay.
    void ApagaArquivoDaEmpresa(const QString& codigo);

    // Steps of the ladder, in order.
    struct TPassoDeAtualizacao {
        QString chave;  // e.g. "650A20120102"
        QString versao; // "650A"
        QString data;   // "02/01/2012 01:01:01"
        QStringList comandos;
    };
    static const QList<TPassoDeAtualizacao>& Passos();

    static inline const QString VersaoAtual = QStringLiteral("700A");
    static inline const QString DataDaVersaoAtual = QStringLiteral("17/08/2022 01:01:01");

private:
    void Reconecta();
    // Runs one ladder statement. Adding a column that is already there (a step that
    // stopped half-way before) is taken as done, so the step can run again.
    void ExecutaPasso(const QString& comando);
};

// The process-wide system data module.
TDMPrincipal& DMPrincipal();

// Next identifier of `campo` in `tabela` from the system database's counters.
qint64 GeraIdentificador(const QString& tabela, const QString& campo);

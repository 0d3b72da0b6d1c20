#pragma once
// The company data module: the connection to the chosen company's ledger database
// (Dados/KWL<code>.FDB), its creation from the template, the upgrades that bring an
// older file to the current structure, the company record (CADEMP) and the branches
// (FILIAIS). The entries and reports modules run their statements on `Banco`.
//
// The connection goes through the embedded engine, or through the server when the
// system locator names one. User and password are the system connection's.

#include "company/ClssCadEmpresa.h"
#include "db/BancoDeDados.h"
#include "db/TabelaEditada.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class TDMPrincipal;

class TDMDaEmpresa {
public:
    static inline const QString MensagemVersaoNaoIdentificada =
        QStringLiteral("Erro: Versão do banco de dados não pode ser identificada!");
    static inline const QString MensagemNenhumaEmpresa = QStringLiteral("Erro: Nenhuma empresa aberta");

    // `sistema`: the system data module whose locator, credentials and company table
    // this module uses.
    explicit TDMDaEmpresa(TDMPrincipal& sistema);
    ~TDMDaEmpresa();
    TDMDaEmpresa(const TDMDaEmpresa&) = delete;
    TDMDaEmpresa& operator=(const TDMDaEmpresa&) = delete;

    TDMPrincipal& Sistema;
    TBancoDeDados Banco; // the company connection ("ConnectionDaEmpresa")

    // Company-level tables, created on first opening. Rows are in memory; a posted
    // row is written at once (TTabelaEditada).
    std::unique_ptr<TTabelaEditada> TabelaConfigEmpresa; // SELECT * FROM CADEMP ORDER BY CODIGO
    std::unique_ptr<TTabelaEditada> TabelaCadFiliais;    // SELECT * FROM FILIAIS ORDER BY CODIGO

    // --- the ledger file and its connection --------------------------------------

    // Closes every table and the connection; when no file exists at the locator's
    // path, copies the template there (building the template first when it is
    // missing) without ever overwriting a file, and returns true. False when the
    // file already existed or could not be made.
    bool CriaBDDaEmpresa(TClssBDDaEmpresa& bd);
    // Set by CriaBDDaEmpresa when it made the file; cleared once the company record
    // in it has been filled.
    bool BDCriado() const { return mBDCriado; }

    // Closes the connection, then connects to the locator's database. On failure shows
    // "Erro: Não foi possível realizar a conexão com o BD <path>. Motivo <error>".
    // The locator's open flag receives the result.
    bool ConectaBD(TClssBDDaEmpresa& bd);
    // Closes the tables and the connection; on failure shows "não foi possível fechar
    // a conexão com o Banco de Dados! <error>".
    bool DesconectaBD();
    void FechaTabelas();

    // --- opening a company --------------------------------------------------------

    // The whole choice of a company once the company object holds its identifier,
    // code and name: paths of the three locators, the ledger file created from the
    // template when missing, connection, upgrades, company record, and the company
    // object's details read from it. On failure the object returns to no company and
    // the connection is closed.
    bool EscolheEmpresa(TClssCadEmpresa& empresa);

    enum class TModoDaEscolha { Ok, Cancela };
    // The company choice confirmed ("Ok": `linhaEscolhida` is the system CADEMP row
    // chosen) or cancelled ("Cancela": with `codigoDigitado` empty the object returns
    // to no company, otherwise it stays as it was). Then opens the company unless the
    // code is "$$$". Returns whether a company is open.
    bool DefineAEmpresa(TClssCadEmpresa& empresa, TModoDaEscolha modo, const QVariantMap& linhaEscolhida,
                        const QString& codigoDigitado);

    // Reconnects, runs the upgrades, reconnects, opens the company record and, for a
    // file just made from the template, writes the company's data into it. Any error
    // shows "Erro: Não foi possível realizar a conexão com o BD ..." and gives false.
    bool AbreEmpresa(TClssCadEmpresa& empresa);
    // (Re)opens the company record and the branches. Errors are shown; false.
    bool AbreConfigEmpresa();
    // Opens, when not yet open, every register table (openers registered below).
    // Errors are shown with their own text; false.
    bool AbreCadastros();
    // Writes the company object into the company record and posts it.
    bool GravaDadosDaEmpresa(const TClssCadEmpresa& empresa);
    // Copies the company record into the company object's details.
    bool LeDadosDaEmpresa(TClssCadEmpresa& empresa);

    // For the command line: looks the company up in the system database by code and
    // opens its existing ledger database (never creating it), running its upgrades.
    // Throws TErro for an unknown code, an unsafe code or a missing file.
    bool AbreEmpresaExistente(const QString& codigo, TClssCadEmpresa& empresa);

    // --- identifiers ----------------------------------------------------------------

    // Next identifier of `campo` in `tabela` from the company's GERAID counters.
    qint64 Incrementa(const QString& tabela, const QString& campo);

    // --- register tables ------------------------------------------------------------

    // A register adds how it opens (only when not yet open; throws TErro on failure)
    // and how it closes. Registering a name again replaces it.
    void RegistraCadastro(const QString& nome, std::function<void()> abre, std::function<void()> fecha);
    void RetiraCadastro(const QString& nome);

    // --- upgrades ---------------------------------------------------------------------

    struct TComandoDoPasso {
        QString sql;
        QVariantList parametros;
    };
    struct TPassoDeAtualizacao {
        QString versao; // "600A", "700A"
        QDate data;
        QList<TComandoDoPasso> comandos;
        bool copiaEmpresa = false; // copies the system's company row afterwards
        QString Chave() const;     // versao + data as yyyyMMdd
    };
    static const QList<TPassoDeAtualizacao>& Passos();

    // Runs every step newer than the database's version key and records each one
    // after all its statements ran. False only when the version cannot be identified.
    // A failing statement throws TErro; the steps recorded so far stay recorded.
    bool AtualizaEstruturaBD(const TClssCadEmpresa& empresa);
    // Creates the domains and the version table when the database has none.
    void CriaTabelaDeVersao();
    // Records code + date when that key is newer than the stored one.
    // The version key ("700A20220906"); empty when it cannot be identified.
    QString ChaveDaVersao();
    // A schema or upgrade statement, committed at once.
    int ExecutaComando(const QString& sql, const QVariantList& parametros = {});

private:
    static QList<TPassoDeAtualizacao> MontaPassos();
    // Runs one upgrade statement unless what it does is already there (a step that
    // stopped half-way before): a table, column, key, domain or row that exists, a
    // rename already made, a column already dropped, a data copy already made.
    void ExecutaPasso(const TComandoDoPasso& comando);
    bool JaAplicado(const TComandoDoPasso& comando);
    void CopiaEmpresaDoSistema(const TClssCadEmpresa& empresa);
    // The system's row of the company (by identifier, else by code); empty when none.
    QVariantMap LinhaDoSistema(const TClssCadEmpresa& empresa);
    void CompletaComDadosDoSistema(TClssCadEmpresa& empresa);
    void FechaSemMensagem();

    struct TCadastro {
        QString nome;
        std::function<void()> abre;
        std::function<void()> fecha;
    };
    QList<TCadastro> mCadastros;
    bool mBDCriado = false;
};

// The process-wide company data module (on the process-wide system module).
TDMDaEmpresa& DMDaEmpresa();

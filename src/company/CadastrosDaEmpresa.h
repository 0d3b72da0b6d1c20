#pragma once
// The registers of a company and their rules: accounts (CONTAS), entry types (TIPOS) and
// departments (DEPARTAMENTOS) of the company database, and the standard histories
// (HISTORICOS) of the system database, each an edited table with its read-only search
// copy.
//
// The registers hang on the company data module: the constructor registers their
// openers, so that TDMDaEmpresa::AbreCadastros opens the four of them (each only when
// not open yet) and FechaTabelas closes them when the company changes.
//
// Rules kept here, whatever screen edits the rows:
// - accounts: code required and unique (compared exactly, so "cx" and "CX" are two
//   accounts), description required, an account with entries cannot be deleted nor have
//   its code changed (the entries name their account by code);
// - types: the code is a group "99." or a type "99.99", required and unique; changing
//   the code of a stored type asks first and then rewrites the entries and type lines
//   in the same transaction as the type itself (AlteraCodigoDoTipo);
// - departments: code required and unique, name required;
// - histories: no rule but the user's level (the code is not unique);
// - every write needs the user's level below 4, every text must fit its column and
//   Windows-1252 (TTabelaEditada).
//
// The split pseudo-type "--.--", which entries divided among several types carry, is a
// row of TIPOS in every company: GaranteTipoDeDivisao adds it when the types register
// opens and it is missing. It stays in the types' search copy (so a look-up of "--.--"
// finds it) but the types screen does not show it, and its row can be neither changed
// nor deleted; no user code can take its place (a code must be made of digits).

#include "company/DMDaEmpresa.h"
#include "company/TabelaDePesquisa.h"
#include "db/TabelaEditada.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

// Entry-type codes: groups "99.", types "99.99", and the split pseudo-type.
namespace CodigoDoTipo {
inline const QString Divisao = QStringLiteral("--.--");
// The code without the blanks on its right (as the mask "##.##" leaves them).
QString Normaliza(const QVariant& codigo);
// Nothing but blanks and the dot: the mask's empty value ("  .").
bool SemDigitos(const QString& codigo);
// Two digits and a dot.
bool EhGrupo(const QString& codigo);
// Two digits, a dot and two digits.
bool EhTipo(const QString& codigo);
// The group a type belongs to: its first two characters and a dot.
QString GrupoDe(const QString& codigo);
} // namespace CodigoDoTipo

class TCadastrosDaEmpresa : public QObject {
    Q_OBJECT
public:
    // Messages of the rules (exact texts of the program).
    static inline const QString MensagemContaVazia = QStringLiteral("O Codigo da Conta Nao Pode Estar Vazio");
    static inline const QString MensagemContaRepetida =
        QStringLiteral("Já Existe Uma Conta Com Esse Código !");
    static inline const QString MensagemContaComLancamentos =
        QStringLiteral("Erro: Conta Com Lançamentos Não Pode Ser Eliminada!");
    static inline const QString MensagemCodigoDaContaComLancamentos =
        QStringLiteral("Erro: Conta Com Lançamentos Não Pode Ter o Código Alterado!");
    static inline const QString MensagemTipoVazio =
        QStringLiteral("O Codigo da Categoria Nao Pode Estar Vazio");
    static inline const QString MensagemCelulaDoTipoVazia =
        QStringLiteral("Erro: O Codigo do Tipo Nao Pode Estar Vazio");
    static inline const QString MensagemTipoRepetido = QStringLiteral("Já Existe Um Tipo Com Esse Código !");
    static inline const QString MensagemTipoInvalido =
        QStringLiteral("Erro: Código do Tipo Inválido! Use 99. para um grupo ou 99.99 para um tipo.");
    static inline const QString MensagemGrupoNoLugarDoTipo =
        QStringLiteral("Erro: Tipo inválido. Lançamentos não podem ser efetuados nos grupos de tipos!");
    static inline const QString MensagemTipoDeDivisao =
        QStringLiteral("Erro: o tipo --.-- é reservado aos lançamentos divididos e não pode ser alterado!");
    static inline const QString MensagemDepartamentoVazio =
        QStringLiteral("O Codigo do Departamento Nao Pode Estar Vazio");
    static inline const QString MensagemDepartamentoRepetido =
        QStringLiteral("Já Existe Um Departamento Com Esse Código !");
    static inline const QString PerguntaMaiusculas =
        QStringLiteral("Altera descrição das contas para maiúsculas e minúsculas");
    static inline const QString MensagemAlterandoDescricao = QStringLiteral("Alterando Descricao!");
    static inline const QString MensagemAguardeTroca =
        QStringLiteral("Aguarde a atualizção dos movimentos já realizados...");
    static inline const QString MensagemFimDaTroca = QStringLiteral("Fim da Atualização...");
    static inline const QString DescricaoDoTipoDeDivisao =
        QStringLiteral("(Lançamento Dividido em Vários Tipos)");

    // Registers the openers on `empresa` (histories on its system module's connection).
    explicit TCadastrosDaEmpresa(TDMDaEmpresa& empresa, QObject* parent = nullptr);
    ~TCadastrosDaEmpresa() override;

    TDMDaEmpresa& Empresa;

    // The tables exist from construction; they are read by the openers below.
    std::unique_ptr<TTabelaEditada> TabelaCadContas;        // SELECT * FROM CONTAS ORDER BY CONTA
    std::unique_ptr<TTabelaEditada> TabelaCadTipos;         // with GRUPO and NIVEL
    std::unique_ptr<TTabelaEditada> TabelaCadDepartamentos; // ORDER BY IDDEPARTAMENTO
    std::unique_ptr<TTabelaEditada> TabelaCadHistoricos;    // system database, ORDER BY CODIGO
    // Search copies: accounts not inactive ("N" hidden), every type (orders "CODIGO" and
    // "DESCRICAO", "CODIGO" at first), every department, every history.
    std::unique_ptr<TTabelaDePesquisa> TabelaPesquisaCadContas;
    std::unique_ptr<TTabelaDePesquisa> TabelaPesquisaCadTipos;
    std::unique_ptr<TTabelaDePesquisa> TabelaPesquisaCadDepartamentos;
    std::unique_ptr<TTabelaDePesquisa> TabelaPesquisaCadHistoricos;

    // The query of the types register, with its computed GRUPO and NIVEL.
    static QString ConsultaDosTipos();

    // TDMDaEmpresa::AbreCadastros: opens every register not open yet; errors are shown,
    // false.
    bool AbreCadastros();
    // Each opener reads its table when not open yet; throws TErro.
    void AbreContas();
    void AbreTipos();
    void AbreDepartamentos();
    void AbreHistoricos();
    void FechaCadastros();

    // --- accounts -------------------------------------------------------------------
    // Looks `valor` up, ignoring case, in a column of the accounts' search copy. Found:
    // the search copy stays on it, LinhaDaConta() gives its row in TabelaCadContas and
    // ContaLocalizada is emitted. Not found, or an empty value: the search copy is left
    // at its end and false is returned.
    bool LocalizaConta(const QString& coluna, const QVariant& valor);
    // Row of TabelaCadContas of the account last found; -1 when none.
    int LinhaDaConta() const;
    // Throws MensagemContaVazia / MensagemContaRepetida. `idConta`: the account being
    // saved (another account with the same code is a duplicate).
    void ValidaCodigoDaConta(const QVariant& valor, const QVariant& idConta = {});
    // Whether any entry names the account stored with this identifier.
    bool ContaTemLancamentos(const QVariant& idConta);
    // "Maiúsculas/Minúsculas" of the accounts screen. True when the descriptions changed.
    bool AjustaDescricaoDasContas();

    // --- entry types ------------------------------------------------------------------
    // Throws MensagemTipoVazio (also for "  ."), MensagemTipoInvalido, MensagemTipoRepetido.
    void ValidaCodigoDoTipo(const QVariant& valor, const QVariant& idTipo = {});
    // Order of the types' search copy: "CODIGO" or "DESCRICAO".
    void OrdenaPesquisaDeTipos(const QString& ordem);
    // The code cell of the types register (row of TabelaCadTipos): checks the user's
    // level, the code and its uniqueness; for a stored type whose code changes, asks
    // "Confirma a alteração do código <antigo> para <novo>?" and on Yes writes the new
    // code into the type, the entries and the type lines in one transaction. Then the
    // row is posted. Answers whether the cell takes the value. Every refusal shows its
    // reason. Calls while one runs are refused.
    bool AlteraCodigoDoTipo(int linha, const QVariant& novo);
    // Replaces a type code in the entries (MOVT1) and type lines (MOVT2): all of them, or
    // only those of the entries in `ids`; one transaction. Shows MensagemAguardeTroca
    // before and MensagemFimDaTroca after; on failure shows the error and changes nothing.
    // Refused for a user of level 4, a code that is not a type, and the split pseudo-type.
    bool TrocaTipoDeMovimento(const QString& novo, const QString& antigo, const QList<qint64>& ids = {});
    // Adds the split pseudo-type to TIPOS when no row has that code.
    void GaranteTipoDeDivisao();
    bool AjustaDescricaoDosTipos();

    // --- departments --------------------------------------------------------------------
    void ValidaCodigoDoDepartamento(const QVariant& valor, const QVariant& idDepartamento = {});

    // --- histories ----------------------------------------------------------------------
    bool AjustaDescricaoDosHistoricos();

    // The case conversion of one text: proper case of the upper-cased text, keeping the
    // characters that Windows-1252 has no capital for.
    static QString MaiusculasEMinusculas(const QString& texto);

signals:
    void ContaLocalizada(int linhaDaTabela);

private:
    void PreparaContas();
    void PreparaTipos();
    void PreparaDepartamentos();
    void PreparaHistoricos();
    bool AjustaDescricao(TTabelaEditada& tabela, const QString& coluna, const QString& pular = {});
    void TrocaNaTransacao(TTransacao& tr, const QString& novo, const QString& antigo,
                          const QList<qint64>& ids);
    // Renames a stored type and its entries in one transaction.
    void RenomeiaTipo(const QVariant& idTipo, const QString& antigo, const QString& novo);

    QVariant mIdDaConta;
    bool mAlterandoCodigo = false;
};

// The process-wide registers, on the process-wide company data module.
TCadastrosDaEmpresa& CadastrosDaEmpresa();

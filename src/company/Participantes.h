#pragma once
// The participants register (PARTICIPANTES of the company database): the company's
// customers, suppliers and other counterparts, named as payee or payer of the entries.
//
// Rules kept here, whatever screen or import writes the rows:
// - the short name (NOME) is required and unique, the legal name (RAZ_SOCIAL) required,
//   the tax number (CPF_CNPJ) required, valid and unique; checked in that order at
//   saving, and each on its own the moment a cell is typed (ValidaCampo);
// - the default participant (identifier 1) is never deleted;
// - a write needs the user's level below 4.
//
// The register can also be filled from the participant records ("0150") of a tax
// bookkeeping text file (EFD), from an XML data packet exported by this register in
// another company (or by the earlier supplier register), and written to such a packet.
// The imports run in one transaction with the same rules: a line or row that breaks one
// stops the import there, keeping what was stored before it.

#include "company/DMDaEmpresa.h"
#include "company/TabelaDePesquisa.h"
#include "db/TabelaEditada.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class TParticipantes : public QObject {
    Q_OBJECT
public:
    static inline const QString MensagemNomeVazio =
        QStringLiteral("O Nome do Participante Nao Pode Estar Vazio");
    static inline const QString MensagemNomeRepetido =
        QStringLiteral("Já Existe Um Participante Com Esse Nome de Fantasia !");
    static inline const QString MensagemRazaoSocialVazia =
        QStringLiteral("Erro: o campo Razão Social não pode estar vazio!");
    static inline const QString MensagemCNPJInvalido = QStringLiteral("Erro: CNPJ Inválido!");
    static inline const QString MensagemCPFInvalido = QStringLiteral("Erro: CPF Inválido!");
    static inline const QString MensagemCNPJVazio =
        QStringLiteral("O CNPJ do Participante Nao Pode Estar Vazio");
    static inline const QString MensagemParticipantePadrao =
        QStringLiteral("Erro: Não é possível eliminar o Participante Padrão!");
    static inline const QString MensagemNaoEliminado = QStringLiteral("Registro não Eliminado");
    static inline const QString MensagemProntoParaImportar =
        QStringLiteral("Atenção: pronto para inciar a importação");
    static inline const QString MensagemImportacaoConcluida = QStringLiteral("Concluida a importação!");
    static inline const QString MensagemSemDiretorioDeExportacao =
        QStringLiteral("Erro: não achei o diretorio temporário de exportacao");
    static inline const QString PerguntaMaiusculas =
        QStringLiteral("Altera descrição dos Participantes para maiúsculas e minúsculas");
    static inline const QString MensagemAlterandoDescricao = QStringLiteral("Alterando Descricao!");

    // Shown after the message of the line (or row) that stopped an import.
    static QString MensagemInterrompida(int posicao, int gravados,
                                        const QString& onde = QStringLiteral("na linha"));
    // The message of a duplicate tax number.
    static QString MensagemCNPJRepetido(const QString& valor);

    // Registers the opener on `empresa`.
    explicit TParticipantes(TDMDaEmpresa& empresa, QObject* parent = nullptr);
    ~TParticipantes() override;

    TDMDaEmpresa& Empresa;

    std::unique_ptr<TTabelaEditada> TabelaCadParticipantes;
    std::unique_ptr<TTabelaDePesquisa> TabelaPesquisaCadParticipantes;

    // The register's query, with the computed digits-only number.
    static QString ConsultaDosParticipantes();
    // Opens the table when not yet open; throws TErro.
    void AbreParticipantes();

    // --- validations (each throws TErro with its message) ---------------------------
    // `id`: the participant being saved (another one with the same value is a duplicate).
    void ValidaNomeDoParticipante(const QVariant& valor, const QVariant& id = {});
    void ValidaRazaoSocial(const QVariant& valor);
    // The number's form and check digits only (no database).
    static void ConfereFormaDoCPFCNPJ(const QString& valor);
    void ValidaCPFCNPJDoParticipante(const QVariant& valor, const QVariant& id = {});
    // The check of one typed cell (NOME, RAZ_SOCIAL, CPF_CNPJ; other columns pass).
    void ValidaCampo(const QString& coluna, const QVariant& valor, const QVariant& id);

    // --- cursor of the register -----------------------------------------------------
    // The row of TabelaCadParticipantes the participant object works on; -1 when none.
    int LinhaAtual() const;
    void DefineLinhaAtual(int linha);
    // Case-insensitive look-up in the search copy (see TClssCadParticipante).
    bool LocalizaParticipante(const QString& coluna, const QVariant& valor);

    // --- import and export ----------------------------------------------------------
    // (done, total) while an import runs; total 0 while the file is read.
    using TProgresso = std::function<void(int feito, int total)>;
    // Imports the "0150" records of an EFD file. True when the whole file was read
    // (the participants stored count in `gravados`).
    bool ImportaParticipantesEFD(const QString& arquivo, const TProgresso& progresso = {},
                                 int* gravados = nullptr);
    bool ImportaParticipantesXML(const QString& arquivo, bool soCodigos, const TProgresso& progresso = {},
                                 int* gravados = nullptr);
    // Writes Exporta/Participantes<code>.XML under the company's base folder; returns
    // the file name, empty on failure (shown).
    QString ExportaParticipantesXML(const QString& diretorioBase, const QString& codigoDaEmpresa);
    // The export file of a company.
    static QString ArquivoDeExportacao(const QString& diretorioBase, const QString& codigoDaEmpresa);

    // "Maiúsculas/Minúsculas": NOME, RAZ_SOCIAL, ENDERECO, CIDADE and BAIRRO in proper
    // case, after asking. True when the rows changed.
    bool AjustaDescricaoDosParticipantes();

private:
    struct TImportacao;
    void Prepara();
    QVariant mIdAtual; // identifier of the current row (a new row: its reserved key)
};

// The process-wide participants register, on the process-wide company data module.
TParticipantes& Participantes();

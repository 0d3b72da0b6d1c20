#pragma once
// "Cadastro de Participantes": the browse panel over the participants register, with the
// header buttons "Maiúsculas/Minúsculas", "Exportar", "Importar" and "CNPJ". The name,
// the legal name and the tax number are checked the moment a cell is typed; the whole
// row again when it is written.

#include "company/screens/TelaDeCadastroDaEmpresa.h"

#include <functional>

class TClssAux;
class TClssCadEmpresa;
class TParticipantes;

class TCadastroDeParticipantes : public TTelaDeCadastroDaEmpresa {
    Q_OBJECT
public:
    static inline const QString Titulo = QStringLiteral("Cadastro de Participantes");
    static inline const QString PerguntaSoCodigos = QStringLiteral("Apenas Atualiza Codigos Contabeis ?");
    static inline const QString PerguntaSped = QStringLiteral("Arquivo formato SPED ?");
    static inline const QString MensagemSemArquivo = QStringLiteral("Erro: Arquivo não escolhido!");
    static inline const QString PerguntaCodigo =
        QStringLiteral("Novo Participante. Digite um codigo para o participante:");

    // `participantes` and `cadastros`: the registers shown (nullptr: the process-wide ones);
    // `empresa`: the company whose export folder is used (nullptr: the current company).
    explicit TCadastroDeParticipantes(const TItemDoMenu& item = {}, TParticipantes* participantes = nullptr,
                                      TCadastrosDaEmpresa* cadastros = nullptr,
                                      TClssCadEmpresa* empresa = nullptr, QWidget* parent = nullptr);

    TParticipantes& Participantes() const;

    QPushButton* mBotaoExportar = nullptr;
    QPushButton* mBotaoImportar = nullptr;
    QPushButton* mBotaoCNPJ = nullptr;
    QPushButton* mBotaoConsultaRapida = nullptr;

    // The file dialog of "Importar": (caption, folder and name pattern, filter) -> chosen
    // file, empty when none. Replaceable (tests).
    std::function<QString(const QString& titulo, const QString& padrao, const QString& filtro)>
        EscolheArquivo;

    // The input box of "CNPJ" for a participant without code: (caption, default) -> the
    // code typed, empty when cancelled. Replaceable (tests).
    std::function<QString(const QString& pergunta, const QString& padrao)> PedeCodigo;

    // The company-number lookup window: shown for `cnpj` (digits only), it fills the
    // carrier and returns when closed. The desktop program installs the browser window;
    // without one the button says so.
    using TConsulta = std::function<void(TClssAux& aux, const QString& cnpj, QWidget* pai)>;
    static TConsulta& Consulta();
    static inline const QString MensagemSemConsulta =
        QStringLiteral("Erro: a consulta do CNPJ não está disponível neste programa.");

    // "Consulta Rápida": the JSON company-registry service (TConsultaRapidaCNPJ) in place
    // of the browser window. Empty or negative: the settings (tests point it at a local
    // server).
    QString EnderecoConsultaRapida;
    int DiasConsultaRapida = -1;
    int TempoLimiteConsultaRapidaMs = -1;

    void mBotaoImportarClick();
    void mBotaoExportarClick();
    void mBotaoCNPJClick();
    void mBotaoConsultaRapidaClick();

protected:
    void Monta() override;

private:
    // The lookup of both buttons for the grid's current participant: loads it (asking a
    // code for a new one), runs `consulta` with its CNPJ without punctuation and, when it
    // filled the carrier, copies what was found into the participant and stores it with
    // confirmation. `completo`: the legal name, municipality code, e-mail and telephone
    // found are taken too.
    void ConsultaEGrava(const std::function<bool(TClssAux& aux, const QString& cnpj)>& consulta, bool completo);
    TParticipantes* mParticipantes;
    TClssCadEmpresa* mEmpresa;
};

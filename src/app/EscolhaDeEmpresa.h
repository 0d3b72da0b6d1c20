#pragma once
// The company choice without its window: the list of companies, the row the two lookup
// fields stand on, what "&Ok" and "&Cancela" do to the company object, and the wiring
// of the chosen company into the report module.

#include "db/TabelaEditada.h"

#include <QString>

#include <functional>
#include <memory>

class TEscolhaDeEmpresa {
public:
    static inline const QString MensagemSemTabela =
        QStringLiteral("Nao consegui abrir a tabela de Empresas!");

    // Opens the companies. False after the messages when they cannot be read.
    bool Inicia();
    TTabelaEditada* Empresas() const { return mEmpresas.get(); }

    // The row the fields show first: the current company's (whose code becomes the stored
    // last code) or, with no company chosen, the stored last code's. -1 when none.
    int PosicaoInicial();

    // The row the lookup fields stand on (the search copy's current row); -1 when none.
    int Linha() const { return mLinha; }
    void DefineLinha(int linha);
    QString CodigoDaLinha() const;
    QString NomeDaLinha() const;

    // The code field changed: stands on the row with that code (-1 when none).
    int LocalizaCodigo(const QString& codigo);
    // The name field changed: stands on the first row whose name starts with `nome`,
    // ignoring case; stays where it was when none does. Returns the row.
    int LocalizaNome(const QString& nome);

    // "&Ok": the data directory becomes the current folder, the company of the current
    // row is opened; when that leaves no company the choice is cancelled. Each step is
    // followed by MostraResultado. True when a company is open.
    bool Ok(const QString& codigoDigitado);
    // "&Cancela": with the code field empty no company stays chosen, otherwise the
    // company stays as it was; then MostraResultado.
    bool Cancela(const QString& codigoDigitado);

    // After each choice: the code field becomes the stored last code, the report module
    // shows the company, then AoMostrarResultado (the windows' part).
    void MostraResultado(const QString& codigoDigitado);
    std::function<void()> AoMostrarResultado;

private:
    std::unique_ptr<TTabelaEditada> mEmpresas;
    int mLinha = -1;
};

#pragma once
// The user configuration object: the preferences of the logged user, one per process.
// It is created with the defaults below, filled at login from the configuration rows
// (section "CONFIGURACAO") and changed by the settings screens and the font buttons.

#include <QString>

class TClssConfiguracaoDoUsuario {
public:
    // Configuration keys (section "CONFIGURACAO"), as stored in ARQCONFIG.ATRIBUTO.
    static inline const QString Secao = QStringLiteral("CONFIGURACAO");
    static inline const QString ChaveSinalDebito1 = QStringLiteral("SINALDB1");
    static inline const QString ChaveSinalDebito2 = QStringLiteral("SINALDB2");
    static inline const QString ChaveSinalCredito1 = QStringLiteral("SINALCR1");
    static inline const QString ChaveSinalCredito2 = QStringLiteral("SINALCR2");
    static inline const QString ChavePermaneceConta = QStringLiteral("PERMANECE CODIGO CONTA");
    static inline const QString ChavePermaneceHistorico = QStringLiteral("PERMANECE CODIGO HISTORIC");
    static inline const QString ChaveTamanhoDaFonte = QStringLiteral("TAMANHO DA FONTE PADRAO");
    static inline const QString ChaveModeloCheque = QStringLiteral("MODELO CHEQUE PADRAO");
    static inline const QString ChaveModeloCopiaCheque = QStringLiteral("MODELO COPIA CHEQUE PADRAO");
    static inline const QString ChaveModeloEndosso = QStringLiteral("MODELO ENDOSSO CHEQUE PADRAO");

    // Widths of the balance sign marks.
    static constexpr int LarguraSinal1 = 1;
    static constexpr int LarguraSinal2 = 2;

    // Marks written before / after a debit (negative) and a credit (positive) balance.
    QString SinalDebito1 = QStringLiteral("-");
    QString SinalDebito2 = QStringLiteral("  ");
    QString SinalCredito1 = QStringLiteral(" ");
    QString SinalCredito2 = QStringLiteral("  ");

    // The entry screen keeps the account / history code for the next entry.
    bool PermaneceConta = true;
    bool PermaneceHistorico = true;

    // Font size of screens, dialogs and grids.
    int TamanhoDaFonte = 9;

    // Templates proposed by the cheque screen.
    QString ModeloCheque = QStringLiteral("Cheques Itau - Normal");
    QString ModeloCopiaCheque = QStringLiteral("Cheques Copia Cheque - Normal");
    QString ModeloEndosso = QStringLiteral("Cheques Endosso");

    // Back to the values of a process start. `alturaDaTela` is the screen height in
    // pixels (0 when unknown): above 768 the default font size is 10.
    void Inicializa(int alturaDaTela = 0);

    // The four sign marks and the two keep-code switches back to their defaults
    // (done before the configuration rows are read).
    void RestauraSinaisEPermanencias();

    static int TamanhoDaFontePadrao(int alturaDaTela);
};

// The one object of the process.
TClssConfiguracaoDoUsuario& ConfiguracaoDoUsuario();

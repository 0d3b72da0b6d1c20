#pragma once
// Rules of the main window that do not need a display: size and place, fonts, the
// header date, the daily update-check trigger and the font size buttons.

#include <QDate>
#include <QRect>
#include <QString>

#include <functional>

class TEstadoDaMaquina;

// Size and place of the main window on a screen (when it is not maximized): top at
// the screen's top; width screen − 20 up to 1024 pixels wide, else 1298; centred
// horizontally (a screen narrower than 1298 gets a negative left edge); height
// screen − 37 up to 768 pixels high, else 730.
QRect GeometriaDaJanelaPrincipal(const QRect& tela);

// Point size of the menu font: 11 on screens higher than 768 pixels, otherwise 0
// (the platform's menu font stays).
int TamanhoDaFonteDoMenu(int alturaDaTela);

// The header's date: "dddd, dd 'de ' MMMM yyyy" with Portuguese names, whatever the
// machine's locale (the pattern's literal "de " followed by a space gives two spaces).
QString TextoDaDataDoCabecalho(const QDate& data);

// The daily update-check trigger. The last run and today are compared as
// "dd/mm/yyyy" texts: when they differ today is stored, and when today is also a
// Monday or a Thursday the update check runs.
struct TDecisaoDeAtualizacao {
    bool gravaHoje = false;
    bool verifica = false;
};
TDecisaoDeAtualizacao DecideVerificacaoDeAtualizacao(const QString& ultimaExecucao, const QDate& hoje);

// Compares the machine's last run with `hoje`, stores `hoje` when they differ, and
// answers whether the update check runs now (first start of a Monday or a Thursday).
bool VerificaUltimaExecucao(TEstadoDaMaquina& estado, const QDate& hoje);

// Font size buttons: TamanhoDaFonte of the user configuration moves by `passo`
// within 8..12, the user is told the new size and asked whether to keep it; on "S"
// it is stored with `grava` (section "CONFIGURACAO", key "TAMANHO DA FONTE PADRAO").
// Returns the new size. Errors of `grava` propagate.
using TGravaConfiguracao =
    std::function<void(const QString& secao, const QString& atributo, const QString& conteudo)>;
inline constexpr int MenorTamanhoDaFonte = 8;
inline constexpr int MaiorTamanhoDaFonte = 12;
int MudaTamanhoDaFonte(int passo, const TGravaConfiguracao& grava);
int MudaTamanhoDaFonte(int passo); // stores with GravaConfiguracao

#pragma once
// Configuration rows (ARQCONFIG of the system database): one value per
// (NOMECONFIG, SECCAO, ATRIBUTO), read into the user configuration object at login.

#include <QString>

#include <functional>

// Reads the rows of the session's configuration (section "CONFIGURACAO") into the
// user configuration object and the session's currency mark. Answers false (after
// showing the error) when the rows cannot be read; the defaults then stay.
bool CarregaConfiguracao();

// Runs `acao` at the end of every CarregaConfiguracao that read the rows (the desktop
// program passes the user's font size on to its dialogs). An empty function removes it.
void DefineAoCarregarConfiguracao(std::function<void()> acao);

// Stores one value of the session's configuration: the row with exactly this name,
// section and key is changed, or a new row is inserted.
void GravaConfiguracao(const QString& secao, const QString& atributo, const QString& conteudo);

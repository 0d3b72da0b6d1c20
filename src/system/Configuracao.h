#pragma once
// Configuration rows (ARQCONFIG of the system database): one value per
// (NOMECONFIG, SECCAO, ATRIBUTO), read into the user configuration object at login.

#include <QString>

// Reads the rows of the session's configuration (section "CONFIGURACAO") into the
// user configuration object and the session's currency mark. Answers false (after
// showing the error) when the rows cannot be read; the defaults then stay.
bool CarregaConfiguracao();

// Stores one value of the session's configuration: the row with exactly this name,
// section and key is changed, or a new row is inserted.
void GravaConfiguracao(const QString& secao, const QString& atributo, const QString& conteudo);

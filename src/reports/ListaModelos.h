#pragma once
// Report template variants offered by the report screens: the files of the folder
// Relatorios under the data directory that match a kind's mask.

#include <QString>
#include <QStringList>

struct TListaDeModelos {
    QStringList modelos; // template names without ".rel" / ".REL", in the file list's order
    QString padrao;      // the entry to preselect (empty when the list is empty)
    int indicePadrao = -1;
};

// Lists "Relatorios/" + `mascara` in the system locator's `Diretorio`. The file
// names are sorted alphabetically ignoring case and the mask matches any case, so
// "conta.rel" is offered like "Conta.REL". `padrao` is the default template name
// (with or without ".REL"): the entry with that name is preselected, otherwise the first.
TListaDeModelos ListaModelos(const QString& mascara, const QString& padrao);

// The same listing in a given data directory.
TListaDeModelos ListaModelosEm(const QString& diretorio, const QString& mascara, const QString& padrao);

// The name with every ".rel" and ".REL" removed.
QString NomeDoModelo(const QString& arquivo);

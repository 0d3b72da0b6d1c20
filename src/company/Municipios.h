#pragma once
// The municipalities of Brazil: IBGE code (seven digits), name and state. The table ships
// with the program (data/Municipios/municipios.csv, see LICENCA.txt beside it) compiled in
// as a resource, so every installation, the command line and the tests have the same table
// whatever their data folder holds; it is read once, on first use.

#include <QList>
#include <QString>

struct TMunicipio {
    QString Codigo; // seven digits
    QString Nome;
    QString UF; // two capitals
    bool Achado() const { return !Codigo.isEmpty(); }
};

namespace Municipios {

// The municipality of an IBGE code (blanks around it ignored); empty when the code is
// not in the table.
TMunicipio PorCodigo(const QString& codigo);
// The municipality of a name within a state, ignoring case, accents and blanks around
// it; empty when the table has none.
TMunicipio PorNome(const QString& nome, const QString& uf);
// Every municipality, ordered by code.
const QList<TMunicipio>& Todos();

} // namespace Municipios

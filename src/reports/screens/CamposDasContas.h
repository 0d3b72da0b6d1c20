#pragma once
// What the report screens share about their account and department fields: the
// account codes of the company, the stored code of a typed one, the default account,
// the completer of the account fields and the name of a department for the header.

#include <QString>
#include <QStringList>

class QDateEdit;
class QHBoxLayout;
class QLineEdit;

namespace CamposDasContas {

// Every account code, in code order. Throws TErro when the accounts cannot be read.
QStringList Contas();
// Only the accounts not marked inactive, in code order.
QStringList ContasAtivas();
// The stored code matching a typed one (exact, then ignoring case); else the text typed.
QString ContaCadastrada(const QStringList& contas, const QString& digitada);
// The account "C" when it exists, else the first account ("" without accounts).
QString ContaPadrao(const QStringList& contas);
// Offers the codes while typing in each field.
void Completa(const QStringList& contas, const QList<QLineEdit*>& campos);
// Name of the department with that code ("" when none).
QString NomeDoDepartamento(const QString& codigo);
// The period's two date fields ("mDataInicial" "a" "mDataFinal"), day first, Tab
// leaving each field; the row to put in the screen's form.
QHBoxLayout* Periodo(QDateEdit*& inicial, QDateEdit*& final);

} // namespace CamposDasContas

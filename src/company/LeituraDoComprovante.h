#pragma once
// Reading the tax authority's registration certificate page (the result of the
// company-number query): the page's visible text, line by line, and the labels it
// prints above each value. The lookup window runs it on what the browser shows; it needs
// no browser, so it is also run on page text and HTML directly.

#include "company/ClssAux.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace LeituraDoComprovante {

// The query form page and the result page, by the names in their addresses.
inline const QString PaginaDaConsulta = QStringLiteral("Cnpjreva_Solicitacao2.asp");
inline const QString PaginaDoComprovante = QStringLiteral("Cnpjreva_Comprovante.asp");
// Where the query page lives under the site's address.
inline const QString CaminhoDaConsulta = QStringLiteral("PessoaJuridica/CNPJ/cnpjreva/");
// The site used when the setting "ConsultaCNPJ/Site" is empty.
inline const QString SitePadrao = QStringLiteral("http://www.receita.fazenda.gov.br/");

// The labels read, in the order of the reading template.
inline const QString RotuloNumero = QStringLiteral("NÚMERO DE INSCRIÇÃO");
inline const QString RotuloNomeEmpresarial = QStringLiteral("NOME EMPRESARIAL");
inline const QString RotuloLogradouro = QStringLiteral("LOGRADOURO");
inline const QString RotuloNumeroDoEndereco = QStringLiteral("NÚMERO");
inline const QString RotuloComplemento = QStringLiteral("COMPLEMENTO");
inline const QString RotuloCep = QStringLiteral("CEP");
inline const QString RotuloBairro = QStringLiteral("BAIRRO/DISTRITO");
inline const QString RotuloMunicipio = QStringLiteral("MUNICÍPIO");
inline const QString RotuloUf = QStringLiteral("UF");
inline const QString RotuloAtividade = QStringLiteral("CÓDIGO E DESCRIÇÃO DA ATIVIDADE ECONÔMICA PRINCIPAL");
inline const QString RotuloNatureza = QStringLiteral("CÓDIGO E DESCRIÇÃO DA NATUREZA JURÍDICA");
QStringList Rotulos();

// Label -> value: for each line equal (trimmed) to a label, the next line trimmed; a
// later match overwrites an earlier one.
QList<QPair<QString, QString>> Le(const QStringList& linhas);
// The address of the query page: the site (with its trailing "/") + CaminhoDaConsulta +
// PaginaDaConsulta.
QString EnderecoDaConsulta(const QString& site);
// The site of the setting "ConsultaCNPJ/Site" (SitePadrao when empty).
QString SiteConfigurado();
// ".", "/" and "-" off.
QString SemPontuacao(const QString& texto);
// Fills the carrier from what was read. False (carrier untouched) when the page had no
// registration number.
bool PassaAoPortador(const QList<QPair<QString, QString>>& lidos, TClssAux& aux);
// The visible text of an HTML page, one line per block (for reading a page's source).
QStringList LinhasDoHtml(const QString& html);

} // namespace LeituraDoComprovante

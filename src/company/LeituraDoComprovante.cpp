/*
 * Turns the visible text of a certificate page into label and value pairs, then copies those into
 * a TClssAux. LinhasDoHtml supplies the lines when the input is page source, Le pairs each label
 * with the line under it, and PassaAoPortador finds the values again by the same label constants.
 * SiteConfigurado and EnderecoDaConsulta compose the address to query. No state is kept between
 * calls.
 */
#include "company/LeituraDoComprovante.h"

#include "company/ClssCadParticipante.h"

#include <QSettings>
#include <QTextDocument>

namespace LeituraDoComprovante {

QStringList Rotulos() {
    return {RotuloNumero,           RotuloNomeEmpresarial, RotuloLogradouro,
            RotuloNumeroDoEndereco, RotuloComplemento,     RotuloCep,
            RotuloBairro,           RotuloMunicipio,       RotuloUf,
            RotuloAtividade,        RotuloNatureza};
}

QList<QPair<QString, QString>> Le(const QStringList& linhas) {
    QList<QPair<QString, QString>> lidos;
    for (const QString& rotulo : Rotulos())
        lidos.append({rotulo, QString()});
    // The loop stops one line early because a label on the last line has no value below it; with
    // an empty list it does not run.
    for (qsizetype i = 0; i + 1 < linhas.size(); ++i) {
        const QString linha = linhas.at(i).trimmed();
        // The whole line must equal the label, so "NÚMERO DE INSCRIÇÃO" is not taken for "NÚMERO".
        for (auto& [rotulo, valor] : lidos)
            if (!rotulo.trimmed().isEmpty() && linha == rotulo)
                valor = linhas.at(i + 1).trimmed();
    }
    return lidos;
}

QString EnderecoDaConsulta(const QString& site) {
    QString s = site.trimmed();
    if (!s.endsWith(QLatin1Char('/')))
        s += QLatin1Char('/');
    return s + CaminhoDaConsulta + PaginaDaConsulta;
}

QString SiteConfigurado() {
    // The per-user settings store of the program (the same file as the window state).
    const QSettings configuracoes(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Tesora"),
                                  QStringLiteral("Tesora"));
    const QString site = configuracoes.value(QStringLiteral("ConsultaCNPJ/Site")).toString().trimmed();
    return site.isEmpty() ? SitePadrao : site;
}

QString SemPontuacao(const QString& texto) {
    QString s = texto;
    s.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
    return s;
}

bool PassaAoPortador(const QList<QPair<QString, QString>>& lidos, TClssAux& aux) {
    auto valor = [&lidos](const QString& rotulo) {
        for (const auto& [r, v] : lidos)
            if (r == rotulo)
                return v;
        return QString();
    };
    // Tested before the first assignment, which is what leaves the carrier as it was on failure.
    const QString numero = valor(RotuloNumero);
    if (numero.isEmpty())
        return false;
    aux.NumeroFormatado = numero;
    aux.SoNumeros = TClssCadParticipante::SoNumeros(numero);
    aux.Codigo = aux.SoNumeros;
    aux.RazaoSocial = valor(RotuloNomeEmpresarial);
    aux.Nome = aux.RazaoSocial;
    aux.Endereco.Logradouro = valor(RotuloLogradouro);
    // The complement joins the street: "RUA A" and "SALA 2" become "RUA A SALA 2".
    const QString complemento = valor(RotuloComplemento);
    if (!complemento.isEmpty())
        aux.Endereco.Logradouro += QLatin1Char(' ') + complemento;
    aux.Endereco.Numero = valor(RotuloNumeroDoEndereco);
    aux.Endereco.Bairro = valor(RotuloBairro);
    aux.Endereco.Cep = SemPontuacao(valor(RotuloCep));
    aux.Endereco.Cidade.Nome = valor(RotuloMunicipio);
    aux.Endereco.UF.Sigla = valor(RotuloUf);
    aux.Atividade = SemPontuacao(valor(RotuloAtividade));
    return true;
}

QStringList LinhasDoHtml(const QString& html) {
    QTextDocument documento;
    documento.setHtml(html);
    return documento.toPlainText().split(QLatin1Char('\n'));
}

} // namespace LeituraDoComprovante

/*
 * Reprints documents for entries of a period by filling the module with the cheque data and
 * binding it to a template through ExecucaoDoRelatorio::Monta. The template is tried once before
 * the data is read, and the report returned comes from a second Monta, after the datasets and
 * variables are set. The account and department rules are applied to the module's parameter record
 * itself, so the caller sees them changed.
 */
#include "reports/ExecucaoDosCheques.h"

#include "common/Erro.h"
#include "common/Rotinas.h"
#include "company/ClssCadEmpresa.h"
#include "db/BancoDeDados.h"
#include "reports/DMRelatorios.h"
#include "reports/DadosDasListagens.h"
#include "reports/DadosDosCheques.h"
#include "reports/ExecucaoDoRelatorio.h"
#include "reports/engine/Relatorio.h"

namespace ExecucaoDosCheques {

std::unique_ptr<TRelatorio> ExecutaReimpressao(TDMRelatorios& modulo, TBancoDeDados& empresa,
                                               const TPedidoDeReimpressao& pedido) {
    TmDadosParaRelatorio& p = modulo.DadosParaRelatorio;
    ExecucaoDoRelatorio::ConferePaginaInicial(pedido.paginaInicial);
    if (!p.DataInicial.isValid() || !p.DataFinal.isValid())
        throw TErro(QStringLiteral("Erro: informe o período do relatório!"));
    if (p.DataFinal < p.DataInicial)
        throw TErro(QStringLiteral("Erro: a data final do período não pode ser anterior à data inicial!"));
    if (p.ContaFinal.trimmed().isEmpty() || p.ContaFinal < p.ContaInicial)
        p.ContaFinal = p.ContaInicial;
    p.Departamento = p.Departamento.left(5).trimmed();

    const QString arquivo = pedido.modelo + QStringLiteral(".REL");
    const QStringList conjuntos{TDMRelatorios::CDSAuxMovDiarioRelatorios};
    // The template is checked before the data is read.
    ExecucaoDoRelatorio::Monta(modulo, arquivo, conjuntos, pedido.paginaInicial);
    modulo.RetiraFiltros();
    // Read once, so the builder and the header agree: a department left in the record is not
    // printed for a company that does not use departments.
    const bool departamentos = EmpresaAtual().UsaDepartamentos;
    DadosDosCheques::PreparaChequesDoPeriodo(modulo, empresa, departamentos);
    if (empresa.Conectado())
        DadosDasListagens::PreparaTabelaDaEmpresa(modulo, empresa);

    QString cabecalho = pedido.modelo;
    if (departamentos && !p.Departamento.isEmpty())
        cabecalho += QStringLiteral(" Depto ") + p.Departamento;
    cabecalho += QStringLiteral(" - De ") + DataTexto(p.DataInicial) + QStringLiteral(" A ") + DataTexto(p.DataFinal);
    ExecucaoDoRelatorio::DefineVariaveisComuns(modulo, cabecalho, pedido.paginaInicial);
    // Has to be defined before the last Monta, which passes the variables on to the report.
    modulo.DefineVariavel(VariavelSegundaVia, TextoSegundaVia);
    return ExecucaoDoRelatorio::Monta(modulo, arquivo, conjuntos, pedido.paginaInicial);
}

} // namespace ExecucaoDosCheques

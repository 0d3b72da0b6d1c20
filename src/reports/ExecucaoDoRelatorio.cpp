/*
 * Turns a request for a report into a bound TRelatorio, with TDMRelatorios as the shared workspace
 * that holds the parameter record, datasets, links and variables. Each Executa function first
 * calls Monta and drops the result, just to have an unusable template refused early. It then has
 * the builders fill the datasets, defines the variables and calls Monta again for the report it
 * returns. Monta binds what the module holds at that moment, so data and variables must be
 * complete before the second call. The period and account checks also normalise the parameter
 * record in place, and the header lines rely on that.
 */
#include "reports/ExecucaoDoRelatorio.h"

#include "common/Erro.h"
#include "common/Rotinas.h"
#include "company/ClssCadEmpresa.h"
#include "db/BancoDeDados.h"
#include "reports/DMRelatorios.h"
#include "reports/DadosDasListagens.h"
#include "reports/DadosDoExtrato.h"
#include "reports/DadosDosResumos.h"
#include "reports/engine/Relatorio.h"
#include "sessao/ClssConfiguracaoDoUsuario.h"
#include "sessao/SessaoAtual.h"

#include <QFileInfo>
#include <QSet>

namespace ExecucaoDoRelatorio {

// Both limits are accepted: 1 and 99999 pass, 0 and 100000 throw. Monta repeats this check, and
// that is the only one ExecutaListagem gets; the other Executa functions call it first, so a bad
// page number stops them before any query.
void ConferePaginaInicial(int pagina) {
    if (pagina < 1 || pagina > MaiorPaginaInicial)
        throw TErro(QStringLiteral("Erro: o Nº da Página Inicial deve estar entre 1 e %1!").arg(MaiorPaginaInicial));
}

// The company fields come from EmpresaAtual(), the company of the session, so no database handle
// is needed here. The values stay in the module until Liga passes them to a report.
void DefineVariaveisComuns(TDMRelatorios& modulo, const QString& cabecalho, int paginaInicial) {
    const TClssCadEmpresa& empresa = EmpresaAtual();
    modulo.DefineVariavel(QStringLiteral("mNomEmpresa"), empresa.Nome);
    modulo.DefineVariavel(QStringLiteral("mCNPJEmpresa"), empresa.CpfCnpj.trimmed());
    modulo.DefineVariavel(QStringLiteral("mInscEstadEmpresa"), empresa.InscricaoEstadual.trimmed());
    modulo.DefineVariavel(QStringLiteral("mMsgCabecalho"), cabecalho);
    modulo.DefineVariavel(QStringLiteral("mDataAtual"), DataTexto(SessaoAtual().DataDeTrabalho));
    // With zero or a negative number the variable is not touched, so a value defined earlier in
    // the module stays.
    if (paginaInicial > 0)
        modulo.DefineVariavel(QStringLiteral("mPaginaInicial"), QString::number(paginaInicial));
}

void DefineVariaveisDasListagens(TDMRelatorios& modulo) {
    // The company record knows only the CNPJ (identification type "1") and always
    // prints the company name.
    modulo.DefineVariavel(QStringLiteral("mTipoIdentificacaoEmpresa"), QStringLiteral("1"));
    modulo.DefineVariavel(QStringLiteral("mCNPJCEIEmpresa"),
                          QStringLiteral(" CNPJ:") + EmpresaAtual().CpfCnpj.trimmed());
    modulo.DefineVariavel(QStringLiteral("mImprNomEmpresa"), QStringLiteral("S"));
}

// Rebinds from scratch: datasets, links and variables of an earlier binding are removed first, so
// nothing the module no longer holds stays in the report. The options are only changed in the data
// directory; Monta sets the page and the date afterwards.
void Liga(TRelatorio& r, const TDMRelatorios& modulo) {
    r.RemoveConjuntos();
    r.LimpaLigacoes();
    for (const QString& nome : modulo.NomesDosConjuntos()) {
        const TConjuntoDoRelatorio& c = modulo.Conjunto(nome);
        // A dataset that has not been filled is passed over together with its link, so no link is
        // defined for a master without data.
        if (!c.Dados)
            continue;
        // The dataset being visited is the master of the link; the detail is known only by its
        // name and may be added in a later turn of the loop.
        if (c.Ligacao)
            r.DefineLigacao(TLigacaoDeConjuntos{nome, c.Ligacao->Detalhe, c.Ligacao->CampoDoMestre,
                                                c.Ligacao->CampoDoDetalhe});
        if (!c.Filtro) {
            // Without a filter the dataset is handed over as it is, with no rows copied here.
            r.AdicionaConjunto(c.Dados);
            continue;
        }
        // The filtered copy keeps the name and the fields of the original, because bands and links
        // find a dataset by name. LinhaVisivel takes the row number of the original: if row 1 of
        // rows 0 to 2 is hidden, the copy holds the old rows 0 and 2 as its rows 0 and 1.
        auto filtrado = std::make_shared<TConjuntoDeDados>(c.Dados->Nome(), c.Dados->Campos());
        for (int i = 0; i < c.Dados->QuantidadeDeLinhas(); ++i)
            if (c.LinhaVisivel(i))
                filtrado->AdicionaLinha(c.Dados->Linha(i));
        r.AdicionaConjunto(filtrado);
    }
    r.LimpaVariaveis();
    for (auto it = modulo.Variaveis().cbegin(); it != modulo.Variaveis().cend(); ++it)
        r.DefineVariavel(it.key(), it.value());
    r.Opcoes().pastaDeDados = modulo.DiretorioDeDados;
}

// The checks go from cheap to costly: page number, template name, file on disk, loading, and last
// the datasets the bands ask for. Binding comes after all of them, so a refusal throws before Liga
// runs. The caller owns the returned report.
std::unique_ptr<TRelatorio> Monta(const TDMRelatorios& modulo, const QString& arquivo, const QStringList& conjuntos,
                                  int paginaInicial) {
    ConferePaginaInicial(paginaInicial);
    // Callers append ".REL" to the chosen name, so a screen with nothing chosen arrives here as
    // ".REL" and not as an empty text. Stripping the extension from a copy reveals that case.
    if (QString(arquivo).remove(QStringLiteral(".REL"), Qt::CaseInsensitive).trimmed().isEmpty())
        throw TErro(QStringLiteral("Erro: escolha um modelo de relatório!"));
    const QString caminho = QFileInfo(modulo.CaminhoDoModelo(arquivo)).absoluteFilePath();
    if (!QFileInfo(caminho).isFile())
        throw TErro(QStringLiteral("Erro: modelo de relatório não encontrado: ") + caminho);
    auto r = std::make_unique<TRelatorio>();
    // A file that loads but has no bands is refused as well, since there would be nothing to
    // print. The first problem the loader recorded, if there is one, goes on a second line of the
    // message.
    if (!r->CarregaModelo(caminho) || r->Modelo().QuantidadeDeBandas() == 0) {
        QString detalhe;
        if (!r->Problemas().isEmpty())
            detalhe = QStringLiteral("\n") + r->Problemas().constFirst().mensagem;
        throw TErro(QStringLiteral("Erro: o arquivo não é um modelo de relatório válido: ") + caminho + detalhe);
    }
    QSet<QString> fornecidos(conjuntos.cbegin(), conjuntos.cend());
    // Accepted for every template without being listed in `conjuntos`, because the company record
    // is filled by PreparaEmpresa and not by the builder of the report.
    fornecidos.insert(TDMRelatorios::CDSAuxTabelaEmpresas);
    for (int i = 0; i < r->Modelo().QuantidadeDeBandas(); ++i) {
        const TBandaDoRelatorio* b = r->Modelo().Banda(i);
        if (!b->EhDeDados())
            continue;
        const QString conjunto = b->Texto(QStringLiteral("ConjuntoDeDados")).trimmed();
        // A data band that names no dataset passes. The comparison is exact after trimming, so a
        // template that writes a dataset name in other letter case is refused.
        if (!conjunto.isEmpty() && !fornecidos.contains(conjunto))
            throw TErro(QStringLiteral("Erro: o modelo %1 usa o conjunto de dados \"%2\", que este relatório "
                                       "não preenche.")
                            .arg(caminho, conjunto));
    }
    Liga(*r, modulo);
    // Set after Liga, which leaves these two options alone. The printed date is the working date
    // of the session, not the clock of the machine.
    r->Opcoes().primeiraPagina = paginaInicial;
    r->Opcoes().data = SessaoAtual().DataDeTrabalho;
    return r;
}

void ConferePeriodo(const TmDadosParaRelatorio& p) {
    // 1899-12-30 is a valid QDate, so isValid() alone would let it through; it is treated here as
    // a date that was not filled in.
    if (!p.DataInicial.isValid() || !p.DataFinal.isValid() || p.DataInicial == QDate(1899, 12, 30) ||
        p.DataFinal == QDate(1899, 12, 30))
        throw TErro(QStringLiteral("Erro: informe o período do relatório!"));
    // A period of one day, with both dates equal, is allowed.
    if (p.DataFinal < p.DataInicial)
        throw TErro(QStringLiteral("Erro: a data final do período não pode ser anterior à data inicial!"));
}

// Expects a department that is already trimmed, as a code made of blanks would count as given.
// With modelo "Extrato", department "01" and name "Vendas" the line begins "Extrato Depto 01
// Vendas - De ".
QString CabecalhoDoPeriodo(const QString& modelo, const TmDadosParaRelatorio& p, const QString& nomeDoDepartamento) {
    QString cabecalho = modelo;
    if (!p.Departamento.isEmpty())
        cabecalho += QStringLiteral(" Depto ") + p.Departamento + QLatin1Char(' ') + nomeDoDepartamento;
    return cabecalho + QStringLiteral(" - De ") + DataTexto(p.DataInicial) + QStringLiteral(" A ") +
           DataTexto(p.DataFinal);
}

namespace {

// Company record for the templates, when a company database is open.
void PreparaEmpresa(TDMRelatorios& modulo, TBancoDeDados& empresa) {
    // With the database closed nothing is filled and no error is raised.
    if (empresa.Conectado())
        DadosDasListagens::PreparaTabelaDaEmpresa(modulo, empresa);
}

// Counts the registered accounts the request covers. Accounts picked one by one take precedence
// over the range, which is then not looked at. Rows of CONTAS are counted, so an account listed
// twice adds nothing, and a result above zero does not mean that every chosen account exists.
int ContaContas(TBancoDeDados& banco, const TmDadosParaRelatorio& p) {
    if (!p.ContasEscolhidas.isEmpty()) {
        QStringList marcas;
        QVariantList valores;
        for (const QString& c : p.ContasEscolhidas) {
            // One placeholder for each account keeps the values out of the SQL text: three
            // accounts give "IN (?,?,?)" with three bound values in the same order.
            marcas << QStringLiteral("?");
            valores << c;
        }
        return banco
            .Consulta(QStringLiteral("SELECT COUNT(*) FROM CONTAS WHERE CONTA IN (") + marcas.join(QLatin1Char(',')) +
                          QLatin1Char(')'),
                      valores)
            .Escalar()
            .toInt();
    }
    return banco
        .Consulta(QStringLiteral("SELECT COUNT(*) FROM CONTAS WHERE CONTA BETWEEN ? AND ?"),
                  {p.ContaInicial.trimmed(), p.ContaFinal})
        .Escalar()
        .toInt();
}

// Period, account range (the last account becomes the first when empty or lower) and
// department of the record, checked and normalised before anything is read.
void ConferePeriodoEContas(TmDadosParaRelatorio& p, TBancoDeDados& empresa) {
    ConferePeriodo(p);
    // The comparison is between texts. With "200" as first and "100" as last account, the last
    // becomes "200" and the report covers that single account. The change is made in the module's
    // own record, so the builders and the header see it.
    if (p.ContaFinal.trimmed().isEmpty() || p.ContaFinal < p.ContaInicial)
        p.ContaFinal = p.ContaInicial;
    // Cutting before trimming reduces a padded code followed by a name to the code alone: "AB
    // Vendas" becomes "AB   " and then "AB".
    p.Departamento = p.Departamento.left(5).trimmed();
    // Runs after the range is normalised, otherwise a lower last account would count nothing and
    // be refused. One existing account is enough to go on.
    if (ContaContas(empresa, p) == 0)
        throw TErro(p.ContasEscolhidas.isEmpty()
                        ? QStringLiteral("Erro: nenhuma conta cadastrada entre %1 e %2!")
                              .arg(p.ContaInicial.trimmed(), p.ContaFinal)
                        : QStringLiteral("Erro: nenhuma das contas escolhidas está cadastrada!"));
}

// Gives a sign exactly `largura` characters: "DB" with width 1 becomes "D", "D" with width 2
// becomes "D ", and an empty sign becomes blanks. leftJustified only pads, so the cut has to be
// made by left().
QString Sinal(const QString& sinal, int largura) {
    return sinal.left(largura).leftJustified(largura, QLatin1Char(' '));
}

} // namespace

std::unique_ptr<TRelatorio> ExecutaExtrato(TDMRelatorios& modulo, TBancoDeDados& empresa,
                                           const TPedidoDoExtrato& pedido) {
    TmDadosParaRelatorio& p = modulo.DadosParaRelatorio;
    ConferePaginaInicial(pedido.paginaInicial);
    ConferePeriodoEContas(p, empresa);

    const QString arquivo = pedido.modelo + QStringLiteral(".REL");
    const bool matricial = TDMRelatorios::EhMatricial(pedido.modelo);
    // The templates are checked before the data is read: nothing half done on a refusal.
    const QStringList conjuntos = {TDMRelatorios::CDSAuxMovDiarioRelatorios,
                                   TDMRelatorios::CDSAuxMovDiarioRelatorios2,
                                   TDMRelatorios::CDSAuxMovDiarioRelatorios3};
    Monta(modulo, arquivo, conjuntos, pedido.paginaInicial);
    // The detail template is appended only to models that EhMatricial does not recognise; for the
    // others the request is ignored here.
    const bool anexaDetalhes = pedido.listaDetalheDosSaldos && !matricial;
    if (anexaDetalhes)
        Monta(modulo, ModeloDoDetalheDosSaldos, conjuntos, pedido.paginaInicial);

    // Liga leaves out the hidden rows of a dataset that has a filter, so filters of an earlier
    // report must go before this one is built.
    modulo.RetiraFiltros();
    DadosDoExtrato::PreparaExtrato(modulo, empresa, EmpresaAtual().UsaDepartamentos);
    PreparaEmpresa(modulo, empresa);

    DefineVariaveisComuns(modulo, CabecalhoDoPeriodo(pedido.modelo, p, pedido.nomeDoDepartamento),
                          pedido.paginaInicial);
    const TClssConfiguracaoDoUsuario& cfg = ConfiguracaoDoUsuario();
    const auto sn = [](bool v) { return v ? QStringLiteral("S") : QStringLiteral("N"); };
    modulo.DefineVariavel(QStringLiteral("mNivelDeAnalise"), QString::number(EmpresaAtual().PlanoDeContas.Niveis));
    modulo.DefineVariavel(QStringLiteral("mSinalCR1"), Sinal(cfg.SinalCredito1, 1));
    modulo.DefineVariavel(QStringLiteral("mSinalCR2"), Sinal(cfg.SinalCredito2, 2));
    modulo.DefineVariavel(QStringLiteral("mSinalDB1"), Sinal(cfg.SinalDebito1, 1));
    modulo.DefineVariavel(QStringLiteral("mSinalDB2"), Sinal(cfg.SinalDebito2, 2));
    modulo.DefineVariavel(QStringLiteral("mLinhasSeparadoras"), QStringLiteral("N"));
    modulo.DefineVariavel(QStringLiteral("mOrdemExtrato"), p.ColunaData);
    modulo.DefineVariavel(QStringLiteral("mExtratoNormal"), sn(p.ExtratoNormal));
    modulo.DefineVariavel(QStringLiteral("mApenasNaoConciliados"), sn(p.ApenasNaoConciliados));
    // Carries the request itself and not `anexaDetalhes`, so a template recognised by EhMatricial
    // still receives "S" although nothing is appended to it.
    modulo.DefineVariavel(QStringLiteral("ImprimeDetalhesSaldos"), sn(pedido.listaDetalheDosSaldos));

    auto relatorio = Monta(modulo, arquivo, conjuntos, pedido.paginaInicial);
    // The appended report is built from the same module, so it shows the same data and variables
    // and starts from the same page number option.
    if (anexaDetalhes)
        relatorio->Anexa(Monta(modulo, ModeloDoDetalheDosSaldos, conjuntos, pedido.paginaInicial));
    return relatorio;
}

std::unique_ptr<TRelatorio> ExecutaResumoDosSaldos(TDMRelatorios& modulo, TBancoDeDados& empresa,
                                                   const TPedidoDoResumo& pedido) {
    TmDadosParaRelatorio& p = modulo.DadosParaRelatorio;
    ConferePaginaInicial(pedido.paginaInicial);
    // Must come before ConferePeriodoEContas, which would otherwise count the chosen accounts and
    // leave the range unchecked. The list is emptied in the module's record, so the caller loses
    // it too.
    p.ContasEscolhidas.clear(); // the summary takes the range only
    ConferePeriodoEContas(p, empresa);
    const QString arquivo = pedido.modelo + QStringLiteral(".REL");
    // A template that reads CDSAuxMovDiarioRelatorios2 is refused here, although the extract
    // accepts it. The same list applies to the detail template.
    const QStringList conjuntos = {TDMRelatorios::CDSAuxMovDiarioRelatorios, TDMRelatorios::CDSAuxMovDiarioRelatorios3};
    Monta(modulo, arquivo, conjuntos, pedido.paginaInicial);
    const bool anexaDetalhes = pedido.listaDetalheDosSaldos && !TDMRelatorios::EhMatricial(pedido.modelo);
    if (anexaDetalhes)
        Monta(modulo, ModeloDoDetalheDosSaldos, conjuntos, pedido.paginaInicial);

    modulo.RetiraFiltros();
    DadosDosResumos::PreparaResumoDosSaldos(modulo, empresa, EmpresaAtual().UsaDepartamentos);
    PreparaEmpresa(modulo, empresa);
    DefineVariaveisComuns(modulo, CabecalhoDoPeriodo(pedido.modelo, p, pedido.nomeDoDepartamento),
                          pedido.paginaInicial);
    modulo.DefineVariavel(QStringLiteral("mDepartamento"), p.Departamento);
    modulo.DefineVariavel(QStringLiteral("ImprimeDetalhesSaldos"),
                          pedido.listaDetalheDosSaldos ? QStringLiteral("S") : QStringLiteral("N"));
    modulo.DefineVariavel(QStringLiteral("mMsgCabecalho2"),
                          QStringLiteral("Conta ") + p.ContaInicial + QStringLiteral(" A ") + p.ContaFinal);

    auto relatorio = Monta(modulo, arquivo, conjuntos, pedido.paginaInicial);
    if (anexaDetalhes)
        relatorio->Anexa(Monta(modulo, ModeloDoDetalheDosSaldos, conjuntos, pedido.paginaInicial));
    return relatorio;
}

// Works without a template, for callers that want only the data. All the checks come before the
// filters are removed and the builder runs, so a refusal leaves the module's datasets as they
// were.
void PreparaResumoMesAMes(TDMRelatorios& modulo, TBancoDeDados& empresa) {
    TmDadosParaRelatorio& p = modulo.DadosParaRelatorio;
    ConferePeriodoEContas(p, empresa);
    p.TipoInicial = p.TipoInicial.trimmed();
    p.TipoFinal = p.TipoFinal.trimmed();
    // An empty first type skips the check of the type range altogether, even if a last type was
    // given. Otherwise the last type follows the rule of the accounts: first "5" with an empty
    // last gives "5" to "5".
    if (!p.TipoInicial.isEmpty()) {
        if (p.TipoFinal.isEmpty() || p.TipoFinal < p.TipoInicial)
            p.TipoFinal = p.TipoInicial;
        const int tipos = empresa
                              .Consulta(QStringLiteral("SELECT COUNT(*) FROM TIPOS WHERE CODIGO BETWEEN CAST(? AS VARCHAR(20)) AND CAST(? AS VARCHAR(20))"),
                                        {p.TipoInicial, p.TipoFinal})
                              .Escalar()
                              .toInt();
        if (tipos == 0)
            throw TErro(QStringLiteral("Erro: nenhum tipo de lançamento cadastrado entre %1 e %2!")
                            .arg(p.TipoInicial, p.TipoFinal));
    }
    modulo.RetiraFiltros();
    DadosDosResumos::PreparaResumoPorTipo(modulo, empresa, EmpresaAtual().UsaDepartamentos);
}

std::unique_ptr<TRelatorio> ExecutaResumoMesAMes(TDMRelatorios& modulo, TBancoDeDados& empresa,
                                                 const TPedidoDoResumo& pedido) {
    TmDadosParaRelatorio& p = modulo.DadosParaRelatorio;
    ConferePaginaInicial(pedido.paginaInicial);
    const QString arquivo = pedido.modelo + QStringLiteral(".REL");
    const QStringList conjuntos = {TDMRelatorios::CDSAuxMovDiarioRelatorios};
    Monta(modulo, arquivo, conjuntos, pedido.paginaInicial);
    PreparaResumoMesAMes(modulo, empresa);
    PreparaEmpresa(modulo, empresa);
    // `p` refers to the module's record, which PreparaResumoMesAMes has just normalised; building
    // the header earlier would print the department and accounts as typed.
    DefineVariaveisComuns(modulo, CabecalhoDoPeriodo(pedido.modelo, p, pedido.nomeDoDepartamento),
                          pedido.paginaInicial);
    modulo.DefineVariavel(QStringLiteral("mDepartamento"), p.Departamento);
    modulo.DefineVariavel(QStringLiteral("mMsgCabecalho2"),
                          QStringLiteral("Conta ") + p.ContaInicial + QStringLiteral(" A ") + p.ContaFinal);
    return Monta(modulo, arquivo, conjuntos, pedido.paginaInicial);
}

std::unique_ptr<TRelatorio> ExecutaListagem(TDMRelatorios& modulo, TListagem listagem, TBancoDeDados& empresa,
                                            TBancoDeDados& sistema, const QString& modelo, int paginaInicial) {
    TmDadosParaRelatorio& p = modulo.DadosParaRelatorio;
    const QString arquivo = modelo + QStringLiteral(".REL");
    QString cabecalho;
    QString conjunto = TDMRelatorios::CDSAuxMovDiarioRelatorios;
    // The dataset name is settled in a switch of its own because the trial Monta needs it before
    // any data is read. A new TListagem value needs a look at both switches: here it falls to the
    // default, below it would leave the header empty and the data unfilled.
    switch (listagem) {
    case TListagem::Empresas:
    case TListagem::Historicos:
        conjunto = TDMRelatorios::CDSAuxRelatoriosPrinc1;
        break;
    default:
        break;
    }
    Monta(modulo, arquivo, {conjunto}, paginaInicial);
    modulo.RetiraFiltros();
    switch (listagem) {
    case TListagem::Empresas:
        DadosDasListagens::PreparaEmpresas(modulo, sistema);
        cabecalho = QStringLiteral("Cadastro de Empresas Normal");
        break;
    case TListagem::Historicos:
        DadosDasListagens::PreparaHistoricos(modulo, sistema);
        cabecalho = QStringLiteral("Cadastro de Historicos Normal");
        break;
    case TListagem::Departamentos:
        DadosDasListagens::PreparaDepartamentos(modulo, empresa);
        cabecalho = QStringLiteral("Cadastro de Departamentos Normal");
        break;
    case TListagem::Contas:
        DadosDasListagens::PreparaContas(modulo, empresa);
        // The range is read from the record after the builder has run, and this function does not
        // check or normalise it.
        cabecalho = QStringLiteral("Listagem das Contas Normal - De ") + p.ContaInicial + QStringLiteral(" A ") +
                    p.ContaFinal;
        break;
    case TListagem::Tipos:
        DadosDasListagens::PreparaTipos(modulo, empresa);
        cabecalho = QStringLiteral("Tipos de Lancamentos - De ") + p.TipoInicial + QStringLiteral(" A ") +
                    p.TipoFinal;
        break;
    }
    PreparaEmpresa(modulo, empresa);
    DefineVariaveisComuns(modulo, cabecalho, paginaInicial);
    DefineVariaveisDasListagens(modulo);
    return Monta(modulo, arquivo, {conjunto}, paginaInicial);
}

// The prefix has 17 characters and must match in letter case: "Termo de Abertura - Caixa" is an
// opening term, "Termo de Encerramento" is not.
bool EhTermoDeAbertura(const QString& modelo) {
    return modelo.left(17) == QLatin1String("Termo de Abertura");
}

std::unique_ptr<TRelatorio> ExecutaTermo(TDMRelatorios& modulo, TBancoDeDados& empresa, TPedidoDoTermo& pedido) {
    ConferePaginaInicial(pedido.paginaInicial);
    // Equal page numbers are allowed, for a book of a single page.
    if (pedido.paginaFinal < pedido.paginaInicial)
        throw TErro(QStringLiteral("Erro: a Página Final não pode ser menor que a Página Inicial!"));
    if (!pedido.dataInicial.isValid() || !pedido.dataFinal.isValid())
        throw TErro(QStringLiteral("Erro: informe o período do livro!"));
    if (pedido.dataFinal < pedido.dataInicial)
        throw TErro(QStringLiteral("Erro: a data final do período não pode ser anterior à data inicial!"));
    const QString arquivo = pedido.modelo + QStringLiteral(".REL");
    // With an empty list the template may read only the company record in its data bands; the rest
    // of a term is printed from variables.
    Monta(modulo, arquivo, {}, pedido.paginaInicial);
    // Comes after the checks, so a refused request leaves the parameter record of the module
    // intact.
    TDMRelatorios::LimpaParametros(modulo.DadosParaRelatorio);
    // Written back into the caller's request, whatever date it held before.
    pedido.dataEmissao = EhTermoDeAbertura(pedido.modelo) ? pedido.dataInicial : pedido.dataFinal;
    modulo.DefineVariavel(QStringLiteral("mDataEmissao"), DataTexto(pedido.dataEmissao));
    PreparaEmpresa(modulo, empresa);
    DefineVariaveisComuns(modulo, QString(), pedido.paginaInicial);
    modulo.DefineVariavel(QStringLiteral("mPaginaFinal"), QString::number(pedido.paginaFinal));
    modulo.DefineVariavel(QStringLiteral("mNumeroDoLivro"), QString::number(pedido.numeroDoLivro));
    modulo.DefineVariavel(QStringLiteral("mDataInicial"), DataTexto(pedido.dataInicial));
    modulo.DefineVariavel(QStringLiteral("mDataFinal"), DataTexto(pedido.dataFinal));
    modulo.DefineVariavel(QStringLiteral("mNomeDaEmpresaParaImprimir"), EmpresaAtual().Nome);
    return Monta(modulo, arquivo, {}, pedido.paginaInicial);
}

} // namespace ExecucaoDoRelatorio

/*
 * Creates the companion bill databases of a company and fills them with invented suppliers,
 * customers and bills. The entry point taking a code opens the company, passes its ledger to the
 * other overload and closes everything again. That overload handles each side in turn:
 * EsquemaDosTitulos creates the file, then Preenche inserts departments, parties and bills and
 * finally moves the GERAID counters, all in one operation. Amounts and due dates come from
 * arithmetic on the loop index and the reference date, not from random numbers, so the same date
 * gives the same bills.
 */
#include "settlement/TitulosDeDemonstracao.h"

#include "sessao/SessaoAtual.h"
#include "common/Rotinas.h"
#include "company/ClssCadEmpresa.h"
#include "company/DMDaEmpresa.h"
#include "ledger/DMMovimento.h"
#include "common/Dinheiro.h"
#include "settlement/EsquemaDosTitulos.h"
#include "settlement/LadoDaBaixa.h"
#include "system/DMPrincipal.h"

#include <QDateTime>
#include <QFile>

namespace {

// The texts are held as UTF-8 bytes and converted with QString::fromUtf8 on insertion, which keeps
// the accented letters; fromLatin1 would garble them.
struct TParteDemo {
    const char* codigo;
    const char* nome;
    const char* razao;
    const char* cnpj;
    const char* cidade;
};

// This array and kClientes must have the same number of rows: Preenche picks one with a
// conditional expression and loops over the result, which compiles only while both have the same
// array type.
const TParteDemo kFornecedores[] = {
    {"F001", "ALIANÇA", "DISTRIBUIDORA ALIANÇA LTDA", "12.345.678/0001-95", "SÃO PAULO"},
    {"F002", "MOINHO SÃO JORGE", "MOINHO SÃO JORGE S.A.", "23.456.789/0001-06", "CAMPINAS"},
    {"F003", "SERRA AZUL", "LATICÍNIOS SERRA AZUL LTDA", "34.567.890/0001-17", "POÇOS DE CALDAS"},
    {"F004", "EMBALAGENS PAULISTA", "EMBALAGENS PAULISTA LTDA", "45.678.901/0001-28", "SÃO PAULO"},
    {"F005", "COMPANHIA DE ENERGIA", "COMPANHIA PAULISTA DE ENERGIA S.A.", "56.789.012/0001-39", "SÃO PAULO"},
};

// One customer code is in lower case, as the companion program lets it be typed.
const TParteDemo kClientes[] = {
    {"C0001", "BOA VISTA", "MERCADO BOA VISTA LTDA", "67.890.123/0001-40", "SÃO PAULO"},
    {"C0002", "SABOR CASEIRO", "RESTAURANTE SABOR CASEIRO LTDA", "78.901.234/0001-51", "SANTOS"},
    {"C0003", "HOTEL BEIRA RIO", "HOTEL BEIRA RIO S.A.", "89.012.345/0001-62", "SÃO PAULO"},
    {"c0004", "LANCHONETE DA PRAÇA", "LANCHONETE DA PRAÇA LTDA ME", "90.123.456/0001-73", "JUNDIAÍ"},
    {"C0005", "PEQUENO PRÍNCIPE", "ESCOLA PEQUENO PRÍNCIPE LTDA", "01.234.567/0001-84", "SÃO PAULO"},
};

// Parallel to kDocsPagar: bill i takes entry i % 6 of both, so a type code and a document kind at
// the same position belong together. The receivables arrays pair up the same way with i % 3. A
// change in length needs the matching change in the modulus, and document kinds must fit the 6
// characters of TIPODOC.
const char* const kTiposPagar[] = {"04.01", "04.01", "02.01", "02.02", "02.05", "04.02"};
const char* const kDocsPagar[] = {"NF", "NF", "BOLETO", "FATURA", "NF", "DUP"};
const char* const kTiposReceber[] = {"01.02", "01.02", "01.01"};
const char* const kDocsReceber[] = {"DUP", "NF", "BOLETO"};

// A TDinheiro unit is a hundredth of a cent, hence the factor: 15000 cents become 1500000 units,
// which is 150,00.
TDinheiro Reais(qint64 centavos) {
    return TDinheiro::DeUnidades(centavos * 100);
}

// Returns -1 when the ledger has no type with that code; Id then turns it into a null, so the bill
// is stored without a type.
qint64 IdDoTipo(TBancoDeDados& livro, const QString& codigo) {
    const QVariant v =
        livro.Consulta(QStringLiteral("SELECT FIRST 1 IDTIPO FROM TIPOS WHERE CODIGO = ?"), {codigo}).Escalar();
    return v.isNull() ? -1 : v.toLongLong();
}

// Turns the negative "none" marker into a null variant, so that -1 is not written to an identifier
// column.
QVariant Id(qint64 id) {
    return id < 0 ? QVariant() : QVariant(id);
}

// Fills one new companion database.
int Preenche(TBancoDeDados& banco, TLado lado, TBancoDeDados& livro, const QDate& ref, int* partes) {
    const TDescricaoDoLado& d = DescricaoDoLado(lado);
    const bool pagar = lado == TLado::Pagar;
    const QDateTime agora = QDateTime::currentDateTime();
    const QString digitador = SessaoAtual().Digitador();
    int titulos = 0;
    // The bill count is set to zero inside the lambda as well, so running the body again would not
    // add to an earlier count. Parties, bills and counters are written through the same
    // transaction, which keeps the counters in step with the rows.
    banco.ExecutaOperacao([&](TTransacao& tr) {
        titulos = 0;
        // The cash book's departments, under the same identifiers.
        const TResultado deps = livro.Consulta(
            QStringLiteral("SELECT IDDEPARTAMENTO, CODIGO, NOME FROM DEPARTAMENTOS ORDER BY IDDEPARTAMENTO"));
        // The highest department id serves twice: as the range for spreading bills over
        // departments and as the final value of the DEPARTAMENTOS counter. It stays 0 when the
        // ledger has no departments.
        qint64 maiorDep = 0;
        for (const QVariantList& l : deps.linhas) {
            tr.Executa(QStringLiteral("INSERT INTO DEPARTAMENTOS (IDDEPARTAMENTO, CODIGO, NOME) VALUES (?, ?, ?)"),
                       {l.at(0), l.at(1), l.at(2)});
            maiorDep = qMax(maiorDep, l.at(0).toLongLong());
        }
        const auto& lista = pagar ? kFornecedores : kClientes;
        int n = 0;
        for (const TParteDemo& p : lista) {
            ++n;
            // The party id is its position in the array, starting at 1. The telephone derives from
            // it too: n = 1 gives 100 + 37 = 137 and "(11) 3137-0001".
            tr.Executa(QStringLiteral("INSERT INTO %1 (%2, CODIGO, NOME, RAZ_SOCIAL, CPF_CNPJ, CIDADE, ESTADO, "
                                      "TELEFONE, CONTATO) VALUES (?, ?, ?, ?, ?, ?, 'SP', ?, ?)")
                           .arg(d.tabelaDaParte, d.chaveDaParte),
                       {n, QString::fromUtf8(p.codigo), QString::fromUtf8(p.nome), QString::fromUtf8(p.razao),
                        QString::fromUtf8(p.cnpj), QString::fromUtf8(p.cidade),
                        QStringLiteral("(11) 3%1-00%2").arg(100 + n * 37).arg(n, 2, 10, QLatin1Char('0')),
                        QStringLiteral("Sr(a). Contato %1").arg(n)});
        }
        *partes = n;
        // The lowest account id of the ledger is used for all the bills; with no accounts it
        // becomes -1 and the account columns are stored as null.
        const QVariant primeiraConta =
            livro.Consulta(QStringLiteral("SELECT FIRST 1 IDCONTA FROM CONTAS ORDER BY IDCONTA")).Escalar();
        const qint64 idConta = primeiraConta.isNull() ? -1 : primeiraConta.toLongLong();

        qint64 id = 0;
        // Inserts one bill under the next id and counts it. An invalid liquidacao means an open
        // bill: both the settlement date and PAGOIDCONTA are then null.
        auto insere = [&](int parte, const QString& tipoDoc, const QString& numero, const TDinheiro& valor,
                          const QDate& emissao, const QDate& vencimento, const TDinheiro& juros, const QString& tipo,
                          const QString& historico, const QDate& liquidacao, const TDinheiro& pago,
                          const QString& observacao) {
            ++id;
            ++titulos;
            QString sql = QStringLiteral(
                              "INSERT INTO %1 (%2, REPETE, JAREPETIU, TIPOREPETICAO, IDFILIAL, IDDEPARTAMENTO, %3, "
                              "TIPODOC, NUMERODOC, VALORDOC, MOEDA, HISTORICO, EMISSAO, VENCIMENTO, PREVISAO, "
                              "ACEITE, %4, LIQUIDACAO, VALORPAGO, PAGOJUROS, PAGODESCON, IDTIPO, OBSERVACAO, "
                              "TIPODIGITA, LANCAMENTO, DIGITADOR, DIGITACAO, ALTERACAO, IDCONTA, PAGOIDCONTA")
                              .arg(d.tabela, d.chave, d.chaveDaParte, d.colunaDeJuros);
            // The values must stay in the order of the column list above, since they are bound by
            // position. The department is 1 + id % maiorDep, which relies on departments being
            // numbered from 1 without gaps: with maiorDep = 4, bill 1 goes to department 2 and
            // bill 4 to department 1.
            QVariantList v{id,
                           QStringLiteral("N"),
                           QStringLiteral("N"),
                           0,
                           1,
                           maiorDep > 0 ? QVariant(1 + (id % maiorDep)) : QVariant(),
                           parte,
                           tipoDoc,
                           numero,
                           valor.ParaDouble(),
                           QStringLiteral("R$"),
                           historico,
                           emissao,
                           vencimento,
                           vencimento,
                           QStringLiteral("S"),
                           juros.ParaDouble(),
                           liquidacao.isValid() ? QVariant(liquidacao) : QVariant(),
                           pago.ParaDouble(),
                           0.0,
                           0.0,
                           Id(IdDoTipo(livro, tipo)),
                           observacao,
                           QStringLiteral("1"),
                           emissao,
                           digitador,
                           agora,
                           agora,
                           Id(idConta),
                           liquidacao.isValid() ? Id(idConta) : QVariant()};
            if (!pagar) {
                // Column names and values must be appended together and in the same order. The
                // NOSSONUMERO text is padded to eight digits: bill 1 gets "00900001".
                sql += QStringLiteral(", CARTEIRACOBRANCA, NOSSONUMERO");
                v << QStringLiteral("109") << QStringLiteral("%1").arg(900000 + id, 8, 10, QLatin1Char('0'));
            }
            // The placeholders are counted from v, so the extra receivables values are covered
            // without a second statement: 30 marks for payables, 32 for receivables.
            sql += QStringLiteral(") VALUES (") + QStringList(v.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                   QLatin1Char(')');
            tr.Executa(sql, v);
        };

        // Thirty bills every four days from 45 days back: about half late.
        for (int i = 0; i < 30; ++i) {
            // With five parties the step of 3 visits 1, 4, 2, 5, 3 and starts again, so each party
            // receives bills spread over the whole period.
            const int parte = 1 + (i * 3) % n;
            // The due dates run from 45 days before ref (i = 0) to 71 days after it (i = 29). The
            // last one before ref is i = 11, one day earlier; i = 12 falls three days after.
            const QDate vencimento = ref.addDays(-45 + i * 4);
            // The multiplier scatters the amounts and the modulus bounds them: payables lie from
            // 150,00 to 4.349,99 and receivables from 90,00 to 3.189,99. For i = 6, 438702 %
            // 420000 leaves 18702, so the payable is 33702 cents, or 337,02.
            const qint64 centavos = pagar ? 15000 + (i * 73117) % 420000 : 9000 + (i * 51787) % 310000;
            // The interest taken from this value below is stored as an amount, not as a rate:
            // 150,00 payable gives 0,15, and 90,00 receivable gives 1,80.
            const TDinheiro valor = Reais(centavos);
            // Payables: daily interest of 0,1%; receivables: 2% a month.
            const TDinheiro juros = pagar ? TDinheiro::DeDouble(Arredonda(valor.ParaDouble() * 0.001, 2))
                                          : TDinheiro::DeDouble(Arredonda(valor.ParaDouble() * 0.02, 2));
            const QString tipoDoc =
                QString::fromLatin1(pagar ? kDocsPagar[i % 6] : kDocsReceber[i % 3]);
            const QString tipo = QString::fromLatin1(pagar ? kTiposPagar[i % 6] : kTiposReceber[i % 3]);
            const QString numero = QStringLiteral("%1").arg(pagar ? 4100 + i * 7 : 2300 + i * 5);
            const QString historico = pagar ? QStringLiteral("COMPRA CONFORME %1 %2").arg(tipoDoc, numero)
                                            : QStringLiteral("VENDA CONFORME %1 %2").arg(tipoDoc, numero);
            // True for i = 3, 10, 17 and 24. Each of these yields two rows instead of one, so a
            // side ends up with 34 bills. The integer division drops fractions of a cent: payable
            // i = 3 is 2343,51, of which 937,40 is paid.
            if (i % 7 == 3) {
                // Partly paid: the settled part and the open remainder, due later.
                const TDinheiro pago = Reais(centavos * 2 / 5);
                const QDate pagoEm = vencimento.addDays(-2);
                // The settled row has the paid part as both its document value and its paid value;
                // the original total is kept in the text of OBSERVACAO.
                insere(parte, tipoDoc, numero, pago, vencimento.addDays(-30), vencimento, juros, tipo, historico,
                       pagoEm, pago,
                       CompletaComBrancos(QStringLiteral("Vlr.Orig.") + valor.Formatado(2) +
                                              QStringLiteral(" Pg.Parcial"),
                                          60));
                // Subtracting, rather than computing three fifths, makes the two rows add up
                // exactly to the original: 2343,51 - 937,40 = 1406,11. The remainder keeps the
                // document number but has its own id, and the empty date leaves it open.
                insere(parte, tipoDoc, numero, valor - pago, vencimento.addDays(-30), vencimento.addDays(15), juros,
                       tipo, QStringLiteral("RESTANTE REF.PGTO.PARCIAL"), {}, {}, {});
                continue;
            }
            insere(parte, tipoDoc, numero, valor, vencimento.addDays(-30), vencimento, juros, tipo, historico, {},
                   {}, {});
        }
        // The rows above were numbered here without using the counters, so the counters must now
        // be set to the last ids used (34 bills, 5 parties). Left at 0, they would lead the next
        // generated id to collide with an existing key.
        tr.Executa(QStringLiteral("UPDATE GERAID SET ID = ? WHERE TABELA = ? AND CAMPO = ?"), {id, d.tabela, d.chave});
        tr.Executa(QStringLiteral("UPDATE GERAID SET ID = ? WHERE TABELA = ? AND CAMPO = ?"),
                   {n, d.tabelaDaParte, d.chaveDaParte});
        // TABELA alone is enough to find this row, because CriaBanco creates a single counter for
        // DEPARTAMENTOS.
        tr.Executa(QStringLiteral("UPDATE GERAID SET ID = ? WHERE TABELA = 'DEPARTAMENTOS'"), {maiorDep});
    });
    return titulos;
}

} // namespace

TResumoDosTitulos CriaTitulosDeDemonstracao(TClssCadEmpresa& empresa, TBancoDeDados& livro,
                                            const TCredenciais& credenciais, const QDate& referencia) {
    TResumoDosTitulos resumo;
    for (TLado lado : {TLado::Pagar, TLado::Receber}) {
        TClssBDDaEmpresa& bd = lado == TLado::Pagar ? empresa.BDPagar : empresa.BDReceber;
        // A side without a path, or whose file is already there, is skipped and its counts in
        // resumo keep their initial values. Existing bills are therefore left untouched, and a
        // second run creates only what is missing.
        if (bd.Caminho.isEmpty() || QFile::exists(bd.Caminho))
            continue;
        TBancoDeDados banco;
        // banco is new in each pass and comes back from CriaBanco connected, so Preenche can use
        // it at once.
        EsquemaDosTitulos::CriaBanco(banco, lado, bd.StringDeConexao(), credenciais);
        int partes = 0;
        const int n = Preenche(banco, lado, livro, referencia, &partes);
        banco.Desconecta();
        if (lado == TLado::Pagar) {
            resumo.pagar = n;
            resumo.fornecedores = partes;
        } else {
            resumo.receber = n;
            resumo.clientes = partes;
        }
    }
    return resumo;
}

// Works on the shared DMDaEmpresa and EmpresaAtual objects, so once the company has been opened,
// both the normal and the failing path must disconnect and clear it, or it would remain the
// current company.
QString CriaTitulosDeDemonstracao(const QString& codigo) {
    TDMDaEmpresa& dm = DMDaEmpresa();
    TClssCadEmpresa& empresa = EmpresaAtual();
    if (!dm.AbreEmpresaExistente(codigo, empresa))
        throw TErro(QStringLiteral("Erro: não foi possível abrir a empresa de demonstração"));
    TResumoDosTitulos r;
    try {
        r = CriaTitulosDeDemonstracao(empresa, dm.Banco, dm.Sistema.Credenciais, QDate::currentDate());
    } catch (...) {
        // The cleanup comes before the bare throw, which passes the original exception on with its
        // type unchanged.
        dm.DesconectaBD();
        empresa.LimpaEmpresa();
        throw;
    }
    dm.DesconectaBD();
    empresa.LimpaEmpresa();
    // The figures count what this run created, not what the databases hold, so a side that was
    // skipped does not show its existing bills.
    return QStringLiteral("Contas a pagar e a receber de demonstração da empresa %1: %2 fornecedores, %3 títulos a "
                          "pagar, %4 clientes, %5 títulos a receber.")
        .arg(codigo)
        .arg(r.fornecedores)
        .arg(r.pagar)
        .arg(r.clientes)
        .arg(r.receber);
}

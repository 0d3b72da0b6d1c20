/*
 * Fills a company that has no entries yet with a year of plausible cash-book data.
 * CriaMovimentoDeDemonstracao opens the company, runs CriaDadosDeDemonstracao and closes
 * everything again. That function first registers the accounts, types, departments and histories
 * that are not there yet, because the entries refer to them. TGerador then walks the year day by
 * day and stores entries through TClssMovtoDiario and the entries module, drawing its amounts from
 * TSorteio. Since the random sequence is seeded from the year alone, the same year yields the same
 * entries again.
 */
#include "ledger/DadosDeDemonstracao.h"

#include "common/Erro.h"
#include "common/Rotinas.h"
#include "company/DMDaEmpresa.h"
#include "db/Contadores.h"
#include "ledger/ClssMovtoDiario.h"
#include "ledger/DMMovimento.h"
#include "sessao/SessaoAtual.h"
#include "system/DMPrincipal.h"

#include <QDate>
#include <QList>

namespace {

// These codes both register the accounts and address them in the entries. GravaLancamento refuses
// an account that does not exist, so the two uses must stay the same text.
const QString kCaixa = QStringLiteral("CAIXA");
const QString kBrasil = QStringLiteral("BB 12345-6");
const QString kItau = QStringLiteral("ITAU 5678-9");

// A fixed pseudo-random sequence (xorshift64*), the same on every machine.
class TSorteio {
public:
    // A state of zero would stay zero through every shift and xor, and the sequence would be all
    // zeros, so a zero seed is replaced by 1.
    explicit TSorteio(quint64 semente) : mEstado(semente ? semente : 1) {}
    // The multiplication wraps modulo 2^64 and shapes only the returned value; the state keeps the
    // unmultiplied number. Each call advances the state, so every draw shifts all that come after
    // it.
    quint64 Proximo() {
        mEstado ^= mEstado >> 12;
        mEstado ^= mEstado << 25;
        mEstado ^= mEstado >> 27;
        return mEstado * 2685821657736338717ULL;
    }
    // Whole number from `de` to `ate`, both included.
    qint64 Entre(qint64 de, qint64 ate) { return de + qint64(Proximo() % quint64(ate - de + 1)); }
    // True with the chance `porCento` in a hundred.
    bool Chance(int porCento) { return Entre(1, 100) <= porCento; }

private:
    // Not zero at any time: the constructor excludes it, and the three xor-shift steps are
    // reversible, so they cannot turn a nonzero state into zero.
    quint64 mEstado;
};

// The argument is in centavos, not in reais, and TDinheiro counts 100 units to the centavo.
// Reais(150000) passes 15000000 units, which is R$ 1.500,00.
TDinheiro Reais(qint64 centavos) {
    return TDinheiro::DeUnidades(centavos * 100);
}

struct TTipo {
    const char* codigo;
    const char* descricao;
    const char* recDespesa;
};

// Codes ending in a dot are group headings; the entries use only codes with a second part, such as
// "02.01". A code used by TGerador must have its row here, or the entries would carry a type that
// this run does not register.
const TTipo kTipos[] = {
    {"01.", "RECEITAS OPERACIONAIS", "R"},
    {"01.01", "Vendas à vista", "R"},
    {"01.02", "Recebimento de clientes", "R"},
    {"01.03", "Receitas financeiras", "R"},
    {"02.", "DESPESAS ADMINISTRATIVAS", "D"},
    {"02.01", "Aluguel", "D"},
    {"02.02", "Energia elétrica", "D"},
    {"02.03", "Água e esgoto", "D"},
    {"02.04", "Telefone e internet", "D"},
    {"02.05", "Material de escritório", "D"},
    {"03.", "DESPESAS COM PESSOAL", "D"},
    {"03.01", "Salários", "D"},
    {"03.02", "Encargos sociais", "D"},
    {"04.", "COMPRAS", "D"},
    {"04.01", "Compra de mercadorias", "D"},
    {"04.02", "Fretes", "D"},
    {"05.", "IMPOSTOS E TAXAS", "D"},
    {"05.01", "Simples Nacional", "D"},
    {"05.02", "Taxas municipais", "D"},
    {"06.", "MOVIMENTAÇÃO ENTRE CONTAS", " "},
    {"06.01", "Depósitos e transferências", " "},
    {"06.02", "Saldo inicial", " "},
    {"07.", "DESPESAS BANCÁRIAS", "D"},
    {"07.01", "Tarifas bancárias", "D"},
};

// debCred uses the same letters as Preenche: "E" for money in, "S" for money out. The strings are
// UTF-8 in the source, so texts with accents must be read with fromUtf8.
struct THistorico {
    int codigo;
    const char* texto;
    const char* complemento;
    const char* debCred;
};

// Codes 1 to 15 are the numbers TGerador passes to Lanca and Divide. The wording is repeated in
// those calls and not looked up here, so a changed text has to be changed in both places.
const THistorico kHistoricos[] = {
    {1, "VENDAS À VISTA CONFORME CUPONS DO DIA", "N", "E"},
    {2, "RECEBIDO DE", "S", "E"},
    {3, "PAGO A", "S", "S"},
    {4, "DEPÓSITO EM CONTA CORRENTE", "N", "E"},
    {5, "RETIRADA PARA DEPÓSITO BANCÁRIO", "N", "S"},
    {6, "FOLHA DE PAGAMENTO REF.", "S", "S"},
    {7, "ALUGUEL REF.", "S", "S"},
    {8, "TARIFA BANCÁRIA", "N", "S"},
    {9, "ENERGIA ELÉTRICA REF.", "S", "S"},
    {10, "ÁGUA E ESGOTO REF.", "S", "S"},
    {11, "TELEFONE E INTERNET REF.", "S", "S"},
    {12, "SIMPLES NACIONAL REF.", "S", "S"},
    {13, "COMPRA DE MERCADORIAS NF", "S", "S"},
    {14, "SALDO INICIAL", "N", "E"},
    {15, "MATERIAL DE ESCRITÓRIO", "S", "S"},
    // The standard histories the cheque and receipt screen proposes.
    {50, "Ch.", "S", "S"},
    {60, "Receb.", "S", "E"},
};

struct TDepartamento {
    const char* codigo;
    const char* nome;
};

const TDepartamento kDepartamentos[] = {
    {"1", "ADMINISTRAÇÃO"},
    {"2", "VENDAS"},
    {"3", "COMPRAS E ESTOQUE"},
};

// TGerador picks a name with Entre(0, 4) here and Entre(0, 3) in the list of suppliers. Those
// bounds are written by hand and must follow the length of the arrays.
const char* const kClientes[] = {"MERCADO BOA VISTA LTDA", "RESTAURANTE SABOR CASEIRO",
                                 "HOTEL BEIRA RIO S.A.", "LANCHONETE DA PRAÇA", "ESCOLA PEQUENO PRÍNCIPE"};
const char* const kFornecedores[] = {"DISTRIBUIDORA ALIANÇA LTDA", "MOINHO SÃO JORGE S.A.",
                                     "LATICÍNIOS SERRA AZUL", "EMBALAGENS PAULISTA LTDA"};

// Expects a COUNT query with a single placeholder, which receives `valor`.
bool Existe(TBancoDeDados& banco, const QString& sql, const QVariant& valor) {
    return banco.Consulta(sql, {valor}).Escalar().toLongLong() > 0;
}

// One register row, written as an operation of its own.
void GravaLinha(TBancoDeDados& banco, const QString& sql, const QVariantList& valores) {
    // ExecutaOperacao may run the lambda again after a conflict. The values, including the new
    // identifier, were worked out by the caller beforehand, so a repeated run writes the same row.
    banco.ExecutaOperacao([&](TTransacao& tr) { tr.Executa(sql, valores); });
}

// Stores the entries of the year in date order, keeping the cash account positive.
class TGerador {
public:
    // The seed depends on the year only: for 2024 it is 2024 * 7919 + 17 = 16028073.
    TGerador(TDMMovimento& mov, int ano, bool departamentos)
        : mMov(mov), mAno(ano), mDepartamentos(departamentos), mSorteio(quint64(ano) * 7919u + 17u) {}

    // The opening balances are ordinary entries dated 1 January and go in before the first day is
    // generated, so the till already holds R$ 1.500,00 when sales and payments begin. The loop
    // ends when the date leaves the year. Returns the number of entries stored.
    int Gera() {
        const QDate inicio(mAno, 1, 1);
        Lanca(kCaixa, inicio, 14, "SALDO INICIAL", {}, Reais(150000), "06.02", "1");
        Lanca(kBrasil, inicio, 14, "SALDO INICIAL", {}, Reais(1500000), "06.02", "1");
        Lanca(kItau, inicio, 14, "SALDO INICIAL", {}, Reais(800000), "06.02", "1");
        for (QDate d = inicio; d.year() == mAno; d = d.addDays(1))
            Dia(d);
        return mLancados;
    }

private:
    QString Referencia(const QDate& d) const { return d.toString(QStringLiteral("MM/yyyy")); }

    // The n-th working day (Monday to Friday) of the month.
    static QDate DiaUtil(const QDate& d, int n) {
        // The weekday test comes first, so `--n` runs only on working days. With n = 5 and June
        // 2024, which starts on a Saturday, days 1 and 2 are passed over, Monday the 3rd brings n
        // to 4 and Friday the 7th brings it to 0. n must be at least 1; holidays are not
        // considered.
        QDate x(d.year(), d.month(), 1);
        for (;;) {
            if (x.dayOfWeek() <= 5 && --n == 0)
                return x;
            x = x.addDays(1);
        }
    }
    static QDate UltimoDiaUtil(const QDate& d) {
        // Steps back over a weekend at the end of the month: 30 June 2024 is a Sunday, so the
        // result is Friday the 28th.
        QDate x = UltimoDiaDoMes(d);
        while (x.dayOfWeek() > 5)
            x = x.addDays(-1);
        return x;
    }
    // The day itself when a working day, else the next Monday.
    static QDate Util(const QDate& d) {
        QDate x = d;
        while (x.dayOfWeek() > 5)
            x = x.addDays(1);
        return x;
    }

    // Produces all entries of one day. The draws follow one another in a fixed order, so adding,
    // removing or moving one changes the amounts and choices of everything after it in the year.
    void Dia(const QDate& d) {
        const int semana = d.dayOfWeek();
        if (semana == 7)
            return;
        // Cash sales, Monday to Saturday on most days.
        if (mSorteio.Chance(semana == 6 ? 80 : 65))
            Lanca(kCaixa, d, 1, "VENDAS À VISTA CONFORME CUPONS DO DIA", {},
                  Reais(mSorteio.Entre(30000, 260000)), "01.01", "2");
        // Everything below therefore runs from Monday to Friday only.
        if (semana == 6)
            return;

        // Monthly bills from the Banco do Brasil account.
        const QString ref = Referencia(d.addMonths(-1));
        // Util moves a due date on a weekend to Monday. The latest fixed day is the 20th, which
        // becomes the 22nd at most, so each of these bills falls exactly once in its month. Rent
        // names the current month; the bills that use `ref` name the month before, so in January
        // 2024 they read 12/2023.
        if (d == Util(QDate(d.year(), d.month(), 5)))
            Lanca(kBrasil, d, 7, "ALUGUEL REF. " + Referencia(d), "IMOBILIÁRIA CENTRAL LTDA", -Reais(350000),
                  "02.01", "1");
        if (d == Util(QDate(d.year(), d.month(), 12)))
            Lanca(kBrasil, d, 9, "ENERGIA ELÉTRICA REF. " + ref, "COMPANHIA DE ENERGIA",
                  -Reais(mSorteio.Entre(62000, 98000)), "02.02", "1");
        if (d == Util(QDate(d.year(), d.month(), 15)))
            Lanca(kBrasil, d, 10, "ÁGUA E ESGOTO REF. " + ref, "SANEAMENTO MUNICIPAL",
                  -Reais(mSorteio.Entre(14000, 26000)), "02.03", "1");
        if (d == Util(QDate(d.year(), d.month(), 18)))
            Lanca(kBrasil, d, 11, "TELEFONE E INTERNET REF. " + ref, "TELEFÔNICA REGIONAL",
                  -Reais(mSorteio.Entre(22000, 31000)), "02.04", "1");
        if (d == Util(QDate(d.year(), d.month(), 20)))
            Lanca(kBrasil, d, 12, "SIMPLES NACIONAL REF. " + ref, "RECEITA FEDERAL",
                  -Reais(mSorteio.Entre(150000, 240000)), "05.01", "1");
        if (d == UltimoDiaUtil(d))
            Lanca(kBrasil, d, 8, "TARIFA BANCÁRIA", "BANCO DO BRASIL", -Reais(mSorteio.Entre(4500, 7900)),
                  "07.01", "1");
        // Payroll on the fifth working day, split between wages and charges.
        if (d == DiaUtil(d, 5)) {
            // Both amounts are drawn into constants because they are needed twice, as parts and in
            // the total; a second draw would give other numbers, and an entry whose parts do not
            // add up is refused. Parts are passed positive, the entry negative: 9.000,00 and
            // 2.700,00 make -11.700,00.
            const TDinheiro salarios = Reais(mSorteio.Entre(880000, 940000));
            const TDinheiro encargos = Reais(mSorteio.Entre(250000, 290000));
            Divide(kBrasil, d, 6, "FOLHA DE PAGAMENTO REF. " + ref, "FUNCIONÁRIOS",
                   {{"03.01", salarios}, {"03.02", encargos}}, -(salarios + encargos), "1");
        }
        if (d.day() == 10 && d.month() % 3 == 0)
            Lanca(kBrasil, Util(d), 3, "PAGO A PREFEITURA MUNICIPAL - ALVARÁ", "PREFEITURA MUNICIPAL",
                  -Reais(mSorteio.Entre(9000, 18000)), "05.02", "1");

        // Office material paid in cash once a month.
        if (d == DiaUtil(d, 3))
            Lanca(kCaixa, d, 15, "MATERIAL DE ESCRITÓRIO", "PAPELARIA CENTRAL",
                  -Reais(mSorteio.Entre(4000, 18000)), "02.05", "1");

        // Customers pay into the Itaú account, some by cheque released two days later.
        if (mSorteio.Chance(16)) {
            const char* cliente = kClientes[mSorteio.Entre(0, 4)];
            // Four in ten receipts get a release date. A receipt on Friday would be released on
            // Sunday, which Util moves to Monday. The others pass an invalid date, and Preenche
            // then leaves the field of the record alone.
            const QDate liberacao = mSorteio.Chance(40) ? Util(d.addDays(2)) : QDate();
            Lanca(kItau, d, 2, QStringLiteral("RECEBIDO DE ") + QString::fromUtf8(cliente),
                  QString::fromUtf8(cliente), Reais(mSorteio.Entre(180000, 650000)), "01.02", "2", liberacao);
        }
        // Suppliers are paid from the Itaú account on Tuesdays, sometimes with freight.
        if (semana == 2) {
            const char* fornecedor = kFornecedores[mSorteio.Entre(0, 3)];
            const QString historico =
                QStringLiteral("COMPRA DE MERCADORIAS NF %1").arg(mSorteio.Entre(1000, 99999));
            const TDinheiro mercadorias = Reais(mSorteio.Entre(120000, 380000));
            // Three purchases in ten carry freight and become one split entry covering goods and
            // freight; the rest are single-type entries for the goods alone.
            if (mSorteio.Chance(30)) {
                const TDinheiro frete = Reais(mSorteio.Entre(8000, 25000));
                Divide(kItau, d, 13, historico, QString::fromUtf8(fornecedor),
                       {{"04.01", mercadorias}, {"04.02", frete}}, -(mercadorias + frete), "3");
            } else {
                Lanca(kItau, d, 13, historico, QString::fromUtf8(fornecedor), -mercadorias, "04.01", "3");
            }
        }
        // On Fridays the cash goes to the bank, keeping change in the till.
        if (semana == 5 && mSaldoDoCaixa > Reais(200000)) {
            // Holds back R$ 50.000 centavos, that is R$ 500,00, as change. With 2.345,67 in the
            // till, 1.845,67 remains, or 184567 centavos.
            const qint64 centavos = (mSaldoDoCaixa - Reais(50000)).Unidades() / 100;
            // The integer division drops the part below R$ 100,00: 184567 / 10000 * 10000 =
            // 180000, a deposit of 1.800,00 that leaves 545,67 in the till. As the till must hold
            // more than 2.000,00 to get here, the deposit is at least 1.500,00.
            const TDinheiro deposito = Reais(centavos / 10000 * 10000);
            // The withdrawal and the deposit are two entries of the same amount with opposite
            // signs, so the money only changes account.
            Lanca(kCaixa, d, 5, "RETIRADA PARA DEPÓSITO BANCÁRIO", {}, -deposito, "06.01", "1");
            Lanca(kBrasil, d, 4, "DEPÓSITO EM CONTA CORRENTE", {}, deposito, "06.01", "1");
        }
    }

    void Lanca(const QString& conta, const QDate& d, int historico, const QString& texto,
               const QString& nominal, const TDinheiro& valor, const QString& tipo,
               const QString& departamento, const QDate& liberacao = {}) {
        TClssMovtoDiario r(mMov);
        Preenche(r, conta, d, historico, texto, nominal, valor, departamento, liberacao);
        r.TipoLancamento = tipo;
        Grava(r);
    }

    void Divide(const QString& conta, const QDate& d, int historico, const QString& texto,
                const QString& nominal, const QList<std::pair<QString, TDinheiro>>& partes,
                const TDinheiro& valor, const QString& departamento) {
        // The split set belongs to the module and is shared with its other users. Parts left from
        // earlier would be added to the total, and the entry would be refused because the sum no
        // longer matches its amount.
        mMov.LimpaDivisao();
        for (const auto& [tipo, parte] : partes)
            mMov.CDSetDivideTipos.Adiciona(tipo, parte);
        TClssMovtoDiario r(mMov);
        Preenche(r, conta, d, historico, texto, nominal, valor, departamento, {});
        // This type code makes the write take its type lines from the split set, so the set must
        // be filled before Grava.
        r.TipoLancamento = TDMMovimento::TipoDividido;
        Grava(r);
        mMov.LimpaDivisao();
    }

    void Preenche(TClssMovtoDiario& r, const QString& conta, const QDate& d, int historico,
                  const QString& texto, const QString& nominal, const TDinheiro& valor,
                  const QString& departamento, const QDate& liberacao) {
        r.Conta = conta;
        r.Data = QDateTime(d, QTime(9, 0));
        r.CodigoHistorico = QString::number(historico);
        r.Historico = texto;
        r.Nominal = nominal;
        r.Valor = valor;
        // The record takes "S" and "E" here, unlike TLancamento::DebCred, which answers "D" and
        // "C". The sign of the amount decides, so the two cannot disagree.
        r.DebCred = valor.Negativo() ? QStringLiteral("S") : QStringLiteral("E");
        // Companies that do not use departments get entries with an empty department, whatever the
        // caller passed.
        r.Departamento = mDepartamentos ? departamento : QString();
        if (liberacao.isValid())
            r.Liberacao = liberacao;
        // Bank statements up to November have been checked against the bank.
        if (conta != kCaixa && d.month() < 12) {
            // Only bank entries from January to November are reconciled; cash and December stay
            // open, so the data shows both states.
            r.Conciliado = true;
            // The check is dated the next working day, so a Friday entry gets Monday, and one from
            // the end of November can get a date in December.
            r.DataConciliacao = Util(d.addDays(1));
        }
    }

    void Grava(TClssMovtoDiario& r) {
        r.Insere();
        r.Grava();
        // Counted after the write, so an entry that throws changes neither the till nor the number
        // of entries.
        if (r.Conta == kCaixa)
            mSaldoDoCaixa += r.Valor;
        ++mLancados;
    }

    TDMMovimento& mMov;
    int mAno;
    bool mDepartamentos;
    TSorteio mSorteio;
    // Running balance of the cash account, kept here rather than read from the database. It
    // matches because the company starts without entries and the opening balance passes through
    // Grava too.
    TDinheiro mSaldoDoCaixa;
    // A split entry counts as one, however many type lines it has.
    int mLancados = 0;
};

} // namespace

// Requires an open company without entries. Registers come before entries, and rows already
// present are kept as they are. The summary counts only what this call inserted, so it can show
// zero accounts or types in a company that already had them.
TResumoDaDemonstracao CriaDadosDeDemonstracao(TDMMovimento& movimento, int ano, const QString& digitador) {
    TDMDaEmpresa& empresa = movimento.Empresa;
    TBancoDeDados& banco = empresa.Banco;
    // Tested before anything is written, so a refused company stays unchanged.
    if (banco.Consulta(QStringLiteral("SELECT COUNT(*) FROM MOVT1")).Escalar().toLongLong() > 0)
        throw TErro(QStringLiteral(
            "Erro: a empresa já tem lançamentos; os dados de demonstração não foram criados."));

    // Puts the session's user name back on every way out, exceptions included. It must be created
    // before the name is replaced, because it copies the old one at that moment.
    struct TUsuario {
        QString anterior = SessaoAtual().NomeDoUsuario;
        ~TUsuario() { SessaoAtual().NomeDoUsuario = anterior; }
    } usuario;
    if (!digitador.isEmpty())
        SessaoAtual().NomeDoUsuario = CompletaComBrancos(digitador.toUpper(), 10);
    // Read after the possible change of user, so the register rows carry `digitador` when one was
    // given and the current user otherwise.
    const QString nome = SessaoAtual().Digitador();
    const QDateTime agora = QDateTime::currentDateTime();
    TResumoDaDemonstracao resumo;

    // Accounts: a cash box and two banks.
    struct TConta {
        QString codigo;
        const char* descricao;
        const char* banco;
        const char* nomeDoBanco;
        const char* agencia;
    };
    const TConta contas[] = {
        {kCaixa, "CAIXA GERAL", "", "", ""},
        {kBrasil, "BANCO DO BRASIL C/C 12345-6", "001", "BANCO DO BRASIL", "1234"},
        {kItau, "BANCO ITAÚ C/C 5678-9", "341", "ITAÚ UNIBANCO", "0987"},
    };
    for (const TConta& c : contas) {
        if (Existe(banco, QStringLiteral("SELECT COUNT(*) FROM CONTAS WHERE CONTA = ?"), c.codigo))
            continue;
        // The account opens on 2 January of the year before, for 2024 on 02/01/2023, ahead of all
        // generated entries. No SALDO is written here: the balance is built up by the entries
        // themselves.
        GravaLinha(
            banco,
            QStringLiteral("INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, ABERTURA, CONTAATIVA, BANCO, "
                           "BANCONOME, AGENCIA, USACONTANOSRELSGERENCIAIS, DIGITADOR, DIGITACAO) "
                           "VALUES (?, ?, ?, ?, 'S', ?, ?, ?, 'S', ?, ?)"),
            {empresa.Incrementa(QStringLiteral("CONTAS"), QStringLiteral("IDCONTA")), c.codigo,
             QString::fromUtf8(c.descricao), QDate(ano - 1, 1, 2), QString::fromUtf8(c.banco),
             QString::fromUtf8(c.nomeDoBanco), QString::fromUtf8(c.agencia), nome, agora});
        ++resumo.contas;
    }

    for (const TTipo& t : kTipos) {
        const QString codigo = QString::fromLatin1(t.codigo);
        if (Existe(banco, QStringLiteral("SELECT COUNT(*) FROM TIPOS WHERE CODIGO = ?"), codigo))
            continue;
        // The identifier is taken only once the code is known to be missing, so skipped types use
        // none up.
        GravaLinha(banco,
                   QStringLiteral("INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO, RECDESPESA, DIGITADOR, "
                                  "DIGITACAO) VALUES (?, ?, ?, ?, ?, ?)"),
                   {empresa.Incrementa(QStringLiteral("TIPOS"), QStringLiteral("IDTIPO")), codigo,
                    QString::fromUtf8(t.descricao), QString::fromLatin1(t.recDespesa), nome, agora});
        ++resumo.tipos;
    }

    // Registered even when the company does not use departments; that setting affects only the
    // entries.
    for (const TDepartamento& d : kDepartamentos) {
        const QString codigo = QString::fromLatin1(d.codigo);
        if (Existe(banco, QStringLiteral("SELECT COUNT(*) FROM DEPARTAMENTOS WHERE CODIGO = ?"), codigo))
            continue;
        GravaLinha(
            banco,
            QStringLiteral("INSERT INTO DEPARTAMENTOS (IDDEPARTAMENTO, CODIGO, NOME, DIGITADOR, DIGITACAO) "
                           "VALUES (?, ?, ?, ?, ?)"),
            {empresa.Incrementa(QStringLiteral("DEPARTAMENTOS"), QStringLiteral("IDDEPARTAMENTO")), codigo,
             QString::fromUtf8(d.nome), nome, agora});
        ++resumo.departamentos;
    }

    // Histories are shared by every company of the installation.
    TBancoDeDados& sistema = empresa.Sistema.Banco;
    // These rows go to the system database. For a second company they are normally there already,
    // are skipped, and leave this count at zero.
    for (const THistorico& h : kHistoricos) {
        if (Existe(sistema, QStringLiteral("SELECT COUNT(*) FROM HISTORICOS WHERE CODIGO = ?"), h.codigo))
            continue;
        // The identifier comes from the counters of the system database, where the row is stored,
        // and not from empresa.Incrementa as for the company's own tables.
        GravaLinha(
            sistema,
            QStringLiteral("INSERT INTO HISTORICOS (IDHISTORIC, CODIGO, HISTORICO, COMPLEMENT, DEB_CRED, "
                           "DIGITADOR, DIGITACAO) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {ProximoIdentificador(sistema, QStringLiteral("HISTORICOS"), QStringLiteral("IDHISTORIC"),
                                  TModoDoContador::Sistema),
             h.codigo, QString::fromUtf8(h.texto), QString::fromLatin1(h.complemento),
             QString::fromLatin1(h.debCred), nome, agora.date()});
        ++resumo.historicos;
    }

    // Only "S" switches departments on; a blank or null value leaves them off.
    const bool departamentos =
        banco.Consulta(QStringLiteral("SELECT FIRST 1 USADEPARTAMENTOS FROM CADEMP")).Escalar().toString() ==
        QLatin1String("S");
    TGerador gerador(movimento, ano, departamentos);
    resumo.lancamentos = gerador.Gera();
    return resumo;
}

// Works on the process-wide company and entries modules and leaves no company open afterwards,
// whether it succeeds or throws while creating the data. Returns a summary text for display.
QString CriaMovimentoDeDemonstracao(const QString& codigo, int ano) {
    TDMDaEmpresa& dm = DMDaEmpresa();
    TClssCadEmpresa& empresa = EmpresaAtual();
    if (!dm.AbreEmpresaExistente(codigo, empresa))
        throw TErro(QStringLiteral("Erro: não foi possível abrir a empresa de demonstração"));
    // The order matters: FechaMovimento hands unused identifiers back to the counters and so needs
    // the connection that DesconectaBD ends.
    auto fecha = [&] {
        DMMovimento().FechaMovimento();
        dm.DesconectaBD();
        empresa.LimpaEmpresa();
    };
    TResumoDaDemonstracao r;
    try {
        r = CriaDadosDeDemonstracao(DMMovimento(), ano);
    } catch (...) {
        // Closes the company first and then rethrows the same exception, so the caller still
        // receives the original error text.
        fecha();
        throw;
    }
    fecha();
    // Each arg call fills the lowest placeholder still left, so the calls must stay in the order
    // %1 to %7.
    return QStringLiteral("Dados de demonstração da empresa %1: %2 contas, %3 tipos, %4 históricos, "
                          "%5 departamentos e %6 lançamentos de %7.")
        .arg(codigo)
        .arg(r.contas)
        .arg(r.tipos)
        .arg(r.historicos)
        .arg(r.departamentos)
        .arg(r.lancamentos)
        .arg(ano);
}

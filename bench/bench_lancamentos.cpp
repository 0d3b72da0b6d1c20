// Entries store over a large company: stores entries through the entries module as the
// daily entry screen does, reloads the account view with running balances, reads the
// balance before a date and recomputes every balance, and prints the times beside the
// targets. The company is generated first (embedded engine, bound-parameter inserts).
//
// Usage: bench_lancamentos [--lancamentos N] [--medidas N] [--dir PASTA]
//   --lancamentos N  entries generated (default 1000000), over 50 accounts, one of them
//                    with a tenth of the entries
//   --medidas N      entries stored and timed one by one (default 300)
//   --dir PASTA      keeps the installation in PASTA; a later run with the same PASTA
//                    reuses the generated company instead of generating it again

#include "MedidasDoProcesso.h"
#include "common/Erro.h"
#include "common/FusoHorario.h"
#include "common/Interacao.h"
#include "company/ClssCadEmpresa.h"
#include "company/DMDaEmpresa.h"
#include "db/BancoDeDados.h"
#include "db/Credenciais.h"
#include "ledger/ClssMovtoDiario.h"
#include "ledger/DMMovimento.h"
#include "sessao/SessaoAtual.h"
#include "system/DMPrincipal.h"
#include "system/EmpresaDeDemonstracao.h"
#include "system/EsquemaDoSistema.h"

#include <firebird/Interface.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <unistd.h>
#include <vector>

namespace {

// Must match the code of the company that EmpresaDeDemonstracao::Cria makes, because both the
// fresh and the reused path open the company by this value and stop with an error when it does not
// open.
const QString kEmpresa = QStringLiteral("001");
const QString kContaGrande = QStringLiteral("CAIXA GERAL");
// Written as the last step of CriaEmpresa and holding the number of generated entries. Its
// presence in the folder is what main takes as proof of a finished generation.
const QString kMarcador = QStringLiteral("bench_lancamentos.txt");
constexpr int kContas = 50;
// An upper bound for the view of step 2: a large account with fewer entries than this is read from
// the date of its oldest one.
constexpr int kLinhasDoExtrato = 10000;
constexpr int kRepeticoes = 5;
// Both ends belong to the period, so it covers 1826 days (five years, one of them a leap year).
// Account openings, entry dates and the reconciled flag are derived from these two dates.
const QDate kInicio(2021, 1, 1);
const QDate kFim(2025, 12, 31);

// Targets.
constexpr double kAlvoLancamentoMediana = 2.0;
// All targets are in milliseconds. The step that stores an entry passes when the median and this
// 95th percentile are both met; the other steps are judged by their median alone.
constexpr double kAlvoLancamentoP95 = 10.0;
constexpr double kAlvoExtrato = 150.0;
constexpr double kAlvoSaldoAnterior = 10.0;
constexpr double kAlvoAtualizaSaldos = 1500.0;

// Messages of the modules are kept, not shown: the figures stay readable.
class TPortaSilenciosa : public TInteracao {
public:
    // Printed by main when something fails: joined into the error if the ledger does not open, and
    // listed on stderr after any TErro. A successful run leaves them unread.
    QStringList mensagens;
    void MostraMensagem(const QString& texto) override { mensagens << texto; }
    // Answers with the default offered by the caller, so a module that asks something can't hold
    // up an unattended run.
    QString Pergunta(const QString&, const QString& padrao) override { return padrao; }
};

// Processor time of the calling thread in ms: what a statement of the embedded
// engine costs, whatever else the machine is doing.
double CpuFio() {
    // Time spent in other threads is left out here, unlike CpuMs, which counts the whole process.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

double Ms(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e6;
}

// Value at fraction `p` (0..1) of the sorted times, nearest rank.
double Percentil(QList<double> tempos, double p) {
    // Besides giving a defined result, this keeps std::clamp below from getting an upper bound of
    // -1, which is lower than its lower bound and not allowed.
    if (tempos.isEmpty())
        return 0;
    // Sorts the by-value copy. The caller's list has to keep the order of the runs, since main
    // prints its first element as the time of the first run.
    std::sort(tempos.begin(), tempos.end());
    // Rank counted from 1, turned into an index. With 300 times and p = 0.95 the rank is 285 and
    // the index 284; with 5 times the median is rank 3, index 2. For an even count such as 20 the
    // median is the lower of the two middle values, not their average. The clamp covers p = 0,
    // which would give -1.
    const auto i = qsizetype(std::ceil(p * double(tempos.size()))) - 1;
    return tempos.at(std::clamp<qsizetype>(i, 0, tempos.size() - 1));
}
double Mediana(const QList<double>& tempos) {
    return Percentil(tempos, 0.5);
}

const char* Veredito(bool ok) {
    return ok ? "ok" : "ACIMA DO ALVO";
}

QByteArray Br(const QDate& d) {
    return d.toString(QStringLiteral("dd/MM/yyyy")).toLatin1();
}

// A fixed pseudo-random sequence (xorshift64*): the same company on every run.
class TSorteio {
public:
    // The seed must not be zero: shifts and exclusive-ors of a zero state stay zero, and each draw
    // would then return 0.
    explicit TSorteio(quint64 semente) : mEstado(semente) {}
    quint64 Proximo() {
        mEstado ^= mEstado >> 12;
        mEstado ^= mEstado << 25;
        mEstado ^= mEstado >> 27;
        // The multiplication scrambles the returned value alone; the stored state keeps the plain
        // shift result, which the next draw starts from.
        return mEstado * 2685821657736338717ULL;
    }
    // Both ends are included and `ate` must not be below `de`. Entre(0, 99) takes the remainder by
    // 100 and so gives 0 to 99; with ate = de - 1 the divisor would be zero.
    qint64 Entre(qint64 de, qint64 ate) { return de + qint64(Proximo() % quint64(ate - de + 1)); }

private:
    quint64 mEstado;
};

// --- Firebird client, for the generation and the plans ------------------------------------

Firebird::IMaster* Mestre() {
    // Fetched on the first call and kept for the rest of the process.
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

// Status holder for one group of Firebird calls. The overloaded operator& lets `&st` be passed
// wherever the API wants a status; the wrapper then turns a failed call into an FbException, which
// is why these calls sit inside try blocks that end in LancaFb.
class TStatusFb {
public:
    TStatusFb() : mStatus(Mestre()->getStatus()), mWrapper(mStatus) {}
    ~TStatusFb() { mStatus->dispose(); }
    Firebird::ThrowStatusWrapper* operator&() { return &mWrapper; }

private:
    // Declared before the wrapper because members are initialised in this order and the wrapper is
    // built on this pointer.
    Firebird::IStatus* mStatus;
    Firebird::ThrowStatusWrapper mWrapper;
};

// Turns an engine error into TErro, the type main catches. It must be called while the exception
// is still being handled, as the text is formatted from the status it carries. Being noreturn, it
// lets functions such as Plano end in a catch block without a return value.
[[noreturn]] void LancaFb(const Firebird::FbException& e) {
    char buf[2048];
    Mestre()->getUtilInterface()->formatStatus(buf, sizeof buf, e.getStatus());
    throw TErro(QString::fromUtf8(buf).trimmed());
}

// A transaction of the generation (snapshot, write); rolled back unless committed.
class TTransacaoFb {
public:
    explicit TTransacaoFb(Firebird::IAttachment* anexo) {
        try {
            TStatusFb st;
            // No parameter block is passed, so the engine's default transaction settings apply. If
            // the start fails, the constructor throws and the destructor does not run.
            mTr = anexo->startTransaction(&st, 0, nullptr);
        } catch (const Firebird::FbException& e) {
            LancaFb(e);
        }
    }
    ~TTransacaoFb() {
        // Null after a successful Commit, when nothing is left to undo.
        if (!mTr)
            return;
        // A destructor may run while another exception is unwinding, so nothing may escape from
        // here. If the rollback fails, the interface is just released.
        try {
            TStatusFb st;
            mTr->rollback(&st);
        } catch (...) {
            mTr->release();
        }
    }
    // Two copies would end the same transaction twice.
    TTransacaoFb(const TTransacaoFb&) = delete;
    TTransacaoFb& operator=(const TTransacaoFb&) = delete;
    Firebird::ITransaction* Tr() const { return mTr; }
    void Commit() {
        try {
            TStatusFb st;
            mTr->commit(&st);
            // Cleared after the commit has succeeded. When commit throws, the pointer stays set
            // and the destructor still rolls back.
            mTr = nullptr;
        } catch (const Firebird::FbException& e) {
            LancaFb(e);
        }
    }

private:
    Firebird::ITransaction* mTr = nullptr;
};

// One INSERT prepared once and run many times, its parameters written straight into
// the input message described by the statement.
class TInsercaoPreparada {
public:
    // The transaction is needed for preparing; Executa gets its own, so the statement can go on
    // being used after this one has ended.
    TInsercaoPreparada(Firebird::IAttachment* anexo, Firebird::ITransaction* tr, const char* sql) {
        try {
            TStatusFb st;
            // A length of 0 means the SQL text ends at its null character, and 3 is the SQL
            // dialect. The metadata is fetched together with the prepare because the lines below
            // read it at once.
            mComando = anexo->prepare(&st, tr, 0, sql, 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
            mMeta = mComando->getInputMetadata(&st);
            // One buffer holds the whole input message and is reused for each run. A parameter
            // that is not set again keeps the value and null flag of the previous run, so callers
            // set every parameter for each row.
            mBuffer.assign(mMeta->getMessageLength(&st), 0);
            const unsigned n = mMeta->getCount(&st);
            // Reads the layout once, so the setters need no further API calls. The lowest bit of a
            // Firebird type code says that the column is nullable; clearing it lets the setters
            // compare with the plain SQL_ constants, for example 497 becomes 496, SQL_LONG.
            for (unsigned i = 0; i < n; ++i)
                mCampos.push_back({mMeta->getType(&st, i) & ~1u, mMeta->getOffset(&st, i),
                                   mMeta->getNullOffset(&st, i), mMeta->getLength(&st, i)});
        } catch (const Firebird::FbException& e) {
            LancaFb(e);
        }
    }
    ~TInsercaoPreparada() {
        if (mMeta)
            mMeta->release();
        if (mComando) {
            // A successful free also gives up the interface, so release is called just when free
            // has failed. As in the transaction, no exception may leave the destructor.
            try {
                TStatusFb st;
                mComando->free(&st);
            } catch (...) {
                mComando->release();
            }
        }
    }
    TInsercaoPreparada(const TInsercaoPreparada&) = delete;
    TInsercaoPreparada& operator=(const TInsercaoPreparada&) = delete;

    // Sets the null indicator and leaves the old value bytes in place; the engine does not look at
    // them while the indicator says null.
    void Nulo(unsigned i) { Nulidade(i, true); }
    // Parameters are counted from 0 in the order of the question marks. The width written follows
    // the type the engine described for the column, not the type of `v`, and the cast does no
    // range check, so the caller must pass a value that fits.
    void Inteiro(unsigned i, qint64 v) {
        unsigned char* p = Campo(i);
        switch (mCampos.at(i).tipo) {
        case SQL_SHORT: {
            const auto x = ISC_SHORT(v);
            // Copied byte by byte because the offset is applied to a plain byte buffer; the same
            // is done in the other setters.
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_LONG: {
            const auto x = ISC_LONG(v);
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_INT64: {
            const auto x = ISC_INT64(v);
            std::memcpy(p, &x, sizeof x);
            break;
        }
        default:
            Recusa(i);
        }
    }
    // Asks for an exact type match instead of converting, so a schema whose column is no longer
    // DOUBLE PRECISION stops the generation with an error rather than receiving bytes it would
    // misread.
    void Duplo(unsigned i, double v) {
        if (mCampos.at(i).tipo != SQL_DOUBLE)
            Recusa(i);
        std::memcpy(Campo(i), &v, sizeof v);
    }
    void Data(unsigned i, const QDate& d) {
        if (mCampos.at(i).tipo != SQL_TYPE_DATE)
            Recusa(i);
        const ISC_DATE x = ParaIscDate(d);
        std::memcpy(Campo(i), &x, sizeof x);
    }
    void Carimbo(unsigned i, const QDate& d, int hora) {
        if (mCampos.at(i).tipo != SQL_TIMESTAMP)
            Recusa(i);
        ISC_TIMESTAMP x;
        x.timestamp_date = ParaIscDate(d);
        // Firebird counts the time of day in ten-thousandths of a second: hour 9 gives 9 * 3600 *
        // 10000 = 324000000. Hours up to 23 stay within an int.
        x.timestamp_time = ISC_TIME(hora * 3600 * 10000);
        std::memcpy(Campo(i), &x, sizeof x);
    }
    // UTF-8 text, as the connection character set asks.
    void Texto(unsigned i, const QByteArray& utf8) {
        const TCampo& c = mCampos.at(i);
        // The limit is in bytes, not characters: an accented letter such as "Ã" takes two bytes in
        // UTF-8. Longer text is refused instead of cut.
        if (c.tipo != SQL_VARYING || unsigned(utf8.size()) > c.tamanho)
            Recusa(i);
        unsigned char* p = Campo(i);
        // A VARYING value is a two-byte length followed by the bytes, which is why the text itself
        // starts at p + 2 and needs no terminator.
        const auto n = static_cast<unsigned short>(utf8.size());
        std::memcpy(p, &n, sizeof n);
        std::memcpy(p + 2, utf8.constData(), size_t(n));
    }
    // Takes the transaction on each call so that one prepared statement can serve many
    // transactions in turn. The message built by the setters is sent as it stands, and there is no
    // output message since the statements return no rows.
    void Executa(Firebird::ITransaction* tr) {
        try {
            TStatusFb st;
            mComando->execute(&st, tr, mMeta, mBuffer.data(), nullptr, nullptr);
        } catch (const Firebird::FbException& e) {
            LancaFb(e);
        }
    }

private:
    struct TCampo {
        // `deslocamento` and `nulo` are both byte offsets into mBuffer, of the value and of its
        // null indicator; `tamanho` is the maximum length in bytes.
        unsigned tipo, deslocamento, nulo, tamanho;
    };
    // Firebird dates count days from 17 November 1858, whose Julian day is 2400001. For example, 1
    // January 2021 is Julian day 2459216 and becomes 59215.
    static ISC_DATE ParaIscDate(const QDate& d) { return ISC_DATE(d.toJulianDay() - 2400001); }
    // Asking for the address also marks the parameter as not null, so a setter can't write a value
    // that an earlier Nulo call keeps hidden.
    unsigned char* Campo(unsigned i) {
        Nulidade(i, false);
        return mBuffer.data() + mCampos.at(i).deslocamento;
    }
    void Nulidade(unsigned i, bool nulo) {
        // Indicator convention of the Firebird message: -1 for null, 0 for a value present, stored
        // as a two-byte integer.
        const short x = nulo ? -1 : 0;
        std::memcpy(mBuffer.data() + mCampos.at(i).nulo, &x, sizeof x);
    }
    [[noreturn]] static void Recusa(unsigned i) {
        // Shown counted from 1, to match the position of the question mark in the SQL.
        throw TErro(QStringLiteral("parâmetro %1 de tipo inesperado").arg(i + 1));
    }

    Firebird::IStatement* mComando = nullptr;
    Firebird::IMessageMetadata* mMeta = nullptr;
    std::vector<unsigned char> mBuffer;
    std::vector<TCampo> mCampos;
};

// The plan Firebird chooses for a statement.
QString Plano(TBancoDeDados& banco, const QString& sql) {
    // Needed to prepare the statement and rolled back on return. The statement is never executed,
    // so its question marks can stay without values.
    TTransacaoFb tr(banco.Anexo());
    try {
        TStatusFb st;
        Firebird::IStatement* s = banco.Anexo()->prepare(&st, tr.Tr(), 0, sql.toUtf8().constData(), 3, 0);
        // Asks for the short PLAN form, not the detailed one. The text belongs to the statement,
        // so it is copied into a QString before the statement is freed.
        const QString plano = QString::fromUtf8(s->getPlan(&st, false)).trimmed();
        s->free(&st);
        return plano;
    } catch (const Firebird::FbException& e) {
        LancaFb(e);
    }
}

// Page fetches (from the cache), reads and writes (from and to the file) of the
// attachment so far.
struct TPaginas {
    qint64 buscas = 0;
    qint64 leituras = 0;
    qint64 escritas = 0;
};

TPaginas Paginas(TBancoDeDados& banco) {
    // These counters run on from the start of the attachment. A single reading says little;
    // callers take one before and one after a step and use the difference.
    const unsigned char itens[] = {isc_info_fetches, isc_info_reads, isc_info_writes, isc_info_end};
    unsigned char resposta[64] = {};
    try {
        TStatusFb st;
        banco.Anexo()->getInfo(&st, sizeof itens, itens, sizeof resposta, resposta);
    } catch (const Firebird::FbException& e) {
        LancaFb(e);
    }
    TPaginas p;
    // The reply is a run of items, each made of one tag byte, a two-byte length with the low byte
    // first, and the value. A four-byte counter therefore takes 7 bytes, and `i` moves on by 3 +
    // 4. The loop ends at the end tag or when no full item header fits in the buffer.
    for (unsigned i = 0; i + 3 <= sizeof resposta && resposta[i] != isc_info_end;) {
        const unsigned char item = resposta[i];
        const unsigned n = unsigned(resposta[i + 1]) | (unsigned(resposta[i + 2]) << 8);
        qint64 v = 0;
        // Assembles the value from its lowest byte up. The bounds keep it to the eight bytes of a
        // qint64 and inside the reply, whatever length the item announces.
        for (unsigned b = 0; b < n && b < 8 && i + 3 + b < sizeof resposta; ++b)
            v |= qint64(resposta[i + 3 + b]) << (8 * b);
        if (item == isc_info_fetches)
            p.buscas = v;
        else if (item == isc_info_reads)
            p.leituras = v;
        else if (item == isc_info_writes)
            p.escritas = v;
        i += 3 + n;
    }
    return p;
}

// Whether the database writes its pages synchronously (Firebird's forced writes).
bool EscritaForcada(TBancoDeDados& banco) {
    const unsigned char itens[] = {isc_info_forced_writes, isc_info_end};
    unsigned char resposta[16] = {};
    try {
        TStatusFb st;
        banco.Anexo()->getInfo(&st, sizeof itens, itens, sizeof resposta, resposta);
    } catch (const Firebird::FbException& e) {
        LancaFb(e);
    }
    // Byte 0 is the tag and bytes 1 and 2 the length, so the value starts at byte 3. A reply that
    // starts with another tag counts as off.
    return resposta[0] == isc_info_forced_writes && resposta[3] != 0;
}

// Turns forced writes of the database of `banco` on or off through an attachment of
// its own (the setting lives in the database header).
void DefineEscritaForcada(TBancoDeDados& banco, bool ligada) {
    try {
        TStatusFb st;
        Firebird::IXpbBuilder* dpb =
            Mestre()->getUtilInterface()->getXpbBuilder(&st, Firebird::IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&st, isc_dpb_user_name, banco.Credenciais().usuario.toUtf8().constData());
        // The password item is left out when there is none, instead of being sent empty.
        if (!banco.Credenciais().senha.isEmpty())
            dpb->insertString(&st, isc_dpb_password, banco.Credenciais().senha.toUtf8().constData());
        dpb->insertInt(&st, isc_dpb_force_write, ligada ? 1 : 0);
        // Tells the engine that the database name given to attachDatabase is UTF-8, matching the
        // toUtf8 below; without it a folder name with accents could be read in another encoding.
        dpb->insertTag(&st, isc_dpb_utf8_filename);
        Firebird::IProvider* provedor = Mestre()->getDispatcher();
        Firebird::IAttachment* anexo = provedor->attachDatabase(
            &st, banco.Conexao().toUtf8().constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
        provedor->release();
        dpb->dispose();
        // The attachment was needed just to apply the setting, so it is closed at once; the
        // caller's own attachment stays open throughout.
        anexo->detach(&st);
    } catch (const Firebird::FbException& e) {
        LancaFb(e);
    }
}

// Time of one synchronous 8 KB write in `diretorio`, in ms (median of 20): what a
// database page written at commit costs on this disk.
double EscritaSincronaMs(const QString& diretorio) {
    // Written in the folder of the installation so that the figure is for the disk that holds the
    // database. Returns -1 if the file can't be created; the file is removed at the end.
    QFile f(QDir(diretorio).filePath(QStringLiteral("bench_escrita.tmp")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    const QByteArray pagina(8192, 'x');
    QList<double> tempos;
    for (int i = 0; i < 20; ++i) {
        // Rewrites the same 8 KB each time, so after the first round the file no longer grows and
        // the time is that of replacing a page.
        f.seek(0);
        QElapsedTimer t;
        t.start();
        f.write(pagina);
        // Both calls are needed: flush hands Qt's buffer to the system, and fdatasync waits until
        // the system has put the data on the disk. Without the flush there could be nothing for
        // fdatasync to wait for.
        f.flush();
        fdatasync(f.handle());
        tempos << Ms(t);
    }
    f.close();
    f.remove();
    return Mediana(tempos);
}

// --- the company -------------------------------------------------------------------------

QString CodigoDaConta(int i) {
    // Index 0 is the large account; the others are BANCO 01 to BANCO 49. The generator relies on
    // the same index to find the code and the running total of an account.
    return i == 0 ? kContaGrande : QStringLiteral("BANCO %1").arg(i, 2, 10, QLatin1Char('0'));
}

// Creates the accounts and type codes that the entries refer to, so it has to run before
// GeraLancamentos. Identifiers come from the company's own counters through Incrementa. The
// accounts open on 31 December 2020, the day before the first entry.
void CriaCadastros(TDMDaEmpresa& dm) {
    TBancoDeDados& banco = dm.Banco;
    for (int i = 0; i < kContas; ++i)
        banco.ExecutaComAutoCommit(
            QStringLiteral(
                "INSERT INTO CONTAS (IDCONTA, CONTA, DESCRICAO, ABERTURA, CONTAATIVA, "
                "USACONTANOSRELSGERENCIAIS, DIGITADOR, DIGITACAO) VALUES (?, ?, ?, ?, 'S', 'S', ?, ?)"),
            {dm.Incrementa(QStringLiteral("CONTAS"), QStringLiteral("IDCONTA")), CodigoDaConta(i),
             i == 0 ? QStringLiteral("CAIXA DA LOJA") : QStringLiteral("CONTA CORRENTE %1").arg(i),
             kInicio.addDays(-1), QStringLiteral("BENCH"), QDateTime::currentDateTime()});
    // The generated entries use 01.01, 01.02, 02.01, 02.02 and 02.04, and the measured ones 01.01
    // and 02.02; those codes have to stay in this table.
    const char* const tipos[][2] = {
        {"01.", "RECEITAS"},        {"01.01", "Vendas à vista"}, {"01.02", "Recebimento de clientes"},
        {"02.", "DESPESAS"},        {"02.01", "Aluguel"},        {"02.02", "Fornecedores"},
        {"02.03", "Salários"},      {"02.04", "Impostos"},       {"03.", "MOVIMENTAÇÃO"},
        {"03.01", "Transferências"}};
    for (const auto& t : tipos)
        banco.ExecutaComAutoCommit(QStringLiteral("INSERT INTO TIPOS (IDTIPO, CODIGO, DESCRICAO) VALUES (?, ?, ?)"),
                      {dm.Incrementa(QStringLiteral("TIPOS"), QStringLiteral("IDTIPO")),
                       QString::fromUtf8(t[0]), QString::fromUtf8(t[1])});
}

// Sets the counter of (tabela, campo) to `ultimo`, creating it when missing.
void AcertaContador(TBancoDeDados& banco, const QString& tabela, const QString& campo, qint64 ultimo) {
    banco.ExecutaOperacao([&](TTransacao& tr) {
        const QVariant id =
            tr.Consulta(QStringLiteral("SELECT FIRST 1 IDGERAID FROM GERAID WHERE TABELA = ? AND CAMPO = ?"),
                        {tabela, campo})
                .Escalar();
        // An invalid value is taken as "no such counter". The search and the update or insert that
        // follows go through the same transaction object.
        if (id.isValid()) {
            tr.Executa(QStringLiteral("UPDATE GERAID SET ID = ? WHERE TABELA = ? AND CAMPO = ?"),
                       {QString::number(ultimo), tabela, campo});
            return;
        }
        // The counter table's own key is the highest one plus one; COALESCE makes it 1 when the
        // table is empty.
        const qint64 novo = tr.Consulta(QStringLiteral("SELECT COALESCE(MAX(IDGERAID), 0) + 1 FROM GERAID"))
                                .Escalar()
                                .toLongLong();
        tr.Executa(QStringLiteral("INSERT INTO GERAID (IDGERAID, TABELA, CAMPO, ID) VALUES (?, ?, ?, ?)"),
                   {novo, tabela, campo, QString::number(ultimo)});
    });
}

// The entries, in date order over the whole period, every tenth one in the large
// account; one type line each. Returns the entries generated.
qint64 GeraLancamentos(TDMDaEmpresa& dm, qint64 total) {
    TBancoDeDados& banco = dm.Banco;
    const qint64 jaExistentes =
        banco.Consulta(QStringLiteral("SELECT COUNT(*) FROM MOVT1")).Escalar().toLongLong();
    // The generator numbers its rows from 1 and overwrites the account balances instead of adding
    // to them, so it can't work on top of existing entries.
    if (jaExistentes > 0)
        throw TErro(QStringLiteral("a empresa já tem lançamentos"));

    static const char* const kClientes[] = {"MERCADO BOA VISTA LTDA", "RESTAURANTE SABOR CASEIRO",
                                            "HOTEL BEIRA RIO S.A.", "ESCOLA PEQUENO PRÍNCIPE"};
    static const char* const kFornecedores[] = {"DISTRIBUIDORA ALIANÇA LTDA", "MOINHO SÃO JORGE S.A.",
                                                "LATICÍNIOS SERRA AZUL", "IMOBILIÁRIA CENTRAL LTDA",
                                                "COMPANHIA DE ENERGIA"};
    const QByteArray digitador("BENCH");
    // Both end days count, hence the plus one: 1826 days.
    const qint64 dias = kInicio.daysTo(kFim) + 1;
    // The company depends on the seed and also on the order and number of draws below. Adding,
    // removing or moving an Entre call changes the rows that follow, and times would no longer be
    // comparable with those of a kept company.
    TSorteio sorteio(20250101);
    // Totals are kept in whole cents so that adding up many entries stays exact; they are divided
    // by 100 once, when the balance is stored.
    std::vector<qint64> centavosPorConta(kContas, 0);

    // Committed every kLote entries; the statements stay prepared across transactions.
    constexpr qint64 kLote = 50000;
    // Optional so that the transaction can be replaced in place after each batch while the two
    // prepared statements live on.
    std::optional<TTransacaoFb> tr;
    tr.emplace(banco.Anexo());
    TInsercaoPreparada movt1(banco.Anexo(), tr->Tr(),
                             "INSERT INTO MOVT1 (IDMOVTO, CONTA, DATA, HISTORICO, NOMINAL, VALOR, TIPOLANC, "
                             "DEPARTAMEN, LIBERACAO, "
                             "CONCILIADO, CONCILIACA, OBSERVACAO, DIGITACAO, DIGITADOR, ALTERACAO) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    TInsercaoPreparada movt2(banco.Anexo(), tr->Tr(),
                             "INSERT INTO MOVT2 (IDSUBMOVTO, IDMOVTO, VALOR, TIPOLANC, DEPARTAMEN, "
                             "DIGITACAO, DIGITADOR) VALUES (?, ?, ?, ?, ?, ?, ?)");
    std::vector<QByteArray> contas;
    for (int c = 0; c < kContas; ++c)
        contas.push_back(CodigoDaConta(c).toUtf8());

    for (qint64 id = 1; id <= total; ++id) {
        const qint64 i = id - 1;
        // Spreads the entries evenly and never goes back in time. With 1000000 entries about 547
        // fall on each day: the first gets offset 0, and the last 999999 * 1826 / 1000000 = 1825,
        // which is 31 December 2025. With few entries some days are skipped.
        const QDate data = kInicio.addDays(i * dias / total);
        // Entries 1, 11, 21 and so on go to the large account, and no number is drawn for them.
        // The rest are spread over accounts 1 to 49.
        const int conta = i % 10 == 0 ? 0 : int(sorteio.Entre(1, kContas - 1));
        const bool entrada = sorteio.Entre(0, 99) < 48;
        // An amount from 1.00 to 8000.00, negative when money goes out. The draw before it makes
        // about 48 in 100 entries positive.
        const qint64 centavos = sorteio.Entre(100, 800000) * (entrada ? 1 : -1);
        centavosPorConta[size_t(conta)] += centavos;
        const double valor = double(centavos) / 100.0;
        QByteArray tipo, historico, nominal;
        if (entrada) {
            // The upper limit of the draw must follow the size of the array: four clients here,
            // five suppliers below.
            const char* cliente = kClientes[sorteio.Entre(0, 3)];
            tipo = sorteio.Entre(0, 1) ? "01.01" : "01.02";
            historico = QByteArray("RECEBIDO DE ") + cliente + " NF " +
                        QByteArray::number(sorteio.Entre(1000, 99999));
            nominal = cliente;
        } else {
            const qint64 f = sorteio.Entre(0, 4);
            // The type code depends on the supplier's position in kFornecedores: index 3 gets
            // 02.01, index 4 gets 02.04 and the first three 02.02. Reordering that array changes
            // which code goes with which name.
            tipo = f == 3 ? "02.01" : (f == 4 ? "02.04" : "02.02");
            historico = QByteArray("PAGO A ") + kFornecedores[f] + " REF. " +
                        QByteArray::number(sorteio.Entre(1, 12)) + "/" + QByteArray::number(data.year());
            nominal = kFornecedores[f];
        }
        // About one entry in ten is released two days after its date.
        const QDate liberacao = sorteio.Entre(0, 9) == 0 ? data.addDays(2) : data;
        // Entries more than 60 days before the end of the period count as reconciled: 31 October
        // 2025 is 61 days before it and gets "S", 1 November is 60 days before it and gets "N".
        const bool conciliado = data.daysTo(kFim) > 60;

        // The indexes follow the column list of the INSERT above; changing that list means
        // renumbering these calls and the matching ones in the floor measurement of main.
        movt1.Inteiro(0, id);
        movt1.Texto(1, contas[size_t(conta)]);
        movt1.Data(2, data);
        movt1.Texto(3, historico);
        movt1.Texto(4, nominal);
        movt1.Duplo(5, valor);
        movt1.Texto(6, tipo);
        movt1.Nulo(7);
        movt1.Data(8, liberacao);
        movt1.Texto(9, conciliado ? QByteArray("S") : QByteArray("N"));
        movt1.Data(10, data);
        movt1.Nulo(11);
        movt1.Carimbo(12, data, 9);
        movt1.Texto(13, digitador);
        movt1.Carimbo(14, data, 9);
        movt1.Executa(tr->Tr());

        // The single type line carries the same identifier and the full value of its entry, so the
        // lines of an entry add up to it and both tables end at the same last identifier.
        movt2.Inteiro(0, id);
        movt2.Inteiro(1, id);
        movt2.Duplo(2, valor);
        movt2.Texto(3, tipo);
        movt2.Nulo(4);
        movt2.Carimbo(5, data, 9);
        movt2.Texto(6, digitador);
        movt2.Executa(tr->Tr());

        // The second condition commits the last, possibly shorter, batch. An entry and its type
        // line are always in the same batch, so a commit never separates them.
        if (id % kLote == 0 || id == total) {
            tr->Commit();
            // The old object holds no transaction after its Commit, so replacing it rolls nothing
            // back. After the last entry this opens one more transaction, which stays empty.
            tr.emplace(banco.Anexo());
            if (id % (kLote * 4) == 0 || id == total) {
                std::printf("  ... %lld lançamentos\n", id);
                std::fflush(stdout);
            }
        }
    }
    // Ends that empty transaction before the balances are written through the module's own
    // transaction.
    tr.reset();

    banco.ExecutaOperacao([&](TTransacao& t) {
        for (int c = 0; c < kContas; ++c)
            t.Executa(QStringLiteral("UPDATE CONTAS SET SALDO = ? WHERE CONTA = ?"),
                      {double(centavosPorConta[size_t(c)]) / 100.0, CodigoDaConta(c)});
    });
    // The rows took their identifiers from the loop and not from the counters. Both counters are
    // moved to the last one used, so that identifiers handed out later start after the generated
    // rows.
    AcertaContador(banco, QStringLiteral("MOVT1"), QStringLiteral("IDMOVTO"), total);
    AcertaContador(banco, QStringLiteral("MOVT2"), QStringLiteral("IDSUBMOVTO"), total);
    return total;
}

void ConectaSistema(const QString& diretorio) {
    // Passes the folder in the place of the program's command-line argument; this must come before
    // the connection, which depends on it. New and reused installations both connect through here.
    DMPrincipal().LeLinhaDeComando({QDir(diretorio).absolutePath()}, QDir::currentPath());
    DMPrincipal().ConectaSistema();
}

// Makes the installation with its company and entries in `diretorio`; leaves the
// company open.
void CriaEmpresa(const QString& diretorio, qint64 total) {
    EsquemaDoSistema::TNovaInstalacao nova;
    nova.diretorio = QDir(diretorio).absolutePath();
    nova.usuario = QStringLiteral("BENCH");
    nova.credenciais = CredenciaisDaInstalacao(nova.diretorio);
    EsquemaDoSistema::CriaInstalacao(nova);
    ConectaSistema(diretorio);
    EmpresaDeDemonstracao::Cria();
    // The demonstration company supplies the schema; it is opened here and stays open for the
    // measurements.
    if (!DMDaEmpresa().AbreEmpresaExistente(kEmpresa, EmpresaAtual()))
        throw TErro(QStringLiteral("a empresa não abriu"));
    CriaCadastros(DMDaEmpresa());

    // The generated rows are written without waiting for the disk; the measurements
    // run with the company's own setting (forced writes) again.
    TBancoDeDados& banco = DMDaEmpresa().Banco;
    // Remembered so that the same setting can be put back after the generation, instead of
    // assuming that it was on.
    const bool forcada = EscritaForcada(banco);
    DefineEscritaForcada(banco, false);
    QElapsedTimer relogio;
    relogio.start();
    const qint64 cpu = CpuMs();
    GeraLancamentos(DMDaEmpresa(), total);
    // Restored while the clock is still running, so its time is part of the generation time, and
    // before the marker is written, so a marked company has its own setting back.
    DefineEscritaForcada(banco, forcada);
    const double s = Ms(relogio) / 1000.0;
    std::printf("geração: %lld lançamentos e linhas de tipo em %.1f s (cpu %.1f s), %.0f lançamentos/s\n",
                total, s, double(CpuMs() - cpu) / 1000.0, double(total) / s);

    // Comes last: an exception in any step above leaves the folder without a marker, and a later
    // run with that folder refuses to measure a half-made company.
    QFile marcador(QDir(diretorio).filePath(kMarcador));
    if (marcador.open(QIODevice::WriteOnly | QIODevice::Truncate))
        marcador.write(QByteArray::number(total) + "\n");
}

QVariant Escalar(const QString& sql, const QVariantList& parametros = {}) {
    return DMDaEmpresa().Banco.Consulta(sql, parametros).Escalar();
}

// Wall time and processor time of the calling thread (the embedded engine runs the
// statements in it) of repeated runs of one step.
struct TMedidas {
    QList<double> parede;
    QList<double> cpu;

    // Times one run and adds one value to each list, so the lists stay the same length. A step
    // that throws adds nothing. Calls may be nested on different objects: main times Insere inside
    // the time of the whole entry.
    template <typename F> void Mede(F&& passo) {
        const double c = CpuFio();
        QElapsedTimer t;
        t.start();
        passo();
        parede << Ms(t);
        cpu << CpuFio() - c;
    }
    // The leading :: is needed because the member of the same name hides the free function here.
    double Mediana() const { return ::Mediana(parede); }
    double MedianaCpu() const { return ::Mediana(cpu); }
    // "123.4 ms (cpu 98.7 ms)"
    QByteArray Texto() const {
        return QByteArray::number(Mediana(), 'f', 1) + " ms (cpu " +
               QByteArray::number(MedianaCpu(), 'f', 1) + " ms)";
    }
};

} // namespace

int main(int argc, char** argv) {
    // As the programs do (the zone file read once, not for every date converted).
    PreparaFusoHorario();
    QCoreApplication app(argc, argv);
    QCommandLineParser opcoes;
    opcoes.setApplicationDescription(
        QStringLiteral("Mede a gravação de lançamentos, o extrato da conta e os saldos "
                       "numa empresa gerada com muitos lançamentos."));
    opcoes.addHelpOption();
    opcoes.addOption({QStringLiteral("lancamentos"), QStringLiteral("Lançamentos gerados (padrão 1000000)."),
                      QStringLiteral("N"), QStringLiteral("1000000")});
    opcoes.addOption({QStringLiteral("medidas"),
                      QStringLiteral("Lançamentos gravados e medidos (padrão 300)."), QStringLiteral("N"),
                      QStringLiteral("300")});
    opcoes.addOption({QStringLiteral("dir"),
                      QStringLiteral("Pasta da instalação, mantida; reutilizada quando já gerada."),
                      QStringLiteral("PASTA")});
    opcoes.process(app);
    // At least 500 entries, which gives the large account 50 or more. Text that is not a number
    // converts to 0 and ends up at this minimum too.
    const qint64 pedidos =
        std::max<qint64>(kContas * 10, opcoes.value(QStringLiteral("lancamentos")).toLongLong());
    // Never below 1: the figures of step 1 divide by this count and read the first time of the
    // list.
    const int medidas = std::max(1, opcoes.value(QStringLiteral("medidas")).toInt());

    TPortaSilenciosa porta;
    // The modules keep using this local object through the pointer, so it must outlive the work
    // below; the registration is undone before main returns normally.
    DefineInteracao(&porta);
    SessaoAtual().NomeDoUsuario = QStringLiteral("BENCH     ");
    SessaoAtual().NivelDoUsuario = 0;

    // Declared outside the try block so that the temporary folder lasts until main ends, when it
    // is deleted with its contents. It stays empty when --dir is given, and that folder is kept.
    std::optional<QTemporaryDir> temporario;
    QString diretorio = opcoes.value(QStringLiteral("dir"));
    if (diretorio.isEmpty()) {
        temporario.emplace();
        diretorio = temporario->path();
    }
    const qint64 cpuInicial = CpuMs();

    try {
        QFile marcador(QDir(diretorio).filePath(kMarcador));
        // Three cases: a marker means a finished company to reuse, in which case --lancamentos has
        // no effect; a database without a marker is refused; anything else is generated from the
        // start.
        if (marcador.open(QIODevice::ReadOnly)) {
            const qint64 gerados = marcador.readAll().trimmed().toLongLong();
            std::printf("reutilizando %s (%lld lançamentos gerados)\n", qPrintable(diretorio), gerados);
            ConectaSistema(diretorio);
            if (!DMDaEmpresa().AbreEmpresaExistente(kEmpresa, EmpresaAtual()))
                throw TErro(QStringLiteral("a empresa não abriu"));
        } else if (QFile::exists(QDir(diretorio).filePath(QStringLiteral("KWL.FDB")))) {
            throw TErro(
                QStringLiteral("%1 tem uma instalação sem geração completa; apague a pasta").arg(diretorio));
        } else {
            QDir().mkpath(diretorio);
            std::printf("gerando %lld lançamentos em %d contas em %s\n", pedidos, kContas,
                        qPrintable(diretorio));
            std::fflush(stdout);
            CriaEmpresa(diretorio, pedidos);
        }

        TBancoDeDados& banco = DMDaEmpresa().Banco;
        TDMMovimento& mov = DMMovimento();
        if (!mov.AbreMovimento())
            throw TErro(QStringLiteral("o movimento não abriu: ") + porta.mensagens.join(QLatin1Char(' ')));

        // Counted in the table and not taken from the marker, because each run on a kept folder
        // adds its measured entries: twice --medidas, all in the large account.
        const qint64 totalDeLancamentos = Escalar(QStringLiteral("SELECT COUNT(*) FROM MOVT1")).toLongLong();
        const qint64 naGrande =
            Escalar(QStringLiteral("SELECT COUNT(*) FROM MOVT1 WHERE CONTA = ?"), {kContaGrande})
                .toLongLong();
        std::printf("empresa: %lld lançamentos em %d contas; conta %s com %lld\n", totalDeLancamentos,
                    kContas, qPrintable(kContaGrande), naGrande);
        // Columns 0, 1 and 2 are the cache size in pages, the database size in pages and the page
        // size in bytes. In the print below the product is formed before the shift by 20, which
        // turns bytes into MB: 2048 pages of 8192 bytes are 16 MB.
        const TResultado cache = banco.Consulta(
            QStringLiteral("SELECT MON$PAGE_BUFFERS, MON$PAGES, MON$PAGE_SIZE FROM MON$DATABASE"));
        std::printf("cache de páginas (MON$PAGE_BUFFERS): %lld páginas de %lld bytes (%lld MB) para um banco "
                    "de %lld páginas (%lld MB)\n",
                    cache.linhas.first().at(0).toLongLong(), cache.linhas.first().at(2).toLongLong(),
                    cache.linhas.first().at(0).toLongLong() * cache.linhas.first().at(2).toLongLong() >> 20,
                    cache.linhas.first().at(1).toLongLong(),
                    cache.linhas.first().at(1).toLongLong() * cache.linhas.first().at(2).toLongLong() >> 20);
        std::printf("escrita forçada do banco: %s; uma escrita síncrona de 8 KB neste disco: %.2f ms; "
                    "variável TZ: %s\n\n",
                    EscritaForcada(banco) ? "ligada" : "desligada", EscritaSincronaMs(diretorio),
                    qEnvironmentVariableIsSet("TZ") ? qPrintable(qEnvironmentVariable("TZ"))
                                                    : "(não definida)");

        // 1. One entry through the record and the module, as the entry screen stores it.
        const QDate ultimoDia =
            Escalar(QStringLiteral("SELECT MAX(DATA) FROM MOVT1 WHERE CONTA = ?"), {kContaGrande}).toDate();
        // `insere` is a part of `gravacao`, not an addition to it: its step runs inside the timed
        // lambda of the other.
        TMedidas gravacao, insere;
        // Shared by this loop and the floor loop below, which goes on with the sequence where this
        // one stops.
        TSorteio sorteio(7);
        const TPaginas antesDeGravar = Paginas(banco);
        for (int i = 0; i < medidas; ++i) {
            const bool entrada = i % 2 == 0;
            // Building and filling the record is timed together with the storing.
            gravacao.Mede([&] {
                TClssMovtoDiario registro(mov);
                registro.Conta = kContaGrande;
                registro.Data = QDateTime(ultimoDia, QTime::currentTime());
                registro.Historico = entrada ? QStringLiteral("VENDAS À VISTA CONFORME CUPONS DO DIA")
                                             : QStringLiteral("PAGO A PAPELARIA CENTRAL");
                registro.Nominal = entrada ? QString() : QStringLiteral("PAPELARIA CENTRAL");
                registro.Valor = TDinheiro::DeUnidades(sorteio.Entre(100, 500000) * 100 * (entrada ? 1 : -1));
                registro.DebCred = entrada ? QStringLiteral("E") : QStringLiteral("S");
                registro.TipoLancamento = entrada ? QStringLiteral("01.01") : QStringLiteral("02.02");
                insere.Mede([&] { registro.Insere(); });
                registro.Grava();
            });
        }
        const TPaginas depoisDeGravar = Paginas(banco);
        // The same function gives the maximum printed below: a fraction of 1.0 picks the last of
        // the sorted times.
        const double p95 = Percentil(gravacao.parede, 0.95);
        std::printf(
            "1. gravar um lançamento (Insere + GravaLancamento com a linha de tipo + SomaAoSaldo), "
            "%d vezes na conta %s\n"
            "   mediana %.1f ms, p95 %.1f ms, máximo %.1f ms, primeiro %.1f ms   alvo: mediana <= %.0f ms, "
            "p95 <= %.0f ms  [%s]\n"
            "   por lançamento: cpu %.1f ms, %.1f páginas escritas; só o Insere (identificador): %s\n",
            medidas, qPrintable(kContaGrande), gravacao.Mediana(), p95, Percentil(gravacao.parede, 1.0),
            gravacao.parede.first(), kAlvoLancamentoMediana, kAlvoLancamentoP95,
            Veredito(p95 <= kAlvoLancamentoP95 && gravacao.Mediana() <= kAlvoLancamentoMediana),
            gravacao.MedianaCpu(), double(depoisDeGravar.escritas - antesDeGravar.escritas) / medidas,
            insere.Texto().constData());

        // The floor: the same rows (entry, type line, balance; the month-sum trigger
        // fires as well) through statements prepared once, one transaction per entry,
        // no identifier counter and no checks.
        {
            // The floor bypasses the identifier counters, so its rows are numbered upwards from
            // the highest identifiers present.
            const qint64 maior = Escalar(QStringLiteral("SELECT MAX(IDMOVTO) FROM MOVT1")).toLongLong();
            const qint64 maiorLinha =
                Escalar(QStringLiteral("SELECT MAX(IDSUBMOVTO) FROM MOVT2")).toLongLong();
            TMedidas cru;
            TPaginas p0, p1;
            {
                TTransacaoFb preparo(banco.Anexo());
                TInsercaoPreparada movt1(
                    banco.Anexo(), preparo.Tr(),
                    "INSERT INTO MOVT1 (IDMOVTO, CONTA, DATA, HISTORICO, NOMINAL, VALOR, TIPOLANC, "
                    "DEPARTAMEN, "
                    "LIBERACAO, CONCILIADO, CONCILIACA, OBSERVACAO, DIGITACAO, DIGITADOR, ALTERACAO) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
                TInsercaoPreparada movt2(
                    banco.Anexo(), preparo.Tr(),
                    "INSERT INTO MOVT2 (IDSUBMOVTO, IDMOVTO, VALOR, TIPOLANC, DEPARTAMEN, "
                    "DIGITACAO, DIGITADOR) VALUES (?, ?, ?, ?, ?, ?, ?)");
                TInsercaoPreparada saldo(banco.Anexo(), preparo.Tr(),
                                         "UPDATE CONTAS SET SALDO = SALDO + ? WHERE CONTA = ?");
                // The transaction served just to prepare the three statements. It ends here so
                // that each timed entry runs in a transaction of its own, and the page counter is
                // read afterwards to leave the preparation out.
                preparo.Commit();
                const QByteArray conta = kContaGrande.toUtf8();
                p0 = Paginas(banco);
                for (int i = 0; i < medidas; ++i) {
                    const double valor = double(sorteio.Entre(100, 500000)) * (i % 2 == 0 ? 1 : -1);
                    cru.Mede([&] {
                        // Starting the transaction and committing it are both inside the timed
                        // step, so the wait for the disk at commit counts as it does for an entry
                        // stored by the module.
                        TTransacaoFb tr(banco.Anexo());
                        movt1.Inteiro(0, maior + 1 + i);
                        movt1.Texto(1, conta);
                        movt1.Data(2, ultimoDia);
                        movt1.Texto(3, QByteArray("VENDAS À VISTA CONFORME CUPONS DO DIA"));
                        movt1.Nulo(4);
                        movt1.Duplo(5, valor);
                        movt1.Texto(6, QByteArray("01.01"));
                        movt1.Nulo(7);
                        movt1.Data(8, ultimoDia);
                        movt1.Texto(9, QByteArray("N"));
                        movt1.Nulo(10);
                        movt1.Nulo(11);
                        movt1.Carimbo(12, ultimoDia, 9);
                        movt1.Texto(13, QByteArray("BENCH"));
                        movt1.Carimbo(14, ultimoDia, 9);
                        movt1.Executa(tr.Tr());
                        movt2.Inteiro(0, maiorLinha + 1 + i);
                        movt2.Inteiro(1, maior + 1 + i);
                        movt2.Duplo(2, valor);
                        movt2.Texto(3, QByteArray("01.01"));
                        movt2.Nulo(4);
                        movt2.Carimbo(5, ultimoDia, 9);
                        movt2.Texto(6, QByteArray("BENCH"));
                        movt2.Executa(tr.Tr());
                        saldo.Duplo(0, valor);
                        saldo.Texto(1, conta);
                        saldo.Executa(tr.Tr());
                        tr.Commit();
                    });
                }
                p1 = Paginas(banco);
            }
            // The counters follow the rows written around them.
            AcertaContador(banco, QStringLiteral("MOVT1"), QStringLiteral("IDMOVTO"), maior + medidas);
            // Without this the next identifiers handed out would collide with the floor's rows.
            // With maior = 1000300 and 300 measures the rows took 1000301 to 1000600, and the
            // entry counter has to stand at 1000600.
            AcertaContador(banco, QStringLiteral("MOVT2"), QStringLiteral("IDSUBMOVTO"),
                           maiorLinha + medidas);
            std::printf(
                "   piso, as mesmas linhas com comandos preparados uma vez, uma transação por lançamento: "
                "mediana %.1f ms, p95 %.1f ms, cpu %.1f ms, %.1f páginas escritas\n",
                cru.Mediana(), Percentil(cru.parede, 0.95), cru.MedianaCpu(),
                double(p1.escritas - p0.escritas) / medidas);
        }

        // 2. The account view from a start date that gives about 10,000 rows, with its
        // running balances (the reload of the entry screen).
        const qint64 alvoDeLinhas = std::min<qint64>(kLinhasDoExtrato, naGrande);
        // ROWS n TO n returns the n-th entry counted back from the newest, and its date becomes
        // the start. The view takes that whole day, so it can hold somewhat more rows than asked
        // for.
        const QDate aPartirDe =
            Escalar(QStringLiteral("SELECT DATA FROM MOVT1 WHERE CONTA = ? ORDER BY DATA DESC ROWS ? TO ?"),
                    {kContaGrande, alvoDeLinhas, alvoDeLinhas})
                .toDate();
        const qint64 linhasAntes =
            Escalar(QStringLiteral("SELECT COUNT(*) FROM MOVT1 WHERE CONTA = ? AND DATA < ?"),
                    {kContaGrande, aPartirDe})
                .toLongLong();
        TMedidas extrato, soExtrato, anterior, saldos;
        bool extratoOk = true;
        // The call stands before `&& extratoOk` on purpose: in the other order one failure would
        // short-circuit the later calls and their times would be meaningless. The same form is
        // used for AbreExtratoDaConta and AtualizaSaldos.
        for (int i = 0; i < kRepeticoes; ++i)
            extrato.Mede([&] { extratoOk = mov.AbreExtratoComSaldos(kContaGrande, aPartirDe) && extratoOk; });
        const int linhas = mov.TabelaMovDiarioBrowse.Linhas();
        // The view starts from the balance before its first date and runs to the newest entry, so
        // its last running balance should equal the balance stored for the account. The print
        // below reports whether they agree.
        const TDinheiro saldoFinal = mov.TabelaMovDiarioBrowse.Saldo(linhas - 1);
        const TDinheiro saldoGuardado = mov.SaldoDaConta(kContaGrande);
        // The same work in its three steps, one after the other.
        for (int i = 0; i < kRepeticoes; ++i) {
            // The order of the three steps matters: CalculaSaldos works on the rows loaded by
            // AbreExtratoDaConta and starts from the value returned by SaldoAnterior.
            TDinheiro inicial;
            soExtrato.Mede([&] { extratoOk = mov.AbreExtratoDaConta(kContaGrande, aPartirDe) && extratoOk; });
            anterior.Mede([&] { inicial = mov.SaldoAnterior(kContaGrande, aPartirDe); });
            saldos.Mede([&] { mov.TabelaMovDiarioBrowse.CalculaSaldos(inicial); });
        }
        const double mExtrato = extrato.Mediana();
        std::printf("\n2. extrato da conta %s com saldos (AbreExtratoComSaldos), %d linhas a partir de %s "
                    "(%lld lançamentos antes)\n"
                    "   mediana de %d: %s, primeira %.1f ms   alvo: <= %.0f ms  [%s]\n"
                    "   em partes: AbreExtratoDaConta %s, SaldoAnterior %s, CalculaSaldos %s\n"
                    "   saldo da última linha %s, saldo guardado %s: %s%s\n",
                    qPrintable(kContaGrande), linhas, Br(aPartirDe).constData(), linhasAntes, kRepeticoes,
                    extrato.Texto().constData(), extrato.parede.first(), kAlvoExtrato,
                    Veredito(mExtrato <= kAlvoExtrato), soExtrato.Texto().constData(),
                    anterior.Texto().constData(), saldos.Texto().constData(),
                    qPrintable(saldoFinal.Formatado(2)), qPrintable(saldoGuardado.Formatado(2)),
                    saldoFinal == saldoGuardado ? "conferem" : "DIFEREM",
                    extratoOk ? "" : "  (FALHA AO ABRIR)");
        if (!qEnvironmentVariableIsSet("TZ")) {
            // Without TZ the C library looks at /etc/localtime again for every local
            // date and time it converts (two per row of the view).
            qputenv("TZ", ":/etc/localtime");
            // The C library takes a changed TZ into account when tzset is called. The variable is
            // removed again after the loop, with a second tzset, so that steps 3 and 4 run under
            // the same conditions as the earlier ones.
            tzset();
            TMedidas comTz;
            for (int i = 0; i < kRepeticoes; ++i)
                comTz.Mede([&] { mov.AbreExtratoComSaldos(kContaGrande, aPartirDe); });
            qunsetenv("TZ");
            tzset();
            std::printf("   o mesmo com TZ=:/etc/localtime no ambiente: %s\n", comTz.Texto().constData());
        }

        // 3. Balance before a date over the large account.
        const QDate primeiroDia =
            Escalar(QStringLiteral("SELECT MIN(DATA) FROM MOVT1 WHERE CONTA = ?"), {kContaGrande}).toDate();
        // The day halfway between the first and last entry. From 1 January 2021 to 31 December
        // 2025 it is 912 days in, 2 July 2023.
        const QDate meio = primeiroDia.addDays(primeiroDia.daysTo(ultimoDia) / 2);
        // The balance is for dates strictly before the one given, so the day after the last entry
        // takes in the whole account.
        const QDate fim = ultimoDia.addDays(1);
        std::printf("\n3. SaldoAnterior da conta %s (%lld lançamentos), mediana de %d\n",
                    qPrintable(kContaGrande), naGrande, kRepeticoes);
        for (const QDate& d : {meio, fim}) {
            const qint64 antes =
                Escalar(QStringLiteral("SELECT COUNT(*) FROM MOVT1 WHERE CONTA = ? AND DATA < ?"),
                        {kContaGrande, d})
                    .toLongLong();
            TMedidas m;
            const TPaginas p0 = Paginas(banco);
            for (int i = 0; i < kRepeticoes; ++i)
                m.Mede([&] { mov.SaldoAnterior(kContaGrande, d); });
            // Read before the direct sums, so that the pages they fetch are not charged to
            // SaldoAnterior.
            const TPaginas p1 = Paginas(banco);
            // The floor: the same sum straight over the entries.
            TMedidas direto;
            for (int i = 0; i < kRepeticoes; ++i)
                direto.Mede([&] {
                    Escalar(QStringLiteral("SELECT SUM(VALOR) FROM MOVT1 WHERE CONTA = ? AND DATA < ?"),
                            {kContaGrande, d});
                });
            std::printf("   antes de %s (%s, %lld lançamentos antes): %s, primeira %.1f ms; "
                        "por chamada %lld buscas e %lld leituras de página   alvo: <= %.0f ms  [%s]\n"
                        "      a soma direta dos lançamentos em SQL: %s\n",
                        Br(d).constData(), d == meio ? "meio" : "fim", antes, m.Texto().constData(),
                        m.parede.first(), (p1.buscas - p0.buscas) / kRepeticoes,
                        (p1.leituras - p0.leituras) / kRepeticoes, kAlvoSaldoAnterior,
                        Veredito(m.Mediana() <= kAlvoSaldoAnterior), direto.Texto().constData());
        }

        // 4. Recomputing every balance against the same sums as a plain aggregate.
        // The floor: the same aggregate over one natural scan of the entries.
        const QString agregado =
            QStringLiteral("SELECT CONTA, SUM(VALOR) FROM MOVT1 GROUP BY CONTA PLAN SORT (MOVT1 NATURAL)");
        TMedidas atualiza, simples;
        TPaginas pAtualiza, pSimples;
        bool atualizou = true;
        TResultado somas;
        constexpr int kVezes = 3;
        // Both statements run in each round, so a change in the load of the machine during the
        // step affects the two alike.
        for (int i = 0; i < kVezes; ++i) {
            TPaginas p0 = Paginas(banco);
            simples.Mede([&] { somas = banco.Consulta(agregado); });
            TPaginas p1 = Paginas(banco);
            pSimples.buscas += p1.buscas - p0.buscas;
            // One reading closes the aggregate's share and opens that of AtualizaSaldos.
            p0 = p1;
            atualiza.Mede([&] { atualizou = mov.AtualizaSaldos() && atualizou; });
            p1 = Paginas(banco);
            pAtualiza.buscas += p1.buscas - p0.buscas;
        }
        int diferentes = 0;
        // Checks the stored balances, after the last AtualizaSaldos, against the sums of the last
        // aggregate. Accounts without entries do not appear in the aggregate and are not compared.
        for (const QVariantList& l : somas.linhas) {
            // The column is a double, so its sum can carry a tiny binary remainder; both sides are
            // rounded to cents before they are compared.
            const TDinheiro soma = TDinheiro::DeVariant(l.at(1)).Arredondado(2);
            const TDinheiro guardado =
                mov.SaldoDaConta(l.at(0).toString()).Arredondado(2);
            if (soma != guardado)
                ++diferentes;
        }
        // The lower limit avoids a division by zero if the aggregate takes no measurable time.
        const double razao = atualiza.Mediana() / std::max(0.001, simples.Mediana());
        std::printf("\n4. AtualizaSaldos (%lld contas) e o mesmo agregado em SQL simples, medianas de %d\n"
                    "   AtualizaSaldos: %s, %lld buscas de página   alvo: <= %.0f ms  [%s]\n"
                    "   %s: %s, %lld buscas de página\n"
                    "   razão %.2f\n"
                    "   saldos depois de AtualizaSaldos: %s%s\n",
                    Escalar(QStringLiteral("SELECT COUNT(*) FROM CONTAS")).toLongLong(), kVezes,
                    atualiza.Texto().constData(), pAtualiza.buscas / kVezes, kAlvoAtualizaSaldos,
                    Veredito(atualiza.Mediana() <= kAlvoAtualizaSaldos), qPrintable(agregado),
                    simples.Texto().constData(), pSimples.buscas / kVezes, razao,
                    diferentes == 0 ? "conferem com as somas" : "DIFEREM das somas",
                    atualizou ? "" : "  (FALHA AO ATUALIZAR)");

        std::printf("\nplanos:\n");
        // These texts are literals, so when the ledger module changes one of its statements the
        // copy here has to be changed too, or the printed plan describes the old one.
        const QList<std::pair<const char*, QString>> consultas = {
            {"extrato",
             QStringLiteral("SELECT IDMOVTO FROM MOVT1 WHERE (CONTA = ?) AND (DATA >= ?) ORDER BY CONTA, "
                            "DATA, CASE WHEN MOVT1.VALOR < 0 THEN 2 ELSE 1 END, TIPOLANC, IDMOVTO")},
            {"SaldoAnterior, meses",
             QStringLiteral("SELECT SUM(VALOR) FROM SOMAMENSAL WHERE CONTA = ? AND ANOMES > 0 AND ANOMES < ?")},
            {"SaldoAnterior, o mês", QStringLiteral("SELECT SUM(CAST(VALOR AS NUMERIC(18,4))) FROM MOVT1 WHERE "
                                                    "CONTA = ? AND DATA >= ? AND DATA < ?")},
            {"AtualizaSaldos, meses",
             QStringLiteral("SELECT CONTA, ANOMES, CAST(SUM(VALOR) AS NUMERIC(18,4)) FROM (SELECT CONTA, "
                            "COALESCE(EXTRACT(YEAR FROM DATA) * 100 + EXTRACT(MONTH FROM DATA), 0) AS ANOMES, "
                            "VALOR FROM MOVT1 WHERE CONTA IS NOT NULL AND VALOR IS NOT NULL) GROUP BY CONTA, ANOMES")},
            {"AtualizaSaldos, saldos", QStringLiteral("UPDATE CONTAS C SET SALDO = (SELECT SUM(S.VALOR) FROM "
                                                      "SOMAMENSAL S WHERE S.CONTA = C.CONTA)")},
            {"agregado", agregado},
        };
        for (const auto& [nome, sql] : consultas)
            std::printf("   %s: %s\n", nome, qPrintable(Plano(banco, sql).simplified()));

        std::printf("\ncpu total %.1f s, pico de memória (RSS) %ld MB\n",
                    double(CpuMs() - cpuInicial) / 1000.0, PicoDeMemoriaEmMb());
        // The ledger is closed first because it works on the company database that the next line
        // disconnects.
        mov.FechaMovimento();
        DMDaEmpresa().DesconectaBD();
    } catch (const TErro& e) {
        std::fprintf(stderr, "erro: %s\n", qPrintable(e.Mensagem()));
        // The modules may have explained the failure in a message that was kept and not shown, so
        // the kept messages are printed along with the error.
        for (const QString& m : porta.mensagens)
            std::fprintf(stderr, "mensagem: %s\n", qPrintable(m));
        return 1;
    }
    // The port is a local variable of main and is about to disappear, so the modules must not keep
    // a pointer to it.
    DefineInteracao(nullptr);
    return 0;
}

#include "db/BancoDeDados.h"
#include "db/CacheDoProcesso.h"
#include "db/ComandosDeEstrutura.h"

#include <firebird/Interface.h>

#include <QByteArray>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>
#include <unistd.h>
#include <vector>

using namespace Firebird;

namespace {

// isc_* codes (ibase.h) that mean "another transaction holds these rows".
constexpr long kDeadlock = 335544336L;
constexpr long kLockConflict = 335544345L;
constexpr long kUpdateConflict = 335544451L;
constexpr long kLockTimeout = 335544510L;

constexpr unsigned kDialeto = 3;
// Page cache bounds. The engine's default (2048 pages) is what a small database keeps;
// a large one gets room for its pages up to the ceiling, never more than a sixteenth of
// the machine's memory. The ceiling is low on purpose: the engine's work at every
// commit grows with its cache, and the system's file cache serves the pages a small
// one has to read again. On the generated company of a million entries (44,000
// pages) a cache of 4096 pages stored an entry faster (2.2-2.3 ms against 2.6-2.8 ms
// with 53,248 pages), showed the account view and recomputed the balances as fast,
// and left the program at 154 MB instead of 479 MB.
constexpr qint64 kCacheMinimo = 2048;
constexpr qint64 kCacheMaximo = 4096;
// What a short command gets: the few pages one entry touches, without the time a
// larger cache takes to set up.
constexpr qint64 kCacheDeComandoCurto = 256;
constexpr qint64 kTamanhoDaPagina = 8192; // the page size of every database this program creates
constexpr unsigned kCharsetUtf8 = 4;
constexpr int kJulianoBase = 2400001;  // Julian day of 17/11/1858, day 0 of ISC_DATE
constexpr int kEsperaPorBloqueio = 10; // seconds a write waits for a locked row

IMaster* Mestre() {
    static IMaster* mestre = fb_get_master_interface();
    return mestre;
}

IUtil* Util() {
    return Mestre()->getUtilInterface();
}

// The first Firebird error code of a status vector.
long CodigoDoStatus(IStatus* st) {
    const intptr_t* v = st->getErrors();
    if (v && v[0] == isc_arg_gds)
        return static_cast<long>(v[1]);
    return 0;
}

QString TextoDoStatus(IStatus* st) {
    char buf[2048];
    Util()->formatStatus(buf, sizeof buf, st);
    return QString::fromUtf8(buf).trimmed();
}

[[noreturn]] void Lanca(const FbException& e) {
    throw TErro(TextoDoStatus(e.getStatus()), CodigoDoStatus(e.getStatus()));
}

// Owns a status wrapper for one call sequence.
class TStatus {
public:
    TStatus() : mStatus(Mestre()->getStatus()), mWrapper(mStatus) {}
    ~TStatus() { mStatus->dispose(); }
    ThrowStatusWrapper* operator&() { return &mWrapper; }

private:
    IStatus* mStatus;
    ThrowStatusWrapper mWrapper;
};

template <typename T> void Libera(T*& p) {
    if (p) {
        p->release();
        p = nullptr;
    }
}

// Holders of Firebird objects. A reference-counted interface is released, a builder
// disposed, when the holder goes out of scope, so a call that throws half-way leaves
// nothing behind. The calls that end an object on success (IResultSet::close,
// IBlob::close, IStatement::free, IDtcStart::start) release it themselves: the
// holder then gives it up with Solta.
struct TLiberaFb {
    template <typename T> void operator()(T* p) const { p->release(); }
};
struct TDescartaFb {
    template <typename T> void operator()(T* p) const { p->dispose(); }
};
template <typename T, typename Fim> class TObjetoFb {
public:
    explicit TObjetoFb(T* p = nullptr) : mP(p) {}
    T* operator->() const { return mP.get(); }
    T* get() const { return mP.get(); }
    void Solta() { static_cast<void>(mP.release()); }

private:
    std::unique_ptr<T, Fim> mP;
};
template <typename T> using TRefFb = TObjetoFb<T, TLiberaFb>;
template <typename T> using TConstrutorFb = TObjetoFb<T, TDescartaFb>;

// The parameter buffer of a transaction: read committed, record version, waiting on
// locks for kEsperaPorBloqueio seconds (EscritaSemEspera: failing at once); `reservadas`
// are reserved for protected write.
QByteArray MontaTpb(TModoTransacao modo, const QStringList& reservadas = {}) {
    TStatus st;
    TConstrutorFb<IXpbBuilder> tpb(Util()->getXpbBuilder(&st, IXpbBuilder::TPB, nullptr, 0));
    tpb->insertTag(&st, modo == TModoTransacao::Leitura ? isc_tpb_read : isc_tpb_write);
    tpb->insertTag(&st, isc_tpb_read_committed);
    tpb->insertTag(&st, isc_tpb_rec_version);
    if (modo == TModoTransacao::EscritaSemEspera) {
        tpb->insertTag(&st, isc_tpb_nowait);
    } else {
        tpb->insertTag(&st, isc_tpb_wait);
        tpb->insertInt(&st, isc_tpb_lock_timeout, kEsperaPorBloqueio);
    }
    for (const QString& tabela : reservadas) {
        tpb->insertString(&st, isc_tpb_lock_write, tabela.toUpper().toUtf8().constData());
        tpb->insertTag(&st, isc_tpb_protected);
    }
    return QByteArray(reinterpret_cast<const char*>(tpb->getBuffer(&st)), int(tpb->getBufferLength(&st)));
}

// The cache an attachment asks for: `cabecalho` (when >= 0) is written in the
// database's header, 0 clearing it; `processo` (when > 0) is the cache of this
// process's own engine for a file it opens first, which the embedded engine takes
// when the header holds none (a server ignores it).
struct TCacheNoDpb {
    qint64 cabecalho = -1;
    qint64 processo = 0;
};

QByteArray MontaDpb(const TCredenciais& c, TCacheNoDpb cache = {}) {
    TStatus st;
    TConstrutorFb<IXpbBuilder> dpb(Util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
    dpb->insertString(&st, isc_dpb_user_name, c.usuario.toUtf8().constData());
    if (!c.senha.isEmpty())
        dpb->insertString(&st, isc_dpb_password, c.senha.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(&st, isc_dpb_sql_dialect, kDialeto);
    if (cache.cabecalho >= 0)
        dpb->insertInt(&st, isc_dpb_set_page_buffers, int(cache.cabecalho));
    if (cache.processo > 0)
        dpb->insertString(
            &st, isc_dpb_config,
            QByteArray("DefaultDbCachePages = " + QByteArray::number(cache.processo)).constData());
    dpb->insertTag(&st, isc_dpb_utf8_filename);
    return QByteArray(reinterpret_cast<const char*>(dpb->getBuffer(&st)), int(dpb->getBufferLength(&st)));
}

// Integer items of IAttachment::getInfo, in the order asked; -1 for an item missing
// from the answer.
std::vector<qint64> InfoDoAnexo(IAttachment* anexo, const std::vector<unsigned char>& itens) {
    std::vector<unsigned char> pedido = itens;
    pedido.push_back(isc_info_end);
    unsigned char resposta[256] = {};
    TStatus st;
    anexo->getInfo(&st, unsigned(pedido.size()), pedido.data(), sizeof resposta, resposta);
    std::vector<qint64> valores(itens.size(), -1);
    for (unsigned i = 0; i + 3 <= sizeof resposta && resposta[i] != isc_info_end;) {
        const unsigned char item = resposta[i];
        const unsigned n = unsigned(resposta[i + 1]) | (unsigned(resposta[i + 2]) << 8);
        if (i + 3 + n > sizeof resposta)
            break;
        // Little-endian, as every info item is sent.
        quint64 bruto = 0;
        for (unsigned b = 0; b < n && b < 8; ++b)
            bruto |= quint64(resposta[i + 3 + b]) << (8 * b);
        const qint64 v = n > 0 && n < 8 && (resposta[i + 2 + n] & 0x80)
                             ? qint64(bruto | (~quint64(0) << (8 * n)))
                             : qint64(bruto);
        for (size_t k = 0; k < itens.size(); ++k)
            if (itens[k] == item)
                valores[k] = v;
        i += 3 + n;
    }
    return valores;
}

TCacheDoProcesso gCacheDoProcesso = TCacheDoProcesso::PeloTamanho;

// The cache a database of `paginas` pages of `tamanho` bytes deserves on this machine.
qint64 CacheDesejado(qint64 paginas, qint64 tamanho) {
    const qint64 memoria = qint64(sysconf(_SC_PHYS_PAGES)) * qint64(sysconf(_SC_PAGESIZE));
    qint64 teto = kCacheMaximo;
    if (memoria > 0 && tamanho > 0)
        teto = std::min(teto, memoria / 16 / tamanho);
    // Room for the pages there are and a quarter more, in steps of 1024 pages.
    const qint64 desejado = (paginas + paginas / 4 + 1023) / 1024 * 1024;
    return std::max(kCacheMinimo, std::min(desejado, teto));
}

// The cache this process's own engine gives a file it opens.
qint64 CacheDoProcesso(qint64 paginas, qint64 tamanho) {
    return gCacheDoProcesso == TCacheDoProcesso::Minimo ? kCacheDeComandoCurto
                                                        : CacheDesejado(paginas, tamanho);
}

// A database file opened by this process's embedded engine, not through a server.
bool EhArquivoLocal(const QString& conexao) {
    return QFileInfo(conexao).isFile();
}

ISC_DATE ParaIscDate(const QDate& d) {
    return ISC_DATE(d.toJulianDay() - kJulianoBase);
}
QDate DeIscDate(ISC_DATE d) {
    return QDate::fromJulianDay(qint64(d) + kJulianoBase);
}
ISC_TIME ParaIscTime(const QTime& t) {
    return ISC_TIME(qint64(t.msecsSinceStartOfDay()) * 10);
}
QTime DeIscTime(ISC_TIME t) {
    return QTime::fromMSecsSinceStartOfDay(int(t / 10));
}

QString TextoDeBlob(IAttachment* anexo, ITransaction* tr, ISC_QUAD id) {
    TStatus st;
    TRefFb<IBlob> blob(anexo->openBlob(&st, tr, &id, 0, nullptr));
    QByteArray dados;
    char buf[16384];
    for (;;) {
        unsigned lidos = 0;
        const int r = blob->getSegment(&st, sizeof buf, buf, &lidos);
        if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT)
            dados.append(buf, int(lidos));
        else
            break;
    }
    blob->close(&st);
    blob.Solta();
    return QString::fromUtf8(dados);
}

ISC_QUAD CriaBlob(IAttachment* anexo, ITransaction* tr, const QByteArray& dados) {
    TStatus st;
    ISC_QUAD id;
    TRefFb<IBlob> blob(anexo->createBlob(&st, tr, &id, 0, nullptr));
    for (int pos = 0; pos < dados.size(); pos += 32000) {
        const int n = std::min(32000, int(dados.size()) - pos);
        blob->putSegment(&st, unsigned(n), dados.constData() + pos);
    }
    blob->close(&st);
    blob.Solta();
    return id;
}

double Escala(qint64 v, int escala) {
    double r = double(v);
    for (int i = 0; i < -escala; ++i)
        r /= 10.0;
    return r;
}

// Reads one column of an output message.
QVariant LeColuna(IMessageMetadata* meta, unsigned i, const unsigned char* buf, IAttachment* anexo,
                  ITransaction* tr) {
    TStatus st;
    if (meta->isNullable(&st, i) && *reinterpret_cast<const short*>(buf + meta->getNullOffset(&st, i)))
        return {};
    const unsigned char* p = buf + meta->getOffset(&st, i);
    const unsigned tipo = meta->getType(&st, i) & ~1u;
    const int escala = meta->getScale(&st, i);
    switch (tipo) {
    case SQL_TEXT: {
        const unsigned len = meta->getLength(&st, i);
        QString s = QString::fromUtf8(reinterpret_cast<const char*>(p), int(len));
        if (meta->getCharSet(&st, i) == kCharsetUtf8 && s.size() > int(len / 4))
            s.truncate(int(len / 4)); // CHAR(n) comes padded to n*4 bytes
        return s;
    }
    case SQL_VARYING: {
        const auto len = *reinterpret_cast<const unsigned short*>(p);
        return QString::fromUtf8(reinterpret_cast<const char*>(p + 2), int(len));
    }
    case SQL_SHORT: {
        const auto v = *reinterpret_cast<const short*>(p);
        return escala < 0 ? QVariant(Escala(v, escala)) : QVariant(int(v));
    }
    case SQL_LONG: {
        const auto v = *reinterpret_cast<const ISC_LONG*>(p);
        return escala < 0 ? QVariant(Escala(v, escala)) : QVariant(int(v));
    }
    case SQL_INT64: {
        const auto v = *reinterpret_cast<const ISC_INT64*>(p);
        return escala < 0 ? QVariant(Escala(v, escala)) : QVariant(qint64(v));
    }
    case SQL_FLOAT:
        return double(*reinterpret_cast<const float*>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return *reinterpret_cast<const double*>(p);
    case SQL_TYPE_DATE:
        return DeIscDate(*reinterpret_cast<const ISC_DATE*>(p));
    case SQL_TYPE_TIME:
        return DeIscTime(*reinterpret_cast<const ISC_TIME*>(p));
    case SQL_TIMESTAMP: {
        const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(p);
        return QDateTime(DeIscDate(ts->timestamp_date), DeIscTime(ts->timestamp_time));
    }
    case SQL_BOOLEAN:
        return bool(*reinterpret_cast<const FB_BOOLEAN*>(p));
    case SQL_BLOB:
        return TextoDeBlob(anexo, tr, *reinterpret_cast<const ISC_QUAD*>(p));
    default:
        throw TErro(QStringLiteral("Erro: tipo de coluna não suportado (%1)").arg(tipo));
    }
}

// A prepared statement with its parameters bound.
class TComando {
public:
    // `preparado`: a statement kept by the attachment, used and left prepared; null
    // prepares `sql` for this run alone.
    TComando(IAttachment* anexo, ITransaction* tr, const QString& sql, const QVariantList& params,
             IStatement* preparado = nullptr)
        : mAnexo(anexo), mTr(tr) {
        TStatus st;
        if (preparado) {
            preparado->addRef();
            mComando = TRefFb<IStatement>(preparado);
            mGuardado = true;
        } else {
            const QByteArray texto = sql.toUtf8();
            mComando = TRefFb<IStatement>(anexo->prepare(&st, tr, 0, texto.constData(), kDialeto,
                                                         IStatement::PREPARE_PREFETCH_METADATA));
        }
        TRefFb<IMessageMetadata> entrada(mComando->getInputMetadata(&st));
        const unsigned n = entrada->getCount(&st);
        if (n != unsigned(params.size()))
            throw TErro(QStringLiteral("Erro: o comando espera %1 parâmetros e recebeu %2")
                            .arg(n)
                            .arg(params.size()));
        if (n > 0)
            MontaEntrada(entrada.get(), params);
    }
    ~TComando() {
        if (mComando.get() && !mGuardado) {
            try {
                TStatus st;
                mComando->free(&st);
                mComando.Solta();
            } catch (...) {
                // the holder releases it
            }
        }
    }

    IStatement* Comando() { return mComando.get(); }
    IMessageMetadata* MetaEntrada() { return mMetaEntrada.get(); }
    void* BufferEntrada() { return mEntrada.empty() ? nullptr : mEntrada.data(); }

private:
    // Describes every parameter with the type of the value given (the server converts
    // to the column's type), except blobs, which are created here.
    void MontaEntrada(IMessageMetadata* entrada, const QVariantList& params) {
        TStatus st;
        TRefFb<IMetadataBuilder> b(entrada->getBuilder(&st));
        std::vector<QByteArray> textos(params.size());
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& v = params.at(i);
            const unsigned original = entrada->getType(&st, unsigned(i)) & ~1u;
            if (v.isNull() || !v.isValid()) {
                continue; // keeps the column's own type, sent as null
            }
            if (original == SQL_BLOB) {
                continue; // filled below as a blob id
            }
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Long:
            case QMetaType::Short:
                b->setType(&st, unsigned(i), SQL_INT64 + 1);
                b->setLength(&st, unsigned(i), sizeof(ISC_INT64));
                b->setScale(&st, unsigned(i), 0);
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                b->setType(&st, unsigned(i), SQL_DOUBLE + 1);
                b->setLength(&st, unsigned(i), sizeof(double));
                b->setScale(&st, unsigned(i), 0);
                break;
            case QMetaType::QDate:
                b->setType(&st, unsigned(i), SQL_TYPE_DATE + 1);
                b->setLength(&st, unsigned(i), sizeof(ISC_DATE));
                break;
            case QMetaType::QTime:
                b->setType(&st, unsigned(i), SQL_TYPE_TIME + 1);
                b->setLength(&st, unsigned(i), sizeof(ISC_TIME));
                break;
            case QMetaType::QDateTime:
                b->setType(&st, unsigned(i), SQL_TIMESTAMP + 1);
                b->setLength(&st, unsigned(i), sizeof(ISC_TIMESTAMP));
                break;
            case QMetaType::Bool:
                b->setType(&st, unsigned(i), SQL_BOOLEAN + 1);
                b->setLength(&st, unsigned(i), sizeof(FB_BOOLEAN));
                break;
            default: {
                textos[size_t(i)] = v.toString().toUtf8();
                b->setType(&st, unsigned(i), SQL_VARYING + 1);
                b->setCharSet(&st, unsigned(i), kCharsetUtf8);
                b->setLength(&st, unsigned(i), unsigned(std::max<qsizetype>(1, textos[size_t(i)].size())));
                break;
            }
            }
        }
        mMetaEntrada = TRefFb<IMessageMetadata>(b->getMetadata(&st));
        mEntrada.assign(mMetaEntrada->getMessageLength(&st), 0);
        unsigned char* buf = mEntrada.data();
        for (int i = 0; i < params.size(); ++i) {
            const QVariant& v = params.at(i);
            const unsigned u = unsigned(i);
            auto* nulo = reinterpret_cast<short*>(buf + mMetaEntrada->getNullOffset(&st, u));
            unsigned char* p = buf + mMetaEntrada->getOffset(&st, u);
            if (v.isNull() || !v.isValid()) {
                *nulo = -1;
                continue;
            }
            *nulo = 0;
            const unsigned tipo = mMetaEntrada->getType(&st, u) & ~1u;
            switch (tipo) {
            case SQL_BLOB: {
                const ISC_QUAD id = CriaBlob(mAnexo, mTr, v.toString().toUtf8());
                std::memcpy(p, &id, sizeof id);
                break;
            }
            case SQL_INT64: {
                const ISC_INT64 x = v.toLongLong();
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_DOUBLE: {
                const double x = v.toDouble();
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_TYPE_DATE: {
                const ISC_DATE x = ParaIscDate(v.toDate());
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_TYPE_TIME: {
                const ISC_TIME x = ParaIscTime(v.toTime());
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP x;
                x.timestamp_date = ParaIscDate(dt.date());
                x.timestamp_time = ParaIscTime(dt.time());
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_BOOLEAN: {
                const FB_BOOLEAN x = v.toBool() ? FB_TRUE : FB_FALSE;
                std::memcpy(p, &x, sizeof x);
                break;
            }
            case SQL_VARYING: {
                const QByteArray& t = textos[size_t(i)];
                const auto len = static_cast<unsigned short>(t.size());
                std::memcpy(p, &len, sizeof len);
                std::memcpy(p + 2, t.constData(), size_t(t.size()));
                break;
            }
            default:
                throw TErro(QStringLiteral("Erro: parâmetro de tipo não suportado (%1)").arg(tipo));
            }
        }
    }

    IAttachment* mAnexo;
    ITransaction* mTr;
    bool mGuardado = false;
    TRefFb<IStatement> mComando;
    TRefFb<IMessageMetadata> mMetaEntrada;
    std::vector<unsigned char> mEntrada;
};

// Runs a prepared statement, handing each row it returns to `linha` (a select reads
// through a cursor; any other statement gives at most one row).
void ExecutaPreparado(TComando& cmd, ITransaction* tr, IMessageMetadata* saida, unsigned colunas,
                      std::vector<unsigned char>& buf, const std::function<void()>& linha) {
    TStatus st;
    IStatement* stmt = cmd.Comando();
    const unsigned tipo = stmt->getType(&st);
    if (tipo == isc_info_sql_stmt_select || tipo == isc_info_sql_stmt_select_for_upd) {
        TRefFb<IResultSet> rs(stmt->openCursor(&st, tr, cmd.MetaEntrada(), cmd.BufferEntrada(), saida, 0));
        while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK)
            linha();
        rs->close(&st);
        rs.Solta();
    } else {
        stmt->execute(&st, tr, cmd.MetaEntrada(), cmd.BufferEntrada(), colunas ? saida : nullptr,
                      colunas ? buf.data() : nullptr);
        if (colunas)
            linha();
    }
}

TResultado LeResultado(IAttachment* anexo, ITransaction* tr, const QString& sql, const QVariantList& params,
                       IStatement* preparado = nullptr) {
    TComando cmd(anexo, tr, sql, params, preparado);
    TStatus st;
    TRefFb<IMessageMetadata> saida(cmd.Comando()->getOutputMetadata(&st));
    TResultado r;
    const unsigned n = saida->getCount(&st);
    for (unsigned i = 0; i < n; ++i)
        r.colunas << QString::fromUtf8(saida->getAlias(&st, i)).trimmed().toUpper();
    std::vector<unsigned char> buf(saida->getMessageLength(&st));
    ExecutaPreparado(cmd, tr, saida.get(), n, buf, [&] {
        QVariantList linha;
        linha.reserve(int(n));
        for (unsigned i = 0; i < n; ++i)
            linha << LeColuna(saida.get(), i, buf.data(), anexo, tr);
        r.linhas << linha;
    });
    return r;
}

int ExecutaComando(IAttachment* anexo, ITransaction* tr, const QString& sql, const QVariantList& params,
                   IStatement* preparado = nullptr, TBancoDeDados* banco = nullptr) {
    TComando cmd(anexo, tr, sql, params, preparado);
    TStatus st;
    // A change of the structure would find the tables of the kept statements in use.
    if (banco && cmd.Comando()->getType(&st) == isc_info_sql_stmt_ddl)
        banco->EsqueceComandos();
    TRefFb<IMessageMetadata> saida(cmd.Comando()->getOutputMetadata(&st));
    std::vector<unsigned char> buf(saida->getMessageLength(&st));
    ExecutaPreparado(cmd, tr, saida.get(), saida->getCount(&st), buf, [] {});
    return int(cmd.Comando()->getAffectedRecords(&st));
}

} // namespace

// ---------------------------------------------------------------------------

int TResultado::Coluna(const QString& nome) const {
    return int(colunas.indexOf(nome.toUpper()));
}

QVariant TResultado::Valor(int linha, const QString& coluna) const {
    const int c = Coluna(coluna);
    if (c < 0 || linha < 0 || linha >= linhas.size())
        return {};
    return linhas.at(linha).at(c);
}

QVariant TResultado::Escalar() const {
    if (linhas.isEmpty() || linhas.first().isEmpty())
        return {};
    return linhas.first().first();
}

// ---------------------------------------------------------------------------

TTransacao::TTransacao(TBancoDeDados& banco, TModoTransacao modo) : mBancos{&banco} {
    Inicia(modo);
}

TTransacao::TTransacao(const std::vector<TBancoDeDados*>& bancos, TModoTransacao modo) : mBancos(bancos) {
    if (mBancos.empty())
        throw TErro(QStringLiteral("Erro: transação sem banco de dados"));
    for (size_t i = 0; i < mBancos.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (mBancos[i] == mBancos[j])
                throw TErro(QStringLiteral("Erro: banco de dados repetido na transação"));
    Inicia(modo);
}

TTransacao::TTransacao(TBancoDeDados& banco, const QStringList& tabelas) : mBancos{&banco} {
    Inicia(TModoTransacao::Escrita, tabelas);
}

void TTransacao::Inicia(TModoTransacao modo, const QStringList& reservadas) {
    for (const TBancoDeDados* banco : mBancos)
        if (!banco || !banco->Conectado())
            throw TErro(QStringLiteral("Erro: banco de dados não conectado"));
    try {
        TStatus st;
        const QByteArray tpb = MontaTpb(modo, reservadas);
        const auto* buffer = reinterpret_cast<const unsigned char*>(tpb.constData());
        if (mBancos.size() == 1) {
            mTransacao = mBancos.front()->Anexo()->startTransaction(&st, unsigned(tpb.size()), buffer);
            return;
        }
        // The coordinator starts one transaction in each attachment; committing the
        // whole prepares every one of them before committing any.
        TConstrutorFb<IDtcStart> inicio(Mestre()->getDtc()->startBuilder(&st));
        for (TBancoDeDados* banco : mBancos)
            inicio->addWithTpb(&st, banco->Anexo(), unsigned(tpb.size()), buffer);
        mTransacao = inicio->start(&st);
        inicio.Solta(); // start disposed of the builder
    } catch (const FbException& e) {
        Lanca(e);
    }
}

TTransacao::~TTransacao() {
    try {
        Rollback();
    } catch (...) {
    }
}

void TTransacao::ConfereAtiva() const {
    if (!mTransacao)
        throw TErro(QStringLiteral("Erro: transação encerrada"));
}

TBancoDeDados& TTransacao::Banco(TBancoDeDados& banco) const {
    for (TBancoDeDados* b : mBancos)
        if (b == &banco)
            return banco;
    throw TErro(QStringLiteral("Erro: banco de dados fora da transação"));
}

int TTransacao::Executa(const QString& sql, const QVariantList& parametros) {
    return Executa(*mBancos.front(), sql, parametros);
}

TResultado TTransacao::Consulta(const QString& sql, const QVariantList& parametros) {
    return Consulta(*mBancos.front(), sql, parametros);
}

int TTransacao::Executa(TBancoDeDados& banco, const QString& sql, const QVariantList& parametros) {
    ConfereAtiva();
    try {
        return ExecutaComando(Banco(banco).Anexo(), mTransacao, sql, parametros, nullptr, &banco);
    } catch (const FbException& e) {
        Lanca(e);
    }
}

TResultado TTransacao::Consulta(TBancoDeDados& banco, const QString& sql, const QVariantList& parametros) {
    ConfereAtiva();
    try {
        return LeResultado(Banco(banco).Anexo(), mTransacao, sql, parametros);
    } catch (const FbException& e) {
        Lanca(e);
    }
}

int TTransacao::Executa(const TComandoGuardado& comando, const QVariantList& parametros) {
    ConfereAtiva();
    TBancoDeDados& banco = *mBancos.front();
    try {
        return ExecutaComando(banco.Anexo(), mTransacao, comando.sql, parametros,
                              banco.ComandoPreparado(comando.sql, mTransacao));
    } catch (const FbException& e) {
        banco.EsqueceComando(comando.sql);
        Lanca(e);
    }
}

TResultado TTransacao::Consulta(const TComandoGuardado& comando, const QVariantList& parametros) {
    ConfereAtiva();
    TBancoDeDados& banco = *mBancos.front();
    try {
        return LeResultado(banco.Anexo(), mTransacao, comando.sql, parametros,
                           banco.ComandoPreparado(comando.sql, mTransacao));
    } catch (const FbException& e) {
        banco.EsqueceComando(comando.sql);
        Lanca(e);
    }
}

void TTransacao::Percorre(const QString& sql, const QVariantList& parametros,
                          const std::function<void(const TLinhaLida&)>& linha) {
    ConfereAtiva();
    try {
        TComando cmd(mBancos.front()->Anexo(), mTransacao, sql, parametros);
        TStatus st;
        TRefFb<IMessageMetadata> saida(cmd.Comando()->getOutputMetadata(&st));
        const unsigned n = saida->getCount(&st);
        std::vector<TLinhaLida::TColuna> colunas;
        colunas.reserve(n);
        for (unsigned i = 0; i < n; ++i)
            colunas.push_back({saida->getType(&st, i) & ~1u, unsigned(-saida->getScale(&st, i)),
                               saida->getOffset(&st, i), saida->getNullOffset(&st, i),
                               saida->getLength(&st, i)});
        std::vector<unsigned char> buf(saida->getMessageLength(&st));
        TLinhaLida lida;
        lida.mColunas = &colunas;
        lida.mBuffer = buf.data();
        ExecutaPreparado(cmd, mTransacao, saida.get(), n, buf, [&] { linha(lida); });
    } catch (const FbException& e) {
        Lanca(e);
    }
}

bool TLinhaLida::Nulo(int coluna) const {
    return *reinterpret_cast<const short*>(mBuffer + mColunas->at(size_t(coluna)).nulo) != 0;
}

QByteArrayView TLinhaLida::Texto(int coluna) const {
    const TColuna& c = mColunas->at(size_t(coluna));
    if (Nulo(coluna))
        return {};
    const unsigned char* p = mBuffer + c.deslocamento;
    if (c.tipo == SQL_VARYING) {
        unsigned short n = 0;
        std::memcpy(&n, p, sizeof n);
        return QByteArrayView(reinterpret_cast<const char*>(p + 2), n);
    }
    if (c.tipo == SQL_TEXT)
        return QByteArrayView(reinterpret_cast<const char*>(p), qsizetype(c.tamanho));
    throw TErro(QStringLiteral("Erro: a coluna %1 não é texto").arg(coluna + 1));
}

double TLinhaLida::Numero(int coluna) const {
    const TColuna& c = mColunas->at(size_t(coluna));
    if (Nulo(coluna))
        return 0;
    const unsigned char* p = mBuffer + c.deslocamento;
    double escala = 1;
    for (unsigned i = 0; i < c.escala; ++i)
        escala *= 10;
    switch (c.tipo) {
    case SQL_DOUBLE: {
        double x;
        std::memcpy(&x, p, sizeof x);
        return x;
    }
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, p, sizeof x);
        return x;
    }
    case SQL_SHORT: {
        ISC_SHORT x;
        std::memcpy(&x, p, sizeof x);
        return double(x) / escala;
    }
    case SQL_LONG: {
        ISC_LONG x;
        std::memcpy(&x, p, sizeof x);
        return double(x) / escala;
    }
    case SQL_INT64: {
        ISC_INT64 x;
        std::memcpy(&x, p, sizeof x);
        return double(x) / escala;
    }
    default:
        throw TErro(QStringLiteral("Erro: a coluna %1 não é numérica").arg(coluna + 1));
    }
}

QDate TLinhaLida::Data(int coluna) const {
    const TColuna& c = mColunas->at(size_t(coluna));
    if (Nulo(coluna))
        return {};
    ISC_DATE d;
    if (c.tipo == SQL_TYPE_DATE || c.tipo == SQL_TIMESTAMP)
        std::memcpy(&d, mBuffer + c.deslocamento, sizeof d);
    else
        throw TErro(QStringLiteral("Erro: a coluna %1 não é data").arg(coluna + 1));
    return QDate::fromJulianDay(qint64(d) + kJulianoBase);
}

void TTransacao::Commit() {
    ConfereAtiva();
    try {
        TStatus st;
        mTransacao->commit(&st);
        mTransacao = nullptr;
    } catch (const FbException& e) {
        // The transaction is still there: the destructor (or the caller) rolls it back.
        Lanca(e);
    }
}

void TTransacao::Rollback() {
    if (!mTransacao)
        return;
    try {
        TStatus st;
        mTransacao->rollback(&st);
        mTransacao = nullptr;
    } catch (const FbException& e) {
        Libera(mTransacao);
        Lanca(e);
    }
}

// ---------------------------------------------------------------------------

namespace {
// Every TBancoDeDados alive, for DesconectaTodos.
std::mutex gMutexDosBancos;
std::set<TBancoDeDados*>& BancosVivos() {
    static std::set<TBancoDeDados*> bancos;
    return bancos;
}
} // namespace

TBancoDeDados::TBancoDeDados() {
    const std::lock_guard<std::mutex> trava(gMutexDosBancos);
    BancosVivos().insert(this);
}

TBancoDeDados::~TBancoDeDados() {
    {
        const std::lock_guard<std::mutex> trava(gMutexDosBancos);
        BancosVivos().erase(this);
    }
    try {
        Desconecta();
    } catch (...) {
    }
}

void TBancoDeDados::DesconectaTodos() {
    std::vector<TBancoDeDados*> bancos;
    {
        const std::lock_guard<std::mutex> trava(gMutexDosBancos);
        bancos.assign(BancosVivos().cbegin(), BancosVivos().cend());
    }
    for (TBancoDeDados* banco : bancos) {
        try {
            banco->Desconecta();
        } catch (const TErro&) {
            // A transaction still open: the engine ends it at exit.
        }
    }
}

namespace {
IAttachment* Anexa(const QString& conexao, const TCredenciais& credenciais, TCacheNoDpb cache = {}) {
    TStatus st;
    const QByteArray dpb = MontaDpb(credenciais, cache);
    TRefFb<IProvider> prov(Mestre()->getDispatcher());
    return prov->attachDatabase(&st, conexao.toUtf8().constData(), unsigned(dpb.size()),
                                reinterpret_cast<const unsigned char*>(dpb.constData()));
}

// What an attachment to `conexao` asks of the cache: the embedded engine sizes its own
// from the file's size (the pages of every database here are kTamanhoDaPagina bytes).
TCacheNoDpb CacheAoAnexar(const QString& conexao) {
    TCacheNoDpb cache;
    if (EhArquivoLocal(conexao))
        cache.processo = CacheDoProcesso(QFileInfo(conexao).size() / kTamanhoDaPagina, kTamanhoDaPagina);
    return cache;
}
} // namespace

void DefineCacheDoProcesso(TCacheDoProcesso cache) {
    gCacheDoProcesso = cache;
}

void TBancoDeDados::Conecta(const QString& conexao, const TCredenciais& credenciais) {
    Desconecta();
    try {
        mAnexo = Anexa(conexao, credenciais, CacheAoAnexar(conexao));
        mConexao = conexao;
        mCredenciais = credenciais;
    } catch (const FbException& e) {
        Lanca(e);
    }
    AjustaCache();
}

// A database opened through the embedded engine gets the cache this process sizes for
// it (CacheDoProcesso), asked for at the attachment: a short command then does not
// build a cache of hundreds of megabytes it will never fill. The engine prefers a cache
// written in the database's header, so a header that holds one (written when the file
// was served by a server) is cleared, and the connection opened again when it alone
// had the file open.
//
// A server keeps one cache for every attachment and takes its size from the header
// alone; so a database it serves whose cache is far from what its size deserves (it
// grew, or an earlier version of the program wrote a larger one) gets the right one
// written in the header, through a short attachment of its own, and the connection is
// opened again when it alone had the file open, so the new cache serves it at once.
//
// A user the engine does not let change the header, or a file another process holds,
// keeps the cache it has; the next open picks the change up.
void TBancoDeDados::AjustaCache() {
    try {
        const std::vector<qint64> info =
            InfoDoAnexo(mAnexo, {isc_info_num_buffers, isc_info_allocation, isc_info_page_size});
        if (info[0] < 0)
            return;
        const bool local = EhArquivoLocal(mConexao);
        const qint64 desejado = local ? CacheDoProcesso(info[1], info[2]) : CacheDesejado(info[1], info[2]);
        // Within a quarter of what is wanted: the file grows after it was measured.
        const auto perto = [desejado](qint64 paginas) {
            return paginas * 4 >= desejado * 3 && paginas <= desejado + desejado / 4;
        };
        if (perto(info[0]))
            return;
        {
            IAttachment* ajuste = Anexa(mConexao, mCredenciais, {local ? 0 : desejado, 0});
            TStatus st;
            ajuste->detach(&st);
        }
        // A server may grow the cache it holds at once.
        if (!local && perto(InfoDoAnexo(mAnexo, {isc_info_num_buffers})[0]))
            return;
        const TResultado outros = Consulta(QStringLiteral(
            "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
            "AND MON$SYSTEM_FLAG = 0"));
        if (outros.Escalar().toLongLong() == 0) {
            EsqueceComandos();
            TStatus st;
            mAnexo->detach(&st);
            mAnexo = nullptr;
            mAnexo = Anexa(mConexao, mCredenciais, CacheAoAnexar(mConexao));
        }
    } catch (const FbException&) {
        // The cache is an optimisation: the connection works without it.
    } catch (const TErro&) {
    }
    if (!mAnexo)
        Conecta(mConexao, mCredenciais);
}

int TBancoDeDados::PaginasDeCache() const {
    if (!mAnexo)
        return 0;
    try {
        return int(InfoDoAnexo(mAnexo, {isc_info_num_buffers})[0]);
    } catch (const FbException& e) {
        Lanca(e);
    }
}

void TBancoDeDados::CriaBanco(const QString& conexao, const TCredenciais& credenciais) {
    Desconecta();
    try {
        TStatus st;
        TConstrutorFb<IXpbBuilder> dpb(Util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0));
        dpb->insertString(&st, isc_dpb_user_name, credenciais.usuario.toUtf8().constData());
        if (!credenciais.senha.isEmpty())
            dpb->insertString(&st, isc_dpb_password, credenciais.senha.toUtf8().constData());
        dpb->insertString(&st, isc_dpb_lc_ctype, "UTF8");
        dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1252");
        dpb->insertInt(&st, isc_dpb_sql_dialect, kDialeto);
        dpb->insertInt(&st, isc_dpb_page_size, 8192);
        dpb->insertTag(&st, isc_dpb_utf8_filename);
        TRefFb<IProvider> prov(Mestre()->getDispatcher());
        mAnexo = prov->createDatabase(&st, conexao.toUtf8().constData(), dpb->getBufferLength(&st),
                                      dpb->getBuffer(&st));
        mConexao = conexao;
        mCredenciais = credenciais;
    } catch (const FbException& e) {
        Lanca(e);
    }
}

IStatement* TBancoDeDados::ComandoPreparado(const QString& sql, ITransaction* tr) {
    if (IStatement* guardado = mComandosGuardados.value(sql))
        return guardado;
    TStatus st;
    const QByteArray texto = sql.toUtf8();
    IStatement* novo =
        mAnexo->prepare(&st, tr, 0, texto.constData(), kDialeto, IStatement::PREPARE_PREFETCH_METADATA);
    mComandosGuardados.insert(sql, novo);
    return novo;
}

void TBancoDeDados::EsqueceComando(const QString& sql) {
    IStatement* guardado = mComandosGuardados.take(sql);
    if (!guardado)
        return;
    try {
        TStatus st;
        guardado->free(&st);
    } catch (const FbException&) {
        guardado->release();
    }
}

void TBancoDeDados::EsqueceComandos() {
    const QStringList textos = mComandosGuardados.keys();
    for (const QString& sql : textos)
        EsqueceComando(sql);
}

void TBancoDeDados::Desconecta() {
    if (!mAnexo)
        return;
    EsqueceComandos();
    try {
        TStatus st;
        mAnexo->detach(&st);
        mAnexo = nullptr;
    } catch (const FbException& e) {
        Libera(mAnexo);
        Lanca(e);
    }
}

namespace {
qint64 gComandosComAutoCommit = 0;
} // namespace

qint64 ComandosComAutoCommit() {
    return gComandosComAutoCommit;
}

int TBancoDeDados::ExecutaComAutoCommit(const QString& sql, const QVariantList& parametros) {
    ++gComandosComAutoCommit;
    TTransacao tr(*this);
    const int n = tr.Executa(sql, parametros);
    tr.Commit();
    return n;
}

TResultado TBancoDeDados::Consulta(const QString& sql, const QVariantList& parametros) {
    TTransacao tr(*this, TModoTransacao::Leitura);
    TResultado r = tr.Consulta(sql, parametros);
    tr.Commit();
    return r;
}

QStringList TBancoDeDados::Tabelas() {
    const TResultado r = Consulta(
        QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"));
    QStringList tabelas;
    for (const QVariantList& l : r.linhas)
        tabelas << l.first().toString().trimmed().toUpper();
    return tabelas;
}

bool TBancoDeDados::EhConflito(long codigo) {
    return codigo == kDeadlock || codigo == kLockConflict || codigo == kUpdateConflict ||
           codigo == kLockTimeout;
}

namespace {
// ExecutaOperacao's retries around the transaction `nova` starts.
void RepeteNosConflitos(const std::function<std::unique_ptr<TTransacao>()>& nova,
                        const std::function<void(TTransacao&)>& operacao, int tentativas) {
    for (int tentativa = 1;; ++tentativa) {
        try {
            const std::unique_ptr<TTransacao> tr = nova();
            operacao(*tr);
            tr->Commit();
            return;
        } catch (const TErro& e) {
            if (!TBancoDeDados::EhConflito(e.Codigo()) || tentativa >= tentativas)
                throw;
            // The conflict is raised when the other side's transaction ends, so its rows
            // are free right now: the retry comes almost at once, before a workstation
            // storing one entry after another takes them again. The small random wait,
            // growing with the attempts, keeps two retrying workstations from meeting
            // again at the same moment.
            const int espera = int(QRandomGenerator::global()->bounded(std::min(tentativa, 25) + 1));
            if (espera > 0)
                QThread::msleep(static_cast<unsigned long>(espera));
        }
    }
}
} // namespace

void TBancoDeDados::ExecutaOperacao(const std::function<void(TTransacao&)>& operacao, int tentativas) {
    ::ExecutaOperacao({this}, operacao, tentativas);
}

void TBancoDeDados::ExecutaOperacaoReservando(const QStringList& tabelas,
                                              const std::function<void(TTransacao&)>& operacao,
                                              int tentativas) {
    RepeteNosConflitos([&] { return std::make_unique<TTransacao>(*this, tabelas); }, operacao, tentativas);
}

void ExecutaOperacao(const std::vector<TBancoDeDados*>& bancos,
                     const std::function<void(TTransacao&)>& operacao, int tentativas) {
    RepeteNosConflitos([&] { return std::make_unique<TTransacao>(bancos); }, operacao, tentativas);
}

#include "reports/engine/Relatorio.h"

#include "reports/engine/Avaliador.h"
#include "reports/engine/EscritorPdf.h"
#include "reports/engine/Renderizadores.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QProcess>
#include <QSaveFile>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {
// The PDF engine builds every page's content stream and its compressed copy in byte
// arrays that grow past the C library's mmap threshold: each growth then maps fresh
// pages and unmaps the old ones, and the kernel's page faults and TLB flushes took more
// time than drawing. Big blocks come from the heap instead, and freed memory stays in
// the process for the next page (up to 64 MiB), once per process.
void PreparaMemoriaParaPdf() {
#if defined(__GLIBC__)
    static const bool feito = [] {
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(feito);
#endif
}
// Whether a template holds what only the painter draws (pictures, underlined text): its
// PDF then goes straight to QPdfWriter instead of being laid out twice.
bool SoOPintorDesenha(const TModeloDeRelatorio& modelo) {
    for (int i = 0; i < modelo.QuantidadeDeBandas(); ++i) {
        const TBandaDoRelatorio* b = modelo.Banda(i);
        for (int j = 0; j < b->QuantidadeDeObjetos(); ++j) {
            const TObjetoDoRelatorio* o = b->Objeto(j);
            if (o->TipoDeObjeto() == TTipoDeObjeto::Figura ||
                ((o->TipoDeObjeto() == TTipoDeObjeto::Texto ||
                  o->TipoDeObjeto() == TTipoDeObjeto::NumeroDaPagina) &&
                 o->Valor(QStringLiteral("Sublinhado")).toBool()))
                return true;
        }
    }
    return false;
}
} // namespace

bool TRelatorio::CarregaModelo(const QString& arquivo) {
    QList<TProblema> problemas;
    const bool ok = mModelo.Carrega(arquivo, &problemas);
    AcrescentaProblemas(problemas);
    return ok;
}

void TRelatorio::AdicionaConjunto(std::shared_ptr<TConjuntoDeDados> conjunto) {
    if (conjunto)
        mConjuntos.insert(conjunto->Nome(), std::move(conjunto));
}

void TRelatorio::AcrescentaProblemas(const QList<TProblema>& novos) {
    for (const TProblema& p : novos)
        if (!mProblemas.contains(p))
            mProblemas.append(p);
}

QStringList TRelatorio::TextosDosProblemas() const {
    QStringList l;
    for (const TProblema& p : mProblemas)
        l << p.Texto();
    return l;
}

int TRelatorio::Gera(TDestinoDePaginas& destino) {
    // This report, then the appended ones, as one run.
    std::vector<TRelatorio*> relatorios{this};
    for (const auto& a : mAnexos)
        relatorios.push_back(a.get());
    std::vector<TEntradaDoMotor> entradas;
    // One budget for the whole run: every report and both passes.
    const qint64 prazoFinalMs =
        TAvaliador::AgoraMs() + qint64(std::max(0, mOpcoes.limiteDoRelatorioEmS)) * 1000;
    mInterrompido = false;
    bool usaTotal = false;
    for (TRelatorio* r : relatorios) {
        TEntradaDoMotor entrada;
        entrada.modelo = &r->mModelo;
        entrada.conjuntos = r->mConjuntos;
        entrada.variaveis = r->mVariaveis;
        entrada.ligacoes = r->mLigacoes;
        entrada.opcoes = r->mOpcoes;
        if (!entrada.opcoes.data.isValid())
            entrada.opcoes.data = QDate::currentDate();
        if (!entrada.opcoes.hora.isValid())
            entrada.opcoes.hora = QTime::currentTime();
        entrada.opcoes.prazoFinalMs = prazoFinalMs;
        usaTotal = usaTotal || UsaTotalDePaginas(r->mModelo);
        entradas.push_back(entrada);
    }
    const int primeira =
        mOpcoes.primeiraPagina > 0 ? mOpcoes.primeiraPagina : mModelo.Pagina().PrimeiraPagina();
    QList<TProblema> problemas;
    int total = 0;
    if (usaTotal) {
        // Counting pass: only what changes the layout is evaluated.
        int paginas = 0;
        for (TEntradaDoMotor& e : entradas) {
            TContadorDePaginas contador;
            e.opcoes.primeiraPagina = primeira + paginas;
            paginas += GeraPaginas(e, contador, 0, true, &problemas, &mInterrompido);
            if (mInterrompido) {
                AcrescentaProblemas(problemas);
                return 0;
            }
        }
        total = paginas > 0 ? primeira + paginas - 1 : 0;
    }
    int paginas = 0;
    for (size_t i = 0; i < entradas.size(); ++i) {
        TEntradaDoMotor& e = entradas[i];
        if (i > 0)
            e.opcoes.primeiraPagina = primeira + paginas;
        paginas += GeraPaginas(e, destino, total, false, &problemas, &mInterrompido);
        if (mInterrompido)
            break;
    }
    AcrescentaProblemas(problemas);
    return paginas;
}

QString TRelatorio::Despejo() {
    TDestinoDespejo d;
    Gera(d);
    return d.texto;
}

bool TRelatorio::GeraPdf(const QString& arquivo) {
    const QString titulo = mModelo.Nome().isEmpty() ? mModelo.NomeParaProblemas() : mModelo.Nome();
    bool soOPintor = SoOPintorDesenha(mModelo);
    for (const auto& a : mAnexos)
        soOPintor = soOPintor || SoOPintorDesenha(a->mModelo);
    if (!soOPintor) {
        TEscritorPdf escritor(arquivo, titulo);
        Gera(escritor);
        const bool ok = escritor.Termina();
        if (!escritor.Recusou() || mInterrompido)
            return ok && QFile::exists(arquivo);
    }
    // Something only the painter draws (a picture, a character the font lacks): the
    // report is laid out again and painted by Qt's PDF engine.
    bool ok = false;
    PreparaMemoriaParaPdf();
    {
        QPdfWriter escritor(arquivo);
        escritor.setCreator(QStringLiteral("Tesora"));
        escritor.setTitle(titulo);
        escritor.setResolution(600);
        TDestinoDispositivo destino(&escritor);
        Gera(destino);
        ok = destino.Termina();
    }
    return ok && QFile::exists(arquivo);
}

bool TRelatorio::GeraImagens(const QString& pasta, const QString& formato, int dpi) {
    if (!QDir().mkpath(pasta))
        return false;
    TDestinoImagens destino(
        pasta, formato.toLower() == QLatin1String("jpeg") ? QStringLiteral("jpg") : formato.toLower(),
        std::clamp(dpi, 10, 1200));
    Gera(destino);
    return destino.Ok();
}

bool TRelatorio::GeraTexto(const QString& arquivo) {
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    TDestinoTexto destino(&f);
    Gera(destino);
    return destino.Ok() && f.commit();
}

bool TRelatorio::Imprime(QPagedPaintDevice* dispositivo) {
    if (!dispositivo)
        return false;
    TDestinoDispositivo destino(dispositivo);
    Gera(destino);
    return destino.Termina();
}

bool TRelatorio::EnviaParaImpressoraMatricial(const QString& impressora, QString* erro) {
    QProcess lp;
    QStringList args{QStringLiteral("-o"), QStringLiteral("raw")};
    if (!impressora.isEmpty())
        args << QStringLiteral("-d") << impressora;
    lp.start(QStringLiteral("lp"), args);
    if (!lp.waitForStarted(5000)) {
        if (erro)
            *erro = QStringLiteral("Erro: não foi possível chamar o comando de impressão (lp)");
        return false;
    }
    TDestinoTexto destino(&lp, true);
    Gera(destino);
    lp.closeWriteChannel();
    lp.waitForFinished(60000);
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        if (erro)
            *erro = QStringLiteral("Erro ao imprimir: %1")
                        .arg(QString::fromLocal8Bit(lp.readAllStandardError()).trimmed());
        return false;
    }
    return destino.Ok();
}

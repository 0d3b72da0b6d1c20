#include "system/Empresas.h"

#include "common/Erro.h"
#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "company/ClssCadEmpresa.h"
#include "company/DMDaEmpresa.h"
#include "sessao/EstadoDaMaquina.h"
#include "sessao/SessaoAtual.h"
#include "system/DMPrincipal.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {
QString Texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}
} // namespace

namespace Empresas {

QString ErroNoCodigo(const QString& codigo) {
    if (codigo.trimmed().isEmpty() || codigo == QLatin1String("000") || codigo.size() < 3)
        return QStringLiteral("Código da Empresa Inválido :") + codigo + QLatin1Char(':');
    for (const QChar c : codigo)
        if (c.isSpace() || c == QLatin1Char('.') || c == QLatin1Char('\\') || c == QLatin1Char('/'))
            return MensagemCodigoComSimbolos;
    return {};
}

void VerificaCodigo(TBancoDeDados& banco, const QString& codigo, const QVariant& idEmpresa) {
    const QString erro = ErroNoCodigo(codigo);
    if (!erro.isEmpty())
        throw TErro(erro);
    if (ExisteOutroRegistro(banco, QStringLiteral("CADEMP"), QStringLiteral("CODIGO"), codigo,
                            QStringLiteral("IDEMPRESA"), idEmpresa))
        throw TErro(MensagemCodigoRepetido);
}

QString ArquivoDaEmpresa(const QString& codigo) {
    const TClssBDPrincipal& principal = DMPrincipal().BDPrincipal;
    return principal.Diretorio + QStringLiteral("Dados") + TClssBDPrincipal::Separador() +
           QStringLiteral("KWL") + codigo + principal.Extensao;
}

QString MensagemArquivoDoCodigoAntigo(const QString& antigo) {
    return QStringLiteral("Erro: a empresa %1 já tem lançamentos gravados no arquivo dela; "
                          "o código não pode ser alterado.")
        .arg(antigo);
}

void VerificaTrocaDeCodigo(const QString& antigo, const QString& novo) {
    const QString velho = antigo.trimmed();
    if (velho.isEmpty() || velho == novo.trimmed() || !TClssBDDaEmpresa::CodigoSeguroParaArquivo(velho))
        return;
    if (QFileInfo::exists(ArquivoDaEmpresa(velho)))
        throw TErro(MensagemArquivoDoCodigoAntigo(velho));
}

namespace {

// The company's ledger file goes with its register row. It is removed only once the
// row is gone from the database, so a refused or failed deletion keeps both; the file
// of the company open in this program is in use and stays (on this platform removing
// it would not fail, and the open company would go on writing into a file that no
// longer has a name). A file that cannot be removed is not reported.
void ApagaArquivo(const QString& codigo) {
    const TClssCadEmpresa& atual = EmpresaAtual();
    if (atual.Escolhida() && atual.BDLivro.Aberto && atual.Codigo == codigo)
        return;
    try {
        DMPrincipal().ApagaArquivoDaEmpresa(codigo);
    } catch (const TErro&) {
    }
}

void PreparaEliminacao(TTabelaEditada& tabela) {
    auto pendente = std::make_shared<QString>();
    tabela.AntesDeEliminar = [&tabela, pendente](int linha) {
        pendente->clear();
        if (!TTabelaEditada::ConfirmaEliminacao(PerguntaEliminar))
            return false;
        // The permission is asked before anything is removed: a user who may not
        // delete the row must not lose the company's file either.
        if (!TemPermissao(tabela.Definicao().nivelExigido, TTabelaEditada::MensagemSemPermissao)) {
            MostraMensagem(TTabelaEditada::MensagemErroDeValidacao);
            return false;
        }
        *pendente = Texto(tabela.Valor(linha, QStringLiteral("CODIGO"))).trimmed();
        return true;
    };
    QObject::connect(&tabela, &TTabelaEditada::Eliminada, &tabela, [pendente] {
        const QString codigo = *pendente;
        pendente->clear();
        if (!codigo.isEmpty() && TClssBDDaEmpresa::CodigoSeguroParaArquivo(codigo))
            ApagaArquivo(codigo);
    });
}

} // namespace

std::unique_ptr<TTabelaEditada> AbreEmpresas(QObject* dono) {
    TCursorOcupado ocupado;
    TDefinicaoDaTabela def;
    def.tabela = QStringLiteral("CADEMP");
    def.chave = QStringLiteral("IDEMPRESA");
    def.consulta = QStringLiteral("SELECT * FROM CADEMP ORDER BY CODIGO");
    def.nivelExigido = 4;
    def.contador = TModoDoContador::Sistema;
    def.carimba = true;
    auto t = std::make_unique<TTabelaEditada>(DMPrincipal().Banco, def, dono);
    t->Maiusculas = {QStringLiteral("CODIGO")};
    t->NomesExibidos = {{QStringLiteral("CODIGO"), QStringLiteral("Codigo")},
                        {QStringLiteral("NOME"), QStringLiteral("Razao Social")}};
    TTabelaEditada* tabela = t.get();
    t->Validacao = [tabela](const TLinhaParaGravar& l) {
        const QString codigo = Texto(l.ValorNovoOuAntigo(QStringLiteral("CODIGO")));
        VerificaCodigo(tabela->Banco(), codigo, l.Chave());
        if (!l.Inserindo())
            VerificaTrocaDeCodigo(Texto(l.ValorAntigo(QStringLiteral("CODIGO"))), codigo);
        VerificaVazio(QStringLiteral("NOME"), NomeExibidoDoNome, l.ValorNovoOuAntigo(QStringLiteral("NOME")));
    };
    PreparaEliminacao(*t);
    try {
        t->Abre();
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        return nullptr;
    }
    return t;
}

QString UltimaEmpresa() {
    return TEstadoDaMaquina::Configuracoes()
        ->value(SecaoDaUltimaEmpresa + QLatin1Char('/') + ChaveDaUltimaEmpresa, UltimaEmpresaInicial)
        .toString();
}

void GravaUltimaEmpresa(const QString& codigo) {
    TEstadoDaMaquina::Configuracoes()->setValue(
        SecaoDaUltimaEmpresa + QLatin1Char('/') + ChaveDaUltimaEmpresa, codigo);
}

} // namespace Empresas

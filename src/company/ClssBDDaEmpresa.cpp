/*
 * Turns a company code into the place of its database: DefineEmpresa checks the code and builds
 * the path, which StringDeConexao then joins to server and drive, so DefineEmpresa must run first.
 */
#include "company/ClssBDDaEmpresa.h"

#include "common/Erro.h"
#include "system/ClssBDPrincipal.h"

TClssBDDaEmpresa::TClssBDDaEmpresa(const QString& codigoDoProduto) : CodigoDoProduto(codigoDoProduto) {}

bool TClssBDDaEmpresa::CodigoSeguroParaArquivo(const QString& codigo) {
    if (codigo.isEmpty() || codigo.size() > 3)
        return false;
    for (const QChar c : codigo)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char('.') ||
            c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    return true;
}

void TClssBDDaEmpresa::DefineEmpresa(const TClssBDPrincipal& principal, const QString& codigoDaEmpresa) {
    // Checked before any assignment, so a refused code leaves the previous location intact.
    if (!CodigoSeguroParaArquivo(codigoDaEmpresa))
        throw TErro(QStringLiteral("Erro: código de empresa inválido para nome de arquivo: \"%1\"")
                        .arg(codigoDaEmpresa));
    DiretorioBase = principal.Diretorio;
    Servidor = principal.Servidor;
    Drive = principal.Drive;
    // No separator is added after DiretorioBase, so it must already end in one; "KWL" and "001"
    // give KWL001.FDB.
    Caminho = DiretorioBase + QStringLiteral("Dados") + TClssBDPrincipal::Separador() + CodigoDoProduto +
              codigoDaEmpresa + Extensao;
}

QString TClssBDDaEmpresa::StringDeConexao() const {
    QString drive = Drive;
    // Avoids a doubled separator at the join; only the local copy is shortened.
    if (drive.endsWith(TClssBDPrincipal::Separador()) && Caminho.startsWith(TClssBDPrincipal::Separador()))
        drive.chop(1);
    return Servidor + drive + Caminho;
}

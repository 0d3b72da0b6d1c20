#pragma once
// Where one database of a company is: Diretorio/Dados/<product code><company code>.FDB.
// Product codes: "KWL" ledger, "JQX" payables, "JWX" receivables.

#include <QDateTime>
#include <QString>

class TClssBDPrincipal;

class TClssBDDaEmpresa {
public:
    explicit TClssBDDaEmpresa(const QString& codigoDoProduto = QStringLiteral("KWL"));

    QString CodigoDoProduto;
    QString Extensao = QStringLiteral(".FDB");
    QString DiretorioBase; // the system locator's Diretorio
    QString Caminho;       // DiretorioBase + "Dados" + sep + product + company + ".FDB"
    QString Servidor;      // as the system locator's
    QString Drive;
    bool Aberto = false;
    QDateTime Criacao = QDateTime::currentDateTime();

    // Fills the path for a company code. Throws TErro for a code that could leave
    // the Dados folder (separators, "..").
    void DefineEmpresa(const TClssBDPrincipal& principal, const QString& codigoDaEmpresa);
    QString StringDeConexao() const;

    // A company code is safe in a file name: 1 to 3 characters, no separators or dots.
    static bool CodigoSeguroParaArquivo(const QString& codigo);
};

/*
 * Writes a company's databases to backup files and puts one back, in such a way that a refused
 * step leaves the data in use as it was. Copia names each file from product, company code and
 * moment; Restaura has only that name to go by, and BancoDaCopia matches it to one of the
 * company's three locators. The engine does the work through ServicoDeCopia, so each path exists
 * in two forms, as this machine sees it and as the engine does. A restore goes to a temporary
 * database beside the real one, is checked there, and only then takes its place.
 */
#include "company/CopiaDaEmpresa.h"

#include "db/ServicoDeCopia.h"
#include "system/ClssBDPrincipal.h"
#include "system/DMPrincipal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// The pointers lead into `empresa`, so the list, and the locator BancoDaCopia picks from it, are
// good only while that object lives.
QList<const TClssBDDaEmpresa*> Bancos(const TClssCadEmpresa& empresa) {
    return {&empresa.BDLivro, &empresa.BDPagar, &empresa.BDReceber};
}

// A path of this machine as the engine of the locator sees it: the server's drive
// prefix in front when there is a server (as in the connection strings).
QString CaminhoParaOMotor(const TClssBDDaEmpresa& bd, const QString& caminhoLocal) {
    // With "/" as separator, drive "D:/" and path "/dados/x" give "D:/dados/x": the drive loses
    // its last character so that the separator is not doubled. Without a server both sides see the
    // same path.
    if (bd.Servidor.isEmpty())
        return caminhoLocal;
    QString drive = bd.Drive;
    if (drive.endsWith(TClssBDPrincipal::Separador()) && caminhoLocal.startsWith(TClssBDPrincipal::Separador()))
        drive.chop(1);
    return drive + caminhoLocal;
}

// The folder exists (made when missing) and a file can be written in it.
void ConfereDestino(const QString& destino) {
    // A blank name is refused first, because QDir would take an empty path as the current folder.
    if (destino.trimmed().isEmpty())
        throw TErro(QStringLiteral("Erro: a pasta da cópia de segurança não foi informada."));
    if (!QDir().mkpath(destino))
        throw TErro(QStringLiteral("Erro: a pasta %1 não pode ser criada para a cópia de segurança.")
                        .arg(QDir::toNativeSeparators(destino)));
    // Creating and writing a real file is the test, as permission flags alone do not tell of a
    // full disk or a read-only share. QTemporaryFile deletes the file when it goes out of scope.
    QTemporaryFile teste(QDir(destino).filePath(QStringLiteral(".teste-XXXXXX")));
    if (!teste.open() || teste.write("tesora") != 6 || !teste.flush())
        throw TErro(QStringLiteral("Erro: a pasta %1 não pode ser gravada: %2")
                        .arg(QDir::toNativeSeparators(destino), teste.errorString()));
}

// Tells whose ledger a connection reaches. The result is empty when CADEMP or MOVT1 is missing,
// which Restaura takes to mean that the file is no ledger at all.
QString CodigoDaEmpresaNoBanco(const QString& conexao, const TCredenciais& credenciais) {
    TBancoDeDados banco;
    banco.Conecta(conexao, credenciais);
    const QStringList tabelas = banco.Tabelas();
    if (!tabelas.contains(QStringLiteral("CADEMP")) || !tabelas.contains(QStringLiteral("MOVT1")))
        return {};
    return banco.Consulta(QStringLiteral("SELECT FIRST 1 CODIGO FROM CADEMP ORDER BY IDEMPRESA"))
        .Escalar()
        .toString()
        .trimmed();
}

} // namespace

namespace CopiaDaEmpresa {

// The folder name is appended directly, so the base directory has to end in a separator.
QString DestinoPadrao(const TClssCadEmpresa& empresa) {
    return empresa.BDLivro.DiretorioBase + QStringLiteral("Copias");
}

TClssCadEmpresa LocalizaEmpresa(TDMPrincipal& sistema, const QString& codigo) {
    const TResultado r = sistema.Banco.Consulta(
        QStringLiteral("SELECT IDEMPRESA, CODIGO, NOME FROM CADEMP WHERE CODIGO = ?"), {codigo});
    if (r.Vazio())
        throw TErro(QStringLiteral("Erro: empresa %1 não cadastrada").arg(codigo));
    TClssCadEmpresa empresa;
    empresa.LeEmpresa({{QStringLiteral("IDEMPRESA"), r.Valor(0, QStringLiteral("IDEMPRESA"))},
                       {QStringLiteral("CODIGO"), r.Valor(0, QStringLiteral("CODIGO"))},
                       {QStringLiteral("NOME"), r.Valor(0, QStringLiteral("NOME"))}});
    // The paths follow from the code alone; no file is opened or looked for here.
    for (TClssBDDaEmpresa* bd : {&empresa.BDLivro, &empresa.BDReceber, &empresa.BDPagar})
        bd->DefineEmpresa(sistema.BDPrincipal, empresa.Codigo);
    return empresa;
}

// The time uses dashes because Windows forbids colons in file names, and its fixed widths make the
// names of one database sort by age. The resolution is one second. BancoDaCopia relies on the
// product, code and "_" at the front, so both must change together.
QString NomeDoArquivo(const QString& produto, const QString& codigoDaEmpresa, const QDateTime& quando) {
    return produto + codigoDaEmpresa + QLatin1Char('_') + quando.toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")) +
           ExtensaoDaCopia;
}

QStringList Copia(const TClssCadEmpresa& empresa, const TCredenciais& credenciais, const QString& destino,
                  const QDateTime& quando) {
    if (!empresa.Escolhida() || empresa.BDLivro.Caminho.isEmpty())
        throw TErro(QStringLiteral("Erro: Nenhuma empresa aberta"));
    ConfereDestino(destino);
    QStringList feitos;
    for (const TClssBDDaEmpresa* bd : Bancos(empresa)) {
        // A database that is not there is passed over without an error, so the list returned may
        // hold fewer than three files.
        if (bd->Caminho.isEmpty() || !QFile::exists(bd->Caminho))
            continue;
        const QString arquivo =
            QDir(destino).absoluteFilePath(NomeDoArquivo(bd->CodigoDoProduto, empresa.Codigo, quando));
        // An existing file is refused before the engine runs, so the removal in the handler below
        // cannot hit an older backup.
        if (QFile::exists(arquivo))
            throw TErro(QStringLiteral("Erro: a cópia %1 já existe.").arg(QDir::toNativeSeparators(arquivo)));
        try {
            // The connection string starts with the server, which goes as an argument of its own:
            // "srv:/d/x" with server "srv:" leaves "/d/x". An empty server leaves the string
            // whole.
            ServicoDeCopia::Copia(bd->Servidor, bd->StringDeConexao().mid(bd->Servidor.size()),
                                  CaminhoParaOMotor(*bd, arquivo), credenciais);
        } catch (const TErro& e) {
            // A failure at the second or third database also removes the files already finished,
            // so no partial set is taken for a full backup.
            QFile::remove(arquivo);
            for (const QString& f : std::as_const(feitos))
                QFile::remove(f);
            throw TErro(QStringLiteral("Erro: a cópia de segurança de %1 não pôde ser gravada em %2: %3")
                            .arg(QFileInfo(bd->Caminho).fileName(), QDir::toNativeSeparators(destino),
                                 e.Mensagem()),
                        e.Codigo());
        }
        // The company's whole data: readable by its owner only, as the databases are.
        QFile::setPermissions(arquivo, QFile::ReadOwner | QFile::WriteOwner);
        feitos << arquivo;
    }
    return feitos;
}

const TClssBDDaEmpresa* BancoDaCopia(const TClssCadEmpresa& empresa, const QString& arquivo) {
    const QString nome = QFileInfo(arquivo).fileName();
    for (const TClssBDDaEmpresa* bd : Bancos(empresa)) {
        // The "_" closes the code: without it a file of company 0011 would also match company 001.
        const QString prefixo = bd->CodigoDoProduto + empresa.Codigo + QLatin1Char('_');
        if (nome.startsWith(prefixo, Qt::CaseInsensitive) && nome.endsWith(ExtensaoDaCopia, Qt::CaseInsensitive))
            return bd;
    }
    return nullptr;
}

// Restaura does its own checks, so this only builds text; for a name that matches no locator the
// database name is left blank.
QString PerguntaDaRestauracao(const TClssCadEmpresa& empresa, const QString& arquivo) {
    const TClssBDDaEmpresa* bd = BancoDaCopia(empresa, arquivo);
    return QStringLiteral("A restauração substitui o banco de dados %1 da empresa %2 pela cópia %3.\n"
                          "O que foi gravado depois da cópia será perdido. Confirma a Operação ?")
        .arg(bd ? QFileInfo(bd->Caminho).fileName() : QString(), empresa.Codigo,
             QFileInfo(arquivo).fileName());
}

void Restaura(const TClssCadEmpresa& empresa, const TCredenciais& credenciais, const QString& arquivo) {
    if (!empresa.Escolhida() || empresa.BDLivro.Caminho.isEmpty())
        throw TErro(QStringLiteral("Erro: Nenhuma empresa aberta"));
    const QString nativo = QDir::toNativeSeparators(arquivo);
    if (!QFileInfo(arquivo).isFile())
        throw TErro(QStringLiteral("Erro: o arquivo %1 não foi encontrado.").arg(nativo));
    const TClssBDDaEmpresa* bd = BancoDaCopia(empresa, arquivo);
    if (!bd)
        throw TErro(QStringLiteral("Erro: o arquivo %1 não é uma cópia de segurança da empresa %2.")
                        .arg(nativo, empresa.Codigo));

    // Made absolute first, since the engine need not share this program's current folder.
    const QString motorDaCopia = CaminhoParaOMotor(*bd, QFileInfo(arquivo).absoluteFilePath());
    // It sits in the database's own folder so that the final step is a rename within one volume,
    // not a copy. The process number, as in ".restaura-4321", keeps two running programs apart.
    const QString temporarioLocal =
        bd->Caminho + QStringLiteral(".restaura-%1").arg(QCoreApplication::applicationPid());
    const QString temporarioNoMotor = CaminhoParaOMotor(*bd, temporarioLocal);
    const QString conexaoTemporaria = bd->Servidor + temporarioNoMotor;
    // A leftover of an earlier process with the same number would stand in the way of the restore.
    QFile::remove(temporarioLocal);

    // 1. Restored aside: a file that is not a backup is refused here.
    try {
        ServicoDeCopia::Restaura(bd->Servidor, motorDaCopia, temporarioNoMotor, credenciais);
    } catch (const TErro& e) {
        QFile::remove(temporarioLocal);
        throw TErro(QStringLiteral("Erro: o arquivo %1 não pôde ser lido como cópia de segurança: %2")
                        .arg(nativo, e.Mensagem()),
                    e.Codigo());
    }
    // The engine is asked first because it also reaches a file on another machine; the local
    // removal is the fallback. Its own TErro is swallowed so that the error being reported to the
    // user is not replaced.
    const auto apagaTemporario = [&]() {
        try {
            ServicoDeCopia::ApagaBanco(conexaoTemporaria, credenciais);
        } catch (const TErro&) {
            QFile::remove(temporarioLocal);
        }
    };

    // Up to the end of this block the database in use is only read, so any exception needs no more
    // than dropping the temporary one.
    try {
        // 2. The ledger holds its company's record: another company's backup is refused.
        if (bd == &empresa.BDLivro) {
            const QString codigo = CodigoDaEmpresaNoBanco(conexaoTemporaria, credenciais);
            if (codigo.isEmpty())
                throw TErro(QStringLiteral("Erro: o arquivo %1 não é uma cópia do livro caixa.").arg(nativo));
            if (codigo.compare(empresa.Codigo.trimmed(), Qt::CaseInsensitive) != 0)
                throw TErro(QStringLiteral("Erro: a cópia %1 é da empresa %2, não da empresa %3.")
                                .arg(nativo, codigo, empresa.Codigo));
        }

        // 3. Nobody else may have the database open.
        const QString conexao = bd->StringDeConexao();
        if (QFile::exists(bd->Caminho)) {
            // Declared inside the block so that this object is gone before the file is renamed in
            // step 4.
            TBancoDeDados atual;
            try {
                atual.Conecta(conexao, credenciais);
            } catch (const TErro& e) {
                throw TErro(QStringLiteral("Erro: o banco %1 não pôde ser aberto para a restauração (aberto em "
                                           "outra estação?): %2")
                                .arg(QFileInfo(bd->Caminho).fileName(), e.Mensagem()),
                            e.Codigo());
            }
            const int outras = ServicoDeCopia::OutrasConexoes(atual);
            if (outras > 0)
                throw TErro(QStringLiteral("Erro: a empresa %1 está aberta em outra estação (%2 conexão(ões)). "
                                           "Feche-a nas outras estações antes de restaurar.")
                                .arg(empresa.Codigo)
                                .arg(outras));
        }
    } catch (...) {
        apagaTemporario();
        throw;
    }

    // 4. Into place.
    if (QFile::exists(temporarioLocal)) {
        // The restored file is visible from here, so two renames do the exchange. The old database
        // keeps this second name until the new one is in place.
        const QString anterior = bd->Caminho + QStringLiteral(".anterior-%1").arg(QCoreApplication::applicationPid());
        // QFile::rename does not overwrite, so the target name must be free.
        QFile::remove(anterior);
        const bool tinha = QFile::exists(bd->Caminho);
        if (tinha && !QFile::rename(bd->Caminho, anterior)) {
            apagaTemporario();
            throw TErro(QStringLiteral("Erro: o banco %1 não pôde ser substituído.").arg(bd->Caminho));
        }
        if (!QFile::rename(temporarioLocal, bd->Caminho)) {
            // Puts the old database back under its name before reporting the failure.
            if (tinha)
                QFile::rename(anterior, bd->Caminho);
            apagaTemporario();
            throw TErro(QStringLiteral("Erro: o banco %1 não pôde ser substituído.").arg(bd->Caminho));
        }
        if (tinha)
            QFile::remove(anterior);
    } else {
        // A server on another machine: the checked backup is restored over the database.
        apagaTemporario();
        // The path is again the connection string without its server. The last argument sets this
        // call apart from step 1, where the target was a new file.
        ServicoDeCopia::Restaura(bd->Servidor, motorDaCopia, bd->StringDeConexao().mid(bd->Servidor.size()),
                                 credenciais, true);
    }
}

} // namespace CopiaDaEmpresa

#pragma once
// The company register (CADEMP of the system database): the code rules, the table with
// its checks and its own deletion rule, and the last company chosen by this user.

#include "db/TabelaEditada.h"

#include <QString>

#include <functional>
#include <memory>

namespace Empresas {

inline const QString SecaoDaUltimaEmpresa = QStringLiteral("JWX");
inline const QString ChaveDaUltimaEmpresa = QStringLiteral("Edit1.Text");
inline const QString UltimaEmpresaInicial = QStringLiteral("001");

inline const QString MensagemCodigoComSimbolos =
    QStringLiteral("O Codigo da Empresa Nao Pode Conter Espaços ou Simbolos Especiais");
inline const QString MensagemCodigoRepetido = QStringLiteral("Já Existe Uma Empresa Com Esse Código !");
inline const QString PerguntaEliminar = QStringLiteral("Ao Cancelar a  Empresa seus Arquivos Correspondentes "
                                                       "Serao Eliminados. \r\nDeseja eliminar a Empresa ?");
inline const QString MensagemNaoEliminado = QStringLiteral("Registro Não Eliminado");
inline const QString NomeExibidoDoNome = QStringLiteral("Razão Social");

// The rules a company code must follow by itself: empty, "000" or shorter than three
// characters gives "Código da Empresa Inválido :<code>:"; a space, ".", "\" or "/"
// gives MensagemCodigoComSimbolos. Empty text when the code is good.
QString ErroNoCodigo(const QString& codigo);

// ErroNoCodigo, then no other row of CADEMP (key other than `idEmpresa`) may hold the
// code. Throws TErro with the message.
void VerificaCodigo(TBancoDeDados& banco, const QString& codigo, const QVariant& idEmpresa);

// A stored company whose code changes from `antigo` must not leave its books behind:
// while the ledger file of `antigo` exists the change is refused (TErro with
// MensagemArquivoDoCodigoAntigo). An empty `antigo` (a new row) passes.
void VerificaTrocaDeCodigo(const QString& antigo, const QString& novo);
QString MensagemArquivoDoCodigoAntigo(const QString& antigo);
// The ledger file of the company with `codigo`: "Dados" + "KWL" + code under the data
// directory of the system database.
QString ArquivoDaEmpresa(const QString& codigo);

// Opens the company table of the system database (CADEMP in code order) with the code
// rules and the name check, written only by users of level below 4, new rows numbered
// by the system counters and stamped, and the company deletion rule. Returns nullptr
// after showing the error when it cannot be opened.
std::unique_ptr<TTabelaEditada> AbreEmpresas(QObject* dono = nullptr);

// The code of the last company this user chose ("001" until one is stored).
QString UltimaEmpresa();
void GravaUltimaEmpresa(const QString& codigo);

} // namespace Empresas

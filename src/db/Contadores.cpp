#include "db/Contadores.h"

#include "common/Rotinas.h"

#include <QRegularExpression>

namespace {

void ConfereNome(const QString& nome) {
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,30}$"));
    if (!identificador.match(nome).hasMatch())
        throw TErro(QStringLiteral("Erro: nome de tabela ou coluna inválido: \"%1\"").arg(nome));
}

qint64 MaiorChave(TTransacao& tr, const QString& tabela, const QString& campo) {
    const QVariant v =
        tr.Consulta(QStringLiteral("SELECT MAX(%1) AS MAUX1 FROM %2").arg(campo, tabela)).Escalar();
    const qint64 m = v.isNull() ? 0 : v.toLongLong();
    return m < 0 ? 0 : m;
}

// Thrown inside the transaction when the counter moved under us; retried.
constexpr long kCounterMoved = 335544451L;   // same code as an update conflict
constexpr long kChaveDuplicada = 335544665L; // unique key violation
constexpr long kSemDuplicatas = 335544349L;  // attempt to store duplicate value

} // namespace

namespace {

// One counter step inside `tr`: hands out `quantidade` identifiers after the last one
// and returns the first of them.
qint64 PassoDoContador(TTransacao& tr, const TPedidoDeIdentificadores& p, TModoDoContador modo) {
    const QString& tabela = p.tabela;
    const QString& campo = p.campo;
    static const TComandoGuardado kLeContador{
        QStringLiteral("SELECT IDGERAID, ID FROM GERAID WHERE (TABELA = ?) AND (CAMPO = ?) ORDER BY ID")};
    static const TComandoGuardado kAvancaContador{
        QStringLiteral("UPDATE GERAID SET ID = ? WHERE IDGERAID = ? AND ID IS NOT DISTINCT FROM ?")};
    static const TComandoGuardado kContaContadores{
        QStringLiteral("SELECT COUNT(*) FROM GERAID WHERE (TABELA = ?) AND (CAMPO = ?)")};
    const TResultado r = tr.Consulta(kLeContador, {tabela, campo});
    if (r.Vazio()) {
        const QVariant ultimo = tr.Consulta(QStringLiteral("SELECT MAX(IDGERAID) FROM GERAID")).Escalar();
        qint64 g = ultimo.isNull() ? 0 : ultimo.toLongLong();
        if (g < 0)
            g = 0;
        const qint64 primeiro = MaiorChave(tr, tabela, campo) + 1;
        try {
            tr.Executa(QStringLiteral("INSERT INTO GERAID (IDGERAID, TABELA, CAMPO, ID) VALUES (?, ?, ?, ?)"),
                       {g + 1, tabela, campo, QString::number(primeiro + p.quantidade - 1)});
        } catch (const TErro& e) {
            // Another workstation created the counter row at the same moment: run the
            // step again, it will find the row.
            if (e.Codigo() == kChaveDuplicada || e.Codigo() == kSemDuplicatas)
                throw TErro(e.Mensagem(), kCounterMoved);
            throw;
        }
        // Another workstation that created the same counter and committed between our
        // look and our insert (with the next IDGERAID, so no key collided): two rows
        // would hand out the same identifiers. Run the step again; it finds that row.
        if (tr.Consulta(kContaContadores, {tabela, campo}).Escalar().toInt() > 1)
            throw TErro(QStringLiteral("Erro: contador %1.%2 criado por outra estação").arg(tabela, campo),
                        kCounterMoved);
        return primeiro;
    }
    const QVariant id = r.linhas.first().at(0);
    const QVariant antigo = r.linhas.first().at(1);
    qint64 a = ParaInteiro(antigo);
    if (modo == TModoDoContador::Empresa && a <= 0)
        a = MaiorChave(tr, tabela, campo);
    const int n = tr.Executa(kAvancaContador, {QString::number(a + p.quantidade), id, antigo});
    if (n != 1)
        throw TErro(QStringLiteral("Erro: contador %1.%2 alterado por outra estação").arg(tabela, campo),
                    kCounterMoved);
    return a + 1;
}

} // namespace

QList<qint64> ProximosIdentificadores(TBancoDeDados& banco, const QList<TPedidoDeIdentificadores>& pedidos,
                                      TModoDoContador modo) {
    for (const TPedidoDeIdentificadores& p : pedidos) {
        ConfereNome(p.tabela);
        ConfereNome(p.campo);
        if (p.quantidade < 1)
            throw TErro(QStringLiteral("Erro: quantidade de identificadores inválida"));
    }
    QList<qint64> primeiros;
    banco.ExecutaOperacao(
        [&](TTransacao& tr) {
            primeiros.clear();
            for (const TPedidoDeIdentificadores& p : pedidos)
                primeiros << PassoDoContador(tr, p, modo);
        },
        500);
    return primeiros;
}

qint64 ProximoIdentificador(TBancoDeDados& banco, const QString& tabela, const QString& campo,
                            TModoDoContador modo) {
    return ProximosIdentificadores(banco, {{tabela, campo, 1}}, modo).first();
}

qint64 ReservaIdentificadores(TBancoDeDados& banco, const QString& tabela, const QString& campo,
                              TModoDoContador modo, int quantos) {
    return ProximosIdentificadores(banco, {TPedidoDeIdentificadores{tabela, campo, std::max(1, quantos)}}, modo)
        .first();
}

bool DevolveIdentificadores(TBancoDeDados& banco, const QString& tabela, const QString& campo,
                            qint64 primeiro, qint64 ultimo) {
    if (primeiro > ultimo)
        return true;
    int n = 0;
    banco.ExecutaOperacao([&](TTransacao& tr) {
        n = tr.Executa(QStringLiteral("UPDATE GERAID SET ID = ? WHERE TABELA = ? AND CAMPO = ? AND ID = ?"),
                       {QString::number(primeiro - 1), tabela, campo, QString::number(ultimo)});
    });
    return n > 0;
}

/*
 * Works on the companion database of one side, payables or receivables: opens or creates it, lists
 * the open bills, keeps one selected bill with its party, and draws new ids from a counter table.
 * AbreBanco has to succeed before the queries can run. PosicionaTitulo then fills mLinha and
 * mParte, and CarregaTitulo hands them to a form's record. Database errors while opening are shown
 * to the user and returned as false; those raised by listing or positioning are not caught here
 * and reach the caller.
 */
#include "settlement/DMMovimentoContas.h"

#include "sessao/SessaoAtual.h"
#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "company/ClssBDDaEmpresa.h"
#include "settlement/EsquemaDosTitulos.h"

#include <QFile>
#include <QHash>

// A row out of range, including row 0 of an empty result, gives an empty map, which callers read
// as not found. If two columns share a name, the later one wins.
QVariantMap LinhaComoMapa(const TResultado& r, int linha) {
    QVariantMap m;
    if (linha < 0 || linha >= r.linhas.size())
        return m;
    for (int i = 0; i < r.colunas.size(); ++i)
        m.insert(r.colunas.at(i), r.linhas.at(linha).at(i));
    return m;
}

TDMMovimentoContas::TDMMovimentoContas(TLado lado) : Lado(lado) {}

TDMMovimentoContas::~TDMMovimentoContas() = default;

// bd.Aberto turns true only once the new connection stands, so a failed attempt leaves it false
// even if the company was open before.
bool TDMMovimentoContas::Conecta(TClssBDDaEmpresa& bd, const TCredenciais& credenciais) {
    bd.Aberto = false;
    try {
        Banco.Desconecta();
        Banco.Conecta(bd.StringDeConexao(), credenciais);
        bd.Aberto = true;
    } catch (const TErro& e) {
        MostraMensagem(QStringLiteral("Erro: Não foi possível realizar a conexão com o BD ") + bd.Caminho +
                       QStringLiteral(". Motivo ") + e.Mensagem());
    }
    return bd.Aberto;
}

bool TDMMovimentoContas::Desconecta() {
    // The selected bill is dropped before closing, so it is gone even when the disconnect fails.
    mLinha.clear();
    mParte.clear();
    try {
        Banco.Desconecta();
        return true;
    } catch (const TErro& e) {
        MostraMensagem(QStringLiteral("não foi possível fechar a conexão com o Banco de Dados! ") + e.Mensagem());
        return false;
    }
}

// Returns true only with a connected database whose structure was checked. Each refusal shows a
// message, except when the user declines the creation.
bool TDMMovimentoContas::AbreBanco(TClssBDDaEmpresa& bd, const TCredenciais& credenciais) {
    const TDescricaoDoLado& d = Descricao();
    if (bd.Caminho.isEmpty()) {
        MostraMensagem(QStringLiteral("Erro: Nenhuma empresa aberta"));
        return false;
    }
    if (!QFile::exists(bd.Caminho)) {
        const QString pergunta = QStringLiteral("Atenção: o banco de dados do %1 não existe em %2. Deseja criá-lo agora?")
                                     .arg(d.nomeDoBanco, bd.Caminho);
        if (Pergunta(pergunta, QStringLiteral("N")) != QLatin1String("S"))
            return false;
        try {
            EsquemaDosTitulos::CriaBanco(Banco, Lado, bd.StringDeConexao(), credenciais);
            // Closes the connection used for creating; a new database then takes the same path as
            // an existing one, through Conecta and the structure check.
            Banco.Desconecta();
        } catch (const TErro& e) {
            Banco.Desconecta();
            MostraMensagem(QStringLiteral("Erro: não foi possível criar o banco de dados do %1 em %2. Motivo ")
                               .arg(d.nomeDoBanco, bd.Caminho) +
                           e.Mensagem());
            return false;
        }
    }
    if (!Conecta(bd, credenciais))
        return false;
    try {
        // An empty text means nothing is missing; otherwise it names the missing part for the
        // message.
        const QString falta = EsquemaDosTitulos::FaltaNaEstrutura(Banco, Lado);
        if (!falta.isEmpty()) {
            MostraMensagem(QStringLiteral("Erro: o banco de dados %1 não tem a estrutura do %2 (falta %3).")
                               .arg(bd.Caminho, d.nomeDoBanco, falta));
            Desconecta();
            // Desconecta does not know `bd`, so the flag that Conecta set has to be taken back
            // here.
            bd.Aberto = false;
            return false;
        }
    } catch (const TErro& e) {
        MostraMensagem(QStringLiteral("Erro na abertura dos arquivos - ") + e.Mensagem());
        Desconecta();
        bd.Aberto = false;
        return false;
    }
    return true;
}

// The due dates are filtered in SQL with both ends included, the document kind afterwards in the
// loop. The amounts due are computed per row against the working date, not read from the database.
QList<TTituloEmAberto> TDMMovimentoContas::ListaTitulosEmAberto(const QString& tipoDoc, const QDate& dataInicial,
                                                                const QDate& dataFinal) {
    const TDescricaoDoLado& d = Descricao();
    const bool receber = Lado == TLado::Receber;
    // The open-bills view of the companion program's own statement.
    const QString sql =
        QStringLiteral("SELECT PG1.*, ") +
        QStringLiteral("(Cast(Extract(Year FROM PG1.VENCIMENTO) As Char(4))||'/'||Cast(Extract(Month FROM "
                       "PG1.VENCIMENTO) As CHAR(2))) As MesVencimento,") +
        QStringLiteral("(Cast(Extract(Year FROM PG1.LIQUIDACAO) As Char(4))||'/'||Cast(Extract(Month FROM "
                       "PG1.LIQUIDACAO) As CHAR(2))) As MesLiquidacao,") +
        QStringLiteral("Departamentos.CODIGO As DEPARTAMENTO,") +
        (receber ? QStringLiteral("F.CODIGO,F.NOME, F.RAZ_SOCIAL,F.TELEFONE,F.CONTATO  ")
                 : QStringLiteral("F.NOME, F.RAZ_SOCIAL,F.TELEFONE,F.CONTATO  ")) +
        QStringLiteral(" FROM %1 PG1").arg(d.tabela) +
        QStringLiteral(" LEFT OUTER JOIN %1 F On (PG1.%2=F.%2)").arg(d.tabelaDaParte, d.chaveDaParte) +
        QStringLiteral(" LEFT OUTER JOIN DEPARTAMENTOS Departamentos On "
                       "(PG1.IDDEPARTAMENTO=Departamentos.IDDEPARTAMENTO)") +
        QStringLiteral(" WHERE (PG1.VENCIMENTO Between ? And ?) And") +
        QStringLiteral(" ((LIQUIDACAO Is Null) Or LIQUIDACAO<'01.01.1920')") +
        QStringLiteral(" ORDER BY PG1.VENCIMENTO,PG1.%1").arg(d.chave);
    // The outer joins keep bills whose party or department no longer exists; their joined columns
    // come back null.
    const TResultado r = Banco.Consulta(sql, {dataInicial, dataFinal});

    // Customers by code ignoring case, for the company name of the list.
    QHash<QString, QString> razaoPorCodigo;
    if (receber) {
        const TResultado c = Banco.Consulta(QStringLiteral(
            "SELECT IDCLIENTE,CODIGO, NOME, RAZ_SOCIAL, CPF_CNPJ, IDENT_INSC FROM CLIENTES ORDER BY CODIGO"));
        for (int i = 0; i < c.linhas.size(); ++i) {
            const QString codigo = c.Valor(i, QStringLiteral("CODIGO")).toString().trimmed().toUpper();
            // When codes differ only in case or outer blanks, the first in code order is kept.
            if (!razaoPorCodigo.contains(codigo))
                razaoPorCodigo.insert(codigo, c.Valor(i, QStringLiteral("RAZ_SOCIAL")).toString().trimmed());
        }
    }
    // Filter and column get the same padding and upper case, so "dup" matches a stored "DUP   ".
    // An empty `tipoDoc` lets every kind through.
    const QString filtro = tipoDoc.isEmpty() ? QString() : CompletaComBrancos(tipoDoc, 6).toUpper();
    const QDate trabalho = SessaoAtual().DataDeTrabalho;
    QList<TTituloEmAberto> lista;
    for (int i = 0; i < r.linhas.size(); ++i) {
        const QString tipo = r.Valor(i, QStringLiteral("TIPODOC")).toString();
        if (!filtro.isEmpty() && CompletaComBrancos(tipo, 6).toUpper() != filtro)
            continue;
        TTituloEmAberto t;
        t.Id = r.Valor(i, d.chave).toLongLong();
        const QString nome = r.Valor(i, QStringLiteral("NOME")).toString().trimmed();
        if (receber) {
            t.CodigoDaParte = r.Valor(i, QStringLiteral("CODIGO")).toString().trimmed();
            // Falls back to the joined NOME when the code is not among the customers.
            t.NomeDaParte = razaoPorCodigo.value(t.CodigoDaParte.toUpper(), nome);
        } else {
            t.NomeDaParte = nome;
        }
        t.Valor = TDinheiro::DeVariant(r.Valor(i, QStringLiteral("VALORDOC")));
        t.TipoDoc = tipo;
        t.NumeroDoc = r.Valor(i, QStringLiteral("NUMERODOC")).toString();
        t.Vencimento = r.Valor(i, QStringLiteral("VENCIMENTO")).toDate();
        // The last argument charges interest on receivables regardless of bank collection, so a
        // total here can exceed that of a freshly loaded record, whose CobraJuros is false.
        const TDevido devido = CalculaDevido(Lado, t.Valor, t.Vencimento,
                                             TDinheiro::DeVariant(r.Valor(i, d.colunaDeJuros)), trabalho, true);
        t.DiasAtraso = devido.dias;
        t.TotalDevido = devido.total;
        // Uses the party's NOME, also for receivables, where NomeDaParte prefers the company name.
        t.NomeValor = t.Valor.Formatado(2) + QLatin1Char(' ') + NomeProprio(nome);
        lista << t;
    }
    return lista;
}

// Only the table and key names, taken from the side's description, are put into the SQL text; the
// id is bound as a parameter.
QVariantMap TDMMovimentoContas::LeParte(qint64 id) {
    const TDescricaoDoLado& d = Descricao();
    return LinhaComoMapa(
        Banco.Consulta(QStringLiteral("SELECT * FROM %1 WHERE %2 = ?").arg(d.tabelaDaParte, d.chaveDaParte), {id}));
}

// A failed search leaves both row and party empty, so no earlier bill remains selected. A bill
// without a party still returns true; its empty mParte makes the record show the party as not
// found.
bool TDMMovimentoContas::PosicionaTitulo(qint64 id) {
    const TDescricaoDoLado& d = Descricao();
    mLinha = LinhaComoMapa(
        Banco.Consulta(QStringLiteral("select pg1.*  from %1 pg1 WHERE (%2=?)").arg(d.tabela, d.chave), {id}));
    mParte.clear();
    if (mLinha.isEmpty())
        return false;
    const QVariant parte = mLinha.value(d.chaveDaParte);
    if (!parte.isNull() && parte.isValid())
        mParte = LeParte(parte.toLongLong());
    return true;
}

// Call only after PosicionaTitulo returned true: an empty row would give the record Id 0 instead
// of -1.
void TDMMovimentoContas::CarregaTitulo(TClssTitulo& titulo, TBancoDeDados& livro) const {
    titulo.CarregaTitulo(mLinha, mParte, livro);
}

// Reads the counter, adds one, stores it and returns the new value: 41 becomes 42. Returns -1
// after a message when GERAID has no row for the table and field, so callers must check the sign.
qint64 TDMMovimentoContas::Incrementa(const QString& tabela, const QString& campo) {
    qint64 resultado = -1;
    Banco.ExecutaOperacao([&](TTransacao& tr) {
        // The operation may run more than once; a value from an abandoned attempt must not survive
        // into the next.
        resultado = -1;
        const TResultado r = tr.Consulta(
            QStringLiteral("SELECT ID,IDGERAID,TABELA,CAMPO FROM GERAID WHERE (TABELA=?) And (CAMPO=?) ORDER BY ID"),
            {tabela, campo});
        if (r.Vazio())
            return;
        const QVariant antigo = r.Valor(0, QStringLiteral("ID"));
        const qint64 novo = ParaInteiro(antigo) + 1;
        // Compare-and-set: another workstation that advanced the counter first makes
        // this one conflict and run again.
        const int n = tr.Executa(
            QStringLiteral("UPDATE GERAID SET ID = ? WHERE IDGERAID = ? AND ID IS NOT DISTINCT FROM ?"),
            {novo, r.Valor(0, QStringLiteral("IDGERAID")), antigo});
        // No row updated means the counter moved after it was read. Throwing before `resultado` is
        // set keeps the same number from being handed out twice.
        if (n != 1)
            throw TErro(QStringLiteral("Erro: contador %1.%2 alterado por outra estação").arg(tabela, campo),
                        335544451L);
        resultado = novo;
    }, 200);
    if (resultado < 0)
        MostraMensagem(QStringLiteral("Erro ao gerar ID:") + QStringLiteral("-1") + QStringLiteral(" Tabela ") +
                       tabela);
    return resultado;
}

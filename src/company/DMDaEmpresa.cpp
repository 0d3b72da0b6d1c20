/*
 * Opens a company's ledger database and keeps it ready for the rest of the program. DefineAEmpresa
 * and AbreEmpresaExistente lead to EscolheEmpresa, which creates the file from the template when
 * it is missing, connects, has AbreEmpresa bring the structure up to date and open the tables, and
 * then reads the company's details. The steps share one connection, Banco, and the flag mBDCriado,
 * which carries from creation to opening the fact that the file is new. Upgrades are a dated list
 * of SQL statements; each is checked against the database itself before it runs, so an interrupted
 * upgrade can be taken up again. Most failures end as a message and a false result, not as an
 * exception.
 */
#include "company/DMDaEmpresa.h"

#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "company/EsquemaDaEmpresa.h"
#include "db/ComandosDeEstrutura.h"
#include "db/Contadores.h"
#include "db/TravaDaVersao.h"
#include "system/DMPrincipal.h"

#include <QFile>
#include <QRegularExpression>

TDMDaEmpresa& DMDaEmpresa() {
    // Built on the first call, together with the system module it works with; later calls return
    // the same object.
    static TDMDaEmpresa modulo(DMPrincipal());
    return modulo;
}

namespace {

QString MensagemDeConexao(const TClssBDDaEmpresa& bd, const QString& motivo) {
    return QStringLiteral("Erro: Não foi possível realizar a conexão com o BD ") + bd.Caminho +
           QStringLiteral(". Motivo ") + motivo;
}

// A NULL column becomes an empty string, so the callers need a single test for "nothing there".
QString Texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace

TDMDaEmpresa::TDMDaEmpresa(TDMPrincipal& sistema) : Sistema(sistema) {}

TDMDaEmpresa::~TDMDaEmpresa() {
    // The silent form is used because an exception leaving a destructor would end the program.
    FechaSemMensagem();
}

// --- the ledger file and its connection ----------------------------------------------

void TDMDaEmpresa::FechaTabelas() {
    // The registered tables close before the module's own two, and both callers disconnect only
    // afterwards. Either function of an entry may be empty, and calling an empty std::function
    // would throw.
    for (const TCadastro& c : mCadastros)
        if (c.fecha)
            c.fecha();
    // The table objects are made by AbreConfigEmpresa, so they are still null when no company was
    // opened yet. Closing keeps the objects for the next company.
    if (TabelaConfigEmpresa)
        TabelaConfigEmpresa->Fecha();
    if (TabelaCadFiliais)
        TabelaCadFiliais->Fecha();
}

// For the paths that give up or go on to another company, where a failed disconnection has nothing
// to tell the user. DesconectaBD is the same sequence with a message and a result.
void TDMDaEmpresa::FechaSemMensagem() {
    FechaTabelas();
    try {
        Banco.Desconecta();
    } catch (const TErro&) {
    }
}

bool TDMDaEmpresa::DesconectaBD() {
    FechaTabelas();
    try {
        Banco.Desconecta();
        return true;
    } catch (const TErro& e) {
        MostraMensagem(QStringLiteral("não foi possível fechar a conexão com o Banco de Dados! ") +
                       e.Mensagem());
        return false;
    }
}

bool TDMDaEmpresa::ConectaBD(TClssBDDaEmpresa& bd) {
    // The connection is tried even when the old one could not be closed; that failure was already
    // shown. From here on bd.Aberto follows the outcome of the attempt and is also the result.
    if (DesconectaBD())
        bd.Aberto = false;
    try {
        Banco.Conecta(bd.StringDeConexao(), Sistema.Credenciais);
        bd.Aberto = true;
    } catch (const TErro& e) {
        MostraMensagem(MensagemDeConexao(bd, e.Mensagem()));
        bd.Aberto = false;
    }
    return bd.Aberto;
}

// True only when a new file was made now. False covers both a ledger that already exists and a
// failed creation, so EscolheEmpresa does not look at the result and lets ConectaBD find out
// whether there is a database.
bool TDMDaEmpresa::CriaBDDaEmpresa(TClssBDDaEmpresa& bd) {
    TCursorOcupado ocupado;
    FechaSemMensagem();
    bd.Aberto = false;
    // Cleared first, so that the flag of a company created earlier does not make AbreEmpresa
    // rewrite the record of this one.
    mBDCriado = false;
    // An existing ledger is never touched by the creation.
    if (bd.Caminho.isEmpty() || QFile::exists(bd.Caminho))
        return false;
    // With base "/srv/", separator "/" and product "KWL" the template is "/srv/Dados/KWLxxx" plus
    // the extension. The base directory must already end in a separator.
    const QString modelo = bd.DiretorioBase + QStringLiteral("Dados") + TClssBDPrincipal::Separador() +
                           bd.CodigoDoProduto + QStringLiteral("xxx") + bd.Extensao;
    try {
        // An installation made without the template builds it now, through the same
        // server the company file is reached by; a template that is not a database of
        // the expected structure is rebuilt, never copied.
        const QString conexao = bd.StringDeConexao();
        // What precedes the path in the connection string is the way to the server:
        // "srv:/d/KWL001.fdb" has 17 characters and its path 13, so the first 4, "srv:", remain.
        // This needs the string to end with bd.Caminho; without a server the prefix comes out
        // empty.
        const QString prefixo = conexao.left(conexao.size() - bd.Caminho.size());
        EsquemaDaEmpresa::GaranteModeloValido(modelo, Sistema.Credenciais, prefixo,
                                              [](const QString& m) { MostraMensagem(m); });
        // The flag stays set until AbreEmpresa has written the company's data into the new file.
        mBDCriado = EsquemaDaEmpresa::CopiaSemSobrescrever(modelo, bd.Caminho);
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        mBDCriado = false;
    }
    return mBDCriado;
}

// --- opening a company ------------------------------------------------------------------

bool TDMDaEmpresa::AbreEmpresa(TClssCadEmpresa& empresa) {
    // Brings the ledger's structure up to date, opens its configuration tables and, for a new
    // file, fills in the company record. Any TErro on the way, from an upgrade statement too,
    // becomes the connection message and a false result.
    TClssBDDaEmpresa& bd = empresa.BDLivro;
    try {
        {
            TCursorOcupado ocupado;
            // Each opening of the file costs the engine its start (character sets,
            // cache): the connection the choice made is used when there is one.
            if (!(Banco.Conectado() && bd.Aberto) && !ConectaBD(bd))
                return false;
            // Taken before the upgrades and compared after them: a different count means that
            // statements ran, and the database is then connected again. An up-to-date ledger keeps
            // its connection. The reconnection closes all tables, so it has to come before
            // AbreConfigEmpresa.
            const qint64 mudancas = ComandosComAutoCommit();
            // Comes before the Garante calls so that they find the final tables and columns. A
            // version that cannot be identified was already reported there and does not stop the
            // opening.
            AtualizaEstruturaBD(empresa);
            // These run at every opening, not only after an upgrade, so what they look after does
            // not depend on the version recorded in the file.
            EsquemaDaEmpresa::GaranteFuncoes(Banco);
            EsquemaDaEmpresa::GaranteContadores(Banco);
            EsquemaDaEmpresa::GaranteIndices(Banco);
            EsquemaDaEmpresa::GaranteSomasMensais(Banco);
            EsquemaDaEmpresa::GaranteConsultasDeCNPJ(Banco);
            // Every later statement sees the upgraded structure.
            if (ComandosComAutoCommit() != mudancas && !ConectaBD(bd))
                return false;
        }
        // The new-file branch below writes through TabelaConfigEmpresa, so the tables must be open
        // by then.
        if (!AbreConfigEmpresa())
            return false;
        if (mBDCriado) {
            // A copied template knows nothing of this company. The object is completed from the
            // system database first, because GravaDadosDaEmpresa writes whatever it holds, blanks
            // included.
            CompletaComDadosDoSistema(empresa);
            if (!GravaDadosDaEmpresa(empresa))
                return false;
            // Cleared only after the record was written, so that a later opening does not write it
            // again.
            mBDCriado = false;
        }
        return true;
    } catch (const TErro& e) {
        MostraMensagem(MensagemDeConexao(bd, e.Mensagem()));
        return false;
    }
}

bool TDMDaEmpresa::AbreConfigEmpresa() {
    try {
        // The definitions are made once and serve every company, since all of them go through the
        // same Banco. Only the Abre calls below are repeated, to read the rows of the company now
        // connected.
        if (!TabelaConfigEmpresa) {
            TDefinicaoDaTabela d;
            d.tabela = QStringLiteral("CADEMP");
            d.chave = QStringLiteral("IDEMPRESA");
            d.consulta = QStringLiteral("SELECT * FROM CADEMP ORDER BY CODIGO");
            d.nivelExigido = 0; // the company record is written without the level check
            d.contador = TModoDoContador::Empresa;
            TabelaConfigEmpresa = std::make_unique<TTabelaEditada>(Banco, d);
        }
        if (!TabelaCadFiliais) {
            TDefinicaoDaTabela d;
            d.tabela = QStringLiteral("FILIAIS");
            d.chave = QStringLiteral("IDFILIAL");
            d.consulta = QStringLiteral("SELECT * FROM FILIAIS ORDER BY CODIGO");
            // As with the company record, the branches are written without the level check.
            d.nivelExigido = 0;
            d.contador = TModoDoContador::Empresa;
            TabelaCadFiliais = std::make_unique<TTabelaEditada>(Banco, d);
        }
        TabelaConfigEmpresa->Abre();
        TabelaCadFiliais->Abre();
        return true;
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        return false;
    }
}

bool TDMDaEmpresa::AbreCadastros() {
    // The registered functions read from the company's database, so none is called without a
    // connection.
    if (!Banco.Conectado()) {
        MostraMensagem(MensagemNenhumaEmpresa);
        return false;
    }
    try {
        // Runs in the order of registration. The first table that fails ends the loop: those
        // before it stay open and those after it are not tried.
        for (const TCadastro& c : mCadastros)
            if (c.abre)
                c.abre();
        return true;
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        return false;
    }
}

void TDMDaEmpresa::RegistraCadastro(const QString& nome, std::function<void()> abre,
                                    std::function<void()> fecha) {
    // Registering a name again replaces its functions but keeps its place in the opening order, so
    // a table is not opened twice. The functions are called at every closing, also from the
    // destructor, so an owner must call RetiraCadastro before anything they capture goes away.
    for (TCadastro& c : mCadastros) {
        if (c.nome == nome) {
            c.abre = std::move(abre);
            c.fecha = std::move(fecha);
            return;
        }
    }
    mCadastros.append(TCadastro{nome, std::move(abre), std::move(fecha)});
}

void TDMDaEmpresa::RetiraCadastro(const QString& nome) {
    // The entry's closing function is not called here, and an unknown name changes nothing.
    mCadastros.removeIf([&](const TCadastro& c) { return c.nome == nome; });
}

bool TDMDaEmpresa::GravaDadosDaEmpresa(const TClssCadEmpresa& empresa) {
    // The ledger's own company is row 0 of CADEMP. Nothing is inserted here, so a table without
    // rows counts as no company open.
    if (!TabelaConfigEmpresa || !TabelaConfigEmpresa->Aberta() || TabelaConfigEmpresa->Linhas() == 0) {
        MostraMensagem(MensagemNenhumaEmpresa);
        return false;
    }
    TTabelaEditada& t = *TabelaConfigEmpresa;
    const TClssEndereco& e = empresa.Endereco;
    try {
        // The values are set on row 0 first and reach the database with Grava at the end. When one
        // of them is refused, Cancela drops those already set, so the row is not left half edited.
        t.DefineValor(0, QStringLiteral("CODIGO"), empresa.Codigo);
        t.DefineValor(0, QStringLiteral("NOME"), empresa.Nome);
        t.DefineValor(0, QStringLiteral("IDENT_INSC"), empresa.InscricaoEstadual.trimmed());
        t.DefineValor(0, QStringLiteral("CPF_CNPJ"), empresa.CpfCnpj.trimmed());
        // Street and number go together into ENDERECO, "Rua A" and "10" giving "Rua A 10". The
        // outer trim removes the joining blank when either is empty.
        t.DefineValor(0, QStringLiteral("ENDERECO"), (e.Logradouro + QLatin1Char(' ') + e.Numero).trimmed());
        t.DefineValor(0, QStringLiteral("NUMERO"), e.Numero.trimmed());
        t.DefineValor(0, QStringLiteral("BAIRRO"), e.Bairro.trimmed());
        t.DefineValor(0, QStringLiteral("CEP"), e.Cep.trimmed());
        t.DefineValor(0, QStringLiteral("CIDADE"), e.Cidade.Nome.trimmed());
        t.DefineValor(0, QStringLiteral("ESTADO"), e.UF.Sigla.trimmed());
        t.DefineValor(0, QStringLiteral("USADEPARTAMENTOS"), SimOuNao(empresa.UsaDepartamentos));
    } catch (const TErro& erro) {
        t.Cancela(0);
        MostraMensagem(erro.Mensagem());
        return false;
    }
    return t.Grava(0);
}

// Only the members assigned here change; identifier, code and name stay as the choice set them.
// EscolheEmpresa clears the details beforehand.
bool TDMDaEmpresa::LeDadosDaEmpresa(TClssCadEmpresa& empresa) {
    if (!TabelaConfigEmpresa || !TabelaConfigEmpresa->Aberta() || TabelaConfigEmpresa->Linhas() == 0) {
        MostraMensagem(MensagemNenhumaEmpresa);
        return false;
    }
    const TTabelaEditada& t = *TabelaConfigEmpresa;
    // The pointer cast ties the column names to plain literals, and NULL arrives as an empty
    // string through Texto.
    auto valor = [&](const char* coluna) { return Texto(t.Valor(0, QLatin1String(coluna))); };
    empresa.Endereco.Cep = valor("CEP");
    empresa.Endereco.Logradouro = valor("ENDERECO");
    empresa.Endereco.Numero = valor("NUMERO");
    empresa.Endereco.Bairro = valor("BAIRRO");
    empresa.Endereco.Cidade.Nome = valor("CIDADE");
    empresa.Endereco.Cidade.Codigo = valor("CODCIDADE");
    empresa.Endereco.UF.Sigla = valor("ESTADO");
    empresa.Telefone = valor("TELEFONE");
    empresa.Email = valor("EMAIL");
    empresa.Contato = valor("CONTATO");
    empresa.CpfCnpj = valor("CPF_CNPJ");
    empresa.InscricaoEstadual = valor("IDENT_INSC");
    empresa.InscricaoMunicipal = valor("INSCMUNICIPAL");
    // Only "S", in either case and with blanks around it, turns departments on; NULL, empty or any
    // other text means no.
    empresa.UsaDepartamentos = valor("USADEPARTAMENTOS").trimmed().toUpper() == QLatin1String("S");
    empresa.EBancaria = valor("EBANCARIA");
    // An empty or NULL column counts as "1", so the member is never empty after a successful read.
    if (empresa.EBancaria.isEmpty())
        empresa.EBancaria = QStringLiteral("1");
    return true;
}

bool TDMDaEmpresa::EscolheEmpresa(TClssCadEmpresa& empresa) {
    // Every failed choice ends here: the connection is closed and the object emptied, so the
    // program does not go on with a company whose ledger is not open. The lambda returns false, to
    // be passed on directly.
    auto desiste = [&] {
        FechaSemMensagem();
        empresa.LimpaEmpresa();
        return false;
    };
    if (!empresa.Escolhida())
        return desiste();
    try {
        // Sets the paths of all three locators from the code. A TErro from it is shown and ends
        // the choice before any file is created.
        for (TClssBDDaEmpresa* bd : {&empresa.BDLivro, &empresa.BDReceber, &empresa.BDPagar})
            bd->DefineEmpresa(Sistema.BDPrincipal, empresa.Codigo);
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        return desiste();
    }
    // Only the ledger database is ever created here; payables and receivables belong
    // to their own programs.
    CriaBDDaEmpresa(empresa.BDLivro);
    // The creation above also closed the previous company's connection. A creation that failed
    // leaves no file, and the choice ends here.
    if (!ConectaBD(empresa.BDLivro))
        return desiste();
    // AbreEmpresa reuses the connection just made. It may also reconnect after an upgrade, so the
    // flag is tested once more in addition to the result.
    if (!AbreEmpresa(empresa) || !empresa.BDLivro.Aberto)
        return desiste();
    // Must precede the reading, so that details of the company chosen before do not survive in
    // this object.
    empresa.LimpaDetalhes();
    LeDadosDaEmpresa(empresa);
    // Without departments the default is five blanks, as wide as CODIGO of DEPARTAMENTOS, instead
    // of an empty string.
    if (!empresa.UsaDepartamentos)
        empresa.DepartamentoPadrao = QString(5, QLatin1Char(' '));
    return true;
}

bool TDMDaEmpresa::DefineAEmpresa(TClssCadEmpresa& empresa, TModoDaEscolha modo,
                                  const QVariantMap& linhaEscolhida, const QString& codigoDigitado) {
    // Three cases: a confirmed choice takes the row; an unconfirmed one with a blank code field
    // clears the company; an unconfirmed one with some code typed keeps the company the object
    // already holds, which is then opened again below.
    if (modo == TModoDaEscolha::Ok)
        empresa.LeEmpresa(linhaEscolhida);
    else if (codigoDigitado.trimmed().isEmpty())
        empresa.LimpaEmpresa();
    // Having no company is a valid outcome: whatever was open is closed without a message, and
    // false tells the caller that nothing is open.
    if (empresa.Codigo == TClssCadEmpresa::CodigoSemEmpresa) {
        FechaSemMensagem();
        return false;
    }
    return EscolheEmpresa(empresa);
}

// Unlike the interactive choice, an unknown code or a missing ledger is thrown to the caller.
// Failures after these two checks still come as messages and false from EscolheEmpresa.
bool TDMDaEmpresa::AbreEmpresaExistente(const QString& codigo, TClssCadEmpresa& empresa) {
    const TResultado r = Sistema.Banco.Consulta(
        QStringLiteral("SELECT IDEMPRESA, CODIGO, NOME FROM CADEMP WHERE CODIGO = ?"), {codigo});
    if (r.Vazio())
        throw TErro(QStringLiteral("Erro: empresa %1 não cadastrada").arg(codigo));
    // The checks run on a separate object, so a throw leaves the caller's `empresa` as it was.
    TClssCadEmpresa candidata;
    candidata.LeEmpresa({{QStringLiteral("IDEMPRESA"), r.Valor(0, QStringLiteral("IDEMPRESA"))},
                         {QStringLiteral("CODIGO"), r.Valor(0, QStringLiteral("CODIGO"))},
                         {QStringLiteral("NOME"), r.Valor(0, QStringLiteral("NOME"))}});
    candidata.BDLivro.DefineEmpresa(Sistema.BDPrincipal, candidata.Codigo);
    // Tested here because EscolheEmpresa would otherwise create the missing ledger from the
    // template.
    if (!QFile::exists(candidata.BDLivro.Caminho))
        throw TErro(QStringLiteral("Erro: banco de dados da empresa não encontrado: %1")
                        .arg(candidata.BDLivro.Caminho));
    // Only identifier, code and name are carried over; EscolheEmpresa works out the locators again
    // from the code.
    empresa.LimpaEmpresa();
    empresa.IdEmpresa = candidata.IdEmpresa;
    empresa.Codigo = candidata.Codigo;
    empresa.Nome = candidata.Nome;
    return EscolheEmpresa(empresa);
}

// Gives the company's row in the system database as a map from column name to value. An empty map
// means that there is no such row, which both callers take as nothing to copy; a missing
// connection is thrown.
QVariantMap TDMDaEmpresa::LinhaDoSistema(const TClssCadEmpresa& empresa) {
    if (!Sistema.Banco.Conectado())
        throw TErro(QStringLiteral("Erro: banco de dados do sistema não conectado"));
    // The identifier is preferred, and the code serves when the object has none, that is when
    // IdEmpresa is zero or negative.
    const TResultado r =
        empresa.IdEmpresa > 0
            ? Sistema.Banco.Consulta(QStringLiteral("SELECT * FROM CADEMP WHERE IDEMPRESA = ?"),
                                     {empresa.IdEmpresa})
            : Sistema.Banco.Consulta(QStringLiteral("SELECT * FROM CADEMP WHERE CODIGO = ?"),
                                     {empresa.Codigo});
    QVariantMap linha;
    if (r.Vazio())
        return linha;
    // The values are matched to the names by position, so a repeated column name would keep its
    // last value.
    for (int c = 0; c < r.colunas.size(); ++c)
        linha.insert(r.colunas.at(c), r.linhas.first().at(c));
    return linha;
}

void TDMDaEmpresa::CompletaComDadosDoSistema(TClssCadEmpresa& empresa) {
    // The company object holds only identifier, code and name from the choice; a new
    // ledger file takes the documents and address the system database holds.
    if (!Sistema.Banco.Conectado())
        return;
    const QVariantMap s = LinhaDoSistema(empresa);
    if (s.isEmpty())
        return;
    // Only a blank member is filled: what the object already holds wins over the system database.
    // CopiaEmpresaDoSistema, in contrast, overwrites.
    auto completa = [&](QString& membro, const QVariant& valor) {
        if (membro.trimmed().isEmpty())
            membro = Texto(valor).trimmed();
    };
    // CPF_CGC is the fallback name of the document column. A column that the row does not have
    // gives a null value from the map, so the test covers a missing column as well as an empty
    // one.
    QVariant documento = s.value(QStringLiteral("CPF_CNPJ"));
    if (Texto(documento).trimmed().isEmpty())
        documento = s.value(QStringLiteral("CPF_CGC"));
    completa(empresa.CpfCnpj, documento);
    completa(empresa.InscricaoEstadual, s.value(QStringLiteral("IDENT_INSC")));
    completa(empresa.Endereco.Logradouro, s.value(QStringLiteral("ENDERECO")));
    completa(empresa.Endereco.Bairro, s.value(QStringLiteral("BAIRRO")));
    completa(empresa.Endereco.Cidade.Nome, s.value(QStringLiteral("CIDADE")));
    completa(empresa.Endereco.UF.Sigla, s.value(QStringLiteral("ESTADO")));
    completa(empresa.Endereco.Cep, s.value(QStringLiteral("CEP")));
    completa(empresa.Telefone, s.value(QStringLiteral("TELEFONE")));
    completa(empresa.Email, s.value(QStringLiteral("EMAIL")));
    // Can turn departments on but never off.
    if (!empresa.UsaDepartamentos)
        empresa.UsaDepartamentos = EhSim(s.value(QStringLiteral("USADEPARTA")));
}

qint64 TDMDaEmpresa::Incrementa(const QString& tabela, const QString& campo) {
    return ProximoIdentificador(Banco, tabela, campo, TModoDoContador::Empresa);
}

// --- upgrades ------------------------------------------------------------------------------

QString TDMDaEmpresa::TPassoDeAtualizacao::Chave() const {
    // The key is compared as text: "600A" with 9 June 2011 gives "600A20110609", which sorts
    // before "700A20140903". This holds because the version has four characters in all steps and
    // the date always eight, year first; a new version has to keep that form and sort after the
    // older ones.
    return versao + data.toString(QStringLiteral("yyyyMMdd"));
}

const QList<TDMDaEmpresa::TPassoDeAtualizacao>& TDMDaEmpresa::Passos() {
    // Built on first use and kept, so the reference returned stays good until the program ends.
    static const QList<TPassoDeAtualizacao> passos = MontaPassos();
    return passos;
}

QList<TDMDaEmpresa::TPassoDeAtualizacao> TDMDaEmpresa::MontaPassos() {
    using C = TComandoDoPasso;
    // Used by two steps, in 2011 and in 2022. Setting the type has no check in JaAplicado, so the
    // statement runs both times.
    const QString nominal =
        QStringLiteral("ALTER TABLE MOVT1 ALTER NOMINAL TYPE VARCHAR(80) CHARACTER SET WIN1252;");
    const QString chaveInteira =
        QStringLiteral("IDENTIFICADOR NOT NULL /* IDENTIFICADOR = INTEGER DEFAULT 1 NOT NULL */");
    const QString carimbo = QStringLiteral("DATAEHORA /* DATAEHORA = TIMESTAMP */");

    // All external declarations are dropped before the first new function is declared, hence two
    // passes over the same names: the new functions take the names of the old ones.
    QList<C> funcoes;
    for (const QString& f : EsquemaDaEmpresa::NomesDasFuncoes())
        funcoes << C{QStringLiteral("DROP EXTERNAL FUNCTION ") + f + QLatin1Char(';'), {}};
    for (const QString& f : EsquemaDaEmpresa::NomesDasFuncoes())
        funcoes << C{EsquemaDaEmpresa::ComandoDaFuncao(f), {}};
    // The COMMIT lines in these lists are never sent, as JaAplicado reports them as done; each
    // statement commits on its own.
    funcoes << C{QStringLiteral("COMMIT WORK;"), {}};

    QList<C> cademp{C{
        QStringLiteral("ALTER TABLE CADEMP ALTER COLUMN NOME TYPE VARCHAR(120) CHARACTER SET WIN1252;"), {}}};
    // One statement is made for each column, so JaAplicado can skip those a ledger already has and
    // add the rest. A column that exists is skipped by name only; its type is not compared.
    const QList<QPair<QString, QString>> novasDoCademp = {
        {QStringLiteral("USADEPARTAMENTOS"), QStringLiteral("CHAR(1)")},
        {QStringLiteral("TELEFONE"), QStringLiteral("VARCHAR(25)")},
        {QStringLiteral("EMAIL"), QStringLiteral("VARCHAR(64)")},
        {QStringLiteral("FAX"), QStringLiteral("VARCHAR(14)")},
        {QStringLiteral("CONTATO"), QStringLiteral("VARCHAR(20)")},
        {QStringLiteral("ENDERECO"), QStringLiteral("VARCHAR(50)")},
        {QStringLiteral("NUMERO"), QStringLiteral("VARCHAR(6)")},
        {QStringLiteral("BAIRRO"), QStringLiteral("VARCHAR(25)")},
        {QStringLiteral("CODCIDADE"), QStringLiteral("VARCHAR(7)")},
        {QStringLiteral("CIDADE"), QStringLiteral("VARCHAR(25)")},
        {QStringLiteral("ESTADO"), QStringLiteral("CHAR(2)")},
        {QStringLiteral("CEP"), QStringLiteral("VARCHAR(9)")},
        {QStringLiteral("PORTEDAEMPRESA"), QStringLiteral("CHAR(1)")},
        {QStringLiteral("CPF_CNPJ"), QStringLiteral("VARCHAR(18)")},
        {QStringLiteral("IDENT_INSC"), QStringLiteral("VARCHAR(16)")},
        {QStringLiteral("INSCMUNICIPAL"), QStringLiteral("VARCHAR(18)")},
        {QStringLiteral("REGNAJUNTA"), QStringLiteral("VARCHAR(38)")},
        {QStringLiteral("DATAREGISTRO"), QStringLiteral("DATE")},
        {QStringLiteral("ORGAOONDEREGISTROU"), QStringLiteral("VARCHAR(70)")},
        {QStringLiteral("TITULAR"), QStringLiteral("VARCHAR(50)")},
        {QStringLiteral("CPFTITULAR"), QStringLiteral("VARCHAR(16)")},
        {QStringLiteral("TITULARQUALIFICACAO"), QStringLiteral("VARCHAR(3)")},
        {QStringLiteral("TITULARFUNCAO"), QStringLiteral("VARCHAR(70)")},
        {QStringLiteral("CONTADOR"), QStringLiteral("VARCHAR(35)")},
        {QStringLiteral("CRC"), QStringLiteral("VARCHAR(18)")},
        {QStringLiteral("CONTADORUFCRC"), QStringLiteral("VARCHAR(2)")},
        {QStringLiteral("CONTADORDATACRC"), QStringLiteral("DATE")},
        {QStringLiteral("CPFCONTADOR"), QStringLiteral("VARCHAR(16)")},
        {QStringLiteral("CONTADORQUALIFICACAO"), QStringLiteral("VARCHAR(3)")},
        {QStringLiteral("CONTADOREMAIL"), QStringLiteral("VARCHAR(64)")},
        {QStringLiteral("INTEGRAJQX"), QStringLiteral("CHAR(1)")},
        {QStringLiteral("INTEGRAJWX"), QStringLiteral("CHAR(1)")},
        {QStringLiteral("BLOQUEIAALTERACOES"), QStringLiteral("DATE")},
    };
    // The pair FAX and VARCHAR(14) becomes "ALTER TABLE CADEMP ADD FAX VARCHAR(14);", a form that
    // JaAplicado recognizes.
    for (const auto& [coluna, tipo] : novasDoCademp)
        cademp << C{QStringLiteral("ALTER TABLE CADEMP ADD ") + coluna + QLatin1Char(' ') + tipo +
                        QLatin1Char(';'),
                    {}};
    cademp << C{QStringLiteral("COMMIT WORK;"), {}};

    // The entries must stay in ascending key order, because AtualizaEstruturaBD compares a ledger
    // with the last key alone and then walks forward. A new step goes at the end: one inserted
    // earlier would not reach ledgers already past its date. Within a step the order counts too,
    // the table before its primary key and its rows. The old tables DEPTO and CONTA are copied
    // from and stay in place. Only the CADEMP step sets the last field, which asks for the copy
    // from the system database.
    return {
        {QStringLiteral("600A"), QDate(2011, 6, 9), {C{nominal, {}}}, false},
        {QStringLiteral("600A"),
         QDate(2011, 6, 17),
         {C{QStringLiteral("CREATE TABLE FILIAIS (IDFILIAL ") + chaveInteira +
                QStringLiteral(
                    ", CODIGO VARCHAR(5) NOT NULL, NOME VARCHAR(120), TITULAR VARCHAR(50), "
                    "TELEFONE VARCHAR(25), EMAIL VARCHAR(64), FAX VARCHAR(14), CONTATO VARCHAR(20), "
                    "ENDERECO VARCHAR(50), BAIRRO VARCHAR(25), CODCIDADE VARCHAR(5), CIDADE VARCHAR(25), "
                    "ESTADO CHAR(2), CEP VARCHAR(9), PORTEDAEMPRESA CHAR(1), CPF_CNPJ VARCHAR(18), "
                    "IDENT_INSC VARCHAR(16), INSCMUNICIPAL VARCHAR(18), REGNAJUNTA VARCHAR(38), "
                    "DATAREGISTRO DATE, CONTADOR VARCHAR(35), CRC VARCHAR(18), "
                    "DIGITADOR VARCHAR(10) CHARACTER SET WIN1252 COLLATE WIN1252, DIGITACAO ") +
                carimbo + QStringLiteral(", ALTERACAO ") + carimbo + QStringLiteral(");"),
            {}},
          C{QStringLiteral("ALTER TABLE FILIAIS ADD CONSTRAINT PK_FILIAIS PRIMARY KEY (IDFILIAL);"), {}},
          C{QStringLiteral("INSERT INTO FILIAIS (IDFILIAL, CODIGO, NOME) VALUES (?, ?, ?);"),
            {1, QStringLiteral("1"), QStringLiteral("Matriz")}}},
         false},
        {QStringLiteral("600A"),
         QDate(2011, 7, 7),
         {C{QStringLiteral("ALTER TABLE CONTA ADD CODCEDENTE VARCHAR(16);"), {}},
          C{QStringLiteral("ALTER TABLE CONTA ADD CARTEIRACOBRANCA VARCHAR(3);"), {}},
          C{QStringLiteral("ALTER TABLE CONTA ADD CONVENIOCOBRANCA VARCHAR(7);"), {}},
          C{QStringLiteral("ALTER TABLE CONTA ADD PREFIXONOSSONUMERO VARCHAR(5);"), {}},
          C{QStringLiteral("ALTER TABLE CONTA ADD PROXIMONOSSONUMERO VARCHAR(16);"), {}}},
         false},
        {QStringLiteral("600A"),
         QDate(2011, 7, 9),
         {C{QStringLiteral("ALTER TABLE CONTA ADD MASCARANOSSONUMERO VARCHAR(30);"), {}}},
         false},
        {QStringLiteral("600A"),
         QDate(2011, 7, 11),
         {C{QStringLiteral("CREATE TABLE DEPARTAMENTOS (IDDEPARTAMENTO ") + chaveInteira +
                QStringLiteral(
                    ", CODIGO VARCHAR(5) NOT NULL, NOME VARCHAR(50), DEPTONOMCG VARCHAR(5), "
                    "TELEFONE VARCHAR(25), EMAIL VARCHAR(64), FAX VARCHAR(14), CONTATO VARCHAR(20), "
                    "ENDERECO VARCHAR(50), DIGITADOR VARCHAR(10), DIGITACAO ") +
                carimbo + QStringLiteral(", ALTERACAO ") + carimbo + QStringLiteral(");"),
            {}},
          C{QStringLiteral(
                "ALTER TABLE DEPARTAMENTOS ADD CONSTRAINT PK_DEPARTAMENTOS PRIMARY KEY (IDDEPARTAMENTO);"),
            {}},
          C{QStringLiteral("INSERT INTO DEPARTAMENTOS(IDDEPARTAMENTO,CODIGO,NOME,DIGITADOR) "
                           "SELECT IDDEPTO,CODIGO,NOME,CAST(? AS VARCHAR(10)) FROM DEPTO;"),
            {QStringLiteral("CONVERSAO")}}},
         false},
        {QStringLiteral("600A"),
         QDate(2011, 7, 12),
         {C{QStringLiteral("ALTER TABLE CONTA ADD CONTADIGITO CHAR(1);"), {}},
          C{QStringLiteral("ALTER TABLE CONTA ADD BANCODIGITO CHAR(1);"), {}},
          C{QStringLiteral("ALTER TABLE CONTA ADD AGENCIADIGITO CHAR(1);"), {}}},
         false},
        {QStringLiteral("600A"),
         QDate(2011, 7, 13),
         {C{QStringLiteral(
                "CREATE TABLE CONTAS (IDCONTA INTEGER NOT NULL, CONTA VARCHAR(13), CONTADIGITO CHAR(1), "
                "ABERTURA DATE, CONTAATIVA VARCHAR(1), DESCRICAO VARCHAR(50), BANCO VARCHAR(3), "
                "BANCODIGITO CHAR(1), BANCONOME VARCHAR(25), AGENCIA VARCHAR(15), AGENCIADIGITO CHAR(1), "
                "ENDERECO VARCHAR(50), BAIRRO VARCHAR(25), CIDADE VARCHAR(25), ESTADO VARCHAR(2), CEP "
                "VARCHAR(9), "
                "TELEFONE VARCHAR(20), EMAIL VARCHAR(64), CONTATO VARCHAR(20), GERENTE VARCHAR(30), "
                "OBSERVACAO VARCHAR(35), CPF_CNPJ VARCHAR(18), IDENT_INSC VARCHAR(16), SALDO DOUBLE "
                "PRECISION, "
                "LIMITE DOUBLE PRECISION, CODCONTABIL VARCHAR(25), CODCEDENTE VARCHAR(16), "
                "CARTEIRACOBRANCA VARCHAR(10), CONVENIOCOBRANCA VARCHAR(10), PREFIXONOSSONUMERO VARCHAR(5), "
                "PROXIMONOSSONUMERO VARCHAR(16), MASCARANOSSONUMERO VARCHAR(30), DIGITADOR VARCHAR(10), "
                "DIGITACAO DATAEHORA, ALTERACAO DATAEHORA);"),
            {}},
          C{QStringLiteral("ALTER TABLE CONTAS ADD PRIMARY KEY (IDCONTA);"), {}},
          C{QStringLiteral(
                "INSERT INTO CONTAS "
                "(IDCONTA,CONTA,CONTAATIVA,DESCRICAO,BANCONOME,AGENCIA,ENDERECO,BAIRRO,CIDADE,ESTADO,CEP,"
                "TELEFONE,CONTATO,GERENTE,OBSERVACAO,CPF_CNPJ,IDENT_INSC,SALDO,LIMITE,CODCONTABIL,"
                "DIGITADOR,DIGITACAO) "
                "SELECT "
                "IDCONTA,CONTA,CONTAATIVA,DESCRICAO,BANCO,AGENCIA,ENDERECO,BAIRRO,CIDADE,ESTADO,CEP,"
                "TELEFONE,CONTATO,GERENTE,OBSERVACAO,CPF_CGC,IDENT_INSC,SALDO,LIMITE,CODCONTABI,"
                "DIGITADOR,DIGITACAO "
                "FROM CONTA "),
            {}}},
         false},
        {QStringLiteral("600A"),
         QDate(2011, 7, 14),
         {C{QStringLiteral("ALTER TABLE TIPOS ADD ALTERACAO ") + carimbo + QLatin1Char(';'), {}},
          C{QStringLiteral("ALTER TABLE TIPOS ALTER DIGITACAO TYPE DATAEHORA;"), {}}},
         false},
        {QStringLiteral("700A"),
         QDate(2014, 9, 3),
         {C{QStringLiteral("ALTER TABLE TIPOS ALTER CODCONTABI TO CODCONTABIL;"), {}},
          C{QStringLiteral("ALTER TABLE MOVT2 ALTER CODCONTABI TO CODCONTABIL;"), {}}},
         false},
        {QStringLiteral("700A"),
         QDate(2015, 1, 28),
         {C{QStringLiteral("ALTER TABLE MOVT2 ADD DIGITADOR VARCHAR(10) CHARACTER SET WIN1252;"), {}},
          C{QStringLiteral("ALTER TABLE MOVT2 ADD DIGITACAO ") + carimbo + QLatin1Char(';'), {}},
          C{QStringLiteral("ALTER TABLE MOVT2 ADD ALTERACAO ") + carimbo + QLatin1Char(';'), {}},
          C{QStringLiteral("ALTER TABLE DETAL ADD ALTERACAO ") + carimbo + QLatin1Char(';'), {}},
          C{QStringLiteral("ALTER TABLE DETAL ALTER DIGITACAO TYPE DATAEHORA;"), {}},
          C{QStringLiteral("ALTER TABLE MOVT1 ALTER DIGITACAO TYPE DATAEHORA;"), {}},
          C{QStringLiteral("ALTER TABLE MOVT1 ALTER ALTERACAO TYPE DATAEHORA;"), {}},
          C{QStringLiteral("ALTER TABLE CADEMP ADD ALTERACAO ") + carimbo + QLatin1Char(';'), {}},
          C{QStringLiteral("ALTER TABLE CADEMP ALTER DIGITACAO TYPE DATAEHORA;"), {}}},
         false},
        // The five text functions become built-in functions (the external library
        // they were declared from is disabled on the server).
        {QStringLiteral("700A"), QDate(2015, 10, 22), funcoes, false},
        {QStringLiteral("700A"),
         QDate(2016, 11, 26),
         {C{QStringLiteral("CREATE TABLE PARTICIPANTES (IDPARTICIPANTE ") + chaveInteira +
                QStringLiteral(
                    ", TIPOPARTICIPANTE CHAR(1), COD_PART VARCHAR(60) NOT NULL, NOME VARCHAR(20), "
                    "RAZ_SOCIAL VARCHAR(100), CRT CHAR(10), CPF_CNPJ VARCHAR(18), IDENT_INSC VARCHAR(16), "
                    "INSC_MUNICIPAL INTEGER, SUFRAMA VARCHAR(9), CEP VARCHAR(9), ENDERECO VARCHAR(50), "
                    "NUMERO VARCHAR(6), BAIRRO VARCHAR(25), CODMUNICIPIO VARCHAR(7), CIDADE VARCHAR(25), "
                    "ESTADO CHAR(2), COD_PAIS VARCHAR(5), TELEFONE VARCHAR(25), EMAIL VARCHAR(64), "
                    "CONTATO VARCHAR(20), ATIVIDADE VARCHAR(20), CODCONTABIL VARCHAR(25), "
                    "OBSERVACAO VARCHAR(30), MARCADO CHAR(1), DIGITADOR VARCHAR(10), DIGITACAO ") +
                carimbo + QStringLiteral(", ALTERACAO ") + carimbo + QStringLiteral(");"),
            {}},
          C{QStringLiteral(
                "ALTER TABLE PARTICIPANTES ADD CONSTRAINT PK_PARTICIPANTES PRIMARY KEY (IDPARTICIPANTE);"),
            {}},
          C{QStringLiteral("COMMIT WORK;"), {}},
          C{QStringLiteral("INSERT INTO PARTICIPANTES (IDPARTICIPANTE, COD_PART, NOME, RAZ_SOCIAL, CPF_CNPJ, "
                           "IDENT_INSC) VALUES (?, ?, ?, ?, ?, ?);"),
            {1, QStringLiteral("00000000000000"), QStringLiteral("(Participante Padrao"),
             QStringLiteral("(Participante Padrao)"), QStringLiteral("00.000.000/0000-00"),
             QStringLiteral("20.355.001")}},
          C{QStringLiteral("COMMIT WORK;"), {}}},
         false},
        {QStringLiteral("700A"), QDate(2016, 11, 27), cademp, true},
        {QStringLiteral("700A"),
         QDate(2016, 12, 1),
         {C{QStringLiteral("ALTER TABLE MOVT1 ALTER HISTORICO TYPE VARCHAR(250) CHARACTER SET WIN1252;"),
            {}}},
         false},
        {QStringLiteral("700A"),
         QDate(2017, 1, 13),
         {C{QStringLiteral("ALTER TABLE DEPARTAMENTOS ADD TIPOIDENTIFICACAO CHAR(1) CHARACTER SET WIN1252;"),
            {}},
          C{QStringLiteral("ALTER TABLE DEPARTAMENTOS ADD CEI_CNPJ VARCHAR(16) CHARACTER SET WIN1252;"), {}},
          C{QStringLiteral("ALTER TABLE DEPARTAMENTOS ADD NUMERO VARCHAR(10) CHARACTER SET WIN1252;"), {}},
          C{QStringLiteral("ALTER TABLE DEPARTAMENTOS ADD CEP VARCHAR(9) CHARACTER SET WIN1252;"), {}},
          C{QStringLiteral("ALTER TABLE DEPARTAMENTOS ADD BAIRRO VARCHAR(30) CHARACTER SET WIN1252;"), {}},
          C{QStringLiteral("ALTER TABLE DEPARTAMENTOS ADD CIDADE VARCHAR(30) CHARACTER SET WIN1252;"), {}},
          C{QStringLiteral("ALTER TABLE DEPARTAMENTOS ADD ESTADO VARCHAR(2) CHARACTER SET WIN1252;"), {}},
          C{QStringLiteral("ALTER TABLE FILIAIS ALTER COLUMN CIDADE TYPE VARCHAR(30) CHARACTER SET WIN1252;"),
            {}},
          C{QStringLiteral(
                "ALTER TABLE PARTICIPANTES ALTER COLUMN CIDADE TYPE VARCHAR(30) CHARACTER SET WIN1252;"),
            {}},
          C{QStringLiteral("ALTER TABLE CONTAS ALTER COLUMN CIDADE TYPE VARCHAR(30) CHARACTER SET WIN1252;"),
            {}},
          C{QStringLiteral("ALTER TABLE CADEMP ALTER COLUMN CIDADE TYPE VARCHAR(30) CHARACTER SET WIN1252;"),
            {}}},
         false},
        {QStringLiteral("700A"),
         QDate(2022, 2, 17),
         {C{QStringLiteral("ALTER TABLE CONTAS ADD USACONTANOSRELSGERENCIAIS CHAR(1);"), {}},
          C{QStringLiteral("UPDATE CONTAS set USACONTANOSRELSGERENCIAIS=?;"), {QStringLiteral("S")}},
          C{QStringLiteral("ALTER TABLE TIPOS DROP GRUPO;"), {}}},
         false},
        {QStringLiteral("700A"), QDate(2022, 8, 17), {C{nominal, {}}}, false},
        {QStringLiteral("700A"),
         QDate(2022, 9, 6),
         {C{QStringLiteral("ALTER TABLE TIPOS ALTER DESCRICAO TYPE VARCHAR(65) CHARACTER SET WIN1252;"), {}}},
         false},
    };
}

int TDMDaEmpresa::ExecutaComando(const QString& sql, const QVariantList& parametros) {
    // Each statement is committed by itself, so an upgrade that stops halfway keeps what it has
    // done. That is why ExecutaPasso has to ask JaAplicado before running anything.
    return Banco.ExecutaComAutoCommit(sql, parametros);
}

QString TDMDaEmpresa::ChaveDaVersao() {
    // The leading :: picks the free function; without it the name would find this method. Its
    // result has the same form as Chave() of a step, and an empty one means that the version could
    // not be identified.
    return ::ChaveDaVersao(Banco.Consulta(QStringLiteral("SELECT VERSAOBD, DATA FROM VERSAODOBANCODADOS")));
}

void TDMDaEmpresa::CriaTabelaDeVersao() {
    // A ledger without this table is taken to be older than the first step, and gets the domains,
    // the table and a starting version.
    if (Banco.Tabelas().contains(QStringLiteral("VERSAODOBANCODADOS")))
        return;
    MostraMensagem(QStringLiteral("Atualização 08/06/2011!"));
    // The domains come first because the DATA column of the version table is of type DATAEHORA.
    for (const QString& c : EsquemaDaEmpresa::ComandosDosDominios())
        ExecutaPasso({c, {}});
    ExecutaPasso({QStringLiteral("CREATE TABLE VERSAODOBANCODADOS (VERSAOBD VARCHAR(10), DATA DATAEHORA /* "
                                 "DATAEHORA = TIMESTAMP */);"),
                  {}});
    // The starting key is "600A20110608", one day below the first step's "600A20110609", so every
    // step follows.
    ExecutaComando(QStringLiteral("INSERT INTO VERSAODOBANCODADOS (VERSAOBD, DATA) VALUES (?, ?);"),
                   {QStringLiteral("600A"), QDateTime(QDate(2011, 6, 8), QTime(1, 1, 1))});
    MostraMensagem(QStringLiteral("Arquivo Atualizado!"));
}

bool TDMDaEmpresa::AtualizaEstruturaBD(const TClssCadEmpresa& empresa) {
    // Has to precede the reading of the version, which needs the table.
    CriaTabelaDeVersao();
    const QString vista = ChaveDaVersao();
    // Without a known version there is no telling which steps are due, so none runs.
    if (vista.isEmpty()) {
        MostraMensagem(MensagemVersaoNaoIdentificada);
        return false;
    }
    if (!(vista < Passos().last().Chave()))
        return true; // up to date: no lock taken, nothing written
    // From here on one upgrade at a time, whichever workstation runs it; the version
    // is read again under the lock, as the upgrade that held it left it.
    TTravaDaVersao trava(Banco);
    // Another workstation may have finished the upgrade between the first reading and the lock; in
    // that case no step below is due any more.
    QString chave = trava.Chave();
    for (const TPassoDeAtualizacao& passo : Passos()) {
        // A ledger at "700A20161126" skips everything up to that step and starts with the one of
        // 27 November 2016.
        if (!(chave < passo.Chave()))
            continue;
        MostraMensagem(QStringLiteral("Atualização ") + DataTexto(passo.data) + QStringLiteral("!"));
        for (const TComandoDoPasso& c : passo.comandos)
            ExecutaPasso(c);
        // Runs after the step's statements because it fills columns they have just added.
        if (passo.copiaEmpresa)
            CopiaEmpresaDoSistema(empresa);
        // Written last: if a statement throws, the recorded version is still the earlier one, and
        // the next opening repeats this step, with JaAplicado skipping the parts already done.
        if (trava.GravaVersao(passo.versao, QDateTime(passo.data, QTime(0, 0))))
            chave = passo.Chave();
        MostraMensagem(QStringLiteral("Arquivo Atualizado!"));
    }
    trava.Libera();
    return true;
}

void TDMDaEmpresa::CopiaEmpresaDoSistema(const TClssCadEmpresa& empresa) {
    const QVariantMap s = LinhaDoSistema(empresa);
    if (s.isEmpty())
        return;
    // The lowest code is the same record that TabelaConfigEmpresa shows as row 0, as both order by
    // CODIGO. A ledger without a company record is left alone.
    const QVariant id =
        Banco.Consulta(QStringLiteral("SELECT FIRST 1 IDEMPRESA FROM CADEMP ORDER BY CODIGO")).Escalar();
    if (id.isNull())
        return;
    // A column missing in the system database gives a null value, which is then written as NULL.
    auto v = [&](const char* coluna) { return s.value(QLatin1String(coluna)); };
    // The values are bound by position, 15 columns and then the identifier, so both lists must be
    // changed together. Two names differ between the databases: CPF_CGC feeds CPF_CNPJ and
    // DATAREGI feeds DATAREGISTRO. The ledger's present values are replaced even when they are not
    // blank.
    ExecutaComando(
        QStringLiteral("UPDATE CADEMP SET TELEFONE = ?, EMAIL = ?, ENDERECO = ?, BAIRRO = ?, CIDADE = ?, "
                       "ESTADO = ?, CEP = ?, CPF_CNPJ = ?, IDENT_INSC = ?, REGNAJUNTA = ?, "
                       "DATAREGISTRO = ?, TITULAR = ?, CONTADOR = ?, CRC = ?, INTEGRAJQX = ? "
                       "WHERE IDEMPRESA = ?"),
        {v("TELEFONE"), v("EMAIL"), v("ENDERECO"), v("BAIRRO"), v("CIDADE"), v("ESTADO"), v("CEP"),
         v("CPF_CGC"), v("IDENT_INSC"), v("REGNAJUNTA"), v("DATAREGI"), v("TITULAR"), v("CONTADOR"), v("CRC"),
         v("INTEGRAJQX"), id});
}

// --- statements that may already have run --------------------------------------------------

namespace {

bool Existe(TBancoDeDados& banco, const QString& sql, const QVariantList& parametros) {
    // One row is enough; what the query selects does not matter.
    return !banco.Consulta(sql, parametros).Vazio();
}

bool ExisteTabela(TBancoDeDados& banco, const QString& tabela) {
    // Firebird stores unquoted names in capitals and compares them exactly here, so callers pass
    // the name in upper case.
    return Existe(banco, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = ?"), {tabela});
}

bool ExisteColuna(TBancoDeDados& banco, const QString& tabela, const QString& coluna) {
    return Existe(banco,
                  QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ? AND "
                                 "RDB$FIELD_NAME = ?"),
                  {tabela, coluna});
}

bool TemChavePrimaria(TBancoDeDados& banco, const QString& tabela) {
    // Looks for the kind of constraint, not its name, because CONTAS gets its primary key without
    // naming it.
    return Existe(banco,
                  QStringLiteral("SELECT 1 FROM RDB$RELATION_CONSTRAINTS WHERE RDB$RELATION_NAME = ? AND "
                                 "RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'"),
                  {tabela});
}

QRegularExpression Padrao(const char* texto) {
    // The dot also matches line breaks, so a statement written over several lines is still
    // recognized.
    return QRegularExpression(QString::fromLatin1(texto), QRegularExpression::CaseInsensitiveOption |
                                                              QRegularExpression::DotMatchesEverythingOption);
}

} // namespace

bool TDMDaEmpresa::JaAplicado(const TComandoDoPasso& comando) {
    // Judges from the database's catalogue, or from the rows present, whether a statement has
    // already had its effect; no log of statements is kept. The patterns are compiled once and
    // anchored at the start of the statement.
    static const QRegularExpression commit = Padrao("^COMMIT(\\s+WORK)?\\s*;?\\s*$");
    static const QRegularExpression dominio = Padrao("^CREATE\\s+DOMAIN\\s+(\\w+)");
    static const QRegularExpression tabela = Padrao("^CREATE\\s+TABLE\\s+(\\w+)");
    static const QRegularExpression chave =
        Padrao("^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(CONSTRAINT\\s+\\w+\\s+)?PRIMARY\\s+KEY");
    // This pattern also fits "ADD CONSTRAINT ..." and "ADD PRIMARY KEY", taking CONSTRAINT or
    // PRIMARY for a column name. The primary key test must therefore stay ahead of it.
    static const QRegularExpression adiciona = Padrao("^ALTER\\s+TABLE\\s+(\\w+)\\s+ADD\\s+(\\w+)\\s");
    // The word TO is required, so a change of type such as "ALTER DIGITACAO TYPE DATAEHORA" does
    // not pass for a rename.
    static const QRegularExpression renomeia =
        Padrao("^ALTER\\s+TABLE\\s+(\\w+)\\s+ALTER\\s+(?:COLUMN\\s+)?(\\w+)\\s+TO\\s+(\\w+)");
    static const QRegularExpression remove = Padrao("^ALTER\\s+TABLE\\s+(\\w+)\\s+DROP\\s+(\\w+)");
    static const QRegularExpression externa = Padrao("^DROP\\s+EXTERNAL\\s+FUNCTION\\s+(\\w+)");
    // Captures the table and the first column of the list only. That column must be the key and
    // its value the first parameter, as in IDFILIAL = 1 for FILIAIS.
    static const QRegularExpression insereValores =
        Padrao("^INSERT\\s+INTO\\s+(\\w+)\\s*\\(\\s*(\\w+)[^)]*\\)\\s*VALUES");
    static const QRegularExpression insereSelecao = Padrao("^INSERT\\s+INTO\\s+(\\w+)\\s*\\(.*\\bSELECT\\b");

    // Trimmed because leading blanks would defeat the anchored patterns.
    const QString sql = comando.sql.trimmed();
    QRegularExpressionMatch m;
    if (commit.match(sql).hasMatch())
        return true; // every statement is committed as it runs
    if ((m = dominio.match(sql)).hasMatch())
        return Existe(Banco, QStringLiteral("SELECT 1 FROM RDB$FIELDS WHERE RDB$FIELD_NAME = ?"),
                      {m.captured(1).toUpper()});
    if ((m = tabela.match(sql)).hasMatch())
        return ExisteTabela(Banco, m.captured(1).toUpper());
    if ((m = chave.match(sql)).hasMatch())
        return TemChavePrimaria(Banco, m.captured(1).toUpper());
    if ((m = adiciona.match(sql)).hasMatch())
        return ExisteColuna(Banco, m.captured(1).toUpper(), m.captured(2).toUpper());
    if ((m = renomeia.match(sql)).hasMatch()) {
        const QString t = m.captured(1).toUpper();
        // Done means the old name gone and the new one present. If neither exists the statement
        // runs, and the engine reports the problem.
        return !ExisteColuna(Banco, t, m.captured(2).toUpper()) &&
               ExisteColuna(Banco, t, m.captured(3).toUpper());
    }
    // A column that was never there counts as removed too.
    if ((m = remove.match(sql)).hasMatch())
        return !ExisteColuna(Banco, m.captured(1).toUpper(), m.captured(2).toUpper());
    // Only a function declared from an external module counts. After the step the same name
    // belongs to a function of the new kind, which must not be dropped when the step is repeated.
    if ((m = externa.match(sql)).hasMatch())
        return !Existe(Banco,
                       QStringLiteral("SELECT 1 FROM RDB$FUNCTIONS WHERE RDB$FUNCTION_NAME = ? AND "
                                      "RDB$PACKAGE_NAME IS NULL AND (RDB$MODULE_NAME IS NOT NULL OR "
                                      "RDB$LEGACY_FLAG = 1)"),
                       {m.captured(1).toUpper()});
    // The row is looked up by its first column. Without parameters there is no value to compare,
    // and the statement is left to run.
    if ((m = insereValores.match(sql)).hasMatch() && !comando.parametros.isEmpty())
        return Existe(Banco,
                      QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?")
                          .arg(m.captured(1).toUpper(), m.captured(2).toUpper()),
                      {comando.parametros.first()});
    // Any row in the target table counts as the copy made. If the source was empty, the copy runs
    // again and adds nothing.
    if ((m = insereSelecao.match(sql)).hasMatch())
        // The copy is one statement: either every row went in or none did.
        return Existe(Banco, QStringLiteral("SELECT FIRST 1 1 FROM %1").arg(m.captured(1).toUpper()), {});
    // What no pattern covers is run: changes of type, the UPDATE of CONTAS and the like, which
    // must bear being repeated. A new kind of statement that cannot run twice needs its own
    // pattern here.
    return false;
}

void TDMDaEmpresa::ExecutaPasso(const TComandoDoPasso& comando) {
    // Asked just before each statement, so the answer includes what earlier statements of the same
    // step did, such as a table created one line above its primary key.
    if (JaAplicado(comando))
        return;
    ExecutaComando(comando.sql, comando.parametros);
}

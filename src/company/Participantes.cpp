/*
 * Keeps the participants register of the open company: the editable table and its rules, the
 * current participant, two imports, an XML export and a change of letter case. The constructor
 * builds the table and then registers callbacks to open and close it with the company data module.
 * Typed rows are checked through the Validacao hook against the database, while imported rows pass
 * through TImportacao, which applies like rules from memory and inserts inside one transaction.
 * Whatever writes past the table, as the imports and the case change do, must then refresh it and
 * notify the other screens.
 */
#include "company/Participantes.h"

#include "sessao/SessaoAtual.h"
#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "common/Win1252.h"
#include "company/CadastrosDaEmpresa.h"
#include "company/ClssCadParticipante.h"
#include "company/Municipios.h"
#include "company/PacoteXML.h"
#include "db/Contadores.h"
#include "db/Notificador.h"

#include <QDateTime>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QStringDecoder>

namespace {

// Column names are kept in capitals because ValidaCampo and the XML field check compare them with
// text passed through toUpper.
const QString kTabela = QStringLiteral("PARTICIPANTES");
const QString kId = QStringLiteral("IDPARTICIPANTE");
const QString kNome = QStringLiteral("NOME");
const QString kRazao = QStringLiteral("RAZ_SOCIAL");
const QString kCpfCnpj = QStringLiteral("CPF_CNPJ");
const QString kCodPart = QStringLiteral("COD_PART");
// Not a stored column: ConsultaDosParticipantes computes it, so the INSERT below leaves it out.
const QString kSoNumeros = QStringLiteral("CPFCNPJSONUMEROS");

// A null becomes an empty text, so code that must keep the two apart has to test the QVariant
// itself.
QString Texto(const QVariant& v) {
    return v.isNull() ? QString() : ValorComoTexto(v);
}

// How the search copy compares: ignoring case and the blanks on the right.
QString Chave(const QString& texto) {
    // "Alfa Ltda  " and "ALFA LTDA" both give the key "ALFA LTDA"; blanks on the left still count
    // as a difference.
    return SemBrancosADireita(texto).toUpper();
}

// The lines of a text file written in UTF-8 (with or without its mark) or, failing
// that, in Windows-1252; CR LF and LF line ends.
QStringList LinhasDoArquivo(const QByteArray& bytes) {
    // Stateless makes a sequence cut off at the end of the data count as an error too, instead of
    // being held for a later call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(bytes);
    // One invalid sequence sends the whole file to Windows-1252. The bytes E7 E3, "çã" in that
    // code page, are such a case, because E7 must be followed by a continuation byte in UTF-8.
    if (utf8.hasError())
        texto = DeWin1252(bytes);
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    // Empty lines are kept, so index n stays line n + 1 of the file, the number given when an
    // import stops.
    QStringList linhas = texto.split(QLatin1Char('\n'));
    for (QString& l : linhas)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return linhas;
}

} // namespace

// Built on the first call, which also fetches the company data module, and shared by every later
// caller.
TParticipantes& Participantes() {
    static TParticipantes participantes(DMDaEmpresa());
    return participantes;
}

QString TParticipantes::MensagemCNPJRepetido(const QString& valor) {
    return QStringLiteral("Já Existe Um Participante Com Esse CNPJ/CPF '") + valor + QStringLiteral("' !");
}

// Fills the place, the position and the count in that order: "no registro", 12 and 11 read
// "importação interrompida no registro 12 do arquivo; 11 participante(s) gravado(s) antes."
QString TParticipantes::MensagemInterrompida(int posicao, int gravados, const QString& onde) {
    return QStringLiteral("Atenção: importação interrompida %1 %2 do arquivo; %3 participante(s) "
                          "gravado(s) antes.")
        .arg(onde)
        .arg(posicao)
        .arg(gravados);
}

// The computed column strips the punctuation and pads on the left to 14 characters, so
// 111.222.333-44 becomes 00011122233344. The order by NOME also decides which participant an
// import finds first when two share a search key.
QString TParticipantes::ConsultaDosParticipantes() {
    return QStringLiteral(
        "SELECT Participantes.*, LPAD(REPLACE(REPLACE(REPLACE(CPF_CNPJ,'.',''),'/',''),'-',''),"
        "14,'0') As CPFCNPJSoNumeros FROM PARTICIPANTES ORDER BY NOME");
}

// Prepara must come first, since the callbacks registered after it use the table it creates. Both
// capture this, which is why the destructor has to withdraw them.
TParticipantes::TParticipantes(TDMDaEmpresa& empresa, QObject* parent) : QObject(parent), Empresa(empresa) {
    Prepara();
    Empresa.RegistraCadastro(
        kTabela, [this] { AbreParticipantes(); },
        [this] {
            // The current participant is forgotten with the rows, so a cursor from one opening is
            // not carried into the next.
            mIdAtual = QVariant();
            TabelaCadParticipantes->Fecha();
        });
}

// The registration goes first, so that no callback can reach an object being destroyed. The search
// copy is then released ahead of the table it was built on.
TParticipantes::~TParticipantes() {
    Empresa.RetiraCadastro(kTabela);
    TabelaPesquisaCadParticipantes.reset();
}

// Describes the table and installs its hooks. The hooks look the table up through the member when
// they run, so they must not outlive this object.
void TParticipantes::Prepara() {
    TDefinicaoDaTabela d;
    d.tabela = kTabela;
    d.chave = kId;
    d.consulta = ConsultaDosParticipantes();
    // The imports and the case conversion read this same level from the definition before they
    // write, so changing it here changes it for them as well.
    d.nivelExigido = 4;
    // TImportacao reserves its identifiers in this same mode; the two must agree, or typed and
    // imported rows would number themselves differently.
    d.contador = TModoDoContador::Empresa;
    TabelaCadParticipantes = std::make_unique<TTabelaEditada>(Empresa.Banco, d);
    TTabelaEditada& t = *TabelaCadParticipantes;
    // Cabe also uses these names in its error message, and falls back to the column name for one
    // not listed here, such as CRT.
    t.NomesExibidos = {
        {kCpfCnpj, QStringLiteral("CNPJ/CPF")},
        {kCodPart, QStringLiteral("Codigo")},
        {kRazao, QStringLiteral("Razao Social")},
        {kNome, QStringLiteral("Nome Fantasia")},
        {QStringLiteral("IDENT_INSC"), QStringLiteral("I.E./Identid.")},
        {QStringLiteral("CODMUNICIPIO"), QStringLiteral("Cod.Município")},
        {QStringLiteral("CIDADE"), QStringLiteral("Cidade")},
        {QStringLiteral("ESTADO"), QStringLiteral("Estado")},
        {QStringLiteral("COD_PAIS"), QStringLiteral("Cod.País")},
        {QStringLiteral("CODCONTABIL"), QStringLiteral("Cod.Contabil")},
        {QStringLiteral("CEP"), QStringLiteral("CEP")},
        {QStringLiteral("ENDERECO"), QStringLiteral("Endereco")},
        {QStringLiteral("NUMERO"), QStringLiteral("Número")},
        {QStringLiteral("BAIRRO"), QStringLiteral("Bairro")},
        {QStringLiteral("ATIVIDADE"), QStringLiteral("Atividade")},
        {QStringLiteral("OBSERVACAO"), QStringLiteral("Observacao")},
        {QStringLiteral("SUFRAMA"), QStringLiteral("SUFRAMA")},
        {QStringLiteral("MARCADO"), QStringLiteral("Marcado")},
        {QStringLiteral("DIGITADOR"), QStringLiteral("Digitador")},
        {QStringLiteral("DIGITACAO"), QStringLiteral("Digitacao")},
        {QStringLiteral("ALTERACAO"), QStringLiteral("Alteração")},
        {kSoNumeros, QStringLiteral("CPF/CNPJ só números")},
        {QStringLiteral("TELEFONE"), QStringLiteral("Telefone")},
        {QStringLiteral("EMAIL"), QStringLiteral("Email")},
        {QStringLiteral("CONTATO"), QStringLiteral("Contato")},
    };
    // Letters of an alphanumeric CNPJ are kept in capitals, as is the state.
    t.Maiusculas << kCpfCnpj << QStringLiteral("ESTADO");
    // Imported rows get the same "N" directly in their INSERT, as they do not pass through this
    // hook.
    t.NovaLinha = [this](int linha) {
        TabelaCadParticipantes->DefineValor(linha, QStringLiteral("MARCADO"), QStringLiteral("N"));
    };
    // Runs the rules on the values the row will have once saved, taking the old value where a
    // column was not changed. The row's own key goes along so that a participant is not reported
    // as a duplicate of itself.
    t.Validacao = [this](const TLinhaParaGravar& linha) {
        ValidaNomeDoParticipante(linha.ValorNovoOuAntigo(kNome), linha.Chave());
        ValidaRazaoSocial(linha.ValorNovoOuAntigo(kRazao));
        const QVariant cpfCnpj = linha.ValorNovoOuAntigo(kCpfCnpj);
        ValidaCPFCNPJDoParticipante(cpfCnpj, linha.Chave());
        // The code (required by the table) defaults to the digits of the tax number.
        if (EstaVazio(linha.ValorNovoOuAntigo(kCodPart)))
            TabelaCadParticipantes->DefineValor(linha.Linha(), kCodPart,
                                                TClssCadParticipante::SoNumeros(Texto(cpfCnpj)));
    };
    // Returning false keeps the row. Participant 1 is the default one and is refused before any
    // question is asked; for the others only the answer "S" deletes.
    t.AntesDeEliminar = [this](int linha) {
        if (TabelaCadParticipantes->Valor(linha, kId).toLongLong() == 1) {
            MostraMensagem(MensagemParticipantePadrao);
            return false;
        }
        if (Pergunta(TTabelaEditada::PerguntaEliminar, QStringLiteral("N")) == QLatin1String("S"))
            return true;
        MostraMensagem(MensagemNaoEliminado);
        return false;
    };
    TabelaPesquisaCadParticipantes = std::make_unique<TTabelaDePesquisa>(t);
}

// Can be called repeatedly: an open table is left as it is, with its rows and pending edits.
void TParticipantes::AbreParticipantes() {
    if (!TabelaCadParticipantes->Aberta())
        TabelaCadParticipantes->Abre();
}

// --- validations -----------------------------------------------------------------------

void TParticipantes::ValidaNomeDoParticipante(const QVariant& valor, const QVariant& id) {
    if (EstaVazio(valor))
        throw TErro(MensagemNomeVazio);
    // The participant's own identifier is passed as the exception, so saving a row with its name
    // unchanged is accepted.
    if (ExisteOutroRegistro(Empresa.Banco, kTabela, kNome, Texto(valor), kId, id))
        throw TErro(MensagemNomeRepetido);
}

void TParticipantes::ValidaRazaoSocial(const QVariant& valor) {
    VerificaVazio(kRazao, QStringLiteral("Razão Social"), valor);
}

// Accepts a value by returning and refuses it by throwing. Uniqueness is left to the callers,
// since typed rows ask the database and imported rows ask the sets in memory.
void TParticipantes::ConfereFormaDoCPFCNPJ(const QString& valor) {
    // A value already in the CNPJ's form is a CNPJ; anything else must be a CPF (so 14
    // bare digits are refused as a CPF).
    if (FormataComMascara(valor, QStringLiteral("##.###.###/####-##;1;_")) == valor) {
        if (!ValidaCNPJ(valor, false))
            throw TErro(MensagemCNPJInvalido);
        return;
    }
    // Punctuation is dropped before counting, so "111.222.333-44" and "11122233344" both arrive as
    // 11 digits and stand or fall by ValidaCPF alone.
    QString digitos = valor;
    digitos.remove(QLatin1Char('.')).remove(QLatin1Char('/')).remove(QLatin1Char('-'));
    digitos = digitos.trimmed();
    if (digitos.size() != 11 || !ValidaCPF(digitos))
        throw TErro(MensagemCPFInvalido);
}

// An empty value skips the form check so that it gets its own message instead of the one for an
// invalid CPF. The duplicate search uses the text as given, punctuation included.
void TParticipantes::ValidaCPFCNPJDoParticipante(const QVariant& valor, const QVariant& id) {
    const QString texto = Texto(valor);
    if (!EstaVazio(valor))
        ConfereFormaDoCPFCNPJ(texto);
    if (EstaVazio(valor))
        throw TErro(MensagemCNPJVazio);
    if (ExisteOutroRegistro(Empresa.Banco, kTabela, kCpfCnpj, texto, kId, id))
        throw TErro(MensagemCNPJRepetido(texto));
}

// Checks a single column, its name in either case, with the same rules as saving the row. Columns
// without a rule here are accepted in silence.
void TParticipantes::ValidaCampo(const QString& coluna, const QVariant& valor, const QVariant& id) {
    const QString c = coluna.toUpper();
    if (c == kNome)
        ValidaNomeDoParticipante(valor, id);
    else if (c == kRazao)
        ValidaRazaoSocial(valor);
    else if (c == kCpfCnpj)
        ValidaCPFCNPJDoParticipante(valor, id);
}

// --- cursor -----------------------------------------------------------------------------

int TParticipantes::LinhaAtual() const {
    // The cursor is kept as an identifier and looked up again on each call, so it still points to
    // the same participant after the rows are reloaded or reordered. With no current participant
    // the result is -1.
    return mIdAtual.isNull() ? -1 : TabelaCadParticipantes->Localiza(kId, mIdAtual);
}

void TParticipantes::DefineLinhaAtual(int linha) {
    mIdAtual = TabelaCadParticipantes->Valor(linha, kId);
}

// Searches in the search copy, not in the edited table. A failed or empty search moves the copy to
// its end and leaves the current participant unchanged; a hit makes the found one current.
bool TParticipantes::LocalizaParticipante(const QString& coluna, const QVariant& valor) {
    TTabelaDePesquisa& copia = *TabelaPesquisaCadParticipantes;
    if (EstaVazio(valor) || !copia.Localiza(coluna, valor)) {
        copia.VaiParaOFim();
        return false;
    }
    mIdAtual = copia.Valor(kId);
    return true;
}

// --- imports -----------------------------------------------------------------------------

// One import run: the register's rules over what is stored plus what this run wrote,
// checked in memory, and the rows written in one transaction.
struct TParticipantes::TImportacao {
    // Holds references only, so a run must not outlive the register or have its table replaced
    // meanwhile.
    TParticipantes& p;
    TTabelaEditada& t;
    QHash<QString, qint64> porCpfCnpj;   // search key -> identifier (first in name order)
    QHash<QString, qint64> porRazao;     // search key -> identifier
    QSet<QString> nomes, cpfsCnpjs;      // exact values, for the uniqueness rules
    // These starting values describe an empty range, which makes the first Insere reserve a block
    // if nobody has done so.
    qint64 proximoId = 0, ultimoId = -1; // reserved identifiers
    // Counts inserts still inside the transaction; the import sets it back to zero when the
    // transaction is not committed.
    int gravados = 0;
    // Taken once, so the rows of one run carry the same DIGITACAO.
    QDateTime agora = QDateTime::currentDateTime();

    // Loads what the database holds, not what the screen shows, and therefore needs the table
    // already open.
    explicit TImportacao(TParticipantes& participantes)
        : p(participantes), t(*participantes.TabelaCadParticipantes) {
        for (int i = 0; i < t.Linhas(); ++i) {
            // A row still being inserted is not stored yet, so it must not make an imported
            // participant look like a duplicate.
            if (t.Estado(i) == TEstadoDaLinha::Inserida)
                continue;
            const TLinhaParaGravar l(t, i);
            // For a row under edit the old values are the stored ones: a name changed from "A" to
            // "B" but not saved still blocks "A" and leaves "B" free.
            const QVariant idv =
                t.Estado(i) == TEstadoDaLinha::Editada ? l.ValorAntigo(kId) : t.Valor(i, kId);
            const qint64 id = idv.toLongLong();
            const QString nome =
                Texto(t.Estado(i) == TEstadoDaLinha::Editada ? l.ValorAntigo(kNome) : t.Valor(i, kNome));
            const QString cpf = Texto(t.Estado(i) == TEstadoDaLinha::Editada ? l.ValorAntigo(kCpfCnpj)
                                                                             : t.Valor(i, kCpfCnpj));
            const QString razao =
                Texto(t.Estado(i) == TEstadoDaLinha::Editada ? l.ValorAntigo(kRazao) : t.Valor(i, kRazao));
            Registra(id, nome, cpf, razao);
        }
    }

    // Called for the stored rows and again after each insert, so a repetition inside the file is
    // noticed as well. The maps keep the first identifier seen for a key, while the sets take the
    // exact text.
    void Registra(qint64 id, const QString& nome, const QString& cpf, const QString& razao) {
        nomes.insert(nome);
        cpfsCnpjs.insert(cpf);
        if (!cpf.isEmpty() && !porCpfCnpj.contains(Chave(cpf)))
            porCpfCnpj.insert(Chave(cpf), id);
        if (!razao.isEmpty() && !porRazao.contains(Chave(razao)))
            porRazao.insert(Chave(razao), id);
    }

    // Compares by search key, more loosely than the exact set used in Insere. The imports call it
    // to skip a known participant quietly, before Insere would stop the run over it. An empty
    // number is never reported as existing.
    bool ExisteCpfCnpj(const QString& v) const {
        return !v.trimmed().isEmpty() && porCpfCnpj.contains(Chave(v));
    }

    // A block of 50 starting at 101 sets the last identifier to 101 + 50 - 1 = 150. Zero or fewer
    // leaves the range as it was.
    void Reserva(TBancoDeDados& banco, int quantos) {
        if (quantos <= 0)
            return;
        proximoId = ReservaIdentificadores(banco, kTabela, kId, TModoDoContador::Empresa, quantos);
        ultimoId = proximoId + quantos - 1;
    }

    // A text cut to its column (as the register's fields always did), refused when
    // Windows-1252 cannot hold it; an empty text is stored as null.
    QVariant Valor(const QString& coluna, const QString& texto) const {
        const QString t = Cabe(coluna, texto);
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    QString Cabe(const QString& coluna, const QString& texto) const {
        // The whole text is examined before the cut, so an unsupported character beyond the
        // column's width is refused too.
        const QChar fora = PrimeiroForaDeWin1252(texto);
        if (!fora.isNull())
            throw TErro(QStringLiteral("Erro: o campo %1 tem o caractere \"%2\", que não pode ser gravado.")
                            .arg(t.NomesExibidos.value(coluna, coluna), QString(fora)));
        const int largura = t.Largura(coluna);
        return largura > 0 ? texto.left(largura) : texto;
    }

    // The register's rules on a participant about to be inserted, then its row.
    void Insere(TTransacao& tr, TClssCadParticipante& o) {
        // The rules below see the values normalized and cut, exactly as they will be stored. In a
        // column of 5 characters "ABCDEF" and "ABCDEG" both become "ABCDE", and the second is
        // refused as repeated.
        o.Normaliza();
        const QString nome = Cabe(kNome, o.NOME);
        const QString razao = Cabe(kRazao, o.RAZ_SOCIAL);
        const QString cpf = Cabe(kCpfCnpj, o.CPF_CNPJ);
        if (EstaVazio(nome))
            throw TErro(MensagemNomeVazio);
        if (nomes.contains(nome))
            throw TErro(MensagemNomeRepetido);
        p.ValidaRazaoSocial(razao);
        // Same order as in ValidaCPFCNPJDoParticipante, so an empty number gets its own message;
        // only the duplicate check differs, using the set instead of a query.
        if (!EstaVazio(cpf))
            ConfereFormaDoCPFCNPJ(cpf);
        if (EstaVazio(cpf))
            throw TErro(MensagemCNPJVazio);
        if (cpfsCnpjs.contains(cpf))
            throw TErro(MensagemCNPJRepetido(cpf));
        // The order must follow the column list of the INSERT. These 15 values, with the
        // identifier before them and the mark, the user and the time after them, fill its 19
        // columns.
        const QVariantList valores{
            Valor(kCodPart, o.COD_PART),
            nome,
            razao,
            Valor(QStringLiteral("CRT"), o.CRT),
            cpf,
            Valor(QStringLiteral("IDENT_INSC"), o.IDENT_INSC),
            Valor(QStringLiteral("CEP"), o.Endereco.Cep),
            Valor(QStringLiteral("ENDERECO"), o.Endereco.Logradouro),
            Valor(QStringLiteral("NUMERO"), o.Endereco.Numero),
            Valor(QStringLiteral("BAIRRO"), o.Endereco.Bairro),
            Valor(QStringLiteral("CODMUNICIPIO"), o.Endereco.Cidade.Codigo),
            Valor(QStringLiteral("CIDADE"), o.Endereco.Cidade.Nome),
            Valor(QStringLiteral("ESTADO"), o.Endereco.UF.Sigla),
            Valor(QStringLiteral("EMAIL"), o.EMAIL),
            Valor(QStringLiteral("CODCONTABIL"), o.CODCONTABIL),
        };
        // Normally the block reserved at the start is enough; when it runs out, or was never
        // taken, another 100 are reserved. With a range of 101 to 150, this happens when the next
        // identifier reaches 151.
        if (proximoId <= 0 || proximoId > ultimoId)
            Reserva(t.Banco(), 100);
        const qint64 id = proximoId++;
        QVariantList parametros{id};
        parametros << valores << QStringLiteral("N") << SessaoAtual().Digitador() << agora;
        tr.Executa(
            QStringLiteral("INSERT INTO PARTICIPANTES (IDPARTICIPANTE, COD_PART, NOME, RAZ_SOCIAL, CRT, "
                           "CPF_CNPJ, IDENT_INSC, CEP, ENDERECO, NUMERO, BAIRRO, CODMUNICIPIO, CIDADE, "
                           "ESTADO, EMAIL, CODCONTABIL, MARCADO, DIGITADOR, DIGITACAO) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            parametros);
        o.IdParticipante = id;
        // Only after the INSERT has succeeded, so that a failed row is neither counted nor treated
        // as stored.
        Registra(id, nome, cpf, razao);
        ++gravados;
    }

    // After the run: the register shows what is stored and other screens are told.
    void Conclui() {
        t.Atualiza();
        Notificador().Avisa(kTabela);
    }
};

// Imports the 0150 records of a text file with fields between bars. A broken rule stops the run
// but keeps the rows before it; an error with a nonzero code abandons the whole transaction. The
// result is true only when the file was read to its end, and gravados receives the number of rows
// kept.
bool TParticipantes::ImportaParticipantesEFD(const QString& arquivo, const TProgresso& progresso,
                                             int* gravados) {
    if (gravados)
        *gravados = 0;
    if (!TemPermissao(TabelaCadParticipantes->Definicao().nivelExigido,
                      TTabelaEditada::MensagemSemPermissao)) {
        MostraMensagem(TTabelaEditada::MensagemErroDeValidacao);
        return false;
    }
    MostraMensagem(MensagemProntoParaImportar);
    QStringList linhas;
    try {
        AbreParticipantes();
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly))
            throw TErro(QStringLiteral("Erro: não consegui ler o arquivo ") + arquivo);
        linhas = LinhasDoArquivo(f.readAll());
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        return false;
    }

    // Must come after AbreParticipantes, because the constructor reads the rows already loaded.
    TImportacao imp(*this);
    int registros = 0;
    // The count sizes the identifier block and is the total shown by the progress. It does not
    // trim the field as the loop below does, so "| 0150 |" is missed here but imported there;
    // Insere covers the difference by reserving more.
    for (const QString& l : std::as_const(linhas))
        if (l.startsWith(QLatin1String("|0150|")) ||
            l.section(QLatin1Char('|'), 1, 1) == QLatin1String("0150"))
            ++registros;
    bool completo = true;
    TCursorOcupado ocupado;
    try {
        // Reserved before the transaction opens. Lines later skipped leave their share of the
        // block unused.
        imp.Reserva(Empresa.Banco, registros);
        TTransacao tr(Empresa.Banco);
        // One object serves all the lines, hence the Limpa at the start of each: without it, a
        // city or code from the line before could stay in the next.
        TClssCadParticipante o(*this);
        int feito = 0;
        for (int n = 0; n < linhas.size(); ++n) {
            // The leading bar makes piece 0 empty, so the indexes match the field numbers:
            // "|0150|C1|ALFA|" gives "0150" at 1, "C1" at 2 and "ALFA" at 3. Pieces beyond the end
            // of a short line read as empty.
            const QStringList pecas = linhas.at(n).split(QLatin1Char('|'));
            if (pecas.value(1).trimmed() != QLatin1String("0150"))
                continue;
            if (progresso && (++feito % 250 == 0))
                progresso(feito, registros);
            auto peca = [&pecas](int i) { return pecas.value(i).trimmed(); };
            try {
                o.Limpa();
                // Field 5 holds the CNPJ and field 6 the CPF; the second is used only when the
                // first is blank.
                QString numero = peca(5);
                if (numero.isEmpty())
                    numero = peca(6);
                // A line whose number yields no formatted value, or one already registered, is
                // passed over without a message and does not stop the import.
                const QString formatado = ConfereCpfCnpj(numero);
                if (formatado.isEmpty() || imp.ExisteCpfCnpj(formatado))
                    continue;
                o.CPF_CNPJ = formatado;
                o.COD_PART = peca(2);
                const QString nome = peca(3);
                // Cut first, because the set holds names as stored; comparing the full text would
                // miss a clash that appears only after the cut.
                const QString nomeCurto = imp.Cabe(kNome, nome);
                // A missing or repeated name is replaced by the formatted number, which avoids the
                // repeated-name error that would stop the run. The name from the file is still
                // kept in RAZ_SOCIAL.
                o.NOME = (nome.isEmpty() || imp.nomes.contains(nomeCurto)) ? formatado : nome;
                o.RAZ_SOCIAL = nome;
                o.IDENT_INSC = peca(7);
                // Street and complement share one column: "RUA A" and "SALA 2" become "RUA A SALA
                // 2". With no complement, the joining blank is trimmed off.
                o.Endereco.Logradouro = SemBrancosADireita(peca(10) + QLatin1Char(' ') + peca(12));
                o.Endereco.Numero = peca(11);
                o.Complemento.clear();
                o.Endereco.Bairro = peca(13);
                // Field 8, the IBGE municipality code, names the city and state. A code
                // the table does not know is kept (seven digits only) with the city and
                // state left empty.
                const QString codigoDoMunicipio = peca(8);
                const TMunicipio municipio = Municipios::PorCodigo(codigoDoMunicipio);
                if (municipio.Achado()) {
                    o.Endereco.Cidade.Codigo = municipio.Codigo;
                    o.Endereco.Cidade.Nome = municipio.Nome;
                    o.Endereco.UF.Sigla = municipio.UF;
                } else if (codigoDoMunicipio.size() == 7 &&
                           std::all_of(codigoDoMunicipio.cbegin(), codigoDoMunicipio.cend(),
                                       [](QChar c) { return c.isDigit(); })) {
                    o.Endereco.Cidade.Codigo = codigoDoMunicipio;
                }
                imp.Insere(tr, o);
            } catch (const TErro& e) {
                // Code 0 marks a broken rule, handled here line by line. Any other code goes to
                // the outer catch, which keeps nothing of the run.
                if (e.Codigo() != 0)
                    throw;
                // A line that breaks a rule stops the import; what came before it stays.
                MostraMensagem(e.Mensagem());
                MostraMensagem(MensagemInterrompida(n + 1, imp.gravados));
                completo = false;
                break;
            }
        }
        // Also reached after the break above, which is what keeps the rows inserted before the
        // line that failed.
        tr.Commit();
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        // The commit was not completed, so the rows counted so far are not reported as saved.
        imp.gravados = 0;
        completo = false;
    }
    // Runs on success and on failure alike, once the transaction has gone out of scope, so the
    // table is reloaded from what was really kept.
    imp.Conclui();
    if (gravados)
        *gravados = imp.gravados;
    if (progresso)
        progresso(registros, registros);
    if (completo)
        MostraMensagem(MensagemImportacaoConcluida);
    return completo;
}

// Imports an XML packet in one of two ways: inserting the participants not yet registered or, with
// soCodigos, only updating the accounting code of existing ones found by company name. Stopping,
// committing and counting follow the same scheme as the EFD import.
bool TParticipantes::ImportaParticipantesXML(const QString& arquivo, bool soCodigos,
                                             const TProgresso& progresso, int* gravados) {
    if (gravados)
        *gravados = 0;
    if (!TemPermissao(TabelaCadParticipantes->Definicao().nivelExigido,
                      TTabelaEditada::MensagemSemPermissao)) {
        MostraMensagem(TTabelaEditada::MensagemErroDeValidacao);
        return false;
    }
    TPacoteXML pacote;
    try {
        AbreParticipantes();
        pacote = PacoteXML::Le(arquivo);
        // Every field must be one this register knows (its columns, the computed number,
        // and the earlier supplier register's identifier and reduced account code).
        QStringList conhecidos = TabelaCadParticipantes->Colunas();
        conhecidos << kSoNumeros << QStringLiteral("IDFORNECEDOR") << QStringLiteral("REDUZIDO");
        for (const TCampoDoPacote& c : std::as_const(pacote.campos))
            if (!conhecidos.contains(c.nome.toUpper()))
                throw TErro(
                    QStringLiteral("Erro: o arquivo tem o campo \"%1\", que o cadastro de participantes "
                                   "não conhece. Nada foi importado.")
                        .arg(c.nome));
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        return false;
    }
    MostraMensagem(MensagemProntoParaImportar);

    TImportacao imp(*this);
    const bool temIdFornecedor = pacote.TemCampo(QStringLiteral("IDFORNECEDOR"));
    const bool temCodContabil = pacote.TemCampo(QStringLiteral("CODCONTABIL"));
    const bool temReduzido = pacote.TemCampo(QStringLiteral("REDUZIDO"));
    const int total = int(pacote.linhas.size());
    bool completo = true;
    int atualizados = 0;
    TCursorOcupado ocupado;
    try {
        // Updating codes creates no participants, so no identifiers are taken in that case.
        if (!soCodigos)
            imp.Reserva(Empresa.Banco, total);
        TTransacao tr(Empresa.Banco);
        TClssCadParticipante o(*this);
        for (int i = 0; i < total; ++i) {
            if (progresso && ((i + 1) % 250 == 0))
                progresso(i + 1, total);
            // A null or missing attribute reads as an empty text; where the difference matters, as
            // with CRT, the packet is asked directly.
            auto valor = [&](const QString& campo) { return Texto(pacote.Valor(i, campo)); };
            try {
                o.Limpa();
                // The identifier in the file only decides whether the row is used; an inserted
                // participant gets a new one from the reserved block. Identifier 1, the default
                // participant that cannot be deleted, is skipped.
                const qint64 id =
                    ParaInteiro(pacote.Valor(i, temIdFornecedor ? QStringLiteral("IDFORNECEDOR") : kId));
                if (id <= 1)
                    continue;
                if (soCodigos) {
                    // Matched ignoring case and blanks on the right, so "Alfa Ltda " finds "ALFA
                    // LTDA". If several participants share the name, only the first in name order
                    // is updated; a name not found is skipped.
                    const QString razao = valor(kRazao);
                    if (razao.trimmed().isEmpty() || !imp.porRazao.contains(Chave(razao)))
                        continue;
                    const qint64 existente = imp.porRazao.value(Chave(razao));
                    QString codigo;
                    if (temCodContabil)
                        codigo = valor(QStringLiteral("CODCONTABIL"));
                    // When the packet declares both fields, REDUZIDO replaces the value just read
                    // from CODCONTABIL.
                    if (temReduzido)
                        codigo = valor(QStringLiteral("REDUZIDO"));
                    // Passing through imp.Valor applies the column's width and character check
                    // here too, and stores an empty code as null.
                    tr.Executa(
                        QStringLiteral("UPDATE PARTICIPANTES SET CODCONTABIL = ? WHERE IDPARTICIPANTE = ?"),
                        {imp.Valor(QStringLiteral("CODCONTABIL"), codigo), existente});
                    ++atualizados;
                    continue;
                }
                const QString cpf = valor(kCpfCnpj);
                // Known numbers are skipped, but an empty one goes on to Insere, which refuses it
                // and stops the run. A repeated name stops it as well, since there is no fallback
                // to the number here.
                if (imp.ExisteCpfCnpj(cpf))
                    continue;
                o.CPF_CNPJ = cpf;
                o.CPFCNPJSoNumeros = valor(kSoNumeros);
                o.COD_PART = valor(kCodPart);
                o.CODCONTABIL = valor(QStringLiteral("CODCONTABIL"));
                o.NOME = valor(kNome);
                o.RAZ_SOCIAL = valor(kRazao);
                // Set only when the packet brings a value, so that otherwise CRT stays as Limpa
                // left it.
                if (!pacote.Valor(i, QStringLiteral("CRT")).isNull())
                    o.CRT = valor(QStringLiteral("CRT")).trimmed();
                o.IDENT_INSC = valor(QStringLiteral("IDENT_INSC"));
                o.Endereco.Logradouro = valor(QStringLiteral("ENDERECO"));
                o.Endereco.Numero = valor(QStringLiteral("NUMERO"));
                o.Endereco.Bairro = valor(QStringLiteral("BAIRRO"));
                o.Endereco.Cep = valor(QStringLiteral("CEP"));
                o.Endereco.Cidade.Nome = valor(QStringLiteral("CIDADE"));
                o.Endereco.UF.Sigla = valor(QStringLiteral("ESTADO"));
                o.EMAIL = valor(QStringLiteral("EMAIL"));
                imp.Insere(tr, o);
            } catch (const TErro& e) {
                if (e.Codigo() != 0)
                    throw;
                MostraMensagem(e.Mensagem());
                // Only one of the two counters can be above zero, since a run either inserts or
                // updates; their sum serves both cases.
                MostraMensagem(
                    MensagemInterrompida(i + 1, imp.gravados + atualizados, QStringLiteral("no registro")));
                completo = false;
                break;
            }
        }
        tr.Commit();
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        imp.gravados = 0;
        atualizados = 0;
        completo = false;
    }
    imp.Conclui();
    if (gravados)
        *gravados = imp.gravados + atualizados;
    if (progresso)
        progresso(total, total);
    if (completo)
        MostraMensagem(MensagemImportacaoConcluida);
    return completo;
}

// --- export ------------------------------------------------------------------------------

QString TParticipantes::ArquivoDeExportacao(const QString& diretorioBase, const QString& codigoDaEmpresa) {
    // With the base "/dados" and the company code "7" the result is
    // "/dados/Exporta/Participantes7.XML".
    return QDir(diretorioBase)
        .filePath(QStringLiteral("Exporta/Participantes") + codigoDaEmpresa + QStringLiteral(".XML"));
}

// Writes the whole register to the company's file and returns its path, or an empty text when the
// folder, a pending row or the writing fails.
QString TParticipantes::ExportaParticipantesXML(const QString& diretorioBase,
                                                const QString& codigoDaEmpresa) {
    const QString pasta = QDir(diretorioBase).filePath(QStringLiteral("Exporta"));
    // mkpath creates the missing parent folders and also succeeds when the folder already exists.
    if (diretorioBase.isEmpty() || !QDir().mkpath(pasta)) {
        MostraMensagem(MensagemSemDiretorioDeExportacao);
        return {};
    }
    const QString arquivo = ArquivoDeExportacao(diretorioBase, codigoDaEmpresa);
    try {
        AbreParticipantes();
        TTabelaEditada& t = *TabelaCadParticipantes;
        // What is being typed is written first, with its rules.
        for (int i = 0; i < t.Linhas(); ++i) {
            if (t.Estado(i) == TEstadoDaLinha::Normal)
                continue;
            // A row that cannot be saved ends the export before any file is written.
            if (!t.Grava(i))
                return {};
            // The scan starts again from the first row, since row numbers are not relied on after
            // a save. It ends when a full pass finds no pending row.
            i = -1;
        }
        t.Atualiza();
        TPacoteXML pacote;
        // The type is left blank. The computed number is given its width here, the 14 characters
        // that the query pads it to.
        for (const QString& coluna : t.Colunas())
            pacote.campos.append(TCampoDoPacote{coluna, {}, coluna == kSoNumeros ? 14 : t.Largura(coluna)});
        for (int i = 0; i < t.Linhas(); ++i)
            pacote.linhas.append(t.Registro(i));
        PacoteXML::Grava(arquivo, pacote);
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        return {};
    }
    MostraMensagem(QStringLiteral("Concluido! gravado ") + QDir::toNativeSeparators(arquivo));
    return arquivo;
}

// --- case conversion --------------------------------------------------------------------

bool TParticipantes::AjustaDescricaoDosParticipantes() {
    // Rewrites the names and addresses of all the participants with the capitals and small letters
    // given by MaiusculasEMinusculas. Nothing changes unless the answer is "S", and the return
    // value is true only after the updates have gone through.
    if (Pergunta(PerguntaMaiusculas, QStringLiteral("N")) != QLatin1String("S"))
        return false;
    MostraMensagem(MensagemAlterandoDescricao);
    TTabelaEditada& t = *TabelaCadParticipantes;
    if (!TemPermissao(t.Definicao().nivelExigido, TTabelaEditada::MensagemSemPermissao)) {
        MostraMensagem(TTabelaEditada::MensagemErroDeValidacao);
        return false;
    }
    // Pending edits are saved first, so that the conversion starts from stored values and the
    // reload at the end finds no typing to discard. As in the export, the scan restarts after each
    // save.
    for (int i = 0; i < t.Linhas(); ++i) {
        if (t.Estado(i) == TEstadoDaLinha::Normal)
            continue;
        if (!t.Grava(i))
            return false;
        i = -1;
    }
    // The order must match the SET list of the UPDATE below, which binds by position.
    static const QStringList colunas{kNome, kRazao, QStringLiteral("ENDERECO"), QStringLiteral("CIDADE"),
                                     QStringLiteral("BAIRRO")};
    QList<QVariantList> trocas;
    for (int i = 0; i < t.Linhas(); ++i) {
        QVariantList valores;
        bool mudou = false;
        for (const QString& c : colunas) {
            const QVariant v = t.Valor(i, c);
            const QString novo =
                v.isNull() ? QString() : TCadastrosDaEmpresa::MaiusculasEMinusculas(v.toString());
            // A null stays null and does not count as a change. One changed column is enough to
            // rewrite all five, the others with the values they had; a row with no change is left
            // out.
            mudou = mudou || (!v.isNull() && novo != v.toString());
            valores << (v.isNull() ? QVariant() : QVariant(novo));
        }
        if (mudou)
            trocas.append(valores << t.Valor(i, kId));
    }
    try {
        TCursorOcupado ocupado;
        // The updates share a single transaction. The identifier was appended last to each list,
        // where the WHERE clause expects it.
        t.Banco().ExecutaOperacao([&](TTransacao& tr) {
            for (const QVariantList& valores : std::as_const(trocas))
                tr.Executa(QStringLiteral("UPDATE PARTICIPANTES SET NOME = ?, RAZ_SOCIAL = ?, ENDERECO = ?, "
                                          "CIDADE = ?, BAIRRO = ? WHERE IDPARTICIPANTE = ?"),
                           valores);
        });
    } catch (const TErro& e) {
        MostraMensagem(e.Mensagem());
        return false;
    }
    // The updates went straight to the database, so the table is reloaded and the other screens
    // told, the same two steps that end an import.
    t.Atualiza();
    Notificador().Avisa(kTabela);
    return true;
}

#include "moc_Participantes.cpp"

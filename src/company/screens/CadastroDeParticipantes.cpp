/*
 * Lets the user browse and edit participants, move them to and from files, and fill one from a
 * company-number lookup. Monta() ties the grid to the register: typed cells go through its
 * ValidaCampo(), and moving the cursor tells it which row is current. Both lookup buttons pass
 * their own lookup function to ConsultaEGrava(), which loads the participant, runs the function
 * and stores what came back. The register comes from Participantes() throughout, so a screen given
 * its own register never mixes it with the process-wide one.
 */
#include "company/screens/CadastroDeParticipantes.h"

#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "company/CadastrosDaEmpresa.h"
#include "company/ClssAux.h"
#include "company/ClssCadEmpresa.h"
#include "company/ClssCadParticipante.h"
#include "company/ConsultaRapidaCNPJ.h"
#include "company/LeituraDoComprovante.h"
#include "company/Participantes.h"
#include "company/screens/DelegadosDosCadastros.h"
#include "ui/DelegadosDaGrade.h"
#include "ui/MaisNovoMeuBrowse.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QTableView>

namespace {

// A progress window over a long import; it shows itself only when the work lasts.
class TProgressoDaImportacao {
public:
    // A range of 0 to 0 makes the bar a plain busy indicator until the first report brings a
    // total.
    explicit TProgressoDaImportacao(QWidget* pai)
        : mJanela(QStringLiteral("Importando participantes..."), QString(), 0, 0, pai) {
        mJanela.setWindowTitle(QStringLiteral("Importação"));
        mJanela.setWindowModality(Qt::WindowModal);
        mJanela.setMinimumDuration(800);
        // Removes the button altogether, as the progress function has no way to tell the import to
        // stop.
        mJanela.setCancelButton(nullptr);
    }
    // The function returned keeps a pointer to this object, so the object must outlive the import
    // that calls it.
    TParticipantes::TProgresso Funcao() {
        return [this](int feito, int total) {
            mJanela.setMaximum(total);
            mJanela.setValue(feito);
            // Lets the window repaint during the import, while key presses and clicks wait in the
            // queue.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        };
    }

private:
    QProgressDialog mJanela;
};

} // namespace

// Both pointers may be null and are not deleted here; what replaces a null one is looked up at
// each use.
TCadastroDeParticipantes::TCadastroDeParticipantes(const TItemDoMenu& item, TParticipantes* participantes,
                                                   TCadastrosDaEmpresa* cadastros, TClssCadEmpresa* empresa,
                                                   QWidget* parent)
    : TTelaDeCadastroDaEmpresa(item.titulo.isEmpty() ? Titulo : item.titulo, cadastros, parent),
      mParticipantes(participantes), mEmpresa(empresa) {
    setObjectName(QStringLiteral("CadastroDeParticipantes"));
    // The register hangs on the company module from here on, so that opening the
    // registers opens it too.
    Participantes();
    auto* coluna = new QHBoxLayout(Corpo());
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(mBrowse);
    CriaBotaoMaiusculas([this] { Participantes().AjustaDescricaoDosParticipantes(); });
    mBotaoExportar = CriaBotaoDoCabecalho(
        QStringLiteral("Exportar"), QStringLiteral("mBotaoExportar"), [this] { mBotaoExportarClick(); },
        QStringLiteral("Salvar em um arquivo para outra empresa"));
    mBotaoImportar = CriaBotaoDoCabecalho(
        QStringLiteral("Importar"), QStringLiteral("mBotaoImportar"), [this] { mBotaoImportarClick(); },
        QStringLiteral("Copiar de Outra Empresa"));
    mBotaoCNPJ = CriaBotaoDoCabecalho(
        QStringLiteral("CNPJ"), QStringLiteral("mBotaoCNPJ"), [this] { mBotaoCNPJClick(); },
        QStringLiteral("Importar da dados pelo CNPJ"));
    mBotaoConsultaRapida = CriaBotaoDoCabecalho(
        QStringLiteral("Consulta &Rápida"), QStringLiteral("mBotaoConsultaRapida"),
        [this] { mBotaoConsultaRapidaClick(); },
        QStringLiteral("Importar os dados pelo CNPJ de um serviço na internet, sem navegador"));
    // Cancelling and confirming an empty box give the same result, an empty code, so the caller
    // cannot tell them apart.
    PedeCodigo = [this](const QString& pergunta, const QString& padrao) {
        bool ok = false;
        const QString codigo =
            QInputDialog::getText(this, windowTitle(), pergunta, QLineEdit::Normal, padrao, &ok);
        return ok ? codigo : QString();
    };
    EscolheArquivo = [this](const QString& titulo, const QString& padrao, const QString& filtro) {
        return QFileDialog::getOpenFileName(this, titulo, padrao, filtro);
    };
}

// The leading :: matters: without it the method would call itself without end instead of reaching
// the global function.
TParticipantes& TCadastroDeParticipantes::Participantes() const {
    return mParticipantes ? *mParticipantes : ::Participantes();
}

void TCadastroDeParticipantes::Monta() {
    TParticipantes& p = Participantes();
    TTabelaEditada& t = *p.TabelaCadParticipantes;
    QTableView* grade =
        CriaGrade(t, {QStringLiteral("CPF_CNPJ"), QStringLiteral("COD_PART"), QStringLiteral("RAZ_SOCIAL"),
                      QStringLiteral("NOME"), QStringLiteral("IDENT_INSC"), QStringLiteral("CODMUNICIPIO"),
                      QStringLiteral("CIDADE"), QStringLiteral("ESTADO"), QStringLiteral("COD_PAIS"),
                      QStringLiteral("CODCONTABIL"), QStringLiteral("CEP"), QStringLiteral("ENDERECO"),
                      QStringLiteral("NUMERO"), QStringLiteral("BAIRRO"), QStringLiteral("ATIVIDADE"),
                      QStringLiteral("OBSERVACAO")});
    // The checks of a typed cell; the participant being typed is no duplicate of itself.
    for (const QString& coluna :
         {QStringLiteral("NOME"), QStringLiteral("RAZ_SOCIAL"), QStringLiteral("CPF_CNPJ")}) {
        // The tax number alone is typed in upper case; the two names keep the case typed.
        const bool maiusculas = coluna == QLatin1String("CPF_CNPJ");
        // The column name is captured by copy because the loop variable is gone when a cell is
        // edited; the register is captured by reference and must outlive the grid.
        auto valida = [&p, coluna](const QModelIndex& indice, const QString& texto) {
            const QModelIndex i = IndiceDaTabela(indice);
            // The row's own key goes along with the value, which is how the check can leave this
            // participant out. It is null when the index leads to no table row.
            const QVariant id =
                i.isValid() ? p.TabelaCadParticipantes->Valor(i.row(), QStringLiteral("IDPARTICIPANTE"))
                            : QVariant();
            // An emptied cell is checked as null, not as an empty text.
            p.ValidaCampo(coluna, texto.isEmpty() ? QVariant() : QVariant(texto), id);
        };
        grade->setItemDelegateForColumn(t.Coluna(coluna),
                                        new TDelegadoValidado(t.Largura(coluna), maiusculas, valida, grade));
    }
    grade->setItemDelegateForColumn(t.Coluna(QStringLiteral("ESTADO")),
                                    new TDelegadoMaiusculas(t.Largura(QStringLiteral("ESTADO")), grade));
    grade->setItemDelegateForColumn(t.Coluna(QStringLiteral("MARCADO")), new TDelegadoSimNao(grade));
    mBrowse->SetFonte(&t);
    mBrowse->SetFonteDeBusca(p.TabelaPesquisaCadParticipantes.get());
    mBrowse->SetGrade(grade);
    grade->verticalHeader()->setDefaultSectionSize(int(TamanhoDaFonte() * 2.4));
    grade->setColumnWidth(t.Coluna(QStringLiteral("CPF_CNPJ")), 150);
    grade->setColumnWidth(t.Coluna(QStringLiteral("RAZ_SOCIAL")), 280);
    grade->setColumnWidth(t.Coluna(QStringLiteral("NOME")), 170);
    // The participant object works on the grid's row.
    connect(grade->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual) {
                // The grid's index is translated to the table's before its row is used. An invalid
                // one, as when the cursor is lost, leaves the register's current row alone.
                const QModelIndex i = IndiceDaTabela(atual);
                if (i.isValid())
                    Participantes().DefineLinhaAtual(i.row());
            });
}

// Both questions come before the file dialog because the second one decides its caption, pattern
// and filter. Any answer but "S" counts as no. The codes-only answer goes to the XML import alone.
void TCadastroDeParticipantes::mBotaoImportarClick() {
    const bool soCodigos = Pergunta(PerguntaSoCodigos, QStringLiteral("N")) == QLatin1String("S");
    const bool sped = Pergunta(PerguntaSped, QStringLiteral("N")) == QLatin1String("S");
    const QString arquivo =
        sped ? EscolheArquivo(QStringLiteral("Arquivo SPED (EFD)"), QStringLiteral("EFD*.TXT"),
                              QStringLiteral("EFD (EFD*.TXT EFD*.txt);;Texto (*.txt *.TXT)"))
             : EscolheArquivo(QStringLiteral("Participantes de outra empresa"),
                              QStringLiteral("Participantes*.XML"), QStringLiteral("XML (*.xml *.XML)"));
    // Leaving here, before the progress window exists, keeps the register untouched.
    if (arquivo.isEmpty()) {
        MostraMensagem(MensagemSemArquivo);
        return;
    }
    // A local object, so it stays alive for the whole import call that reports to it.
    TProgressoDaImportacao progresso(this);
    if (sped)
        Participantes().ImportaParticipantesEFD(arquivo, progresso.Funcao());
    else
        Participantes().ImportaParticipantesXML(arquivo, soCodigos, progresso.Funcao());
}

void TCadastroDeParticipantes::mBotaoExportarClick() {
    // The folder and the code in the export come from the same company object, either the one
    // given to the constructor or the current one.
    const TClssCadEmpresa& empresa = mEmpresa ? *mEmpresa : EmpresaAtual();
    Participantes().ExportaParticipantesXML(empresa.BDLivro.DiretorioBase, empresa.Codigo);
}

TCadastroDeParticipantes::TConsulta& TCadastroDeParticipantes::Consulta() {
    // Created at the first call and shared by all screens of this class. The caller assigns the
    // lookup through the reference; until then the function is empty and tests as false.
    static TConsulta consulta;
    return consulta;
}

void TCadastroDeParticipantes::mBotaoCNPJClick() {
    if (!Consulta()) {
        MostraMensagem(MensagemSemConsulta);
        return;
    }
    ConsultaEGrava(
        [this](TClssAux& aux, const QString& cnpj) {
            Consulta()(aux, cnpj, this);
            // The window returns no result, so this says "go on"; whether anything was found is
            // judged later by the name in the carrier.
            return true;
        },
        false);
}

void TCadastroDeParticipantes::mBotaoConsultaRapidaClick() {
    ConsultaEGrava(
        [this](TClssAux& aux, const QString& cnpj) {
            // Built anew at each click, so the address, days and time limit set on the screen by
            // then are the ones used.
            TConsultaRapidaCNPJ consulta(&Participantes().Empresa.Banco, EnderecoConsultaRapida, DiasConsultaRapida,
                                         TempoLimiteConsultaRapidaMs);
            TConsultaRapidaCNPJ::TResultadoDaConsulta r;
            {
                // The inner block ends the busy cursor before any message box opens.
                TCursorOcupado ocupado;
                r = consulta.Consulta(cnpj, aux);
            }
            // Returning false makes ConsultaEGrava() leave before it copies or stores anything.
            if (!r.ok) {
                MostraMensagem(r.erro);
                return false;
            }
            // A warning does not stop the lookup: the summary follows, and then the confirmation
            // of the write.
            if (!r.aviso.isEmpty())
                MostraMensagem(r.aviso);
            MostraMensagem(TConsultaRapidaCNPJ::Resumo(aux, r));
            return true;
        },
        true);
}

void TCadastroDeParticipantes::ConsultaEGrava(
    const std::function<bool(TClssAux& aux, const QString& cnpj)>& consulta, bool completo) {
    TParticipantes& p = Participantes();
    TTabelaEditada& t = *p.TabelaCadParticipantes;
    // Syncs the register with the grid first, since the rest works on LinhaAtual(). Without a grid
    // or a valid cursor the register keeps the row it had.
    const QModelIndex atual = IndiceDaTabela(mGrade ? mGrade->currentIndex() : QModelIndex());
    if (atual.isValid())
        p.DefineLinhaAtual(atual.row());
    const int linha = p.LinhaAtual();
    TClssAux aux;
    TClssCadParticipante participante(p);
    // With no row (negative) or a row still being inserted there is nothing stored to load, so the
    // participant stays as constructed.
    if (linha >= 0 && t.Estado(linha) != TEstadoDaLinha::Inserida)
        participante.LeDaLinhaAtual();
    // Also reached by a stored participant whose code is blank; "1" is just the suggestion in the
    // box.
    if (participante.COD_PART.trimmed().isEmpty())
        participante.COD_PART = PedeCodigo(PerguntaCodigo, QStringLiteral("1"));
    // Taken from the table row, not from the participant, because a row being inserted was not
    // loaded above although its number may already be typed. For example, "12.345.678/0001-90" is
    // looked up as "12345678000190", and null as an empty text.
    const QVariant cpfCnpj = linha >= 0 ? t.Valor(linha, QStringLiteral("CPF_CNPJ")) : QVariant();
    if (!consulta(aux,
                  LeituraDoComprovante::SemPontuacao(cpfCnpj.isNull() ? QString() : cpfCnpj.toString()).trimmed()))
        return;
    // The number already there survives when the lookup brings none.
    if (!aux.NumeroFormatado.trimmed().isEmpty())
        participante.CPF_CNPJ = aux.NumeroFormatado.trimmed();
    // These fields are copied even when empty. That is harmless after a fruitless lookup, because
    // the changes sit in a local object and the test on NOME at the end skips the write.
    participante.NOME = aux.Nome;
    participante.Endereco.Logradouro = aux.Endereco.Logradouro;
    participante.Endereco.Numero = aux.Endereco.Numero;
    participante.Endereco.Bairro = aux.Endereco.Bairro;
    participante.Endereco.Cep = aux.Endereco.Cep;
    participante.Endereco.Cidade.Nome = aux.Endereco.Cidade.Nome;
    participante.Endereco.UF.Sigla = aux.Endereco.UF.Sigla;
    if (completo) {
        // What the service did not give is kept as it was.
        auto toma = [](QString& destino, const QString& achado) {
            if (!achado.trimmed().isEmpty())
                destino = achado.trimmed();
        };
        toma(participante.RAZ_SOCIAL, aux.RazaoSocial);
        toma(participante.Endereco.Cidade.Codigo, aux.Endereco.Cidade.Codigo);
        toma(participante.EMAIL, aux.Email);
        toma(participante.TELEFONE, aux.Telefone);
    }
    // Found nothing (window closed, page without the certificate): the participant stays.
    if (!participante.NOME.trimmed().isEmpty())
        participante.GravaComConfirmacao();
}

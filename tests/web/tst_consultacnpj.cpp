// The company-number lookup: the certificate page read by its labels (from the page's
// HTML, no browser), and the window "Consulta a CNPJ" driven against a local HTTP server
// (QTcpServer) that serves fixture pages shaped like the authority's query form and
// certificate, never the real site.

#include "InteracaoRoteirizada.h"

#include "company/ClssAux.h"
#include "company/LeituraDoComprovante.h"
#include "company/web/ConsultaCNPJ.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace {

// The path starts from a compile-time macro, so fixtures are found from whatever directory the
// test is started in. A file that cannot be opened stops the program instead of passing for an
// empty page.
QByteArray Fixture(const QString& nome) {
    QFile f(QStringLiteral(TESORA_SOURCE_DIR "/tests/fixtures/consultacnpj/") + nome);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("fixture ausente");
    return f.readAll();
}

// A tiny HTTP server: GET of the query form and of the certificate; the certificate page
// is served only when the query carries a company number, which is recorded.
class TServidor : public QObject {
public:
    QTcpServer servidor;
    QStringList pedidos;  // paths asked
    QString cnpjRecebido; // the "cnpj" of the certificate's query
    bool semRotulos = false;

    TServidor() {
        // No port is given, so the system picks a free one; Site() reads it back and is meaningful
        // after this call.
        servidor.listen(QHostAddress::LocalHost);
        connect(&servidor, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = servidor.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { Responde(s); });
        });
    }
    QString Site() const { return QStringLiteral("http://127.0.0.1:%1/").arg(servidor.serverPort()); }

    // Works from the request line alone: in GET /a/Cnpjreva_Comprovante.asp?cnpj=1 HTTP/1.1 the
    // second word gives the path, which is recorded and chooses the page, and the query that holds
    // the number.
    void Responde(QTcpSocket* s) {
        const QByteArray pedido = s->readAll();
        const QByteArray linha = pedido.left(pedido.indexOf("\r\n"));
        const QUrl url(QString::fromLatin1(linha.split(' ').value(1)));
        pedidos << url.path();
        QByteArray corpo;
        int estado = 200;
        if (url.path().endsWith(QLatin1String("Cnpjreva_Solicitacao2.asp"))) {
            corpo = Fixture(QStringLiteral("Cnpjreva_Solicitacao2.asp"));
        } else if (url.path().endsWith(QLatin1String("Cnpjreva_Comprovante.asp"))) {
            // Recorded whichever page follows, because the test of the page without labels also
            // waits for this number.
            cnpjRecebido = QUrlQuery(url).queryItemValue(QStringLiteral("cnpj"));
            corpo = Fixture(semRotulos ? QStringLiteral("Pagina_sem_rotulos.html")
                                       : QStringLiteral("Cnpjreva_Comprovante.asp"));
        } else {
            // Other requests get a 404 but stay in pedidos, so the window test asks whether the
            // list contains an address instead of comparing it whole.
            estado = 404;
            corpo = "<html><body>nada</body></html>";
        }
        s->write("HTTP/1.1 " + QByteArray::number(estado) + (estado == 200 ? " OK" : " Not Found") +
                 "\r\nContent-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: " +
                 QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo);
        // Bytes still waiting to be written are sent before the socket closes; one connection
        // serves one request, as the Connection header announces.
        s->disconnectFromHost();
    }
};

} // namespace

// The first four tests call the functions of LeituraDoComprovante directly; the last two drive the
// window against TServidor.
class TstConsultaCNPJ : public QObject {
    Q_OBJECT
private slots:
    void leComprovanteSemNavegador();
    void paginaSemRotulosNaoMudaOPortador();
    void rotulosRepetidosValeOUltimo();
    void enderecoDaConsulta();
    void janelaPreencheEnviaELe();
    void janelaComPaginaSemDadosFicaAberta();
};

void TstConsultaCNPJ::leComprovanteSemNavegador() {
    using namespace LeituraDoComprovante;
    TClssAux aux;
    // The reading runs in three steps: LinhasDoHtml turns the page into lines, Le pairs labels
    // with values, and PassaAoPortador fills aux and returns whether it did.
    QVERIFY(PassaAoPortador(
        Le(LinhasDoHtml(QString::fromUtf8(Fixture(QStringLiteral("Cnpjreva_Comprovante.asp"))))), aux));
    QCOMPARE(aux.NumeroFormatado, QStringLiteral("11.222.333/0001-81"));
    QCOMPARE(aux.SoNumeros, QStringLiteral("11222333000181"));
    QCOMPARE(aux.Codigo, QStringLiteral("11222333000181"));
    QCOMPARE(aux.RazaoSocial, QStringLiteral("COMERCIAL BOA VISTA DE ALIMENTOS LTDA"));
    QCOMPARE(aux.Nome, aux.RazaoSocial);
    QCOMPARE(aux.Endereco.Logradouro, QStringLiteral("R DAS PALMEIRAS LOJA 2"));
    QCOMPARE(aux.Endereco.Numero, QStringLiteral("1500"));
    QCOMPARE(aux.Endereco.Cep, QStringLiteral("01234567"));
    QCOMPARE(aux.Endereco.Bairro, QStringLiteral("SANTA CECILIA"));
    QCOMPARE(aux.Endereco.Cidade.Nome, QStringLiteral("SAO PAULO"));
    QCOMPARE(aux.Endereco.UF.Sigla, QStringLiteral("SP"));
    QCOMPARE(aux.Atividade, QStringLiteral("4711302  Comércio varejista de mercadorias em geral"));
    QCOMPARE(aux.Flag, 0);
}

void TstConsultaCNPJ::paginaSemRotulosNaoMudaOPortador() {
    using namespace LeituraDoComprovante;
    TClssAux aux;
    // The query form itself has no registration number: nothing is passed on.
    for (const char* pagina : {"Pagina_sem_rotulos.html", "Cnpjreva_Solicitacao2.asp"}) {
        QVERIFY(!PassaAoPortador(Le(LinhasDoHtml(QString::fromUtf8(Fixture(QLatin1String(pagina))))), aux));
        // aux serves both pages, so these are its starting values, untouched: 18 blanks, the
        // length of 11.222.333/0001-81, and $$$ as the code.
        QCOMPARE(aux.NumeroFormatado, QString(18, QLatin1Char(' ')));
        QCOMPARE(aux.Codigo, QStringLiteral("$$$"));
        QVERIFY(aux.Nome.isEmpty());
    }
}

void TstConsultaCNPJ::rotulosRepetidosValeOUltimo() {
    using namespace LeituraDoComprovante;
    // The line after a label is its value, so PRIMEIRA LTDA gives way to SEGUNDA LTDA when the
    // label comes again.
    const auto lidos = Le({QStringLiteral("  NOME EMPRESARIAL "), QStringLiteral(" PRIMEIRA LTDA "),
                           QStringLiteral("NOME EMPRESARIAL"), QStringLiteral("SEGUNDA LTDA"),
                           QStringLiteral("NÚMERO DE INSCRIÇÃO")});
    for (const auto& [rotulo, valor] : lidos) {
        if (rotulo == RotuloNomeEmpresarial)
            QCOMPARE(valor, QStringLiteral("SEGUNDA LTDA"));
        if (rotulo == RotuloNumero) // a label on the last line has no value
            QCOMPARE(valor, QString());
    }
}

void TstConsultaCNPJ::enderecoDaConsulta() {
    // The site is given without a closing slash here and with one by TServidor::Site(); both lead
    // to the same path.
    QCOMPARE(LeituraDoComprovante::EnderecoDaConsulta(QStringLiteral("http://127.0.0.1:8080")),
             QStringLiteral("http://127.0.0.1:8080/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Solicitacao2.asp"));
}

void TstConsultaCNPJ::janelaPreencheEnviaELe() {
    TServidor servidor;
    QVERIFY(servidor.servidor.isListening());
    TInteracaoRoteirizada porta;
    TClssAux aux;
    // A window left open (the page never answered) is closed by the test.
    QTimer guarda;
    guarda.setSingleShot(true);
    connect(&guarda, &QTimer::timeout, this, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TConsultaCNPJ*>(w))
                w->close();
    });
    // Consulta returns when the window has closed, so this timer ends a test whose page never
    // answers. If it is still active afterwards, it did not fire and the window closed by itself.
    guarda.start(60000);
    TConsultaCNPJ::Consulta(aux, QStringLiteral("11222333000181"), nullptr, servidor.Site());
    QVERIFY2(guarda.isActive(), "a janela não se fechou sozinha");
    QCOMPARE(servidor.cnpjRecebido, QStringLiteral("11222333000181"));
    QVERIFY(
        servidor.pedidos.contains(QStringLiteral("/PessoaJuridica/CNPJ/cnpjreva/Cnpjreva_Solicitacao2.asp")));
    QCOMPARE(aux.NumeroFormatado, QStringLiteral("11.222.333/0001-81"));
    QCOMPARE(aux.Nome, QStringLiteral("COMERCIAL BOA VISTA DE ALIMENTOS LTDA"));
    QCOMPARE(aux.Endereco.Cep, QStringLiteral("01234567"));
    QCOMPARE(porta.Retira(), QStringList());
}

void TstConsultaCNPJ::janelaComPaginaSemDadosFicaAberta() {
    TServidor servidor;
    servidor.semRotulos = true;
    TInteracaoRoteirizada porta;
    TClssAux aux;
    // Made directly instead of through Consulta, so the test keeps control while the window stays
    // open and can look at it afterwards.
    QPointer<TConsultaCNPJ> janela = new TConsultaCNPJ(aux, servidor.Site());
    janela->mCNPJ->setText(QStringLiteral("11222333000181"));
    janela->show();
    janela->Consultar();
    // Waits first for the number to reach the server and then for the message, so a failure tells
    // which half of the path stopped.
    QTRY_VERIFY_WITH_TIMEOUT(!servidor.cnpjRecebido.isEmpty(), 60000);
    QTRY_COMPARE_WITH_TIMEOUT(porta.mensagens, QStringList{TConsultaCNPJ::MensagemSemDados}, 60000);
    QVERIFY(janela);
    QVERIFY(janela->isVisible());
    QVERIFY(janela->mBotaoDados->isVisible());
    QCOMPARE(aux.Codigo, QStringLiteral("$$$"));
    janela->close();
}

// Written out instead of using QTEST_MAIN: the OpenGL sharing attribute must be set before
// QApplication is constructed, and the browser's variables before the browser starts.
int main(int argc, char** argv) {
    // The browser runs without its sandbox and without GPU on test machines.
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TstConsultaCNPJ tst;
    // The number of failed tests becomes the exit code, so zero means success.
    return QTest::qExec(&tst, argc, argv);
}

#include "tst_consultacnpj.moc"

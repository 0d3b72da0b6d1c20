#include "reports/screens/FormRelatorio.h"

#include "common/Erro.h"
#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "reports/DMRelatorios.h"
#include "reports/ExecucaoDoRelatorio.h"
#include "reports/ListaModelos.h"
#include "reports/engine/Relatorio.h"
#include "reports/engine/screens/VisualizaRelatorio.h"
#include "sessao/SessaoAtual.h"
#include "system/DMPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

TFormRelatorio::TFormRelatorio(const TItemDoMenu& item, const QString& cabecalho, const QString& texto,
                               QWidget* parent)
    : TFormBasico(parent), mItem(item) {
    DefineCabecalho(item.titulo.isEmpty() ? cabecalho : item.titulo, texto);
    DefineFechaComEsc(true);
    auto* coluna = new QVBoxLayout(Corpo());
    coluna->setContentsMargins(16, 12, 16, 12);
    mCampos = new QFormLayout;
    coluna->addLayout(mCampos);

    auto* fim = new QFormLayout;
    TipoRelatorio = new QComboBox;
    TipoRelatorio->setObjectName(QStringLiteral("TipoRelatorio"));
    TipoRelatorio->setMinimumWidth(320);
    fim->addRow(QStringLiteral("Modelo"), TipoRelatorio);
    mPaginaInicial = new QSpinBox;
    mPaginaInicial->setObjectName(QStringLiteral("mPaginaInicial"));
    mPaginaInicial->setRange(1, ExecucaoDoRelatorio::MaiorPaginaInicial);
    mPaginaInicial->setValue(1);
    mPaginaInicial->setToolTip(QStringLiteral("Número da páginal inicial."));
    fim->addRow(QStringLiteral("Nº da Página Inicial"), mPaginaInicial);
    coluna->addLayout(fim);

    auto* botoes = new QHBoxLayout;
    mBotaoOk = new QPushButton(QStringLiteral("&Ok"));
    mBotaoOk->setObjectName(QStringLiteral("mBotaoOk"));
    mBotaoOk->setToolTip(QStringLiteral("Visualiza o relatório"));
    mBotaoCancela = new QPushButton(QStringLiteral("&Cancela"));
    mBotaoCancela->setObjectName(QStringLiteral("mBotaoCancela"));
    mBotaoDesenha = new QPushButton(QStringLiteral("&Desenha"));
    mBotaoDesenha->setObjectName(QStringLiteral("mBotaoDesenha"));
    mBotaoDesenha->setToolTip(QStringLiteral("Desenha o relatorio"));
    botoes->addStretch();
    botoes->addWidget(mBotaoOk);
    botoes->addWidget(mBotaoCancela);
    botoes->addWidget(mBotaoDesenha);
    coluna->addLayout(botoes);
    coluna->addStretch();

    connect(mBotaoOk, &QPushButton::clicked, this, [this] { Executa(false); });
    connect(mBotaoDesenha, &QPushButton::clicked, this, [this] { Executa(true); });
    connect(mBotaoCancela, &QPushButton::clicked, this, [this] { Fecha(); });
}

void TFormRelatorio::FormShow() {
    mBotaoDesenha->setVisible(UsuarioDesenhista());
    PreparaModelos();
}

void TFormRelatorio::showEvent(QShowEvent* evento) {
    TFormBasico::showEvent(evento);
    if (mCamposOrdenados)
        return;
    mCamposOrdenados = true;
    OrdenaCampos();
}

namespace {
// Selects the whole text of a line edit whenever it gets the focus, until the first key
// or click in it; then removes itself.
class TSelecionaAteDigitar : public QObject {
public:
    explicit TSelecionaAteDigitar(QLineEdit* campo) : QObject(campo), mCampo(campo) {}
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (objeto == mCampo) {
            if (evento->type() == QEvent::FocusIn) {
                mCampo->selectAll();
            } else if (evento->type() == QEvent::KeyPress || evento->type() == QEvent::MouseButtonPress) {
                mCampo->removeEventFilter(this);
                deleteLater();
            }
        }
        return false;
    }

private:
    QLineEdit* mCampo;
};

// The fields under a widget that take the focus with Tab, in creation order: a field
// counts as one (its inner editors are its own business); of a tab widget only the
// page shown counts.
void CamposDoWidget(QWidget* w, QList<QWidget*>* campos) {
    if ((w->focusPolicy() & Qt::TabFocus) && !qobject_cast<QTabWidget*>(w)) {
        *campos << w;
        return;
    }
    if (auto* abas = qobject_cast<QTabWidget*>(w)) {
        if (abas->currentWidget())
            CamposDoWidget(abas->currentWidget(), campos);
        return;
    }
    for (QObject* filho : w->children())
        if (auto* f = qobject_cast<QWidget*>(filho); f && !f->isWindow())
            CamposDoWidget(f, campos);
}

// The fields of a layout, in the layout's order.
void CamposDoLayout(QLayout* layout, QList<QWidget*>* campos) {
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (QLayout* interno = item->layout())
            CamposDoLayout(interno, campos);
        else if (QWidget* w = item->widget())
            CamposDoWidget(w, campos);
    }
}
} // namespace

void TFormRelatorio::OrdenaCampos() {
    QList<QWidget*> ordem;
    CamposDoLayout(mCampos, &ordem);
    const qsizetype proprios = ordem.size();
    ordem << TipoRelatorio << mPaginaInicial << mBotaoOk << mBotaoCancela << mBotaoDesenha;
    for (qsizetype i = 0; i + 1 < ordem.size(); ++i)
        setTabOrder(ordem.at(i), ordem.at(i + 1));
    QWidget* alvo = QApplication::focusWidget();
    // A screen may have placed the cursor itself; otherwise the first field takes it.
    if (!alvo || !isAncestorOf(alvo) || alvo == TipoRelatorio || alvo == mPaginaInicial) {
        alvo = nullptr;
        for (qsizetype i = 0; i < ordem.size() && !alvo; ++i)
            if (ordem.at(i)->isVisibleTo(this) && ordem.at(i)->isEnabled())
                alvo = ordem.at(i);
        if (!alvo)
            return;
        alvo->setFocus(ordem.indexOf(alvo) < proprios ? Qt::TabFocusReason : Qt::OtherFocusReason);
    }
    // What is typed first replaces the proposed value. The selection is made again each
    // time the field gets the focus back until something is typed or clicked in it:
    // putting the window in front moves the focus through the frame, which clears it.
    if (auto* linha = qobject_cast<QLineEdit*>(alvo)) {
        linha->selectAll();
        linha->installEventFilter(new TSelecionaAteDigitar(linha));
    }
}

void TFormRelatorio::PreparaModelos() {
    const TListaDeModelos lista = ListaModelos(mItem.mascara, mItem.modeloPadrao);
    TipoRelatorio->clear();
    TipoRelatorio->addItems(lista.modelos);
    TipoRelatorio->setCurrentIndex(lista.indicePadrao);
}

QString TFormRelatorio::ModeloEscolhido() const {
    return TipoRelatorio->currentIndex() < 0 ? QString() : TipoRelatorio->currentText();
}

std::function<void(TRelatorio&, QWidget*)>& TFormRelatorio::Visualizador() {
    static std::function<void(TRelatorio&, QWidget*)> visualizador = [](TRelatorio& r, QWidget* pai) {
        VisualizaRelatorio(r, pai);
    };
    return visualizador;
}

bool TFormRelatorio::UsuarioDesenhista() {
    // The list is the setting "DESENHISTAS" of section "RELATORIOS" (names separated by
    // commas); without it, the users of the highest level design.
    const TSessaoAtual& sessao = SessaoAtual();
    try {
        const TResultado r = DMPrincipal().Banco.Consulta(
            QStringLiteral("SELECT FIRST 1 CONTEUDO FROM ARQCONFIG WHERE SECCAO = 'RELATORIOS' AND "
                           "ATRIBUTO = 'DESENHISTAS'"));
        if (!r.Vazio()) {
            const QStringList nomes = r.Escalar().toString().split(QLatin1Char(','));
            for (const QString& nome : nomes)
                if (CompletaComBrancos(nome.trimmed().toUpper(), 10) == CompletaComBrancos(sessao.NomeDoUsuario.toUpper(), 10))
                    return true;
            return false;
        }
    } catch (const TErro&) {
        // No system database (tests without login): the level decides.
    }
    return sessao.NivelDoUsuario >= 4;
}

void TFormRelatorio::Executa(bool desenha) {
    if (!mBotaoOk->isEnabled())
        return;
    mBotaoOk->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool cursor = true;
    const auto restauraCursor = [&cursor] {
        if (cursor)
            QApplication::restoreOverrideCursor();
        cursor = false;
    };
    try {
        TDMRelatorios& modulo = DMRelatorios();
        modulo.DiretorioDeDados = DMPrincipal().BDPrincipal.Diretorio;
        std::unique_ptr<TRelatorio> relatorio = Prepara();
        restauraCursor();
        if (desenha)
            modulo.DesenhaModelo(ModeloEscolhido() + QStringLiteral(".REL"));
        else if (relatorio)
            Visualizador()(*relatorio, this);
    } catch (const TErro& e) {
        restauraCursor();
        MostraMensagem(e.Mensagem());
    }
    restauraCursor();
    DepoisDeImprimir();
    mBotaoOk->setEnabled(true);
}

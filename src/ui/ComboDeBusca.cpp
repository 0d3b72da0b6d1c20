#include "ui/ComboDeBusca.h"

#include "common/Rotinas.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QCompleter>
#include <QFocusEvent>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QValidator>

#include <utility>

namespace {

// "##.##" as the user types: digits and "-" only, at most four, a dot after the second.
class TValidadorDeTipo : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& texto, int& posicao) const override {
        QString digitos;
        int antes = 0;
        for (int i = 0; i < texto.size(); ++i) {
            const QChar c = texto.at(i);
            if ((c.isDigit() || c == QLatin1Char('-')) && digitos.size() < 4) {
                digitos += c;
                if (i < posicao)
                    ++antes;
            }
        }
        if (digitos.size() > 2) {
            texto = digitos.left(2) + QLatin1Char('.') + digitos.mid(2);
            posicao = antes > 2 ? antes + 1 : antes;
        } else {
            texto = digitos;
            posicao = antes;
        }
        return Acceptable;
    }
};

// The list's view of the model: the same rows, with the columns' captions in the header
// instead of the column names the model carries.
class TTitulosDaLista : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QHash<int, QString> titulos;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override {
        if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole) {
            const auto t = titulos.constFind(secao);
            if (t != titulos.constEnd())
                return *t;
        }
        return QIdentityProxyModel::headerData(secao, orientacao, papel);
    }
};

} // namespace

TComboDeBusca::TComboDeBusca(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    mCompletador = new QCompleter(this);
    mCompletador->setCaseSensitivity(Qt::CaseInsensitive);
    mCompletador->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    mCompletador->setMaxVisibleItems(20);
    mLista = new QTableView;
    mLista->setSelectionBehavior(QAbstractItemView::SelectRows);
    mLista->setSelectionMode(QAbstractItemView::SingleSelection);
    mLista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mLista->verticalHeader()->hide();
    mLista->verticalHeader()->setDefaultSectionSize(mLista->fontMetrics().height() + 6);
    mLista->setWordWrap(false);
    mLista->horizontalHeader()->setStretchLastSection(true);
    mLista->setMinimumWidth(360);
    mCompletador->setPopup(mLista); // the completer owns the list
    lineEdit()->setCompleter(mCompletador);
    // The completer filters the list's keys itself (and puts its filter first again
    // whenever the field takes the focus): while the list is shown, the keys are watched
    // at the application, before any filter of the list.
    mLista->installEventFilter(this);
    connect(mCompletador, qOverload<const QModelIndex&>(&QCompleter::activated), this,
            &TComboDeBusca::EscolheDaLista);
    connect(lineEdit(), &QLineEdit::textEdited, this, &TComboDeBusca::Digitado);
}

void TComboDeBusca::DefineModelo(QAbstractItemModel* modelo, const QString& chave, const TColunas& colunas) {
    mModelo = modelo;
    mChave = chave;
    mColunas = colunas;
    // Owned by the completer, which deletes it when the next model is set.
    auto* titulos = new TTitulosDaLista(mCompletador);
    titulos->setSourceModel(modelo);
    mCompletador->setModel(titulos);
    mColunaChave = Coluna(chave);
    if (mColunaChave >= 0)
        mCompletador->setCompletionColumn(mColunaChave);
    mLinhaAtual = -1;
    if (modelo) {
        connect(modelo, &QAbstractItemModel::modelReset, this, &TComboDeBusca::AjustaColunas,
                Qt::UniqueConnection);
        connect(modelo, &QAbstractItemModel::modelReset, this, [this] { mLinhaAtual = -1; });
    }
    AjustaColunas();
}

void TComboDeBusca::AjustaColunas() {
    if (!mModelo)
        return;
    mColunaChave = Coluna(mChave);
    if (mColunaChave >= 0)
        mCompletador->setCompletionColumn(mColunaChave);
    QList<int> visiveis;
    auto* lista = dynamic_cast<TTitulosDaLista*>(mCompletador->model());
    if (lista)
        lista->titulos.clear();
    for (const auto& [nome, titulo] : mColunas) {
        const int c = Coluna(nome);
        if (c < 0)
            continue;
        visiveis << c;
        if (lista && !titulo.isEmpty())
            lista->titulos.insert(c, titulo);
    }
    if (visiveis.isEmpty() && mColunaChave >= 0)
        visiveis << mColunaChave;
    QHeaderView* cabecalho = mLista->horizontalHeader();
    for (int c = 0; c < mModelo->columnCount(); ++c)
        mLista->setColumnHidden(c, !visiveis.contains(c));
    // Columns in the order asked for.
    for (int i = 0; i < visiveis.size(); ++i)
        cabecalho->moveSection(cabecalho->visualIndex(visiveis.at(i)), i);
}

void TComboDeBusca::AjustaAoMostrar() {
    // Each shown column as wide as its texts (a long description at most half the
    // screen), the list as wide as its columns, and the whole list on the screen.
    const QRect area = (mLista->screen() ? mLista->screen() : screen())->availableGeometry();
    const int maximaDaColuna = qMax(120, area.width() / 2);
    QHeaderView* cabecalho = mLista->horizontalHeader();
    int largura = 2 * mLista->frameWidth() + mLista->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < cabecalho->count(); ++c) {
        if (mLista->isColumnHidden(c))
            continue;
        const int conteudo =
            qMax(static_cast<const QAbstractItemView*>(mLista)->sizeHintForColumn(c), cabecalho->sectionSizeHint(c));
        mLista->setColumnWidth(c, qMin(conteudo + 8, maximaDaColuna));
        largura += mLista->columnWidth(c);
    }
    largura = qMin(qMax(largura, qMax(width(), mLista->minimumWidth())), area.width());
    QRect g = mLista->geometry();
    g.setWidth(largura);
    if (g.right() > area.right())
        g.moveRight(area.right());
    if (g.left() < area.left())
        g.moveLeft(area.left());
    mLista->setGeometry(g);
}

void TComboDeBusca::DefineMascaraDeTipo() {
    lineEdit()->setMaxLength(5);
    lineEdit()->setValidator(new TValidadorDeTipo(lineEdit()));
}

bool TComboDeBusca::TomaMelhorLinha() {
    if (!mModelo || mColunaChave < 0 || ListaAberta())
        return false;
    const QString texto = Texto();
    if (texto.trimmed().isEmpty())
        return false;
    const int exata = Localiza(texto);
    if (exata >= 0) {
        mLinhaAtual = exata;
        return false;
    }
    const int linha = LocalizaPrefixo(texto);
    if (linha < 0)
        return false;
    EscolheDaLista(mModelo->index(linha, mColunaChave));
    return true;
}

void TComboDeBusca::DefineLinhasVisiveis(int linhas) {
    mCompletador->setMaxVisibleItems(linhas);
}

QString TComboDeBusca::Texto() const {
    return lineEdit()->text();
}

void TComboDeBusca::DefineTexto(const QString& texto) {
    lineEdit()->setText(texto);
}

int TComboDeBusca::Coluna(const QString& nome) const {
    if (!mModelo)
        return -1;
    if (mResolve)
        return mResolve(nome);
    for (int c = 0; c < mModelo->columnCount(); ++c)
        if (mModelo->headerData(c, Qt::Horizontal).toString().compare(nome, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

QVariant TComboDeBusca::Valor(int linha, const QString& coluna) const {
    const int c = Coluna(coluna);
    if (!mModelo || c < 0 || linha < 0 || linha >= mModelo->rowCount())
        return {};
    return mModelo->data(mModelo->index(linha, c), Qt::EditRole);
}

int TComboDeBusca::LocalizaPrefixo(const QString& prefixo) const {
    if (!mModelo || mColunaChave < 0)
        return -1;
    const QString p = SemBrancosADireita(prefixo).trimmed();
    for (int l = 0; l < mModelo->rowCount(); ++l) {
        const QString v = mModelo->data(mModelo->index(l, mColunaChave), Qt::EditRole).toString().trimmed();
        if (v.startsWith(p, Qt::CaseInsensitive))
            return l;
    }
    return -1;
}

int TComboDeBusca::Localiza(const QString& valor) const {
    if (!mModelo || mColunaChave < 0)
        return -1;
    const QString p = valor.trimmed();
    if (p.isEmpty())
        return -1;
    for (int l = 0; l < mModelo->rowCount(); ++l) {
        const QString v = mModelo->data(mModelo->index(l, mColunaChave), Qt::EditRole).toString().trimmed();
        if (v.compare(p, Qt::CaseInsensitive) == 0)
            return l;
    }
    return -1;
}

bool TComboDeBusca::ListaAberta() const {
    return mLista->isVisible();
}

void TComboDeBusca::Digitado(const QString& texto) {
    if (mMaiusculas && texto != texto.toUpper()) {
        const int pos = lineEdit()->cursorPosition();
        lineEdit()->setText(texto.toUpper());
        lineEdit()->setCursorPosition(pos);
    }
    const int linha = LocalizaPrefixo(lineEdit()->text());
    if (linha >= 0)
        mLinhaAtual = linha;
}

void TComboDeBusca::EscolheDaLista(const QModelIndex& indice) {
    if (!indice.isValid())
        return;
    mLinhaAtual = indice.row();
    if (mColunaChave >= 0)
        lineEdit()->setText(SemBrancosADireita(
            mModelo->data(mModelo->index(indice.row(), mColunaChave), Qt::EditRole).toString()));
    emit Escolhido(mLinhaAtual);
}

bool TComboDeBusca::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == mLista) {
        if (evento->type() == QEvent::Show) {
            qApp->installEventFilter(this);
            AjustaAoMostrar();
        }
        else if (evento->type() == QEvent::Hide)
            qApp->removeEventFilter(this);
        else if (evento->type() == QEvent::KeyPress) {
            const auto* k = static_cast<QKeyEvent*>(evento);
            const int tecla = k->key();
            const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
            if (!enter && tecla != Qt::Key_Tab)
                return QComboBox::eventFilter(objeto, evento);
            const QModelIndex atual = mLista->currentIndex();
            QPointer<TComboDeBusca> vivo(this);
            mLista->hide();
            if (atual.isValid()) {
                // The highlighted row is taken here and the list closed in the same step.
                const auto* proxy = qobject_cast<const QAbstractProxyModel*>(mLista->model());
                EscolheDaLista(proxy ? proxy->mapToSource(atual) : atual);
                if (enter && !mEnterAvanca)
                    return true;
            }
            // The key goes on to the combo, whose screen then leaves the field as for a
            // key typed in it (without a highlighted row the best match is taken there):
            // the list never swallows it, so nothing typed next lands in this field.
            if (vivo) {
                QKeyEvent repetida(QEvent::KeyPress, tecla, k->modifiers());
                QCoreApplication::sendEvent(this, &repetida);
            }
            return true;
        }
    }
    return QComboBox::eventFilter(objeto, evento);
}

void TComboDeBusca::keyPressEvent(QKeyEvent* evento) {
    // F4 and Alt+Down drop the whole list with the cursor on the current row.
    if (evento->key() == Qt::Key_F4 ||
        (evento->key() == Qt::Key_Down && (evento->modifiers() & Qt::AltModifier))) {
        showPopup();
        evento->accept();
        return;
    }
    QComboBox::keyPressEvent(evento);
}

void TComboDeBusca::showPopup() {
    if (!mModelo)
        return;
    mCompletador->setCompletionPrefix(QString());
    mCompletador->complete();
    if (mLinhaAtual >= 0 && mColunaChave >= 0)
        mLista->setCurrentIndex(mCompletador->completionModel()->index(mLinhaAtual, mColunaChave));
}

void TComboDeBusca::hidePopup() {
    mLista->hide();
    QComboBox::hidePopup();
}

void TComboDeBusca::focusInEvent(QFocusEvent* evento) {
    QComboBox::focusInEvent(evento);
    // Arriving by the keyboard or from the screen's own moves (Enter walks the fields),
    // the text kept from the last entry is selected, so what is typed replaces it
    // instead of being added to its end. A click places the cursor where it lands.
    const Qt::FocusReason motivo = evento->reason();
    if (lineEdit() && motivo != Qt::MouseFocusReason && motivo != Qt::PopupFocusReason &&
        motivo != Qt::ActiveWindowFocusReason)
        lineEdit()->selectAll();
}

void TComboDeBusca::focusOutEvent(QFocusEvent* evento) {
    // The list goes away with the focus (not when the list itself takes it).
    if (evento->reason() != Qt::PopupFocusReason)
        mLista->hide();
    QComboBox::focusOutEvent(evento);
}

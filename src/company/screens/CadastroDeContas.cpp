/*
 * Builds the accounts screen, where a grid and a set of tabs edit the same table through one
 * sorted proxy. The constructor lays out the splitter and creates the edit boxes from a list of
 * columns; Monta later binds them to the table, so it relies on mCampos being filled. The grid's
 * current row drives a QDataWidgetMapper, and TDelegadoDosCampos converts each value on its way in
 * and out according to the type stored as a property of the box. Grid and mapper share the proxy's
 * row numbers, so both must stay on the same proxy.
 */
#include "company/screens/CadastroDeContas.h"

#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "company/CadastrosDaEmpresa.h"
#include "company/screens/DelegadosDosCadastros.h"
#include "ui/MaisNovoMeuBrowse.h"

#include <QComboBox>
#include <QDataWidgetMapper>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

namespace {

const QString kConta = QStringLiteral("CONTA");
const QString kEstado = QStringLiteral("CONTAATIVA");
const QString kPrefixoInvalida = QStringLiteral("Erro: Conta ");
const QString kSufixoInvalida = QStringLiteral(" Inválida!");

QString Texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// Inactive: "N", or no state at all.
bool Inativa(const QVariant& estado) {
    // A row just inserted with no state counts as inactive too, whereas "T" counts as active.
    const QString e = Texto(estado).trimmed();
    return e.isEmpty() || e == QLatin1String("N");
}

// Rows by state; new rows at the end until written; ties in the table's order.
class TOrdemDasContas : public QSortFilterProxyModel {
public:
    TOrdemDasContas(TTabelaEditada& contas, QObject* parent)
        : QSortFilterProxyModel(parent), mContas(&contas) {
        setSourceModel(&contas);
        setDynamicSortFilter(true);
        // lessThan reads the state by itself, but the column given here still matters: it is the
        // one whose changes make the proxy sort again, and -1 would turn sorting off.
        sort(contas.Coluna(kEstado));
    }

protected:
    bool lessThan(const QModelIndex& a, const QModelIndex& b) const override {
        const bool novaA = mContas->Estado(a.row()) == TEstadoDaLinha::Inserida;
        const bool novaB = mContas->Estado(b.row()) == TEstadoDaLinha::Inserida;
        // When just one of the two is new, the written one goes first whatever its state. Among
        // written rows, codes compare as text: empty, then N, S and T.
        if (novaA != novaB)
            return novaB;
        if (novaA)
            return a.row() < b.row();
        const QString ea = Texto(mContas->Valor(a.row(), kEstado)).trimmed();
        const QString eb = Texto(mContas->Valor(b.row(), kEstado)).trimmed();
        return ea < eb;
    }

private:
    QPointer<TTabelaEditada> mContas;
};

// Moves values between the edit boxes of the tabs and the table: texts (an empty box
// over an empty column changes nothing), the date, the currency amount, the state list,
// and the code, which cannot be left empty.
class TDelegadoDosCampos : public QStyledItemDelegate {
public:
    explicit TDelegadoDosCampos(QObject* parent) : QStyledItemDelegate(parent) {}

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QVariant v = index.data(Qt::EditRole);
        const QString tipo = editor->property("tipoDoCampo").toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // A code outside the list gives index -1 and an unselected box. setModelData takes
            // that as nothing to store, so an unknown state survives a visit to its row.
            combo->setCurrentIndex(combo->findData(Texto(v).trimmed()));
            return;
        }
        auto* linha = qobject_cast<QLineEdit*>(editor);
        if (!linha)
            return;
        if (tipo == QLatin1String("data"))
            linha->setText(v.isNull() || EstaVazio(v) ? QString() : DataTexto(v.toDate()));
        else if (tipo == QLatin1String("moeda"))
            linha->setText(v.isNull() ? QString() : LocaleBR().toString(v.toDouble(), 'f', 2));
        else
            linha->setText(Texto(v));
        // A text longer than the box then shows its beginning instead of its end.
        linha->setCursorPosition(0);
    }

    // The mapper submits a box when it loses focus, changed or not, so each branch compares with
    // the stored value first and calls setData only for a real difference.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const QVariant atual = index.data(Qt::EditRole);
        const QString tipo = editor->property("tipoDoCampo").toString();
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            if (combo->currentIndex() < 0)
                return;
            const QString codigo = combo->currentData().toString();
            // The stored code is trimmed for the comparison, so "S" against "S " is no change.
            // Choosing the entry with an empty code stores null.
            if (codigo != Texto(atual).trimmed())
                model->setData(index, codigo.isEmpty() ? QVariant() : QVariant(codigo));
            return;
        }
        auto* linha = qobject_cast<QLineEdit*>(editor);
        if (!linha)
            return;
        const QString texto = linha->text();
        if (tipo == QLatin1String("data")) {
            // The input mask keeps its slashes in an empty box, which reads "//". Stripping
            // separators and blanks tells that case, stored as null, from a date only partly
            // typed, which is refused.
            QString digitos = texto;
            digitos.remove(QLatin1Char('/')).remove(QLatin1Char(' ')).remove(QLatin1Char('_'));
            QVariant valor;
            if (!digitos.isEmpty()) {
                const QDate data = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
                if (!data.isValid()) {
                    RecusaValorDaCelula(editor, index, QStringLiteral("Erro: data inválida: ") + texto);
                    // The refused text, such as 31/02/2024, is replaced by the date still in the
                    // table.
                    setEditorData(editor, index);
                    return;
                }
                valor = data;
            }
            // Clearing counts as a change only when a date was stored. Otherwise the dates are
            // compared, and a null stored value gives an invalid date, which differs from any
            // valid one.
            if (valor.isNull() ? !atual.isNull() : valor.toDate() != atual.toDate())
                model->setData(index, valor);
            return;
        }
        if (tipo == QLatin1String("moeda")) {
            const QVariant valor = texto.trimmed().isEmpty() ? QVariant() : QVariant(ParaNumero(texto));
            if (valor.isNull() != atual.isNull() || (!valor.isNull() && valor.toDouble() != atual.toDouble()))
                model->setData(index, valor);
            // Reloads the box from the table even without a change, so an amount typed as 10 comes
            // back with its two decimals.
            setEditorData(editor, index);
            return;
        }
        // A box left as it was is no change (the empty code of a new row included).
        if (texto == Texto(atual) || (texto.isEmpty() && atual.isNull()))
            return;
        // Reached only when the text differs from the stored code, so this refuses clearing an
        // existing code and puts the old one back.
        if (tipo == QLatin1String("codigo") && EstaVazio(QVariant(texto))) {
            RecusaValorDaCelula(editor, index, kPrefixoInvalida + texto + kSufixoInvalida);
            setEditorData(editor, index);
            return;
        }
        model->setData(index, texto);
    }
};

} // namespace

// Pairs of caption and code, shared by the grid's list and the box in the tab, so a state added
// here appears in both. Inativa and the sort order depend on the codes.
QList<QPair<QString, QString>> TCadastroDeContas::EstadosDaConta() {
    return {{QStringLiteral("Ativa"), QStringLiteral("S")},
            {QStringLiteral("Inativa"), QStringLiteral("N")},
            {QStringLiteral("Ativa mas, não é gerencial"), QStringLiteral("T")},
            {QStringLiteral("(vazio)"), QString()}};
}

TCadastroDeContas::TCadastroDeContas(const TItemDoMenu& item, TCadastrosDaEmpresa* cadastros, QWidget* parent)
    : TTelaDeCadastroDaEmpresa(item.titulo.isEmpty() ? Titulo : item.titulo, cadastros, parent) {
    setObjectName(QStringLiteral("CadastroDeContas"));
    auto* divisor = new QSplitter(Qt::Horizontal, Corpo());
    divisor->setObjectName(QStringLiteral("mDivisor"));
    // The order of adding fixes the indexes used by the stretch factors below: 0 is the grid's
    // side, 1 the tabs.
    divisor->addWidget(mBrowse);
    mAbas = new QTabWidget(divisor);
    mAbas->setObjectName(QStringLiteral("mAbas"));
    divisor->addWidget(mAbas);
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 1);
    auto* coluna = new QHBoxLayout(Corpo());
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(divisor);
    CriaAbas();
    CriaBotaoMaiusculas([this] { Cadastros().AjustaDescricaoDasContas(); });
}

// Gives null for a column that has no box.
QWidget* TCadastroDeContas::Campo(const QString& coluna) const {
    return mCampos.value(coluna);
}

void TCadastroDeContas::CriaAbas() {
    // The column name serves as the key in mCampos, as the object name after an "m", and in Monta
    // to find the table's column, so it must match the table. An unlisted type is treated as plain
    // text.
    struct TCampo {
        const char* coluna;
        const char* rotulo;
        const char* tipo; // "", "codigo", "data", "moeda", "estado"
    };
    const QList<QPair<QString, QList<TCampo>>> abas = {
        {QStringLiteral("Conta"),
         {{"CONTA", "Conta", "codigo"},
          {"CONTAATIVA", "Conta Ativa", "estado"},
          {"CONTADIGITO", "Dígito Conta", ""},
          {"DESCRICAO", "Descricao", ""},
          {"ABERTURA", "Data Abertura", "data"},
          {"BANCO", "Código do Banco", ""},
          {"BANCODIGITO", "Digito Banco", ""},
          {"BANCONOME", "Nome Banco", ""},
          {"AGENCIA", "Agencia", ""},
          {"AGENCIADIGITO", "Dígito Agencia", ""},
          {"CPF_CNPJ", "CPF/CNPJ", ""},
          {"IDENT_INSC", "RG/Insc.Estadual", ""},
          {"LIMITE", "Limite da Conta", "moeda"},
          {"OBSERVACAO", "Observação", ""},
          {"CODCONTABIL", "Código Contábil", ""}}},
        {QStringLiteral("Contato"),
         {{"CONTATO", "Contato", ""},
          {"GERENTE", "Gerente", ""},
          {"TELEFONE", "Telefone", ""},
          {"EMAIL", "Email", ""}}},
        {QStringLiteral("Endereço"),
         {{"ENDERECO", "Endereço", ""},
          {"BAIRRO", "Bairro", ""},
          {"CIDADE", "Cidade", ""},
          {"ESTADO", "Estado", ""},
          {"CEP", "CEP", ""}}},
        {QStringLiteral("Cobrança"),
         {{"CODCEDENTE", "Código Cedente P/Cobrança", ""},
          {"CARTEIRACOBRANCA", "Carteira Cobrança", ""},
          {"CONVENIOCOBRANCA", "Convênio Cobrança", ""},
          {"PREFIXONOSSONUMERO", "Prefixo p/Nosso Número Cobrança", ""},
          {"PROXIMONOSSONUMERO", "Próximo Nosso Número", ""}}},
    };
    for (const auto& [titulo, campos] : abas) {
        auto* pagina = new QWidget(mAbas);
        auto* formulario = new QFormLayout(pagina);
        for (const TCampo& campo : campos) {
            const QString coluna = QLatin1String(campo.coluna);
            const QString tipo = QLatin1String(campo.tipo);
            QWidget* caixa = nullptr;
            if (tipo == QLatin1String("estado")) {
                auto* combo = new QComboBox(pagina);
                for (const auto& [legenda, codigo] : EstadosDaConta())
                    combo->addItem(legenda, codigo);
                caixa = combo;
            } else {
                auto* linha = new QLineEdit(pagina);
                // The mask accepts digits only and supplies the slashes; setModelData counts on
                // this dd/MM/yyyy layout.
                if (tipo == QLatin1String("data"))
                    linha->setInputMask(QStringLiteral("99/99/9999;_"));
                caixa = linha;
            }
            caixa->setObjectName(QStringLiteral("m") + coluna);
            // TDelegadoDosCampos chooses its conversion from this property; without it a date or
            // an amount would be handled as plain text.
            caixa->setProperty("tipoDoCampo", tipo);
            formulario->addRow(QString::fromUtf8(campo.rotulo), caixa);
            mCampos.insert(coluna, caixa);
            // The box exists but is not shown.
            if (coluna == QLatin1String("IDENT_INSC")) {
                // Done after addRow, since the label can be looked up only once the row exists.
                // The hidden box stays in mCampos and is mapped like the others.
                caixa->hide();
                if (QWidget* rotulo = formulario->labelForField(caixa))
                    rotulo->hide();
            }
        }
        mAbas->addTab(pagina, titulo);
    }
}

void TCadastroDeContas::Monta() {
    TCadastrosDaEmpresa& c = Cadastros();
    TTabelaEditada& t = *c.TabelaCadContas;
    mOrdem = new TOrdemDasContas(t, this);
    auto vermelho = [](const QModelIndex& i) {
        TDestaque d;
        const QModelIndex ti = IndiceDaTabela(i);
        // The grid hands over proxy indexes, so the index is first taken back to the table. The
        // state is read from the row, whatever cell is painted, which turns the account code red
        // for an inactive account.
        if (ti.isValid())
            d.vermelho = Inativa(static_cast<const TTabelaEditada*>(ti.model())->Valor(ti.row(), kEstado));
        return d;
    };
    QTableView* grade =
        CriaGrade(t,
                  {kConta, kEstado, QStringLiteral("DESCRICAO"), QStringLiteral("AGENCIA"),
                   QStringLiteral("AGENCIADIGITO"), QStringLiteral("BANCONOME"), QStringLiteral("TELEFONE"),
                   QStringLiteral("CONTATO"), QStringLiteral("GERENTE"), QStringLiteral("EMAIL")},
                  mOrdem);
    // The table's column numbers are valid in the grid because the proxy rearranges rows, not
    // columns.
    grade->setItemDelegateForColumn(t.Coluna(kConta),
                                    new TDelegadoCodigoObrigatorio(t.Largura(kConta), false, kPrefixoInvalida,
                                                                   kSufixoInvalida, vermelho, grade));
    grade->setItemDelegateForColumn(t.Coluna(kEstado), new TDelegadoLista(EstadosDaConta(), {}, grade));
    mBrowse->SetFonte(&t);
    // Searches run on the separate search copy, whose cursor is its own, so they do not move the
    // row being edited. The copy stays owned by the registers object.
    mBrowse->SetFonteDeBusca(c.TabelaPesquisaCadContas.get());
    mBrowse->SetGrade(grade);
    mBrowse->ArrumaBotoes();
    grade->verticalHeader()->setDefaultSectionSize(int(TamanhoDaFonte() * 2.4));
    grade->setColumnWidth(t.Coluna(kConta), 120);
    grade->setColumnWidth(t.Coluna(QStringLiteral("DESCRICAO")), 300);

    // The tabs follow the grid's current row.
    for (auto it = mCampos.constBegin(); it != mCampos.constEnd(); ++it)
        if (auto* linha = qobject_cast<QLineEdit*>(it.value())) {
            // Limits typing to the column's width. A width of zero or less leaves the box's
            // default limit, and the state list is skipped by the cast.
            const int largura = t.Largura(it.key());
            if (largura > 0)
                linha->setMaxLength(largura);
        }
    mMapa = new QDataWidgetMapper(this);
    mMapa->setModel(mOrdem);
    // Model and delegate are set before the mappings: changing the model drops existing mappings,
    // and addMapping installs the current delegate as the box's event filter, which is what
    // commits its value.
    mMapa->setItemDelegate(new TDelegadoDosCampos(mMapa));
    mMapa->setSubmitPolicy(QDataWidgetMapper::AutoSubmit);
    for (auto it = mCampos.constBegin(); it != mCampos.constEnd(); ++it)
        mMapa->addMapping(it.value(), t.Coluna(it.key()));
    auto segue = [this, grade] {
        const QModelIndex atual = grade->currentIndex();
        // With no current row the tabs are disabled, so nothing can be typed that has no account
        // to go to.
        mAbas->setEnabled(atual.isValid());
        mMapa->setCurrentIndex(atual.isValid() ? atual.row() : -1);
    };
    connect(grade->selectionModel(), &QItemSelectionModel::currentChanged, this, segue);
    // Queued so that the grid has finished handling the reset before its current index is read.
    connect(mOrdem, &QAbstractItemModel::modelReset, this, segue, Qt::QueuedConnection);
    // A new sort can move the current account to another row without changing the grid's current
    // record. If a new state takes it from row 2 to row 5, the mapper must be told 5.
    connect(mOrdem, &QAbstractItemModel::layoutChanged, this, segue);
    // Sets the tabs' starting state, since no signal may have fired since the connections were
    // made.
    segue();
}

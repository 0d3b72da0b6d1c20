/*
 * Shows the companies table in a grid and checks a code as soon as its cell is left, before the
 * table's own checks run. The base window drives it: AbreCadastros opens the table, then Monta
 * connects it to the browse panel, creates the grid and gives each column its editor. The table
 * belongs to the window, while the panel, the grid and the code editor only refer to it.
 */
#include "system/screens/CadastroEmpresas.h"

#include "common/Erro.h"
#include "db/TabelaEditada.h"
#include "system/Empresas.h"
#include "ui/MaisNovoMeuBrowse.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// A one-line editor limited to a number of characters.
class TDelegadoTextoLimitado : public QStyledItemDelegate {
public:
    TDelegadoTextoLimitado(int tamanho, QObject* parent) : QStyledItemDelegate(parent), mTamanho(tamanho) {}
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        // The limit applies only when the default editor is a line edit; another kind of editor is
        // returned unchanged.
        if (auto* linha = qobject_cast<QLineEdit*>(editor))
            linha->setMaxLength(mTamanho);
        return editor;
    }

private:
    int mTamanho;
};
} // namespace

// --- TDelegadoCodigoDaEmpresa ------------------------------------------------------------

TDelegadoCodigoDaEmpresa::TDelegadoCodigoDaEmpresa(TTabelaEditada& tabela, QObject* parent)
    : TDelegadoMaiusculas(3, parent), mTabela(tabela) {}

void TDelegadoCodigoDaEmpresa::setModelData(QWidget* editor, QAbstractItemModel* model,
                                            const QModelIndex& index) const {
    auto* linha = qobject_cast<QLineEdit*>(editor);
    if (!linha)
        return;
    const QString codigo = linha->text().toUpper();
    // A null cell compares as empty text. Returning here also keeps a user who merely passes
    // through a new row's empty code from getting an error.
    const QVariant atual = index.data(Qt::EditRole);
    // A cell left as it was is no change (the empty code of a new row included).
    if ((atual.isNull() ? QString() : atual.toString()) == codigo)
        return;
    const QVariant chave =
        index.siblingAtColumn(mTabela.Coluna(mTabela.Definicao().chave)).data(Qt::EditRole);
    try {
        Empresas::VerificaCodigo(mTabela.Banco(), codigo, chave);
        // An inserted row has no stored code to change from. For others the check starts from the
        // old value, not the cell's: with "001" stored and "002" pending, typing "003" is checked
        // as "001" to "003".
        if (mTabela.Estado(index.row()) != TEstadoDaLinha::Inserida) {
            const QVariant gravado =
                TLinhaParaGravar(mTabela, index.row()).ValorAntigo(QStringLiteral("CODIGO"));
            Empresas::VerificaTrocaDeCodigo(gravado.isNull() ? QString() : gravado.toString(), codigo);
        }
    } catch (const TErro& e) {
        // Returning without setData leaves the previous code in the model.
        RecusaValorDaCelula(editor, index, e.Mensagem());
        return;
    }
    model->setData(index, codigo, Qt::EditRole);
}

// --- TCadastroEmpresas -------------------------------------------------------------------

TCadastroEmpresas::TCadastroEmpresas(QWidget* parent) : TTelaDeCadastro(Titulo, parent) {
    setObjectName(QStringLiteral("CadastroEmpresas"));
    auto* coluna = new QVBoxLayout(Corpo());
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(mBrowse);
}

// mTabela is a member of this class and is destroyed before the base class gets to delete its
// child widgets. Left to that, the panel would outlive its table.
TCadastroEmpresas::~TCadastroEmpresas() {
    // The grid goes before the table it shows.
    delete mBrowse;
    mBrowse = nullptr;
}

bool TCadastroEmpresas::AbreCadastros() {
    mTabela = Empresas::AbreEmpresas();
    // Monta dereferences the table without a test, so it may run only after this returned true.
    return mTabela != nullptr;
}

void TCadastroEmpresas::Monta() {
    TTabelaEditada& t = *mTabela;
    mBrowse->SetFonte(&t);
    CriaGrade(t, {QStringLiteral("CODIGO"), QStringLiteral("NOME")});
    const int codigo = t.Coluna(QStringLiteral("CODIGO"));
    const int nome = t.Coluna(QStringLiteral("NOME"));
    // The view does not take ownership of a column delegate; the grid as parent frees it. This one
    // keeps a reference to the table, so it must not outlive it.
    mGrade->setItemDelegateForColumn(codigo, new TDelegadoCodigoDaEmpresa(t, mGrade));
    mGrade->setItemDelegateForColumn(nome, new TDelegadoTextoLimitado(LarguraDoNome, mGrade));
    mBrowse->SetGrade(mGrade);
    // Data rows 2.4 times the font size high, truncated.
    mGrade->verticalHeader()->setDefaultSectionSize(int(TamanhoDaFonte() * 2.4));
    mGrade->setWordWrap(false);
    mGrade->setColumnWidth(codigo, 90);
    mGrade->setColumnWidth(nome, 480);
}

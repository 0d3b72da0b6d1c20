/*
 * Shows the users table in a grid with three of its columns: name, level and configuration. The
 * level is stored as a number but shown and chosen by its description, with DescricoesDosNiveis
 * translating both ways by position. AbreCadastros must succeed before Monta, which uses the table
 * unchecked; the checks on saving are those AbreUsuarios installs.
 */
#include "system/screens/CadastroUsuarios.h"

#include "db/TabelaEditada.h"
#include "system/Usuarios.h"
#include "ui/DelegadosDaGrade.h"
#include "ui/MaisNovoMeuBrowse.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTableView>
#include <QVBoxLayout>

// --- TDelegadoNivel ---------------------------------------------------------------

QString TDelegadoNivel::displayText(const QVariant& value, const QLocale& locale) const {
    bool ok = false;
    const int nivel = value.toInt(&ok);
    // A null value can still convert to 0 successfully, so without the null test a missing level
    // would read "Proprietario". A number outside the list, such as 7, is shown as it is.
    if (ok && !value.isNull() && nivel >= 0 && nivel < DescricoesDosNiveis().size())
        return DescricoesDosNiveis().at(nivel);
    return QStyledItemDelegate::displayText(value, locale);
}

QWidget* TDelegadoNivel::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                      const QModelIndex&) const {
    auto* combo = new QComboBox(parent);
    combo->addItems(DescricoesDosNiveis());
    return combo;
}

void TDelegadoNivel::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = static_cast<QComboBox*>(editor);
    const QVariant valor = index.data(Qt::EditRole);
    // A missing level selects nothing, so that a new user is not offered level 0 by default.
    combo->setCurrentIndex(valor.isNull() ? -1 : valor.toInt());
}

void TDelegadoNivel::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    const int nivel = static_cast<QComboBox*>(editor)->currentIndex();
    // With nothing selected the index is -1 and the cell is left alone; ValidaUsuario then refuses
    // a level that is still missing. Otherwise the index is the level: the second entry stores 1.
    if (nivel >= 0)
        model->setData(index, nivel, Qt::EditRole);
}

// --- TCadastroUsuarios ------------------------------------------------------------

TCadastroUsuarios::TCadastroUsuarios(QWidget* parent) : TTelaDeCadastro(Titulo, parent) {
    setObjectName(QStringLiteral("CadastroUsuarios"));
    auto* coluna = new QVBoxLayout(Corpo());
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(mBrowse);
}

// The table member dies right after this body, earlier than the base class's child widgets, so the
// panel has to be deleted here.
TCadastroUsuarios::~TCadastroUsuarios() {
    // The grid goes before the table it shows.
    delete mBrowse;
    mBrowse = nullptr;
}

bool TCadastroUsuarios::AbreCadastros() {
    mTabela = AbreUsuarios();
    return mTabela != nullptr;
}

void TCadastroUsuarios::Monta() {
    TTabelaEditada& t = *mTabela;
    mBrowse->SetFonte(&t);
    CriaGrade(t, {QStringLiteral("NMEUSR"), QStringLiteral("NVLUSR"), QStringLiteral("ARQVCONFIG")});
    // The length limit comes from the table's column width, so the editor follows the column if
    // its size changes.
    auto* nome = new TDelegadoMaiusculas(t.Largura(QStringLiteral("NMEUSR")), mGrade);
    mGrade->setItemDelegateForColumn(t.Coluna(QStringLiteral("NMEUSR")), nome);
    mGrade->setItemDelegateForColumn(t.Coluna(QStringLiteral("NVLUSR")), new TDelegadoNivel(mGrade));
    auto* configuracao = new TDelegadoMaiusculas(t.Largura(QStringLiteral("ARQVCONFIG")), mGrade);
    mGrade->setItemDelegateForColumn(t.Coluna(QStringLiteral("ARQVCONFIG")), configuracao);
    mBrowse->SetGrade(mGrade);
    // Data rows 2.4 times the font size high, truncated.
    mGrade->verticalHeader()->setDefaultSectionSize(int(TamanhoDaFonte() * 2.4));
    mGrade->setColumnWidth(t.Coluna(QStringLiteral("NMEUSR")), 160);
    mGrade->setColumnWidth(t.Coluna(QStringLiteral("NVLUSR")), 180);
    mGrade->setColumnWidth(t.Coluna(QStringLiteral("ARQVCONFIG")), 220);
}

#include "system/screens/CadastroUsuarios.h"

#include "common/Interacao.h"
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
    combo->setCurrentIndex(valor.isNull() ? -1 : valor.toInt());
}

void TDelegadoNivel::setModelData(QWidget* editor, QAbstractItemModel* model,
                                  const QModelIndex& index) const {
    const int nivel = static_cast<QComboBox*>(editor)->currentIndex();
    if (nivel >= 0)
        model->setData(index, nivel, Qt::EditRole);
}

// --- TCadastroUsuarios ------------------------------------------------------------

TCadastroUsuarios::TCadastroUsuarios(QWidget* parent) : TFormBasico(parent) {
    setObjectName(QStringLiteral("CadastroUsuarios"));
    DefineCabecalho(Titulo);
    mBrowse = new TmMaisNovoMeuBrowse(Corpo());
    mBrowse->setObjectName(QStringLiteral("mBrowse"));
    auto* coluna = new QVBoxLayout(Corpo());
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(mBrowse);
}

TCadastroUsuarios::~TCadastroUsuarios() {
    // The grid goes before the table it shows.
    delete mBrowse;
    mBrowse = nullptr;
}

void TCadastroUsuarios::FormShow() {
    mTabela = AbreUsuarios();
    if (!mTabela) {
        MostraMensagem(QStringLiteral("Nao consegui abrir a tabela!"));
        Fecha();
        return;
    }
    TTabelaEditada& t = *mTabela;
    mBrowse->SetFonte(&t);
    mGrade = new QTableView(mBrowse);
    mGrade->setObjectName(QStringLiteral("mGrade"));
    mGrade->setModel(&t);
    const QStringList visiveis = {QStringLiteral("NMEUSR"), QStringLiteral("NVLUSR"),
                                  QStringLiteral("ARQVCONFIG")};
    for (int c = 0; c < t.columnCount(); ++c)
        mGrade->setColumnHidden(c, !visiveis.contains(t.Colunas().at(c)));
    // Shown in this order whatever the order of the query.
    for (int i = 0; i < visiveis.size(); ++i) {
        QHeaderView* cabecalho = mGrade->horizontalHeader();
        cabecalho->moveSection(cabecalho->visualIndex(t.Coluna(visiveis.at(i))), i);
    }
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
    mGrade->setFocus();
}

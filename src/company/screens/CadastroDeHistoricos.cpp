/*
 * Shows the histories table in a browse panel with three columns and marks the rows whose
 * direction is not a known one. The constructor places the panel and adds the header button, whose
 * click goes to the registers object. Monta() builds the grid, attaches the list editor of the
 * direction and connects table, search table and grid to the panel.
 */
#include "company/screens/CadastroDeHistoricos.h"

#include "company/CadastrosDaEmpresa.h"
#include "company/screens/DelegadosDosCadastros.h"
#include "ui/MaisNovoMeuBrowse.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>

TCadastroDeHistoricos::TCadastroDeHistoricos(const TItemDoMenu& item, TCadastrosDaEmpresa* cadastros,
                                             QWidget* parent)
    : TTelaDeCadastroDaEmpresa(Titulo, cadastros, parent) {
    // The caption is Titulo whatever the menu item says.
    Q_UNUSED(item);
    setObjectName(QStringLiteral("CadastroDeHistoricos"));
    auto* coluna = new QHBoxLayout(Corpo());
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(mBrowse);
    // Cadastros() is called at the click, not here, so the button works on the registers in use at
    // that moment.
    CriaBotaoMaiusculas([this] { Cadastros().AjustaDescricaoDosHistoricos(); });
}

void TCadastroDeHistoricos::Monta() {
    TCadastrosDaEmpresa& c = Cadastros();
    TTabelaEditada& t = *c.TabelaCadHistoricos;
    QTableView* grade =
        CriaGrade(t, {QStringLiteral("CODIGO"), QStringLiteral("HISTORICO"), QStringLiteral("DEB_CRED")});
    // The third pair lets the user clear the direction: "(vazio)" goes with a null string.
    grade->setItemDelegateForColumn(t.Coluna(QStringLiteral("DEB_CRED")),
                                    new TDelegadoLista(
                                        {{QStringLiteral("Entrada"), QStringLiteral("E")},
                                         {QStringLiteral("Saida"), QStringLiteral("S")},
                                         {QStringLiteral("(vazio)"), QString()}},
                                        [](const QModelIndex& i) {
                                            // The edit role is read because the comparison below
                                            // is with the codes, not with the texts of the list. A
                                            // null direction turns into an empty string and is
                                            // marked; so is a lower-case "e", since the comparison
                                            // is case-sensitive.
                                            const QString v = i.data(Qt::EditRole).toString();
                                            TDestaque d;
                                            d.vermelho = d.negrito =
                                                v != QLatin1String("E") && v != QLatin1String("S");
                                            return d;
                                        },
                                        grade));
    mBrowse->SetFonte(&t);
    mBrowse->SetFonteDeBusca(c.TabelaPesquisaCadHistoricos.get());
    mBrowse->SetGrade(grade);
    grade->verticalHeader()->setDefaultSectionSize(int(TamanhoDaFonte() * 2.4));
    grade->setColumnWidth(t.Coluna(QStringLiteral("CODIGO")), 90);
    grade->setColumnWidth(t.Coluna(QStringLiteral("HISTORICO")), 520);
    grade->setColumnWidth(t.Coluna(QStringLiteral("DEB_CRED")), 140);
}

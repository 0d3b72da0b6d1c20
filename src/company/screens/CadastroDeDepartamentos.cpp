/*
 * Shows the departments table in an editable grid inside the browse panel. The constructor places
 * the panel in the screen's body, and Monta() builds the grid from the registers that Cadastros()
 * returns. It gives three columns editors of their own, then hands table, search table and grid to
 * the panel.
 */
#include "company/screens/CadastroDeDepartamentos.h"

#include "company/CadastrosDaEmpresa.h"
#include "company/screens/DelegadosDosCadastros.h"
#include "ui/MaisNovoMeuBrowse.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTableView>

// An item without a title, as in the default argument, falls back to Titulo.
TCadastroDeDepartamentos::TCadastroDeDepartamentos(const TItemDoMenu& item, TCadastrosDaEmpresa* cadastros,
                                                   QWidget* parent)
    : TTelaDeCadastroDaEmpresa(item.titulo.isEmpty() ? Titulo : item.titulo, cadastros, parent) {
    setObjectName(QStringLiteral("CadastroDeDepartamentos"));
    auto* coluna = new QHBoxLayout(Corpo());
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(mBrowse);
}

void TCadastroDeDepartamentos::Monta() {
    TCadastrosDaEmpresa& c = Cadastros();
    TTabelaEditada& t = *c.TabelaCadDepartamentos;
    QTableView* grade =
        CriaGrade(t, {QStringLiteral("CODIGO"), QStringLiteral("NOME"), QStringLiteral("TIPOIDENTIFICACAO"),
                      QStringLiteral("CEI_CNPJ"), QStringLiteral("CONTATO"), QStringLiteral("CEP"),
                      QStringLiteral("ENDERECO"), QStringLiteral("NUMERO"), QStringLiteral("BAIRRO"),
                      QStringLiteral("CIDADE"), QStringLiteral("ESTADO"), QStringLiteral("EMAIL"),
                      QStringLiteral("TELEFONE"), QStringLiteral("FAX")});
    // Columns are found by name, so the order given to CriaGrade can change without touching these
    // lines. A Qt view does not own its delegates, so the grid goes along as the last argument.
    grade->setItemDelegateForColumn(t.Coluna(QStringLiteral("CODIGO")),
                                    new TDelegadoMaiusculas(t.Largura(QStringLiteral("CODIGO")), grade));
    grade->setItemDelegateForColumn(t.Coluna(QStringLiteral("ESTADO")),
                                    new TDelegadoMaiusculas(t.Largura(QStringLiteral("ESTADO")), grade));
    // Pairs the text offered with the code, so "3 CEI" goes with "3". The empty braces stand where
    // a highlight function could go.
    grade->setItemDelegateForColumn(t.Coluna(QStringLiteral("TIPOIDENTIFICACAO")),
                                    new TDelegadoLista({{QStringLiteral("1 CNPJ"), QStringLiteral("1")},
                                                        {QStringLiteral("3 CEI"), QStringLiteral("3")},
                                                        {QStringLiteral("4 CPF"), QStringLiteral("4")}},
                                                       {}, grade));
    mBrowse->SetFonte(&t);
    mBrowse->SetFonteDeBusca(c.TabelaPesquisaCadDepartamentos.get());
    mBrowse->SetGrade(grade);
    // The cast drops the fraction: a font size of 9 gives 21.6, hence rows of 21 pixels.
    grade->verticalHeader()->setDefaultSectionSize(int(TamanhoDaFonte() * 2.4));
    grade->setColumnWidth(t.Coluna(QStringLiteral("NOME")), 260);
}

/*
 * Builds a card of labelled editors from one table of field descriptions and moves values between
 * those editors and row 0 of the company record. The constructor creates the editors without
 * touching the database; FormShow then binds mTabela, sets text lengths and calls Carrega.
 * MostraNoEditor and ValorDoEditor are the two directions of one conversion, so a change to how a
 * kind of editor shows a value needs its counterpart in the other. Grava copies the differing
 * values into the row and posts it, while Esc cancels the row and loads it again. Until mTabela is
 * set, Carrega does nothing and Grava returns false.
 */
#include "company/screens/CadastroEmpresas2.h"

#include "common/Interacao.h"
#include "common/Rotinas.h"
#include "company/DMDaEmpresa.h"
#include "db/TabelaEditada.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Each item must be the code, a blank and then the text: Funcoes cuts the text after the first
// blank and CodigoDoItem takes what stands before it.
const QStringList& Qualificacoes() {
    static const QStringList itens = {
        QStringLiteral("203 Diretor"),
        QStringLiteral("204 Conselheiro de Administração"),
        QStringLiteral("205 Administrador"),
        QStringLiteral("206 Administrador do Grupo"),
        QStringLiteral("207 Administrador de Sociedade Filiada"),
        QStringLiteral("220 Administrador Judicial - Pessoa Física"),
        QStringLiteral("222 Administrador Judicial - Pessoa Jurídica - Profissional Responsável"),
        QStringLiteral("223 Administrador Judicial/Gestor"),
        QStringLiteral("226 Gestor Judicial"),
        QStringLiteral("309 Procurador"),
        QStringLiteral("312 Inventariante"),
        QStringLiteral("313 Liquidante"),
        QStringLiteral("315 Interventor"),
        QStringLiteral("801 Empresário"),
        QStringLiteral("900 Contador"),
        QStringLiteral("999 Outros"),
    };
    return itens;
}

// Drops the code and keeps the rest, inner blanks included: "206 Administrador do Grupo" gives
// "Administrador do Grupo". The order stays that of Qualificacoes.
QStringList Funcoes() {
    QStringList funcoes;
    for (const QString& q : Qualificacoes())
        funcoes << q.section(QLatin1Char(' '), 1);
    return funcoes;
}

// "203 Diretor" -> "203"; "1   Contador" -> "1".
QString CodigoDoItem(const QString& item) {
    // An empty item gives an empty code, which is how the blank first entry of a list turns into
    // "no value".
    return item.section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
}

// Null and the empty string come out equal here, so Grava does not take one for a change of the
// other.
QString Texto(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

} // namespace

// The list is built on the first call and kept, so the constructor, loading and saving go through
// the same fields in the same order. The order is also that of the rows on the card, and the first
// field receives the focus in FormShow.
const QList<TCadastroEmpresas2::TCampo>& TCadastroEmpresas2::Campos() {
    auto campo = [](const QString& rotulo, const QString& coluna, TEditor editor = TEditor::Texto,
                    const QStringList& itens = {}, bool guardaCodigo = false) {
        TCampo c;
        c.rotulo = rotulo;
        c.coluna = coluna;
        c.editor = editor;
        c.itens = itens;
        c.guardaCodigo = guardaCodigo;
        return c;
    };
    using E = TEditor;
    static const QList<TCampo> campos = {
        campo(QStringLiteral("CNPJ/CPF"), QStringLiteral("CPF_CNPJ")),
        campo(QStringLiteral("Nome do Titular"), QStringLiteral("TITULAR")),
        campo(QStringLiteral("CPF Titular"), QStringLiteral("CPFTITULAR")),
        campo(QStringLiteral("Qualificação do Titular"), QStringLiteral("TITULARQUALIFICACAO"), E::Lista,
              Qualificacoes(), true),
        campo(QStringLiteral("Função do Titular"), QStringLiteral("TITULARFUNCAO"), E::Lista, Funcoes(),
              false),
        campo(QStringLiteral("Telefone"), QStringLiteral("TELEFONE")),
        campo(QStringLiteral("Fax"), QStringLiteral("FAX")),
        campo(QStringLiteral("Email"), QStringLiteral("EMAIL")),
        campo(QStringLiteral("Pessoa para Contato"), QStringLiteral("CONTATO")),
        campo(QStringLiteral("Endereço"), QStringLiteral("ENDERECO")),
        campo(QStringLiteral("Bairro"), QStringLiteral("BAIRRO")),
        campo(QStringLiteral("Cidade"), QStringLiteral("CIDADE")),
        campo(QStringLiteral("Codigo Município"), QStringLiteral("CODCIDADE")),
        campo(QStringLiteral("UF"), QStringLiteral("ESTADO")),
        campo(QString(), QStringLiteral("CEP")),
        campo(QStringLiteral("I.E./Identidade"), QStringLiteral("IDENT_INSC")),
        campo(QStringLiteral("Insc.Municipal"), QStringLiteral("INSCMUNICIPAL")),
        campo(QStringLiteral("Orgao Onde Foi Registrada"), QStringLiteral("ORGAOONDEREGISTROU")),
        campo(QStringLiteral("Reg.Na Junta Comercial/Cartorio"), QStringLiteral("REGNAJUNTA")),
        campo(QStringLiteral("Data Registro"), QStringLiteral("DATAREGISTRO"), E::Data),
        campo(QStringLiteral("Contador"), QStringLiteral("CONTADOR")),
        campo(QStringLiteral("CPF Contador"), QStringLiteral("CPFCONTADOR")),
        campo(QStringLiteral("CRC do Contador"), QStringLiteral("CRC")),
        campo(QStringLiteral("UF CRC Contador"), QStringLiteral("CONTADORUFCRC")),
        campo(QStringLiteral("Data CRC"), QStringLiteral("CONTADORDATACRC"), E::Data),
        campo(QStringLiteral("Qualificação do Contador"), QStringLiteral("CONTADORQUALIFICACAO"), E::Lista,
              {QStringLiteral("1   Contador"), QStringLiteral("2   Técnicos em Contabilidade")}, true),
        campo(QStringLiteral("Contador email"), QStringLiteral("CONTADOREMAIL")),
        campo(QStringLiteral("Usa Departamentos"), QStringLiteral("USADEPARTAMENTOS"), E::SimNao),
    };
    return campos;
}

TCadastroEmpresas2::TCadastroEmpresas2(QWidget* parent) : TFormBasico(parent) {
    setObjectName(QStringLiteral("CadastroEmpresas2"));
    DefineCabecalho(Titulo);

    auto* coluna = new QVBoxLayout(Corpo());
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);

    mCartao = new QScrollArea(Corpo());
    mCartao->setObjectName(QStringLiteral("mCartao"));
    // Lets the card follow the width of the scroll area, so the growing fields use the room there
    // is.
    mCartao->setWidgetResizable(true);
    auto* cartao = new QWidget;
    auto* linhas = new QFormLayout(cartao);
    linhas->setContentsMargins(16, 12, 16, 12);
    linhas->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    linhas->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The kind of widget made here for each TEditor is the one MostraNoEditor and ValorDoEditor
    // cast to without a check; the three switches must change together.
    for (const TCampo& campo : Campos()) {
        QWidget* editor = nullptr;
        switch (campo.editor) {
        case TEditor::Texto:
            editor = new QLineEdit(cartao);
            break;
        case TEditor::Data: {
            auto* data = new QDateEdit(cartao);
            data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            data->setCalendarPopup(true);
            // A QDateEdit cannot be empty, so its minimum date stands for "no date" and is shown
            // as the special text. That text is one blank because Qt takes an empty special text
            // as none and would show the date itself.
            data->setMinimumDate(DataZero());
            data->setSpecialValueText(QStringLiteral(" "));
            editor = data;
            break;
        }
        case TEditor::Lista: {
            auto* lista = new QComboBox(cartao);
            // Index 0 is the empty choice; MostraNoEditor counts on it and starts its search at
            // index 1.
            lista->addItem(QString());
            lista->addItems(campo.itens);
            editor = lista;
            break;
        }
        case TEditor::SimNao: {
            auto* caixa = new QCheckBox(QStringLiteral("Não"), cartao);
            // The signal comes only when the state changes, so the caption given at creation has
            // to match the unchecked box.
            connect(caixa, &QCheckBox::toggled, caixa, [caixa](bool marcada) {
                caixa->setText(marcada ? QStringLiteral("Sim") : QStringLiteral("Não"));
            });
            editor = caixa;
            break;
        }
        }
        editor->setObjectName(campo.coluna);
        // The column name is the key by which Editor finds the widget, so two fields may not share
        // a column.
        mEditores.insert(campo.coluna, editor);
        // A field without a label, such as CEP, gets an empty caption rather than a lone colon.
        linhas->addRow(campo.rotulo.isEmpty() ? QString() : campo.rotulo + QLatin1Char(':'), editor);
    }
    // The scroll area takes ownership of the card, which was created without a parent.
    mCartao->setWidget(cartao);
    coluna->addWidget(mCartao, 1);

    auto* barra = new QWidget(Corpo());
    barra->setObjectName(QStringLiteral("mBarraInferior"));
    barra->setFixedHeight(34);
    mBotaoGravar = new QPushButton(QStringLiteral("Gravar"), barra);
    mBotaoGravar->setObjectName(QStringLiteral("mBotaoGravar"));
    mBotaoGravar->setToolTip(QStringLiteral("Grava o registro atual"));
    mBotaoGravar->setGeometry(30, 4, 90, 26);
    connect(mBotaoGravar, &QPushButton::clicked, this, [this] { Grava(); });
    coluna->addWidget(barra);
}

// The conditions run in order and stop at the first that fails: the connection, the opening of the
// table, the table itself and at least one row. On failure the form closes with mTabela still
// null.
void TCadastroEmpresas2::FormShow() {
    TDMDaEmpresa& dm = DMDaEmpresa();
    if (!dm.Banco.Conectado() || !dm.AbreConfigEmpresa() || !dm.TabelaConfigEmpresa ||
        dm.TabelaConfigEmpresa->Linhas() == 0) {
        MostraMensagem(QStringLiteral("Nao consegui abrir a tabela!"));
        Fecha();
        return;
    }
    // A borrowed pointer: the data module keeps ownership of the table.
    mTabela = dm.TabelaConfigEmpresa.get();
    for (const TCampo& campo : Campos()) {
        if (auto* linha = qobject_cast<QLineEdit*>(Editor(campo.coluna))) {
            // A width of zero or less sets no limit. The limits are in place before Carrega fills
            // the editors.
            const int largura = mTabela->Largura(campo.coluna);
            if (largura > 0)
                linha->setMaxLength(largura);
        }
    }
    Carrega();
    if (QWidget* primeiro = Editor(Campos().first().coluna))
        primeiro->setFocus();
}

void TCadastroEmpresas2::keyPressEvent(QKeyEvent* evento) {
    // With a table bound, Esc stops here and the base form does not see it; before that it takes
    // the base form's usual path.
    if (evento->key() == Qt::Key_Escape && mTabela) {
        // Cancela undoes values that Grava has already put in the row, as after a post that
        // failed. Text merely typed lives in the editors alone, and Carrega overwrites it.
        if (mTabela->Linhas() > 0)
            mTabela->Cancela(0);
        Carrega();
        evento->accept();
        return;
    }
    TFormBasico::keyPressEvent(evento);
}

void TCadastroEmpresas2::MostraNoEditor(const TCampo& campo, const QVariant& valor) {
    QWidget* editor = Editor(campo.coluna);
    switch (campo.editor) {
    case TEditor::Texto:
        static_cast<QLineEdit*>(editor)->setText(Texto(valor));
        break;
    case TEditor::Data: {
        auto* data = static_cast<QDateEdit*>(editor);
        const QDate d = valor.toDate();
        // Null, invalid and DataZero dates all end at the minimum date and so look blank.
        data->setDate(valor.isNull() || !d.isValid() || d == DataZero() ? data->minimumDate() : d);
        break;
    }
    case TEditor::Lista: {
        auto* lista = static_cast<QComboBox*>(editor);
        const QString texto = Texto(valor).trimmed();
        // 0 picks the blank entry for an empty value; -1 means "not found yet" and keeps the loop
        // going until the first match.
        int indice = texto.isEmpty() ? 0 : -1;
        for (int i = 1; indice < 0 && i < lista->count(); ++i) {
            const QString item = lista->itemText(i);
            // A stored "203" matches "203 Diretor" by its code; in a list without codes the whole
            // text must match, as "Diretor" does.
            if ((campo.guardaCodigo ? CodigoDoItem(item) : item) == texto)
                indice = i;
        }
        if (indice < 0) {
            // A value the list does not know is shown as it is.
            lista->addItem(texto);
            // The added entry stays in the list: a code "250" is its own CodigoDoItem, so the next
            // load finds it instead of adding it twice.
            indice = lista->count() - 1;
        }
        lista->setCurrentIndex(indice);
        break;
    }
    case TEditor::SimNao: {
        auto* caixa = static_cast<QCheckBox*>(editor);
        caixa->setChecked(EhSim(valor));
        caixa->setText(caixa->isChecked() ? QStringLiteral("Sim") : QStringLiteral("Não"));
        break;
    }
    }
}

QVariant TCadastroEmpresas2::ValorDoEditor(const TCampo& campo) const {
    QWidget* editor = Editor(campo.coluna);
    switch (campo.editor) {
    case TEditor::Texto:
        return static_cast<QLineEdit*>(editor)->text();
    case TEditor::Data: {
        const auto* data = static_cast<QDateEdit*>(editor);
        // The reverse of the blank date in MostraNoEditor: the minimum date goes back as null.
        return data->date() == data->minimumDate() ? QVariant() : QVariant(data->date());
    }
    case TEditor::Lista: {
        const QString item = static_cast<QComboBox*>(editor)->currentText();
        // "203 Diretor" gives "203", the blank entry gives an empty string.
        return campo.guardaCodigo ? CodigoDoItem(item) : item;
    }
    case TEditor::SimNao:
        return SimOuNao(static_cast<QCheckBox*>(editor)->isChecked());
    }
    return {};
}

void TCadastroEmpresas2::Carrega() {
    if (!mTabela || mTabela->Linhas() == 0)
        return;
    for (const TCampo& campo : Campos())
        MostraNoEditor(campo, mTabela->Valor(0, campo.coluna));
}

bool TCadastroEmpresas2::Grava() {
    if (!mTabela || mTabela->Linhas() == 0)
        return false;
    TTabelaEditada& t = *mTabela;
    for (const TCampo& campo : Campos()) {
        // A column the table does not have is passed over, so the other fields can still be saved.
        if (t.Coluna(campo.coluna) < 0)
            continue;
        const QVariant antes = t.Valor(0, campo.coluna);
        const QVariant novo = ValorDoEditor(campo);
        // An empty editor over an empty column changes nothing.
        if (EstaVazio(novo) && EstaVazio(antes))
            continue;
        // Dates are compared as dates, with the null state apart, because the text form of a date
        // depends on the type of the stored value. The other kinds are compared as text, where
        // null equals empty.
        if (campo.editor == TEditor::Data ? novo.toDate() == antes.toDate() && novo.isNull() == antes.isNull()
                                          : Texto(novo) == Texto(antes))
            continue;
        t.DefineValor(0, campo.coluna, novo.isValid() ? novo : QVariant());
    }
    // The state of the row decides, not whether the loop above wrote something, so changes already
    // waiting in the row are posted too. With nothing to post the answer is true.
    if (t.Estado(0) == TEstadoDaLinha::Normal)
        return true;
    // After a successful post the editors are filled again from the record; after a failed one
    // they keep what was typed.
    const bool gravou = t.Grava(0);
    if (gravou)
        Carrega();
    return gravou;
}

#pragma once
// The items of the main menu and of the quick-access menu: each one has an id, the
// title of the screen it opens, the report template mask and default for listings,
// and the level bound of the user. The screens register themselves by id
// (app/screens/RegistroDeTelas.h); the main window builds its menus from the trees
// below.

#include <QList>
#include <QString>

struct TItemDoMenu {
    QString id;
    QString titulo;       // title given to the screen (empty: the screen's own)
    QString mascara;      // template file mask of a listing ("Contas - Normal*.REL")
    QString modeloPadrao; // template preselected ("Contas - Normal.REL")
    int nivel = 0;        // > 0: opens only when TemPermissao(nivel, "SEM BIP")
};

namespace IdDoMenu {
inline const QString EmpresaEscolhe = QStringLiteral("EmpresaEscolhe");
inline const QString EmpresaCadastra = QStringLiteral("EmpresaCadastra");
inline const QString EmpresaDadosComplementares = QStringLiteral("EmpresaDadosComplementares");
inline const QString EmpresaListagem = QStringLiteral("EmpresaListagem");
inline const QString Liberacao = QStringLiteral("Liberacao");
inline const QString CopiaDeSeguranca = QStringLiteral("CopiaDeSeguranca");
inline const QString RestauraCopia = QStringLiteral("RestauraCopia");
inline const QString Sair = QStringLiteral("Sair");
inline const QString ContasCadastro = QStringLiteral("ContasCadastro");
inline const QString ContasListagem = QStringLiteral("ContasListagem");
inline const QString HistoricosCadastro = QStringLiteral("HistoricosCadastro");
inline const QString HistoricosListagem = QStringLiteral("HistoricosListagem");
inline const QString DepartamentosCadastro = QStringLiteral("DepartamentosCadastro");
inline const QString DepartamentosListagem = QStringLiteral("DepartamentosListagem");
inline const QString TiposCadastro = QStringLiteral("TiposCadastro");
inline const QString TiposListagem = QStringLiteral("TiposListagem");
inline const QString ParticipantesCadastro = QStringLiteral("ParticipantesCadastro");
inline const QString ParticipantesListagem = QStringLiteral("ParticipantesListagem");
inline const QString Lancamentos = QStringLiteral("Lancamentos");
inline const QString EmiteCheques = QStringLiteral("EmiteCheques");
inline const QString EmiteRecibos = QStringLiteral("EmiteRecibos");
inline const QString ChequesECopiasListagem = QStringLiteral("ChequesECopiasListagem");
inline const QString DetalhesDosSaldos = QStringLiteral("DetalhesDosSaldos");
inline const QString AtualizaSaldo = QStringLiteral("AtualizaSaldo");
inline const QString BaixaContasPagar = QStringLiteral("BaixaContasPagar");
inline const QString BaixaContasReceber = QStringLiteral("BaixaContasReceber");
inline const QString Extrato = QStringLiteral("Extrato");
inline const QString Termos = QStringLiteral("Termos");
inline const QString ResumoDosSaldos = QStringLiteral("ResumoDosSaldos");
inline const QString ResumoReceitasDespesas = QStringLiteral("ResumoReceitasDespesas");
inline const QString ResumoMesAMes = QStringLiteral("ResumoMesAMes");
inline const QString InterativoReceitasDespesas = QStringLiteral("InterativoReceitasDespesas");
inline const QString InterativoMesAMes = QStringLiteral("InterativoMesAMes");
inline const QString MudaData = QStringLiteral("MudaData");
inline const QString UsuariosCadastro = QStringLiteral("UsuariosCadastro");
inline const QString SenhasAltera = QStringLiteral("SenhasAltera");
inline const QString ConfiguracoesGerais = QStringLiteral("ConfiguracoesGerais");
inline const QString ConfiguraLancamentos = QStringLiteral("ConfiguraLancamentos");
inline const QString Sobre = QStringLiteral("Sobre");
inline const QString PapelDeParedeOriginal = QStringLiteral("PapelDeParedeOriginal");
inline const QString PapelDeParedeRepetir = QStringLiteral("PapelDeParedeRepetir");
inline const QString PapelDeParedeEsticar = QStringLiteral("PapelDeParedeEsticar");
inline const QString PapelDeParedeArraste = QStringLiteral("PapelDeParedeArraste");
inline const QString Calculadora = QStringLiteral("Calculadora");
} // namespace IdDoMenu

// Every item with an id, in menu order.
const QList<TItemDoMenu>& ItensDoMenu();
// nullptr for an unknown id.
const TItemDoMenu* ItemDoMenu(const QString& id);

// An entry of a menu tree: an item (its id; empty for an item that does nothing), a
// submenu with its entries, or a separator.
struct TEntradaDoMenu {
    enum class Tipo { Item, Submenu, Separador };
    Tipo tipo = Tipo::Item;
    QString rotulo; // caption exactly as shown, "&" before the shortcut letter
    QString id;
    QList<TEntradaDoMenu> entradas;
};

const QList<TEntradaDoMenu>& EntradasDoMenuPrincipal();
const QList<TEntradaDoMenu>& EntradasDoAcessoRapido();

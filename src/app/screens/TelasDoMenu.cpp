#include "app/screens/TelasDoMenu.h"

#include "app/screens/CopiaDeSeguranca.h"
#include "app/screens/MenuPrincipal.h"
#include "app/screens/RegistraFerramentas.h"
#include "app/screens/RegistraTelasBasicas.h"
#include "app/screens/RegistroDeTelas.h"
#include "cheques/screens/RegistraTelasDeCheques.h"
#include "company/screens/CadastroDeContas.h"
#include "company/screens/CadastroDeDepartamentos.h"
#include "company/screens/CadastroDeHistoricos.h"
#include "company/screens/CadastroDeTipos.h"
#include "company/screens/RegistraTelasDeParticipantes.h"
#include "ledger/DMMovimento.h"
#include "ledger/screens/DetalhesDosSaldos.h"
#include "ledger/screens/LiberacaoMovto.h"
#include "ledger/screens/MovimentoDiario.h"
#include "reports/screens/RegistraTelasDeRelatorios.h"
#include "system/screens/RegistraTelasDeEmpresas.h"
#include "system/screens/RegistraTelasDeUsuarios.h"

// Each screen of the menu is registered here under its item's id, for example
//
//     registro.Registra(IdDoMenu::Lancamentos,
//                       [](const TItemDoMenu& item) { return new TMovimentoDiario(item); });
//
// Items without a registered screen stay disabled in the menus.
void RegistraTelasDoMenu() {
    [[maybe_unused]] TRegistroDeTelas& registro = RegistroDeTelas();
    RegistraTelasBasicas();
    RegistraFerramentas();
    registro.Registra(IdDoMenu::Lancamentos, [](const TItemDoMenu&) {
        auto* tela = new TMovimentoDiario;
        // The ".." buttons and the "Opções" items open their screens as the menu does,
        // beside the entry screen, with the item's level check.
        tela->AbreCadastro = [](const QString& id) {
            if (TMenuPrincipal* principal = TMenuPrincipal::Instancia())
                principal->ExecutaItem(id);
        };
        tela->CadastroDisponivel = [](const QString& id) { return RegistroDeTelas().Registrada(id); };
        return tela;
    });
    registro.Registra(IdDoMenu::DetalhesDosSaldos, [](const TItemDoMenu& item) {
        auto* tela = new TDetalhesDosSaldos(item);
        // The repeat screen opens as another child window.
        tela->MostraTela = [item](QWidget* repete) {
            if (TMenuPrincipal* principal = TMenuPrincipal::Instancia())
                principal->AbreTela([repete](const TItemDoMenu&) { return repete; }, item);
            else
                repete->show();
        };
        return tela;
    });
    registro.Registra(IdDoMenu::AtualizaSaldo, [](const TItemDoMenu&) -> QWidget* {
        DMMovimento().AtualizaSaldos();
        return nullptr;
    });
    registro.Registra(IdDoMenu::Liberacao, [](const TItemDoMenu&) { return new TLiberacaoMovto; });
    registro.Registra(IdDoMenu::CopiaDeSeguranca, [](const TItemDoMenu&) -> QWidget* {
        FazCopiaDeSeguranca();
        return nullptr;
    });
    registro.Registra(IdDoMenu::RestauraCopia, [](const TItemDoMenu&) -> QWidget* {
        RestauraCopiaDeSeguranca(TMenuPrincipal::Instancia());
        return nullptr;
    });
    RegistraTelasDeEmpresas();
    RegistraTelasDeUsuarios();
    RegistraTelasDeRelatorios();
    RegistraTelasDeCheques();
    RegistraTelasDeParticipantes();
    registro.Registra(IdDoMenu::ContasCadastro,
                      [](const TItemDoMenu& item) { return new TCadastroDeContas(item); });
    registro.Registra(IdDoMenu::TiposCadastro,
                      [](const TItemDoMenu& item) { return new TCadastroDeTipos(item); });
    registro.Registra(IdDoMenu::HistoricosCadastro,
                      [](const TItemDoMenu& item) { return new TCadastroDeHistoricos(item); });
    registro.Registra(IdDoMenu::DepartamentosCadastro,
                      [](const TItemDoMenu& item) { return new TCadastroDeDepartamentos(item); });
}

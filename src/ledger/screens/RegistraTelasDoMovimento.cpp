#include "ledger/screens/RegistraTelasDoMovimento.h"

#include "ledger/DMMovimento.h"
#include "ledger/screens/DetalhesDosSaldos.h"
#include "ledger/screens/LiberacaoMovto.h"
#include "ledger/screens/MovimentoDiario.h"
#include "ui/RegistroDeTelas.h"

void RegistraTelasDoMovimento() {
    TRegistroDeTelas& registro = RegistroDeTelas();
    registro.Registra(IdDoMenu::Lancamentos, [](const TItemDoMenu&) {
        auto* tela = new TMovimentoDiario;
        // The ".." buttons and the "Opções" items open their screens as the menu does,
        // beside the entry screen, with the item's level check.
        tela->AbreCadastro = [](const QString& id) {
            if (RegistroDeTelas().ExecutaItem)
                RegistroDeTelas().ExecutaItem(id);
        };
        tela->CadastroDisponivel = [](const QString& id) { return RegistroDeTelas().Registrada(id); };
        return tela;
    });
    registro.Registra(IdDoMenu::DetalhesDosSaldos, [](const TItemDoMenu& item) {
        auto* tela = new TDetalhesDosSaldos(item);
        // The repeat screen opens as another child window.
        tela->MostraTela = [item](QWidget* repete) {
            if (RegistroDeTelas().MostraTela)
                RegistroDeTelas().MostraTela(repete, item);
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
}

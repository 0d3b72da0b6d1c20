#include "system/screens/RegistraTelasDeUsuarios.h"

#include "app/screens/MenuPrincipal.h"
#include "app/screens/RegistroDeTelas.h"
#include "system/screens/AlteraSenhaUsuario.h"
#include "system/screens/CadastroUsuarios.h"
#include "system/screens/EscolhaDoUsuario.h"

void RegistraTelasDeUsuarios() {
    TRegistroDeTelas& registro = RegistroDeTelas();
    registro.Registra(IdDoMenu::UsuariosCadastro, [](const TItemDoMenu&) { return new TCadastroUsuarios; });
    registro.Registra(IdDoMenu::SenhasAltera, [](const TItemDoMenu&) { return new TAlteraSenhaUsuario; });
    TMenuPrincipal::GanchoDoLogin = [] { TEscolhaDoUsuario::Executa(TMenuPrincipal::Instancia()); };
}

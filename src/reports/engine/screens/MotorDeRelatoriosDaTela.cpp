#include "reports/engine/screens/MotorDeRelatoriosDaTela.h"

#include "reports/engine/screens/DesenhistaDeModelos.h"
#include "reports/engine/screens/VisualizaRelatorio.h"

#include <QApplication>
#include <QWidget>

void TMotorDeRelatoriosDaTela::CarregaModelo(TTipoDeRelatorio relatorio, const QString& arquivo) {
    // A missing file leaves an empty template under that name: the designer may save it.
    Relatorio(relatorio).LimpaProblemas();
    Relatorio(relatorio).CarregaModelo(arquivo);
}

void TMotorDeRelatoriosDaTela::PreparaDados(TTipoDeRelatorio relatorio, const TDMRelatorios& modulo) {
    TRelatorio& r = Relatorio(relatorio);
    r.RemoveConjuntos();
    const QStringList nomes = modulo.NomesDosConjuntos();
    for (const QString& nome : nomes) {
        const TConjuntoDoRelatorio& c = modulo.Conjunto(nome);
        if (!c.Dados)
            continue;
        if (!c.Filtro) {
            r.AdicionaConjunto(c.Dados);
            continue;
        }
        auto filtrado = std::make_shared<TConjuntoDeDados>(c.Dados->Nome(), c.Dados->Campos());
        for (int i = 0; i < c.Dados->QuantidadeDeLinhas(); ++i)
            if (c.LinhaVisivel(i))
                filtrado->AdicionaLinha(c.Dados->Linha(i));
        r.AdicionaConjunto(filtrado);
    }
    r.LimpaVariaveis();
    for (auto it = modulo.Variaveis().cbegin(); it != modulo.Variaveis().cend(); ++it)
        r.DefineVariavel(it.key(), it.value());
    r.Opcoes().pastaDeDados = modulo.DiretorioDeDados;
}

QWidget* TMotorDeRelatoriosDaTela::Janela() const {
    return janela ? janela : QApplication::activeWindow();
}

void TMotorDeRelatoriosDaTela::Visualiza(TTipoDeRelatorio relatorio, const TDMRelatorios& modulo) {
    PreparaDados(relatorio, modulo);
    VisualizaRelatorio(Relatorio(relatorio), Janela());
}

void TMotorDeRelatoriosDaTela::Imprime(TTipoDeRelatorio relatorio, const TDMRelatorios& modulo) {
    PreparaDados(relatorio, modulo);
    ImprimeRelatorioComDialogo(Relatorio(relatorio), Janela());
}

void TMotorDeRelatoriosDaTela::Desenha(TTipoDeRelatorio relatorio, const TDMRelatorios& modulo) {
    PreparaDados(relatorio, modulo);
    TDesenhistaDeModelos desenhista(Relatorio(relatorio), Janela());
    desenhista.setWindowModality(Qt::ApplicationModal);
    desenhista.exec();
}

TMotorDeRelatoriosDaTela& MotorDeRelatoriosDaTela() {
    static TMotorDeRelatoriosDaTela motor;
    return motor;
}

void InstalaMotorDeRelatoriosDaTela() {
    DMRelatorios().DefineMotor(&MotorDeRelatoriosDaTela());
}

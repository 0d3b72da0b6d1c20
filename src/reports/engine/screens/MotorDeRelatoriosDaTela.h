#pragma once
// The report engine as the reports module sees it (TMotorDeRelatorios): two report
// objects, graphic and dot-matrix, that load the templates, take the module's datasets
// and variables, and open the preview, the printer dialog or the designer.
//
// The desktop program installs it once at start-up:
//   InstalaMotorDeRelatoriosDaTela();   // DMRelatorios().DefineMotor(...)

#include "reports/DMRelatorios.h"
#include "reports/engine/Relatorio.h"

class QWidget;

class TMotorDeRelatoriosDaTela : public TMotorDeRelatorios {
public:
    void CarregaModelo(TTipoDeRelatorio relatorio, const QString& arquivo) override;
    void Visualiza(TTipoDeRelatorio relatorio, const TDMRelatorios& modulo) override;
    void Imprime(TTipoDeRelatorio relatorio, const TDMRelatorios& modulo) override;
    void Desenha(TTipoDeRelatorio relatorio, const TDMRelatorios& modulo) override;

    TRelatorio& Relatorio(TTipoDeRelatorio relatorio) {
        return relatorio == TTipoDeRelatorio::Matricial ? mMatricial : mGrafico;
    }
    // Binds the module's datasets (only the rows that pass a record filter) and
    // variables to a report object.
    void PreparaDados(TTipoDeRelatorio relatorio, const TDMRelatorios& modulo);

    // Window over which the preview and the designer open (the active window when null).
    QWidget* janela = nullptr;

private:
    QWidget* Janela() const;
    TRelatorio mGrafico;
    TRelatorio mMatricial;
};

// The engine of the process, installed in DMRelatorios().
TMotorDeRelatoriosDaTela& MotorDeRelatoriosDaTela();
void InstalaMotorDeRelatoriosDaTela();

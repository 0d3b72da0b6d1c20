#pragma once
// The fields shared by the printed and the interactive month-by-month summaries:
// "Conta Inicial" and "Conta Final" with "Escolher as Contas", "Periodo de" ... "a",
// "Tipo Inicial" and "Tipo Final", "Departamento" (only when the company uses them),
// "Apenas &Receitas e Despesas" and "&Ordem de Valor".

#include <QStringList>
#include <QWidget>

#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
struct TmDadosParaRelatorio;

class TCamposDoResumoMesAMes : public QWidget {
    Q_OBJECT
public:
    explicit TCamposDoResumoMesAMes(QWidget* parent = nullptr);

    // Reads the accounts and sets the defaults: first and last account in code order,
    // the first of January of the working date's year to the working date. Throws TErro
    // when the accounts cannot be read.
    void Inicia();
    // Normalises the fields (last account, department) and fills the record after
    // clearing it.
    void Preenche(TmDadosParaRelatorio& p, const QString& titulo);
    // "<modelo> Depto <code> <name> - De <start> A <end>".
    QString Cabecalho(const QString& modelo, const TmDadosParaRelatorio& p) const;

    QLineEdit* mContaInicial = nullptr;
    QLineEdit* mContaFinal = nullptr;
    QPushButton* mBotaoEscolherContas = nullptr;
    QDateEdit* mDataInicial = nullptr;
    QDateEdit* mDataFinal = nullptr;
    QLineEdit* mTipoInicial = nullptr;
    QLineEdit* mTipoFinal = nullptr;
    QLabel* mRotuloDepartamento = nullptr;
    QLineEdit* mDepartamento = nullptr;
    QCheckBox* mApenasReceitasEDespesas = nullptr;
    QCheckBox* mOrdemDeValor = nullptr;

    QStringList ContasEscolhidas;
    // Opens "Escolha das Contas"; hook for tests (the dialog runs modal).
    std::function<QStringList(const QStringList& todas, const QStringList& escolhidas)> EscolheContas;

private:
    QStringList mContas;
};

#pragma once
// TBaixaDeContas: the list of open bills of a period (TBaixaContasPagar "Baixa de
// Contas a Pagar", TBaixaContasReceber "Baixa de Contas a Receber"). The user filters by
// document kind and due dates, ticks the bills paid (ticked rows in bold on amber, the
// count and total below the list) and "&Baixar os Marcados" opens one settlement form
// after the other; after the last one the list closes. Besides the companion program's
// columns each row shows the days late and the total due with interest; a click on a
// column header sorts by it.

#include "ui/ItensDoMenu.h"
#include "settlement/LadoDaBaixa.h"
#include "settlement/screens/BaixaDeContasLcto.h"
#include "ui/FormBasico.h"

#include <QList>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TCadastrosDaEmpresa;
class TDMMovimento;
class TDMMovimentoContas;
class TEditData;

class TBaixaDeContas : public TFormBasico {
    Q_OBJECT
public:
    // Row colour of a ticked bill.
    static inline const QColor CorMarcada = QColor(247, 222, 156);

    TBaixaDeContas(TLado lado, QWidget* parent = nullptr); // process-wide modules
    TBaixaDeContas(TLado lado, TDMMovimento& movimento, TCadastrosDaEmpresa& cadastros, QWidget* parent = nullptr);
    ~TBaixaDeContas() override;

    const TLado Lado;
    TDMMovimento& Movimento;
    TCadastrosDaEmpresa& Cadastros;
    std::unique_ptr<TDMMovimentoContas> Contas;

    // Shows a settlement form; by default as a child window of the main window (or on
    // its own without one). Tests take the form here.
    std::function<void(TBaixaDeContasLcto*)> MostraFormulario;
    // Runs the dialogs of the settlement forms (see TBaixaDeContasLcto::ExecutaDialogo).
    std::function<int(QDialog&)> ExecutaDialogo;

    // --- actions (public for the tests) -------------------------------------------------
    void CarregaLista();
    void mBotaoOkClick();
    void AtualizaMarcados();
    // Ids of the ticked rows in list order.
    QList<qint64> Marcados() const;
    TValoresLembrados Lembrados() const { return mLembrados; }

    QLineEdit* mTipoDoc = nullptr;
    TEditData* mDataInicial = nullptr;
    TEditData* mDataFinal = nullptr;
    QTreeWidget* ListView1 = nullptr;
    QLabel* mMarcados = nullptr;
    QPushButton* mBotaoOk = nullptr;
    QPushButton* mBotaoCancela = nullptr;

protected:
    void FormShow() override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void MontaTela();
    void ProximoFormulario();
    void PintaLinha(QTreeWidgetItem* item);
    TValoresLembrados Iniciais() const;
    QString Filtro() const;

    QList<qint64> mFila;
    QString mFiltroCarregado; // kind and dates of the rows shown
    TValoresLembrados mLembrados;
    bool mAbriu = false;
    bool mBaixando = false;
};

class TBaixaContasPagar : public TBaixaDeContas {
    Q_OBJECT
public:
    explicit TBaixaContasPagar(QWidget* parent = nullptr) : TBaixaDeContas(TLado::Pagar, parent) {}
};

class TBaixaContasReceber : public TBaixaDeContas {
    Q_OBJECT
public:
    explicit TBaixaContasReceber(QWidget* parent = nullptr) : TBaixaDeContas(TLado::Receber, parent) {}
};

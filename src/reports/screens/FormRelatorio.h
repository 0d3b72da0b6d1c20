#pragma once
// Base of the report screens (listings, extract, terms): the model list "Modelo"
// (TipoRelatorio) filled from the kind's mask with its default preselected, "Nº da
// Página Inicial" (1 to 99999), and the buttons "&Ok" (preview), "&Cancela" and
// "&Desenha" (designer, shown only to the users of the designers list).
//
// A screen puts its own fields in CamposDoRelatorio() and gives Prepara(), which
// checks the fields, fills the report module's parameter record, runs the builder and
// sets the variables (through ExecucaoDoRelatorio), and returns the report. Ok and
// Desenha share one handler: Ok disabled and the busy cursor while the report is
// built; a refusal (TErro) is shown in the message window and nothing is printed.

#include "ui/FormBasico.h"
#include "ui/ItensDoMenu.h"

#include <functional>
#include <memory>

class QComboBox;
class QFormLayout;
class QPushButton;
class QSpinBox;
class TRelatorio;

class TFormRelatorio : public TFormBasico {
    Q_OBJECT

public:
    TFormRelatorio(const TItemDoMenu& item, const QString& cabecalho, const QString& texto,
                   QWidget* parent = nullptr);

    // Fills the model list from the mask (called when the screen is shown; again to
    // see files added since).
    void PreparaModelos();
    // The chosen template's name without ".REL" (empty when the list is empty).
    QString ModeloEscolhido() const;

    // What the preview does with a prepared report; the desktop opens the print
    // preview. Tests replace it to look at the report instead.
    static std::function<void(TRelatorio&, QWidget*)>& Visualizador();
    // Whether the logged user may open the designer.
    static bool UsuarioDesenhista();

    QComboBox* TipoRelatorio = nullptr;
    QSpinBox* mPaginaInicial = nullptr;
    QPushButton* mBotaoOk = nullptr;
    QPushButton* mBotaoCancela = nullptr;
    QPushButton* mBotaoDesenha = nullptr;

protected:
    // Layout for the screen's own fields, above the model list.
    QFormLayout* CamposDoRelatorio() const { return mCampos; }
    // Builds the report of the chosen template; throws TErro to refuse.
    virtual std::unique_ptr<TRelatorio> Prepara() = 0;
    // After the preview or the designer (the extract clears its filters).
    virtual void DepoisDeImprimir() {}

    void FormShow() override;
    // At the first show, once the screen has put up its fields: Tab runs through the
    // screen's own fields in their order, then the model list, the first page and the
    // buttons; the cursor starts in the first field (unless the screen placed it).
    void showEvent(QShowEvent* evento) override;

    const TItemDoMenu mItem;

private:
    void Executa(bool desenha);

    void OrdenaCampos();

    QFormLayout* mCampos = nullptr;
    bool mCamposOrdenados = false;
};

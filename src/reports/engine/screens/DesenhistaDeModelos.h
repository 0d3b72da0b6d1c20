#pragma once
// The template designer: a window over the template of a report (TRelatorio::Modelo,
// edited in place) with the page drawing, the property panel and the list of what
// expressions can use (the report's datasets and variables, the template functions).
// Every change is an undo command; the template is written only by Salvar / Salvar
// como. The preview runs the report as it stands, with the data the caller bound.
//
//   TRelatorio r;                       // datasets and variables already bound
//   r.CarregaModelo(pasta + "/Relatorios/Recibo - Normal.REL");
//   TDesenhistaDeModelos d(r, janela);
//   d.exec();

#include "reports/engine/DocumentoDoModelo.h"

#include <QDialog>
#include <QHash>

#include <functional>

class TRelatorio;
class TCenaDoModelo;
class TVistaDoModelo;
class TPainelDePropriedades;
class TListaDeExpressoes;
class QAction;
class QComboBox;
class QLabel;
class QMenu;

class TDesenhistaDeModelos : public QDialog {
    Q_OBJECT
public:
    explicit TDesenhistaDeModelos(TRelatorio& relatorio, QWidget* pai = nullptr);
    ~TDesenhistaDeModelos() override;

    TRelatorio& Relatorio() const { return mRelatorio; }
    TDocumentoDoModelo& Documento() { return *mDoc; }
    TCenaDoModelo* Cena() const { return mCena; }
    TVistaDoModelo* Vista() const { return mVista; }
    TPainelDePropriedades* Painel() const { return mPainel; }
    TListaDeExpressoes* Expressoes() const { return mExpressoes; }
    // An action by its name ("Salvar", "Desfazer", "Colar", "AlinharEsquerda", ...).
    QAction* Acao(const QString& nome) const { return mAcoes.value(nome); }

    // Writes the template to its file (asks for a name when it has none); false on failure.
    bool Salva();
    bool SalvaComo(const QString& arquivo);
    bool Alterado() const;

    void Visualiza();
    void Copia();
    void Recorta();
    void Cola();
    void Exclui();
    void IncluiObjeto(TTipoDeObjeto tipo);
    void IncluiBanda(TTipoDeBanda tipo);
    void MoveBandaAtual(int sentido); // -1 up, +1 down
    void Alinha(TAlinhamentoDeObjetos alinhamento);
    void AjustaZoomALargura();

    // How the preview is shown (tests replace it); by default the print preview window.
    std::function<void(TRelatorio&, QWidget*)> AoVisualizar;

protected:
    void closeEvent(QCloseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    QAction* CriaAcao(const QString& nome, const QString& texto, const QKeySequence& atalho,
                      const std::function<void()>& acao);
    void MontaAcoes();
    void MontaTela();
    void AtualizaTitulo();
    void AtualizaAcoes();
    void AtualizaExpressoes();
    void Mensagem(const QString& texto);

    TRelatorio& mRelatorio;
    TDocumentoDoModelo* mDoc;
    TCenaDoModelo* mCena;
    TVistaDoModelo* mVista;
    TPainelDePropriedades* mPainel;
    TListaDeExpressoes* mExpressoes;
    QLabel* mPosicao;
    QLabel* mAviso;
    QComboBox* mZoom;
    QComboBox* mPassoDaGrade;
    QMenu* mMenuDeBandas;
    QHash<QString, QAction*> mAcoes;
    bool mJaMostrado = false;
};

#pragma once
// Property panel of the designer: every property of the selected elements, built from
// the model's property lists (one editor per property type), and a list to pick any
// element of the template (report, page, bands, objects). An edit becomes one undo
// command through the document. Positions and sizes are in millimetres, or in columns
// and lines on a dot-matrix template.

#include "reports/engine/DocumentoDoModelo.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QTableWidget;
class QLabel;

class TPainelDePropriedades : public QWidget {
    Q_OBJECT
public:
    explicit TPainelDePropriedades(TDocumentoDoModelo& documento, QWidget* pai = nullptr);

    // Datasets offered to the data bands (name -> fields).
    void DefineConjuntos(const QStringList& nomes) { mConjuntos = nomes; }

    void MostraElementos(const QList<TElementoDoModelo*>& elementos);
    const QList<TElementoDoModelo*>& Elementos() const { return mElementos; }
    // The editor of a property (nullptr when the elements shown do not have it).
    QWidget* Editor(const QString& propriedade) const;

    // Inserts an expression at the cursor of the text or expression last edited (the
    // object's text when none was), as "[expressao]" in a printed text, and applies
    // the change. False when no text property is shown.
    bool InsereNoTextoEmEdicao(const QString& expressao);

signals:
    // The user picked an element in the list (null: the page).
    void ElementoEscolhido(TElementoDoModelo* elemento);
    void Mensagem(const QString& texto);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    struct TLinha {
        QString nome;
        int tipo;         // TTipoDePropriedade
        double fator = 1; // mm per displayed unit (dot-matrix cells)
        QWidget* editor = nullptr;
    };
    void Reconstroi();
    void AtualizaValores();
    void AtualizaLista();
    QWidget* CriaEditor(TLinha& linha);
    void MostraValor(const TLinha& linha);
    void Aplica(const QString& nome); // reads the editor and pushes the change
    const TLinha* Linha(const QString& nome) const;
    void AoAlterarElemento(TElementoDoModelo* elemento);

    TDocumentoDoModelo& mDoc;
    QList<TElementoDoModelo*> mElementos;
    QList<TLinha> mLinhas;
    QStringList mConjuntos;
    QComboBox* mLista;
    QList<TElementoDoModelo*> mItensDaLista;
    QTableWidget* mTabela;
    QLabel* mDescricao;
    QPointer<QWidget> mEditorDeTexto; // the text or expression editor last focused
    QString mPropriedadeDoTexto;
    bool mAtualizando = false;
};

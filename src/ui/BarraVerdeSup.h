#pragma once
// Header bar of a screen: a panel 50 pixels high across the top of the screen with the
// screen's title and a line of explanation beside an icon. Its coloured shape always
// spans the bar's full width. Widgets added with AdicionaADireita (the close button)
// stand at its right end.

#include <QColor>
#include <QWidget>

class QHBoxLayout;
class QLabel;

class TmBarraVerdeSup : public QWidget {
    Q_OBJECT

public:
    static constexpr int Altura = 50;
    static inline const QColor CorPadraoInicial = QColor(25, 121, 202);
    // Option code used by every screen: right-arrow icon and this colour.
    static inline const QString OpcaoDasTelas = QStringLiteral("10");
    static inline const QColor CorDaOpcaoDasTelas = QColor(105, 106, 172);

    explicit TmBarraVerdeSup(QWidget* parent = nullptr);

    // Title in bold (also empty).
    QString Titulo() const;
    void DefineTitulo(const QString& titulo);
    // Text of the bar; when empty the label is blank and the icon hidden.
    QString CabecalhoTexto() const;
    void DefineCabecalhoTexto(const QString& texto);
    // Code choosing icon and colour ("10" on every screen, the start value).
    QString TipoOpcao() const { return mTipoOpcao; }
    void DefineTipoOpcao(const QString& tipo);
    // Colour of the codes without a colour of their own.
    QColor CorPadrao() const { return mCorPadrao; }
    void DefineCorPadrao(const QColor& cor);
    // The colour the bar is painted in.
    QColor Cor() const;

    // Puts `w` at the right end of the bar (the bar becomes its parent).
    void AdicionaADireita(QWidget* w);

    QLabel* mIcone = nullptr;
    QLabel* mTitulo = nullptr;
    QLabel* mTexto = nullptr;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void Atualiza();

    QHBoxLayout* mLinha = nullptr;
    QString mTipoOpcao = OpcaoDasTelas;
    QColor mCorPadrao = CorPadraoInicial;
};

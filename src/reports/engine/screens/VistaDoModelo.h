#pragma once
// The view of the template drawing: zoom, rulers along the top (from the paper's left
// edge) and the left (from the top of each band), in millimetres or, for a dot-matrix
// template, in columns and lines; the arrow keys move the selected objects (1 mm, or
// 0.1 mm with Ctrl; one character on a dot-matrix page) and resize them with Shift.

#include "reports/engine/screens/CenaDoModelo.h"

#include <QGraphicsView>
#include <QWidget>

class TVistaDoModelo;

class TReguaDoModelo : public QWidget {
    Q_OBJECT
public:
    TReguaDoModelo(TVistaDoModelo* vista, Qt::Orientation orientacao);
    static constexpr int Espessura = 22; // pixels

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    TVistaDoModelo* mVista;
    Qt::Orientation mOrientacao;
};

class TVistaDoModelo : public QGraphicsView {
    Q_OBJECT
public:
    explicit TVistaDoModelo(TCenaDoModelo* cena, QWidget* pai = nullptr);

    TCenaDoModelo* Cena() const { return mCena; }
    double Zoom() const { return mZoom; }
    void DefineZoom(double zoom); // 1.0: the page at its real size on the screen
    double PixelsPorMm() const;   // at the current zoom

signals:
    void ZoomAlterado(double zoom);

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void PosicionaReguas();

    TCenaDoModelo* mCena;
    TReguaDoModelo* mReguaHorizontal;
    TReguaDoModelo* mReguaVertical;
    double mZoom = 1.0;
};

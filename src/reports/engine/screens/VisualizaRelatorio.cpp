#include "reports/engine/screens/VisualizaRelatorio.h"

#include "reports/engine/Relatorio.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

void VisualizaRelatorio(TRelatorio& relatorio, QWidget* pai) {
    QPrinter impressora(QPrinter::HighResolution);
    QPrintPreviewDialog dialogo(&impressora, pai);
    const QString titulo = relatorio.Modelo().Nome();
    dialogo.setWindowTitle(titulo.isEmpty() ? QStringLiteral("Visualização do relatório")
                                            : QStringLiteral("Visualização: %1").arg(titulo));
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo,
                     [&relatorio](QPrinter* p) { relatorio.Imprime(p); });
    dialogo.resize(900, 700);
    dialogo.exec();
}

bool ImprimeRelatorioComDialogo(TRelatorio& relatorio, QWidget* pai) {
    QPrinter impressora(QPrinter::HighResolution);
    QPrintDialog dialogo(&impressora, pai);
    if (dialogo.exec() != QDialog::Accepted)
        return false;
    return relatorio.Imprime(&impressora);
}

#pragma once
// Print preview of a report (QPrintPreviewDialog): the user zooms, pages through and
// prints with the printer dialog. Returns when the dialog closes.

class TRelatorio;
class QWidget;

void VisualizaRelatorio(TRelatorio& relatorio, QWidget* pai = nullptr);
// Printer dialog, then prints; returns false when cancelled or the printer failed.
bool ImprimeRelatorioComDialogo(TRelatorio& relatorio, QWidget* pai = nullptr);

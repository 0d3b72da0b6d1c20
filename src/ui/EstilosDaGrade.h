#pragma once
// Looks of the register grids: colours, fonts, grid lines and row height shared by the
// browse panel and by every screen that shows rows in a QTableView.
//
// A look is applied as a style sheet on the view (cells, focused row, focused cell,
// header) plus the font size of the user's configuration and the fixed row height
// `AlturaDaLinha`. The grid lines are drawn as cell borders, so that horizontal-only
// and vertical-only lines are possible, which QTableView's own grid cannot do.
//
// Cells get no text colour from the style sheet: delegates that paint a cell red or
// bold (DelegadosDaGrade.h) keep their colour in every row, the focused one included.

#include <QString>

class QTableView;

enum class TEstiloDaGrade { Padrao, Zebrado1, Zebrado2, Plano1, Plano2 };

// Cycle of the grid lines; each look change advances one step.
enum class TLinhasDaGrade { Nenhuma, Horizontais, Verticais, Ambas };

TLinhasDaGrade ProximasLinhas(TLinhasDaGrade linhas);

// Caption of a look as the pop-up menu shows it ("Padrão", "Zebrado 1", ...).
QString NomeDoEstilo(TEstiloDaGrade estilo);

// Data row height for a font size: size × 2.4, rounded.
int AlturaDaLinha(int tamanhoDaFonte);

// The style sheet of a look. "Zebrado 1" has no look of its own and gives the
// "Padrão" sheet.
QString FolhaDeEstilo(TEstiloDaGrade estilo, TLinhasDaGrade linhas, int tamanhoDaFonte);

// Applies a look to a view: style sheet, font size, row height, alternating rows,
// Brazilian locale for the values shown.
void AplicaEstilo(QTableView* grade, TEstiloDaGrade estilo, TLinhasDaGrade linhas, int tamanhoDaFonte);

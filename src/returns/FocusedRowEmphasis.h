#pragma once

class QTreeWidget;

// Draws the grid's focused row in bold black from now on, so that the clerk sees which line "Sett antall=0"
// acts on among the coloured rows.
void emphasiseFocusedRow(QTreeWidget& grid);

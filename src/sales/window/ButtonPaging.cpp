/*
 * Answers which panels show; hiding the line panels leaves line_ as it was, so gridEntered brings
 * the same one back.
 */
#include "sales/window/ButtonPaging.h"

bool ButtonPaging::isVisible(ButtonPanel panel) const
{
    if (panel == ButtonPanel::pnlLineButtons || panel == ButtonPanel::pnlLineButtons2)
        return linePanelsShown_ && panel == line_;
    return panel == receipt_;
}

void ButtonPaging::edVa_IdEnter()
{
    receipt_ = ButtonPanel::pnlButtons;
    linePanelsShown_ = false;
}

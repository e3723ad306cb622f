/*
 * Picks the window height for a number of reason buttons.
 */
#include "frame/ui/ReasonButtonLayout.h"

ReasonButtonLayout ReasonButtonLayout::forButtons(int count, int buttonHeight, int vertSpace, int panelHeight,
                                                  int mainWindowHeight)
{
    // Ten buttons of 50 spaced 5 need 550; a main window of 768 allows 627, so a panel of 200
    // gives height 699.
    const int needed = count * (buttonHeight + vertSpace);
    ReasonButtonLayout layout;
    if (needed > mainWindowHeight - ScrollThreshold) {
        layout.scrolls = true;
        layout.windowHeight = mainWindowHeight;
    } else if (panelHeight < needed) {
        layout.windowHeight = needed + WindowChrome;
    }
    return layout;
}

#pragma once

// Where the reason buttons go: in the window as it is, in a taller window, or in a scroll box when the
// main window cannot hold them all.
struct ReasonButtonLayout
{
    // The window's height outside the button panel.
    static constexpr int WindowChrome = 149;
    // The main window's height the buttons may fill before they scroll.
    static constexpr int ScrollThreshold = 141;
    // A scrolling button leaves room for the scroll bar.
    static constexpr int ScrollBarAllowance = 40;

    bool scrolls = false;
    // The window's new height; 0 keeps the height it has.
    int windowHeight = 0;

    static ReasonButtonLayout forButtons(int count, int buttonHeight, int vertSpace, int panelHeight,
                                         int mainWindowHeight);
};

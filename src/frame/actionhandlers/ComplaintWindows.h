#pragma once

class IComplaintWindow;
class IReturnsWindows;
class ISalesScreen;
class ReusedWindows;

// The complaint windows: one per sales screen, and one of no sales screen for the main window's actions.
class ComplaintWindows
{
public:
    ComplaintWindows(ReusedWindows& windows, IReturnsWindows& returns)
        : windows_(windows)
        , returns_(returns)
    {}

    // The first open complaint window connected to AfrmOrdre (null: to none); when none is open and
    // AllowCreateNew, a new one connected to it; otherwise null.
    IComplaintWindow* GetReklamasjon(ISalesScreen* AfrmOrdre, bool AllowCreateNew);

private:
    ReusedWindows& windows_;
    IReturnsWindows& returns_;
};

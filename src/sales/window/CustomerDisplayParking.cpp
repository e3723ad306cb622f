/*
 * Passes parking's texts on to the customer display. The display is asked for anew at each call
 * and never kept, so it may come or go between calls.
 */
#include "sales/window/CustomerDisplayParking.h"

#include "devices/CustomerDisplay.h"

CustomerDisplayParking::CustomerDisplayParking(std::function<TCustomerDisplay*()> display)
    : display_(std::move(display))
{}

TCustomerDisplay* CustomerDisplayParking::display() const
{
    return display_ ? display_() : nullptr;
}

// Without a display s1 and s2 stay as the caller set them.
void CustomerDisplayParking::GetWelcomeMsg(QString& s1, QString& s2) const
{
    if (TCustomerDisplay* shown = display())
        shown->GetWelcomeMsg(s1, s2);
}

void CustomerDisplayParking::DisplayText(const QString& s1, const QString& s2)
{
    if (TCustomerDisplay* shown = display())
        shown->DisplayText(s1, s2);
}

void CustomerDisplayParking::DisplayText(const QString& s1, const QString& s2, const QDateTime& DisplayTime)
{
    if (TCustomerDisplay* shown = display())
        shown->DisplayText(s1, s2, DisplayTime);
}

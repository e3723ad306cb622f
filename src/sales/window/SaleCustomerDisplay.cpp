/*
 * Writes a sale's texts to the customer display. Each method fetches the display anew through the
 * callback and does nothing when there is none, so a display that appears or goes away between
 * calls is handled. Amounts are formatted with two decimals in the till's locale before they are
 * sent.
 */
#include "sales/window/SaleCustomerDisplay.h"

#include "devices/CustomerDisplay.h"

SaleCustomerDisplay::SaleCustomerDisplay(std::function<TCustomerDisplay*()> display, QLocale locale)
    : display_(std::move(display))
    , locale_(std::move(locale))
{}

TCustomerDisplay* SaleCustomerDisplay::display() const
{
    // Both an empty callback and one returning null count as no display.
    return display_ ? display_() : nullptr;
}

void SaleCustomerDisplay::ShowLines(const QString& left1, const QString& right1, const QString& left2,
                                    const QString& right2)
{
    if (TCustomerDisplay* shown = display())
        shown->DisplayText(left1, right1, left2, right2, true);
}

void SaleCustomerDisplay::ShowLine(const QString& name, Money lineTotal, Money total)
{
    ShowLines(name.trimmed(), lineTotal.toString(locale_, 2), QStringLiteral("Totalt"),
              total.toString(locale_, 2));
}

void SaleCustomerDisplay::ShowTwoLines(const QString& line1, const QString& line2)
{
    if (TCustomerDisplay* shown = display())
        shown->DisplayText(line1, line2);
}

void SaleCustomerDisplay::ShowWelcome(bool emptyQueue)
{
    TCustomerDisplay* shown = display();
    if (!shown)
        return;
    QString line1;
    QString line2;
    shown->GetWelcomeMsg(line1, line2);
    shown->DisplayText(line1, line2);
    // Clearing has to follow DisplayText here, whereas ShowNewReceipt clears first so that its
    // greeting is not queued behind the last sale's texts.
    if (emptyQueue)
        shown->ClearMessageQueue();
}

void SaleCustomerDisplay::ShowNewReceipt(const QString& shopName)
{
    TCustomerDisplay* shown = display();
    if (!shown)
        return;
    shown->ClearMessageQueue();
    shown->DisplayText(QStringLiteral("Velkommen til"), shopName.trimmed());
}

#pragma once

#include <QStringList>

class TCustomerDisplay;
namespace db {
class Connection;
}

// The welcome and closed texts of the shop database (TEKSTER) on the customer display.
class TDisplayText
{
public:
    // Raises when the texts cannot be read.
    TDisplayText(db::Connection& connection, TCustomerDisplay& display);

    void Display(const QString& Line1, const QString& Line2);
    void DisplayWelcomeText();
    void DisplayCloseText();

    QStringList WelcomeTextLine1, WelcomeTextLine2, WelcomeTextLine3, WelcomeTextLine4;
    QStringList CloseTextLine1, CloseTextLine2, CloseTextLine3, CloseTextLine4;

private:
    db::Connection& connection_;
    TCustomerDisplay& display_;
};

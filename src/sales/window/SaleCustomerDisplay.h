#pragma once

#include "frame/Money.h"

#include <functional>
#include <QLocale>
#include <QString>

class TCustomerDisplay;

// The customer display as a sale writes to it: each line as it changes, the totals of the payment screen
// and the welcome text between sales. A till without a display shows nothing.
class SaleCustomerDisplay
{
public:
    SaleCustomerDisplay(std::function<TCustomerDisplay*()> display, QLocale locale);

    // Each line a left and a right text; the advert screen's overlay gets the four texts as they are.
    void ShowLines(const QString& left1, const QString& right1, const QString& left2, const QString& right2);
    // The line's name with its amount, and "Totalt" with the receipt's total.
    void ShowLine(const QString& name, Money lineTotal, Money total);
    // Two plain lines.
    void ShowTwoLines(const QString& line1, const QString& line2);
    // A new receipt: nothing queued for the last one shows, and the customer is welcomed to the shop.
    void ShowNewReceipt(const QString& shopName);
    // The welcome text; with emptyQueue the queue is emptied after it, so that nothing queued for the sale
    // shows later.
    void ShowWelcome(bool emptyQueue);

private:
    TCustomerDisplay* display() const;

    std::function<TCustomerDisplay*()> display_;
    QLocale locale_;
};

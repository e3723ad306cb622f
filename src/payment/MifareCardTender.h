#pragma once

#include "frame/Money.h"
#include "payment/PaymentTender.h"

#include <QLocale>

class LumoraBookings;
class Ordre;
class Prompter;

// The main window's Mifare window (AfrmMifareKort) as the payment sees it.
class IMifareWindow
{
public:
    virtual ~IMifareWindow() = default;
    // Charges the card; true when it went through.
    virtual bool Execute(Money amount) = 0;
    virtual Money WarningAmount() const = 0;
    // The most the account may hold after a top-up sold on the receipt.
    virtual Money MaxBalance() const = 0;
    // Card events change the open sale only while the window is enabled; enabling brings the sale up to
    // the card on the reader, as a refresh does.
    virtual void Enable() = 0;
    virtual void Disable() = 0;
    virtual void RefreshOrdre() = 0;
};

// Tender 15: a payment from the customer's Mifare account. The account is charged in the back-office database
// after the sale is saved.
class MifareCardTender final : public PaymentTender
{
public:
    // window: none when no card reader is active.
    MifareCardTender(Ordre& sale, IMifareWindow* window, Prompter& prompter, LumoraBookings& bookings,
                     QLocale locale = QLocale());

    TenderResult pay(TenderPayment& payment) override;

private:
    Ordre& sale_;
    IMifareWindow* window_;
    Prompter& prompter_;
    LumoraBookings& bookings_;
    QLocale locale_;
};

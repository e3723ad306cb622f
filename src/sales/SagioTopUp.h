#pragma once

#include "frame/Money.h"

#include <optional>
#include <QLocale>
#include <QString>

class Clock;
class Ordre;
class Prompter;
class UnloadedStoredValue;

// The purse-card window TfrmSagioKort as the sale sees it.
class ISagioReader
{
public:
    virtual ~ISagioReader() = default;
    // Waits while the reader is busy, keeping the window alive, for at most the time; true when it is free.
    virtual bool WaitWhileBusy(int milliseconds) = 0;
    // A negative amount loads the card.
    virtual bool Purchase(const QString& card, const QString& text, Money amount) = 0;
    // The main window reads the card in the reader into the open sale.
    virtual void ReadCardIntoSale() = 0;
    // What the card may still take; none when it cannot be read.
    virtual std::optional<Money> RefillableAmount() = 0;
    // The card's top-up limit; none when it cannot be read (the window has said why).
    virtual std::optional<Money> AmountLimit() = 0;
    virtual void CloseReader() = 0;
};

// Loads the purse top-up sold on the paid receipt onto the customer's Sagio card.
class SagioTopUp
{
public:
    SagioTopUp(Ordre& sale, ISagioReader& reader, Prompter& prompter, const Clock& clock,
               UnloadedStoredValue& unloaded, QLocale locale = QLocale());

    void ProcessSagioPurchase();

private:
    Ordre& sale_;
    ISagioReader& reader_;
    Prompter& prompter_;
    const Clock& clock_;
    UnloadedStoredValue& unloaded_;
    QLocale locale_;
};

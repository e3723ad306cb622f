#pragma once

#include "frame/Money.h"

#include <functional>
#include <optional>
#include <QDateTime>
#include <QLocale>
#include <QString>

class Clock;
class IStoredValueTerminal;
class ITerminalSlipPrinter;
class Ordre;
class Prompter;
class UnloadedStoredValue;

// The window "Terminal" without a cancel button, shown with its text until the moment has come.
class ITerminalWaitWindow
{
public:
    virtual ~ITerminalWaitWindow() = default;
    virtual void WaitUntil(const QDateTime& moment, const QString& text) = 0;
};

struct GiftCardDepositSettings
{
    bool EnableElectronicGiftCardDeposit = false; // "BankTerminal"
    int SecondsBetweenMultipleCardPayments = 5;   // "BankTerminal"
};

// Loads each gift card sold on the paid receipt through the bank terminal, one card at a time with the
// terminal's pause between two cards.
class ElectronicGiftCardDeposit
{
public:
    ElectronicGiftCardDeposit(Ordre& sale, IStoredValueTerminal& terminal, ITerminalSlipPrinter& printer,
                              Prompter& prompter, const Clock& clock, ITerminalWaitWindow& wait,
                              GiftCardDepositSettings settings, QLocale locale = QLocale());

    // Written to the structured log when a card's load raises.
    std::function<void(const QString& text)> ErrorLog;
    // Where the value of cards not loaded is kept with the sale; none keeps it only in the message.
    UnloadedStoredValue* Unloaded = nullptr;

    // The amount paid for cards that were not loaded; 0 when every card was.
    Money DepositElectronicGiftCards();
    void WaitBetweenCardTransactions();
    // The configured pause: below 0 counts as 5, above 20 as 20.
    static int PauseSeconds(int configured);

private:
    bool loadOne(Money unitPrice);

    Ordre& sale_;
    IStoredValueTerminal& terminal_;
    ITerminalSlipPrinter& printer_;
    Prompter& prompter_;
    const Clock& clock_;
    ITerminalWaitWindow& wait_;
    GiftCardDepositSettings settings_;
    QLocale locale_;
    std::optional<QDateTime> lastTransaction_;
};

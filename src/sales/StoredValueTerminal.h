#pragma once

#include "frame/Money.h"

#include <QString>

// The bank terminal as far as loading stored value goes (electronic credit notes and gift cards): the
// PayPoint, SteriaPAY, BAXI, BAXI .NET and Verifone families can; any other cannot.
class IStoredValueTerminal
{
public:
    virtual ~IStoredValueTerminal() = default;
    virtual bool CanLoadStoredValue() const = 0;
    // Loads the amount (positive, shop currency) onto the card in the terminal; true when approved. May
    // raise on a terminal error.
    virtual bool LoadStoredValue(Money amount) = 0;
    // Whether the terminal could not tell how the last load ended (a result it could not read, the line
    // lost): the card may hold the value, so the load is neither repeated nor paid back unseen.
    virtual bool LastLoadUnknown() const = 0;
    // The driver's print text of the last transaction, emptied.
    virtual QString TakePrintText() = 0;
};

// The receipt printer for a terminal's slip: the text, two empty lines and a cut.
class ITerminalSlipPrinter
{
public:
    virtual ~ITerminalSlipPrinter() = default;
    virtual bool HasReceiptPrinter() const = 0;
    virtual void PrintTerminalSlip(const QString& text) = 0;
};

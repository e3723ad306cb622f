#pragma once

#include <QString>

// The receipt printer and the documents of a completed sale as the payment flow reaches them; bound to
// the documents library by the program.
class SalePrintPort
{
public:
    virtual ~SalePrintPort() = default;

    virtual bool PrinterDisabled() const = 0;
    virtual void SetPrinterDisabled(bool disabled) = 0;
    // Decides whether the receipt printer prints this receipt and prints the receipt, its copies and the
    // further documents, each in its own error trap. Returns the receipt's print file.
    virtual QString PrintSaleDocuments() = 0;
};

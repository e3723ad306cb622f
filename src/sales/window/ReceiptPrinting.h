#pragma once

#include "sales/SalePrintPort.h"

#include <functional>
#include <memory>
#include <QLocale>
#include <QString>

class Clock;
class IniAccess;
class PrintJob;
class Prompter;
class ReceiptTables;

// The shop as its receipts name it, from the settings row.
struct ShopTexts
{
    QString IN_NAVN;
    QString IN_ADR1;
    QString IN_ADR2;
    QString IN_ORGNR;
    QString IN_TELEFON;
    QString IN_VU_ID;
    QString IN_AVDNR;
    QString IN_KASSENR;
    QString IN_BETALING_VA_ID;
};

// The documents of one sales screen's receipts, on the receipt printer.
class ISaleReceiptPrinting : public SalePrintPort
{
public:
    virtual void SetClerkName(const QString& An_Navn) = 0;
    // The receipt alone, as a cancelled sale prints it.
    virtual void PrintReceipt() = 0;
    // The exchange slips of the lines marked for one; CurrentOnly: of the current line alone.
    virtual void PrintChangeProductSlips(bool CurrentOnly) = 0;
};

struct ReceiptPrintingSetup
{
    ShopTexts shop;
    const IniAccess& ini;
    const Clock& clock;
    Prompter& prompter;
    QLocale locale;
    // Plays a finished document on the receipt printer.
    std::function<void(const PrintJob& job)> play;
};

std::unique_ptr<ISaleReceiptPrinting> MakeReceiptPrinting(ReceiptTables& tables, ReceiptPrintingSetup setup);

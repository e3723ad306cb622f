#pragma once

#include "frame/Money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class IReceiptPrinter;

// The shop's lines at the head of the stock count's slips.
struct StockCountShop
{
    QString IN_NAVN;
    QString IN_ADR1;
    QString IN_ADR2;
    QString IN_ADR3;
    QString IN_ORGNR;
    QString IN_TELEFON;
    QString IN_KASSENR;
};

// The summary slip of a completed stock count, ending in the counting employee's signature.
class StockCountSlip
{
public:
    struct Count
    {
        QDateTime time;
        QString An_Navn;
        Money sum;
        int lines = 0;
        // The signature was taken on the pad and linked to the count; otherwise a line is left for it.
        bool signedOnPad = false;
    };

    static QStringList ShopLines(const StockCountShop& shop);
    static QStringList Lines(const StockCountShop& shop, const Count& count);
    static void Print(IReceiptPrinter& printer, const StockCountShop& shop, const Count& count);
};

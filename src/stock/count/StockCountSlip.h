#pragma once

#include "frame/Money.h"

#include <functional>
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
    };
    // The picture of the signature taken on the pad; without one a line is left for it.
    struct Signature
    {
        QString pictureFile;
        int printWidth = 0;
    };

    static QStringList ShopLines(const StockCountShop& shop);
    // The slip down to its figures, before the signature.
    static QStringList Heading(const StockCountShop& shop, const Count& count);
    // The signature is taken once the figures are printed.
    static void Print(IReceiptPrinter& printer, const StockCountShop& shop, const Count& count,
                      const std::function<Signature()>& takeSignature);
};

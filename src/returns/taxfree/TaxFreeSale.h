#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"

#include <optional>
#include <QDateTime>
#include <QList>
#include <QString>

class ReceiptTables;

// What the tax-free functions read of a sale: its VAT summary, its head and its lines that stand.
struct TaxFreeSale
{
    struct VatLine
    {
        Percent Sats;
        Money Grunnlag; // price including VAT at the rate
        Money Belop;    // the VAT in it
    };
    struct Line
    {
        QString Ol_Va_Id;
        QString Ol_Navn;
        Quantity Ol_Antall;
        Money Ol_Salgspris;
        Money Ol_Linjesum;
        Money Ol_LinjesumEksMva;
        Percent Ol_Mvasats;
    };
    std::optional<qint64> Or_Id;
    QString Or_An_Id;
    QDateTime Or_Tidspunkt;
    Money Or_TotalInklMva;
    QList<VatLine> memMoms;
    QList<Line> lines; // deleted lines left out

    static TaxFreeSale of(const ReceiptTables& tables);
};

#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

class PrintJob;
class StockAdjustmentTables;

// The shop and the document on the head of a stock adjustment's slip.
struct StockAdjustmentSlipHead
{
    QString IN_NAVN;
    QString IN_ADR1;
    QString IN_ADR2;
    QString IN_ADR3;
    QString IN_ORGNR;
    QString IN_TELEFON;
    QString IN_KASSENR;
    // The document's time; a stock discrepancy prints the time of printing.
    QDateTime time;
    QString An_Navn;
    // Prices and line sums on a transfer's slip.
    bool DisplayAmounts = false;
    // The receipt-printer templates' folder ("Report").
    QString reportFolder;
    QLocale locale;
};

// The overview of a stock adjustment on the receipt printer, under its kind's template.
class StockAdjustmentSlip
{
public:
    explicit StockAdjustmentSlip(StockAdjustmentSlipHead head)
        : head_(std::move(head))
    {}

    PrintJob Overview(const StockAdjustmentTables& tables) const;

private:
    StockAdjustmentSlipHead head_;
};

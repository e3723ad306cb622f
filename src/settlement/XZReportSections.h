/*
 * Declares the parts of a settlement report that go to two outputs: the Print methods take a
 * PrintJob, the Add methods a SaftElement, and two of the Print methods take both. The calls on
 * one object share its connection, settings, locale and helper objects, and the figures are handed
 * out through totals() and payments().
 */
#pragma once

#include "frame/db/Connection.h"
#include "frame/Money.h"
#include "settlement/Kasseoppgjor.h"
#include "settlement/XZLineFigures.h"
#include "settlement/XZPeriodLines.h"
#include "settlement/XZPeriodPayments.h"

#include <QList>
#include <QLocale>

namespace db {
class Connection;
} // namespace db
class IniAccess;
class PrintJob;
class SaftElement;

// Figures of the period that the event report needs beside what its sections print.
struct XZSectionTotals
{
    // The counts need their explicit zero because a plain qint64 member would otherwise start
    // undefined; the Money members rely on their own default construction.
    qint64 cancelledCount = 0;
    Money cancelledTotal;
    qint64 returnsCount = 0;
    Money returnsTotal;
    qint64 discountCount = 0;
    Money discountTotal;
    Money grandTotalSales;
    Money grandTotalReturns;
    Money grandTotalNet;
};

// The listing sections of the X and Z report over the unsettled period, each printed into the report's
// job, and the event-report entries that go with them. Nothing here writes to the database.
class XZReportSections
{
public:
    XZReportSections(db::Connection& connection, const IniAccess& ini, const QLocale& locale);

    void PrintSalesPerCustomer(PrintJob& job);
    void PrintEmployeeEvents(PrintJob& job);
    void PrintCancelledReceipts(PrintJob& job);
    void PrintCancelledReceiptsSummary(PrintJob& job);
    void PrintReceiptsWithReturns(PrintJob& job);
    void PrintGiftCardSpecification(PrintJob& job);
    void PrintReceiptsPaidWithGiftCard(PrintJob& job);
    void PrintReceiptsPaidWithCreditSlip(PrintJob& job);
    void PrintCashWithdrawals(PrintJob& job);
    void PrintCountPerDenomination(PrintJob& job, const QList<SettlementDenomination>& rows,
                                   bool foreignCurrencyInUse);
    void PrintVatSpecification(PrintJob& job, SaftElement& report);
    void PrintGrandTotal(PrintJob& job);
    void PrintSalesPerItemGroup(PrintJob& job);
    void PrintReturns(PrintJob& job);
    void PrintDiscounts(PrintJob& job);
    void PrintTraining(PrintJob& job);
    void PrintCreditSales(PrintJob& job, SaftElement& report);

    void AddArtGroups(SaftElement& report);
    void AddPayments(SaftElement& report);
    void AddZeroVatLines(SaftElement& report);
    void AddOpeningChangeFloat(SaftElement& report, Money openingChangeFloat);
    void AddCorrectionLines(SaftElement& report);
    void AddOtherCorrections(SaftElement& report);

    // Both accessors return references into this object, so a caller that keeps the figures longer
    // than the object must copy them.
    const XZSectionTotals& totals() const { return totals_; }
    const XZPeriodPayments& payments() const { return payments_; }

private:
    void printReceiptList(PrintJob& job, const QString& title, const QString& sql, bool underline);
    void printReceiptsPaidWith(PrintJob& job, const QString& title, int tender);
    void printCountAndAmount(PrintJob& job, const QString& head, bool emptyLineFirst, qint64 count,
                             Money amount);
    QString amount(Money value, int width) const;

    // Held by reference, like ini_: the caller's connection and settings must stay alive as long
    // as this object.
    db::Connection& connection_;
    const IniAccess& ini_;
    QLocale locale_;
    XZSectionTotals totals_;
    // Members are constructed in the order declared here, so the connection, settings and locale
    // are in place before these helpers; keep them above.
    XZPeriodLines periodLines_;
    XZPeriodPayments payments_;
    XZLineFigures lineFigures_;
};

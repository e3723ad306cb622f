#pragma once

#include "documents/PosReport.h"
#include "documents/PrintJob.h"
#include "documents/SaleDocumentContext.h"
#include "frame/Percent.h"
#include "frame/Quantity.h"
#include "sales/ComponentProducts.h"

#include <memory>

class ReceiptTables;

// The receipt of a sale and the shared pieces of every receipt-printer document of the sales screen:
// header, column heading, product number and the drawer rule.
class ReceiptDocuments
{
public:
    ReceiptDocuments(ReceiptTables& tables, const ShopIdentity& shop, const DocumentSettings& settings,
                     DocumentServices services, SaleFacts& facts);

    // A template object for Report\<name>.txt with the till's encoding setting; an empty name gives one
    // without a template.
    std::unique_ptr<PosReport::TReport> MakeReport(const QString& name) const;
    void PrintHeader(const PosReport::TReport& report, PrintJob& job, bool ACopy);
    void PrintColumnHeading(PrintJob& job) const;
    // The print file name when SaveJob, else empty.
    QString PrintReceipt(bool SaveJob, bool IncludeBankText, bool InAdvancePrint, bool ACopy);
    // The receipt as rendered, without playing or saving it.
    PrintJob RenderReceipt(bool IncludeBankText, bool InAdvancePrint, bool ACopy);

    bool IsDrawerRequired() const;
    // Opens the drawer in the job unless a document of this sale opened it already.
    void OpenDrawerOnce(PrintJob& job);
    bool HasReturnLines() const;
    QString GetReceiptProductNo(const QString& Va_Id) const;
    TPrintOrdrelinjeInfo PrintInfo(int row) const;
    Money TenderTotal(qint64 Bf_Id) const;
    // An empty line, the feed and the cut that end every slip.
    static void EndSlip(PrintJob& job);
    void Play(const PrintJob& job, bool secondPrinter = false) const;

    // "HERAV 25,00% MVA.                   54,00"
    QString VatLine(Percent rate, Money amount) const;
    QString DiscountLine(Percent rabatt, Money before, Money after) const;
    QString TenderName(int row) const;

    ReceiptTables& tables() const { return tables_; }
    const ShopIdentity& shop() const { return shop_; }
    const DocumentSettings& settings() const { return settings_; }
    const DocumentServices& services() const { return services_; }
    SaleFacts& facts() const { return facts_; }
    const QLocale& locale() const { return services_.locale; }

private:
    void printLines(PrintJob& job);
    void printLine(PrintJob& job, int row);
    void printOtherCurrencies(PrintJob& job);
    void printPayments(PrintJob& job);
    void printMobilePayments(PrintJob& job);
    void printBankTexts(PrintJob& job, bool IncludeBankText);
    void printSignatureMarks(PrintJob& job, bool ACopy);
    void printSwedishCodes(PrintJob& job);
    void printReceiptBarcode(PrintJob& job);
    void showClosingText();
    bool linePrinted(int row) const;

    ReceiptTables& tables_;
    ShopIdentity shop_;
    DocumentSettings settings_;
    DocumentServices services_;
    SaleFacts& facts_;
};

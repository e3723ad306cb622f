#pragma once

#include <QString>

namespace db {
class Connection;
}
class IniAccess;
class ReceiptTables;

// The printer of named A4 form templates filled from a query: the form-print dialog.
class IFormPrinter
{
public:
    virtual ~IFormPrinter() = default;
    virtual int FormCount(const QString& formFolder) = 0;
    // Prints the form over the rows of the query, also into the PDF file when one is named.
    virtual void Execute(const QString& query, const QString& formName, const QString& formFolder,
                         const QString& printerName, bool showDialog, const QString& pdfFileName) = 0;
};

// One ini section of an A4 form print ("Receipt" or "PickList").
struct A4FormSettings
{
    QString FormName;
    bool SaveToPdf = false;
    bool ShowDialog = false;
    QString PrinterName;

    static A4FormSettings read(const IniAccess& ini, const QString& section);
};

// The A4 receipt and the pick list: the paid receipt copied into two temporary tables of the shop
// connection and printed through a named form template.
class A4SaleForms
{
public:
    // Above this many statements a batch is run and a new one begun.
    static constexpr int StatementsPerBatch = 253;
    static inline const QString query =
        QStringLiteral("select * from tmp_ordre JOIN tmp_ordrelinje ON ( or_id=ol_or_id )");

    A4SaleForms(db::Connection& connection, const ReceiptTables& tables, IFormPrinter& printer)
        : connection_(connection)
        , tables_(tables)
        , printer_(printer)
    {}

    // Nothing when the folder ReceiptA4\ holds no form.
    void PrintReceiptA4(const A4FormSettings& settings);
    // Nothing when the folder PickList\ holds no form; never a PDF.
    void PrintPickList(const A4FormSettings& settings);

    // Returns the number of batches it took.
    int FillPrintTables();

    // ReceiptPdf\<Or_Id div 255>\<Or_Id>.pdf in the program folder.
    static QString ReceiptPdfFileName(qint64 Or_Id);
    // The two temporary tables of the query, made afresh and empty.
    static void CreatePrintTables(db::Connection& connection);

private:
    void print(const QString& folder, const A4FormSettings& settings, const QString& pdfFileName);

    db::Connection& connection_;
    const ReceiptTables& tables_;
    IFormPrinter& printer_;
};

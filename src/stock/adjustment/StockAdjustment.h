#pragma once

#include "frame/data/BackOfficeDatabase.h"
#include "stock/adjustment/StockAdjustmentTables.h"

#include <functional>
#include <optional>
#include <QLocale>
#include <QString>

class Clock;
class IHandheldConnectionFactory;
class IniAccess;
class PrintJob;
class Prompter;
class StockAdjustmentDialogs;
namespace db {
class Connection;
class Rows;
} // namespace db

// What a stock adjustment reaches of the till.
struct StockAdjustmentServices
{
    db::Connection& connection;
    const IniAccess& ini;
    Prompter& prompter;
    const Clock& clock;
    // A column of the settings row, trimmed.
    std::function<QString(const QString& column)> settingsRow;
    // The back office's database; none when Lumora.UDL is missing.
    BackOfficeDatabase::ConnectionFactory backOffice;
    // Plays a slip on the receipt printer.
    std::function<void(const PrintJob& job)> print;
    // The program folder, for the slip template's "Report" folder.
    QString programFolder;
    // The program's text log.
    std::function<void(const QString& line)> log = {};
    // The handheld terminal; none: "Les terminal" and "Oppdater terminal med varer" find no terminal.
    IHandheldConnectionFactory* handheld = nullptr;
    QLocale locale = QLocale();
};

// The rules of an internal transfer, an internal consumption or a stock discrepancy over its tables: the
// holder, the lines (with their components, or counted stock added up), the remark and department, the local
// save, the approval that books it in the back office once, and the slip.
class StockAdjustment
{
public:
    StockAdjustment(const StockAdjustmentKind& kind, StockAdjustmentServices services,
                    StockAdjustmentDialogs& dialogs);

    const StockAdjustmentKind& Kind() const { return tables_.Kind(); }
    StockAdjustmentTables& Tables() { return tables_; }
    const StockAdjustmentTables& Tables() const { return tables_; }

    // The login with the kind's level; false when cancelled or when another holder keeps the document.
    // Raises when the kind refuses another holder.
    bool AccessCheck(const QString& An_Id);
    const QString& An_Id() const { return An_Id_; }
    const QString& An_Navn() const { return An_Navn_; }
    // The saved document is loaded, or a new one begun; lines not saved are dropped.
    void Load();

    // Adds the product with the keypad's quantity, or the typed one; false when nothing was added.
    bool FindItem(const QString& Va_Id);
    void SearchProduct();
    void DeleteCurrentLine();
    void ChangeCurrentQuantity();
    void ChangeCurrentLine();
    void TypeRemark();
    void ChooseDepartment();
    // True when the window closes.
    bool Approve();
    // True when the window may close.
    bool CloseQuery();
    void PrintOverview();
    // "Les terminal": the handheld's scanned numbers and quantities become lines, unknown numbers lines
    // without a product.
    void ReadTerminal();
    // "Oppdater terminal med varer".
    // ask: "Vil du oppdatere vareregisteret i terminalen?" first; the automatic update does not ask.
    void SendProductFile(bool ask = true);
    // "CEDevice"/"AutoUpdateProducts" asks for the product file to be sent now.
    bool AutoUpdateDue() const;

    bool CanApprove() const;
    bool DisplayAmounts() const { return DisplayAmounts_; }
    // Told after each change that the window shows.
    std::function<void()> changed;
    // Asked when the window must close (the back office's database is missing).
    std::function<void()> closeRequested;

private:
    std::optional<Quantity> quantityFor();
    void expandComponents(const QString& Va_Id, Quantity quantity);
    void save(int status);
    // Books the saved document once; the transfer's result (none when an earlier booking was confirmed).
    // Nothing when it was not booked (the clerk has been told); raises EAbort when Lumora.UDL is missing
    // and the window closes.
    std::optional<db::Rows> book();
    // Told as the kind tells a booking that did not go through.
    void bookingFailed(const QString& text);
    bool markApproved();
    void showBookingFailure(const QString& text);
    void edited();
    void notify();

    StockAdjustmentServices s_;
    StockAdjustmentDialogs& dialogs_;
    StockAdjustmentTables tables_;
    QString An_Id_;
    QString An_Navn_;
    bool UpdateLumora = false;
    bool DisplayAmounts_ = false;
    bool IsEdited = false;
    bool DelvareFlag = false;
    bool DoNotAskOnClose = false;
    // The back office booked this document: the close dialog cannot drop it.
    bool booked_ = false;
};

#pragma once

#include "backoffice/model/CustomReplenishmentOrderMessages.h"
#include "frame/data/BackOfficeDatabase.h"
#include "stock/purchase/PurchaseOrderTables.h"

#include <functional>
#include <QLocale>
#include <QString>

class Clock;
class IHandheldConnectionFactory;
class IniAccess;
class PrintJob;
class Prompter;
class PurchaseOrderDialogs;
namespace db {
class Connection;
}

// What the purchase order reaches of the till.
struct PurchaseOrderServices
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
    // Creates the order in the back office through its API and waits for the answer; raises when the wait
    // was cancelled or failed. None when the API is not configured: the order goes through the database.
    std::function<IapiCreateCustomReplenishmentOrderResponse(
        const IapiCreateCustomReplenishmentOrderRequest&)>
        createThroughApi = {};
    // Waits the milliseconds with the window's events flowing.
    std::function<void(int milliseconds)> pause = {};
    // The program's text log.
    std::function<void(const QString& line)> log = {};
    QLocale locale = QLocale();
    // The handheld terminal's connections; none: the till has no handheld.
    IHandheldConnectionFactory* handheld = nullptr;
};

// The rules of the purchase order over its tables: the holder, the lines with their components, the
// reference and customer, the local save, the approval that passes it to the back office, and the slip.
class PurchaseOrder
{
public:
    PurchaseOrder(PurchaseOrderServices services, PurchaseOrderDialogs& dialogs);

    PurchaseOrderTables& Tables() { return tables_; }
    const PurchaseOrderTables& Tables() const { return tables_; }

    // The login with the level of "ProductOrderLevel"; false when cancelled. Raises when another employee
    // holds the order.
    bool AccessCheck(const QString& An_Id);
    const QString& An_Id() const { return An_Id_; }
    const QString& An_Navn() const { return An_Navn_; }
    const QString& Ku_Navn() const { return Ku_Navn_; }
    // The open order is loaded, or a new one begun.
    void Load();

    // Adds a line for the product with the keypad's quantity; false when nothing was added. A line in
    // edit is filled instead of a new one appended.
    bool FindItem(const QString& Va_Id);
    void SearchProduct();
    void DeleteCurrentLine();
    void ChangeCurrentQuantity();
    void ChangeCurrentLine();
    void TypeReference();
    void ChooseCustomer();
    // "Avbryt": true when the window is to close.
    bool ConfirmCancel();
    // True when the window closes.
    bool Approve();
    // True when the window may close.
    bool CloseQuery();
    void PrintOverview();
    // "Les terminal": the handheld's scans merged into the lines by product number; a new product's line
    // brings its components.
    void ReadTerminal();
    // "Oppdater terminal med varer".
    void SendProductFile();
    // A handheld has just connected: the product file goes when "CEDevice"/"AutoUpdateProducts" says so.
    void AutoUpdateProducts();
    bool HandheldEnabled() const;

    bool CanApprove() const;
    bool CanTypeReference() const { return CanApprove(); }
    bool ApiConfigured() const { return bool(s_.createThroughApi); }
    // Told after each change that the window shows.
    std::function<void()> changed;
    // Asked when the window must close (the back office's database is missing).
    std::function<void()> closeRequested;

private:
    std::optional<Quantity> quantityFor();
    void expandComponents(const QString& Va_Id, Quantity quantity);
    void save(int status);
    void send();
    void sendThroughApi();
    void sendThroughDatabase();
    void markPassedOn();
    void edited();
    void notify();

    PurchaseOrderServices s_;
    PurchaseOrderDialogs& dialogs_;
    PurchaseOrderTables tables_;
    QString An_Id_;
    QString An_Navn_;
    QString Ku_Navn_;
    qint64 Created_Lumora_Or_Id = -1;
    bool ProductOrderUpdateLumoraOrder = false;
    bool IsEdited = false;
    bool Loading = false;
    bool DelvareFlag = false;
    bool DoNotAskOnClose = false;
};

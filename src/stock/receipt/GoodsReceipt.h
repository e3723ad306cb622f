#pragma once

#include "frame/data/BackOfficeDatabase.h"
#include "stock/receipt/GoodsReceiptBooking.h"
#include "stock/receipt/GoodsReceiptSlips.h"
#include "stock/receipt/GoodsReceiptTables.h"
#include "stock/receipt/PackingSlip.h"

#include <functional>
#include <memory>
#include <optional>
#include <QLocale>
#include <QMap>
#include <QString>

class Clock;
class GoodsReceiptDialogs;
class IHandheldConnectionFactory;
class IniAccess;
class PrintJob;
class Prompter;
namespace db {
class Connection;
}

// What the goods receipt reaches of the till.
struct GoodsReceiptServices
{
    db::Connection& connection;
    const IniAccess& ini;
    Prompter& prompter;
    const Clock& clock;
    // A column of the settings row, trimmed.
    std::function<QString(const QString& column)> settingsRow;
    // The back office's database; none when Lumora.UDL is missing.
    BackOfficeDatabase::ConnectionFactory backOffice;
    IHandheldConnectionFactory& handheld;
    // Plays a slip on the receipt printer; false when it did not all reach the printer.
    std::function<bool(const PrintJob& job)> print;
    // The program folder, for the handheld files and the slip templates' "Report" folder.
    QString programFolder;
    QLocale locale = QLocale();
    // The customer orders waiting for the received products (by trimmed number); none: "Kundeordre" is not
    // offered (no back-office API, or the shop's customer orders go through the internet department).
    std::function<QList<WaitingCustomerOrder>(const QMap<QString, Quantity>& received)>
        waitingCustomerOrders = {};
};

// The rules of the goods receipt over its tables: the holder, the lines and their products, the kinds and
// references, the packing slip, the local save, the approval with its booking and slips, and the handheld.
class GoodsReceipt
{
public:
    enum class Kind
    {
        None,
        InternalConsume,
        DestroyedProduct,
        TakenBack
    };

    GoodsReceipt(GoodsReceiptServices services, GoodsReceiptDialogs& dialogs);

    GoodsReceiptTables& Tables() { return tables_; }
    const GoodsReceiptTables& Tables() const { return tables_; }

    // The login with the level of "ProductDeliveryLevel"; false when cancelled. Raises when another
    // employee holds the receipt.
    bool AccessCheck(const QString& An_Id);
    const QString& An_Id() const { return An_Id_; }
    const QString& An_Navn() const { return An_Navn_; }
    // The open receipt is loaded, or a new one begun.
    void Load();

    void FindItem(const QString& Va_Id);
    void NewLine();
    void DeleteCurrentLine();
    void ChangeCurrentQuantity();
    void ChangeCurrentLine();
    void SetKind(Kind kind, bool down);
    Kind CurrentKind() const { return kind_; }
    void TypeReference();
    void PickPackingSlip();
    // "Hent": a saved receipt instead of this one.
    void LoadSaved();
    // True when the window closes.
    bool Approve();
    // True when the window may close.
    bool CloseQuery();
    void SaveLocally();

    void ReadTerminal();
    void SendProductFile();
    // "CEDevice"/"AutoUpdateProducts" asks for the product file to be sent now.
    bool AutoUpdateDue() const;
    void PrintOverview();
    void PrintDeviations();
    // "Kundeordre": the pick lists of the customer orders that wait for the received goods.
    void PrintPickLists();
    bool CustomerOrdersOffered() const { return bool(s_.waitingCustomerOrders); }

    // The receipt was approved before it was loaded, or its booking went through: it is shown for
    // reading and printing only.
    bool ReadOnly() const;
    bool HandheldEnabled() const;
    bool CanApprove() const;
    bool CanAddLines() const;
    bool CanPickPackingSlip() const;
    QString ApproveCaption() const;
    QString PackingSlipCaption() const;
    // Told after each change that the window shows.
    std::function<void()> changed;

private:
    QString kindWord() const;
    void requireWritable() const;
    void requireKnownNumbers() const;
    std::optional<Quantity> quantityFor();
    GoodsReceiptSlipHead slipHead() const;
    void lineChanged();
    enum class Booking
    {
        NotNeeded,    // a manual reference is not booked
        NotBooked,    // refused, unanswered or not sent again: the clerk has been told
        BookedNow,    // its session holds the back orders the booking left
        BookedBefore, // an earlier booking was confirmed, its receipt not approved yet
    };
    Booking book(qint64 VM_ID);
    GoodsReceiptBooking::Header bookingHeader();
    void showBookingFailure(const QString& text);
    void printBackOrders();
    void mergeSlip(const PackingSlip& slip);
    QString file(const QString& name) const;
    void notify();

    GoodsReceiptServices s_;
    GoodsReceiptDialogs& dialogs_;
    GoodsReceiptTables tables_;
    BackOfficeDatabase::ConnectionFactory backOffice_;
    std::unique_ptr<db::Connection> session_;
    QString An_Id_;
    QString An_Navn_;
    Kind kind_ = Kind::None;
    bool manualReference_ = false;
    bool edited_ = false;
    bool doNotAskOnClose_ = false;
    bool CustomerOrderPickListsPrinted = false;
};

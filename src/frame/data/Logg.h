#pragma once

#include "frame/log/Logger.h"

#include <QObject>
#include <QString>

namespace db {
class Connection;
}

// The kinds of till events; LOGG.LO_LT_ID stores the value plus 1 (12 is not used).
enum TLoggType
{
    ltOpenDrawer = 0,
    ltNewOrderInitiated = 1,
    ltOrderParked = 2,
    ltOrderUnParked = 3,
    ltOrderCancelled = 4,
    ltOrderSaved = 5,
    ltOrderLineAdded = 6,
    ltPriceChanged = 7,
    ltLineDiscountApplied = 8,
    ltOrderDiscountApplied = 9,
    ltQtyChanged = 10,
    ltCashCountChange = 12,
    ltRestartApplication = 13,
    ltPosStart = 14,
    ltPosQuit = 15,
    ltEmployeeLogin = 16,
    ltEmployeeLogout = 17,
    ltCloseDrawer = 18,
    ltSoftwareUpdate = 19,
    ltXReport = 20,
    ltZReport = 21,
    ltReceipt = 22,
    ltReturnReceipt = 23,
    ltCopyOfReceipt = 24,
    ltProformaReceipt = 25,
    ltDeliveryReceipt = 26,
    ltTrainingReceipt = 27,
    ltOtherReportOrReceipt = 28,
    ltCashWithdrawal = 29,
    ltPriceChange = 30,
    ltPriceLookup = 31,
    ltTrainingModeOn = 32,
    ltTrainingModeOff = 33,
    ltMemoryFull = 34,
    ltOther = 35
};

// The till journal: the events the fiscal rules require, one row of table LOGG each, read by the electronic
// journal and the SAF-T export. It writes on the main connection, so an event recorded inside an open
// transaction (saving a receipt) commits or rolls back with it. Database errors raise to the caller.
class TLogg : public QObject
{
    Q_OBJECT
public:
    // The employee of the till program's own events.
    static QString PosEmployee() { return QStringLiteral("<POS>"); }

    explicit TLogg(db::Connection& connection, TLogger& logger = Logger(), QObject* parent = nullptr);

    // The remark of the next event, for the kinds whose method takes no description.
    const QString& Merknader() const { return fMerknader; }
    void setMerknader(const QString& remark) { fMerknader = remark; }

    // 0 switches the journal off; any other value on.
    int LogLevel() const { return fLogLevel; }
    void setLogLevel(int level) { fLogLevel = level; }

    void OpenDrawer(const QString& An_Id);
    void NewOrder(const QString& An_Id);
    void OrderParked(const QString& An_Id);
    void OrderUnParked(const QString& An_Id);
    void OrderCancelled(const QString& An_Id);
    void OrderSaved(const QString& An_Id, qint64 Or_id);
    void NewOrderLineAdded(const QString& An_Id);
    void NewPrice(const QString& An_Id);
    void LineDiscountApplied(const QString& An_Id);
    void NewQty(const QString& An_Id);
    void CashCountChange(const QString& An_Id, const QString& Description);
    void ApplicationRestart(const QString& An_Id, const QString& Description);
    void PosStart(const QString& Description);
    void PosQuit(const QString& Description);
    void EmployeeLogin(const QString& An_Id, const QString& Description = {});
    void EmployeeLogout(const QString& An_Id, const QString& Description = {});
    void CloseDrawer(const QString& An_Id, const QString& Description = {});
    void SoftwareUpdate(const QString& An_Id, const QString& Description = {});
    void XReport(const QString& An_Id, qint64 XZR_Id, const QString& Description = {});
    void ZReport(const QString& An_Id, qint64 XZR_Id, const QString& Description = {});
    void Receipt(const QString& An_Id, const QString& Description);
    void ReturnReceipt(const QString& An_Id, const QString& Description);
    void CopyOfReceipt(const QString& An_Id, const QString& Description);
    void ProformaReceipt(const QString& An_Id, const QString& Description);
    void DeliveryReceipt(const QString& An_Id, const QString& Description);
    void TrainingReceipt(const QString& An_Id, const QString& Description);
    void OtherReportOrReceipt(const QString& An_Id, const QString& Description);
    void CashWithdrawal(const QString& An_Id, const QString& Description);
    void PriceChange(const QString& An_Id, const QString& Description);
    void PriceLookup(const QString& An_Id, const QString& Description);
    void TrainingModeOn(const QString& An_Id, const QString& Description);
    void TrainingModeOff(const QString& An_Id, const QString& Description);
    void MemoryFull(const QString& An_Id, const QString& Description);
    void Other(const QString& An_Id, const QString& Description);

private:
    void Record(TLoggType kind, const QString& An_Id);
    void Record(TLoggType kind, const QString& An_Id, const QString& Description);
    void WriteEvent();

    db::Connection& connection_;
    TLogger& logger_;
    TLoggType fLo_Lt_Id = ltOther;
    QString fLo_An_Id;
    QString fMerknader;
    int fLogLevel = 1;
    qint64 fXZR_Id = -1;
    qint64 fLo_Or_Id = -1;
};

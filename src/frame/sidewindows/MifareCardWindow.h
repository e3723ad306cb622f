#pragma once

#include <functional>
#include <memory>
#include <QWidget>

class IMifareWindow;
namespace db {
class Connection;
class MemTable;
} // namespace db

// Where a window writes its trace: the virtual receipt printer's text box.
using TraceBox = std::function<void(const QString& text)>;

// The open sale as the Mifare window keeps its customer up to date.
class IMifareCardSale
{
public:
    virtual ~IMifareCardSale() = default;
    virtual db::MemTable& ReceiptHead() = 0;
    // The sale takes the card as its customer card, and its discounts follow; empty: the card came off.
    virtual void MifareCustomerChanged(const QString& cardNumber) = 0;
    // The payment screen open on the sale takes the sale's new total: what it has taken stays, the amount
    // field shows what is left. False when no payment screen is open.
    virtual bool PaymentTakesNewTotal() = 0;
};

// What the main window gives its Mifare window: the shop database and its open sale (none when no sale is
// open).
struct MifareCardSetting
{
    db::Connection* shop = nullptr;
    std::function<IMifareCardSale*()> currentSale = {};
};

// The contactless-card reader window as the main window sets it up.
class IMifareCardWindow
{
public:
    virtual ~IMifareCardWindow() = default;
    virtual void SetLog(TraceBox log) = 0;
    // Written to the trace box when there is one.
    virtual void AddLog(const QString& text) = 0;
    // What the payment screen pays the account through; none without a reader.
    virtual IMifareWindow* PaymentWindow() = 0;
};

class IMifareCardWindowFactory
{
public:
    virtual ~IMifareCardWindowFactory() = default;
    virtual std::unique_ptr<IMifareCardWindow> Create(QWidget* owner, const MifareCardSetting& setting) = 0;
};

// The reader window without a reader: it keeps its caption and its trace.
class ReaderlessMifareWindow final : public QWidget, public IMifareCardWindow
{
    Q_OBJECT

public:
    explicit ReaderlessMifareWindow(QWidget* owner = nullptr);
    void SetLog(TraceBox log) override { fLog = std::move(log); }
    void AddLog(const QString& text) override;
    IMifareWindow* PaymentWindow() override { return nullptr; }

private:
    TraceBox fLog;
};

class MifareCardWindows final : public IMifareCardWindowFactory
{
public:
    std::unique_ptr<IMifareCardWindow> Create(QWidget* owner, const MifareCardSetting& setting) override;
};

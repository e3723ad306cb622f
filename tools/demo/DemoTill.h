#pragma once

#include "payment/CardTerminals.h"
#include "sales/window/SalesScreen.h"

#include <memory>
#include <QList>
#include <QString>
#include <QStringList>

class Clock;
class IniAccess;
class Prompter;
class TLogg;
namespace db {
class Connection;
}

// One press on the payment screen: the tender and the amount typed first (empty: what remains to pay).
struct DemoPress
{
    qint64 tender = 1;
    QString amount;
};

struct DemoTillParts
{
    db::Connection& connection;
    const IniAccess& ini;
    Prompter& prompter;
    const Clock& clock;
    TLogg& journal;
    CardTerminals terminals;
};

// The till's sales screen without its window, served by a clerk who scans codes and presses tenders.
class DemoTill
{
public:
    explicit DemoTill(DemoTillParts parts);
    ~DemoTill();

    // The clerk logs in and the screen opens on a new receipt.
    void open(const QString& An_Id, const QString& An_Navn);
    // The clerk who logs in when the till starts its next receipt, after the sale now open.
    void handOver(const QString& An_Id, const QString& An_Navn);
    // Scans the codes; with returning, each is taken back from the customer.
    void scan(const QStringList& codes, bool returning = false);
    // Pays the open receipt with the presses, then completes it; the saved receipt's number.
    qint64 pay(const QList<DemoPress>& presses);
    // "Avbryt bong" on the open receipt.
    void cancel();

    SalesScreen& screen() { return *screen_; }

private:
    void requireReceipt() const;
    class Login;
    class Dialogs;
    class PaymentView;

    DemoTillParts parts_;
    std::unique_ptr<Login> login_;
    std::unique_ptr<Dialogs> dialogs_;
    QList<DemoPress> presses_;
    qint64 paidReceipt_ = 0;
    std::unique_ptr<SalesScreen> screen_;
};

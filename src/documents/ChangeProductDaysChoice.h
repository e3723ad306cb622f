#pragma once

#include "frame/Clock.h"
#include "frame/db/MemTable.h"

#include <functional>
#include <QDate>
#include <QList>

namespace db {
class Connection;
}
class IniAccess;
class Prompter;

// A line of a saved receipt that an exchange slip may be printed for.
struct SavedSlipLine
{
    qint64 Ol_Id = 0;
    QString Ol_Va_Id;
    QString Ol_Navn;
    Quantity Ol_Antall;
};

// The lines of a saved receipt with a positive quantity, in the order the database gives them.
QList<SavedSlipLine> SavedReceiptSlipLines(db::Connection& connection, qint64 Or_Id);
// The validity date offered for a saved receipt: "ChangeProductDaysDate" when the key is there, else
// today plus "ChangeProductDays".
QDate SavedReceiptValidUntil(const IniAccess& ini, const QDate& today);

// The rules of the exchange-slip choice: which lines get a slip and until when it is valid, written to
// the sale's lines, printed now or with the receipt.
class ChangeProductDaysChoice
{
public:
    // printSlips prints the slips of every line still marked for one.
    ChangeProductDaysChoice(db::MemTable& memOrdrelinje, const Clock& clock, Prompter& prompter,
                            std::function<void()> printSlips);

    // The sale in progress: every line listed, checked only when it is the only one.
    void Start();
    // A saved receipt: its lines are listed unchecked and appended to the (hidden) sale's lines.
    void StartCopy(const QList<SavedSlipLine>& lines, const QDate& validUntil);

    db::MemTable memByttekort;
    bool fIsPrinted = false;
    bool fIsCopy = false;
    bool bWarningDisplayed = false;

    const QDate& validUntil() const { return validUntil_; }
    void setValidUntil(const QDate& date);
    void toggle(int row);
    bool anyChecked() const;
    bool printEnabled() const { return anyChecked(); }
    bool printAfterPaymentVisible() const { return !fIsCopy; }

    // Each answers whether the dialog closes: accepted for the print buttons, rejected for cancel.
    bool printNow();
    bool printAfterPayment();
    bool cancel();

private:
    bool dateAccepted();
    void writeChoice(bool printed);
    void fill(qint64 Ol_Id, const QString& Va_Id, const QString& navn, Quantity antall, bool checked);

    db::MemTable& lines_;
    const Clock& clock_;
    Prompter& prompter_;
    std::function<void()> printSlips_;
    QDate validUntil_;
};

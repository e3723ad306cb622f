#pragma once

#include <QDateTime>
#include <QString>

class ReceiptTables;

// What parking and fetching reach outside the receipt, each through a small interface.

// The till journal's parking events.
class IParkingJournal
{
public:
    virtual ~IParkingJournal() = default;
    virtual void setMerknader(const QString& remark) = 0;
    virtual void OrderParked(const QString& An_Id) = 0;
    virtual void OrderUnParked(const QString& An_Id) = 0;
};

// The customer display.
class IParkingDisplay
{
public:
    virtual ~IParkingDisplay() = default;
    virtual void GetWelcomeMsg(QString& s1, QString& s2) const = 0;
    virtual void DisplayText(const QString& s1, const QString& s2) = 0;
    // Queued until the time.
    virtual void DisplayText(const QString& s1, const QString& s2, const QDateTime& DisplayTime) = 0;
};

// The text-entry dialog; empty when cancelled.
class IParkingTextEntry
{
public:
    virtual ~IParkingTextEntry() = default;
    virtual QString VelgTekst(const QString& caption, const QString& prompt, const QString& defaultValue,
                              bool mustHaveValue, bool minusVisible) = 0;
};

// The main window as parking and fetching see it.
class IParkingHost
{
public:
    virtual ~IParkingHost() = default;
    // The action "Hent parkert".
    virtual void SetUnParkVisible(bool visible) = 0;
    virtual void AutoNewOrderRequested() = 0;
    virtual void HideRightPanel() = 0;
    // A new sales screen for the clerk with its receipt number kept; none when the clerk's login was
    // refused.
    virtual ReceiptTables* NewOrder(const QString& An_Id, const QString& An_Navn) = 0;
};

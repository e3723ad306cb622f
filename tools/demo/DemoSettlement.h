#pragma once

#include <QString>

class Clock;
class IniAccess;
class Prompter;
class TLogger;
namespace db {
class Connection;
}

struct DemoSettlementParts
{
    db::Connection& connection;
    const IniAccess& ini;
    Prompter& prompter;
    TLogger& logger;
    const Clock& clock;
    QString programFolder;
};

// The clerk's end of the demo day at the till settlement: an X report during the day, then the count and the
// approved settlement with its Z report.
class DemoSettlement
{
public:
    explicit DemoSettlement(DemoSettlementParts parts);

    // Opens the settlement, prints the X report and leaves it, as the "X-rapport" button does.
    void xReport(const QString& An_Id, const QString& An_Navn);
    // Counts the drawer as the till's records have it and approves; the new settlement's id.
    qint64 zReport(const QString& An_Id, const QString& An_Navn);

private:
    DemoSettlementParts parts_;
};

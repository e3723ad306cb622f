#pragma once

#include "frame/Money.h"
#include "settlement/Kasseoppgjor.h"

#include <functional>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

namespace db {
class Connection;
}
class PrintJob;
class Prompter;

// The program's wait dialog, shown without a modal loop while a long step runs.
class IWaitNotice
{
public:
    virtual ~IWaitNotice() = default;
    virtual void Show(const QString& message) = 0;
    virtual void Close() = 0;
};

// One other till of the department, as the back office keeps it.
struct TKasse
{
    QString Server;
    QString Database;
    QString Brukernavn;
    QString Passord; // only ever handed to the till's connection
    qint64 AntallOrdre = 0;
};

// This till's share of the day, from the running settlement.
struct StoreSummaryOwnTill
{
    QList<SettlementTender> tenders; // the first tender list
    qint64 salesCount = 0;
    Money VekslepengerIB;
    Money VekslepengerUB;
};

// The Z report's summary of every till of the department for the business day: this till from its running
// settlement, the others from their own shop databases.
class StoreSummary
{
public:
    StoreSummary(db::Connection& connection, Prompter& prompter, std::function<void(const QString&)> textLog,
                 QString programFolder, QLocale locale);

    // A settlement made before 06:00 belongs to the day before.
    static QDateTime BusinessDayStart(const QDateTime& now);

    // The other active tills of the department named in the back office ("Lumora.UDL"); none without that
    // file. An error is shown and the tills read so far are returned.
    QList<TKasse> GetOtherTills();
    // Stands while the tills are read; none in a run without a screen.
    IWaitNotice* waitNotice = nullptr;
    // Never raises: a till that cannot be read turns the block into its error lines.
    void PrintStoreSummary(PrintJob& job, const StoreSummaryOwnTill& own, const QDateTime& now);

private:
    struct TillFigures
    {
        Money counted[3]; // cash, bank terminal, to account
        Money registered;
        Money ub;
        Money ib;
        qint64 sales = 0;
    };
    void addOtherTill(TKasse& till, const QDateTime& dayStart, TillFigures& figures);

    db::Connection& connection_;
    Prompter& prompter_;
    std::function<void(const QString&)> textLog_;
    QString programFolder_;
    QLocale locale_;
};

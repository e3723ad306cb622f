/*
 * Checks how fetching a parked sale treats the sale already on screen. A visible sale is parked
 * first and only then does the fetch window run; an empty sale or a failed parking stops the
 * fetch. When an error comes up, the groups are hidden and the error goes on to the caller.
 */
#include "frame/Exception.h"
#include "frame/salesentry/ParkedSalesWindow.h"
#include "frame/salesentry/UnParkAction.h"
#include "SalesEntryFakes.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

class EventParkedSalesWindow final : public IParkedSalesWindow
{
public:
    explicit EventParkedSalesWindow(Events& events)
        : events_(events)
    {}
    void Execute() override
    {
        // Written before the throw, so a failing window still counts as run.
        events_ << QStringLiteral("fetch window");
        if (!error.isEmpty())
            throw Exception(error);
    }
    QString error;

private:
    Events& events_;
};

} // namespace

class TestUnPark : public QObject
{
    Q_OBJECT

    struct Fixture : SalesFixture
    {
        EventParkedSalesWindow parkedSales{events};
        UnParkAction action{host, window, parkedSales};
    };

    // Turns an error into its message; empty means the action ran through.
    static QString raised(Fixture& f)
    {
        try {
            f.action.actiUnParkExecute();
        } catch (const Exception& error) {
            return error.message();
        }
        return QString();
    }

private Q_SLOTS:
    void withoutASaleTheFetchWindowRuns()
    {
        Fixture f;
        f.action.actiUnParkExecute();
        QCOMPARE(f.events, Events{QStringLiteral("fetch window")});
    }

    void theSaleOnScreenIsParkedFirst()
    {
        Fixture f;
        f.host.Add();
        f.host.Add();
        f.action.actiUnParkExecute();
        // Of the two sales only A2, the newest, is parked.
        QCOMPARE(f.events, (Events{QStringLiteral("park A2"), QStringLiteral("fetch window")}));
    }

    void aHiddenSpareIsNeitherParkedNorInTheWay()
    {
        Fixture f;
        f.host.Add();
        // The hidden spare is the newest screen and cannot be parked, so the action has to look
        // past it to A1.
        f.host.Add(true)->parkVisible = false;
        f.action.actiUnParkExecute();
        QCOMPARE(f.events, (Events{QStringLiteral("park A1"), QStringLiteral("fetch window")}));
    }

    void anEmptySaleOnScreenRefusesTheFetch()
    {
        Fixture f;
        // The same setting on a visible sale means there is nothing to park, and here it refuses
        // the fetch before any window runs.
        f.host.Add()->parkVisible = false;
        QCOMPARE(raised(f), QStringLiteral("Kan ikke hente parkert ordre med tom ordre på skjermen"));
        QCOMPARE(f.events, Events{QStringLiteral("hide groups")});
    }

    void aSaleThatCannotBeParkedIsNotReplaced()
    {
        Fixture f;
        f.host.Add()->parkError = QStringLiteral("Du kan ikke parkere en bong av denne typen");
        QCOMPARE(raised(f), QStringLiteral("Du kan ikke parkere en bong av denne typen"));
        // Parking was tried and failed, so "fetch window" is missing and the sale stays.
        QCOMPARE(f.events, (Events{QStringLiteral("park A1"), QStringLiteral("hide groups")}));
    }

    void anErrorOfTheFetchWindowHidesTheGroupsAndPassesOn()
    {
        Fixture f;
        f.parkedSales.error = QStringLiteral("Klarte ikke å hente parkert bong fra databasen");
        QCOMPARE(raised(f), QStringLiteral("Klarte ikke å hente parkert bong fra databasen"));
        QCOMPARE(f.events, (Events{QStringLiteral("fetch window"), QStringLiteral("hide groups")}));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestUnPark)
#include "tst_unpark.moc"

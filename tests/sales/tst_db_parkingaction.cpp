#include "frame/Exception.h"
#include "sales/FetchParkedSale.h"
#include "sales/ParkedReceipts.h"
#include "sales/ParkOrder.h"
#include "SaveFixture.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"

#include <algorithm>

#include <QDateTime>
#include <QTest>

namespace {

// Remarks and events share one list, so a test can check that the remark is set before the event
// it belongs to.
struct ParkingJournalRecord final : IParkingJournal
{
    QStringList events;
    void setMerknader(const QString& remark) override { events.append("remark " + remark); }
    void OrderParked(const QString& An_Id) override { events.append("parked " + An_Id); }
    void OrderUnParked(const QString& An_Id) override { events.append("unparked " + An_Id); }
};

// A text with a display time is recorded with "@" and the time, one without has no suffix. That
// keeps immediate and scheduled texts apart in one list.
struct ParkingDisplayRecord final : IParkingDisplay
{
    QStringList shown;
    void GetWelcomeMsg(QString& s1, QString& s2) const override
    {
        s1 = QStringLiteral("Velkommen");
        s2 = QStringLiteral("til oss");
    }
    void DisplayText(const QString& s1, const QString& s2) override { shown.append(s1 + "|" + s2); }
    void DisplayText(const QString& s1, const QString& s2, const QDateTime& DisplayTime) override
    {
        shown.append(s1 + "|" + s2 + "@" + DisplayTime.toString(Qt::ISODate));
    }
};

// Returns the prepared answer and notes what was asked. An empty answer stands for a cancelled
// prompt. The two flags are written as 1 or 0 at the end of the recorded text.
struct ParkingTextAnswer final : IParkingTextEntry
{
    QString answer;
    QStringList asked;
    QString VelgTekst(const QString& caption, const QString& prompt, const QString& defaultValue,
                      bool mustHaveValue, bool minusVisible) override
    {
        asked.append(QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(caption, prompt, defaultValue)
                         .arg(mustHaveValue)
                         .arg(minusVisible));
        return answer;
    }
};

// Plays the window that owns the open receipt. NewOrder() returns a pointer to its own screen
// tables, or null when the login is refused, and the caller must not delete it.
struct ParkingMainWindow final : IParkingHost
{
    QList<bool> unParkVisible;
    int newOrderRequests = 0;
    bool loginRefused = false;
    QString openedFor;
    ReceiptTables screen;
    void SetUnParkVisible(bool visible) override { unParkVisible.append(visible); }
    void AutoNewOrderRequested() override { ++newOrderRequests; }
    void HideRightPanel() override {}
    ReceiptTables* NewOrder(const QString& An_Id, const QString& An_Navn) override
    {
        openedFor = An_Id + "|" + An_Navn;
        return loginRefused ? nullptr : &screen;
    }
};

const QDateTime parkingNow(QDate(2024, 3, 5), QTime(9, 7, 3));

// Counts stored rows, not receipts: a parked receipt takes one row for each stored table. Tests
// therefore compare with 0 or with an earlier count.
int parkedRows(db::Connection& connection, qint64 orId)
{
    return connection.query("SELECT COUNT(*) FROM PARKERTORDRE WHERE POR_OR_ID = ?", {orId})
        .value(0, 0)
        .toInt();
}

} // namespace

// The actions "Parkere" and "Hent parkert salg" with their prompt, journal and display.
class TestParkingAction : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    // Works on the connection of database_, so cleanupTestCase() releases it first.
    std::unique_ptr<ParkedReceipts> parked_;
    ParkingJournalRecord journal_;
    ParkingDisplayRecord display_;
    ParkingTextAnswer text_;
    ParkingMainWindow host_;
    // Stands at parkingNow, which lets tests compare the parking time exactly.
    ManualClock clock_{parkingNow};

    db::Connection& connection() { return database_->connection(); }

    // Builds a fresh action for each call, so a test can vary caption and limit. With an empty
    // caption the clerk is not prompted and parking goes ahead without a text.
    TParkOrder action(const QString& caption = {}, int maxParkCount = 5)
    {
        ParkingSettings settings;
        settings.MaxParkCount = maxParkCount;
        settings.AskForInfoOnParkOrderCaption = caption;
        return TParkOrder({*parked_, journal_, display_, text_, host_, clock_}, settings);
    }

    TFetchParkedSale fetch() { return TFetchParkedSale({connection(), *parked_, journal_, host_}); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        // The clerk's name is looked up from here for the button captions and for the receipt
        // opened by a fetch.
        connection().exec("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('7', 'Kari Kasse')");
        parked_ = std::make_unique<ParkedReceipts>(connection());
    }
    void init()
    {
        // Limits and buttons count all parked receipts, so rows left by an earlier test would
        // change the results of the next.
        connection().exec("DELETE FROM PARKERTORDRE");
        journal_ = {};
        display_ = {};
        text_ = {};
        host_.unParkVisible.clear();
        host_.newOrderRequests = 0;
        host_.loginRefused = false;
    }
    void cleanupTestCase()
    {
        parked_.reset();
        database_.reset();
    }

    void parkingAsksJournalsAndShowsParkedBeforeTheWelcome()
    {
        ReceiptTables t;
        fillReceipt(t, 77, parkingNow, Money::fromUnits(20), Money::fromUnits(16), 2);
        t.memOrdre.edit();
        t.memOrdre.setValue("Or_Ku_Id", 5);
        // The blanks around the name check that the proposal in the prompt is trimmed.
        t.memOrdre.setValue("Or_Ku_Navn", " Ola Nordmann ");
        t.memOrdre.post();
        text_.answer = QStringLiteral("Bord 4");

        QVERIFY(action(QStringLiteral("Bordnummer")).actiParkOrderExecute(t, {}));

        // Title, caption, proposed text, then the flags: a value is required and the minus key is
        // hidden.
        QCOMPARE(text_.asked, QStringList{"Parkering av bong|Bordnummer|Ola Nordmann|1|0"});
        QCOMPARE(t.memOrdre.asString("Or_ParkeringInfo"), QStringLiteral("Bord 4"));
        QCOMPARE(t.memOrdre.asDateTime("ParkertTidspunkt"), parkingNow);
        QCOMPARE(connection()
                     .query("SELECT POR_PARKERINGINFO FROM PARKERTORDRE WHERE POR_TABELLNAVN = 'memOrdre'")
                     .value(0, 0)
                     .toString(),
                 QStringLiteral("Bord 4"));
        QCOMPARE(journal_.events, (QStringList{"remark Ordrenummer: 77", "parked 7"}));
        // The welcome text is handed over first but timed two seconds ahead, at 09:07:05. "Bong
        // parkert" follows without a time and so shows in the meantime.
        QCOMPARE(display_.shown,
                 (QStringList{"Velkommen|til oss@" + parkingNow.addMSecs(2000).toString(Qt::ISODate),
                              "Bong parkert|"}));
        // With a receipt now parked, the fetch action is switched on once.
        QCOMPARE(host_.unParkVisible, QList<bool>{true});
        QCOMPARE(host_.newOrderRequests, 1);
    }

    // No customer is set on this receipt, so the proposal between the caption and the flags is
    // empty.
    void theCashCustomerGetsNoProposal()
    {
        ReceiptTables t;
        fillReceipt(t, 78, parkingNow, Money::fromUnits(10), Money::fromUnits(8));
        text_.answer = QStringLiteral("x");
        QVERIFY(action(QStringLiteral("Info")).actiParkOrderExecute(t, {}));
        QCOMPARE(text_.asked, QStringList{"Parkering av bong|Info||1|0"});
    }

    void aCancelledTextLeavesTheReceiptOpenAndUnchanged()
    {
        ReceiptTables t;
        fillReceipt(t, 79, parkingNow, Money::fromUnits(10), Money::fromUnits(8));
        // text_.answer is still empty from init(), which the action takes as a cancel. It returns
        // false rather than throwing, before the receipt is stamped, stored or journalled.
        QVERIFY(!action(QStringLiteral("Info")).actiParkOrderExecute(t, {}));
        QVERIFY(t.memOrdre.isNull("ParkertTidspunkt"));
        QCOMPARE(parkedRows(connection(), 79), 0);
        QVERIFY(journal_.events.isEmpty());
        QCOMPARE(host_.newOrderRequests, 0);
    }

    void refusals_data()
    {
        QTest::addColumn<bool>("internetOrder");
        QTest::addColumn<bool>("complaint");
        QTest::addColumn<QString>("message");
        QTest::newRow("back-office order") << true << false << "Du kan ikke parkere en bong av denne typen";
        QTest::newRow("complaint") << false << true
                                   << "Du kan ikke parkere bonger som inneholder en reklamasjon";
    }
    // A refusal is thrown, unlike a cancelled prompt, which returns false. It must come before the
    // parking time is set, or the open receipt would look parked without being stored.
    void refusals()
    {
        QFETCH(bool, internetOrder);
        QFETCH(bool, complaint);
        QFETCH(QString, message);
        ReceiptTables t;
        fillReceipt(t, 80, parkingNow, Money::fromUnits(10), Money::fromUnits(8));
        try {
            action().actiParkOrderExecute(t, {internetOrder, complaint});
            QFAIL("parked");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(parkedRows(connection(), 80), 0);
        QVERIFY(t.memOrdre.isNull("ParkertTidspunkt"));
    }

    // One receipt is already parked in each case. A limit of 1 is therefore reached, and a limit
    // of 2 leaves room for one more. A limit of 0 switches parking off, and a receipt without
    // lines is refused even when there is room.
    void parkingIsOfferedBelowTheLimitOnly_data()
    {
        QTest::addColumn<int>("maxParkCount");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("offered");
        QTest::newRow("MaxParkCount 0") << 0 << 1 << false;
        QTest::newRow("limit reached") << 1 << 1 << false;
        QTest::newRow("below the limit") << 2 << 1 << true;
        QTest::newRow("no lines") << 2 << 0 << false;
    }
    void parkingIsOfferedBelowTheLimitOnly()
    {
        QFETCH(int, maxParkCount);
        QFETCH(int, lines);
        QFETCH(bool, offered);
        ReceiptTables other;
        fillReceipt(other, 81, parkingNow, Money::fromUnits(10), Money::fromUnits(8));
        // Takes up one place by going past the action, so no limit applies to it.
        parked_->SaveToParkedTable(other, {});
        ReceiptTables t;
        fillReceipt(t, 82, parkingNow, Money::fromUnits(10), Money::fromUnits(8), lines);
        QCOMPARE(action({}, maxParkCount).CanParkOrder(t), offered);
    }

    void buttonsShowTheParkingTextAndTheClerk()
    {
        ReceiptTables a;
        fillReceipt(a, 83, parkingNow, Money::fromUnits(10), Money::fromUnits(8), 3);
        parked_->SaveToParkedTable(a, QStringLiteral(" Bord 4 "));
        ReceiptTables b;
        fillReceipt(b, 84, parkingNow, Money::fromUnits(10), Money::fromUnits(8));
        parked_->SaveToParkedTable(b, {});

        QList<ParkedSaleButton> buttons = fetch().Buttons();
        // Sorted by receipt number so that the checks do not depend on the order in which the
        // buttons are returned.
        std::sort(buttons.begin(), buttons.end(), [](auto& x, auto& y) { return x.Or_Id < y.Or_Id; });
        QCOMPARE(buttons.size(), 2); // one per receipt, not per stored table
        QCOMPARE(buttons[0].caption, QStringLiteral("Bord 4  Kari Kasse"));
        QCOMPARE(buttons[0].description, QStringLiteral("Vare 0, Vare 1, Vare 2"));
        // Without a parking text the caption is the clerk's name alone, with no leading blanks.
        QCOMPARE(buttons[1].caption, QStringLiteral("Kari Kasse"));
    }

    void fetchingRestoresTheReceiptAndHidesTheActionAfterTheLast()
    {
        ReceiptTables t;
        fillReceipt(t, 85, parkingNow, Money::fromUnits(10), Money::fromUnits(8), 2, 2);
        QVERIFY(action().actiParkOrderExecute(t, {}));
        // Drops what parking recorded, so that the checks below see the fetch alone.
        journal_ = {};
        host_.unParkVisible.clear();

        ReceiptTables* restored = fetch().FetchParkedReceipt(85);

        // The tables returned are those of the host's screen, not a copy.
        QCOMPARE(restored, &host_.screen);
        QCOMPARE(host_.openedFor, QStringLiteral("7|Kari Kasse"));
        QCOMPARE(restored->memOrdrelinje.recordCount(), 2);
        QCOMPARE(restored->memBetalingTransaksjon.recordCount(), 2);
        // The header is left in edit mode, ready for the sale to go on.
        QVERIFY(restored->memOrdre.editing());
        QCOMPARE(journal_.events, (QStringList{"remark Ordre nummer 85", "unparked 7"}));
        // This was the last parked receipt, so the fetch action is hidden again.
        QCOMPARE(host_.unParkVisible, QList<bool>{false});
        QCOMPARE(parkedRows(connection(), 85), 0);
        QVERIFY(fetch().Buttons().isEmpty());
        QCOMPARE(action().GetParkedOrderCount(), 0);

        // Parked again, it is offered again.
        QVERIFY(action().actiParkOrderExecute(*restored, {}));
        // The first fetch removed the stored rows, so parking the same number again gives one
        // button, not two.
        QCOMPARE(fetch().Buttons().size(), 1);
    }

    // The login comes before the stored rows are touched. A refusal gives null without an
    // exception, and the receipt can still be fetched later.
    void aRefusedLoginLeavesTheReceiptParked()
    {
        ReceiptTables t;
        fillReceipt(t, 86, parkingNow, Money::fromUnits(10), Money::fromUnits(8));
        parked_->SaveToParkedTable(t, {});
        host_.loginRefused = true;

        QCOMPARE(fetch().FetchParkedReceipt(86), nullptr);
        QCOMPARE(fetch().Buttons().size(), 1);
        QVERIFY(journal_.events.isEmpty());
    }

    void aReceiptThatCannotBeLoadedStaysParkedWhole()
    {
        ReceiptTables t;
        fillReceipt(t, 87, parkingNow, Money::fromUnits(10), Money::fromUnits(8), 2);
        parked_->SaveToParkedTable(t, {});
        const int rows = parkedRows(connection(), 87);
        // Spoils the stored lines while the other tables stay readable, so the load fails for one
        // table out of several.
        connection().exec("UPDATE PARKERTORDRE SET POR_BINOBJEKT = ? WHERE POR_OR_ID = 87 AND "
                          "POR_TABELLNAVN = 'memOrdrelinje'",
                          {QByteArray("broken")});

        try {
            fetch().FetchParkedReceipt(87);
            QFAIL("fetched");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Klarte ikke å hente parkert bong fra databasen"));
        }
        // The rows may be deleted only after a complete load. If they went earlier, a failed fetch
        // would lose the sale.
        QCOMPARE(parkedRows(connection(), 87), rows);
        QVERIFY(journal_.events.isEmpty());
        QVERIFY(host_.unParkVisible.isEmpty());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestParkingAction)
#include "tst_db_parkingaction.moc"

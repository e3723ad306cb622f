/*
 * Prints exchange slips for a receipt already in the database and collects the resulting jobs in a
 * list instead of sending them to a printer. The shop and its one receipt are set up once for the
 * whole class, and the test reaches the receipt by its number, 510. A callback stands in for the
 * choice dialog: it reads what is offered, toggles a line and returns the result of the print.
 */
#include "XZReportFixture.h"

#include "documents/ChangeProductDaysChoice.h"
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "settlement/CopyChangeProductSlips.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

// "Byttelapp" of the copy window: slips for chosen lines of a saved receipt.
class TestDbCopyChangeSlips : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    db::Connection& c() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        setUpSettlementShop(c());
        // The payment matches the lines: 20 + 2 × 35 − 5 = 85, where the third line has quantity
        // −1 and is thus a return.
        addFixtureReceipt(
            c(), 510, 0, QDateTime(QDate(2026, 3, 5), QTime(10, 0)),
            {{"V1", "1", "20", "0", "15"}, {"V2", "2", "35", "0", "15"}, {"V3", "-1", "5", "0", "25"}},
            {{1, "85"}});
        c().exec("UPDATE ORDRE SET OR_EAN13 = '2000000005108' WHERE OR_ID = 510");
    }
    void cleanupTestCase() { database_.reset(); }

    void theChosenLinesOfTheSavedReceiptGetTheirSlips()
    {
        IniDocument ini = IniDocument::fromBytes("[General]\r\nChangeProductDays=30\r\n");
        ManualClock clock(QDateTime(QDate(2026, 3, 6), QTime(12, 0)));
        ScriptedPrompter prompter;
        QList<QStringList> printed;
        CopyChangeProductSlips slips({c(), ini, clock, prompter,
                                      QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                                      [&](const PrintJob& job) { printed.append(job.lines()); }});
        // Starts at −1 so that a callback that never ran fails the comparison with 2 below.
        int offered = -1;
        QDate validUntil;
        QVERIFY(slips.Print(510, [&](ChangeProductDaysChoice& choice) {
            offered = choice.memByttekort.recordCount();
            validUntil = choice.validUntil();
            choice.toggle(1);
            return choice.printNow();
        }));
        QCOMPARE(offered, 2); // the returned line gets no slip
        // The 30 days count from the clock's 6 March, not from the sale on 5 March, which would
        // give 4 April.
        QCOMPARE(validUntil, QDate(2026, 4, 5));
        QCOMPARE(printed.size(), 1);
        QVERIFY(printed.first().join('\n').contains(QStringLiteral("05.04.2026")));
        QCOMPARE(prompter.problems(), QString());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbCopyChangeSlips)
#include "tst_db_copychangeslips.moc"

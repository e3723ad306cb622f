/*
 * Checks an in-memory table with a cursor: its editing, events, calculated fields, bookmarks,
 * notices to observers, saved images, and the revisions and marks that tell a reader what changed.
 * Rows are written by append or edit, then setValue, then post or cancel, and mostly built with
 * memTableAddLine. Each test makes its own MemTable from the same field list and opens it before
 * use, so no state passes between tests. A counting observer records the notices as text, which
 * lets a test compare both their order and their row ranges. The last test puts a MemTableModel on
 * top and follows a table change through to the model's signal.
 */
#include "frame/db/MemTable.h"
#include "frame/db/MemTableModel.h"
#include "frame/Exception.h"
#include "support/main/TestMain.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QSet>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QVariant>

using db::FieldDef;
using db::FieldType;
using db::MemTable;

namespace {

// The order matters: tests reach columns by number through the model, where 1 is Antall and 2 is
// Pris, and compare part of a text dump that follows it. Va_Id has size 6, and Sum is marked as
// calculated by the last value of its entry.
QList<FieldDef> memTableLineFields()
{
    return {
        {QStringLiteral("Va_Id"), FieldType::String, 6},   {QStringLiteral("Antall"), FieldType::Quantity},
        {QStringLiteral("Pris"), FieldType::Money},        {QStringLiteral("Deleted"), FieldType::Boolean},
        {QStringLiteral("Notat"), FieldType::Memo},        {QStringLiteral("Tid"), FieldType::DateTime},
        {QStringLiteral("Sum"), FieldType::Money, 0, true}};
}

// Stores one line and leaves the cursor on it. The quantity is in whole units but the price is in
// hundredths, so 10000 means 100.00 and 1250 means 12.50. Deleted, Notat and Tid are not assigned
// and stay null.
void memTableAddLine(MemTable& table, const QString& vaId, qint64 antall, qint64 prisOre)
{
    table.append();
    table.setValue(QStringLiteral("Va_Id"), vaId);
    table.setValue(QStringLiteral("Antall"), QVariant::fromValue(Quantity::fromUnits(antall)));
    table.setValue(QStringLiteral("Pris"), QVariant::fromValue(Money::fromDecimal(prisOre, 2)));
    table.post();
}

// The calculated field of the test lines: price times quantity.
void memTableLineSum(MemTable& table)
{
    // Goes through setCalcValue because setValue refuses a calculated field. A price of 100.00 and
    // a quantity of 3 give 300.
    table.setCalcValue(
        QStringLiteral("Sum"),
        QVariant::fromValue(
            table.asMoney(QStringLiteral("Pris")).multipliedBy(table.asQuantity(QStringLiteral("Antall")))));
}

// Assigning an empty observer to one already registered clears its counts and texts while its
// address, which the table holds, stays the same. Cursor moves are ignored, so they never show up
// in what was heard.
struct MemTableCountingObserver final : db::MemTableObserver
{
    int tables = 0;
    // Counts notices about rows, not the rows themselves: one notice for 0-4 adds one.
    int rows = 0;
    // Each notice as text: "table", "appended 2-4", "changed 0-1".
    QStringList heard;
    void tableChanged() override
    {
        ++tables;
        heard.append(QStringLiteral("table"));
    }
    void rowsAppended(int first, int last) override
    {
        ++rows;
        heard.append(QStringLiteral("appended %1-%2").arg(first).arg(last));
    }
    void rowsChanged(int first, int last) override
    {
        ++rows;
        heard.append(QStringLiteral("changed %1-%2").arg(first).arg(last));
    }
    void currentChanged() override {}
};

} // namespace

class TestMemTable : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stringsAreCutToTheirSize_data()
    {
        QTest::addColumn<QString>("assigned");
        QTest::addColumn<QString>("stored");
        QTest::newRow("shorter") << "12345"
                                 << "12345";
        QTest::newRow("exactly the size") << "123456"
                                          << "123456";
        // The seventh character is dropped without an error.
        QTest::newRow("one past the size") << "1234567"
                                           << "123456";
    }
    void stringsAreCutToTheirSize()
    {
        QFETCH(QString, assigned);
        QFETCH(QString, stored);
        MemTable table(QStringLiteral("mem"), memTableLineFields());
        table.open();
        table.append();
        // Field names are matched without regard to case: declared as Va_Id, set here as va_id and
        // read back as VA_ID.
        table.setValue(QStringLiteral("va_id"), assigned);
        table.post();
        QCOMPARE(table.asString(QStringLiteral("VA_ID")), stored);
    }

    void appendPostsTheRowBeingEdited()
    {
        MemTable table(QStringLiteral("mem"), memTableLineFields());
        int beforePosts = 0;
        table.BeforePost = [&](MemTable&) { ++beforePosts; };
        table.open();
        table.append();
        table.setValue(QStringLiteral("Va_Id"), QStringLiteral("A"));
        table.append(); // stores "A" through its before-post event
        QCOMPARE(beforePosts, 1);
        // The row in progress is now the second one. Cancelling it leaves the one stored row and
        // puts the cursor back on it.
        QCOMPARE(table.state(), MemTable::State::Insert);
        table.cancel();
        QCOMPARE(table.recordCount(), 1);
        QCOMPARE(table.asString(QStringLiteral("Va_Id")), QStringLiteral("A"));
    }

    void aRefusingBeforePostKeepsTheEdit()
    {
        MemTable table(QStringLiteral("mem"), memTableLineFields());
        table.open();
        memTableAddLine(table, QStringLiteral("A"), 1, 100);
        // Set after the line is added, or the setup itself would be refused.
        table.BeforePost = [](MemTable&) { throw Exception(QStringLiteral("nei")); };
        table.edit();
        table.setValue(QStringLiteral("Va_Id"), QStringLiteral("B"));
        QVERIFY_THROWS_EXCEPTION(Exception, table.post());
        // A throw from the event stops the post but does not end the edit: "B" is still in the
        // row, and the user may correct it or cancel.
        QCOMPARE(table.state(), MemTable::State::Edit);
        table.cancel();
        QCOMPARE(table.asString(QStringLiteral("Va_Id")), QStringLiteral("A"));
    }

    void afterPostMayPostOtherRows()
    {
        MemTable table(QStringLiteral("mem"), memTableLineFields());
        table.open();
        memTableAddLine(table, QStringLiteral("A"), 1, 100);
        memTableAddLine(table, QStringLiteral("B"), 1, 100);
        QStringList posted;
        bool guard = false;
        // The handler posts rows itself and so calls itself again, which the guard stops after one
        // level. Posting B records B and starts the walk; the walk posts A and B, which are
        // recorded and go no further. The result is B, A, B.
        table.AfterPost = [&](MemTable& t) {
            posted.append(t.asString(QStringLiteral("Va_Id")));
            if (guard)
                return;
            guard = true;
            // The walk moves the cursor, so the place is kept and restored; whoever called post
            // expects to stand on the same row.
            const auto back = t.bookmark();
            for (t.first(); !t.eof(); t.next()) {
                t.edit();
                t.setValue(QStringLiteral("Deleted"), true);
                t.post();
            }
            t.gotoBookmark(back);
            guard = false;
        };
        table.last();
        table.edit();
        table.setValue(QStringLiteral("Pris"), QVariant::fromValue(Money::fromUnits(5)));
        table.post();
        QCOMPARE(posted, (QStringList{"B", "A", "B"}));
        QCOMPARE(table.state(), MemTable::State::Browse);
        QCOMPARE(table.asString(QStringLiteral("Va_Id")), QStringLiteral("B"));
        table.first();
        QVERIFY(table.asBoolean(QStringLiteral("Deleted")));
    }

    void calculatedFieldsFollowTheirSources()
    {
        MemTable table(QStringLiteral("mem"), memTableLineFields());
        // Set before any line is stored, so Sum is worked out from the start.
        table.OnCalcFields = memTableLineSum;
        table.open();
        memTableAddLine(table, QStringLiteral("A"), 3, 10000);
        QCOMPARE(table.asMoney(QStringLiteral("Sum")), Money::fromUnits(300));
        table.edit();
        table.setValue(QStringLiteral("Antall"), QVariant::fromValue(Quantity::fromUnits(2)));
        // The sum follows the new quantity while the row is still being edited, before any post: 2
        // times 100.00.
        QCOMPARE(table.asMoney(QStringLiteral("Sum")), Money::fromUnits(200));
        QVERIFY_THROWS_EXCEPTION(Exception, table.setValue(QStringLiteral("Sum"), QStringLiteral("1")));
    }

    // Whatever an edit assigned, and however often, a cancel gives back the row as it was, its calculated
    // values and revision with it.
    void cancelledEditGivesBackTheWholeRow()
    {
        MemTable table(QStringLiteral("mem"), memTableLineFields());
        table.OnCalcFields = memTableLineSum;
        table.open();
        memTableAddLine(table, QStringLiteral("A"), 3, 10000);
        memTableAddLine(table, QStringLiteral("B"), 1, 500);
        table.first();
        QCOMPARE(table.asMoney(QStringLiteral("Sum")), Money::fromUnits(300));
        // The dump covers the values and the revision is taken by row index, so together they show
        // whether a cancel restored everything.
        const QString before = table.textDump();
        const quint64 revision = table.revisionAt(0);
        table.edit();
        table.setValue(QStringLiteral("Antall"), QVariant::fromValue(Quantity::fromUnits(2)));
        QCOMPARE(table.asMoney(QStringLiteral("Sum")), Money::fromUnits(200));
        // The same field is assigned a second time, so the cancel has to go back to the 3 from
        // before the edit and not to the 2 in between.
        table.setValue(QStringLiteral("Antall"), QVariant::fromValue(Quantity::fromUnits(7)));
        table.setValue(QStringLiteral("Va_Id"), QStringLiteral("Z"));
        table.setNull(QStringLiteral("Pris"));
        table.cancel();
        QCOMPARE(table.textDump(), before);
        QCOMPARE(table.revisionAt(0), revision);
        QCOMPARE(table.asMoney(QStringLiteral("Sum")), Money::fromUnits(300));

        table.edit(); // an edit that assigned nothing
        table.cancel();
        QCOMPARE(table.textDump(), before);
    }

    void cancelAndDeleteMoveTheCursorSensibly()
    {
        MemTable table(QStringLiteral("mem"), memTableLineFields());
        int afterDeletes = 0;
        table.AfterDelete = [&](MemTable&) { ++afterDeletes; };
        table.open();
        memTableAddLine(table, QStringLiteral("A"), 1, 100);
        memTableAddLine(table, QStringLiteral("B"), 1, 100);
        // Standing on A before the append shows where a cancelled insert returns to: the row left
        // behind, not the last row.
        table.first();
        table.append();
        table.deleteRecord(); // a row being inserted is only cancelled
        QCOMPARE(afterDeletes, 0);
        QCOMPARE(table.asString(QStringLiteral("Va_Id")), QStringLiteral("A"));
        table.last();
        // Nothing follows the last row, so after it is deleted the cursor falls back to the one
        // before.
        table.deleteRecord();
        QCOMPARE(afterDeletes, 1);
        QCOMPARE(table.asString(QStringLiteral("Va_Id")), QStringLiteral("A"));
        table.deleteRecord();
        QVERIFY(table.isEmpty());
        // An empty table has no current row, which recNo reports as -1.
        QCOMPARE(table.recNo(), -1);
    }

    void locateAndBookmarks()
    {
        MemTable table(QStringLiteral("mem"), memTableLineFields());
        table.open();
        memTableAddLine(table, QStringLiteral("Abc"), 1, 100);
        memTableAddLine(table, QStringLiteral("Def"), 1, 100);
        // The search respects case unless the third argument is true, and a miss leaves the cursor
        // where it was, on "Def".
        QVERIFY(!table.locate(QStringLiteral("Va_Id"), QStringLiteral("abc")));
        QCOMPARE(table.asString(QStringLiteral("Va_Id")), QStringLiteral("Def"));
        QVERIFY(table.locate(QStringLiteral("Va_Id"), QStringLiteral("abc"), true));
        const auto abc = table.bookmark();
        table.last();
        table.gotoBookmark(abc);
        QCOMPARE(table.asString(QStringLiteral("Va_Id")), QStringLiteral("Abc"));
        table.deleteRecord();
        // A bookmark dies with its row. Going to it throws, so code that may have deleted the row
        // should ask bookmarkValid first.
        QVERIFY(!table.bookmarkValid(abc));
        QVERIFY_THROWS_EXCEPTION(Exception, table.gotoBookmark(abc));
    }

    void disabledControlsHearOneChangeAtTheEnd()
    {
        MemTable table(QStringLiteral("mem"), memTableLineFields());
        MemTableCountingObserver observer;
        table.addObserver(&observer);
        table.open();
        // Clears what opening the table may have told, so that only the changes below count.
        observer = {};
        table.DisableControls();
        // The calls nest: after two disables the first enable still keeps the observers silent,
        // and the second lets the notice out.
        table.DisableControls();
        for (int i = 0; i < 5; ++i)
            memTableAddLine(table, QStringLiteral("A"), 1, 100);
        table.EnableControls();
        QCOMPARE(observer.tables + observer.rows, 0);
        table.EnableControls();
        // Five stored lines are gathered into one notice that spans them all.
        QCOMPARE(observer.heard, QStringList{QStringLiteral("appended 0-4")});
        // The observer is declared after the table and so destroyed before it; without this the
        // table would be left holding a dead pointer.
        table.removeObserver(&observer);
    }

    // What a walk over three lines with the controls disabled leaves the observers to hear at its end.
    void disabledControlsTellWhatChanged_data()
    {
        // A walk is a list of steps split by commas, and the number in a step is a row index
        // counted from 0.
        QTest::addColumn<QString>("walk");
        QTest::addColumn<QStringList>("heard");
        QTest::newRow("nothing") << "" << QStringList{};
        QTest::newRow("the first line edited") << "edit 0" << QStringList{"changed 0-0"};
        QTest::newRow("first and last edited") << "edit 2,edit 0" << QStringList{"changed 0-2"};
        // An edit to a line the observers have not yet heard of is covered by the notice that it
        // was appended.
        QTest::newRow("a line appended and edited") << "append,edit 3" << QStringList{"appended 3-3"};
        // Changes to old lines are told before new lines. The first append is stored by the
        // second, and the last one by the post after the walk.
        QTest::newRow("a line edited, two appended")
            << "edit 1,append,append" << QStringList{"changed 1-1", "appended 3-4"};
        QTest::newRow("the last line deleted") << "delete 2" << QStringList{"table"};
        // After a deletion the row numbers no longer match what observers hold, so one table
        // notice replaces the row notices.
        QTest::newRow("one deleted, one appended") << "delete 0,append" << QStringList{"table"};
        // A cancelled insert takes a row away again, which also ends in a table notice, although
        // the same three lines remain.
        QTest::newRow("an appended line cancelled") << "append,cancel" << QStringList{"table"};
    }
    void disabledControlsTellWhatChanged()
    {
        QFETCH(QString, walk);
        QFETCH(QStringList, heard);
        MemTable table(QStringLiteral("mem"), memTableLineFields());
        MemTableCountingObserver observer;
        table.addObserver(&observer);
        table.open();
        for (const char* vaId : {"A", "B", "C"})
            memTableAddLine(table, QString::fromLatin1(vaId), 1, 100);
        observer = {};
        table.DisableControls();
        for (const QString& step : walk.split(u',', Qt::SkipEmptyParts)) {
            // For "edit 2" this takes the part after the blank and gives 2. Steps without a number
            // give 0, which is not used.
            const int row = step.section(u' ', 1).toInt();
            if (step.startsWith(QLatin1String("edit"))) {
                table.setRecNo(row);
                table.edit();
                table.setValue(QStringLiteral("Antall"), QVariant::fromValue(Quantity::fromUnits(2)));
                table.post();
            } else if (step.startsWith(QLatin1String("delete"))) {
                table.setRecNo(row);
                table.deleteRecord();
            } else if (step == QLatin1String("append")) {
                table.append();
                table.setValue(QStringLiteral("Va_Id"), QStringLiteral("D"));
            } else if (step == QLatin1String("cancel")) {
                table.cancel();
            }
        }
        // A walk may end with an appended line not yet stored, so it is posted while the controls
        // are still disabled.
        if (table.editing())
            table.post();
        QVERIFY(observer.heard.isEmpty());
        table.EnableControls();
        QCOMPARE(observer.heard, heard);
        table.removeObserver(&observer);
    }

    void imageRoundTripKeepsRecIds()
    {
        MemTable table(QStringLiteral("mem"), memTableLineFields());
        table.open();
        memTableAddLine(table, QStringLiteral("A"), 1, 1999);
        memTableAddLine(table, QStringLiteral("B"), -2, 5);
        memTableAddLine(table, QStringLiteral("C"), 3, 100);
        table.edit();
        // The tab and the line break would split the dump's columns and lines if they were not
        // escaped there.
        table.setValue(QStringLiteral("Notat"), QStringLiteral("to\tlinjer\nher"));
        table.setValue(QStringLiteral("Tid"), QDateTime(QDate(2024, 3, 30), QTime(2, 30, 15, 123)));
        table.post();
        table.first();
        table.next();
        // Deletes B, so the remaining rows have RecIds 1 and 3, and the gap shows whether loading
        // numbers the rows anew.
        table.deleteRecord();
        const QByteArray image = table.saveImage();
        const QString dump = table.textDump();

        MemTable restored(QStringLiteral("mem"), memTableLineFields());
        restored.open();
        restored.loadImage(image);
        QCOMPARE(restored.textDump(), dump);
        QCOMPARE(restored.recordCount(), 2);
        restored.last();
        // The second row keeps RecId 3 although only two rows were loaded.
        QCOMPARE(restored.recId(), 3);
        // Deleted was never assigned, and the image has to keep that null apart from false.
        QVERIFY(restored.isNull(QStringLiteral("Deleted")));
        restored.append(); // RecIds never repeat, not even after the image
        QCOMPARE(restored.recId(), 4);
        // The dump puts tabs between the RecId and the fields. The price of 100 hundredths is
        // shown as 1, the null Deleted leaves an empty column, and the time keeps its
        // milliseconds.
        QVERIFY(dump.contains(QStringLiteral("3\tC\t3\t1\t\tto\\tlinjer\\nher\t2024-03-30T02:30:15.123")));
    }

    void revisionsChangeWithTheValuesAndNeverRepeat()
    {
        MemTable table(QStringLiteral("mem"), memTableLineFields());
        table.open();
        memTableAddLine(table, QStringLiteral("A"), 1, 100);
        QSet<quint64> seen{table.revisionAt(0)};
        const quint64 posted = table.revisionAt(0);
        table.edit();
        table.setValue(QStringLiteral("Pris"), QVariant::fromValue(Money::fromUnits(5)));
        // The revision changes as soon as a value is assigned, not when the row is posted.
        QVERIFY(!seen.contains(table.revisionAt(0)));
        seen.insert(table.revisionAt(0));
        table.cancel(); // the values as they were, and so the revision they had
        QCOMPARE(table.revisionAt(0), posted);
        const QByteArray image = table.saveImage();
        table.emptyTable(); // the RecIds start again, the revisions do not
        memTableAddLine(table, QStringLiteral("A"), 1, 100);
        // The RecId has come back as 1 with the same values, so a reader that keeps results per
        // row needs the revision to see that this is a new row.
        QCOMPARE(table.recIdAt(0), 1);
        QVERIFY(!seen.contains(table.revisionAt(0)));
        seen.insert(table.revisionAt(0));
        table.loadImage(image);
        // Loading gives new revisions too, although the row holds the very values it had when the
        // image was saved.
        QVERIFY(!seen.contains(table.revisionAt(0)));
    }

    // A reader learns which rows changed since it last looked, or that it must look at every row.
    void changedRowsSinceAMark_data()
    {
        // Where known is false the table cannot name the rows and the reader has to look at all of
        // them. That differs from known with an empty list, which says that no remaining row
        // changed.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("known");
        QTest::addColumn<QList<int>>("named");
        QTest::addColumn<int>("rows");
        QTest::newRow("appended") << "append" << true << QList<int>{3} << 4;
        QTest::newRow("edited") << "edit" << true << QList<int>{1} << 3;
        // The row is named although its old values are back, since a reader may have looked during
        // the edit.
        QTest::newRow("edit cancelled") << "cancel edit" << true << QList<int>{1} << 3;
        // Row 3 is named though the table has only rows 0 to 2 again, so a reader must check an
        // index against the row count before using it.
        QTest::newRow("insert cancelled") << "cancel insert" << true << QList<int>{3} << 3;
        // The other rows keep their numbers, so nothing is named; the reader learns of the
        // deletion from the lower row count.
        QTest::newRow("last deleted") << "delete last" << true << QList<int>{} << 2;
        // The row after the deleted one moves up, so rows can no longer be matched by index.
        QTest::newRow("middle deleted") << "delete middle" << false << QList<int>{} << 2;
        QTest::newRow("emptied") << "empty" << false << QList<int>{} << 0;
        QTest::newRow("image loaded") << "load image" << false << QList<int>{} << 3;
    }
    void changedRowsSinceAMark()
    {
        QFETCH(QString, change);
        QFETCH(bool, known);
        QFETCH(QList<int>, named);
        QFETCH(int, rows);
        MemTable table(QStringLiteral("mem"), memTableLineFields());
        table.open();
        for (const char* product : {"A", "B", "C"})
            memTableAddLine(table, QString::fromLatin1(product), 1, 100);
        const QByteArray image = table.saveImage();
        // Taken after the three lines were stored, so their own appending is not among the changes
        // named later.
        const MemTable::ChangeMark mark = table.changeMark();
        // Leaves row 1 in the middle of an edit; the branch that calls it decides between post and
        // cancel.
        const auto editSecond = [&] {
            table.setRecNo(1);
            table.edit();
            table.setValue(QStringLiteral("Pris"), QVariant::fromValue(Money::fromUnits(5)));
        };
        if (change == "append") {
            memTableAddLine(table, QStringLiteral("D"), 1, 100);
        } else if (change == "edit") {
            editSecond();
            table.post();
        } else if (change == "cancel edit") {
            editSecond();
            table.cancel();
        } else if (change == "cancel insert") {
            table.append();
            table.cancel();
        } else if (change.startsWith("delete")) {
            table.setRecNo(change == "delete last" ? 2 : 1);
            table.deleteRecord();
        } else if (change == "empty") {
            table.emptyTable();
        } else {
            table.loadImage(image);
        }
        QCOMPARE(table.recordCount(), rows);
        const auto changed = table.rowsChangedSince(mark);
        QCOMPARE(changed.has_value(), known);
        // The list may be read only when there is one, hence the check on known.
        if (known)
            QCOMPARE(QList<int>(changed->begin(), changed->end()), named);
    }

    // A row changed again after a reader looked is named again for that reader.
    void rowChangedAgainAfterALookIsNamedAgain()
    {
        MemTable table(QStringLiteral("mem"), memTableLineFields());
        table.open();
        table.append();
        table.setValue(QStringLiteral("Va_Id"), QStringLiteral("A"));
        // The mark is taken in the middle of the insert, when the row has already changed once.
        // The later assignment must still count as new against this mark.
        const MemTable::ChangeMark looked = table.changeMark();
        table.setValue(QStringLiteral("Antall"), QVariant::fromValue(Quantity::fromUnits(2)));
        table.post();
        const auto changed = table.rowsChangedSince(looked);
        QVERIFY(changed.has_value());
        QCOMPARE(QList<int>(changed->begin(), changed->end()), QList<int>{0});
    }

    void brokenImageLeavesTheTable_data()
    {
        // A cut of 0 removes the whole image, a negative one that many bytes from its end, and a
        // positive one nothing. A flipAt of -1 leaves the bytes as they are.
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("flipAt");
        QTest::newRow("empty") << 0 << -1;
        QTest::newRow("cut in the rows") << -3 << -1;
        QTest::newRow("wrong magic") << 100000 << 0;
    }
    void brokenImageLeavesTheTable()
    {
        QFETCH(int, cut);
        QFETCH(int, flipAt);
        MemTable source(QStringLiteral("mem"), memTableLineFields());
        source.open();
        memTableAddLine(source, QStringLiteral("X"), 1, 100);
        QByteArray image = source.saveImage();
        // For -3 this chops 3 bytes, so the image ends inside its data.
        if (cut <= 0)
            image.chop(cut == 0 ? image.size() : -cut);
        // An exclusive or with a number that is not zero is sure to change the byte, whatever it
        // held.
        if (flipAt >= 0)
            image[flipAt] = char(image[flipAt] ^ 0x55);

        MemTable table(QStringLiteral("mem"), memTableLineFields());
        table.open();
        memTableAddLine(table, QStringLiteral("Kept"), 1, 100);
        QVERIFY_THROWS_EXCEPTION(Exception, table.loadImage(image));
        // The table is compared after the throw: an image that cannot be read in full must not
        // have replaced or removed a row.
        QCOMPARE(table.recordCount(), 1);
        QCOMPARE(table.asString(QStringLiteral("Va_Id")), QStringLiteral("Kept"));
    }

    void imageOfAnotherFieldTypeIsRefused()
    {
        // The field has the same name as in the target table but another type, so matching by name
        // alone would let the image in.
        MemTable source(QStringLiteral("mem"), {{QStringLiteral("Pris"), FieldType::Integer}});
        source.open();
        source.append();
        source.setValue(QStringLiteral("Pris"), 5);
        source.post();
        MemTable table(QStringLiteral("mem"), memTableLineFields());
        table.open();
        QVERIFY_THROWS_EXCEPTION(Exception, table.loadImage(source.saveImage()));
    }

    void modelShowsTheLocaleAndFollowsTheTable()
    {
        MemTable table(QStringLiteral("mem"), memTableLineFields());
        table.open();
        // The locale is passed in, so the decimal comma below does not depend on the machine's
        // settings. The model is made before there are rows and has to pick up the one stored
        // next.
        db::MemTableModel model(table, nullptr, QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        memTableAddLine(table, QStringLiteral("A"), 2, 1250);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("12,50"));
        // The display role gives text for the reader's eyes, while the edit role gives the amount
        // itself, so an editor need not parse "12,50".
        QCOMPARE(model.data(model.index(0, 2), Qt::EditRole).value<Money>(), Money::fromDecimal(1250, 2));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Antall"));
        QCOMPARE(model.recIdAt(0), 1);
        // The spy is made after the line is stored, so the signals from that are not counted.
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        table.edit();
        table.setValue(QStringLiteral("Pris"), QVariant::fromValue(Money::fromUnits(1)));
        // Starting the edit and assigning one value give one signal between them, and it comes
        // before any post, so a view shows the new price at once.
        QCOMPARE(changed.count(), 1);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestMemTable)
#include "tst_memtable.moc"

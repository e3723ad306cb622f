/*
 * Exercises the choice of which sale lines get an exchange slip and until which date, mostly
 * without a window. Start lists the lines, toggle and setValidUntil make the choice, and printNow,
 * printAfterPayment or cancel end it. Results are read from the marks and day counts on the sale's
 * lines and from the number of slips printed. The last test runs the real dialog and presses its
 * button.
 */
#include "documents/ChangeProductDaysChoice.h"
#include "documents/ChangeProductSlips.h"
#include "documents/TfrmChangeProductDays.h"
#include "SaleFixture.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestChangeProductDays : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void onlyASingleLineStartsChecked_data();
    void onlyASingleLineStartsChecked();
    void printNowLeavesNothingForAfterPayment();
    void printAfterPaymentMarksTheCheckedLines();
    void aDateInThePastKeepsTheDialogOpen();
    void cancelAsksFirst_data();
    void cancelAsksFirst();
    void changedDateAfterPrintingWarnsOnce();
    void savedReceiptListsItsLinesUnchecked();
    void windowPrintsNowFromItsButton();
};

namespace {

struct SlipChoiceFixture
{
    SaleFixture sale;
    ScriptedPrompter prompter;
    int printed = 0;
    // Declared last, so it is destroyed before the sale and the prompter it was given.
    std::unique_ptr<ChangeProductDaysChoice> choice;

    explicit SlipChoiceFixture(int lines = 2)
    {
        for (int i = 0; i < lines; ++i)
            sale.line(QString::number(i + 1), QStringLiteral("Vare %1").arg(i + 1), 1000, 10000);
        // Adding lines leaves the table on its last row, so the fixture goes back to the first.
        // The cancel test edits the current row and depends on this.
        sale.tables.memOrdrelinje.setRecNo(0);
        choice = std::make_unique<ChangeProductDaysChoice>(
            sale.tables.memOrdrelinje, sale.clock, prompter, [this] {
                // The documents are built when the print callback runs, so they are made from the
                // sale as it stands then, not as it was when the fixture was built.
                ReceiptDocuments documents = sale.documents();
                printed += int(PrintChangeProductSlips(documents, false).size());
            });
    }
    // Reads a field by row number through a const table, so looking at a result does not move the
    // current row.
    QVariant line(int row, const char* field) const
    {
        const db::MemTable& l = sale.tables.memOrdrelinje;
        return l.valueAt(row, l.fieldIndex(QLatin1String(field)));
    }
};

} // namespace

void TestChangeProductDays::onlyASingleLineStartsChecked_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("checked");
    QTest::newRow("one line") << 1 << true;
    QTest::newRow("two lines") << 2 << false;
}

void TestChangeProductDays::onlyASingleLineStartsChecked()
{
    QFETCH(int, lines);
    QFETCH(bool, checked);
    SlipChoiceFixture f(lines);
    f.choice->Start();
    QCOMPARE(f.choice->memByttekort.recordCount(), lines);
    QCOMPARE(f.choice->printEnabled(), checked);
    // The date starts as the clock's own day, not a later one.
    QCOMPARE(f.choice->validUntil(), QDate(2026, 3, 5));
}

void TestChangeProductDays::printNowLeavesNothingForAfterPayment()
{
    SlipChoiceFixture f;
    f.choice->Start();
    f.choice->toggle(1);
    f.choice->setValidUntil(QDate(2026, 4, 4));
    QVERIFY(f.choice->printNow());
    QCOMPARE(f.printed, 1);
    // The days are counted from the clock's date: from 5 March to 4 April is 26 + 4 = 30.
    QCOMPARE(f.line(1, "Ol_ChangeProductDays").toInt(), 30);
    // Printing at once must leave the line unmarked, or the same slip would print again after
    // payment.
    QVERIFY(!f.line(1, "Ol_SkrivByttekort").toBool());
    QVERIFY(!f.line(0, "Ol_SkrivByttekort").toBool());
    // After payment the slips of the marked lines print: none is left.
    ReceiptDocuments documents = f.sale.documents();
    QVERIFY(PrintChangeProductSlips(documents, false).isEmpty());
    QCOMPARE(f.prompter.problems(), QString());
}

void TestChangeProductDays::printAfterPaymentMarksTheCheckedLines()
{
    SlipChoiceFixture f;
    f.choice->Start();
    f.choice->toggle(0);
    f.choice->setValidUntil(QDate(2026, 3, 19));
    QVERIFY(f.choice->printAfterPayment());
    // Nothing prints yet. The line is only marked, with 19 - 5 = 14 days, and the later call finds
    // it by that mark.
    QCOMPARE(f.printed, 0);
    QVERIFY(f.line(0, "Ol_SkrivByttekort").toBool());
    QCOMPARE(f.line(0, "Ol_ChangeProductDays").toInt(), 14);
    ReceiptDocuments documents = f.sale.documents();
    const QList<PrintJob> slips = PrintChangeProductSlips(documents, false);
    QCOMPARE(slips.size(), 1);
    QVERIFY(slips.first().lines().contains(QStringLiteral("Gyldig til og med 19.03.2026")));
}

void TestChangeProductDays::aDateInThePastKeepsTheDialogOpen()
{
    SlipChoiceFixture f;
    f.choice->Start();
    f.choice->toggle(0);
    // One day before the clock's date, the nearest date that must be refused.
    f.choice->setValidUntil(QDate(2026, 3, 4));
    f.prompter.expectMessage(QStringLiteral("Oppgi en dato frem i tid"));
    // Expected twice, once for each of the two attempts below.
    f.prompter.expectMessage(QStringLiteral("Oppgi en dato frem i tid"));
    QVERIFY(!f.choice->printNow());
    QVERIFY(!f.choice->printAfterPayment());
    QCOMPARE(f.printed, 0);
    QVERIFY(!f.line(0, "Ol_SkrivByttekort").toBool());
    QCOMPARE(f.prompter.problems(), QString());
}

void TestChangeProductDays::cancelAsksFirst_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("no: the dialog stays") << false;
    QTest::newRow("yes: every row unchecked") << true;
}

void TestChangeProductDays::cancelAsksFirst()
{
    QFETCH(bool, answer);
    SlipChoiceFixture f;
    // Marks the first line beforehand, so the test can tell whether cancelling also clears a mark
    // already on the sale.
    f.sale.tables.memOrdrelinje.edit();
    f.sale.tables.memOrdrelinje.setValue("Ol_SkrivByttekort", true);
    f.sale.tables.memOrdrelinje.post();
    f.choice->Start();
    f.choice->toggle(0);
    f.prompter.expectQuestion(QStringLiteral("Ingen byttelapp vil skrives ut. Fortsett?"), answer);
    QCOMPARE(f.choice->cancel(), answer);
    // Yes clears both the checked row and the mark on the sale line; no leaves both as they were.
    QCOMPARE(f.choice->anyChecked(), !answer);
    QCOMPARE(f.line(0, "Ol_SkrivByttekort").toBool(), !answer);
    QCOMPARE(f.prompter.problems(), QString());
}

void TestChangeProductDays::changedDateAfterPrintingWarnsOnce()
{
    SlipChoiceFixture f;
    f.choice->Start();
    f.choice->toggle(0);
    QVERIFY(f.choice->printNow());
    // Registered once for two date changes, so the second must pass silently. By then fIsPrinted
    // is false.
    f.prompter.expectMessage(QStringLiteral("Husk å ta ny utskrift siden antall dager er endret"));
    f.choice->setValidUntil(QDate(2026, 3, 10));
    f.choice->setValidUntil(QDate(2026, 3, 11));
    QVERIFY(!f.choice->fIsPrinted);
    QCOMPARE(f.prompter.problems(), QString());
}

void TestChangeProductDays::savedReceiptListsItsLinesUnchecked()
{
    SlipChoiceFixture f(0);
    // Starts from an empty sale: StartCopy itself fills the line table and keeps the saved line
    // ids, here 41 and 42.
    f.choice->StartCopy({{41, QStringLiteral("1"), QStringLiteral("Genser"), Quantity::fromUnits(1)},
                         {42, QStringLiteral("2"), QStringLiteral("Bukse"), Quantity::fromUnits(2)}},
                        QDate(2026, 4, 4));
    QVERIFY(!f.choice->printAfterPaymentVisible());
    QVERIFY(!f.choice->printEnabled());
    QCOMPARE(f.sale.tables.memOrdrelinje.recordCount(), 2);
    QCOMPARE(f.line(1, "Ol_Id").toInt(), 42);
    f.choice->toggle(1);
    // Refused although a row is checked, in keeping with the option being hidden for a saved
    // receipt.
    QVERIFY(!f.choice->printAfterPayment());
    QVERIFY(f.choice->printNow());
    // The checked line has a quantity of 2 but gives one slip, so slips are counted by line, not
    // by item.
    QCOMPARE(f.printed, 1);
}

void TestChangeProductDays::windowPrintsNowFromItsButton()
{
    SlipChoiceFixture f(1);
    TfrmChangeProductDays window(*f.choice);
    // Queued before Execute, which does not return until the dialog closes. The click therefore
    // runs inside the dialog's own event loop.
    QTimer::singleShot(0, &window, [&] {
        auto* now = window.findChild<QPushButton*>(QStringLiteral("OKBtn"));
        // The button is enabled without a toggle because a sale's only line starts checked.
        QVERIFY(now && now->isEnabled());
        now->click();
    });
    QVERIFY(window.Execute());
    QCOMPARE(f.printed, 1);
}

LUMORA_TEST_MAIN(TestChangeProductDays)
#include "tst_changeproductdays.moc"

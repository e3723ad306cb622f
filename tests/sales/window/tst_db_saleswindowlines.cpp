/*
 * Drives the sales window with keypad clicks, scanned or typed product codes and mouse clicks,
 * then compares its lines, total, captions and painted pixels with what the till should hold and
 * show. The tests share one database with its products and signing key, set up once before they
 * run, while each test row builds its own SaleWindowRig and so its own window. The settings text
 * handed to the rig decides which features that window offers. An expected message or question has
 * to be queued on the rig's prompter before the action that raises it, because the action runs
 * through the prompt before it returns.
 */
#include "fiscal/SigningKey.h"
#include "frame/ui/Tastatur.h"
#include "SaleWindowRig.h"
#include "support/main/TestMain.h"
#include "support/ShownOnScreen.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace {

// Looks the button up inside the keypad frame and not in the whole window, so a button of the same
// name elsewhere is not picked. The names must be the exact object names of an opened window,
// since the frame found is used without a check.
QPushButton* keypadKey(SaleWindowRig& rig, const char* name)
{
    return rig.window->findChild<TfraTastatur*>(QStringLiteral("fraTastatur"))
        ->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Finds the cell by row and by the index of the Ol_Navn field, which relies on the grid's columns
// standing in the table's field order. The rectangle is in viewport coordinates, so the mouse
// events go to the viewport; the row has to be scrolled into view for its centre to lie there.
void doubleClickLine(SaleWindowRig& rig, int row)
{
    auto* grid = rig.window->findChild<QTableView*>(QStringLiteral("grdOrdrelinje"));
    const QModelIndex cell = grid->model()->index(row, rig.lines().fieldIndex(QStringLiteral("Ol_Navn")));
    const QPoint centre = grid->visualRect(cell).center();
    // The single click comes first, as from a clerk's hand: the line is chosen before the double
    // click reaches it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
}

// The widget drawn whole from what it holds now.
QImage drawnAfresh(QWidget* widget)
{
    // grab() renders the widget from its present state, whatever was painted earlier. Images of
    // different formats do not compare equal, so the result is brought to one fixed format before
    // the test sets it against the screen.
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The lines of the sales window as the keypad, the settings and the clerk's touches make and change them.
class TestDbSalesWindowLines : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that it is created in initTestCase and released in cleanupTestCase, while
    // the application object still exists, and not with the test object.
    std::unique_ptr<TestDatabase> database_;

private Q_SLOTS:
    // The schema upgrade has to come before the inserts, which use its VARE table. The prices 100
    // and 50 are chosen so that the totals checked further down tell the two products apart.
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        database_->connection().exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES "
                                     "('8301', 'Skjerf', 100, 25), ('8302', 'Votter', 50, 25)");
        // Makes thirty more products to fill the grid well past its height: n = 10 gives code
        // 8410, "Lue 10" at 10, and n = 39 gives 8439 at 39.
        for (int n = 10; n < 40; ++n)
            database_->connection().exec(
                "INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES (?, ?, ?, 25)",
                {QStringLiteral("84%1").arg(n), QStringLiteral("Lue %1").arg(n), n});
        // The key file goes where the settings saved in the database's folder say it is; the rigs
        // are built on that same folder.
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
    }
    void cleanupTestCase() { database_.reset(); }

    // The quantity is entered before the product: 3 on the keypad, then "Antall". It has to
    // survive a code that is not found, apply to the next product found and then fall back to 1.
    void theKeypadsQuantityIsTheNextLinesOnly()
    {
        SaleWindowRig rig(database_->connection(), database_->folder(), {});
        QVERIFY(rig.window->open());
        QTest::mouseClick(keypadKey(rig, "btn3"), Qt::LeftButton);
        QTest::mouseClick(keypadKey(rig, "btnAntall"), Qt::LeftButton);
        QCOMPARE(keypadKey(rig, "btnAntall")->text(), QStringLiteral("Antall 3,00"));
        // After "Antall" the 3 must be gone from the product field: it was a quantity, not the
        // first digit of a product code.
        QCOMPARE(rig.productField()->text(), QString());

        // A code not found leaves the quantity for the product scanned next.
        rig.prompter.expectMessage(QStringLiteral("Varenummer 8399 ble ikke funnet"));
        rig.window->codeScanned(QStringLiteral("8399"));
        rig.window->codeScanned(QStringLiteral("8301"));
        rig.window->codeScanned(QStringLiteral("8302"));

        QCOMPARE(rig.lines().recordCount(), 2);
        QCOMPARE(rig.lineValue(0, "Ol_Antall").value<Quantity>(), Quantity::fromUnits(3));
        QCOMPARE(rig.lineValue(1, "Ol_Antall").value<Quantity>(), Quantity::fromUnits(1));
        // 3 x 100 for the first line and 1 x 50 for the second give 350; had the quantity stuck,
        // the second line would bring it to 450.
        QCOMPARE(rig.total(), Money::fromUnits(350));
        // The caption is back at 1,00, so the clerk can see that the 3 is used up.
        QCOMPARE(keypadKey(rig, "btnAntall")->text(), QStringLiteral("Antall 1,00"));
        QCOMPARE(rig.prompter.problems(), QString());
    }

    // A total changed by a rule outside the clerk's operation shows at once; the rest of the window (here the
    // grid's current line) follows before the next events, without a refresh of its own.
    void aTotalChangedOutsideAnOperationShowsAtOnceAndTheWindowFollows()
    {
        SaleWindowRig rig(database_->connection(), database_->folder(), {});
        QVERIFY(rig.window->open());
        rig.type(QStringLiteral("8301"));
        rig.type(QStringLiteral("8302"));
        auto* grid = rig.window->findChild<QTableView*>(QStringLiteral("grdOrdrelinje"));
        auto* total = rig.window->findChild<QLabel*>(QStringLiteral("lblTotal"));
        QCOMPARE(grid->currentIndex().row(), 1);
        QCOMPARE(total->text(), QStringLiteral("Totalt: 150,00"));

        // Moves the table's current record behind the window's back: the grid stays on row 1 until
        // events are processed, which is how the test tells the immediate update from the deferred
        // one.
        rig.lines().first();
        db::MemTable& head = rig.head();
        head.edit();
        // 99 cannot come from the lines, which add up to 150, so a label showing it must have read
        // the posted order head.
        head.setValue(QStringLiteral("Or_TotalInklMva"), QVariant::fromValue(Money::fromUnits(99)));
        head.post();
        // Checked before any event is processed, so the label must have been set during post()
        // itself. The unchanged grid row on the next line shows that the rest of the window has
        // not followed yet.
        QCOMPARE(total->text(), QStringLiteral("Totalt: 99,00"));
        QCOMPARE(grid->currentIndex().row(), 1);
        QCoreApplication::processEvents();
        QCOMPARE(grid->currentIndex().row(), 0);
        // Moving the current line must also move the selection: exactly one row is left selected,
        // not the old one as well.
        QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
        QCOMPARE(rig.prompter.problems(), QString());
    }

    // The grid repaints only the lines a scan appended or changed: after every step it must show what it
    // would draw afresh, with the current line selected and in view, past its own height too.
    void theGridShowsAfterEveryStepWhatItWouldDrawAfresh_data()
    {
        // A step is either one of the words delete, first, pay, shorter and taller, or a product
        // code that is scanned. The ini column holds the settings text, empty for the defaults.
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("steps");
        const QStringList pastTheGridsHeight{"8410", "8411", "8412", "8413", "8414", "8415", "8416",
                                             "8417", "8418", "8419", "8420", "8421", "8422", "8423",
                                             "8424", "8425", "8426", "8427", "8428", "8429"};
        QTest::newRow("lines past the grid's height") << QByteArray() << pastTheGridsHeight;
        QTest::newRow("the same product again")
            << QByteArray() << QStringList{"8410", "8411", "8411", "8410", "8412"};
        // The first delete comes with the line just scanned as the current one, the second after
        // "first" has moved to the top, so rows vanish at both ends of the list before the next
        // scan.
        QTest::newRow("a line deleted, then scans")
            << QByteArray()
            << QStringList{"8410", "8411", "8412", "delete", "8413", "first", "delete", "8414"};
        QTest::newRow("an earlier line chosen, then a scan")
            << QByteArray() << QStringList{"8410", "8411", "8412", "first", "8413", "8414"};
        // The scroll bar of the paid sale goes only as the next sale's first line comes.
        QTest::newRow("a sale past the grid's height paid, then the next")
            << QByteArray("[General]\r\nUseSameOrderInstance=1\r\nAutoNewOrder=1\r\n")
            << QStringList{"8410", "8411", "8412", "8413", "8414", "8415", "8416", "8417",
                           "8418", "8419", "pay",  "8420", "8421", "8422", "8423", "8424",
                           "8425", "8426", "8427", "8428", "8429", "pay",  "8430"};
        // The two height steps come after twenty lines and each is followed by a scan, which has
        // to bring the new last line into view at the changed height.
        QTest::newRow("the grid shorter and taller while scrolled to the last line")
            << QByteArray() << pastTheGridsHeight + QStringList{"shorter", "8430", "taller", "8431"};
    }
    void theGridShowsAfterEveryStepWhatItWouldDrawAfresh()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, steps);
        SaleWindowRig rig(database_->connection(), database_->folder(), ini);
        QVERIFY(rig.window->open());
        auto* grid = rig.window->findChild<QTableView*>(QStringLiteral("grdOrdrelinje"));
        // Lets the painting left from opening the window finish, so that the first step starts
        // from a settled screen.
        QCoreApplication::processEvents();
        for (const QString& step : steps) {
            if (step == QLatin1String("delete"))
                rig.action("actiDeleteItem")->trigger();
            else if (step == QLatin1String("first"))
                rig.screen().selectLine(0);
            else if (step == QLatin1String("pay"))
                rig.action("actiPayment")->trigger();
            else if (step == QLatin1String("shorter"))
                grid->setMaximumHeight(grid->height() - 10);
            else if (step == QLatin1String("taller"))
                grid->setMaximumHeight(QWIDGETSIZE_MAX);
            else
                rig.window->codeScanned(step);
            // Repaints are queued as events; without this the screen would still show the state
            // before the step.
            QCoreApplication::processEvents();
            // The window lays itself out again and repaints once those events are through.
            const bool resized = step == QLatin1String("shorter") || step == QLatin1String("taller");
            // The plain call above takes what is pending once. This form goes on until no events
            // are left, for at most 1000 ms, so it also reaches the ones posted by the new layout.
            if (resized)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1000);
            // Payment leaves a new sale without lines, so there is no current line to check: only
            // the emptied grid is compared, and the rest of the loop is skipped.
            if (step == QLatin1String("pay")) {
                QCOMPARE(rig.lines().recordCount(), 0);
                QVERIFY2(shownOnScreen(grid->viewport()) == drawnAfresh(grid->viewport()), qPrintable(step));
                continue;
            }
            // recNo() counts from 0 here, like the grid's rows, so the two are compared without an
            // offset.
            const int current = rig.lines().recNo();
            QCOMPARE(grid->currentIndex().row(), current);
            QCOMPARE(grid->selectionModel()->selectedRows().size(), 1);
            // A new height leaves the scroll position where it was, the current line perhaps out of view.
            QVERIFY2(resized || grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex())),
                     qPrintable(step));
            QVERIFY2(shownOnScreen(grid->viewport()) == drawnAfresh(grid->viewport()), qPrintable(step));
            QWidget* header = grid->horizontalHeader()->viewport();
            QVERIFY2(shownOnScreen(header) == drawnAfresh(header), qPrintable(step));
            // The scroll bar is compared only while it is visible, as a hidden one has no pixels
            // on the screen to compare.
            QWidget* scrollBar = grid->verticalScrollBar();
            if (scrollBar->isVisible())
                QVERIFY2(shownOnScreen(scrollBar) == drawnAfresh(scrollBar), qPrintable(step));
        }
        QCOMPARE(rig.prompter.problems(), QString());
    }

    // A refused quantity is dropped altogether: with "no" the line gets the usual 1, not the 150
    // typed.
    void aLargeKeypadQuantityIsAskedForFirst_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("lineQuantity");
        QTest::newRow("yes") << true << 150;
        QTest::newRow("no") << false << 1;
    }
    // The clicks on 1, 5 and 0 build up 150, and the question comes from the click on "Antall",
    // before any product is entered. The answer therefore has to be queued ahead of that click,
    // and the line typed afterwards shows which quantity was kept.
    void aLargeKeypadQuantityIsAskedForFirst()
    {
        QFETCH(bool, confirmed);
        QFETCH(int, lineQuantity);
        SaleWindowRig rig(database_->connection(), database_->folder(), {});
        QVERIFY(rig.window->open());
        for (const char* key : {"btn1", "btn5", "btn0"})
            QTest::mouseClick(keypadKey(rig, key), Qt::LeftButton);
        rig.prompter.expectQuestion(QStringLiteral("Du prøver å sette antall til 150,00. Er dette korrekt ?"),
                                    confirmed);
        QTest::mouseClick(keypadKey(rig, "btnAntall"), Qt::LeftButton);
        rig.type(QStringLiteral("8302"));
        QCOMPARE(rig.lineValue(0, "Ol_Antall").value<Quantity>(), Quantity::fromUnits(lineQuantity));
        QCOMPARE(rig.prompter.problems(), QString());
    }

    // The values 1 and 2 each allow one kind of line and 3 allows both, which looks like two bits.
    // The row with 7 rules that out: it has both bits set, yet must act as 0.
    void changeQtyFollowsTheSettingAndTheLinesSign_data()
    {
        QTest::addColumn<int>("setting");
        QTest::addColumn<bool>("onSale");
        QTest::addColumn<bool>("onReturn");
        QTest::newRow("0 never") << 0 << false << false;
        QTest::newRow("1 sale lines") << 1 << true << false;
        QTest::newRow("2 return lines") << 2 << false << true;
        QTest::newRow("3 always") << 3 << true << true;
        QTest::newRow("7 as 0") << 7 << false << false;
    }
    // Puts a sale line and a return line in the same sale, so one window shows the action's
    // visibility for both signs as the current line moves between them.
    void changeQtyFollowsTheSettingAndTheLinesSign()
    {
        QFETCH(int, setting);
        QFETCH(bool, onSale);
        QFETCH(bool, onReturn);
        SaleWindowRig rig(database_->connection(), database_->folder(),
                          QByteArray("[General]\r\nEnableChangeQty=") + QByteArray::number(setting) + "\r\n");
        QVERIFY(rig.window->open());
        rig.type(QStringLiteral("8301"));
        // Turning to returns with a line already in the sale raises this question; "yes" is needed
        // for the next product to be entered as a return, with quantity -1.
        rig.prompter.expectQuestion(
            QStringLiteral("Du har allerede begynt å registrere varer i denne bongen. Fortsette likevel?"),
            true);
        QTest::mouseClick(rig.window->findChild<QToolButton*>(QStringLiteral("sBtnReturn")), Qt::LeftButton);
        rig.type(QStringLiteral("8302"));
        QCOMPARE(rig.lineValue(1, "Ol_Antall").value<Quantity>(), Quantity::fromUnits(-1));

        rig.screen().selectLine(0);
        QCOMPARE(rig.action("actiChangeQty")->isVisible(), onSale);
        rig.screen().selectLine(1);
        QCOMPARE(rig.action("actiChangeQty")->isVisible(), onReturn);
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void aDoubleClickOnALineEditsItsTextWhereTheSettingAllows_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("EnableChangeItemName=1") << true;
        QTest::newRow("off") << false;
    }
    void aDoubleClickOnALineEditsItsTextWhereTheSettingAllows()
    {
        QFETCH(bool, enabled);
        SaleWindowRig rig(database_->connection(), database_->folder(),
                          enabled ? "[General]\r\nEnableChangeItemName=1\r\n" : "");
        QVERIFY(rig.window->open());
        rig.type(QStringLiteral("8301"));
        rig.type(QStringLiteral("8302"));
        // Forgets the windows opened so far, so the comparison below counts only what the double
        // click opens.
        rig.dialogs.opened.clear();
        doubleClickLine(rig, 0);
        QCOMPARE(rig.dialogs.opened,
                 enabled ? QStringList{QStringLiteral("Beskrivelse endring")} : QStringList{});
        // Entering the second product left row 1 current, so 0 shows that the double click chose
        // its line, also where the setting keeps the text window shut.
        QCOMPARE(rig.lines().recNo(), 0);
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void onlyThePaymentOfABackOfficeOrderHidesTheProductGroups_data()
    {
        QTest::addColumn<bool>("paymentOnly");
        QTest::newRow("payment only") << true;
        QTest::newRow("a sale") << false;
    }
    // The groups are visible in both rows at first. The mode is set on the open window before a
    // product is entered, and the check comes after that line, so an ordinary sale also proves
    // that a line alone does not hide them.
    void onlyThePaymentOfABackOfficeOrderHidesTheProductGroups()
    {
        QFETCH(bool, paymentOnly);
        SaleWindowRig rig(database_->connection(), database_->folder(), {});
        QVERIFY(rig.window->open());
        auto* groups = rig.window->findChild<QWidget*>(QStringLiteral("pnlGroups"));
        // isVisibleTo() asks whether the panel would show if the window did, so the result does
        // not hang on the window itself being on the screen.
        QVERIFY(groups->isVisibleTo(rig.window));
        if (paymentOnly)
            rig.screen().SetLumoraInternetOrderPaymentOnly(true);
        rig.type(QStringLiteral("8301"));
        QCOMPARE(groups->isVisibleTo(rig.window), !paymentOnly);
    }
};

LUMORA_TEST_MAIN(TestDbSalesWindowLines)
#include "tst_db_saleswindowlines.moc"

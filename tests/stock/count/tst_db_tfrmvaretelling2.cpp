/*
 * Drives the stock count line window through its own buttons, edit fields and grid, then checks
 * what it shows and what it stores. Each test builds its own rig and window and makes its own
 * lines. Lines belong to an employee, so a test that registers numbers calls SetEmployee before it
 * does so, and the colour test hands the employee to Execute instead. Settings and modes are
 * written to the rig before the window is built, and callbacks for modal windows are registered
 * before the call that opens them.
 */
#include "frame/ui/Hjelp.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TastaturFull.h"
#include "stock/count/StockCountLines.h"
#include "stock/count/TfrmVaretelling2.h"
#include "StockCountWindowRig.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTableWidget>
#include <QTest>

// The count line window offscreen on the engine under test: the keypad's quantity, the second button column
// and the help, the moves through the lines with their enabling, the search, and the stage's colour and mode.
class TestDbTfrmVaretelling2 : public QObject
{
    Q_OBJECT

private:
    // The first products of the shop counted one each (the rig's default quantity), in number order.
    static void count(TfrmVaretelling2& window, int products)
    {
        // mid(0, n) takes the first n numbers: 2 gives 1001 and 2002, 0 registers nothing, and
        // more than three still gives three.
        const QStringList numbers{QStringLiteral("1001"), QStringLiteral("2002"), QStringLiteral("3003")};
        for (const QString& number : numbers.mid(0, products))
            window.RegisterNumber(number);
    }
    static QString currentProduct(const TfrmVaretelling2& window)
    {
        // An empty grid has current row -1, for which item() returns null. The guard turns that
        // into an empty string, which is what the "no lines" row expects. Column 1 holds the
        // product number.
        const int row = window.dbgData->currentRow();
        return row < 0 ? QString() : window.dbgData->item(row, 1)->text();
    }

private Q_SLOTS:
    void theKeypadQuantityCountsFromOne_data()
    {
        QTest::addColumn<QString>("keyed");
        QTest::addColumn<int>("defaultQty");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        // The number of times the window had to ask for a quantity; a default of 0 stands for no
        // default.
        QTest::addColumn<int>("questions");
        QTest::newRow("3 keyed") << "3" << 0 << ""
                                 << "3" << 0;
        QTest::newRow("1 keyed, the least used") << "1" << 0 << ""
                                                 << "1" << 0;
        // A keyed quantity below one does not count as a quantity: 0,5 falls back to the default 2
        // without a question, and in the next row, with no default, the question is asked once and
        // its answer 4 is taken.
        QTest::newRow("0,5 keyed gives the default") << "0,5" << 2 << ""
                                                     << "2" << 0;
        QTest::newRow("0,5 keyed without default asks") << "0,5" << 0 << "4"
                                                        << "4" << 1;
        // An answer of 0 is a quantity like others: the line is still stored, with 0 in it.
        QTest::newRow("nothing keyed asks, 0 taken") << "" << 0 << "0"
                                                     << "0" << 1;
    }
    void theKeypadQuantityCountsFromOne()
    {
        QFETCH(QString, keyed);
        QFETCH(int, defaultQty);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        QFETCH(int, questions);
        StockCountWindowRig rig;
        // Written before the window exists, so the setting is found whether it is read at
        // construction or at the scan.
        rig.ini.WriteInteger(QStringLiteral("General"), QStringLiteral("StockTakingDefaultQty"), defaultQty);
        rig.quantityAnswer = answer;
        TfrmVaretelling2 window(rig.services);
        window.SetEmployee(QStringLiteral("12"), QStringLiteral("Per Leder"));
        QCOMPARE(window.fraTastatur->Qty(), 0.0);
        // The quantity is keyed into the same field as the product number, and btnAntall is what
        // turns the text into a quantity. With nothing keyed the button is left alone and Qty()
        // stays 0.
        if (!keyed.isEmpty()) {
            window.edVa_Id->setText(keyed);
            window.fraTastatur->btnAntall->click();
        }
        window.edVa_Id->setText(QStringLiteral("1001"));
        QTest::keyClick(window.edVa_Id, Qt::Key_Return);
        // Read back through a separate StockCountLines on the rig's connection, so the check
        // covers the stored line and not just the grid.
        const QList<StockCountLines::Line> lines =
            StockCountLines(rig.connection(), QStringLiteral("12")).Lines();
        QCOMPARE(lines.size(), 1);
        // Expected values are parsed in the C locale, while the keyed text has a decimal comma; an
        // expected value with decimals would need a point.
        QCOMPARE(lines.first().VL_ANTALL, Quantity::parse(expected, QLocale::c()));
        QCOMPARE(int(rig.quantitiesAsked.size()), questions);
        // A keyed quantity holds for one registration. If it stayed, the next product would be
        // counted with it too.
        QCOMPARE(window.fraTastatur->Qty(), 0.0);
        QVERIFY(window.edVa_Id->text().isEmpty());
        QVERIFY2(rig.prompter.problems().isEmpty(), qPrintable(rig.prompter.problems()));
    }

    void theSecondMenuTakesThePlaceOfTheFirst()
    {
        StockCountWindowRig rig;
        TfrmVaretelling2 window(rig.services);
        // The window is never shown here, so isVisible() would be false for both panels.
        // isHidden() tells whether a panel itself was hidden.
        QVERIFY(!window.pnlButtons->isHidden());
        QVERIFY(window.pnlButtons2->isHidden());
        QVERIFY(window.pnlButtons2->isAncestorOf(window.btnUtskrift));
        window.btnNesteMeny->click();
        QVERIFY(window.pnlButtons->isHidden());
        QVERIFY(!window.pnlButtons2->isHidden());
        window.btnTilbake2->click();
        QVERIFY(!window.pnlButtons->isHidden());
        QVERIFY(window.pnlButtons2->isHidden());
    }

    void helpExplainsTheCount()
    {
        StockCountWindowRig rig;
        TfrmVaretelling2 window(rig.services);
        QString title;
        QString text;
        // Registered before the click, because the click opens the help modally and does not
        // return until it is closed. The texts are copied out, as the help window is not at hand
        // for the comparisons below.
        whenModal<TfrmHjelp>([&](TfrmHjelp* help) {
            title = help->findChild<QLabel*>(QStringLiteral("pnlTitle"))->text();
            text = help->findChild<QPlainTextEdit*>(QStringLiteral("memHelpText"))->toPlainText();
        });
        window.btnNesteMeny->click();
        window.btnHjelp->click();
        QCOMPARE(title, QStringLiteral("Varetelling"));
        // fromUtf8 decodes the ø in "Vis søk", and the raw topic serves as the failure message, so
        // a failing run names the missing topic.
        for (const char* topic : {"\"Les terminal\"", "\"Ny linje\"", "\"Endre linje\"", "\"Slett linje\"",
                                  "\"Endre antall\"", "\"Vis søk\""})
            QVERIFY2(text.contains(QString::fromUtf8(topic)), topic);
    }

    void theMoveButtonsFollowTheCurrentLine_data()
    {
        QTest::addColumn<int>("products");
        // Object names of the buttons to click in turn. upEnabled covers Topp and Opp, downEnabled
        // covers Ned and Bunn, both after the last press.
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QString>("product");
        QTest::addColumn<bool>("upEnabled");
        QTest::addColumn<bool>("downEnabled");
        QTest::newRow("no lines") << 0 << QStringList{} << "" << false << false;
        // A single line leaves nowhere to go, so both directions are off although a line is
        // current.
        QTest::newRow("one line is first and last") << 1 << QStringList{} << "1001" << false << false;
        QTest::newRow("first of three") << 3 << QStringList{} << "1001" << false << true;
        QTest::newRow("Bunn") << 3 << QStringList{"btnBunn"} << "3003" << true << false;
        QTest::newRow("Ned") << 3 << QStringList{"btnNed"} << "2002" << true << true;
        QTest::newRow("Opp from the last") << 3 << QStringList{"btnBunn", "btnOpp"} << "2002" << true << true;
        QTest::newRow("Topp from the last")
            << 3 << QStringList{"btnBunn", "btnTopp"} << "1001" << false << true;
        // From 1001 the presses go to 2002 and 3003. There btnNed is disabled, and click() on a
        // disabled button does nothing, so the third press changes nothing.
        QTest::newRow("Ned stops at the last")
            << 3 << QStringList{"btnNed", "btnNed", "btnNed"} << "3003" << true << false;
    }
    void theMoveButtonsFollowTheCurrentLine()
    {
        QFETCH(int, products);
        QFETCH(QStringList, presses);
        QFETCH(QString, product);
        QFETCH(bool, upEnabled);
        QFETCH(bool, downEnabled);
        StockCountWindowRig rig;
        TfrmVaretelling2 window(rig.services);
        window.SetEmployee(QStringLiteral("12"), QStringLiteral("Per Leder"));
        count(window, products);
        // The names in the data must match the object names exactly: findChild returns null for an
        // unknown one, and the click would then crash the test.
        for (const QString& press : presses)
            window.findChild<QPushButton*>(press)->click();
        QCOMPARE(currentProduct(window), product);
        QCOMPARE(window.btnTopp->isEnabled(), upEnabled);
        QCOMPARE(window.btnOpp->isEnabled(), upEnabled);
        QCOMPARE(window.btnNed->isEnabled(), downEnabled);
        QCOMPARE(window.btnBunn->isEnabled(), downEnabled);
        // Deleting a line and changing its quantity depend on there being a line at all, not on
        // where the current one stands.
        QCOMPARE(window.btnSlettLinje->isEnabled(), products > 0);
        QCOMPARE(window.btnEndreAntall->isEnabled(), products > 0);
    }

    void theMoveButtonsShareTheirPanelsHeight_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<QList<int>>("heights");
        QTest::newRow("even") << 400 << QList<int>{100, 100, 100, 100};
        // 403 / 4 is 100 with 3 left over, and the last button gets 100 + 3 = 103, so no strip
        // stays empty at the bottom.
        QTest::newRow("the last takes the rest") << 403 << QList<int>{100, 100, 100, 103};
    }
    void theMoveButtonsShareTheirPanelsHeight()
    {
        QFETCH(int, height);
        QFETCH(QList<int>, heights);
        StockCountWindowRig rig;
        TfrmVaretelling2 window(rig.services);
        QWidget* panel = window.pnlMoveButtons;
        panel->resize(panel->width(), height);
        // Qt holds back the resize event of a widget that is not shown, so the event is sent by
        // hand to make the layout run.
        QResizeEvent resized(panel->size(), QSize());
        QCoreApplication::sendEvent(panel, &resized);
        const QList<QPushButton*> moves{window.btnTopp, window.btnOpp, window.btnNed, window.btnBunn};
        // Running top edge: for 403 the buttons start at 0, 100, 200 and 300, and the last one
        // ends at the panel's lower edge.
        int top = 0;
        for (int i = 0; i < moves.size(); ++i) {
            QCOMPARE(moves.at(i)->geometry(), QRect(0, top, panel->width(), heights.at(i)));
            top += heights.at(i);
        }
    }

    void theSearchShowsMatchingLinesAndClosingItRestoresAll()
    {
        StockCountWindowRig rig;
        TfrmVaretelling2 window(rig.services);
        window.SetEmployee(QStringLiteral("12"), QStringLiteral("Per Leder"));
        count(window, 3);
        QVERIFY(window.pnlSearch->isHidden());
        window.btnVisSok->click();
        QVERIFY(!window.pnlSearch->isHidden());
        QVERIFY(!window.fraTastaturFull1->isHidden());
        // The full keyboard has to be set up and tied to the search field, or its keys would write
        // nowhere.
        QVERIFY(window.fraTastaturFull1->Initialized());
        QCOMPARE(window.fraTastaturFull1->EditControl(), window.edSearch);
        QVERIFY(window.fraTastatur->isHidden());
        QVERIFY(window.pnlButtons->isHidden());

        // The blanks around the word are ignored; two of the three lines match, and 3003 is the
        // second of them.
        window.edSearch->setText(QStringLiteral(" melk "));
        QCOMPARE(window.dbgData->rowCount(), 2);
        window.dbgData->setCurrentCell(1, 1);
        QCOMPARE(currentProduct(window), QStringLiteral("3003"));
        // The numbers are searched too, anywhere in them: 1001, 2002 and 3003 all contain 00.
        // Going from two rows to three shows that a new text replaces the former filter instead of
        // narrowing it.
        window.edSearch->setText(QStringLiteral("00"));
        QCOMPARE(window.dbgData->rowCount(), 3);
        window.edSearch->setText(QStringLiteral("sjok"));
        QCOMPARE(window.dbgData->rowCount(), 1);

        window.btnLukkSok->click();
        QCOMPARE(window.dbgData->rowCount(), 3);
        // The full list comes back with 3003 current, not its first line, so a line found by
        // searching can be worked on after the search is closed.
        QCOMPARE(currentProduct(window), QStringLiteral("3003"));
        QVERIFY(window.edSearch->text().isEmpty());
        QVERIFY(window.pnlSearch->isHidden());
        QVERIFY(window.fraTastaturFull1->isHidden());
        QVERIFY(!window.fraTastatur->isHidden());
        QVERIFY(!window.pnlButtons->isHidden());
    }

    void theModePanelShowsTheStage_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("normal count") << 1 << "Normal varetelling pågår" << true << QColor(Qt::red);
        QTest::newRow("pre-count") << 0 << "Forhåndstelling pågår" << false << QColor(Qt::black);
    }
    void theModePanelShowsTheStage()
    {
        QFETCH(int, mode);
        QFETCH(QString, text);
        QFETCH(bool, bold);
        QFETCH(QColor, colour);
        StockCountWindowRig rig;
        // Must come before the window is built: the panel is checked right after construction,
        // with nothing in between that would refresh it.
        rig.connection().exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_VARETELLING_MODUS = ?"), {mode});
        TfrmVaretelling2 window(rig.services);
        QCOMPARE(window.pnlMode->text(), text);
        QCOMPARE(window.pnlMode->font().bold(), bold);
        QCOMPARE(window.pnlMode->palette().color(QPalette::WindowText), colour);
    }

    void numbersWithoutProductComeFirstInRedAndKeepTheCurrentLine()
    {
        StockCountWindowRig rig;
        StockCountLines counted(rig.connection(), QStringLiteral("12"));
        counted.Register(QStringLiteral("1001"), QStringLiteral("Kaffe"), Quantity::fromUnits(2), QString());
        counted.Register(QStringLiteral("2002"), QStringLiteral("Te"), Quantity::fromUnits(1), QString());
        // An empty product number with 9999 as the scanned number gives a line that belongs to no
        // product. It is registered last, yet expected in row 0.
        counted.RegisterScan(QString(), QStringLiteral("9999"), QString(), Quantity::fromUnits(3), QString(),
                             7);
        TfrmVaretelling2 window(rig.services);
        window.SetEmployee(QStringLiteral("12"), QStringLiteral("Per Leder"));
        window.edSearch->setText(QStringLiteral(" ")); // a blank search shows every line
        QCOMPARE(window.dbgData->rowCount(), 3);
        QCOMPARE(window.dbgData->item(0, 0)->text(), QStringLiteral("9999"));
        QCOMPARE(window.dbgData->item(0, 3)->text(), QStringLiteral("3,00"));
        QCOMPARE(window.dbgData->item(0, 1)->background().color(), QColor(Qt::red));
        // NoBrush means that no background was set, so lines with a product keep the grid's
        // ordinary look.
        QVERIFY(window.dbgData->item(1, 1)->background().style() == Qt::NoBrush);
        QCOMPARE(window.dbgData->currentRow(), 0);
        // Row 2 is a valid line, but the selection does not stay there: while a line without
        // product exists, the current row goes back to it. Code that moves the current row must
        // reckon with this.
        window.dbgData->setCurrentCell(2, 1);
        QCOMPARE(window.dbgData->currentRow(), 0);
        QVERIFY(window.btnEndreLinje->isEnabled());
    }
    void theGridGoesByProductNumberOnceTheListIsPrinted()
    {
        StockCountWindowRig rig;
        TfrmVaretelling2 window(rig.services);
        window.SetEmployee(QStringLiteral("12"), QStringLiteral("Per Leder"));
        // Counted in falling number order on purpose: row 0 then holds 3003, which shows that the
        // grid follows the order of counting before the list is printed.
        window.RegisterNumber(QStringLiteral("3003"));
        window.RegisterNumber(QStringLiteral("1001"));
        QCOMPARE(window.dbgData->item(0, 1)->text(), QStringLiteral("3003"));
        // Printing swaps the two rows, so whichever line is current changes row. Comparing product
        // numbers shows that the current line follows its product and not its row index.
        const QString current = currentProduct(window);
        window.PrintReport(true);
        QCOMPARE(window.dbgData->item(0, 1)->text(), QStringLiteral("1001"));
        QCOMPARE(currentProduct(window), current);
        // The order by number also holds for lines added after printing: 2002 lands between 1001
        // and 3003 instead of at the end.
        window.RegisterNumber(QStringLiteral("2002"));
        QCOMPARE(window.dbgData->item(1, 1)->text(), QStringLiteral("2002"));
    }
    void thePanelsTakeTheStagesColour()
    {
        StockCountWindowRig rig;
        TfrmVaretelling2 window(rig.services);
        const QColor stage(0xFF, 0x80, 0x80);
        QList<QColor> seen;
        // Execute blocks until the window closes, so the colours are collected from inside it, and
        // the click on btnTilbake is what lets Execute return.
        whenModal<TfrmVaretelling2>([&seen](TfrmVaretelling2* shown) {
            // The element type of a braced list is deduced and must be the same for each entry,
            // hence the cast of the keypad to QWidget*.
            for (QWidget* panel : {static_cast<QWidget*>(shown->fraTastatur), shown->pnlButtons,
                                   shown->pnlButtons2, shown->pnlInput, shown->pnlGrid})
                seen << (panel->autoFillBackground() ? panel->palette().color(QPalette::Window) : QColor());
            seen << shown->fraTastatur->btnAntall->palette().color(QPalette::Button);
            shown->btnTilbake->click();
        });
        QVERIFY(window.Execute(QStringLiteral("12"), QStringLiteral("Per Leder"), stage, false));
        // Five panels and the quantity button make six entries.
        QCOMPARE(seen, QList<QColor>(6, stage));
    }
};

LUMORA_TEST_MAIN(TestDbTfrmVaretelling2)
#include "tst_db_tfrmvaretelling2.moc"

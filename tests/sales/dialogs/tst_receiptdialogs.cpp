/*
 * Drives the receipt dialogs through their own widgets and checks the answers they give back; the
 * sizing and the printed slip of the not-found list are tested without a window. For a blocking
 * dialog a test first hands a callback to ModalDriver::onNextModal and then calls Execute: the
 * callback runs while the dialog is open, reads or clicks its widgets, and its last click lets
 * Execute return. Messages go to a ScriptedPrompter, which is told the expected texts beforehand
 * and asked for its problems at the end.
 */
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/TastaturFull.h"
#include "sales/dialogs/AvbrytBongDlg.h"
#include "sales/dialogs/FlereVareSammeNr.h"
#include "sales/dialogs/NotFoundList.h"
#include "sales/dialogs/OrdreTilleggsinfo.h"
#include "sales/dialogs/VareIkkeFunnetListe.h"
#include "sales/ReceiptTables.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {
// Fills only the two fields the test looks at: Va_Id shows up in column 0 of the grid and Va_Navn
// in column 1.
ProductRecord hit(const char* id, const char* name)
{
    ProductRecord record;
    record.set(QStringLiteral("Va_Id"), QString::fromUtf8(id));
    record.set(QStringLiteral("Va_Navn"), QString::fromUtf8(name));
    return record;
}
} // namespace

class TestReceiptDialogs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the test functions, so the layouts are in place before a
    // window with a keyboard is built. The layouts are a member and so outlive the windows, which
    // are locals of the tests.
    void initTestCase() { TfraTastaturFull::setDefaultServices(nullptr, &layouts_); }

    void multipleHitsGiveTheChosenRow()
    {
        TfrmFlereVareSammeNr window;
        QStringList shown;
        // The callback has to be registered before Execute, which does not return until the dialog
        // is closed.
        ModalDriver::onNextModal([&](QWidget* dialog) {
            for (int row = 0; row < window.grdVarer->rowCount(); ++row)
                shown << window.grdVarer->item(row, 0)->text() + QLatin1Char('|') +
                             window.grdVarer->item(row, 1)->text();
            window.grdVarer->selectRow(1);
            ModalDriver::click(dialog, "OKBtn");
        });
        // The first number has two trailing blanks and must still be shown as "100". Both hits
        // then look alike by number, so only the row index tells which one was chosen: 1 is the
        // second hit, counted from 0.
        QVERIFY(window.Execute({hit("100  ", "Melk"), hit("100", "Melk lett")}));
        QCOMPARE(shown, (QStringList{QStringLiteral("100|Melk"), QStringLiteral("100|Melk lett")}));
        QCOMPARE(window.ChosenRow(), 1);
    }

    void cancelReceiptDialogAnswers_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("result");
        QTest::newRow("delete all lines") << "OKBtn" << true;
        QTest::newRow("cancel") << "CancelBtn" << false;
    }
    void cancelReceiptDialogAnswers()
    {
        QFETCH(QString, button);
        QFETCH(bool, result);
        TfrmAvbrytBongDlg window;
        QString caption;
        ModalDriver::onNextModal([&](QWidget* dialog) {
            // The caption is copied here and compared after Execute. A failing QCOMPARE inside the
            // lambda would leave only the lambda, before the click that closes the dialog.
            caption = window.OKBtn->text();
            ModalDriver::click(dialog, qPrintable(button));
        });
        QCOMPARE(window.Execute(), result);
        QCOMPARE(caption, QStringLiteral("Slett alle linjer i denne bongen"));
    }

    void helpTextsExist_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("quantity") << "TfrmEndreAntall";
        QTest::newRow("cancel notice") << "TfrmAvbrytBongDlg";
    }
    void helpTextsExist()
    {
        QFETCH(QString, window);
        // More than one character is demanded, so an empty text or a lone character fails.
        QVERIFY(Functions::HelpText(window).size() > 1);
    }

    void additionalInfoChecksTheAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("accepted");
        // The address is optional: two blanks count as no address and are accepted.
        QTest::newRow("blank") << "  " << true;
        QTest::newRow("address") << "kari@example.no" << true;
        QTest::newRow("no at") << "kari.example.no" << false;
    }
    void additionalInfoChecksTheAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, accepted);
        QCOMPARE(TfrmOrdreTilleggsinfo::EmailAccepted(address), accepted);
    }

    // One callback covers two clicks on OK. The first meets the address "kari", gives the message
    // and leaves the dialog open with the focus on the address; the second comes after the
    // correction and ends Execute with true.
    void additionalInfoWindowKeepsABadAddress()
    {
        ReceiptTables tables;
        tables.memOrdre.append();
        tables.memOrdre.setValue(QStringLiteral("Or_Postnr"), QStringLiteral("0150"));
        tables.memOrdre.setValue(QStringLiteral("Or_Epost"), QStringLiteral("kari"));
        tables.memOrdre.post();
        ScriptedPrompter prompter;
        // Expected once, for the first OK only; the second OK must pass without a message.
        prompter.expectMessage(QStringLiteral("Ugyldig epostadresse oppgitt"));
        TfrmOrdreTilleggsinfo window;
        window.setPrompter(&prompter);
        bool postcodeFirst = false;
        bool addressFocused = false;
        ModalDriver::onNextModal([&](QWidget* dialog) {
            // Read before the first click, because the later steps move the keyboard to other
            // fields.
            postcodeFirst = window.fraTastaturFull1->EditControl() == window.edPostnr;
            ModalDriver::click(dialog, "OKBtn");
            // The results are stored in flags and verified after Execute, so that a mismatch does
            // not end the callback with the dialog still open.
            addressFocused = window.focusWidget() == window.edEpost;
            window.edEpost->setText(QStringLiteral("kari@example.no"));
            // The keyboard follows the application's focus, which moves only once the window is active again
            // after the message closed.
            QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), HangGuardMs);
            window.edTelefon->setFocus();
            // The keyboard follows the focus once the window is active, which offscreen comes later.
            QTRY_COMPARE_WITH_TIMEOUT(window.fraTastaturFull1->EditControl(), window.edTelefon, HangGuardMs);
            // Typed with the on-screen key and not with setText, so the "4" found in Telefon below
            // proves that the key reaches the field the keyboard follows.
            QTest::mouseClick(window.fraTastaturFull1->keyButton(3), Qt::LeftButton); // "4"
            ModalDriver::click(dialog, "OKBtn");
        });
        QVERIFY(window.Execute(TfrmOrdreTilleggsinfo::ofReceipt(tables.memOrdre)));
        QVERIFY(postcodeFirst);
        QVERIFY(addressFocused);
        QCOMPARE(window.Info().Postnr, QStringLiteral("0150"));
        QCOMPARE(window.Info().Telefon, QStringLiteral("4"));
        QCOMPARE(window.Info().Epost, QStringLiteral("kari@example.no"));
        QCOMPARE(window.edEpost->maxLength(), 255);
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    // The height wanted for n entries is (n + 1) × 24 plus caption and buttons, here 30 + 66 = 96.
    // It is kept between MinimumHeight and half the space below the window's top.
    void notFoundListGrowsUntilHalfTheScreen()
    {
        NotFoundList list;
        const int caption = 30;
        const int buttons = 66;
        const int top = 100;
        const int screen = 1068; // half of what lies below the top: 484
        int height = NotFoundList::MinimumHeight;
        QList<int> heights;
        for (int i = 0; i < 18; ++i) {
            list.AddItem(QString::number(1000 + i), QTime(9, 30));
            // The previous height goes in again each time, because a list that has reached the
            // limit keeps the height it had: entry 16 would need 504, more than 484, so the window
            // stays at 480.
            height = list.windowHeight(caption, buttons, height, top, screen);
            heights.append(height);
        }
        QCOMPARE(heights.first(), NotFoundList::MinimumHeight);
        // 15 entries: 16 × 24 + 96 = 480 still fits; 16 entries would be 504.
        QCOMPARE(heights.at(14), 480);
        QCOMPARE(heights.at(15), 480);
        QCOMPARE(heights.last(), 480);
        QCOMPARE(heights.at(4), NotFoundList::MinimumHeight); // 5 entries: 240 is below the minimum
        // Index 5 is the sixth entry: 7 × 24 + 96 = 264, the first height above the minimum.
        QCOMPARE(heights.at(5), 7 * 24 + 96);
    }

    void notFoundSlip()
    {
        NotFoundList list;
        list.AddItem(QStringLiteral("7040"), QTime(9, 5, 7));
        // A number of blanks only gets no line with its time: 09:06 is missing from the expected
        // slip.
        list.AddItem(QStringLiteral("   "), QTime(9, 6));
        list.AddItem(QStringLiteral("123"), QTime(9, 7, 0));
        // The time of printing is passed in, which makes the date line predictable; single-digit
        // days, months and hours are padded to two digits.
        const PrintJob job = list.printJob(QDateTime(QDate(2026, 3, 5), QTime(9, 8, 1)),
                                           QStringLiteral("Kari"), QStringLiteral("2"));
        QCOMPARE(job.lines(),
                 (QStringList{QStringLiteral("* * * VARER SOM IKKE BLE FUNNET * * *"), QString(),
                              QStringLiteral("Dato 05.03.2026 09:08:01"), QStringLiteral("Utført av Kari"),
                              QStringLiteral("Kasse nr. 2"), QString(), QStringLiteral("09:05:07 7040"),
                              QString(), QString(), QStringLiteral("09:07:00 123"), QString(), QString(),
                              QString(), QString()}));
        // The cut has to be the last step, after the empty lines that end the slip.
        QCOMPARE(job.steps().last().kind, PrintJob::Kind::Cut);
    }

    void notFoundWindowPrintsAndClears()
    {
        ManualClock clock;
        ScriptedPrompter prompter;
        prompter.expectMessage(QStringLiteral("Det er ingen varenummer i listen"));
        QList<PrintJob> printed;
        // The window hands its finished print job to this callback, so the test collects jobs in a
        // list and needs no printer.
        TfrmVareIkkeFunnetListe window(clock, [&](const PrintJob& job) { printed.append(job); });
        window.setPrompter(&prompter);
        window.fAn_Navn = QStringLiteral("Ola");
        window.fKasseNr = QStringLiteral("1");
        // Printing an empty list gives the message queued above and must not produce a job.
        QTest::mouseClick(window.btnUtskrift, Qt::LeftButton);
        QVERIFY(printed.isEmpty());

        window.AddItem(QStringLiteral("4711"));
        // The arguments are top first, then left, so Show(40, 60) puts the window at x 60, y 40.
        window.Show(40, 60);
        QVERIFY(window.isVisible());
        QCOMPARE(window.pos(), QPoint(60, 40));
        QCOMPARE(window.NotFoundCount(), 1);
        // The entry's time comes from the ManualClock, which nothing here moves, so it can be
        // compared as fixed text.
        QCOMPARE(window.lbVarer->item(0)->text(), QStringLiteral("12:00:00 4711"));
        QTest::mouseClick(window.btnUtskrift, Qt::LeftButton);
        QCOMPARE(printed.size(), 1);
        QVERIFY(printed.first().lines().contains(QStringLiteral("Utført av Ola")));

        // OK does more than hide the window: it also empties the list, both the count and the
        // visible rows.
        QTest::mouseClick(window.OKBtn, Qt::LeftButton);
        QVERIFY(!window.isVisible());
        QCOMPARE(window.NotFoundCount(), 0);
        QCOMPARE(window.lbVarer->count(), 0);
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

private:
    SeededKeyboardLayouts layouts_;
};

LUMORA_TEST_MAIN(TestReceiptDialogs)
#include "tst_receiptdialogs.moc"

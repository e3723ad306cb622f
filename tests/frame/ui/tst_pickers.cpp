/*
 * Runs a set of pickers and the rules behind them without a database: reasons, server, clock,
 * prompts, lines and keyboard layouts come from objects in memory. For a modal window the callback
 * is registered first; the call that opens the window then blocks until it closes, and what the
 * callback saw is copied to local variables and compared afterwards. The keyboard source, the
 * connection pause and the main window are set once for the class, so a test that changes one of
 * them has to set it back.
 */
#include "frame/Exception.h"
#include "frame/Money.h"
#include "frame/ui/Ansatt.h"
#include "frame/ui/ArbeiderDlg.h"
#include "frame/ui/Connectable.h"
#include "frame/ui/DialogFunctions.h"
#include "frame/ui/FromToTime.h"
#include "frame/ui/LumoraConnectDlg.h"
#include "frame/ui/MainWindowLink.h"
#include "frame/ui/OppgiGrunn.h"
#include "frame/ui/PeriodRules.h"
#include "frame/ui/ReasonButtonLayout.h"
#include "frame/ui/ReasonSource.h"
#include "frame/ui/Tastatur.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/VatRateChange.h"
#include "frame/ui/VelgPeriode.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/MemoryLines.h"
#include "support/ModalDriver.h"
#include "support/ScriptedPrompter.h"
#include "support/SeededKeyboardLayouts.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <QWidget>

namespace {
// Gives the reasons the ids 101, 102 and so on, whatever type is asked for; with 30 of them the
// last is 130.
class FixedReasons final : public ReasonSource
{
public:
    explicit FixedReasons(int count)
    {
        for (int i = 1; i <= count; ++i)
            list.append({100 + i, QStringLiteral("  Årsak %1  ").arg(i).trimmed()});
    }
    QString typeName(int) override { return QStringLiteral("sletting av linje"); }
    QVector<Reason> reasons(int) override { return list; }
    QVector<Reason> list;
};

// A database server that answers after a number of failed attempts (never with -1).
class FlakyServer final : public Connectable
{
public:
    explicit FlakyServer(int failures)
        : failures_(failures)
    {}
    bool isOpen() const override { return open_; }
    void open() override
    {
        // Counted before the throw, so failed attempts are included. With failures at 1, the first
        // attempt throws (1 <= 1) and the second opens.
        ++attempts;
        if (failures_ < 0 || attempts <= failures_)
            throw Exception(QStringLiteral("Serveren svarer ikke"));
        open_ = true;
    }
    int attempts = 0;

private:
    int failures_;
    bool open_ = false;
};
} // namespace

class TestPickers : public QObject
{
    Q_OBJECT

    SeededKeyboardLayouts layouts;
    QWidget mainWindow;

private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::NorwegianBokmal, QLocale::Norway));
        // The dialogs create their own keyboards, so the source is set as a default for the class.
        // Only the address is passed; layouts lives as long as the test object.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
        // Keeps the tests with several attempts short.
        TfrmLumoraConnectDlg::setRetryPause(1);
        mainWindow.resize(1024, 768);
        MainWindowLink::setWindow(&mainWindow);
    }

    void informedEmployeesFoundByTheirFirstEntry()
    {
        ManualClock clock;
        TAnsatt informed(clock);
        informed.Add(QStringLiteral("7"));
        const QDateTime first = clock.now();
        // The step in time makes the two entries for "7" distinguishable. Both are kept, and the
        // lookup must return the earlier one.
        clock.advanceSecs(60);
        informed.Add(QStringLiteral("7"));
        QCOMPARE(informed.Count(), 2);
        QVERIFY(informed.FindByAnId(QStringLiteral("7")));
        QCOMPARE(informed.FindByAnId(QStringLiteral("7"))->InformedTime, first);
        QVERIFY(!informed.FindByAnId(QStringLiteral("8")));
    }

    void period_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("days");
        // Must be the day at which the clock in period() stands, or the "future" row changes its
        // meaning.
        const QDate today(2026, 3, 5);
        // Both ends count: the same day gives 1, six days back gives 7, and an end one day before
        // the start gives 0. Today itself is accepted as the end, tomorrow is not.
        QTest::newRow("one day") << today << today << ""
                                 << "1 dager er valgt";
        QTest::newRow("a week") << today.addDays(-6) << today << ""
                                << "7 dager er valgt";
        QTest::newRow("reversed") << today << today.addDays(-1)
                                  << "Fra dato må være mindre eller lik til dato"
                                  << "0 dager er valgt";
        QTest::newRow("future") << today << today.addDays(1) << "Til dato må være mindre enn dagens dato"
                                << "2 dager er valgt";
    }

    void period()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, refusal);
        QFETCH(QString, days);
        ManualClock clock(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
        QCOMPARE(PeriodRules(clock).refusal(from, to), refusal);
        QCOMPARE(PeriodRules::daysText(from, to), days);
    }

    void periodWindowRefusesAndKeepsOpen()
    {
        ManualClock clock(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
        ScriptedPrompter prompter;
        prompter.expectMessage(QStringLiteral("Fra dato må være mindre eller lik til dato"));
        TfrmVelgPeriode window(nullptr, &prompter, clock);
        // A reversed period, so the first OK is refused with the message expected above.
        window.SetPeriod(QDate(2026, 3, 4), QDate(2026, 3, 1));
        bool stillOpen = false;
        QString days;
        ModalDriver::onNextModal([&](QWidget* shown) {
            ModalDriver::click(shown, "OKBtn");
            stillOpen = shown->isVisible();
            // Setting the date in code does not emit clicked(), which Qt sends for mouse clicks,
            // so the signal is emitted by hand. The period then covers two days and the second OK
            // is accepted.
            window.calTil->setSelectedDate(QDate(2026, 3, 5));
            Q_EMIT window.calTil->clicked(QDate(2026, 3, 5));
            days = shown->findChild<QLabel*>(QStringLiteral("lblAntdager"))->text();
            ModalDriver::click(shown, "OKBtn");
        });
        QCOMPARE(window.exec(), int(QDialog::Accepted));
        QVERIFY(stillOpen);
        QCOMPARE(days, QStringLiteral("2 dager er valgt"));
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    void textOnTheKeypad()
    {
        // The flags start at the opposite of what is expected, so the test fails if the callback
        // never runs.
        bool okAtStart = true;
        bool minusVisible = false;
        bool quantityVisible = true;
        bool keyboardVisible = true;
        ModalDriver::onNextModal([&](QWidget* window) {
            okAtStart = window->findChild<QPushButton*>(QStringLiteral("OKBtn"))->isEnabled();
            auto* keypad = window->findChild<TfraTastatur*>();
            minusVisible = keypad->btnMinus->isVisible();
            quantityVisible = keypad->btnAntall->isVisible();
            // The full keyboard exists in this window too, but has to be hidden while the keypad
            // is in use.
            keyboardVisible = window->findChild<TfraTastaturFull*>()->isVisible();
            ModalDriver::click(keypad, "btn4");
            ModalDriver::click(keypad, "btn2");
            ModalDriver::click(window, "OKBtn");
        });
        QCOMPARE(Functions::VelgTekst(QStringLiteral("Antall"), QStringLiteral("Oppgi antall:"), false,
                                      QString(), true, true),
                 QStringLiteral("42"));
        QVERIFY(!okAtStart);
        QVERIFY(minusVisible);
        QVERIFY(!quantityVisible);
        QVERIFY(!keyboardVisible);
    }

    void textCancelledGivesTheDefault()
    {
        QString selected;
        ModalDriver::onNextModal([&](QWidget* window) {
            selected = window->findChild<QLineEdit*>(QStringLiteral("edTekst"))->selectedText();
            auto* keyboard = window->findChild<TfraTastaturFull*>();
            // Changes the text before cancelling, so the returned "Kari" is the default and not
            // merely an untouched field.
            QTest::mouseClick(keyboard->keyButton(10), Qt::LeftButton);
            ModalDriver::click(window, "CancelBtn");
        });
        QCOMPARE(Functions::VelgTekst(QStringLiteral("Navn"), QStringLiteral("Oppgi navn:"), true,
                                      QStringLiteral("Kari")),
                 QStringLiteral("Kari"));
        QCOMPARE(selected, QStringLiteral("Kari"));
    }

    void multiLineText_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QString>("result");
        // Confirming trims " Ring kunden \n" at both ends; cancelling returns the default with its
        // blanks untouched.
        QTest::newRow("confirmed is trimmed") << true << "Ring kunden";
        QTest::newRow("cancelled keeps the default") << false << "  gammel  ";
    }

    void multiLineText()
    {
        QFETCH(bool, confirm);
        QFETCH(QString, result);
        bool okAtStart = true;
        QString heading;
        ModalDriver::onNextModal([&](QWidget* window) {
            // OK is disabled at first although the default is not empty; the new text set below
            // has to enable it.
            okAtStart = window->findChild<QPushButton*>(QStringLiteral("OKBtn"))->isEnabled();
            heading = window->windowTitle() + "|" +
                      window->findChild<QLabel*>(QStringLiteral("pnlCaption"))->text();
            window->findChild<QPlainTextEdit*>(QStringLiteral("meText"))
                ->setPlainText(QStringLiteral(" Ring kunden \n"));
            ModalDriver::click(window, confirm ? "OKBtn" : "CancelBtn");
        });
        QCOMPARE(Functions::OppgiTekst(QStringLiteral("Merknad"), QStringLiteral("  gammel  ")), result);
        QVERIFY(!okAtStart);
        QCOMPARE(heading, QStringLiteral("Merknad|Merknad"));
    }

    void keyboardTypesIntoTheMemo()
    {
        ModalDriver::onNextModal([&](QWidget* window) {
            auto* memo = window->findChild<QPlainTextEdit*>(QStringLiteral("meText"));
            // Puts the letters after the "x" wherever the caret stood at opening.
            memo->moveCursor(QTextCursor::End);
            auto* keyboard = window->findChild<TfraTastaturFull*>();
            // Shift is on for the first key even though the memo already holds text, hence "xAs".
            QTest::mouseClick(keyboard->keyButton(21), Qt::LeftButton);
            QTest::mouseClick(keyboard->keyButton(22), Qt::LeftButton);
            ModalDriver::click(window, "OKBtn");
        });
        QCOMPARE(Functions::OppgiTekst(QStringLiteral("Merknad"), QStringLiteral("x")),
                 QStringLiteral("xAs"));
    }

    void workingWindowCancel_data()
    {
        QTest::addColumn<bool>("confirmFirst");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("cancelled");
        // No question is asked in this case, so the answer in this row is not used.
        QTest::newRow("at once") << false << false << true;
        QTest::newRow("confirmed") << true << true << true;
        QTest::newRow("regretted") << true << false << false;
    }

    void workingWindowCancel()
    {
        QFETCH(bool, confirmFirst);
        QFETCH(bool, answer);
        QFETCH(bool, cancelled);
        ScriptedPrompter prompter;
        if (confirmFirst)
            prompter.expectQuestion(QStringLiteral("Vil du virkelig avbryte?"), answer);
        TfrmArbeiderDlg window(nullptr, &prompter);
        window.SetConfirmBeforeCancel(confirmFirst);
        window.setWindowTitle(QStringLiteral("Fullfører salg og betaling"));
        window.SetMessage(QStringLiteral("Fullfører salg og betaling"));
        window.show();
        QVERIFY(!window.Cancelled());
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("CancelBtn")), Qt::LeftButton);
        QCOMPARE(window.Cancelled(), cancelled);
        QVERIFY2(prompter.problems().isEmpty(), qPrintable(prompter.problems()));
    }

    void reasonButtons_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("mainHeight");
        QTest::addColumn<bool>("scrolls");
        QTest::addColumn<int>("windowHeight");
        // A button takes 40 + 5 = 45. Four need 180, less than the 200 given to forButtons(), and
        // the window height is reported as 0. Eight need 360 and give 360 + 149 = 509.
        QTest::newRow("fits the design") << 4 << 768 << false << 0;
        QTest::newRow("taller window") << 8 << 768 << false << 8 * 45 + 149;
        // 30 * 45 = 1350 does not fit in 600, so the buttons scroll and the window takes the full
        // main height.
        QTest::newRow("30 on a small screen scroll") << 30 << 600 << true << 600;
        // Ten buttons need 450, and a main height of 450 + 141 = 591 still counts as enough room
        // without scrolling.
        QTest::newRow("exactly the limit") << 10 << 450 + 141 << false << 450 + 149;
    }

    void reasonButtons()
    {
        QFETCH(int, count);
        QFETCH(int, mainHeight);
        QFETCH(bool, scrolls);
        QFETCH(int, windowHeight);
        const ReasonButtonLayout layout = ReasonButtonLayout::forButtons(count, 40, 5, 200, mainHeight);
        QCOMPARE(layout.scrolls, scrolls);
        QCOMPARE(layout.windowHeight, windowHeight);
    }

    void thirtyReasonsScrollOnASmallScreen()
    {
        mainWindow.resize(800, 600);
        FixedReasons reasons(30);
        TfrmOppgiGrunn window(reasons);
        int height = 0;
        bool scrollBox = false;
        int buttonWidth = 0;
        QString label;
        ModalDriver::onNextModal([&](QWidget* shown) {
            height = shown->height();
            auto* box = shown->findChild<QScrollArea*>(QStringLiteral("sbButtons"));
            scrollBox = box && box->isVisible();
            auto* button = shown->findChild<QPushButton*>(QStringLiteral("btnGrunn130"));
            buttonWidth = button->width();
            label = shown->findChild<QLabel*>(QStringLiteral("lblOppgiAarsak"))->text();
            // The thirtieth button lies below the visible part; a click reaches it only after
            // scrolling.
            box->ensureWidgetVisible(button);
            QTest::mouseClick(button, Qt::LeftButton);
        });
        QCOMPARE(window.Execute(7), 130);
        // Set back before the remaining comparisons, since a failing one leaves the function at
        // once and would pass the small size on to later tests.
        mainWindow.resize(1024, 768);
        QCOMPARE(height, 600);
        QVERIFY(scrollBox);
        QCOMPARE(buttonWidth, TfrmOppgiGrunn::DesignWidth - 20 - 10 - 40);
        QCOMPARE(label, QStringLiteral("Oppgi årsak til sletting av linje"));
        // The scroll area is gone once Execute() returns, while the window itself still exists.
        QVERIFY(!window.findChild<QScrollArea*>(QStringLiteral("sbButtons")));
    }

    void reasonCancelled_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Avbryt") << false;
        QTest::newRow("Escape") << true;
    }

    void reasonCancelled()
    {
        QFETCH(bool, escape);
        FixedReasons reasons(3);
        TfrmOppgiGrunnAPI window(reasons);
        ModalDriver::onNextModal([&](QWidget* shown) {
            if (escape)
                QTest::keyClick(shown, Qt::Key_Escape);
            else
                ModalDriver::click(shown, "CancelBtn");
        });
        // Both ways out give -1, which is none of the ids 101 to 103 on offer.
        QCOMPARE(window.Execute(3), -1);
        QCOMPARE(window.Selected_Gr_Id, -1);
    }

    void connectWindow_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<int>("attempts");
        // A server with -1 never answers, and the window gives up after three attempts. With one
        // failure the second attempt succeeds and ends the loop.
        QTest::newRow("server down: three attempts") << -1 << false << 3;
        QTest::newRow("answers at the second") << 1 << true << 2;
        QTest::newRow("answers at once") << 0 << true << 1;
    }

    void connectWindow()
    {
        QFETCH(int, failures);
        QFETCH(bool, connected);
        QFETCH(int, attempts);
        FlakyServer server(failures);
        // No button is pressed here: the window closes by itself when connected or after the last
        // attempt.
        QCOMPARE(Functions::ExecuteLumoraConnectDlg(server), connected);
        QCOMPARE(server.attempts, attempts);
    }

    void connectWindowStopsWhenCancelled()
    {
        FlakyServer server(-1);
        TfrmLumoraConnectDlg window;
        ModalDriver::onNextModal([](QWidget* shown) { ModalDriver::click(shown, "CancelBtn"); });
        // The longer pause leaves time for the cancel click to be handled before the attempts run
        // out.
        TfrmLumoraConnectDlg::setRetryPause(200);
        const bool connected = window.Execute(server);
        // Set back before the checks, which may leave the function early.
        TfrmLumoraConnectDlg::setRetryPause(1);
        QVERIFY(!connected);
        QVERIFY(window.Cancelled());
        // How many attempts were made before the click depends on timing, so just the upper bound
        // is checked.
        QVERIFY(server.attempts < 3);
    }

    void fromToTimes_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("anyMinute");
        QTest::addColumn<QString>("refusal");
        // Times are accepted with and without a colon.
        QTest::newRow("in order") << "0830"
                                  << "12:00" << true << "";
        // 60 is no valid minute; "830" in the next row lacks a digit.
        QTest::newRow("from invalid") << "0860"
                                      << "1200" << true << "Korrigert fra klokkeslett er ugyldig";
        QTest::newRow("to invalid") << "0800"
                                    << "830" << true << "Korrigert til klokkeslett er ugyldig";
        QTest::newRow("24:00 is no time of day") << "0800"
                                                 << "2400" << true << "Korrigert til klokkeslett er ugyldig";
        // Compared as times, not as text: "0800" and "08:00" are the same.
        QTest::newRow("equal") << "0800"
                               << "08:00" << true << "Fra og til tidspunkt kan ikke være likt";
        QTest::newRow("reversed") << "1300"
                                  << "0800" << true << "Fra tidspunktet må være før til tidspunktet";
        // 7 minutes is not a multiple of 15. The rule is dropped when anyMinute is true, as the
        // last row shows with the same start time.
        QTest::newRow("off the quarter hour") << "0807"
                                              << "1600" << false << "Tidspunkt må avrundes til hele kvarter";
        QTest::newRow("on quarter hours") << "0815"
                                          << "1545" << false << "";
        QTest::newRow("any minute allowed") << "0807"
                                            << "1552" << true << "";
    }

    void fromToTimes()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, anyMinute);
        QFETCH(QString, refusal);
        QCOMPARE(FromToTime::refusal(from, to, anyMinute), refusal);
    }

    void fromToTimesThroughTheWindow()
    {
        QStringList preset;
        ModalDriver::onNextModal([&](QWidget* window) {
            auto* from = window->findChild<QLineEdit*>(QStringLiteral("meKorrigert_FraTid"));
            auto* to = window->findChild<QLineEdit*>(QStringLiteral("meKorrigert_TilTid"));
            preset << from->text() << to->text()
                   << window->findChild<QLabel*>(QStringLiteral("lblCaption"))->text();
            auto* keypad = window->findChild<TfraTastatur*>();
            // The keys go to the first field without a tap on it and replace its preset: "0705"
            // becomes "0915".
            for (const char* key : {"btn0", "btn9", "btn1", "btn5"})
                ModalDriver::click(keypad, key);
            ModalDriver::click(window, "OKBtn");
        });
        // Both times are passed in as presets and take the result when the window is confirmed.
        QTime from(7, 5);
        QTime to(16, 30);
        QVERIFY(Functions::VelgFraTilTid(QStringLiteral("Korriger arbeidstid"), from, to));
        QCOMPARE(preset, QStringList({"0705", "1630", "Korriger arbeidstid"}));
        QCOMPARE(from, QTime(9, 15));
        QCOMPARE(to, QTime(16, 30));
    }

    void vatRateKeepsTheNetPrice_data()
    {
        QTest::addColumn<QVariant>("price");
        QTest::addColumn<QVariant>("rate");
        QTest::addColumn<QVariant>("newPrice");
        // 125 at 25 percent contains a net price of 125 / 1.25 = 100; at 15 percent that makes
        // 115.
        QTest::newRow("float fields") << QVariant(125.0) << QVariant(25.0) << QVariant(115.0);
        // The same sum with Money and Percent; the new price has to keep the type of the old one.
        QTest::newRow("exact fields")
            << QVariant::fromValue(Money::fromUnits(125)) << QVariant::fromValue(Percent::fromWhole(25))
            << QVariant::fromValue(Money::fromUnits(115));
    }

    void vatRateKeepsTheNetPrice()
    {
        QFETCH(QVariant, price);
        QFETCH(QVariant, rate);
        QFETCH(QVariant, newPrice);
        MemoryLines lines({QStringLiteral("Ol_Salgspris"), QStringLiteral("Ol_Mvasats")});
        lines.append({{QStringLiteral("Ol_Salgspris"), price}, {QStringLiteral("Ol_Mvasats"), rate}});
        VatRateChange::apply(lines, QStringLiteral("Ol_Mvasats"), Percent::fromWhole(15), false);
        QCOMPARE(lines.at(0, QStringLiteral("Ol_Salgspris")), newPrice);
        // Goes through rateValue() because the rate is put in as a double in one row and as a
        // Percent in the other.
        QCOMPARE(VatRateChange::rateValue(lines.at(0, QStringLiteral("Ol_Mvasats"))), Percent::fromWhole(15));
        QCOMPARE(lines.writesOutsideEdit, 0);
    }

    void vatRateOnAllLinesKeepsTheCurrentLine()
    {
        MemoryLines lines({QStringLiteral("Ol_Salgspris"), QStringLiteral("Ol_Mvasats")});
        for (double price : {125.0, 250.0, 62.5})
            lines.append({{QStringLiteral("Ol_Salgspris"), price}, {QStringLiteral("Ol_Mvasats"), 25.0}});
        // The middle line, so that a loop ending on the first or last line would be noticed.
        lines.setCurrentIndex(1);
        // At rate 0 the new price is the net price: 125, 250 and 62.5 divided by 1.25 give 100,
        // 200 and 50.
        VatRateChange::apply(lines, QStringLiteral("Ol_Mvasats"), Percent::fromWhole(0), true);
        QCOMPARE(lines.currentIndex(), 1);
        QCOMPARE(lines.at(0, QStringLiteral("Ol_Salgspris")).toDouble(), 100.0);
        QCOMPARE(lines.at(1, QStringLiteral("Ol_Salgspris")).toDouble(), 200.0);
        QCOMPARE(lines.at(2, QStringLiteral("Ol_Salgspris")).toDouble(), 50.0);
    }
};

LUMORA_TEST_MAIN(TestPickers)
#include "tst_pickers.moc"

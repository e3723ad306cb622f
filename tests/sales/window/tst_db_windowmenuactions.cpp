/*
 * Drives a real sales window through its buttons and checks what a press leaves in the open
 * receipt, the shop database or the printer output. A test builds a MenuTill over the shared
 * database, sets its flags, opens the window, sells by typing an item code and then presses an
 * action. Dialogs are handled by whenModal callbacks, which are set up before the press because
 * the press does not return until the dialog has closed. The database is made once for the whole
 * class and receipts pile up in it, so saved lines are looked up by the receipt id that payInCash
 * returns.
 */
#include "BindingMainWindow.h"
#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/ReceiptPrinter.h"
#include "documents/TfrmPrintOrder.h"
#include "fiscal/SigningKey.h"
#include "frame/db/Connection.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/TastaturFull.h"
#include "frame/ui/VelgMvaSats.h"
#include "frame/ui/VelgTekst.h"
#include "payment/BetalingWindow.h"
#include "payment/StdBetalingForm.h"
#include "PtyDevice.h"
#include "sales/dialogs/NyPris.h"
#include "sales/dialogs/OrdreTilleggsinfo.h"
#include "sales/dialogs/SubTotalRabatt.h"
#include "sales/lookup/PrisIValuta.h"
#include "sales/window/SalesWindowHost.h"
#include "sales/window/TfrmOrdre.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"
#include "support/WhenModal.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// A till of department 12 whose sales windows the program hosts over the real dialogs, with Kari logged in;
// the second receipt printer answers on a pseudo-terminal when the till has one.
struct MenuTill
{
    // Member order matters here: members are destroyed in reverse, so the host goes before the
    // hardware it is given, and the hardware before the rig whose lines it uses.
    BindingMainWindow main;
    DeviceRig devices;
    // A reference into the rig, so it must be declared after devices, which has to be built before
    // plug can be called on it.
    PtyDevice& secondPrinterLine = devices.plug(2);
    std::unique_ptr<THardware> hardware;
    // Both flags are read when the host asks for its context, not when the till is built. A test
    // therefore sets them between constructing the till and calling open().
    bool foreignCurrencyInUse = false;
    bool multipleVatRates = false;
    std::unique_ptr<SalesWindowHost> host;
    // The pointer clears itself if the window is deleted elsewhere, so the destructor then deletes
    // null instead of deleting the window twice.
    QPointer<TfrmOrdre> window;

    MenuTill(db::Connection& c, const QByteArray& iniText, bool secondPrinter = false)
        : main(c, iniText)
    {
        // The key file is in place before the host exists, and so before a test can complete a
        // sale.
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName));
        // Without a second printer hardware stays null, and the host's device callback returns
        // null. With one, the ini entry is written before the hardware is made from the rig, and
        // the port is set before the serial lines are opened. COM2 is the line plugged as number
        // 2, where the tests read the print.
        if (secondPrinter) {
            devices.setIni(QStringLiteral("Printer2"), QStringLiteral("Enabled"), QStringLiteral("1"));
            hardware = devices.hardware();
            hardware->SecondReceiptPrinter()->SetPort(QStringLiteral("COM2"));
            hardware->PortChanged();
            hardware->OpenSerials();
        }
        host = std::make_unique<SalesWindowHost>(
            [this] {
                SalesScreenContext context = main.context();
                context.foreignCurrencyInUse = foreignCurrencyInUse;
                context.multipleVatRates = multipleVatRates;
                return context;
            },
            [] { return nullptr; });
        host->setDevices([this] { return hardware.get(); });
    }
    // The window is deleted in the body, before the members go, so it is gone while the host,
    // hardware and connection holder are still alive.
    ~MenuTill() { delete window.data(); }

    TfrmOrdre* open()
    {
        // The cast gives null if the host returns another kind of screen or none, so tests check
        // the result before using window, which the other methods dereference unchecked.
        window = dynamic_cast<TfrmOrdre*>(
            host->CreateSalesScreen(NewSalesScreen{.name = QStringLiteral("Salg"), .defaultAnId = {}}));
        return window;
    }
    // Types the code into the item field and ends it with Return, which is what turns the text
    // into a line. Text typed without Return stays in the field, and the currency test makes use
    // of that.
    void sell(const QString& code)
    {
        auto* field = window->findChild<QLineEdit*>(QStringLiteral("edVa_Id"));
        QTest::keyClicks(field, code);
        QTest::keyClick(field, Qt::Key_Return);
    }
    // The tool button the action stands on, as the window's button rows hold it.
    QToolButton* button(const char* action) const
    {
        // Dropping the four letters "acti" and putting "btn" in front gives the button name:
        // "actiPayment" becomes "btnPayment". The result is null when no tool button has that
        // name.
        return window->findChild<QToolButton*>(QStringLiteral("btn") + QString::fromLatin1(action).mid(4));
    }
    // Qt ignores click() on a disabled button, so pressing an action that is not available passes
    // silently; a test must check the outcome or isEnabled() to notice it.
    void press(const char* action) const { button(action)->click(); }
    // "Betale", the rest in cash and "Fullfør salg"; the receipt's id.
    qint64 payInCash()
    {
        // The id is taken before payment, so it names the receipt being paid whatever head() holds
        // afterwards.
        const qint64 orId = head().asInteger(QStringLiteral("Or_Id"));
        whenModal<TfrmBetalingWindow>([](TfrmBetalingWindow* screen) {
            QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("btnTender1")), Qt::LeftButton);
            QTest::mouseClick(screen->findChild<QPushButton*>(QStringLiteral("btnComplete")), Qt::LeftButton);
        });
        press("actiPayment");
        return orId;
    }
    // Both tables are reached through the open window, so a reference from here is good only as
    // long as that window lives.
    db::MemTable& head() { return window->screen().ordre().memOrdre; }
    db::MemTable& lines() { return window->screen().ordre().memOrdrelinje; }
    Money total() { return head().asMoney(QStringLiteral("Or_TotalInklMva")); }
};

// Replaces the field's text as a clerk does: all of it selected, then typed over.
void typeOver(QWidget* dialog, const char* field, const QString& text)
{
    auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(field));
    // A failed QVERIFY2 records the failure and returns from this helper only; the calling test or
    // dialog callback carries on with its next statement.
    QVERIFY2(edit, field);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

void pressButton(QWidget* dialog, const char* button)
{
    auto* pressed = dialog->findChild<QPushButton*>(QString::fromLatin1(button));
    QVERIFY2(pressed, button);
    QTest::mouseClick(pressed, Qt::LeftButton);
}

} // namespace

// The actions of the sales window's further button rows, each pressed on its button in a window the program
// hosts: the window it opens and what the receipt, the shop database or the printer then holds.
class TestDbWindowMenuActions : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    SeededKeyboardLayouts layouts_;

    db::Connection& connection() { return database_->connection(); }
    // A column name cannot be bound as a parameter, so it is put into the SQL text, while the
    // receipt id is bound. Only the first row is read, which is enough because the tests that call
    // this sell a single line.
    QVariant savedLine(qint64 orId, const char* column)
    {
        return connection()
            .query(QStringLiteral("SELECT %1 FROM ORDRELINJE WHERE OL_OR_ID = ?").arg(QLatin1String(column)),
                   {orId})
            .first(QString::fromLatin1(column));
    }

private Q_SLOTS:
    // Seeds what the tests count on: two items with different print rules, a foreign currency with
    // a tender, and exactly two VAT rates. The schema is upgraded first, since the inserts need
    // its tables and columns.
    void initTestCase()
    {
        TfraTastaturFull::setDefaultServices(nullptr, &layouts_);
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        db::Connection& c = connection();
        // Both items carry 25 % VAT in the price. They differ in VA_UTSKRIFTSREGEL: the order
        // ticket test expects 8402 with rule 1 on the ticket and 8401 with rule 0 left off.
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS, VA_UTSKRIFTSREGEL) VALUES "
               "('8401', 'Paraply', 100, 25, 0), ('8402', 'Pizza', 150, 25, 1)");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN) VALUES ('7', 'Kari')");
        // The rate is the kroner for VU_ENHET units, so 98.5 for 100 makes one ZZE worth 0.985 kr.
        // The item of 100 kr then comes to 100 / 0.985 = 101.52, the amount the currency test
        // looks for.
        c.exec(
            "INSERT INTO VALUTA (VU_ID, VU_NAVN, VU_KURS, VU_ENHET) VALUES ('ZZE', 'Testeuro', 98.5, 100)");
        // The upgraded schema may already hold NOK, so it is added only when absent. It becomes
        // the shop's own currency just below, which leaves ZZE as a foreign one.
        if (c.query("SELECT VU_ID FROM VALUTA WHERE VU_ID = 'NOK'").isEmpty())
            c.exec("INSERT INTO VALUTA (VU_ID, VU_NAVN) VALUES ('NOK', 'Norske kroner')");
        c.exec("UPDATE INNSTILLINGER SET IN_VU_ID = 'NOK'");
        // Takes the next free tender id, so the new row cannot collide with a tender already
        // there; an empty table gives 0 + 1 = 1.
        const int tender =
            c.query("SELECT COALESCE(MAX(BF_ID), 0) + 1 AS NEXT FROM BETALINGFORM").first("NEXT").toInt();
        c.exec(
            "INSERT INTO BETALINGFORM (BF_ID, BF_NAVN, BF_AKTIV, BF_VU_ID) VALUES (?, 'Testeuro', 1, 'ZZE')",
            {tender});
        // Rates already in the table are removed so that the chooser has just these two, and the
        // button the VAT test presses, btnVat1, stands for a known rate.
        c.exec("DELETE FROM MVAKODE");
        c.exec("INSERT INTO MVAKODE (MVA_ID, MVA_SATS) VALUES (1, 25), (2, 15)");
    }
    void cleanupTestCase()
    {
        // The keyboard layouts are a member of this object but were handed out as a shared
        // default, so the pointer is withdrawn before the object is destroyed.
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
        database_.reset();
    }

    // The receipt holds one line, so its total equals the line's sum and both first rows expect
    // 101,52; the page name is what tells them apart. The third row uses the receipt's button too,
    // and only the typed text sends it to the price page.
    void priceInCurrencyOpensOnTheLineOrTheTypedPrice_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("shown");
        // 100 kr at 98,5 kr per 100 euro.
        QTest::newRow("the line's button") << "btnPricePerCurrency"
                                           << ""
                                           << "tsActiveLine"
                                           << "101,52";
        QTest::newRow("the receipt's button") << "btnPricePerCurrency2"
                                              << ""
                                              << "tsAktivBong"
                                              << "101,52";
        QTest::newRow("a typed price") << "btnPricePerCurrency2"
                                       << "197"
                                       << "tsOppgiPris"
                                       << "197";
    }
    void priceInCurrencyOpensOnTheLineOrTheTypedPrice()
    {
        QFETCH(QString, button);
        QFETCH(QString, typed);
        QFETCH(QString, page);
        QFETCH(QString, shown);
        MenuTill till(connection(), {});
        till.foreignCurrencyInUse = true;
        QVERIFY(till.open());
        till.sell(QStringLiteral("8401"));
        // No Return follows, so 197 stays in the field as a price instead of being looked up as an
        // item. An empty text types nothing and leaves the field as the sale left it.
        QTest::keyClicks(till.window->findChild<QLineEdit*>(QStringLiteral("edVa_Id")), typed);
        auto* pressed = till.window->findChild<QToolButton*>(button);
        QVERIFY(pressed && pressed->isEnabled());

        QString shownPage;
        QString shownValue;
        // The callback runs inside click() below, while the window is up. It only copies the
        // values out, and the comparisons wait until the click has returned to the test function.
        whenModal<TfrmPrisIValuta>([&](TfrmPrisIValuta* window) {
            shownPage = window->pcValuta->currentWidget()->objectName();
            // This page has an edit field for the price, so there is no currency row to search
            // for.
            if (window->pcValuta->currentWidget() == window->tsOppgiPris) {
                shownValue = window->edPris->text();
                return;
            }
            // The line's sum, or the receipt's total, in euro.
            const bool line = window->pcValuta->currentWidget() == window->tsActiveLine;
            // The two grids hold the amount in different columns, 4 for the line and 2 for the
            // receipt. If no row is marked ZZE, shownValue stays empty and the comparison fails.
            QTableWidget* grid = line ? window->grdLinje : window->grdAktivBong;
            for (int row = 0; row < grid->rowCount(); ++row)
                if (grid->item(row, 0)->text() == QLatin1String("ZZE"))
                    shownValue = grid->item(row, line ? 4 : 2)->text();
        });
        pressed->click();
        QCOMPARE(shownPage, page);
        QCOMPARE(shownValue, shown);
        QVERIFY2(till.main.prompter.problems().isEmpty(), qPrintable(till.main.prompter.problems()));
    }

    // The foreign tender is in the database here too; the buttons stay disabled because the till's
    // foreignCurrencyInUse flag keeps its default of false.
    void priceInCurrencyWaitsForATenderInAForeignCurrency()
    {
        MenuTill till(connection(), {});
        QVERIFY(till.open());
        till.sell(QStringLiteral("8401"));
        QVERIFY(!till.button("actiPricePerCurrency")->isEnabled());
        QVERIFY(!till.window->findChild<QToolButton*>(QStringLiteral("btnPricePerCurrency2"))->isEnabled());
    }

    void subtotalTakesTheDiscountOfItsGroupAndStartsTheNext()
    {
        MenuTill till(connection(), "[General]\r\nEnableSubtotal=1\r\n");
        QVERIFY(till.open());
        // An empty receipt has no group to sum up, so the action must wait for the first line.
        QVERIFY(!till.button("actiSubtotal")->isEnabled());
        till.sell(QStringLiteral("8401"));
        QString heading;
        whenModal<TfrmSubTotalRabatt>([&](TfrmSubTotalRabatt* dialog) {
            heading = dialog->findChild<QLabel*>(QStringLiteral("lblSubTotal"))->text();
            // The clerk enters the sum wanted after the discount, not the discount itself: 80 on a
            // subtotal of 100 takes 20 off.
            typeOver(dialog, "tsSubTotalAfter", QStringLiteral("80"));
            pressButton(dialog, "OKBtn");
        });
        till.press("actiSubtotal");
        QCOMPARE(heading, QStringLiteral("Gjeldende subtotal med rabatt: 100,00"));
        QCOMPARE(till.total(), Money::fromUnits(80));

        // The next line belongs to the next group: the first's discount leaves it alone.
        till.sell(QStringLiteral("8401"));
        // The sum is 80 + 100 = 180. Had the first group's reduction reached the new line as well,
        // it would have been 160.
        QCOMPARE(till.total(), Money::fromUnits(180));
        // "Subtotal rabatt" has nothing of its own to do.
        till.press("actiSubTotalRabatt");
        QCOMPARE(till.total(), Money::fromUnits(180));
        QVERIFY2(till.main.prompter.problems().isEmpty(), qPrintable(till.main.prompter.problems()));
    }

    void standardTenderIsStoredForThePurseCard()
    {
        MenuTill till(connection(), "[General]\r\nEnableDefaultPaymentMethod=1\r\n");
        QVERIFY(till.open());
        // The message is announced before the press because it comes up during it. With no card on
        // the receipt, the press is expected to give this message and not the tender window.
        till.main.prompter.expectMessage(
            QStringLiteral("Du må først velge et kort. Sett inn et kort og velg kortleser."));
        till.press("actiStdPaymentMethod");
        QVERIFY2(till.main.prompter.problems().isEmpty(), qPrintable(till.main.prompter.problems()));

        // The card number is written straight into the receipt head, between edit() and post(), so
        // the test needs no card reader.
        till.head().edit();
        till.head().setValue(QStringLiteral("Or_SagioKort"), QStringLiteral("4711"));
        till.head().post();
        QString card;
        whenModal<TfrmStdBetalingForm>([&](TfrmStdBetalingForm* window) {
            card = window->findChild<QLabel*>(QStringLiteral("lblKort"))->text();
            pressButton(window, "btnStdTender1");
        });
        till.press("actiStdPaymentMethod");
        QCOMPARE(card, QStringLiteral("Kort: 4711"));
        // The choice must land in two places: on the open receipt, and in the shop table under the
        // card number, where it can be found again for a later sale.
        QCOMPARE(till.head().asInteger(QStringLiteral("Or_Standard_Bf_Id")), 1);
        QCOMPARE(connection()
                     .query(QStringLiteral(
                         "SELECT SSBF_BF_ID FROM SAGIOSTANDARDBETALINGFORM WHERE SSBF_KORTNUMMER = '4711'"))
                     .first(QStringLiteral("SSBF_BF_ID"))
                     .toInt(),
                 1);
        QVERIFY2(till.main.prompter.problems().isEmpty(), qPrintable(till.main.prompter.problems()));
    }

    // An invalid QVariant stands for a cost price that must be NULL in the saved line, as opposed
    // to a price of zero.
    void newCostPriceIsSavedWithTheLine_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QVariant>("saved");
        QTest::newRow("a new cost price") << "OKBtn" << QVariant(42);
        QTest::newRow("Fjern pris") << "btnFjernPris" << QVariant();
    }
    void newCostPriceIsSavedWithTheLine()
    {
        QFETCH(QString, button);
        QFETCH(QVariant, saved);
        MenuTill till(connection(), "[General]\r\nEnableNewCostPrice=1\r\n");
        QVERIFY(till.open());
        till.sell(QStringLiteral("8401"));
        QString title;
        QString prompt;
        whenModal<TfrmNyPris>([&](TfrmNyPris* dialog) {
            title = dialog->windowTitle();
            prompt = dialog->lblPris->text();
            // 42 is typed in both rows of the data. With "Fjern pris" the test thereby also shows
            // that a typed price is dropped and not saved.
            typeOver(dialog, "edPris", QStringLiteral("42"));
            pressButton(dialog, qPrintable(button));
        });
        till.press("actiNewCostprice");
        QCOMPARE(title, QStringLiteral("Ny kostpris"));
        QCOMPARE(prompt, QStringLiteral("Oppgi ny kostpris:"));

        const qint64 orId = till.payInCash();
        const QVariant costPrice = savedLine(orId, "OL_KOSTPRIS");
        // Whether the column is NULL is compared first, and the amount only when one is expected,
        // so a NULL cannot pass as an amount of zero.
        QCOMPARE(costPrice.isNull(), saved.isNull());
        if (!saved.isNull())
            QCOMPARE(Money::fromSqlValue(costPrice), Money::fromUnits(saved.toInt()));
        QVERIFY2(till.main.prompter.problems().isEmpty(), qPrintable(till.main.prompter.problems()));
    }

    void aDisplayItemIsSavedAsOne()
    {
        MenuTill till(connection(), "[General]\r\nEnableShowOrder=2\r\n");
        QVERIFY(till.open());
        till.sell(QStringLiteral("8401"));
        till.press("actiShowStockItem");
        // The mark is checked on the open line first and in ORDRELINJE after payment, so a failure
        // shows whether setting it or saving it went wrong.
        QVERIFY(till.lines().asBoolean(QStringLiteral("Ol_Visningsvare")));
        const qint64 orId = till.payInCash();
        QCOMPARE(savedLine(orId, "OL_VISNINGSVARE").toInt(), 1);
        QVERIFY2(till.main.prompter.problems().isEmpty(), qPrintable(till.main.prompter.problems()));
    }

    // The product page needs the embedded browser, which the till does not have yet.
    void productInfoTellsTheWebWindowIsNotAvailable()
    {
        MenuTill till(connection(), "[WebBrowser]\r\nProductInfoURL=http://localhost/vare/%s/%s\r\n");
        QVERIFY(till.open());
        // Disabled while the receipt is empty; the press further down comes after a sale, when
        // there is a line to show information about.
        QVERIFY(!till.button("actiProductInfo")->isEnabled());
        till.sell(QStringLiteral("8401"));
        till.main.prompter.expectMessage(QStringLiteral("Denne funksjonen er ikke tilgjengelig"));
        till.press("actiProductInfo");
        QVERIFY2(till.main.prompter.problems().isEmpty(), qPrintable(till.main.prompter.problems()));
    }

    void postcodeAndPhoneAreSavedWithTheReceipt()
    {
        MenuTill till(connection(), "[General]\r\nAskForAdditionalOrderInfo=1\r\n");
        QVERIFY(till.open());
        till.sell(QStringLiteral("8401"));
        whenModal<TfrmOrdreTilleggsinfo>([](TfrmOrdreTilleggsinfo* dialog) {
            // The leading zero matters: the postcode must come back as the text 0155, not as the
            // number 155.
            typeOver(dialog, "edPostnr", QStringLiteral("0155"));
            typeOver(dialog, "edTelefon", QStringLiteral("99887766"));
            typeOver(dialog, "edEpost", QStringLiteral("kari@example.no"));
            pressButton(dialog, "OKBtn");
        });
        till.press("actiOppgiTilleggsinfo");
        const qint64 orId = till.payInCash();
        const db::Rows saved = connection().query(
            QStringLiteral("SELECT OR_POSTNR, OR_TELEFON, OR_EPOST FROM ORDRE WHERE OR_ID = ?"), {orId});
        // Trimming keeps any padding the database returns with a text column out of the
        // comparison.
        QCOMPARE(saved.first(QStringLiteral("OR_POSTNR")).toString().trimmed(), QStringLiteral("0155"));
        QCOMPARE(saved.first(QStringLiteral("OR_TELEFON")).toString().trimmed(), QStringLiteral("99887766"));
        QCOMPARE(saved.first(QStringLiteral("OR_EPOST")).toString().trimmed(),
                 QStringLiteral("kari@example.no"));
        QVERIFY2(till.main.prompter.problems().isEmpty(), qPrintable(till.main.prompter.problems()));
    }

    // Changing the rate keeps the net price and moves the gross one. 100 kr with 25 % VAT is 100 /
    // 1.25 = 80 net, and 80 x 1.15 = 92. Keeping the gross price would have left the total at 100.
    void theChosenVatRateKeepsTheNetPrice()
    {
        MenuTill till(connection(), {});
        till.multipleVatRates = true;
        QVERIFY(till.open());
        till.sell(QStringLiteral("8401"));
        QString label;
        whenModal<TfrmVelgMvaSats>([&](TfrmVelgMvaSats* chooser) {
            label = chooser->findChild<QLabel*>(QStringLiteral("lblVatInfo"))->text();
            pressButton(chooser, "btnVat1");
        });
        till.press("actiSelectVatRate");
        QCOMPARE(label, QStringLiteral("Oppgi mva. sats til Paraply"));
        // 80 kr without VAT at 15 %.
        QCOMPARE(till.total(), Money::fromUnits(92));
        const qint64 orId = till.payInCash();
        QCOMPARE(Percent::fromSqlValue(savedLine(orId, "OL_MVASATS")), Percent::fromWhole(15));
        QCOMPARE(Money::fromSqlValue(savedLine(orId, "OL_SALGSPRIS")), Money::fromUnits(92));
        QVERIFY2(till.main.prompter.problems().isEmpty(), qPrintable(till.main.prompter.problems()));
    }

    // MVAKODE holds two rates in this test as well; the action is hidden because multipleVatRates
    // is left false in the context the host receives.
    void theVatRateChooserNeedsMoreThanOneRate()
    {
        MenuTill till(connection(), {});
        QVERIFY(till.open());
        QVERIFY(till.window->screen().actions()[QStringLiteral("actiSelectVatRate")].visible == false);
    }

    // One press opens two dialogs in turn, first the message and then the choice of lines, so both
    // callbacks are set up before it.
    void theOrderTicketPrintsOnTheSecondPrinter()
    {
        MenuTill till(connection(), {}, true);
        QVERIFY(till.open());
        QVERIFY(till.window->screen().actions()[QStringLiteral("actiPrintOrder")].visible);
        till.sell(QStringLiteral("8401"));
        // The pizza becomes row 1 of the line table, counted from 0, and that is the row whose
        // print status is read at the end.
        till.sell(QStringLiteral("8402"));
        QString caption;
        whenModal<TfrmVelgTekst>([&](TfrmVelgTekst* dialog) {
            caption = dialog->windowTitle();
            typeOver(dialog, "edTekst", QStringLiteral("Bord 4"));
            pressButton(dialog, "OKBtn");
        });
        whenModal<TfrmPrintOrder>([](TfrmPrintOrder* dialog) { pressButton(dialog, "btnAll"); });
        till.press("actiPrintOrder");
        QCOMPARE(caption, QStringLiteral("Melding på bestillingen"));
        QCOMPARE(till.head().asString(QStringLiteral("Or_PrintOrderInfo")), QStringLiteral("Bord 4"));
        // The print arrives over the pseudo-terminal while the event loop runs, possibly in
        // pieces, so the test polls for the heading and then for the item before it copies what
        // has come.
        QTRY_VERIFY_WITH_TIMEOUT(till.secondPrinterLine.Received().contains("BESTILLING"), HangGuardMs);
        QTRY_VERIFY_WITH_TIMEOUT(till.secondPrinterLine.Received().contains("Pizza"), HangGuardMs);
        const QByteArray printed = till.secondPrinterLine.Received();
        QVERIFY(printed.contains("Bord 4"));
        QVERIFY(!printed.contains("Paraply"));
        // The printed line is marked, so that "Skriv ut det som ikke er skrevet ut før" skips it.
        QCOMPARE(till.lines().valueAt(1, till.lines().fieldIndex(QStringLiteral("Ol_PrintStatus"))).toInt(),
                 3);
        QVERIFY2(till.main.prompter.problems().isEmpty(), qPrintable(till.main.prompter.problems()));
    }

    // The till is built without hardware, so the host's device callback returns null and the
    // action is hidden, not merely disabled.
    void theOrderTicketNeedsASecondPrinter()
    {
        MenuTill till(connection(), {});
        QVERIFY(till.open());
        QVERIFY(!till.window->screen().actions()[QStringLiteral("actiPrintOrder")].visible);
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so its generated
// moc code has to be included here, after the class.
LUMORA_TEST_MAIN(TestDbWindowMenuActions)
#include "tst_db_windowmenuactions.moc"

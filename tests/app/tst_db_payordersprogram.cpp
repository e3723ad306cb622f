/*
 * Takes a payment on a customer's account through a till's own windows and checks what reaches the
 * back office. SQL routines in a PostgreSQL test database play the back office: they serve one
 * customer with one invoice and write each booking to CALLS. PayOrdersTill puts a link to that
 * database in the program folder, opens the main window and logs an employee in for a sale. A test
 * then sets handlers for the modal windows and expectations for the prompter before it triggers an
 * action, because the windows open and close while the trigger is still running. The bookings are
 * read back from the same database.
 */
#include "app/PaymentBinding.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/ProgramFolder.h"
#include "frame/ui/TastaturFull.h"
#include "orders/BetalLumoraOrdre.h"
#include "orders/BetalLumoraOrdreBelop.h"
#include "orders/GridNavigationButtons.h"
#include "payment/BetalingWindow.h"
#include "ProgramMainWindowRig.h"
#include "sales/window/SalesWindowHost.h"
#include "sales/window/TfrmOrdre.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/SeededKeyboardLayouts.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// The back office's own database, standing in: customer 60 with invoice 9001 (order 703) owing 200,00; each
// booking of a payment is recorded.
const char* const standInBackOffice = R"(
CREATE TABLE CALLS (ID serial PRIMARY KEY, NAME text, ARGS text);
CREATE FUNCTION KasseKundeExt(SearchValue varchar) RETURNS TABLE (ku_id int, ku_navn text, ku_adresse1 text,
  ku_adresse2 text, ku_po_id text, ku_po_navn text, ku_telefon text, ku_preview text, ku_status int,
  ku_saldo numeric, ku_forfalt_saldo numeric, TilgjengeligKreditt numeric) AS $$
  SELECT 60, 'Hansen Bygg', 'Storgata 1', NULL, '9008', 'Tromsø', '77000000', NULL, 1, 200.0, 0.0, 5000.0
  WHERE SearchValue = 'Hansen';
$$ LANGUAGE sql;
CREATE FUNCTION KasseOrdreExt(kuid int) RETURNS TABLE (or_id int, or_ku_id int, or_fakturanummer int,
  or_fakturadato timestamp, or_forfallsdato timestamp, or_belop numeric, or_saldo numeric, or_status int,
  ku_type int, or_eier_ik_ku_id int, or_DeresRef text) AS $$
  SELECT 703, 60, 9001, TIMESTAMP '2026-02-20 10:00', TIMESTAMP '2026-03-06 00:00', 200.0, 200.0, 12, 1, 5014, NULL
  WHERE kuid = 60;
$$ LANGUAGE sql;
CREATE TABLE INNBETALING (IB_ID serial PRIMARY KEY, IB_OR_ID int, IB_STATUS int);
CREATE FUNCTION LagOrdreInnbetaling(avd text, orid int, kuid int, belop numeric, tekst text) RETURNS int AS $$
DECLARE id int;
BEGIN
  INSERT INTO CALLS (NAME, ARGS) VALUES ('LagOrdreInnbetaling',
    concat_ws('|', avd, coalesce(orid::text, 'null'), coalesce(kuid::text, 'null'), belop::text, tekst));
  INSERT INTO INNBETALING (IB_OR_ID, IB_STATUS) VALUES (orid, 1) RETURNING IB_ID INTO id;
  RETURN id;
END $$ LANGUAGE plpgsql;
CREATE FUNCTION InnbetalingTilReskontro(ib int) RETURNS void AS $$ SELECT 1; $$ LANGUAGE sql;
)";

// The till of department 12 with "Betal til konto" on its sales windows (the back office's database beside
// the program), Per logged in, its sales and payment windows bound as the program binds them.
struct PayOrdersTill : ProgramMainWindowRig
{
    // Files, shop rows and ini settings are put in place before open() brings up the main window,
    // so the till starts with them instead of having them change under it.
    explicit PayOrdersTill(const TestDatabase& backOffice)
    {
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName));
        // The link leads to the database the caller passed in, which is why a booking made by the
        // till shows up in the CALLS table the test reads through its own connection.
        QFile::copy(backOffice.writeDataLinkFile(QStringLiteral("Lumora.UDL")),
                    ProgramFolder::filePath(QStringLiteral("Lumora.UDL")));
        db::Connection& c = database.connection();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS) VALUES ('9990', 'Betaling', 0)");
        // IN_BETALING_VA_ID names the product inserted just above; the payment line is expected to
        // carry that number, 9990. Department 12 comes back as the first field of the booking.
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3', IN_ORGNR = '987654321', "
               "IN_BETALING_VA_ID = '9990'");
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('12', 'Per Leder', 5, 1)");
        // An update, so it counts on the row of payment form 1 being there already. Without that
        // row the statement would change nothing and report no error.
        c.exec("UPDATE BETALINGFORM SET BF_AKTIV = 1, BF_SYNLIG = 3 WHERE BF_ID = 1");
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableLoadLumoraOrder"),
                        QStringLiteral("2"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("DisplayAfterPaymentComplete"),
                        QStringLiteral("0"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        // Hands out a plain pointer to a member of this till. The destructor has to take it back,
        // or the next till's keyboards could use layouts that no longer exist.
        TfraTastaturFull::setDefaultServices(nullptr, &layouts);
        MainWindowParts p = parts();
        p.employee = std::make_unique<IdentityEmployee>(clock);
        TIdentityItemDetails per;
        per.An_Id = QStringLiteral("12");
        per.An_Navn = QStringLiteral("Per Leder");
        per.Partial_An_Id = per.An_Id;
        p.employee->CurrentIdentityItem().SetIdentityDetails(per);
        p.salesWindows = [](std::function<SalesScreenContext()> context) {
            return std::make_unique<SalesWindowHost>(std::move(context), [] { return nullptr; });
        };
        // The windows are bound into p before open() takes p over by move; after the move p must
        // not be used for further bindings.
        BindPaymentWindows(p, prompter);
        open(std::move(p));
    }
    // Sale windows are top-level widgets, so they are looked up by class name and deleted before
    // the main window is closed. The keyboard layouts are withdrawn last, while the member they
    // point to still exists.
    ~PayOrdersTill()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->inherits("TfrmOrdre"))
                delete top;
        close();
        TfraTastaturFull::setDefaultServices(nullptr, nullptr);
    }
    // "Ekspedere", Per logging in for the sale.
    TfrmOrdre* openSale()
    {
        // The handler is set before the action is triggered, since the login is modal and holds up
        // the trigger until it is answered. The number field is cleared first so that the typed 12
        // is its whole content.
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            number->clear();
            QTest::keyClicks(number, QStringLiteral("12"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
        window->findChild<QAction*>(QStringLiteral("actiEkspedere"))->trigger();
        // Gives the first visible sale window, or null when the login or the opening failed.
        // Callers check for null before they go on.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* sale = dynamic_cast<TfrmOrdre*>(top); sale && sale->isVisible())
                return sale;
        return nullptr;
    }

    SeededKeyboardLayouts layouts;
};

} // namespace

// "Betal til konto" of the sales window: the customer found in the back office's database, the amount
// against the chosen invoice added as one line of the payment product, and booked there once the sale is
// saved.
class TestDbPayOrdersProgram : public QObject
{
    Q_OBJECT

private:
    // Shared by the tests of this class, so rows in CALLS stay from one test to the next. The
    // exact comparison of calls() holds because a single test books a payment; another one that
    // books would have to allow for the rows already there.
    std::unique_ptr<TestDatabase> backOffice_;

    // One string for each booking, as "NAME: ARGS". Sorting by the serial ID gives them in the
    // order in which they were written.
    QStringList calls()
    {
        QStringList result;
        const db::Rows rows = backOffice_->connection().query("SELECT NAME, ARGS FROM CALLS ORDER BY ID");
        for (int row = 0; row < rows.size(); ++row)
            result.append(rows.value(row, "NAME").toString() + ": " + rows.value(row, "ARGS").toString());
        return result;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The engine is known once the database has been created, so the check comes after that
        // and before the batch, which uses PostgreSQL's own function syntax. A skip here skips the
        // tests of the whole class.
        backOffice_ = std::make_unique<TestDatabase>();
        if (backOffice_->engine() != db::Engine::PostgreSQL)
            QSKIP("the back office's routines stand in on the PostgreSQL cluster only");
        backOffice_->connection().execBatch(QString::fromUtf8(standInBackOffice));
    }
    void cleanupTestCase() { backOffice_.reset(); }

    // Typing a search brings the full keyboard in place of "Betal til konto"; the customers found are
    // stepped through with the buttons under them.
    void theSearchHasTheFullKeyboardAndTheGridsTheirButtons()
    {
        // The handler collects its readings in lists that are compared after the window has
        // closed. A failed comparison inside it would return before CancelBtn is clicked and leave
        // the modal window open.
        PayOrdersTill till(*backOffice_);
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        QList<bool> keyboard;
        QList<bool> payOnAccount;
        QList<bool> customerDown;
        bool active = false;
        whenModal<TfrmBetalLumoraOrdre>([&](TfrmBetalLumoraOrdre* window) {
            // Focus moves only within the active window.
            active = QTest::qWaitForWindowActive(window, HangGuardMs);
            window->edSok->setFocus();
            keyboard << window->fraTastaturFull->isVisible();
            payOnAccount << window->btnBetalTilKonto->isVisible();
            QTest::keyClicks(window->edSok, QStringLiteral("Hansen"));
            window->btnSok->click();
            // Moving the focus from the search field to the grid is what swaps the keyboard for
            // the button. The readings before and after are therefore true, false for the keyboard
            // and false, true for the button.
            window->grdKunder->setFocus();
            keyboard << window->fraTastaturFull->isVisible();
            payOnAccount << window->btnBetalTilKonto->isVisible();
            // One customer: there is nowhere to move.
            customerDown << window->customerNavigation->btnNed->isEnabled()
                         << window->customerNavigation->btnOpp->isEnabled();
            window->CancelBtn->click();
        });
        sale->findChild<QAction*>(QStringLiteral("actiBetalLumoraOrdre"))->trigger();
        QVERIFY(active);
        QCOMPARE(keyboard, (QList<bool>{true, false}));
        QCOMPARE(payOnAccount, (QList<bool>{false, true}));
        QCOMPARE(customerDown, (QList<bool>{false, false}));
        QCOMPARE(till.prompter.problems(), QString());
    }

    void aPaymentAgainstAnInvoiceIsOneLineBookedOnceSaved()
    {
        PayOrdersTill till(*backOffice_);
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        // A failed check in a handler leaves that handler only, not the test. This flag is set as
        // the last step of the inner handler, so it also shows that both windows came up and were
        // worked through.
        bool paid = false;
        whenModal<TfrmBetalLumoraOrdre>([&](TfrmBetalLumoraOrdre* window) {
            QTest::keyClicks(window->edSok, QStringLiteral("Hansen"));
            window->btnSok->click();
            // The search alone fills both grids: the one customer found is current at once, and
            // its invoice is listed without a click on the row.
            QCOMPARE(window->grdKunder->rowCount(), 1);
            QCOMPARE(window->grdOrdre->rowCount(), 1);
            QVERIFY(window->btnBetalMotFaktura->isEnabled());
            // A status of 12 is invoiced: nothing to invoice.
            QVERIFY(!window->btnLagFaktura->isEnabled());
            // Set from inside the outer handler, before the click that opens the amount window on
            // top of the order window.
            whenModal<TfrmBetalLumoraOrdreBelop>([&](TfrmBetalLumoraOrdreBelop* amount) {
                // The amount proposed is the invoice's open balance, 200.0 in KasseOrdreExt,
                // written with a decimal comma.
                QCOMPARE(amount->meBelop->text(), QStringLiteral("200,00"));
                // Zero and a negative amount mark the two sides of the limit. Each is answered
                // with a message and leaves the window open for another try, so two messages are
                // expected further down.
                for (const char* refused : {"0", "-50"}) {
                    amount->meBelop->setText(QString::fromLatin1(refused));
                    amount->OKBtn->click();
                    QVERIFY(amount->isVisible());
                }
                amount->meBelop->setText(QStringLiteral("200"));
                amount->edDeresRef->setText(QStringLiteral(" Prosjekt Nord "));
                amount->OKBtn->click();
                paid = true;
            });
            window->btnBetalMotFaktura->click();
        });
        till.prompter.expectMessage(QStringLiteral("Beløpet må være større enn 0"));
        till.prompter.expectMessage(QStringLiteral("Beløpet må være større enn 0"));
        sale->findChild<QAction*>(QStringLiteral("actiBetalLumoraOrdre"))->trigger();
        QVERIFY(paid);
        QCOMPARE(till.prompter.problems(), QString());

        db::MemTable& lines = sale->screen().ordre().memOrdrelinje;
        QCOMPARE(lines.recordCount(), 1);
        lines.first();
        QCOMPARE(lines.asString(QStringLiteral("Ol_Va_Id")).trimmed(), QStringLiteral("9990"));
        QCOMPARE(lines.asString(QStringLiteral("Ol_Navn")), QStringLiteral("Betalt mot faktura"));
        QCOMPARE(lines.value(QStringLiteral("Ol_Antall")).value<Quantity>(), Quantity::fromUnits(1));
        QCOMPARE(lines.asMoney(QStringLiteral("Ol_Linjesum")), Money::fromUnits(200));
        // The line points to the back office's order 703, while the customer field stays null: a
        // payment against an invoice is tied to the order alone. The text for the receipt shows
        // the invoice number 9001 instead of the order's.
        QCOMPARE(lines.asInteger(QStringLiteral("Ol_Lumora_Or_Id")), 703);
        QVERIFY(lines.value(QStringLiteral("Ol_Lumora_Ku_Id")).isNull());
        QCOMPARE(lines.asString(QStringLiteral("Ol_EkstraBongLinjer")), QStringLiteral("Faktura nr. 9001"));
        // Typed with a blank at both ends; the blanks are gone by the time the reference is stored
        // on the line.
        QCOMPARE(lines.asString(QStringLiteral("Ol_Lumora_Deresref")), QStringLiteral("Prosjekt Nord"));

        whenModal<TfrmBetalingWindow>([](TfrmBetalingWindow* payment) {
            QTest::keyClicks(payment->findChild<QLineEdit*>(QStringLiteral("edCurrentAmount")),
                             QStringLiteral("200"));
            QTest::mouseClick(payment->findChild<QPushButton*>(QStringLiteral("btnTender1")), Qt::LeftButton);
            auto* complete = payment->findChild<QPushButton*>(QStringLiteral("btnComplete"));
            // The button may become enabled some time after the tender click, so events are
            // processed until it does, for at most HangGuardMs.
            QTRY_VERIFY_WITH_TIMEOUT(complete->isEnabled(), HangGuardMs);
            QTest::mouseClick(complete, Qt::LeftButton);
        });
        till.prompter.expectQuestion(QStringLiteral("Skal transaksjonen fullføres ?"), true);
        sale->findChild<QAction*>(QStringLiteral("actiPayment"))->trigger();
        QCOMPARE(till.prompter.problems(), QString());
        // Booked with the customer's reference as its text.
        QCOMPARE(calls(), QStringList{"LagOrdreInnbetaling: 12|703|null|200|Prosjekt Nord"});
    }
};

LUMORA_TEST_MAIN(TestDbPayOrdersProgram)
#include "tst_db_payordersprogram.moc"

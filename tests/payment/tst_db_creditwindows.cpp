/*
 * Drives the requisition dialog as a user would and checks the invoice fee settings against a
 * database. The window tests queue their clicks and checks with onCreditWindow and then call
 * Execute, which blocks until those steps close the window; the answer is checked afterwards. The
 * list comes from a separate back office database reached through a connection function given to
 * the dialog. The tests on amounts and fees call the rules directly, without a window.
 */
#include "customers/BonusBackOffice.h"
#include "frame/Clock.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "payment/OppgiRekvisisjonsnummer.h"
#include "payment/RequisitionEntry.h"
#include "payment/ShopInvoiceFeeProduct.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <functional>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Must be called before Execute: the zero timer fires first when the dialog's own event loop runs,
// and by then the dialog is the active modal widget. The inner lambda copies act because the
// caller's function object may be gone at that point.
template <class Window> void onCreditWindow(const std::function<void(Window*)>& act)
{
    QTimer::singleShot(0, [act] {
        auto* window = qobject_cast<Window*>(QApplication::activeModalWidget());
        QVERIFY(window);
        // A failed check inside act returns from act alone and would leave the dialog open with
        // Execute waiting. The guard rejects a window that is still visible, so the test can go on
        // and report the failure.
        const auto closeOnFailure = qScopeGuard([window] {
            if (window->isVisible())
                window->reject();
        });
        act(window);
    });
}

// Customer 60's requisitions in the back office: Ola (3 purchases left) and Per; an administrator, a
// row without a first name and another customer's row are not offered.
void backOfficeRequisitions(db::Connection& c)
{
    c.exec("CREATE TABLE Rekvisisjon (Rekv_Id INTEGER PRIMARY KEY, Rekv_Ku_Id INTEGER, Rekv_Fornavn "
           "varchar(50), "
           "Rekv_Navn varchar(50), Rekv_Legitimasjon varchar(50), Rekv_Mobil varchar(20), Rekv_Epost "
           "varchar(50), "
           "Rekv_GyldigTil timestamp(3), Rekv_MaksAntKjop INTEGER, Rekv_AntKjopBrukt INTEGER, "
           "Rekv_MaksBelop numeric(18,4), Rekv_BelopBrukt numeric(18,4), Rekv_Brukernivaa INTEGER, "
           "Rekv_InsDato timestamp(3), Rekv_InsBruker varchar(20))");
    // The placeholders are id, customer, first name, last name, purchases allowed, purchases used,
    // amount limit and user level. An empty QVariant is stored as NULL. Ola's 5 allowed and 2 used
    // give the 3 left that the list shows.
    const QString row =
        "INSERT INTO Rekvisisjon (Rekv_Id, Rekv_Ku_Id, Rekv_Fornavn, Rekv_Navn, Rekv_Legitimasjon, "
        "Rekv_MaksAntKjop, Rekv_AntKjopBrukt, Rekv_MaksBelop, Rekv_Brukernivaa) VALUES "
        "(?, ?, ?, ?, 'Førerkort', ?, ?, ?, ?)";
    c.exec(row, {11, 60, "Ola", "Hansen", 5, 2, 1000, 1});
    c.exec(row, {12, 60, "Per", "Olsen", QVariant(), QVariant(), QVariant(), 1});
    // Differs from Per's row in id and first name alone, so the name is what keeps it out of the
    // list.
    c.exec(row, {13, 60, "Admin", "Olsen", QVariant(), QVariant(), QVariant(), 1});
    c.exec(row, {14, 60, QVariant(), "Uten", QVariant(), QVariant(), QVariant(), 1});
    c.exec(row, {15, 61, "Kari", "Annen", QVariant(), QVariant(), QVariant(), 1});
}

} // namespace

// The credit sale's requisition window and invoice-fee product.
class TestDbCreditWindows : public QObject
{
    Q_OBJECT

    ScriptedPrompter prompter_;
    // A fixed time, so that nothing here depends on the day the tests are run.
    ManualClock clock_{QDateTime(QDate(2026, 3, 5), QTime(14, 30))};

private Q_SLOTS:
    void init() { prompter_ = ScriptedPrompter(); }
    void cleanup() { QCOMPARE(prompter_.problems(), QString()); }

    void theCustomersRequisitionIsChosenFromTheList()
    {
        TestDatabase backOffice;
        backOfficeRequisitions(backOffice.connection());
        RequisitionDialogWindow dialog(
            prompter_, clock_, [&backOffice] { return backOffice.connect(); }, nullptr);
        onCreditWindow<TfrmOppgiRekvisisjonsnummer>([](TfrmOppgiRekvisisjonsnummer* dlg) {
            QVERIFY(dlg->width() <= 1024 && dlg->height() <= 768);
            QCOMPARE(dlg->windowTitle(), QString("Oppgi rekvisisjonsnummer"));
            auto* grid = dlg->findChild<QTableWidget*>("grdRekvisisjon");
            QVERIFY(grid->isVisible());
            QCOMPARE(grid->rowCount(), 2);
            QCOMPARE(grid->item(0, 0)->text(), QString("Ola Hansen"));
            QCOMPARE(grid->item(0, 3)->text(), QString("3"));
            // Per's limits are NULL, and the cell is blank instead of showing a zero.
            QCOMPARE(grid->item(1, 4)->text(), QString());
            auto* ok = dlg->findChild<QPushButton*>("OKBtn");
            QVERIFY(!ok->isEnabled());
            // Typed with spaces at both ends; the answer below holds the trimmed R-17. OK stays
            // disabled until the fields have been filled in.
            QTest::keyClicks(dlg->findChild<QLineEdit*>("meRekvisisjonsnummer"), " R-17 ");
            QTest::keyClicks(dlg->findChild<QLineEdit*>("meKundenavn"), "Ola Hansen");
            QVERIFY(ok->isEnabled());
            // Moves the selection to Per while the typed name stays Ola Hansen. The answer
            // therefore carries id 12 from the list together with the name from the text field,
            // which shows that the two are independent.
            QTest::mouseClick(dlg->findChild<QPushButton*>("btnNed"), Qt::LeftButton);
            QCOMPARE(grid->currentRow(), 1);
            QTest::mouseClick(ok, Qt::LeftButton);
        });
        const auto answer = dialog.Execute({true, 60, Money::fromUnits(600)});
        QVERIFY(answer);
        QCOMPARE(answer->Rekvisisjonsnummer, QString("R-17"));
        QCOMPARE(answer->Rekvisisjonsnavn, QString("Ola Hansen"));
        QCOMPARE(answer->Rekv_Id, std::optional<qint64>(12));
    }

    void aManualRequisitionHasNoId()
    {
        TestDatabase backOffice;
        backOfficeRequisitions(backOffice.connection());
        RequisitionDialogWindow dialog(
            prompter_, clock_, [&backOffice] { return backOffice.connect(); }, nullptr);
        onCreditWindow<TfrmOppgiRekvisisjonsnummer>([](TfrmOppgiRekvisisjonsnummer* dlg) {
            // Ticking the box hides the list, and the answer then has no Rekv_Id even though the
            // back office has rows for customer 60.
            QTest::mouseClick(dlg->findChild<QCheckBox*>("cbManual"), Qt::LeftButton);
            QVERIFY(dlg->findChild<QTableWidget*>("grdRekvisisjon")->isHidden());
            dlg->findChild<QLineEdit*>("meRekvisisjonsnummer")->setText("Best. 88");
            dlg->findChild<QLineEdit*>("meKundenavn")->setText("Kari");
            QTest::mouseClick(dlg->findChild<QPushButton*>("OKBtn"), Qt::LeftButton);
        });
        const auto answer = dialog.Execute({true, 60, Money::fromUnits(600)});
        QVERIFY(answer);
        QVERIFY(!answer->Rekv_Id);
    }

    void aTypedRequisitionShowsTheKeyboardAndNoList()
    {
        // No connection function is given, as the first Execute argument is false here and the
        // window has to open without the back office.
        RequisitionDialogWindow dialog(prompter_, clock_, {}, nullptr);
        onCreditWindow<TfrmOppgiRekvisisjonsnummer>([](TfrmOppgiRekvisisjonsnummer* dlg) {
            QVERIFY(dlg->findChild<QWidget*>("pnlSelectFromBackOffice")->isHidden());
            QVERIFY(dlg->findChild<QWidget*>("fraTastaturFull1")->isVisible());
            QTest::mouseClick(dlg->findChild<QPushButton*>("CancelBtn"), Qt::LeftButton);
        });
        // Cancel gives an empty answer, not one with blank fields.
        QVERIFY(!dialog.Execute({false, 60, Money::fromUnits(600)}));
    }

    // The amount left keeps its øre: 500,99 left takes a sale of 500,50.
    void theAmountLeftIsReadAsMoney()
    {
        BonusBackOffice backOffice;
        backOffice.connection().exec(
            "INSERT INTO Rekvisisjon (Rekv_Id, Rekv_Ku_Id, Rekv_Fornavn, Rekv_Navn, Rekv_MaksBelop, "
            "Rekv_BelopBrukt, Rekv_Brukernivaa) VALUES (16, 62, 'Eva', 'Berg', 1000.99, 500, 1)");
        const QList<RequisitionRow> rows = RequisitionEntry::Requisitions(backOffice.connection(), 62);
        QCOMPARE(rows.size(), 1);
        // 1000.99 allowed less 500 used leaves 500.99, written as 50099 with two decimals.
        QCOMPARE(rows.first().BelopIgjen, std::optional(Money::fromDecimal(50099, 2)));
        // There is no result to compare: the test passes when the call does not throw. With the
        // øre dropped, 500 would be left, which is less than the 500.50 asked for.
        RequisitionEntry::Confirm("R-1", "Eva Berg", true, false, rows.first(), Money::fromDecimal(50050, 2),
                                  clock_.now());
    }

    void theListNeedsTheBackOfficeDataLink()
    {
        // The function can be called but returns a null connection. Execute must refuse with an
        // exception before it waits on a window, so no window steps are queued.
        RequisitionDialogWindow dialog(
            prompter_, clock_, [] { return std::unique_ptr<db::Connection>(); }, nullptr);
        try {
            dialog.Execute({true, 60, Money::fromUnits(600)});
            QFAIL("no refusal");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QString("Du kan ikke velge rekvisisjoner, fordi filen Lumora.UDL mangler"));
        }
    }

    void theInvoiceFeeIsAProductOfTheShop_data()
    {
        QTest::addColumn<QVariant>("product");
        QTest::addColumn<QString>("found");
        QTest::newRow("a product") << QVariant("GEBYR") << "GEBYR";
        // The empty QVariant sets the product column to NULL, and value_or turns the missing
        // product into the empty string expected here.
        QTest::newRow("none set") << QVariant() << "";
    }
    void theInvoiceFeeIsAProductOfTheShop()
    {
        QFETCH(QVariant, product);
        QFETCH(QString, found);
        TestDatabase shop;
        upgradeToProgramSchema(shop);
        db::Connection& c = shop.connection();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES ('GEBYR', "
               "'Gebyr', 49, 49, 25)");
        c.exec("UPDATE INNSTILLINGER SET IN_FAKTURAGEBYR_VA_ID = ?, IN_FAKTURAGEBYR = 49", {product});
        ShopInvoiceFeeProduct fee(c);
        QCOMPARE(fee.FeeProduct().value_or(QString()), found);
        // The amount is 49 in both data rows, so it does not depend on a product being set.
        QCOMPARE(fee.Fee(), Money::fromUnits(49));
        // The rate is looked up by the id passed in, not by the product in the settings, so GEBYR
        // gives 25 also when none is set. An unknown id gives no value instead of a zero rate.
        QCOMPARE(fee.VatRate("GEBYR").value_or(Percent()), Percent::fromWhole(25));
        QVERIFY(!fee.VatRate("UKJENT"));
    }
};

LUMORA_TEST_MAIN(TestDbCreditWindows)
#include "tst_db_creditwindows.moc"

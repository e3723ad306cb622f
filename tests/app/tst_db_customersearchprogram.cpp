/*
 * Takes a customer who exists only in the back office's database through the search window and
 * into a sale, once from the sale itself and once from the main window. CustomerSearchTill fills
 * both databases, writes the settings and opens the main window with the real sales windows and
 * the real search. Each test registers the search handler before it triggers the action, since the
 * search window is modal. Afterwards the sale's head and the shop's own customer table are
 * compared with the back office's data.
 */
#include "customers/BonusBackOffice.h"
#include "customers/KundeSok.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/login/Identity.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "ProgramMainWindowRig.h"
#include "sales/window/ProgramCustomerSearch.h"
#include "sales/window/SalesWindowHost.h"
#include "sales/window/TfrmOrdre.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <memory>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// The till program's main window with Kari logged in, the customer search bound as the program binds it,
// and the back office's database named by Lumora.UDL in the program folder.
struct CustomerSearchTill : ProgramMainWindowRig
{
    CustomerSearchTill()
    {
        db::Connection& c = database.connection();
        c.exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_AVDNR = ?, IN_KASSENR = ?, IN_ORGNR = ?"),
               {QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("987654321")});
        c.exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_AKTIV, AN_AVDNR) VALUES (?, ?, 1, ?)"),
               {QStringLiteral("7"), QStringLiteral("Kari"), QStringLiteral("12")});
        // The customer is put into the back office only. A row for 4711 in the shop's KUNDE table
        // can therefore come only from choosing him in the search.
        backOffice.connection().exec(
            "INSERT INTO kunde (ku_id, ku_navn, ku_sperret, ku_adresse1, ku_po_id, ku_po_navn, ku_telefon, "
            "ku_epost) VALUES (4711, 'Ola Kunde', 0, 'Storgata 1', '0150', 'Oslo', '22334455', 'ola@x.no')");
        // Links the program to this test's back office database. The member backOffice is declared
        // further down but is already built when the constructor's body runs.
        QFile::copy(backOffice.writeDataLinkFile(), ProgramFolder::filePath(QStringLiteral("Lumora.UDL")));
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName));
        IniFile ini(iniFileName());
        // The automatic logout is set to 600000 milliseconds, ten minutes, so that the employee
        // stays logged in during a test. The last key makes choosing a customer available.
        for (const auto& [key, value] : {std::pair{"AutoLogoutMilliSeconds", "600000"},
                                         {"AutoNewOrder", "0"},
                                         {"SelectCustomerEnabled", "1"}})
            ini.WriteString(QStringLiteral("General"), QString::fromLatin1(key), QString::fromLatin1(value));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));

        MainWindowParts parts = this->parts();
        parts.employee = std::make_unique<IdentityEmployee>(clock);
        TIdentityItemDetails kari;
        kari.An_Id = QStringLiteral("7");
        kari.An_Navn = QStringLiteral("Kari");
        kari.Partial_An_Id = kari.An_Id;
        // The identity is set directly instead of through the login window, so the tests can open
        // a sale without a handler for a login.
        parts.employee->CurrentIdentityItem().SetIdentityDetails(kari);
        // The factory receives a function that gives the sales context, not the context itself,
        // and hands it on to the window host. The customer search below is bound in the same way.
        parts.salesWindows = [](std::function<SalesScreenContext()> context) {
            return std::make_unique<SalesWindowHost>(std::move(context), [] { return nullptr; });
        };
        parts.customerSearchWindow = [](std::function<SalesScreenContext()> context) {
            return std::make_unique<ProgramCustomerSearch>(std::move(context));
        };
        open(std::move(parts));
    }
    // Sale windows are top-level widgets, so they are deleted before the main window closes. The
    // back office is a member and lives until this body has ended.
    ~CustomerSearchTill()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmOrdre*>(widget))
                delete widget;
        close();
    }

    // Looks for a sale that is on screen right now, and gives null if there is none.
    static TfrmOrdre* openSale()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* sale = qobject_cast<TfrmOrdre*>(widget); sale && sale->isVisible())
                return sale;
        return nullptr;
    }

    // Searches for Ola in the search window and chooses him, once it opens.
    void chooseOlaWhenAsked()
    {
        whenModal<TfrmKundeSok>([this](TfrmKundeSok* search) {
            shownCaption = search->windowTitle();
            search->meSearchString->setText(QStringLiteral("Ola"));
            // The same button is clicked twice. The first click starts the search, and when its
            // text has turned to OK the result is there and the second click chooses it. Without
            // the wait in between, the second click could come before there is anything to choose.
            QTest::mouseClick(search->OKBtn, Qt::LeftButton);
            QTRY_COMPARE_WITH_TIMEOUT(search->OKBtn->text(), QString("OK"), HangGuardMs);
            QTest::mouseClick(search->OKBtn, Qt::LeftButton);
        });
    }

    // Reads the shop's own database, not the back office's, to show that the chosen customer was
    // copied over.
    QString customerCopied()
    {
        return database.connection()
            .query(QStringLiteral("SELECT KU_NAVN FROM KUNDE WHERE KU_ID = 4711"))
            .first(QStringLiteral("KU_NAVN"))
            .toString();
    }

    BonusBackOffice backOffice;
    // Stays empty until the search handler has run, so comparing it with the expected title also
    // fails when the search window never opened.
    QString shownCaption;
};

} // namespace

// "Velg kunde..." of the sale and "Kundesøk..." of the main window, through the customer search on the back
// office's database.
class TestDbCustomerSearchProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theSalesChosenCustomerIsOnTheReceiptAndInTheShop()
    {
        CustomerSearchTill till;
        till.window->findChild<QAction*>(QStringLiteral("actiEkspedere"))->trigger();
        TfrmOrdre* sale = CustomerSearchTill::openSale();
        QVERIFY(sale);
        // Has to come before the action below, which returns only after the search window has been
        // answered.
        till.chooseOlaWhenAsked();
        sale->findChild<QAction*>(QStringLiteral("actiSelectCustomer"))->trigger();
        QCOMPARE(till.shownCaption, QString("Søk etter kunde"));
        // The sale's head takes over address and telephone along with the customer's number, so
        // the receipt does not depend on a later lookup of these fields.
        const db::MemTable& head = sale->screen().ordre().memOrdre;
        QCOMPARE(head.asInteger(QStringLiteral("Or_Ku_Id")), 4711);
        QCOMPARE(head.asString(QStringLiteral("Or_Ku_Adresse1")), QString("Storgata 1"));
        QCOMPARE(head.asString(QStringLiteral("Or_Telefon")), QString("22334455"));
        QCOMPARE(till.customerCopied(), QString("Ola Kunde"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theMainWindowsCustomerStartsTheSale()
    {
        CustomerSearchTill till;
        // With no sale open, the main window asks whether to start one for the chosen customer.
        // Yes is the answer that leads to the sale checked below.
        till.prompter.expectQuestion(QStringLiteral("Vil du starte en ny bong med valgt kredittkunde ?"),
                                     true);
        till.chooseOlaWhenAsked();
        till.window->findChild<QAction*>(QStringLiteral("actiFindCustomer"))->trigger();
        QCOMPARE(till.shownCaption, QString("Søk etter kunde"));
        // The test never triggers the sale action itself: a visible sale can only come from the
        // answered question, and it carries the customer's number from the start.
        TfrmOrdre* sale = CustomerSearchTill::openSale();
        QVERIFY(sale);
        QCOMPARE(sale->screen().ordre().memOrdre.asInteger(QStringLiteral("Or_Ku_Id")), 4711);
        QCOMPARE(till.customerCopied(), QString("Ola Kunde"));
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

LUMORA_TEST_MAIN(TestDbCustomerSearchProgram)
#include "tst_db_customersearchprogram.moc"

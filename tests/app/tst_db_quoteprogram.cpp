/*
 * Drives the quote editor from the main window against two databases, the till's own and the back
 * office's. QuoteTill puts rows, key file, data link file and ini settings in place and then binds
 * and opens the program. A modal window blocks the action that opens it, so a test first registers
 * a whenModal handler and then triggers the action; the handler copies what it sees into locals,
 * which are compared once the action has returned. NewQuote opens its editor without blocking and
 * needs no handler.
 */
#include "app/ProgramBinding.h"
#include "customers/BonusBackOffice.h"
#include "customers/KundeSok.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/login/Identity.h"
#include "frame/login/Login.h"
#include "frame/mainwindow/DisabledPowerControl.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "frame/salesentry/QuoteEditor.h"
#include "frame/ui/ExceptionHandler.h"
#include "ProgramMainWindowRig.h"
#include "reports/CustomPreview.h"
#include "sales/quotes/Tilbud.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The till of department 12 bound as the program binds it, quotes switched on, and the back office's
// database of Lumora.UDL with the customer Ola.
struct QuoteTill : ProgramMainWindowRig
{
    // With the defaults the till can make quotes. A test of a refusal departs from them in one
    // respect, either the file or the country with its currency, so the message it gets has a
    // single possible cause.
    explicit QuoteTill(bool backOfficeFile = true, const char* country = "NO", const char* currency = "NOK")
    {
        db::Connection& c = database.connection();
        c.exec(
            "UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3', IN_NAVN = 'Butikken', IN_LA_ID = ?, "
            "IN_VU_ID = ?",
            {QString::fromLatin1(country), QString::fromLatin1(currency)});
        c.exec("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_NIVAA, AN_AKTIV) VALUES ('7', 'Kari', 5, 1)");
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_MVASATS) VALUES ('1001', 'Kaffe 500 g', 59.9, "
               "15)");
        backOffice.connection().exec(
            "INSERT INTO kunde (ku_id, ku_navn, ku_sperret, ku_pro_id, ku_mvaberegnes) VALUES "
            "(4711, 'Ola Kunde', 0, 4, 1)");
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName), 1024);
        // Without this copy the program folder has no Lumora.UDL, although the back office
        // database itself exists and is filled.
        if (backOfficeFile)
            QFile::copy(backOffice.writeDataLinkFile(),
                        ProgramFolder::filePath(QStringLiteral("Lumora.UDL")));
        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("General"), QStringLiteral("EnableQuotation"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        // The local variable hides the member function of the same name from its own initializer
        // on, hence this->. The employee and power parts are set before BindProgram fills in the
        // rest, and the parts are moved into open, so they must not be used after it.
        MainWindowParts parts = this->parts();
        parts.power = std::make_unique<DisabledPowerControl>();
        parts.employee = std::make_unique<IdentityEmployee>(clock);
        BindProgram(parts, {iniFileName(), prompter, logger, clock});
        open(std::move(parts));
    }
    // The editor from NewQuote is still open when its test ends. It is deleted here, before the
    // rig is closed and while the back office database, a member, still exists. The loop runs over
    // a list that topLevelWidgets returned by value, so a deletion does not disturb the iteration.
    ~QuoteTill()
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmTilbud*>(top))
                delete top;
        close();
    }

    void pressTilbud() { window->findChild<QAction*>(QStringLiteral("actiTilbud"))->trigger(); }
    // Registers the answer to a login dialog that is yet to come, so it must be called before the
    // action that asks for the login. The field is cleared first so that the typed 7, Kari's
    // AN_ID, is its whole content.
    static void loginAsKari()
    {
        whenModal<TfrmLogin>([](TfrmLogin* login) {
            auto* number = login->findChild<QLineEdit*>(QStringLiteral("meAn_Id"));
            number->clear();
            QTest::keyClicks(number, QStringLiteral("7"));
            QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("OKBtn")), Qt::LeftButton);
        });
    }
    // Counts the joined order lines, not the orders: a quote with two lines gives 2 and one
    // without lines gives 0. The 1 expected after a saved quote therefore means one quote with one
    // line.
    int quotesOf(int customer)
    {
        return backOffice.connection()
            .query("SELECT COUNT(*) AS n FROM ordre JOIN ordrelinje ON (ol_or_id = or_id) WHERE or_ku_id = ? "
                   "AND or_status = 64",
                   {customer})
            .first("n")
            .toInt();
    }

    BonusBackOffice backOffice;
};

} // namespace

// "Tilbud" of the main window and its NewQuote open the quote editor over the back office of Lumora.UDL.
class TestDbQuoteProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aQuoteIsWrittenForACustomerSavedAndPrinted()
    {
        QuoteTill till;
        int printedPages = 0;
        QString employee;
        QuoteTill::loginAsKari();
        // Runs inside pressTilbud, so the locals captured by reference are still alive. The
        // editor's name and the page count have to be fetched here, while the windows exist.
        whenModal<TfrmTilbud>([&](TfrmTilbud* editor) {
            employee = editor->An_Navn();
            editor->btnNyttTilbud->click();
            // The 2 goes through the product field and btnAntall before the product number
            // replaces it in the same field. quotesOf does not look at the quantity, so the line
            // still counts as 1.
            editor->edVa_Id->setText(QStringLiteral("2"));
            editor->btnAntall->click();
            editor->edVa_Id->setText(QStringLiteral("1001"));
            QTest::keyClick(editor->edVa_Id, Qt::Key_Return);
            // Registered before btnVelgKunde opens the search. The first click on OKBtn starts the
            // search, and the button's text becomes "OK" when there is a result to accept; the
            // second click must wait for that.
            whenModal<TfrmKundeSok>([](TfrmKundeSok* search) {
                search->meSearchString->setText(QStringLiteral("Ola"));
                QTest::mouseClick(search->OKBtn, Qt::LeftButton);
                QTRY_COMPARE_WITH_TIMEOUT(search->OKBtn->text(), QString("OK"), HangGuardMs);
                QTest::mouseClick(search->OKBtn, Qt::LeftButton);
            });
            editor->btnVelgKunde->click();
            editor->btnNyttTilbud->click();
            whenModal<TfrmCustomPreview>([&](TfrmCustomPreview* preview) {
                printedPages = preview->PageCount();
                preview->btnClose->click();
            });
            editor->btnUtskrift->click();
            // Ends the modal editor; until then pressTilbud does not return and the comparisons
            // below are not reached.
            editor->close();
        });
        till.pressTilbud();
        QCOMPARE(employee, QString("Kari"));
        QCOMPARE(till.quotesOf(4711), 1);
        // No template in Quote: the built-in quote is previewed.
        QCOMPARE(printedPages, 1);
        QCOMPARE(till.prompter.problems(), QString());
    }

    void newQuoteShowsAnEditorForTheEmployee()
    {
        QuoteTill till;
        // The employee is handed over as arguments, so no login handler is registered. The call
        // returns with the editor still open, which is why the widget can be looked up afterwards.
        IQuoteEditor* editor = till.window->NewQuote(QStringLiteral("7"), QStringLiteral("Kari"));
        QVERIFY(editor);
        TfrmTilbud* shown = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<TfrmTilbud*>(top); found && found->isVisible())
                shown = found;
        QVERIFY(shown);
        // The interface pointer and the widget found on screen are reached by different ways; the
        // equal names tie them together as the same editor.
        QCOMPARE(shown->objectName(), editor->Name());
        QVERIFY(editor->Name().startsWith(QLatin1Char('A')));
        QCOMPARE(shown->An_Id(), QString("7"));
        QVERIFY(!shown->isModal());
        QCOMPARE(shown->pages->currentIndex(), 1);
    }

    void aSwedishShopHasNoQuotes()
    {
        // The data link file is in place here, so the refusal can come from the country and
        // currency alone. No login handler is registered either: the message has to appear without
        // a login.
        QuoteTill till(true, "SE", "SEK");
        QString error;
        whenModal<TfraExceptionHandler>([&error](TfraExceptionHandler* shown) { error = shown->Message(); });
        till.pressTilbud();
        QCOMPARE(error, QString("Tilbudsmodulen er ikke tilgjengelig"));
        QCOMPARE(till.quotesOf(4711), 0);
    }

    void withoutTheDataLinkFileTheQuotesAreRefused()
    {
        // Country and currency keep their Norwegian defaults, which leaves the absent file as the
        // reason for the message.
        QuoteTill till(false);
        QString error;
        whenModal<TfraExceptionHandler>([&error](TfraExceptionHandler* shown) { error = shown->Message(); });
        till.pressTilbud();
        QCOMPARE(error, QString("Denne funksjonen kan ikke benyttes, fordi filen Lumora.UDL ikke finnes"));
    }
};

LUMORA_TEST_MAIN(TestDbQuoteProgram)
#include "tst_db_quoteprogram.moc"

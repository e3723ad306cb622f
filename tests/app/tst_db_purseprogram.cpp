/*
 * Runs the bound till program against a simulated purse reader and drives its sales window by
 * clicks and actions. PurseTill prepares database rows, a key file, a device link and an ini file,
 * binds the program to them and opens the main window. Each test builds its own till, opens a sale
 * and clicks the first reader button, so that the card is on the sale before its tender or limit
 * is asked for. Results are read from the sale's header table, the database and the prompter.
 */
#include "app/ProgramBinding.h"
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/login/Identity.h"
#include "frame/mainwindow/DisabledPowerControl.h"
#include "frame/mainwindow/LoggedInEmployee.h"
#include "frame/ProgramFolder.h"
#include "payment/StdBetalingForm.h"
#include "ProgramMainWindowRig.h"
#include "PtyDevice.h"
#include "SagioSimulator.h"
#include "sales/window/TfrmOrdre.h"
#include "support/main/TestMain.h"
#include "support/WhenModal.h"

#include <memory>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// The till program as it is bound to run, with the purse reader on its first port: a reader at the far end
// of a pseudo-terminal holding a card of 250 kr with a top-up limit of 1000 kr.
struct PurseTill : ProgramMainWindowRig
{
    // Declared before the reader, which is built on it; destruction in reverse order then removes
    // the reader while the line still exists.
    PtyDevice line;
    SagioSimulator reader{line};

    // Rows, key file, device link and ini settings are all in place before BindProgram and open,
    // so the program starts with them.
    PurseTill()
    {
        db::Connection& c = database.connection();
        c.exec("INSERT INTO VARE (VA_ID, VA_NAVN, VA_PRIS, VA_VEILPRIS, VA_MVASATS) VALUES "
               "('7501', 'Genser', 125.50, 125.50, 25)");
        // Inserted only when absent, so a database that already holds tender 14 does not get a
        // second row.
        if (c.query("SELECT BF_ID FROM BETALINGFORM WHERE BF_ID = 14").isEmpty())
            c.exec("INSERT INTO BETALINGFORM (BF_ID, BF_NAVN, BF_VU_ID) VALUES (14, 'Sagio', 'NOK')");
        c.exec("UPDATE BETALINGFORM SET BF_AKTIV = 1, BF_SYNLIG = 3 WHERE BF_ID IN (1, 14)");
        c.exec(QStringLiteral("UPDATE INNSTILLINGER SET IN_AVDNR = ?, IN_KASSENR = ?, IN_ORGNR = ?"),
               {QStringLiteral("12"), QStringLiteral("3"), QStringLiteral("987654321")});
        c.exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN, AN_AKTIV, AN_AVDNR) VALUES (?, ?, 1, ?)"),
               {QStringLiteral("7"), QStringLiteral("Kari"), QStringLiteral("12")});
        SigningKey::GenerateKeyFile(ProgramFolder::filePath(SigningKey::DefaultFileName));
        line.LinkAs(QDir(database.folder()).filePath(QStringLiteral("com0")));
        IniFile ini(iniFileName());
        for (const auto& [key, value] : {std::pair{"AutoLogoutMilliSeconds", "600000"},
                                         {"AutoNewOrder", "0"},
                                         {"RequireReasonOnCancelSale", "0"},
                                         {"EnableDefaultPaymentMethod", "1"}})
            ini.WriteString(QStringLiteral("General"), QString::fromLatin1(key), QString::fromLatin1(value));
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("0"));
        // The device number is one below the port number: port 1 with the pattern com%d leads to
        // com0, the name the pseudo-terminal was linked as above. Change the link, pattern and
        // port together.
        ini.WriteString(QStringLiteral("Hardware"), QStringLiteral("SerialDevice"),
                        database.folder() + QStringLiteral("/com%d"));
        ini.WriteString(QStringLiteral("Sagio"), QStringLiteral("Port"), QStringLiteral("1"));

        MainWindowParts parts = this->parts();
        // The reader's answers cross the terminal while the main window waits for it.
        parts.pauseWithEvents = [this](int ms) {
            QCoreApplication::processEvents();
            QTest::qWait(1);
            clock.advanceMSecs(ms);
        };
        parts.power = std::make_unique<DisabledPowerControl>();
        parts.employee = std::make_unique<IdentityEmployee>(clock);
        // The employee is set directly instead of through a login; number 7 and the name match the
        // ANSATT row inserted above.
        TIdentityItemDetails kari;
        kari.An_Id = QStringLiteral("7");
        kari.An_Navn = QStringLiteral("Kari");
        kari.Partial_An_Id = kari.An_Id;
        parts.employee->CurrentIdentityItem().SetIdentityDetails(kari);
        // Binding fills in the parts by reference, so it has to come before they are moved into
        // open.
        BindProgram(parts, {iniFileName(), prompter, logger, clock});
        open(std::move(parts));
    }
    ~PurseTill()
    {
        // Sales windows are deleted before the main window closes, while the reader, line and
        // database members are still alive. topLevelWidgets returns a copy of the list, so
        // deleting during the loop does not disturb the iteration.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<TfrmOrdre*>(widget))
                delete widget;
        close();
    }

    // Triggers the main window's action, then searches the top-level widgets for the sales window.
    // Returns null when none appeared, which is why each test checks the result first.
    TfrmOrdre* openSale()
    {
        window->findChild<QAction*>(QStringLiteral("actiEkspedere"))->trigger();
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* sale = qobject_cast<TfrmOrdre*>(widget))
                return sale;
        return nullptr;
    }
    // The reader sends the serial number lowest byte first.
    QString card() const { return QStringLiteral("0807060504030201"); }
};

db::MemTable& purseSaleHead(TfrmOrdre& sale)
{
    return sale.screen().ordre().memOrdre;
}

} // namespace

// The purse reader on the sales screen of the running program: the clerk chooses the reader, its card comes
// onto the sale, and the card's standard tender and top-up limit are reached before any payment.
class TestDbPurseProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theChosenReadersCardComesOntoTheSale()
    {
        PurseTill till;
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        auto* first = sale->findChild<QToolButton*>(QStringLiteral("bbtnSagio1"));
        auto* second = sale->findChild<QToolButton*>(QStringLiteral("bbtnSagio2"));
        QVERIFY(first && second);
        // isHidden looks at the button's own state, whether or not its parent window is on screen.
        // The ini file sets a single reader port, and only the first button is expected.
        QVERIFY(!first->isHidden());
        QVERIFY(second->isHidden());
        QCOMPARE(first->text(), QStringLiteral("Velg kortleser 1"));
        QTest::mouseClick(first, Qt::LeftButton);
        // Nothing waits between the click and this check, so the whole exchange with the reader
        // must finish inside the click handler.
        QCOMPARE(purseSaleHead(*sale).asString("Or_SagioKort"), till.card());
        QCOMPARE(purseSaleHead(*sale).asMoney("Or_SagioSaldo"), Money::fromUnits(250));
        QCOMPARE(first->palette().color(QPalette::ButtonText), QColor(Qt::darkGreen));
        QVERIFY(first->isEnabled());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theStandardTenderIsStoredForTheChosenReadersCard()
    {
        PurseTill till;
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        QTest::mouseClick(sale->findChild<QToolButton*>(QStringLiteral("bbtnSagio1")), Qt::LeftButton);
        // Arranged before the action is triggered, because the modal window holds up the trigger
        // call until it is closed.
        whenModal<TfrmStdBetalingForm>([](TfrmStdBetalingForm* window) {
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("btnStdTender1")),
                              Qt::LeftButton);
        });
        sale->findChild<QAction*>(QStringLiteral("actiStdPaymentMethod"))->trigger();
        // The choice must show in two places: on the open sale's header, and as exactly one stored
        // row under the card's number.
        QCOMPARE(purseSaleHead(*sale).asInteger("Or_Standard_Bf_Id"), 1);
        const db::Rows stored =
            till.database.connection().query("SELECT SSBF_BF_ID FROM SAGIOSTANDARDBETALINGFORM WHERE "
                                             "SSBF_KORTNUMMER = ?",
                                             {till.card()});
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.value(0, 0).toInt(), 1);
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }

    void theTopUpLimitIsReadFromTheCard()
    {
        PurseTill till;
        QPointer<TfrmOrdre> sale = till.openSale();
        QVERIFY(sale);
        QTest::mouseClick(sale->findChild<QToolButton*>(QStringLiteral("bbtnSagio1")), Qt::LeftButton);
        QAction* limit = sale->findChild<QAction*>(QStringLiteral("actiSagioAmountLimit"));
        QVERIFY(limit->isVisible());
        // The expectation comes before the trigger, since the message is shown while the action
        // runs. The card's limit of 1000 kr appears with a decimal comma and no thousands
        // separator.
        till.prompter.expectMessage(QStringLiteral("Påfyllingsgrensen er 1000,00"));
        limit->trigger();
        QVERIFY(limit->isEnabled());
        QVERIFY2(till.prompter.problems().isEmpty(), qPrintable(till.prompter.problems()));
    }
};

// A Q_OBJECT class defined in a source file needs its moc output included after the class, or its
// meta-object code is missing at link time.
LUMORA_TEST_MAIN(TestDbPurseProgram)
#include "tst_db_purseprogram.moc"

/*
 * Drives the Point driver against a rig whose library calls answer with scripted codes and
 * receipts, and checks what SendPoint makes of them. A transaction index picks the library call,
 * the call's code decides success and the message to the clerk, and a lost connection is reopened
 * before the card call is made. Reactions and expected messages are set before the driver is
 * called; afterwards the tests read the driver's state, the call counts and the prompter's list of
 * problems. The connection test and the parameter report are covered the same way.
 */
#include "devices/terminals/BankterminalFunksjoner.h"
#include "devices/terminals/BankterminalTransaction.h"
#include "frame/Exception.h"
#include "frame/log/TextLog.h"
#include "PointRig.h"
#include "support/main/TestMain.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestPointTerminal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The amount travels as whole øre, so 12345 reaches the library unchanged and is read back
    // from the driver as 123.45.
    void aPurchaseGoesToTheLibraryInOre()
    {
        PointRig rig;
        rig.on("card", 0, u"KVITTERING\n", u"4925000012345678");
        // The purchase still succeeds although this call answers 23; it is made once.
        rig.on("admin40", 23);
        QVERIFY(rig.driver->SendPoint(0, 12345, 0, 77));
        QCOMPARE(rig.lastCard(), (QList<int>{0, 12345, 578, 12345}));
        QCOMPARE(rig.driver->CurrentAmount(), Money::fromDecimal(12345, 2));
        QCOMPARE(rig.driver->CurrentOr_Id(), 77);
        QCOMPARE(rig.driver->strPrintText(), QStringLiteral("KVITTERING\n"));
        // The first six and last four digits stay readable: the middle six of the sixteen become
        // asterisks.
        QCOMPARE(rig.driver->AccountNumber(), QStringLiteral("492500******5678"));
        // No shop database names issuer 3, so it stays unknown.
        QCOMPARE(rig.driver->IssuerID(), 0);
        QCOMPARE(rig.count("admin40"), 1);
        QCOMPARE(rig.prompter.problems(), QString());
    }

    // Success is not just code 0: 23, 25 and 26 also approve, but with a reminder to collect a
    // signature, while 27 already falls outside. The same code reads differently by call: 1 is
    // Avvist for a card payment and "not successful" for end of day.
    void theResultCodeDecidesAndIsTold_data()
    {
        QTest::addColumn<int>("transIndex");
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("shown");
        QTest::newRow("approved") << 0 << 0 << true << QString();
        QTest::newRow("declined") << 0 << 1 << false << QStringLiteral("Avvist (feilkode 1)");
        QTest::newRow("backup solution, signature")
            << 0 << 25 << true << QStringLiteral("Husk signatur fra kunde. Legg kvitteringsdel i kassen.");
        QTest::newRow("backup solution 23")
            << 1 << 23 << true << QStringLiteral("Husk signatur fra kunde. Legg kvitteringsdel i kassen.");
        QTest::newRow("backup solution 26")
            << 0 << 26 << true << QStringLiteral("Husk signatur fra kunde. Legg kvitteringsdel i kassen.");
        // A code without a text of its own leaves only the suffix, hence the leading blank.
        QTest::newRow("27 is no approval") << 0 << 27 << false << QStringLiteral(" (feilkode 27)");
        QTest::newRow("unknown error")
            << 0 << 42 << false << QStringLiteral("transaction aborted. Unknown error (feilkode 42)");
        QTest::newRow("end of day refused") << 99 << 1 << false << QStringLiteral("not successful");
        QTest::newRow("end of day") << 99 << 0 << true << QString();
    }
    void theResultCodeDecidesAndIsTold()
    {
        QFETCH(int, transIndex);
        QFETCH(int, code);
        QFETCH(bool, ok);
        QFETCH(QString, shown);
        PointRig rig;
        // Index 99 is routed to the end of day call; the other indexes used here go to the card
        // call.
        rig.on(transIndex == 99 ? "endofday" : "card", code);
        if (!shown.isEmpty())
            rig.prompter.expectMessage(shown);
        QCOMPARE(rig.driver->SendPoint(transIndex, 10000, 0, 1), ok);
        // The transaction window has to be gone after approvals and refusals alike.
        QVERIFY(!rig.driver->BankterminalTransaction().isVisible());
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void aTimeoutWithoutReceiptIsUnknownAndItsLastReceiptLogged()
    {
        QTemporaryDir folder;
        TextLog textLog(folder.path());
        PointRig rig(nullptr, &textLog);
        // Code 3 leaves the payment undecided: the driver reports Unknown instead of Declined and
        // asks the library once for its last receipt.
        rig.on("card", 3);
        rig.on("lastreceipt", 0, u"SISTE KVITTERING 4925000012345678\n");
        QVERIFY(!rig.driver->SendPoint(0, 10000, 0, 1));
        QCOMPARE(rig.driver->LastOutcome(), TerminalOutcome::Unknown);
        QCOMPARE(rig.count("lastreceipt"), 1);
        // The receipt belongs to no payment.
        QCOMPARE(rig.driver->strPrintText(), QString());
        QFile log(textLog.LogFilename());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString logged = QString::fromUtf8(log.readAll());
        // The card number is masked inside running receipt text too. The log's content is printed
        // if the check fails.
        QVERIFY2(logged.contains(QStringLiteral("SISTE KVITTERING 492500******5678")), qPrintable(logged));
        QCOMPARE(rig.prompter.problems(), QString());
    }

    void anIndexWithoutACallIsRefusedAndTheWindowHidden()
    {
        PointRig rig;
        // Stays empty if nothing is thrown, which then fails the comparison with the expected
        // text.
        QString refusal;
        try {
            rig.driver->SendPoint(4, 100, 0, 1);
        } catch (const Exception& e) {
            refusal = e.message();
        }
        QCOMPARE(refusal, QStringLiteral("4 er en ugyldig SendPoint parameter"));
        // The exception must not leave the window standing open.
        QVERIFY(!rig.driver->BankterminalTransaction().isVisible());
    }

    // The first column is what admin14 answers, the second what the reopening answers. 6 and 1
    // count as a lost connection and 3 does not. Opening succeeds with 100 and fails with 0.
    void aLostConnectionIsOpenedAgainOnce_data()
    {
        QTest::addColumn<int>("check");
        QTest::addColumn<int>("reopened");
        QTest::addColumn<bool>("ok");
        QTest::newRow("no connection, opens") << 6 << 100 << true;
        QTest::newRow("no connection, stays shut") << 1 << 0 << false;
        QTest::newRow("3 is no lost connection") << 3 << 0 << true;
    }
    void aLostConnectionIsOpenedAgainOnce()
    {
        QFETCH(int, check);
        QFETCH(int, reopened);
        QFETCH(bool, ok);
        PointRig rig;
        rig.on("admin14", check);
        rig.on("open", reopened);
        // Only the row with 3 goes straight to the payment.
        const bool reconnects = check != 3;
        // The 0 in the message is the code the failed reopening returned.
        if (!ok)
            rig.prompter.expectMessage(QStringLiteral(
                "Feil ved åpning av bankterminal: 0  can not connect to the terminal (typically "
                "returned if the terminal is not connected)"));
        QCOMPARE(rig.driver->SendPoint(0, 10000, 0, 1), ok);
        // A lost connection gives exactly one close and one open, whatever the outcome. With 1 and
        // then 0 the counts are close 1, open 1, card 0: no second try, and no payment on a shut
        // connection.
        QCOMPARE(rig.count("close"), reconnects ? 1 : 0);
        QCOMPARE(rig.count("open"), reconnects ? 1 : 0);
        QCOMPARE(rig.count("card"), ok ? 1 : 0);
        QCOMPARE(rig.prompter.problems(), QString());
    }

    // The code is always appended, so a code like 3 that has no text here can still be told from
    // the others.
    void theConnectionTestIsTold_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QStringLiteral("Tilkobling til terminal er OK (Feilkode :0)");
        QTest::newRow("3 unknown") << 3 << QStringLiteral("Ukjent (Feilkode :3)");
        QTest::newRow("12") << 12 << QStringLiteral("Oppgjør kan ikke foretas nå (Feilkode :12)");
    }
    void theConnectionTestIsTold()
    {
        QFETCH(int, answer);
        QFETCH(QString, text);
        PointRig rig;
        rig.on("admin14", answer);
        // TestConnection hands on the library's code; the wording comes from a static function
        // that needs no window.
        QCOMPARE(TfrmBankterminalFunksjoner::ConnectionTestText(rig.driver->TestConnection()), text);
    }

    void aReportThatTheLibraryRefusesRaisesItsCode()
    {
        PointRig rig;
        rig.on("admin26", 4);
        QString refusal;
        try {
            // This report has no answer to return to the caller, so the library's refusal arrives
            // as an exception that carries the code.
            rig.driver->ParameterReport(nullptr, QString());
        } catch (const Exception& e) {
            refusal = e.message();
        }
        QCOMPARE(refusal, QStringLiteral("Feil ved kjøring av parameter rapport: 4"));
    }
};

LUMORA_TEST_MAIN(TestPointTerminal)
#include "tst_pointterminal.moc"

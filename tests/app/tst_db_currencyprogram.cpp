/*
 * Lets the till's daily exchange-rate update run by itself and checks both the stored rates and
 * the exact bytes sent to the receipt printer. CurrencyTill puts known currencies into the
 * database, writes the rate list and the settings, and opens the program last, so that the update
 * finds everything in place. The test triggers no action: it waits for the printout to end and
 * then compares database and print.
 */
#include "app/ProgramBinding.h"
#include "DemoShopSeed.h"
#include "frame/config/IniFile.h"
#include "frame/config/Registry.h"
#include "frame/db/Connection.h"
#include "frame/mainwindow/DisabledPowerControl.h"
#include "frame/mainwindow/Main.h"
#include "frame/ProgramFolder.h"
#include "ProgramMainWindowRig.h"
#include "PtyDevice.h"
#include "support/HangGuard.h"
#include "support/main/TestMain.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// The till program as the program binds it, with its receipt printer on a pseudo-terminal and the daily
// exchange-rate update due at the clock's 10:00, reading the file the ini names for department 12, till 3.
struct CurrencyTill : ProgramMainWindowRig
{
    PtyDevice printer;

    CurrencyTill()
    {
        db::Connection& c = database.connection();
        seedDemoShop(c);
        c.exec("UPDATE INNSTILLINGER SET IN_AVDNR = '12', IN_KASSENR = '3'");
        // Currencies that a payment form or a money unit refers to are kept. The IS NOT NULL
        // filters matter: with a null in its list, NOT IN is never true and nothing would be
        // deleted.
        c.exec("DELETE FROM VALUTA WHERE VU_ID NOT IN (SELECT BF_VU_ID FROM BETALINGFORM WHERE BF_VU_ID IS "
               "NOT NULL) "
               "AND VU_ID NOT IN (SELECT PE_VU_ID FROM PENGEENHET WHERE PE_VU_ID IS NOT NULL)");
        // A currency that survived the deletion is not inserted again. The code is passed twice,
        // once for the new row and once for the test whether it exists.
        for (const char* code : {"EUR", "SEK"})
            c.exec(
                "INSERT INTO VALUTA (VU_ID) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM VALUTA WHERE VU_ID = ?)",
                {QString::fromLatin1(code), QString::fromLatin1(code)});
        // The starting rates differ from those in the list, so the test can tell an update from
        // rates left as they were: EUR goes from 11 to 11.4567 and SEK from 98.5 to 101.25.
        c.exec("UPDATE VALUTA SET VU_NAVN = 'Euro', VU_KURS = 11, VU_ENHET = 1 WHERE VU_ID = 'EUR'");
        c.exec("UPDATE VALUTA SET VU_NAVN = 'Svenske kroner', VU_KURS = 98.5, VU_ENHET = 100 WHERE VU_ID = "
               "'SEK'");
        Registry registry(Registry::defaultFileName());
        if (registry.OpenKey(QStringLiteral("\\Software\\Stravik\\LumoraPos\\Hardware\\Printer"), true))
            registry.WriteString(QStringLiteral("Port"), QStringLiteral("COM1"));
        // COM1 in the registry and the file com0 belong together: the %d in the SerialDevice
        // setting below counts from zero.
        printer.LinkAs(QDir(database.folder()).filePath(QStringLiteral("com0")));
        printer.AnswerOn(QByteArrayLiteral("\x1dr2"), QByteArray(1, '\x01'));

        // The setting UpdateCurrencyFileName ends in rates_%s.xml, and 123 is department 12
        // followed by till 3. The list writes one rate with a comma and the other with a point, so
        // both forms have to be read.
        QFile list(QDir(database.folder()).filePath(QStringLiteral("rates_123.xml")));
        if (list.open(QIODevice::WriteOnly))
            list.write("<valutakurser><oppdatert>05.03.2026 09:30</oppdatert>"
                       "<valutakurs><kode>EUR</kode><seddel><kjop>11,4567</kjop></seddel></valutakurs>"
                       "<valutakurs><kode>SEK</kode><seddel><kjop>101.25</kjop></seddel></valutakurs>"
                       "</valutakurser>");
        list.close();

        IniFile ini(iniFileName());
        ini.WriteString(QStringLiteral("Hardware"), QStringLiteral("SerialDevice"),
                        database.folder() + QStringLiteral("/com%d"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("UpdateCurrencyTime"),
                        QStringLiteral("10:00"));
        ini.WriteString(QStringLiteral("General"), QStringLiteral("UpdateCurrencyFileName"),
                        database.folder() + QStringLiteral("/rates_%s.xml"));
        // The daily update runs on a till that keeps time registration.
        ini.WriteString(QStringLiteral("TimeLog"), QStringLiteral("Enabled"), QStringLiteral("1"));

        MainWindowParts parts = this->parts();
        parts.power = std::make_unique<DisabledPowerControl>();
        // The parts get their currency update from BindProgram, which is given the rig's clock and
        // ini file, so the settings above have to be written by now.
        BindProgram(parts, {iniFileName(), prompter, logger, clock});
        open(std::move(parts));
    }

    // Gives the stored rate with four decimals in the C locale, so the expected text has a point
    // and does not depend on the machine's language.
    QString rate(const char* code)
    {
        return Money::fromSqlValue(
                   database.connection()
                       .query("SELECT VU_KURS FROM VALUTA WHERE VU_ID = ?", {QString::fromLatin1(code)})
                       .first("VU_KURS"))
            .toString(QLocale::c(), 4);
    }
};

} // namespace

class TestDbCurrencyProgram : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theDailyUpdateReadsTheTillsListAndPrintsTheRates()
    {
        CurrencyTill till;
        // The row of equals signs closes the printout, so once it is there the whole block has
        // arrived and the rates can be read as well.
        QTRY_VERIFY_WITH_TIMEOUT(
            till.printer.Received().contains("========================================="), HangGuardMs);
        QCOMPARE(till.rate("EUR"), QStringLiteral("11.4567"));
        QCOMPARE(till.rate("SEK"), QStringLiteral("101.2500"));
        const QByteArray received = till.printer.Received();
        const qsizetype start = received.indexOf("-----------------------------------------");
        QVERIFY(start >= 0);
        // The block ends 41 characters after the first equals sign, which is the width of the
        // closing row. This cuts off whatever the printer received before and after it.
        const QByteArray block = received.mid(start, received.indexOf("=====", start) + 41 - start);
        // Each line goes to the printer on its own, the printer selected around it; no cut follows.
        const QByteArray expected = QByteArrayList{"-----------------------------------------",
                                                   "***      GJELDENDE VALUTAKURSER      ***",
                                                   "",
                                                   "Oppdatert: 05.03.2026 09:30",
                                                   "",
                                                   "Kode  Valuta                         Kurs",
                                                   "-----------------------------------------",
                                                   "EUR   Euro                          11,46",
                                                   "NOK   NORSKE KRONER                  1,00",
                                                   "SEK   Svenske kroner               101,25",
                                                   "========================================="}
                                        .join("\x1b=\x01\n\x1b=\x01");
        // The print rounds to two decimals and uses a comma, so the stored 11.4567 is expected as
        // 11,46. NOK is printed with 1,00 although the list does not name it.
        QCOMPARE(block, expected);
    }
};

LUMORA_TEST_MAIN(TestDbCurrencyProgram)
#include "tst_db_currencyprogram.moc"

/*
 * Runs the demo shop tool as a separate process on a fresh temporary folder and inspects what it
 * leaves there: database rows, printed receipts and reports, settings and the SAF-T file. The run
 * takes place once in initTestCase, and the tests after it share that folder and one connection to
 * its database, so they must leave both unchanged. A repeated run on the same folder has to keep
 * the counts as they were. The test of exhausted receipt numbers needs a different start and
 * builds a shop of its own.
 */
#include "fiscal/SigningKey.h"
#include "frame/config/IniFile.h"
#include "frame/db/Connection.h"
#include "frame/db/DataLink.h"
#include "frame/db/NumberSeries.h"
#include "frame/ProgramFolder.h"
#include "support/main/TestMain.h"
#include "support/SaftFileChecks.h"
#include "support/UpgradedSchema.h"

#include <memory>
#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Runs the demo shop tool on the folder as scripts/demo does, but from a shell that is not Norwegian: the day
// must print as a Norwegian till's all the same. Its exit code, with its output on failure.
int runDemoShopTool(const QString& folder, QString& output)
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL outranks LANG and the single LC_ variables, so the tool sees an English locale
    // whatever the machine running the test is set to.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    tool.setProcessEnvironment(environment);
    // Error output lands in the same text as the rest, so the messages the tests search for are
    // found on either channel.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral(LUMORA_DEMO_SHOP_TOOL), {folder});
    // 600000 ms gives the whole day of trade ten minutes.
    if (!tool.waitForFinished(600000))
        tool.kill();
    output = QString::fromUtf8(tool.readAll());
    // A crashed process has no meaningful exit code; -1 stands for it and matches neither the 0
    // nor the 1 that the tests expect.
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
}

// Searches subfolders too. A folder that does not exist gives an empty list, and the order of the
// files is not defined, so callers use the number of files or treat each one alike.
QStringList filesUnder(const QString& folder, const QString& pattern)
{
    QStringList files;
    QDirIterator it(folder, {pattern}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    return files;
}

// A file that cannot be opened reads as empty, so it shows up as a failed check on its content.
QByteArray readFile(const QString& file)
{
    QFile saved(file);
    return saved.open(QIODevice::ReadOnly) ? saved.readAll() : QByteArray();
}

// The prints are decoded as Latin-1, one character for each byte, unlike the tool's own output,
// which is read as UTF-8.
QString readPrint(const QString& file)
{
    return QString::fromLatin1(readFile(file));
}

// What the day left in the shop database and the folder, as counts.
struct DayCounts
{
    qint64 receipts = 0;
    qint64 journalRows = 0;
    qint64 reports = 0;
    qint64 settlements = 0;
    int saftFiles = 0;
    int printFiles = 0;
    // The defaulted comparison takes in each field, so a count added above is covered by
    // aSecondRunAddsNothing as soon as counts() fills it.
    bool operator==(const DayCounts&) const = default;
};

} // namespace

// The demo shop tool's day of trade, run on a fresh folder as scripts/demo runs it.
class TestDemoDay : public QObject
{
    Q_OBJECT

private:
    // Declared before the connection and therefore destroyed after it, so the database file is not
    // removed while still open.
    QTemporaryDir folder_;
    std::unique_ptr<db::Connection> connection_;

    // Reads the first column of the first row, whatever the query selects; a NULL there becomes 0.
    // It needs connection_, which exists from initTestCase to cleanupTestCase.
    qint64 count(const QString& sql) { return connection_->query(sql).value(0, 0).toLongLong(); }
    DayCounts counts()
    {
        // The values fill DayCounts by position and must follow the order of its fields. The int
        // casts are there because the braces refuse a narrowing conversion from a wider size type.
        return {count(QStringLiteral("SELECT COUNT(*) FROM ORDRE")),
                count(QStringLiteral("SELECT COUNT(*) FROM LOGG")),
                count(QStringLiteral("SELECT COUNT(*) FROM XZRAPPORT")),
                count(QStringLiteral("SELECT COUNT(*) FROM OPPGJOR")),
                int(filesUnder(folder_.filePath(QStringLiteral("SAF-T")), QStringLiteral("*.xml")).size()),
                int(filesUnder(folder_.path(), QStringLiteral("*.txt")).size())};
    }

    // The one SAF-T file of the day; empty when there is not exactly one.
    QString saftFileOfTheDay() const
    {
        // Two files are treated like none, so a day that wrote an extra file fails the callers'
        // isEmpty check instead of having one of the files picked.
        const QStringList files =
            filesUnder(folder_.filePath(QStringLiteral("SAF-T")), QStringLiteral("*.xml"));
        return files.size() == 1 ? files.first() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        QString output;
        QCOMPARE(runDemoShopTool(folder_.path(), output), 0);
        // The exit code alone does not show that a day was made: a run on a folder that already
        // has one returns 0 as well, without this sentence.
        QVERIFY2(output.contains(QStringLiteral("demo day of trade made")), qPrintable(output));
        ProgramFolder::setPath(folder_.path());
        connection_ = std::make_unique<db::Connection>(
            db::DataLink::read(QDir(folder_.path()).filePath(QStringLiteral("LumoraPOS.UDL"))));
    }
    void cleanupTestCase()
    {
        // Closes the database before the program folder is reset and the temporary folder goes
        // away.
        connection_.reset();
        ProgramFolder::setPath({});
    }

    void theDayIsOnRecord_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<qint64>("expected");
        // The rows come in two kinds: some expect the number of things the day did, while those
        // named "every ..." count the exceptions and expect 0.
        QTest::newRow("sales and the return")
            << "SELECT COUNT(*) FROM ORDRE WHERE OR_STATUS = 0" << qint64(41);
        // The return is recognised by its negative total in the signature chain.
        QTest::newRow("the return") << "SELECT COUNT(*) FROM ORDRE_SIGNATURKJEDE WHERE OSK_TOTAL_INKL_MVA < 0"
                                    << qint64(1);
        QTest::newRow("the cancelled receipt")
            << "SELECT COUNT(*) FROM ORDRE WHERE OR_STATUS = 1" << qint64(1);
        // The NULL test is needed beside the comparison, because NULL <> x is not true in SQL and
        // an unsettled receipt would otherwise go uncounted.
        QTest::newRow("every receipt settled") << "SELECT COUNT(*) FROM ORDRE WHERE OR_OP_ID IS NULL OR "
                                                  "OR_OP_ID <> (SELECT MAX(OP_ID) FROM OPPGJOR)"
                                               << qint64(0);
        QTest::newRow("every receipt signed")
            << "SELECT COUNT(*) FROM ORDRE o WHERE NOT EXISTS (SELECT 1 FROM ORDRE_SIGNATURKJEDE k WHERE "
               "k.OSK_OR_ID = o.OR_ID)"
            << qint64(0);
        QTest::newRow("card payments at the terminal")
            << "SELECT COUNT(*) FROM BETALING WHERE BT_BF_ID = 2" << qint64(16);
        QTest::newRow("euro payments")
            << "SELECT COUNT(*) FROM BETALING WHERE BT_BF_ID = 30 AND BT_VU_ID = 'EUR'" << qint64(4);
        // Change is a negative cash payment on a receipt with a positive total; the condition on
        // the total keeps money paid out for the return from counting as change.
        QTest::newRow("change handed out in cash")
            << "SELECT COUNT(*) FROM BETALING b JOIN ORDRE_SIGNATURKJEDE k ON k.OSK_OR_ID = b.BT_OR_ID WHERE "
               "b.BT_BF_ID = 1 AND b.BT_BELOP < 0 AND k.OSK_TOTAL_INKL_MVA > 0"
            << qint64(10);
        // The CASE reduces the count to 1 or 0, so the row asks whether rounding occurred at all
        // and not how often.
        QTest::newRow("cash rounded")
            << "SELECT CASE WHEN COUNT(*) > 0 THEN 1 ELSE 0 END FROM BETALING WHERE BT_BF_ID = 100"
            << qint64(1);
        // Change is stored as a negative payment: a total of 180 paid with 200 and 20 back sums to
        // 200 - 20 = 180. COALESCE gives a receipt without payments the sum 0, so it is compared
        // and not lost to NULL. The margin of 0.001 absorbs floating-point error.
        QTest::newRow("every sale paid in full")
            << "SELECT COUNT(*) FROM ORDRE_SIGNATURKJEDE k JOIN ORDRE o ON o.OR_ID = k.OSK_OR_ID WHERE "
               "o.OR_STATUS = 0 AND ABS(k.OSK_TOTAL_INKL_MVA - (SELECT "
               "COALESCE(SUM(b.BT_BELOP), 0) FROM BETALING b WHERE b.BT_OR_ID = k.OSK_OR_ID)) > 0.001"
            << qint64(0);
        QTest::newRow("one settlement") << "SELECT COUNT(*) FROM OPPGJOR" << qint64(1);
        QTest::newRow("the X and the Z report") << "SELECT COUNT(*) FROM XZRAPPORT" << qint64(2);
        QTest::newRow("the X report's journal row") << "SELECT COUNT(*) FROM LOGG WHERE LO_LT_ID = 21 AND "
                                                       "LO_XZR_ID IS NOT NULL"
                                                    << qint64(1);
        QTest::newRow("the Z report's journal row") << "SELECT COUNT(*) FROM LOGG WHERE LO_LT_ID = 22 AND "
                                                       "LO_XZR_ID IS NOT NULL"
                                                    << qint64(1);
        QTest::newRow("parked") << "SELECT COUNT(*) FROM LOGG WHERE LO_LT_ID = 3" << qint64(1);
        QTest::newRow("fetched") << "SELECT COUNT(*) FROM LOGG WHERE LO_LT_ID = 4" << qint64(1);
        // Together with the two rows above: one receipt was parked, one fetched, and the table of
        // parked receipts is empty again.
        QTest::newRow("nothing left parked") << "SELECT COUNT(*) FROM PARKERTORDRE" << qint64(0);
        QTest::newRow("cancelled in the journal")
            << "SELECT COUNT(*) FROM LOGG WHERE LO_LT_ID = 5" << qint64(1);
        QTest::newRow("one copy") << "SELECT COUNT(*) FROM ORDRE WHERE OR_KOPI_UTSKREVET IS NOT NULL"
                                  << qint64(1);
    }
    void theDayIsOnRecord()
    {
        QFETCH(QString, sql);
        QFETCH(qint64, expected);
        QCOMPARE(count(sql), expected);
    }

    void theReceiptsAndTheZReportAreInTheFolder()
    {
        const db::Rows receipts = connection_->query(QStringLiteral("SELECT OR_ID FROM ORDRE"));
        for (int i = 0; i < receipts.size(); ++i) {
            // Receipts are spread over subfolders by whole division of the id by 255: receipt 42
            // is Receipt/0/42.txt and receipt 510 is Receipt/2/510.txt.
            const qint64 id = receipts.value(i, 0).toLongLong();
            QVERIFY2(QFileInfo::exists(
                         folder_.filePath(QStringLiteral("Receipt/%1/%2.txt").arg(id / 255).arg(id))),
                     qPrintable(QString::number(id)));
        }
        // Here count() returns the id itself, not a number of rows. That is unambiguous because
        // the day has a single settlement, and its id names the Z files.
        const qint64 settlement = count(QStringLiteral("SELECT OP_ID FROM OPPGJOR"));
        for (const QString suffix : {".txt", ".xml"})
            QVERIFY(QFileInfo::exists(folder_.filePath(QStringLiteral("Z/%1").arg(settlement) + suffix)));
        QCOMPARE(filesUnder(folder_.filePath(QStringLiteral("X")), QStringLiteral("*.xml")).size(), 1);
    }

    void theReceiptsAndReportsReadAsANorwegianTillsPrints()
    {
        QStringList prints = filesUnder(folder_.filePath(QStringLiteral("Receipt")), QStringLiteral("*.txt"));
        for (const QString report : {"Z", "X"})
            prints += filesUnder(folder_.filePath(report), QStringLiteral("*.txt"));
        // Keeps the loop below from passing on an empty or nearly empty list.
        QVERIFY(prints.size() > 40);
        const QRegularExpression commaAmount(QStringLiteral("\\d,\\d\\d\\b"));
        // Finds 12.50 but not 1.250, where a third digit follows. A date written 16.12.2026 would
        // be caught as well, since 6.12 fits the pattern.
        const QRegularExpression pointAmount(QStringLiteral("\\d\\.\\d\\d\\b"));
        // The match is case-sensitive and on whole words, so lower-case Norwegian month names and
        // longer words that begin with Mar pass.
        const QRegularExpression englishMonth(
            QStringLiteral("\\b(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec)\\b"));
        for (const QString& file : prints) {
            const QString text = readPrint(file);
            QVERIFY2(commaAmount.match(text).hasMatch(), qPrintable(file));
            QVERIFY2(!pointAmount.match(text).hasMatch(),
                     qPrintable(file + ": " + pointAmount.match(text).captured()));
            QVERIFY2(!englishMonth.match(text).hasMatch(), qPrintable(file));
        }
        // "Dato 16 des. 2026 ...": the date of each receipt with a Norwegian month.
        const QLocale norwegian(QLocale::NorwegianBokmal, QLocale::Norway);
        QStringList months;
        // A short month name can end in a point, as in "des."; escaping makes the pattern require
        // that point and not just any character.
        for (int month = 1; month <= 12; ++month)
            months.append(QRegularExpression::escape(norwegian.monthName(month, QLocale::ShortFormat)));
        const QRegularExpression dated(QStringLiteral("Dato \\d\\d (%1) \\d{4} ").arg(months.join('|')));
        const QStringList receipts =
            filesUnder(folder_.filePath(QStringLiteral("Receipt")), QStringLiteral("*.txt"));
        for (const QString& file : receipts)
            QVERIFY2(dated.match(readPrint(file)).hasMatch(), qPrintable(file));
    }

    void theTillOfTheFolderHandsOutTheChangeInCashAsTheDayDid()
    {
        IniFile ini(folder_.filePath(QStringLiteral("LumoraPOS.ini")));
        // A missing key yields the empty default and fails the comparison too.
        QCOMPARE(ini.ReadString(QStringLiteral("General"), QStringLiteral("AutoAddCashChange"), QString()),
                 QStringLiteral("1"));
    }

    void theSaftFileOfTheDayValidatesAndVerifies()
    {
        const QString saft = saftFileOfTheDay();
        QVERIFY(!saft.isEmpty());
        const QString publicKey = folder_.filePath(SigningKey::DefaultFileName + QStringLiteral(".pub"));
        QVERIFY(QFileInfo::exists(publicKey));
        QTemporaryDir work;
        // Both checkers return their errors as text, empty when there are none. The signature
        // chain is checked first, so a machine without the schema skips the schema check alone.
        QCOMPARE(SaftFileChecks::chainErrors(readFile(saft), publicKey, work.path()), QString());
        if (!QFileInfo::exists(SaftFileChecks::schemaFile()))
            QSKIP("the published schema is not installed");
        QCOMPARE(SaftFileChecks::schemaErrors(saft), QString());
    }

    // An auditor reads each code of the shop against the published code lists.
    void theSaftFileNamesTheStandardsCodeOfEveryGroupTenderAndEvent()
    {
        const QString saft = saftFileOfTheDay();
        QVERIFY(!saft.isEmpty());
        QDomDocument document;
        // With namespace processing off, elements keep their prefixed names, which is why the
        // lookups below spell out n1:.
        QVERIFY(document.setContent(readFile(saft), false));
        // A missing step gives a null element, not an error. The set of types then stays empty and
        // the comparison at the end fails.
        const QDomElement basics = document.documentElement()
                                       .firstChildElement(QStringLiteral("n1:company"))
                                       .firstChildElement(QStringLiteral("n1:basics"));
        QSet<QString> types;
        for (const QDomElement& basic : SaftFileChecks::elements(basics, QStringLiteral("n1:basic"))) {
            const QString type = SaftFileChecks::childText(basic, QStringLiteral("n1:basicType"));
            if (type != QLatin1String("04") && type != QLatin1String("12") && type != QLatin1String("13"))
                continue;
            const QString code = SaftFileChecks::childText(basic, QStringLiteral("n1:predefinedBasicID"));
            // The code must have five characters and begin with its own type: under type 12, 12001
            // passes while 13001 or an empty code fails.
            QVERIFY2(
                code.size() == 5 && code.startsWith(type),
                qPrintable(SaftFileChecks::childText(basic, QStringLiteral("n1:basicID")) + ": " + code));
            types.insert(type);
        }
        // Requires each of the three types at least once, so the loop cannot pass by skipping
        // everything.
        QCOMPARE(types, (QSet<QString>{QStringLiteral("04"), QStringLiteral("12"), QStringLiteral("13")}));
    }

    void aSecondRunAddsNothing()
    {
        const DayCounts before = counts();
        QString output;
        QCOMPARE(runDemoShopTool(folder_.path(), output), 0);
        QVERIFY2(!output.contains(QStringLiteral("demo day of trade made")), qPrintable(output));
        QVERIFY(counts() == before);
    }

    // A shop whose receipt numbers run out after the fifth sale: the sixth finds no receipt to sell on, and
    // the day stops there with what the till said, not with what a screen without a receipt would say next.
    void aDayWhoseReceiptNumbersRunOutStopsAtTheSaleWithoutAReceipt()
    {
        QTemporaryDir shop;
        QVERIFY(shop.isValid());
        // The program folder is a setting for the whole process. It points at the new shop while
        // its database is built and goes back before the next check, so a failure below does not
        // leave it wrong for other tests.
        ProgramFolder::setPath(shop.path());
        {
            // The inner block closes the connection before the tool opens the same database from
            // its own process.
            const QString link = db::DataLink::findFile(shop.path(), QStringLiteral("LumoraPOS.UDL"));
            db::DataLink::sqlite(QStringLiteral("LumoraPOS.db")).write(link);
            db::Connection connection(db::DataLink::read(link), nullptr, db::Connection::Missing::Create);
            upgradeToProgramSchema(connection);
            const qint64 last = connection.dialect().intMaximum();
            db::NumberSeries series(connection);
            // Starting the series at the maximum less 5 leaves five numbers, last - 4 to last, one
            // for each of the first five sales; the sixth gets none.
            series.SetNumberSeries(QStringLiteral("OR_ID"), last - 5);
        }
        ProgramFolder::setPath(folder_.path());
        QString output;
        QCOMPARE(runDemoShopTool(shop.path(), output), 1);
        QVERIFY2(output.contains(QStringLiteral("Demodagen stoppet ved salg 6: ")), qPrintable(output));
        QVERIFY2(output.contains(QStringLiteral("er brukt opp")), qPrintable(output));
        QVERIFY2(!output.contains(QStringLiteral("Cannot perform")), qPrintable(output));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDemoDay)
#include "tst_demoday.moc"

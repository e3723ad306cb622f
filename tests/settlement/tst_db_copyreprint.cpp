/*
 * Exercises the reprinting of stored receipt and settlement files against a real test database,
 * print files on disk and a recording printer. A typical test inserts an ORDRE row, writes the
 * matching print file, asks CopyReprint for its path and passes that path with the number to
 * PrintStoredCopy. It then looks both at the jobs played and at OR_KOPI_UTSKREVET, since a copy is
 * to be marked when it has been printed and left unmarked when it has not. The Swedish tests add a
 * peer that answers for the back office, so a control code must arrive before the copy is printed.
 * The database lives for the whole class, while init renews settings, printer and flags before
 * each test function and each data row.
 */
#include "support/HangGuard.h"
#include "XZReportFixture.h"

#include "DeviceRig.h"
#include "devices/Hardware.h"
#include "devices/ReceiptPrinter.h"
#include "PtyDevice.h"

#include "backoffice/client/ApiWrapper.h"
#include "backoffice/client/ControlUnitApiClient.h"
#include "fiscal/GreenGate.h"
#include "frame/config/IniDocument.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/fiscalsetup/ControlUnitStatus.h"
#include "frame/Functions.h"
#include "frame/ProgramFolder.h"
#include "frame/Windows1252.h"
#include "peers/backoffice/BackOfficePeer.h"
#include "settlement/CopyReprint.h"
#include "support/main/TestMain.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <limits>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// Both thrown by the Norwegian rule below and compared with the caught message, so the test shows
// that the rule's own text reaches the caller unchanged.
const QString oneCopyOnly =
    QStringLiteral("Det er ikke lov å skrive ut kopi mer enn èn kopi. (Kassasystemforskrifta : § 2-6 (4))");

// Creates the folders first, because QFile does not make missing ones. A failed open marks the
// test as failed but returns only from this helper, so the caller runs on.
void writePrintFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A Swedish shop's rules as the copy asks them; the unit's status is the back office's business.
struct SwedishControlUnit final : IControlUnitStatus
{
    // Counts the availability checks, so that a test can require exactly one for each copy.
    int checks = 0;
    bool Swedish() const override { return true; }
    bool IsGreenGateNeeded() const override { return true; }
    void CheckGreenGateAvailable(bool) override { ++checks; }
    QString TaxSwedenPosId() const override { return QStringLiteral("POS1"); }
    QString TaxSwedenUnitId() const override { return QStringLiteral("UNIT1"); }
};

} // namespace

// Copies of what the till printed: where the print files are, the copy print and the one-copy rule.
class TestDbCopyReprint : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestDatabase> database_;
    IniDocument ini_;
    RecordingJobPrinter printer_;
    // The rule lambda captures this and reads the flag when it is called, so its value at the time
    // of printing decides, not the one at the time copies() ran.
    bool certified_ = true;

    db::Connection& c() { return database_->connection(); }

    // Builds a reprinter for receipts or settlements over the shared settings and printer. Its
    // rule throws on every call while certified_ is true; a first copy therefore gets through only
    // because the rule is not asked before the receipt carries a mark.
    CopyReprint copies(TPrintType type)
    {
        // Norway's rule as the fiscal rules give it.
        const auto oneCopyRule = [this] {
            if (certified_)
                throw Exception(oneCopyOnly);
        };
        return CopyReprint({c(), ini_, oneCopyRule, &printer_, database_->folder(),
                            QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                            QByteArray("\x1b"
                                       "i")},
                           type);
    }

    // Leaves the one-copy rule empty and supplies the control unit instead. Rules and gate are
    // passed on as pointers, so both must outlive the returned object, which the tests ensure by
    // declaring them before it.
    CopyReprint swedishCopies(IControlUnitStatus& rules, TGreenGate& gate)
    {
        CopyReprintServices services{c(),
                                     ini_,
                                     {},
                                     &printer_,
                                     database_->folder(),
                                     QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                                     QByteArray("\x1bi")};
        services.controlUnitRules = &rules;
        services.controlUnit = &gate;
        return CopyReprint(services, TPrintType::ptReceipt);
    }

    // Department 12 and till 3 belong with the name 12_3 that the tests give the peer at start,
    // and the password is the same on both sides. Change them together, or the client and its peer
    // no longer agree.
    static TapiWrapperSettings swedishApi(const BackOfficePeer& peer)
    {
        TapiWrapperSettings settings;
        settings.BaseUrl = peer.baseUrl();
        settings.DepartmentNumber = QStringLiteral("12");
        settings.TillNumber = QStringLiteral("3");
        settings.ApiPassword = QStringLiteral("hemmelig");
        return settings;
    }

    // Stores the file under a folder named by the whole-number quotient of id and 255, so 510 goes
    // to Receipt/2/510.txt. The text is encoded as Windows-1252 without a leading mark, which
    // makes the ø a single byte, and its last line begins with a control byte so that the copy has
    // a barcode line to drop.
    void receiptFile(qint64 id)
    {
        writePrintFile(
            QDir(database_->folder()).filePath(QStringLiteral("Receipt/%1/%2.txt").arg(id / 255).arg(id)),
            Windows1252::encode(QStringLiteral("Butikken\r\n\r\nBrød     12,50\r\n\x1dHk123\r\n")));
    }

    // Callers only ask whether the value is null: null means that no copy has been recorded for
    // the receipt.
    QVariant copyMark(qint64 id)
    {
        return c()
            .query("SELECT OR_KOPI_UTSKREVET FROM ORDRE WHERE OR_ID = ?", {id})
            .first("OR_KOPI_UTSKREVET");
    }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
    }
    void cleanupTestCase() { database_.reset(); }
    void init()
    {
        c().exec("DELETE FROM ORDRE_MVA_SATS");
        setUpSettlementShop(c());
        c().exec("INSERT INTO KUNDE (KU_ID, KU_NAVN) VALUES (1, 'Kontantkunde')");
        // Settings and printer are replaced by assignment, so their addresses stay the same while
        // recorded jobs and the fail flag of the test before are gone.
        ini_ = IniDocument();
        printer_ = RecordingJobPrinter();
        certified_ = true;
    }

    // The rows sit around the folder boundary: 254 / 255 gives 0, 255 / 255 gives 1 and 510 / 255
    // gives 2. A divisor of 256 would put both 255 and 510 in the wrong folder.
    void printFileOfAReceipt_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("path");
        QTest::newRow("510") << qint64(510) << "Receipt/2/510.txt";
        QTest::newRow("254") << qint64(254) << "Receipt/0/254.txt";
        QTest::newRow("255") << qint64(255) << "Receipt/1/255.txt";
    }
    void printFileOfAReceipt()
    {
        QFETCH(qint64, id);
        QFETCH(QString, path);
        receiptFile(id);
        QCOMPARE(copies(TPrintType::ptReceipt).GetCopyFileName(id), QDir(database_->folder()).filePath(path));
    }

    // The first number, 2147483647, still fits in a signed 32-bit integer. The second does not:
    // cut down to 32 bits, 3000000001 would become −1294967295, so a narrowing anywhere between
    // search, path and mark shows up.
    void aLargeReceiptNumberHasItsCopyFound_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::newRow("the largest 32-bit number") << qint64(std::numeric_limits<qint32>::max());
        QTest::newRow("above 2^31") << qint64(3000000001);
    }
    void aLargeReceiptNumberHasItsCopyFound()
    {
        QFETCH(qint64, id);
        if (id > std::numeric_limits<qint32>::max() && database_->engine() == db::Engine::PostgreSQL)
            QSKIP("OR_ID is a 32-bit int on PostgreSQL; its number series ends before such a number");
        c().exec("INSERT INTO ORDRE (OR_ID, OR_STATUS, OR_AN_ID, OR_KU_ID, OR_TIDSPUNKT) VALUES (?, 0, 'K1', "
                 "1, ?)",
                 {id, QDateTime::currentDateTime()});
        // The print file named as the sale names it.
        ProgramFolder::setPath(database_->folder());
        // The path comes from the sale's naming function and not from receiptFile. If sale and
        // copy named files differently, the copy would find no file and nothing would be played.
        writePrintFile(Functions::GetReceiptFileName(id), "Butikken\r\n");
        CopyReprint copy = copies(TPrintType::ptReceipt);
        CopySearch search;
        search.meBongNummer = QString::number(id);
        const db::Rows rows = copy.Search(search);
        QCOMPARE(rows.size(), 1);
        const qint64 found = rows.value(0, "OR_ID").toLongLong();
        QCOMPARE(found, id);
        // Uses the number read back from the search result, so the value makes the whole round
        // trip from text to database to print file.
        copy.PrintStoredCopy(copy.GetCopyFileName(found), found);
        QCOMPARE(printer_.played.size(), 1);
        QCOMPARE(printer_.played.first().at(2), QStringLiteral("*Butikken"));
        QVERIFY(!copyMark(id).isNull());
    }

    // The four rows hold the same word and line end in different bytes and must all decode to the
    // same text.
    void printFileIsDecodedByItsMark_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The literal is split because a hex escape takes in every hex digit that follows. Written
        // together, the d after \xf8 would become part of the escape; the splits in the rows below
        // guard a B and a d in the same way.
        QTest::newRow("ANSI") << QByteArray("Br\xf8"
                                            "d\r\n");
        QTest::newRow("UTF-8 mark") << QByteArray("\xef\xbb\xbf"
                                                  "Br\xc3\xb8"
                                                  "d\r\n");
        // The length is given because the bytes contain NULs, at which a plain literal would be
        // cut off: 2 bytes of mark and 6 characters of 2 bytes make 14.
        QTest::newRow("UTF-16 LE mark") << QByteArray("\xff\xfe"
                                                      "B\0r\0\xf8\0d\0\r\0\n\0",
                                                      14);
        // Without the explicit 7 the array would end after "Br". The expected text has no trace of
        // the NUL, so decoding has to drop it rather than stop there or keep it.
        QTest::newRow("NUL inside") << QByteArray("Br\0\xf8"
                                                  "d\r\n",
                                                  7);
    }
    void printFileIsDecodedByItsMark()
    {
        QFETCH(QByteArray, bytes);
        const QString path = QDir(database_->folder()).filePath("Receipt/0/77.txt");
        writePrintFile(path, bytes);
        QCOMPARE(CopyReprint::ReadStoredText(path), QStringLiteral("Brød\r\n"));
    }

    // Prints the same receipt twice through one reprinter. The first run plays a job and sets the
    // mark; the second finds the mark, asks the rule and ends in its exception before anything
    // more reaches the printer.
    void firstCopyInNorwayIsMarkedAndASecondRefused()
    {
        addFixtureReceipt(c(), 510, 0, QDateTime(QDate(2026, 3, 5), QTime(10, 0)), {}, {});
        receiptFile(510);
        CopyReprint copy = copies(TPrintType::ptReceipt);
        copy.PrintStoredCopy(copy.GetCopyFileName(510), 510);
        QCOMPARE(printer_.played.size(), 1);
        const QStringList lines = printer_.played.first();
        // A heading and a blank line come before the stored text. Lines with text get an asterisk
        // in front, while blank lines stay blank.
        QCOMPARE(lines.mid(0, 5), QStringList({"KOPI", "", "*Butikken", "", "*Brød     12,50"}));
        QCOMPARE(lines.at(5), QString()); // the barcode is left out
        QVERIFY(!copyMark(510).isNull());
        try {
            copy.PrintStoredCopy(copy.GetCopyFileName(510), 510);
            QFAIL("a second copy was printed");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), oneCopyOnly);
        }
        QCOMPARE(printer_.played.size(), 1);
    }

    // With certified_ off the rule returns without throwing, so the mark left by the first copy
    // does not stop the second.
    void withoutCertificationEveryCopyPrints()
    {
        certified_ = false;
        addFixtureReceipt(c(), 12, 0, QDateTime(QDate(2026, 3, 5), QTime(10, 0)), {}, {});
        receiptFile(12);
        // Turns off the asterisk only: the stored text still begins at index 2, below the heading
        // and its blank line.
        ini_.WriteString("Printer", "InsertAsteriskOnCopy", "0");
        CopyReprint copy = copies(TPrintType::ptReceipt);
        copy.PrintStoredCopy(copy.GetCopyFileName(12), 12);
        copy.PrintStoredCopy(copy.GetCopyFileName(12), 12);
        QCOMPARE(printer_.played.size(), 2);
        QCOMPARE(printer_.played.last().at(2), QStringLiteral("Butikken"));
    }

    // The mark has to come after a successful print. certified_ is still true here, so a mark left
    // by the failed attempt would make the retry throw instead of playing its job.
    void failedPrintLeavesNoMark()
    {
        addFixtureReceipt(c(), 13, 0, QDateTime(QDate(2026, 3, 5), QTime(10, 0)), {}, {});
        receiptFile(13);
        printer_.fail = true;
        CopyReprint copy = copies(TPrintType::ptReceipt);
        QVERIFY_THROWS_EXCEPTION(Exception, copy.PrintStoredCopy(copy.GetCopyFileName(13), 13));
        QVERIFY(copyMark(13).isNull());
        printer_.fail = false;
        copy.PrintStoredCopy(copy.GetCopyFileName(13), 13);
        QCOMPARE(printer_.played.size(), 1);
    }

    void copyToAPrinterThatDoesNotAnswerIsNotMarked()
    {
        addFixtureReceipt(c(), 15, 0, QDateTime(QDate(2026, 3, 5), QTime(10, 0)), {}, {});
        receiptFile(15);
        DeviceRig rig;
        PtyDevice& line = rig.plug(1);
        auto hardware = rig.hardware();
        hardware->ReceiptPrinter()->SetPort(QStringLiteral("COM1"));
        hardware->PortChanged();
        hardware->OpenSerials();
        // The far end closes only after the ports were opened, so opening succeeds and the failure
        // comes when the copy is written.
        line.Close();
        ReceiptPrinterPlayer player(*hardware->ReceiptPrinter());
        CopyReprint copy({c(),
                          ini_,
                          {},
                          &player,
                          database_->folder(),
                          QLocale(QLocale::NorwegianBokmal, QLocale::Norway),
                          QByteArray("\x1bi")},
                         TPrintType::ptReceipt);
        // The failure reaches the caller as EAbort, after the clerk has been told once in a
        // message that names the port.
        QVERIFY_THROWS_EXCEPTION(EAbort, copy.PrintStoredCopy(copy.GetCopyFileName(15), 15));
        QVERIFY(copyMark(15).isNull());
        QCOMPARE(rig.prompter.seen().size(), 1);
        QVERIFY(rig.prompter.seen().first().startsWith(
            QStringLiteral("Klarte ikke å skrive til serieport COM1")));
    }

    // A receipt without a print file is passed over silently: no exception, no job and no mark, so
    // a copy can still be made if the file turns up later.
    void missingFilePrintsNothing()
    {
        addFixtureReceipt(c(), 14, 0, QDateTime(QDate(2026, 3, 5), QTime(10, 0)), {}, {});
        CopyReprint copy = copies(TPrintType::ptReceipt);
        copy.PrintStoredCopy(copy.GetCopyFileName(14), 14);
        QVERIFY(printer_.played.isEmpty());
        QVERIFY(copyMark(14).isNull());
    }

    // Settlement files lie directly in Z, without the numbered subfolders used for receipts, and
    // their copies carry a heading of their own.
    void settlementCopyIsFoundWhateverTheCase()
    {
        c().exec(
            "INSERT INTO OPPGJOR (OP_ID, OP_AN_ID, OP_TIDSPUNKT, OP_STATUS, OP_TYPE) VALUES (7, 'K1', ?, 0, "
            "'NORMAL')",
            {QDateTime(QDate(2026, 3, 5), QTime(22, 0))});
        writePrintFile(QDir(database_->folder()).filePath("Z/7.txt"), "Z-RAPPORT\r\n");
        CopyReprint copy = copies(TPrintType::ptOppgjor);
        QCOMPARE(copy.GetCopyFileName(7), QDir(database_->folder()).filePath("Z/7.txt"));
        copy.PrintStoredCopy(copy.GetCopyFileName(7), 7);
        QCOMPARE(printer_.played.first().mid(0, 3), QStringList({"KOPI AV OPPGJØR", "", "*Z-RAPPORT"}));
        QCOMPARE(c().query("SELECT COUNT(*) FROM OPPGJOR WHERE OP_ID = 7").value(0, 0).toInt(), 1);
    }

    void lastReceiptOnlyListsTheHighestNumber()
    {
        ini_.WriteString("General", "CopyOfLastReceiptOnly", "1");
        // The order 4, 9, 6 keeps the highest number from being either the first or the last one
        // inserted, so picking by insertion order gives the wrong row.
        for (int id : {4, 9, 6})
            c().exec("INSERT INTO ORDRE (OR_ID, OR_STATUS, OR_AN_ID, OR_KU_ID, OR_TIDSPUNKT) VALUES (?, 0, "
                     "'K1', 1, ?)",
                     {id, QDateTime::currentDateTime()});
        CopyReprint copy = copies(TPrintType::ptReceipt);
        QVERIFY(copy.CopyOfLastReceiptOnly());
        const db::Rows rows = copy.OpenList();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, "OR_ID").toInt(), 9);
    }

    // Receipts 1 and 2 stand on the first and last second of the day, and both must be found;
    // receipt 3, at noon the next day, must not. Receipt 2 has status 1, cancelled, and comes
    // first because it is the newest.
    void searchByDayListsCancelledReceiptsToo()
    {
        const QDate day(2026, 3, 4);
        for (const auto& [id, status, time] : QList<std::tuple<int, int, QTime>>{
                 {1, 0, QTime(0, 0)}, {2, 1, QTime(23, 59, 59)}, {3, 0, QTime(12, 0)}})
            c().exec("INSERT INTO ORDRE (OR_ID, OR_STATUS, OR_AN_ID, OR_KU_ID, OR_TIDSPUNKT) VALUES (?, ?, "
                     "'K1', 1, ?)",
                     {id, status, QDateTime(id == 3 ? day.addDays(1) : day, time)});
        CopyReprint copy = copies(TPrintType::ptReceipt);
        CopySearch search;
        search.deDato = day;
        db::Rows rows = copy.Search(search);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.value(0, "OR_ID").toInt(), 2);
        // With cancelled receipts hidden, only receipt 1 is left of the two.
        search.cbVisKansellerteBonger = false;
        QCOMPARE(copy.Search(search).size(), 1);
        search.meSearchAmount = QStringLiteral("tolv");
        try {
            copy.Search(search);
            QFAIL("no refusal");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Du må taste inn et gyldig beløp"));
        }
    }

    // An empty reply leaves the peer with its own default answer. Each codeLines holds four
    // printed lines in a row, starting one line above the last part of the code: blank for a code
    // in one piece, the first half including its semicolon for a code in two.
    void aSwedishCopyIsPrintedWithTheControlUnitsCode_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QStringList>("codeLines");
        QTest::newRow("the unit's code") << QString() << QStringList({"", "ABCD1234", "", "UNIT1"});
        QTest::newRow("a code in two parts")
            << R"({"success": true, "result": {"unitId": "UNIT1", "code": "12345678;ABCDEFGH"}})"
            << QStringList({"12345678;", "ABCDEFGH", "", "UNIT1"});
    }
    // Follows one copy from database to control unit and back: the receipt goes out to the peer,
    // the code in the answer is printed with the copy, and code and unit are stored on the ORDRE
    // row.
    void aSwedishCopyIsPrintedWithTheControlUnitsCode()
    {
        QFETCH(QString, reply);
        QFETCH(QStringList, codeLines);
        BackOfficePeer peer;
        QVERIFY(peer.start(QStringLiteral("12_3"), QStringLiteral("hemmelig")));
        if (!reply.isEmpty())
            QVERIFY(peer.setReply(QJsonObject{{"route", "GreenGate/SendReceipt"}, {"body", reply}}));
        TapiWrapper api(swedishApi(peer));
        // The client may need a moment before it reports the peer as available, so the test polls
        // with a time limit instead of asking once.
        QTRY_VERIFY_WITH_TIMEOUT(api.Available(), HangGuardMs);
        TControlUnitApiClient client(api);
        ScriptedPrompter prompter;
        TGreenGate gate(&client, prompter);
        SwedishControlUnit rules;
        // The amounts agree with each other: 2 × 62.50 = 125 paid, made up of a base of 100 and 25
        // in VAT at 25 percent, which is the row inserted next.
        addFixtureReceipt(c(), 510, 0, QDateTime(QDate(2026, 3, 5), QTime(10, 0)),
                          {{"V1", "2", "62.50", "0", "25"}}, {{1, "125"}});
        c().exec("INSERT INTO ORDRE_MVA_SATS (ORMS_OR_ID, ORMS_GRUNNLAG, ORMS_SATS, ORMS_BELOP) VALUES (510, "
                 "100, 25, 25)");
        receiptFile(510);
        CopyReprint copy = swedishCopies(rules, gate);
        copy.PrintStoredCopy(copy.GetCopyFileName(510), 510);

        QCOMPARE(prompter.problems(), QString());
        QCOMPARE(rules.checks, 1);
        QCOMPARE(printer_.played.size(), 1);
        const QStringList lines = printer_.played.first();
        const qsizetype code = lines.indexOf(codeLines.at(1));
        // indexOf gives −1 when the code is missing, and the slice below starts at code − 1, so
        // the position must be above 0.
        QVERIFY2(code > 0, qPrintable(lines.join('\n')));
        QCOMPARE(lines.mid(code - 1, 4), codeLines);
        QVERIFY(lines.indexOf(QStringLiteral("*Brød     12,50")) < code);
        const db::Rows marked = c().query(
            "SELECT OR_KOPI_UTSKREVET, OR_SE_TAX_CONTROL_CODE_KOPI, OR_SE_TAX_UNIT_ID_KOPI FROM ORDRE WHERE "
            "OR_ID = 510");
        QVERIFY(!marked.isNull(0, "OR_KOPI_UTSKREVET"));
        // Joining the first two expected lines gives the undivided code: "" + "ABCD1234" in one
        // row, "12345678;" + "ABCDEFGH" in the other. The split is thus for paper only.
        QCOMPARE(marked.first("OR_SE_TAX_CONTROL_CODE_KOPI").toString(), codeLines.at(0) + codeLines.at(1));
        QCOMPARE(marked.first("OR_SE_TAX_UNIT_ID_KOPI").toString(), QStringLiteral("UNIT1"));
        QJsonObject sent;
        // The peer records each request body as a string, so the JSON inside it is parsed a second
        // time. Should no request match, sent stays empty, receiptType reads as 0 and the check
        // for 1 fails.
        for (const QJsonValue& request : peer.requests())
            if (request.toObject()
                    .value(QStringLiteral("path"))
                    .toString()
                    .endsWith(QStringLiteral("GreenGate/SendReceipt")))
                sent = QJsonDocument::fromJson(
                           request.toObject().value(QStringLiteral("body")).toString().toUtf8())
                           .object()
                           .value(QStringLiteral("receipt"))
                           .toObject();
        QCOMPARE(sent.value(QStringLiteral("receiptType")).toInt(), 1); // a copy
        QCOMPARE(sent.value(QStringLiteral("receiptId")).toInt(), 510);
        peer.stop();
    }

    // An outright refusal and a success with an empty code must end alike, so the success flag
    // alone is not enough to let a copy through.
    void aSwedishCopyWithoutACodeIsRefused_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::newRow("refused") << R"({"success": false, "message": "full"})";
        QTest::newRow("success without a code")
            << R"({"success": true, "result": {"unitIdLength": 5, "unitId": "UNIT1", "code": ""}})";
    }
    void aSwedishCopyWithoutACodeIsRefused()
    {
        QFETCH(QString, reply);
        BackOfficePeer peer;
        QVERIFY(peer.start(QStringLiteral("12_3"), QStringLiteral("hemmelig")));
        QVERIFY(peer.setReply(QJsonObject{{"route", "GreenGate/SendReceipt"}, {"body", reply}}));
        TapiWrapper api(swedishApi(peer));
        QTRY_VERIFY_WITH_TIMEOUT(api.Available(), HangGuardMs);
        TControlUnitApiClient client(api);
        ScriptedPrompter prompter;
        // The clerk gives up on the unit.
        prompter.expectQuestion(
            QStringLiteral("Problemer med kommunikasjonen til Skatteverket. Trykk OK for å "
                           "prøve igjen. Melding (Klarte ikke å få kode fra GreenGate)"),
            false);
        TGreenGate gate(&client, prompter);
        SwedishControlUnit rules;
        addFixtureReceipt(c(), 511, 0, QDateTime(QDate(2026, 3, 5), QTime(10, 0)),
                          {{"V1", "1", "12.50", "0", "25"}}, {{1, "12.50"}});
        receiptFile(511);
        CopyReprint copy = swedishCopies(rules, gate);
        // The clerk's no to trying again ends the attempt, and the gate's failure comes out as an
        // exception. The checks after it show that this happens before printing and marking.
        try {
            copy.PrintStoredCopy(copy.GetCopyFileName(511), 511);
            QFAIL("the copy was not refused");
        } catch (const Exception& e) {
            QCOMPARE(e.message(), QStringLiteral("Klarte ikke å få kode fra GreenGate"));
        }
        QCOMPARE(prompter.problems(), QString());
        QVERIFY(printer_.played.isEmpty());
        QVERIFY(copyMark(511).isNull());
        peer.stop();
    }

    // Receipt 1 is the oldest and the only one at 123.45, with 1005 newer ones after it. If the
    // list were cut to its 1000 newest rows before the amount was compared, the search would miss
    // it.
    void searchByAmountFindsAReceiptBeyondTheListsLimit()
    {
        {
            // Gathers the inserts and updates for all 1006 receipts in one transaction, committed
            // before the search runs.
            db::Transaction receipts(c());
            const QDateTime morning(QDate(2026, 3, 4), QTime(8, 0));
            for (int id = 1; id <= 1006; ++id) {
                addFixtureReceipt(c(), id, 0, morning.addSecs(id),
                                  {{"V1", "1", id == 1 ? "123.45" : "99.90", "0", "15"}}, {});
                c().exec("UPDATE ORDRE SET OR_KU_ID = 1 WHERE OR_ID = ?", {id});
            }
            receipts.commit();
        }
        CopyReprint copy = copies(TPrintType::ptReceipt);
        CopySearch search;
        search.meSearchAmount = QStringLiteral("123,45");
        const db::Rows rows = copy.Search(search);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, "OR_ID").toInt(), 1);
        search.meSearchAmount = QStringLiteral("99,9");
        // 1005 receipts match, but the list stops at 1000. The typed 99,9 equals the stored 99.90,
        // so amounts are compared as numbers and not as text.
        QCOMPARE(copy.Search(search).size(), 1000);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbCopyReprint)
#include "tst_db_copyreprint.moc"

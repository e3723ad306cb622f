#include "UploadRig.h"

#include "frame/mainwindow/ThreadList.h"
#include "services/PosToLumora.h"
#include "services/ReconciliationUpload.h"
#include "support/main/TestMain.h"
#include "support/ManualClock.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <optional>

namespace {

// Local time with three digits of milliseconds and no zone; the quotes keep the T as a plain
// letter. It must match how the message writes its times, since the golden text is filled in with
// it.
const QString isoFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz");

// The defaults describe an ordinary receipt of today that has already been sent, so {1002} is
// enough for one; {302, 1, false} is a stock count still waiting to go up.
struct SettlementReceipt
{
    int id = 0;
    int stockCount = 0;
    bool stamped = true;
    int ageDays = 0;
};

// Finishes the settlement ten minutes after its start and leaves the transfer stamp out of the
// insert, so it begins as unsent.
void addSettlement(db::Connection& c, int id, const QDateTime& at,
                   const QString& kind = QStringLiteral("NORMAL"))
{
    c.exec(QStringLiteral("INSERT INTO Oppgjor (OP_ID, OP_AN_ID, OP_TIDSPUNKT, OP_TYPE, OP_TIDSPUNKTFERDIG) "
                          "VALUES (?, '1042', ?, ?, ?)"),
           {id, at, kind, at.addSecs(600)});
}

void addReceiptOf(db::Connection& c, int settlement, const SettlementReceipt& receipt)
{
    // Two hours are taken off on top of the age, so 364 days becomes 364 days and 2 hours, still
    // clear of 365, and 366 lies clear on the other side.
    const QDateTime sold = QDateTime::currentDateTime().addDays(-receipt.ageDays).addSecs(-7200);
    // An unstamped receipt binds a null variant that keeps the date-time type, so the column gets
    // NULL rather than an empty text.
    c.exec(QStringLiteral(
               "INSERT INTO Ordre (OR_ID, OR_KU_ID, OR_AN_ID, OR_OP_ID, OR_TIDSPUNKT, OR_TIDSPUNKTFERDIG, "
               "OR_STATUS, OR_VARETELLING, OR_KLAR_FOR_LUMORA, OR_OVERFORT_TIL_LUMORA) "
               "VALUES (?, 0, 7, ?, ?, ?, 0, ?, 1, ?)"),
           {receipt.id, settlement, sold, sold.addSecs(30), receipt.stockCount,
            receipt.stamped ? QVariant(sold.addSecs(60)) : QVariant(QMetaType::fromType<QDateTime>())});
}

// Only tells whether a transfer time is there; its value is not checked.
bool stamped(db::Connection& c, int settlement)
{
    return !c.query(QStringLiteral("SELECT OP_OVERFORT_TIL_LUMORA FROM Oppgjor WHERE OP_ID = ?"),
                    {settlement})
                .first(QStringLiteral("OP_OVERFORT_TIL_LUMORA"))
                .isNull();
}

} // namespace

class TestDbReconciliationUpload : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        upgradeToProgramSchema(database_);
        QVERIFY2(backOffice_.start(), "the stand-in back office did not answer");
    }
    void init()
    {
        QVERIFY(backOffice_.peer().reset());
        QVERIFY(backOffice_.peer().keepOrders());
        db::Connection& c = database_.connection();
        // Line tables come before their heads, and Oppgjor after the tables that point to it, so
        // that no row is left referring to a deleted one. ANSATT, Vare and SIGNATUR are not
        // emptied, which addGoldenSettlement() has to allow for.
        for (const char* table : {"KASSEUTTAK", "VAREBESTILLINGLINJE", "VAREBESTILLING", "VAREMOTTAKLINJE",
                                  "VAREMOTTAK", "VEDLEGG", "OPPGJORSIGNATUR", "EKSTRAANSATTOPPGJOR", "Logg",
                                  "OppgjorLinje", "OppgjorBetaling", "Ordre", "Oppgjor", "LUMORA_OPERASJON"})
            c.exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        // A fresh log for each case, with the old sink removed first; the cases count lines, and
        // lines from an earlier case would spoil the count.
        log_ = std::make_shared<RecordingLog>();
        logger_.ClearSinks();
        logger_.AddSink(log_);
    }

    void theMessageOfASettlementIsTheGoldenOne()
    {
        // Yesterday rather than a fixed date, since a fixed one would in time grow too old to be
        // selected.
        const QDateTime at(QDate::currentDate().addDays(-1), QTime(21, 5));
        addGoldenSettlement(database_.connection(), at);
        // The clock stands still, so a time that the upload reads from it is the same in every run
        // and can be written out in the fixture.
        const ManualClock clock(QDateTime(QDate(2026, 3, 5), QTime(21, 11, 30, 250)));
        QCOMPARE(uploadOnWorker(clock), QString());
        QVERIFY(stamped(database_.connection(), 412));

        QFile file(qEnvironmentVariable("LUMORA_SOURCE_DIR") +
                   QStringLiteral("/tests/fixtures/services/ShopReconciliation.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The three placeholders follow the moving date: with a start of 21:05:00.000, the finish
        // becomes 21:15:00.000 and the events 21:04:00.000.
        const QString golden =
            QString::fromUtf8(file.readAll())
                .replace(QStringLiteral("${START}"), at.toString(isoFormat))
                .replace(QStringLiteral("${FINISHED}"), at.addSecs(600).toString(isoFormat))
                .replace(QStringLiteral("${EVENT}"), at.addSecs(-60).toString(isoFormat));
        const QJsonObject expected = QJsonDocument::fromJson(golden.toUtf8()).object();
        // Broken JSON parses to an empty object, and createdBody() also gives an empty one when
        // nothing was sent; without this check the two would compare as equal.
        QVERIFY(!expected.isEmpty());
        const QJsonObject sent = createdBody();
        // Compared as text so that a difference can be read in the test output. QJsonObject keeps
        // its keys sorted, so the order of members does not matter, while the order within lists
        // does.
        QCOMPARE(QString::fromUtf8(QJsonDocument(sent).toJson()),
                 QString::fromUtf8(QJsonDocument(expected).toJson()));
        QCOMPARE(log_->lines(QStringLiteral("INF")).size(), 1);
        QVERIFY(log_->lines(QStringLiteral("INF"))
                    .first()
                    .startsWith(QStringLiteral("Reconciliation 412 successfully sent to Lumora in ")));
    }

    // Without signatures and attachments those two lists are left out; the others are there, empty.
    void aBareSettlementCarriesItsEmptyLists()
    {
        addSettlement(database_.connection(), 7, QDateTime::currentDateTime().addDays(-1));
        QCOMPARE(uploadOnWorker(), QString());
        const QJsonObject sent = createdBody();
        // A missing key also gives an empty array from toArray(), so isArray() is what proves that
        // the list is really there.
        for (const char* list : {"orderIdList", "reconciliationPayments", "reconciliationLines",
                                 "shopLogDtos", "shopExtraEmployeeReconciliationDtos", "shopGoodsReceiptDtos",
                                 "shopPurchaseOrderDtos", "posCashWitdrawalDtos"})
            QVERIFY2(sent.value(QLatin1String(list)).isArray() &&
                         sent.value(QLatin1String(list)).toArray().isEmpty(),
                     list);
        QVERIFY(!sent.contains(QStringLiteral("shopReconciliationSignatureDtos")));
        QVERIFY(!sent.contains(QStringLiteral("shopAttachmentDtos")));
        QVERIFY(!sent.contains(QStringLiteral("collectedByLumoraTime")));
        // The row's finish time lies ten minutes after its start, so equal values here mean that
        // endTime does not come from OP_TIDSPUNKTFERDIG.
        QCOMPARE(sent.value(QStringLiteral("endTime")), sent.value(QStringLiteral("startTime")));
    }

    void whichSettlementsAPassTakes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("settlementAgeDays");
        QTest::addColumn<QList<int>>("unstampedReceipts"); // stock count, age in days
        QTest::addColumn<bool>("taken");
        QTest::newRow("all receipts stamped") << "NORMAL" << 1 << QList<int>{} << true;
        QTest::newRow("a receipt waits") << "NORMAL" << 1 << QList<int>{0, 0} << false;
        QTest::newRow("an unstamped stock count") << "NORMAL" << 1 << QList<int>{1, 0} << true;
        // 364 and 366 days bracket the limit of about a year: the younger receipt still holds its
        // settlement back, the older one no longer does. The exact day of the limit is not tested.
        QTest::newRow("an unstamped receipt of 364 days") << "NORMAL" << 1 << QList<int>{0, 364} << false;
        QTest::newRow("an unstamped receipt of 366 days") << "NORMAL" << 1 << QList<int>{0, 366} << true;
        QTest::newRow("another kind") << "X" << 1 << QList<int>{} << false;
        // Its receipt is stamped, so it is the age of the settlement alone that keeps it out.
        QTest::newRow("settlement of 366 days") << "NORMAL" << 366 << QList<int>{} << false;
    }
    void whichSettlementsAPassTakes()
    {
        QFETCH(QString, kind);
        QFETCH(int, settlementAgeDays);
        QFETCH(QList<int>, unstampedReceipts);
        QFETCH(bool, taken);
        db::Connection& c = database_.connection();
        addSettlement(c, 20, QDateTime::currentDateTime().addDays(-settlementAgeDays), kind);
        addReceiptOf(c, 20, {201});
        // The list is either empty or holds exactly two numbers. {0, 364} becomes receipt 202, no
        // stock count, unstamped, 364 days old.
        if (!unstampedReceipts.isEmpty())
            addReceiptOf(c, 20, {202, unstampedReceipts[0], false, unstampedReceipts[1]});
        // Read after the worker's connection is gone, so Selection() must return rows that do not
        // depend on its session.
        db::Rows rows;
        QCOMPARE(runOnWorker([&] {
                     db::Connection session(database_.dataLink());
                     rows = TReconciliationUpload(session, backOffice_.api(), backOffice_.api(), logger_,
                                                  {UploadBackOffice::cashPointId(), 10000, {}})
                                .Selection();
                 }),
                 QString());
        QCOMPARE(rows.size(), taken ? 1 : 0);
    }

    // One pass of the upload thread: the receipts first, then the settlement that waited for them; one
    // holding a stock count goes up with it, listing it.
    void aSettlementGoesUpOnceItsReceiptsAre()
    {
        db::Connection& c = database_.connection();
        addSettlement(c, 30, QDateTime::currentDateTime().addDays(-1));
        // Receipt 301 holds the settlement back until it is sent, so the settlement can go up in
        // this pass only if it is selected after the receipts are stamped. Receipt 302 is a stock
        // count and does not hold it back.
        addReceiptOf(c, 30, {301, 0, false});
        addReceiptOf(c, 30, {302, 1, false});
        QCOMPARE(runOnePass(), QStringList());
        const QStringList routes = backOffice_.routes();
        QVERIFY(routes.contains(QStringLiteral("ShopReconciliation/Create")));
        // The last receipt request must come before the first settlement request.
        QVERIFY(routes.lastIndexOf(QStringLiteral("ShopOrder/Create")) <
                routes.indexOf(QStringLiteral("ShopReconciliation/Create")));
        QVERIFY(stamped(c, 30));
        QJsonArray listed;
        for (const QJsonValue& receipt : createdBody().value(QStringLiteral("orderIdList")).toArray())
            listed.append(receipt.toObject().value(QStringLiteral("id")));
        QCOMPARE(listed, (QJsonArray{301, 302}));
    }

    void aSettlementTheBackOfficeHoldsIsStampedWithoutSending()
    {
        addSettlement(database_.connection(), 40, QDateTime::currentDateTime().addDays(-1));
        // The back office answers the query with the same id as the row, as after an earlier
        // upload whose stamp was never written. Creating it again would send it twice.
        QVERIFY(backOffice_.peer().setReply(QJsonObject{
            {"route", "ShopReconciliation/Query"},
            {"body",
             R"({"shopReconciliations":[{"id":40,"departmentId":5012,"startTime":"2026-03-01T21:05:00.000"}]})"}}));
        QCOMPARE(uploadOnWorker(), QString());
        QVERIFY(!backOffice_.routes().contains(QStringLiteral("ShopReconciliation/Create")));
        QVERIFY(stamped(database_.connection(), 40));
    }

    void aRefusedSettlementEndsThePassUnstamped_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::newRow("error") << 500 << R"({"message":"nei"})";
        // A success status is not enough: without an answer in the body the settlement counts as
        // not sent.
        QTest::newRow("empty answer") << 200 << "";
    }
    void aRefusedSettlementEndsThePassUnstamped()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        // Two settlements are waiting, so that stopping can be seen: after the failure of 51 there
        // is one Create request, and 52 is neither tried nor stamped.
        addSettlement(database_.connection(), 51, QDateTime::currentDateTime().addDays(-1));
        addSettlement(database_.connection(), 52, QDateTime::currentDateTime().addDays(-1));
        QVERIFY(backOffice_.peer().setReply(
            QJsonObject{{"route", "ShopReconciliation/Create"}, {"status", status}, {"body", body}}));
        const QString raised = uploadOnWorker();
        QVERIFY2(raised.startsWith(QStringLiteral("PosToLumora: Feil ved sending av oppgjør nr. 51: ")),
                 qPrintable(raised));
        QCOMPARE(backOffice_.routes().count(QStringLiteral("ShopReconciliation/Create")), 1);
        QVERIFY(!stamped(database_.connection(), 51));
        QVERIFY(!stamped(database_.connection(), 52));
        const QStringList errors = log_->lines(QStringLiteral("ERR"));
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors.first().startsWith(
                     QStringLiteral("An error occured while sending Reconciliation 51 to Lumora, after ")),
                 qPrintable(errors.first()));
    }

private:
    // One settlement kind of a pass, on a worker with its own connection; the text of what it raised.
    QString uploadOnWorker(const Clock& clock = SystemClock::instance())
    {
        // The connection is opened inside the lambda, so it is made, used and closed on the
        // worker. The clock is captured by reference and must outlive the run. An empty text means
        // that nothing was raised.
        return runOnWorker([&] {
            db::Connection session(database_.dataLink());
            TReconciliationUpload(session, backOffice_.api(), backOffice_.api(), logger_,
                                  {UploadBackOffice::cashPointId(), 10000, {}}, clock)
                .UploadReconciliations();
        });
    }

    // Takes the first Create request and gives an empty object if there is none. The body is
    // stored as a string inside the request, so it has to be parsed once more. Paths here start
    // with a slash, unlike the names from routes().
    QJsonObject createdBody()
    {
        for (const QJsonValue& request : backOffice_.peer().requests())
            if (request.toObject().value(QStringLiteral("path")) ==
                QLatin1String("/ShopReconciliation/Create"))
                return QJsonDocument::fromJson(
                           request.toObject().value(QStringLiteral("body")).toString().toUtf8())
                    .object();
        return {};
    }

    // The upload thread until its first pass is over; its ErrorList.
    QStringList runOnePass()
    {
        SteppedWorkerClock clock;
        TThreadList list;
        auto* thread = new TPosToLumoraThread(list, backOffice_.api(), backOffice_.api(), logger_, clock);
        thread->POSConnectionString = database_.dataLink();
        thread->CashPointId = UploadBackOffice::cashPointId();
        thread->DepartmentNumber = QStringLiteral("12");
        thread->RequestWaitMs = 10000;
        // The first sleep is taken as the end of the pass, and cancelling there lets the thread
        // end by itself instead of starting another. The hook must be in place before Resume().
        clock.onSleep = [thread](qint64) { thread->SetIsCancelled(true); };
        std::optional<QStringList> errors;
        thread->SetOnTerminate([&errors, thread](IWorkerThread&) { errors = thread->ErrorList; });
        thread->Resume();
        // On a timeout the list that comes back is not empty, so a caller expecting no errors
        // fails with a readable text.
        if (!QTest::qWaitFor([&] { return errors.has_value(); }, 60000))
            return {QStringLiteral("the thread did not end")};
        return *errors;
    }

    // The values written here and those in ShopReconciliation.json belong together; a change in
    // one needs the same change in the other.
    static void addGoldenSettlement(db::Connection& c, const QDateTime& at)
    {
        // Staff and goods stay in the database between cases, so they are added only when missing;
        // a plain insert could meet its own key again.
        c.exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN) SELECT '1042', 'Kari' WHERE NOT EXISTS "
                              "(SELECT 1 FROM ANSATT WHERE AN_ID = '1042')"));
        c.exec(QStringLiteral("INSERT INTO ANSATT (AN_ID, AN_NAVN) SELECT '1043', 'Ola' WHERE NOT EXISTS "
                              "(SELECT 1 FROM ANSATT WHERE AN_ID = '1043')"));
        c.exec(QStringLiteral("INSERT INTO Vare (VA_ID, VA_NAVN) SELECT '2001', 'Votter' WHERE NOT EXISTS "
                              "(SELECT 1 FROM Vare WHERE VA_ID = '2001')"));
        // Deleted and written anew, so the image is known whatever was there before. init() has
        // already removed the OPPGJORSIGNATUR rows that could point to it.
        c.exec(QStringLiteral("DELETE FROM SIGNATUR WHERE SI_ID = 88"));
        // Five bytes: 1, 2 and the letters "sig". The second escape ends at the s, which is not a
        // hex digit.
        c.exec(QStringLiteral("INSERT INTO SIGNATUR (SI_ID, SI_BILDE) VALUES (88, ?)"),
               {QByteArray("\x01\x02sig")});
        // Start, update and finish differ (21:05, 21:10, 21:15), so a mix-up of columns shows in
        // the message. The fixture has no placeholder for the middle one.
        c.exec(QStringLiteral(
                   "INSERT INTO Oppgjor (OP_ID, OP_AN_ID, OP_TIDSPUNKT, OP_OPPDATERTTIDSPUNKT, OP_TYPE, "
                   "OP_TIDSPUNKTFERDIG, OP_STATUS, OP_ANTKUNDERINNOM, OP_NATTSAFE_INNKASTNR, OP_KOMMENTAR) "
                   "VALUES (412, '1042', ?, ?, 'NORMAL', ?, 2, 57, 'NS-1009', 'Kassen stemte')"),
               {at, at.addSecs(300), at.addSecs(600)});
        // Written with the higher id first, so a list in insertion order differs from one sorted
        // by id.
        addReceiptOf(c, 412, {1002});
        addReceiptOf(c, 412, {1001});
        c.exec(QStringLiteral("INSERT INTO OppgjorBetaling (OB_OP_ID, OB_BF_ID, OB_BELOP, OB_OPPTALT) "
                              "VALUES (412, 1, 1500.5, 1500), (412, 3, 2200, 2200)"));
        // Three different amounts, 10, 12 and 11, so that swapped columns would be noticed.
        c.exec(QStringLiteral("INSERT INTO OppgjorLinje (OPL_ID, OPL_OP_ID, OPL_PE_ID, OPL_VEKSLEPENGER, "
                              "OPL_OPPTALT, OPL_FAKTISK) VALUES (71, 412, 5, 10, 12, 11)"));
        // The second entry has no remark and another employee, which brings a NULL text into the
        // message; both share the time of the events.
        c.exec(QStringLiteral(
                   "INSERT INTO Logg (LO_ID, LO_AN_ID, LO_LT_ID, LO_OP_ID, LO_TIDSPUNKT, LO_MERKNADER) "
                   "VALUES (81, '1042', 4, 412, ?, 'Skuff åpnet'), (82, '1043', 5, 412, ?, NULL)"),
               {at.addSecs(-60), at.addSecs(-60)});
        c.exec(QStringLiteral(
                   "INSERT INTO EKSTRAANSATTOPPGJOR (EAO_ID, EAO_AN_ID, EAO_OP_ID, EAO_UTLEVAV_AN_ID, "
                   "EAO_NAVN, EAO_TIDSPUNKT, EAO_KOBLETTIL_AN_ID) "
                   "VALUES (91, '1043', 412, '1042', 'Ola Hjelper', ?, '1042')"),
               {at.addSecs(-60)});
        c.exec(QStringLiteral(
            "INSERT INTO OPPGJORSIGNATUR (OPSI_OP_ID, OPSI_SI_ID, OPSI_SIT_ID) VALUES (412, 88, 1)"));
        c.exec(QStringLiteral("INSERT INTO VEDLEGG (VLG_ID, VLG_OP_ID, VLG_FILNAVN, VLG_INNHOLD) "
                              "VALUES (61, 412, 'telling.txt', 'Talt to ganger')"));
        c.exec(
            QStringLiteral("INSERT INTO VAREMOTTAK (VM_ID, VM_AN_ID, VM_TIDSPUNKT, VM_REFERANSE, VM_OP_ID, "
                           "VM_STATUS, VM_ERDIREKTEORDRE) VALUES (51, '1042', ?, 'PK-77', 412, 1, 1)"),
            {at.addSecs(-60)});
        // The second line leaves goods, count, price and terminal NULL but has 0 on the packing
        // slip, so an absent value and a real zero are both covered.
        c.exec(QStringLiteral(
            "INSERT INTO VAREMOTTAKLINJE (VML_ID, VML_VM_ID, VML_VA_ID, VML_ANTALL, VML_PRIS, "
            "VML_PAKKSEDDEL_ANTALL, VML_TERMINAL_VA_ID) VALUES (511, 51, '2001', 3, 49.5, 4, 'T1'), "
            "(512, 51, NULL, NULL, NULL, 0, NULL)"));
        c.exec(QStringLiteral(
                   "INSERT INTO VAREBESTILLING (VB_ID, VB_AN_ID, VB_OP_ID, VB_TIDSPUNKT, VB_REFERANSE, "
                   "VB_STATUS) VALUES (41, '1043', 412, ?, 'B-9', 0)"),
               {at.addSecs(-60)});
        c.exec(QStringLiteral("INSERT INTO VAREBESTILLINGLINJE (VBL_ID, VBL_VB_ID, VBL_VA_ID, VBL_ANTALL, "
                              "VBL_TERMINAL_VA_ID) VALUES (411, 41, '2001', 6, 'T1')"));
        // The fractions used in these rows, .5 and .75, are exact in binary, so rounding cannot
        // disturb the text comparison.
        c.exec(
            QStringLiteral("INSERT INTO KASSEUTTAK (KAU_ID, KAU_AN_ID, KAU_OP_ID, KAU_TIDSPUNKT, KAU_BELOP) "
                           "VALUES (31, '1042', 412, ?, 250.75)"),
            {at.addSecs(-60)});
    }

    TestDatabase database_;
    UploadBackOffice backOffice_;
    TLogger logger_;
    // Shared with the logger, which holds it as a sink while the cases read its lines.
    std::shared_ptr<RecordingLog> log_ = std::make_shared<RecordingLog>();
};

LUMORA_TEST_MAIN(TestDbReconciliationUpload)
#include "tst_db_reconciliationupload.moc"

/*
 * Saves sales through OrderSaver against a fresh, upgraded database and reads the tables back with
 * SQL. A test fills a ReceiptTables, adds a payment row with payWith and hands the tables to a new
 * saver. Savers within a test share one connection, number series and prompter, which is why a
 * second save sees what the first one stored. init must have run before saver() is called, since
 * it creates the database, the series and the signing key file.
 */
#include "documents/IssuedCreditNotes.h"
#include "sales/SaveFixture.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

const QDateTime noteSaleTime(QDate(2026, 3, 5), QTime(12, 0));

// Appends one payment row to the receipt's own table through a reference, so the caller's
// ReceiptTables is changed. The setValue calls have to stand between append and post. The rate is
// 1, and the voucher's shop and till are fixed to 12 and 3, the same values the tests store with
// the voucher.
void payWith(ReceiptTables& t, qint64 btId, qint64 bfId, Money amount, const QString& voucher)
{
    db::MemTable& p = t.memBetalingTransaksjon;
    p.append();
    p.setValue("Bt_Id", btId);
    p.setValue("Bf_Id", bfId);
    p.setValue("Belop", QVariant::fromValue(amount));
    p.setValue("Vu_Id", "NOK");
    p.setValue("Kurs", QVariant::fromValue(Money::fromUnits(1)));
    p.setValue("GkTg_Id", voucher);
    p.setValue("GkTg_AvdNr", "12");
    p.setValue("GkTg_Kassenr", "3");
    p.setValue("GkTg_IdIsKeyOnly", true);
    p.post();
}

} // namespace

// Credit notes and gift cards in the sale's save: a note issued on the sale is stored with it, and a voucher
// pays one sale only.
class TestDbCreditNoteSave : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> database_;
    // Built on the connection of database_, so it is declared after it and is destroyed first;
    // cleanup resets the two in that same order.
    std::unique_ptr<SaveNumberSeries> numbers_;
    ScriptedPrompter prompter_;

    db::Connection& connection() { return database_->connection(); }
    std::unique_ptr<OrderSaver> saver()
    {
        return std::make_unique<OrderSaver>(connection(), *numbers_, prompter_,
                                            saveSettings(database_->folder()));
    }

private Q_SLOTS:
    void init()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
        numbers_ = std::make_unique<SaveNumberSeries>(connection());
        // The key goes to the path saveSettings gives for this database's folder, and saver()
        // derives its settings from the same folder.
        SigningKey::GenerateKeyFile(saveSettings(database_->folder()).signingKeyFile);
        prompter_ = ScriptedPrompter();
    }
    void cleanup()
    {
        QCOMPARE(prompter_.problems(), QString());
        numbers_.reset();
        database_.reset();
    }

    void issuedNoteIsStoredWithTheSale()
    {
        ReceiptTables t;
        fillReceipt(t, 201, noteSaleTime, Money::fromUnits(-200), Money::fromUnits(-160), 1, 0);
        payWith(t, 20101, 3, Money::fromUnits(-200), "0001239000458");
        IssuedCreditNotes issued;
        IssuedCreditNote note;
        note.TG_ID = note.Formatted = "0001239000458";
        note.AvdNr = "12";
        note.Kassenr = "3";
        note.AnId = "7";
        note.OrId = 201;
        // The note holds a positive 200 while the payment that issues it is -200.
        note.Belop = Money::fromUnits(200);
        note.ValidUntil = QDate(2027, 3, 5);
        issued.add(note);
        auto s = saver();
        QList<IssuedCreditNote> stored;
        // The lambda captures locals by reference and fills stored during SaveOrder, so the size
        // check below also shows that the hook ran.
        s->AddToSave = [&](SaveOrderBatch& batch) {
            stored = issued.AddToSave(batch, t.memBetalingTransaksjon);
        };
        QVERIFY(s->SaveOrder(t, "7", false));
        QCOMPARE(stored.size(), 1);
        const db::Rows rows = connection().query(
            "SELECT TG_ID, TG_AVDNR, TG_KASSENR, TG_AN_ID, TG_OR_ID, TG_BELOP, TG_GYLDIGTIL, TG_BT_ID FROM "
            "TILGODELAPP");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, "TG_ID").toString(), QString("0001239000458"));
        QCOMPARE(rows.value(0, "TG_OR_ID").toLongLong(), qint64(201));
        QCOMPARE(Money::fromSqlValue(rows.value(0, "TG_BELOP")), Money::fromUnits(200));
        QCOMPARE(rows.dateTime(0, "TG_GYLDIGTIL").date(), QDate(2027, 3, 5));
        // A new note has no paying transaction yet; the test below reads this column as the id of
        // the payment that used the voucher.
        QVERIFY(rows.isNull(0, "TG_BT_ID"));
    }

    void voucherPaysOneSaleOnly_data()
    {
        QTest::addColumn<qint64>("bfId");
        QTest::addColumn<QString>("table");
        QTest::newRow("credit note") << qint64(3) << "TILGODELAPP";
        QTest::newRow("gift card") << qint64(4) << "GAVEKORT";
    }
    void voucherPaysOneSaleOnly()
    {
        QFETCH(qint64, bfId);
        QFETCH(QString, table);
        // The prefix fits the column names to the table, so bfId 4 gives GA_ID and GA_BT_ID in
        // GAVEKORT.
        const QString p = bfId == 3 ? "TG" : "GA";
        connection().exec(QString("INSERT INTO %1 (%2_ID, %2_AVDNR, %2_KASSENR, %2_AN_ID, %2_BELOP) VALUES "
                                  "('0001239000458', '12', '3', '7', 500)")
                              .arg(table, p));
        // A parked sale and a new one both took the voucher before either was saved.
        ReceiptTables first, second;
        fillReceipt(first, 301, noteSaleTime, Money::fromUnits(500), Money::fromUnits(400), 1, 0);
        payWith(first, 30101, bfId, Money::fromUnits(500), "0001239000458");
        fillReceipt(second, 302, noteSaleTime, Money::fromUnits(500), Money::fromUnits(400), 1, 0);
        payWith(second, 30201, bfId, Money::fromUnits(500), "0001239000458");
        QVERIFY(saver()->SaveOrder(first, "7", false));
        QVERIFY(!saver()->SaveOrder(second, "7", false));
        // The voucher still points at payment 30101 of the first sale; the refused save has not
        // overwritten it with 30201.
        QCOMPARE(
            connection().query(QString("SELECT %1_BT_ID FROM %2").arg(p, table)).value(0, 0).toLongLong(),
            qint64(30101));
        // The refusal must leave no order row behind for sale 302.
        QCOMPARE(connection().query("SELECT COUNT(*) FROM ORDRE WHERE OR_ID = 302").value(0, 0).toInt(), 0);
    }
};

LUMORA_GUILESS_TEST_MAIN(TestDbCreditNoteSave)
#include "tst_db_creditnotesave.moc"

/*
 * Exercises the keeper that puts a paid but unsaved receipt on disk and reads it back into a fresh
 * set of tables. The first test goes the whole way through Keep, Waiting, Load and Forget. Two
 * others write a file of an older layout byte by byte, with a SHA-256 digest at its end, and
 * expect Load to accept it. The last one damages a kept file and expects Load to throw, to rename
 * the file and to leave the receipt already in the tables as it was.
 */
#include "frame/db/MemTable.h"
#include "frame/Exception.h"
#include "sales/PaidReceiptKeeper.h"
#include "sales/ReceiptTables.h"
#include "support/main/TestMain.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A receipt of one line paid by card, as it stands when its save fails.
void fillPaidReceipt(ReceiptTables& tables, qint64 orId)
{
    tables.resetAll();
    tables.memOrdre.append();
    tables.memOrdre.setValue(QStringLiteral("Or_Id"), orId);
    tables.memOrdre.setValue(QStringLiteral("Or_TotalInklMva"), QVariant::fromValue(Money::fromUnits(100)));
    tables.memOrdre.post();
    tables.memOrdrelinje.append();
    tables.memOrdrelinje.setValue(QStringLiteral("Ol_Va_Id"), QStringLiteral("7001"));
    tables.memOrdrelinje.post();
    // The amount equals the total on the order, so the receipt counts as paid in full. There is no
    // post() after it, so a test that does not go through Keep has to post the row itself.
    tables.memBetalingTransaksjon.append();
    tables.memBetalingTransaksjon.setValue(QStringLiteral("Bf_Id"), 2);
    tables.memBetalingTransaksjon.setValue(QStringLiteral("Belop"),
                                           QVariant::fromValue(Money::fromUnits(100)));
    // Left in edit, as the payment screen leaves its last row.
}

} // namespace

// A paid receipt kept in its file until it is saved.
class TestPaidReceiptKeeper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aKeptReceiptComesBackWithItsPaymentsAndWhereItStood()
    {
        QTemporaryDir dir;
        // The test never creates the Log folder, so keeping a receipt has to work when its folder
        // is missing.
        PaidReceiptKeeper keeper(QDir(dir.path()).filePath(QStringLiteral("Log")));
        ReceiptTables paid;
        // The number is above 2147483647, the largest signed 32-bit value. If it passed through a
        // 32-bit integer on its way to the file or the file name, it would come back as
        // -1294967296.
        fillPaidReceipt(paid, 3000000000LL);
        PaidReceiptResume resume;
        resume.step = QStringLiteral("SaveOrder");
        resume.totals.Collected = Money::fromUnits(100);
        resume.totals.GiveBack = Money::fromDecimal(-5, 2);
        // The two entries differ in sign and in the last field, clearsOffer, which the first
        // leaves out. A load that swapped them, lost the sign or gave both the same flag would
        // fail below.
        resume.orderPayments = {{801, Money::fromDecimal(20001, 2)}, {802, Money::fromUnits(-150), true}};
        QVERIFY(keeper.Keep(paid, resume));
        QCOMPARE(keeper.Waiting(), QList<qint64>{3000000000LL});
        // Masking with ReadOther leaves that one bit, so the comparison fails if other users of
        // the machine may read the file, as with the common mode 0644.
        QCOMPARE(QFile::permissions(keeper.fileOf(3000000000LL)) & QFileDevice::ReadOther,
                 QFileDevice::Permissions());

        // A separate set of tables, so the values checked below must have come through the keeper
        // and not from the tables that were kept.
        ReceiptTables reopened;
        reopened.resetAll();
        const PaidReceiptResume back = keeper.Load(reopened, 3000000000LL);
        QCOMPARE(back.step, resume.step);
        QCOMPARE(back.paymentDue, false);
        QCOMPARE(back.totals.Collected, Money::fromUnits(100));
        QCOMPARE(back.totals.GiveBack, Money::fromDecimal(-5, 2));
        QCOMPARE(back.orderPayments.size(), 2);
        QCOMPARE(back.orderPayments.at(0).orderId, 801);
        QCOMPARE(back.orderPayments.at(0).amount, Money::fromDecimal(20001, 2));
        QCOMPARE(back.orderPayments.at(0).clearsOffer, false);
        QCOMPARE(back.orderPayments.at(1).orderId, 802);
        QCOMPARE(back.orderPayments.at(1).amount, Money::fromUnits(-150));
        QCOMPARE(back.orderPayments.at(1).clearsOffer, true);
        QCOMPARE(reopened.memOrdre.asInteger(QStringLiteral("Or_Id")), 3000000000LL);
        QCOMPARE(reopened.memOrdrelinje.recordCount(), 1);
        // The payment row was still in edit when Keep was called, yet it must come back as a row
        // with its amount. Losing a pending edit here would lose a payment.
        QCOMPARE(reopened.memBetalingTransaksjon.recordCount(), 1);
        QCOMPARE(reopened.memBetalingTransaksjon.asMoney(QStringLiteral("Belop")), Money::fromUnits(100));

        keeper.Forget(3000000000LL);
        QVERIFY(keeper.Waiting().isEmpty());
    }

    // A receipt kept by the program before it kept payments on back-office orders still comes back.
    void aFileOfTheEarlierFormatComesBackWithoutOrderPayments()
    {
        QTemporaryDir dir;
        PaidReceiptKeeper keeper(dir.path());
        ReceiptTables paid;
        fillPaidReceipt(paid, 42);
        // Posts the row that fillPaidReceipt leaves in edit, because this test takes the table
        // images itself instead of calling Keep.
        paid.memBetalingTransaksjon.post();
        QByteArray body;
        QDataStream out(&body, QIODevice::WriteOnly);
        // Pins the encoding, so the bytes do not change with the Qt release that runs the test.
        out.setVersion(QDataStream::Qt_6_4);
        // Layout 1 is a marker, the version, the step, a flag, four amounts as text and the number
        // of tables. The C++ types decide the bytes: qint32 is always four bytes, and a QString is
        // written differently from a QByteArray.
        out << QByteArrayLiteral("LumoraPaidReceipt") << qint32(1) << QStringLiteral("SaveOrder") << false
            << QStringLiteral("100") << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("100")
            << qint32(3);
        // Writes each table as its name followed by its image. The number of tables in this list
        // must match the count of 3 written just before.
        for (db::MemTable* table : {&paid.memOrdre, &paid.memOrdrelinje, &paid.memBetalingTransaksjon})
            out << table->name() << table->saveImage();
        QFile file(keeper.fileOf(42));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The digest covers the whole body and is appended as 32 raw bytes. Sending it through the
        // stream would put a length in front of it.
        file.write(body + QCryptographicHash::hash(body, QCryptographicHash::Sha256));
        file.close();

        ReceiptTables reopened;
        reopened.resetAll();
        const PaidReceiptResume back = keeper.Load(reopened, 42);
        QCOMPARE(back.step, QStringLiteral("SaveOrder"));
        QCOMPARE(back.totals.ToCollect, Money::fromUnits(100));
        QVERIFY(back.orderPayments.isEmpty());
        QCOMPARE(reopened.memOrdre.asInteger(QStringLiteral("Or_Id")), 42);
        QCOMPARE(reopened.memBetalingTransaksjon.recordCount(), 1);
    }

    // A receipt kept before offers were told apart comes back with its payments, none of them an offer's.
    void aFileOfTheSecondFormatComesBackWithPlainOrderPayments()
    {
        QTemporaryDir dir;
        PaidReceiptKeeper keeper(dir.path());
        ReceiptTables paid;
        fillPaidReceipt(paid, 43);
        paid.memBetalingTransaksjon.post();
        QByteArray body;
        QDataStream out(&body, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_6_4);
        // Layout 2 adds a list between the amounts and the table count: its length 2, then order
        // 801 with 60 and order 802 with 40, together the 100 of the receipt. There is no offer
        // flag per entry yet.
        out << QByteArrayLiteral("LumoraPaidReceipt") << qint32(2) << QStringLiteral("SaveOrder") << false
            << QStringLiteral("100") << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("100")
            << qint32(2) << qint32(801) << QStringLiteral("60") << qint32(802) << QStringLiteral("40")
            << qint32(3);
        for (db::MemTable* table : {&paid.memOrdre, &paid.memOrdrelinje, &paid.memBetalingTransaksjon})
            out << table->name() << table->saveImage();
        QFile file(keeper.fileOf(43));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(body + QCryptographicHash::hash(body, QCryptographicHash::Sha256));
        file.close();

        ReceiptTables reopened;
        reopened.resetAll();
        const PaidReceiptResume back = keeper.Load(reopened, 43);
        QCOMPARE(back.orderPayments.size(), 2);
        QCOMPARE(back.orderPayments.at(1).orderId, 802);
        QCOMPARE(back.orderPayments.at(1).amount, Money::fromUnits(40));
        QCOMPARE(back.orderPayments.at(0).clearsOffer, false);
        QCOMPARE(back.orderPayments.at(1).clearsOffer, false);
        QCOMPARE(reopened.memBetalingTransaksjon.recordCount(), 1);
    }

    void aDamagedFileIsPutAsideAndLeavesTheTablesAlone_data()
    {
        QTest::addColumn<int>("damage"); // 0: one byte changed, 1: cut short, 2: empty
        QTest::newRow("one byte changed") << 0;
        QTest::newRow("cut short") << 1;
        QTest::newRow("empty") << 2;
    }
    void aDamagedFileIsPutAsideAndLeavesTheTablesAlone()
    {
        QFETCH(int, damage);
        QTemporaryDir dir;
        PaidReceiptKeeper keeper(dir.path());
        ReceiptTables paid;
        fillPaidReceipt(paid, 41);
        QVERIFY(keeper.Keep(paid, {}));
        QFile file(keeper.fileOf(41));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        // XOR with 0x20 flips one bit, so the middle byte is sure to change while the length stays
        // the same. The other two cases drop the last 7 bytes or all of them.
        if (damage == 0)
            bytes[bytes.size() / 2] = char(bytes.at(bytes.size() / 2) ^ 0x20);
        else
            bytes.truncate(damage == 1 ? bytes.size() - 7 : 0);
        // Without emptying the file first, the shorter cases would keep the old tail behind the
        // new bytes.
        file.resize(0);
        file.write(bytes);
        file.close();

        ReceiptTables screen;
        // The tables start with receipt 77, so a load that filled them before finding the damage
        // would show up as 41.
        fillPaidReceipt(screen, 77);
        try {
            keeper.Load(screen, 41);
            QFAIL("a damaged file was read");
        } catch (const Exception& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Den betalte bongen 41 kan ikke leses. Filen %1 er tatt vare på; "
                                    "kontakt kundeservice.")
                         .arg(QDir::toNativeSeparators(keeper.fileOf(41) + ".feil")));
        }
        QCOMPARE(screen.memOrdre.asInteger(QStringLiteral("Or_Id")), 77);
        // Once put aside, the receipt is no longer listed as waiting, but its bytes stay on disk
        // under the new name.
        QVERIFY(keeper.Waiting().isEmpty());
        QVERIFY(QFile::exists(keeper.fileOf(41) + ".feil"));
    }
};

LUMORA_TEST_MAIN(TestPaidReceiptKeeper)
#include "tst_paidreceiptkeeper.moc"

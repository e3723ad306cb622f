/*
 * Tests the list of parked receipts and what happens when one is fetched, against a real shop
 * database. Each test builds its own Fixture, parks receipts straight into PARKERTORDRE and then
 * works through ParkedReceipts. A receipt takes two rows there, one for its head and one for its
 * lines, so the tests check that List joins them into one entry and that Fetched removes both.
 */
#include "frame/data/Logg.h"
#include "frame/log/Logger.h"
#include "frame/salesentry/ParkedReceipts.h"
#include "support/main/TestMain.h"
#include "support/UpgradedShop.h"

#include <QList>
#include <QTest>
#include <QVariant>

class TestParkedReceipts : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // The order of these members matters: the journal needs the shop's connection and the
        // logger, and parked needs the journal.
        UpgradedShop shop;
        TLogger logger;
        TLogg journal{shop.connection(), logger};
        ParkedReceipts parked{shop.connection(), journal};

        Fixture()
        {
            // Only clerks 17 and 21 exist, so a receipt parked by any other number has no name to
            // show.
            shop.addEmployee(QStringLiteral("17"), QStringLiteral("Kari Nordmann"));
            shop.addEmployee(QStringLiteral("21"), QStringLiteral("Ola Hansen"));
        }
        // One parked receipt: its head and its lines, as the sales screen stores them.
        void park(qint64 orId, const QString& anId, const QVariant& info, const QString& description)
        {
            // Both rows have the same order number and differ in the table name.
            for (const QString& table : {QStringLiteral("memOrdre"), QStringLiteral("memOrdrelinje")})
                shop.exec(QStringLiteral(
                              "INSERT INTO PARKERTORDRE (POR_OR_ID, POR_TABELLNAVN, POR_BINOBJEKT, "
                              "POR_AN_ID, POR_PARKERINGINFO, POR_BESKRIVELSE) VALUES (?, ?, ?, ?, ?, ?)"),
                          {orId, table, QByteArray("image"), anId, info, description});
        }
    };

private Q_SLOTS:
    void eachParkedReceiptIsOfferedOnce()
    {
        Fixture f;
        // Parked out of order on purpose: 1001 goes in second but is expected first in the list.
        f.park(2002, QStringLiteral("21"), QVariant(), QStringLiteral("Kaffe"));
        f.park(1001, QStringLiteral("17"), QStringLiteral("Bord 4"), QStringLiteral("Brød, Melk, Ost"));
        f.park(3003, QStringLiteral("99"), QStringLiteral("Hentes"), QString());

        const QList<ParkedReceipt> receipts = f.parked.List();
        QCOMPARE(receipts.size(), 3);
        QCOMPARE(receipts.at(0).Or_Id, 1001);
        QCOMPARE(receipts.at(0).An_Id, QStringLiteral("17"));
        // A caption is the parking info, two blanks and the clerk's name. The blanks stay when a
        // part is missing, as the captions of the other two receipts show.
        QCOMPARE(receipts.at(0).caption, QStringLiteral("Bord 4  Kari Nordmann"));
        QCOMPARE(receipts.at(0).POR_BESKRIVELSE, QStringLiteral("Brød, Melk, Ost"));
        QCOMPARE(receipts.at(1).caption, QStringLiteral("  Ola Hansen"));
        // A clerk no longer in the register still leaves the receipt fetchable.
        QCOMPARE(receipts.at(2).caption, QStringLiteral("Hentes  "));
    }

    void aFetchedReceiptLeavesTheTableAndIsJournaled()
    {
        Fixture f;
        f.park(1001, QStringLiteral("17"), QStringLiteral("Bord 4"), QStringLiteral("Brød"));
        f.park(2002, QStringLiteral("21"), QVariant(), QStringLiteral("Kaffe"));
        // Clears what the setup may have logged, so the count below sees only the entry made by
        // the fetch.
        f.shop.exec(QStringLiteral("DELETE FROM LOGG"));

        // The result tells whether parked receipts remain: true here, since 2002 is still waiting.
        QVERIFY(f.parked.Fetched(f.parked.List().first()));
        QCOMPARE(f.shop.count(QStringLiteral("PARKERTORDRE"), QStringLiteral("POR_OR_ID = ?"), {1001}), 0);
        QCOMPARE(f.shop.count(QStringLiteral("PARKERTORDRE"), QStringLiteral("POR_OR_ID = ?"), {2002}), 2);
        // The type number in the journal is one higher than the enum value, hence the + 1.
        QCOMPARE(f.shop.count(
                     QStringLiteral("LOGG"),
                     QStringLiteral("LO_LT_ID = ? AND LO_AN_ID = ? AND LO_MERKNADER = ?"),
                     {int(ltOrderUnParked) + 1, QStringLiteral("17"), QStringLiteral("Ordre nummer 1001")}),
                 1);

        // List is read again, so first() is now 2002. It is the last one, and Fetched answers
        // false although the receipt was removed, as the next check shows.
        QVERIFY(!f.parked.Fetched(f.parked.List().first()));
        QVERIFY(f.parked.List().isEmpty());
    }
};

LUMORA_GUILESS_TEST_MAIN(TestParkedReceipts)
#include "tst_db_parkedreceipts.moc"

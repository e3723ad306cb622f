#include "frame/Exception.h"
#include "GoodsReceiptBackOffice.h"
#include "stock/receipt/GoodsReceiptBooking.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

// Rows of seven values each, numbered from 1; a count of 0 gives no rows. Row 3 has product V3 and
// quantity 3.5, so a row found later can be told by its number. The last value is null and comes
// back as an empty VML_TERMINAL_VA_ID.
QList<QVariantList> lineRows(int count)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append({i, 77, QStringLiteral("V%1").arg(i), QStringLiteral("%1.5").arg(i), QStringLiteral("0"),
                     QStringLiteral("0"), QVariant()});
    return rows;
}

GoodsReceiptBooking::Header header()
{
    GoodsReceiptBooking::Header h;
    h.VM_ID = 77;
    h.VM_AVDELINGSNUMMER = QStringLiteral("12");
    h.VM_KASSENR = QStringLiteral("3");
    h.VM_IKA_ID = QStringLiteral("7");
    // A date without a time, which is booked as midnight of that day.
    h.VM_TIDSPUNKT = QDate(2026, 3, 5);
    h.VM_OR_ID = 4711;
    return h;
}

} // namespace

// The booking's session in the back office: its commands within the server's parameter limit, and what the
// procedure finds in its temporary tables.
class TestDbGoodsReceiptBooking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noCommandCarriesMoreThan2100Parameters_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("lineCommands");
        // A receipt without lines sends no line insert, but the procedure is still called once.
        QTest::newRow("none") << 0 << 0;
        QTest::newRow("one") << 1 << 1;
        // 300 lines of 7 values are 2100 parameters, exactly as many as one command may carry.
        QTest::newRow("one command full") << 300 << 1;
        // One line more would make 2107 parameters, so it goes into a second command.
        QTest::newRow("one more") << 301 << 2;
        // 2101 lines are 7 commands of 300 and one more for the last line: 8.
        QTest::newRow("2101 lines") << 2101 << 8;
    }
    void noCommandCarriesMoreThan2100Parameters()
    {
        QFETCH(int, lines);
        QFETCH(int, lineCommands);
        // Needed for its SQL dialect alone; none of the commands is run on it.
        TestDatabase any;
        const auto commands =
            GoodsReceiptBooking::Commands(header(), lineRows(lines), any.connection().dialect());
        int lineInserts = 0;
        int sent = 0;
        for (const auto& command : commands) {
            QVERIFY(command.params.size() <= GoodsReceiptBooking::MaxParameters);
            if (command.sql.startsWith(QLatin1String("INSERT INTO \"#VAREMOTTAKLINJE\""))) {
                ++lineInserts;
                // Seven parameters make one line, so the sum shows that no line was lost or sent
                // twice where the commands were split.
                sent += int(command.params.size()) / 7;
            }
        }
        QCOMPARE(lineInserts, lineCommands);
        QCOMPARE(sent, lines);
        // The procedure reads the temporary tables, so its call has to come after all inserts, and
        // there may be one call only.
        QCOMPARE(commands.last().sql, QString("SELECT LumoraPOSVaremottak()"));
        QCOMPARE(
            std::count_if(commands.begin(), commands.end(),
                          [](const auto& c) { return c.sql.contains(QLatin1String("LumoraPOSVaremottak")); }),
            1);
    }

    void theProcedureFindsEveryLineOnceAfterTheLastInsert()
    {
        GoodsReceiptBackOffice backOffice;
        // connections() gives the factory, and the second pair of parentheses opens a session with
        // it.
        const std::unique_ptr<db::Connection> session = backOffice.connections()();
        GoodsReceiptBooking::Book(*session, header(), lineRows(2101));
        QCOMPARE(backOffice.bookings(), 1);
        const db::Rows lines = backOffice.bookedLines();
        QCOMPARE(lines.size(), 2101);
        // Rows count from 0, so row 2100 is the last line, V2101 with 2101.5. It was sent in the
        // eighth insert and has to be there when the procedure runs.
        QCOMPARE(lines.value(2100, "VML_VA_ID").toString(), QString("V2101"));
        QCOMPARE(Quantity::fromSqlValue(lines.value(2100, "VML_ANTALL")).toPlainString(), QString("2101.5"));
        QVERIFY(lines.isNull(0, "VML_TERMINAL_VA_ID"));
        const db::Rows head = backOffice.bookedHeader();
        QCOMPARE(head.value(0, "VM_OR_ID").toInt(), 4711);
        QCOMPARE(head.dateTime(0, "VM_TIDSPUNKT"), QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    }

    void aCommandAboveTheLimitIsRefusedByTheStandIn()
    {
        GoodsReceiptBackOffice backOffice;
        if (backOffice.engine() != db::Engine::SQLite)
            QSKIP("the server's limit is played on SQLite");
        const std::unique_ptr<db::Connection> session = backOffice.connections()();
        QStringList marks;
        QVariantList values;
        for (int i = 0; i < 2101; ++i) {
            marks << QStringLiteral("?");
            values << i;
        }
        QVERIFY_THROWS_EXCEPTION(
            db::DatabaseError,
            session->query(QStringLiteral("SELECT 1 WHERE 1 IN (%1)").arg(marks.join(',')), values));
    }

    void theBackOrdersAreTheSessions()
    {
        GoodsReceiptBackOffice backOffice;
        backOffice.addWaitingCustomerOrder(5001, QStringLiteral("Ola Kunde"), QStringLiteral("V2"),
                                           QStringLiteral("Vare 2"), 4, 1);
        // Product X is not among the booked V1 to V3, so this order must not come back, while the
        // one waiting for V2 does.
        backOffice.addWaitingCustomerOrder(5002, QStringLiteral("Per"), QStringLiteral("X"),
                                           QStringLiteral("X"), 1, 0);
        const std::unique_ptr<db::Connection> session = backOffice.connections()();
        GoodsReceiptBooking::Book(*session, header(), lineRows(3));
        const db::Rows rows = GoodsReceiptBooking::BackOrders(*session);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.value(0, "OR_ID").toInt(), 5001);
        QCOMPARE(rows.value(0, "OL_VA_ID").toString(), QString("V2"));
    }

    void referencesBookAsTheirKinds_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QVariant>("orderId");
        QTest::newRow("discarded") << "Kassert vare"
                                   << "KV" << QVariant();
        QTest::newRow("internal consumption") << "internforbruk"
                                              << "IF" << QVariant();
        // The blanks around the words must not keep the reference from being recognised.
        QTest::newRow("taken back") << " Tatt inn igjen "
                                    << "TII" << QVariant();
        // The one row whose text comes from the callback; the others settle their text without it.
        QTest::newRow("new order") << "Ny ordre"
                                   << "Faktura 9" << QVariant();
        // A number becomes the order id and leaves the text empty.
        QTest::newRow("order number") << "4711"
                                      << "" << QVariant(qint64(4711));
    }
    void referencesBookAsTheirKinds()
    {
        QFETCH(QString, reference);
        QFETCH(QString, text);
        QFETCH(QVariant, orderId);
        // The callback plays the text asked of the user. The blanks around it are gone in the
        // expected "Faktura 9".
        const auto booked =
            GoodsReceiptBooking::ReferenceOf(reference, [] { return QStringLiteral(" Faktura 9 "); });
        QCOMPARE(booked.text, text);
        QCOMPARE(booked.orderId, orderId);
    }

    void aTypedReferenceThatIsNoOrderNumberIsRefused()
    {
        try {
            // The text callback is left empty, since a reference of this kind is refused without
            // asking for anything.
            GoodsReceiptBooking::ReferenceOf(QStringLiteral("Pakke fra Ola"), {});
            QFAIL("booked");
        } catch (const Exception& error) {
            QCOMPARE(error.message(), QString("Referansen Pakke fra Ola er ikke et ordrenummer"));
        }
    }
};

LUMORA_TEST_MAIN(TestDbGoodsReceiptBooking)
#include "tst_db_goodsreceiptbooking.moc"

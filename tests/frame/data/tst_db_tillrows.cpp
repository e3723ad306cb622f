/*
 * Checks the rows the till's smaller data classes write: signature links, cash withdrawals, extra
 * card registrations, and customers with their discount cards. The tests share one upgraded
 * database, where initTestCase lays down the employees, receipt, settlement, payment and
 * signatures that the later rows refer to. Each test calls the class and reads the result back
 * over the same connection. Database errors passed to the reporter do not reach the test as
 * exceptions, so tests look into reporter_, which init() empties beforehand.
 */
#include "frame/config/IniDocument.h"
#include "frame/data/CashWithdrawals.h"
#include "frame/data/CustomerFromLumora.h"
#include "frame/data/ExtraCards.h"
#include "frame/data/SignatureLinks.h"
#include "frame/db/Connection.h"
#include "frame/db/ErrorReporter.h"
#include "frame/Exception.h"
#include "frame/Percent.h"
#include "support/main/TestMain.h"
#include "support/UpgradedShop.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <QTest>
#include <QVariant>

namespace {

class RecordingReporter final : public db::ErrorReporter
{
public:
    // Adds each description on its own, so the size of the list is the number of descriptions and
    // not of calls.
    void report(const QStringList& descriptions) override { reported += descriptions; }
    QStringList reported;
};

} // namespace

class TestTillRows : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<UpgradedShop> shop_;
    // The connection holds a plain pointer to this object. As it is declared after shop_, it would
    // be destroyed first, which is why cleanupTestCase detaches it before the shop goes.
    RecordingReporter reporter_;

    db::Connection& connection() { return shop_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        shop_ = std::make_unique<UpgradedShop>();
        // Attached before the first row is inserted, so errors from the setup are recorded as
        // well.
        connection().setReporter(&reporter_);
        shop_->addEmployee(QStringLiteral("10"), QStringLiteral("Per Hansen"));
        shop_->addEmployee(QStringLiteral("20"), QStringLiteral("Ekstra 1"));
        shop_->addReceipt(300);
        shop_->exec(QStringLiteral("INSERT INTO SIGNATUR (SI_ID, SI_BILDE) VALUES (1, ?), (2, ?)"),
                    {QByteArray("sig1"), QByteArray("sig2")});
        shop_->exec(QStringLiteral("INSERT INTO OPPGJOR (OP_ID) VALUES (40)"));
        // Payment 70 belongs to receipt 300, which therefore comes first. The signature tests use
        // both numbers as keys, together with settlement 40.
        shop_->exec(QStringLiteral("INSERT INTO BETALING (BT_ID, BT_OR_ID, BT_BF_ID, BT_BELOP, BT_VU_ID) "
                                   "VALUES (70, 300, 1, 100, 'NOK')"));
    }
    // Qt Test runs this before each test function and each data row, so a report from one run
    // cannot count in the next.
    void init() { reporter_.reported.clear(); }
    void cleanupTestCase()
    {
        connection().setReporter(nullptr);
        shop_.reset();
    }

    // The type decides both the table and what the key means: 40 is a settlement, 300 a receipt
    // and 70 a payment. Each data row uses a type of its own, so the links left by the earlier
    // rows do not disturb the count.
    void signatureIsLinkedOnceToWhatItSigns_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<qint64>("key");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("where");
        QTest::newRow("cash count") << int(sitSalesRepSignedCashCount) << qint64(40)
                                    << QStringLiteral("OPPGJORSIGNATUR")
                                    << QStringLiteral(
                                           "OPSI_OP_ID = 40 AND OPSI_SI_ID = 1 AND OPSI_SIT_ID = 1");
        QTest::newRow("stock taking")
            << int(sitSalesRepSignedStockTaking) << qint64(40) << QStringLiteral("OPPGJORSIGNATUR")
            << QStringLiteral("OPSI_SIT_ID = 2");
        QTest::newRow("cancelled sale")
            << int(sitSalesRepSignedCancelledSale) << qint64(300) << QStringLiteral("ORDRESIGNATUR")
            << QStringLiteral("ORSI_OR_ID = 300 AND ORSI_SIT_ID = 4");
        QTest::newRow("customer return")
            << int(sitCustomerSignedReturnOfGoods) << qint64(300) << QStringLiteral("ORDRESIGNATUR")
            << QStringLiteral("ORSI_SIT_ID = 10");
        QTest::newRow("credit slip") << int(sitSalesRepSignedCreditSlip) << qint64(70)
                                     << QStringLiteral("BETALINGSIGNATUR")
                                     << QStringLiteral("BTSI_BT_ID = 70 AND BTSI_SIT_ID = 3");
        QTest::newRow("reimbursement")
            << int(sitCustomerSignedReimbursement) << qint64(70) << QStringLiteral("BETALINGSIGNATUR")
            << QStringLiteral("BTSI_SIT_ID = 9");
    }
    void signatureIsLinkedOnceToWhatItSigns()
    {
        QFETCH(int, type);
        QFETCH(qint64, key);
        QFETCH(QString, table);
        QFETCH(QString, where);
        SignatureLinks links(connection());
        // The same link is asked for twice; a count of 1 shows that the second call finds the
        // first link and adds nothing.
        links.Link(TSignatureType(type), key, QString(), 1);
        links.Link(TSignatureType(type), key, QString(), 1);
        QCOMPARE(shop_->count(table, where), 1);
    }

    // Neither case may throw: there is no payment 71, and the unknown type has no table to go to,
    // although receipt 300 exists. Signature 2 is used because the test above links only signature
    // 1, so a count of 0 is conclusive.
    void paymentThatDoesNotExistGetsNoLink()
    {
        SignatureLinks(connection()).Link(sitSalesRepSignedReimbursement, 71, QString(), 2);
        QCOMPARE(shop_->count(QStringLiteral("BETALINGSIGNATUR"), QStringLiteral("BTSI_BT_ID = 71")), 0);
        SignatureLinks(connection()).Link(sitUnknown, 300, QString(), 2);
        QCOMPARE(shop_->count(QStringLiteral("ORDRESIGNATUR"), QStringLiteral("ORSI_SI_ID = 2")), 0);
    }

    // Unlike the links above, a delivery has no key to recognise it by, so each call adds a row
    // with an id of its own. The rows are read in the order of their signatures, which puts the
    // call without a text first; its empty text must be stored as NULL.
    void internetDeliveryGetsARowEveryTime()
    {
        SignatureLinks links(connection());
        links.Link(sitCustomerSignedInternetDelivery, 0, QString(), 1);
        links.Link(sitCustomerSignedInternetDelivery, 0, QStringLiteral("Ordre 4711"), 2);
        const db::Rows rows = connection().query(
            QStringLiteral("SELECT GSI_ID, GSI_TYPE, GSI_INFO FROM GENERELLSIGNATUR ORDER BY GSI_SI_ID"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.value(0, QStringLiteral("GSI_TYPE")).toString(), QStringLiteral("INTERNETTUTLEVERING"));
        QVERIFY(rows.isNull(0, QStringLiteral("GSI_INFO")));
        QCOMPARE(rows.value(1, QStringLiteral("GSI_INFO")).toString(), QStringLiteral("Ordre 4711"));
        QVERIFY(rows.value(0, QStringLiteral("GSI_ID")) != rows.value(1, QStringLiteral("GSI_ID")));
    }

    void withdrawalAndDepositAreStoredForTheNextSettlement()
    {
        // A negative amount is money taken out and a positive one money put in; both go into the
        // same table and draw their ids from the same series, hence the consecutive numbers.
        CashWithdrawals withdrawals(connection());
        const qint64 out =
            withdrawals.Insert(QStringLiteral("10"), Money::parse(QStringLiteral("-500"), QLocale::c()));
        const qint64 in =
            withdrawals.Insert(QStringLiteral("10"), Money::parse(QStringLiteral("250.50"), QLocale::c()));
        QCOMPARE(in, out + 1);
        const db::Rows rows = connection().query(QStringLiteral(
            "SELECT KAU_ID, KAU_AN_ID, KAU_OP_ID, KAU_TIDSPUNKT, KAU_BELOP FROM KASSEUTTAK ORDER BY KAU_ID"));
        // Relies on the table being empty before this test, so a test placed earlier must not
        // leave rows in it.
        QCOMPARE(rows.size(), 2);
        QCOMPARE(Money::fromSqlValue(rows.value(0, QStringLiteral("KAU_BELOP"))),
                 Money::parse(QStringLiteral("-500"), QLocale::c()));
        QCOMPARE(Money::fromSqlValue(rows.value(1, QStringLiteral("KAU_BELOP"))),
                 Money::parse(QStringLiteral("250.5"), QLocale::c()));
        // NULL means that the row does not belong to a settlement yet.
        QVERIFY(rows.isNull(0, QStringLiteral("KAU_OP_ID")));
        QVERIFY(rows.dateTime(0, QStringLiteral("KAU_TIDSPUNKT")).isValid());
        QVERIFY(reporter_.reported.isEmpty());
    }

    // Insert must return normally although the row was refused. The failure is visible only
    // through the single description in the reporter, and no row may remain.
    void failingWithdrawalIsReportedNotRaised()
    {
        // No such employee: the foreign key refuses the row.
        CashWithdrawals(connection()).Insert(QStringLiteral("99"), Money::fromUnits(-1));
        QCOMPARE(reporter_.reported.size(), 1);
        QCOMPARE(shop_->count(QStringLiteral("KASSEUTTAK"), QStringLiteral("KAU_AN_ID = '99'")), 0);
    }

    void extraCardRegistrationRow()
    {
        const IniDocument ini;
        ExtraCards cards(connection(), ini);
        // Once with an empty text and once with a lone blank for the two employee references: both
        // must be stored as NULL, since neither names an employee.
        cards.InsertRegistration(QStringLiteral("20"), QStringLiteral("Lise"), QString(),
                                 QStringLiteral(" "));
        cards.InsertRegistration(QStringLiteral("20"), QStringLiteral("Ola"), QStringLiteral("10"),
                                 QStringLiteral("10"));
        const db::Rows rows =
            connection().query(QStringLiteral("SELECT EAO_NAVN, EAO_OP_ID, EAO_UTLEVAV_AN_ID, "
                                              "EAO_KOBLETTIL_AN_ID, EAO_TIDSPUNKT FROM EKSTRAANSATTOPPGJOR "
                                              "ORDER BY EAO_ID"));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.value(0, QStringLiteral("EAO_NAVN")).toString(), QStringLiteral("Lise"));
        // No settlement is set, which is what makes the registration count as open in the check at
        // the end.
        QVERIFY(rows.isNull(0, QStringLiteral("EAO_OP_ID")));
        QVERIFY(rows.isNull(0, QStringLiteral("EAO_UTLEVAV_AN_ID")));
        QVERIFY(rows.isNull(0, QStringLiteral("EAO_KOBLETTIL_AN_ID")));
        QCOMPARE(rows.value(1, QStringLiteral("EAO_UTLEVAV_AN_ID")).toString(), QStringLiteral("10"));
        QCOMPARE(rows.value(1, QStringLiteral("EAO_KOBLETTIL_AN_ID")).toString(), QStringLiteral("10"));
        QVERIFY(rows.dateTime(1, QStringLiteral("EAO_TIDSPUNKT")).isValid());
        // Registered for the open settlement: the card needs no new registration.
        QVERIFY(cards.CheckExtraCard(QStringLiteral("20"), QStringLiteral("Ekstra 1"), nullptr));
        QVERIFY(reporter_.reported.isEmpty());
    }

    // The first call creates the customer. The key ku_id is accepted in lower case, the address is
    // trimmed, and a field that is absent or null ends up as NULL.
    void customerFromTheBackOffice()
    {
        const QString longName =
            QStringLiteral("Kari Nordmann med et navn som er mye lengre enn femti tegn til sammen");
        CustomerFromLumora(connection())
            .CreateCustomerFromLumora(
                {{QStringLiteral("ku_id"), 9001},
                 {QStringLiteral("KU_NAVN"), longName},
                 {QStringLiteral("KU_ADRESSE1"), QStringLiteral("  Storgata 1  ")},
                 {QStringLiteral("KU_TELEFON"), QVariant(QMetaType::fromType<QString>())}});
        // A column name cannot be bound as a parameter, so it is put into the text; the callers
        // pass fixed names only.
        const auto stored = [this](const QString& column) {
            return shop_->scalar(QStringLiteral("SELECT %1 FROM KUNDE WHERE KU_ID = 9001").arg(column));
        };
        // The name is cut to 50 characters, which falls inside a word: what is stored ends in "enn
        // fe".
        QCOMPARE(stored(QStringLiteral("KU_NAVN")).toString(), longName.left(50).trimmed());
        QCOMPARE(stored(QStringLiteral("KU_ADRESSE1")).toString(), QStringLiteral("Storgata 1"));
        QVERIFY(stored(QStringLiteral("KU_EPOST")).isNull());
        QVERIFY(stored(QStringLiteral("KU_TELEFON")).isNull());

        CustomerFromLumora(connection())
            .CreateCustomerFromLumora({{QStringLiteral("KU_ID"), 9001},
                                       {QStringLiteral("KU_NAVN"), QStringLiteral("Kari Nordmann")},
                                       {QStringLiteral("KU_EPOST"), QStringLiteral("kari@example.no")}});
        // The same number again updates the row instead of adding one. The address is not in the
        // second call and becomes NULL, so a call replaces the customer's fields and does not
        // merge them with the old ones.
        QCOMPARE(shop_->count(QStringLiteral("KUNDE"), QStringLiteral("KU_ID = 9001")), 1);
        QCOMPARE(stored(QStringLiteral("KU_NAVN")).toString(), QStringLiteral("Kari Nordmann"));
        QVERIFY(stored(QStringLiteral("KU_ADRESSE1")).isNull());
        QCOMPARE(stored(QStringLiteral("KU_EPOST")).toString(), QStringLiteral("kari@example.no"));
        QVERIFY(reporter_.reported.isEmpty());
    }

    void discountCardOfTheBackOfficeCustomer()
    {
        // The values are chosen to need cleaning. The blank card name falls back to the customer's
        // trimmed name, RK77 loses its blanks, the active value 2 is stored as 1, and the discount
        // 12.345 is rounded to 12.35.
        const QVariantMap card{
            {QStringLiteral("KU_ID"), 9002},
            {QStringLiteral("KU_NAVN"), QStringLiteral(" Ola Hansen ")},
            {QStringLiteral("pos_ra_ku_id"), 9002},
            {QStringLiteral("pos_ra_id"), QStringLiteral(" RK77 ")},
            {QStringLiteral("pos_ra_navn"), QStringLiteral("  ")},
            {QStringLiteral("pos_ra_gyldigtil"), QDateTime(QDate(2027, 1, 31), QTime(23, 59))},
            {QStringLiteral("pos_ra_rabatt"), 12.345},
            {QStringLiteral("pos_ra_aktiv"), 2},
            {QStringLiteral("pos_ra_kunpaaordpris"), 0}};
        CustomerFromLumora(connection()).CreateCustomerFromLumora(card);
        const db::Rows stored =
            connection().query(QStringLiteral("SELECT RA_NAVN, RA_GYLDIGTIL, RA_RABATT, RA_AKTIV, "
                                              "RA_KUNPAAORDPRIS FROM RABATTKORT WHERE RA_ID = 'RK77'"));
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first(QStringLiteral("RA_NAVN")).toString(), QStringLiteral("Ola Hansen"));
        QCOMPARE(stored.dateTime(0, QStringLiteral("RA_GYLDIGTIL")),
                 QDateTime(QDate(2027, 1, 31), QTime(23, 59)));
        QCOMPARE(Percent::fromSqlValue(stored.first(QStringLiteral("RA_RABATT"))),
                 Percent::fromDecimal(1235, 2));
        QCOMPARE(stored.first(QStringLiteral("RA_AKTIV")).toInt(), 1);
        QCOMPARE(stored.first(QStringLiteral("RA_KUNPAAORDPRIS")).toInt(), 0);
        QCOMPARE(shop_->count(QStringLiteral("RABATTKORTKUNDE"),
                              QStringLiteral("RAKU_RA_ID = 'RK77' AND RAKU_KU_ID = 9002")),
                 1);

        // The card moves to another customer; the card itself stays as it was.
        QVariantMap moved = card;
        // Only KU_ID changes, while pos_ra_ku_id keeps 9002 from the copy. The link checked below
        // must show 9003, so it follows KU_ID.
        moved[QStringLiteral("KU_ID")] = 9003;
        moved[QStringLiteral("pos_ra_navn")] = QStringLiteral("Nytt navn");
        CustomerFromLumora(connection()).CreateCustomerFromLumora(moved);
        // One link in total, so the link to customer 9002 must be gone and not just joined by a
        // second one.
        QCOMPARE(shop_->count(QStringLiteral("RABATTKORTKUNDE"), QStringLiteral("RAKU_RA_ID = 'RK77'")), 1);
        QCOMPARE(
            shop_->scalar(QStringLiteral("SELECT RAKU_KU_ID FROM RABATTKORTKUNDE WHERE RAKU_RA_ID = 'RK77'"))
                .toInt(),
            9003);
        QCOMPARE(
            shop_->scalar(QStringLiteral("SELECT RA_NAVN FROM RABATTKORT WHERE RA_ID = 'RK77'")).toString(),
            QStringLiteral("Ola Hansen"));
        QVERIFY(reporter_.reported.isEmpty());
    }

    // Without KU_ID there is no row to write to, so the call throws instead of handing the problem
    // to the reporter as a failing insert does.
    void customerWithoutNumberIsRefused()
    {
        QVERIFY_THROWS_EXCEPTION(Exception, CustomerFromLumora(connection())
                                                .CreateCustomerFromLumora({{QStringLiteral("KU_NAVN"),
                                                                            QStringLiteral("Uten nummer")}}));
    }
};

// The class with Q_OBJECT is declared in a source file, so the moc output has to be included below
// it for the test's slots to be known.
LUMORA_GUILESS_TEST_MAIN(TestTillRows)
#include "tst_db_tillrows.moc"

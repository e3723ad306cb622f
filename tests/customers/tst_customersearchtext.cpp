/*
 * Checks the text rules of the customer search without a window, database or API. The cases follow
 * the typed text: ModeFor() picks what to search by, DatabaseSearch() turns the text into a number
 * and a LIKE pattern, ApiRequest() fills the request for a mode, and RowOf() turns a customer from
 * the answer into a row. The tests share no state, and each "_data" slot feeds the test of the
 * same name.
 */
#include "customers/CustomerSearchText.h"
#include "frame/Exception.h"
#include "support/main/TestMain.h"

#include <QTest>

using CustomerSearchText::Mode;
// Needed for Mode to be a column type in the test data.
Q_DECLARE_METATYPE(CustomerSearchText::Mode)

// What the customer search makes of the typed text.
class TestCustomerSearchText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Exactly eight digits mean a mobile number, so the rows on either side, with seven and nine,
    // pin the limit. A space among the digits is enough to make the text a name, and so is text of
    // blanks alone.
    void theTextChoosesTheApiMode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Mode>("mode");
        QTest::newRow("at sign") << "ola@x.no" << Mode::Email;
        QTest::newRow("eight digits") << "91234567" << Mode::Mobile;
        QTest::newRow("seven digits") << "9123456" << Mode::CustomerNo;
        QTest::newRow("nine digits") << "912345678" << Mode::CustomerNo;
        QTest::newRow("four digits") << "1234" << Mode::CustomerNo;
        QTest::newRow("surname") << "Hansen" << Mode::Name;
        QTest::newRow("digits and a space") << "9123 4567" << Mode::Name;
        QTest::newRow("blank") << "   " << Mode::Name;
    }
    void theTextChoosesTheApiMode()
    {
        QFETCH(QString, text);
        QTEST(CustomerSearchText::ModeFor(text), "mode");
    }

    // One text gives two criteria: a number for the customer number and a pattern for the name. A
    // text that is no number gives 0. mustBeginWith drops the leading "%", so "ab" becomes "ab%"
    // instead of "%ab%".
    void theDatabaseSearchTakesNumberAndPattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("mustBeginWith");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("anywhere in the name") << "ab" << false << qint64(0) << "%ab%";
        QTest::newRow("the name begins with") << "ab" << true << qint64(0) << "ab%";
        QTest::newRow("a number") << "123" << true << qint64(123) << "123%";
        // The blanks are ignored for the number but kept in the pattern.
        QTest::newRow("a number with blanks") << " 123 " << true << qint64(123) << " 123 %";
        // Twenty digits do not fit in a qint64, so the number falls back to 0 while the pattern
        // still carries the whole text.
        QTest::newRow("beyond 64 bits")
            << "99999999999999999999" << true << qint64(0) << "99999999999999999999%";
    }
    void theDatabaseSearchTakesNumberAndPattern()
    {
        QFETCH(QString, text);
        QFETCH(bool, mustBeginWith);
        const CustomerSearchText::DatabaseCriteria criteria =
            CustomerSearchText::DatabaseSearch(text, mustBeginWith);
        QTEST(criteria.number, "number");
        QTEST(criteria.pattern, "pattern");
    }

    // The limit is that of a 32-bit int: 2147483647 is sent and 2147483648, one more, is refused.
    void aCustomerNumberMustBeAnInteger_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sent");
        QTest::newRow("1234") << "1234" << true;
        QTest::newRow("largest integer") << "2147483647" << true;
        QTest::newRow("above the integer range") << "2147483648" << false;
        QTest::newRow("not a number") << "12a" << false;
    }
    void aCustomerNumberMustBeAnInteger()
    {
        QFETCH(QString, text);
        QFETCH(bool, sent);
        bool raised = false;
        try {
            // The last argument is the alias type; with -1 the request is expected to have no
            // alias part, as checked below.
            const IapiCustomerQueryRequest request =
                CustomerSearchText::ApiRequest(Mode::CustomerNo, text, -1);
            QCOMPARE(request->CustomerIds, std::optional(QList<int>{text.toInt()}));
            QVERIFY(!request->CustomerAliasRequest);
        } catch (const Exception& e) {
            raised = true;
            QCOMPARE(e.message(), QStringLiteral("'%1' er ikke et gyldig kundenummer").arg(text));
        }
        // Catches both mistakes: a good number that raised an error, and a bad one that went
        // through without any.
        QCOMPARE(raised, !sent);
    }

    // Each mode must put the text in its own field of the request. The name search also passes
    // alias type 2, which has to come out as a list with that one id.
    void eachModeFillsItsCriterion()
    {
        QCOMPARE(CustomerSearchText::ApiRequest(Mode::Email, "ola@x.no", -1)->EmailContains.Value(),
                 QString("ola@x.no"));
        QCOMPARE(CustomerSearchText::ApiRequest(Mode::Mobile, "91234567", -1)->MobilePhone.Value(),
                 QString("91234567"));
        QCOMPARE(CustomerSearchText::ApiRequest(Mode::DiscountCardId, "7001", -1)->DiscountCardId.Value(),
                 QString("7001"));
        const IapiCustomerQueryRequest byName = CustomerSearchText::ApiRequest(Mode::Name, "Hansen", 2);
        QCOMPARE(byName->NameContains.Value(), QString("Hansen"));
        QCOMPARE(byName->CustomerAliasRequest->CustomerAliasTypeIds, std::optional(QList<int>{2}));
    }

    void aBlockedCustomerHasTheStatusSperret()
    {
        TapiCustomerDto customer;
        customer.Id = 42;
        customer.Name = QStringLiteral("Kari Nordmann");
        customer.Blocked = true;
        customer.PostStreet = QStringLiteral("Storgata 1");
        customer.PostCode = QStringLiteral(" 0150 ");
        customer.PostCity = QStringLiteral("Oslo");
        const QVariantMap row = CustomerSearchText::RowOf(customer, -1);
        QCOMPARE(row.value("Ku_Status").toString(), QString("SPERRET"));
        // The post code has blanks around it in the input; the expected text has two spaces before
        // 0150 and one after.
        QCOMPARE(row.value("Ku_Preview").toString(), QString("Storgata 1  0150 Oslo"));
        // No phone number was set on the customer, and the row must still give an empty text for
        // it.
        QCOMPARE(row.value("Ku_Telefon").toString(), QString(""));
        // The name is required: the same customer without one must raise an error instead of
        // giving a row.
        customer.Name.Clear();
        QVERIFY_THROWS_EXCEPTION(std::exception, CustomerSearchText::RowOf(customer, -1));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestCustomerSearchText)
#include "tst_customersearchtext.moc"

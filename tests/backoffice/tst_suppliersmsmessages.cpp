/*
 * Pins the JSON form of the supplier and SMS messages and how their replies are read. fieldLists
 * takes a row per message type and leaves the comparison to MessageTesting::compareRow. The
 * remaining tests write requests with written, where unset optional fields produce no key, or
 * parse replies with read, where missing keys, nulls and empty values have to be told apart or
 * treated alike. The slots share no objects.
 */
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include "backoffice/model/SmsMessageProperties.h"
#include "backoffice/model/SupplierMessageProperties.h"

#include <QTest>

using MessageTesting::read;
using MessageTesting::written;

// The supplier and SMS messages: their field lists, and the shapes the SMS sender sends and reads.
class TestSupplierSmsMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Requests made up of optional fields alone, and replies holding just a list, are expected as
    // an empty object. The plain id, active and result fields are the ones that show a default.
    void fieldLists_data()
    {
        MessageTesting::addColumns();
        MessageTesting::addRow<TapiSupplierQueryRequest>(
            "TapiSupplierQueryRequest", "candidateForGoodsReceipt optional boolean", R"({})");
        MessageTesting::addRow<TapiSupplierQueryResponse>("TapiSupplierQueryResponse",
                                                          "suppliers list of IapiSupplierDto", R"({})");
        MessageTesting::addRow<TapiSupplierDto>("TapiSupplierDto",
                                                "id integer|"
                                                "name optional string",
                                                R"({"id":0})");
        // orderId is an optional integer but departmentId is an optional string here, so a caller
        // holding a numeric department has to convert it to text.
        MessageTesting::addRow<TapiSmsRequest>("TapiSmsRequest",
                                               "message optional string|"
                                               "phoneNumber optional string|"
                                               "orderId optional integer|"
                                               "departmentId optional string|"
                                               "cashPointId optional string|"
                                               "departmentEmployeeId optional string",
                                               R"({})");
        MessageTesting::addRow<TapiSmsResponse>("TapiSmsResponse", "errorMessage optional string", R"({})");
        MessageTesting::addRow<TapiSmsNumberValidationRequest>("TapiSmsNumberValidationRequest",
                                                               "phoneNumber optional string|"
                                                               "orderId optional integer",
                                                               R"({})");
        MessageTesting::addRow<TapiSmsNumberValidationResponse>("TapiSmsNumberValidationResponse",
                                                                "result boolean|"
                                                                "errorMessage optional string|"
                                                                "normalizedPhoneNumber optional string",
                                                                R"({"result":false})");
        MessageTesting::addRow<TapiSmsTemplateQueryResponse>(
            "TapiSmsTemplateQueryResponse", "smsTemplates list of IapiSmsTemplateDto", R"({})");
        MessageTesting::addRow<TapiSmsTemplateDto>("TapiSmsTemplateDto",
                                                   "id integer|"
                                                   "title optional string|"
                                                   "text optional string|"
                                                   "active boolean|"
                                                   "code optional string|"
                                                   "languageId optional string",
                                                   R"({"id":0,"active":false})");
    }
    void fieldLists() { MessageTesting::compareRow(); }

    // Covers two different ways of having nothing to send: the employee is sent as an empty text,
    // and the order is not sent at all.
    void paymentLinkRequestSendsAnEmptyEmployeeAndNoOrder()
    {
        auto request = TapiSmsRequest::Create();
        request->Message = QStringLiteral("Betal her: https://pay.example/ø");
        request->PhoneNumber = QStringLiteral("+47 900 00 000");
        request->DepartmentId = QStringLiteral("12");
        request->CashPointId = QStringLiteral("3");
        // Assigning a null QString still marks the field as set, which gives
        // "departmentEmployeeId":"". OrderId is left untouched, so its key is missing between
        // phoneNumber and departmentId.
        request->DepartmentEmployeeId = QString();
        QCOMPARE(
            written(request),
            QByteArray(R"({"message":"Betal her: https://pay.example/\u00f8","phoneNumber":"+47 900 00 000",)"
                       R"("departmentId":"12","cashPointId":"3","departmentEmployeeId":""})"));
    }

    // The three rows are different ways for a reply to report no error, and the body expects the
    // same outcome for all of them.
    void sendRepliesWithoutErrorText_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("empty text") << QByteArray(R"({"errorMessage":""})");
        QTest::newRow("no key") << QByteArray("{}");
        QTest::newRow("null") << QByteArray(R"({"errorMessage":null})");
    }
    void sendRepliesWithoutErrorText()
    {
        QFETCH(QByteArray, reply);
        // GetValueOrDefault turns an unset message into an empty QString, so one isEmpty test
        // covers the empty text, the missing key and the null.
        QVERIFY(read<TapiSmsResponse>(reply)->ErrorMessage.GetValueOrDefault().isEmpty());
    }

    // An absent list stays unset while an empty array gives a list without elements, so has_value
    // has to be tested before the size.
    void templateListAbsentOrEmpty()
    {
        QVERIFY(!read<TapiSmsTemplateQueryResponse>("{}")->SmsTemplates.has_value());
        const auto empty = read<TapiSmsTemplateQueryResponse>(R"({"smsTemplates":[]})");
        QVERIFY(empty->SmsTemplates.has_value() && empty->SmsTemplates->isEmpty());
        // The null ahead of the template is skipped, which leaves one entry and makes first() the
        // template with code READY.
        const auto one = read<TapiSmsTemplateQueryResponse>(
            R"({"smsTemplates":[null,{"id":4,"title":"Hentes","text":"Varen kan hentes","code":"READY"}]})");
        QCOMPARE(one->SmsTemplates->size(), 1);
        QCOMPARE(one->SmsTemplates->first()->Code, TNullable<QString>(QStringLiteral("READY")));
        // The reply has no active key, so the template reads as inactive and not as unknown.
        QVERIFY(!one->SmsTemplates->first()->Active);
    }

    // A refusal may come with nothing but the result. The two texts are then unset, so a caller
    // needs its own wording when ErrorMessage has no value.
    void refusedNumberWithoutReason()
    {
        const auto reply = read<TapiSmsNumberValidationResponse>(R"({"result":false})");
        QVERIFY(!reply->Result);
        QVERIFY(!reply->ErrorMessage.HasValue());
        QVERIFY(!reply->NormalizedPhoneNumber.HasValue());
    }

    // The filter is sent just when it is set: {} before the assignment, a single key after it.
    void supplierQuery()
    {
        auto request = TapiSupplierQueryRequest::Create();
        QCOMPARE(written(request), QByteArray("{}"));
        request->CandidateForGoodsReceipt = true;
        QCOMPARE(written(request), QByteArray(R"({"candidateForGoodsReceipt":true})"));
        const auto reply =
            read<TapiSupplierQueryResponse>(R"({"suppliers":[{"id":7,"name":"Nordlys AS"},{"id":8}]})");
        // Both suppliers are kept although the second has no name, so Name has to be checked
        // before it is shown.
        QCOMPARE(reply->Suppliers->size(), 2);
        QCOMPARE(reply->Suppliers->at(0)->Name, TNullable<QString>(QStringLiteral("Nordlys AS")));
        QVERIFY(!reply->Suppliers->at(1)->Name.HasValue());
    }
};

// As the class is declared in this .cpp, its moc output is included after it, under a name that
// matches this source.
LUMORA_GUILESS_TEST_MAIN(TestSupplierSmsMessages)
#include "tst_suppliersmsmessages.moc"

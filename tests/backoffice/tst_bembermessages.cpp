/*
 * Checks the messages exchanged with the coupon service in three ways. The field lists of the
 * message classes are compared with a textual description through a registry keyed by class name.
 * Sales built by the helpers below are turned into requests whose JSON must match character for
 * character. The remaining tests cover the merchant id from the settings, the confirmation built
 * from a kept offer and the masking of tokens in the log.
 */
#include "backoffice/model/ApiLogText.h"
#include "backoffice/model/BemberMessageProperties.h"
#include "frame/config/IniDocument.h"
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include <QList>
#include <QTest>

namespace {

const MessageFieldCheckRegistry& bemberMessageRegistry()
{
    // Built on first use and then shared by all rows. A class named in fields_data() needs an
    // entry here to be found.
    static const MessageFieldCheckRegistry registry{
        FIELD_CHECK_ENTRY(TapiBemberApiItem),
        FIELD_CHECK_ENTRY(TapiBemberApiCategory),
        FIELD_CHECK_ENTRY(TapiBemberApiOrderLineData),
        FIELD_CHECK_ENTRY(TapiBemberApiOrderLine),
        FIELD_CHECK_ENTRY(TapiBemberApiBasket),
        FIELD_CHECK_ENTRY(TapiBemberApiApplyCouponsRequest),
        FIELD_CHECK_ENTRY(TapiBemberApiOriginalOrderLine),
        FIELD_CHECK_ENTRY(TapiBemberApiUpdatedOrderLine),
        FIELD_CHECK_ENTRY(TapiBemberApiAppliedCoupon),
        FIELD_CHECK_ENTRY(TapiBemberApiUpdatedBasket),
        FIELD_CHECK_ENTRY(TapiBemberApiEnrollmentStatus),
        FIELD_CHECK_ENTRY(TapiBemberApiApplyCouponsResponse),
        FIELD_CHECK_ENTRY(TapiBemberApiEnrollCustomerRequest),
        FIELD_CHECK_ENTRY(TapiBemberApiConfirmPurchaseRequest),
        FIELD_CHECK_ENTRY(TapiBemberApiEnrollmentCustomerResponse),
        FIELD_CHECK_ENTRY(TapiBemberApiConfirmPurchaseResponse),
    };
    return registry;
}

TBemberSaleLine bemberLine(int id, Quantity quantity, TNullable<QString> group)
{
    TBemberSaleLine line;
    line.orderLineId = id;
    line.unitPrice = Money::fromUnits(100);
    line.quantity = quantity;
    line.vatRate = Percent::fromWhole(25);
    // Fixed at 90.50 whatever the quantity. The expected basket total thus shows that line totals
    // are added up, not worked out from price and quantity.
    line.lineTotal = Money::fromDecimal(9050, 2);
    // The blanks around the product id and after the description must be gone in the message,
    // which expects "1001" and "Kaffe".
    line.productId = QStringLiteral(" 1001 ");
    line.description = QStringLiteral("Kaffe ");
    line.productGroupId = std::move(group);
    line.recommendedPrice = Money::fromUnits(120);
    // 95 with one decimal is 9.5 percent.
    line.discount = Percent::fromDecimal(95, 1);
    line.maxDiscount = Percent::fromWhole(50);
    return line;
}

TBemberSale bemberSale(QList<TBemberSaleLine> lines)
{
    TBemberSale sale;
    // The receipt and shop numbers are integers here but appear as strings in the JSON, "815" and
    // "5012".
    sale.receiptId = 815;
    sale.shopId = 5012;
    sale.merchantId = QStringLiteral("Kavel");
    sale.currencyId = QStringLiteral("SEK");
    sale.customerToken = QStringLiteral("tok-1");
    sale.operatorId = QStringLiteral("1042");
    sale.operatorName = QStringLiteral("Kari");
    sale.lines = std::move(lines);
    return sale;
}

} // namespace

// The coupon service's messages: field lists, the basket of a sale and the confirmation of an offer.
class TestBemberMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each entry is a field name and a kind, separated by colons. After the kinds c and l comes
    // the class of the nested message or of the list's elements, which has a row of its own.
    void fields_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("fields");
        const auto row = [](const char* className, const char* fields) {
            QTest::newRow(className) << QString::fromLatin1(className) << QString::fromLatin1(fields);
        };
        row("TapiBemberApiItem", "id:s?,label:s?");
        row("TapiBemberApiCategory", "id:s?,label:s?");
        row("TapiBemberApiOrderLineData", "normalUnitPrice:n?,currentDiscount:n?,maxDiscount:n?");
        row("TapiBemberApiOrderLine",
            "orderLineId:s?,unitPrice:n,numberOfItems:n,salesTax:n,total:n?,isEligibleForDiscount:b?,"
            "item:c:TapiBemberApiItem,categories:l:TapiBemberApiCategory,orderLineData:c:"
            "TapiBemberApiOrderLineData");
        row("TapiBemberApiBasket", "total:n,orderLines:l:TapiBemberApiOrderLine");
        // The timestamp is of kind s here but d in the response. Where the literal is broken has
        // no meaning, as adjacent literals are joined.
        row("TapiBemberApiApplyCouponsRequest",
            "sessionId:s?,isFinalBasket:b?,merchantId:s?,terminalId:s?,shopId:s?,timestamp:s?,customerToken:"
            "s?,"
            "currency:s?,operatorId:s?,operatorName:s?,basket:c:TapiBemberApiBasket");
        // Unlike in TapiBemberApiOrderLine, total and isEligibleForDiscount carry no question mark
        // here, so the two classes are not interchangeable.
        row("TapiBemberApiOriginalOrderLine",
            "orderLineId:s?,unitPrice:n,numberOfItems:n,total:n,salesTax:n,item:c:TapiBemberApiItem,"
            "isEligibleForDiscount:b,categories:l:TapiBemberApiCategory");
        row("TapiBemberApiUpdatedOrderLine", "originalOrderline:c:TapiBemberApiOriginalOrderLine,orderLineId:"
                                             "s?,updatedUnitPrice:n,appliedCouponId:s?");
        row("TapiBemberApiAppliedCoupon", "couponId:s?,couponDescription:s?");
        row("TapiBemberApiUpdatedBasket", "total:n,updatedOrderLines:l:TapiBemberApiUpdatedOrderLine,"
                                          "appliedCoupons:l:TapiBemberApiAppliedCoupon");
        row("TapiBemberApiEnrollmentStatus", "enrollmentStatus:s?,shouldBeAskedForEnrollment:b");
        row("TapiBemberApiApplyCouponsResponse", "offerId:s?,merchantId:s?,terminalId:s?,shopId:s?,currency:"
                                                 "s?,updatedBasket:c:TapiBemberApiUpdatedBasket,"
                                                 "customerToken:s?,timestamp:d?,originalTimestamp:d?,"
                                                 "enrollmentStatus:c:TapiBemberApiEnrollmentStatus");
        row("TapiBemberApiEnrollCustomerRequest", "phoneNumber:s?,token:s?,shopId:s?");
        row("TapiBemberApiConfirmPurchaseRequest",
            "offerId:s?,token:s?,shopId:s?,overrideBasket:c:TapiBemberApiBasket,overrideReason:s?,"
            "acceptEnrollment:c:TapiBemberApiEnrollCustomerRequest,"
            "declineEnrollment:c:TapiBemberApiEnrollCustomerRequest");
        row("TapiBemberApiEnrollmentCustomerResponse",
            "customerId:s?,enrollmentStatus:s?,termsAndConditionsToken:s?");
        row("TapiBemberApiConfirmPurchaseResponse",
            "purchaseStatus:s?,enrollCustomerResponse:c:TapiBemberApiEnrollmentCustomerResponse");
    }
    void fields()
    {
        QFETCH(QString, className);
        QFETCH(QString, fields);
        checkMessageFields(bemberMessageRegistry(), className, fields);
    }

    void basketOfASale()
    {
        const auto request = BemberApplyCouponsRequest(
            bemberSale({bemberLine(1, Quantity::fromUnits(2), QStringLiteral("7")),
                        bemberLine(2, Quantity(), QStringLiteral("7")),
                        bemberLine(3, Quantity::fromDecimal(-1, 0), TNullable<QString>()),
                        bemberLine(4, Quantity::fromDecimal(5, 1), TNullable<QString>())}));
        // The part that both remaining lines have in common; %1 takes the quantity, 2 for the
        // first and 0.5 for the second.
        const QByteArray line =
            R"("unitPrice":100,%1"salesTax":25,"total":90.5,"item":{"id":"1001","label":"Kaffe"},)";
        // Fields that were not set, such as terminalId and timestamp, are missing from the text
        // instead of being written as null. A line without a product group still writes an empty
        // categories list.
        QCOMPARE(
            ApiJsonWriter::write(*request->Serialize()),
            QByteArray(
                R"({"sessionId":"815","isFinalBasket":true,"merchantId":"Kavel","shopId":"5012",)"
                R"("customerToken":"tok-1","currency":"SEK","operatorId":"1042","operatorName":"Kari",)"
                R"("basket":{"total":181,"orderLines":[{"orderLineId":"1",)") +
                QString::fromLatin1(line).arg(QStringLiteral(R"("numberOfItems":2,)")).toLatin1() +
                R"("categories":[{"id":"7"}],"orderLineData":{"normalUnitPrice":120,"currentDiscount":9.5,)"
                R"("maxDiscount":50}},{"orderLineId":"4",)" +
                QString::fromLatin1(line).arg(QStringLiteral(R"("numberOfItems":0.5,)")).toLatin1() +
                R"("categories":[],"orderLineData":{"normalUnitPrice":120,"currentDiscount":9.5,"maxDiscount":50}}]}})");
    }

    void saleWithoutLines()
    {
        // A sale without lines still gives a basket with total 0 and an empty list, not a missing
        // one.
        QCOMPARE(ApiJsonWriter::write(*BemberApplyCouponsRequest(bemberSale({}))->Basket->Serialize()),
                 QByteArray(R"({"total":0,"orderLines":[]})"));
    }

    void merchantIdFromTheSettings_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QString>("merchantId");
        // Without the key in the settings the built-in merchant id is used.
        QTest::newRow("default") << ""
                                 << "Kavel";
        QTest::newRow("configured") << "[Bember]\nMerchantId=Butikk7\n"
                                    << "Butikk7";
    }
    void merchantIdFromTheSettings()
    {
        QFETCH(QString, ini);
        QFETCH(QString, merchantId);
        QCOMPARE(BemberMerchantId(IniDocument::fromBytes(ini.toUtf8())), merchantId);
    }

    void confirmationOfTheKeptOffer_data()
    {
        QTest::addColumn<TNullable<QString>>("phone");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("without enrolment")
            << TNullable<QString>() << QByteArray(R"({"offerId":"O-9","token":"tok-1","shopId":"5012"})");
        // The phone number is what adds acceptEnrollment; the token and the shop id are then
        // written a second time inside it.
        QTest::newRow("customer enrols")
            << TNullable<QString>(QStringLiteral("4799999999"))
            << QByteArray(R"({"offerId":"O-9","token":"tok-1","shopId":"5012","acceptEnrollment":)"
                          R"({"phoneNumber":"4799999999","token":"tok-1","shopId":"5012"}})");
    }
    void confirmationOfTheKeptOffer()
    {
        QFETCH(TNullable<QString>, phone);
        QFETCH(QByteArray, written);
        // The kept reply has shop id "x", yet "5012" is expected in the result: the shop comes
        // from the argument and only the offer id from the reply.
        const auto kept = TapiBemberApiApplyCouponsResponse::Deserialize(
            ApiJsonParser::parse(R"({"offerId":"O-9","shopId":"x"})"));
        QCOMPARE(ApiJsonWriter::write(
                     *BemberConfirmPurchaseRequest(kept, QStringLiteral("tok-1"), 5012, phone)->Serialize()),
                 written);
        // Without a kept offer there is nothing to confirm and the result is null, with or without
        // a phone number.
        QVERIFY(!BemberConfirmPurchaseRequest(nullptr, QStringLiteral("tok-1"), 5012, phone));
    }

    void tokensAreMaskedInTheLog()
    {
        const auto request = BemberApplyCouponsRequest(bemberSale({}));
        // The token must not appear anywhere in the logged text, while the field's name and the
        // other values stay readable.
        const QString logged = ApiLogText(request);
        QVERIFY2(!logged.contains(QLatin1String("tok-1")), qPrintable(logged));
        QVERIFY(logged.contains(QLatin1String(R"("customerToken":"***")")));
        QVERIFY(logged.contains(QLatin1String(R"("operatorName":"Kari")")));
    }
};

LUMORA_GUILESS_TEST_MAIN(TestBemberMessages)
#include "tst_bembermessages.moc"

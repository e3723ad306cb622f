/*
 * Checks the JSON form of the voucher, gift card and reason messages. fields_data gives fields a
 * class name and a field list as text, and checkMessageFields compares that list with the entry of
 * the same name in the registry, so a message needs both an entry and a row to be covered. The
 * remaining tests compare whole JSON texts, the id a sent row is marked with after a reply, and
 * the failure of replies with a wrong value.
 */
#include "backoffice/model/VoucherMessageProperties.h"
#include "MessageTesting.h"
#include "support/main/TestMain.h"

#include <QTest>

namespace {

const MessageFieldCheckRegistry& voucherMessageRegistry()
{
    // A function-local static is built on the first call and shared by the later ones, so nothing
    // is set up while the program is still starting.
    static const MessageFieldCheckRegistry registry{
        FIELD_CHECK_ENTRY(TapiPosVoucherDto),         FIELD_CHECK_ENTRY(TapiPosGiftcardDto),
        FIELD_CHECK_ENTRY(TapiPosReasonQueryRequest), FIELD_CHECK_ENTRY(TapiPosReasonTranslationDto),
        FIELD_CHECK_ENTRY(TapiPosReasonDto),          FIELD_CHECK_ENTRY(TapiPosReasonQueryResponse),
    };
    return registry;
}

// Shared by the voucher and the gift card; %1 is the one place where they differ. Fields without a
// question mark are written even when the rest is unset: giftcardCarriesTheShopCurrency sees
// amount and hasTransactions, but no id or validThrough.
constexpr const char* VoucherCommonFields =
    "id:s?,departmentId:s?,posNumber:s?,internalCustomerEmployeeId:s?,%1,amount:n,validThrough:d?,"
    "paymentDepartmentId:s?,paymentPosNumber:s?,paymentInternalCustomerEmployeeId:s?,shopOrderPaymentId:i?,"
    "synchonizationDate:d?";

IapiPosVoucherDto voucherWithId(const TNullable<QString>& id)
{
    auto voucher = TapiPosVoucherDto::Create();
    voucher->Id = id;
    return voucher;
}

} // namespace

// Credit notes, gift cards and reasons: their field lists, the reason query and the rows' confirmation.
class TestVoucherMessages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fields_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("fields");
        QTest::newRow("TapiPosVoucherDto")
            << "TapiPosVoucherDto" << QString::fromLatin1(VoucherCommonFields).arg("shopOrderId:i?");
        // The gift card's own fields are appended with a leading comma because the common list
        // ends without one.
        QTest::newRow("TapiPosGiftcardDto")
            << "TapiPosGiftcardDto"
            << QString::fromLatin1(VoucherCommonFields).arg("shopOrderlineId:i?") +
                   ",password:s?,hasTransactions:b,currencyId:s?,currencyAmount:n?,productOrderLineId:i?,"
                   "recipientName:s?,recipientEmail:s?,senderName:s?,textOnCard:s?";
        QTest::newRow("TapiPosReasonQueryRequest")
            << "TapiPosReasonQueryRequest"
            << "posReasonTypeIds:li,isActiveECommerce:b?,isActivePos:b?,includeTranslations:b";
        QTest::newRow("TapiPosReasonTranslationDto") << "TapiPosReasonTranslationDto"
                                                     << "posReasonId:i,languageId:s?,name:s?";
        QTest::newRow("TapiPosReasonDto")
            << "TapiPosReasonDto"
            << "id:i,posReasonTypeId:i?,name:s?,isActivePos:i,isActiveEcommerce:i,"
               "translations:l:TapiPosReasonTranslationDto";
        QTest::newRow("TapiPosReasonQueryResponse") << "TapiPosReasonQueryResponse"
                                                    << "reasons:l:TapiPosReasonDto";
    }
    void fields()
    {
        QFETCH(QString, className);
        QFETCH(QString, fields);
        checkMessageFields(voucherMessageRegistry(), className, fields);
    }

    void reasonQueryOfTheReasonDialog()
    {
        // The whole text is compared, so the order of the fields counts too. The 3 becomes a list
        // of one, isActiveECommerce stays unset and is left out, and includeTranslations is
        // written although it is false.
        QCOMPARE(ApiJsonWriter::write(*PosReasonQueryFor(3)->Serialize()),
                 QByteArray(R"({"posReasonTypeIds":[3],"isActivePos":true,"includeTranslations":false})"));
    }

    void giftcardCarriesTheShopCurrency()
    {
        auto giftcard = TapiPosGiftcardDto::Create();
        // 4995 with one decimal is 499.5; the call below must copy that same amount into
        // currencyAmount.
        giftcard->Amount = Money::fromDecimal(4995, 1);
        SetGiftcardShopCurrency(*giftcard, QString());
        QCOMPARE(
            ApiJsonWriter::write(*giftcard->Serialize()),
            QByteArray(R"({"amount":499.5,"hasTransactions":false,"currencyId":"","currencyAmount":499.5})"));
    }

    void confirmedRowIsMarked_data()
    {
        QTest::addColumn<bool>("replied");
        QTest::addColumn<TNullable<QString>>("replyId");
        QTest::addColumn<TNullable<QString>>("marked");
        QTest::newRow("the back office's number")
            << true << TNullable<QString>(QStringLiteral("B7")) << TNullable<QString>(QStringLiteral("B7"));
        // A reply without an id still confirms the row, which then keeps the id it was sent with,
        // T1.
        QTest::newRow("confirmed without a number")
            << true << TNullable<QString>() << TNullable<QString>(QStringLiteral("T1"));
        QTest::newRow("no reply") << false << TNullable<QString>() << TNullable<QString>();
    }
    void confirmedRowIsMarked()
    {
        QFETCH(bool, replied);
        QFETCH(TNullable<QString>, replyId);
        QFETCH(TNullable<QString>, marked);
        const auto sent = voucherWithId(QStringLiteral("T1"));
        // The default-constructed interface stands for a reply that never came, and the mark is
        // then null.
        QCOMPARE(ConfirmedSyncId(sent, replied ? voucherWithId(replyId) : IapiPosVoucherDto()), marked);
    }

    void replyWithABadAmountFails()
    {
        // amount has no question mark in the field list, so a null must throw instead of becoming
        // zero.
        QVERIFY_THROWS_EXCEPTION(
            Exception, TapiPosVoucherDto::Deserialize(ApiJsonParser::parse(R"({"id":"1","amount":null})")));
        // A text is not accepted where hasTransactions needs a boolean.
        QVERIFY_THROWS_EXCEPTION(Exception, TapiPosGiftcardDto::Deserialize(ApiJsonParser::parse(
                                                R"({"amount":1,"hasTransactions":"no"})")));
    }
};

// The moc output is included below because the Q_OBJECT class is declared in this source file;
// without it the meta-object would not link.
LUMORA_GUILESS_TEST_MAIN(TestVoucherMessages)
#include "tst_vouchermessages.moc"

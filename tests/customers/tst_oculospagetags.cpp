/*
 * Feeds small HTML fragments to the readers of the member page and the coupon page and compares
 * the fields they return. The readers look for tags by name and don't need a well-formed page, so
 * most rows are bare fragments. The rows also fix what stands for a missing or unreadable value:
 * empty text, -1, or an optional without a value.
 */
#include "customers/OculosPageTags.h"
#include "support/main/TestMain.h"

#include <QTest>

// What the coupon service's tagged member and coupon pages say.
class TestOculosPageTags : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theMemberPageNamesTheMember_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("voyado");
        // Tag names match in lower, upper or mixed case, but the value must come back as written,
        // so Ab-17 may not turn into AB-17.
        QTest::newRow("lower-case tags keep the page's case")
            << "<body><membershipnumber>Ab-17</membershipnumber><MobilePhone>4790</MobilePhone>"
               "<voyadoMembershipNumber>v9</voyadoMembershipNumber></body>"
            << "Ab-17"
            << "4790"
            << "v9";
        // Both numbers are on the page and the card id is taken, although it comes second.
        QTest::newRow("the card id over the membership number")
            << "<MEMBERSHIPNUMBER>111</MEMBERSHIPNUMBER><LumoraDiscountCardId>222</LumoraDiscountCardId>"
            << "222"
            << ""
            << "";
        // With no end to search for, the value is cut at a fixed length: 123456789 gives 123456.
        QTest::newRow("a missing closing tag gives six characters") << "<MEMBERSHIPNUMBER>123456789 and more"
                                                                    << "123456"
                                                                    << ""
                                                                    << "";
        QTest::newRow("no tags") << "<p>Ingen treff</p>"
                                 << ""
                                 << ""
                                 << "";
        // A member number of 0 is returned as the text 0, which keeps it apart from the empty text
        // of a page without tags.
        QTest::newRow("member 0") << "<MEMBERSHIPNUMBER>0</MEMBERSHIPNUMBER>"
                                  << "0"
                                  << ""
                                  << "";
    }
    void theMemberPageNamesTheMember()
    {
        QFETCH(QString, page);
        QFETCH(QString, member);
        QFETCH(QString, phone);
        QFETCH(QString, voyado);
        const OculosPageTags::MemberPage read = OculosPageTags::ReadMemberPage(page);
        QCOMPARE(read.OculosKundenr, member);
        QCOMPARE(read.Telephone, phone);
        QCOMPARE(read.VoyadoKundenr, voyado);
    }

    void theCouponPageNamesOneCoupon_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("coupon");
        QTest::addColumn<int>("offer");
        QTest::addColumn<int>("useCount"); // -2: no tag
        QTest::addColumn<QString>("description");
        // Blanks around a value are trimmed, for the number as well as for the texts.
        QTest::newRow("whole") << "<couponid> K-7 </couponid><pr_id> 42 </pr_id><usecount>3</usecount>"
                                  "<description> Tre for to </description>"
                               << "K-7" << 42 << 3 << "Tre for to";
        // A tag that is there but holds no number gives -1, both for the offer and for the use
        // count.
        QTest::newRow("numbers that are none")
            << "<COUPONID>K-8</COUPONID><PR_ID>x</PR_ID><USECOUNT>mange</USECOUNT>"
            << "K-8" << -1 << -1 << "";
        // A missing offer tag gives -1 just like an unreadable one, but a missing use count leaves
        // the optional empty.
        QTest::newRow("no use count or description") << "<COUPONID>K-9</COUPONID>"
                                                     << "K-9" << -1 << -2 << "";
    }
    void theCouponPageNamesOneCoupon()
    {
        QFETCH(QString, page);
        QFETCH(QString, coupon);
        QFETCH(int, offer);
        QFETCH(int, useCount);
        QFETCH(QString, description);
        const OculosPageTags::CouponPage read = OculosPageTags::ReadCouponPage(page);
        QCOMPARE(read.Coupon_Id, coupon);
        QCOMPARE(read.Pr_Id, offer);
        // The fallback is -2 because -1 is already the answer for an unreadable count; with -1
        // here the two cases would look the same.
        QCOMPARE(read.MaxUseCount.value_or(-2), useCount);
        // An absent description and an empty one both compare as empty text here.
        QCOMPARE(read.Description.value_or(QString()), description);
    }

    void aCanceledActionIsSeenInAnyCase()
    {
        // The phrase is found inside markup, and the next check shows that the word Action alone
        // is not enough.
        QVERIFY(OculosPageTags::SaysActionCanceled(QStringLiteral("<b>Action canceled</b>")));
        QVERIFY(!OculosPageTags::SaysActionCanceled(QStringLiteral("<b>Action done</b>")));
    }
};

LUMORA_TEST_MAIN(TestOculosPageTags)
#include "tst_oculospagetags.moc"

#include "frame/db/Connection.h"
#include "sales/LoyaltyMembers.h"
#include "sales/PriceOffers.h"
#include "SalesFakes.h"
#include "support/main/TestMain.h"
#include "support/TestDatabase.h"
#include "support/UpgradedSchema.h"

#include <QTest>

namespace {

// One fixed-discount offer of 20 % on product A.
struct MemberOfferTable final : IOfferSource
{
    // Answers only when coupon offer 30 and product A are both asked for. Offer 31 therefore
    // yields no lines, and a 20 % discount on the receipt proves that offer 30 got through.
    QList<OfferLine> CouponOfferLines(const QList<qint64>& ids, const QStringList& products) override
    {
        if (ids.contains(30) && products.contains("A"))
            return {OfferLine{30, "A", 5, 1, {}, Percent::fromWhole(20)}};
        return {};
    }
    QList<OfferLine> TwoForOneOfferLines(const QStringList&) override { return {}; }
    bool IsTwoForOneActive() override { return false; }
};

// Kept apart from the window because LoyaltyMembers gets a new window from the factory. The script
// outlives them, so a test can change the answers between two clicks and still read the calls of
// both.
struct MemberWindowScript
{
    // Empty means the window returned no member at all, which is not the same as a member with a
    // blank number, the case memberRemoved uses.
    std::optional<OculosMember> member;
    QList<OculosCoupon> autoCoupons;
    std::optional<PickedCoupon> picked;
    QStringList calls;
};

struct ScriptedMemberWindow final : IOculosMemberWindow
{
    MemberWindowScript& script;
    explicit ScriptedMemberWindow(MemberWindowScript& s)
        : script(s)
    {}
    std::optional<OculosMember> Execute(const QString& telephone) override
    {
        script.calls.append("Execute " + telephone);
        return script.member;
    }
    void RedeemBacklog() override { script.calls.append("RedeemBacklog"); }
    QList<OculosCoupon> GetAutoCouponList(const QString& number) override
    {
        script.calls.append("GetAutoCouponList " + number);
        return script.autoCoupons;
    }
    std::optional<PickedCoupon> OculosCoupons(const QString& number, db::MemTable&) override
    {
        script.calls.append("OculosCoupons " + number);
        return script.picked;
    }
    // Reports success for every coupon, so the tests cover only the path where the redemption is
    // accepted.
    bool Redeem(const QString& couponId, const QString& number) override
    {
        script.calls.append("Redeem " + couponId + " " + number);
        return true;
    }
};

// Gives an empty response, or throws when fail is set, so one object can play both a working and a
// failing service within a test.
struct ScriptedBember final : IBemberWindow
{
    bool fail = false;
    std::optional<IapiBemberApiApplyCouponsResponse> Execute() override
    {
        if (fail)
            throw Exception("Bember svarer ikke");
        return std::make_shared<TapiBemberApiApplyCouponsResponse>();
    }
    QString ConfirmCoupons(const IapiBemberApiApplyCouponsResponse&) override { return "B-77"; }
};

// The members are declared in order of dependence: offers uses ordre, and the services of members
// refer to both, so destruction runs the other way. The callbacks capture this and the services
// hold the address of bember, so a MemberSale must not be moved.
struct MemberSale
{
    SalesFixture f;
    MemberOfferTable offerTable;
    MemberWindowScript script;
    ScriptedBember bember;
    QStringList textLog;
    QList<bool> marks;
    std::unique_ptr<Ordre> ordre;
    std::unique_ptr<PriceOffers> offers;
    std::unique_ptr<LoyaltyMembers> members;

    MemberSale(db::Connection& connection, LoyaltySettings settings)
    {
        f.catalogue.add("A", 100);
        ordre = f.makeOrdre();
        ordre->NewReceipt();
        PriceOfferSettings offerSettings;
        // Copied from the same settings so that PriceOffers and LoyaltyMembers agree on whether
        // Oculos is on and how its coupons are parsed.
        offerSettings.OculosEnabled = settings.OculosEnabled;
        offerSettings.OculosParseMethod = settings.OculosParseMethod;
        offers = std::make_unique<PriceOffers>(*ordre, offerTable, f.prompter, offerSettings,
                                               [] { return Percent::fromWhole(100); });
        LoyaltyServices services{*ordre,
                                 *offers,
                                 connection,
                                 f.prompter,
                                 [this](const QString& department) {
                                     script.calls.append("window " + department);
                                     return std::make_unique<ScriptedMemberWindow>(script);
                                 },
                                 &bember,
                                 [this](const QString& line) { textLog.append(line); },
                                 3,
                                 [this](bool member) { marks.append(member); }};
        members = std::make_unique<LoyaltyMembers>(services, settings);
        db::MemTable& l = ordre->memOrdrelinje;
        l.append();
        l.setValue("Ol_Va_Id", "A");
        l.setValue("Ol_Antall", QVariant::fromValue(Quantity::fromUnits(1)));
        // All three prices start at 100, so a discount percent on the line can come only from the
        // coupon and not from a difference between them.
        for (const char* price : {"Ol_Salgspris", "Ol_Utgangspris", "Ol_VeilPris"})
            l.setValue(QString::fromLatin1(price), QVariant::fromValue(Money::fromUnits(100)));
        l.post();
    }
};

LoyaltySettings oculosCoupons()
{
    LoyaltySettings s;
    s.OculosEnabled = true;
    s.OculosParseMethod = 2;
    return s;
}

} // namespace

class TestDbLoyaltyMembers : public QObject
{
    Q_OBJECT

private:
    // Shared by all the tests, so a card saved by one is still there for the next. That is why the
    // tests use different member numbers, M-1001 and M-2002.
    std::unique_ptr<TestDatabase> database_;

    db::Connection& connection() { return database_->connection(); }

private Q_SLOTS:
    void initTestCase()
    {
        database_ = std::make_unique<TestDatabase>();
        upgradeToProgramSchema(*database_);
    }
    void cleanupTestCase() { database_.reset(); }

    void memberWithCoupons()
    {
        MemberSale sale(connection(), oculosCoupons());
        // The blanks around the number are deliberate: the receipt, the card row and the later
        // Redeem call must all have M-1001 without them, and K1 is trimmed likewise.
        sale.script.member = OculosMember{" M-1001 ", "40506070", ""};
        sale.script.autoCoupons = {OculosCoupon{" K1 ", Quantity::fromUnits(1), "Tjue prosent", 30, 5},
                                   OculosCoupon{"K2", Quantity::fromUnits(1), "Annen type", 31, 3}};
        sale.script.picked = PickedCoupon{"K9", 30, "Valgt", Quantity::fromUnits(2)};
        sale.members->bbtnMedlemClick();
        db::MemTable& head = sale.ordre->memOrdre;
        QCOMPARE(head.asString("Or_Ra_Id"), QString("M-1001"));
        QCOMPARE(head.asString("Or_Fordelskort1"), QString("M-1001"));
        QCOMPARE(head.asString("Or_Telefon"), QString("40506070"));
        QCOMPARE(sale.ordre->tables.memKupong.recordCount(), 2);
        QCOMPARE(sale.ordre->memOrdrelinje.asPercent("Ol_Rabatt"), Percent::fromWhole(20));
        // The log is in call order, so this shows that the window was requested, with department
        // 12, before anything was called on it.
        QCOMPARE(sale.script.calls.first(), QString("window 12"));
        QVERIFY(sale.script.calls.contains("RedeemBacklog"));
        // The 2 matches the entries of autoCoupons. K9 is not counted, as it comes from the
        // separate OculosCoupons call.
        QVERIFY(sale.textLog.contains("GetAutoCouponList, num of coupons=2"));
        const db::Rows card = connection().query(
            "SELECT RA_NAVN, RA_RABATT, RA_AKTIV, RA_GYLDIGTIL FROM RABATTKORT WHERE RA_ID = ?", {"M-1001"});
        QCOMPARE(card.first("RA_NAVN").toString(), QString("Oculos"));
        // The new card is valid for more than nine years. The margin below a round number keeps
        // the check independent of the day it runs.
        QVERIFY(card.dateTime(0, "RA_GYLDIGTIL").date() > QDate::currentDate().addYears(9));

        // The same member again: the card is there already.
        sale.members->bbtnMedlemClick();
        QCOMPARE(connection().query("SELECT RA_ID FROM RABATTKORT WHERE RA_ID = ?", {"M-1001"}).size(), 1);

        // Must follow the click, which puts the member and the coupons on the receipt. Redeem
        // answers true, and the first coupon group is then marked as redeemed.
        sale.members->OculosFlagAsUsed();
        QVERIFY(sale.script.calls.contains("Redeem K1 M-1001"));
        sale.ordre->tables.memKupongGruppe.first();
        QVERIFY(sale.ordre->tables.memKupongGruppe.asBoolean("Redeemed"));
        QCOMPARE(sale.f.prompter.problems(), QString());
    }

    void memberRemoved()
    {
        MemberSale sale(connection(), oculosCoupons());
        sale.script.member = OculosMember{"M-2002", "", ""};
        sale.script.picked = PickedCoupon{"K9", 30, "Valgt", Quantity::fromUnits(1)};
        sale.members->bbtnMedlemClick();
        // A member with an empty number means the member is taken off. The second click must clear
        // the head fields, remove the coupons and bring the line's discount back to zero, even
        // though the script still offers K9.
        sale.script.member = OculosMember{"", "", ""};
        sale.members->bbtnMedlemClick();
        QVERIFY(sale.ordre->memOrdre.isNull("Or_Ra_Id"));
        QVERIFY(sale.ordre->memOrdre.isNull("Or_Telefon"));
        QCOMPARE(sale.ordre->tables.memKupong.recordCount(), 0);
        QCOMPARE(sale.ordre->memOrdrelinje.asPercent("Ol_Rabatt"), Percent());
    }

    void couponsNeedAMember()
    {
        MemberSale sale(connection(), oculosCoupons());
        // Called directly, the method throws when there is no member. The button handler below
        // catches the same condition and writes it to the text log with its own name in front, so
        // nothing escapes to the caller.
        QVERIFY_THROWS_EXCEPTION(Exception, sale.members->GetAndSetCoupons());
        sale.members->btnKupongerClick();
        QCOMPARE(sale.textLog.last(),
                 QString("btnKupongerClick: Du må første velge et medlem ved å trykke på Medlem knappen"));
        QCOMPARE(sale.f.prompter.problems(), QString());
    }

    void bemberDiscount()
    {
        LoyaltySettings settings;
        settings.BemberEnabled = true;
        MemberSale sale(connection(), settings);
        sale.members->bbtnMedlemClick();
        // The click only fetches the response and holds it. Confirming then stores the id B-77,
        // sets the member mark once and lets go of the response, so the same coupons can't be
        // confirmed twice.
        QVERIFY(sale.members->BemberCoupons().has_value());
        sale.members->ConfirmBemberDiscount();
        QCOMPARE(sale.members->BemberMemberId(), QString("B-77"));
        QCOMPARE(sale.marks, QList<bool>{true});
        QVERIFY(!sale.members->BemberCoupons().has_value());

        sale.bember.fail = true;
        // Must be registered before the click that causes it. The exception is turned into this
        // message for the user, while its own text goes only to the log.
        sale.f.prompter.expectMessage("Klarte ikke hente rabatt fra Bember");
        sale.members->bbtnMedlemClick();
        QCOMPARE(sale.textLog.last(), QString("Error during ApplyBemberDiscount Bember svarer ikke"));
        QCOMPARE(sale.f.prompter.problems(), QString());
    }
};

// The test class has Q_OBJECT in a .cpp file, so the .moc include that follows is needed for the
// program to link.
LUMORA_TEST_MAIN(TestDbLoyaltyMembers)
#include "tst_db_loyaltymembers.moc"

/*
 * Ties a loyalty member and the member's coupons to the open receipt. In the Oculos path the
 * member window gives a member, whose number goes on the receipt head and whose coupons go to
 * PriceOffers, which then applies them; after payment the used coupons are redeemed one by one. In
 * the Bember path a reply is fetched before payment, kept in BemberCoupons_, and confirmed later,
 * which gives the member id. The two button handlers choose the path from the settings and turn
 * exceptions into log lines or messages.
 */
#include "sales/LoyaltyMembers.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"
#include "sales/Ordre.h"
#include "sales/PriceOffers.h"

namespace {

const QString memberOr_Ra_Id = QStringLiteral("Or_Ra_Id");

QString memberErrorText(const std::exception& e)
{
    // The program's own exceptions carry their text as a QString; for others what() is read as
    // UTF-8.
    if (const auto* ours = dynamic_cast<const Exception*>(&e))
        return ours->message();
    return QString::fromUtf8(e.what());
}

} // namespace

LoyaltyMembers::LoyaltyMembers(LoyaltyServices services, LoyaltySettings settings)
    : s_(std::move(services))
    , settings_(settings)
{}

void LoyaltyMembers::trace(const QString& line)
{
    if (s_.logLevel > 2 && s_.textLog)
        s_.textLog(line);
}

// Keeps the mark on the button in step with the id: an empty id hides it, so clearing the member
// needs no separate call.
void LoyaltyMembers::SetBemberMemberId(const QString& id)
{
    fBemberMemberId = id;
    if (s_.showMemberMark)
        s_.showMemberMark(!id.isEmpty());
}

void LoyaltyMembers::ensureMemberCard(const QString& number)
{
    // Asked and made in one transaction, so two tills never make the card twice.
    db::Transaction transaction(s_.connection);
    if (s_.connection.query(QStringLiteral("SELECT RA_ID FROM RABATTKORT WHERE RA_ID = ?"), {number})
            .isEmpty()) {
        const db::SqlDialect& d = s_.connection.dialect();
        // A new card is active, has 0 discount and is valid for 3650 days, about ten years, from
        // today in the database's own date arithmetic.
        s_.connection.exec(
            QStringLiteral("INSERT INTO RABATTKORT (RA_ID, RA_NAVN, RA_GYLDIGTIL, RA_RABATT, RA_AKTIV, "
                           "RA_KUNPAAORDPRIS, RA_BRUK_BACKOFFICE_REGLER, RA_BONUSPROSENT, RA_RAT_NAVN) "
                           "VALUES (?, 'Oculos', %1, 0, 1, 1, NULL, 0, NULL)")
                .arg(d.addDays(d.today(), QStringLiteral("3650"))),
            {number});
    }
    transaction.commit();
}

// Cancel in the window leaves the receipt as it was. Otherwise the head is put in edit mode, takes
// the member's number, phone and Voyado number, and is posted before the offers are applied.
void LoyaltyMembers::GetAndSetOculosNo()
{
    Ordre& o = s_.ordre;
    db::MemTable& head = o.memOrdre;
    const std::unique_ptr<IOculosMemberWindow> window = s_.memberWindow(o.settings().IN_AVDNR.trimmed());
    const std::optional<OculosMember> member = window->Execute(head.asString(QStringLiteral("Or_Telefon")));
    if (!member)
        return;
    if (!head.editing())
        head.edit();
    trace(QStringLiteral("GetAndSetOculosNo, cust. no = %1").arg(member->OculosKundenr));
    // Cards and coupons are handled here only with parse method 2. With another method a member
    // number leaves Or_Ra_Id alone, and just the phone and Voyado number are taken over.
    const bool couponsHere = settings_.OculosParseMethod == 2;
    const QString number = member->OculosKundenr.trimmed();
    if (number.isEmpty()) {
        head.setNull(QStringLiteral("Or_Fordelskort1"));
        head.setNull(memberOr_Ra_Id);
        if (couponsHere)
            s_.offers.ClearCoupons();
    } else if (couponsHere) {
        window->RedeemBacklog();
        // The card row is made before its number is put on the receipt head as Or_Ra_Id.
        ensureMemberCard(number);
        head.setValue(memberOr_Ra_Id, number);
        head.setValue(QStringLiteral("Or_Fordelskort1"), number);
        head.setNull(QStringLiteral("Or_Rabatt_An_Id"));
        // The card's discount and Or_Rabatt_An_Id are reset, so nothing from a card chosen earlier
        // stays on the head.
        head.setValue(QStringLiteral("Or_Ra_Rabatt"), QVariant::fromValue(Percent()));
        // Emptied before the new list is added, or coupons of a member chosen earlier would stay
        // on the receipt.
        s_.offers.ClearCoupons();
        const QList<OculosCoupon> coupons = window->GetAutoCouponList(number);
        trace(QStringLiteral("GetAutoCouponList, num of coupons=%1").arg(coupons.size()));
        // Coupons of other offer types are passed over: of a list with types 5, 3 and 5, two are
        // added.
        for (const OculosCoupon& coupon : coupons)
            if (coupon.OfferTypeId == 5)
                s_.offers.AddCoupon(coupon.CouponId.trimmed(), coupon.OfferId, number, coupon.Description,
                                    coupon.UseCount);
        // GetAndSetCoupons reads the member from the head and applies offers, so the head is
        // posted first and reopened afterwards for the fields below.
        head.post();
        GetAndSetCoupons(window.get());
        head.edit();
    }
    const QString phone = member->Telephone.trimmed();
    // A blank phone clears the field only when the receipt's customer is number 1; for another
    // customer the phone already there is kept. The Voyado number below follows the same rule.
    if (!phone.isEmpty())
        head.setValue(QStringLiteral("Or_Telefon"), phone);
    else if (head.asInteger(QStringLiteral("Or_Ku_Id")) == 1)
        head.setNull(QStringLiteral("Or_Telefon"));
    const QString voyado = member->VoyadoKundenr.trimmed();
    if (!voyado.isEmpty())
        head.setValue(QStringLiteral("VoyadoKundeNr"), voyado);
    else if (head.asInteger(QStringLiteral("Or_Ku_Id")) == 1)
        head.setNull(QStringLiteral("VoyadoKundeNr"));
    head.post();
    s_.offers.ApplyCouponOffers();
}

// Lets the clerk pick a coupon for the member on the receipt. GetAndSetOculosNo passes its open
// window; the button passes none, and a window is made here. Without a member on the head it
// raises.
void LoyaltyMembers::GetAndSetCoupons(IOculosMemberWindow* window)
{
    if (settings_.OculosParseMethod != 2)
        return;
    trace(QStringLiteral("Clicked Ordre.GetAndSetCoupons"));
    db::MemTable& head = s_.ordre.memOrdre;
    const QString member = head.asString(memberOr_Ra_Id).trimmed();
    if (member.isEmpty())
        throw Exception(QStringLiteral("Du må første velge et medlem ved å trykke på Medlem knappen"));
    // Owns a window made here until the method returns; a window passed in still belongs to the
    // caller.
    std::unique_ptr<IOculosMemberWindow> own;
    if (!window) {
        trace(QStringLiteral("LocalfrmLojaleKunderDlg"));
        own = s_.memberWindow(s_.ordre.settings().IN_AVDNR.trimmed());
        window = own.get();
    }
    db::MemTable& coupons = s_.ordre.tables.memKupong;
    if (const std::optional<PickedCoupon> picked = window->OculosCoupons(member, coupons)) {
        trace(QStringLiteral("GetAndSetCoupons, Coupon_Id=%1").arg(picked->Coupon_Id));
        const QString id = picked->Coupon_Id.trimmed();
        // A coupon already on the receipt is not added again, so picking the same one twice
        // changes nothing.
        if (!id.isEmpty() && !coupons.locate(QStringLiteral("Id"), id)) {
            s_.offers.AddCoupon(id, picked->Pr_Id, member, picked->Description, picked->MaxUseCount);
            trace(QStringLiteral("GetAndSetCoupons, coupon added: %1, Pr_Id=%2, Ra_Id=%3")
                      .arg(id)
                      .arg(picked->Pr_Id)
                      .arg(member));
        }
    } else {
        s_.offers.ClearCoupons();
    }
    s_.offers.ApplyCouponOffers();
}

// Redeems the coupons that have a row in memKupongGruppe; a coupon on the receipt without one is
// skipped and not redeemed. Returns before making a window when there are no coupons.
void LoyaltyMembers::OculosFlagAsUsed()
{
    db::MemTable& coupons = s_.ordre.tables.memKupong;
    db::MemTable& uses = s_.ordre.tables.memKupongGruppe;
    if (!coupons.active() || coupons.isEmpty() || !uses.active())
        return;
    const std::unique_ptr<IOculosMemberWindow> window =
        s_.memberWindow(s_.ordre.settings().IN_AVDNR.trimmed());
    for (coupons.first(); !coupons.eof(); coupons.next()) {
        const QString id = coupons.asString(QStringLiteral("Id"));
        if (id.trimmed().isEmpty() || !uses.locate(QStringLiteral("KupongId"), id))
            continue;
        // Redeemed is set only after the service has answered true, so a refused coupon keeps its
        // row unmarked.
        if (window->Redeem(id, coupons.asString(QStringLiteral("Kup_Ra_Id")))) {
            uses.edit();
            uses.setValue(QStringLiteral("Redeemed"), true);
            uses.post();
        }
    }
}

void LoyaltyMembers::ApplyBemberDiscount()
{
    // Dropped before the new call, so a cancelled or failed fetch leaves no older reply for
    // ConfirmBemberDiscount to confirm.
    BemberCoupons_.reset();
    if (!s_.bember)
        return;
    try {
        BemberCoupons_ = s_.bember->Execute();
    } catch (const std::exception& e) {
        if (s_.textLog)
            s_.textLog(QStringLiteral("Error during ApplyBemberDiscount %1").arg(memberErrorText(e)));
        s_.prompter.showMessage(QStringLiteral("Klarte ikke hente rabatt fra Bember"), TMsgDlgType::mtError);
    }
}

// Does nothing unless ApplyBemberDiscount left a reply. A failure is logged and shown but not
// raised, so the caller carries on.
void LoyaltyMembers::ConfirmBemberDiscount()
{
    if (!s_.bember || !BemberCoupons_)
        return;
    try {
        SetBemberMemberId(s_.bember->ConfirmCoupons(*BemberCoupons_));
    } catch (const std::exception& e) {
        if (s_.textLog)
            s_.textLog(QStringLiteral("Error during ConfirmBemberDiscount %1").arg(memberErrorText(e)));
        s_.prompter.showMessage(QStringLiteral("Klarte ikke bekrefte rabatt til Bember"),
                                TMsgDlgType::mtError);
    }
    // Dropped after a failure too, so one reply is sent for confirmation at most once.
    BemberCoupons_.reset();
}

void LoyaltyMembers::bbtnMedlemClick()
{
    try {
        // Oculos goes first: with both clubs enabled, Bember is not asked.
        if (settings_.OculosEnabled)
            GetAndSetOculosNo();
        else if (settings_.BemberEnabled)
            ApplyBemberDiscount();
    } catch (const EAbort&) {
        // Caught ahead of std::exception so that an abort passes on without a message and without
        // clearing the member id.
        throw;
    } catch (const std::exception& e) {
        SetBemberMemberId(QString());
        if (s_.textLog)
            s_.textLog(QStringLiteral("Error in bbtnMedlemClick: %1").arg(memberErrorText(e)));
        s_.prompter.showMessage(memberErrorText(e));
    }
}

void LoyaltyMembers::btnKupongerClick()
{
    if (!settings_.OculosEnabled)
        return;
    try {
        GetAndSetCoupons();
    } catch (const std::exception& e) {
        if (s_.textLog)
            s_.textLog(QStringLiteral("btnKupongerClick: %1").arg(memberErrorText(e)));
    }
}

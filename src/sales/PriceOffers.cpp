/*
 * Puts coupon discounts and two-for-one discounts on the lines of a receipt. A coupon pass takes
 * back what earlier coupons did, joins the eligible lines with the coupons' offers and works
 * through the sorted rows; when a line has to be split, it starts over with fresh rows. The
 * two-for-one pass follows and leaves lines holding a coupon alone. memKupong has the coupons with
 * their remaining uses, memKupongGruppe which coupon was spent on which line. Many helpers act on
 * the current row of these tables, so the line or coupon must be located first.
 */
#include "sales/PriceOffers.h"

#include "frame/config/IniAccess.h"
#include "frame/Prompter.h"
#include "sales/DiscountRules.h"
#include "sales/Ordre.h"
#include "sales/ReceiptValues.h"

#include <algorithm>
#include <QSet>

namespace {

using namespace receipt;

namespace offerField {
const QString Ol_Id = QStringLiteral("Ol_Id");
const QString Ol_ParentRecId = QStringLiteral("Ol_ParentRecId");
const QString Ol_TwoForOneApplied = QStringLiteral("Ol_TwoForOneApplied");
const QString Ol_Lumora_Ol_Id = QStringLiteral("Ol_Lumora_Ol_Id");
const QString KupongId = QStringLiteral("KupongId");
const QString Pr_Id = QStringLiteral("Pr_Id");
const QString Pr_Antall = QStringLiteral("Pr_Antall");
const QString Pr_OpprAntall = QStringLiteral("Pr_OpprAntall");
using receipt::Ol_CustomerAgreementPrice;
using receipt::Ol_ManuellPris;
using receipt::Ol_Subtotal;
} // namespace offerField

// A quantity as a whole number, halves away from zero.
qint64 offerWholeUnits(Quantity q)
{
    // Half a unit is added before the truncating division: 1.5 is 1500 thousandths, becomes 2000
    // and gives 2, while 0.499 gives 0. Negative values shift the other way, so -1.5 gives -2.
    const qint64 t = q.thousandths();
    return (t >= 0 ? t + 500 : t - 500) / Quantity::ThousandthsPerUnit;
}

const Quantity oneItem = Quantity::fromUnits(1);

// Keeps a flag, the lines' bulk mark, the current line and the totals still while the offers run.
class OfferPassScope
{
public:
    // The earlier state is stored in the initialiser list, before the body overwrites it. An empty
    // table has no current line, which is marked by -1.
    OfferPassScope(Ordre& ordre, bool& running)
        : ordre_(ordre)
        , running_(running)
        , suspended_(ordre.SuspendCalcTotals)
        , back_(ordre.memOrdrelinje.isEmpty() ? -1 : ordre.memOrdrelinje.bookmark())
        , tag_(ordre.memOrdrelinje.Tag)
    {
        running_ = true;
        ordre_.SuspendCalcTotals = true;
        ordre_.memOrdrelinje.Tag = 1;
        ordre_.memOrdrelinje.DisableControls();
    }
    ~OfferPassScope()
    {
        // Also runs when the pass is left early or by an exception: an unfinished edit is
        // cancelled before the cursor goes back to the starting line.
        db::MemTable& lines = ordre_.memOrdrelinje;
        if (lines.editing())
            lines.cancel();
        if (back_ >= 0 && lines.bookmarkValid(back_))
            lines.gotoBookmark(back_);
        lines.Tag = tag_;
        lines.EnableControls();
        ordre_.SuspendCalcTotals = suspended_;
        running_ = false;
        // If totals were already suspended when the pass began, whoever suspended them is still at
        // work, and the calculation is left to them.
        if (!suspended_)
            ordre_.CalcTotals();
    }
    OfferPassScope(const OfferPassScope&) = delete;
    OfferPassScope& operator=(const OfferPassScope&) = delete;

private:
    Ordre& ordre_;
    bool& running_;
    bool suspended_;
    int back_;
    int tag_;
};

} // namespace

PriceOfferSettings PriceOfferSettings::read(const IniAccess& ini)
{
    // Without these settings coupons stay off, and even when enabled the default method 1 makes
    // ApplyCouponOffers return at once. UseRetailPriceAndDiscount is not read here and keeps its
    // default.
    PriceOfferSettings s;
    s.OculosEnabled = ini.ReadBool(QStringLiteral("Oculos"), QStringLiteral("Enabled"), false);
    s.OculosParseMethod = ini.ReadInteger(QStringLiteral("Oculos"), QStringLiteral("ParseMethod"), 1);
    return s;
}

PriceOffers::PriceOffers(Ordre& ordre, IOfferSource& offers, Prompter& prompter, PriceOfferSettings settings,
                         std::function<Percent()> clerkMaximum)
    : ordre_(ordre)
    , offers_(offers)
    , prompter_(prompter)
    , settings_(settings)
    , clerkMaximum_(std::move(clerkMaximum))
{}

void PriceOffers::Apply()
{
    // The order matters: two-for-one skips lines with a recorded coupon use, so those records must
    // be in place first.
    ApplyCouponOffers();
    ApplyTwoForOne();
}

// ---- coupons ----------------------------------------------------------------------------------------

void PriceOffers::AddCoupon(const QString& Id, qint64 prId, const QString& Ra_Id, const QString& Beskrivelse,
                            Quantity useCount)
{
    db::MemTable& k = ordre_.tables.memKupong;
    k.append();
    k.setValue(QStringLiteral("Id"), Id);
    k.setValue(QStringLiteral("Aktivert"), false);
    // An id of -1 means no offer and is stored as null; couponRows passes over such coupons, so
    // they give no discount in the coupon pass.
    k.setValue(offerField::Pr_Id, prId == -1 ? QVariant() : QVariant(prId));
    // Pr_Antall counts down as the coupon is spent, while Pr_OpprAntall keeps the starting count
    // from which ResetCouponUse refills it.
    k.setValue(offerField::Pr_Antall, v(useCount));
    k.setValue(offerField::Pr_OpprAntall, v(useCount));
    if (!Beskrivelse.trimmed().isEmpty())
        k.setValue(QStringLiteral("Beskrivelse"), Beskrivelse.left(50).trimmed());
    k.setValue(QStringLiteral("Kup_Ra_Id"), Ra_Id);
    k.post();
}

void PriceOffers::ClearCoupons()
{
    // The use records stay, so the next coupon pass can still find the discounted lines and take
    // their discounts off.
    ordre_.tables.memKupong.emptyTable();
}

// Refills the coupons and takes coupon discounts off the lines, so that a new pass does not build
// on the result of the last one.
void PriceOffers::ResetCouponUse()
{
    db::MemTable& group = ordre_.tables.memKupongGruppe;
    if (!group.active()) {
        group.open();
        return;
    }
    db::MemTable& k = ordre_.tables.memKupong;
    for (k.first(); !k.eof(); k.next()) {
        k.edit();
        k.setValue(offerField::Pr_Antall, k.value(offerField::Pr_OpprAntall));
        k.post();
    }
    db::MemTable& lines = ordre_.memOrdrelinje;
    // The line deleted after this is the one the clerk chose: the walk ends where it began.
    const auto current = lines.bookmark();
    for (lines.first(); !lines.eof(); lines.next()) {
        if (!hasCouponUse(lines.asInteger(offerField::Ol_Id)))
            continue;
        lines.edit();
        lines.setValue(Ol_Rabatt, v(Percent()));
        // A line with a manual price loses only the discount; other lines also go back to
        // Ol_Utgangspris.
        if (!lines.asBoolean(offerField::Ol_ManuellPris))
            lines.setValue(Ol_Salgspris, lines.value(Ol_Utgangspris));
        lines.post();
    }
    if (lines.bookmarkValid(current))
        lines.gotoBookmark(current);
    // Emptied last, because hasCouponUse reads this table in the loop above.
    group.emptyTable();
}

// Gives back the coupon uses recorded on one line and deletes the records; the line's price and
// discount are not touched. The cursors of both tables move, so a caller must locate its coupon
// again afterwards.
void PriceOffers::ReleaseLineCoupons(qint64 olId)
{
    db::MemTable& group = ordre_.tables.memKupongGruppe;
    if (!group.active())
        return;
    db::MemTable& k = ordre_.tables.memKupong;
    group.first();
    while (!group.eof()) {
        if (group.asInteger(offerField::Ol_Id) != olId) {
            group.next();
            continue;
        }
        if (k.locate(QStringLiteral("Id"), group.value(offerField::KupongId))) {
            k.edit();
            k.setValue(offerField::Pr_Antall, v(k.asQuantity(offerField::Pr_Antall) + oneItem));
            k.post();
        }
        // There is no step forward after a delete, since the loop counts on the next record moving
        // into its place.
        group.deleteRecord();
    }
}

// Reads the rows by index instead of moving the cursor, so a walk through the table is not
// disturbed.
bool PriceOffers::hasCouponUse(qint64 olId)
{
    db::MemTable& group = ordre_.tables.memKupongGruppe;
    if (!group.active())
        return false;
    for (int row = 0; row < group.recordCount(); ++row)
        if (group.valueAt(row, group.fieldIndex(offerField::Ol_Id)).toLongLong() == olId)
            return true;
    return false;
}

// Judges the current line. Left out are the special products named in the settings, deleted lines,
// order payment lines, and lines with a customer agreement price or a manual one.
bool PriceOffers::takesPartInOffers()
{
    db::MemTable& l = ordre_.memOrdrelinje;
    const SaleSettings& s = ordre_.settings();
    const QString vaId = l.asString(Ol_Va_Id);
    for (const QString& special : {s.Gav_Va_Id, s.IN_FAKTURAGEBYR_VA_ID, s.IN_SMARTKORT_VA_ID,
                                   s.IN_MIFARE_VA_ID, s.IN_ZAZUDEDI_RABATT_VA_ID})
        if (sameProduct(vaId, special))
            return false;
    return !l.asBoolean(Ol_Deleted) && !ordre_.IsLumoraOrderPaymentLine() &&
           l.isNull(offerField::Ol_CustomerAgreementPrice) && !l.asBoolean(offerField::Ol_ManuellPris);
}

bool PriceOffers::locateLine(qint64 olId)
{
    return ordre_.memOrdrelinje.locate(offerField::Ol_Id, olId);
}

bool PriceOffers::locateCoupon(qint64 prId)
{
    return ordre_.tables.memKupong.locate(offerField::Pr_Id, prId);
}

bool PriceOffers::couponUsable(qint64 prId)
{
    return locateCoupon(prId) &&
           offerWholeUnits(ordre_.tables.memKupong.asQuantity(offerField::Pr_Antall)) > 0;
}

// The coupon found last is used once on the line.
void PriceOffers::useCoupon(qint64 olId)
{
    db::MemTable& group = ordre_.tables.memKupongGruppe;
    db::MemTable& k = ordre_.tables.memKupong;
    if (!group.active())
        group.open();
    // ReleaseLineCoupons gives back one use for each record, so a record must go together with one
    // use taken off the coupon.
    group.append();
    group.setValue(offerField::Ol_Id, olId);
    group.setValue(offerField::KupongId, k.value(QStringLiteral("Id")));
    group.setValue(QStringLiteral("Redeemed"), false);
    group.post();
    k.edit();
    k.setValue(offerField::Pr_Antall, v(k.asQuantity(offerField::Pr_Antall) - oneItem));
    k.post();
}

// The lowest limit wins: a 30 percent offer on a line with a maximum of 25, handled by a clerk
// allowed 20, ends at 20. A line without a maximum is bound by the clerk's alone. The line must be
// the current one.
Percent PriceOffers::capped(Percent rate)
{
    db::MemTable& l = ordre_.memOrdrelinje;
    if (!l.isNull(Ol_MaksRabatt))
        rate = std::min(rate, l.asPercent(Ol_MaksRabatt));
    return std::min(rate, clerkMaximum_());
}

// What the line is below its retail price now, its discount included.
Money PriceOffers::presentReduction()
{
    db::MemTable& l = ordre_.memOrdrelinje;
    // With a retail price of 100, a sales price of 90 and a 10 percent discount, this is 10 + 9 =
    // 19.
    const Money salgspris = l.asMoney(Ol_Salgspris);
    return (l.asMoney(Ol_VeilPris) - salgspris) + l.asPercent(Ol_Rabatt).of(salgspris);
}

QList<PriceOffers::OfferRow> PriceOffers::couponRows(const QList<BongLine>& bong)
{
    QList<qint64> offerIds;
    db::MemTable& k = ordre_.tables.memKupong;
    for (int row = 0; row < k.recordCount(); ++row) {
        const QVariant id = k.valueAt(row, k.fieldIndex(offerField::Pr_Id));
        if (!id.isNull() && !offerIds.contains(id.toLongLong()))
            offerIds.append(id.toLongLong());
    }
    QStringList products;
    for (const BongLine& line : bong)
        if (!products.contains(line.Va_Id, Qt::CaseInsensitive))
            products.append(line.Va_Id);
    const QList<OfferLine> offerLines = offers_.CouponOfferLines(offerIds, products);

    QList<OfferRow> rows;
    for (const BongLine& line : bong)
        for (const OfferLine& o : offerLines)
            if (sameProduct(line.Va_Id, o.Va_Id))
                rows.append({line.Va_Id, o.Pr_Id, line.Ol_Id, o.Pr_Beregningsmetode, o.Pl_Pris,
                             o.Pr_Fast_Rabatt, line.Pris});
    // Highest method first, then offer, then the cheapest line; equal prices by line id, so the order
    // never depends on the order in which the rows were read.
    std::sort(rows.begin(), rows.end(), [](const OfferRow& a, const OfferRow& b) {
        if (a.Pr_Beregningsmetode != b.Pr_Beregningsmetode)
            return a.Pr_Beregningsmetode > b.Pr_Beregningsmetode;
        if (a.Pr_Id != b.Pr_Id)
            return a.Pr_Id < b.Pr_Id;
        if (a.Pris != b.Pris)
            return a.Pris < b.Pris;
        return a.Ol_Id < b.Ol_Id;
    });
    return rows;
}

void PriceOffers::ApplyCouponOffers()
{
    if (settings_.OculosParseMethod != 2 || !settings_.OculosEnabled || IsApplyingPristilbud)
        return;
    OfferPassScope scope(ordre_, IsApplyingPristilbud);
    db::MemTable& lines = ordre_.memOrdrelinje;
    // A split makes the collected rows stale, so the round is repeated from a clean state, up to
    // five times before a message is shown.
    for (int round = 0; round < 5; ++round) {
        ResetCouponUse();
        QList<BongLine> bong;
        for (lines.first(); !lines.eof(); lines.next())
            if (takesPartInOffers() && offerWholeUnits(lines.asQuantity(Ol_Antall)) > 0)
                bong.append({lines.asInteger(offerField::Ol_Id), lines.asString(Ol_Va_Id),
                             lines.asMoney(Ol_Salgspris)});
        // Tested after the reset, so that removing the last coupon still takes its discount off
        // the lines.
        if (ordre_.tables.memKupong.isEmpty())
            return;
        if (CalculatePristilbud(couponRows(bong)))
            return;
    }
    prompter_.showMessage(QStringLiteral("En feil oppstod når kuponger skulle beregnes"));
}

// Returns true when the pass is complete and false when it stopped at a line to be split, so that
// the rows must be collected again. Methods 3, 1 and 0 are written to the lines during the walk;
// method 2 only remembers its best candidate, which is put on its line after the walk.
bool PriceOffers::CalculatePristilbud(const QList<OfferRow>& rows)
{
    db::MemTable& l = ordre_.memOrdrelinje;

    // Three for two: the group being collected.
    struct Group
    {
        Quantity quantity;
        Money retailSum;
        Money netSum;
        Money lowestRetail = Money::fromUnits(999999999);
        QList<qint64> lines;
    } group;
    qint64 previousOffer = -1;

    // The best single discount of method 2 over the whole pass.
    struct Best
    {
        Money value;
        Percent rate;
        qint64 Pr_Id = 0;
        qint64 Ol_Id = 0;
        bool found = false;
    } best;

    for (const OfferRow& row : rows) {
        // Lines of different offers must not fill the same group.
        if (row.Pr_Id != previousOffer)
            group = Group{};
        if (!locateLine(row.Ol_Id))
            continue;
        const bool manual = l.asBoolean(offerField::Ol_ManuellPris);
        const Money veil = l.asMoney(Ol_VeilPris);
        switch (row.Pr_Beregningsmetode) {
        case 1:
            if (couponUsable(row.Pr_Id)) {
                const Percent rate = capped(row.Pr_Fast_Rabatt);
                const Money newReduction = rate.of(manual ? l.asMoney(Ol_Salgspris) : veil);
                // The offer must beat what the line already has and does not add to it. With a
                // retail price of 100 and a present reduction of 19, a rate of 20 percent takes
                // over and one of 19 percent does not.
                if (newReduction > presentReduction()) {
                    l.edit();
                    if (!manual)
                        l.setValue(Ol_Salgspris, v(veil));
                    l.setValue(Ol_Rabatt, v(rate));
                    l.post();
                    // An earlier coupon on this line gets its use back first. That moves the
                    // coupon cursor, so this row's coupon is located again before it is spent.
                    ReleaseLineCoupons(row.Ol_Id);
                    locateCoupon(row.Pr_Id);
                    useCoupon(row.Ol_Id);
                }
            }
            break;
        case 2: {
            const Percent rate = capped(row.Pr_Fast_Rabatt);
            const Money value = rate.of(veil);
            // Only the largest discount among the method 2 rows is kept, and on a tie the earlier
            // row stays. It must also beat the price cut already on the line: a retail price of
            // 100 sold at 85 is not improved by 10 percent.
            if (value > best.value && (veil - l.asMoney(Ol_Salgspris)) < value)
                best = {value, rate, row.Pr_Id, row.Ol_Id, true};
            break;
        }
        case 3:
            if (couponUsable(row.Pr_Id)) {
                l.edit();
                if (!manual) {
                    if (settings_.UseRetailPriceAndDiscount) {
                        l.setValue(Ol_Salgspris, v(veil));
                        // Expresses the offer price as a discount from the retail price: 200 down
                        // to 150 gives 25 percent. A zero retail price gives no discount, which
                        // avoids a division by zero. Only the line's own maximum limits this rate,
                        // not the clerk's.
                        Percent rate = veil.isZero()
                                           ? Percent()
                                           : ratioPercent(veil - row.Pl_Pris.GetValueOrDefault(), veil);
                        if (!l.isNull(Ol_MaksRabatt))
                            rate = std::min(rate, l.asPercent(Ol_MaksRabatt));
                        l.setValue(Ol_Rabatt, v(rate));
                    } else {
                        l.setValue(Ol_Salgspris, v(row.Pl_Pris.GetValueOrDefault()));
                    }
                }
                if (!settings_.UseRetailPriceAndDiscount)
                    l.setValue(Ol_Rabatt, v(Percent()));
                l.post();
                locateCoupon(row.Pr_Id);
                useCoupon(row.Ol_Id);
            }
            break;
        case 0: {
            // Method 2 rows are sorted before method 0 rows, so the best candidate is final by now
            // and its line can be kept out of the three-for-two groups.
            if (best.found && best.Ol_Id == row.Ol_Id)
                break;
            if (l.asQuantity(Ol_Antall) > oneItem) {
                SplitLineIntoUnits();
                return false;
            }
            group.quantity += l.asQuantity(Ol_Antall);
            group.retailSum += veil;
            group.netSum += (Percent::fromWhole(100) - l.asPercent(Ol_Rabatt)).of(l.asMoney(Ol_Salgspris));
            group.lowestRetail = std::min(group.lowestRetail, veil);
            group.lines.append(row.Ol_Id);
            if (group.quantity == Quantity::fromUnits(3)) {
                // Three lines at 100, 80 and 60 cost 180 with the cheapest one free. The offer is
                // taken only when that is less than the lines cost now with their present prices
                // and discounts, and when the coupon has a use left.
                if (group.retailSum - group.lowestRetail < group.netSum && couponUsable(row.Pr_Id)) {
                    const Money whole = group.retailSum.isZero() ? Money::fromUnits(1) : group.retailSum;
                    // The free item is spread as one rate over the three lines: 60 of 240 is 25
                    // percent, which takes 60 off the retail sum of 240.
                    const Percent rate = ratioPercent(group.lowestRetail, whole);
                    for (qint64 olId : group.lines) {
                        if (!locateLine(olId))
                            continue;
                        l.edit();
                        if (!l.asBoolean(offerField::Ol_ManuellPris))
                            l.setValue(Ol_Salgspris, l.value(Ol_VeilPris));
                        l.setValue(Ol_Rabatt, v(rate));
                        l.post();
                        locateCoupon(row.Pr_Id);
                        useCoupon(olId);
                    }
                }
                group = Group{};
            } else if (group.quantity > Quantity::fromUnits(3) || group.lines.size() >= 3) {
                // Fractional remainders can pass three items without making exactly three: such a group
                // is given up rather than allowed to grow past three lines.
                group = Group{};
            }
            break;
        }
        default:
            break;
        }
        previousOffer = row.Pr_Id;
    }

    if (!best.found)
        return true;
    if (!locateLine(best.Ol_Id) || !locateCoupon(best.Pr_Id))
        return true;
    db::MemTable& k = ordre_.tables.memKupong;
    if (k.asQuantity(offerField::Pr_Antall) < oneItem)
        return true;
    // A line of 3 with 2 uses left is split first, so that the discount can fall on a single unit
    // when the pass runs again.
    if (l.asQuantity(Ol_Antall) > k.asQuantity(offerField::Pr_Antall)) {
        SplitLineIntoUnits();
        return false;
    }
    k.edit();
    k.setValue(offerField::Pr_Antall, v(k.asQuantity(offerField::Pr_Antall) - oneItem));
    k.post();
    const Percent rate = capped(best.rate);
    const Money veil = l.asMoney(Ol_VeilPris);
    l.edit();
    // A price already cut by more than the discount is kept, and the discount is cleared so that
    // the two do not add up.
    if (veil - l.asMoney(Ol_Salgspris) > rate.of(veil)) {
        l.setValue(Ol_Rabatt, v(Percent()));
    } else {
        if (!l.asBoolean(offerField::Ol_ManuellPris))
            l.setValue(Ol_Salgspris, v(veil));
        l.setValue(Ol_Rabatt, v(rate));
    }
    l.post();
    db::MemTable& group2 = ordre_.tables.memKupongGruppe;
    if (!group2.active())
        group2.open();
    group2.append();
    group2.setValue(offerField::Ol_Id, best.Ol_Id);
    group2.setValue(offerField::KupongId, k.value(QStringLiteral("Id")));
    group2.setValue(QStringLiteral("Redeemed"), false);
    group2.post();
    return true;
}

// Leaves quantity 1 on the current line and appends the rest as copies: 2.5 becomes 1, 1 and 0.5.
// The quantity must be above 1 on entry. After a split the last copy is the current line, so a
// caller walking the table has to start again.
bool PriceOffers::SplitLineIntoUnits()
{
    db::MemTable& l = ordre_.memOrdrelinje;
    // Neither a part of another line nor a line with coupon uses is split; the uses are recorded
    // under its Ol_Id, which the copies do not get.
    if (!l.isNull(offerField::Ol_ParentRecId) || hasCouponUse(l.asInteger(offerField::Ol_Id)))
        return false;
    // A line that other lines name as their parent is not split either, since those would stay
    // tied to the first unit alone.
    const int recId = l.recId();
    for (int row = 0; row < l.recordCount(); ++row)
        if (l.valueAt(row, l.fieldIndex(offerField::Ol_ParentRecId)).toLongLong() == recId)
            return false;

    // The values are read before append moves the current line. Calculated fields and the two id
    // fields are left out, so the copies do not take over the original's identity.
    QList<std::pair<int, QVariant>> copied;
    for (int field = 0; field < l.fieldCount(); ++field) {
        const db::FieldDef& def = l.field(field);
        if (!def.calculated && def.name != offerField::Ol_Id && def.name != offerField::Ol_Lumora_Ol_Id)
            copied.append({field, l.value(field)});
    }
    Quantity left = l.asQuantity(Ol_Antall) - oneItem;
    l.edit();
    l.setValue(Ol_Antall, v(oneItem));
    l.post();
    // The copies are parts of a line already on the receipt: its part products are not added again.
    const bool expanding = ordre_.DelvareFlag;
    ordre_.DelvareFlag = true;
    // The flag must be put back on an exception too, or lines added later would go without their
    // part products.
    try {
        while (left.isPositive()) {
            const Quantity quantity = left < oneItem ? left : oneItem;
            l.append();
            for (const auto& [field, value] : copied)
                l.setValue(field, value);
            l.setValue(Ol_Antall, v(quantity));
            l.post();
            left -= quantity;
        }
    } catch (...) {
        ordre_.DelvareFlag = expanding;
        throw;
    }
    ordre_.DelvareFlag = expanding;
    return true;
}

// ---- two for one ------------------------------------------------------------------------------------

void PriceOffers::splitForTwoForOne()
{
    db::MemTable& l = ordre_.memOrdrelinje;
    const auto splittable = [&] {
        return l.asQuantity(Ol_Antall) > oneItem && !l.asBoolean(Ol_Deleted) &&
               l.isNull(offerField::Ol_ParentRecId);
    };
    QStringList products;
    for (l.first(); !l.eof(); l.next())
        if (splittable() && !products.contains(l.asString(Ol_Va_Id), Qt::CaseInsensitive))
            products.append(l.asString(Ol_Va_Id));
    if (products.isEmpty())
        return;
    const QList<OfferLine> offerLines = offers_.TwoForOneOfferLines(products);
    const auto inOffer = [&](const QString& vaId) {
        return std::any_of(offerLines.begin(), offerLines.end(),
                           [&](const OfferLine& o) { return sameProduct(vaId, o.Va_Id); });
    };
    // Lines before the first sub-total discount carry group 0, which counts as no group.
    const auto inSubtotalGroup = [&] {
        return !l.isNull(offerField::Ol_Subtotal) && l.asInteger(offerField::Ol_Subtotal) != 0;
    };
    l.first();
    while (!l.eof()) {
        if (splittable() && !l.asBoolean(offerField::Ol_ManuellPris) &&
            l.asPercent(Ol_ManuellRabatt).isZero() && !hasCouponUse(l.asInteger(offerField::Ol_Id)) &&
            !inSubtotalGroup() && inOffer(l.asString(Ol_Va_Id)) && SplitLineIntoUnits()) {
            // The split has moved the cursor and added lines, so the walk starts over. It comes to
            // an end because the split lines have at most quantity 1 and no longer qualify.
            l.first();
            continue;
        }
        l.next();
    }
}

void PriceOffers::ApplyTwoForOne()
{
    if (!TwoForOneIsActive || IsApplyingPristilbud)
        return;
    OfferPassScope scope(ordre_, IsApplyingPristilbud);
    db::MemTable& l = ordre_.memOrdrelinje;
    // Discounts from the previous run are taken off first, so that the pairs are formed afresh
    // from the lines as they are now.
    for (l.first(); !l.eof(); l.next()) {
        if (l.asBoolean(offerField::Ol_TwoForOneApplied) && !l.asBoolean(Ol_Deleted) &&
            !l.asBoolean(offerField::Ol_ManuellPris)) {
            l.edit();
            l.setValue(Ol_Rabatt, v(Percent()));
            l.setValue(offerField::Ol_TwoForOneApplied, false);
            l.post();
        }
    }
    splitForTwoForOne();

    QList<BongLine> bong;
    QStringList products;
    for (l.first(); !l.eof(); l.next()) {
        if (takesPartInOffers() && l.asPercent(Ol_ManuellRabatt).isZero() &&
            offerWholeUnits(l.asQuantity(Ol_Antall)) == 1 && !hasCouponUse(l.asInteger(offerField::Ol_Id)) &&
            l.isNull(offerField::Ol_ParentRecId)) {
            bong.append({l.asInteger(offerField::Ol_Id), l.asString(Ol_Va_Id), l.asMoney(Ol_Salgspris)});
            if (!products.contains(l.asString(Ol_Va_Id), Qt::CaseInsensitive))
                products.append(l.asString(Ol_Va_Id));
        }
    }
    if (bong.isEmpty())
        return;
    // Each product counts for the lowest valid offer that lists it.
    const QList<OfferLine> offerLines = offers_.TwoForOneOfferLines(products);
    struct PairRow
    {
        qint64 Ol_Id;
        qint64 Pr_Id;
        Money Pris;
    };
    QList<PairRow> rows;
    for (const BongLine& line : bong) {
        qint64 offer = -1;
        for (const OfferLine& o : offerLines)
            if (sameProduct(line.Va_Id, o.Va_Id) && (offer == -1 || o.Pr_Id < offer))
                offer = o.Pr_Id;
        if (offer != -1)
            rows.append({line.Ol_Id, offer, line.Pris});
    }
    // Within an offer the dearest lines come first; equal prices by line id.
    std::sort(rows.begin(), rows.end(), [](const PairRow& a, const PairRow& b) {
        if (a.Pr_Id != b.Pr_Id)
            return a.Pr_Id < b.Pr_Id;
        if (a.Pris != b.Pris)
            return a.Pris > b.Pris;
        return a.Ol_Id < b.Ol_Id;
    });

    struct Pair
    {
        Quantity quantity;
        qint64 first = 0;
        Money firstPrice;
        bool hasFirst = false;
    } pair;
    qint64 offer = -1;
    for (const PairRow& row : rows) {
        // A first item left without a partner in the previous offer is dropped here and gets no
        // discount.
        if (row.Pr_Id != offer)
            pair = Pair{};
        offer = row.Pr_Id;
        if (!locateLine(row.Ol_Id) || l.asBoolean(offerField::Ol_ManuellPris) ||
            !l.asPercent(Ol_ManuellRabatt).isZero() || hasCouponUse(row.Ol_Id))
            continue;
        const Money price = l.asMoney(Ol_Salgspris);
        if (!pair.hasFirst) {
            pair.quantity += l.asQuantity(Ol_Antall);
            if (pair.quantity == oneItem) {
                pair.first = row.Ol_Id;
                pair.firstPrice = price;
                pair.hasFirst = true;
            }
            continue;
        }
        const Money sum = pair.firstPrice + price;
        // Both lines share one rate that takes off the price of the cheaper, which the sorting
        // puts second: 100 and 60 give 60 / 160 = 37.5 percent, leaving 62.5 + 37.5 = 100. A sum
        // of zero gives no discount instead of a division by zero.
        const Percent rate = sum.isPositive() ? ratioPercent(price, sum) : Percent();
        for (qint64 olId : {pair.first, row.Ol_Id}) {
            if (!locateLine(olId))
                continue;
            l.edit();
            l.setValue(Ol_Rabatt, v(rate));
            l.setValue(offerField::Ol_TwoForOneApplied, true);
            l.post();
        }
        // The next line starts a new pair: prices of 100, 80, 60 and 50 are paired as 100 with 80
        // and 60 with 50.
        pair = Pair{};
    }
}

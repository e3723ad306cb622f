/*
 * Turns the receipt into a coupon request, writes the discounts of the reply back on its lines,
 * and confirms the purchase once the sale is paid. Lines are matched by Ol_Id, which goes out with
 * each line and comes back as text. A reply is checked against the whole receipt before the first
 * line is edited, and the same reply is needed again by ConfirmCoupons. The methods share the
 * receipt's line table and its cursor, so each one that walks the lines puts the cursor back when
 * it leaves.
 */
#include "sales/BemberData.h"

#include "frame/data/ApiFacade.h"
#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "sales/Ordre.h"

#include <QHash>

namespace {

// Walks the lines on the table's own cursor and puts it back where it was.
class BemberLineWalk
{
public:
    explicit BemberLineWalk(db::MemTable& lines)
        : lines_(lines)
        , back_(lines.recNo())
    {}
    ~BemberLineWalk()
    {
        // Runs on an exception too, so a refused reply does not move the clerk's current line. A
        // saved position outside the table, as with an empty one, is not restored.
        if (back_ >= 0 && back_ < lines_.recordCount())
            lines_.setRecNo(back_);
    }
    BemberLineWalk(const BemberLineWalk&) = delete;
    BemberLineWalk& operator=(const BemberLineWalk&) = delete;

private:
    db::MemTable& lines_;
    int back_;
};

// The product group of the product, none when the product is not in the shop's table.
TNullable<QString> bemberProductGroup(db::Connection& connection, const QString& productId)
{
    const db::Rows rows =
        connection.query(QStringLiteral("SELECT VA_VGR_ID FROM VARE WHERE VA_ID = ?"), {productId});
    // A product without a row or without a group gives an empty value, and its line is still sent.
    if (rows.isEmpty() || rows.first(QStringLiteral("VA_VGR_ID")).isNull())
        return {};
    return rows.first(QStringLiteral("VA_VGR_ID")).toString().trimmed();
}

// The receipt's row of each line id, among the lines not deleted.
QHash<QString, int> bemberLineRows(db::MemTable& lines)
{
    // The scan moves the cursor, so callers create their BemberLineWalk first. The row numbers
    // hold only while no line is inserted or removed.
    QHash<QString, int> rows;
    for (int row = 0; row < lines.recordCount(); ++row) {
        lines.setRecNo(row);
        if (!lines.asBoolean(QStringLiteral("Ol_Deleted")))
            rows.insert(QString::number(lines.asInteger(QStringLiteral("Ol_Id"))), row);
    }
    return rows;
}

// The list's entries; none when the reply left it out.
template <class T> QList<T> bemberEntries(const TapiList<T>& list)
{
    return list.value_or(QList<T>());
}

// Both ids must be present to match, so a coupon without an id is never taken for a line without
// one. An empty result tells the caller to leave the line's receipt text as it is.
QString bemberCouponText(const IapiBemberApiUpdatedBasket& basket, const TNullable<QString>& couponId)
{
    for (const IapiBemberApiAppliedCoupon& coupon : bemberEntries(basket->AppliedCoupons))
        if (coupon && couponId.HasValue() && coupon->CouponId.HasValue() &&
            coupon->CouponId.Value() == couponId.Value())
            return coupon->CouponDescription.HasValue() ? coupon->CouponDescription.Value() : QString();
    return {};
}

} // namespace

TdmBemberData::TdmBemberData(db::Connection& connection, Till till)
    : connection_(connection)
    , till_(std::move(till))
    , client_(till_.api)
{}

// Both requests carry this id, so without it the method raises before anything is sent.
int TdmBemberData::shopId() const
{
    const TNullable<int> id = till_.posInternalCustomerId ? till_.posInternalCustomerId() : TNullable<int>();
    if (!id.HasValue())
        throw Exception(BackOfficeUnavailableText());
    return id.Value();
}

IapiBemberApiApplyCouponsRequest TdmBemberData::CreateApplyCouponsRequest(const Ordre& CurrentOrdre,
                                                                          const QString& customerToken,
                                                                          const BemberOperator& clerk) const
{
    TBemberSale sale;
    sale.receiptId = int(CurrentOrdre.memOrdre.asInteger(QStringLiteral("Or_Id")));
    sale.shopId = shopId();
    sale.merchantId = till_.merchantId;
    sale.currencyId = till_.currency.trimmed().isEmpty() ? QStringLiteral("NOK") : till_.currency.trimmed();
    sale.customerToken = customerToken;
    sale.operatorId = clerk.An_Id;
    sale.operatorName = clerk.An_Navn;
    db::MemTable& lines = CurrentOrdre.memOrdrelinje;
    const BemberLineWalk walk(lines);
    for (int row = 0; row < lines.recordCount(); ++row) {
        lines.setRecNo(row);
        // Deleted lines are not sold.
        if (lines.asBoolean(QStringLiteral("Ol_Deleted")))
            continue;
        TBemberSaleLine line;
        // This id is what bemberLineRows later looks up in the reply; another value here would
        // make CheckBemberCouponResponse refuse every line.
        line.orderLineId = int(lines.asInteger(QStringLiteral("Ol_Id")));
        line.unitPrice = lines.asMoney(QStringLiteral("Ol_Salgspris"));
        line.quantity = lines.asQuantity(QStringLiteral("Ol_Antall"));
        line.vatRate = lines.asPercent(QStringLiteral("Ol_Mvasats"));
        line.lineTotal = lines.asMoney(QStringLiteral("Ol_Linjesum"));
        line.productId = lines.asString(QStringLiteral("Ol_Va_Id")).trimmed();
        line.description = lines.asString(QStringLiteral("Ol_Navn")).trimmed();
        line.productGroupId = bemberProductGroup(connection_, line.productId);
        line.recommendedPrice = lines.asMoney(QStringLiteral("Ol_VeilPris"));
        line.discount = lines.asPercent(QStringLiteral("Ol_Rabatt"));
        line.maxDiscount = lines.asPercent(QStringLiteral("Ol_MaksRabatt"));
        sale.lines.append(line);
    }
    return BemberApplyCouponsRequest(sale);
}

IapiBemberApiApplyCouponsResponse
TdmBemberData::ApplyCoupons(const IapiBemberApiApplyCouponsRequest& request) const
{
    return client_.BeginApplyCoupons(request)->WaitForResultWithDialog();
}

void TdmBemberData::CheckBemberCouponResponse(const IapiBemberApiApplyCouponsResponse& reply,
                                              Ordre& CurrentOrdre) const
{
    // A reply without a basket is no error: nothing is checked, and ApplyBemberCouponResponse then
    // changes nothing.
    if (!reply || !reply->UpdatedBasket)
        return;
    db::MemTable& lines = CurrentOrdre.memOrdrelinje;
    const BemberLineWalk walk(lines);
    const QHash<QString, int> rows = bemberLineRows(lines);
    for (const IapiBemberApiUpdatedOrderLine& updated :
         bemberEntries(reply->UpdatedBasket->UpdatedOrderLines)) {
        if (!updated)
            continue;
        const QString id =
            updated->OrderLineId.HasValue() ? updated->OrderLineId.Value().trimmed() : QString();
        // The keys are numbers as text, so a missing or blank id finds no row and is refused like
        // an unknown one.
        const auto row = rows.constFind(id);
        if (row == rows.constEnd())
            throw Exception(QStringLiteral("Finner ikke ordreline %1").arg(id));
        lines.setRecNo(*row);
        // For a line at 100, new prices from 0 up to and including 100 pass, while -1 or 120
        // raises.
        const Money price = lines.asMoney(QStringLiteral("Ol_Salgspris"));
        // A line at no price or below keeps its discount, whatever the reply says of it.
        if (price.isPositive() &&
            (updated->UpdatedUnitPrice.isNegative() || updated->UpdatedUnitPrice > price))
            throw Exception(
                QStringLiteral("Bember ga ordrelinje %1 en ny pris utenfor 0 til linjens pris").arg(id));
    }
}

void TdmBemberData::ApplyBemberCouponResponse(const IapiBemberApiApplyCouponsResponse& reply,
                                              Ordre& CurrentOrdre) const
{
    // Must come before any edit, because it raises on a bad line and the receipt is then still
    // untouched.
    CheckBemberCouponResponse(reply, CurrentOrdre);
    if (!reply || !reply->UpdatedBasket)
        return;
    db::MemTable& lines = CurrentOrdre.memOrdrelinje;
    const BemberLineWalk walk(lines);
    const QHash<QString, int> rows = bemberLineRows(lines);
    // The lines change as one: no question per line, the totals once at the end.
    struct Bulk
    {
        Ordre& ordre;
        // The old flag and tag are read while bulk is being built, before the two assignments
        // below change them. Its destructor puts both back even if an edit raises.
        bool suspended = ordre.SuspendCalcTotals;
        int tag = ordre.memOrdrelinje.Tag;
        ~Bulk()
        {
            ordre.memOrdrelinje.Tag = tag;
            ordre.SuspendCalcTotals = suspended;
        }
    } bulk{CurrentOrdre};
    CurrentOrdre.SuspendCalcTotals = true;
    lines.Tag = 1;
    for (const IapiBemberApiUpdatedOrderLine& updated :
         bemberEntries(reply->UpdatedBasket->UpdatedOrderLines)) {
        if (!updated)
            continue;
        // The check has already refused ids without a row. Without it, rows.value would answer 0
        // for an unknown id and the first line would get the discount.
        lines.setRecNo(rows.value(updated->OrderLineId.Value().trimmed()));
        const Money price = lines.asMoney(QStringLiteral("Ol_Salgspris"));
        // The price is the divisor of the discount below, so a line at 0 or less is passed over.
        if (!price.isPositive())
            continue;
        lines.edit();
        // The discount is the price cut as a share of the line's price: from 100 to 80 is 20 of
        // 100, so 20 percent. It replaces the discount the line had.
        lines.setValue(QStringLiteral("Ol_Rabatt"),
                       QVariant::fromValue(Percent::fromAmounts(price - updated->UpdatedUnitPrice, price)));
        if (const QString text = bemberCouponText(reply->UpdatedBasket, updated->AppliedCouponId);
            !text.isEmpty())
            lines.setValue(QStringLiteral("Ol_EkstraBongLinjer"), text);
        lines.post();
    }
    // The flag has to go back before CalcTotals, as the destructor runs only when the method ends.
    // If the caller had already suspended the totals, calculating them is left to the caller.
    CurrentOrdre.SuspendCalcTotals = bulk.suspended;
    if (!bulk.suspended)
        CurrentOrdre.CalcTotals();
}

bool TdmBemberData::ConfirmCoupons(const Ordre& ordre, const IapiBemberApiApplyCouponsResponse& coupons,
                                   const BemberSaleState& sale, QString& memberId) const
{
    if (!coupons)
        return false;
    // The phone number is passed on only when the customer accepted enrolment; otherwise it stays
    // empty even if the receipt has one.
    TNullable<QString> phone;
    if (sale.AcceptEnrollment)
        phone = ordre.memOrdre.asString(QStringLiteral("Or_Telefon")).trimmed();
    const IapiBemberApiConfirmPurchaseRequest request =
        BemberConfirmPurchaseRequest(coupons, sale.CustomerToken, shopId(), phone);
    const IapiBemberApiConfirmPurchaseResponse reply =
        client_.BeginConfirmPurchase(request)->WaitForResultWithDialog();
    // Each level of the reply may be missing, and memberId then keeps the caller's value. The true
    // returned below means the confirmation was answered, not that a member was enrolled.
    if (reply && reply->EnrollCustomerResponse && reply->EnrollCustomerResponse->CustomerId.HasValue())
        memberId = reply->EnrollCustomerResponse->CustomerId.Value();
    return true;
}

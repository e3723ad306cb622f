/*
 * Builds the two Bember requests from the till's plain sale data and compiles the message code of
 * the family. A sale becomes a basket of order lines with their total, sent to ask for coupons.
 * The offer in the reply is kept by the caller and handed back here, where its id goes into the
 * confirmation request. Nothing is sent from here, and the sale and the offer are only read.
 */
#include "backoffice/model/BemberMessageProperties.h"

#include "backoffice/model/ApiTrim.h"
#include "frame/config/IniAccess.h"

namespace {

IapiBemberApiOrderLine bemberOrderLine(const TBemberSaleLine& line)
{
    auto result = TapiBemberApiOrderLine::Create();
    result->OrderLineId = QString::number(line.orderLineId);
    result->UnitPrice = line.unitPrice;
    result->NumberOfItems = line.quantity;
    result->SalesTax = line.vatRate;
    result->Total = line.lineTotal;
    // A new order line holds null pointers for its nested messages, so each one is created before
    // its fields are set.
    result->Item = TapiBemberApiItem::Create();
    result->Item->Id = ApiTrimmed(line.productId);
    result->Item->Label_ = ApiTrimmed(line.description);
    QList<IapiBemberApiCategory> categories;
    if (line.productGroupId.HasValue()) {
        auto category = TapiBemberApiCategory::Create();
        category->Id = line.productGroupId;
        categories.append(category);
    }
    // Assigned even when the line has no product group, so the property then holds an empty list
    // instead of staying unset.
    result->Categories = categories;
    result->OrderLineData = TapiBemberApiOrderLineData::Create();
    result->OrderLineData->NormalUnitPrice = line.recommendedPrice;
    result->OrderLineData->CurrentDiscount = line.discount;
    result->OrderLineData->MaxDiscount = line.maxDiscount;
    return result;
}

} // namespace

QString BemberMerchantId(const IniAccess& ini)
{
    return ini.ReadString(QStringLiteral("Bember"), QStringLiteral("MerchantId"), QStringLiteral("Kavel"));
}

IapiBemberApiApplyCouponsRequest BemberApplyCouponsRequest(const TBemberSale& sale)
{
    auto basket = TapiBemberApiBasket::Create();
    QList<IapiBemberApiOrderLine> lines;
    for (const TBemberSaleLine& line : sale.lines) {
        // A skipped line is left out of the total as well: totals of 30 and 20 around a line with
        // quantity 0 give 50. This keeps the basket's total equal to the sum of the lines it
        // carries.
        if (line.quantity > Quantity()) {
            lines.append(bemberOrderLine(line));
            basket->Total += line.lineTotal;
        }
    }
    basket->OrderLines = lines;

    auto request = TapiBemberApiApplyCouponsRequest::Create();
    request->SessionId = QString::number(sale.receiptId);
    request->IsFinalBasket = true;
    request->MerchantId = sale.merchantId;
    request->ShopId = QString::number(sale.shopId);
    request->CustomerToken = sale.customerToken;
    request->Currency = sale.currencyId;
    request->OperatorId = sale.operatorId;
    request->OperatorName = sale.operatorName;
    request->Basket = basket;
    return request;
}

IapiBemberApiConfirmPurchaseRequest
BemberConfirmPurchaseRequest(const IapiBemberApiApplyCouponsResponse& keptOffer, const QString& customerToken,
                             int shopId, const TNullable<QString>& enrolmentPhoneNumber)
{
    if (!keptOffer)
        return nullptr;
    auto request = TapiBemberApiConfirmPurchaseRequest::Create();
    request->OfferId = keptOffer->OfferId;
    request->Token = customerToken;
    request->ShopId = QString::number(shopId);
    // Without a phone number AcceptEnrollment stays null. DeclineEnrollment and the override
    // properties are left unset in both cases.
    if (enrolmentPhoneNumber.HasValue()) {
        request->AcceptEnrollment = TapiBemberApiEnrollCustomerRequest::Create();
        request->AcceptEnrollment->PhoneNumber = enrolmentPhoneNumber;
        request->AcceptEnrollment->Token = customerToken;
        // Taken from the request itself, so the request's ShopId has to be set before this point.
        request->AcceptEnrollment->ShopId = request->ShopId;
    }
    return request;
}

// Each line answers an extern template declaration in the header, and needs the property lists
// included above. A message declared there without its line here would leave Load and Serialize
// undefined when the program is linked.
template class TapiMessage<TapiBemberApiItem>;
template class TapiMessage<TapiBemberApiCategory>;
template class TapiMessage<TapiBemberApiOrderLineData>;
template class TapiMessage<TapiBemberApiOrderLine>;
template class TapiMessage<TapiBemberApiBasket>;
template class TapiMessage<TapiBemberApiApplyCouponsRequest>;
template class TapiMessage<TapiBemberApiOriginalOrderLine>;
template class TapiMessage<TapiBemberApiUpdatedOrderLine>;
template class TapiMessage<TapiBemberApiAppliedCoupon>;
template class TapiMessage<TapiBemberApiUpdatedBasket>;
template class TapiMessage<TapiBemberApiEnrollmentStatus>;
template class TapiMessage<TapiBemberApiApplyCouponsResponse>;
template class TapiMessage<TapiBemberApiEnrollCustomerRequest>;
template class TapiMessage<TapiBemberApiConfirmPurchaseRequest>;
template class TapiMessage<TapiBemberApiEnrollmentCustomerResponse>;
template class TapiMessage<TapiBemberApiConfirmPurchaseResponse>;

/*
 * Asks for customer agreement prices and looks them up in the reply. CustomerPriceRequestFor makes
 * the lines to send, and FindCustomerPriceLine later picks the one that fits a sale line. Product
 * numbers go into the request as given; they are trimmed only for the match.
 */
#include "backoffice/model/CustomerPriceMessageProperties.h"

#include "backoffice/model/ApiTrim.h"

IapiProductItemCustomerPriceRequest CustomerPriceRequestFor(int departmentCustomerId, int customerId,
                                                            const QStringList& productItemIds)
{
    // The null pointer tells the caller to send nothing, so it must be checked before use.
    if (productItemIds.isEmpty())
        return nullptr;
    auto request = TapiProductItemCustomerPriceRequest::Create();
    request->DepartmentCustomerId = departmentCustomerId;
    request->CustomerId = customerId;
    QList<IapiProductItemCustomerPriceRequestLine> lines;
    for (const QString& id : productItemIds) {
        auto line = TapiProductItemCustomerPriceRequestLine::Create();
        line->ProductItemId = id;
        lines.append(line);
    }
    request->Lines = lines;
    return request;
}

IapiProductItemCustomerPriceResponseLine
FindCustomerPriceLine(const IapiProductItemCustomerPriceResponse& reply, const QString& productItemId)
{
    if (!reply || !reply->Lines)
        return nullptr;
    const QString wanted = ApiTrimmed(productItemId);
    for (const IapiProductItemCustomerPriceResponseLine& line : *reply->Lines) {
        // HasValue comes before Value, so a line lacking a product number is skipped, not read.
        // With "A1" unpriced and then " A1 " priced, the second is returned.
        if (line->PriceIncVat.HasValue() && line->ProductItemId.HasValue() &&
            ApiTrimmed(line->ProductItemId.Value()) == wanted)
            return line;
    }
    return nullptr;
}

template class TapiMessage<TapiProductItemCustomerPriceRequestLine>;
template class TapiMessage<TapiProductItemCustomerPriceRequest>;
template class TapiMessage<TapiProductItemCustomerPriceResponseLine>;
template class TapiMessage<TapiProductItemCustomerPriceResponse>;

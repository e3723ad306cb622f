#pragma once

#include "backoffice/model/ApiMessage.h"

#include <QStringList>

// One product whose agreement price the till asks for.
struct TapiProductItemCustomerPriceRequestLine final : TapiMessage<TapiProductItemCustomerPriceRequestLine>
{
    TNullable<QString> ProductItemId;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductItemCustomerPriceRequestLine>;
using IapiProductItemCustomerPriceRequestLine = std::shared_ptr<TapiProductItemCustomerPriceRequestLine>;

// The body of "ProductItemPrice/GetCustomerAgreementPrices".
struct TapiProductItemCustomerPriceRequest final : TapiMessage<TapiProductItemCustomerPriceRequest>
{
    int DepartmentCustomerId = 0; // the till's department as an internal customer
    int CustomerId = 0;           // the sale's customer
    TapiList<IapiProductItemCustomerPriceRequestLine> Lines;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductItemCustomerPriceRequest>;
using IapiProductItemCustomerPriceRequest = std::shared_ptr<TapiProductItemCustomerPriceRequest>;

// The customer's agreement price of one product.
struct TapiProductItemCustomerPriceResponseLine final : TapiMessage<TapiProductItemCustomerPriceResponseLine>
{
    TNullable<QString> ProductItemId;
    TNullable<Money> PriceIncVat;
    Percent VatRate;
    TNullable<Money> PriceExVat;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductItemCustomerPriceResponseLine>;
using IapiProductItemCustomerPriceResponseLine = std::shared_ptr<TapiProductItemCustomerPriceResponseLine>;

// The reply of "ProductItemPrice/GetCustomerAgreementPrices".
struct TapiProductItemCustomerPriceResponse final : TapiMessage<TapiProductItemCustomerPriceResponse>
{
    TapiList<IapiProductItemCustomerPriceResponseLine> Lines;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiProductItemCustomerPriceResponse>;
using IapiProductItemCustomerPriceResponse = std::shared_ptr<TapiProductItemCustomerPriceResponse>;

// The request for the given product numbers, one line each in their order; none when there is no product
// to ask for, since such a request is not sent.
IapiProductItemCustomerPriceRequest CustomerPriceRequestFor(int departmentCustomerId, int customerId,
                                                            const QStringList& productItemIds);

// The reply line that prices a sale line: the first whose product number equals the sale line's, both
// trimmed of blanks and control characters, among the lines that carry a price including VAT. A line
// without that price is passed over, so one such line does not stop the repricing of the sale.
IapiProductItemCustomerPriceResponseLine
FindCustomerPriceLine(const IapiProductItemCustomerPriceResponse& reply, const QString& productItemId);

#pragma once

#include "backoffice/model/ApiMessage.h"

// The payout of a payment that pays money back to a customer's account. Status 1 is a payout cancelled at the
// till; a two-line Address holds a carriage return between its lines.
struct TapiShopReimbursementDto final : TapiMessage<TapiShopReimbursementDto>
{
    int Id = 0;
    int DepartmentId = 0;
    TNullable<QString> CashPointId;
    TNullable<int> ShipmentNumber;
    TNullable<int> BatchNumber;
    TNullable<QString> CustomerName;
    TNullable<QString> AccountNumber;
    TNullable<int> VoucherNumber;
    TNullable<QString> PhoneNumber;
    TNullable<QString> Email;
    TNullable<QString> Address;
    int Status = 0;
    TNullable<int> TransactionNumber;
    TNullable<QDateTime> ReimbursementDate;

    template <class Visit> static void VisitProperties(Visit&& visit);
};
extern template class TapiMessage<TapiShopReimbursementDto>;
using IapiShopReimbursementDto = std::shared_ptr<TapiShopReimbursementDto>;

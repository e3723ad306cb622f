#pragma once

#include <QtGlobal>

// The kinds of captured signatures: the value is the signature type id (SIGNATURTYPE.SIT_ID), and the
// back office gets it as its ordinal in SignatureTypeId.
enum TSignatureType : quint8
{
    sitUnknown = 0,
    sitSalesRepSignedCashCount = 1,
    sitSalesRepSignedStockTaking = 2,
    sitSalesRepSignedCreditSlip = 3,
    sitSalesRepSignedCancelledSale = 4,
    sitCustomerSignedPackingList = 5,
    sitCustomerSignedDeliveryList = 6,
    sitSalesRepSignedReturnOfGoods = 7,
    sitSalesRepSignedReimbursement = 8,
    sitCustomerSignedReimbursement = 9,
    sitCustomerSignedReturnOfGoods = 10,
    sitCustomerSignedInternetDelivery = 11
};

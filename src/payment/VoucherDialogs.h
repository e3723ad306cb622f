#pragma once

#include "payment/PaymentTender.h"
#include "payment/VoucherLookup.h"

#include <optional>

namespace db {
class MemTable;
}

// TfrmHentGavekort as the gift-card tender sees it: after gkrUseNew the voucher it found.
class IHentGavekort
{
public:
    virtual ~IHentGavekort() = default;
    virtual TGavekortResult Execute(const TenderPayment& payment) = 0;
    virtual std::optional<VoucherRow> Found() const = 0;
    virtual bool KeyIsIdOnly() const = 0;
};

// TfrmHentTilgodelapp as the credit-note tender sees it.
class IHentTilgodelapp
{
public:
    virtual ~IHentTilgodelapp() = default;
    virtual TTilgodelappResult Execute(const TenderPayment& payment) = 0;
    virtual std::optional<VoucherRow> Found() const = 0;
    virtual bool KeyIsIdOnly() const = 0;
};

// Puts the voucher's whole value on the payment, or the typed amount for an old-type voucher; refuses a
// voucher that already pays the sale (payments: the sale's memBetalingTransaksjon).
void RedeemVoucher(TenderPayment& payment, const std::optional<VoucherRow>& found, bool useOld,
                   bool keyIsIdOnly, const db::MemTable& payments);

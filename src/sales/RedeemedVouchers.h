#pragma once

namespace db {
class Connection;
class MemTable;
} // namespace db
struct VoucherKey;

// The voucher payments of a receipt that can no longer pay it: the gift card or credit note was redeemed on
// another receipt meanwhile (a parked sale, another till) or is not in the shop database.
class RedeemedVouchers
{
public:
    explicit RedeemedVouchers(db::Connection& connection);

    // Takes those rows out of the receipt's payments; how many went.
    int RemoveFrom(db::MemTable& payments);

private:
    bool stillOpen(const VoucherKey& key) const;

    db::Connection& connection_;
};

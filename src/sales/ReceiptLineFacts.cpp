/*
 * Keeps running sums of the receipt lines by taking a changed line's old facts out and adding its
 * new ones. sums() first drops rows past the table's end, then refreshes changed rows through
 * at(), and last lists the bases in line order.
 */
#include "sales/ReceiptLineFacts.h"

#include "frame/db/MemTable.h"

#include <algorithm>

ReceiptLineFactsCache::ReceiptLineFactsCache(const db::MemTable& lines, Reader read)
    : lines_(lines)
    , read_(std::move(read))
{}

const ReceiptLineFacts& ReceiptLineFactsCache::readAgain(int row)
{
    if (row >= entries_.size())
        entries_.resize(lines_.recordCount());
    Entry& entry = entries_[row];
    // The old facts must leave the sums before they are overwritten; revision 0 means nothing was
    // counted yet.
    if (entry.revision != 0)
        count(entry.facts, -1);
    entry.facts = read_(lines_, row);
    entry.revision = lines_.revisionAt(row);
    count(entry.facts, 1);
    return entry.facts;
}

ReceiptLineSums ReceiptLineFactsCache::sums()
{
    const int rows = lines_.recordCount();
    // Subtracted before the resize below, which discards the facts this needs.
    for (int row = rows; row < entries_.size(); ++row)
        if (entries_[row].revision != 0)
            count(entries_[row].facts, -1);
    entries_.resize(rows);
    if (const auto changed = lines_.rowsChangedSince(synced_)) {
        for (const int row : *changed)
            if (row < rows)
                at(row);
    } else {
        // Without a list of changes each row is checked, but at() still rereads only rows whose
        // revision differs.
        for (int row = 0; row < rows; ++row)
            at(row);
    }
    synced_ = lines_.changeMark();

    const Entry* entries = std::as_const(entries_).data();
    ReceiptLineSums sums = counted_;
    // Stops as soon as every rate in use has been found, often after a few rows.
    for (int row = 0; row < rows && sums.bases.size() < rates_.size(); ++row) {
        const Percent rate = entries[row].facts.mvasats;
        if (std::none_of(sums.bases.cbegin(), sums.bases.cend(),
                         [&](const auto& base) { return base.first == rate; })) {
            const auto found = std::find_if(rates_.cbegin(), rates_.cend(),
                                            [&](const RateSum& sum) { return sum.rate == rate; });
            sums.bases.append({rate, found->base});
        }
    }
    return sums;
}

void ReceiptLineFactsCache::count(const ReceiptLineFacts& facts, int sign)
{
    const auto add = [sign](Money& sum, Money amount) { sum += sign > 0 ? amount : -amount; };
    add(counted_.total, facts.linjesum);
    add(counted_.beforeDiscount, facts.linjeSumEksRabatt);
    if (!facts.giftOrTopUp) {
        add(counted_.beforeDiscountWithoutGiftCards, facts.linjeSumEksRabatt);
    } else {
        add(counted_.giftCards, facts.linjesum);
        add(counted_.giftCardsEksMva, facts.linjesumEksMva);
    }
    auto rate = std::find_if(rates_.begin(), rates_.end(),
                             [&](const RateSum& sum) { return sum.rate == facts.mvasats; });
    if (rate == rates_.end()) {
        rates_.append({facts.mvasats, 0, Money()});
        rate = rates_.end() - 1;
    }
    rate->lines += sign;
    add(rate->base, facts.linjesum);
    // A rate without lines must go, or the early stop in sums() would wait for a rate that no row
    // has.
    if (rate->lines == 0)
        rates_.erase(rate);
}

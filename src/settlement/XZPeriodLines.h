#pragma once

#include <QString>

namespace db {
class Connection;
}

// The open period's lines of completed receipts, read once into a temporary table with what the report's
// sections ask of each line, so that the sections scan these rows instead of joining the receipts, their
// lines and the products again each. The rows keep the order the join gives (receipt, then line), so a sum
// adds the same values in the same order as it did over the join. Dropped again when the report is done.
class XZPeriodLines
{
public:
    // A line's value including VAT, as an expression over ORDRELINJE.
    static const QString LineValue;
    // The table's name, for the sections' FROM clauses. Its columns: OR_ID, OR_AN_ID, OL_ID, OL_ANTALL,
    // OL_SALGSPRIS, OL_RABATT, OL_MVASATS, OL_SLETTET, OL_KORREKSJON as the line has them; LINE_VALUE
    // (LineValue) and LINE_VALUE_EX_VAT; PRODUCT_KNOWN (1 when the shop has the product); ITEM_GROUP (the
    // name of the product's root group, else of its group, else "UTEN GRUPPE") and ART_GROUP (the product's
    // group's id, else "-100"); CREDIT_SALE (1 when the receipt has a credit payment); RETURN_LINE (1 when
    // the line has a return reason); GIFT_CARD (1 when the product is an active gift card).
    static const QString Table;
    // The payments of the same receipts, in receipt then payment order: OR_ID, BT_ID, BT_BF_ID, BT_BELOP.
    static const QString Payments;
    // The receipts with a kept line given a return reason, each once: OR_ID, OR_AN_ID.
    static const QString ReturnReceipts;

    explicit XZPeriodLines(db::Connection& connection);
    ~XZPeriodLines();
    XZPeriodLines(const XZPeriodLines&) = delete;
    XZPeriodLines& operator=(const XZPeriodLines&) = delete;

private:
    void drop();

    db::Connection& connection_;
};

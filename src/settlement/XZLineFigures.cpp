/*
 * Works out the line-based figures of an X or Z report from the orders that belong to no
 * settlement yet. PeriodPass does it in its constructor: it loads the products, streams the order
 * lines and adds them up one receipt at a time. A receipt that names a product id not found by its
 * exact bytes is set aside, because no other query can run during the stream. It is added after
 * resolveProducts has looked the id up. giveTo then has the database sort the group names and
 * works out the amounts without VAT.
 */
#include "settlement/XZLineFigures.h"

#include "frame/db/Connection.h"
#include "frame/db/EngineRowCursor.h"
#include "settlement/XZPeriodPayments.h"

#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// What the report needs of a line's product: whether the shop has it, whether it is an active gift card,
// and the numbers of its item group's and article group's names. Not resolved until looked up the way the
// database compares product ids.
struct LineProduct
{
    // Lines of an unknown product count in the totals but in no group and no VAT rate.
    bool known = false;
    bool giftCard = false;
    int itemGroup = -1;
    int articleGroup = -1;
    // False marks an entry made by productOf during the stream, whose other fields wait for
    // resolveProducts.
    bool resolved = true;
    // A line that names the product, for that look-up.
    qint64 sampleLine = 0;
};

// A cell's UTF-8 bytes, valid until the stream's next row.
std::string_view cellText(const db::EngineRowCursor& row, int column)
{
    const QByteArrayView bytes = row.utf8(column);
    return {bytes.data(), size_t(bytes.size())};
}

// The is_transparent mark here and in std::equal_to lets a map of std::string be searched with a
// string_view, without building a string for each row.
struct TextHash
{
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

// Distinct texts numbered in the order first met.
class NameIndex
{
public:
    // "A", "B", "A" give 0, 1, 0. A number is the position in names() and does not change later,
    // so products and sums can keep it in place of the text.
    int of(std::string_view name)
    {
        const auto found = index_.find(name);
        if (found != index_.end())
            return found->second;
        const int number = int(names_.size());
        index_.emplace(std::string(name), number);
        names_.append(QString::fromUtf8(name.data(), qsizetype(name.size())));
        return number;
    }
    const QList<QString>& names() const { return names_; }

private:
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> index_;
    QList<QString> names_;
};

// One order line with its figures worked out. value and discount stay empty when the quantity,
// price or discount is NULL, as SQL arithmetic would give NULL.
struct PeriodLine
{
    qint64 receipt = 0;
    int product = 0;
    std::optional<Money> value;
    std::optional<Money> discount;
    double rate = 0;
    // Set for OL_SLETTET 0, while a correction needs OL_SLETTET 1. A line is therefore never both,
    // and with NULL there it is neither.
    bool kept = false;
    bool correction = false;
    bool quantityKnown = false;
    bool negative = false;
    bool discounted = false;
};

struct GroupSum
{
    qint64 receipts = 0;
    // The receipt counted last. It is enough for counting distinct receipts because a receipt's
    // lines arrive together: lines of 7, 7, 8 count 2.
    qint64 lastReceipt = -1;
    Money sum;

    void add(qint64 receipt, const std::optional<Money>& value)
    {
        if (lastReceipt != receipt) {
            lastReceipt = receipt;
            ++receipts;
        }
        // A line without a value still counts its receipt but adds nothing to the sum.
        if (value)
            sum += *value;
    }
};

// The double a line's figure comes to, as the database would compute it, to the millionth. Nearly every
// value lies on a whole millionth already; only the others take the exact decimal conversion.
Money lineMoney(double value)
{
    // Below 1e9 the scaled value stays under 1e15, which a double and a qint64 both hold to the
    // whole number. A 59.70 that arrives as 59.69999999999999 scales to within 1e-3 of 59700000
    // and becomes exactly 59.70.
    if (std::fabs(value) < 1e9) {
        const double scaled = value * 1e6;
        const double whole = std::nearbyint(scaled);
        if (std::fabs(scaled - whole) < 1e-3)
            return Money::fromMicros(qint64(whole));
    }
    return Money::fromDoubleRounded(value);
}

// The %1 is the name the product table has in the query: VARE in readProducts, VN in
// resolveProducts.
const QString productGroupsJoin = QStringLiteral(
    "LEFT OUTER JOIN VAREGRP ON (VAREGRP.VGR_ID=%1.VA_VGR_ID) LEFT OUTER JOIN VAREGRP VAREGRP_ROOT ON "
    "(VAREGRP_ROOT.VGR_ID=VAREGRP.VGR_ROOT_VGR_ID)");
// The item group is the name of the root group, or of the product's own group when it has no root.
// The article group is the id of the own group. A product without a group gets 'UTEN GRUPPE' and
// '-100'.
const QString productGroupColumns = QStringLiteral(
    "COALESCE(VAREGRP_ROOT.VGR_NAVN, VAREGRP.VGR_NAVN, 'UTEN GRUPPE') ITEM_GROUP, COALESCE(VAREGRP.VGR_ID, "
    "'-100') ART_GROUP");

// The constructor does all the reading, so giveTo can follow at once. The set of credit receipts
// is kept by reference and must outlive the object.
class PeriodPass
{
public:
    PeriodPass(db::Connection& connection, const std::set<qint64>& creditReceipts)
        : connection_(connection)
        , creditReceipts_(creditReceipts)
    {
        // Takes index 0, which productOf returns for a NULL id. It must be added before the
        // products are read.
        products_.emplace_back(); // a line without a product id
        readProducts();
        readLines();
        resolveProducts();
        // Cuts the lines set aside back into receipts. They were appended a whole receipt at a
        // time, so equal receipt numbers stand next to each other.
        for (size_t i = 0; i < deferred_.size();) {
            size_t end = i;
            while (end < deferred_.size() && deferred_[end].receipt == deferred_[i].receipt)
                ++end;
            addReceipt(deferred_.data() + i, deferred_.data() + end);
            i = end;
        }
    }

    void giveTo(XZLineFigures::Totals& totals, QList<XZLineFigures::Group>& itemGroups,
                QList<XZLineFigures::Group>& articleGroups, QList<XZLineFigures::VatRate>& vatRates)
    {
        totals = totals_;
        // Corrections are gathered with the sign of their lines and handed out with the opposite
        // one: 120 becomes -120.
        totals.correctionSum = -totals.correctionSum;
        itemGroups = inDatabaseOrder(itemGroupNames_, itemGroups_);
        articleGroups = inDatabaseOrder(articleGroupNames_, articleGroups_);
        // One row for each rate, with the lowest code when several share it.
        const db::Rows codes = connection_.query(
            QStringLiteral("SELECT MIN(Mva_Id) Mva_Id, Mva_Sats FROM MVAKODE GROUP BY Mva_Sats"));
        // The map is ordered by rate, so the rates come out ascending. They are appended, so the
        // caller's list should be empty.
        for (const auto& [rate, sum] : vatRates_) {
            XZLineFigures::VatRate entry;
            entry.rate = rate;
            entry.rateValue = Money::fromDoubleRounded(rate);
            entry.inclVat = sum;
            // Every line of the rate carries the same VAT, so the sum's share without it is exact.
            constexpr qint64 whole = 100 * Money::MicrosPerUnit;
            // The rate is in percent and both terms are in micros: at 25, a sum of 125.00 times
            // 100/125 gives 100.00.
            entry.exVat = sum.multipliedByRatio(whole, whole + entry.rateValue.micros());
            for (int i = 0; i < codes.size(); ++i)
                if (codes.value(i, 1).toDouble() == rate && !codes.value(i, 0).isNull())
                    entry.vatCode = codes.value(i, 0).toString().trimmed();
            vatRates.append(entry);
        }
    }

private:
    // The shop's products by their ids as stored, each with its groups; whether a line names one of them
    // is decided by the same bytes, as the sale writes a product's id into its lines.
    void readProducts()
    {
        // Read in a scope of its own, so its cursor is gone before the product query starts on the
        // same connection.
        std::unordered_set<std::string, TextHash, std::equal_to<>> giftCards;
        {
            db::EngineRowCursor row(connection_,
                                    QStringLiteral("SELECT VA_ID FROM VARE JOIN GAVEKORTVARE ON "
                                                   "(GAVEKORTVARE.GAV_VA_ID=VA_ID) WHERE GAV_AKTIV=1"));
            row.run({});
            while (row.next())
                giftCards.emplace(cellText(row, 0));
        }
        db::EngineRowCursor row(connection_,
                                QStringLiteral("SELECT VA_ID, %1 FROM VARE %2")
                                    .arg(productGroupColumns, productGroupsJoin.arg(QStringLiteral("VARE"))));
        row.run({});
        while (row.next()) {
            LineProduct product;
            product.known = true;
            product.giftCard = giftCards.count(cellText(row, 0)) > 0;
            product.itemGroup = itemGroupNames_.of(cellText(row, 1));
            product.articleGroup = articleGroupNames_.of(cellText(row, 2));
            productIndex_.emplace(std::string(cellText(row, 0)), int(products_.size()));
            products_.push_back(product);
        }
    }

    // Returns an index and not a pointer, since products_ may move as it grows.
    int productOf(const db::EngineRowCursor& row)
    {
        if (row.isNull(2))
            return 0;
        const std::string_view id = cellText(row, 2);
        if (const auto found = productIndex_.find(id); found != productIndex_.end())
            return found->second;
        // Stored under the same bytes, so later lines with this id share the entry and one query
        // settles them all.
        LineProduct missing;
        missing.resolved = false;
        missing.sampleLine = row.integer(1);
        const int number = int(products_.size());
        productIndex_.emplace(std::string(id), number);
        products_.push_back(missing);
        return number;
    }

    void readLines()
    {
        // Taken as sent: nothing else runs on the connection until the last line is read.
        db::EngineRowCursor row(
            connection_,
            QStringLiteral("SELECT OR_ID, OL_ID, OL_VA_ID, OL_ANTALL, OL_SALGSPRIS, OL_RABATT, OL_MVASATS, "
                           "OL_SLETTET, OL_KORREKSJON FROM ORDRE JOIN ORDRELINJE ON (OL_OR_ID=OR_ID) WHERE "
                           "OR_OP_ID IS NULL AND OR_STATUS=0 ORDER BY OR_ID"),
            db::EngineRowCursor::Delivery::AsSent);
        row.run({});
        std::vector<PeriodLine> receipt;
        bool waiting = false;
        // Closes the receipt in hand: adds it to the sums, or sets it aside when one of its lines
        // has an unresolved product. Then it starts afresh.
        const auto endReceipt = [&] {
            if (waiting)
                deferred_.insert(deferred_.end(), receipt.begin(), receipt.end());
            else if (!receipt.empty())
                addReceipt(receipt.data(), receipt.data() + receipt.size());
            receipt.clear();
            waiting = false;
        };
        while (row.next()) {
            PeriodLine line;
            line.receipt = row.integer(0);
            // Relies on the ORDER BY OR_ID. It has to come before the waiting flag is updated, or
            // the new line's product would hold back the previous receipt.
            if (!receipt.empty() && receipt.front().receipt != line.receipt)
                endReceipt();
            line.product = productOf(row);
            // One unresolved line holds back the whole receipt. Splitting it would let a group
            // count the receipt twice, as others are added in between.
            waiting = waiting || !products_[size_t(line.product)].resolved;
            const std::optional<double> quantity = row.realOrNull(3);
            const std::optional<double> price = row.realOrNull(4);
            const std::optional<double> discount = row.realOrNull(5);
            line.rate = row.real(6);
            const std::optional<qint64> deleted = row.integerOrNull(7);
            line.kept = deleted == 0;
            line.correction = deleted == 1 && row.integerOrNull(8) == 1;
            line.quantityKnown = quantity.has_value();
            line.negative = quantity && *quantity < 0;
            line.discounted = discount && *discount != 0;
            // 2 at 50 with 10 percent off is 100 gross, giving a value of 90 and a discount of 10.
            if (quantity && price) {
                const double gross = *quantity * *price;
                if (discount) {
                    line.value = lineMoney(gross * ((100 - *discount) / 100));
                    line.discount = lineMoney(gross * (*discount / 100));
                }
            }
            receipt.push_back(line);
        }
        // No later line closes the last receipt, so it is closed here.
        endReceipt();
    }

    // A line whose product id differs from the stored one (in case, say) finds it as the database
    // compares ids, once for each such id.
    void resolveProducts()
    {
        for (LineProduct& product : products_) {
            if (product.resolved)
                continue;
            const db::Rows rows = connection_.query(
                QStringLiteral(
                    "SELECT CASE WHEN VN.VA_ID IS NOT NULL THEN 1 ELSE 0 END PRODUCT_KNOWN, %1, "
                    "CASE WHEN GIFT.GAV_VA_ID IS NOT NULL THEN 1 ELSE 0 END GIFT_CARD FROM "
                    "ORDRELINJE LEFT OUTER JOIN VARE VN ON (VN.VA_ID = OL_VA_ID) %2 LEFT OUTER JOIN "
                    "GAVEKORTVARE GIFT ON (GIFT.GAV_VA_ID=OL_VA_ID AND GIFT.GAV_AKTIV=1) WHERE "
                    "OL_ID=?")
                    .arg(productGroupColumns, productGroupsJoin.arg(QStringLiteral("VN"))),
                {product.sampleLine});
            // The left joins return the line's row even when no product matches, and the product
            // then stays unknown. If the line itself is gone, the entry keeps its defaults.
            product.resolved = true;
            if (rows.isEmpty())
                continue;
            product.known = rows.value(0, 0).toInt() == 1;
            product.itemGroup = itemGroupNames_.of(rows.value(0, 1).toString().toStdString());
            product.articleGroup = articleGroupNames_.of(rows.value(0, 2).toString().toStdString());
            product.giftCard = rows.value(0, 3).toInt() == 1;
        }
    }

    // One receipt's lines, all of them at once, so each group counts the receipt once.
    void addReceipt(const PeriodLine* begin, const PeriodLine* end)
    {
        // Needs at least one line; both callers see to that.
        const qint64 receipt = begin->receipt;
        const bool credit = creditReceipts_.count(receipt) > 0;
        bool creditCounted = false;
        XZLineFigures::Totals& t = totals_;
        for (const PeriodLine* line = begin; line != end; ++line) {
            const std::optional<Money>& value = line->value;
            const Money amount = value.value_or(Money());
            // Comes before the check on kept, because a correction is a deleted line and would be
            // skipped there.
            if (line->correction) {
                ++t.correctionCount;
                t.correctionSum += amount;
            }
            if (!line->kept)
                continue;
            // A quantity of zero counts as a sale. With a NULL quantity the value is empty, so net
            // gains nothing either.
            if (line->quantityKnown)
                (line->negative ? t.returns : t.sales) += amount;
            t.net += amount;
            // Lines of credit receipts are left out of this count and sum, though their negative
            // amounts are in returns above.
            if (line->negative && !credit) {
                ++t.returnCount;
                t.returnSum += amount;
            }
            if (line->discounted) {
                ++t.discountCount;
                t.discountSum += line->discount.value_or(Money());
            }
            const LineProduct& product = products_[size_t(line->product)];
            if (credit) {
                // Counted at the first kept line, so a credit receipt with nothing but deleted
                // lines is not counted.
                if (!creditCounted)
                    ++t.creditReceipts;
                creditCounted = true;
                t.creditSum += amount;
            }
            if (product.giftCard)
                t.giftCardSum += amount;
            // Must stand before the group sums: an unknown product may still have group number -1,
            // which is no valid index.
            if (!product.known)
                continue;
            groupSum(articleGroups_, product.articleGroup).add(receipt, value);
            // Item groups leave out credit receipts, while article groups and VAT rates include
            // them.
            if (!credit)
                groupSum(itemGroups_, product.itemGroup).add(receipt, value);
            // The look-up creates the rate, so it is listed with 0 even when its lines have no
            // value.
            Money& rateSum = vatRates_[line->rate];
            if (value)
                rateSum += *value;
        }
    }

    // Grows the list up to the asked number, leaving empty sums in between. The reference holds
    // until the next call that grows the same list.
    static GroupSum& groupSum(std::vector<GroupSum>& sums, int group)
    {
        if (sums.size() <= size_t(group))
            sums.resize(size_t(group) + 1);
        return sums[size_t(group)];
    }

    // The groups that have lines, ordered as the database orders their names, as a grouped query would.
    QList<XZLineFigures::Group> inDatabaseOrder(const NameIndex& names, const std::vector<GroupSum>& sums)
    {
        QList<XZLineFigures::Group> groups;
        QVariantList keys;
        QStringList marks;
        std::map<QString, int> numberOf;
        for (size_t i = 0; i < sums.size(); ++i) {
            // A group known from the products but without lines in the period has no receipts and
            // is left out.
            if (sums[i].receipts == 0)
                continue;
            keys.append(names.names().at(qsizetype(i)));
            marks.append(QStringLiteral("(?)"));
            numberOf.emplace(names.names().at(qsizetype(i)), int(i));
        }
        // An empty VALUES list is not valid SQL.
        if (keys.isEmpty())
            return groups;
        const db::Rows ordered = connection_.query(
            QStringLiteral("SELECT column1 FROM (VALUES %1) NAMES ORDER BY 1").arg(marks.join(',')), keys);
        for (int i = 0; i < ordered.size(); ++i) {
            const QString name = ordered.value(i, 0).toString();
            // The sorted names lead back to their sums, so a name must return from the database
            // exactly as it was sent; at() raises otherwise.
            const GroupSum& sum = sums[size_t(numberOf.at(name))];
            groups.append({name, sum.receipts, sum.sum});
        }
        return groups;
    }

    db::Connection& connection_;
    std::vector<LineProduct> products_;
    std::unordered_map<std::string, int, TextHash, std::equal_to<>> productIndex_;
    const std::set<qint64>& creditReceipts_;
    NameIndex itemGroupNames_;
    NameIndex articleGroupNames_;
    std::vector<PeriodLine> deferred_;
    XZLineFigures::Totals totals_;
    std::vector<GroupSum> itemGroups_;
    std::vector<GroupSum> articleGroups_;
    std::map<double, Money> vatRates_;
};

} // namespace

XZLineFigures::XZLineFigures(db::Connection& connection, const XZPeriodPayments& payments)
{
    // One expression on purpose: should receiptsOf return a temporary set, it lives until giveTo
    // has finished.
    PeriodPass(connection, payments.receiptsOf(XZPeriodPayments::CreditTender))
        .giveTo(totals_, itemGroups_, articleGroups_, vatRates_);
}

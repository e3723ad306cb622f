/*
 * Works out the refund of a sale or a typed amount, stores it as one TAXFREE row with a
 * TAXFREEITEM row per refunded VAT rate, and reads such a form back. StoreTaxFree gathers amounts
 * per rate, asks the refund table for each rate's share, and leaves the rest of the VAT as admin
 * fee. The number it returns is what read takes; -1 means nothing to refund and nothing stored.
 */
#include "returns/taxfree/TaxFreeForms.h"

#include "frame/Clock.h"
#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "frame/Exception.h"
#include "returns/taxfree/RefundTable.h"
#include "returns/taxfree/TaxFreeCodes.h"
#include "returns/taxfree/TaxFreeSettings.h"

namespace {

// A half cent goes to the even neighbour: 0.125 becomes 0.12 and 0.135 becomes 0.14.
constexpr RoundingMode even = RoundingMode::HalfToEven;

Money cents(Money amount)
{
    return amount.roundedTo(2, even);
}

// The VAT in a price that includes it at the rate, to the cent.
Money vatIn(Money gross, Percent rate)
{
    // At 25 %, 125.00 is multiplied by 100/125, giving 100.00 net and 25.00 VAT.
    const Money net = gross.multipliedByRatio(100 * Percent::MicrosPerPercent,
                                              100 * Percent::MicrosPerPercent + rate.micros(), even);
    return cents(gross - net);
}

// The amounts of one VAT rate. Refund and fee start at zero and, once set, add up to the VAT.
struct Group
{
    Percent rate;
    Money gross, vat, refund, adminFee;
};

// Counts rates that carry VAT: goods at 25 % beside goods at 0 % are not several, 25 % beside 15 %
// are.
bool severalVatRates(const TaxFreeSale& sale)
{
    int withVat = 0;
    for (const TaxFreeSale::VatLine& line : sale.memMoms)
        if (!line.Belop.isZero())
            ++withVat;
    return withVat > 1;
}

QVariant money(Money amount)
{
    // Passed to the database as text with two decimals, so no floating point comes in.
    return cents(amount).toPlainString(2);
}

} // namespace

qint64 TaxFreeForms::StoreTaxFree(const TaxFreeSale* sale, Money manualAmount, const RefundTable& table,
                                  const TaxFreeSettings& settings, const QString& currency)
{
    // Read once, so that the table lookup, the stored times and the date in the data code agree.
    const QDateTime now = clock_.now();
    QList<Group> groups;
    if (sale)
        for (const TaxFreeSale::VatLine& line : sale->memMoms)
            groups.append({line.Sats, line.Grunnlag, line.Belop, {}, {}});
    else
        groups.append({settings.StdVatRate, manualAmount, vatIn(manualAmount, settings.StdVatRate), {}, {}});
    QList<Group> refunded;
    Money sumVat, sumFee, sumGross;
    for (Group group : groups) {
        // The band is chosen by the rate's whole gross amount, not line by line. A rate without a
        // percentage is left out of the sums and the stored items.
        const Percent p = table.RefundPercentage(group.gross, group.rate, now);
        if (p <= Percent::fromWhole(0))
            continue;
        // The percentage is of the price, not of the VAT: 1250.00 at 25 % holds 250.00 VAT, and 12
        // % gives 150.00 refund and 100.00 fee.
        group.refund = p.of(group.gross);
        group.adminFee = group.vat - group.refund;
        // Tested after rounding, so a refund 0.004 above the VAT passes, while one a whole cent
        // above raises.
        if (cents(group.adminFee).isNegative())
            throw ERefundAboveVat();
        sumVat += group.vat;
        sumFee += group.adminFee;
        // Rounded per rate before adding, so the stored total equals the sum of the stored item
        // amounts.
        sumGross += cents(group.gross);
        refunded.append(group);
    }
    const Money refundTotal = cents(sumVat - sumFee);
    // Comes before the transaction, so a sale without a refund uses up no form number.
    if (!refundTotal.isPositive())
        return -1;

    db::Transaction transaction(connection_);
    db::NumberSeries numbers(connection_);
    const qint64 TF_ID = numbers.GetID(QStringLiteral("TF_ID"));
    const QString referral =
        TaxFreeCodes::ReferralCode(settings.CountryCode, settings.MerchantId, settings.TerminalId, TF_ID);
    // For a sale, only the refunded rates' gross goes into the code, but several VAT rates on the
    // sale, refunded or not, make that part zeros.
    const Money amount = sale ? cents(sumGross) : manualAmount;
    const QString dataCode = TaxFreeCodes::DataCode(
        referral, TaxFreeCodes::DataCodeAmount(amount, sale && severalVatRates(*sale)), now.date());
    // A receipt not saved yet gets its link when it is.
    QVariant receipt;
    // The link is set only if the receipt's row is found; otherwise it is stored as NULL, and the
    // receipt's number is still kept in TF_IDENTIFIER1.
    if (sale && sale->Or_Id &&
        !connection_.query(QStringLiteral("SELECT OR_ID FROM ORDRE WHERE OR_ID = ?"), {*sale->Or_Id})
             .isEmpty())
        receipt = *sale->Or_Id;
    const QString identifier1 =
        !sale ? QStringLiteral("MANUAL") : (sale->Or_Id ? QString::number(*sale->Or_Id) : QString());
    connection_.exec(
        QStringLiteral("INSERT INTO TAXFREE (TF_ID, TF_OR_ID, TF_TIME, TF_REFERRALCODE, TF_DATACODE, "
                       "TF_DATEOFSALE, TF_CURRENCY, TF_TOTALGROSSAMOUNT, TF_TOTALREFUNDAMOUNT, "
                       "TF_IDENTIFIER1, TF_IDENTIFIER2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'Y1')"),
        {TF_ID, receipt, now, referral, dataCode, now, currency, money(sumGross), money(refundTotal),
         identifier1});
    // Net and refund are derived by subtraction from the unrounded amounts, and rounding comes
    // last.
    for (const Group& group : refunded)
        connection_.exec(
            QStringLiteral("INSERT INTO TAXFREEITEM (TFI_ID, TFI_TF_ID, TFI_TAXRATE, TFI_VATAMOUNT, "
                           "TFI_ADMINFEE, TFI_NETAMOUNT, TFI_GROSSAMOUNT, TFI_REFUNDAMOUNT) VALUES "
                           "(?, ?, ?, ?, ?, ?, ?, ?)"),
            {numbers.GetID(QStringLiteral("TFI_ID")), TF_ID, group.rate.toPlainString(), money(group.vat),
             money(group.adminFee), money(group.gross - group.vat), money(group.gross),
             money(group.vat - group.adminFee)});
    // Form and items become permanent together; an exception before this point leaves without the
    // commit.
    transaction.commit();
    return TF_ID;
}

TaxFreeForm TaxFreeForms::read(qint64 TF_ID)
{
    const db::Rows head = connection_.query(QStringLiteral("SELECT * FROM TAXFREE WHERE TF_ID = ?"), {TF_ID});
    if (head.isEmpty())
        throw Exception(QStringLiteral("Taxfree-skjema %1 finnes ikke").arg(TF_ID));
    TaxFreeForm form;
    form.TF_ID = TF_ID;
    // Asked first, since converting NULL would give 0, which looks like a receipt number.
    if (!head.isNull(0, QStringLiteral("TF_OR_ID")))
        form.TF_OR_ID = head.value(0, QStringLiteral("TF_OR_ID")).toLongLong();
    form.TF_DATEOFSALE = head.dateTime(0, QStringLiteral("TF_DATEOFSALE"));
    const auto text = [&head](const char* column) {
        return head.value(0, QString::fromLatin1(column)).toString();
    };
    form.TF_REFERRALCODE = text("TF_REFERRALCODE");
    form.TF_DATACODE = text("TF_DATACODE");
    form.TF_CURRENCY = text("TF_CURRENCY");
    form.TF_IDENTIFIER1 = text("TF_IDENTIFIER1");
    form.TF_IDENTIFIER2 = text("TF_IDENTIFIER2");
    form.TF_TOTALGROSSAMOUNT =
        cents(Money::fromSqlValue(head.value(0, QStringLiteral("TF_TOTALGROSSAMOUNT"))));
    form.TF_TOTALREFUNDAMOUNT =
        cents(Money::fromSqlValue(head.value(0, QStringLiteral("TF_TOTALREFUNDAMOUNT"))));
    // Sorted by number, so the items come back in a fixed order when the form is printed.
    const db::Rows items = connection_.query(
        QStringLiteral("SELECT * FROM TAXFREEITEM WHERE TFI_TF_ID = ? ORDER BY TFI_ID"), {TF_ID});
    for (int row = 0; row < items.size(); ++row) {
        const auto amount = [&items, row](const char* column) {
            return cents(Money::fromSqlValue(items.value(row, QString::fromLatin1(column))));
        };
        // Rates are stored unrounded and brought to two decimals here.
        form.items.append(
            {Percent::fromSqlValue(items.value(row, QStringLiteral("TFI_TAXRATE"))).roundedTo(2),
             amount("TFI_VATAMOUNT"), amount("TFI_ADMINFEE"), amount("TFI_NETAMOUNT"),
             amount("TFI_GROSSAMOUNT"), amount("TFI_REFUNDAMOUNT")});
    }
    return form;
}

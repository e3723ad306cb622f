/*
 * Keeps one summary row per VAT rate, adding gross amounts to the row's base and working the
 * contained VAT out from the whole base; the total is then summed over the rows.
 */
#include "sales/Moms.h"

#include "frame/db/MemTable.h"

namespace {

const QString sats = QStringLiteral("Sats");
const QString grunnlag = QStringLiteral("Grunnlag");
const QString belop = QStringLiteral("Belop");

// The VAT inside a gross amount: gross − gross / (1 + rate / 100), in one rounding to millionths.
Money vatContained(Money gross, Percent rate)
{
    const qint64 hundred = 100 * Percent::MicrosPerPercent;
    // 125.00 at 25 percent gives 125 − 125 × 100 / 125 = 25.00; a zero rate gives zero.
    return gross - gross.multipliedByRatio(hundred, hundred + rate.micros());
}

} // namespace

TMoms::TMoms(db::MemTable& MomsDataset)
    : dataset_(MomsDataset)
    , grunnlag_(MomsDataset.requireField(grunnlag))
    , belop_(MomsDataset.requireField(belop))
{}

void TMoms::Accumulate(Money Amount, Percent Mvasats)
{
    if (dataset_.locate(sats, QVariant::fromValue(Mvasats))) {
        dataset_.edit();
    } else {
        dataset_.append();
        dataset_.setValue(sats, QVariant::fromValue(Mvasats));
    }
    const Money base = dataset_.value(grunnlag_).value<Money>() + Amount;
    dataset_.setValue(grunnlag_, QVariant::fromValue(base));
    dataset_.setValue(belop_, QVariant::fromValue(vatContained(base, Mvasats)));
    dataset_.post();
}

Money TMoms::TotalMomsBelop()
{
    // The loop moves the table's cursor and leaves it at the end.
    Money total;
    for (dataset_.first(); !dataset_.eof(); dataset_.next())
        total += dataset_.value(belop_).value<Money>();
    return total;
}

void TMoms::DeleteAllRecords()
{
    dataset_.emptyTable();
}

int TMoms::Count() const
{
    return dataset_.recordCount();
}

/*
 * Keeps the dialog's prefix, phone and cancel state consistent without touching a widget. One
 * country table serves both the shop's default prefix and the splitting of a given number, so a
 * recognised prefix in the number replaces the shop's.
 */
#include "payment/KlarnaDialogModel.h"

#include <QList>

namespace {

struct KlarnaCountry
{
    QString code;
    QString prefix;
};

const QList<KlarnaCountry>& klarnaCountries()
{
    static const QList<KlarnaCountry> countries{{QStringLiteral("NO"), QStringLiteral("+47")},
                                                {QStringLiteral("SE"), QStringLiteral("+46")},
                                                {QStringLiteral("FI"), QStringLiteral("+358")},
                                                {QStringLiteral("EE"), QStringLiteral("+372")}};
    return countries;
}

} // namespace

void KlarnaDialogModel::SetCountryCode(const QString& countryCode)
{
    prefix_.clear();
    for (const KlarnaCountry& country : klarnaCountries())
        if (country.code.compare(countryCode.trimmed(), Qt::CaseInsensitive) == 0)
            prefix_ = country.prefix;
}

void KlarnaDialogModel::SetPhoneNumber(const QString& number)
{
    QString digits = number;
    digits.remove(QLatin1Char(' '));
    for (const KlarnaCountry& country : klarnaCountries()) {
        const QString bare = country.prefix.mid(1);
        if (digits.startsWith(country.prefix)) {
            prefix_ = country.prefix;
            phone_ = digits.mid(country.prefix.size());
            return;
        }
        // The length test keeps a local number whole when it merely begins with a country's
        // digits: "47123456" has 8 characters and stays as it is, while "4712345678" has 10 and
        // becomes +47 and "12345678".
        if (digits.startsWith(bare) && digits.size() > 9) {
            prefix_ = country.prefix;
            phone_ = digits.mid(bare.size());
            return;
        }
    }
    phone_ = digits;
}

void KlarnaDialogModel::SetMode(TDlgMode mode)
{
    // "Avbryt" pressed while a request of the same wait is under way is kept for the next check.
    if (mode != mode_)
        cancelRequested_ = false;
    mode_ = mode;
}

bool KlarnaDialogModel::OkEnabled() const
{
    switch (mode_) {
    case TDlgMode::modGetPhoneNumber:
        return phone_.size() > 7;
    case TDlgMode::modGetRefundDetails:
        return !order_.trimmed().isEmpty();
    // The waiting modes end up here, so OK cannot be pressed while a request is under way.
    default:
        return false;
    }
}

/*
 * Builds the address of an operation as plain text, from the base, the path and then the
 * parameters. Each method appends to or replaces within the same string and returns the object, so
 * calls chain.
 */
#include "paymentservice/PaymentUrl.h"

#include "backoffice/client/UrlEncode.h"
#include "frame/Exception.h"

namespace paymentservice {

// Joined with no separator, so the base must bring its own closing slash.
TpaymentUrl::TpaymentUrl(const QString& baseUrl, const QString& path)
    : text_(baseUrl + path)
{}

TpaymentUrl& TpaymentUrl::SetPathParameter(const QString& name, const TNullable<QString>& value,
                                           const QString& missingText)
{
    if (!value.HasValue())
        throw Exception(missingText);
    const QString placeholder = QLatin1Char('{') + name + QLatin1Char('}');
    const qsizetype at = text_.indexOf(placeholder, 0, Qt::CaseInsensitive);
    // A path without the placeholder stays as it is, and nothing is raised.
    if (at >= 0) {
        // UrlEncode writes a literal plus as %2B, so every plus it gives is a space.
        QString encoded = UrlEncode(value.GetValue());
        // "a b+c" is encoded as "a+b%2Bc" and becomes "a%20b%2Bc".
        encoded.replace(QLatin1Char('+'), QLatin1String("%20"));
        text_.replace(at, placeholder.size(), encoded);
    }
    return *this;
}

TpaymentUrl& TpaymentUrl::Add(const QString& name, int value)
{
    return append(name, QString::number(value));
}

TpaymentUrl& TpaymentUrl::Add(const QString& name, Money value)
{
    return append(name, value.toPlainString());
}

TpaymentUrl& TpaymentUrl::Add(const QString& name, const TNullable<QString>& value)
{
    if (!value.HasValue())
        return *this;
    return append(name, UrlEncode(value.GetValue()));
}

TpaymentUrl& TpaymentUrl::append(const QString& name, const QString& encoded)
{
    // The name goes in unencoded, so it must already be fit for an address.
    text_ += name + QLatin1Char('=') + encoded + QLatin1Char('&');
    return *this;
}

} // namespace paymentservice

#pragma once

#include "frame/Money.h"
#include "frame/Nullable.h"

#include <QString>

namespace paymentservice {

// The address of one payment-service operation: the base address as configured, the path ending in "?",
// then "name=value&" for each parameter in the order added. Texts go through UrlEncode; a text without a
// value leaves no trace, an empty one is sent as "name=&".
class TpaymentUrl
{
public:
    TpaymentUrl(const QString& baseUrl, const QString& path);

    // The first "{name}" of the path, matched without regard to case, takes the value percent-encoded (a
    // space as %20); a value that is absent raises missingText.
    TpaymentUrl& SetPathParameter(const QString& name, const TNullable<QString>& value,
                                  const QString& missingText);

    TpaymentUrl& Add(const QString& name, int value);
    // Whole currency units with a point and the fewest exact decimals, whatever the locale: 100, 99.5, 0.1.
    TpaymentUrl& Add(const QString& name, Money value);
    TpaymentUrl& Add(const QString& name, const TNullable<QString>& value);

    const QString& Text() const { return text_; }

private:
    TpaymentUrl& append(const QString& name, const QString& encoded);

    QString text_;
};

} // namespace paymentservice

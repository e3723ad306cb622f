#pragma once

#include "frame/db/Connection.h"

#include <QLocale>
#include <QStringList>

// The current exchange rates as the receipt printer prints them after an update: a heading with the list's
// update time, then one line per currency of VALUTA (code, name, rate with two decimals), 41 characters wide.
class TCurrencyRatePrint
{
public:
    static constexpr int Width = 41;

    // currencies: VU_ID, VU_NAVN and VU_KURS, in the order they are printed.
    static QStringList Lines(const db::Rows& currencies, const QString& updatedInfo,
                             const QLocale& locale = QLocale());
};

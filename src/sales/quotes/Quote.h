#pragma once

#include "sales/quotes/QuoteLine.h"

#include <QList>

// The quote open in the editor: its number once the back office gave one, the customer and the lines.
struct Quote
{
    static constexpr qint64 NoNumber = -1;
    qint64 Or_Id = NoNumber;
    qint64 Or_Ku_Id = 0; // 0: no customer chosen
    QString Or_Ku_Navn;
    QList<QuoteLine> lines;

    Money TilbudTotal() const;
};

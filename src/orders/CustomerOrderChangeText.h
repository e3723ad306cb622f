#pragma once

#include "orders/CustomerOrderEditLine.h"

#include <QList>
#include <QLocale>
#include <QString>

// What the clerk changed on a customer order's lines since it was loaded, as the text kept in the order's
// change history: one line per change under a heading, each ended by CR LF; empty when nothing changed.
class CustomerOrderChangeText
{
public:
    static QString Of(const QList<CustomerOrderEditLine>& original,
                      const QList<CustomerOrderEditLine>& current, const QLocale& locale);
};

#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"

#include <optional>
#include <QLocale>
#include <QString>

// The rules of "Ny pris": the price shown, with or without VAT, and the price that a typed number means.
class NewPriceEntry
{
public:
    explicit NewPriceEntry(QLocale locale = QLocale())
        : locale_(std::move(locale))
    {}

    Money OldPrice;
    // Set when the dialog offers "Vis/bruk eks. mva.".
    std::optional<Percent> VatRate;
    bool ShowExclVat = false;

    // The old price, or without VAT while the box is ticked.
    Money shownPrice() const;
    // The typed number, with VAT added while the box is ticked; none when it is not a number.
    std::optional<Money> NewPrice(const QString& text) const;

    QString format(Money price) const;

private:
    bool exclVat() const { return ShowExclVat && VatRate.has_value(); }
    qint64 withVatMicros() const;

    QLocale locale_;
};

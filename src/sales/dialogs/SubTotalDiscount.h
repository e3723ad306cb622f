#pragma once

#include "frame/Money.h"
#include "frame/Percent.h"

#include <optional>
#include <QLocale>
#include <QString>

// The rules of "Total rabatt": a new subtotal or total typed as an amount becomes a percentage.
class SubTotalDiscount
{
public:
    enum class Check
    {
        Accept,
        AskZero, // "Skal ny subtotal være 0 ?" first
        Invalid  // "Ugyldig verdi oppgitt"
    };

    explicit SubTotalDiscount(QLocale locale = QLocale())
        : locale_(std::move(locale))
    {}

    // (before − after) × 100 / before; none when the after amount cannot be read or there is nothing before.
    // A subtotal (rangeChecked) must lie between 0 and 100.
    std::optional<Percent> percent(Money before, const QString& after, bool rangeChecked) const;
    // What "OK" does with the page; zeroConfirmed once the clerk has said yes to a new amount of 0.
    Check check(Money before, const QString& after, bool rangeChecked, bool zeroConfirmed) const;

    std::optional<Money> read(const QString& text) const;

private:
    QLocale locale_;
};

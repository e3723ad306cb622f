#pragma once

#include "frame/Quantity.h"

#include <optional>
#include <QLocale>
#include <QString>

// What the quantity correction of a parcel line makes of the confirmed quantity typed against the picked
// one.
class ConfirmedQuantityRule
{
public:
    static constexpr qint64 LimitUnits = 1000000;

    ConfirmedQuantityRule(Quantity picked, QLocale locale)
        : picked_(picked)
        , locale_(std::move(locale))
    {}

    // The typed number; none when the text is not one.
    std::optional<Quantity> Parse(const QString& text) const;
    // The confirmed quantity differs from the picked one by more than 200 percent of it.
    bool FarFromPicked(const QString& text) const;
    // A number of at most a million either way.
    bool Acceptable(const QString& text) const;

private:
    Quantity picked_;
    QLocale locale_;
};

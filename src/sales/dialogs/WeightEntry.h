#pragma once

#include "frame/Quantity.h"

#include <functional>
#include <QLocale>
#include <QString>

class TWeight;

// The scale as the weight dialog asks it.
class WeighingScale
{
public:
    virtual ~WeighingScale() = default;
    // The weight in kilograms; -1 without an answer.
    virtual double PerformWeight() = 0;
    virtual void Cancel() = 0;
};

// The till's serial scale.
class TillScale final : public WeighingScale
{
public:
    explicit TillScale(TWeight& weight)
        : weight_(weight)
    {}
    double PerformWeight() override;
    void Cancel() override;

private:
    TWeight& weight_;
};

// The rules of "Oppgi vekt" on OK: a typed weight, or the scale's when nothing is typed.
class WeightEntry
{
public:
    explicit WeightEntry(QLocale locale = QLocale())
        : locale_(std::move(locale))
    {}

    // The weight; a refusal raises with its message. waiting is told while the scale is asked.
    Quantity accept(const QString& text, WeighingScale* scale,
                    const std::function<void(bool)>& waiting) const;

    // "Antall er satt til ..." for a quantity other than 1; empty for 1.
    QString quantityNotice(Quantity qty) const;

private:
    QLocale locale_;
};

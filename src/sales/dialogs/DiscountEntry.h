#pragma once

#include "frame/Functions.h"
#include "frame/Money.h"
#include "frame/Percent.h"

#include <optional>
#include <QLocale>
#include <QString>

class IniAccess;

// The ini settings of the discount dialog, section "General".
struct DiscountDialogSettings
{
    bool RequireReasonOnPercentDiscount = false;
    bool RequireReasonOnAmountDiscount = false;
    bool AllowDiscountOnAllItems = false;

    static DiscountDialogSettings read(const IniAccess& ini);
};

// Why an entry is refused, and whether it goes back to the keypad's clear value or stays for correcting.
struct DiscountRefusal
{
    QString message;
    bool resetEntry = false;
};

// The rules of the discount dialog "Rabatt": the limits of a typed discount, the amount after it and the
// percentage it comes to.
class DiscountEntry
{
public:
    explicit DiscountEntry(QLocale locale = QLocale());

    bool FAmountDiscountMode = false;
    // "kr. rabatt" is down: the entry is an amount that SelectedDiscount turns into a percentage.
    bool AmountButtonDown = false;
    bool fApplyOnAllItems = false;
    bool fShowExclVat = false;
    Money fAmountBeforeDiscount;
    Money fAmountBeforeDiscountExclVat;
    Percent Current_An_Maks_Rabatt = Percent::fromWhole(100);

    // The amount before discount as the dialog shows it, in its decimals: excluding VAT while that box is
    // ticked.
    Money before() const;
    // None for a blank entry or a lone minus, which wait for more keys.
    std::optional<DiscountRefusal> validate(const QString& entry) const;
    // The amount after the discount; none while the entry is not a number.
    std::optional<Money> after(const QString& entry) const;
    // The entry as a percentage of the amount before discount while "kr. rabatt" is down, else as typed.
    Percent SelectedDiscount(const QString& entry) const;
    // The entry as an amount, for a receipt amount.
    Money SelectedAmount(const QString& entry) const;

    bool reasonRequired(const DiscountDialogSettings& settings) const;
    TGrunnType reasonKind() const;

    // A typed number; a trailing decimal separator is taken as the clerk on the way to the decimals.
    std::optional<Money> read(const QString& entry) const;
    QString format(Money value) const;

private:
    QLocale locale_;
};

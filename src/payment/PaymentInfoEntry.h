#pragma once

#include "frame/Money.h"

#include <optional>
#include <QLocale>
#include <QString>

class Prompter;

// The rules of TfrmOppgiBetalingInfo: the external gift card's number and amount typed for a tender that
// asks for them.
class PaymentInfoEntry
{
public:
    enum class OkOutcome
    {
        Close,       // the dialog closes with OK
        StayOnNumber // the clerk chose to complete the number first
    };

    explicit PaymentInfoEntry(QLocale locale = QLocale())
        : locale_(std::move(locale))
    {}

    QString meGavekortNr;
    QString meBelop;
    QString meInfo1;

    // The amount field read in the till's locale; none when it is not a number.
    std::optional<Money> Belop() const;
    // Re-evaluated on every change of the amount or the number.
    bool OkEnabled() const;
    // Raises "Ugyldig beløp er inntastet" for an amount that is not one.
    OkOutcome Ok(Prompter& prompter) const;

private:
    QLocale locale_;
};

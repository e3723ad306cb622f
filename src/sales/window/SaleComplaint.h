#pragma once

#include "frame/Quantity.h"

#include <QString>

// The complaint tied to one sale, which its return lines add to and its end approves or discards; the
// program gives it.
class ISaleComplaint
{
public:
    virtual ~ISaleComplaint() = default;

    // The complaint line of the sale line: added or changed (quantity without sign) or removed (0), silent
    // when no questions are to be asked. False when the clerk gave up (the sale then drops its line); raises
    // "Klarte ikke å utføre reklamasjon" when no complaint can be had.
    virtual bool Register(const QString& An_Id, const QString& Va_Id, qint64 Ol_Id, Quantity quantity,
                          bool silent) = 0;
    // A complaint is tied to the sale now.
    virtual bool IsOpen() = 0;
    // The sale was paid: the complaint is approved without questions.
    virtual void Complete() = 0;
    // The sale was aborted: the complaint is discarded.
    virtual void Cancel() = 0;
};

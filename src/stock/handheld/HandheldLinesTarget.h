#pragma once

#include "frame/Quantity.h"

#include <QString>

// A new sale, a new quote or the purchase order as the workbench's lines go into it, one by one.
class IHandheldLinesTarget
{
public:
    virtual ~IHandheldLinesTarget() = default;

    // The product as the document finds it, with the handheld's quantity; raises with the document's
    // message, and the lines moved before stay.
    virtual void AddLine(const QString& Va_Id, Quantity Antall) = 0;
    // Once every line is in.
    virtual void Finish() = 0;
};

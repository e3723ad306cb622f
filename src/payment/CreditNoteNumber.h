#pragma once

#include <QString>

// The number of a new paper credit note.
struct CreditNoteNumber
{
    QString Formatted; // printed, and carried on the payment
    QString TG_ID;     // stored: the whole number when it has 13 characters, otherwise the series id

    // With EAN-13: department to 5 and till to 1 character (never shortened), "9", the series id to 5, and
    // the check digit. Without: department, till and id as they are.
    static CreditNoteNumber Make(const QString& avdNr, const QString& kasseNr, qint64 seriesId, bool ean13);
};

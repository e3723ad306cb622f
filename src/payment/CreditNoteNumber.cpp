/*
 * Builds the printed and the stored number of a paper credit note from department, till and series
 * id.
 */
#include "payment/CreditNoteNumber.h"

#include "frame/Functions.h"

CreditNoteNumber CreditNoteNumber::Make(const QString& avdNr, const QString& kasseNr, qint64 seriesId,
                                        bool ean13)
{
    const QString avd = avdNr.trimmed();
    const QString kasse = kasseNr.trimmed();
    const QString id = QString::number(seriesId);
    CreditNoteNumber number;
    if (ean13) {
        const QString first12 = avd.rightJustified(5, QLatin1Char('0')) +
                                kasse.rightJustified(1, QLatin1Char('0')) + QStringLiteral("9") +
                                id.rightJustified(5, QLatin1Char('0'));
        // A longer part makes the number longer than 13; its check digit then covers the first 12.
        number.Formatted =
            first12 + QString::number(Functions::GetEAN13CheckDigit(first12.left(12) + QLatin1Char('0')));
    } else {
        number.Formatted = avd + kasse + id;
    }
    // Department "12", till "3" and id 45 without EAN-13 give "12345", so "45" is stored. With
    // EAN-13, id 100000 makes 14 characters, and again the id alone is stored.
    number.TG_ID = number.Formatted.size() == 13 ? number.Formatted : id;
    return number;
}

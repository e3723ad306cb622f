/*
 * Unpacks the reader's answer frames into card, limit and transaction values and gives their
 * status codes Norwegian texts. Each Read() checks the frame's length before touching its fields,
 * and returns false with the object unchanged when the frame is too short. It does not check the
 * control byte or the sequence number, so the frame must have been verified before. The status
 * code is at index 6 in all three answers.
 */
#include "devices/readers/SagioAnswers.h"

#include "devices/readers/SagioFrame.h"

namespace {

// Shared by the card information and the amount limit, which use the same status codes;
// transaction results have their own list.
QString cardStatusText(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral("Kortet står i kortleseren, klart for transaksjon");
    case 1:
        return QStringLiteral("Kort mangler i kortleseren");
    case 2:
        return QStringLiteral("Kortet i kortleseren er utgått");
    case 3:
        return QStringLiteral("Kortet er klart i kortleseren, men venter på pin fra brukeren");
    case 4:
        return QStringLiteral("Kortet står i kortleseren, men er ugyldig");
    default:
        return QStringLiteral("Ukjent");
    }
}

// A frame must reach past these indexes: with 7, a frame of 8 bytes is read and one of 7 is
// refused.
constexpr int CardInformationEnd = 28;
constexpr int AmountLimitEnd = 19;
constexpr int TransactionResultEnd = 7;

} // namespace

bool SagioCardInformation::Read(const QByteArray& frame)
{
    if (frame.size() <= CardInformationEnd)
        return false;
    StatusCode = quint8(frame.at(6));
    CardSerialNumberAsString = frame.mid(7, 8);
    CardSerialNumber.clear();
    // The text runs from the last byte to the first, two digits each: 01 02 03 04 05 06 07 0A
    // becomes "0A07060504030201". CardSerialNumberAsString keeps the raw bytes in frame order.
    for (int i = 7; i >= 0; --i)
        CardSerialNumber +=
            QStringLiteral("%1").arg(quint8(CardSerialNumberAsString.at(i)), 2, 16, QLatin1Char('0'));
    CardSerialNumber = CardSerialNumber.toUpper();
    Amount1 = SagioFrame::amountAt(frame, 15);
    AmountType1 = quint8(frame.at(19));
    Amount2 = SagioFrame::amountAt(frame, 20);
    Amount3 = SagioFrame::amountAt(frame, 24);
    return true;
}

QString SagioCardInformation::StatusString() const
{
    return cardStatusText(StatusCode);
}

bool SagioAmountLimit::Read(const QByteArray& frame)
{
    if (frame.size() <= AmountLimitEnd)
        return false;
    StatusCode = quint8(frame.at(6));
    Amount1 = SagioFrame::amountAt(frame, 7);
    Amount2 = SagioFrame::amountAt(frame, 11);
    Amount3 = SagioFrame::amountAt(frame, 15);
    return true;
}

QString SagioAmountLimit::StatusString() const
{
    return cardStatusText(StatusCode);
}

bool SagioTransactionResult::Read(const QByteArray& frame)
{
    if (frame.size() <= TransactionResultEnd)
        return false;
    StatusCode = quint8(frame.at(6));
    return true;
}

QString SagioTransactionResult::StatusString() const
{
    // Codes 1 and 2 are the ones TSagio::Purse() keeps polling on; the others end the transaction.
    switch (StatusCode) {
    case 0:
        return QStringLiteral("Transaksjonen er fullført");
    case 1:
        return QStringLiteral("Transaksjon pågår...");
    case 2:
        return QStringLiteral("Transaksjon pågår. Venter på OK fra kunde");
    case 3:
        return QStringLiteral("Transaksjon avbrutt av kunde");
    case 4:
        return QStringLiteral("Transaksjon avbrutt fordi kortet ble fjernet");
    case 5:
        return QStringLiteral("Ikke lov å fylle på så mye");
    case 6:
        return QStringLiteral("Ikke nok dekning");
    default:
        return QStringLiteral("Ukjent");
    }
}

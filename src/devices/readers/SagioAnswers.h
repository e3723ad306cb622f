#pragma once

#include <QByteArray>
#include <QString>

// What the purse reader answers; amounts are øre. StatusString is the clerk's text for StatusCode.
struct SagioCardInformation
{
    // The eight serial bytes as 16 upper-case hex digits, last byte first.
    QString CardSerialNumber;
    // The eight serial bytes as received, sent back with a purse command.
    QByteArray CardSerialNumberAsString;
    qint32 Amount1 = 0;
    quint8 AmountType1 = 0;
    qint32 Amount2 = 0;
    qint32 Amount3 = 0;
    int StatusCode = 9;

    void Clear() { *this = SagioCardInformation(); }
    // Fills the members from a whole answer frame; false when it is too short to hold them.
    bool Read(const QByteArray& frame);
    QString StatusString() const;
};

struct SagioAmountLimit
{
    qint32 Amount1 = 0;
    qint32 Amount2 = 0;
    qint32 Amount3 = 0;
    int StatusCode = 9;

    bool Read(const QByteArray& frame);
    // The same texts as the card information's.
    QString StatusString() const;
};

struct SagioTransactionResult
{
    int StatusCode = 9;

    bool Read(const QByteArray& frame);
    QString StatusString() const;
};

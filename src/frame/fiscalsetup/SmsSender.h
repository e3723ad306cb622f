#pragma once

#include <QString>

// Sends a text message to a customer through the back office, and checks a number first.
class ISmsSender
{
public:
    virtual ~ISmsSender() = default;

    // The back office's normalised form of the number; raises when it is invalid or cannot be checked.
    virtual QString ValidatePhoneNumber(const QString& PhoneNumber, int OrderId) = 0;
    // Raises when the message was not sent. OrderId -1 and an empty An_Id for none.
    virtual void SendSms(const QString& PhoneNumber, const QString& AMessage, int OrderId,
                         const QString& An_Id) = 0;
};

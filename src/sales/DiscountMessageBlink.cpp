/*
 * Alternates the discount message with the scan prompt by a timer. The message is held by
 * reference, so the string must outlive this object.
 */
#include "sales/DiscountMessageBlink.h"

DiscountMessageBlink::DiscountMessageBlink(const QString& DiscountMessage, QObject* parent)
    : QObject(parent)
    , message_(DiscountMessage)
{
    timDiscountMsg.setInterval(Interval);
    connect(&timDiscountMsg, &QTimer::timeout, this, &DiscountMessageBlink::timDiscountMsgTimer);
}

void DiscountMessageBlink::SetDiscountMessageVisible(bool Value)
{
    if (Value)
        timDiscountMsg.start();
    else
        timDiscountMsg.stop();
    // The handler flips according to the tag, so 0 shows the message at once and 1 hides it.
    tag_ = Value ? 0 : 1;
    timDiscountMsgTimer();
}

void DiscountMessageBlink::timDiscountMsgTimer()
{
    if (tag_ == 1) {
        messageVisible_ = false;
        tag_ = 0;
    } else {
        tag_ = 1;
        messageVisible_ = true;
        shownText_ = message_;
    }
    Q_EMIT changed();
}

#include "moc_DiscountMessageBlink.cpp"

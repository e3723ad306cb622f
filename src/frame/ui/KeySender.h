#pragma once

#include <QString>

// Types keys into whatever control has the focus, as a physical keyboard would: each key a press
// and a release event. Posted keys arrive once the event loop runs; waited keys are handled before
// the call returns.
namespace KeySender {

enum class Delivery
{
    Post,
    Wait
};

// Every character of the text as its own key.
void typeText(const QString& text, Delivery delivery = Delivery::Post);
void backspace(Delivery delivery = Delivery::Post);
// Ctrl+A.
void selectAll(Delivery delivery = Delivery::Post);
void carriageReturn(Delivery delivery = Delivery::Post);

} // namespace KeySender

#pragma once

#include <QString>

// Card numbers leave a terminal's answer masked: at most the first six and the last four digits stay.
namespace CardNumberMask {

// A number of up to ten characters keeps its last four at most, so that never more than ten show.
QString mask(const QString& cardNumber);
// Every run of twelve or more digits in a text masked as a card number.
QString maskNumbersIn(const QString& text);

} // namespace CardNumberMask

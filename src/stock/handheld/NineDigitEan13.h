#pragma once

#include <QString>

// With "CEDevice"/"Convert9DigitsToEan13", nine-digit product numbers travel to and from the handheld as the
// EAN-13 code "10" + the nine digits + "0" + the check digit.
namespace NineDigitEan13 {

// The code a nine-digit product number is sent as, else the number itself.
QString ToEan13(const QString& number);
// The nine-digit number a "10"-code read from the handheld stands for, else the number itself; the check
// digit is not verified.
QString FromEan13(const QString& number);

} // namespace NineDigitEan13

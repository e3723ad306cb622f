#pragma once

#include <QString>

// The shop's edit mask for product numbers (settings column IN_VA_ID_MASK) as grids show a number:
// "<mask>;<literals stored>;<blank>". In the mask 0 9 # L l A a C c each hold one character of the
// number, \x is the literal x, > < ! steer typing only, and any other character is a literal. With
// literals stored ("1", the default) the number already holds them and shows as it is; with "0" they are
// put in between, places past the number's end show blanks and characters past the mask's end stay.
namespace ProductNumberMask {

QString Format(const QString& mask, const QString& number);

} // namespace ProductNumberMask

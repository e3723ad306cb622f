#pragma once

// How a value that lies between two steps is brought to one of them.
enum class RoundingMode
{
    HalfAwayFromZero, // to the nearer step, an exact half away from zero (the till's usual rule)
    HalfToEven,       // to the nearer step, an exact half to the even step
    AwayFromZero,     // to the next step away from zero ("up")
    TowardZero        // to the next step toward zero ("down", truncation)
};

#pragma once

#include <initializer_list>

// The devices that can hang on one serial line; the printer tells them apart by a select command.
enum TPeripheral
{
    perNone = 0,
    perPrinter = 1,
    perDisplay = 2,
    perPrinter2 = 3
};

class TPeripherals
{
public:
    constexpr TPeripherals() = default;
    constexpr TPeripherals(std::initializer_list<TPeripheral> peripherals)
    {
        for (TPeripheral peripheral : peripherals)
            bits_ |= 1u << peripheral;
    }
    constexpr bool contains(TPeripheral peripheral) const { return bits_ & (1u << peripheral); }
    constexpr bool isEmpty() const { return bits_ == 0; }
    constexpr bool operator==(const TPeripherals&) const = default;

private:
    unsigned bits_ = 0;
};

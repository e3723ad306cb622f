#pragma once

// The card balance request ("Saldo") of the till's terminal; the terminal shows the balance itself.
class ICardBalance
{
public:
    virtual ~ICardBalance() = default;
    // Raises when the terminal refuses the request.
    virtual void Saldo() = 0;
};

#pragma once

#include <QString>

// The advert screen's copy of the two display lines, which the customer display keeps in step.
class IAdvertLines
{
public:
    virtual ~IAdvertLines() = default;
    virtual int CustomerDisplayCharacterCount() const = 0;
    virtual void SetLine1(const QString& text) = 0;
    virtual void SetLine2(const QString& text) = 0;
    virtual void SetLine1Right(const QString& text) = 0;
    virtual void SetLine2Right(const QString& text) = 0;
    virtual void Clear() = 0;
    // The right text whole, the left one cut so that both fit the overlay's width.
    virtual QString MakeText(const QString& s1, const QString& s2) const = 0;
};

// The advert screen's window as the device manager's owner drives it.
class IAdvertWindow
{
public:
    virtual ~IAdvertWindow() = default;
    virtual IAdvertLines& Lines() = 0;
    virtual QString DefaultURL() const = 0;
    virtual void ShowOnCustomerScreen() = 0;
    virtual void DisplayAdvert(const QString& SaleURL) = 0;
};

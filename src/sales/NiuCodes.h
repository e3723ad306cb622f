#pragma once

#include <optional>
#include <QString>

class Ordre;

struct NiuCodeTexts
{
    QString CustomerQrCode;
    QString CouponCode;
};

// The Niu dialog; cancel is std::nullopt.
class INiuDialog
{
public:
    virtual ~INiuDialog() = default;
    virtual std::optional<NiuCodeTexts> Execute(const NiuCodeTexts& current) = 0;
};

// "Niu": the two Niu codes of the sale.
class NiuCodes
{
public:
    NiuCodes(Ordre& ordre, INiuDialog& dialog)
        : ordre_(ordre)
        , dialog_(dialog)
    {}

    // The head is left in edit: the codes are stored with the receipt's next store.
    void actiNiuExecute();

private:
    Ordre& ordre_;
    INiuDialog& dialog_;
};

#pragma once

#include <QString>

class IniAccess;

// Which outside loyalty service the till talks to: StickyStreet wins over Oculos when both are on.
enum class TLoyaltyType
{
    ltNone,
    ltStickyStreet,
    ltOculos
};

TLoyaltyType LoyaltyTypeOf(const IniAccess& ini);

// Section "Oculos" of the ini file: the coupon service's pages, its redeem address and its SOAP address.
struct OculosSettings
{
    int ConnectTimeout = 10000;
    int ReadTimeout = 6000;
    bool Keyboard = false;
    QString Caption; // empty: the dialog's own
    int Width = 0;   // 0: the dialog's own size
    int Height = 0;
    int ParseMethod = 1;
    QString URL;
    QString NotFoundURL;
    QString CouponListURL;
    QString CouponIconFileName;
    QString RedeemURL;
    QString Endpoint;

    static OculosSettings read(const IniAccess& ini);
};

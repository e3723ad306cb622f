/*
 * Reads from the ini file which loyalty service is on and how the coupon service is reached.
 * LoyaltyTypeOf() looks only at the two Enabled keys, and OculosSettings::read() returns a plain
 * copy of its section, so later changes to the file do not show in it. Values are taken as
 * written, with no check of ranges or addresses here.
 */
#include "customers/OculosSettings.h"

#include "frame/config/IniAccess.h"

TLoyaltyType LoyaltyTypeOf(const IniAccess& ini)
{
    if (ini.ReadBool(QStringLiteral("StickyStreet"), QStringLiteral("Enabled"), false))
        return TLoyaltyType::ltStickyStreet;
    if (ini.ReadBool(QStringLiteral("Oculos"), QStringLiteral("Enabled"), false))
        return TLoyaltyType::ltOculos;
    return TLoyaltyType::ltNone;
}

OculosSettings OculosSettings::read(const IniAccess& ini)
{
    const QString section = QStringLiteral("Oculos");
    OculosSettings s;
    // The struct's own initial values serve as the fallback, so a missing key leaves 10000 here
    // and 6000 for ReadTimeout.
    s.ConnectTimeout = ini.ReadInteger(section, QStringLiteral("ConnectTimeout"), s.ConnectTimeout);
    s.ReadTimeout = ini.ReadInteger(section, QStringLiteral("ReadTimeout"), s.ReadTimeout);
    s.Keyboard = ini.ReadBool(section, QStringLiteral("Keyboard"), false);
    s.Caption = ini.ReadString(section, QStringLiteral("Caption"), QString());
    s.Width = ini.ReadInteger(section, QStringLiteral("Width"), 0);
    s.Height = ini.ReadInteger(section, QStringLiteral("Height"), 0);
    s.ParseMethod = ini.ReadInteger(section, QStringLiteral("ParseMethod"), 1);
    s.URL = ini.ReadString(section, QStringLiteral("URL"), QString());
    s.NotFoundURL = ini.ReadString(section, QStringLiteral("NotFoundURL"), QString());
    s.CouponListURL = ini.ReadString(section, QStringLiteral("CouponListURL"), QString());
    s.CouponIconFileName = ini.ReadString(section, QStringLiteral("CouponIconFileName"), QString());
    s.RedeemURL = ini.ReadString(section, QStringLiteral("RedeemURL"), QString());
    s.Endpoint = ini.ReadString(section, QStringLiteral("Endpoint"), QString());
    return s;
}

/*
 * Picks values out of the page by plain text search, not with an HTML or XML parser. Value() finds
 * one tag, and the two page readers turn its results into structs, with defaults for tags that are
 * absent. Entities in a value are not decoded.
 */
#include "customers/OculosPageTags.h"

namespace {

// "<PR_ID>1234567890" without a closing tag gives "123456"; a shorter rest is taken whole.
constexpr int valueWithoutClosingTag = 6;

// The integer the trimmed text holds; -1 when it holds none.
int integerOrMinusOne(const std::optional<QString>& text)
{
    // ok stays false when there is no text, so a missing tag and an unreadable one both give -1: "
    // 12 " gives 12, "12a" gives -1.
    bool ok = false;
    const int value = text ? text->trimmed().toInt(&ok) : -1;
    return ok ? value : -1;
}

std::optional<QString> trimmedValue(const QString& page, const QString& tagName)
{
    std::optional<QString> value = OculosPageTags::Value(page, tagName);
    if (value)
        *value = value->trimmed();
    return value;
}

} // namespace

std::optional<QString> OculosPageTags::Value(const QString& page, const QString& tagName)
{
    // The tag must match as a whole, so an opening tag with attributes is not found.
    const QString opening = QLatin1Char('<') + tagName + QLatin1Char('>');
    const qsizetype start = page.indexOf(opening, 0, Qt::CaseInsensitive);
    if (start < 0)
        return std::nullopt;
    const qsizetype from = start + opening.size();
    const qsizetype end =
        page.indexOf(QStringLiteral("</") + tagName + QLatin1Char('>'), from, Qt::CaseInsensitive);
    return end < 0 ? page.mid(from, valueWithoutClosingTag) : page.mid(from, end - from);
}

bool OculosPageTags::SaysActionCanceled(const QString& page)
{
    return page.contains(QStringLiteral("ACTION CANCELED"), Qt::CaseInsensitive);
}

OculosPageTags::MemberPage OculosPageTags::ReadMemberPage(const QString& page)
{
    MemberPage member;
    member.OculosKundenr = Value(page, QStringLiteral("MEMBERSHIPNUMBER")).value_or(QString());
    // This tag wins over MEMBERSHIPNUMBER whenever it is present, even with an empty value.
    if (const auto card = Value(page, QStringLiteral("LUMORADISCOUNTCARDID")))
        member.OculosKundenr = *card;
    member.Telephone = Value(page, QStringLiteral("MOBILEPHONE")).value_or(QString());
    member.VoyadoKundenr = Value(page, QStringLiteral("VOYADOMEMBERSHIPNUMBER")).value_or(QString());
    return member;
}

OculosPageTags::CouponPage OculosPageTags::ReadCouponPage(const QString& page)
{
    CouponPage coupon;
    coupon.Coupon_Id = trimmedValue(page, QStringLiteral("COUPONID")).value_or(QString());
    coupon.Pr_Id = integerOrMinusOne(trimmedValue(page, QStringLiteral("PR_ID")));
    // The member is set only when the tag exists, so callers can tell an absent limit from an
    // unreadable one, which becomes -1.
    if (const auto useCount = trimmedValue(page, QStringLiteral("USECOUNT")))
        coupon.MaxUseCount = integerOrMinusOne(useCount);
    coupon.Description = trimmedValue(page, QStringLiteral("DESCRIPTION"));
    return coupon;
}

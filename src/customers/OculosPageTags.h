#pragma once

#include <optional>
#include <QString>

// What the coupon service's tagged pages say, read from the page's text: each tag found without regard to
// case, its value the page's own text up to the closing tag (six characters when that tag is missing).
namespace OculosPageTags {

struct MemberPage
{
    QString OculosKundenr;
    QString Telephone;
    QString VoyadoKundenr;
};

struct CouponPage
{
    QString Coupon_Id;
    int Pr_Id = -1;
    std::optional<int> MaxUseCount;     // none: the page has no such tag
    std::optional<QString> Description; // none: the page has no such tag
};

// The value of the tag named, or none when the page lacks its opening tag.
std::optional<QString> Value(const QString& page, const QString& tagName);
bool SaysActionCanceled(const QString& page);
MemberPage ReadMemberPage(const QString& page);
CouponPage ReadCouponPage(const QString& page);

} // namespace OculosPageTags

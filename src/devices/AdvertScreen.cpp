/*
 * Decides when the advert page may change and hands the display lines to the overlay through a
 * callback. The settings are read once, in the constructor; Navigate compares the clock with the
 * last accepted change, while the line setters reach the callback through show.
 */
#include "devices/AdvertScreen.h"

#include "frame/Clock.h"
#include "frame/config/IniAccess.h"

// lastNavigation_ starts a day back so that the first page need not wait out the usual few
// seconds.
AdvertScreen::AdvertScreen(const IniAccess& ini, const Clock& clock)
    : clock_(clock)
    , characterCount_(ini.ReadInteger(QStringLiteral("AdvertDisplay"),
                                      QStringLiteral("CustomerDisplayCharacterCount"), 20))
    , minimumSeconds_(
          ini.ReadInteger(QStringLiteral("AdvertDisplay"), QStringLiteral("MinimumAdvertDisplaySeconds"), 5))
    , defaultUrl_(ini.ReadString(QStringLiteral("AdvertDisplay"), QStringLiteral("DefaultURL"), QString()))
    , lastNavigation_(clock.now().addDays(-1))
{}

bool AdvertScreen::Navigate(const QString& SaleURL)
{
    const QDateTime now = clock_.now();
    // A refused call leaves lastNavigation_ as it was, so repeated attempts do not prolong the
    // wait.
    if (SaleURL.isEmpty() || lastNavigation_.secsTo(now) < minimumSeconds_)
        return false;
    lastNavigation_ = now;
    return true;
}

void AdvertScreen::show(Label label, const QString& text) const
{
    if (overlay_)
        overlay_(label, text);
}

void AdvertScreen::SetLine1(const QString& text)
{
    if (!overlay_)
        return;
    line1_ = text;
    show(Label::Line1, text.left(characterCount_));
}

void AdvertScreen::SetLine2(const QString& text)
{
    if (!overlay_)
        return;
    line2_ = text;
    show(Label::Line2, text);
}

void AdvertScreen::SetLine1Right(const QString& text)
{
    if (!overlay_)
        return;
    line1Right_ = text;
    show(Label::Line1Right, text);
}

void AdvertScreen::SetLine2Right(const QString& text)
{
    if (!overlay_)
        return;
    line2Right_ = text;
    show(Label::Line2Right, text);
}

void AdvertScreen::Clear()
{
    SetLine1(QString());
    SetLine2(QString());
}

QString AdvertScreen::MakeText(const QString& s1, const QString& s2) const
{
    // At width 20, a 15-character s1 and a 6-character s2 leave room for 14, so s1 loses one
    // character and no blanks are added. An s2 wider than the line is returned whole, with nothing
    // before it.
    const QString left = s1.left(std::max<qsizetype>(characterCount_ - s2.size(), 0));
    const qsizetype blanks = std::max<qsizetype>(characterCount_ - left.size() - s2.size(), 0);
    return left + QString(blanks, QLatin1Char(' ')) + s2;
}

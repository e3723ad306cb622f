/*
 * Rebuilds a marked address from its parts by plain text search, without parsing it as a URL.
 */
#include "browser/KasseinfoRedirect.h"

namespace {

constexpr int longest = 255;

// The text from just after the marker, or nothing without it.
QString after(const QString& address, const QString& marker)
{
    const qsizetype at = address.indexOf(marker);
    return at < 0 ? address.mid(marker.size() - 1, longest) : address.mid(at + marker.size(), longest);
}

} // namespace

namespace KasseinfoRedirect {

std::optional<QString> Rewrite(const QString& address, const QString& avdNr, const QString& kasseNr)
{
    // With department 12 and till 3,
    // "/a/redirecter.asp?kasseinfo=true&ki_avdnr&backpage=f()&url=x.asp" becomes
    // "/a/x.asp?dummy=0&avdeling=12&kassenr=3&backpage=f".
    if (!address.contains(QLatin1String("?kasseinfo=true")))
        return std::nullopt;
    const qsizetype page = address.indexOf(QLatin1String("redirecter.asp"));
    QString rewritten = page < 0 ? QString() : address.left(page);
    rewritten += after(address, QStringLiteral("url="));
    rewritten += QLatin1String("?dummy=0");
    if (address.contains(QLatin1String("ki_avdnr"))) {
        // The back page is a script call, and only the name before "()" is passed on.
        const QString backPage = after(address, QStringLiteral("backpage="));
        const qsizetype call = backPage.indexOf(QLatin1String("()"));
        rewritten += QLatin1String("&avdeling=") + avdNr + QLatin1String("&kassenr=") + kasseNr +
                     QLatin1String("&backpage=") + (call < 0 ? QString() : backPage.left(call));
    }
    return rewritten;
}

} // namespace KasseinfoRedirect

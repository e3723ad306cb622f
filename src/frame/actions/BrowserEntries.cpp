/*
 * Opens the intranet in one of two browsers, picked by "WebBrowser"/"Type", and supplies the
 * launcher and the address helpers that the command buttons also use. For the embedded browser the
 * steps run in a fixed order: engine check, login requirement, token, filled address, window. The
 * system browser takes none of these steps and starts at its own page. IntranetEntry keeps only
 * references, so the objects passed to it must outlive it.
 */
#include "frame/actions/BrowserEntries.h"

#include "frame/actions/SaleStartRules.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"
#include "frame/log/TextLog.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

bool ProcessLauncher::StartProgram(const QString& program, const QStringList& arguments)
{
    // True says only that the process was started, nothing about how it ends. The arguments travel
    // as a list, so one with spaces needs no quoting.
    return QProcess::startDetached(program, arguments);
}

bool ProcessLauncher::OpenAddress(const QString& address)
{
    return QDesktopServices::openUrl(QUrl(address));
}

void ProcessLauncher::ToggleDesktop()
{
    // The desktop's own window manager does this; a till without one has no desktop to show.
    QProcess::startDetached(QStringLiteral("wmctrl"), {QStringLiteral("-k"), QStringLiteral("on")});
}

QString EncodedToken(const QString& token)
{
    // Percent-encoding yields ASCII only, so Latin-1 loses nothing: "a+b=" becomes "a%2Bb%3D".
    return QString::fromLatin1(QUrl::toPercentEncoding(token));
}

QString MissingEngineText()
{
    return QStringLiteral(
        "Kan ikke bruke Chrome Embedded Browser fordi filene i .\\cef mappen mangler. Type må "
        "endres fra 1 til 0 i Webbrowser-seksjonen i LumoraPOS.ini");
}

QString FillAddressPlaceholders(const QString& address, const ISettingsRow& settings, const QString& token,
                                const std::optional<QString>& internalCustomerId)
{
    QString filled = address;
    filled.replace(QStringLiteral("{departmentId}"), settings.Trimmed(QStringLiteral("IN_AVDNR")));
    filled.replace(QStringLiteral("{posNumber}"), settings.Trimmed(QStringLiteral("IN_KASSENR")));
    filled.replace(QStringLiteral("{token}"), EncodedToken(token));
    if (internalCustomerId)
        filled.replace(QStringLiteral("{internalCustomerId}"), *internalCustomerId);
    return filled;
}

IntranetEntry::IntranetEntry(const IniAccess& ini, const ISettingsRow& settings, IBrowserHost& browser,
                             IWebLogin& login, TextLog& textLog)
    : ini_(ini)
    , settings_(settings)
    , browser_(browser)
    , login_(login)
    , textLog_(textLog)
{}

void IntranetEntry::CheckEmbeddedEngine() const
{
    if (!browser_.EmbeddedEngineStarted())
        throw Exception(MissingEngineText());
}

bool IntranetEntry::MeetLoginRequirement(int requirement)
{
    // Zero and negative values open the page without any login.
    if (requirement <= 0)
        return true;
    if (login_.LoginActionEnabled())
        login_.RunLoginAction();
    // The token is read after the login, so a login made just now counts. With 2 the page opens
    // even if that login was cancelled; with 1 an empty token stops it.
    return requirement != 1 || !login_.Token().isEmpty();
}

void IntranetEntry::actiWebBrowserExecute()
{
    const QString section = QStringLiteral("WebBrowser");
    if (ini_.ReadInteger(section, QStringLiteral("Type"), 0) != 1) {
        try {
            // A failure in the system browser ends in the text log and does not reach the caller,
            // unlike a missing embedded engine, which raises.
            browser_.RunSystemBrowser();
        } catch (const std::exception& error) {
            textLog_.AddToLogFile(
                QStringLiteral("actiWebBrowserExecute: %1").arg(QString::fromUtf8(error.what())));
        }
        return;
    }
    CheckEmbeddedEngine();
    if (!MeetLoginRequirement(ini_.ReadInteger(section, QStringLiteral("LoginRequirement"), 0)))
        return;
    // With nobody logged in the address carries this fixed word; a logged-in employee without a
    // token gives an empty one.
    const QString token = login_.LoggedIn() ? login_.Token() : QStringLiteral("INVALID_TOKEN");
    const QString address =
        FillAddressPlaceholders(ini_.ReadString(section, QStringLiteral("StartURL"), QString()), settings_,
                                token, login_.InternalCustomerId());
    browser_.OpenEmbedded(address);
}

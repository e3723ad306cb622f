/*
 * Runs the ini-configured command behind a numbered button. Execute reads the button's values,
 * KindOf sorts the command by its text and the browser type, and each kind then goes to the
 * launcher or to openEmbedded. Embedded pages borrow the login and engine checks of IntranetEntry,
 * so both entries follow the same rules. An address or program that cannot be opened raises an
 * Exception carrying the command text.
 */
#include "frame/actions/CommandButtons.h"

#include "frame/actions/BrowserEntries.h"
#include "frame/config/IniAccess.h"
#include "frame/Exception.h"

#include <QProcess>

namespace {

const QString section = QStringLiteral("Cmd");

bool isWebAddress(const QString& command)
{
    const QString upper = command.toUpper();
    return upper.contains(QStringLiteral("HTTP://")) || upper.contains(QStringLiteral("HTTPS://"));
}

} // namespace

CommandButton CommandButton::Read(const IniAccess& ini, int number)
{
    CommandButton button;
    button.number = number;
    // The number goes into each key: button 2 reads "Cmd2Caption", "Cmd2", "Cmd2LoginRequirement"
    // and "Cmd2Signout". Missing texts come back empty.
    button.caption = ini.ReadString(section, QStringLiteral("Cmd%1Caption").arg(number), QString());
    button.command = ini.ReadString(section, QStringLiteral("Cmd%1").arg(number), QString());
    button.loginRequirement =
        ini.ReadInteger(section, QStringLiteral("Cmd%1LoginRequirement").arg(number), 0);
    button.signoutAddress = ini.ReadString(section, QStringLiteral("Cmd%1Signout").arg(number), QString());
    return button;
}

QPoint CommandButton::Position(const IniAccess& ini, int number, const QPoint& designed)
{
    // The axes fall back separately: designed at (10, 20) with only "Cmd1LeftPos" set to 50,
    // button 1 stands at (50, 20).
    return {ini.ReadInteger(section, QStringLiteral("Cmd%1LeftPos").arg(number), designed.x()),
            ini.ReadInteger(section, QStringLiteral("Cmd%1TopPos").arg(number), designed.y())};
}

CommandButtonRunner::CommandButtonRunner(const IniAccess& ini, const ISettingsRow& settings,
                                         IBrowserHost& browser, IWebLogin& login, IntranetEntry& intranet,
                                         IProgramLauncher& launcher)
    : ini_(ini)
    , settings_(settings)
    , browser_(browser)
    , login_(login)
    , intranet_(intranet)
    , launcher_(launcher)
{}

CommandKind CommandButtonRunner::KindOf(const QString& command, int browserType)
{
    // The order of the tests matters. An address containing "desktop" stays an address because the
    // web test comes first, while any other text with that word, in any case, toggles the desktop
    // instead of starting a program.
    if (command.trimmed().isEmpty())
        return CommandKind::Nothing;
    if (isWebAddress(command))
        return browserType == 1 ? CommandKind::EmbeddedPage : CommandKind::Address;
    if (command.toUpper().contains(QStringLiteral("DESKTOP")))
        return CommandKind::Desktop;
    return CommandKind::Program;
}

void CommandButtonRunner::Execute(int number)
{
    const CommandButton button = CommandButton::Read(ini_, number);
    switch (
        KindOf(button.command, ini_.ReadInteger(QStringLiteral("WebBrowser"), QStringLiteral("Type"), 0))) {
    case CommandKind::Nothing:
        return;
    case CommandKind::EmbeddedPage:
        openEmbedded(button);
        return;
    case CommandKind::Desktop:
        launcher_.ToggleDesktop();
        return;
    case CommandKind::Address:
        if (!launcher_.OpenAddress(button.command.trimmed()))
            throw Exception(QStringLiteral("Klarte ikke å åpne \"%1\"").arg(button.command.trimmed()));
        return;
    case CommandKind::Program: {
        // Double quotes hold a path with spaces together: "C:\My App\a.exe" /x gives that path as
        // the program and /x as its one argument.
        QStringList words = QProcess::splitCommand(button.command);
        const QString program = words.isEmpty() ? QString() : words.takeFirst();
        // A text that splits into no words raises here without a start attempt.
        if (program.isEmpty() || !launcher_.StartProgram(program, words))
            throw Exception(QStringLiteral("Klarte ikke å starte \"%1\"").arg(button.command.trimmed()));
        return;
    }
    }
}

void CommandButtonRunner::openEmbedded(const CommandButton& button)
{
    if (!intranet_.MeetLoginRequirement(button.loginRequirement))
        return;
    // Read after the login requirement, so a login made there supplies the token. Nobody logged in
    // gives an empty token here, not the intranet's "INVALID_TOKEN".
    const QString token = login_.LoggedIn() ? login_.Token() : QString();
    // An empty token leads to the sign-out page when one is set, also for a logged-in employee who
    // has no token. Without that page the command itself opens, with {token} replaced by nothing.
    const QString page =
        token.isEmpty() && !button.signoutAddress.isEmpty() ? button.signoutAddress : button.command;
    const QString address = FillAddressPlaceholders(page, settings_, token, login_.InternalCustomerId());
    // Raises before the window is touched, but after any login, whereas the intranet action checks
    // the engine first.
    intranet_.CheckEmbeddedEngine();
    browser_.OpenEmbedded(address);
}

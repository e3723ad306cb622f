#pragma once

#include <functional>
#include <QString>

class Clock;
class Prompter;
class TLogger;
class QWidget;
struct MainWindowParts;

// What the program gives the till settlement besides the main window's own pieces.
struct SettlementProgramServices
{
    QString iniFileName;
    Prompter& prompter;
    TLogger& logger;
    const Clock& clock;
    // The pause between the card terminal's end-of-day commands, with the window messages taken after it.
    std::function<void(int milliseconds)> terminalWait = pauseThenProcessEvents;
    // The windows of the settlement's "Sladrerull" and "Gavekort/tilgodelapp info.", over the dialog.
    std::function<void(QWidget* dialog)> showJournal{};
    std::function<void(QWidget* dialog)> showGiftCardInfo{};
    // The A4 templates, for the copy window's "Skriv ut A4"; none: the button is not offered.
    class IFormPrinter* formPrinter = nullptr;

    static void pauseThenProcessEvents(int milliseconds);
};

// Puts the real till settlement into the main window's parts: its dialog behind the settlement action and
// its automatic run behind the main timer. The settlement reaches the main window, its shop database and
// its devices each time it runs, as they are then.
void BindTillSettlement(MainWindowParts& parts, const SettlementProgramServices& services);

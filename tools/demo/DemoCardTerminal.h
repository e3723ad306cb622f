#pragma once

#include "payment/CardTerminals.h"
#include "TerminalSimulator.h"

#include <memory>
#include <QString>

class Prompter;

// The demo day's card terminal: a BAXI terminal simulated on loopback that approves every purchase, with the
// till's own BAXI driver in front of it. It lives for the day only.
class DemoCardTerminal
{
public:
    // Raises when the terminal does not report ready.
    DemoCardTerminal(Prompter& prompter, const QString& workFolder);
    ~DemoCardTerminal();

    CardTerminals terminals() const;
    int purchases() const;

private:
    TerminalSimulator simulator_;
    std::unique_ptr<TBaxiBankTerminal> baxi_;
};

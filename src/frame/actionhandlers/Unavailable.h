#pragma once

#include "frame/Prompter.h"

#include <QString>

// What a stand-in for a window that is not in this till yet tells the user.
inline QString UnavailableFunctionText()
{
    return QStringLiteral("Denne funksjonen er ikke tilgjengelig");
}

inline void TellUnavailable(Prompter& prompter)
{
    prompter.showMessage(UnavailableFunctionText(), TMsgDlgType::mtInformation);
}

// The base of the stand-ins: each operation tells the user and does nothing.
class UnavailableWindows
{
public:
    explicit UnavailableWindows(Prompter& prompter)
        : prompter_(prompter)
    {}

protected:
    void tell() const { TellUnavailable(prompter_); }

private:
    Prompter& prompter_;
};

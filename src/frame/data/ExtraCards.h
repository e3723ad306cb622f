#pragma once

#include <QString>

class IniAccess;

namespace db {
class Connection;
}

// The registration window of an extra card: asks who uses the card and stores the registration.
class IExtraCardRegistration
{
public:
    virtual ~IExtraCardRegistration() = default;
    // True when the card was registered for the employee id of the card.
    virtual bool RegisterExtraCard(const QString& eaoAnId) = 0;
};

// Extra cards: shared access cards of temporary clerks, recognised by "EKSTRA" in the employee's name. The
// first use in a settlement period needs a registration (table EKSTRAANSATTOPPGJOR).
class ExtraCards
{
public:
    ExtraCards(db::Connection& connection, const IniAccess& configuration)
        : connection_(connection)
        , configuration_(configuration)
    {}

    static bool IsExtraCard(const QString& employeeName);

    // True when the card may be used: it is no extra card, it is registered for the open settlement or for
    // one finished less than "General"/"ExtraCardValidMinutesAfterCashCount" minutes ago, or the
    // registration (when given) registers it now.
    bool CheckExtraCard(const QString& anId, const QString& anNavn, IExtraCardRegistration* registration);

    // Stores a registration for the open settlement; an empty confirming or linked employee is stored as
    // NULL. A failing insert is reported (message and text log), not raised.
    void InsertRegistration(const QString& eaoAnId, const QString& navn, const QString& utlevAvAnId,
                            const QString& koblettilAnId);

private:
    db::Connection& connection_;
    const IniAccess& configuration_;
};

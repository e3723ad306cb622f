#pragma once

#include "frame/Nullable.h"

#include <functional>
#include <memory>
#include <QString>

// What the till needs of the back-office facade before the back-office client is known to it: whether the
// back office answers, and the asynchronous check that finds out.
class IApiFacade
{
public:
    virtual ~IApiFacade() = default;

    // The back office answered the last availability check.
    virtual bool Available() const = 0;
    // Starts an availability check that sets Available; returns at once.
    virtual void StartCheckAvailable() = 0;
    // The till's internal customer id at the back office; empty until an answer gave one.
    virtual TNullable<int> PosInternalCustomerId() const { return {}; }
};

// The refusal of the functions that need the back office when it does not answer.
inline QString BackOfficeUnavailableText()
{
    return QStringLiteral("Lumora API er ikke tilgjengelig. Funksjonen kan ikke brukes.");
}

// The shop's access to the back office, from the ini file and the settings row.
struct ApiFacadeSettings
{
    QString baseUrl;      // "LumoraApi"/"BaseUrl"
    QString departmentId; // trimmed IN_AVDNR
    QString tillId;       // trimmed IN_KASSENR
    QString password;     // trimmed IN_APIPASSORD; never logged
    // Where the client writes the requests it cancels: the main window's text log.
    std::function<void(const QString& line)> log;
};

// Makes the facade once the shop database is open. The back-office client provides the real one.
class IApiFacadeFactory
{
public:
    virtual ~IApiFacadeFactory() = default;
    virtual std::unique_ptr<IApiFacade> CreateApi(const ApiFacadeSettings& settings) = 0;
};

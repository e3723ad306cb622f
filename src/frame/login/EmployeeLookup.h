#pragma once

#include "frame/Percent.h"

#include <optional>
#include <QDateTime>
#include <QString>

namespace db {
class Connection;
}

// The employee row a login finds, with the extra-card registration it was found through.
struct LoginEmployeeRow
{
    QString An_Id;
    QString An_Navn;
    bool An_Aktiv = false;
    int An_Nivaa = 0;
    std::optional<Percent> An_Maks_Rabatt;
    std::optional<QString> EAO_Navn;
    std::optional<QString> EAO_KoblettilAn_Id;
    std::optional<QString> KobletTilAn_Navn;
};

// Finds the employee of a login by employee number or, where typed cards count, by access card. An extra
// card counts only while its registration's settlement is open or finished after the given moment.
class EmployeeLookup
{
public:
    explicit EmployeeLookup(db::Connection& connection)
        : connection_(connection)
    {}

    // The employee of that number; with a card number also the holder of that active card. The number's
    // own employee comes first, then the latest registration. None when nothing matches.
    std::optional<LoginEmployeeRow> Find(const QString& An_Id, const std::optional<QString>& Ak_Id,
                                         const QDateTime& settledAfter);

private:
    db::Connection& connection_;
};

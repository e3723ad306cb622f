#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// A day of trade in the demo shop, made through the till's own rules without a screen: about forty sales in
// cash, by card at a simulated BAXI terminal and in euro, with rounding, a return, a cancelled receipt, a
// parked and fetched sale and a copy, an X report, the Z report, and a SAF-T export of the day into
// "SAF-T/" of the demo folder. The day is made once per demo folder.
class DemoDay
{
public:
    DemoDay(db::Connection& connection, QString programFolder, QString iniFileName);

    // The shop has traded already: a receipt or a settlement is on record.
    bool AlreadyMade() const;
    // Makes the day; raises with the step that failed. Returns the SAF-T file.
    QString Make();
    // What the till said during the day that a day run as planned would not: its messages.
    const QStringList& Remarks() const { return remarks_; }

private:
    db::Connection& connection_;
    QString programFolder_;
    QString iniFileName_;
    QStringList remarks_;
};

#pragma once

#include "frame/Money.h"

#include <optional>
#include <QList>
#include <QStringList>

namespace db {
class Connection;
}

// The member-purchase export of one calendar month: per member card the number of purchases and their
// total, and the till's turnover of the month, as the fixed-format file "TuvoKjopdata.txt".
class TTuvoReport
{
public:
    struct Member
    {
        QString or_ra_id;
        Money SumInklMva;
        qint64 AntallKjop = 0;
    };

    explicit TTuvoReport(db::Connection& connection)
        : connection_(connection)
    {}

    // Raises unless the number has exactly 6 characters.
    void SetSenderCustomerNumber(const QString& number);
    // Raises unless the number has exactly 3 characters.
    void SetDepartmentNumber(const QString& number);
    int Year = 0;
    int Month = 0;
    QString FileName;

    // Reads the month's member purchases and totals; raises when no member bought anything.
    void PrepareData();
    // The file's lines, without their line ends; raises when a value does not fit its field.
    QStringList Lines() const;
    // Writes the lines as ASCII with CR LF; nothing is written when a value does not fit.
    void CreateFile() const;

    const QList<Member>& Data() const { return data_; }
    // Nothing until PrepareData has run.
    std::optional<Money> TotalRevenue() const { return totalRevenue_; }
    qint64 TotalCount() const { return totalCount_; }

private:
    db::Connection& connection_;
    QString senderCustomerNumber_;
    QString departmentNumber_;
    QList<Member> data_;
    std::optional<Money> totalRevenue_;
    qint64 totalCount_ = 0;
};

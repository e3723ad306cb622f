#pragma once

#include "fiscal/SaftElement.h"

#include <functional>
#include <QDate>
#include <QString>

class Clock;
class QXmlStreamWriter;

// The audit file of one export: its document (header and company, which the export fills), the file's
// name and its writing. The cash register's events and transactions are not held: they are streamed into
// the file while it is written, so memory stays flat whatever the period.
class TSaft
{
public:
    explicit TSaft(const Clock& clock);

    SaftElement& Document() { return document_; }
    QString SoftwareVersion;

    // Runs instead of a plain wait when the file name of this second is taken; the default sleeps until
    // the clock's second changes.
    std::function<void()> WaitForNextSecond;

    // The header's simple fields; the period's dates and the shop's currency.
    void FillHeader(QDate startDate, QDate endDate, const QString& currency, const QDateTime& created);

    // "<folder>SAF-T Cash Register_<companyIdent>_<yyyymmddhhnnss>_1_1.xml"; the company's identity keeps
    // only the characters a file name can carry safely.
    static QString FileName(const QString& folder, const QString& companyIdent, const QDateTime& created);

    // Writes the file under a name no earlier export has taken (waiting for the next second when needed)
    // and returns it. streamRegister writes the cash register's events and transactions inside its open
    // element, through the writer or straight onto the UTF-8 text of the file, calling written() after each
    // so that what is written moves on to the file (the writer's part first). The file appears only once
    // whole; a failure leaves none.
    using RegisterStream =
        std::function<void(QXmlStreamWriter& writer, QByteArray& text, const std::function<void()>& written)>;
    QString SaveToFile(const QString& folder, const QDate& startDate, const QDate& endDate,
                       const QString& currency, const RegisterStream& streamRegister);

    // Bytes of the document held before they go to the file.
    static constexpr qsizetype HandOverSize = 64 * 1024;

private:
    const Clock& clock_;
    SaftElement document_;
};

// The register element that SaveToFile leaves open for the streamed events and transactions.
SaftElement& CashRegisterOf(SaftElement& auditfile);

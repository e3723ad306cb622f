#pragma once

#include "fiscal/SaftElement.h"

#include <QString>

namespace db {
class Connection;
}

// The SAF-T event report of one X or Z report: filled by the settlement, saved beside the report's text,
// and stored in XZRAPPORT, from where the export places it in the report's journal event.
class TSaft_EventReport
{
public:
    TSaft_EventReport();

    // The n1:eventReport root, filled by name in the schema's terms.
    SaftElement XMLDocument;

    // The document's text: the declaration naming utf-8 and the root declaring the n1 prefix.
    QByteArray text() const;
    // Writes the text to the file, replacing one of that name; raises with the system's reason.
    void SaveToFile(const QString& AFileName) const;
    // Keeps the text as the report of that XZRAPPORT id.
    void Store(db::Connection& connection, qint64 xzrId) const;
};

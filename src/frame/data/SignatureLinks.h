#pragma once

#include "frame/SignatureType.h"
#include <QString>

namespace db {
class Connection;
}

// Links a stored signature (a SIGNATUR row) to the record it signs: a settlement, a receipt, a payment, or
// for an internet delivery a general signature row of its own. Database errors raise.
class SignatureLinks
{
public:
    explicit SignatureLinks(db::Connection& connection)
        : connection_(connection)
    {}

    // foreignKey is the signed settlement, receipt or payment; title describes an internet delivery
    // (empty stores NULL). A link that exists already is not made twice; a payment that does not exist
    // gets none.
    void Link(TSignatureType type, qint64 foreignKey, const QString& title, qint64 signatureId);

private:
    void linkOnce(const QString& table, const QString& keyColumn, const QString& signatureColumn,
                  const QString& typeColumn, TSignatureType type, qint64 foreignKey, qint64 signatureId);

    db::Connection& connection_;
};

#pragma once

#include <QString>

namespace db {
class Connection;
}

// The detached signature of an upgrade package that the back office places in table BINARYOBJECT beside
// the package (kind "LUMORAPOS.SIG", direction 0).
namespace StoredUpgradeSignature {

QString Kind();

// Writes the first waiting signature to the file and removes the rows of its kind; true when there was one.
// Database and file errors raise.
bool SaveToDisk(db::Connection& connection, const QString& signatureFile);

} // namespace StoredUpgradeSignature

#pragma once

#include <QString>

// Where a received attachment lies: <folder>/<MV_ID><extension>. The extension comes from the last part of
// the received name and is kept only when it is 1 to 10 letters or digits, so no name can lead out of the
// folder; the same rule finds the file again for deleting, opening and printing.
namespace MailAttachmentFile {

// ".pdf", or empty.
QString extensionOf(const QString& receivedName);
QString path(const QString& folder, qint64 attachmentId, const QString& receivedName);
// Only these kinds go to the system's viewer.
bool mayOpen(const QString& receivedName);
// PDF and text files are printed; others are refused as opening them is.
bool mayPrint(const QString& receivedName);

} // namespace MailAttachmentFile

#pragma once

#include <QtGlobal>

namespace db {
class Connection;
}

// The receipt marked for the upload thread, which then sends it at once instead of after an hour.
class UploadMark
{
public:
    explicit UploadMark(db::Connection& connection);
    // A statement of its own; on a receipt not saved it changes no row.
    void MarkReadyForUpload(qint64 Or_Id);

private:
    db::Connection& connection_;
};

#pragma once

#include <QtGlobal>

namespace db {
class Connection;
}
struct A4FormSettings;
class IFormPrinter;

// The A4 copy of a saved receipt: the receipt as the shop database keeps it, copied into the A4 forms'
// temporary tables and printed through the named template of "ReceiptA4", with no copy marks.
class StoredReceiptA4
{
public:
    StoredReceiptA4(db::Connection& connection, IFormPrinter& printer)
        : connection_(connection)
        , printer_(printer)
    {}

    // Nothing when the folder holds no template, or none of the settings' name.
    void Print(qint64 Or_Id, const A4FormSettings& settings);

private:
    db::Connection& connection_;
    IFormPrinter& printer_;
};

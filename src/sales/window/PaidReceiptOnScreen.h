#pragma once

#include "sales/PaidReceiptKeeper.h"

#include <optional>
#include <QSet>

class ReceiptTables;
namespace db {
class Connection;
}

// The kept paid receipt a sales screen took up, held by that screen alone among the program's screens.
class PaidReceiptOnScreen
{
public:
    // onScreen: the kept receipts the program's screens hold now.
    PaidReceiptOnScreen(PaidReceiptKeeper& keeper, db::Connection& connection, QSet<qint64>& onScreen);
    ~PaidReceiptOnScreen();
    PaidReceiptOnScreen(const PaidReceiptOnScreen&) = delete;
    PaidReceiptOnScreen& operator=(const PaidReceiptOnScreen&) = delete;

    // Puts the first kept receipt no screen holds into the tables and holds it; nothing when none waits.
    // A receipt whose save committed before its file went is let go, not reopened. A file that cannot be
    // read raises with its name, and stays.
    std::optional<PaidReceiptResume> ReopenInto(ReceiptTables& tables);
    // The receipt held was saved or its screen goes.
    void Release();

private:
    bool isSaved(qint64 orId);

    PaidReceiptKeeper& keeper_;
    db::Connection& connection_;
    QSet<qint64>& onScreen_;
    std::optional<qint64> held_;
};

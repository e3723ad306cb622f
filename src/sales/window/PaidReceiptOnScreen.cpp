/*
 * Lets a sales screen take up one kept paid receipt at a time, with a set shared between the
 * screens marking the receipts already taken.
 */
#include "sales/window/PaidReceiptOnScreen.h"

#include "frame/db/Connection.h"

PaidReceiptOnScreen::PaidReceiptOnScreen(PaidReceiptKeeper& keeper, db::Connection& connection,
                                         QSet<qint64>& onScreen)
    : keeper_(keeper)
    , connection_(connection)
    , onScreen_(onScreen)
{}

PaidReceiptOnScreen::~PaidReceiptOnScreen()
{
    Release();
}

bool PaidReceiptOnScreen::isSaved(qint64 orId)
{
    return connection_.query(QStringLiteral("SELECT COUNT(*) FROM ORDRE WHERE OR_ID = ?"), {orId})
               .value(0, 0)
               .toInt() > 0;
}

std::optional<PaidReceiptResume> PaidReceiptOnScreen::ReopenInto(ReceiptTables& tables)
{
    // The receipt held so far becomes free again, so the loop below may pick it anew.
    Release();
    for (const qint64 orId : keeper_.Waiting()) {
        if (onScreen_.contains(orId))
            continue;
        if (isSaved(orId)) {
            keeper_.Forget(orId);
            continue;
        }
        PaidReceiptResume resume = keeper_.Load(tables, orId);
        // Marked only after Load has returned: when it throws, the receipt stays free for a later
        // try.
        onScreen_.insert(orId);
        held_ = orId;
        return resume;
    }
    return std::nullopt;
}

void PaidReceiptOnScreen::Release()
{
    if (held_)
        onScreen_.remove(*held_);
    held_.reset();
}

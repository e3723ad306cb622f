/*
 * Edits the upsell list in memory and writes it to the database only on confirmation. Two pending
 * lists hold the difference from the stored table: products to insert and product numbers to
 * delete. Rows() merges them with a fresh query, and Add() checks for duplicates against that
 * merged view. Saving applies both lists in one transaction and then empties them.
 */
#include "sales/ExtraSaleProducts.h"

#include "frame/db/Connection.h"
#include "frame/Exception.h"
#include "frame/Prompter.h"

#include <algorithm>

ExtraSaleProducts::ExtraSaleProducts(db::Connection& connection, Prompter& prompter)
    : connection_(connection)
    , prompter_(prompter)
{}

bool ExtraSaleProducts::Login(IExtraSaleLogin& login, int level)
{
    return login.Login(level, &An_Id, &An_Navn);
}

bool ExtraSaleProducts::contains(const QList<ExtraSaleRow>& rows, const QString& Va_Id) const
{
    return std::any_of(rows.begin(), rows.end(), [&](const ExtraSaleRow& row) {
        return row.Va_Id.compare(Va_Id, Qt::CaseInsensitive) == 0;
    });
}

QList<ExtraSaleRow> ExtraSaleProducts::Rows() const
{
    // The inner join leaves out stored entries whose product is no longer in vare.
    const db::Rows rows = connection_.query(QStringLiteral(
        "SELECT msv_va_id, va_navn FROM mersalgvare JOIN vare ON va_id = msv_va_id ORDER BY va_id"));
    QList<ExtraSaleRow> result;
    for (int r = 0; r < rows.size(); ++r) {
        const QString id = rows.value(r, QStringLiteral("msv_va_id")).toString().trimmed();
        if (!removed_.contains(id, Qt::CaseInsensitive))
            result.append({id, rows.value(r, QStringLiteral("va_navn")).toString().trimmed()});
    }
    for (const ExtraSaleRow& row : added_)
        result.append(row);
    // Needed because pending products were appended after the sorted query result. The numbers
    // compare as text, so "10" comes before "9".
    std::sort(result.begin(), result.end(), [](const ExtraSaleRow& a, const ExtraSaleRow& b) {
        return a.Va_Id.compare(b.Va_Id, Qt::CaseInsensitive) < 0;
    });
    return result;
}

void ExtraSaleProducts::Add(const QString& Va_Id)
{
    const QString id = Va_Id.trimmed();
    // Checked against the merged list, so a product waiting to be inserted is refused as a
    // duplicate, while one waiting to be deleted may be added again.
    if (contains(Rows(), id))
        throw Exception(QStringLiteral("Denne vare er allerede lagt til"));
    const db::Rows product =
        connection_.query(QStringLiteral("SELECT va_id, va_navn FROM vare WHERE va_id = ?"), {id});
    if (product.isEmpty())
        throw Exception(QStringLiteral("Varenummer %1 ble ikke funnet").arg(id));
    const QString stored = product.first(QStringLiteral("va_id")).toString().trimmed();
    // The product's row is still in the table, so adding it back only withdraws the pending
    // delete. Product 100 deleted and then added again leaves neither a delete nor an insert to
    // save.
    if (removed_.contains(stored, Qt::CaseInsensitive)) {
        removed_.removeAll(stored);
        return;
    }
    added_.append({stored, product.first(QStringLiteral("va_navn")).toString().trimmed()});
}

bool ExtraSaleProducts::Delete(const QString& Va_Id)
{
    const QString id = Va_Id.trimmed();
    if (!prompter_.confirm(QStringLiteral("Fjern mersalgvare"),
                           QStringLiteral("Vil du slette ekstrasalgvare %1").arg(id)))
        return false;
    const auto pending = std::find_if(added_.begin(), added_.end(), [&](const ExtraSaleRow& row) {
        return row.Va_Id.compare(id, Qt::CaseInsensitive) == 0;
    });
    // A product added since the last save has no stored row, so dropping it from the pending list
    // is enough. Any other number is noted for deletion at the next save.
    if (pending != added_.end())
        added_.erase(pending);
    else
        removed_.append(id);
    return true;
}

bool ExtraSaleProducts::ConfirmAndSave()
{
    if (!prompter_.confirm(QStringLiteral("Lagre"), QStringLiteral("Vil du lagre endringene som er gjort?")))
        return false;
    db::Transaction transaction(connection_);
    for (const QString& id : removed_)
        connection_.exec(QStringLiteral("DELETE FROM mersalgvare WHERE msv_va_id = ?"), {id});
    for (const ExtraSaleRow& row : added_)
        connection_.exec(QStringLiteral("INSERT INTO mersalgvare (msv_va_id) VALUES (?)"), {row.Va_Id});
    transaction.commit();
    // Emptied only after the commit: if a statement raises, the pending changes are still here and
    // the save can be tried again.
    added_.clear();
    removed_.clear();
    return true;
}

bool ExtraSaleProducts::ConfirmCancel()
{
    // Only passes on the answer; the pending lists are left as they are.
    return prompter_.confirm(QStringLiteral("Avbryte"),
                             QStringLiteral("Vil du forkaste endringene som er gjort?"));
}

/*
 * Stores a whole receipt in PARKERTORDRE and brings it back, with one row per in-memory table
 * holding that table's image. Saving and loading share one fixed table list, and stored rows find
 * their table by name. A save replaces the receipt's earlier rows under the same order number, and
 * a load leaves them in place until DeleteFromParkedTable is called.
 */
#include "sales/ParkedReceipts.h"

#include "frame/db/Connection.h"
#include "frame/db/MemTable.h"
#include "frame/Exception.h"
#include "sales/ReceiptTables.h"

#include <QStringList>

namespace {

// The tables a parked receipt keeps, in the order they are stored.
QList<db::MemTable*> parkedTables(ReceiptTables& t)
{
    // LoadFromParkedTable accepts only names from this list, so removing a table here makes
    // receipts parked with it impossible to fetch.
    return {&t.memOrdre,        &t.memOrdrelinje,
            &t.memOrdreGrunn,   &t.memOrdrelinjeGrunn,
            &t.memMoms,         &t.memKupong,
            &t.memKupongGruppe, &t.memBetalingTransaksjon,
            &t.memSignatur,     &t.memOpprinneligbetaling,
            &t.memSesjon};
}

const QString fetchFailed = QStringLiteral("Klarte ikke å hente parkert bong fra databasen");

} // namespace

ParkedReceipts::ParkedReceipts(db::Connection& connection)
    : connection_(connection)
{}

// A parked receipt has several rows but only one for its header table, so counting the header rows
// counts receipts.
int ParkedReceipts::GetParkedOrderCount()
{
    // Asked again on every scan, whether the receipt may be parked.
    return connection_
        .queryPrepared(QStringLiteral("SELECT COUNT(*) FROM PARKERTORDRE WHERE POR_TABELLNAVN = 'memOrdre'"),
                       {})
        .value(0, 0)
        .toInt();
}

bool ParkedReceipts::CanParkOrder(const ReceiptTables& tables, int maxParkCount)
{
    return tables.memOrdrelinje.recordCount() > 0 && GetParkedOrderCount() < maxParkCount;
}

void ParkedReceipts::SaveToParkedTable(ReceiptTables& tables, const QString& info)
{
    const qint64 orId = tables.memOrdre.asInteger(QStringLiteral("Or_Id"));
    const QString anId = tables.memOrdre.asString(QStringLiteral("Or_An_Id"));
    // The names of all lines are joined into a description such as "Kaffe, Melk", which is
    // repeated on each row of the receipt.
    QStringList names;
    const db::MemTable& lines = tables.memOrdrelinje;
    for (int row = 0; row < lines.recordCount(); ++row)
        names.append(lines.valueAt(row, lines.fieldIndex(QStringLiteral("Ol_Navn"))).toString());
    // The delete and the inserts belong together: without the transaction a failed insert could
    // leave the receipt with its old rows gone and only some new ones written.
    db::Transaction transaction(connection_);
    connection_.exec(QStringLiteral("DELETE FROM PARKERTORDRE WHERE POR_OR_ID = ?"), {orId});
    for (db::MemTable* table : parkedTables(tables)) {
        // An inactive table gets no row, so a later load brings no image for it.
        if (!table->active())
            continue;
        // A pending edit is posted first so that the image includes it.
        if (table->editing())
            table->post();
        connection_.exec(
            QStringLiteral("INSERT INTO PARKERTORDRE (POR_OR_ID, POR_TABELLNAVN, POR_BINOBJEKT, POR_AN_ID, "
                           "POR_PARKERINGINFO, POR_BESKRIVELSE) VALUES (?, ?, ?, ?, ?, ?)"),
            {orId, table->name(), table->saveImage(), anId, info, names.join(QStringLiteral(", "))});
    }
    transaction.commit();
}

void ParkedReceipts::LoadFromParkedTable(ReceiptTables& tables, qint64 orId)
{
    const db::Rows rows = connection_.query(
        QStringLiteral("SELECT POR_TABELLNAVN, POR_BINOBJEKT FROM PARKERTORDRE WHERE POR_OR_ID = ?"), {orId});
    const QList<db::MemTable*> known = parkedTables(tables);
    QList<std::pair<db::MemTable*, QByteArray>> images;
    for (int row = 0; row < rows.size(); ++row) {
        const QString name = rows.value(row, QStringLiteral("POR_TABELLNAVN")).toString();
        db::MemTable* target = nullptr;
        // Rows are matched by name without regard to case, so the order in which the database
        // returns them does not matter.
        for (db::MemTable* table : known)
            if (table->name().compare(name, Qt::CaseInsensitive) == 0)
                target = table;
        if (!target)
            throw Exception(fetchFailed);
        images.append({target, rows.value(row, QStringLiteral("POR_BINOBJEKT")).toByteArray()});
    }
    // No rows means that the receipt is not parked, and this is reported with the same text as a
    // broken one.
    if (images.isEmpty())
        throw Exception(fetchFailed);
    // A broken image leaves the sale as it was.
    try {
        // All images are handed over in one call, after each row has found its table, so an
        // unknown name is refused before any table is touched.
        db::MemTable::loadImages(images);
    } catch (const Exception&) {
        throw Exception(fetchFailed);
    }
}

void ParkedReceipts::DeleteFromParkedTable(qint64 orId)
{
    connection_.exec(QStringLiteral("DELETE FROM PARKERTORDRE WHERE POR_OR_ID = ?"), {orId});
}

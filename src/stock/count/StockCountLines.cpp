/*
 * Turns each call into SQL on VARETELLINGLINJE and keeps nothing between calls but the connection
 * and An_Id_. Counted quantities are added through Register and RegisterScan, which look for the
 * product's line first and either add to it or insert a new one. A line inserted without product
 * number waits until SetProduct gives it one or merges it into the product's own line. The reading
 * methods query the table afresh, so they see what the last write left.
 */
#include "stock/count/StockCountLines.h"

#include "frame/db/Connection.h"
#include "frame/db/NumberSeries.h"
#include "stock/count/StockCountZones.h"

#include <QLocale>
#include <QSaveFile>

namespace {

// A NULL number, name or zone list comes out as an empty string, so callers can test for both with
// isEmpty.
StockCountLines::Line lineOf(const db::Rows& rows, int row)
{
    StockCountLines::Line line;
    line.VL_ID = rows.value(row, QStringLiteral("VL_ID")).toLongLong();
    line.VL_VA_ID = rows.value(row, QStringLiteral("VL_VA_ID")).toString().trimmed();
    line.VL_TERMINAL_VA_ID = rows.value(row, QStringLiteral("VL_TERMINAL_VA_ID")).toString().trimmed();
    line.VL_NAVN = rows.value(row, QStringLiteral("VL_NAVN")).toString().trimmed();
    line.VL_ANTALL = Quantity::fromSqlValue(rows.value(row, QStringLiteral("VL_ANTALL")));
    line.VL_SONER = rows.value(row, QStringLiteral("VL_SONER")).toString().trimmed();
    return line;
}

// No zone is kept as an empty column.
QVariant countZonesValue(const QString& zones)
{
    // The typed null variant is bound as SQL NULL. The test is for empty, not blank, text, so a
    // zone list should be trimmed before it gets here.
    return zones.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(zones);
}

} // namespace

QString StockCountLines::ScannedNumber(const QString& text)
{
    const QString number = text.trimmed();
    // "A10123456789XY" gives "123456789": three characters are skipped and at most nine taken, so
    // a shorter rest comes back as it is. A lower-case "a10" counts too.
    if (number.left(3).compare(QLatin1String("A10"), Qt::CaseInsensitive) == 0)
        return number.mid(3, 9);
    return number;
}

QList<StockCountLines::Line> StockCountLines::Lines(const QString& search) const
{
    const QString text = search.trimmed();
    // The search text is bound in upper case between percent signs, "cola" as "%COLA%", and
    // compared with the columns in upper case. A line whose number is NULL can still be found by
    // its name.
    const db::Rows rows =
        text.isEmpty()
            ? connection_.query(QStringLiteral("SELECT * FROM VARETELLINGLINJE ORDER BY VL_ID"))
            : connection_.query(QStringLiteral("SELECT * FROM VARETELLINGLINJE WHERE UPPER(VL_VA_ID) LIKE ? "
                                               "OR UPPER(VL_NAVN) LIKE ? ORDER BY VL_ID"),
                                {QLatin1Char('%') + text.toUpper() + QLatin1Char('%'),
                                 QLatin1Char('%') + text.toUpper() + QLatin1Char('%')});
    QList<Line> lines;
    for (int row = 0; row < rows.size(); ++row)
        lines.append(lineOf(rows, row));
    return lines;
}

int StockCountLines::Count() const
{
    return connection_.query(QStringLiteral("SELECT COUNT(*) AS N FROM VARETELLINGLINJE"))
        .first(QStringLiteral("N"))
        .toInt();
}

Money StockCountLines::Sum() const
{
    // The inner join leaves out lines without product number and lines whose number is not in
    // VARE, though Count includes them. Each remaining line adds price times quantity: 3 at 19.90
    // adds 59.70.
    const db::Rows rows = connection_.query(QStringLiteral(
        "SELECT L.VL_ANTALL, V.VA_PRIS FROM VARETELLINGLINJE L JOIN VARE V ON V.VA_ID = L.VL_VA_ID"));
    Money sum;
    for (int row = 0; row < rows.size(); ++row)
        sum += Money::fromSqlValue(rows.value(row, QStringLiteral("VA_PRIS")))
                   .multipliedBy(Quantity::fromSqlValue(rows.value(row, QStringLiteral("VL_ANTALL"))));
    return sum;
}

int StockCountLines::CountWithoutProduct() const
{
    // RegisterScan stores a missing number as NULL; the TRIM test catches blank text as well.
    return connection_
        .query(QStringLiteral("SELECT COUNT(*) AS N FROM VARETELLINGLINJE WHERE VL_VA_ID IS NULL OR "
                              "TRIM(VL_VA_ID) = ''"))
        .first(QStringLiteral("N"))
        .toInt();
}

void StockCountLines::Register(const QString& Va_Id, const QString& Va_Navn, Quantity quantity,
                               const QString& zone)
{
    RegisterScan(Va_Id, QString(), Va_Navn, quantity, zone, -1);
}

void StockCountLines::RegisterScan(const QString& Va_Id, const QString& Terminal_Va_Id,
                                   const QString& Va_Navn, Quantity quantity, const QString& zone,
                                   qint64 VL_BUNT)
{
    const QString product = Va_Id.trimmed();
    // A blank number skips the lookup and leaves the result empty, so two unknown scans become two
    // lines instead of being added together.
    const db::Rows existing =
        product.isEmpty()
            ? db::Rows()
            : connection_.query(
                  QStringLiteral(
                      "SELECT VL_ID, VL_SONER FROM VARETELLINGLINJE WHERE UPPER(TRIM(VL_VA_ID)) = ?"),
                  {product.toUpper()});
    const QString activeZone = zone.trimmed();
    if (!existing.isEmpty()) {
        // A blank zone leaves the line's zones as they were; otherwise the zone is joined to them.
        const QString zones =
            activeZone.isEmpty()
                ? existing.first(QStringLiteral("VL_SONER")).toString().trimmed()
                : StockCountZones::Union(existing.first(QStringLiteral("VL_SONER")).toString().trimmed(),
                                         activeZone);
        StockCountZones::CheckLength(zones);
        // The database does the addition, so a line at 5 that gets 2 more holds 7 without the old
        // quantity being read here. Name, scanned number and VL_BUNT stay as the first
        // registration wrote them.
        connection_.exec(
            QStringLiteral("UPDATE VARETELLINGLINJE SET VL_ANTALL = VL_ANTALL + ?, VL_SONER = ? "
                           "WHERE VL_ID = ?"),
            {quantity.toSqlValue(), countZonesValue(zones), existing.first(QStringLiteral("VL_ID"))});
        return;
    }
    StockCountZones::CheckLength(activeZone);
    // The id is drawn after the length check, so a refused zone list uses up no number.
    const qint64 id = db::NumberSeries(connection_).GetID(QStringLiteral("VL_ID"));
    const QString scanned = Terminal_Va_Id.trimmed().left(ScannedNumberLength);
    connection_.exec(
        QStringLiteral("INSERT INTO VARETELLINGLINJE (VL_ID, VL_VA_ID, VL_AN_ID, VL_TERMINAL_VA_ID, VL_NAVN, "
                       "VL_ANTALL, VL_BUNT, VL_SONER) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, product.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : product, An_Id_,
         scanned.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : scanned,
         Va_Navn.trimmed().left(NameLength), quantity.toSqlValue(), VL_BUNT, countZonesValue(activeZone)});
}

bool StockCountLines::SetProduct(qint64 VL_ID, const QString& Va_Id, const QString& Va_Navn)
{
    const QString product = Va_Id.trimmed();
    // The line's own id is left out of the search, so giving a line the number it already has
    // updates it in place and does not merge it with itself.
    const db::Rows other = connection_.query(
        QStringLiteral("SELECT VL_ID FROM VARETELLINGLINJE WHERE UPPER(TRIM(VL_VA_ID)) = ? AND VL_ID <> ?"),
        {product.toUpper(), VL_ID});
    if (other.isEmpty()) {
        connection_.exec(
            QStringLiteral("UPDATE VARETELLINGLINJE SET VL_VA_ID = ?, VL_NAVN = ? WHERE VL_ID = ?"),
            {product, Va_Navn.trimmed().left(NameLength), VL_ID});
        return false;
    }
    // The product's own line keeps its zones and scanned number; both statements stand or fall together.
    db::Transaction transaction(connection_);
    connection_.exec(
        QStringLiteral("UPDATE VARETELLINGLINJE SET VL_ANTALL = VL_ANTALL + (SELECT VL_ANTALL FROM "
                       "VARETELLINGLINJE WHERE VL_ID = ?) WHERE VL_ID = ?"),
        {VL_ID, other.first(QStringLiteral("VL_ID"))});
    Delete(VL_ID);
    transaction.commit();
    return true;
}

// Lines without product number are included, unlike in Sum. On an empty table SUM gives NULL, not
// 0, and that is what fromSqlValue receives.
Quantity StockCountLines::TotalQuantity() const
{
    return Quantity::fromSqlValue(
        connection_.query(QStringLiteral("SELECT SUM(VL_ANTALL) AS N FROM VARETELLINGLINJE"))
            .first(QStringLiteral("N")));
}

void StockCountLines::SetQuantity(qint64 VL_ID, Quantity quantity)
{
    connection_.exec(QStringLiteral("UPDATE VARETELLINGLINJE SET VL_ANTALL = ? WHERE VL_ID = ?"),
                     {quantity.toSqlValue(), VL_ID});
}

// Replaces the whole list as given. Joining zones and checking the length, which RegisterScan does
// itself, are left to the caller.
void StockCountLines::SetZones(qint64 VL_ID, const QString& zones)
{
    connection_.exec(QStringLiteral("UPDATE VARETELLINGLINJE SET VL_SONER = ? WHERE VL_ID = ?"),
                     {countZonesValue(zones), VL_ID});
}

void StockCountLines::Delete(qint64 VL_ID)
{
    connection_.exec(QStringLiteral("DELETE FROM VARETELLINGLINJE WHERE VL_ID = ?"), {VL_ID});
}

void StockCountLines::DeleteAll()
{
    connection_.exec(QStringLiteral("DELETE FROM VARETELLINGLINJE"));
}

bool StockCountLines::WriteBackup(const QString& fileName) const
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a backup
    // that fails leaves an earlier one untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const Line& line : Lines())
        file.write((line.VL_VA_ID + QLatin1Char(',') + line.VL_ANTALL.toString(QLocale::c(), 2) +
                    QStringLiteral("\r\n"))
                       .toUtf8());
    // A write that failed in the loop makes commit return false, which is why the single writes
    // are not tested.
    return file.commit();
}

/*
 * Lays out the count lines as fixed-width text, one string per printed line, without touching the
 * database or the printer. Lines sorts its own copy of the count lines by product number, then
 * runs through them once for each zone, printing those that belongsTo accepts and adding up the
 * totals for the foot. The zone lists are split by the same helper everywhere, so ZonesOf yields
 * names that belongsTo can match.
 */
#include "stock/count/StockCountList.h"

#include <algorithm>

namespace {

const QString CountListRule41(41, QLatin1Char('-'));
const QString CountListRule42(42, QLatin1Char('-'));

// Empty and blank entries are dropped and the rest trimmed: "1, 2,,3" gives 1, 2 and 3.
QStringList zonesOfLine(const QString& list)
{
    QStringList zones;
    for (const QString& zone : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (!zone.trimmed().isEmpty())
            zones.append(zone.trimmed());
    return zones;
}

bool belongsTo(const StockCountLines::Line& line, const QString& zone)
{
    const QStringList zones = zonesOfLine(line.VL_SONER);
    // Whole entries are compared, so zone "1" does not match a line counted in "11,12". An empty
    // zone stands for the lines that have no zones.
    return zone.isEmpty() ? zones.isEmpty() : zones.contains(zone);
}

// The other zones in pieces of under ten characters, each to end a printed line.
QStringList otherZonePieces(const StockCountLines::Line& line, const QString& zone)
{
    QStringList pieces;
    QString piece;
    for (const QString& other : zonesOfLine(line.VL_SONER)) {
        if (other == zone)
            continue;
        // For zone 1 and the list "1,12,123,1234", "12,123" is six characters and kept together;
        // adding "1234" would make eleven, so it starts a second piece. A single zone of ten
        // characters or more still gets a piece of its own.
        const QString longer = piece.isEmpty() ? other : piece + QLatin1Char(',') + other;
        if (longer.size() < 10 || piece.isEmpty()) {
            piece = longer;
            continue;
        }
        pieces.append(piece);
        piece = other;
    }
    if (!piece.isEmpty())
        pieces.append(piece);
    return pieces;
}

QString fitted(const QString& text, int width)
{
    // Cutting and padding to the same width keeps the columns after it in place.
    return text.left(width).leftJustified(width);
}

} // namespace

QStringList StockCountList::ZonesOf(const QList<StockCountLines::Line>& lines)
{
    QStringList zones;
    for (const StockCountLines::Line& line : lines)
        for (const QString& zone : zonesOfLine(line.VL_SONER))
            if (!zones.contains(zone))
                zones.append(zone);
    // The order is that of text, so "10" comes before "2".
    zones.sort();
    return zones;
}

QStringList StockCountList::Lines(const Heading& heading, QList<StockCountLines::Line> lines, bool zonesInUse,
                                  QStringList zones, const QLocale& locale)
{
    QStringList out = StockCountSlip::ShopLines(heading.shop);
    out << QStringLiteral("Dato %1").arg(
               locale.toString(heading.time, QStringLiteral("dd MMM yyyy hh:mm:ss")))
        << QStringLiteral("Utskrevet av %1").arg(heading.An_Navn)
        << QStringLiteral("Kasse nr. %1").arg(heading.shop.IN_KASSENR.trimmed()) << QString();
    out << CountListRule41 << QStringLiteral("V A R E T E L L I N G S O V E R S I K T") << CountListRule41
        << QString() << QString();
    // Lines with equal numbers keep the order they came in, and those without number come first.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const StockCountLines::Line& a, const StockCountLines::Line& b) {
                         return a.VL_VA_ID < b.VL_VA_ID;
                     });
    // One empty entry makes the loop below run once, for the lines without zones or, when zones
    // are not in use, for every line.
    if (!zonesInUse || zones.isEmpty())
        zones = QStringList{QString()};
    Quantity total;
    int count = 0;
    for (const QString& entry : zones) {
        const QString zone = entry.trimmed();
        out << (zone.isEmpty() ? QStringLiteral("Sone: <Varer uten soner>")
                               : QStringLiteral("Sone: %1").arg(zone));
        out << CountListRule42 << QStringLiteral("Antallet som vises er sum for alle soner.") << QString()
            << QStringLiteral("                                    Også i")
            << QStringLiteral("Varenr        Navn       Antall     soner") << CountListRule42;
        for (const StockCountLines::Line& line : lines) {
            if (zonesInUse && !belongsTo(line, zone))
                continue;
            ++count;
            total += line.VL_ANTALL;
            // The columns take 14 + 9 + 1 + 7 = 31 characters. With a space and ten for the other
            // zones, a line fills the 42 of the rule above it.
            const QString text = fitted(line.VL_VA_ID, 14) + fitted(line.VL_NAVN, 9) + QLatin1Char(' ') +
                                 line.VL_ANTALL.toString(locale, 2).rightJustified(7);
            if (!zonesInUse) {
                out << text;
                continue;
            }
            const QStringList pieces = otherZonePieces(line, zone);
            if (pieces.isEmpty()) {
                out << text + QLatin1Char(' ') + QString(10, QLatin1Char(' '));
                continue;
            }
            QString start = text + QLatin1Char(' ');
            for (const QString& piece : pieces) {
                out << start + piece.right(10).rightJustified(10);
                // Further pieces go on lines of their own, indented by 32 blanks so that they
                // stand under the first.
                start = QString(32, QLatin1Char(' '));
            }
        }
        out << QString();
    }
    out << QString() << CountListRule41
        << QStringLiteral("Totalt: %1 enheter. %2 varelinjer").arg(total.toString(locale, 2)).arg(count)
        << CountListRule41 << QString() << QString();
    return out;
}

/*
 * Compares the lines as loaded with the lines as they stand and describes the differences in
 * fixed-width columns. Lines are paired by record number: one found only in the first list was
 * deleted, one only in the second is new, and a pair that differs is shown before and after.
 */
#include "orders/CustomerOrderChangeText.h"

#include <algorithm>

namespace {

const QString heading =
    QStringLiteral("          Varenummer      Varenavn                  Antall        Pris      "
                   "Rabatt   Sum inkl. mva");

QString column(const QString& text, int width)
{
    return text.left(width).leftJustified(width);
}

QString number(const QString& text, int width)
{
    return text.rightJustified(width);
}

QString described(const CustomerOrderEditLine& line, const QLocale& locale)
{
    // The values go into a single arg() call, which fills all places in one pass, so a product
    // name containing "%1" is not expanded.
    return QStringLiteral("%1 %2 %3 %4 %5  %6")
        .arg(column(line.Ol_Va_Id.trimmed(), 15), column(line.Ol_Va_Navn.trimmed(), 20),
             number(line.Ol_Bestilt.toString(locale, 2), 11), number(line.Ol_Pris.toString(locale, 2), 11),
             number(line.Ol_Rabatt.toString(locale, 2), 11),
             number(line.Ol_Linjesum().toString(locale, 2), 14));
}

// Added lines all have Ol_Id -1, so only the record number can tell them apart. The pointer is
// valid while the list is unchanged.
const CustomerOrderEditLine* withRecordNo(const QList<CustomerOrderEditLine>& lines, int recordNo)
{
    const auto found =
        std::find_if(lines.cbegin(), lines.cend(),
                     [recordNo](const CustomerOrderEditLine& line) { return line.recordNo == recordNo; });
    return found == lines.cend() ? nullptr : &*found;
}

} // namespace

QString CustomerOrderChangeText::Of(const QList<CustomerOrderEditLine>& original,
                                    const QList<CustomerOrderEditLine>& current, const QLocale& locale)
{
    QStringList changes;
    for (const CustomerOrderEditLine& before : original) {
        const CustomerOrderEditLine* now = withRecordNo(current, before.recordNo);
        if (!now) {
            // Every field is compared, so a line changed and then set back gives no entry.
            changes << QStringLiteral("Slettet: ") + described(before, locale);
        } else if (!(*now == before)) {
            changes << QStringLiteral("Fra:      ") + described(before, locale)
                    << QStringLiteral("Til:      ") + described(*now, locale) << QString();
        }
    }
    for (const CustomerOrderEditLine& line : current)
        if (!withRecordNo(original, line.recordNo))
            changes << QStringLiteral("Ny:       ") + described(line, locale);
    if (changes.isEmpty())
        return {};
    changes.prepend(heading);
    return changes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

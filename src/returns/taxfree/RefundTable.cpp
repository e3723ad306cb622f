/*
 * Loads the refund table from XML and looks up the percentage for an amount, a VAT rate and a
 * moment. Loading keeps the fields as text in file order; numbers and dates are parsed during the
 * lookup, so an unreadable one raises only when the search reaches it.
 */
#include "returns/taxfree/RefundTable.h"

#include "frame/Exception.h"

#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

namespace {

QString childText(const QDomElement& parent, const QString& name)
{
    return parent.firstChildElement(name).text();
}

} // namespace

RefundTable RefundTable::LoadRefundTableFileEx(const QString& fileName)
{
    const QString fullPath = QFileInfo(fileName).absoluteFilePath();
    QFile file(fullPath);
    // Checked apart from the opening, so that a missing file and an unreadable one give different
    // messages.
    if (!file.exists())
        throw Exception(QStringLiteral("Kan ikke bruke Taxfree fordi filen %1 mangler").arg(fullPath));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Kan ikke lese filen %1 (%2)").arg(fullPath, file.errorString()));
    QDomDocument document;
    QString error;
    int line = 0;
    if (!document.setContent(&file, &error, &line))
        throw Exception(QStringLiteral("Filen %1 er ikke gyldig XML (linje %2: %3)")
                            .arg(fullPath, QString::number(line), error));
    const QDomElement root = document.documentElement();
    // The root's name is the one thing checked about the structure. A file without Body or entries
    // loads as an empty table, and lookups in it give 0.
    if (root.tagName() != QLatin1String("RefundTableFile"))
        throw Exception(QStringLiteral("Kan ikke bruke Taxfree fordi filen %1 ikke stemmer med XML schema.")
                            .arg(fullPath));
    RefundTable table;
    const QDomElement body = root.firstChildElement(QStringLiteral("Body"));
    for (QDomElement e = body.firstChildElement(QStringLiteral("RefundTableEntry")); !e.isNull();
         e = e.nextSiblingElement(QStringLiteral("RefundTableEntry"))) {
        Entry entry{childText(e, QStringLiteral("Rate")), childText(e, QStringLiteral("ValidFrom")), {}};
        for (QDomElement r = e.firstChildElement(QStringLiteral("RefundAmountRange")); !r.isNull();
             r = r.nextSiblingElement(QStringLiteral("RefundAmountRange")))
            entry.bands.append({childText(r, QStringLiteral("Start")), childText(r, QStringLiteral("End")),
                                childText(r, QStringLiteral("RefundType")),
                                childText(r, QStringLiteral("RefundValue"))});
        table.entries_.append(entry);
    }
    return table;
}

Percent RefundTable::RefundPercentage(Money Amount, Percent VatRate, const QDateTime& now) const
{
    for (const Entry& entry : entries_) {
        // The number is parsed as an amount and its micros are taken over as a percentage, so
        // "25,00" and "25" match the same rate without any floating point.
        if (Percent::fromMicros(ParseRefundNumber(entry.Rate).micros()) != VatRate)
            continue;
        // Valid from midnight, the midnight itself excluded: an entry from 2024-03-01 counts at
        // 00:00:01 that day. With two entries of one rate in force, the earlier in the file is
        // tried first, whatever their dates.
        if (QDateTime(ParseRefundDate(entry.ValidFrom), QTime(0, 0)) >= now)
            continue;
        // Where bands share an end, the first wins: 500 belongs to 100-500 when 500-1000 follows.
        // Bands of a refund type other than "1" are passed over, and without a match the search
        // goes on to later entries.
        for (const Band& band : entry.bands)
            if (ParseRefundNumber(band.Start) <= Amount && Amount <= ParseRefundNumber(band.End) &&
                band.RefundType == QLatin1String("1"))
                return Percent::fromMicros(ParseRefundNumber(band.RefundValue).micros());
    }
    return Percent::fromWhole(0);
}

Money RefundTable::ParseRefundNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    QString point = trimmed;
    // With the comma made a point, the C locale reads both spellings, whatever the till's own
    // locale.
    point.replace(QLatin1Char(','), QLatin1Char('.'));
    if (const auto value = Money::tryParse(point, QLocale::c()))
        return *value;
    throw EConvertError(QStringLiteral("'%1' er ikke et gyldig tall i refusjonstabellen").arg(text));
}

QDate RefundTable::ParseRefundDate(const QString& text)
{
    bool yearOk = false, monthOk = false, dayOk = false;
    // The characters between the fields and after the tenth are not looked at, so
    // "2024-03-01T00:00:00" reads as well.
    const QDate date(text.mid(0, 4).toInt(&yearOk), text.mid(5, 2).toInt(&monthOk),
                     text.mid(8, 2).toInt(&dayOk));
    // The fields of "2024-02-30" are readable numbers, but such a day does not exist and raises
    // too.
    if (!yearOk || !monthOk || !dayOk || !date.isValid())
        throw EConvertError(QStringLiteral("'%1' er ikke en gyldig dato i refusjonstabellen").arg(text));
    return date;
}

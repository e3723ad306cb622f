/*
 * Reads an exchange-rate document in one forward pass with a stream reader. Parse walks the
 * children of the root, readRate one currency and buyingRate its banknote prices. Each helper must
 * leave the reader at the end of its own element, or the caller's loop would lose its place.
 * Unknown elements are skipped whole, so additions to the list do no harm.
 */
#include "services/CurrencyRateList.h"

#include "frame/Exception.h"

#include <QXmlStreamReader>

namespace {

// The text of the element the reader stands on; its children are skipped.
QString elementText(QXmlStreamReader& reader)
{
    return reader.readElementText(QXmlStreamReader::SkipChildElements).trimmed();
}

QString buyingRate(QXmlStreamReader& reader)
{
    QString rate;
    bool found = false;
    // Stops at the end of the parent element and also on an XML error. If kjop occurs twice, the
    // last one counts.
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("kjop")) {
            rate = elementText(reader);
            found = true;
        } else {
            reader.skipCurrentElement();
        }
    }
    if (!found)
        throw Exception(QStringLiteral("Valutalisten mangler kjøpskurs"));
    return rate;
}

TCurrencyRateList::Rate readRate(QXmlStreamReader& reader)
{
    QString code;
    QString rate;
    bool hasCode = false;
    bool hasRate = false;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("kode")) {
            code = elementText(reader);
            hasCode = true;
        } else if (reader.name() == QLatin1String("seddel")) {
            rate = buyingRate(reader);
            hasRate = true;
        } else {
            reader.skipCurrentElement();
        }
    }
    // Checked before the missing elements, because broken XML also ends the loop and would
    // otherwise be reported as a missing code or rate.
    if (reader.hasError())
        throw Exception(QStringLiteral("Valutalisten kan ikke leses: %1").arg(reader.errorString()));
    if (!hasCode || !hasRate)
        throw Exception(QStringLiteral("Valutalisten mangler kode eller seddelkurs"));
    // The list is written for no particular locale: either separator is the decimal one.
    const std::optional<Money> value =
        Money::tryParse(QString(rate).replace(QLatin1Char(','), QLatin1Char('.')), QLocale::c());
    // "10,25" is parsed as "10.25"; the message quotes the text as it stood in the list.
    if (!value)
        throw Exception(QStringLiteral("Kursen «%1» for %2 er ikke et tall").arg(rate, code));
    return {code, *value};
}

} // namespace

void TCurrencyRateList::Parse(const QByteArray& xml, TCurrencyRateList& into)
{
    QXmlStreamReader reader(xml);
    // Fails on an empty document too. The name of the root element is not checked.
    if (!reader.readNextStartElement())
        throw Exception(QStringLiteral("Valutalisten kan ikke leses: %1").arg(reader.errorString()));
    bool hasUpdated = false;
    while (reader.readNextStartElement()) {
        if (reader.name() == QLatin1String("oppdatert")) {
            into.UpdatedInfo = elementText(reader);
            hasUpdated = true;
        } else if (reader.name() == QLatin1String("valutakurs")) {
            // Rates are appended to what the caller's list already holds; nothing is cleared
            // first.
            into.Rates.append(readRate(reader));
        } else {
            reader.skipCurrentElement();
        }
    }
    if (reader.hasError())
        throw Exception(QStringLiteral("Valutalisten kan ikke leses: %1").arg(reader.errorString()));
    // Checked after the whole document, so oppdatert may stand before or after the rates.
    if (!hasUpdated)
        throw Exception(QStringLiteral("Valutalisten mangler oppdatert"));
}

/*
 * Reads vCards out of a byte reply in steps. ReadAll joins folded lines and collects those between
 * the begin and end markers; readCard then splits each into name, parameters and value and files
 * the value by its name. The text stays as bytes until that point, because the character set is a
 * parameter of the single line. Properties other than the four handled are dropped.
 */
#include "customers/VCard.h"

namespace {

// A content line split into its name, its parameters and its value.
struct VCardLine
{
    QByteArray name;
    QList<QByteArray> parameters;
    QByteArray value;
};

// Lines with the folded continuations (starting with a blank) joined to the line before.
QList<QByteArray> unfoldedLines(const QByteArray& text)
{
    QList<QByteArray> lines;
    for (QByteArray line : text.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // Only the one blank that marks the fold is removed: "ADR:;;Stor" followed by " gata 1"
        // becomes "ADR:;;Storgata 1". Joining bytes also keeps whole a UTF-8 character split by
        // the fold.
        if (!lines.isEmpty() && (line.startsWith(' ') || line.startsWith('\t')))
            lines.last().append(line.mid(1));
        else
            lines.append(line);
    }
    return lines;
}

// Cuts at the first colon: "item1.TEL;TYPE=home:12345678" gives the name TEL, the parameter
// TYPE=home and the value 12345678. A line without a colon has an empty value.
VCardLine splitLine(const QByteArray& line)
{
    VCardLine split;
    const qsizetype colon = line.indexOf(':');
    const QByteArray head = colon < 0 ? line : line.left(colon);
    split.value = colon < 0 ? QByteArray() : line.mid(colon + 1);
    QList<QByteArray> parts = head.split(';');
    QByteArray name = parts.takeFirst().trimmed().toUpper();
    // A group prefix ("item1.TEL") is not part of the name.
    if (const qsizetype dot = name.lastIndexOf('.'); dot >= 0)
        name = name.mid(dot + 1);
    split.name = name;
    split.parameters = parts;
    return split;
}

QString decoded(const VCardLine& line, const QByteArray& value)
{
    for (const QByteArray& parameter : line.parameters)
        if (parameter.trimmed().toUpper() == "CHARSET=ISO-8859-1")
            return QString::fromLatin1(value);
    return QString::fromUtf8(value);
}

// The components of a structured value, with "\;" and "\," kept as text.
QStringList components(const QString& value)
{
    // Starts with one empty part, so last() is valid from the first character and an empty value
    // gives one empty component.
    QStringList parts{QString()};
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // "a\;b;c" gives "a;b" and "c". A backslash at the very end has nothing to escape and is
        // kept as text.
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value.at(++i);
            parts.last().append(next == QLatin1Char('n') || next == QLatin1Char('N') ? QLatin1Char('\n')
                                                                                     : next);
        } else if (c == QLatin1Char(';'))
            parts.append(QString());
        else
            parts.last().append(c);
    }
    return parts;
}

// Takes both the form "TYPE=home,pref" and the bare "HOME". Parameters with another key, such as
// CHARSET, are skipped.
QSet<QString> typesOf(const VCardLine& line)
{
    QSet<QString> types;
    for (const QByteArray& parameter : line.parameters) {
        QByteArray value = parameter.trimmed();
        if (value.toUpper().startsWith("TYPE="))
            value = value.mid(5);
        else if (value.contains('='))
            continue;
        for (const QByteArray& type : value.split(','))
            if (!type.trimmed().isEmpty())
                types.insert(QString::fromLatin1(type.trimmed()).toLower());
    }
    return types;
}

VCard readCard(const QList<QByteArray>& lines)
{
    VCard card;
    for (const QByteArray& raw : lines) {
        const VCardLine line = splitLine(raw);
        const QString value = decoded(line, line.value);
        if (line.name == "N") {
            const QStringList parts = components(value);
            // value() gives an empty string for a position that is absent, so a short line is
            // accepted.
            card.FamilyName = parts.value(0);
            card.GivenName = parts.value(1);
        } else if (line.name == "ADR") {
            const QStringList parts = components(value);
            // Positions 1 and 4, the extended address and the region, are left out.
            card.Addresses.append({parts.value(0), parts.value(2), parts.value(3), parts.value(5)});
        } else if (line.name == "TEL")
            card.Telephones.append({typesOf(line), value});
        else if (line.name == "EMAIL")
            card.Emails.append(value);
    }
    return card;
}

} // namespace

QList<VCard> VCard::ReadAll(const QByteArray& reply)
{
    QList<VCard> cards;
    QList<QByteArray> card;
    bool inside = false;
    for (const QByteArray& line : unfoldedLines(reply)) {
        const QByteArray marker = line.trimmed().toUpper();
        if (marker == "BEGIN:VCARD") {
            inside = true;
            // A card that never reached its end marker is dropped when the next begins; one still
            // open at the end of the reply is not returned either.
            card.clear();
        } else if (marker == "END:VCARD" && inside) {
            cards.append(readCard(card));
            inside = false;
        } else if (inside)
            card.append(line);
    }
    return cards;
}

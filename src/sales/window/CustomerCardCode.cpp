/*
 * Recognises customer cards among scanned codes and cuts the card number out of them. read fills
 * the rules from the ini file, recognize first tests length and prefix and then strips the code by
 * the same prefix.
 */
#include "sales/window/CustomerCardCode.h"

#include "frame/config/IniAccess.h"

CustomerCardCode CustomerCardCode::read(const IniAccess& ini)
{
    const QString section = QStringLiteral("CustomerCard");
    CustomerCardCode c;
    c.MinLength = ini.ReadInteger(section, QStringLiteral("MinLength"), 0);
    c.MaxLength = ini.ReadInteger(section, QStringLiteral("MaxLength"), 0);
    c.IncludePrefix = ini.ReadBool(section, QStringLiteral("IncludePrefix"), false);
    c.IncludeSuffix = ini.ReadBool(section, QStringLiteral("IncludeSuffix"), false);
    c.Prefixes = splitCommaText(ini.ReadString(section, QStringLiteral("Prefixes"), QString()));
    return c;
}

// Quotes protect commas and blanks, and a doubled quote inside them stands for one. Separators in
// a row yield no empty items, but a quoted empty item is kept: 6001,"a b",,"" gives 6001, a b and
// an empty text.
QStringList CustomerCardCode::splitCommaText(const QString& text)
{
    QStringList items;
    QString item;
    bool quoted = false;
    bool any = false;
    // any tells an item that was begun from a mere gap between separators, which the text of the
    // item alone could not.
    const auto end = [&] {
        if (any)
            items.append(item);
        item.clear();
        any = false;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                item += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                item += c;
            }
        } else if (c == u'"') {
            quoted = true;
            any = true;
        } else if (c == u',' || c.isSpace()) {
            end();
        } else {
            item += c;
            any = true;
        }
    }
    end();
    return items;
}

bool CustomerCardCode::lengthFits(const QString& code) const
{
    // Both limits are inclusive; with both at 0 only an empty code fits.
    return code.size() >= MinLength && code.size() <= MaxLength;
}

// The first match in the order of the list wins, so with 99 ahead of 991 only two characters count
// as prefix.
std::optional<QString> CustomerCardCode::prefixOf(const QString& code) const
{
    for (const QString& prefix : Prefixes)
        if (code.startsWith(prefix))
            return prefix;
    return std::nullopt;
}

bool CustomerCardCode::IsCustomerCard(const QString& code) const
{
    return lengthFits(code) && prefixOf(code).has_value();
}

// A code that is no card comes back unchanged. With prefix 99 and both Include flags off, 99123456
// gives 12345: from is 2 and to is 7, which drops the last character. When nothing is left between
// them the result is empty.
QString CustomerCardCode::CardNoWithoutPrefixAndCheckDigit(const QString& code) const
{
    if (!lengthFits(code))
        return code;
    const std::optional<QString> prefix = prefixOf(code);
    if (!prefix)
        return code;
    const qsizetype from = IncludePrefix ? 0 : prefix->size();
    const qsizetype to = IncludeSuffix ? code.size() : code.size() - 1;
    return to > from ? code.mid(from, to - from) : QString();
}

std::optional<QString> CustomerCardCode::recognize(const QString& code) const
{
    if (!IsCustomerCard(code))
        return std::nullopt;
    return CardNoWithoutPrefixAndCheckDigit(code);
}

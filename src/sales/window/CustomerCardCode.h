#pragma once

#include <optional>
#include <QString>
#include <QStringList>

class IniAccess;

// Which scanned codes are customer cards (by their length and prefix) and the card number in such a code,
// from section "CustomerCard". With the defaults no code is a card.
class CustomerCardCode
{
public:
    static CustomerCardCode read(const IniAccess& ini);

    int MinLength = 0;
    int MaxLength = 0;
    bool IncludePrefix = false;
    bool IncludeSuffix = false; // the last character is the check digit
    QStringList Prefixes;

    bool IsCustomerCard(const QString& code) const;
    QString CardNoWithoutPrefixAndCheckDigit(const QString& code) const;
    // The card number when the code is a card.
    std::optional<QString> recognize(const QString& code) const;

    // Comma text: commas or blanks separate the items, a quoted item may hold blanks.
    static QStringList splitCommaText(const QString& text);

private:
    bool lengthFits(const QString& code) const;
    std::optional<QString> prefixOf(const QString& code) const;
};

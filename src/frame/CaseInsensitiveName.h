#pragma once

#include <QHashFunctions>
#include <QString>

// A name as a hash key that equals and hashes without regard to case, so a lookup needs no lowered or
// raised copy of the name it is given.
struct CaseInsensitiveName
{
    QString text;

    // Names are mostly ASCII, which folds without Qt's tables; a pair with anything else is folded by Qt.
    friend bool operator==(const CaseInsensitiveName& a, const CaseInsensitiveName& b)
    {
        const qsizetype size = a.text.size();
        if (size != b.text.size())
            return !(ascii(a.text) && ascii(b.text)) && a.text.compare(b.text, Qt::CaseInsensitive) == 0;
        for (qsizetype i = 0; i < size; ++i) {
            const char16_t x = a.text.at(i).unicode();
            const char16_t y = b.text.at(i).unicode();
            if (x == y)
                continue;
            if (x >= 0x80 || y >= 0x80)
                return a.text.compare(b.text, Qt::CaseInsensitive) == 0;
            if (asciiFolded(x) != asciiFolded(y))
                return false;
        }
        return true;
    }
    static char16_t asciiFolded(char16_t unit)
    {
        return unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32) : unit;
    }
    static bool ascii(const QString& text)
    {
        for (const QChar c : text)
            if (c.unicode() >= 0x80)
                return false;
        return true;
    }

    friend size_t qHash(const CaseInsensitiveName& name, size_t seed) noexcept
    {
        size_t hash = seed;
        for (const QChar c : name.text) {
            const char16_t unit = c.unicode();
            const char16_t folded = unit >= u'A' && unit <= u'Z' ? char16_t(unit + 32)
                                    : unit < 0x80                ? unit
                                                                 : c.toCaseFolded().unicode();
            hash = hash * 31 + folded;
        }
        return hash;
    }
};

#pragma once

#include <QHashFunctions>
#include <QString>

// A name as a hash key that equals and hashes without regard to case, so a lookup needs no lowered or
// raised copy of the name it is given.
struct CaseInsensitiveName
{
    QString text;

    friend bool operator==(const CaseInsensitiveName& a, const CaseInsensitiveName& b)
    {
        return a.text.compare(b.text, Qt::CaseInsensitive) == 0;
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

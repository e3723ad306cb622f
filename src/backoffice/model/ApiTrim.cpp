/*
 * Trims by moving two indexes towards each other; a text of blanks alone comes out empty.
 */
#include "backoffice/model/ApiTrim.h"

QString ApiTrimmed(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32)
        ++first;
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

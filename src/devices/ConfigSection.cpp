/*
 * Keeps an ini section as a list of pairs in insertion order and finds a key by a linear search
 * that ignores case.
 */
#include "devices/ConfigSection.h"

void ConfigSection::set(const QString& key, const QString& value)
{
    for (auto& line : lines_) {
        if (line.first.compare(key, Qt::CaseInsensitive) == 0) {
            // The first spelling of the key and its place in the list stay.
            line.second = value;
            return;
        }
    }
    lines_.append({key, value});
}

bool ConfigSection::hasKey(const QString& key) const
{
    for (const auto& line : lines_) {
        if (line.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QString ConfigSection::value(const QString& key) const
{
    for (const auto& line : lines_) {
        if (line.first.compare(key, Qt::CaseInsensitive) == 0)
            return line.second;
    }
    return {};
}

int ConfigSection::integer(const QString& key, int fallback) const
{
    bool ok = false;
    // " 12 " gives 12; "12a" gives the fallback.
    const int number = value(key).trimmed().toInt(&ok);
    return ok ? number : fallback;
}

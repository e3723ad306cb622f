#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The key=value lines of one ini section, keys found whatever their case.
class ConfigSection
{
public:
    void clear() { lines_.clear(); }
    void set(const QString& key, const QString& value);
    bool hasKey(const QString& key) const;
    // Empty when the key is missing.
    QString value(const QString& key) const;
    // The value's integer, or the fallback when it is missing, blank or not a number.
    int integer(const QString& key, int fallback) const;
    int size() const { return int(lines_.size()); }

private:
    QList<QPair<QString, QString>> lines_;
};

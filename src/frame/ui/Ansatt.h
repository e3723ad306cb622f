#pragma once

#include "frame/Clock.h"

#include <QDateTime>
#include <QString>

#include <deque>

// An employee a sale has informed, and when.
class TAnsattItem
{
public:
    QString An_Id;
    QDateTime InformedTime;
};

// The employees informed so far, in the order they were added.
class TAnsatt
{
public:
    explicit TAnsatt(const Clock& clock = SystemClock::instance())
        : clock_(clock)
    {}

    // A new item informed now.
    TAnsattItem& Add(const QString& An_Id);
    // The first item with that id; null when there is none.
    const TAnsattItem* FindByAnId(const QString& An_Id) const;
    int Count() const { return int(items_.size()); }

private:
    const Clock& clock_;
    std::deque<TAnsattItem> items_;
};

#pragma once

#include "documents/PrintJob.h"

#include <QDateTime>
#include <QStringList>

// The numbers a sale did not find, with the time each was keyed, and their slip for the receipt printer.
class NotFoundList
{
public:
    static constexpr int ItemHeight = 24;
    static constexpr int MinimumHeight = 256;

    // A blank number is left out.
    void AddItem(const QString& Va_Id, const QTime& at);
    void Clear() { entries_.clear(); }
    const QStringList& entries() const { return entries_; }
    int NotFoundCount() const { return int(entries_.size()); }

    // The window's height for the entries; the current height once the window would reach past half of
    // the screen below its top.
    int windowHeight(int captionPanel, int buttonPanel, int currentHeight, int top, int screenHeight) const;

    PrintJob printJob(const QDateTime& now, const QString& fAn_Navn, const QString& fKasseNr) const;

private:
    QStringList entries_;
};

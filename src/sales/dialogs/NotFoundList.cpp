/*
 * Keeps timed lines for numbers that were not found, works out the window height they need and
 * prints them as a slip.
 */
#include "sales/dialogs/NotFoundList.h"

void NotFoundList::AddItem(const QString& Va_Id, const QTime& at)
{
    if (Va_Id.trimmed().isEmpty())
        return;
    // Both values go into one arg call, so a percent sign in the number is not taken for a
    // placeholder.
    entries_.append(QStringLiteral("%1 %2").arg(at.toString(QStringLiteral("hh:mm:ss")), Va_Id));
}

int NotFoundList::windowHeight(int captionPanel, int buttonPanel, int currentHeight, int top,
                               int screenHeight) const
{
    // One spare row is added. With 10 entries and panels of 60 each, 11 * 24 + 120 = 384, which
    // just fits at top 0 on a 768 high screen; an eleventh entry keeps the current height.
    const int wanted =
        std::max(MinimumHeight, (NotFoundCount() + 1) * ItemHeight + captionPanel + buttonPanel);
    return wanted > (screenHeight - top) / 2 ? currentHeight : wanted;
}

PrintJob NotFoundList::printJob(const QDateTime& now, const QString& fAn_Navn, const QString& fKasseNr) const
{
    PrintJob job;
    job.print(QStringLiteral("* * * VARER SOM IKKE BLE FUNNET * * *"));
    job.emptyLine();
    job.print(QStringLiteral("Dato %1").arg(now.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))));
    job.print(QStringLiteral("Utført av %1").arg(fAn_Navn));
    job.print(QStringLiteral("Kasse nr. %1").arg(fKasseNr));
    job.emptyLine();
    for (const QString& entry : entries_) {
        job.print(entry);
        job.emptyLine();
        job.emptyLine();
    }
    job.emptyLine();
    job.emptyLine();
    job.cutPaper();
    return job;
}

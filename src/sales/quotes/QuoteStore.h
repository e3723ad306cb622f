#pragma once

#include "sales/quotes/Quote.h"

#include <QDateTime>
#include <QList>

namespace db {
class Connection;
}

// One quote as the list shows it.
struct QuoteListRow
{
    qint64 Or_Id = 0;
    QDateTime Or_Dato;
    qint64 Ku_Id = 0;
    QString Ku_Navn;
};

// The quotes in the back office's database: orders with the quote bit 64 in their status, their lines in
// ordrelinje and their numbers from the back office's series "OR_ID".
class QuoteStore
{
public:
    explicit QuoteStore(db::Connection& backOffice)
        : backOffice_(backOffice)
    {}

    // All digits: that customer or quote number; other text: customer names beginning with it.
    QList<QuoteListRow> List(const QString& search, bool ownDepartmentOnly, const QString& avdNr);
    Quote Load(qint64 Or_Id);
    // Stores a new quote whole or not at all and gives it its number; raises with the user's message and
    // leaves the quote without a number, so the next try stores it anew.
    void Save(Quote& quote, const QString& avdNr, const QDateTime& now);
    void Delete(qint64 Or_Id);

private:
    // The VAT rate of each line's product through its group; raises for a product the back office lacks.
    QList<Percent> vatRatesOf(const QList<QuoteLine>& lines);
    qint64 insertHeader(const Quote& quote, const QString& avdNr, const QDateTime& now);
    void insertLines(qint64 Or_Id, const QList<QuoteLine>& lines, const QList<Percent>& rates);

    db::Connection& backOffice_;
};

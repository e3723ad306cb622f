#pragma once

#include "frame/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>

class SaveOrderBatch;
namespace db {
class MemTable;
}

// A paper credit note issued on the sale, stored with it and printed after its commit.
struct IssuedCreditNote
{
    QString TG_ID;
    QString Formatted;
    QString AvdNr, Kassenr;
    QString AnId;         // the sale's employee
    QString EmployeeName; // printed
    qint64 OrId = 0;
    Money Belop; // positive
    QDateTime IssuedAt;
    // Stored and printed: the last day the note is valid.
    QDate ValidUntil;
    qint64 SignatureId = -1; // the clerk's signature, -1 for none
};

// The credit notes issued on the open sale. The save writes them in its transaction; the slips print after.
class IssuedCreditNotes
{
public:
    void add(IssuedCreditNote note) { notes_.append(std::move(note)); }
    const QList<IssuedCreditNote>& notes() const { return notes_; }
    void clear() { notes_.clear(); }

    // The notes whose payment row is still on the sale (payments: memBetalingTransaksjon), each one insert
    // into Tilgodelapp.
    QList<IssuedCreditNote> AddToSave(SaveOrderBatch& batch, const db::MemTable& payments) const;

private:
    QList<IssuedCreditNote> notes_;
};

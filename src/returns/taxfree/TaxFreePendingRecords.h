#pragma once

#include <QList>
#include <QString>

class TaxFreeForms;
namespace db {
class Connection;
}

// Tax-free documents made for a receipt before it was saved: each is tied to the receipt when the save
// reaches the database, so it can still be voided or reissued.
class TaxFreePendingRecords
{
public:
    void addCheque(qint64 Or_Id, const QString& docId) { cheques_.append({Or_Id, docId}); }
    void addForm(qint64 Or_Id, qint64 TF_ID) { forms_.append({Or_Id, TF_ID}); }
    // The receipt was saved: its documents are recorded.
    void ReceiptSaved(db::Connection& connection, qint64 Or_Id);

    // A cheque row for the receipt, written only when the receipt exists and the row does not; true
    // when the receipt exists.
    static bool RecordCheque(db::Connection& connection, qint64 Or_Id, const QString& docId);

private:
    struct Cheque
    {
        qint64 Or_Id;
        QString docId;
    };
    struct Form
    {
        qint64 Or_Id;
        qint64 TF_ID;
    };
    QList<Cheque> cheques_;
    QList<Form> forms_;
};

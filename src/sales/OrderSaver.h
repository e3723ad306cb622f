#pragma once

#include "fiscal/SigningKeyFile.h"
#include "sales/SaveOrderBatch.h"

#include <functional>
#include <QString>

namespace db {
class Connection;
class MemTable;
} // namespace db
class IReceiptNumberSeries;
class Prompter;
class ReceiptTables;

struct SaveOrderSettings
{
    QString departmentNumber; // IN_AVDNR
    QString tillNumber;       // IN_KASSENR
    QString signingKeyFile;
    bool enableAutomaticReimbursement = false; // "General"/"EnableAutomaticReimbursement"
    // Where a failed save leaves its files; readable by the till's user alone.
    QString recoveryFolder;
};

// Writes a finished receipt from its in-memory tables into the shop database in one transaction: the
// signature chained to the till's receipt committed last, every row of the receipt with bound values, the
// payment signatures and the journal's events. A failure rolls everything back, keeps the receipt in memory
// for another try and leaves the statements and tables as files for recovery by hand.
class OrderSaver
{
public:
    OrderSaver(db::Connection& connection, IReceiptNumberSeries& numbers, Prompter& prompter,
               SaveOrderSettings settings);

    std::function<void(const QString&)> TextLog;
    // The payment screen's totals (memBetaling), written among the recovery files when the screen exists.
    db::MemTable* PaymentTotals = nullptr;
    // Further rows that belong to the receipt, written in its transaction (the gift cards sold on it).
    std::function<void(SaveOrderBatch& batch)> AddToSave;

    // True when the receipt was committed.
    bool SaveOrder(ReceiptTables& tables, const QString& FAn_Id, bool ShowErrors);
    // "<dir><Or_Id>_<table>.txt" for the receipt's main tables; an empty dir is the recovery folder.
    void SaveDatasetsToText(ReceiptTables& tables, const QString& ADir);

private:
    void buildBatch(ReceiptTables& tables, const QString& FAn_Id);
    void addHeader(ReceiptTables& tables, const QString& FAn_Id);
    void addLines(ReceiptTables& tables);
    void addCoupons(ReceiptTables& tables);
    void addReturnAndClickAndCollect(ReceiptTables& tables);
    void GeneratePaymentSaveSQL(ReceiptTables& tables, const QString& FAn_Id);
    SaveOrderBatch paymentSignatures(ReceiptTables& tables) const;
    // The save's two journal events, with the numbers drawn for them.
    QList<db::GroupedStatement> journalEvents(const QString& FAn_Id, qint64 orId, qint64 firstId) const;
    // Rolls back and keeps the receipt's files; gives the journal's numbers back where it can. error is what
    // the clerk reads, databaseText the database's own words for the log.
    void fail(ReceiptTables& tables, qint64 orId, const QString& error, const QString& databaseText,
              bool ShowErrors, qint64 journalId);
    void log(const QString& text) const;
    QString recoveryFile(qint64 orId, const QString& part, const QString& dir = {}) const;
    void removeRecoveryFiles(qint64 orId) const;

    db::Connection& connection_;
    IReceiptNumberSeries& numbers_;
    Prompter& prompter_;
    SaveOrderSettings settings_;
    SigningKeyFile signingKey_;
    SaveOrderBatch batch_;
    SaveOrderBatch signatureBatch_;
};

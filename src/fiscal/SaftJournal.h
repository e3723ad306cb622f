#pragma once

#include <functional>
#include <QString>
#include <QVariantList>

namespace db {
class Connection;
class Rows;
} // namespace db
class QXmlStreamWriter;

// The cash register's journal of the period, streamed into the open register element a batch of rows at a
// time: every journal row that is not a saved receipt as an event (an X or Z report's row with its stored
// report), then every saved receipt of the receipt set as a cash transaction, each till's receipts in the
// order of its signature chain and with the values exactly as they were signed.
class SaftJournal
{
public:
    static constexpr int OrderSavedType = 6; // LOGGTYPE of a saved receipt
    static constexpr int CreditPaymentForm = 6;
    static constexpr int RoundingPaymentForm = 100;
    static constexpr int BatchSize = 500;

    SaftJournal(db::Connection& connection, QString journalCondition, QVariantList journalValues,
                QString localCurrency);

    // Why a journal row went into the file without its receipt or report.
    std::function<void(const QString&)> Log;

    // Fills the receipt set (temporary table saft_ordre) with the receipts of the period's journal, in
    // the order their transactions are written.
    void CreateOrderSet();

    // Events go through the writer, transactions straight onto the file's UTF-8 text; written() is called
    // after each.
    void AddJournal(QXmlStreamWriter& writer, QByteArray& text, const std::function<void()>& written);

private:
    void addEvents(QXmlStreamWriter& writer, const std::function<void()>& written);
    void addEvent(QXmlStreamWriter& writer, const db::Rows& rows, int row);
    void addCashTransactions(QByteArray& text, const std::function<void()>& written);
    void log(const QString& text) const;

    db::Connection& connection_;
    QString journalCondition_;
    QVariantList journalValues_;
    QString localCurrency_;
};

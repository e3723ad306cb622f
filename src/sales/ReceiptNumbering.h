#pragma once

#include <QString>

namespace db {
class MemTable;
}
class IReceiptNumberSeries;
class IReceiptFiscalRules;

// The receipt's number: final from "OR_ID" at once, or a draft from "OR_ID_DRAFT" that becomes final
// from "OR_ID" when paid or "OR_ID_CANCELLED" when aborted, where the fiscal rules keep cancelled receipts
// apart.
class ReceiptNumbering
{
public:
    ReceiptNumbering(IReceiptNumberSeries& series, IReceiptFiscalRules& fiscal, QString IN_AVDNR,
                     QString IN_KASSENR);

    // For a new header row being inserted.
    void AssignFirstOrderNo(db::MemTable& memOrdre);
    void AssignFinalOrderNo(db::MemTable& memOrdre, bool Cancelled);

private:
    void fillEAN13(db::MemTable& memOrdre);

    IReceiptNumberSeries& series_;
    IReceiptFiscalRules& fiscal_;
    QString avdNr_;
    QString kasseNr_;
};

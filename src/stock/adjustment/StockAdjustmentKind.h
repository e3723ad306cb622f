#pragma once

#include <QString>

// What makes one kind of stock adjustment: its tables and columns, its settings, and the words its window,
// questions and slip use. The three kinds share their rules; this is where they differ.
struct StockAdjustmentKind
{
    enum class Document
    {
        Transfer,
        Consumption,
        Discrepancy
    };

    static const StockAdjustmentKind& Transfer();
    static const StockAdjustmentKind& Consumption();
    static const StockAdjustmentKind& Discrepancy();

    Document document;
    // Column prefixes of the header and the lines: IF_ID, IFL_ID, IFL_IF_ID.
    QString headerPrefix;
    QString linePrefix;
    // The shop tables; the lines' table is the header's plus "LINJE".
    QString shopTable;
    QString quantityColumn;
    // The remark's column; empty when the kind has none.
    QString remarkColumn;
    // A saved document that is still worked on, and one that is approved.
    int savedStatus;
    int approvedStatus;
    QString levelKey;
    // "General" key that makes the approval book in the back office; empty: it always books.
    QString bookingKey;
    QString caption;
    QString helpText;
    // The holder's take-over question and its caption; empty: another holder is refused.
    QString takeOverQuestion;
    QString takeOverCaption;
    QString refusedHolder;
    QString deleteLineQuestion;
    QString quantityCaption;
    QString quantityPrompt;
    QString approveCaption;
    QString approveQuestion;
    QString printQuestion;
    QString remarkCaption;
    QString closeCaption;
    QString closeText;
    QString closeSaveCaption;
    // The document's word in the close dialog's delete warning.
    QString documentWord;
    // The document's word when its booking failed.
    QString bookedWord;
    QString procedure;
    QString slipTemplate;
    // The copy of the handheld's data file beside the program.
    QString dataFileName;
    // The edited-lines file beside it; a read leaves none behind.
    QString dataSetFileName() const { return dataFileName.chopped(4) + QStringLiteral("_edited.txt"); }

    bool mergesLines() const { return document == Document::Discrepancy; }
    bool expandsComponents() const { return document != Document::Discrepancy; }
    // The counted stock may be 0; the others ask for more than 0.
    bool zeroQuantityAllowed() const { return document == Document::Discrepancy; }

    QString headerColumn(const QString& name) const { return headerPrefix + QLatin1Char('_') + name; }
    QString lineColumn(const QString& name) const { return linePrefix + QLatin1Char('_') + name; }
    QString lineTable() const { return shopTable + QStringLiteral("LINJE"); }
    // The lines' reference to their header: IFL_IF_ID.
    QString headerReference() const { return lineColumn(headerColumn(QStringLiteral("ID"))); }
};

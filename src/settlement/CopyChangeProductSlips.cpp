/*
 * Prints exchange slips for a saved receipt by building just enough of a sale in memory for the
 * slip documents to work on. Print fills one order row, the shop's identity and the document
 * settings, then lets the caller show a choice loaded with the receipt's lines. When the choice
 * prints, its callback makes the slip jobs and sends them to the receipt printer.
 */
#include "settlement/CopyChangeProductSlips.h"

#include "documents/ChangeProductDaysChoice.h"
#include "documents/ChangeProductSlips.h"
#include "documents/ReceiptDocuments.h"
#include "frame/db/Connection.h"
#include "sales/ReceiptTables.h"

CopyChangeProductSlips::CopyChangeProductSlips(CopySlipServices services)
    : s_(std::move(services))
{}

bool CopyChangeProductSlips::Print(qint64 Or_Id,
                                   const std::function<bool(ChangeProductDaysChoice& choice)>& showChoice)
{
    db::Connection& c = s_.connection;
    ReceiptTables tables;
    tables.resetAll();
    // The order row gets only its id and barcode number; the lines come later through StartCopy.
    tables.memOrdre.append();
    tables.memOrdre.setValue(QStringLiteral("Or_Id"), Or_Id);
    tables.memOrdre.setValue(QStringLiteral("Or_EAN13"),
                             c.query(QStringLiteral("SELECT OR_EAN13 FROM ORDRE WHERE OR_ID = ?"), {Or_Id})
                                 .first(QStringLiteral("OR_EAN13")));
    tables.memOrdre.post();

    const db::Rows settings = c.query(QStringLiteral("SELECT * FROM INNSTILLINGER"));
    // Reads a column of the first settings row with surrounding blanks removed.
    const auto setting = [&settings](const char* column) {
        return settings.first(QString::fromLatin1(column)).toString().trimmed();
    };
    ShopIdentity shop;
    shop.IN_NAVN = setting("IN_NAVN");
    shop.IN_ADR1 = setting("IN_ADR1");
    shop.IN_ADR2 = setting("IN_ADR2");
    shop.IN_ORGNR = setting("IN_ORGNR");
    shop.IN_TELEFON = setting("IN_TELEFON");
    shop.IN_VU_ID = setting("IN_VU_ID");
    shop.IN_AVDNR = setting("IN_AVDNR");
    shop.IN_KASSENR = setting("IN_KASSENR");
    DocumentServices services;
    services.clock = &s_.clock;
    services.locale = s_.locale;
    SaleFacts facts;
    ReceiptDocuments documents(tables, shop, DocumentSettings::read(s_.ini), services, facts);

    // The callback refers to this method's local objects, so showChoice must not return before the
    // dialog is finished, nor keep the choice afterwards.
    ChangeProductDaysChoice choice(tables.memOrdrelinje, s_.clock, s_.prompter, [&] {
        // Without a play function the jobs are still made but go nowhere.
        for (const PrintJob& job : PrintChangeProductSlips(documents, false))
            if (s_.play)
                s_.play(job);
    });
    // Must come before showChoice, which is to show a choice that already has its lines and last
    // valid date.
    choice.StartCopy(SavedReceiptSlipLines(c, Or_Id), SavedReceiptValidUntil(s_.ini, s_.clock.now().date()));
    return showChoice(choice);
}

/*
 * Prints a sale's receipt with a fixed shop and Norwegian number format, and returns the text of
 * the resulting file, or an empty string when it cannot be opened.
 */
#include "CardReceiptPrint.h"

#include "documents/ReceiptDocuments.h"

#include <QFile>

QString printedCardReceipt(ReceiptTables& tables, std::function<void()> clearTerminalTexts)
{
    ShopIdentity shop;
    shop.IN_NAVN = QStringLiteral("Butikken AS");
    shop.IN_VU_ID = QStringLiteral("NOK");
    DocumentSettings settings;
    SaleFacts facts;
    DocumentServices services;
    services.locale = QLocale(QLocale::NorwegianBokmal, QLocale::Norway);
    // Jobs handed to play are dropped; the file alone gives the result.
    services.play = [](const PrintJob&, bool) {};
    services.clearTerminalPrintTexts = std::move(clearTerminalTexts);
    ReceiptDocuments documents(tables, shop, settings, services, facts);
    QFile file(documents.PrintReceipt(true, true, false, false));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

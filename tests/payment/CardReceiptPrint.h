#pragma once

#include <functional>
#include <QString>

class ReceiptTables;

// The print file of a sale's receipt with its bank texts; kept in a unit of its own because the
// documents and the payment screen each declare a currency type of the same name.
QString printedCardReceipt(ReceiptTables& tables, std::function<void()> clearTerminalTexts);

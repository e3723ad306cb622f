#pragma once

#include <functional>
#include <QString>

class ReceiptTables;

// The print file of a sale's receipt with its bank texts.
QString printedCardReceipt(ReceiptTables& tables, std::function<void()> clearTerminalTexts);

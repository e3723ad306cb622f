/*
 * Sends a deposit to the bank terminal as a positive amount, hands over the slip text the terminal
 * left, and prints such text line by line before cutting the paper.
 */
#include "payment/BaxiStoredValue.h"

#include "devices/terminals/BaxiBankTerminal.h"
#include "documents/PrintJob.h"
#include "payment/CardAmount.h"

bool BaxiStoredValueTerminal::LoadStoredValue(Money amount)
{
    return baxi_.SendBaxi(10, cardTerminalOre(amount.abs()), 0, QString());
}

QString BaxiStoredValueTerminal::TakePrintText()
{
    const QString text = baxi_.strPrintText();
    // Emptied on reading, so the same slip is not taken twice.
    baxi_.setStrPrintText(QString());
    return text;
}

void ReceiptPrinterSlips::PrintTerminalSlip(const QString& text)
{
    PrintJob job;
    for (const QString& line : text.split(QLatin1Char('\n')))
        job.print(line);
    job.emptyLine();
    job.emptyLine();
    job.cutPaper();
    play_(job);
}
